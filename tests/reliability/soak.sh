#!/usr/bin/env bash
# Soak: game-sim under random key storms (arrows, F3, F6, F9, any other key
# and raw controller bytes, never Esc) for FRAMES frames on each map set: the
# default maps, and maps full of odd cell values (4 to 255, no start, several
# starts and exits). Every run must end with exit code 0 and nothing on
# standard error (a sanitizer report fails it), the player must stay inside
# the world in every frame of the trace (playerX, playerY within -1 to 2016,
# level 0 to 2), and the resident memory of game-sim is sampled after
# start-up and at the end of each run.
#   soak.sh [FRAMES] [default|odd|both] [SEED]   (default 100000 both 1)
# Build with -DECHO_SANITIZE=ON to soak under the sanitizers; full-soak.sh
# does that with a million frames.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
frames=${1:-100000}
sets=${2:-both}
seed=${3:-1}
run_frames=${SOAK_RUN_FRAMES:-250000}  # frames of one game-sim run at most
# Memory a run may gain between the first sample and the last: the sim's log
# of speaker changes grows by a few dozen bytes per click.
rss_slack_kb=${SOAK_RSS_SLACK_KB:-16384}
# Under AddressSanitizer every freed block (a directory listing at each save
# and at each load without a saved game, for one) waits in a quarantine of
# 256 MB before its memory is used again, so the resident size climbs until
# the quarantine is full. A small quarantine lets it level off early; what
# is left to see is memory really kept.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4"

# odd_maps DIR: three maps the map generator never writes.
odd_maps() {
  python3 - "$1" <<'PY'
import random, sys
random.seed(4)
d = sys.argv[1]
def cells():
    return [1 if random.random() < 0.15 else random.randint(4, 255) for _ in range(4096)]
m = cells()                                     # level 1: no start, no exit
open(f"{d}/map1.map", "wb").write(bytes(m))
m = cells()                                     # level 2: five starts, four exits
for k in random.sample(range(4096), 9):
    m[k] = 2
for k in random.sample(range(4096), 4):
    m[k] = 3
open(f"{d}/map2.map", "wb").write(bytes(m))
m = [255] * 4096                                # level 3: all 255, one exit, no start
m[64 * 40 + 40] = 3
open(f"{d}/map3.map", "wb").write(bytes(m))
PY
}

# storm_script FRAMES SEED: a key script of random storms over FRAMES
# refreshes of play, ending with Esc.
storm_script() {
  awk -v frames="$1" -v seed="$2" -v title="$title_key" 'BEGIN {
    srand(seed)
    print title
    split("Up Down Left Right", arrows, " ")
    split("F3 F6 F9", fkeys, " ")
    split("A S D W Space Enter Tab F1 F2 F4 F5 F7 F8 F10 F11 F12 1 2 Shift Ctrl Alt GreyUp GreyLeft GreyRight GreyDown KpEnter Home PageUp", others, " ")
    t = 1
    while (t < frames) {
      r = rand()
      if (r < 0.45) {
        k = arrows[int(rand() * 4) + 1]
        if (rand() < 0.6) printf "play+%d press %s\n", t, k
        else printf "play+%d release %s\n", t, k
      } else if (r < 0.60) {
        printf "play+%d hold %d %s\n", t, 1 + int(rand() * 6), fkeys[int(rand() * 3) + 1]
      } else if (r < 0.80) {
        printf "play+%d tap %s\n", t, others[int(rand() * 28) + 1]
      } else {
        b = 2 + int(rand() * 254)              # any byte but the Esc make code
        if (b == 1) b = 2
        printf "play+%d byte %02X\n", t, b
      }
      t += int(rand() * rand() * 40)           # bursts with pauses between
    }
    printf "play+%d release Up Down Left Right F3 F6 F9\n", frames
    # Held, not tapped: a tap could fall into a fade and never be seen.
    printf "play+%d press Esc\n", frames + 2
  }'
}

# rss_kb PID
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

