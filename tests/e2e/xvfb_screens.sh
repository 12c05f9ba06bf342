#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first view in the real window on virtual X screens of other shapes and
# sizes, presented through PATH (surface or renderer, TARVISK_PRESENT): on
# each SIZE, the picture as large as fits with its 4:3 shape, centred, is the
# replay tool's frame 1 scaled to it pixel for pixel (each screen pixel the
# frame's pixel under its centre), and the bars around it are black. The sizes
# are ones where no pixel's centre falls on an edge between two of the frame's,
# where GPU samplers may round either way.
# Usage: xvfb_screens.sh PROGRAM REPLAY ASSETS PATH SIZE...
set -uo pipefail
program=$1
replay=$2
assets=$3
path=$4
shift 4
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool xwd xwdtopnm pngtopam pamcut pamscale pamarith pamsumm
begin_work screens
unset WAYLAND_DISPLAY SDL_VIDEODRIVER $(compgen -e | grep '^TARVISK_')
mkdir -p "$work/run" "$work/replay"
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
(cd "$work/run" && "$replay" --frames 1 --png-frames 1 --out "$work/replay" >/dev/null) ||
  fail "the replay tool failed"
pngtopam "$work/replay/frame-000001.png" >"$work/frame1.pam" || fail "no frame 1"
cd "$work/run" || fail "no run folder"

brightest() { pamcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pamsumm -max -brief; }
for size in "$@"; do
  case=$size
  width=${size%x*} height=${size#*x}
  start_xvfb "${size}x24" "$work/xvfb.log" || fail "Xvfb would not start"
  export DISPLAY=":$display"
  rm -f log.txt
  TARVISK_PRESENT=$path TARVISK_PRESENT_STATS=1 "$program" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  wait_for_running "$program_pid"
  sleep 0.5  # without a key pressed, every frame is frame 1
  xwd -root -silent | xwdtopnm >"$work/screen.pam" 2>/dev/null || fail "no screenshot"
  press Escape
  wait_for_exit "$program_pid" 60 || fail "the program did not end after Escape"
  program_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status"
  grep -q "; $path path" "$work/stderr" || fail "not presented on the $path path"
  stop_xvfb

  letterbox "$width" "$height"
  right=$((box_x + box_w)) below=$((box_y + box_h))
  for bar in "0 0 $box_x $height" "$right 0 $((width - right)) $height" \
    "0 0 $width $box_y" "0 $below $width $((height - below))"; do
    read -r bar_x bar_y bar_w bar_h <<<"$bar"
    [ "$bar_w" -gt 0 ] && [ "$bar_h" -gt 0 ] || continue
    [ "$(brightest "$work/screen.pam" "$bar_x" "$bar_y" "$bar_w" "$bar_h")" -eq 0 ] ||
      fail "the bar ${bar_w}x$bar_h at $bar_x,$bar_y is not black"
  done
  pamscale -width "$box_w" -height "$box_h" -filter=point "$work/frame1.pam" >"$work/scaled.pam"
  pamcut -left "$box_x" -top "$box_y" -width "$box_w" -height "$box_h" "$work/screen.pam" |
    pamarith -difference - "$work/scaled.pam" >"$work/difference.pam" ||
    fail "the screenshot is not ${size}"
  largest=$(pamsumm -max -brief "$work/difference.pam")
  [ "$largest" -eq 0 ] ||
    fail "the picture ${box_w}x$box_h at $box_x,$box_y is not frame 1 scaled (differs by up to $largest)"
  echo "$size: frame 1 scaled to ${box_w}x$box_h at $box_x,$box_y, pixel for pixel"
done
echo "PASS"
