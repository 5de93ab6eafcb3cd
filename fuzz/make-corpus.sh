#!/usr/bin/env bash
# Seed corpora for the fuzz targets, from valid files: the build's art and
# default maps, configurations, saved games and key streams.
#   make-corpus.sh DATA_DIR OUT_DIR
# DATA_DIR holds tex1.bmp to tex10.bmp and map1.map to map3.map (the build's
# data directory); OUT_DIR/<target>/ receives the seeds.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DATA_DIR OUT_DIR" >&2
  exit 64
fi
data=$1
out=$2

bytes() { printf "$2" >"$1"; }  # bytes FILE 'printf-escapes'
repeat() { local n=$1 text=$2 i; for ((i = 0; i < n; i++)); do printf '%s' "$text"; done; }

# --- pictures ------------------------------------------------------------
dir=$out/bitmap_fuzzer
mkdir -p "$dir"
for n in $(seq 1 10); do
  [ -f "$data/tex$n.bmp" ] && cp "$data/tex$n.bmp" "$dir/tex$n.bmp"
done
if [ -f "$data/tex1.bmp" ]; then
  head -c 1078 "$data/tex1.bmp" >"$dir/header-only.bmp"
  head -c 1600 "$data/tex1.bmp" >"$dir/cut-in-rows.bmp"
fi
# A 4 x 2 picture: header fields, a colour table of 256 entries, 8 pixels.
{
  printf 'BM\x3e\x04\x00\x00\x00\x00\x00\x00\x36\x04\x00\x00\x28\x00\x00\x00'
  printf '\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x08\x00'
  head -c 24 /dev/zero
  for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")\\x80\\x04\\x00"; done
  printf '\x01\x02\x03\x04\x05\x06\x07\x08'
} >"$dir/tiny-4x2.bmp"

# --- maps ----------------------------------------------------------------
dir=$out/map_fuzzer
mkdir -p "$dir"
for n in 1 2 3; do
  [ -f "$data/map$n.map" ] && cp "$data/map$n.map" "$dir/map$n.map"
done
head -c 4096 /dev/zero >"$dir/all-floor.map"
head -c 4095 /dev/zero >"$dir/one-short.map"
head -c 4097 /dev/zero >"$dir/one-long.map"
head -c 4096 /dev/zero | tr '\0' '\7' >"$dir/sevens.map"

# --- configuration -------------------------------------------------------
dir=$out/config_fuzzer
mkdir -p "$dir"
bytes "$dir/defaults.cfg" '\xd0\x07\x01\x00\x01\x01'
bytes "$dir/mode-100.cfg" '\xd0\x07\x01\x00\x00\x01'
bytes "$dir/mode-103.cfg" '\x28\x23\x64\x00\x03\x01'
bytes "$dir/mode-105.cfg" '\x64\x00\x01\x00\x05\x01'
bytes "$dir/mode-107.cfg" '\x6e\x00\x0a\x00\x07\x01'
bytes "$dir/out-of-range.cfg" '\xff\xff\x00\x00\x34\x12'
bytes "$dir/four-bytes.cfg" '\xd0\x07\x01\x00'
bytes "$dir/seven-bytes.cfg" '\xd0\x07\x01\x00\x01\x01\x99'

# --- saved games ---------------------------------------------------------
dir=$out/saved_game_fuzzer
mkdir -p "$dir"
bytes "$dir/level1-10-5.sav" '\x01\x0a\x05'
bytes "$dir/origin.sav" '\x00\x00\x00'
bytes "$dir/last-cell.sav" '\x02\x3f\x3f'
bytes "$dir/level-3.sav" '\x03\x00\x00'
bytes "$dir/column-64.sav" '\x00\x40\x00'
bytes "$dir/two-bytes.sav" '\x01\x0a'
bytes "$dir/four-bytes.sav" '\x01\x0a\x05\x00'

# --- key streams: pairs (pace, key) as keyboard_fuzzer.cpp reads them ------
dir=$out/keyboard_fuzzer
mkdir -p "$dir"
# Right held (repeated make codes) past the first exit, then released.
{ repeat 200 $'\x01\x04'; printf '\x01\x05'; } >"$dir/right-to-exit"
# Move, save, move back, load.
{ repeat 30 $'\x01\x04'; printf '\x01\x05\x01\x0a\x02\x0b'; repeat 20 $'\x01\x02'
  printf '\x01\x03\x01\x0c\x03\x0d'; } >"$dir/save-and-load"
# F3 held with repeats, arrows through it.
{ printf '\x01\x06'; repeat 10 $'\x01\x08'; printf '\x01\x09\x02\x07'; } >"$dir/restart"
# Grey arrows with their prefix.
{ repeat 40 $'\x01\x0e\x00\x04'; printf '\x01\x0e\x00\x05'; } >"$dir/grey-right"
# Raw bytes at random paces (a fixed sequence).
awk 'BEGIN { srand(7); for (i = 0; i < 256; i++) printf "%c%c", int(rand() * 256), int(rand() * 256) }' \
  </dev/null | LC_ALL=C tr -d '\001' >"$dir/storm" || true

# --- recordings: the real games kept for the tests ---------------------------
dir=$out/recording_fuzzer
mkdir -p "$dir"
recordings=$(cd "$(dirname "$0")/.." && pwd)/tests/recording/recordings
for file in "$recordings"/*.emrec; do
  [ -f "$file" ] && cp "$file" "$dir/"
done
# The same games' events alone ('B' and the uncompressed events, which the
# target wraps in a header of its own).
for file in "$recordings"/*.emrec; do
  [ -f "$file" ] || continue
  python3 - "$file" "$dir/events-$(basename "$file" .emrec)" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
header = struct.unpack_from("<I", data, 12)[0]
packed = struct.unpack_from("<I", data, 32)[0]
open(sys.argv[2], "wb").write(b"B" + zlib.decompress(data[header:header + packed]))
PY
done
