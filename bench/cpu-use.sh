#!/usr/bin/env bash
# CPU use of the real game (the whole process, every thread, from
# /proc/PID/stat utime + stime) under Xvfb:
#   - playing at 60 Hz, moving along a long corridor so that every frame
#     scrolls: 640x480 shown in a 1280x960 window, and 1280x1024 in its own
#     window; with the machine's own window-surface path (the default) and
#     with SDL's default renderer (ECHO_MAZE_VIDEO=renderer) for comparison;
#   - waiting on the title screen.
# Usage: bench/cpu-use.sh [path/to/game] [seconds]   (default: build/normal, 30 s)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/normal/game/game}")
seconds=${2:-30}
data=$(cd "$(dirname "$game")/../data" && pwd)
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "cpu-use: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

cp "$data"/tex*.bmp "$work/"
# Three levels of one long corridor (row 10, columns 1 to 62): 30 s at full
# speed never reach the exit.
python3 - "$work" <<'PY'
import sys, os
for n in (1, 2, 3):
    cells = bytearray([1] * 4096)
    for x in range(1, 63):
        cells[10 * 64 + x] = 0
    cells[10 * 64 + 1] = 2
    cells[10 * 64 + 62] = 3
    open(os.path.join(sys.argv[1], f"map{n}.map"), "wb").write(cells)
PY

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
clk_tck=$(getconf CLK_TCK)

percent() {  # ticks seconds
  python3 -c "print(f'{$1 / $clk_tck / $2 * 100:.1f}')"
}

# run MODE WINDOW_W WINDOW_H VIDEO LABEL MEASURE_TITLE
run() {
  local mode=$1 ww=$2 wh=$3 video=$4 label=$5 title=$6
  python3 -c "import struct,sys; open(sys.argv[1],'wb').write(struct.pack('<HHH', 2000, 1, $mode))" \
    "$work/VESK.CFG"
  (cd "$work" && exec env ECHO_MAZE_VIDEO="$video" SDL_AUDIODRIVER=disk \
     SDL_DISKAUDIOFILE=/dev/null "$game" >/dev/null 2>&1) &
  game_pid=$!
  local window
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Echo Maze$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "cpu-use: the game's window did not appear" >&2; exit 1; }
  sleep 3  # the title slides in
  if [ "$title" = yes ]; then
    local t0; t0=$(cpu_ticks "$game_pid")
    sleep "$seconds"
    local t1; t1=$(cpu_ticks "$game_pid")
    echo "title screen wait ($label): $(percent $((t1 - t0)) "$seconds")% of one core"
  fi
  xdotool keydown --window "$window" space; sleep 0.2; xdotool keyup --window "$window" space
  sleep 3  # loading screen and fade
  xdotool windowmove "$window" 0 0 windowsize "$window" "$ww" "$wh"
  sleep 1
  xdotool keydown --window "$window" Right
  local p0; p0=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  local p1; p1=$(cpu_ticks "$game_pid")
  xdotool keyup --window "$window" Right
  echo "playing, $label: $(percent $((p1 - p0)) "$seconds")% of one core"
  xdotool keydown --window "$window" Escape; sleep 0.3
  xdotool keyup --window "$window" Escape 2>/dev/null || true
  wait "$game_pid" || true
  game_pid=""
}

run 0x101 1280 960 surface "640x480 in a 1280x960 window, window surface" yes
run 0x107 1280 1024 surface "1280x1024 in a 1280x1024 window, window surface" no
run 0x101 1280 960 renderer "640x480 in a 1280x960 window, SDL default renderer" no
run 0x107 1280 1024 renderer "1280x1024 in a 1280x1024 window, SDL default renderer" no
