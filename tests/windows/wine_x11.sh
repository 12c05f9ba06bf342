# Sourced by the scripts that run Windows programs under Wine on a private
# Xvfb screen, with Wine's X11 driver (tests/windows/wine_walk.sh,
# bench/present_wine.sh). WINE64 and WINESERVER name the programs.
wine64=${WINE64:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}

# make_wine_prefix DIR: a fresh prefix in DIR, for the screen of $DISPLAY
# (a prefix remembers the screen it last saw), exported as WINEPREFIX; no
# installer prompts, no chatter. There is no window manager on the screen,
# so Wine is told not to wait for one: it would, for two seconds, whenever it
# hides a window (at the end of every run).
make_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export HOME="${HOME:-$1}"
  "$wine64" wineboot --init >/dev/null 2>&1
  "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$wineserver" -w
}

# end_wine_prefix: ends the Wine processes of $WINEPREFIX, if there is one.
end_wine_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
}
