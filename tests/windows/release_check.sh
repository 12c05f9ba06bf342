#!/bin/sh
# Usage: release_check.sh ROOT WINE_SCRIPT WINE_STATE
# Packs the release archives from the builds beside this one (the default
# preset's and this), unpacks them, and runs each archive's replay tool in its
# own folder as a user would: both must find their textures there and draw the
# same frame 1. Skips (77) when the Linux build is not there.
set -eu
root=$1 wine=$2 state=$3
if [ ! -x "$root/build/default/tarvisk" ] || [ ! -x "$root/build/default/tarvisk-replay" ]; then
  echo "no Linux build in $root/build/default: build the default preset first"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-release-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$root/scripts/release" --no-build "$work/out"
mkdir -p "$work/windows" "$work/linux" "$work/empty"
(cd "$work/windows" && unzip -q "$work/out/tarvisk-windows-x64.zip")
tar -C "$work/linux" -xzf "$work/out/tarvisk-linux-x64.tar.gz"

status=0
expect_files() {
  found=$(cd "$1" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
  if [ "$found" = "$2" ]; then echo "$1: $found"; else echo "$1 holds: $found"; status=1; fi
}
expect_files "$work/windows/tarvisk-windows-x64" \
  "./11.bmp ./1_2.bmp ./README.txt ./tarvisk-replay.exe ./tarvisk.exe "
expect_files "$work/linux/tarvisk-linux-x64" \
  "./11.bmp ./1_2.bmp ./README.txt ./tarvisk ./tarvisk-replay "
[ "$(head -n 1 "$work/windows/tarvisk-windows-x64/README.txt")" = "$(printf 'Tarvisk for Windows\r')" ] ||
  { echo "the Windows README's lines do not end in CR LF"; status=1; }

# Started in the folder, with no --dir: the textures are the folder's own.
(cd "$work/windows/tarvisk-windows-x64" &&
  "$wine" run "$state" ./tarvisk-replay.exe --frames 1 --png-frames 1 --out pictures)
(cd "$work/linux/tarvisk-linux-x64" && ./tarvisk-replay --frames 1 --png-frames 1 --out pictures)
(cd "$work/empty" && "$work/linux/tarvisk-linux-x64/tarvisk-replay" --frames 1 --png-frames 1)
if cmp -s "$work/windows/tarvisk-windows-x64/pictures/frame-000001.png" \
  "$work/linux/tarvisk-linux-x64/pictures/frame-000001.png"; then
  echo "same frame 1 from both archives"
else
  echo "DIFFERENT frame 1 from the two archives"; status=1
fi
if cmp -s "$work/linux/tarvisk-linux-x64/pictures/frame-000001.png" "$work/empty/frame-000001.png"; then
  echo "frame 1 is drawn without the textures"; status=1
fi
exit $status
