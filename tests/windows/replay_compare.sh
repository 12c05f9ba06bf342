#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: replay_compare.sh LINUX_REPLAY WINDOWS_REPLAY WINE_SCRIPT WINE_STATE ASSETS
# Runs one scripted walk with the Linux and the Windows build of the replay
# tool and compares what they write: the motion trace, the pictures and the
# log must be the same bytes, apart from the clock's readings (start and end
# time) and what follows from them (duration, average rate). Skips (77)
# when the Linux build is not there.
set -eu
linux=$1 windows=$2 wine=$3 state=$4 assets=$5
if [ ! -x "$linux" ]; then
  echo "no Linux build of the replay tool at $linux: build the default preset first"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
walk="--frames 300 --keys up:1-45,left:200-250,up:255-275,down:280-290,right:285-300"
pictures="--png-frames 1,60,190,250,300"
for build in linux windows; do
  mkdir -p "$work/$build/run" "$work/$build/out"
  cp "$assets"/*.bmp "$work/$build/run/"
done
# shellcheck disable=SC2086
"$linux" --dir "$work/linux/run" --out "$work/linux/out" --trace "$work/linux/trace.csv" \
  $walk $pictures
# Under Wine, Linux's / is drive Z:.
# shellcheck disable=SC2086
"$wine" run "$state" "$windows" --dir "Z:$work/windows/run" --out "Z:$work/windows/out" \
  --trace "Z:$work/windows/trace.csv" $walk $pictures

status=0
same() {
  if cmp -s "$1" "$2"; then echo "same: $3"; else echo "DIFFERENT: $3"; status=1; fi
}
same "$work/linux/trace.csv" "$work/windows/trace.csv" "trace.csv ($(wc -l <"$work/linux/trace.csv") lines)"
for picture in "$work"/linux/out/*.png; do
  same "$picture" "$work/windows/out/$(basename "$picture")" "$(basename "$picture")"
done
[ "$(ls "$work/linux/out" | wc -l)" -eq 5 ] || { echo "expected 5 pictures"; status=1; }
for build in linux windows; do
  grep -v -E '^	(Start Time|End Time) \(ms\)|^	(Duration \(s\)|Average FPS):' \
    "$work/$build/run/log.txt" >"$work/$build/log-without-clock.txt"
done
same "$work/linux/log-without-clock.txt" "$work/windows/log-without-clock.txt" \
  "log.txt without the clock's lines ($(wc -l <"$work/linux/log-without-clock.txt") lines)"
# Windows' NUL takes a trace, as /dev/null does, and no file is left for it.
if (cd "$work/windows/run" && "$wine" run "$state" "$windows" --frames 2 --trace NUL >/dev/null) &&
  [ -z "$(find "$work/windows/run" -name 'NUL*')" ]; then
  echo "same: --trace NUL written nowhere"
else
  echo "DIFFERENT: --trace NUL is refused, or left a file"; status=1
fi
exit $status
