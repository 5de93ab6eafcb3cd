#!/usr/bin/env bash
# A fuzz target started with relative paths uses every one of them: all the
# inputs of a relative corpus directory run, relative input files run one by
# one, new inputs land in the relative output corpus and an artifact in the
# relative -artifact_prefix. (The target moves into a private directory on its
# first input; a relative path left as it was would then point elsewhere.)
#   relative_paths_test.sh BITMAP_FUZZER SEED_CORPUS_DIR
set -euo pipefail
target=$1
seeds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir in out art private
# The target's private directories go here: the planted crash below ends the
# process without its clean-up.
export ECHO_FUZZ_TMP=$work/private
cp "$seeds"/* in/
count=$(ls in | wc -l)
fail() {
  echo "FAIL: $*"
  exit 1
}

echo "--- a relative corpus directory and a relative output corpus"
"$target" -runs=300 -seed=1 -close_fd_mask=2 out in >log 2>&1 || { cat log; fail "the run failed"; }
# The line after the seed corpus counts every input run so far: each seed
# file and the empty input.
inited=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' log)
[ -n "$inited" ] && [ "$inited" -gt "$count" ] ||
  { cat log; fail "$count seed files, but only ${inited:-no} inputs run before fuzzing"; }
[ -n "$(ls out)" ] || { cat log; fail "nothing written to the output corpus out/"; }
echo "ok: $inited inputs run for $count seed files; $(ls out | wc -l) inputs in out/"

echo "--- relative input files"
files=(in/*)
"$target" -runs=0 -close_fd_mask=2 "${files[@]}" >log 2>&1 || { cat log; fail "the run failed"; }
executed=$(grep -c '^Executed ' log || true)
[ "$executed" -eq "${#files[@]}" ] || { cat log; fail "${#files[@]} files given, $executed run"; }
echo "ok: all ${#files[@]} files run"

echo "--- a relative artifact prefix"
# An input the harness is told to take for a crash (artifacts are written
# while fuzzing, so it is a corpus of its own).
mkdir planted
printf 'planted crash' >planted/input
if ECHO_FUZZ_PLANTED_CRASH=1 "$target" -runs=10 -close_fd_mask=2 -artifact_prefix=art/ planted >log 2>&1; then
  cat log
  fail "the planted crash did not stop the target"
fi
grep -q 'planted crash' log || { cat log; fail "the planted crash was not reported"; }
[ -n "$(ls art)" ] || { cat log; fail "no artifact in art/"; }
echo "ok: artifact art/$(ls art)"
