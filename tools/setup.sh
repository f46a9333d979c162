#!/bin/sh
# Installs the Debian packages the build, the tests and the program need, once.
set -e
PKGS="g++ cmake ninja-build ccache make qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev sqlite3 libarchive-dev \
 libgtest-dev googletest libbenchmark-dev clang libclang-rt-14-dev fonts-ipafont-gothic fonts-ipafont-mincho \
 poppler-utils xvfb xauth libgl1-mesa-dev qt6-translations-l10n"
# The Win32 build of the file-utility library only: the MinGW-w64 cross compiler.
if [ "$1" = mingw ]; then PKGS="g++-mingw-w64-i686-win32"; fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
