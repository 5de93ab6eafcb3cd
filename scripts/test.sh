#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz stage; each
# build is a configuration of CMakePresets.json (build/normal, build/sanitize,
# build/fuzz, and the site's web-host and web). Every build here treats
# warnings as errors (ECHO_WERROR). ECHO_JOBS=N caps the parallel jobs
# (default: the cores, at most 16).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/deps.sh test
jobs=$(nproc)
[ "$jobs" -gt 16 ] && jobs=16
jobs=${ECHO_JOBS:-$jobs}
export ECHO_JOBS=$jobs
# The site and what the browser tests need to drive it.
ECHO_WERROR=ON bash scripts/web.sh build
bash scripts/web.sh test-deps

run_suite() {
  local name=$1
  local dir="$root/build/$name"
  echo "=== $name build ==="
  cmake --preset "$name" -DECHO_WERROR=ON >/dev/null
  cmake --build --preset "$name" -j "$jobs"
  echo "=== $name tests ==="
  ctest --preset "$name" -j "$jobs" --timeout 600 | tee "$dir/ctest.log"
}

# The number of tests a suite ran, from its closing line.
suite_count() {
  sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -n 1
}

run_suite normal
# Static analysis of the project's own code, on the normal build's compile
# commands (.clang-tidy).
echo "=== clang-tidy ==="
bash scripts/tidy.sh "$root/build/normal"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize

# Fuzz stage: each fuzz target over its regression inputs and seed corpus,
# then a short run of fuzzing per target, in a clang build of its own.
echo "=== fuzz ==="
ECHO_FUZZ_BUILD="$root/build/fuzz" bash fuzz/ci.sh 20

normal=$(suite_count "$root/build/normal/ctest.log")
sanitize=$(suite_count "$root/build/sanitize/ctest.log")
echo "summary: $((normal + sanitize)) passed, 0 failed"
