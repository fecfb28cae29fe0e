#!/bin/sh
# The tools refuse a bad command line with status 2 and the reason, before
# they start anything: a number that is not whole where a seed, a stage or
# a count is asked for (read as a float it ran another seed or stage), one
# out of range, a missing value, an unknown option or name.
# Usage: bad_command_lines.sh HEADLESS PLAYSTAGE RANDOMPLAY KILLSAVES LEVELBOT FRAMEREPORT
set -u
headless="$1" playstage="$2" randomplay="$3" killsaves="$4" levelbot="$5" framereport="$6"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failed=0
refused() {
    reason="$1"
    shift
    ASAN_OPTIONS=detect_leaks=0 "$@" >"$out" 2>&1
    status=$?
    if [ "$status" -ne 2 ] || ! grep -qF -- "$reason" "$out"; then
        echo "FAIL: $* ended with status $status, wanted 2 and \"$reason\":"
        head -3 "$out"
        failed=1
    fi
}
refused "--seed takes a whole number" "$headless" --seed 16777217.5
refused "--seed takes a whole number" "$headless" --seed -1
refused "--steps needs a value" "$headless" --steps
refused "bad number in --seconds" "$headless" --seconds inf
refused "--dt must be in (0, 1]" "$headless" --dt 0
refused "--stage takes a whole number from 1 to 160, not 1.5" "$playstage" --stage 1.5 --headless
refused "--stage takes a whole number from 1 to 160, not 161" "$playstage" --stage 161 --headless
refused "commands need --headless" "$playstage" --seconds 1
refused "--minutes must be above 0" "$randomplay" --minutes 0
refused "--inputs takes a whole number from 1" "$randomplay" --inputs 1e3
refused "no action \"win\"" "$killsaves" --action win
refused "--kills takes a whole number" "$killsaves" --kills many
refused "no such stages: 0-3" "$levelbot" --stages 0-3
refused "--threads takes a whole number from 1" "$levelbot" --threads 0
refused "unknown option --bogus" "$levelbot" --bogus
refused "--seed takes a whole number" "$framereport" --seed 1.5
refused "bad number for --over" "$framereport" --over soon
refused "unknown option --bogus" "$framereport" --bogus
[ "$failed" -eq 0 ] && echo "ok"
exit "$failed"
