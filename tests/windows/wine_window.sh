# SPDX-License-Identifier: MIT
# Sourced (bash) by the tests that run tarvisk.exe in a real window under Wine
# on a private Xvfb screen: what each of them sets up and checks alike. They
# set `program` (tarvisk.exe) and `assets` (the textures' folder) first.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb_common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"

# wine_window_begin NAME SIZE [TOOL...]: skips (exit code 77) where a TOOL,
# Xvfb, xdotool or Wine is missing, or the program cannot run here; otherwise
# the work folder NAME (`work`, with run/ in it), a private Xvfb screen of
# SIZE (like 800x600) as DISPLAY, and a fresh prefix for Wine's X11 driver.
# No setting of the caller's reaches the program unless the test gives it.
wine_window_begin() {
  local name=$1 size=$2
  shift 2
  need_tools skip Xvfb xdotool xwd xwdtopnm "$wine64" "$@"
  wine_can_run "$program" || { echo "SKIP: $why"; exit 77; }
  begin_work "$name"
  mkdir -p "$work/run"
  start_xvfb "${size}x24" "$work/xvfb.log" || fail "Xvfb would not start"
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY $(compgen -e | grep '^TARVISK_')
  make_wine_prefix "$work/prefix" x11
}

# replay_frame1 REPLAY: the replay tool's (tarvisk-replay.exe's) frame 1, the
# program's first view, as $work/frame1.pam.
replay_frame1() {
  mkdir -p "$work/replay/run" "$work/replay/out"
  cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/replay/run/"
  "$wine64" "$1" --dir "Z:$work/replay/run" --out "Z:$work/replay/out" --frames 1 \
    --png-frames 1 >/dev/null 2>&1 || fail "the replay tool failed"
  pngtopam "$work/replay/out/frame-000001.png" >"$work/frame1.pam" 2>/dev/null ||
    fail "the replay tool wrote no frame 1"
}

# start_program [NAME=VALUE...]: the program, with those settings, in the run
# folder with our textures, its output in $work/stdout and $work/stderr; the
# test goes on (in that folder) once its window has the keyboard.
start_program() {
  cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
  cd "$work/run" || fail "no run folder"
  env "$@" "$wine64" "$program" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  wait_for_running "$program_pid" focus
}

# wait_for_picture: Wine's own runtime draws with OpenGL, ready some seconds
# after the window on llvmpipe; waits until the screen is no longer black.
wait_for_picture() {
  for _ in $(seq 60); do
    [ "$(xwd -root -silent | xwdtopnm 2>/dev/null | pamsumm -max -brief)" -gt 0 ] && return
    sleep 0.5
  done
}

# end_with_escape: Escape, then the program must end with exit code 0.
end_with_escape() {
  press Escape
  wait_for_exit "$program_pid" 120 || fail "the program did not end after Escape"
  program_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status"
}

# check_log DEVICE: the run's log.txt has its ten lines: the start-up's four
# on DEVICE (software: ours, with a 32-bit depth buffer; system: Wine's
# d3d8.dll, which offers no D32), then the statistics. stderr names DEVICE.
check_log() {
  local depth=$'\t32bit depth buffer selected' said="our software device"
  if [ "$1" = system ]; then
    depth=$'\t24bit depth buffer selected' said="the system's Direct3D 8"
  fi
  local expected
  expected=$(printf '%s\r\n' "InitialiseD3D Started..." \
    $'\t800 x 600 x 32bit back buffer format selected. Format = 22.' \
    "$depth" "InitialiseD3D Finished OK" "Statistics:")
  [ "$(head -n 5 log.txt)" = "$expected" ] || fail "the log's first five lines differ"
  [ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
  tail -n 5 log.txt |
    grep -c -E $'^\t(Start Time \\(ms\\)|End Time \\(ms\\)|Duration \\(s\\)|Total Frame Count|Average FPS): -?[0-9]+\r$' |
    grep -qx 5 || fail "the statistics lines are not as they should be"
  grep -q "device: $said" "$work/stderr" || fail "the device is not $said"
}

# check_paced: no more than 61 frames a second on average. Wine's runtime on
# Xvfb waits for no retrace: the program's wrapper paces it.
check_paced() {
  local fps
  fps=$(sed -n 's/^\tAverage FPS: \([0-9]*\)\r$/\1/p' log.txt)
  echo "average: $fps frames a second"
  [ -n "$fps" ] && [ "$fps" -le 61 ] || fail "more than 61 frames a second"
}

# near_frame1 PAM: the share, in thousandths of a percent, of the pixels of
# the 800 x 600 PAM with no channel more than 8 levels from frame 1's (the
# two rasterisers round texel edges apart).
near_frame1() {
  pamarith -difference "$1" "$work/frame1.pam" | pamtopnm -plain >"$work/diff.ppm" ||
    fail "$1 is not 800 x 600"
  awk 'NR == 2 { pixels = $1 * $2 } NR <= 3 { next }
    { for (i = 1; i <= NF; ++i) { if ($i > 8) far = 1; if (++c % 3 == 0) { n += far; far = 0 } } }
    END { printf "%d", (pixels - n) * 100000 / pixels }' "$work/diff.ppm"
}

# expect_near_frame1 PAM WHAT: fails unless PAM is frame 1 on at least 99.9 %
# of the pixels, as near_frame1 counts them.
expect_near_frame1() {
  local share
  share=$(near_frame1 "$1")
  echo "$2 is within 8 levels of the replay's frame 1 on" \
    "$((share / 1000)).$(printf %03d $((share % 1000))) % of the pixels"
  [ "$share" -ge 99900 ] || fail "$2 is not the first view"
}
