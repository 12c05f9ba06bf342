# Sourced (POSIX sh) by what runs Windows programs under Wine: tests/windows/
# wine.sh for the tests without a display, and tests/windows/wine_walk.sh and
# bench/present_wine.sh with Wine's X11 driver on a private Xvfb screen.
# WINE64 and WINESERVER name the programs (Debian 12: /usr/lib/wine/...).
wine64=${WINE64:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}

# make_wine_prefix DIR null|x11: a fresh prefix in DIR, exported as
# WINEPREFIX; no installer prompts, no network (Mono, Gecko), no chatter.
#   null  Windows without a display driver: windows exist, nothing is drawn.
#   x11   the screen of $DISPLAY (a prefix remembers the screen it last saw).
#         There is no window manager on that screen, so Wine is told not to
#         wait for one: it would, for two seconds, whenever it hides a window
#         (at the end of every run).
make_wine_prefix() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export HOME="${HOME:-$1}"
  "$wine64" wineboot --init >/dev/null 2>&1
  if [ "$2" = null ]; then
    "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  else
    "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  fi
  "$wineserver" -w
}

# end_wine_prefix: ends the Wine processes of $WINEPREFIX, if there is one.
end_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
}
