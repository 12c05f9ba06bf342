#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs Windows programs under Wine, unattended and without a display, in a
# prefix of their own that lives for one test run.
#   wine.sh start STATE     makes a fresh prefix in a temporary folder, and
#                           a plain one beside it that make_wine_prefix
#                           copies (wine_prefix.sh), and writes the folder's
#                           path to STATE
#   wine.sh run STATE EXE [ARG...]   runs EXE in that prefix; its exit code,
#                           or 77 (skipped) when this machine cannot run it
#   wine.sh stop STATE      ends the prefix's Wine processes, removes it
set -eu
. "$(dirname "$0")/wine_prefix.sh"
command=$1
state=$2
shift 2

# No installer prompts, no network (Mono, Gecko), no X display, no chatter,
# no debugger: a program that crashes ends at once instead of waiting in it.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

case $command in
  start)
    if [ -f "$state" ]; then "$0" stop "$state"; fi
    folder=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-wine-XXXXXX")
    echo "$folder" >"$state"
    (make_wine_prefix "$folder/template" plain)
    WINE_TEMPLATE_STATE=$state make_wine_prefix "$folder/prefix" null
    ;;
  run)
    if ! wine_can_run "$1"; then
      echo "SKIP: $why"
      exit 77
    fi
    WINEPREFIX=$(cat "$state")/prefix
    export WINEPREFIX HOME="${HOME:-$WINEPREFIX}"
    exec "$wine64" "$@"
    ;;
  stop)
    [ -f "$state" ] || exit 0
    folder=$(cat "$state")
    WINEPREFIX="$folder/prefix" end_wine_prefix || true
    case $folder in
      */tarvisk-wine-*) rm -rf "$folder" ;;
    esac
    rm -f "$state"
    ;;
  *)
    echo "usage: wine.sh start|run|stop STATE [EXE ARG...]" >&2
    exit 2
    ;;
esac
