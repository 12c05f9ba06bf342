#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whether F12 makes a frame late: the real program on a private Xvfb screen,
# walking in a circle, with F12 pressed every quarter of a second (its
# pictures written meanwhile) or not at all, in turn. Per run, from
# TARVISK_PRESENT_STATS=1: the intervals between presents (mean, shortest,
# longest) and the pictures written. A late frame shows as a longest interval
# above the 16.7 ms of the 60 Hz retrace plus the machine's own jitter, which
# the runs without F12 measure.
#
# Usage: bench/f12_frames.sh [PROGRAM]   (default build/default/tarvisk)
# Environment: SIZE (default 1280x1024), PRESSES (default 20), RUNS (default
# 3: each run once with F12 and once without), TARVISK_WINDOWED (passed on).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/default/tarvisk}")
size=${SIZE:-1280x1024}
presses=${PRESSES:-20}
runs=${RUNS:-3}
source "$root/tests/e2e/xvfb_common.sh"

need_tools fail Xvfb xdotool
begin_work f12

measure() {
  local label=$1 run="$work/run"
  rm -rf "$run"
  mkdir -p "$run"
  cp "$root/assets/1_2.bmp" "$root/assets/11.bmp" "$run/"
  start_xvfb "${size}x24" "$work/xvfb.log" || { echo "| $label | Xvfb would not start |"; return; }
  export DISPLAY=":$display" TARVISK_PRESENT_STATS=1
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  (cd "$run" && exec "$program" >"$run/stdout" 2>"$run/stderr") &
  program_pid=$!
  (cd "$run" && wait_for_running "$program_pid" focus)
  window=$(xdotool search --name '^Tarvisk [0-9]+\.[0-9]+\.[0-9]+$' | head -1)
  xdotool windowfocus "$window" 2>/dev/null
  sleep 1
  xdotool keydown Up keydown Left
  sleep 1
  for _ in $(seq "$presses"); do
    [ "$label" = F12 ] && xdotool key F12
    sleep 0.25
  done
  xdotool keyup Left keyup Up
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  wait_for_exit "$program_pid" 60
  program_pid=""
  stop_xvfb
  local stats pictures
  stats=$(grep 'present intervals' "$run/stderr" | sed 's/^tarvisk: //')
  pictures=$(grep -c 'screenshot saved as' "$run/stderr")
  echo "| $label | $pictures | $stats | $(cut -d' ' -f1 /proc/loadavg) |"
}

echo "| F12 | pictures | presents | load |"
echo "|---|---|---|---|"
for _ in $(seq "$runs"); do
  measure F12
  measure none
done
