#!/bin/sh
# The memory a win-screen frame at rest fetches with its caches cold, as a
# window's frame finds them after its sleep: callgrind's cache model over
# BM_WinScreenAtRestFrameCold/64 (64 MB written between frames, more than the
# modelled caches hold), counted in the frames only. Prints, per frame, the
# cache lines read and written from memory and the lines of code fetched,
# in all and for the functions that fetch the most. Unlike a time, the
# counts do not depend on the machine's load. Not run by CI (a few minutes).
#
#   bench/cold_lines.sh [BENCH_BINARY] [FUNCTIONS]
#
# BENCH_BINARY defaults to build/release/bench/meadrun_bench, FUNCTIONS to 16.
# Needs valgrind (apt-get install -y valgrind).
set -eu
bench=${1:-build/release/bench/meadrun_bench}
top=${2:-16}
frames=600  # the bench's fixed run of frames
command -v valgrind >/dev/null || { echo "$0: valgrind is missing (apt-get install -y valgrind)" >&2; exit 2; }
[ -x "$bench" ] || { echo "$0: no bench binary at $bench" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM

# The last level modelled at 4 MB, so that the 64 MB between frames empties it
# in any case; a line it misses is one the frame waits for memory to give.
valgrind --tool=callgrind --cache-sim=yes --LL=4194304,16,64 --D1=49152,12,64 --I1=32768,8,64 \
    --toggle-collect='*WinScreenAtRest::frame*' --callgrind-out-file="$out/frames.out" \
    "$bench" --benchmark_filter='WinScreenAtRestFrameCold/64/' >"$out/log" 2>&1 ||
    { tail -20 "$out/log" >&2; exit 1; }

callgrind_annotate --show=DLmr,DLmw,ILmr,Ir --sort=DLmr,DLmw --show-percs=no "$out/frames.out" 2>/dev/null |
    awk -v frames="$frames" -v top="$top" '
    function n(v) { gsub(",", "", v); return v == "." ? 0 : v / frames }
    /PROGRAM TOTALS/ {
        printf "a frame: %d lines read and %d written from memory (%.0f KB), %d lines of code, %.2f M instructions\n",
               n($1), n($2), (n($1) + n($2)) * 64 / 1024, n($3), n($4) / 1e6
        printf "%8s %8s %6s  %s\n", "read", "written", "code", "function"
        next
    }
    /file:function/ { listing = 1; next }
    listing && NF >= 5 && shown < top {
        name = $0
        sub(/^ *[0-9,.]+ +[0-9,.]+ +[0-9,.]+ +[0-9,.]+ +/, "", name)
        sub(/^\?\?\?:/, "", name)
        sub(/ \[.*$/, "", name)
        printf "%8d %8d %6d  %s\n", n($1), n($2), n($3), substr(name, 1, 110)
        ++shown
    }'
