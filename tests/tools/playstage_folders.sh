#!/bin/sh
# playstage: its own temporary save folder goes when it ends, a missing
# --dir is made, a file given as --dir is refused, and the texts follow the
# system language as the game's start-up takes it.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }
run() { ASAN_OPTIONS=detect_leaks=0 "$tool" --stage 1 --headless "$@" --seconds 0.2 >"$work/out" 2>&1; }

mkdir "$work/tmp"
TMPDIR="$work/tmp" LC_ALL=C LANGUAGE= run || fail "a plain run"
[ -z "$(ls -A "$work/tmp")" ] || fail "left behind in the temporary folder: $(ls "$work/tmp")"

run --dir "$work/new/saves" || fail "a run with a missing --dir"
[ -d "$work/new/saves" ] || fail "the missing --dir was not made"

touch "$work/file"
if run --dir "$work/file"; then fail "a file taken as the save folder"; fi
grep -q "not a folder" "$work/out" || fail "no reason given for refusing the file"

LANGUAGE=fr LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 run || fail "a run in French"
grep -q "Localizable_fr" "$work/out" || fail "the French system language was not taken"
run --language 4 || fail "a run with --language"
grep -q "Localizable_ge" "$work/out" || fail "--language 4 did not pick German"
echo "ok"