total_passes=0   # passes of the frame loop: the frames soaked
total_frames=0   # of them, frames drawn (frameCount; F3 passes draw none)
started=$SECONDS
soak_set() {
  local name=$1 dir
  dir=$(game_dir "soak-$name")
  rm -f "$dir/VESK.CFG"  # the defaults: 640 x 480, 2000 Hz, interval 1
  [ "$name" = odd ] && odd_maps "$dir"
  local done_frames=0 run=0
  while [ "$done_frames" -lt "$frames" ]; do
    run=$((run + 1))
    local want=$((frames - done_frames))
    [ "$want" -gt "$run_frames" ] && want=$run_frames
    [ "$want" -lt 5000 ] && want=5000  # the last run may go a little beyond
    storm_script "$want" "$((seed * 1000 + run))" >"$scratch/script"
    local fifo=$scratch/trace.fifo
    rm -f "$fifo"
    mkfifo "$fifo"
    # The trace is checked as it is written: pass retrace frameCount level
    # playerX playerY ...
    awk -v set="$name" '
      /^#/ { next }
      { n++; last = $3
        if ($4 < 0 || $4 > 2 || $5 < -1 || $5 > 2016 || $6 < -1 || $6 > 2016) {
          bad++; if (bad <= 5) printf "FAIL: %s: outside the world: %s\n", set, $0 > "/dev/stderr" }
        if ($5 < minx) minx = $5; if ($5 > maxx) maxx = $5
        if ($6 < miny) miny = $6; if ($6 > maxy) maxy = $6
        levels[$4] = 1 }
      BEGIN { minx = miny = 99999; maxx = maxy = -99999 }
      END { printf "%d %d %d %d %d %d %d %d\n", n, last, bad, minx, maxx, miny, maxy, length(levels) }' \
      <"$fifo" >"$scratch/trace.summary" &
    local checker=$!
    # A run that does not end (the limit: twice its frames) fails with 91.
    (cd "$dir" && exec "$GAME_SIM" --max-refreshes $((2 * want + 20000)) --script "$scratch/script" --trace "$fifo") \
      >"$scratch/out" 2>"$scratch/err" &
    local pid=$! first= last= sample
    local sampled=$SECONDS
    while kill -0 "$pid" 2>/dev/null; do
      sample=$(rss_kb "$pid")
      if [ -n "$sample" ]; then
        # The first sample once start-up is over (a second in), then the
        # latest one.
        [ -z "$first" ] && [ $((SECONDS - sampled)) -ge 1 ] && first=$sample
        last=$sample
      fi
      sleep 0.2
    done
    wait "$pid"
    code=$?
    wait "$checker"
    err=$(cat "$scratch/err")
    read -r passes frame_count bad minx maxx miny maxy levels <"$scratch/trace.summary"
    [ "$code" -eq 0 ] || fail "$name run $run: exit code $code: $(head -c 2000 "$scratch/err")"
    [ -z "$err" ] || fail "$name run $run: standard error: $(head -c 2000 "$scratch/err")"
    [ "${bad:-1}" -eq 0 ] || fail "$name run $run: $bad frames outside the world"
    if [ -n "$first" ] && [ -n "$last" ] && [ $((last - first)) -gt "$rss_slack_kb" ]; then
      fail "$name run $run: resident memory grew from $first kB to $last kB"
    fi
    echo "$name run $run: $passes passes, $frame_count frames, exit $code," \
      "x $minx..$maxx, y $miny..$maxy, $levels levels, RSS ${first:-?} -> ${last:-?} kB"
    # A run also ends when the last exit is reached: the next run goes on.
    # Every pass of the loop counts, those held in F3 (no frame drawn) too.
    done_frames=$((done_frames + ${passes:-0}))
    total_passes=$((total_passes + ${passes:-0}))
    total_frames=$((total_frames + ${frame_count:-0}))
    [ "${passes:-0}" -gt 0 ] || { fail "$name run $run: no frame was played"; break; }
    [ "$run" -lt 1000 ] || { fail "$name: no end after $run runs"; break; }
  done
}

case $sets in
  default) soak_set default ;;
  odd) soak_set odd ;;
  both) soak_set default; soak_set odd ;;
  *) echo "usage: $0 [FRAMES] [default|odd|both] [SEED]" >&2; exit 64 ;;
esac
echo "soak: $total_passes frames of the frame loop ($total_frames drawn, the rest held in F3) in $((SECONDS - started)) s"
finish_tests
