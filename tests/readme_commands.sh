#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: readme_commands.sh ROOT
# Every command in README.md's ```sh blocks works as typed from the
# repository root: the quick ones are run there; the long ones (scripts/run,
# scripts/test, scripts/release: they install, build and test everything) are
# checked to be there and to parse. The release names in the README carry
# the version set in CMake. Skips (77) without the default preset's build,
# which the README's commands use.
set -uo pipefail
root=$1
cd "$root" || exit 1
[ -x build/default/tarvisk-replay ] || { echo "no build/default: build the default preset"; exit 77; }
status=0
version=$(scripts/version)

mapfile -t commands < <(awk '/^```sh$/ {inside = 1; next} /^```/ {inside = 0} inside' README.md)
[ ${#commands[@]} -gt 0 ] || { echo "README.md has no sh block"; exit 1; }
for command in "${commands[@]}"; do
  program=${command%% *}
  case $program in
    scripts/run | scripts/test | scripts/release)
      if [ -x "$program" ] && bash -n "$program"; then
        echo "there: $command"
      else
        echo "MISSING: $command"; status=1
      fi ;;
    *)
      if output=$(bash -c "$command" 2>&1 </dev/null); then
        echo "ran: $command"
      else
        echo "FAILED: $command"; echo "$output" | head -5; status=1
      fi ;;
  esac
done

for name in $(grep -oE 'tarvisk[_-][0-9]+\.[0-9]+\.[0-9]+' README.md | sort -u); do
  [ "${name#tarvisk?}" = "$version" ] || { echo "README.md names $name, not version $version"; status=1; }
done
exit $status
