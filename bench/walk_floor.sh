#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The floors of a walk's presentation at one screen size, on a private Xvfb:
# what putting SENT whole rows of a window as wide as the screen costs the X
# server, and what writing WRITTEN rows of the letterboxed picture once into
# memory outside the caches costs the program. The program's floor is
# BM_RoomWalk (or BM_RoomWalk/paced) plus that write; the server's, the put.
# Medians of ROUNDS alternated rounds of FRAMES frames, 16 ms apart (as at 60
# frames a second), so that the caches go cold between frames.
#   bench/walk_floor.sh [SIZE] [SENT] [WRITTEN] [PROBE] [FRAMES] [ROUNDS]
# SIZE defaults to 1280x1024; SENT to the picture's rows, WRITTEN to SENT
# (BM_RoomWalkShown prints the rows/frame a frame of the walk sends and the
# written/frame it writes at each size).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1280x1024}
sent=${2:-0}
written=${3:-0}
probe=${4:-$root/build/default/tarvisk-x11-probe}
frames=${5:-300}
rounds=${6:-5}
source "$root/tests/e2e/xvfb_common.sh"
need_tools fail Xvfb xdotool
[ -x "$probe" ] || { echo "no $probe (build the default preset)" >&2; exit 1; }
case $size in [0-9]*x[0-9]*) ;; *) echo "SIZE is WIDTHxHEIGHT" >&2; exit 2 ;; esac
width=${size%x*} height=${size#*x}
# The 4:3 picture letterboxed into the screen, as the program shows it.
if [ $((width * 3)) -le $((height * 4)) ]; then
  picture_width=$width picture_height=$((width * 3 / 4))
else
  picture_width=$((height * 4 / 3)) picture_height=$height
fi
[ "$sent" -gt 0 ] 2>/dev/null || sent=$picture_height
[ "$written" -gt 0 ] 2>/dev/null || written=$sent
begin_work floor
start_xvfb "${size}x24" "$work/xvfb.log" || { echo "Xvfb would not start" >&2; exit 1; }
echo "screen $size, picture ${picture_width}x$picture_height:" \
  "$sent rows of $width sent a frame, $written rows of $picture_width written"
DISPLAY=":$display" "$probe" "$xvfb_pid" "$frames" "$rounds" 16000 "$size" "$sent" \
  "${picture_width}x$written"
