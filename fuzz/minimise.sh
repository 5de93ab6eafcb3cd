#!/usr/bin/env bash
# Folds a grown working corpus into the regression inputs: libFuzzer's merge
# (-merge=1) keeps, smallest first, only the inputs that reach coverage the
# seed corpus and the regression inputs already there do not; those are added
# to fuzz/regressions/<target>/ under their SHA-1 names.
#   fuzz/minimise.sh TARGET [CORPUS_DIR...]   (default <build>/fuzz/work/TARGET)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ECHO_FUZZ_BUILD:-$root/build-fuzz-clang}
target=${1:?usage: $0 TARGET [CORPUS_DIR...]}
shift
[ $# -gt 0 ] || set -- "$build/fuzz/work/$target"
regressions=$root/fuzz/regressions/$target
known=$(mktemp -d)
trap 'rm -rf "$known"' EXIT
mkdir -p "$known/merged" "$regressions"
cp "$build/fuzz/corpus/$target"/* "$known/merged/"
find "$regressions" -maxdepth 1 -type f ! -name '.*' -exec cp {} "$known/merged/" \;
ls -A "$known/merged" >"$known/before"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
"$build/fuzz/$target" -merge=1 -close_fd_mask=2 "$known/merged" "$@" >"$known/log" 2>&1 ||
  { cat "$known/log"; exit 1; }
added=0
for file in "$known/merged"/*; do
  name=$(basename "$file")
  grep -qxF "$name" "$known/before" && continue
  cp "$file" "$regressions/$name"
  added=$((added + 1))
done
echo "$target: $added inputs added to fuzz/regressions/$target ($(cat "$regressions"/* | wc -c) bytes in all)"
