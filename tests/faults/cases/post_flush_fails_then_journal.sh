#!/usr/bin/env bash
# A posting of 2026 (pwrdrv post, the year's second: its journal is there) whose flushes fail (EIO, synchold.so), in
# three ways: its first record file's flush, after its journal's commit; its journal's flush (the commit's own),
# the blanked header's flush after it passing; its journal's flush and both flushes of the void after it (the
# header blanked, the journal cut). Then the next start (verify).
# Whole: after the commit the posting is reported done and its box says it is written into the files as soon as the
# disk takes it, or at the next open, which writes it once and names it (as finished from its journal where the
# files lacked some of it, or as whole in the files already where they held it as read: a record whose flush failed
# may still be read back whole); the commit's flush failing, the box says "undone" only when the void reached the
# disk, and otherwise that the change is written whole at the next open if the journal reached the disk whole; the
# next start agrees with every box; 2026 is clean after it.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
SH=$W/synchold.so
gcc -O2 -shared -fPIC -o "$SH" "$(dirname "$0")/../tools/synchold.c" -ldl 2>"$W/sh.log" || die "synchold.so does not build"
verdicts=""
# way: the flushes that fail, counted over the year's files ("426." is in every record file's name and the
# journal's, not in the folder's): the journal's is the first, then each record file's once.
for way in record:2 journal:1 voids:1,2,3; do
  name=${way%%:*} failing=${way#*:}
  D=$W/$name; A=$D/home; export KESTROVA_HOME=$A
  mkdir -p "$D"
  run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
  run "$DRV" rollover "$D/fy2026" 2026 >/dev/null 2>&1
  [ -f "$D/fy2026/trans426.dat" ] || die "no $D/fy2026/trans426.dat after the rollover"
  run "$DRV" post >"$D/first.out" 2>&1
  grep -aq '^POST result=1' "$D/first.out" || die "[$name] the first posting was not made"
  nst0=$(grep -ao 'Stop test' "$D/fy2026/trans426.dat" | wc -l)
  run env SYNC_ON=426. SYNC_N="$failing" SYNC_ERRNO=EIO SYNC_LOG="$D/fail.log" LD_PRELOAD="$SH" \
    "$DRV" post >"$D/fail.out" 2>&1
  fails=$(grep -ac '^FAIL' "$D/fail.log")
  [ "$fails" -ge 1 ] || die "[$name] no flush failed"
  echo "[$name] the posting: $(grep -aE 'result=|^BOX' "$D/fail.out" | cut -c1-300 | tr '\n' '|')"
  echo "  flushes failed: $fails of $(grep -acvE '^(FAIL|HELD)' "$D/fail.log")"
  boxes=$(grep -a '^BOX' "$D/fail.out")
  said=none
  echo "$boxes" | grep -aq 'It is written into them as soon as the disk takes it' && said=saved
  echo "$boxes" | grep -aq 'it has been undone' && said=undone
  echo "$boxes" | grep -aq 'written whole from it if the journal reached the disk whole' && said=maybe
  done=0; grep -aq '^POST result=1' "$D/fail.out" && done=1
  case $name in
    record) [ "$said" = saved ] && [ "$done" = 1 ] || verdicts="$verdicts [$name: not told saved and written at the next open ($said, done $done)]" ;;
    journal) [ "$said" = undone ] && [ "$done" = 0 ] || verdicts="$verdicts [$name: not told undone ($said, done $done)]" ;;
    voids) [ "$said" = maybe ] && [ "$done" = 0 ] || verdicts="$verdicts [$name: not told what the next open finds ($said, done $done)]" ;;
  esac
  run "$DRV" verify >"$D/verify.out" 2>&1
  nst=$(grep -ao 'Stop test' "$D/fy2026/trans426.dat" | wc -l)
  named=0
  grep -a '^BOX' "$D/verify.out" |
    grep -aqE "(finished from its journal, and the books hold it whole|was whole in the books' files already; .*the books hold the change): .*\"Stop test\"" &&
    named=1
  echo "  the next start: 'Stop test' $nst (before $nst0), the change named $named; $(yearline "$D/verify.out" 2026)"
  case $said in
    saved) [ "$nst" = $((nst0 + 1)) ] && [ "$named" = 1 ] || verdicts="$verdicts [$name: told saved, the next start did not write it once and say so]" ;;
    undone) [ "$nst" = "$nst0" ] || verdicts="$verdicts [$name: told undone, in the books after the next start]" ;;
    maybe) { [ "$nst" = "$nst0" ] && [ "$named" = 0 ]; } || { [ "$nst" = $((nst0 + 1)) ] && [ "$named" = 1 ]; } ||
      verdicts="$verdicts [$name: the next start's words and books disagree]" ;;
  esac
  run "$DRV" verify >"$D/verify2.out" 2>&1
  clean_year "$D/verify2.out" 2026 || verdicts="$verdicts [$name: 2026 not clean: $(yearline "$D/verify2.out" 2026)]"
done
[ -z "$verdicts" ] || lost "$verdicts"
whole
