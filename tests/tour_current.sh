#!/bin/sh
# SPDX-License-Identifier: MIT
# tour_current.sh BUILD_DIR SOURCE_DIR: the committed docs/tour.webp is what
# scripts/tour makes now (run it and copy build/demo-tour/tour.webp to docs/
# and commit when it is not), and no more than 2 MB.
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-tour-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/run" "$work/out"
cp "$2"/assets/1_2.bmp "$2"/assets/11.bmp "$work/run/" || exit 1
"$2/scripts/tour" "$1" "$work/out" "$work/run" >/dev/null || exit 1
size=$(wc -c <"$2/docs/tour.webp") || exit 1
[ "$size" -le 2097152 ] || { echo "docs/tour.webp is $size bytes, over 2 MB"; exit 1; }
cmp "$work/out/tour.webp" "$2/docs/tour.webp" && echo "docs/tour.webp is current ($size bytes)"
