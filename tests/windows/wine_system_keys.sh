#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Alt+Enter and F12 on the system's Direct3D 8 (Wine's own d3d8.dll) under
# Wine, on a private 800 x 600 Xvfb screen: F12 full screen saves the replay
# tool's frame 1 (within 8 levels on at least 99.9 % of the pixels); Alt+Enter
# makes a window (the picture moves down, below its caption) where F12 saves
# frame 1 too; Alt+Enter again is full screen with every
# state back, so F12 saves frame 1 again and Up changes the view; Escape ends
# the run with exit code 0, the ten-line log and no more than 61 frames a
# second.
# Usage: wine_system_keys.sh PROGRAM REPLAY ASSETS
set -uo pipefail
program=$1
replay=$2
assets=$3
source "$(dirname "$0")/wine_window.sh"

wine_window_begin wine-system-keys 800x600 pngtopam pamarith pamtopnm pamsumm pamfile
replay_frame1 "$replay"

screen() {
  xwd -root -silent | xwdtopnm >"$1" 2>/dev/null || fail "no screenshot"
}
f12() {
  press F12
  sleep 1
}
alt_enter() {
  xdotool keydown Alt_L; xdotool keydown Return; sleep 0.1
  xdotool keyup Return; xdotool keyup Alt_L
  sleep 2
}

start_program TARVISK_DEVICE=system
wait_for_picture
sleep 1
f12
alt_enter
screen "$work/window.pam"
f12
alt_enter
screen "$work/back.pam"
f12
press Up 1
sleep 0.5
screen "$work/walk.pam"
end_with_escape
cat "$work/stderr"
check_log system
check_paced
grep -q "Alt+Enter" "$work/stderr" && fail "a switch failed"
[ "$(grep -c "screenshot saved as tarvisk-000[123].png" "$work/stderr")" -eq 3 ] ||
  fail "not three screenshots saved"

for n in 1 2 3; do
  pngtopam "tarvisk-000$n.png" >"$work/shot$n.pam" || fail "tarvisk-000$n.png is unreadable"
  expect_near_frame1 "$work/shot$n.pam" "tarvisk-000$n.png"
done
expect_near_frame1 "$work/back.pam" "full screen again, the screen"
share=$(near_frame1 "$work/window.pam")
[ "$share" -lt 99000 ] || fail "in a window, the screen is still the full-screen picture"
cmp -s "$work/back.pam" "$work/walk.pam" && fail "Up did not change the view after the switches"
echo "PASS"
