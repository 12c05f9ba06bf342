#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What presenting costs on Windows, measured under Wine, beside the Linux
# build in the same run: each program on a private Xvfb screen, walking in a
# circle (Up and Left held), measured from outside. Per run: processor time
# per presented frame of the program (its own rendering included), of
# wineserver and of the X server; the intervals between presents (mean,
# minimum, maximum) and the time from start to the first presented frame, as
# TARVISK_PRESENT_STATS=1 prints them (the first frame timed from the
# program's static initialisation, after Wine's loader); the time from the
# launch to the window shown, seen from outside; the program's peak resident
# memory.
#
# Usage: bench/present_wine.sh [PROGRAM...]   (default: build/windows/tarvisk.exe
#        and build/default/tarvisk; a PROGRAM ending in .exe runs under Wine)
# Environment: SIZE (default 1280x1024), SECONDS_MEASURED (default 10), ASSETS.
#
# Counting: utime + stime from /proc over SECONDS_MEASURED seconds, divided by
# the frames presented meanwhile (that time over the run's mean interval).
# Each Windows run has a fresh prefix of its own. The machine's load average
# is printed with each row: wall-clock figures suffer when it exceeds the core
# count, processor time per frame much less.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${SIZE:-1280x1024}
measured=${SECONDS_MEASURED:-10}
assets=${ASSETS:-$root/assets}
[ $# -gt 0 ] || set -- "$root/build/windows/tarvisk.exe" "$root/build/default/tarvisk"
source "$root/tests/e2e/xvfb_common.sh"
source "$root/tests/windows/wine_prefix.sh"

need_tools fail Xvfb xdotool "$wine64"
begin_work bench-wine

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
# The wineserver of our prefix (other prefixes have theirs).
our_wineserver() {
  local pid
  for pid in $(pgrep -x 'wineserver(64)?'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$work/prefix" &&
      { echo "$pid"; return; }
  done
}

measure() {
  local program=$1 label wine=""
  label=$(basename "$program")
  [ "${program%.exe}" != "$program" ] && wine=1
  rm -rf "$work/run" "$work/prefix"
  mkdir -p "$work/run"
  cp "$assets/1_2.bmp" "$assets/11.bmp" "$work/run/"
  if ! start_xvfb "${size}x24" "$work/xvfb.log"; then
    printf '| %s | %s | Xvfb would not start |\n' "$label" "$size"
    return
  fi
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  [ -n "$wine" ] && make_wine_prefix "$work/prefix" x11
  sleep 1  # a display that has settled, as a user's has
  local launched shown=""
  launched=$(date +%s%N)
  (
    cd "$work/run" || exit 1
    export TARVISK_PRESENT_STATS=1
    if [ -n "$wine" ]; then exec "$wine64" "$program"; else exec "$program"; fi
  ) >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  # Shown once start-up is done, just before the first frame: from outside,
  # the start of the process counts too (Wine's loader and its server).
  local window=""
  for _ in $(seq 3000); do
    window=$(xdotool search --onlyvisible --name '^Tarvisk [0-9]+\.[0-9]+\.[0-9]+$' 2>/dev/null | head -1)
    [ -n "$window" ] && { shown=$(date +%s%N); break; }
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.01
  done
  if [ -z "$window" ]; then
    printf '| %s | %s | the window never appeared: %s |\n' "$label" "$size" \
      "$(tr '\n' ' ' <"$work/stderr" | cut -c1-120)"
    kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; program_pid=""
    stop_xvfb
    return
  fi
  xdotool windowfocus "$window" 2>/dev/null
  sleep 1
  xdotool keydown Up keydown Left
  sleep 1
  local server="" cpu0 server0 x0 t0 cpu1 server1=0 x1 t1 peak load
  [ -n "$wine" ] && server=$(our_wineserver)
  cpu0=$(cpu_ticks "$program_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s%N)
  server0=0; [ -n "$server" ] && server0=$(cpu_ticks "$server")
  sleep "$measured"
  cpu1=$(cpu_ticks "$program_pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s%N)
  [ -n "$server" ] && server1=$(cpu_ticks "$server")
  peak=$(peak_kb "$program_pid")
  load=$(cut -d' ' -f1 /proc/loadavg)
  xdotool keyup Left keyup Up
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  wait_for_exit "$program_pid" 30 || kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
  end_wine_prefix
  unset DISPLAY WINEPREFIX
  stop_xvfb

  local stats first mean min max
  stats=$(grep 'first frame presented' "$work/stderr" | tail -1)
  first=$(sed -n 's/.*first frame presented \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  mean=$(sed -n 's/.*mean \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  min=$(sed -n 's/.*min \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  max=$(sed -n 's/.*max \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  if [ -z "$mean" ]; then
    printf '| %s | %s | no statistics: %s |\n' "$label" "$size" \
      "$(tr '\n' ' ' <"$work/stderr" | cut -c1-120)"
    return
  fi
  awk -v label="$label" -v size="$size" -v ticks="$ticks" -v cpu="$((cpu1 - cpu0))" \
      -v server="$((server1 - server0))" -v wine="$wine" -v x="$((x1 - x0))" \
      -v ns="$((t1 - t0))" -v mean="$mean" -v min="$min" -v max="$max" -v first="$first" \
      -v peak="$peak" -v load="$load" -v shown="$(( (shown - launched) / 1000000 ))" '
    BEGIN {
      frames = ns / 1e6 / mean
      per = 1000 / ticks / frames
      printf "| %s | %s | %.2f | %s | %.2f | %.3f / %.3f / %.3f | %.0f | %d | %.1f | %s |\n",
             label, size, cpu * per, wine ? sprintf("%.2f", server * per) : "-", x * per,
             mean, min, max, first, shown, peak / 1024, load
    }'
}

echo "| program | screen | CPU ms/frame | wineserver ms/frame | Xvfb ms/frame | present interval mean / min / max ms | first frame ms | shown after launch ms | peak RSS MB | load |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for program in "$@"; do
  measure "$(realpath "$program")"
done
