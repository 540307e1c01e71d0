#!/usr/bin/env bash
# scripts/run and scripts/prepare-folder as a user meets them: a data file
# named relative to the folder the user stands in is opened, and the program
# is installed in the program folder, where the desktop entry runs it.
set -euo pipefail
repo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the repository's scripts/run beside steps that do nothing, and a
# program that says what it was given.
mkdir -p "$work/repo/scripts" "$work/repo/build" "$work/user/sub" "$work/folder"
cp "$repo/scripts/run" "$work/repo/scripts/"
for step in install-deps build; do printf '#!/bin/sh\nexit 0\n' >"$work/repo/scripts/$step"; done
printf '#!/bin/sh\necho "$TANVO_DIR"\n' >"$work/repo/scripts/prepare-folder"
printf '#!/bin/sh\nfor a; do if [ -f "$a" ]; then echo "found $a"; else echo "missing $a"; fi; done\n' \
  >"$work/repo/build/tanvo4_6"
chmod +x "$work/repo/scripts/"* "$work/repo/build/tanvo4_6"
echo data >"$work/user/sub/saved.tnv"

out=$(cd "$work/user" && TANVO_DIR="$work/folder" "$work/repo/scripts/run" sub/saved.tnv)
[ "$out" = "found $work/user/sub/saved.tnv" ] || fail "relative FILE: $out"
out=$(cd "$work/user/sub" && TANVO_DIR="$work/folder" "$work/repo/scripts/run" "$work/user/sub/saved.tnv")
[ "$out" = "found $work/user/sub/saved.tnv" ] || fail "absolute FILE: $out"
echo example >"$work/folder/example.tnv"
out=$(cd "$work/user" && TANVO_DIR="$work/folder" "$work/repo/scripts/run")
[ "$out" = "found $work/folder/example.tnv" ] || fail "no FILE: $out"

# The real prepare-folder installs the build's program in the program folder
# and keeps it current when the build changes.
TANVO_DIR="$work/folder" "$repo/scripts/prepare-folder" "$work/repo/build" >/dev/null
[ -x "$work/folder/tanvo4_6" ] || fail "program not installed"
cmp -s "$work/folder/tanvo4_6" "$work/repo/build/tanvo4_6" || fail "installed program differs"
printf '#!/bin/sh\necho rebuilt\n' >"$work/repo/build/tanvo4_6"
TANVO_DIR="$work/folder" "$repo/scripts/prepare-folder" "$work/repo/build" >/dev/null
[ "$("$work/folder/tanvo4_6")" = rebuilt ] || fail "installed program not kept current"
echo ok
