#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: demo_compare.sh LINUX_REPLAY WINDOWS_REPLAY WINE_SCRIPT WINE_STATE ASSETS
# Demos cross between the builds: one walk recorded by both builds of the
# replay tool (TARVISK_RECORD) gives the same bytes; the Linux build's demo
# replays frame-exact in the Windows build, with --demo and with --timedemo;
# and the Windows build, which has no video libraries, refuses --video with
# one line and exit code 2. Skips (77) when the Linux build is not there.
set -eu
linux=$1 windows=$2 wine=$3 state=$4 assets=$5
if [ ! -x "$linux" ]; then
  echo "no Linux build of the replay tool at $linux: build the default preset first"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-demo-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cp "$assets"/*.bmp "$work/run/"
walk="--frames 240 --keys up:1-45,left:100-150,up:155-175,down:180-190,right:185-240"
status=0
# shellcheck disable=SC2086
TARVISK_RECORD="$work/linux.demo" "$linux" --dir "$work/run" $walk >/dev/null
# Under Wine, Linux's / is drive Z:.
# shellcheck disable=SC2086
TARVISK_RECORD="Z:$work/windows.demo" "$wine" run "$state" "$windows" --dir "Z:$work/run" $walk \
  >/dev/null
if cmp -s "$work/linux.demo" "$work/windows.demo"; then
  echo "same: the demo recorded by both builds"
else
  echo "DIFFERENT: the demo recorded by both builds"; status=1
fi

for mode in --demo --timedemo; do
  if "$wine" run "$state" "$windows" --dir "Z:$work/run" $mode "Z:$work/linux.demo" \
    >"$work/out" 2>&1 && grep -q "replayed frame-exact: 240 frames" "$work/out"; then
    echo "frame-exact: $mode of the Linux build's demo"
  else
    echo "FAILED: $mode of the Linux build's demo"; cat "$work/out"; status=1
  fi
done
grep "timedemo of" "$work/out" || true

code=0
"$wine" run "$state" "$windows" --dir "Z:$work/run" --frames 2 --video "Z:$work/walk.mp4" \
  >"$work/out" 2>"$work/err" || code=$?
if [ "$code" -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "writes no video" "$work/err"; then
  echo "refused: --video, in one line: $(tr -d '\r' <"$work/err")"
else
  echo "FAILED: --video was not refused in one line (exit code $code)"; cat "$work/err"; status=1
fi
exit $status
