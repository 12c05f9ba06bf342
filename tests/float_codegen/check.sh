#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: check.sh [--x87-moves-only | --aligned-stack-spills] OBJDUMP OBJECT...
# Fails if an object holds a fused multiply-add or an x87 instruction; with
# --x87-moves-only, an x87 instruction that computes; with
# --aligned-stack-spills, if it moves a 32- or 64-byte register to or from the
# stack with an instruction that needs that alignment (Win64 aligns the stack
# to 16 bytes only, so such a spill faults on some calls).
forbidden() {
  grep -E '^[[:space:]]*[0-9a-f]+:[[:space:]]+(vfn?m(add|sub)|fld|fst|fild|fist|fadd|fsub|fmul|fdiv)[a-z0-9]*([[:space:]]|$)'
}
clean="no fused multiply-add, no x87"
if [ "$1" = "--x87-moves-only" ]; then
  # 32-bit x86: the calling convention returns a float or double in the x87's
  # st(0), so loads and stores there are how a result leaves a call. Only
  # arithmetic on the x87 (of its wider precision) is forbidden.
  forbidden() {
    grep -E '^[[:space:]]*[0-9a-f]+:[[:space:]]+(vfn?m(add|sub)[a-z0-9]*|f(add|sub|subr|mul|div|divr|sqrt|sin|cos|sincos|ptan|patan|scale|prem|prem1|rndint|2xm1|yl2x|yl2xp1)p?|fi(add|sub|subr|mul|div|divr)[lsq]?|f(add|sub|subr|mul|div|divr)[lst])([[:space:]]|$)'
  }
  clean="no fused multiply-add, no x87 arithmetic"
  shift
elif [ "$1" = "--aligned-stack-spills" ]; then
  forbidden() {
    grep -E '[[:space:]]vmov(aps|apd|dqa|dqa32|dqa64|ntps|ntpd|ntdq)[[:space:]]' |
      grep -E '%[yz]mm' | grep -E '\((%rsp|%rbp)\)'
  }
  clean="no aligned 32- or 64-byte stack spill"
  shift
fi
objdump=$1
shift
status=0
for object in "$@"; do
  if [ ! -f "$object" ]; then
    echo "missing object: $object"
    status=1
    continue
  fi
  found=$("$objdump" -d --no-show-raw-insn "$object" | forbidden)
  if [ -n "$found" ]; then
    echo "$object:"
    echo "$found"
    status=1
  else
    echo "$object: $clean"
  fi
done
exit $status
