#!/usr/bin/env bash
# clang-tidy over the project's own code (the checks in .clang-tidy), on the
# compile_commands.json of a configured build, in parallel. Exit code 1 on
# any finding. Generated sources and third-party headers are not looked at.
#   bash scripts/tidy.sh [BUILD_DIR] [FILE_REGEX]   (default build/normal, all)
# ECHO_JOBS=N caps the parallel jobs (default: the cores, at most 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/normal}
only=${2:-}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
jobs=${ECHO_JOBS:-$jobs}

tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "tidy: run-clang-tidy is not installed (apt-get install clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no compile_commands.json in $build (cmake --preset normal)" >&2
  exit 2
fi

# The project's folders; the build's own generated sources stay out.
files="^$root/(machine|shared|game|setup|platform|tools|tests)/"
[ -n "$only" ] && files="^$root/.*($only)"
start=$(date +%s)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if "$tidy" -p "$build" -j "$jobs" -quiet "$files" >"$log" 2>&1 &&
   ! grep -qE '(warning|error): ' "$log"; then
  echo "tidy: clean ($(( $(date +%s) - start )) s)"
else
  grep -E -A3 '(warning|error): ' "$log" | sed 's/\x1b\[[0-9;]*m//g' >&2 || cat "$log" >&2
  echo "tidy: findings above ($(( $(date +%s) - start )) s)" >&2
  exit 1
fi
