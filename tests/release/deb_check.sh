#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: deb_check.sh ROOT BUILD_DIR
# Makes the Debian package from BUILD_DIR twice, a second apart: the same
# bytes, every file dated from SOURCE_DATE_EPOCH. Checks its control fields
# (the version set in CMake, SDL2 among the computed Depends), its file list
# and lintian's verdict (no errors), then unpacks it into a throwaway root and
# runs the installed replay tool and the launcher from there.
set -euo pipefail
root=$1 build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-deb-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

version=$("$root/scripts/version")
export SOURCE_DATE_EPOCH=1700000000
deb=$("$root/scripts/deb/build" "$build" "$work/one")
sleep 1
"$root/scripts/deb/build" "$build" "$work/two" >/dev/null
[ "$(basename "$deb")" = "tarvisk_${version}_amd64.deb" ] || fail "named $(basename "$deb")"
cmp -s "$deb" "$work/two/$(basename "$deb")" || fail "two builds of the package differ"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvisk ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
for library in libc6 libsdl2-2.0-0 libsdl2-image-2.0-0 libstdc++6; do
  [[ ", $(field Depends)," == *", $library ("* ]] || fail "Depends names no $library: $(field Depends)"
done

# Every entry root's, dated from SOURCE_DATE_EPOCH; the files a user gets.
listing=$(dpkg-deb -c "$deb")
others=$(echo "$listing" | awk '$2 != "root/root" || $4" "$5 != "2023-11-14 22:13"' | head -3)
[ -z "$others" ] || fail "entries not root's or not dated from SOURCE_DATE_EPOCH: $others"
files=$(echo "$listing" | awk '$1 !~ /^d/ {print $1, $6}' | sort -k2)
expected="-rwxr-xr-x ./usr/games/tarvisk
-rwxr-xr-x ./usr/games/tarvisk-replay
-rwxr-xr-x ./usr/lib/games/tarvisk/tarvisk
-rw-r--r-- ./usr/share/applications/tarvisk.desktop
-rw-r--r-- ./usr/share/doc/tarvisk/changelog.gz
-rw-r--r-- ./usr/share/doc/tarvisk/copyright
-rw-r--r-- ./usr/share/games/tarvisk/11.bmp
-rw-r--r-- ./usr/share/games/tarvisk/1_2.bmp"
for size in 128 16 24 256 32 48 64; do
  expected+="
-rw-r--r-- ./usr/share/icons/hicolor/${size}x$size/apps/tarvisk.png"
done
expected+="
-rw-r--r-- ./usr/share/man/man6/tarvisk-replay.6.gz
-rw-r--r-- ./usr/share/man/man6/tarvisk.6.gz"
[ "$files" = "$(echo "$expected" | sort -k2)" ] || { fail "the package's files:"; echo "$files"; }

if command -v lintian >/dev/null; then
  report=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports errors: $report"
else
  echo "lintian is not installed (scripts/deps installs it): not checked"
fi

# Installed into a throwaway root: the replay tool from there, in a folder
# holding the installed textures, and the launcher, which runs the program in
# the user's data folder (no display here: it says so and logs the failure).
dpkg -x "$deb" "$work/root"
[ "$("$work/root/usr/games/tarvisk-replay" --version)" = "tarvisk-replay $version" ] ||
  fail "the installed replay tool's version"
mkdir "$work/run"
cp "$work/root/usr/share/games/tarvisk/"*.bmp "$work/run/"
(cd "$work/run" && "$work/root/usr/games/tarvisk-replay" --frames 2 --png-frames 2) ||
  fail "the installed replay tool failed"
[ -s "$work/run/frame-000002.png" ] && grep -q $'^\tTotal Frame Count: 2\r$' "$work/run/log.txt" ||
  fail "the installed replay tool wrote no picture or no log"
# launch DATA ENV...: the launcher with no display, then its folder DATA/tarvisk.
launch() {
  local data=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$work/root/usr/games/tarvisk" \
    2>"$work/stderr" || fail "the launcher's exit code"
  [ -f "$data/tarvisk/1_2.bmp" ] && [ -f "$data/tarvisk/11.bmp" ] ||
    fail "the launcher did not put the textures into $data/tarvisk"
  grep -q $'^\tUnable to create device.\r$' "$data/tarvisk/log.txt" ||
    fail "no log of the program's run in $data/tarvisk"
}
launch "$work/home/.local/share" -u XDG_DATA_HOME HOME="$work/home"
launch "$work/xdg" HOME="$work/home" XDG_DATA_HOME="$work/xdg"
launch "$work/home/.local/share" HOME="$work/home" XDG_DATA_HOME=relative/data
[ ! -e "$work/run/relative" ] || fail "a relative XDG_DATA_HOME was used"
[ $status -eq 0 ] && echo "the package $(basename "$deb") is sound"
exit $status
