#!/bin/sh
# The Debian package: cpack makes it from the build folder; it installs
# into a fresh root with dpkg, its programs run from there, and removing it
# leaves nothing behind. lintian, appstreamcli and desktop-file-validate
# check it where they are installed, and groff and the shells its manual
# page and completions.
# Usage: package_test.sh CPACK BUILD_DIR
set -eu
cpack=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/pellwick_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks the Qt libraries: $(dpkg-deb -f "$deb" Depends)"

if command -v lintian >/dev/null; then
  # Errors fail; warnings are shown.
  lintian --fail-on error --tag-display-limit 0 "$deb" 2>/dev/null || fail "lintian found errors"
fi

root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The libraries the package depends on are this machine's, not the root's.
dpkg_root() { dpkg --root="$root" --force-depends --force-script-chrootless "$@" >/dev/null 2>&1; }
dpkg_root -i "$deb" || fail "dpkg -i"

for f in usr/bin/pellwick usr/libexec/pellwick/pellwick-window usr/share/applications/pellwick.desktop \
         usr/share/icons/hicolor/16x16/apps/pellwick.png usr/share/icons/hicolor/32x32/apps/pellwick.png \
         usr/share/icons/hicolor/48x48/apps/pellwick.png usr/share/icons/hicolor/scalable/apps/pellwick.svg \
         usr/share/metainfo/org.pellwick.Pellwick.metainfo.xml usr/share/pellwick/pellwick.html \
         usr/share/doc/pellwick/copyright usr/share/man/man1/pellwick.1.gz \
         usr/share/bash-completion/completions/pellwick usr/share/zsh/vendor-completions/_pellwick \
         usr/share/fish/vendor_completions.d/pellwick.fish; do
  [ -f "$root/$f" ] || fail "$f is not in the package"
done
grep -qx 'Exec="/usr/bin/pellwick" --home-workdir --all-commands' "$root/usr/share/applications/pellwick.desktop" ||
  fail "Exec line: $(grep ^Exec= "$root/usr/share/applications/pellwick.desktop")"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/pellwick.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.pellwick.Pellwick.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    { cat "$tmp/as.log" >&2; fail "appstreamcli validate"; }
fi

# The manual page as man reads it, and the completions as their shells do.
warnings=$(zcat "$root/usr/share/man/man1/pellwick.1.gz" | groff -ww -man -Tutf8 2>&1 >/dev/null) ||
  fail "groff"
[ -z "$warnings" ] || fail "the manual page: $warnings"
bash -n "$root/usr/share/bash-completion/completions/pellwick" || fail "bash completion"
if command -v zsh >/dev/null; then zsh -n "$root/usr/share/zsh/vendor-completions/_pellwick" || fail "zsh completion"; fi
if command -v fish >/dev/null; then fish -n "$root/usr/share/fish/vendor_completions.d/pellwick.fish" || fail "fish completion"; fi

"$root/usr/bin/pellwick" --version | grep -qx "pellwick $(dpkg-deb -f "$deb" Version)" || fail "--version"
out=$(env -i PATH=/usr/bin:/bin "$root/usr/bin/pellwick" 2>&1) && fail "the window started without a display"
echo "$out" | grep -q "no graphical display" || fail "the installed window program was not found: $out"

dpkg_root -r pellwick || fail "dpkg -r"
left=$(cd "$root" && find . ! -path './var/lib/dpkg*' ! -path . ! -path ./var ! -path ./var/lib)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "package_test: ok"
