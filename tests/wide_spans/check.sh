#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: check.sh NM ENTRY OBJECT...
# Fails unless each object has exactly one external function, and that one is
# d3d8::ENTRY (a specialisation of it, if it is a template). Any other (an
# inline function of a header, emitted weak) could be picked by the linker
# for every caller, and run AVX2 or AVX-512 code on a processor without it.
# Data (such as the exception tables' weak reference) is not code: left out.
nm=$1
entry=$2
shift 2
[ $# -gt 0 ] || { echo "no objects given"; exit 1; }
mangled="_ZN4d3d8${#entry}${entry}[EI]"
status=0
for object in "$@"; do
  if [ ! -f "$object" ]; then
    echo "missing object: $object"
    status=1
    continue
  fi
  exported=$("$nm" -g --defined-only "$object" | awk '$(NF-1) ~ /^[TWi]$/ {print $NF}')
  if [ "$(echo "$exported" | grep -c .)" -ne 1 ] || ! echo "$exported" | grep -q "^$mangled"; then
    echo "$object exports these functions:"
    echo "$exported"
    status=1
  else
    echo "$object: exports $entry only"
  fi
done
exit $status
