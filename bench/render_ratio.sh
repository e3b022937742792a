#!/usr/bin/env bash
# render_bench of two builds side by side: each run in turn, ROUNDS times,
# the fastest time of each benchmark kept, and the ratio new / old (a busy
# machine slows both alike; the fastest run is the least disturbed).
#   bash bench/render_ratio.sh OLD_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [FILTER]
set -euo pipefail
old="$1" new="$2" rounds="${3:-5}" filter="${4:-.}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for r in $(seq 1 "$rounds"); do
  "$old/render_bench" --benchmark_filter="$filter" --benchmark_format=json >"$scratch/old-$r.json" 2>/dev/null
  "$new/render_bench" --benchmark_filter="$filter" --benchmark_format=json >"$scratch/new-$r.json" 2>/dev/null
done
python3 - "$scratch" "$rounds" <<'PY'
import json, sys
scratch, rounds = sys.argv[1], int(sys.argv[2])
best, unit, order = {}, {}, []
for side in ("old", "new"):
    for r in range(1, rounds + 1):
        for b in json.load(open(f"{scratch}/{side}-{r}.json"))["benchmarks"]:
            name = b["name"]
            if name not in order: order.append(name)
            key = (name, side)
            best[key] = min(best.get(key, float("inf")), b["real_time"])
            unit[name] = b["time_unit"]
print(f"{'benchmark':40} {'old':>12} {'new':>12} {'new/old':>8}")
for name in order:
    o, n = best.get((name, "old")), best.get((name, "new"))
    if o is None or n is None: continue
    print(f"{name:40} {o:9.3f} {unit[name]:2} {n:9.3f} {unit[name]:2} {100 * n / o:7.0f}%")
PY
