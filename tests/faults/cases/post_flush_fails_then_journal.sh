#!/usr/bin/env bash
# A posting whose first record flush fails (EIO, synchold.so), and then every flush of its journal after the undo
# (its header written over, its cut): the records are put back and flushed, but the journal cannot be voided for
# good on the disk. A (pwrdrv post, 2026's second posting: its journal is there) is then started again (verify).
# Whole: the posting is never reported done; its box says what the journal holds (the change kept and written whole
# at the next open, or undone); after the next start the books hold the posting exactly when the box said it is
# written then, and 2026 is clean.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
SH=$W/synchold.so
gcc -O2 -shared -fPIC -o "$SH" "$(dirname "$0")/../tools/synchold.c" -ldl 2>"$W/sh.log" || die "synchold.so does not build"
A=$W/home; export KESTROVA_HOME=$A
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$W/fy2026" 2026 >/dev/null 2>&1
[ -f "$W/fy2026/trans426.dat" ] || die "no $W/fy2026/trans426.dat after the rollover"
run "$DRV" post >"$W/first.out" 2>&1
grep -aq '^POST result=1' "$W/first.out" || die "the first posting was not made"
# The flushes of a whole posting of the year's files ("426." is in every record file's name and the journal's, not
# in the folder's): the journal's, then each record file's once.
run env SYNC_ON=426. SYNC_N=0 SYNC_LOG="$W/whole.log" LD_PRELOAD="$SH" "$DRV" post >"$W/whole.out" 2>&1
grep -aq '^POST result=1' "$W/whole.out" || die "the logged posting was not made"
files=$(grep -ac '\.dat$' "$W/whole.log")
[ "$files" -gt 0 ] || die "no record file flushed in a whole posting"
# The failing run: the journal's flush (1) passes, the first record's (2) fails; the undo flushes each record file
# it put back (3 .. 2+files), then the journal's header written over (3+files) and its cut (4+files) fail.
nst0=$(grep -ao 'Stop test' "$W/fy2026/trans426.dat" | wc -l)
run env SYNC_ON=426. SYNC_N="2,$((3 + files)),$((4 + files))" SYNC_ERRNO=EIO SYNC_LOG="$W/fail.log" LD_PRELOAD="$SH" \
  "$DRV" post >"$W/fail.out" 2>&1
fails=$(grep -ac '^FAIL' "$W/fail.log")
[ "$fails" -ge 1 ] || die "no flush failed"
echo "  the posting: $(grep -aE 'result=|^BOX' "$W/fail.out" | cut -c1-300 | tr '\n' '|')"
echo "  flushes failed: $fails of $(grep -acvE '^(FAIL|HELD)' "$W/fail.log"); the journal now $(wc -c <"$W/fy2026/post426.jnl" 2>/dev/null || echo none) bytes"
verdicts=""
grep -aq '^POST result=1' "$W/fail.out" && verdicts="$verdicts [the posting reported done]"
kept=0
grep -a '^BOX' "$W/fail.out" | grep -aq 'is written whole when this fiscal year is opened next' && kept=1
grep -a '^BOX' "$W/fail.out" | grep -aqE 'is written whole when|has been undone' ||
  verdicts="$verdicts [the box says nothing of what the journal holds]"
# The next start.
run "$DRV" verify >"$W/verify.out" 2>&1
nst=$(grep -ao 'Stop test' "$W/fy2026/trans426.dat" | wc -l)
echo "  the next start: 'Stop test' $nst (before $nst0), told kept $kept; $(yearline "$W/verify.out" 2026)"
if [ "$kept" = 1 ]; then
  [ "$nst" = $((nst0 + 1)) ] || verdicts="$verdicts [told written at the next open, and not there after it]"
else
  [ "$nst" = "$nst0" ] || verdicts="$verdicts [told undone, and in the books after the next start]"
fi
# The start that writes a kept journal says so in one box (and nothing else); the start after it finds 2026 clean.
if [ "$kept" = 1 ]; then
  [ "$(yearline "$W/verify.out" 2026 | cut -d' ' -f3-)" = "open=1 openboxes=1 integrity=1 integrityboxes=0" ] &&
    grep -a '^BOX' "$W/verify.out" | grep -aq 'finished from its journal, and the books hold it whole' ||
    verdicts="$verdicts [the next start does not say the kept change was written: $(yearline "$W/verify.out" 2026)]"
  run "$DRV" verify >"$W/verify2.out" 2>&1
  clean_year "$W/verify2.out" 2026 || verdicts="$verdicts [2026 not clean: $(yearline "$W/verify2.out" 2026)]"
else
  clean_year "$W/verify.out" 2026 || verdicts="$verdicts [2026 not clean: $(yearline "$W/verify.out" 2026)]"
fi
[ -z "$verdicts" ] || lost "$verdicts"
whole
