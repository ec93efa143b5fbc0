# shellcheck shell=bash
# Sourced after ../common.sh by this tree's cases, and by every shared case through scripts/faults (which adds it
# to its copy of the runner's common.sh): a case whose failure was not injected tested nothing, so it says
# "not run" (die), never "whole".
#
# injected: how many failures the read and look shims injected so far in this case (readfail.so, lookfail.so,
# lookfail2.so and this tree's tools/lookfail.c each append a line to $READFAIL_LOG, which the runner gives
# every case; 0 without one).
injected() {
  if [ -n "${READFAIL_LOG:-}" ] && [ -f "$READFAIL_LOG" ]; then wc -l <"$READFAIL_LOG"; else echo 0; fi
}
# injected_since N WHAT: "not run" unless a failure was injected since `injected` answered N.
injected_since() {
  [ "$(injected)" -gt "$1" ] || die "no failure injected: $2"
}
# whole, for every case: "not run" when the case preloads a read or look shim (a case that only names one, or
# makes its fault otherwise, is not asked) and none of them injected a failure, or counts the calls it holds a program at (pause.so's PAUSE_COUNT) and no count file it made names
# one; else the verdict "whole".
whole() {
  local code
  code=$(grep -v '^[[:space:]]*#' "$0" 2>/dev/null)  # the case's own script, its comments aside
  # A shim preloaded, not only named: LD_PRELOAD="...$RF..." or naming readfail/lookfail.
  if grep -qE 'LD_PRELOAD=("[^"]*|[^[:space:]]*)(\$\{?(RF|LF)[A-Za-z0-9_]*|readfail|lookfail)' <<<"$code" &&
    [ "$(injected)" = 0 ]; then
    die "its read or look shim injected no failure (nothing in READFAIL_LOG)"
  fi
  if grep -q 'PAUSE_COUNT' <<<"$code" &&
    [ -z "$(find "$W" -maxdepth 1 -type f -name '*count' -size +0c 2>/dev/null | head -1)" ]; then
    die "pause.so counted no call (every PAUSE_COUNT file empty)"
  fi
  echo "case $YF_CASE: whole"
  exit 0
}
