#!/usr/bin/env bash
# The real program on a virtual X screen, driven by xdotool: hold Up for a
# second, tap Left, take a screenshot, release Escape. Expects exit code 0,
# the ten-line log, a picture that is not black and a frame count that fits
# the run's duration at the 60 Hz retrace.
# Usage: xvfb_walk.sh PROGRAM ASSETS [plain|sanitized]
set -uo pipefail
program=$1
assets=$2
build=${3:-plain}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-xvfb-XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/run/log.txt "$work"/stderr "$work"/xvfb.log; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

# A free display number: Xvfb refuses one that is taken (its lock file).
mkdir -p "$work/fb" "$work/run"
for attempt in 1 2 3 4 5 6 7 8; do
  display=$((99 + RANDOM % 900))
  [ -e "/tmp/.X${display}-lock" ] && continue
  Xvfb ":$display" -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$display" ]; then break; fi
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "Xvfb would not start"
export DISPLAY=":$display"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
# Under the sanitizers the leak check stays off for this one run: what it
# finds is in the D-Bus and GL libraries that SDL loads, through stacks it
# cannot follow. Our own code's leaks are checked by every other test.
if [ "$build" = sanitized ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi

cp "$assets"/1_2.bmp "$assets"/11.bmp "$work/run/" 2>/dev/null
cd "$work/run" || fail "no run folder"
"$program" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!

# The window exists once SDL mirrors it; the first frame follows start-up.
window=$(timeout 120 xdotool search --sync --name '^Tarvisk$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "the window never appeared"
xdotool windowfocus "$window" 2>/dev/null
for _ in $(seq 600); do
  grep -q "InitialiseD3D Finished OK" log.txt 2>/dev/null && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "InitialiseD3D Finished OK" log.txt 2>/dev/null || fail "start-up did not finish"
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/start.xwd"

xdotool keydown Up; sleep 1; xdotool keyup Up
xdotool key Left
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"  # the live frame buffer, as an XWD file
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape

status=""
for _ in $(seq 1200); do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"; status=$?; program_pid=""; break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the program did not end after Escape"
[ "$status" -eq 0 ] || fail "exit code $status"

[ "$(tr -cd '\n' <log.txt | wc -c)" -eq 10 ] || fail "the log does not have ten lines"
grep -q $'^InitialiseD3D Finished OK\r$' log.txt || fail "start-up line missing"

# Not black: far more lit bytes than the file's header could hold.
lit=$(tr -d '\000' <"$work/screen.xwd" | wc -c)
[ "$lit" -gt 1000000 ] || fail "the screen was black ($lit non-zero bytes)"
# The keys reached the program: the walk and the turn changed the view.
cmp -s "$work/start.xwd" "$work/screen.xwd" && fail "the view did not change while walking"

value() { sed -n "s/^\t$1: \(-\{0,1\}[0-9]*\)\r$/\1/p" log.txt; }
start=$(value 'Start Time (ms)')
end=$(value 'End Time (ms)')
frames=$(value 'Total Frame Count')
elapsed=$(( (end - start) & 0xFFFFFFFF ))
expected=$(( elapsed * 60 / 1000 ))
echo "frames $frames in $elapsed ms (60 Hz would give $expected)"
# Never faster than the retrace. Not much slower either, unless a sanitizer
# slows the rasteriser down or the machine is busier than it has cores (the
# X server then starves too): then a floor of half the rate.
[ "$frames" -le $(( expected * 115 / 100 + 1 )) ] || fail "too many frames for 60 Hz"
floor=85
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo 0)
if awk -v load="$load" -v cores="$(nproc)" 'BEGIN { exit !(load > cores) }'; then
  echo "the machine is loaded ($load on $(nproc) cores): floor at 50 %"
  floor=50
fi
if [ "$build" = plain ]; then
  [ "$frames" -ge $(( expected * floor / 100 )) ] || fail "too few frames for 60 Hz"
fi
echo "PASS"
