#!/usr/bin/env bash
# Builds the Debian package echo-maze_VERSION_ARCH.deb into build/package/
# (or the folder given as the first argument) and prints its path last.
# The programs are built as Debian builds them, with its hardening flags, and
# laid out as Debian lays out a game: the commands in /usr/games, the shipped
# data in /usr/share/games/echo-maze; the build's prefix is the package's,
# /usr. ECHO_JOBS=N caps the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/package"}

bash "$root/scripts/deps.sh" package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
jobs=${ECHO_JOBS:-$jobs}
echo "Building the package in $build ..." >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DECHO_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DECHO_INSTALL_PROGRAM_DIR=games -DECHO_INSTALL_DATA_DIR=share/games/echo-maze \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$jobs" --target echo-maze echo-maze-setup setup-window setup-terminal \
  art icons default_maps compressed_docs >/dev/null
rm -f "$build"/echo-maze_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/echo-maze_*.deb
