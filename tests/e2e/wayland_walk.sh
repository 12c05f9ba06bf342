#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a Wayland-only session: weston (Debian's) with its
# pixman renderer, the program started with WAYLAND_DISPLAY and without
# DISPLAY. weston's headless backend has no seat, so no keys could reach the
# program: weston runs on its X11 backend in a private Xvfb instead, which
# gives it a keyboard that xdotool types on; the program still sees Wayland
# alone. Expects the window shown (weston's screenshooter, its picture not
# black), Up walking (the view changes), Escape ending the run with exit
# code 0 and the ten-line log; and, with WAYLAND_DISPLAY naming no
# compositor and no DISPLAY, or naming weston's headless backend (which has
# no seat), one line on stderr.
# Usage: wayland_walk.sh PROGRAM ASSETS [plain|sanitized [SCREENSHOT_COPY]]
set -uo pipefail
program=$1
assets=$2
build=${3:-plain}
keep=${4:-}
# SDL's Wayland window loads Mesa's EGL, unloaded before the sanitizer's leak
# check, which then reports what it kept with stacks that no suppression can
# name (as on the X11 renderer path): leaks are not checked here.
if [ "$build" = sanitized ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
source "$(dirname "$0")/xvfb_common.sh"

need_tools skip Xvfb xdotool weston weston-screenshooter
begin_work wayland
stop_weston() { [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null; wait "${weston_pid:-}" 2>/dev/null; }
trap 'stop_weston; end_work' EXIT

mkdir -p "$work/run" "$work/runtime" "$work/shots"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
start_xvfb 1024x768x24 "$work/xvfb.log" || fail "Xvfb would not start"
socket=tarvisk-$display
DISPLAY=:$display weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
  --socket="$socket" --shell=kiosk-shell.so --no-config --idle-time=0 --debug \
  --log="$work/weston.log" 2>/dev/null &
weston_pid=$!
for _ in $(seq 100); do [ -S "$work/runtime/$socket" ] && break; sleep 0.1; done
[ -S "$work/runtime/$socket" ] || fail "weston would not start: $(tail -3 "$work/weston.log")"

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/"
cd "$work/run" || fail "no run folder"
env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY="$socket" "$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
wait_for_start log.txt "$program_pid" || fail "start-up did not finish"
# weston's X11 window has the keyboard; the program has weston's. The focus
# is taken before the screenshots, well ahead of the first key: a key pressed
# just as the window gained it was now and then lost.
export DISPLAY=:$display
weston_window=$(timeout 30 xdotool search --sync --class weston 2>/dev/null | head -1)
[ -n "$weston_window" ] || fail "no weston window on the X screen"
for _ in $(seq 50); do
  xdotool windowfocus "$weston_window" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$weston_window" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$weston_window" ] || fail "weston's window would not take the keyboard"
# screenshot NAME: weston's picture of its output, as NAME.png.
screenshot() {
  rm -f "$work"/shots/*.png
  (cd "$work/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>&1) ||
    fail "weston-screenshooter failed"
  mv "$work"/shots/wayland-screenshot-*.png "$work/$1.png" 2>/dev/null || fail "no screenshot"
}
# The first frames may take a moment to reach weston on a loaded machine.
# shown NAME: the picture holds far more than black (a black one compresses
# to 2 to 3 kB, the room to some 80).
shown() { [ "$(wc -c <"$work/$1.png")" -gt 20000 ]; }
for _ in $(seq 20); do screenshot start; shown start && break; sleep 0.5; done
xdotool keydown Up; sleep 1; xdotool keyup Up
for _ in $(seq 10); do
  sleep 0.5
  screenshot walked
  cmp -s "$work/start.png" "$work/walked.png" || break
done
cmp -s "$work/start.png" "$work/walked.png" && fail "the view did not change while walking"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait_for_exit "$program_pid" 60 || fail "the program did not end after Escape"
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
grep -q $'^\tTotal Frame Count: [1-9]' log.txt || fail "no frame counted"

# The picture is there: a PNG of 1024 × 768, not black, and walking changed it.
[ "$(od -An -tu1 -j16 -N8 "$work/start.png" | tr -s ' ')" = " 0 0 4 0 0 0 3 0" ] ||
  fail "the screenshot is not 1024 x 768"
shown start || fail "the window was not shown (a black screen: $(wc -c <"$work/start.png") bytes)"
[ -n "$keep" ] && cp "$work/walked.png" "$keep"

# unshown CASE: the program, with WAYLAND_DISPLAY=$socket and no DISPLAY,
# ends with exit code 0 and one line on stderr. No EGL is loaded on the way:
# a sanitized build checks leaks again.
leaks=
[ "$build" = sanitized ] && leaks=ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=1
unshown() {
  rm -f log.txt
  env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY="$socket" $leaks "$program" >"$work/stdout" 2>"$work/stderr"
  code=$?
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$1: not one line on stderr"
  echo "$1: $(cat "$work/stderr")"
}
# weston's headless backend offers no seat, on which SDL's Wayland driver
# would crash: the program says so instead.
stop_weston
socket=tarvisk-headless-$display
weston --backend=headless-backend.so --use-pixman --socket="$socket" --shell=kiosk-shell.so \
  --no-config --idle-time=0 --log="$work/weston-headless.log" 2>/dev/null &
weston_pid=$!
for _ in $(seq 100); do [ -S "$work/runtime/$socket" ] && break; sleep 0.1; done
[ -S "$work/runtime/$socket" ] || fail "weston's headless backend would not start"
unshown "a compositor without a seat"
grep -q "no seat" "$work/stderr" || fail "the line does not say the compositor has no seat"
# No compositor behind WAYLAND_DISPLAY and no DISPLAY.
stop_weston
weston_pid=""
unshown "without a display"
echo "PASS"
