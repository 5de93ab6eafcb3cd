#!/usr/bin/env bash
# scripts/play.sh and scripts/deps.sh as a new player meets them: a bad word
# is refused before anything is built, and missing packages give the exact
# apt-get line, with sudo only where sudo exists.
# Usage: scripts_test.sh SOURCE-DIR
set -u
source_dir=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# A PATH of the few tools the scripts need, with cmake and dpkg-query
# replaced: cmake records that it ran, dpkg-query knows no package.
bin="$work/bin"
mkdir -p "$bin"
for tool in bash id grep cat dirname basename ls mkdir cp nproc env; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
printf '#!/bin/sh\necho ran >> "%s/cmake-ran"\nexit 1\n' "$work" > "$bin/cmake"
printf '#!/bin/sh\nexit 1\n' > "$bin/dpkg-query"
chmod 755 "$bin/cmake" "$bin/dpkg-query"

# The scripts run as a user without privileges: as root, as nobody.
as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -i PATH="$1" HOME="$work" \
      bash "${@:2}"
  else
    env -i PATH="$1" HOME="$work" bash "${@:2}"
  fi
}

for word in bogus "game extra" "setup --scale 2 more"; do
  # shellcheck disable=SC2086
  out=$(as_player "$bin" "$source_dir/scripts/play.sh" $word 2>&1)
  code=$?
  [ "$code" -eq 64 ] || fail "play.sh $word: exit code $code, not 64"
  echo "$out" | grep -q "unknown word" || fail "play.sh $word said: $out"
  [ ! -e "$work/cmake-ran" ] || fail "play.sh $word built before checking its words"
done

# Every build package is missing where the fake dpkg-query answers.
build_line="apt-get install -y cmake g++ make pkg-config libsdl2-dev libpng-dev libncurses-dev"
build_line+=" zlib1g-dev nettle-dev console-setup-linux unifont"

# Missing packages, no sudo on the machine: the line to run as root.
out=$(as_player "$bin" "$source_dir/scripts/deps.sh" build 2>&1)
code=$?
[ "$code" -eq 1 ] || fail "deps.sh without packages: exit code $code"
echo "$out" | grep -qx "  apt-get update && $build_line" ||
  fail "deps.sh without sudo said: $out"
echo "$out" | grep -q sudo && fail "deps.sh offered sudo where there is none: $out"

# With sudo there, the same line through sudo.
printf '#!/bin/sh\nexit 0\n' > "$bin/sudo"
chmod 755 "$bin/sudo"
out=$(as_player "$bin" "$source_dir/scripts/deps.sh" build 2>&1)
echo "$out" | grep -qx "  sudo apt-get update && sudo $build_line" ||
  fail "deps.sh with sudo said: $out"

# play.sh stops there too, before building.
out=$(as_player "$bin" "$source_dir/scripts/play.sh" 2>&1)
code=$?
[ "$code" -eq 1 ] || fail "play.sh without packages: exit code $code"
echo "$out" | grep -q "sudo apt-get install -y" || fail "play.sh without packages said: $out"
[ ! -e "$work/cmake-ran" ] || fail "play.sh built without its packages"

[ "$failures" -eq 0 ] && echo "passed" || exit 1
