#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A walk recorded in the real window and played back. On a screen of SIZE
# (800 x 600 by default, the picture shown one to one), xdotool walks, stops, turns and walks with
# TARVISK_RECORD set; once the camera has come to rest the screen is kept and
# Escape ends the run. Then:
#   - the replay tool's --demo reaches the recorded view matrix bit for bit,
#     and its last frame's PNG is the picture on the screen (scaled into its
#     letterbox, pixel for pixel, on another SIZE: there the window's surface
#     is written only in the part of each row that changed);
#   - TARVISK_PLAY plays the walk in the window in place of the keyboard (an
#     arrow key pressed meanwhile changes nothing), the log counts the
#     recorded frames, and the walk recorded again while it plays is the same
#     file byte for byte.
# Usage: xvfb_demo.sh PROGRAM REPLAY ASSETS [SIZE]
set -uo pipefail
program=$1
replay=$2
assets=$3
size=${4:-800x600}
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool xwdtopnm pngtopnm pamcut pamscale pamarith pamsumm
begin_work demo

mkdir -p "$work/fb" "$work/run" "$work/pictures"
start_xvfb "${size}x24" "$work/xvfb.log" "$work/fb" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER TARVISK_PLAY TARVISK_PLAY_LOOP
export TARVISK_PRESENT=surface
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
cd "$work/run" || fail "no run folder"

TARVISK_RECORD="$work/walk.demo" "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
sleep 0.3
walk_to_record
cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"
press Escape
wait_for_exit "$program_pid" 120 || fail "the recording run did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "the recording run's exit code is $status"
check_recorded_demo "$work/walk.demo"

"$replay" --demo "$work/walk.demo" --png-frames "$frames" --out "$work/pictures" \
  >"$work/replay.out" 2>&1 || { cat "$work/replay.out"; fail "--demo did not replay the walk"; }
grep -q "replayed frame-exact: $frames frames, ending at the recorded view matrix bit for bit" \
  "$work/replay.out" || { cat "$work/replay.out"; fail "--demo did not say it reached the view"; }
png=$(printf '%s/frame-%06u.png' "$work/pictures" "$frames")
xwdtopnm "$work/screen.xwd" 2>/dev/null >"$work/screen.ppm" || fail "the screen could not be read"
pngtopnm "$png" >"$work/last.ppm" || fail "the replay's last picture could not be read"
if [ "$size" = 800x600 ]; then
  cmp -s "$work/screen.ppm" "$work/last.ppm" || fail "the replay's last frame is not the window's"
else
  letterbox "${size%x*}" "${size#*x}"
  pamscale -width "$box_w" -height "$box_h" -filter=point "$work/last.ppm" >"$work/scaled.ppm"
  largest=$(pamcut -left "$box_x" -top "$box_y" -width "$box_w" -height "$box_h" "$work/screen.ppm" |
    pamarith -difference - "$work/scaled.ppm" | pamsumm -max -brief)
  [ "$largest" = 0 ] ||
    fail "the window's last frame is not the replay's scaled (differs by up to $largest)"
fi

# Played in the window: Up held meanwhile is left out.
rm -f log.txt
TARVISK_PLAY="$work/walk.demo" TARVISK_RECORD="$work/again.demo" "$program" \
  >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
press Up 0.5
wait_for_exit "$program_pid" 120 || fail "the played walk did not end"
program_pid=""
[ "$status" -eq 0 ] || fail "the played run's exit code is $status"
grep -q "playing the demo .*: $frames frames" "$work/stderr" || fail "the run did not say it played"
grep -q $'^\tTotal Frame Count: '"$frames"$'\r$' log.txt || fail "the played run's frame count"
cmp -s "$work/walk.demo" "$work/again.demo" || fail "the played walk is not the recorded one"
# Looped: a short walk played on until Escape starts again from the first
# view each time, so the walk recorded meanwhile repeats it line for line.
TARVISK_RECORD="$work/short.demo" "$replay" --frames 30 --keys up:1-12,left:5-30 >/dev/null ||
  fail "the replay tool did not record a walk"
rm -f log.txt
TARVISK_PLAY="$work/short.demo" TARVISK_PLAY_LOOP=1 TARVISK_RECORD="$work/looped.demo"   "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
sleep 2
press Escape
wait_for_exit "$program_pid" 120 || fail "the looped walk did not end after Escape"
program_pid=""
looped=$(sed -n 's/^frames \([0-9]*\)$/\1/p' "$work/looped.demo")
[ "${looped:-0}" -gt 60 ] || fail "the loop played ${looped:-no} frames, not over two rounds"
sed -n '2,31p' "$work/short.demo" >"$work/round"
for round in 0 1; do
  sed -n "$((2 + 30 * round)),$((31 + 30 * round))p" "$work/looped.demo" | cmp -s - "$work/round" ||
    fail "round $((round + 1)) of the loop is not the walk"
done
echo "PASS: $frames frames recorded, replayed and played; $looped frames looped"
