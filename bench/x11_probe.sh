#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What showing an 800 × 600 frame at 1280 × 960 costs the program and the X
# server per frame, scaled here and put (the window-surface path), the put
# alone, or scaled by the server (RENDER's nearest filter over a shared-memory
# pixmap), and the program's cold write of the picture's rows alone, on a
# private Xvfb screen of 1280 × 1024; and whether the server's
# pixels are ours. Medians over ROUNDS alternated rounds of FRAMES frames, each followed
# by a pause of PAUSE_US microseconds (none by default; 16000 for 60 a second).
#   bench/x11_probe.sh [PROBE] [FRAMES] [ROUNDS] [PAUSE_US]
# PROBE defaults to build/default/tarvisk-x11-probe.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$root/build/default/tarvisk-x11-probe}
frames=${2:-600}
rounds=${3:-5}
pause=${4:-0}
source "$root/tests/e2e/xvfb_common.sh"
need_tools fail Xvfb xdotool
[ -x "$probe" ] || { echo "no $probe (build the default preset)" >&2; exit 1; }
begin_work probe
start_xvfb 1280x1024x24 "$work/xvfb.log" || { echo "Xvfb would not start" >&2; exit 1; }
DISPLAY=":$display" "$probe" "$xvfb_pid" "$frames" "$rounds" "$pause"
