#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: full_disk.sh WINDOWS_REPLAY WINE_SCRIPT WINE_STATE ASSETS
# The Windows build's log on a full disk: a run folder on a file system of
# one megabyte, filled before the run. The run goes on and exits 0, the log
# stays empty, and one line on stderr says that a line was lost. Skips (77)
# where no file system can be mounted (mounting needs root).
set -eu
replay=$1 wine=$2 state=$3 assets=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-full-XXXXXX")
cleanup() {
  umount "$work/full" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/full"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=1m tmpfs "$work/full" 2>/dev/null; then
  echo "SKIP: mounting a file system of one megabyte needs root"
  exit 77
fi
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/full/"
dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true

status=0
"$wine" run "$state" "$replay" --dir "Z:$work/full" --frames 5 2>"$work/stderr" || status=$?
[ "$status" -eq 77 ] && { cat "$work/stderr"; exit 77; }
cat "$work/stderr"
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; exit 1; }
[ -f "$work/full/log.txt" ] && [ ! -s "$work/full/log.txt" ] || { echo "FAIL: log.txt is not there and empty"; exit 1; }
grep -q '^tarvisk: log.txt lost a line (.*); nothing more is written to it' "$work/stderr" ||
  { echo "FAIL: the lost line was not said"; exit 1; }
echo "PASS"
