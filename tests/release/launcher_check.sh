#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Usage: launcher_check.sh LAUNCHER ROOT
# The package's launcher (dist/tarvisk), laid out as the package installs it
# in a throwaway root, with a stand-in for the program that notes where it
# was started. Each case has a fresh home; every case is run, and each says
# "ok" or "FAIL".
set -uo pipefail
launcher=$1 root=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvisk-launcher-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; status=1; }

prefix=$work/usr
share=$prefix/share/games/tarvisk
mkdir -p "$prefix/games" "$prefix/libexec/tarvisk" "$share" "$work/bin"
cp "$launcher" "$prefix/games/tarvisk"
cp "$root/assets/1_2.bmp" "$root/assets/11.bmp" "$share/"
printf '#!/bin/sh\npwd >>started\necho "${TARVISK_RECORD-unset} ${TARVISK_PLAY-unset}" >demos\n' \
  >"$prefix/libexec/tarvisk/tarvisk"
chmod 755 "$prefix/games/tarvisk" "$prefix/libexec/tarvisk/tarvisk"
# The shipped list, and an earlier release's floor in it.
printf 'the floor of an earlier release\n' >"$work/old-11.bmp"
{ cat "$root/dist/shipped-textures.sha256"
  echo "$(sha256sum <"$work/old-11.bmp" | cut -d' ' -f1)  11.bmp"; } >"$share/shipped-textures.sha256"

# Every texture this tree ships is in the list, so that a later release
# knows it for the package's own.
for texture in 1_2.bmp 11.bmp; do
  grep -qx "$(sha256sum <"$root/assets/$texture" | cut -d' ' -f1)  $texture" \
    "$root/dist/shipped-textures.sha256" && ok "$texture is in dist/shipped-textures.sha256" ||
    fail "assets/$texture is not in dist/shipped-textures.sha256: add its sha256"
done

# launch HOME_VALUE [ENV...]: the launcher from $work/cwd, its exit code in
# $code, its stderr in $err.
launch() {
  local home=$1
  shift
  mkdir -p "$work/cwd"
  code=0
  (cd "$work/cwd" && env -u XDG_DATA_HOME HOME="$home" "$@" "$prefix/games/tarvisk") \
    2>"$work/stderr" || code=$?
  err=$(cat "$work/stderr")
}
# started DIR: the program was started in DIR, with both textures whole.
started() {
  [ "$code" = 0 ] && [ "$(cat "$1/started" 2>/dev/null)" = "$1" ] &&
    cmp -s "$1/1_2.bmp" "$share/1_2.bmp" && cmp -s "$1/11.bmp" "$share/11.bmp" &&
    [ -z "$(find "$1" -name '.*.bmp.*')" ]
}
fresh() { rm -rf "$work/home" "$work/cwd"; mkdir -p "$work/home"; home=$work/home; dir=$home/.local/share/tarvisk; }

fresh; launch "$home"
started "$dir" && [ -z "$err" ] && ok "a fresh home gets the textures and starts the program" ||
  fail "a fresh home (exit $code): $err"

fresh; launch "$home" XDG_DATA_HOME="$work/xdg"
started "$work/xdg/tarvisk" && [ ! -e "$dir" ] && ok "XDG_DATA_HOME is the data folder" ||
  fail "XDG_DATA_HOME (exit $code): $err"
rm -rf "$work/xdg"

for value in -x relative/data; do
  fresh; launch "$home" XDG_DATA_HOME="$value"
  started "$dir" && [ -z "$(ls -A "$work/cwd")" ] && [[ $err == *"XDG_DATA_HOME ($value) is not an absolute path"* ]] &&
    ok "XDG_DATA_HOME=$value is ignored, and said to be" || fail "XDG_DATA_HOME=$value (exit $code): $err"
done

for value in -x relative/home ''; do
  fresh; launch "$value"
  [ "$code" = 1 ] && [ -z "$(ls -A "$work/cwd")" ] && [ "$(echo "$err" | wc -l)" = 1 ] &&
    [[ $err == "tarvisk: "* ]] && ok "HOME='$value' stops the launcher in one line: $err" ||
    fail "HOME='$value' (exit $code, made: $(ls -A "$work/cwd")): $err"
done

# The demo settings name files from where the launcher was started, as the
# replay tool takes them, though the program runs in the data folder.
for case in "walk.demo|sub/play.demo|$work/cwd/walk.demo $work/cwd/sub/play.demo" \
  "/abs/walk.demo|/abs/play.demo|/abs/walk.demo /abs/play.demo"; do
  IFS='|' read -r record play want <<<"$case"
  fresh; launch "$home" TARVISK_RECORD="$record" TARVISK_PLAY="$play"
  got=$(cat "$dir/demos" 2>/dev/null)
  [ "$code" = 0 ] && [ "$got" = "$want" ] && ok "TARVISK_RECORD=$record TARVISK_PLAY=$play reach the program as $got" ||
    fail "TARVISK_RECORD=$record TARVISK_PLAY=$play (exit $code): the program got '$got', not '$want'"
