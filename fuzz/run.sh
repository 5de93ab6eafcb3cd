#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while, all at once.
#   fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60, all targets)
#   fuzz/run.sh --build-only
# Each target grows its own working corpus in <build>/fuzz/work/<target>,
# starting from the seed corpus and the saved regression inputs. An input
# that crashes, trips a sanitizer or breaks an expectation is kept in
# fuzz/regressions/<target>/ (commit it once the bug is fixed: the regression
# mode runs it from then on). Exit code 1 when any target found one.
# The build directory is $ECHO_FUZZ_BUILD (default build-fuzz-clang);
# ECHO_WERROR=ON makes every warning an error, as the test command does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ECHO_FUZZ_BUILD:-$root/build-fuzz-clang}
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
seconds=${1:-60}
shift || true
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS_PER_TARGET] [TARGET...] | --build-only" >&2
  exit 64
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(bitmap_fuzzer map_fuzzer config_fuzzer saved_game_fuzzer keyboard_fuzzer
                                      recording_fuzzer)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

echo "=== fuzz build ($build) ==="
# CMakePresets.json's fuzz configuration, in $build.
(cd "$root" && cmake --preset fuzz -B "$build" -DECHO_WERROR="${ECHO_WERROR:-OFF}" >/dev/null)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
jobs=${ECHO_JOBS:-$jobs}
cmake --build "$build" -j "$jobs" --target fuzz_corpus "${targets[@]}" >/dev/null
$build_only && exit 0

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "=== fuzzing ${#targets[@]} targets for ${seconds}s each ==="
pids=()
for target in "${targets[@]}"; do
  work=$build/fuzz/work/$target
  regressions=$root/fuzz/regressions/$target
  mkdir -p "$work" "$regressions"
  log=$build/fuzz/$target.log
  # A key stream of at most 32 pairs (pace, key): up to 480 frames of play.
  extra=()
  [ "$target" = keyboard_fuzzer ] && extra=(-max_len=64)
  # The program's own stderr (the run-time error lines of every short file)
  # is closed; the sanitizers' and the fuzzer's reports still come through.
  (cd "$build/fuzz" && exec "./$target" -max_total_time="$seconds" -timeout=30 \
     -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 "${extra[@]}" \
     -artifact_prefix="$regressions/" "$work" "$build/fuzz/corpus/$target" "$regressions") \
    >"$log" 2>&1 &
  pids+=($!)
done

status=0
printf '%-20s %12s %8s %10s %6s  %s\n' target executions seconds exec/s cov result
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/fuzz/$target.log
  result=ok
  if ! wait "${pids[$i]}"; then
    result="FOUND A BUG: see $log and fuzz/regressions/$target/"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  rate=0
  [ -n "$runs" ] && [ -n "$took" ] && [ "$took" -gt 0 ] && rate=$((runs / took))
  printf '%-20s %12s %8s %10s %6s  %s\n' "$target" "${runs:-?}" "${took:-$seconds}" "$rate" \
    "${cov:-?}" "$result"
done
exit $status
