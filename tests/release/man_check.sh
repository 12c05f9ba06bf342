#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: man_check.sh ROOT MAN_DIR
# The manual pages the build wrote into MAN_DIR: each has its sections, the
# version set in CMake and a date; man --warnings says nothing about them;
# tarvisk(6) and the README name every TARVISK_ setting the platform reads, and
# tarvisk-replay(6) every option of the tool's --help.
set -uo pipefail
root=$1 man=$2
status=0
fail() { echo "FAIL: $*"; status=1; }
version=$("$root/scripts/version")
command -v man >/dev/null || { echo "man is not installed: not checked"; exit 77; }

for page in tarvisk tarvisk-replay; do
  file=$man/$page.6
  [ -f "$file" ] || { fail "no $file"; continue; }
  [[ $(grep '^\.TH' "$file") =~ ^\.TH\ [A-Z-]+\ 6\ \"[0-9]{4}-[0-9]{2}-[0-9]{2}\"\ \"Tarvisk\ $version\" ]] ||
    fail "$page.6: the .TH line has no date or not version $version: $(grep '^\.TH' "$file")"
  sections="NAME SYNOPSIS DESCRIPTION EXIT.STATUS EXAMPLE"
  [ $page = tarvisk ] && sections+=" KEYS FILES ENVIRONMENT"
  [ $page = tarvisk-replay ] && sections+=" OPTIONS"
  for section in $sections; do
    grep -qE "^\.SH \"?${section}\"?$" "$file" || fail "$page.6 has no ${section/./ } section"
  done
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings on $page.6: $warnings"
done

# Every setting the platform, the tools and the program name ("TARVISK_..."
# in their sources), outside the tests and benchmarks: in the man page and in
# the README's table of settings.
tick='`'
for variable in $(grep -rhoE '"TARVISK_[A-Z_]+"' "$root/platform" "$root/tools" "$root/app" |
  grep -oE 'TARVISK_[A-Z_]+' | sort -u); do
  grep -q "^\.B $variable$" "$man/tarvisk.6" || fail "tarvisk.6 does not describe $variable"
  grep -qE "^\| $tick$variable[=$tick]" "$root/README.md" || fail "the README's settings do not name $variable"
done
# Every option of the replay tool's usage text.
for option in $(sed -n '/kUsage\[\]/,/;$/p' "$root/tools/replay/options.cpp" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
  escaped=${option//-/\\\\-}
  grep -qE -- "^\.(B|BI|BR) $escaped( |,|$)" "$man/tarvisk-replay.6" ||
    fail "tarvisk-replay.6 does not describe $option"
done
[ $status -eq 0 ] && echo "both manual pages are whole"
exit $status
