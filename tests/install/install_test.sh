#!/bin/sh
# cmake --install into a fresh prefix (with a blank in its name): the
# program, the window program, the menu entry, the icons, the help page,
# the manual page and the completions land in their places, and the
# installed program finds its window.
# Usage: install_test.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/pre fix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }
for f in bin/pellwick libexec/pellwick/pellwick-window share/applications/pellwick.desktop \
         share/icons/hicolor/16x16/apps/pellwick.png share/icons/hicolor/32x32/apps/pellwick.png \
         share/pellwick/pellwick.html share/man/man1/pellwick.1.gz \
         share/bash-completion/completions/pellwick share/zsh/vendor-completions/_pellwick \
         share/fish/vendor_completions.d/pellwick.fish; do
  [ -f "$prefix/$f" ] || fail "$f is missing"
done
[ -x "$prefix/bin/pellwick" ] || fail "bin/pellwick cannot be run"

entry="$prefix/share/applications/pellwick.desktop"
grep -qx "Exec=\"$prefix/bin/pellwick\" --home-workdir --all-commands" "$entry" || fail "Exec line: $(grep ^Exec= "$entry")"
grep -qx "Icon=pellwick" "$entry" || fail "no Icon line"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

"$prefix/bin/pellwick" --help | grep -q "headlines" || fail "--help"
# Without a display the window program itself answers: pellwick found it.
out=$(env -i PATH=/usr/bin:/bin "$prefix/bin/pellwick" 2>&1) && fail "the window started without a display"
echo "$out" | grep -q "no graphical display" || fail "the window program was not found: $out"
# The menu entry's own options are taken: without a display the window
# program says so instead of refusing an option.
options=$(sed -n 's/^Exec="[^"]*" //p' "$entry")
mkdir "$tmp/home"
out=$(env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$prefix/bin/pellwick" $options 2>&1) &&
  fail "the menu entry's window started without a display"
echo "$out" | grep -q "no graphical display" || fail "the menu entry's options: $out"
rm -rf "$tmp/home"
# The menu's working folder, made on first start.
env -i HOME="$tmp/home" PATH=/usr/bin:/bin sh -c 'mkdir "$HOME" && "$0" --home-workdir quotes' \
  "$prefix/bin/pellwick" >/dev/null || fail "--home-workdir quotes"
[ -d "$tmp/home/Pellwick" ] || fail "~/Pellwick was not made"
echo "install_test: ok"
