#!/bin/sh
# headless: its own temporary save folder goes when it ends, even when the
# game wrote saves into it; a missing --dir is made and keeps the saves; a
# file given as --dir is refused.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }
run() { ASAN_OPTIONS=detect_leaks=0 "$tool" --game --quiet-layouts "$@" --seconds 1 >"$work/out" 2>&1; }

mkdir "$work/tmp"
TMPDIR="$work/tmp" run || fail "a plain run"
[ -z "$(ls -A "$work/tmp")" ] || fail "left behind in the temporary folder: $(ls -R "$work/tmp")"

run --dir "$work/new/saves" || fail "a run with a missing --dir"
[ -d "$work/new/saves" ] || fail "the missing --dir was not made"
[ -n "$(ls -A "$work/new/saves")" ] || fail "the game wrote no save into --dir"

touch "$work/file"
if run --dir "$work/file"; then fail "a file taken as the save folder"; fi
grep -q "not a folder" "$work/out" || fail "no reason given for refusing the file"
echo "ok"
