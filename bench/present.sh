#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What presenting costs: the real program on a private Xvfb screen of each
# size, walking in a circle or standing still, measured from outside. Per
# run: CPU time per presented frame of the whole process (and of the X
# server), the same as a share of one core, peak RSS, the time from start to
# the first presented frame and the mean present rate.
#
# Usage: bench/present.sh [LABEL=]PROGRAM[:PATH] ...
#   PATH (auto, surface or renderer) goes to TARVISK_PRESENT; without it the
#   program chooses. Default: build/default/tarvisk in auto and renderer.
# Environment: SIZES (default "1280x1024 1920x1080 3840x2160"), SECONDS_MEASURED
# (default 10), ASSETS (default assets/), MOTION (walk, the default: Up and
# Left held; still: no key held, the camera at rest, the same picture every
# frame), RUNS (default 1: more runs every program and size that many times,
# all of them once before any a second time, and ends with a table of each
# one's medians; the machine's load moves a single run by a quarter).
#
# Counting: utime + stime from /proc over SECONDS_MEASURED seconds while the
# camera walks or stands, divided by the frames presented meanwhile (that time over
# the run's mean present interval, which TARVISK_PRESENT_STATS=1 prints). The
# machine's load average is printed with each row: wall-clock figures (first
# frame, rate) suffer when it exceeds the core count, CPU per frame much less.
# The first frame is timed from the program's start (its static
# initialisation, after the dynamic loader's few milliseconds).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=${SIZES:-"1280x1024 1920x1080 3840x2160"}
measured=${SECONDS_MEASURED:-10}
assets=${ASSETS:-$root/assets}
motion=${MOTION:-walk}
case $motion in walk | still) ;; *) echo "MOTION is walk or still" >&2; exit 2 ;; esac
[ $# -gt 0 ] || set -- "$root/build/default/tarvisk:auto" "$root/build/default/tarvisk:renderer"
source "$root/tests/e2e/xvfb_common.sh"

need_tools fail Xvfb xdotool /usr/bin/time
begin_work bench

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# One run: prints a table row, or a row saying what went wrong.
measure() {
  local label=$1 program=$2 path=$3 size=$4
  local run="$work/run"
  rm -rf "$run"
  mkdir -p "$run"
  cp "$assets/1_2.bmp" "$assets/11.bmp" "$run/"
  if ! start_xvfb "${size}x24" "$work/xvfb.log"; then
    printf '| %s | %s | %s | Xvfb would not start |\n' "$label" "$path" "$size"
    return
  fi
  sleep 1  # a display that has finished starting, as a user's has
  (
    cd "$run" || exit 1
    export DISPLAY=":$display" TARVISK_PRESENT_STATS=1
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    if [ "$path" = auto ]; then unset TARVISK_PRESENT; else export TARVISK_PRESENT=$path; fi
    exec /usr/bin/time -f "%M" -o "$run/rss" "$program" >"$run/stdout" 2>"$run/stderr"
  ) &
  run_pid=$!
  local window program_pid=""
  window=$(DISPLAY=":$display" timeout 60 xdotool search --sync --name '^Tarvisk [0-9]+\.[0-9]+\.[0-9]+$' 2>/dev/null | head -1)
  for _ in $(seq 50); do
    program_pid=$(pgrep -P "$run_pid" | head -1)
    [ -n "$program_pid" ] && break
    sleep 0.1
  done
  if [ -z "$window" ] || [ -z "$program_pid" ]; then
    printf '| %s | %s | %s | the window never appeared |\n' "$label" "$path" "$size"
    kill "$run_pid" 2>/dev/null; wait "$run_pid" 2>/dev/null; run_pid=""
    stop_xvfb
    return
  fi
  export DISPLAY=":$display"
  xdotool windowfocus "$window" 2>/dev/null
  sleep 1
  [ "$motion" = walk ] && xdotool keydown Up keydown Left
  sleep 1
  local cpu0 server0 t0 cpu1 server1 t1
  cpu0=$(cpu_ticks "$program_pid"); server0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s%N)
  sleep "$measured"
  cpu1=$(cpu_ticks "$program_pid"); server1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s%N)
  local load
  load=$(cut -d' ' -f1 /proc/loadavg)
  [ "$motion" = walk ] && xdotool keyup Left keyup Up
  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
  for _ in $(seq 300); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$run_pid" 2>/dev/null
  wait "$run_pid" 2>/dev/null
  run_pid=""
  unset DISPLAY
  stop_xvfb

  local stats first mean rss
  stats=$(grep 'first frame presented' "$run/stderr" | tail -1)
  first=$(sed -n 's/.*first frame presented \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  mean=$(sed -n 's/.*mean \([0-9.]*\) ms.*/\1/p' <<<"$stats")
  shown=$(sed -n 's/.*; \([a-z]*\) path$/\1/p' <<<"$stats")
  [ -n "$shown" ] && [ "$shown" != "$path" ] && path="$path: $shown"
  rss=$(tail -1 "$run/rss" 2>/dev/null)
  if [ -z "$mean" ]; then
    printf '| %s | %s | %s | no statistics: %s |\n' "$label" "$path" "$size" \
      "$(tr '\n' ' ' <"$run/stderr" | cut -c1-120)"
    return
  fi
  awk -v label="$label" -v path="$path" -v size="$size" -v ticks="$ticks" \
      -v cpu="$((cpu1 - cpu0))" -v server="$((server1 - server0))" \
      -v ns="$((t1 - t0))" -v mean="$mean" -v first="$first" -v rss="$rss" -v load="$load" '
    BEGIN {
      frames = ns / 1e6 / mean
      seconds = ns / 1e9
      printf "| %s | %s | %s | %.2f | %.2f | %.3f | %.3f | %.0f | %.1f | %.2f | %s |\n", label, path, size,
             cpu / ticks * 1000 / frames, server / ticks * 1000 / frames,
             cpu / ticks / seconds, server / ticks / seconds, first, rss / 1024, 1000 / mean, load
    }'
}

