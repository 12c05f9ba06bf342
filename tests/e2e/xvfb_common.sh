# SPDX-License-Identifier: MIT
# Sourced by the scripts that run the real program on a private Xvfb screen
# (the end-to-end tests, bench/present.sh, bench/present_wine.sh).
#
# need_tools skip|fail TOOL...: when a TOOL is not installed, a test ends as
# skipped (exit code 77), a benchmark with an error.
need_tools() {
  local ending=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    if [ "$ending" = skip ]; then
      echo "SKIP: $tool is not installed (scripts/deps installs it)"
      exit 77
    fi
    echo "needs $tool (scripts/deps installs it)" >&2
    exit 1
  done
}

# begin_work NAME: the run's temporary folder, in `work`. Whatever the way the
# script ends, the program in `program_pid` and everything else it started in
# the background are killed, the Wine prefix is ended (when wine_prefix.sh made
# one), Xvfb is stopped and the folder removed.
begin_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-$1-XXXXXX")
  program_pid=""
  trap end_work EXIT
}

end_work() {
  [ -n "${program_pid:-}" ] && kill -KILL "$program_pid" 2>/dev/null
  if declare -F end_wine_prefix >/dev/null; then end_wine_prefix; fi
  stop_xvfb
  local others
  others=$(jobs -p)
  [ -n "$others" ] && kill -KILL $others 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# fail MESSAGE: the test fails, showing the run's log, the program's stderr
# and the X server's output (and the case, when the script sets `case`).
fail() {
  local f
  echo "FAIL${case:+ ($case)}: $*"
  for f in "$work"/run/log.txt "$work"/stderr "$work"/xvfb.log; do
    [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
}

# start_xvfb SCREEN LOG [FBDIR [SCREEN1]]: starts Xvfb on a free display
# number (Xvfb refuses one whose lock file exists), SCREEN like 1280x1024x24
# (width, height, depth), its output in LOG and, with FBDIR, its frame buffer
# as an XWD file there; with SCREEN1, a second screen, :N.1, and both roots
# black. Sets `display` and `xvfb_pid`; false when it would not start.
start_xvfb() {
  local screen=$1 log=$2 fbdir=${3:-} screen1=${4:-}
  local options=(-screen 0 "$screen" -nolisten tcp)
  [ -n "$fbdir" ] && options+=(-fbdir "$fbdir")
  [ -n "$screen1" ] && options+=(-screen 1 "$screen1" -br)
  for _ in 1 2 3 4 5 6 7 8; do
    display=$((99 + RANDOM % 900))
    [ -e "/tmp/.X${display}-lock" ] && continue
    Xvfb ":$display" "${options[@]}" >"$log" 2>&1 &
    xvfb_pid=$!
    # Ready once the server answers a request: its socket comes earlier.
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$display" ] && DISPLAY=":$display" xdotool getdisplaygeometry \
        >/dev/null 2>&1 && return 0
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  done
  xvfb_pid=""
  return 1
}

# stop_xvfb: stops the Xvfb that start_xvfb started, if it still runs.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# wait_for_start LOG PID: true once the program at PID has logged the end of
# its start-up into LOG (within a minute), false if it ends or never does.
wait_for_start() {
  local log=$1 pid=$2
  for _ in $(seq 600); do
    grep -q "InitialiseD3D Finished OK" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_for_running PID [focus]: the test goes on once the program's window
# is there (given the keyboard with "focus") and its start-up has finished
# (the log.txt of the current folder says so); otherwise it fails. Sets
# `window`.
wait_for_running() {
  window=$(timeout 120 xdotool search --sync --name '^Tarvisk [0-9]+\.[0-9]+\.[0-9]+$' 2>/dev/null | head -1)
  [ -n "$window" ] || fail "the window never appeared"
  [ "${2:-}" = focus ] && xdotool windowfocus "$window" 2>/dev/null
  wait_for_start log.txt "$1" || fail "start-up did not finish"
}

# press KEY [SECONDS]: KEY held for SECONDS (a tenth by default), as a hand
# does.
press() {
  xdotool keydown "$1"
  sleep "${2:-0.1}"
  xdotool keyup "$1"
}

# walk_to_record: the walk the demo tests record: Up, a stop, Left, Up. Then
# four seconds, after which every frame is the last one: a glide from full
# speed lasts 155 frames, a turn's fade 40.
walk_to_record() {
  press Up 0.6
  sleep 0.4
  press Left 0.4
  press Up 0.4
  sleep 4
}

# check_recorded_demo DEMO: DEMO, recorded by a run that has ended, is there
# whole, counts the frames the log counts, and holds a walk and a turn. Sets
# `frames`.
check_recorded_demo() {
  [ -f "$1" ] || fail "no demo was written"
  [ -e "$1.part" ] && fail "the temporary file was left"
  frames=$(sed -n 's/^frames \([0-9]*\)$/\1/p' "$1")
  local logged
  logged=$(sed -n 's/^\tTotal Frame Count: \([0-9]*\)\r$/\1/p' log.txt)
  [ -n "$frames" ] && [ "$frames" = "$logged" ] ||
    fail "the demo has ${frames:-no} frames, the log counts $logged"
  grep -q '^u\.\.\.' "$1" && grep -q '^\.\.l\.' "$1" || fail "the demo holds no walk and no turn"
}

# geometry: the place and size on the screen of the X window `window` (as
# wait_for_running sets it): sets x, y, width and height.
geometry() {
  local info
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# letterbox WIDTH HEIGHT: where the 800 x 600 picture shows on a screen of
# WIDTH x HEIGHT: as large as fits with its 4:3 shape, centred. Sets box_x,
# box_y, box_w and box_h.
letterbox() {
  if [ $(($1 * 600)) -gt $(($2 * 800)) ]; then
    box_w=$(($2 * 800 / 600)) box_h=$2
  else
    box_w=$1 box_h=$(($1 * 600 / 800))
  fi
  box_x=$((($1 - box_w) / 2)) box_y=$((($2 - box_h) / 2))
}

# wait_for_exit PID SECONDS: waits for the program to end; sets `status` to
# its exit code, or leaves it empty when it is still running.
wait_for_exit() {
  local pid=$1 seconds=$2
  status=""
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# check_frame_count LOG: prints the run's frame count beside what the 60 Hz
# retrace gives over the run's duration, both read from the log LOG. False,
# with the reason in `why`, for more frames than the retrace allows, or for
# none at all. There is no floor in between: a loaded machine (or the X
# server starved on it) presents fewer frames and is not at fault; that the
# frames moved is checked on the screen.
check_frame_count() {
  local log=$1 start end frames elapsed expected
  start=$(sed -n 's/^\tStart Time (ms): \(-\{0,1\}[0-9]*\)\r$/\1/p' "$log")
  end=$(sed -n 's/^\tEnd Time (ms): \(-\{0,1\}[0-9]*\)\r$/\1/p' "$log")
  frames=$(sed -n 's/^\tTotal Frame Count: \([0-9]*\)\r$/\1/p' "$log")
  if [ -z "$start" ] || [ -z "$end" ] || [ -z "$frames" ]; then
    why="the log has no statistics"
    return 1
  fi
  elapsed=$(( (end - start) & 0xFFFFFFFF ))
  expected=$(( elapsed * 60 / 1000 ))
  echo "frames $frames in $elapsed ms (60 Hz would give $expected)"
  if [ "$frames" -gt $(( expected * 115 / 100 + 1 )) ]; then
    why="too many frames for 60 Hz"
    return 1
  fi
  if [ "$frames" -eq 0 ]; then
    why="no frame was presented"
    return 1
  fi
}
