#!/usr/bin/env bash
# The launcher of a program without a display (scripts/xrun): the kill
# command it prints, and Ctrl+C, end the program and its X server alike.
#   xrun_stop.sh <path of scripts/xrun>
set -uo pipefail
xrun="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
set -m  # the launcher runs in its own group, as in a terminal
failed=0
for signal in TERM INT; do
  # A file of each launcher's own: the shell truncates a file it shares
  # only once the job has started, and on a loaded machine the look below
  # could read the kill command the first launcher printed there.
  out="$work/out-$signal"
  env -u DISPLAY -u WAYLAND_DISPLAY bash "$xrun" sleep 300 >"$out" 2>&1 &
  launcher=$!
  pid=""
  for _ in $(seq 100); do
    pid="$(sed -n 's/.*run: kill \([0-9]*\).*/\1/p' "$out")"
    [ -n "$pid" ] && break
    sleep 0.1
  done
  if [ -z "$pid" ]; then
    echo "no kill command printed:"; cat "$out"
    kill "$launcher" 2>/dev/null
    exit 1
  fi
  sleep 0.5
  children="$(ps -o pid= --ppid "$pid" | tr '\n' ' ')"
  if [ "$(echo $children | wc -w)" -lt 2 ]; then
    echo "expected the server and the program under $pid, found: $children"
    failed=1
  fi
  kill "-$signal" "$pid"
  sleep 1
  for child in $children; do
    if kill -0 "$child" 2>/dev/null; then
      echo "SIG$signal: $(ps -o cmd= -p "$child") is still running"
      kill "$child" 2>/dev/null
      failed=1
    fi
  done
  wait "$launcher" 2>/dev/null
done
exit "$failed"
