#!/bin/sh
# SPDX-License-Identifier: MIT
# The software device's frame against llvmpipe's on one thread, view by view,
# in one run of the benchmark: the median processor time per frame of each
# over REPS repetitions, and their ratio. The repetitions of all ten are
# run in a random order, so that a slower spell of a shared machine falls on
# both renderers alike rather than on whichever ran at the time.
#   bench/room_vs_llvmpipe.sh [BENCH] [REPS] [SIZE_SUFFIX]
# SIZE_SUFFIX "/1600x1200" measures the larger frames; TARVISK_SPAN_LANES=8
# (or 4) in the environment, the narrower spans of processors without AVX-512
# (or AVX2).
set -eu
cd "$(dirname "$0")/.."
bench=${1:-build/default/tarvisk-bench}
reps=${2:-5}
size=${3:-}
filter="BM_(RoomFrame|LlvmpipeFrame)/[a-z0-9]+$size\$"
# The views in the order the benchmark names them (the results come in the
# order the repetitions happened to end).
views=$("$bench" --benchmark_list_tests --benchmark_filter="BM_RoomFrame/[a-z0-9]+$size\$" |
  sed -e 's|^BM_RoomFrame/||' -e "s|$size\$||" | tr '\n' ' ')
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, -v size="$size" -v views="$views" '
    /^name,/ { for (i = 1; i <= NF; i++) if ($i == "\"ms/frame\"") col = i; next }
    /^"BM_/ {
      # The median where there are repetitions, the one run where there are not.
      name = $1; gsub(/"/, "", name)
      if (name ~ /_(mean|stddev|cv)$/) next
      median = sub(/_median$/, "", name); sub(size "$", "", name)
      split(name, part, "/")
      if (median || !((part[1], part[2]) in ms)) ms[part[1], part[2]] = $col
    }
    END {
      if (col == 0) { print "no ms/frame column: did the benchmark run?"; exit 1 }
      printf "| view%s | device ms/frame | llvmpipe ms/frame | ratio |\n|---|---|---|---|\n", size
      n = split(views, order, " ")
      for (i = 1; i <= n; i++) {
        v = order[i]; d = ms["BM_RoomFrame", v]; l = ms["BM_LlvmpipeFrame", v]
        printf "| %s | %s | %s | %s |\n", v, d == "" ? "-" : sprintf("%.3f", d),
               l == "" ? "-" : sprintf("%.3f", l),
               d == "" || l == "" || l == 0 ? "-" : sprintf("%.3f", d / l)
      }
    }'
