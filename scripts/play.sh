#!/usr/bin/env bash
# Builds the game and setup, prepares a run directory with the game's art and
# the default maps, and starts the game there. "play.sh setup" starts setup
# in the same directory instead, to change the settings or make new maps.
# Options after the word go to the program (play.sh game --fullscreen).
# The run directory is ./run beside the project, or $ECHO_MAZE_RUN_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: $0 [game|setup] [OPTION]..." >&2; }

# The arguments are checked before anything is built.
program=game
if [ $# -gt 0 ]; then
  case "$1" in
    game|setup) program=$1; shift ;;
    -h|--help) usage; exit 0 ;;
    -*) ;;
    *) echo "play.sh: unknown word '$1': say game or setup" >&2; usage; exit 64 ;;
  esac
fi
for word in "$@"; do
  case "$word" in
    -*) ;;
    *) if [ "${previous:-}" != "--dir" ] && [ "${previous:-}" != "--scale" ]; then
         echo "play.sh: unknown word '$word'" >&2; usage; exit 64
       fi ;;
  esac
  previous=$word
done

bash "$root/scripts/deps.sh" build

build="$root/build/play"
echo "Building Echo Maze in $build (the first build takes a few minutes) ..."
# CMakePresets.json's play configuration.
if ! log=$(cd "$root" && cmake --preset play 2>&1); then
  echo "$log" >&2
  exit 1
fi
# make's own progress lines, "[ 42%] Building ...", show how far it is.
# setup is the launcher; the two machines it starts are built beside it.
cmake --build "$build" -j "$(nproc)" --target game setup setup-window setup-terminal art \
  default_maps

run_dir=${ECHO_MAZE_RUN_DIR:-"$root/run"}
mkdir -p "$run_dir"
# Copy only what is missing: a player's own maps, settings and saved game stay.
for file in "$build"/data/*; do
  name=$(basename "$file")
  if ! ls "$run_dir" | grep -qix -- "$name"; then
    cp -- "$file" "$run_dir/$name"
  fi
done

cd "$run_dir"
echo "Starting $program in $run_dir"
exec "$build/$program/$program" "$@"
