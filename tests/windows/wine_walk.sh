#!/usr/bin/env bash
# tarvisk.exe under Wine on a private Xvfb screen of the given size, in a
# fresh Wine prefix, started in a folder with our textures and driven by
# xdotool: a screenshot with no key pressed, Up held for two seconds, Left
# tapped, a second screenshot, Escape released. Expects exit code 0, the
# exact ten-line log, no more frames than the 60 Hz retrace gives over the
# run's duration, the first screenshot equal to the replay tool's frame 1
# (pixel for pixel on an 800 × 600 screen, scaled elsewhere) with black bars
# around it, and a view that changed while walking.
# Usage: wine_walk.sh PROGRAM REPLAY ASSETS WIDTHxHEIGHT
set -uo pipefail
program=$1
replay=$2
assets=$3
size=$4
width=${size%x*}
height=${size#*x}
source "$(dirname "$0")/../e2e/xvfb_common.sh"
source "$(dirname "$0")/wine_prefix.sh"

need_tools skip Xvfb xdotool xwd xwdtopnm pngtopam pamcut pamscale pamarith pamsumm "$wine64"
wine_can_run "$program" || { echo "SKIP: $why"; exit 77; }
begin_work wine-walk

mkdir -p "$work/run" "$work/replay/run" "$work/replay/out"
start_xvfb "${size}x24" "$work/xvfb.log" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

make_wine_prefix "$work/prefix" x11

# What the program should show first: the replay tool's frame 1.
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/replay/run/"
"$wine64" "$replay" --dir "Z:$work/replay/run" --out "Z:$work/replay/out" --frames 1 \
  --png-frames 1 >/dev/null 2>&1 || fail "the replay tool failed"
pngtopam "$work/replay/out/frame-000001.png" >"$work/frame1.pam" 2>/dev/null ||
  fail "the replay tool wrote no frame 1"

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
cd "$work/run" || fail "no run folder"
TARVISK_PRESENT_STATS=1 "$wine64" "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

wait_for_running "$program_pid" focus
sleep 0.5
# Through the X server (the frame buffer file would hold the mouse pointer).
xwd -root -silent >"$work/start.xwd" || fail "no screenshot"

xdotool keydown Up; sleep 2; xdotool keyup Up
xdotool key Left
sleep 0.5
xwd -root -silent >"$work/walk.xwd" || fail "no screenshot"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape

wait_for_exit "$program_pid" 120 || fail "the program did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"

# The log, line by line: the start-up's four lines, then the statistics.
expected_log=$(printf '%s\r\n' "InitialiseD3D Started..." \
  $'\t800 x 600 x 32bit back buffer format selected. Format = 22.' \
  $'\t32bit depth buffer selected' "InitialiseD3D Finished OK" "Statistics:")
[ "$(head -n 5 log.txt)" = "$expected_log" ] || fail "the log's first five lines differ"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
tail -n 5 log.txt | grep -c -E $'^\t(Start Time \\(ms\\)|End Time \\(ms\\)|Duration \\(s\\)|Total Frame Count|Average FPS): -?[0-9]+\r$' |
  grep -qx 5 || fail "the statistics lines are not as they should be"
grep -q 'present intervals' "$work/stderr" || fail "no presentation statistics"
sed -n 's/^tarvisk: //p' "$work/stderr"

# Never faster than the retrace.
check_frame_count log.txt || fail "$why"

# Where the picture should be: as large as fits with its 4:3 shape, centred.
if [ $((width * 600)) -gt $((height * 800)) ]; then
  box_w=$((height * 800 / 600)) box_h=$height
else
  box_w=$width box_h=$((width * 600 / 800))
fi
box_x=$(( (width - box_w) / 2 )) box_y=$(( (height - box_h) / 2 ))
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
if [ "$box_w" -eq 800 ] && [ "$box_h" -eq 600 ]; then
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
