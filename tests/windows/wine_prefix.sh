# SPDX-License-Identifier: MIT
# Sourced (POSIX sh) by what runs Windows programs under Wine: tests/windows/
# wine.sh for the tests without a display, and tests/windows/wine_walk.sh and
# bench/present_wine.sh with Wine's X11 driver on a private Xvfb screen.
# WINE64, WINE32 and WINESERVER name the programs (Debian 12:
# /usr/lib/wine/...). wine64 starts 64-bit and 32-bit programs alike; for a
# 32-bit one it runs WINE32, Wine's 32-bit loader (package wine32:i386).
wine64=${WINE64:-/usr/lib/wine/wine64}
wine32=${WINE32:-/usr/lib/wine/wine}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}

# wine_can_run EXE: false, with the reason in `why`, when EXE is a 32-bit
# program (its PE header's machine is i386) and this machine cannot run Wine's
# 32-bit loader: wine32 is not installed, or the kernel runs no 32-bit code
# (some virtual machines have no IA-32 execution).
wine_can_run() {
  local pe machine
  pe=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  [ "$machine" = 014c ] || return 0
  if [ ! -x "$wine32" ]; then
    why="$1 is a 32-bit program and Wine's 32-bit loader is not installed (scripts/deps --windows)"
    return 1
  fi
  if ! "$wine32" --version >/dev/null 2>&1; then
    why="$1 is a 32-bit program and this machine cannot run 32-bit code (Wine's loader $wine32 fails)"
    return 1
  fi
}

# make_wine_prefix DIR plain|null|x11: a fresh prefix in DIR, exported as
# WINEPREFIX; no installer prompts, no network (Mono, Gecko), no chatter, no
# debugger (a program that crashes ends at once instead of waiting in it).
#   plain as Wine makes it.
#   null  Windows without a display driver: windows exist, nothing is drawn.
#   x11   the screen of $DISPLAY (a prefix remembers the screen it last saw).
#         There is no window manager on that screen, so Wine is told not to
#         wait for one: it would, for two seconds, whenever it hides a window
#         (at the end of every run).
# Where WINE_TEMPLATE_STATE names the state file of tests/windows/wine.sh, the
# prefix is a copy of the plain one made there, in a second in place of ten.
make_wine_prefix() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export HOME="${HOME:-$1}"
  local template=
  if [ -n "${WINE_TEMPLATE_STATE:-}" ] && [ -s "$WINE_TEMPLATE_STATE" ]; then
    template="$(cat "$WINE_TEMPLATE_STATE")/template"
  fi
  if [ -z "$template" ] || ! copy_wine_prefix "$template" "$1"; then
    "$wine64" wineboot --init >/dev/null 2>&1
  fi
  case $2 in
    null) "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 ;;
    x11) "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ;;
  esac
  "$wineserver" -w
}

# copy_wine_prefix FROM TO: TO, which must not exist, becomes a copy of the
# prefix FROM, whose Wine has ended. Its system folders' programs and
# libraries (1.2 GB, which Wine only reads) are hard links to FROM's; all
# else is copied, since Wine rewrites the registry's files in place. False,
# with nothing left at TO, where that cannot be done (another file system).
copy_wine_prefix() {
  [ -f "$1/system.reg" ] || return 1
  if ! cp -al "$1" "$2" 2>/dev/null; then
    rm -rf "$2"
    return 1
  fi
  find "$2" -type f -links +1 ! -path "$2/drive_c/windows/system32/*" \
    ! -path "$2/drive_c/windows/syswow64/*" \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f" || exit 1; done' sh {} + ||
    { rm -rf "$2"; return 1; }
}

# end_wine_prefix: ends the Wine processes of $WINEPREFIX, if there is one.
end_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
}
