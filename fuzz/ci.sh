#!/usr/bin/env bash
# The fuzz stage of the test run: build the fuzz targets, run each over its
# regression inputs and seed corpus (CTest), then fuzz each for a short while.
#   fuzz/ci.sh [SECONDS_PER_TARGET]    (default 20)
# Skips (exit 0 with a note) when clang is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ECHO_FUZZ_BUILD:-$root/build-fuzz-clang}
seconds=${1:-20}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: SKIPPED, clang++ is not installed (apt-get install clang libclang-rt-14-dev)"
  exit 0
fi
# Warnings are errors here, as in the test command's other builds.
ECHO_WERROR=ON ECHO_FUZZ_BUILD=$build bash "$root/fuzz/run.sh" --build-only
echo "=== fuzz regression inputs and seed corpora ==="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build/fuzz" --output-on-failure
ECHO_WERROR=ON ECHO_FUZZ_BUILD=$build bash "$root/fuzz/run.sh" "$seconds"
