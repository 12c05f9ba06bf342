#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: release_check.sh ROOT WINE_SCRIPT WINE_STATE WINDOWS_BUILD
# Packs the release's archives (--no-build: the Debian package is
# release.deb's) from the default preset's build and WINDOWS_BUILD twice,
# a second apart: the same bytes, every file and the executables' time stamp
# dated from the last commit. Unpacks the
# archives and runs each one's replay tool in its own folder as a user would:
# both must find their textures there and draw the same frame 1. Skips (77)
# when the Linux build is not there.
set -eu
root=$1 wine=$2 state=$3
export TARVISK_WINDOWS_BUILD=$4
if [ ! -x "$root/build/default/tarvisk" ] || [ ! -x "$root/build/default/tarvisk-replay" ]; then
  echo "no Linux build in $root/build/default: build the default preset first"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-release-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$root/scripts/release" --no-build "$work/out" >/dev/null
sleep 1
"$root/scripts/release" --no-build "$work/again" >/dev/null
version=$("$root/scripts/version")
zip=$(cd "$work/out" && ls tarvisk-"$version"-windows-*.zip)
windows_dir=${zip%.zip}
linux_dir=tarvisk-$version-linux-x64
mkdir -p "$work/windows" "$work/linux" "$work/empty"
(cd "$work/windows" && unzip -q "$work/out/$zip")
tar -C "$work/linux" -xzf "$work/out/$linux_dir.tar.gz"

status=0
if cmp -s "$work/out/SHA256SUMS" "$work/again/SHA256SUMS"; then
  echo "two packs, the same bytes:"; cat "$work/out/SHA256SUMS"
else
  echo "two packs DIFFER:"; diff "$work/out/SHA256SUMS" "$work/again/SHA256SUMS"; status=1
fi
[ "$(cd "$work/out" && ls | LC_ALL=C sort | tr '\n' ' ')" = \
  "SHA256SUMS $linux_dir.tar.gz $zip " ] ||
  { echo "the release holds: $(ls "$work/out")"; status=1; }

# Dated from the commit: the archives' entries (the zip's to its 2 seconds:
# zip rounds an odd second up) and the executables' PE time stamp.
epoch=$(git -C "$root" log -1 --format=%ct)
zip_time=$(TZ=UTC date -d "@$((epoch + epoch % 2))" +%Y%m%d.%H%M%S)
tar_time=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
if zipinfo -T "$work/out/$zip" | grep -E '^[-d]' | grep -v " $zip_time "; then
  echo "zip entries not dated $zip_time"; status=1
fi
if TZ=UTC tar --full-time -tvzf "$work/out/$linux_dir.tar.gz" | grep -v " $tar_time "; then
  echo "tar entries not dated $tar_time"; status=1
fi
for exe in "$work/windows/$windows_dir"/*.exe; do
  pe=$(od -An -tu4 -j 60 -N 4 "$exe" | tr -d ' ')
  stamp=$(od -An -tu4 -j $((pe + 8)) -N 4 "$exe" | tr -d ' ')
  [ "$stamp" = "$epoch" ] || { echo "$exe: PE time stamp $stamp, not $epoch"; status=1; }
done
expect_files() {
  found=$(cd "$1" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
  if [ "$found" = "$2" ]; then echo "$1: $found"; else echo "$1 holds: $found"; status=1; fi
}
expect_files "$work/windows/$windows_dir" \
  "./11.bmp ./1_2.bmp ./README.txt ./tarvisk-replay.exe ./tarvisk.exe "
expect_files "$work/linux/$linux_dir" \
  "./11.bmp ./1_2.bmp ./README.txt ./tarvisk ./tarvisk-replay "
[ "$(head -n 1 "$work/windows/$windows_dir/README.txt")" = "$(printf 'Tarvisk for Windows\r')" ] ||
  { echo "the Windows README's lines do not end in CR LF"; status=1; }
# Each README names the version and the least system its build runs on.
for readme in "$work/windows/$windows_dir/README.txt" "$work/linux/$linux_dir/README.txt"; do
  grep -q "^Version $version:" "$readme" || { echo "$readme names no version $version"; status=1; }
done
grep -q "Windows 7, 8, 8.1, 10 or 11" "$work/windows/$windows_dir/README.txt" ||
  { echo "the Windows README does not name the systems of the manifest"; status=1; }
grep -q "glibc 2.34" "$work/linux/$linux_dir/README.txt" ||
  { echo "the Linux README does not name the glibc it needs"; status=1; }
# Notepad and a console show the Windows README without wrapping: 80 columns.
long=$(tr -d '\r' <"$work/windows/$windows_dir/README.txt" | awk 'length > 80 { print NR }')
[ -z "$long" ] || { echo "the Windows README's lines longer than 80: $long"; status=1; }

# Started in the folder, with no --dir: the textures are the folder's own.
# Where Wine cannot run the executable (77), what was checked above still counts.
wine_status=0
(cd "$work/windows/$windows_dir" &&
  "$wine" run "$state" ./tarvisk-replay.exe --frames 1 --png-frames 1 --out pictures) ||
  wine_status=$?
if [ "$wine_status" -eq 77 ]; then
  [ "$status" -eq 0 ] && exit 77
  exit "$status"
fi
[ "$wine_status" -eq 0 ] || { echo "the Windows replay tool failed ($wine_status)"; status=1; }
(cd "$work/linux/$linux_dir" && ./tarvisk-replay --frames 1 --png-frames 1 --out pictures)
(cd "$work/empty" && "$work/linux/$linux_dir/tarvisk-replay" --frames 1 --png-frames 1)
if cmp -s "$work/windows/$windows_dir/pictures/frame-000001.png" \
  "$work/linux/$linux_dir/pictures/frame-000001.png"; then
  echo "same frame 1 from both archives"
else
  echo "DIFFERENT frame 1 from the two archives"; status=1
fi
if cmp -s "$work/linux/$linux_dir/pictures/frame-000001.png" "$work/empty/frame-000001.png"; then
  echo "frame 1 is drawn without the textures"; status=1
fi
exit $status
