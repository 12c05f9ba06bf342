#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tarvisk.exe under Wine on a private Xvfb screen of 1280 × 1024, with
# TARVISK_WINDOWED=1, which chooses our device: a window whose client area
# (800 × 600, the frame drawn by Wine around it) shows the very picture F12 saves;
# Alt+Enter makes it full screen, letterboxed, walking still, and a window
# again in the same place; Escape ends the run with the ten-line log. And
# first, tarvisk-replay.exe with F12 pressed three times in its key script:
# three pictures, each the frame the tool itself writes for the frame shown.
# Usage: wine_windowed.sh PROGRAM REPLAY ASSETS
set -uo pipefail
program=$1
replay=$2
assets=$3
source "$(dirname "$0")/wine_window.sh"

wine_window_begin wine-windowed 1280x1024 xwininfo pngtopam pamcut pamarith pamsumm

mkdir -p "$work/replay/out"
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/replay/"
"$wine64" "$replay" --dir "Z:$work/replay" --out "Z:$work/replay/out" --frames 60 \
  --keys up:1-50,left:30-60,f12:20-20,f12:40-40,f12:56-56 --png-frames 19,39,55 \
  >/dev/null 2>"$work/stderr" || fail "the replay tool failed"
for pair in 0001:000019 0002:000039 0003:000055; do
  shot=$work/replay/tarvisk-${pair%:*}.png frame=$work/replay/out/frame-${pair#*:}.png
  [ -f "$shot" ] || fail "the replay tool's F12 wrote no $(basename "$shot")"
  cmp -s <(pngtopam "$shot") <(pngtopam "$frame") ||
    fail "$(basename "$shot") is not the replay tool's $(basename "$frame")"
done
[ "$(grep -c '^tarvisk: screenshot saved as ' "$work/stderr")" -eq 3 ] ||
  fail "the replay tool's three F12s did not say three times what they wrote"

# No device chosen: a window is drawn by our device, though Wine has a d3d8.dll.
start_program TARVISK_WINDOWED=1 TARVISK_PRESENT_STATS=1

# geometry gives the whole Windows window: Wine draws its frame, and no
# window manager runs.
grab() { xwd -root -silent | xwdtopnm >"$work/$1.pam" 2>/dev/null || fail "no screenshot"; }
brightest() { pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$work/$1.pam" | pamsumm -max -brief; }
wait_for_shot() {
  for _ in $(seq 100); do
    [ "$(grep -c '^tarvisk: screenshot saved as ' "$work/stderr")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "F12 number $1 saved nothing"
}

sleep 1
geometry
[ "$width" -gt 800 ] && [ "$width" -lt 1280 ] && [ "$height" -gt 600 ] && [ "$height" -lt 1024 ] ||
  fail "the window is ${width}x$height, not a frame around 800 x 600"
placed="$x $y $width $height"
# The frame is as wide at the sides as at the bottom; the caption is above.
border=$(( (width - 800) / 2 ))
client_x=$((x + border)) client_y=$((y + height - 600 - border))
xdotool key F12
wait_for_shot 1
grab window
pngtopam tarvisk-0001.png >"$work/shot.pam" 2>/dev/null || fail "tarvisk-0001.png is not a picture"
pamcut -left "$client_x" -top "$client_y" -width 800 -height 600 "$work/window.pam" >"$work/client.pam"
largest=$(pamarith -difference "$work/client.pam" "$work/shot.pam" | pamsumm -max -brief)
[ "$largest" = 0 ] || fail "the client area is not the picture F12 saved (differs by up to $largest)"
[ "$(pamsumm -mean -brief "$work/shot.pam" | cut -d. -f1)" -gt 20 ] || fail "the picture is black"

xdotool key alt+Return
sleep 1
geometry
[ "$x $y $width $height" = "0 0 1280 1024" ] || fail "Alt+Enter: the window is ${width}x$height at $x,$y"
press Up 1
grab full
[ "$(brightest full 0 0 1280 32)" -eq 0 ] || fail "full screen: the bar above is not black"
[ "$(brightest full 0 992 1280 32)" -eq 0 ] || fail "full screen: the bar below is not black"
[ "$(brightest full 0 991 1280 1)" -gt 0 ] || fail "full screen: the picture's last row is black"
pamcut -left 240 -top 32 -width 800 -height 600 "$work/full.pam" | cmp -s - "$work/client.pam" &&
  fail "full screen: the view did not change while walking"

xdotool key alt+Return
sleep 1
geometry
[ "$x $y $width $height" = "$placed" ] ||
  fail "Alt+Enter again: the window is ${width}x$height at $x,$y, not where it was ($placed)"

end_with_escape
check_log software
check_frame_count log.txt || fail "$why"
echo "PASS"
