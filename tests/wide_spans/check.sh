#!/bin/sh
# Usage: check.sh NM OBJECT
# Fails unless SelectWideSpan is the object's only external function. Any
# other (an inline function of a header, emitted weak) could be picked by the
# linker for every caller, and run AVX2 code on a processor without it.
# Data (such as the exception tables' weak reference) is not code: left out.
nm=$1
object=$2
if [ ! -f "$object" ]; then
  echo "missing object: $object"
  exit 1
fi
exported=$("$nm" -g --defined-only "$object" | awk '$(NF-1) ~ /^[TWi]$/ {print $NF}')
others=$(echo "$exported" | grep -v '^_ZN4d3d814SelectWideSpanE')
if [ -n "$others" ] || ! echo "$exported" | grep -q '^_ZN4d3d814SelectWideSpanE'; then
  echo "$object exports these functions:"
  echo "$exported"
  exit 1
fi
echo "$object: exports SelectWideSpan only"
