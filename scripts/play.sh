#!/usr/bin/env bash
# Builds the game and setup, prepares a run directory with the game's art and
# the default maps, and starts the game there. "play.sh setup" starts setup
# in the same directory instead, to change the settings or make new maps.
# The run directory is ./run beside the project, or $ECHO_MAZE_RUN_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/deps.sh" build

build="$root/build/play"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DECHO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target game setup art default_maps >/dev/null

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
case "${1:-game}" in
  game) exec "$build/game/game" ;;
  setup) exec "$build/setup/setup" ;;
  *) echo "usage: $0 [game|setup]" >&2; exit 2 ;;
esac
