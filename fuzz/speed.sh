#!/usr/bin/env bash
# Inputs per second of every fuzz target, this tree's harness side by side
# with an older one's, on one pinned core: for each target, REPEATS rounds of
# (old, new), each run from a fresh copy of the same seed corpus with the same
# -seed and a fixed -runs. The rate is the runs over the whole process's wall
# time (start-up included). Prints the median and the spread (min-max).
#   fuzz/speed.sh [CORE] [REPEATS] [OLD_COMMIT]     (default 8, 5, 9799bec)
# ECHO_SPEED_TARGETS="bitmap_fuzzer map_fuzzer" measures only those.
# The old harness is built from OLD_COMMIT in <build>-old (once); this tree's
# in <build> ($ECHO_FUZZ_BUILD, default build-fuzz-clang). The seed corpora
# are this tree's. Run it on a core nothing else uses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ECHO_FUZZ_BUILD:-$root/build-fuzz-clang}
core=${1:-8}
repeats=${2:-5}
old_commit=${3:-9799bec}
old_build=$build-old
old_source=$old_build-source

# -runs per target and harness: the old harness is 10 to 100 times slower, so
# it gets fewer runs to keep the whole measurement within minutes; the longer
# runs of the new one grow a larger corpus of longer inputs, which only slows
# it down.
declare -A old_runs=([bitmap_fuzzer]=20000 [map_fuzzer]=20000 [config_fuzzer]=20000
                     [saved_game_fuzzer]=20000 [keyboard_fuzzer]=300)
declare -A new_runs=([bitmap_fuzzer]=300000 [map_fuzzer]=300000 [config_fuzzer]=300000
                     [saved_game_fuzzer]=300000 [keyboard_fuzzer]=10000)
# The key stream's inputs are frames of play: both harnesses get the same
# bound on their length (32 pairs of pace and key).
declare -A flags=([keyboard_fuzzer]=-max_len=64)
targets=(${ECHO_SPEED_TARGETS:-bitmap_fuzzer map_fuzzer config_fuzzer saved_game_fuzzer keyboard_fuzzer})

bash "$root/fuzz/run.sh" --build-only >/dev/null
if [ ! -x "$old_build/fuzz/keyboard_fuzzer" ]; then
  echo "=== building the harness of $old_commit in $old_build ==="
  rm -rf "$old_source"
  mkdir -p "$old_source"
  git -C "$root" archive "$old_commit" | tar -x -C "$old_source"
  CC=clang CXX=clang++ cmake -S "$old_source" -B "$old_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DECHO_FUZZ=ON -DECHO_BUILD_SDL=OFF -DECHO_BUILD_TERM=OFF -DECHO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$old_build" -j 8 --target "${targets[@]}" >/dev/null
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One run: prints its rate.
rate() {
  local binary=$1 target=$2 runs=$3
  rm -rf "$scratch/corpus"
  cp -r "$build/fuzz/corpus/$target" "$scratch/corpus"
  local start=$EPOCHREALTIME
  (cd "$scratch" && taskset -c "$core" "$binary" -runs="$runs" -seed=1 -close_fd_mask=2 \
     ${flags[$target]:-} "$scratch/corpus" >"$scratch/log" 2>&1) ||
    { cat "$scratch/log" >&2; echo "speed: $binary failed" >&2; exit 1; }
  local end=$EPOCHREALTIME
  awk -v r="$runs" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f\n", r / (e - s) }'
}

# Median, min and max of the numbers given.
summary() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.0f (%d-%d)", m, v[1], v[NR] }'
}

echo "core $core, $repeats rounds, old harness $old_commit, -seed=1, the seed corpora of this tree"
printf '%-18s %9s %9s  %-26s %-26s %s\n' target old-runs new-runs "old inputs/s median (min-max)" \
  "new inputs/s median (min-max)" ratio
for target in "${targets[@]}"; do
  olds=() news=()
  for ((round = 0; round < repeats; ++round)); do
    olds+=("$(rate "$old_build/fuzz/$target" "$target" "${old_runs[$target]}")")
    news+=("$(rate "$build/fuzz/$target" "$target" "${new_runs[$target]}")")
  done
  old_median=$(summary "${olds[@]}" | cut -d' ' -f1)
  new_median=$(summary "${news[@]}" | cut -d' ' -f1)
  printf '%-18s %9s %9s  %-26s %-26s %s\n' "$target" "${old_runs[$target]}" "${new_runs[$target]}" \
    "$(summary "${olds[@]}")" "$(summary "${news[@]}")" \
    "$(awk -v o="$old_median" -v n="$new_median" 'BEGIN { printf "%.0fx", n / o }')"
done
