#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: deb_check.sh ROOT [DEB]
# The Debian package as dpkg-buildpackage makes it from debian/ (built here
# by scripts/deb/build, with 2 jobs, unless DEB is given): packed again a
# second later, the same bytes; its control fields; its file list; lintian's
# verdict (--pedantic: no error, no warning); then unpacked into a throwaway
# root, the replay tool and the launcher run from there. And debian/control's
# Build-Depends are what scripts/deps release installs. Skips (77) where
# debhelper is missing (scripts/deps installs it).
set -euo pipefail
root=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-deb-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
version=$("$root/scripts/version")

# What debian/control asks to build with is what scripts/deps release
# installs (its run and release sets; pkg-config brings pkgconf).
sets=$(awk '/^(run|release)=\(/ {inside = 1} inside {print} inside && /\)/ {inside = 0}' "$root/scripts/deps")
for package in $(sed -n '/^Build-Depends:/,/^[A-Z][a-z-]*:/p' "$root/debian/control" |
  grep '^ ' | sed 's/[ ,]//g; s/(.*//'); do
  case $package in debhelper-compat) package=debhelper ;; pkgconf) package=pkg-config ;; esac
  [[ " $(echo $sets | tr '()' '  ') " == *" $package "* ]] ||
    fail "debian/control's Build-Depends names $package, which scripts/deps release does not install"
done

if [ -n "${2:-}" ]; then
  deb=$2
else
  command -v dh >/dev/null || { echo "no debhelper (scripts/deps installs it): not checked"; exit 77; }
  export SOURCE_DATE_EPOCH=1700000000
  deb=$("$root/scripts/deb/build" -j 2 "$work/build")
  # Packed again from the same build: the same bytes.
  cp "$deb" "$work/first.deb"
  sleep 1
  (cd "$work/build/tarvisk-$version" && dpkg-buildpackage -us -uc -b -nc >/dev/null 2>&1) ||
    fail "the second packing failed"
  cmp -s "$deb" "$work/first.deb" || fail "two packings of one build differ"
fi
[ "$(basename "$deb")" = "tarvisk_${version}-1_amd64.deb" ] || fail "named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvisk ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version), not $version-1"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
# What SDL loads for Wayland at run time, which dpkg-shlibdeps cannot see.
for library in libc6 libsdl2-2.0-0 libsdl2-image-2.0-0 libstdc++6 libegl1 "libopengl0 | libgl1"; do
  [[ ", $(field Depends)," == *", $library"[\ ,]* ]] || fail "Depends names no $library: $(field Depends)"
done
[[ $(field Built-Using) == "libstb (= "* ]] || fail "Built-Using: $(field Built-Using)"

# Every entry root's; the files a user gets.
listing=$(dpkg-deb -c "$deb")
others=$(echo "$listing" | awk '$2 != "root/root"' | head -3)
[ -z "$others" ] || fail "entries not root's: $others"
files=$(echo "$listing" | awk '$1 !~ /^d/ {print $1, $6}' | sort -k2)
expected="-rwxr-xr-x ./usr/games/tarvisk
-rwxr-xr-x ./usr/games/tarvisk-replay
-rwxr-xr-x ./usr/libexec/tarvisk/tarvisk
-rw-r--r-- ./usr/share/applications/tarvisk.desktop
-rw-r--r-- ./usr/share/doc/tarvisk/changelog.Debian.gz
-rw-r--r-- ./usr/share/doc/tarvisk/copyright
-rw-r--r-- ./usr/share/games/tarvisk/11.bmp
-rw-r--r-- ./usr/share/games/tarvisk/1_2.bmp
-rw-r--r-- ./usr/share/games/tarvisk/shipped-textures.sha256
-rw-r--r-- ./usr/share/lintian/overrides/tarvisk"
for size in 128 16 24 256 32 48 64; do
  expected+="
-rw-r--r-- ./usr/share/icons/hicolor/${size}x$size/apps/tarvisk.png"
done
expected+="
-rw-r--r-- ./usr/share/man/man6/tarvisk-replay.6.gz
-rw-r--r-- ./usr/share/man/man6/tarvisk.6.gz"
[ "$files" = "$(echo "$expected" | sort -k2)" ] || { fail "the package's files:"; echo "$files"; }

if command -v lintian >/dev/null; then
  report=$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges') || true
  echo "$report" | grep -E '^[EW]: ' && fail "lintian reports errors or warnings"
  echo "$report" | grep -i hardening && fail "lintian reports missing hardening"
  echo "lintian --pedantic: ${report:-nothing}"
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
(cd "$work/run" && "$work/root/usr/games/tarvisk-replay" --frames 2 --png-frames 2 >/dev/null) ||
  fail "the installed replay tool failed"
[ -s "$work/run/frame-000002.png" ] && grep -q $'^\tTotal Frame Count: 2\r$' "$work/run/log.txt" ||
  fail "the installed replay tool wrote no picture or no log"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME="$work/home" \
  "$work/root/usr/games/tarvisk" 2>"$work/stderr" || fail "the launcher's exit code"
data=$work/home/.local/share/tarvisk
cmp -s "$data/11.bmp" "$work/root/usr/share/games/tarvisk/11.bmp" ||
  fail "the launcher did not put the textures into $data"
grep -q $'^\tUnable to create device.\r$' "$data/log.txt" || fail "no log of the program's run in $data"
[ "$(wc -l <"$work/stderr")" = 1 ] || fail "without a display, not one line: $(cat "$work/stderr")"
echo "without a display: $(cat "$work/stderr")"
# The launcher's cases, on the installed launcher.
"$root/tests/release/launcher_check.sh" "$work/root/usr/games/tarvisk" "$root" || status=1
[ $status -eq 0 ] && echo "the package $(basename "$deb") is sound"
exit $status
