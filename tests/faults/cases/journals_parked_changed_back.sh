#!/usr/bin/env bash
# A rollover kept aside while its year was listed nowhere; the treasurer then rolls into the year elsewhere,
# posts, switches back and deletes the year: the list's entry for 2026 changed and changed back (unlisted, as
# when the journal was kept aside).
# A (2025 current) rolls over into fy2026, killed at the first step on config4.sl after the moving-in mark (the
# year's journal at "Commit": the rollover took effect there; the configuration not written: 2026 not listed).
# A starts with fy2026's journal failing its reads (readfail.so, EIO): the rollover's journal is kept aside. With the
# read still failing, A rolls over 2025 into fy2026b, posts twice into that 2026, switches back to 2025 and
# deletes 2026. The read mended, A starts twice.
# Whole: after the starts 2025 is the current year and 2026 is listed nowhere (the treasurer's last decision);
# fy2026's books told (left where they lie), never listed and made current. LOST when A's start lists 2026 at
# fy2026 or makes it current.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/injected.sh"
A=$W/home; export KESTROVA_HOME=$A
# The year's journal is opened through its folder's descriptor and read through its reopen: the runner's
# readfail.so follows both.
RF=$YF_BIN/readfail.so; [ -f "$RF" ] || die "no readfail.so"
pre=(env LD_PRELOAD="$RF" READFAIL_ON="fy2026/yearop426.jnl" READFAIL_MODE=read)
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
cp -a "$A" "$W/home.0"
run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$W/" PWRSHIM_LOG="$W/full.trace" "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
rm -rf "${A:?}"; cp -a "$W/home.0" "$A"
N=$(pytrace "$W/full.trace" "(lambda m: [r['step'] for r in t if r['step']>m and 'config4.sl' in r['p1']][0])([r['step'] for r in t if 'moving-in' in r['p1']][0])" 2>/dev/null)
[ -n "$N" ] || die "no configuration write after the moving-in mark"
run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$W/" PWRSHIM_LOG="$W/stop.trace" PWRSHIM_STOP=$N "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
[ $? = 137 ] || die "the rollover was not stopped"
echo "rollover into fy2026 killed at step $N: year's journal $(grep -a '^State' "$A/fy2026/yearop426.jnl" | tr -d '\r'); config: $(grep -a '^Fiscal Year' "$A/config4.sl" | tr -d '\r')"
k=$(injected)
s0=$(run "${pre[@]}" "$DRV" start 2>&1 | grep -a '^BOX' | cut -c1-220 | tr '\n' '|')
injected_since "$k" "no read of fy2026's journal failed in A's start"
echo "A starts (fy2026's journal unreadable): $s0"
ls "$A"/yearop4.*.jnl >/dev/null 2>&1 || die "nothing kept aside: $(ls "$A" | grep yearop | tr '\n' ' ')"
echo "  kept aside: $(grep -aE '^(Operation|State|Current|Listed)' "$A"/yearop4.*.jnl | tr -d '\r' | tr '\n' ' ')"
ro=$(run "${pre[@]}" "$DRV" rollover "$A/fy2026b" 2026 2>&1 | grep -aE '^BOX|^ROLLOVER' | cut -c1-220 | tr '\n' '|')
echo "rollover into fy2026b: $ro"
echo "$ro" | grep -q 'ROLLOVER result=1' || die "the treasurer's rollover into fy2026b was refused"
p=$(for _ in 1 2; do run "${pre[@]}" "$DRV" post 2>&1 | grep -aE '^POST'; done | tr '\n' '|')
echo "postings into 2026 (fy2026b): $p"
sw=$(run "${pre[@]}" "$DRV" switch 2025 2>&1 | grep -aE '^BOX|^SWITCH' | cut -c1-200 | tr '\n' '|')
echo "switch back to 2025: $sw"
grep -aq '^Fiscal Year[[:space:]]*= *2025' "$A/config4.sl" || die "the switch back to 2025 did not take: $(grep -a '^Fiscal Year' "$A/config4.sl")"
dl=$(run "${pre[@]}" "$DRV" delete 2026 2>&1 | grep -aE '^BOX|^DELETE' | cut -c1-250 | tr '\n' '|')
echo "deletion of 2026 (fy2026b): $dl"
echo "$dl" | grep -q 'DELETE result=1' || die "the treasurer's deletion of 2026 was refused"
grep -aq '^Data Folder.*= *2026/' "$A/config4.sl" && die "2026 still listed after its deletion"
echo "  kept aside now: $(grep -aE '^(Overtaken|Listed|Current)' "$A"/yearop4.*.jnl 2>/dev/null | tr -d '\r' | tr '\n' ' ')"
s1=$(run "$DRV" start 2>&1 | grep -a '^BOX' | cut -c1-400 | tr '\n' '|')
s2=$(run "$DRV" start 2>&1 | grep -a '^BOX' | cut -c1-200 | tr '\n' '|')
echo "A starts (read mended): $s1"
echo "A starts again: $s2"
cur=$(grep -a '^Fiscal Year' "$A/config4.sl" | tr -d '\r' | sed 's/.*= *//')
l26=$(grep -a '^Data Folder.*= *2026/' "$A/config4.sl" | tr -d '\r' | sed 's/.*= *2026\///' | head -1)
echo "  in the end: current year $cur; 2026 listed at: ${l26:-nowhere}; kept aside left: $(ls "$A"/yearop4.*.jnl 2>/dev/null | wc -l); fy2026: $(ndat "$A/fy2026") record files"
bad=""
[ "$cur" = 2025 ] || bad="$bad [the current year is $cur: made so against the treasurer's switch back to 2025]"
[ -z "$l26" ] || bad="$bad [2026 listed at $l26 after the treasurer deleted it]"
ls "$A"/yearop4.*.jnl >/dev/null 2>&1 && bad="$bad [the kept-aside journal still waits after two starts with the read mended]"
[ -z "$bad" ] || lost "$bad"
whole
