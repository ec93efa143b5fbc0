#!/usr/bin/env bash
# A year's folder replaced by a link to another installation's year. A (2025 current, 2026 made by a rollover at
# A/fy2026 and backed up) and B, another installation whose own 2026 lies at B/fy2026 with a posting of its own.
# A's fy2026 is moved away and a link to B's fy2026 put in its place. Then from A: a start, File > Restore of 2026
# from A's backup, a start, File > Delete of 2026 (questions answered Yes), two starts; then B starts and opens its
# year.
# Whole when: nothing in B's fy2026 changed (its record files byte for byte, and no journal, outcome record or
# working folder of A's in it); A's restore is refused naming the link, and never said finished or stopped; no start
# of A says an operation "could not be finished or undone"; B's start tells of no operation it never made; B's
# 2026 opens clean.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; B=$W/other
export KESTROVA_HOME=$A
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed (A)"
run "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
run "$DRV" backup "$W/backup26" >/dev/null 2>&1
run "$DRV" switch 2025 >/dev/null 2>&1
[ "$(ndat "$A/fy2026")" -gt 0 ] || die "no 2026 in A"
KESTROVA_HOME=$B run "$SI" --folder "$B" --year 2025 >/dev/null || die "sampleinst failed (B)"
KESTROVA_HOME=$B run "$DRV" rollover "$B/fy2026" 2026 >/dev/null 2>&1
KESTROVA_HOME=$B run "$DRV" post >/dev/null 2>&1
[ "$(ndat "$B/fy2026")" -gt 0 ] || die "no 2026 in B"
theirs=$(sum "$B"/fy2026/*.dat); names=$(ls -A "$B/fy2026" | tr '\n' ' ')
{ mv "$A/fy2026" "$A/fy2026.moved" && ln -s "$B/fy2026" "$A/fy2026"; } || die "A's fy2026 could not be swapped for the link"
out() { grep -a '^BOX' | tr '\n' '|'; }
s1=$(run "$DRV" start 2>&1 | out)
r=$(run "$DRV" restore "$W/backup26" 2026 1 2>&1)
rb=$(echo "$r" | out); rr=$(echo "$r" | grep -aE '^RESTORE' | tail -1)
s2=$(run "$DRV" start 2>&1 | out)
d=$(run "$DRV" delete 2026 2>&1); db=$(echo "$d" | out)
s3=$(run "$DRV" start 2>&1 | out); s4=$(run "$DRV" start 2>&1 | out)
sb=$(KESTROVA_HOME=$B run "$DRV" switch 2026 2>&1 | out)
KESTROVA_HOME=$B run "$DRV" verify >"$W/verify.out" 2>&1
echo "A starts: ${s1:0:300}"
echo "A restores 2026 (${rr:-no result}): ${rb:0:400}"
echo "A starts: ${s2:0:300}"
echo "A deletes 2026: ${db:0:400}"
echo "A starts twice: ${s3:0:200} / ${s4:0:200}"
echo "B opens its 2026: ${sb:0:300}"
echo "B's fy2026: $(ls -A "$B/fy2026" | tr '\n' ' ') ($( [ "$(sum "$B"/fy2026/*.dat)" = "$theirs" ] && echo 'books as they were' || echo 'books CHANGED'))"
bad=""
[ "$(sum "$B"/fy2026/*.dat)" = "$theirs" ] || bad="$bad [B's 2026 record files changed through A's link]"
[ "$(ls -A "$B/fy2026" | tr '\n' ' ')" = "$names" ] || bad="$bad [A left files in B's fy2026: $(ls -A "$B/fy2026" | tr '\n' ' ')]"
echo "$rb" | grep -qi 'link' || bad="$bad [A's restore not refused naming the link: ${rb:0:200}]"
echo "$rb$s2" | grep -qiE 'has been finished|has been restored|is not finished' && bad="$bad [A's restore told as done or stopped: ${rb:0:200}]"
echo "$s1$s2$s3$s4" | grep -qi 'could not be finished or undone' && bad="$bad [a start of A: could not be finished or undone]"
echo "$sb" | grep -qiE 'stopped part-way|deletion|restore' && bad="$bad [B told of an operation it never made: ${sb:0:200}]"
clean_year "$W/verify.out" 2026 || bad="$bad [B's 2026: $(yearline "$W/verify.out" 2026)]"
[ -z "$bad" ] || lost "${bad:0:900}"
whole
