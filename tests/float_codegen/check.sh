#!/bin/sh
# Usage: check.sh OBJDUMP OBJECT...
# Fails if an object holds a fused multiply-add or an x87 instruction.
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
          grep -E '^[[:space:]]*[0-9a-f]+:[[:space:]]+(vfn?m(add|sub)|fld|fst|fild|fist|fadd|fsub|fmul|fdiv)[a-z0-9]*([[:space:]]|$)')
  if [ -n "$found" ]; then
    echo "$object:"
    echo "$found"
    status=1
  else
    echo "$object: no fused multiply-add, no x87"
  fi
done
exit $status
