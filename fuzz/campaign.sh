#!/usr/bin/env bash
# A long fuzzing run of one target: JOBS independent libFuzzer processes
# (-jobs/-workers) at the lowest priority on the given cores, all growing and
# reading the one corpus <build>/fuzz/work/<target>.
#   fuzz/campaign.sh TARGET CORES JOBS SECONDS [LIBFUZZER_FLAG...]
#   e.g. fuzz/campaign.sh keyboard_fuzzer 11-14 4 5400 -max_len=64
# Needs a built fuzz tree (fuzz/run.sh --build-only). Each process's log is
# <build>/fuzz/campaign-<target>/fuzz-<J>.log; the closing line, also appended
# to <build>/fuzz/campaign-<target>.log, gives the executions of all of them,
# the time, the coverage (cov, ft) of the process that reached most, and the
# crashes found. A crash input is kept in fuzz/regressions/<target>/.
# Afterwards, fuzz/minimise.sh folds the grown corpus into the regression set.
#
# Independent processes rather than libFuzzer's fork mode: fork mode starts a
# new process for every short job, which costs the key stream its start-up
# again and again (about 300 inputs per second on four cores, against about
# 500 per core this way).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ECHO_FUZZ_BUILD:-$root/build-fuzz-clang}
if [ $# -lt 4 ]; then
  echo "usage: $0 TARGET CORES JOBS SECONDS [LIBFUZZER_FLAG...]" >&2
  exit 64
fi
target=$1 cores=$2 jobs=$3 seconds=$4
shift 4
work=$build/fuzz/work/$target
regressions=$root/fuzz/regressions/$target
logs=$build/fuzz/campaign-$target
log=$logs.log
mkdir -p "$work" "$regressions"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$(date +%s)
status=0
# The program's own standard error (a run-time error line for every short
# file) is closed; the sanitizers' and libFuzzer's reports still come through.
# The seed corpus and the regression inputs are read once by each process
# (-seed_inputs); new inputs go to the shared working corpus only.
seeds=$(find "$build/fuzz/corpus/$target" "$regressions" -maxdepth 1 -type f ! -name '.*' | paste -sd,)
(cd "$logs" && taskset -c "$cores" nice -n 19 "$build/fuzz/$target" -jobs="$jobs" -workers="$jobs" \
  -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 \
  -artifact_prefix="$regressions/" -seed_inputs="$seeds" "$@" "$work" >/dev/null 2>&1) || status=$?
took=$(($(date +%s) - start))
# Every process ends with "Done N runs in S second(s)" (or "stat::number_of_executed_units: N"
# when it stopped on a finding); its status lines read "#N ... cov: C ft: F".
runs=0 cov=0 ft=0 crashes=0
for file in "$logs"/fuzz-*.log; do
  n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$file" | tail -1)
  runs=$((runs + ${n:-0}))
  last=$(grep -E '^#[0-9]+.*cov: ' "$file" | tail -1 || true)
  c=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  f=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  [ "${c:-0}" -gt "$cov" ] && cov=$c
  [ "${f:-0}" -gt "$ft" ] && ft=$f
  grep -qE '^==[0-9]+==ERROR|^SUMMARY: |deadly signal|Test unit written' "$file" && crashes=$((crashes + 1))
done
printf '%s: %s executions in %s s (%.2f h) by %s processes, cov %s ft %s, processes that found a crash %s, exit %s\n' \
  "$target" "$runs" "$took" "$(awk -v s="$took" 'BEGIN { print s / 3600 }')" "$jobs" "$cov" "$ft" \
  "$crashes" "$status" | tee -a "$log"
exit $status
