#!/usr/bin/env bash
# A posting held between its look at the year's folder and its journal's first write: A (pwrdrv post, the year's
# first posting, so that it makes the journal) is held (pause.so) at the open that makes post426.jnl in 2026's
# folder, after the posting looked at the folder; 2026's folder (on a tmpfs of its own) is then moved away, replaced
# by a copy of itself (mv, cp -a), or its disk unmounted (umount -l); A goes on. Then the folder is put back where it
# can be (moved), and A starts and verifies.
# Whole: the posting is refused (never POST result=1) and told that the folder is not there or not the one opened;
# nothing of it is written anywhere: the folder A opened (wherever it lies now) holds its record files as before and
# no journal carrying it, the copy under the name is as it was copied; 2026 opens clean in the end, without it.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
[ -f "$PAUSE" ] || die "no pause.so built into YF_BIN"
verdicts=""
for way in moved copy unmounted; do
  A=$W/$way/home; D=$W/$way/disk; export KESTROVA_HOME=$A
  mkdir -p "$A"; mount_tmpfs "$D" 32m
  run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
  run "$DRV" rollover "$D/fy2026" 2026 >/dev/null 2>&1
  [ -f "$D/fy2026/trans426.dat" ] || die "no $D/fy2026/trans426.dat after the rollover"
  [ -e "$D/fy2026/post426.jnl" ] && die "a journal in fy2026 before the posting"
  # A process of the case's own keeps the disk reachable once it is unmounted (its working folder).
  (cd "$D" && exec sleep 600) &
  keeper=$!; echo "$keeper" >>"$YF_PIDS"
  before=$(sum "$D"/fy2026/*.dat); nst0=$(grep -ao 'Stop test' "$D"/fy2026/trans426.dat | wc -l)
  (timeout 120 env PAUSE_ON=post426.jnl PAUSE_KIND=openat PAUSE_FILE="$W/$way/go" LD_PRELOAD="$PAUSE" "$DRV" post \
    >"$W/$way/a.out" 2>&1; touch "$W/$way/a.ended") &
  ap=$!; echo "$ap" >>"$YF_PIDS"
  waitfor "$W/$way/go.reached" "$W/$way/a.ended" || { touch "$W/$way/go"; die "[$way] the posting never made its journal"; }
  case $way in
    moved) mv "$D/fy2026" "$D/fy2026.away"; opened=$D/fy2026.away ;;
    copy) mv "$D/fy2026" "$D/fy2026.old"; cp -a "$D/fy2026.old" "$D/fy2026"; opened=$D/fy2026.old ;;
    unmounted) umount -l "$D" || die "cannot unmount $D"; opened=/proc/$keeper/cwd/fy2026 ;;
  esac
  copied=$(sum "$D"/fy2026/* 2>/dev/null)
  touch "$W/$way/go"; wait "$ap"
  echo "[$way] held at the journal's open, the folder gone; A: $(grep -aE 'result=|error=|^BOX' "$W/$way/a.out" | cut -c1-230 | tr '\n' '|')"
  journal=$(cat "$opened/post426.jnl" 2>/dev/null | wc -c)
  echo "  the folder A opened ($opened): record files $([ "$(sum "$opened"/*.dat)" = "$before" ] && echo "as before" || echo CHANGED), journal $([ -e "$opened/post426.jnl" ] && echo "$journal bytes" || echo "none"); under the name: $([ "$(sum "$D"/fy2026/* 2>/dev/null)" = "$copied" ] && echo "as at the hold" || echo CHANGED)"
  grep -aq '^POST result=1' "$W/$way/a.out" && verdicts="$verdicts [$way: the posting reported done]"
  grep -a '^BOX' "$W/$way/a.out" | grep -aqE 'is not there|is not the one the year was opened from' ||
    verdicts="$verdicts [$way: the refusal not told]"
  [ "$(sum "$opened"/*.dat)" = "$before" ] || verdicts="$verdicts [$way: written into the folder A opened]"
  [ "$journal" = 0 ] || verdicts="$verdicts [$way: a journal of $journal bytes left in the folder A opened]"
  [ "$(sum "$D"/fy2026/* 2>/dev/null)" = "$copied" ] || verdicts="$verdicts [$way: written under the folder's name]"
  kill "$keeper" 2>/dev/null
  if [ "$way" = moved ]; then
    mv "$D/fy2026.away" "$D/fy2026"
    run "$DRV" verify >"$W/$way/verify.out" 2>&1
    nst=$(grep -ao 'Stop test' "$D"/fy2026/trans426.dat | wc -l)
    echo "  put back: 'Stop test' $nst (before $nst0); $(yearline "$W/$way/verify.out" 2026)"
    [ "$nst" = "$nst0" ] || grep -aq '^POST result=1' "$W/$way/a.out" ||
      verdicts="$verdicts [$way: the refused posting is in the books]"
    clean_year "$W/$way/verify.out" 2026 || verdicts="$verdicts [$way: 2026 not clean: $(yearline "$W/$way/verify.out" 2026)]"
  fi
done
[ -z "$verdicts" ] || lost "$verdicts"
whole
