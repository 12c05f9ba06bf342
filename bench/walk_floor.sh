#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The floors of a walk's presentation at one screen size, on a private Xvfb:
# what putting ROWS rows of the letterboxed picture costs the X server, and
# what writing the same rows once into memory outside the caches costs the
# program. The program's floor is BM_RoomWalk plus that write; the server's,
# the put. Medians of ROUNDS alternated rounds of FRAMES frames, 16 ms apart
# (as at 60 frames a second), so that the caches go cold between frames.
#   bench/walk_floor.sh [SIZE] [ROWS] [PROBE] [FRAMES] [ROUNDS]
# SIZE defaults to 1280x1024; ROWS to the whole picture (BM_RoomWalkShown
# prints the rows a frame of the walk sends at each size).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1280x1024}
rows=${2:-0}
probe=${3:-$root/build/default/tarvisk-x11-probe}
frames=${4:-300}
rounds=${5:-5}
source "$root/tests/e2e/xvfb_common.sh"
need_tools fail Xvfb xdotool
[ -x "$probe" ] || { echo "no $probe (build the default preset)" >&2; exit 1; }
case $size in [0-9]*x[0-9]*) ;; *) echo "SIZE is WIDTHxHEIGHT" >&2; exit 2 ;; esac
width=${size%x*} height=${size#*x}
# The 4:3 picture letterboxed into the screen, as the program shows it.
if [ $((width * 3)) -le $((height * 4)) ]; then
  picture="${width}x$((width * 3 / 4))"
else
  picture="$((height * 4 / 3))x${height}"
fi
[ "$rows" -gt 0 ] 2>/dev/null || rows=${picture#*x}
begin_work floor
start_xvfb "${size}x24" "$work/xvfb.log" || { echo "Xvfb would not start" >&2; exit 1; }
echo "screen $size, picture $picture, $rows rows a frame"
DISPLAY=":$display" "$probe" "$xvfb_pid" "$frames" "$rounds" 16000 "$picture" "$rows"
