#!/bin/sh
# One game per save folder: while a run holds a --dir, a second headless or
# playstage run on it is refused with a reason and a non-zero status and
# writes nothing; killing the first run frees the folder.
set -u
headless="$1"
playstage="$2"
work=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill -9 "$holder" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }
export ASAN_OPTIONS=detect_leaks=0
saves="$work/saves"
snapshot() { (cd "$saves" && ls -l --time-style=full-iso && md5sum ./*) 2>&1; }

"$headless" --game --quiet-layouts --dir "$saves" --seconds 1 >"$work/out" 2>&1 || fail "a first run"

# The splash alone writes no save; it holds the folder until it is killed.
"$headless" --dir "$saves" --dt 1 --seconds 100000000 >/dev/null 2>&1 &
holder=$!
# Watched in the system's lock table: trying the lock would race the holder.
inode=$(stat -c %i "$saves/meadrun.lock")
tries=0
until grep -q "FLOCK .* $holder [0-9a-f]*:[0-9a-f]*:$inode " /proc/locks; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || fail "the holding run never took the folder"
    sleep 0.05
done
before=$(snapshot)

if "$headless" --game --quiet-layouts --dir "$saves" --seconds 1 >"$work/out" 2>&1; then fail "headless ran on a folder in use"; fi
grep -q "in use by another copy" "$work/out" || fail "headless gave no reason"
if "$playstage" --stage 1 --headless --dir "$saves" --seconds 0.2 >"$work/out" 2>&1; then fail "playstage ran on a folder in use"; fi
grep -q "in use by another copy" "$work/out" || fail "playstage gave no reason"
[ "$(snapshot)" = "$before" ] || fail "a refused run changed the folder"

kill -9 "$holder"
wait "$holder" 2>/dev/null
holder=
"$headless" --game --quiet-layouts --dir "$saves" --seconds 1 >"$work/out" 2>&1 || fail "the folder stayed locked after its holder was killed"
echo "ok"
