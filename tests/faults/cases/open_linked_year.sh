#!/usr/bin/env bash
# a year's folder copied with links (cp -al, as a backup or snapshot tool makes one): every file of fy2026
# (2026 current) gets a second name in a copy beside it. A starts and posts into 2026, then the integrity
# check (verify). The treasurer then replaces every linked file by a copy of itself; A starts, posts, verifies.
# Whole: while linked, 2026 is refused in one box naming every record file of it, and nothing is written
# through a link (the year's and the copy's sums unchanged, no posting said done); once replaced by copies,
# 2026 opens clean, takes the posting, and the copy's files stay as they were.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; export KESTROVA_HOME=$A
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
[ -f "$A/fy2026/trans426.dat" ] || die "no fy2026/trans426.dat after the rollover"
cp -al "$A/fy2026" "$W/fy2026-copy" || die "cp -al failed"
n=$(ndat "$A/fy2026"); linked=$(stat -c %h "$A/fy2026/trans426.dat")
[ "$linked" = 2 ] || die "trans426.dat has $linked names after cp -al"
b=$(sum "$A"/fy2026/*.dat); bc=$(sum "$W"/fy2026-copy/*.dat)
s=$(run "$DRV" start 2>&1 | grep -aE '^BOX|^START' | cut -c1-4000 | tr '\n' '|')
p=$(run "$DRV" post 2>&1 | grep -aE '^BOX|^POST' | cut -c1-300 | tr '\n' '|')
run "$DRV" verify >"$W/verify1.out" 2>&1
boxes=$(printf '%s' "$s" | tr '|' '\n' | grep -ac 'is not opened: the program writes a year')
named=0
for f in "$A"/fy2026/*.dat; do printf '%s' "$s" | grep -aqF "$f is a hard link" && named=$((named + 1)); done
echo "A starts while linked: $(printf '%s' "$s" | cut -c1-300)..."
echo "refusals: $boxes; record files named: $named of $n; A posts: $(printf '%s' "$p" | cut -c1-200)"
[ "$(sum "$A"/fy2026/*.dat)" = "$b" ] && [ "$(sum "$W"/fy2026-copy/*.dat)" = "$bc" ] ||
  lost "a record file was written through a second name while the year was linked"
printf '%s' "$p" | grep -aq 'POST result=1' && lost "a posting into the linked year was said done"
[ "$boxes" -ge 1 ] || lost "the linked year was not refused at its open ($s)"
[ "$named" = "$n" ] || lost "the refusal named $named of the $n linked record files"
# The treasurer's mend: each linked file replaced by a copy of itself.
for f in "$A"/fy2026/*.dat; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done
s2=$(run "$DRV" start 2>&1 | grep -aE '^BOX|^START' | cut -c1-250 | tr '\n' '|')
p2=$(run "$DRV" post 2>&1 | grep -aE '^BOX|^POST' | cut -c1-250 | tr '\n' '|')
run "$DRV" verify >"$W/verify2.out" 2>&1
echo "after the copies: A starts: $s2; posts: $p2; $(yearline "$W/verify2.out" 2026)"
[ "$(sum "$W"/fy2026-copy/*.dat)" = "$bc" ] || lost "the copy's files changed after the links were replaced"
printf '%s' "$s2" | grep -aq 'is not opened' && lost "2026 still refused once its files were copies ($s2)"
printf '%s' "$p2" | grep -aq 'POST result=1' || lost "no posting into 2026 once its files were copies ($p2)"
clean_year "$W/verify2.out" 2026 || lost "2026 not clean once its files were copies ($(yearline "$W/verify2.out" 2026))"
whole
