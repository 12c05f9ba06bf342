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
source "$(dirname "$0")/../e2e/xvfb_common.sh"
source "$(dirname "$0")/wine_prefix.sh"

need_tools skip Xvfb xdotool xwd xwdtopnm pngtopam pamarith pamsumm "$wine64"
wine_can_run "$program" || { echo "SKIP: $why"; exit 77; }
begin_work wine-demo

mkdir -p "$work/run" "$work/out"
start_xvfb 800x600x24 "$work/xvfb.log" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY TARVISK_PLAY TARVISK_PLAY_LOOP
make_wine_prefix "$work/prefix" x11
export TARVISK_DEVICE=$device
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
cd "$work/run" || fail "no run folder"

TARVISK_RECORD="Z:$work/walk.demo" "$wine64" "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
sleep 0.5
xdotool keydown Up; sleep 0.6; xdotool keyup Up
sleep 0.4
xdotool keydown Left; sleep 0.4; xdotool keyup Left
xdotool keydown Up; sleep 0.4; xdotool keyup Up
sleep 4  # the glide and the turn's fade are over: every frame is the last one
xwd -root -silent >"$work/screen.xwd" || fail "no screenshot"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait_for_exit "$program_pid" 120 || fail "the recording run did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "the recording run's exit code is $status"
said="our software device"
[ "$device" = system ] && said="the system's Direct3D 8"
grep -q "device: $said" "$work/stderr" || fail "the device was not $said"
[ -f "$work/walk.demo" ] || fail "no demo was written"
frames=$(sed -n 's/^frames \([0-9]*\)$/\1/p' "$work/walk.demo")
logged=$(sed -n 's/^\tTotal Frame Count: \([0-9]*\)\r$/\1/p' log.txt)
[ -n "$frames" ] && [ "$frames" = "$logged" ] ||
  fail "the demo has ${frames:-no} frames, the log counts $logged"
grep -q '^u\.\.\.' "$work/walk.demo" && grep -q '^\.\.l\.' "$work/walk.demo" ||
  fail "the demo holds no walk and no turn"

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
TARVISK_PLAY="Z:$work/walk.demo" TARVISK_RECORD="Z:$work/again.demo" "$wine64" "$program" \
  >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
xdotool keydown Up; sleep 0.5; xdotool keyup Up
wait_for_exit "$program_pid" 120 || fail "the played walk did not end"
program_pid=""
[ "$status" -eq 0 ] || fail "the played run's exit code is $status"
grep -q $'^\tTotal Frame Count: '"$frames"$'\r$' log.txt || fail "the played run's frame count"
cmp -s "$work/walk.demo" "$work/again.demo" || fail "the played walk is not the recorded one"
echo "PASS ($device): $frames frames recorded in the window, replayed and played"
