#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# DISPLAY naming the second screen of an X server (:N.1): the program shows
# its picture there, at that screen's size, and leaves the first screen
# alone. Screen 0 is 1280 × 1024, screen 1 is 1440 × 900: the 800 × 600
# picture scaled to 1200 × 900 leaves bars of 120 columns either side.
# Usage: xvfb_screen.sh PROGRAM ASSETS
set -uo pipefail
program=$1
assets=$2
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool
begin_work screen

mkdir -p "$work/fb" "$work/run"
start_xvfb 1280x1024x24 "$work/xvfb.log" "$work/fb" 1440x900x24 || fail "Xvfb would not start"
export DISPLAY=":$display.1"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER TARVISK_PRESENT

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/" 2>/dev/null
cd "$work/run" || fail "no run folder"
"$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/screen0.xwd"
cp "$work/fb/Xvfb_screen1" "$work/screen1.xwd"
kill -TERM "$program_pid"
wait_for_exit "$program_pid" 60 || fail "the program did not end"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"

# An XWD file ends with its screen's rows, 4 bytes a pixel here.
lit() { tr -d '\000' | wc -c; }
pixels() { tail -c $(($2 * $3 * 4)) "$1"; }
[ "$(pixels "$work/screen0.xwd" 1280 1024 | lit)" -eq 0 ] || fail "the first screen was drawn on"
# Screen 1's last row: the floor between two black bars.
row=$(mktemp "$work/row-XXXXXX")
pixels "$work/screen1.xwd" 1440 900 | tail -c $((1440 * 4)) >"$row"
[ "$(head -c $((120 * 4)) "$row" | lit)" -eq 0 ] || fail "no black bar on the left of screen 1"
[ "$(tail -c $((120 * 4)) "$row" | lit)" -eq 0 ] || fail "no black bar on the right of screen 1"
[ "$(lit <"$row")" -gt 1000 ] || fail "the picture is not on screen 1"
echo "PASS"
