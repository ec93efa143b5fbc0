#!/usr/bin/env bash
# A year's folder replaced by a copy of itself under a running program (mv fy2026 fy2026.old; cp -a fy2026.old
# fy2026, as a sync tool or a backup put back by hand leaves it). A (pwrdrv postwait) has 2026 open and has posted
# once; the folder is replaced; B, a second program folder naming the same fy2026, opens the copy and posts, and
# stays running with its journal live in the copy (postwait); A posts again, then ends (its close); B posts again
# and ends. Then B starts and verifies.
# Whole: A's second posting is refused and told (its folder is not the one it opened), never written into
# fy2026.old nor anywhere; A's close leaves B's live journal in the copy alone; every posting reported done (A's
# first, copied with the folder, and B's two) is in fy2026 in the end, which opens clean; fy2026.old holds A's
# first posting only.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; B=$W/home2; export KESTROVA_HOME=$A
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
[ -f "$A/fy2026/trans426.dat" ] || die "no fy2026/trans426.dat after the rollover"
mkdir -p "$B"; cp -a "$A"/*.dat "$A"/*.txt "$B/"
printf 'Fiscal Year\t= 2026\r\nProgram Folder  = %s\r\nData Folder\t= 2026/%s/fy2026\r\nVersion         = 4\r\nTrace           = 0\r\n' "$B" "$A" >"$B/config4.sl"
nst0=$(grep -ao 'Stop test' "$A"/fy2026/trans426.dat | wc -l)
timeout 120 "$DRV" postwait "$W/agoes" >"$W/a.out" 2>&1 &
apid=$!; echo $apid >>"$YF_PIDS"
waitfor "$W/a.out" && for _ in $(seq 1 300); do grep -aq '^POST1' "$W/a.out" && break; sleep 0.1; done
grep -aq '^POST1 result=1' "$W/a.out" || die "A's first posting did not come ($(cat "$W/a.out" | tr '\n' '|'))"
[ -f "$A/fy2026/post426.jnl" ] || die "A keeps no journal in fy2026 after its first posting"
{ mv "$A/fy2026" "$A/fy2026.old" && cp -a "$A/fy2026.old" "$A/fy2026"; } || die "fy2026 could not be replaced by a copy"
old0=$(sum "$A"/fy2026.old/*.dat)
KESTROVA_HOME=$B timeout 120 "$DRV" postwait "$W/bgoes" >"$W/b.out" 2>&1 &
bpid=$!; echo $bpid >>"$YF_PIDS"
for _ in $(seq 1 300); do grep -aq '^POST1' "$W/b.out" && break; sleep 0.1; done
grep -aq '^POST1' "$W/b.out" || die "B's first posting did not come ($(cat "$W/b.out" | tr '\n' '|'))"
bjournal=$(stat -c %i "$A/fy2026/post426.jnl" 2>/dev/null || echo none)
touch "$W/agoes"; wait $apid
echo "A's postings: $(grep -a '^POST' "$W/a.out" | tr '\n' ' '); A's boxes: $(grep -a '^BOX' "$W/a.out" | cut -c1-260 | tr '\n' '|')"
echo "B's first posting: $(grep -a '^POST1' "$W/b.out"); B's journal in fy2026 before A's close: $bjournal, after: $(stat -c %i "$A/fy2026/post426.jnl" 2>/dev/null || echo gone)"
[ "$bjournal" != none ] && [ "$(stat -c %i "$A/fy2026/post426.jnl" 2>/dev/null || echo gone)" != "$bjournal" ] &&
  lost "A's close removed B's live journal from the copy"
touch "$W/bgoes"; wait $bpid
echo "B's postings: $(grep -a '^POST' "$W/b.out" | tr '\n' ' '); B's boxes: $(grep -a '^BOX' "$W/b.out" | cut -c1-200 | tr '\n' '|')"
adone=$(grep -acE '^POST[12] result=1' "$W/a.out"); bdone=$(grep -acE '^POST[12] result=1' "$W/b.out")
KESTROVA_HOME=$B run "$DRV" verify >"$W/verify.out" 2>&1
nst=$(grep -ao 'Stop test' "$A"/fy2026/trans426.dat | wc -l)
nold=$(grep -ao 'Stop test' "$A"/fy2026.old/trans426.dat | wc -l)
echo "in the end: fy2026 'Stop test' $nst (before $nst0), fy2026.old $nold; reported done: A $adone, B $bdone; $(yearline "$W/verify.out" 2026)"
grep -aq '^POST2 result=1' "$W/a.out" && lost "A's posting after its folder was replaced was said done"
grep -a '^BOX' "$W/a.out" | grep -aq 'is not the one the year was opened from' ||
  lost "A's refused posting was not told that its folder is not the one opened"
[ "$(sum "$A"/fy2026.old/*.dat)" = "$old0" ] || lost "A wrote into fy2026.old after its folder was replaced"
[ "$nst" -lt $((nst0 + 1 + bdone)) ] && lost "postings reported done missing from fy2026 ('Stop test' $nst0 -> $nst, B $bdone)"
clean_year "$W/verify.out" 2026 || lost "2026 not clean from B: $(yearline "$W/verify.out" 2026)"
whole
