#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tarvisk.exe under Wine on a private 800 × 600 Xvfb screen, on our device or
# on Wine's own d3d8.dll (DEVICE, through TARVISK_DEVICE), in a fresh Wine
# prefix: a walk recorded with TARVISK_RECORD while xdotool
# walks, stops, turns and walks; once the camera has come to rest the screen
# is kept and Escape ends the run. The replay tool's --demo then reaches the
# recorded view matrix bit for bit, its last frame is the picture on the
# screen pixel for pixel (on our device: the system's rasteriser rounds texel
# edges apart), and TARVISK_PLAY plays the walk in the window (Up
# held meanwhile changes nothing) and logs its frame count, the walk recorded
# again while it plays being the same file byte for byte.
# Usage: wine_demo.sh PROGRAM REPLAY ASSETS [software|system]
set -uo pipefail
program=$1
replay=$2
assets=$3
device=${4:-software}
source "$(dirname "$0")/wine_window.sh"

wine_window_begin wine-demo 800x600 pngtopam pamarith pamsumm
mkdir -p "$work/out"
start_program TARVISK_DEVICE="$device" TARVISK_RECORD="Z:$work/walk.demo"
sleep 0.5
walk_to_record
xwd -root -silent >"$work/screen.xwd" || fail "no screenshot"
end_with_escape
check_log "$device"
check_recorded_demo "$work/walk.demo"

"$wine64" "$replay" --demo "Z:$work/walk.demo" --png-frames "$frames" --out "Z:$work/out" \
  >"$work/replay.out" 2>&1
grep -q "replayed frame-exact: $frames frames, ending at the recorded view matrix bit for bit" \
  "$work/replay.out" || { cat "$work/replay.out"; fail "--demo did not reach the recorded view"; }
if [ "$device" = software ]; then
  xwdtopnm "$work/screen.xwd" >"$work/screen.pam" 2>/dev/null || fail "the screenshot is unreadable"
  pngtopam "$(printf '%s/out/frame-%06u.png' "$work" "$frames")" >"$work/last.pam" ||
    fail "the replay's last picture is unreadable"
  largest=$(pamarith -difference "$work/screen.pam" "$work/last.pam" | pamsumm -max -brief)
  [ "$largest" = 0 ] || fail "the window's last frame is not the replay's (differs by up to $largest)"
fi

rm -f log.txt
start_program TARVISK_DEVICE="$device" TARVISK_PLAY="Z:$work/walk.demo" \
  TARVISK_RECORD="Z:$work/again.demo"
press Up 0.5
wait_for_exit "$program_pid" 120 || fail "the played walk did not end"
program_pid=""
[ "$status" -eq 0 ] || fail "the played run's exit code is $status"
grep -q $'^\tTotal Frame Count: '"$frames"$'\r$' log.txt || fail "the played run's frame count"
cmp -s "$work/walk.demo" "$work/again.demo" || fail "the played walk is not the recorded one"
echo "PASS ($device): $frames frames recorded in the window, replayed and played"
