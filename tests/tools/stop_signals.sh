#!/bin/sh
# A headless tool stopped by SIGTERM, SIGINT or SIGHUP removes its temporary
# save folder as a normal exit does, and still ends by the signal.
# Usage: stop_signals.sh TOOL ARGS... (a run that lasts until it is stopped)
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" 2>/dev/null; exit 1; }

for sig in TERM INT HUP; do
  mkdir "$work/tmp"
  # A job started with & ignores SIGINT unless told otherwise; a terminal's
  # Ctrl-C reaches a tool that does not.
  TMPDIR="$work/tmp" ASAN_OPTIONS=detect_leaks=0 env --default-signal=INT,HUP,TERM "$@" >"$work/out" 2>&1 &
  pid=$!
  tries=0
  until [ -n "$(ls -A "$work/tmp")" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || { kill -KILL "$pid"; fail "SIG$sig: no save folder after 30 s"; }
    sleep 0.1
  done
  sleep 1  # well into its frames
  kill -"$sig" "$pid"
  wait "$pid"
  status=$?
  [ -z "$(ls -A "$work/tmp")" ] || fail "SIG$sig left behind: $(ls "$work/tmp")"
  [ "$status" -gt 128 ] || fail "SIG$sig: the run ended with status $status, not by the signal"
  rm -rf "$work/tmp"
done
echo "ok"
