#!/usr/bin/env bash
# A posting held at its commit's flush (synchold.so on post426.jnl's first flush): after its last look at the
# year's folder, before its commit mark is on the disk. Meanwhile 2026's folder (on a tmpfs of its own) is replaced
# by a copy of itself (mv, cp -a), or moved to another drive (cp -a onto another tmpfs, the folder removed); A goes
# on. The posting is made at its commit, where it lies.
# Whole: a posting reported done (POST result=1) is never told done alone: its box says where it lies (fy2026.old
# for the copy; for the move, that the folder it was made in was taken off the disk), that the folder listed is
# another now, and how to list the folder that holds it (File > Restore); fy2026.old holds the posting; the copy
# under the name opens clean, or, where it was taken with the committed journal, finishes the posting and says so.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
HOLD=$W/synchold.so
gcc -O2 -shared -fPIC -o "$HOLD" "$YFD/tools/synchold.c" -ldl >"$W/hold.log" 2>&1 || die "synchold.so does not build"
verdicts=""
for way in copy drive; do
  A=$W/$way/home; D=$W/$way/disk; E=$W/$way/other; export KESTROVA_HOME=$A
  mkdir -p "$A"; mount_tmpfs "$D" 32m; mount_tmpfs "$E" 32m
  run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
  run "$DRV" rollover "$D/fy2026" 2026 >/dev/null 2>&1
  [ -f "$D/fy2026/trans426.dat" ] || die "no $D/fy2026/trans426.dat after the rollover"
  nst0=$(grep -ao 'Stop test' "$D"/fy2026/trans426.dat | wc -l)
  (timeout 120 env SYNC_ON=post426.jnl SYNC_N=1 SYNC_FILE="$W/$way/go" LD_PRELOAD="$HOLD" "$DRV" post \
    >"$W/$way/a.out" 2>&1; touch "$W/$way/a.ended") &
  ap=$!; echo "$ap" >>"$YF_PIDS"
  waitfor "$W/$way/go.reached" "$W/$way/a.ended" || { touch "$W/$way/go"; die "[$way] the posting never flushed its journal"; }
  case $way in
    copy) mv "$D/fy2026" "$D/fy2026.old"; cp -a "$D/fy2026.old" "$D/fy2026"; lies=$D/fy2026.old ;;
    drive) cp -a "$D/fy2026" "$E/fy2026"; rm -rf "$D/fy2026"; lies= ;;
  esac
  touch "$W/$way/go"; wait "$ap"
  echo "[$way] held at the commit's flush, the folder gone; A: $(grep -aE 'result=|^BOX' "$W/$way/a.out" | cut -c1-400 | tr '\n' '|')"
  grep -aq '^POST result=1' "$W/$way/a.out" || { echo "  (the posting was not made)"; continue; }
  box=$(grep -a '^BOX' "$W/$way/a.out" | tr '\n' ' ')
  [ -n "$box" ] || { verdicts="$verdicts [$way: the posting told done alone]"; continue; }
  echo "$box" | grep -aqF 'File > Restore' || verdicts="$verdicts [$way: no way named to the books that hold it]"
  echo "$box" | grep -aqF "$D/fy2026, where fiscal year 2026 is listed," ||
    verdicts="$verdicts [$way: the folder listed not named]"
  if [ -n "$lies" ]; then
    echo "$box" | grep -aqF "lies in $lies now" || verdicts="$verdicts [$way: where the posting lies not told]"
    n=$(grep -ao 'Stop test' "$lies"/trans426.dat | wc -l)
    echo "  $lies: 'Stop test' $n (before $nst0)"
    [ "$n" -gt "$nst0" ] || verdicts="$verdicts [$way: the posting reported done is not in $lies]"
    run "$DRV" verify >"$W/$way/verify.out" 2>&1
    echo "  the copy under the name: $(yearline "$W/$way/verify.out" 2026)"
    # The copy was taken after the journal was written, before its flush: it may hold the committed journal,
    # and then its open finishes the posting from it and says so. Either way the copy opens whole.
    m=$(grep -ao 'Stop test' "$D"/fy2026/trans426.dat | wc -l)
    if clean_year "$W/$way/verify.out" 2026; then :
    elif [ "$(yearline "$W/$way/verify.out" 2026 | cut -d' ' -f3-)" = "open=1 openboxes=1 integrity=1 integrityboxes=0" ] &&
      grep -aq '^BOX Information | A change of the books .* has been finished from its journal, and the books hold it whole: .*"Stop test"' \
        "$W/$way/verify.out" && [ "$m" -gt "$nst0" ]; then
      echo "  the copy held the committed journal: its open finished the posting (now $m)"
    else
      verdicts="$verdicts [$way: the copy not whole: $(yearline "$W/$way/verify.out" 2026)]"
    fi
  else
    echo "$box" | grep -aqF 'taken off the disk' || verdicts="$verdicts [$way: the folder taken off the disk not told]"
  fi
done
[ -z "$verdicts" ] || lost "$verdicts"
whole
