#!/usr/bin/env bash
# A's restore of 2026 (from a set made before three postings) held at one of its steps, and 2026's folder
# replaced there, as a hand or a sync tool would: the folder moved aside (fy2026.away) and the treasurer's older
# copy of it (as it was before the restore) put under fy2026. Held at (1) the first file the restore makes in its
# working folder (.restore-*: before its commit), (2) the open of the year's journal that commits it, (3) the
# first restored file renamed into the year's folder (after the commit). The restore then goes on; A starts twice
# (tornel); every listed year is checked (pwrdrv verify).
# Whole, at each hold: the folder under fy2026 byte for byte as put there once the restore ended (nothing added,
# removed or changed by it), and after the starts as put there or, nothing lost, holding the restore carried out
# from a journal it was given; never told "has been restored into <fy2026>."; the folder moved aside as before the
# restore or as after a whole one, never a mix, and no working folder of the restore left in it once it told
# it ended; 2026 opens clean.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/injected.sh"
[ -f "$PAUSE" ] || die "no pause.so"
A=$W/home; Y=$A/fy2026
mkdir -p "$W/rt"; chmod 700 "$W/rt"
export KESTROVA_HOME=$A XDG_RUNTIME_DIR=$W/rt
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$Y" 2026 >/dev/null 2>&1
run "$DRV" backup "$W/bk26" >/dev/null 2>&1
for _ in 1 2 3; do run "$DRV" post >/dev/null 2>&1; done
before=$(sum "$Y"/*.dat); cp -a "$A" "$W/home.start"
run "$DRV" restore "$W/bk26" 2026 0 >"$W/whole.out" 2>&1
after=$(sum "$Y"/*.dat)
[ "$before" != "$after" ] || die "the restore changes nothing"
echo "2026 before: $before; after a whole restore: $after"
bad=""; held=0
for hold in work commit moves; do
  case $hold in
    work) on="fy2026/.restore-"; kind=openat ;;
    commit) on="fy2026/yearop426.jnl"; kind=openat ;;
    moves) on="fy2026/acct426.dat"; kind=renameat ;;
  esac
  rm -rf "${A:?}" "${Y:?}.away" "$W/put" "$W"/go "$W"/go.reached "$W/r.ended"
  cp -a "$W/home.start" "$A"
  (env PAUSE_ON="$on" PAUSE_KIND="$kind" PAUSE_FILE="$W/go" LD_PRELOAD="$PAUSE" timeout 120 "$DRV" restore "$W/bk26" 2026 0 >"$W/r.out" 2>&1; touch "$W/r.ended") &
  rp=$!; echo "$rp" >>"$YF_PIDS"
  if ! waitfor "$W/go.reached" "$W/r.ended"; then
    touch "$W/go"; wait "$rp"; die "[$hold] the restore never reached its hold ($on, $kind)"
  fi
  held=$((held + 1))
  mv "$Y" "$Y.away"; cp -a "$W/home.start/fy2026" "$Y"; cp -a "$Y" "$W/put"
  touch "$W/go"; wait "$rp"
  told=$(grep -a '^BOX' "$W/r.out" | cut -c1-260 | tr '\n' '|')
  echo "[$hold] held and swapped; the restore said: $told"
  if grep -aq "has been restored into $Y\\." "$W/r.out"; then bad="$bad [$hold] told restored into the folder swapped in;"; fi
  if ! diff -r --no-dereference "$W/put" "$Y" >/dev/null 2>&1; then
    bad="$bad [$hold] the restore changed the folder swapped in: $(diff -rq --no-dereference "$W/put" "$Y" 2>&1 | head -3 | tr '\n' ' ');"
  fi
  away=$(sum "$Y.away"/*.dat); left=$(ls -d "$Y.away"/.restore-* 2>/dev/null | wc -l)
  state=mixed; [ "$away" = "$before" ] && state="as before"; [ "$away" = "$after" ] && state="as restored"
  echo "  the folder moved aside: $state; working folders left: $left; its journal: $(yearop_files "$Y.away" | xargs -r -n1 basename | tr '\n' ' ')"
  [ "$state" = mixed ] && bad="$bad [$hold] the folder moved aside is a mix;"
  if [ "$left" != 0 ] && ! grep -aq "not finished\|finished at the next start" "$W/r.out"; then
    bad="$bad [$hold] a working folder left in the folder moved aside, the restore told ended;"
  fi
  for i in 1 2; do timeout 60 "$T" 2>&1 | grep -a 'unanswered messagebox' | sed 's/.*headless host: //' | cut -c1-200 | sed "s/^/    start $i: /"; done
  now=$(sum "$Y"/*.dat)
  if ! diff -r --no-dereference "$W/put" "$Y" >/dev/null 2>&1; then
    nowstate=mixed; [ "$now" = "$before" ] && nowstate="as before"; [ "$now" = "$after" ] && nowstate="as restored"
    echo "  the folder under fy2026 after the starts: $nowstate ($(diff -rq --no-dereference "$W/put" "$Y" 2>&1 | head -3 | tr '\n' ' '))"
    [ "$nowstate" = mixed ] && bad="$bad [$hold] the folder under fy2026 a mix after the starts;"
  fi
  run "$DRV" verify >"$W/verify.out" 2>&1
  [ -n "$(yearline "$W/verify.out" 2026)" ] || die "verify gave no line for 2026"
  echo "  $(yearline "$W/verify.out" 2026)"
  clean_year "$W/verify.out" 2026 || bad="$bad [$hold] 2026 not clean: $(yearline "$W/verify.out" 2026);"
done
echo "holds reached: $held of 3"
[ -z "$bad" ] || lost "$bad"
whole