runs=${RUNS:-1}
case $runs in '' | *[!0-9]* | 0) echo "RUNS is a number of runs, 1 or more" >&2; exit 2 ;; esac
echo "| program | path | screen | CPU ms/frame | X server ms/frame | CPU cores | X server cores | first frame ms | peak RSS MB | present Hz | load |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for _ in $(seq "$runs"); do
  for entry in "$@"; do
    given=${entry#*=}
    program=$(realpath "${given%%:*}")
    path=auto
    [ "${given%%:*}" != "$given" ] && path=${given#*:}
    label=${entry%%=*}
    [ "$label" = "$entry" ] && label=$(basename "$(dirname "$(dirname "$(dirname "$program")")")")
    for size in $sizes; do
      # In this shell, not a pipe's: the exit trap must see what it starts.
      measure "$label" "$program" "$path" "$size" >"$work/row"
      cat "$work/row"
      cat "$work/row" >>"$work/rows"
    done
  done
done
[ "$runs" -gt 1 ] || exit 0

# Per program, path and screen, in the order first run: the median of each
# column over the runs that measured (rows with figures).
echo
echo "| program | path | screen | runs | median CPU ms/frame | median X server ms/frame | median CPU cores | median X server cores | median load |"
echo "|---|---|---|---|---|---|---|---|---|"
awk -F' *\\| *' '
  NF >= 12 && $5 ~ /^[0-9.]+$/ {
    key = $2 " | " $3 " | " $4
    if (!(key in count)) order[++keys] = key
    n = ++count[key]
    for (c = 5; c <= 8; c++) value[key, c, n] = $c
    value[key, 12, n] = $12
  }
  function median(key, c,    n, i, j, t, v) {
    n = count[key]
    for (i = 1; i <= n; i++) v[i] = value[key, c, i] + 0
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    for (k = 1; k <= keys; k++) {
      key = order[k]
      printf "| %s | %d | %.2f | %.2f | %.3f | %.3f | %.2f |\n", key, count[key], median(key, 5),
             median(key, 6), median(key, 7), median(key, 8), median(key, 12)
    }
  }' "$work/rows"
