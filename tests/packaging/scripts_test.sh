#!/usr/bin/env bash
# scripts/play.sh and scripts/deps.sh as a new player meets them: a bad word
# is refused before anything is built, so are bad options where the program
# is built already (the program itself judges them), --help lists the
# script's words and goes on to the program, and missing packages give the
# exact apt-get line, with sudo only where sudo exists.
# Usage: scripts_test.sh SOURCE-DIR [GAME SETUP]
# GAME and SETUP are built programs (setup with its two machines beside it).
set -u
source_dir=$1
game=${2:-}
setup=${3:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# The scripts in a project folder of their own, so that its build/play is
# this test's.
project="$work/project"
mkdir -p "$project/scripts"
cp "$source_dir/scripts/play.sh" "$source_dir/scripts/deps.sh" "$project/scripts/"
play="$project/scripts/play.sh"
# What the fake tools leave, writable by the player the scripts run as.
marks="$work/marks"
mkdir -m 777 "$marks"

# A PATH of the few tools the scripts need, with cmake and dpkg-query
# replaced: cmake records that it ran, dpkg-query knows no package.
bin="$work/bin"
mkdir -p "$bin"
for tool in bash id grep cat dirname basename ls mkdir cp nproc env find; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
printf '#!/bin/sh\necho ran >> "%s/cmake-ran"\nexit 1\n' "$marks" > "$bin/cmake"
printf '#!/bin/sh\nexit 1\n' > "$bin/dpkg-query"
chmod 755 "$bin/cmake" "$bin/dpkg-query"

# The scripts run as a user without privileges: as root, as nobody.
as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -i PATH="$1" HOME="$work" \
      ECHO_MAZE_RUN_DIR="$work/run" bash "${@:2}"
  else
    env -i PATH="$1" HOME="$work" ECHO_MAZE_RUN_DIR="$work/run" bash "${@:2}"
  fi
}

# play.sh WORDS must end with CODE, say PATTERN (grep -E), and build nothing.
expect() {
  local code=$1 pattern=$2 out got
  shift 2
  rm -f "$marks/cmake-ran"
  out=$(as_player "$bin" "$play" "$@" 2>&1)
  got=$?
  [ "$got" -eq "$code" ] || fail "play.sh $*: exit code $got, not $code: $out"
  echo "$out" | grep -qE -- "$pattern" || fail "play.sh $* said: $out"
  [ ! -e "$marks/cmake-ran" ] || fail "play.sh $* built before checking its words"
}

# Missing packages stop play.sh with the apt-get line (exit 1): it got past
# its checks.
past_checks="apt-get install -y"

# Nothing built: the script's own words are checked, the options are left to
# the program after the build.
expect 64 "unknown word 'bogus'" bogus
expect 64 "unknown word 'level1'" level1
expect 0 "^  game +start the game" --help
expect 0 "^  setup +start setup" -h
expect 0 "game --help\" and" --help
expect 1 "$past_checks" game --bogus

if [ -n "$game" ]; then
  # Programs built from the sources there are (the project has none newer):
  # each judges its options before any build, with its own message.
  built="$project/build/play"
  mkdir -p "$built/game" "$built/setup" "$built/data"
  cp "$game" "$built/game/game"
  # setup's launcher starts only the machines of the build tree it was built
  # in: a link keeps it there.
  ln -s "$setup" "$built/setup/setup"
  while read -r code pattern words; do
    # shellcheck disable=SC2086
    expect "$code" "$pattern" $words
  done <<'CASES'
64 unknown.option.'--bogus' game --bogus
64 unknown.option.'--bogus' --window --bogus
64 unexpected.argument.'extra' game extra
64 unexpected.argument.'extra' game --window extra --fullscreen
64 invalid.scale.'9' game --scale=9
64 invalid.scale.'x' game --scale x
64 option.'--fullscreen'.takes.no.value game --fullscreen=yes
64 unknown.option.'--scale' setup --scale 2 more
64 unexpected.argument.'more' setup --window more
64 unknown.option.'--fullscreen' setup --terminal --fullscreen
1 apt-get.install.-y game --scale 2 --window --visual-clicks
1 apt-get.install.-y game --dir /nowhere/at/all
1 apt-get.install.-y game --dir
1 apt-get.install.-y game --scale
1 apt-get.install.-y setup --window --dir=/nowhere
1 apt-get.install.-y game --help
1 apt-get.install.-y game -- --bogus
CASES
  [ ! -e /nowhere ] || fail "play.sh's check made the folder of --dir"

  # --help goes on to the program: with the packages there and a build that
  # succeeds, play.sh game --help and setup --help print the programs' help.
  ok="$work/ok-bin"
  mkdir -p "$ok"
  cp -P "$bin"/* "$ok/"
  printf '#!/bin/sh\necho "install ok installed"\n' > "$ok/dpkg-query"
  printf '#!/bin/sh\necho ran >> "%s/cmake-ran"\nexit 0\n' "$marks" > "$ok/cmake"
  chmod 755 "$ok/dpkg-query" "$ok/cmake"
  echo "map" > "$built/data/map1.map"
  mkdir -m 777 "$work/run"
  for program in game setup; do
    out=$(as_player "$ok" "$play" "$program" --help 2>&1)
    code=$?
    [ "$code" -eq 0 ] || fail "play.sh $program --help: exit code $code: $out"
    # The build tree's programs name themselves as called: game, setup.
    echo "$out" | grep -q "^Usage: $program \[OPTION\]" ||
      fail "play.sh $program --help did not show the program's help: $out"
  done

  # A program older than the sources is not asked: the build comes first.
  sleep 1
  touch "$project/CMakeLists.txt"
  expect 1 "$past_checks" game --bogus
fi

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
rm -f "$marks/cmake-ran"
out=$(as_player "$bin" "$play" 2>&1)
code=$?
[ "$code" -eq 1 ] || fail "play.sh without packages: exit code $code"
echo "$out" | grep -q "sudo apt-get install -y" || fail "play.sh without packages said: $out"
[ ! -e "$marks/cmake-ran" ] || fail "play.sh built without its packages"

[ "$failures" -eq 0 ] && echo "passed" || exit 1
