#!/bin/sh
# Usage: aligned_spills.sh OBJDUMP OBJECT...
# Fails if an object moves a 32-byte register to or from the stack with an
# instruction that needs 32-byte alignment: Win64 aligns the stack to 16
# bytes only, so such a spill faults on every other call.
objdump=$1
shift
status=0
for object in "$@"; do
  if [ ! -f "$object" ]; then
    echo "missing object: $object"
    status=1
    continue
  fi
  found=$("$objdump" -d --no-show-raw-insn "$object" |
          grep -E '[[:space:]]vmov(aps|apd|dqa|dqa32|dqa64|ntps|ntpd|ntdq)[[:space:]]' |
          grep -E '%ymm' | grep -E '\((%rsp|%rbp)\)')
  if [ -n "$found" ]; then
    echo "$object:"
    echo "$found"
    status=1
  else
    echo "$object: no aligned 32-byte stack spill"
  fi
done
exit $status
