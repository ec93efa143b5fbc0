#!/usr/bin/env bash
# A deletion over a year's journal it cannot read, with a second program folder posting.
# A (home: 2025 current, 2026 at home/fy2026) and B (home2, its current year A's fy2026). B's restore of 2026 (from
# a set made before two postings) is killed at the first rename out of its working folder (fy2026's journal says
# "Commit"). A deletes 2026 with that journal failing its reads (readfail.so, EIO); when the deletion goes on, it is
# killed at the step after its configuration write (2026 left out of A's list). B starts and posts twice; A
# starts; B starts again.
# Whole: B's postings reported done are in 2026's transactions after every start, and 2026 opens clean in B. A's
# deletion refused before anything changed (told why), or told as not carried out over what B did since.
# LOST: a posting B reported done gone, or 2026 no longer opening in B.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/injected.sh"
A=$W/home; B=$W/home2; export KESTROVA_HOME=$A
# The year's journal is opened through its folder's descriptor and read through its reopen: the runner's
# readfail.so follows both.
RF=$YF_BIN/readfail.so; [ -f "$RF" ] || die "no readfail.so"
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
run "$DRV" backup "$W/bk26" >/dev/null 2>&1
for _ in 1 2; do run "$DRV" post >/dev/null 2>&1; done
run "$DRV" switch 2025 >/dev/null 2>&1
mkdir -p "$B"; cp -a "$A"/*.dat "$A"/*.txt "$B/"
printf 'Fiscal Year\t= 2026\r\nProgram Folder  = %s\r\nData Folder\t= 2026/%s/fy2026\r\nVersion         = 4\r\nTrace           = 0\r\n' "$B" "$A" >"$B/config4.sl"
cp -a "$A" "$W/home.start"; cp -a "$B" "$W/home2.start"
KESTROVA_HOME=$B run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$W/" PWRSHIM_LOG="$W/full.trace" "$DRV" restore "$W/bk26" 2026 0 >/dev/null 2>&1
N=$(pytrace "$W/full.trace" "[r['step'] for r in t if r['kind']=='R' and '/fy2026/.' in r['p1'] and r['p1'].endswith('.dat')][0]" 2>/dev/null)
[ -n "$N" ] || die "no rename out of a working folder in fy2026"
rm -rf "${A:?}" "${B:?}"; cp -a "$W/home.start" "$A"; cp -a "$W/home2.start" "$B"
KESTROVA_HOME=$B run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$W/" PWRSHIM_LOG="$W/stop.trace" PWRSHIM_STOP=$N "$DRV" restore "$W/bk26" 2026 0 >/dev/null 2>&1
[ $? = 137 ] || die "B's restore not stopped"
st=$(grep -a '^State' "$A/fy2026/yearop426.jnl" 2>/dev/null | tr -d '\r')
echo "B's restore killed at step $N; fy2026's journal: ${st:-none}"
[ "$st" = "State = Commit" ] || die "fy2026's journal does not say Commit"
cp -a "$A" "$W/home.mid"
# A's deletion with fy2026's journal unreadable, once whole to find its configuration write, then killed after it.
pre=(env LD_PRELOAD="$RF $SHIM" READFAIL_ON="fy2026/yearop426.jnl" READFAIL_MODE=read PWRSHIM_ROOT="$W/")
k=$(injected)
run "${pre[@]}" PWRSHIM_LOG="$W/del.trace" "$DRV" delete 2026 >"$W/del.out" 2>&1
injected_since "$k" "no read of fy2026's journal failed in A's deletion"
Nd=$(pytrace "$W/del.trace" "([r['step'] for r in t if 'config4.sl' in r['p1']] or [0])[-1] + 1" 2>/dev/null)
if [ "${Nd:-1}" -gt 1 ]; then
  rm -rf "${A:?}"; cp -a "$W/home.mid" "$A"
  k=$(injected)
  run "${pre[@]}" PWRSHIM_LOG="$W/del2.trace" PWRSHIM_STOP=$Nd "$DRV" delete 2026 >"$W/del.out" 2>&1
  rc=$?
  echo "A's deletion of 2026 went on over the unreadable journal: killed at step $Nd (exit $rc)"
  [ "$rc" = 137 ] || die "A's deletion was not killed at step $Nd"
  injected_since "$k" "no read of fy2026's journal failed in A's killed deletion"
fi
echo "A's deletion: $(grep -aE 'result=|^BOX' "$W/del.out" | cut -c1-300 | tr '\n' '|')"
echo "  2026 listed in A: $(grep -ac '^Data Folder.*= *2026/' "$A/config4.sl"); fy2026: $(ndat "$A/fy2026") record files, journal: $(grep -a '^State' "$A/fy2026/yearop426.jnl" 2>/dev/null | tr -d '\r')"
KESTROVA_HOME=$B run "$DRV" start >"$W/b1.out" 2>&1
echo "B starts: $(grep -aE '^BOX' "$W/b1.out" | cut -c1-250 | tr '\n' '|')"
for i in 1 2; do KESTROVA_HOME=$B run "$DRV" post >"$W/bpost$i.out" 2>&1
  echo "  B's posting $i: $(grep -aE '^POST|^BOX' "$W/bpost$i.out" | cut -c1-200 | tr '\n' ' ')"; done
bdone=$(cat "$W"/bpost*.out | grep -ac '^POST result=1')
n0=$(grep -ao 'Stop test' "$W/home.start/fy2026/trans426.dat" 2>/dev/null | wc -l)
nB=$(grep -ao 'Stop test' "$A/fy2026/trans426.dat" 2>/dev/null | wc -l)
echo "  B reported done: $bdone postings; 'Stop test' in 2026: $nB (before B: at most $n0)"
sa=$(run "$DRV" start 2>&1 | grep -aE '^BOX' | cut -c1-300 | tr '\n' '|')
echo "A starts: $sa"
nA=$(grep -ao 'Stop test' "$A/fy2026/trans426.dat" 2>/dev/null | wc -l)
KESTROVA_HOME=$B run "$DRV" start >"$W/b2.out" 2>&1
echo "B starts again: $(grep -aE '^BOX' "$W/b2.out" | cut -c1-250 | tr '\n' '|')"
KESTROVA_HOME=$B run "$DRV" verify >"$W/vb.out" 2>&1
nE=$(grep -ao 'Stop test' "$A/fy2026/trans426.dat" 2>/dev/null | wc -l)
echo "  in the end: 'Stop test' in 2026 after A's start: $nA, at the end: $nE; fy2026: $(ndat "$A/fy2026") record files; B: $(yearline "$W/vb.out" 2026)"
[ -n "$(yearline "$W/vb.out" 2026)" ] || die "verify gave no line for 2026 in B"
bad=""
[ "$bdone" -gt 0 ] && [ "$nA" -lt "$((nB))" ] && bad="$bad [B's postings reported done ($bdone) gone after A's start: $nA of $nB 'Stop test' transactions left]"
[ "$bdone" -gt 0 ] && [ "$nE" -lt "$((nB))" ] && bad="$bad [B's postings reported done gone at the end: $nE of $nB]"
clean_year "$W/vb.out" 2026 || bad="$bad [2026 does not open clean in B: $(yearline "$W/vb.out" 2026)]"
[ "$bdone" = 2 ] || bad="$bad [B's postings not done ($bdone of 2): $(grep -ah '^BOX' "$W"/bpost*.out | cut -c1-150 | tr '\n' ' ')]"
[ -z "$bad" ] || lost "$bad"
whole
