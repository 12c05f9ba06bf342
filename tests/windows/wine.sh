#!/bin/sh
# Runs Windows programs under Wine, unattended and without a display, in a
# prefix of their own that lives for one test run.
#   wine.sh start STATE     makes a fresh prefix in a temporary folder and
#                           writes its path to STATE
#   wine.sh run STATE EXE [ARG...]   runs EXE in that prefix; its exit code
#   wine.sh stop STATE      ends the prefix's Wine processes, removes it
# WINE64 and WINESERVER name the programs (Debian 12: /usr/lib/wine/...).
set -eu
wine64=${WINE64:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
command=$1
state=$2
shift 2

# No installer prompts, no network (Mono, Gecko), no X display, no chatter.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

case $command in
  start)
    if [ -f "$state" ]; then "$0" stop "$state"; fi
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-wine-XXXXXX")
    export HOME="${HOME:-$prefix}"
    export WINEPREFIX="$prefix"
    "$wine64" wineboot --init >/dev/null 2>&1
    # Windows without a display driver: windows exist, nothing is drawn.
    "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    "$wineserver" -w
    echo "$prefix" >"$state"
    ;;
  run)
    WINEPREFIX=$(cat "$state")
    export WINEPREFIX HOME="${HOME:-$WINEPREFIX}"
    exec "$wine64" "$@"
    ;;
  stop)
    [ -f "$state" ] || exit 0
    prefix=$(cat "$state")
    WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
    WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null || true
    case $prefix in
      */tarvisk-wine-*) rm -rf "$prefix" ;;
    esac
    rm -f "$state"
    ;;
  *)
    echo "usage: wine.sh start|run|stop STATE [EXE ARG...]" >&2
    exit 2
    ;;
esac
