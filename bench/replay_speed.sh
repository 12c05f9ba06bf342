#!/bin/sh
# SPDX-License-Identifier: MIT
# Milliseconds per frame of the replay tool over one 1,000-frame walk, the
# Linux build and the Windows build under Wine, one after the other. The
# time is the program's own: from the start of its main loop to its end, as
# its log reports them. Needs build/default and build/windows built.
#   bench/replay_speed.sh [FRAMES]
set -eu
cd "$(dirname "$0")/.."
frames=${1:-1000}
wine=tests/windows/wine.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-speed-XXXXXX")
trap '"$wine" stop "$work/wine-state"; rm -rf "$work"' EXIT
keys="up:1-300,left:200-450,up:500-700,right:650-800,down:850-950"

per_frame() {  # log.txt: (end - start) / frames
  awk -v frames="$frames" -F': ' '/Start Time/ {s = $2} /End Time/ {e = $2}
    END {printf "%.3f ms/frame (%d ms for %d frames)\n", (e - s) / frames, e - s, frames}' "$1"
}

for build in linux windows; do
  mkdir -p "$work/$build"
  cp assets/*.bmp "$work/$build/"
done
build/default/tarvisk-replay --dir "$work/linux" --frames "$frames" --keys "$keys"
echo "Linux:           $(per_frame "$work/linux/log.txt")"
"$wine" start "$work/wine-state"
"$wine" run "$work/wine-state" build/windows/tarvisk-replay.exe --dir "Z:$work/windows" \
  --frames "$frames" --keys "$keys"
echo "Windows (Wine):  $(per_frame "$work/windows/log.txt")"