done
fresh; launch "$home"
[ "$(cat "$dir/demos" 2>/dev/null)" = "unset unset" ] && ok "unset demo settings stay unset" ||
  fail "unset demo settings reach the program as '$(cat "$dir/demos" 2>/dev/null)'"

# What the folder already holds.
fresh; mkdir -p "$dir"; cp "$work/old-11.bmp" "$dir/11.bmp"; launch "$home"
started "$dir" && ok "an earlier release's texture is replaced by this one's" ||
  fail "an earlier release's texture (exit $code): $(cmp "$dir/11.bmp" "$share/11.bmp")"

fresh; mkdir -p "$dir"; printf 'my own floor\n' >"$dir/11.bmp"; launch "$home"
[ "$code" = 0 ] && [ "$(cat "$dir/11.bmp")" = "my own floor" ] && [ -z "$err" ] &&
  ok "the user's own texture stays" || fail "the user's own texture (exit $code): $err"

fresh; mkdir -p "$dir"; head -c 5000 "$share/11.bmp" >"$dir/11.bmp"; launch "$home"
[ "$code" = 0 ] && [ "$(wc -c <"$dir/11.bmp")" = 5000 ] && [[ $err == *"cut short"* ]] &&
  ok "a copy cut short stays, and is said to be: $err" || fail "a copy cut short (exit $code): $err"

fresh; mkdir -p "$dir"; printf 'mine\n' >"$work/mine.bmp"; ln -s "$work/mine.bmp" "$dir/1_2.bmp"; launch "$home"
[ "$code" = 0 ] && [ "$(readlink "$dir/1_2.bmp")" = "$work/mine.bmp" ] && [ -z "$err" ] &&
  ok "a link to the user's own file stays" || fail "a link to the user's file (exit $code): $err"

fresh; mkdir -p "$dir"; ln -s "$work/nowhere.bmp" "$dir/11.bmp"; launch "$home"
started "$dir" && [ ! -L "$dir/11.bmp" ] && [[ $err == *"does not exist"* ]] &&
  ok "a texture's link to nowhere is replaced, and said to be: $err" ||
  fail "a texture's link to nowhere (exit $code): $err"

fresh; mkdir -p "$home/.local/share"; ln -s "$work/nowhere" "$dir"; launch "$home"
[ "$code" = 1 ] && [ "$(echo "$err" | wc -l)" = 1 ] && [[ $err == *"does not exist"* ]] &&
  ok "a data folder's link to nowhere stops the launcher in one line: $err" ||
  fail "a data folder's link to nowhere (exit $code): $err"

# A full disk: the copy fails half-way (a cp that writes 5000 bytes and
# gives up). Nothing is left under the texture's name; the next run, with
# room again, gets the whole texture.
cat >"$work/bin/cp" <<'CP'
#!/bin/sh
eval "to=\${$#}" "from=\${$(($# - 1))}"
head -c 5000 "$from" >"$to"
echo "cp: error writing '$to': No space left on device" >&2
exit 1
CP
chmod 755 "$work/bin/cp"
fresh; launch "$home" PATH="$work/bin:$PATH"
[ "$code" = 1 ] && [ ! -e "$dir/1_2.bmp" ] && [ -z "$(find "$dir" -name '.*')" ] &&
  [[ $err == *"cannot copy 1_2.bmp"* ]] && ok "a full disk leaves no part of a texture: $err" ||
  fail "a full disk (exit $code, left: $(ls -A "$dir" | tr '\n' ' ')): $err"
launch "$home"
started "$dir" && ok "the run after a full disk gets whole textures" ||
  fail "the run after a full disk (exit $code): $err"

# Two launchers at once on a fresh home, many times over.
failures=0
for round in $(seq 40); do
  fresh
  (cd "$work/home" && HOME=$home "$prefix/games/tarvisk" 2>"$work/one") & first=$!
  (cd "$work/home" && HOME=$home "$prefix/games/tarvisk" 2>"$work/two") & second=$!
  wait $first || failures=$((failures + 1))
  wait $second || failures=$((failures + 1))
  [ "$(grep -c . "$dir/started" 2>/dev/null)" = 2 ] || failures=$((failures + 1))
done
[ $failures = 0 ] && ok "two launchers at once both start (40 times)" ||
  fail "two launchers at once: $failures failures in 40 pairs ($(cat "$work/one" "$work/two" | head -1))"
exit $status
