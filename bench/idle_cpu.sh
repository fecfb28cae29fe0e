#!/bin/sh
# Share of one core a program takes while its screen stands still, in a
# window on a virtual X display (Xvfb). Not run by CI.
#
#   bench/idle_cpu.sh [--settle S] [--measure S] -- COMMAND [ARG ...]
#
# The program is started, left alone for the settle time (start-up and
# opening animations), then its own user + system times (all threads, from
# /proc/PID/stat) are read at the start and end of the measured span.
# Examples, from a release build folder:
#   bench/idle_cpu.sh -- build/release/meadrun                        # the map (the splash gives way at once)
#   bench/idle_cpu.sh -- build/release/tools/playstage --stage 10     # a stage at rest
#   bench/idle_cpu.sh --settle 60 -- build/release/tools/playstage --stage 1 --win   # the win screen after hero mode
#   SDL_RENDER_DRIVER=software bench/idle_cpu.sh -- ...               # our rasteriser even with a GPU
# Needs Xvfb (apt-get install -y xvfb). Prints "idle cpu: N.N % of one core".
set -eu
settle=8
measure=10
while [ $# -gt 0 ]; do
    case "$1" in
        --settle) settle=$2; shift 2 ;;
        --measure) measure=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "usage: $0 [--settle S] [--measure S] -- COMMAND [ARG ...]" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--settle S] [--measure S] -- COMMAND [ARG ...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is missing (apt-get install -y xvfb)" >&2; exit 2; }

display=":$(( 200 + $$ % 500 ))"
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
sleep 1

DISPLAY="$display" "$@" >/dev/null 2>&1 &
app=$!
sleep "$settle"
ticks() {
    # utime and stime: fields 14 and 15, counted after the ")" closing the name.
    sed 's/^.*) //' "/proc/$app/stat" | awk '{ print $12 + $13 }'
}
[ -r "/proc/$app/stat" ] || { echo "$0: the program ended during the settle time" >&2; exit 1; }
start=$(ticks)
sleep "$measure"
[ -r "/proc/$app/stat" ] || { echo "$0: the program ended during the measured span" >&2; exit 1; }
end=$(ticks)
hz=$(getconf CLK_TCK)
awk -v s="$start" -v e="$end" -v hz="$hz" -v m="$measure" \
    'BEGIN { printf "idle cpu: %.1f %% of one core\n", 100 * (e - s) / hz / m }'
