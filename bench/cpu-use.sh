#!/usr/bin/env bash
# CPU use of the real game (the whole process, every thread, from
# /proc/PID/stat utime + stime) under Xvfb:
#   - playing at 60 Hz, walking round and round a square in the middle of the
#     world, where the view follows the player at every mode, so that every
#     frame scrolls (checked first with game-sim, which makes the same walk
#     frame by frame): 640x480 shown in a 1280x960 window, and 1280x1024 in
#     its own window; with the machine's own window-surface path (the
#     default) and with SDL's default renderer (ECHO_MAZE_VIDEO=renderer) for
#     comparison;
#   - waiting on the title screen.
# Usage: bench/cpu-use.sh [path/to/game] [seconds] [path/to/game-sim]
#        (default: build/normal, 30 s; without game-sim the walk is not checked)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/normal/game/game}")
seconds=${2:-30}
game_sim=${3:-$(dirname "$game")/../tools/game-sim/game-sim}
data=$(cd "$(dirname "$game")/../data" && pwd)
source "$root/bench/desktop_lib.sh"
need_tools cpu-use Xvfb xdotool python3

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
walker=""
cleanup() {
  [ -n "$walker" ] && kill "$walker" 2>/dev/null || true
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$data"/tex*.bmp "$work/"
# Three levels of one room in the middle of the world with a block of walls
# and floor inside it, the exit walled off in a corner. The player walks a
# square round the block: right, down, left, up, each leg at full speed (one
# pixel a frame), the next key pressed before the last one is let go, so the
# walk never stops. Every point of the square lies more than half a screen
# from the world's edges, at 1280x1024 too, where the view follows the player.
python3 - "$work" <<'PY'
import sys, os
cells = bytearray([1] * 4096)
for row in range(17, 46):
    for column in range(20, 43):
        inner = 25 <= column <= 38 and 22 <= row <= 40
        cells[row * 64 + column] = 1 if inner and (row + column) % 3 else 0
cells[19 * 64 + 22] = 2  # the start, (704, 608): the square's top-left corner
cells[1 * 64 + 1] = 3    # the exit, out of reach
for n in (1, 2, 3):
    open(os.path.join(sys.argv[1], f"map{n}.map"), "wb").write(cells)
PY
# The legs of the square in frames, one pixel each: 576 right, 768 down, 576
# left, 768 up; the first also gets up to speed from rest (about 10 frames).
# The measurement starts after the warm-up.
legs=(576 768 576 768)
ramp=10
warmup=60

# The walk as a game-sim script of so many frames of play.
walk_script() {  # frames
  local frames=$1 leg=0 script="@112 tap Space; play press Right"
  local next=$((legs[0] + ramp))
  while [ "$next" -lt "$frames" ]; do
    case $((leg % 4)) in
      0) script+="; frame:$next press Down" ;;
      1) script+="; frame:$next press Left; frame:$next release Down" ;;
      2) script+="; frame:$next press Up" ;;
      3) script+="; frame:$next release Left; frame:$next release Up" ;;
    esac
    leg=$((leg + 1))
    next=$((next + legs[leg % 4]))
  done
  echo "$script; frame:$frames tap Esc"
}

# Every frame from the warm-up to the end of the measurement moves the player
# one pixel, inside the band where the view follows it at both modes.
if [ -x "$game_sim" ]; then
  frames=$((warmup + seconds * 60 + 60))
  (cd "$work" && "$game_sim" --trace "$work/trace" --keys "$(walk_script "$frames")" \
     >/dev/null 2>&1) || true
  python3 - "$work/trace" "$warmup" "$frames" <<'PY'
import sys
trace, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) - 1
passes = {}
for line in open(trace):
    if not line.startswith("#"):
        f = line.split()
        passes[int(f[2])] = (int(f[4]), int(f[5]))
bad = []
for frame in range(first, last + 1):
    if frame not in passes or frame - 1 not in passes:
        bad.append(f"frame {frame} is missing from game-sim's trace")
        continue
    (x0, y0), (x1, y1) = passes[frame - 1], passes[frame]
    if abs(x1 - x0) + abs(y1 - y0) != 1:
        bad.append(f"frame {frame}: the player did not move one pixel ({x0},{y0} to {x1},{y1})")
    for w, h in ((640, 480), (1280, 1024)):
        if not (w // 2 - 16 <= x1 <= 2048 - w // 2 - 16 and h // 2 - 16 <= y1 <= 2048 - h // 2 - 16):
            bad.append(f"frame {frame}: at ({x1},{y1}) the view stands still at {w}x{h}")
if bad:
    sys.exit("cpu-use: the walk does not scroll every frame:\n  " + "\n  ".join(bad[:5]))
print(f"cpu-use: game-sim made the walk; frames {first} to {last} all scroll at both modes")
PY
else
  echo "cpu-use: no game-sim at $game_sim; the walk is not checked" >&2
fi

# The same walk on the real game by the clock, until seconds have passed.
walk() {  # window seconds
  local window=$1 until=$(($(date +%s) + $2)) leg=0
  xdotool keydown --window "$window" Right
  sleep "$(python3 -c "print(($ramp + ${legs[0]}) / 60)")"
  while [ "$(date +%s)" -lt "$until" ]; do
    case $((leg % 4)) in
      0) xdotool keydown --window "$window" Down ;;
      1) xdotool keydown --window "$window" Left keyup --window "$window" Down ;;
      2) xdotool keydown --window "$window" Up ;;
      3) xdotool keyup --window "$window" Left keyup --window "$window" Up ;;
    esac
    leg=$((leg + 1))
    sleep "$(python3 -c "print(${legs[leg % 4]} / 60)")"
  done
  xdotool keyup --window "$window" Right keyup --window "$window" Down \
    keyup --window "$window" Left keyup --window "$window" Up
}

start_desktop "$work"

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
  walk "$window" "$((seconds + 2))" &
  walker=$!
  sleep "$(python3 -c "print($warmup / 60)")"
  local p0; p0=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  local p1; p1=$(cpu_ticks "$game_pid")
  wait "$walker" || true
  walker=""
  echo "playing, $label: $(percent $((p1 - p0)) "$seconds")% of one core"
  xdotool keydown --window "$window" Escape; sleep 0.3
  xdotool keyup --window "$window" Escape 2>/dev/null || true
  wait "$game_pid" || true
  game_pid=""
  # Escape is let go on the server too, or the next game finds it held (it
  # reads the keyboard's state when its window gets the focus) and ends at
  # once; and the server may list the window a moment after its program
  # ended: the next run must not find it.
  xdotool keyup Escape 2>/dev/null || true
  for _ in $(seq 50); do
    xdotool search --name '^Echo Maze$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}

run 0x101 1280 960 surface "640x480 in a 1280x960 window, window surface" yes
run 0x107 1280 1024 surface "1280x1024 in a 1280x1024 window, window surface" no
run 0x101 1280 960 renderer "640x480 in a 1280x960 window, SDL default renderer" no
run 0x107 1280 1024 renderer "1280x1024 in a 1280x1024 window, SDL default renderer" no
