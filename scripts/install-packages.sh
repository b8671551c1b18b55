#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Pellwick
# need, and only those that are missing; safe to run again. With --fuzz,
# also clang and its libFuzzer runtime for fuzz/run; with --tidy, clang-tidy
# for scripts/tidy.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev  # libcurl's TLS library (--ca-file); in tests the Blowfish reference and https certificates
  libgumbo-dev  # stored articles read as a browser reads them; the tests read the help page so
  libsqlite3-dev  # the full-text index of the stored articles (FTS5)
  libxml2-dev  # the index reads the articles' text with its HTML parser (opened when first needed)
  libtomlplusplus-dev nlohmann-json3-dev libexpat1-dev  # the sources file and its answers
  libxml2-utils jq  # the peers of the sources benchmark
  python3  # tests: the checks of the source tree (scripts/check_tree.py)
  libdbus-1-dev  # desktop notifications (headers; the library is loaded when one is sent)
  dbus-daemon  # tests: a session bus of their own
  libnotify-bin  # benchmark: notify-send, the peer of a notification
  xvfb xauth xdg-utils cups-client curl
  poppler-utils  # the tests read back the documents sent to the printer (pdftotext)
  openbox xdotool libxcb1-dev  # the caption's tests on a desktop of their own, with a window manager and without
  fonts-dejavu-core fonts-liberation
  dpkg-dev fakeroot lintian desktop-file-utils appstream  # the Debian package, built and checked
  groff man-db  # the manual page, rendered as man renders it
  bash-completion zsh fish  # the completion scripts, run in their shells
  # the records of --format json, read by its json module; the peer of the
  # price history's benchmark: its csv module reads the same file
  python3
)
if [ "${1:-}" = --fuzz ]; then packages+=(clang libclang-rt-dev); fi
if [ "${1:-}" = --tidy ]; then packages+=(clang-tidy); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
