#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tarvisk.exe under Wine on a private Xvfb screen of the given size, in a
# fresh Wine prefix, started in a folder with our textures and driven by
# xdotool: a screenshot with no key pressed, Alt and F10 tapped (Windows'
# keyboard menu must not hold the walk), Up held for two seconds, Left
# tapped, a second screenshot, then the ENDING: Escape released, or Alt+F4.
# Expects exit code 0, the exact ten-line log and a view that changed while
# walking, and for the DEVICE (TARVISK_DEVICE):
#   software  our device, presented with GDI: no more frames than the 60 Hz
#             retrace gives over the run's duration, the first screenshot
#             equal to the replay tool's frame 1 (pixel for pixel on an
#             800 × 600 screen, scaled elsewhere) with black bars around it
#   fallback  no choice made, and Wine's d3d8.dll switched off: the same as
#             software
#   auto      TARVISK_DEVICE=Auto (in any case) on a screen whose only mode is
#             not 800 x 600, which Wine's d3d8.dll cannot give: the same as
#             software, and stderr says why
#   system    Wine's own d3d8.dll, full screen on an 800 × 600 screen: its
#             depth line (it offers no D32), and the first screenshot within
#             8 levels of the replay's frame 1 on at least 99.9 % of the
#             pixels (the two rasterisers round texel edges apart), and no
#             more than 61 frames a second (Wine's runtime waits for no
#             retrace: our wrapper paces it)
# Usage: wine_walk.sh PROGRAM REPLAY ASSETS WIDTHxHEIGHT [DEVICE [ENDING]]
#        (DEVICE software, fallback, auto or system; ENDING escape or alt+F4)
set -uo pipefail
program=$1
replay=$2
assets=$3
size=$4
device=${5:-software}
ending=${6:-escape}
width=${size%x*}
height=${size#*x}
source "$(dirname "$0")/wine_window.sh"

wine_window_begin wine-walk "$size" pngtopam pamcut pamscale pamarith pamsumm pamtopnm
replay_frame1 "$replay"
# A TARVISK_WINDOWED it does not know means full screen, and is said once on
# either device.
settings=(TARVISK_PRESENT_STATS=1 TARVISK_WINDOWED=yes)
if [ "$device" = fallback ]; then
  # No d3d8.dll to be found, and no choice made: our device all the same.
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d8=d"
  device=software
elif [ "$device" = auto ]; then
  settings+=(TARVISK_DEVICE=Auto)
  device=software reason="offers no 800 x 600 mode"
else
  settings+=(TARVISK_DEVICE="$device")
fi
start_program "${settings[@]}"
sleep 0.5
# Without a key pressed, every frame is frame 1.
[ "$device" = system ] && wait_for_picture
# Through the X server (the frame buffer file would hold the mouse pointer).
xwd -root -silent >"$work/start.xwd" || fail "no screenshot"

# Alone, each asks Windows for the keyboard menu.
for key in alt alt F10 alt; do xdotool key "$key"; sleep 0.1; done
press Up 2
xdotool key Left
sleep 0.5
xwd -root -silent >"$work/walk.xwd" || fail "no screenshot"
if [ "$ending" = escape ]; then
  end_with_escape
else
  xdotool key alt+F4
  wait_for_exit "$program_pid" 120 || fail "the program did not end after $ending"
  program_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status"
fi

check_log "$device"
[ -z "${reason:-}" ] || grep -q "device: our software device.*$reason" "$work/stderr" ||
  fail "stderr does not say that the system's runtime $reason"
[ "$(grep -c 'TARVISK_WINDOWED is 1 or 0' "$work/stderr")" = 1 ] ||
  fail "stderr does not say once that TARVISK_WINDOWED=yes is unknown"
sed -n 's/^tarvisk: //p' "$work/stderr"
if [ "$device" = software ]; then
  grep -q 'present intervals' "$work/stderr" || fail "no presentation statistics"
  # Never faster than the retrace. (Wine's runtime on Xvfb waits for none.)
  check_frame_count log.txt || fail "$why"
else
  check_paced
fi

letterbox "$width" "$height"
echo "picture ${box_w}x${box_h} at $box_x,$box_y on ${width}x${height}"

xwdtopnm "$work/start.xwd" >"$work/start.pam" 2>/dev/null || fail "the screenshot is unreadable"
xwdtopnm "$work/walk.xwd" >"$work/walk.pam" 2>/dev/null || fail "the screenshot is unreadable"
brightest() { pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pamsumm -max -brief; }
bars_black() {
  local picture=$1 right=$((box_x + box_w)) below=$((box_y + box_h))
  if [ "$box_x" -gt 0 ]; then
    [ "$(brightest "$picture" 0 0 "$box_x" "$height")" -eq 0 ] || return 1
    [ "$(brightest "$picture" "$right" 0 $((width - right)) "$height")" -eq 0 ] || return 1
  fi
  if [ "$box_y" -gt 0 ]; then
    [ "$(brightest "$picture" 0 0 "$width" "$box_y")" -eq 0 ] || return 1
    [ "$(brightest "$picture" 0 "$below" "$width" $((height - below)))" -eq 0 ] || return 1
  fi
}
bars_black "$work/start.pam" || fail "the bars around the picture are not black"
bars_black "$work/walk.pam" || fail "the bars around the picture are not black after the walk"

pamcut -left "$box_x" -top "$box_y" -width "$box_w" -height "$box_h" "$work/start.pam" \
  >"$work/shown.pam"
if [ "$device" = system ]; then
  expect_near_frame1 "$work/shown.pam" "the first frame"
elif [ "$box_w" -eq 800 ] && [ "$box_h" -eq 600 ]; then
  largest=$(pamarith -difference "$work/shown.pam" "$work/frame1.pam" | pamsumm -max -brief)
  [ "$largest" -eq 0 ] || fail "the first frame is not the replay's frame 1 (differs by up to $largest)"
  echo "the first frame is the replay's frame 1, pixel for pixel"
else
  # Scaled to the nearest pixel: the replay's frame scaled so is the same
  # picture, give or take where the odd rows and columns fall.
  pamscale -width "$box_w" -height "$box_h" -filter=point "$work/frame1.pam" >"$work/scaled.pam"
  mean=$(pamarith -difference "$work/shown.pam" "$work/scaled.pam" | pamsumm -mean -brief)
  echo "the first frame differs from the replay's frame 1 scaled by $mean on average"
  awk -v mean="$mean" 'BEGIN { exit !(mean < 2) }' ||
    fail "the first frame is not the replay's frame 1 scaled into the letterbox"
fi
# The keys reached the program: the walk and the turn changed the view.
cmp -s "$work/start.pam" "$work/walk.pam" && fail "the view did not change while walking"
echo "PASS"
