#!/usr/bin/env bash
# A's rollover from 2025 onto an existing 2026 held at one of its steps, and 2026's folder replaced there, as a
# hand or a sync tool would: the folder moved aside (fy2026.away) and the treasurer's copy of it as it was before
# the rollover put under fy2026. Held at (1) the first file the rollover makes in its working folder (.rollover-*,
# the new year being built), (2) the moving-in mark, (3) the first new file renamed into the year's folder, (4) the
# second write of the year's journal (its commit). The rollover then goes on; A starts twice (tornel); every listed
# year is checked (pwrdrv verify).
# Whole, at each hold: the folder under fy2026 byte for byte as put there once the rollover ended (nothing added,
# removed or changed by it); the folder moved aside as before the rollover or as after a whole one, never a mix,
# and no working folder of the rollover left in it; 2025 and 2026 open clean; a rollover reported done
# (ROLLOVER result=1) only with the folder moved aside rolled over and said so.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/injected.sh"
[ -f "$PAUSE" ] || die "no pause.so"
A=$W/home; Y=$A/fy2026
mkdir -p "$W/rt"; chmod 700 "$W/rt"
export KESTROVA_HOME=$A XDG_RUNTIME_DIR=$W/rt
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$Y" 2026 >/dev/null 2>&1; run "$DRV" mutate T3 >/dev/null 2>&1
run "$DRV" switch 2025 >/dev/null 2>&1
before=$(sum "$Y"/*.dat); [ "$(ndat "$Y")" -gt 0 ] || die "no 2026 to roll over onto"
cp -a "$A" "$W/home.start"
run "$DRV" rollover "$Y" 2026 >"$W/whole.out" 2>&1
after=$(sum "$Y"/*.dat)
[ "$before" != "$after" ] || die "the rollover changes nothing"
echo "2026 before: $before; after a whole rollover: $after"
bad=""; held=0
for hold in work mark moves commit; do
  skip=0
  case $hold in
    work) on="fy2026/.rollover-"; kind=openat ;;
    mark) on="moving-in"; kind=openat ;;
    moves) on="fy2026/acct426.dat"; kind=renameat ;;
    commit) on="fy2026/yearop426.jnl"; kind=openat; skip=1 ;;
  esac
  rm -rf "${A:?}" "${Y:?}.away" "$W/put" "$W"/go "$W"/go.reached "$W/r.ended"
  cp -a "$W/home.start" "$A"
  (env PAUSE_ON="$on" PAUSE_KIND="$kind" PAUSE_SKIP=$skip PAUSE_FILE="$W/go" LD_PRELOAD="$PAUSE" timeout 120 "$DRV" rollover "$Y" 2026 >"$W/r.out" 2>&1; touch "$W/r.ended") &
  rp=$!; echo "$rp" >>"$YF_PIDS"
  if ! waitfor "$W/go.reached" "$W/r.ended"; then
    touch "$W/go"; wait "$rp"; die "[$hold] the rollover never reached its hold ($on, $kind)"
  fi
  held=$((held + 1))
  mv "$Y" "$Y.away"; cp -a "$W/home.start/fy2026" "$Y"; cp -a "$Y" "$W/put"
  touch "$W/go"; wait "$rp"
  res=$(grep -a '^ROLLOVER' "$W/r.out" | tail -1)
  echo "[$hold] held and swapped; $res; the rollover said: $(grep -a '^BOX' "$W/r.out" | cut -c1-240 | tr '\n' '|')"
  if ! diff -r --no-dereference "$W/put" "$Y" >/dev/null 2>&1; then
    bad="$bad [$hold] the rollover changed the folder swapped in: $(diff -rq --no-dereference "$W/put" "$Y" 2>&1 | head -3 | tr '\n' ' ');"
  fi
  away=$(sum "$Y.away"/*.dat); left=$(ls -d "$Y.away"/.rollover-* 2>/dev/null | wc -l)
  state=mixed; [ "$away" = "$before" ] && state="as before"; [ "$away" = "$after" ] && state="as rolled over"
  echo "  the folder moved aside: $state; working folders left: $left; its journal: $(yearop_files "$Y.away" | xargs -r -n1 basename | tr '\n' ' ')"
  [ "$state" = mixed ] && bad="$bad [$hold] the folder moved aside is a mix;"
  [ "$left" = 0 ] || bad="$bad [$hold] a working folder left in the folder moved aside;"
  case $res in *result=1*) [ "$state" = "as rolled over" ] || bad="$bad [$hold] reported done, the folder moved aside $state;";; esac
  for i in 1 2; do timeout 60 "$T" 2>&1 | grep -a 'unanswered messagebox' | sed 's/.*headless host: //' | cut -c1-200 | sed "s/^/    start $i: /"; done
  if ! diff -r --no-dereference "$W/put" "$Y" >/dev/null 2>&1; then
    bad="$bad [$hold] the folder under fy2026 changed by the starts: $(diff -rq --no-dereference "$W/put" "$Y" 2>&1 | head -3 | tr '\n' ' ');"
  fi
  run "$DRV" verify >"$W/verify.out" 2>&1
  for year in 2025 2026; do
    [ -n "$(yearline "$W/verify.out" $year)" ] || die "verify gave no line for $year"
    echo "  $(yearline "$W/verify.out" $year)"
    clean_year "$W/verify.out" $year || bad="$bad [$hold] $year not clean: $(yearline "$W/verify.out" $year);"
  done
done
echo "holds reached: $held of 4"
[ -z "$bad" ] || lost "$bad"
whole
