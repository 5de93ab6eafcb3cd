#!/usr/bin/env bash
# Builds the game and setup, prepares a run directory with the game's art and
# the default maps, and starts the game there. "play.sh setup" starts setup
# in the same directory instead, to change the settings or make new maps.
# Options after the word go to the program (play.sh game --fullscreen).
# The run directory is ./run beside the project, or $ECHO_MAZE_RUN_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/play"

usage() { echo "usage: $0 [game|setup] [OPTION]..." >&2; }

help() {
  cat <<TEXT
Usage: $0 [WORD] [OPTION]...
Builds Echo Maze in build/play, prepares the run directory with the game's
pictures and the default maps, and starts a program there.

Words:
  game   start the game (the default when no word is given)
  setup  start setup, to set the click and the screen mode or make new mazes

Options after the word go to the program: "$0 game --help" and
"$0 setup --help" list them. The run directory is ./run beside the
project, or \$ECHO_MAZE_RUN_DIR; nothing already in it is replaced.
TEXT
}

# The word is checked before anything is built.
program=game
if [ $# -gt 0 ]; then
  case "$1" in
    game|setup) program=$1; shift ;;
    -h|--help) help; exit 0 ;;
    -*) ;;
    *) echo "play.sh: unknown word '$1': say game or setup" >&2; usage; exit 64 ;;
  esac
fi
binary="$build/$program/$program"

# The options are the program's to judge: a program built from the current
# sources is asked before the build, with --help twice after them (one may
# be taken as the value of a last option, the other ends the program before
# it starts). getopt stops at the first word that is no option
# (POSIXLY_CORRECT), so a stray word is refused as the program refuses it,
# and a bad option or value ends the check with the program's own message
# and exit code 64. A refusal of the check's own --help (a last option that
# lacks its value) is left to the program when it starts, as is everything
# when no such program is built yet: then the build comes first.
built_from_current_sources() {
  [ -x "$binary" ] || return 1
  local newer
  newer=$(find "$root" \( -path "$root/build" -o -path "$root/.git" -o -path "$root/run" \) \
            -prune -o \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt \) \
            -newer "$binary" -print -quit 2>/dev/null) || return 1
  [ -z "$newer" ]
}
only_options=1
for word in "$@"; do [ "$word" = "--" ] && only_options=0; done
if [ $# -gt 0 ] && [ "$only_options" -eq 1 ] && built_from_current_sources; then
  code=0
  message=$(POSIXLY_CORRECT=1 "$binary" "$@" --help --help 2>&1 >/dev/null </dev/null) || code=$?
  if [ "$code" -eq 64 ] && [[ "$message" != *"'--help'"* ]]; then
    echo "$message" >&2
    usage
    exit 64
  fi
fi

bash "$root/scripts/deps.sh" build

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
