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
source "$(dirname "$0")/../e2e/xvfb_common.sh"
source "$(dirname "$0")/wine_prefix.sh"

need_tools skip Xvfb xdotool xwd xwdtopnm pngtopam pamarith pamtopnm pamsumm pamfile "$wine64"
wine_can_run "$program" || { echo "SKIP: $why"; exit 77; }
begin_work wine-system-keys

mkdir -p "$work/run" "$work/replay/run" "$work/replay/out"
start_xvfb "800x600x24" "$work/xvfb.log" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY TARVISK_WINDOWED
make_wine_prefix "$work/prefix" x11

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/replay/run/"
"$wine64" "$replay" --dir "Z:$work/replay/run" --out "Z:$work/replay/out" --frames 1 \
  --png-frames 1 >/dev/null 2>&1 || fail "the replay tool failed"
pngtopam "$work/replay/out/frame-000001.png" >"$work/frame1.pam" 2>/dev/null ||
  fail "the replay tool wrote no frame 1"

# The share, in thousandths of a percent, of the pixels of PAM within 8
# levels of frame 1.
near_frame1() {
  pamarith -difference "$1" "$work/frame1.pam" | pamtopnm -plain >"$work/diff.ppm" ||
    fail "$1 is not 800 x 600"
  awk 'NR == 2 { pixels = $1 * $2 } NR <= 3 { next }
    { for (i = 1; i <= NF; ++i) { if ($i > 8) far = 1; if (++c % 3 == 0) { n += far; far = 0 } } }
    END { printf "%d", (pixels - n) * 100000 / pixels }' "$work/diff.ppm"
}
screen() {
  xwd -root -silent | xwdtopnm >"$1" 2>/dev/null || fail "no screenshot"
}
f12() {
  xdotool keydown F12; sleep 0.1; xdotool keyup F12
  sleep 1
}
alt_enter() {
  xdotool keydown Alt_L; xdotool keydown Return; sleep 0.1
  xdotool keyup Return; xdotool keyup Alt_L
  sleep 2
}

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
cd "$work/run" || fail "no run folder"
TARVISK_DEVICE=system "$wine64" "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_running "$program_pid" focus
# Wine's runtime draws with OpenGL, ready some seconds later on llvmpipe.
for _ in $(seq 60); do
  [ "$(xwd -root -silent | xwdtopnm 2>/dev/null | pamsumm -max -brief)" -gt 0 ] && break
  sleep 0.5
done
sleep 1
f12
alt_enter
screen "$work/window.pam"
f12
alt_enter
screen "$work/back.pam"
f12
xdotool keydown Up; sleep 1; xdotool keyup Up
sleep 0.5
screen "$work/walk.pam"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait_for_exit "$program_pid" 60 || fail "the program did not end after Escape"
program_pid=""
cat "$work/stderr"
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q "device: the system's Direct3D 8" "$work/stderr" || fail "not on the system's Direct3D 8"
grep -q "Alt+Enter" "$work/stderr" && fail "a switch failed"
[ "$(grep -c "screenshot saved as tarvisk-000[123].png" "$work/stderr")" -eq 3 ] ||
  fail "not three screenshots saved"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
fps=$(sed -n 's/^\tAverage FPS: \([0-9]*\)\r$/\1/p' log.txt)
[ -n "$fps" ] && [ "$fps" -le 61 ] || fail "more than 61 frames a second"

for n in 1 2 3; do
  pngtopam "tarvisk-000$n.png" >"$work/shot$n.pam" || fail "tarvisk-000$n.png is unreadable"
  share=$(near_frame1 "$work/shot$n.pam")
  echo "tarvisk-000$n.png is within 8 levels of frame 1 on $((share / 1000)).$(printf %03d $((share % 1000))) % of the pixels"
  [ "$share" -ge 99900 ] || fail "tarvisk-000$n.png is not the first view"
done
share=$(near_frame1 "$work/back.pam")
[ "$share" -ge 99900 ] || fail "full screen again, the screen is not the first view"
share=$(near_frame1 "$work/window.pam")
[ "$share" -lt 99000 ] || fail "in a window, the screen is still the full-screen picture"
cmp -s "$work/back.pam" "$work/walk.pam" && fail "Up did not change the view after the switches"
echo "PASS"
