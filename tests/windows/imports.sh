#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: imports.sh OBJDUMP EXE...
# Fails if an executable imports a DLL that Windows does not ship itself:
# linked statically, each may need KERNEL32, USER32, GDI32, WINMM and msvcrt.
objdump=$1
shift
status=0
for exe in "$@"; do
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
  echo "$(basename "$exe"): $(echo $dlls)"
  for dll in $dlls; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
      kernel32.dll | user32.dll | gdi32.dll | winmm.dll | msvcrt.dll) ;;
      *) echo "  not one of Windows' own: $dll"; status=1 ;;
    esac
  done
done
exit $status
