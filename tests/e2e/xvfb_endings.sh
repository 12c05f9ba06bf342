#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every way a run can be ended from outside leaves the full log and exit
# code 0: the real program on a private Xvfb, ended once start-up is over.
# On the way: left to choose, the program presents Xvfb's window through
# the window surface.
# Usage: xvfb_endings.sh PROGRAM ASSETS [plain|sanitized] CASE
#   sigint, sigterm, sighup  the signal to the program (Ctrl+C, logging out,
#                            the terminal closed)
#   altf4                    Alt+F4 through xdotool
#   xserver                  the X server killed
#   windowkill               xdotool windowkill: the server drops the connection
#   focusloss                Escape held while a second run takes the keyboard
#                            and released there: this run goes on (the second
#                            one ends), and SIGTERM ends it
#   backlog                  the program stopped while 48 000 keys are tapped at
#                            it, then resumed and sent Escape: it ends within
#                            eight seconds, not minutes
#   backlogxserver           the same backlog, and the X server killed while the
#                            program works through it
#   stalledsigterm, stalledsigint, stalledsighup
#                            the X server stopped (a hung remote display), then
#                            the signal: the run ends within two seconds all the
#                            same
set -uo pipefail
program=$1
assets=$2
build=${3:-plain}
case=${4:-}
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool
begin_work endings
other_pid=""

mkdir -p "$work/run"
start_xvfb 1280x1024x24 "$work/xvfb.log" || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER TARVISK_PRESENT
export TARVISK_PRESENT_STATS=1

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/" 2>/dev/null
cd "$work/run" || fail "no run folder"
# A shell starts background commands with SIGINT ignored; the program is
# started as from a terminal, where Ctrl+C reaches it.
env --default-signal=INT "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

wait_for_running "$program_pid"
sleep 0.5  # frames are being presented
exit_within=60

# Taps of Left queued at the stopped program, which is then let go on.
queue_backlog() {
  local keys=() _
  xdotool windowfocus "$window" 2>/dev/null
  kill -STOP "$program_pid"
  for _ in $(seq 48000); do keys+=(Left); done
  xdotool key --delay 0 "${keys[@]}"
  kill -CONT "$program_pid"
}

case $case in
  sigint) kill -INT "$program_pid" ;;
  sigterm) kill -TERM "$program_pid" ;;
  sighup) kill -HUP "$program_pid" ;;
  altf4) xdotool windowfocus "$window" 2>/dev/null; xdotool key alt+F4 ;;
  xserver) stop_xvfb ;;
  windowkill) xdotool windowkill "$window" ;;
  focusloss)
    xdotool windowfocus "$window" 2>/dev/null
    xdotool keydown Escape
    sleep 0.3
    # A second run in a folder of its own: shown, it takes the keyboard.
    mkdir -p "$work/other"
    cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/other/" 2>/dev/null
    (cd "$work/other" && exec "$program" >/dev/null 2>&1) &
    other_pid=$!
    wait_for_start "$work/other/log.txt" "$other_pid" || fail "the second run did not start"
    sleep 1
    xdotool keyup Escape
    wait_for_exit "$other_pid" 30 || fail "the second run did not take the keyboard"
    other_pid=""
    sleep 0.5
    kill -0 "$program_pid" 2>/dev/null || fail "losing the keyboard with Escape held ended the run"
    kill -TERM "$program_pid"
    ;;
  backlog) queue_backlog; xdotool key Escape; exit_within=8 ;;
  backlogxserver) queue_backlog; sleep 0.2; stop_xvfb ;;
  stalled*)
    kill -STOP "$xvfb_pid"
    sleep 0.5  # the program is waiting on the server now
    signal=${case#stalled}
    kill "-${signal^^}" "$program_pid"
    exit_within=2
    ;;
  *) fail "unknown case" ;;
esac

ended=0
wait_for_exit "$program_pid" "$exit_within" && ended=1
# A stopped server would not stop when the test ends.
case $case in stalled*) kill -CONT "$xvfb_pid" ;; esac
[ "$ended" = 1 ] || fail "the program did not end within $exit_within s"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
grep -q $'^Statistics:\r$' log.txt || fail "no statistics"
frames=$(sed -n $'s/^\tTotal Frame Count: \\([0-9]*\\)\r$/\\1/p' log.txt)
[ "${frames:-0}" -gt 0 ] || fail "no frame was counted"
grep -q "XIO" "$work/stderr" && fail "Xlib's own handler ran"
grep -q "Sanitizer" "$work/stderr" && fail "the sanitizers reported"
# Xvfb offers no direct rendering: left to choose, the program paints the
# window surface.
grep -q "; surface path" "$work/stderr" || fail "Xvfb's window was not presented on the surface path"
if [ "$case" = xserver ] || [ "$case" = windowkill ] || [ "$case" = backlogxserver ]; then
  grep -q "the display went away" "$work/stderr" || fail "the loss of the display was not said"
fi
case $case in
  stalled*) grep -q "the display does not answer" "$work/stderr" || fail "the stall was not said" ;;
esac
echo "PASS ($case, $frames frames)"
