#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on a virtual X screen of 1280 × 1024, driven by xdotool:
# hold Up for a second, tap Left, take a screenshot, release Escape. Expects
# exit code 0, the ten-line log, the picture letterboxed (the bars above and
# below black, the picture's last row lit), a view that changed, and no more
# frames than the 60 Hz retrace gives over the run's duration.
# Usage: xvfb_walk.sh PROGRAM ASSETS [plain|sanitized] [PATH [DEPTH [SHOWN]]]
# PATH (surface or renderer) is asked for through TARVISK_PRESENT; DEPTH is
# the screen's (24 by default); SHOWN is the path expected to show the frames
# (PATH by default): a 16-bit screen has a window surface the program does not
# paint, and the renderer takes over.
set -uo pipefail
program=$1
assets=$2
build=${3:-plain}
path=${4:-}
depth=${5:-24}
shown=${6:-$path}
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool xprop
begin_work xvfb

mkdir -p "$work/fb" "$work/run"
start_xvfb "1280x1024x$depth" "$work/xvfb.log" "$work/fb" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
if [ -n "$path" ]; then export TARVISK_PRESENT=$path; else unset TARVISK_PRESENT; fi
export TARVISK_PRESENT_STATS=1
# The sanitizer build checks leaks here too, on either path: the libraries
# behind SDL have their suppressions built in, and Mesa's GL driver is kept
# loaded to the check (platform/sdl/gl_driver_pin.h).

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/" 2>/dev/null
cd "$work/run" || fail "no run folder"
"$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

# The window exists once SDL mirrors it; the first frame follows start-up.
wait_for_running "$program_pid" focus
# The window carries the program's icon and its caption, with the version.
icon=$(xprop -id "$window" _NET_WM_ICON)
[[ "$icon" == *"Icon (64 x 64)"* ]] || fail "the window has no 64 x 64 icon"
[[ "$(xprop -id "$window" WM_NAME)" =~ \ =\ \"Tarvisk\ [0-9]+\.[0-9]+\.[0-9]+\"$ ]] ||
  fail "the caption is not the program's name and version"
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/start.xwd"

xdotool keydown Up; sleep 1; xdotool keyup Up
xdotool key Left
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"  # the live frame buffer, as an XWD file
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape

wait_for_exit "$program_pid" 120 || fail "the program did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"

[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
grep -q $'^InitialiseD3D Finished OK\r$' log.txt || fail "start-up line missing"
if [ -n "$shown" ]; then
  grep -q "; $shown path" "$work/stderr" || fail "not presented on the $shown path"
fi

# The XWD file ends with the screen's rows, 1280 pixels of 4 bytes each (2
# at depth 16). The 800 × 600 picture scaled to 1280 × 960 leaves bars of 32
# rows.
row_bytes=$((1280 * (depth == 16 ? 2 : 4)))
rows() { tail -c $((row_bytes * 1024)) "$work/screen.xwd" | head -c $((row_bytes * ($1 + $2))) | tail -c $((row_bytes * $2)); }
lit() { tr -d '\000' | wc -c; }
[ "$(rows 0 32 | lit)" -eq 0 ] || fail "the bar above the picture is not black"
[ "$(rows 992 32 | lit)" -eq 0 ] || fail "the bar below the picture is not black"
[ "$(rows 991 1 | lit)" -gt 1000 ] || fail "the picture's last row (the floor) is black"
# Not black: far more lit bytes than the file's header could hold.
total=$(lit <"$work/screen.xwd")
[ "$total" -gt 1000000 ] || fail "the screen was black ($total non-zero bytes)"
# The keys reached the program: the walk and the turn changed the view.
cmp -s "$work/start.xwd" "$work/screen.xwd" && fail "the view did not change while walking"

# Never faster than the retrace.
check_frame_count log.txt || fail "$why"
echo "PASS"
