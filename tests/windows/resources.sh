#!/bin/sh
# SPDX-License-Identifier: MIT
# resources.sh OBJDUMP VERSION ARCH PROGRAM REPLAY: each executable has an
# icon group (resource type 14) and a version resource (type 16) whose
# FileVersion and ProductVersion strings are VERSION; the program's manifest
# (type 24) names VERSION.0 and the processor ARCH.
objdump=$1 version=$2 arch=$3
shift 3
status=0
for exe in "$@"; do
  types=$("$objdump" -p "$exe" | sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p')
  for type in e 10; do
    echo "$types" | grep -qx "$type" || { echo "$exe: no resource of type 0x$type"; status=1; }
  done
  # The version strings are UTF-16: a key, its padding to 32 bits, the value.
  for key in FileVersion ProductVersion; do
    perl -0777 -e '
      my ($key, $value, $file) = @ARGV;
      open(my $in, "<:raw", $file) or exit 2;
      my $data = <$in>;
      my $utf16 = sub { join "", map { "$_\0" } split //, shift };
      exit($data =~ /\Q@{[$utf16->($key)]}\E\0\0(?:\0\0)?\Q@{[$utf16->($value)]}\E\0\0/ ? 0 : 1);
    ' "$key" "$version" "$exe" || { echo "$exe: $key is not $version"; status=1; }
  done
done
grep -q -a "version=\"$version.0\" processorArchitecture=\"$arch\"" "$1" ||
  { echo "$1: the manifest does not name version $version.0 for $arch"; status=1; }
exit $status
