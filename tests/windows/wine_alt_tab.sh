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
source "$(dirname "$0")/wine_window.sh"

wine_window_begin wine-alt-tab 800x600 pngtopam pamarith pamtopnm pamsumm
replay_frame1 "$replay"
start_program TARVISK_DEVICE=system
wait_for_picture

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
press Up 1
sleep 0.5
xwd -root -silent >"$work/walk.xwd" || fail "no screenshot"
end_with_escape
check_log system
check_paced

xwdtopnm "$work/back.xwd" >"$work/back.pam" 2>/dev/null || fail "the screenshot is unreadable"
xwdtopnm "$work/walk.xwd" >"$work/walk.pam" 2>/dev/null || fail "the screenshot is unreadable"
expect_near_frame1 "$work/back.pam" "back in front, the screen"
cmp -s "$work/back.pam" "$work/walk.pam" && fail "Up did not change the view after the switch"
echo "PASS"
