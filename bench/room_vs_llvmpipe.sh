#!/bin/sh
# The software device's frame against llvmpipe's on one thread, view by view,
# in one run of the benchmark: the median processor time per frame of each
# over REPS repetitions, and their ratio.
#   bench/room_vs_llvmpipe.sh [BENCH] [REPS] [SIZE_SUFFIX]
# SIZE_SUFFIX "/1600x1200" measures the larger frames.
set -eu
cd "$(dirname "$0")/.."
bench=${1:-build/default/tarvisk-bench}
reps=${2:-5}
size=${3:-}
filter="BM_(RoomFrame|LlvmpipeFrame)/[a-z0-9]+$size\$"
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, -v size="$size" '
    /^name,/ { for (i = 1; i <= NF; i++) if ($i == "\"ms/frame\"") col = i; next }
    /_median"?,/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(size "$", "", name)
      split(name, part, "/"); ms[part[1], part[2]] = $col
      if (!(part[2] in seen)) { seen[part[2]] = 1; order[++n] = part[2] }
    }
    END {
      if (col == 0) { print "no ms/frame column: did the benchmark run?"; exit 1 }
      printf "| view%s | device ms/frame | llvmpipe ms/frame | ratio |\n|---|---|---|---|\n", size
      for (i = 1; i <= n; i++) {
        v = order[i]; d = ms["BM_RoomFrame", v]; l = ms["BM_LlvmpipeFrame", v]
        printf "| %s | %.3f | %s | %s |\n", v, d, l == "" ? "-" : sprintf("%.3f", l),
               l == "" || l == 0 ? "-" : sprintf("%.3f", d / l)
      }
    }'
