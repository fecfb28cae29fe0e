#!/bin/sh
# A headless tool stopped by SIGTERM, SIGINT or SIGHUP removes its temporary
# save folder as a normal exit does, and still ends by the signal.
# Usage: stop_signals.sh READY TOOL ARGS...
# READY is text the tool prints once its run is under way; the run must then
# have far more work left than the moment the signal takes to arrive.
set -u
ready=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$out" 2>/dev/null; exit 1; }

for sig in TERM INT HUP; do
  mkdir "$work/tmp"
  # A file of its own each time: the job may open it after the wait below begins.
  out="$work/out-$sig"
  # A job started with & ignores SIGINT unless told otherwise; a terminal's
  # Ctrl-C reaches a tool that does not.
  TMPDIR="$work/tmp" ASAN_OPTIONS=detect_leaks=0 env --default-signal=INT,HUP,TERM "$@" >"$out" 2>&1 &
  pid=$!
  # Polled for at most a minute: the wait ends on the line, not on a time.
  tries=0
  until grep -qF "$ready" "$out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "SIG$sig: the run ended with status $? before printing \"$ready\""; }
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || { kill -KILL "$pid"; fail "SIG$sig: no \"$ready\" after 60 s"; }
    sleep 0.1
  done
  ended="the run ended before the signal (give it more work)"
  kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "SIG$sig: $ended, with status $?"; }
  [ -n "$(ls -A "$work/tmp")" ] || { kill -KILL "$pid"; fail "SIG$sig: no save folder once the run was under way"; }
  kill -"$sig" "$pid" 2>/dev/null || { wait "$pid"; fail "SIG$sig: $ended, with status $?"; }
  wait "$pid"
  status=$?
  [ -z "$(ls -A "$work/tmp")" ] || fail "SIG$sig left behind: $(ls "$work/tmp")"
  [ "$status" -gt 128 ] || fail "SIG$sig: the run ended with status $status, not by the signal"
  rm -rf "$work/tmp"
done
echo "ok"
