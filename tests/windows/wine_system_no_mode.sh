#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TARVISK_DEVICE=system on a 1024 x 768 Xvfb screen, whose one mode is the
# only one Wine's d3d8.dll offers: start-up fails as the program has it, with
# no 800 x 600 back-buffer format, the log's failure line and statistics, and
# exit code 0.
# Usage: wine_system_no_mode.sh PROGRAM ASSETS
set -uo pipefail
program=$1
assets=$2
source "$(dirname "$0")/wine_window.sh"

wine_window_begin wine-no-mode 1024x768
cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
cd "$work/run" || fail "no run folder"
TARVISK_DEVICE=SYSTEM "$wine64" "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_exit "$program_pid" 120 || fail "the program did not end"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
expected_log=$(printf '%s\r\n' "InitialiseD3D Started..." \
  $'\tUnable to select back buffer format for 800 x 600.' "Statistics:")
[ "$(head -n 3 log.txt)" = "$expected_log" ] || fail "the log's first three lines differ"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 8 ] || fail "the log does not have eight lines"
grep -q "device: the system's Direct3D 8" "$work/stderr" || fail "not on the system's Direct3D 8"
echo "PASS"
