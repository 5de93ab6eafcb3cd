#!/usr/bin/env bash
# The full soak: a sanitizer build of game-sim (-DECHO_SANITIZE=ON), then a
# million frames of key storms on the default maps and a million on the odd
# maps (soak.sh). Takes some minutes.
#   full-soak.sh [FRAMES] [SEED]     (default 1000000 1)
# The build directory is $ECHO_SOAK_BUILD (default build-fuzz-asan).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ECHO_SOAK_BUILD:-$root/build-fuzz-asan}
frames=${1:-1000000}
seed=${2:-1}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECHO_SANITIZE=ON \
  -DECHO_BUILD_SDL=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 16 ] && jobs=16
cmake --build "$build" -j "$jobs" --target game-sim setup-sim art default_maps >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
GAME_SIM=$build/tools/game-sim/game-sim SETUP_SIM=$build/tools/setup-sim/setup-sim \
  DATA_DIR=$build/data bash "$root/tests/reliability/soak.sh" "$frames" both "$seed"
