#!/bin/sh
# SPDX-License-Identifier: MIT
# icon_current.sh MAKE_ICON ICON_DIR: the committed icon files are what
# make_icon draws now (run it into assets/icon/ and commit when they are not).
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-icon-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
"$1" "$work" || exit 1
diff -r "$work" "$2" && echo "the icon in $2 is current"
