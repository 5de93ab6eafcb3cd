#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer. Every build here treats
# warnings as errors (ECHO_WERROR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/deps.sh test
# The site and what the browser tests need to drive it.
ECHO_WERROR=ON bash scripts/web.sh build
bash scripts/web.sh test-deps

jobs=$(nproc)
[ "$jobs" -gt 16 ] && jobs=16

run_suite() {
  local name=$1; shift
  local dir="$root/build/$name"
  echo "=== $name build ==="
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECHO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "=== $name tests ==="
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600) | tee "$dir/ctest.log"
}

# The number of tests a suite ran, from its closing line.
suite_count() {
  sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -n 1
}

run_suite normal
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DECHO_SANITIZE=ON

# Fuzz stage: each fuzz target over its regression inputs and seed corpus,
# then a short run of fuzzing per target, in a clang build of its own.
echo "=== fuzz ==="
ECHO_FUZZ_BUILD="$root/build/fuzz" bash fuzz/ci.sh 20

normal=$(suite_count "$root/build/normal/ctest.log")
sanitize=$(suite_count "$root/build/sanitize/ctest.log")
echo "summary: $((normal + sanitize)) passed, 0 failed"
