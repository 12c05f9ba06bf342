#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: check.sh NM OBJECT ENTRY
# Fails unless the function ENTRY (d3d8::ENTRY) is the object's only external
# function. Any other (an inline function of a header, emitted weak) could be
# picked by the linker for every caller, and run AVX2 or AVX-512 code on a
# processor without it. Data (such as the exception tables' weak reference)
# is not code: left out.
nm=$1
object=$2
entry=$3
if [ ! -f "$object" ]; then
  echo "missing object: $object"
  exit 1
fi
mangled="_ZN4d3d8${#entry}${entry}E"
exported=$("$nm" -g --defined-only "$object" | awk '$(NF-1) ~ /^[TWi]$/ {print $NF}')
others=$(echo "$exported" | grep -v "^$mangled")
if [ -n "$others" ] || ! echo "$exported" | grep -q "^$mangled"; then
  echo "$object exports these functions:"
  echo "$exported"
  exit 1
fi
echo "$object: exports $entry only"
