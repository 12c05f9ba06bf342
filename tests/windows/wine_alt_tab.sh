#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Alt+Tab on the system's Direct3D 8 (Wine's own d3d8.dll) under Wine, full
# screen on a private 800 x 600 Xvfb screen: while tarvisk.exe stands at its
# first view, another program (focus_thief.exe) takes the keyboard for three
# seconds and then gives the window back as a taskbar click does. Expects:
# at most a tenth of a core for the program during those seconds; afterwards
# the replay tool's frame 1 on the screen (within 8 levels on at least
# 99.9 % of the pixels: the device came back with its states, textures and
# buffers), a view that Up changes, no more than 61 frames a second, and
# Escape ending the run with exit code 0 and the ten-line log.
# Usage: wine_alt_tab.sh PROGRAM REPLAY THIEF ASSETS
set -uo pipefail
program=$1
replay=$2
thief=$3
assets=$4
source "$(dirname "$0")/../e2e/xvfb_common.sh"
source "$(dirname "$0")/wine_prefix.sh"

need_tools skip Xvfb xdotool xwd xwdtopnm pngtopam pamarith pamtopnm pamsumm "$wine64"
wine_can_run "$program" || { echo "SKIP: $why"; exit 77; }
begin_work wine-alt-tab

mkdir -p "$work/run" "$work/replay/run" "$work/replay/out"
start_xvfb "800x600x24" "$work/xvfb.log" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
make_wine_prefix "$work/prefix" x11

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/replay/run/"
"$wine64" "$replay" --dir "Z:$work/replay/run" --out "Z:$work/replay/out" --frames 1 \
  --png-frames 1 >/dev/null 2>&1 || fail "the replay tool failed"
pngtopam "$work/replay/out/frame-000001.png" >"$work/frame1.pam" 2>/dev/null ||
  fail "the replay tool wrote no frame 1"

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

# The program's own process: Wine starts it apart from the launcher it was
# given to, in the prefix made for it.
pids=""
for pid in $(cd /proc && ls -d [0-9]* 2>/dev/null); do
  { tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | grep -qi 'tarvisk\.exe$' || continue
  { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
    pids="$pids $pid"
done
[ -n "$pids" ] || fail "the program's process is not to be found"
ticks() {
  local pid sum=0
  for pid in $pids; do
    sum=$((sum + $(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$sum"
}
"$wine64" "$thief" 3 "Tarvisk 4" >"$work/thief.out" 2>&1 &
thief_pid=$!
for _ in $(seq 300); do
  grep -q "keyboard is taken" "$work/thief.out" && break
  kill -0 "$thief_pid" 2>/dev/null || break
  sleep 0.1
done
# The switch itself costs a little: after the last frame drawn, Wine's
# runtime keeps a thread of its own spinning for some 0.3 s.
sleep 0.8
before=$(ticks) t0=$(date +%s%N)
sleep 2
after=$(ticks) t1=$(date +%s%N)
wait "$thief_pid" || fail "the other program failed: $(cat "$work/thief.out")"
cat "$work/thief.out"
share=$(( (after - before) * 1000000000 / $(getconf CLK_TCK) * 1000 / (t1 - t0) ))
echo "while another program had the keyboard: $share thousandths of a core"
[ "$share" -le 100 ] || fail "more than a tenth of a core while another program had the keyboard"

sleep 2  # back in front: reset, restored, drawing again
xwd -root -silent >"$work/back.xwd" || fail "no screenshot"
xdotool keydown Up; sleep 1; xdotool keyup Up
sleep 0.5
xwd -root -silent >"$work/walk.xwd" || fail "no screenshot"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait_for_exit "$program_pid" 60 || fail "the program did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q "device: the system's Direct3D 8" "$work/stderr" || fail "not on the system's Direct3D 8"

expected_log=$(printf '%s\r\n' "InitialiseD3D Started..." \
  $'\t800 x 600 x 32bit back buffer format selected. Format = 22.' \
  $'\t24bit depth buffer selected' "InitialiseD3D Finished OK" "Statistics:")
[ "$(head -n 5 log.txt)" = "$expected_log" ] || fail "the log's first five lines differ"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
fps=$(sed -n 's/^\tAverage FPS: \([0-9]*\)\r$/\1/p' log.txt)
echo "average: $fps frames a second"
[ -n "$fps" ] && [ "$fps" -le 61 ] || fail "more than 61 frames a second"

xwdtopnm "$work/back.xwd" >"$work/back.pam" 2>/dev/null || fail "the screenshot is unreadable"
xwdtopnm "$work/walk.xwd" >"$work/walk.pam" 2>/dev/null || fail "the screenshot is unreadable"
pamarith -difference "$work/back.pam" "$work/frame1.pam" | pamtopnm -plain >"$work/diff.ppm" ||
  fail "the screenshot is not 800 x 600"
share=$(awk 'NR == 2 { pixels = $1 * $2 } NR <= 3 { next }
  { for (i = 1; i <= NF; ++i) { if ($i > 8) far = 1; if (++c % 3 == 0) { n += far; far = 0 } } }
  END { printf "%d", (pixels - n) * 100000 / pixels }' "$work/diff.ppm")
echo "back in front, the screen is within 8 levels of the replay's frame 1 on" \
  "$((share / 1000)).$(printf %03d $((share % 1000))) % of the pixels"
[ "$share" -ge 99900 ] || fail "back in front, the screen is not the first view"
cmp -s "$work/back.pam" "$work/walk.pam" && fail "Up did not change the view after the switch"
echo "PASS"
