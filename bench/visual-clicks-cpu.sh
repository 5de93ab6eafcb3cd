#!/usr/bin/env bash
# CPU use of the real game under Xvfb while it clicks, with the visual clicks
# on and off, run after run in turns: standing five cells from the exit (a
# click every five frames), 640x480 at 2x in a 1400x1000 window, so the pulse
# is the ring in the border and each one redraws the window twice.
# Usage: bench/visual-clicks-cpu.sh [path/to/game] [seconds] [runs]
#        (default: build/normal, 10 s, 5 runs of each)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/normal/game/game}")
seconds=${2:-10}
runs=${3:-5}
data=$(cd "$(dirname "$game")/../data" && pwd)
source "$root/bench/desktop_lib.sh"
need_tools visual-clicks-cpu Xvfb xdotool python3

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_desktop "$work"

cp "$data"/tex*.bmp "$work/"
python3 - "$work" <<'PY'
import os, struct, sys
for n in (1, 2, 3):
    cells = bytearray([1] * 4096)
    for x in range(2, 8):
        cells[10 * 64 + x] = 0
    cells[10 * 64 + 2] = 2
    cells[10 * 64 + 7] = 3
    open(os.path.join(sys.argv[1], "map%d.map" % n), "wb").write(cells)
open(os.path.join(sys.argv[1], "VESK.CFG"), "wb").write(struct.pack("<HHH", 2000, 1, 0x101))
PY

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
clk_tck=$(getconf CLK_TCK)

# One run: the CPU share of one core, in per cent.
measure() {
  (cd "$work" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$game" "$1" >"$work/stdout" \
     2>"$work/stderr") &
  game_pid=$!
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Echo Maze$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "visual-clicks-cpu: no window" >&2; cat "$work/stderr" >&2; exit 1; }
  sleep 3
  xdotool keydown --window "$window" space; sleep 0.2; xdotool keyup --window "$window" space
  sleep 3
  xdotool windowsize "$window" 1400 1000
  sleep 1
  local t0 t1
  t0=$(cpu_ticks "$game_pid") || { cat "$work/stdout" "$work/stderr" >&2; exit 1; }
  sleep "$seconds"
  t1=$(cpu_ticks "$game_pid")
  xdotool keydown --window "$window" Escape; sleep 0.3
  # The window is gone: a release without one lets go of the key (xdotool
  # pressed it through XTEST), so the next run does not start with it held.
  xdotool keyup Escape 2>/dev/null || true
  wait "$game_pid" || true
  game_pid=""
  python3 -c "print(f'{($t1 - $t0) / $clk_tck / $seconds * 100:.2f}')"
}

on=()
off=()
for _ in $(seq "$runs"); do
  off+=("$(measure --no-visual-clicks)")
  on+=("$(measure --visual-clicks)")
done
python3 - "${off[*]}" "${on[*]}" <<'PY'
import statistics, sys
for label, text in (("visual clicks off", sys.argv[1]), ("visual clicks on ", sys.argv[2])):
    values = [float(v) for v in text.split()]
    print("%s: median %.2f%% of one core (min %.2f, max %.2f, %d runs)"
          % (label, statistics.median(values), min(values), max(values), len(values)))
PY
