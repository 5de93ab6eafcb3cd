#!/usr/bin/env bash
# Runs bench/display_bench RUNS times pinned to one core and prints, per mode
# and art, the median of every ratio with its range (min-max) over the runs:
# the whole frame against the floors on every path this processor has, side
# by side (FrameWork: avx512 the vector lookup, avx2 as on a processor without
# AVX-512, avx2_plain as that level chose before it read the pair table into
# vectors, table as on one with neither; the paths take turns frame by frame
# in the same loop), every lookup against the plain 256-entry table
# (ConvertArt), and every 2x path against a naive per-pixel lookup
# (Convert2xInto1280x960).
# Usage: bench/display-ratios.sh [path/to/display_bench] [runs] [core]
#        (default: build/bench/bench/display_bench, 5 runs, core 8)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build/bench/bench/display_bench}
runs=${2:-5}
core=${3:-8}
[ -x "$bench" ] || {
  echo "display-ratios: $bench not found (configure with -DECHO_BUILD_BENCH=ON)" >&2
  exit 1
}
[ "$runs" -ge 1 ] 2>/dev/null || { echo "display-ratios: runs must be a positive number" >&2; exit 1; }
command -v python3 >/dev/null || { echo "display-ratios: python3 is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flags=$(grep -m1 -o -w 'avx512vbmi\|avx2' /proc/cpuinfo | sort -u | paste -sd' ' || true)
echo "display-ratios: $runs runs on core $core (processor: ${flags:-neither avx2 nor avx512vbmi});" \
  "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  taskset -c "$core" "$bench" --benchmark_filter='FrameWork|ConvertArt|Convert2x' \
    --benchmark_min_time=0.2 --benchmark_format=json >"$work/run$run.json" 2>/dev/null
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work"/run*.json <<'PY'
import json, statistics, sys
from collections import OrderedDict

rows = OrderedDict()  # (benchmark family, label) -> counter -> [values]
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        family = b["name"].split("/")[0]
        counters = rows.setdefault((family, b.get("label", "")), OrderedDict())
        for key, value in b.items():
            if key.endswith("ratio") or key.endswith("_us"):
                counters.setdefault(key, []).append(value)

def show(values, digits):
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")

for family in ("FrameWork", "ConvertArt", "Convert2xInto1280x960"):
    print(f"\n{family}: median (min-max) of {len(sys.argv) - 1} runs")
    for (fam, label), counters in rows.items():
        if fam != family:
            continue
        # Ratios first, then the times they come from.
        keys = sorted(counters, key=lambda k: (not k.endswith("ratio"), k))
        cells = [f"{key}={show(counters[key], 2 if key.endswith('ratio') else 1)}"
                 for key in keys]
        print(f"  {label:33} " + "  ".join(cells))
PY
