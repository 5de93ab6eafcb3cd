#!/usr/bin/env bash
# A long fuzzing run of one target in libFuzzer's fork mode, at the lowest
# priority on the given cores, growing <build>/fuzz/work/<target>.
#   fuzz/campaign.sh TARGET CORES JOBS SECONDS [LIBFUZZER_FLAG...]
#   e.g. fuzz/campaign.sh keyboard_fuzzer 11-14 4 5400 -max_len=64
# Needs a built fuzz tree (fuzz/run.sh --build-only). The log is
# <build>/fuzz/campaign-<target>.log; the closing line gives the executions,
# the time, the coverage (cov, ft) and the crashes, timeouts and
# out-of-memory stops found. A crash input is kept in fuzz/regressions/<target>/.
# Afterwards, fuzz/minimise.sh folds the grown corpus into the regression set.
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
log=$build/fuzz/campaign-$target.log
mkdir -p "$work" "$regressions"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$(date +%s)
status=0
# The program's own standard error (a run-time error line for every short
# file) is closed; the sanitizers' and libFuzzer's reports still come through.
taskset -c "$cores" nice -n 19 "$build/fuzz/$target" -fork="$jobs" -max_total_time="$seconds" \
  -timeout=30 -rss_limit_mb=2048 -close_fd_mask=2 -artifact_prefix="$regressions/" "$@" \
  "$work" "$build/fuzz/corpus/$target" "$regressions" >"$log" 2>&1 || status=$?
took=$(($(date +%s) - start))
# Fork mode's status lines: "#RUNS: cov: C ft: F corp: N exec/s E
# oom/timeout/crash: O/T/X time: Ss job: J ..."
last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$last")
cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
found=$(sed -n 's|.*oom/timeout/crash: \([0-9/]*\).*|\1|p' <<<"$last")
printf '%s: %s executions in %s s (%.2f h), cov %s ft %s, oom/timeout/crash %s, exit %s\n' \
  "$target" "${runs:-?}" "$took" "$(awk -v s="$took" 'BEGIN { print s / 3600 }')" "${cov:-?}" "${ft:-?}" \
  "${found:-?}" "$status" | tee -a "$log"
exit $status
