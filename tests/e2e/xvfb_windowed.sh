#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a window, on a virtual X screen of 1280 × 1024 with a
# window manager (openbox), driven by xdotool: TARVISK_WINDOWED=1 starts it
# in a window of 800 × 600 whose picture is the one F12 saves; walking goes
# on; Alt+Enter makes it full screen (letterboxed, walking still) and a
# window again; a window resized wider gets black bars at its sides, and
# keeps its size through many quick switches with the pointer moving. Each
# F12 saves the next numbered PNG and says so; Escape ends the run with the
# ten-line log and no more frames than the 60 Hz retrace gives.
# Usage: xvfb_windowed.sh PROGRAM ASSETS [plain|sanitized] [PATH]
# PATH (surface or renderer) is asked for through TARVISK_PRESENT.
set -uo pipefail
program=$1
assets=$2
build=${3:-plain}
path=${4:-}
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool xprop xwininfo xwd xwdtopnm pnmdepth pnmcut pngtopnm openbox
begin_work windowed

mkdir -p "$work/run"
start_xvfb 1280x1024x24 "$work/xvfb.log" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
if [ -n "$path" ]; then export TARVISK_PRESENT=$path; else unset TARVISK_PRESENT; fi
export TARVISK_PRESENT_STATS=1 TARVISK_WINDOWED=1
# The sanitizer build checks leaks on either path, as in xvfb_walk.sh: Mesa's
# GL driver is kept loaded to the check (platform/sdl/gl_driver_pin.h).

openbox --sm-disable >"$work/openbox.log" 2>&1 &
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  fail "the window manager did not start"

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/" 2>/dev/null
cd "$work/run" || fail "no run folder"
"$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus

# expect_geometry X Y WIDTH HEIGHT (X or Y "-": anywhere), within a few
# seconds: the window manager answers in its own time.
expect_geometry() {
  for _ in $(seq 50); do
    geometry
    [ "$width" = "$3" ] && [ "$height" = "$4" ] && { [ "$1" = - ] || [ "$x" = "$1" ]; } &&
      { [ "$2" = - ] || [ "$y" = "$2" ]; } && return 0
    sleep 0.1
  done
  fail "the client area is ${width}x$height at $x,$y, not $3x$4 at $1,$2"
}
# The screen as a PPM file; its pixels in an area, as bytes.
grab() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmdepth 255 >"$work/$1.ppm" || fail "no screenshot"; }
area() { pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$work/$1.ppm" | tail -c $(($4 * $5 * 3)); }
lit() { tr -d '\000' | wc -c; }
# wait_for_shot N: the N-th F12 has said where its picture went.
wait_for_shot() {
  for _ in $(seq 100); do
    [ "$(grep -c '^tarvisk: screenshot saved as ' "$work/stderr")" -ge "$1" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before F12 number $1"
    sleep 0.1
  done
  fail "F12 number $1 saved nothing"
}

# In a window of 800 × 600, captioned as full screen, the picture fills
# the client area pixel for pixel: the very picture F12 saves.
expect_geometry - - 800 600
[[ "$(xprop -id "$window" WM_NAME)" =~ \ =\ \"Tarvisk\ [0-9]+\.[0-9]+\.[0-9]+\"$ ]] ||
  fail "the caption is not the program's name and version"
sleep 0.5
xdotool key F12
wait_for_shot 1
grab window
[ -f tarvisk-0001.png ] || fail "tarvisk-0001.png was not written"
pngtopnm tarvisk-0001.png | tail -c $((800 * 600 * 3)) >"$work/shot.rgb"
area window "$x" "$y" 800 600 | cmp -s - "$work/shot.rgb" ||
  fail "the window does not show the picture F12 saved, pixel for pixel"
[ "$(lit <"$work/shot.rgb")" -gt 500000 ] || fail "the picture is black"

# Walking goes on in the window.
xdotool keydown Up; sleep 0.7; xdotool keyup Up
grab walked
area walked "$x" "$y" 800 600 | cmp -s - "$work/shot.rgb" && fail "the view did not change while walking"

# Alt+Enter: full screen, the 1280 × 960 picture between black bars of 32
# rows, and walking still goes on.
xdotool key alt+Return
expect_geometry 0 0 1280 1024
sleep 0.5
grab full
[ "$(area full 0 0 1280 32 | lit)" -eq 0 ] || fail "full screen: the bar above is not black"
[ "$(area full 0 992 1280 32 | lit)" -eq 0 ] || fail "full screen: the bar below is not black"
[ "$(area full 0 991 1280 1 | lit)" -gt 1000 ] || fail "full screen: the picture's last row is black"
xdotool keydown Left; sleep 0.5; xdotool keyup Left
grab turned
cmp -s "$work/full.ppm" "$work/turned.ppm" && fail "full screen: the view did not change while turning"
xdotool key F12
wait_for_shot 2

# Alt+Enter again: the window as it was, the picture in it.
xdotool key alt+Return
expect_geometry - - 800 600
sleep 0.5
grab back
[ "$(area back "$x" $((y + 599)) 800 1 | lit)" -gt 1000 ] || fail "back in a window: the last row is black"

# Wider than 4:3: a picture of 666 × 500 in the middle, black bars of 167
# columns at its sides.
xdotool windowsize "$window" 1000 500
expect_geometry - - 1000 500
sleep 0.5
grab wide
[ "$(area wide "$x" "$y" 167 500 | lit)" -eq 0 ] || fail "resized: the bar at the left is not black"
[ "$(area wide $((x + 833)) "$y" 167 500 | lit)" -eq 0 ] || fail "resized: the bar at the right is not black"
[ "$(area wide $((x + 167)) $((y + 499)) 666 1 | lit)" -gt 1000 ] || fail "resized: the picture's last row is black"
xdotool key F12
wait_for_shot 3

# Alt+Enter pressed quickly, again and again, while the pointer crosses the
# screen: its motion comes while SDL waits for the window manager's answer,
# and goes through the events held for SDL's pump. The program stays, and
# an even count of switches leaves the window as it was. F12 comes after
# them all, and so says when they have been handled.
for _ in $(seq 16); do
  xdotool key alt+Return
  for point in "100 100" "1180 900" "640 512"; do xdotool mousemove $point; done
done
xdotool key F12
wait_for_shot 4
expect_geometry - - 1000 500

xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait_for_exit "$program_pid" 120 || fail "the program did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
for n in 1 2 3 4; do
  grep -qx "tarvisk: screenshot saved as tarvisk-000$n.png" "$work/stderr" || fail "no line for picture $n"
  [ "$(pngtopnm "tarvisk-000$n.png" | head -c 15)" = $'P6\n800 600\n255' ] ||
    fail "tarvisk-000$n.png is not an 800 x 600 picture"
done
[ -n "$path" ] && { grep -q "; $path path" "$work/stderr" || fail "not presented on the $path path"; }
check_frame_count log.txt || fail "$why"
echo "PASS"
