#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What each Direct3D 8 runtime costs tarvisk.exe under Wine, in one run: the
# program on a private 800 × 600 Xvfb screen, walking in a circle (Up and
# Left held), once on Wine's own d3d8.dll (OpenGL, on Mesa's llvmpipe where
# there is no GPU) and once on our device (TARVISK_DEVICE=software), each in
# a fresh prefix. Per run: processor time per frame of the whole Wine process
# tree (the program, wineserver and every process of the prefix) and of the
# X server, and the frame rate.
#
# Usage: bench/device_wine.sh [PROGRAM]   (default: build/windows/tarvisk.exe)
# Environment: SECONDS_MEASURED (default 10), ASSETS.
#
# Counting: utime + stime from /proc over SECONDS_MEASURED seconds, for every
# process whose environment names the run's prefix, divided by the frames
# drawn meanwhile (that time at the run's mean rate, from the log's frame
# count and clock readings).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/windows/tarvisk.exe}")
measured=${SECONDS_MEASURED:-10}
assets=${ASSETS:-$root/assets}
source "$root/tests/e2e/xvfb_common.sh"
source "$root/tests/windows/wine_prefix.sh"

need_tools fail Xvfb xdotool "$wine64"
wine_can_run "$program" || { echo "$why" >&2; exit 1; }
begin_work bench-device

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Every process of our prefix, wineserver included.
prefix_ticks() {
  local pid sum=0
  for pid in $(cd /proc && ls -d [0-9]*); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$work/prefix" &&
      sum=$((sum + $(cpu_ticks "$pid")))
  done
  echo "$sum"
}
log_value() { sed -n "s/^\t$1: \(-\{0,1\}[0-9]*\)\r$/\1/p" "$work/run/log.txt"; }

measure() {
  local device=$1
  rm -rf "$work/run" "$work/prefix"
  mkdir -p "$work/run"
  cp "$assets/1_2.bmp" "$assets/11.bmp" "$work/run/"
  if ! start_xvfb "800x600x24" "$work/xvfb.log"; then
    printf '| %s | Xvfb would not start |\n' "$device"
    return
  fi
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  make_wine_prefix "$work/prefix" x11
  cd "$work/run" || return
  TARVISK_DEVICE=$device "$wine64" "$program" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  wait_for_running "$program_pid" focus
  sleep 3  # Wine's runtime is drawing by then
  xdotool keydown Up keydown Left
  sleep 1
  local wine0 x0 t0 wine1 x1 t1 load
  wine0=$(prefix_ticks); x0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s%N)
  sleep "$measured"
  wine1=$(prefix_ticks); x1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s%N)
  load=$(cut -d' ' -f1 /proc/loadavg)
  xdotool keyup Left keyup Up
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  wait_for_exit "$program_pid" 30 || kill "$program_pid" 2>/dev/null
  program_pid=""
  cd "$work" || return
  end_wine_prefix
  unset DISPLAY
  stop_xvfb

  local frames start end
  frames=$(log_value "Total Frame Count") start=$(log_value "Start Time (ms)")
  end=$(log_value "End Time (ms)")
  if [ -z "$frames" ] || [ -z "$start" ] || [ "$frames" -eq 0 ]; then
    printf '| %s | no frames: %s |\n' "$device" "$(tr '\n' ' ' <"$work/stderr" | cut -c1-120)"
    return
  fi
  awk -v device="$device" -v ticks="$ticks" -v wine="$((wine1 - wine0))" -v x="$((x1 - x0))" \
      -v ns="$((t1 - t0))" -v frames="$frames" -v ms="$(( (end - start) & 0xFFFFFFFF ))" \
      -v load="$load" '
    BEGIN {
      rate = frames * 1000 / ms
      drawn = ns / 1e9 * rate
      per = 1000 / ticks / drawn
      printf "| %s | %.1f | %.2f | %.2f | %.2f | %s |\n",
             device, rate, wine * per, x * per, (wine + x) * per, load
    }'
}

echo "| device | frames/s | Wine processes ms/frame | Xvfb ms/frame | total ms/frame | load |"
echo "|---|---|---|---|---|---|"
for device in system software; do
  measure "$device"
done
