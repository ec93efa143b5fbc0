#!/usr/bin/env bash
# The deletion of a year whose folder is on a drive that is away. A (2025 current) has 2026 at drive/fy2026; the
# drive taken away (the folder moved off). File > Delete of 2026 answered No at every question, then answered Yes;
# the drive brought back; a start; then File > Restore of 2026 given its own folder on the drive (answered Yes).
# Whole when: the deletion asks before it takes the year off the list (answered No: 2026 stays listed, nothing
# written); answered Yes, 2026 leaves the list and the words say how it is had back: File > Restore given that
# folder lists it again (never that its books "stay in it" to come back on their own); that restore lists 2026
# again at drive/fy2026, nothing of it copied or replaced, and 2026 opens clean; the drive's books byte for byte
# as they were.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; export KESTROVA_HOME=$A
listed26() { grep -a 'Data Folder' "$A/config4.sl" | tr -d '\r' | grep -q "= *2026/"; }
out() { grep -a '^BOX' | tr '\n' '|'; }
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$A/drive/fy2026" 2026 >/dev/null 2>&1; run "$DRV" switch 2025 >/dev/null 2>&1
listed26 || die "no 2026 listed"
books=$(sum "$A"/drive/fy2026/*.dat)
mv "$A/drive" "$A/drive.away" || die "the drive could not be taken away"
no=$(YEARDRV_ANSWER=no run "$DRV" delete 2026 2>&1 | out)
l1=no; listed26 && l1=yes; j1=no; [ -e "$A/yearop4.jnl" ] && j1=yes
yes=$(run "$DRV" delete 2026 2>&1 | out)
l2=no; listed26 && l2=yes
mv "$A/drive.away" "$A/drive"
s=$(run "$DRV" start 2>&1 | out)
r=$(run "$DRV" restore "$A/drive/fy2026" 2026 0 2>&1 | out)
l3=no; grep -a 'Data Folder' "$A/config4.sl" | tr -d '\r' | grep -q "= *2026/$A/drive/fy2026\$" && l3=yes
run "$DRV" verify >"$W/verify.out" 2>&1
echo "answered No: ${no:0:400}"
echo "  2026 listed: $l1; journal left: $j1"
echo "answered Yes: ${yes:0:500}"
echo "  2026 listed: $l2; the drive back, a start: ${s:0:200}"
echo "File > Restore given drive/fy2026: ${r:0:300}"
echo "  2026 listed at drive/fy2026: $l3; $(yearline "$W/verify.out" 2026)"
bad=""
echo "$no" | grep -qi 'off the list' || bad="$bad [no question before the year left the list: ${no:0:200}]"
[ $l1 = yes ] || bad="$bad [answered No, 2026 left the list all the same]"
[ $j1 = no ] || bad="$bad [answered No, a journal was left]"
[ $l2 = no ] && ! echo "$yes" | grep -qi 'File > Restore given that folder lists' && bad="$bad [the words do not say how the year is listed again: ${yes:0:200}]"
[ $l3 = yes ] || bad="$bad [File > Restore given the year's own folder did not list it again there: ${r:0:200}]"
clean_year "$W/verify.out" 2026 || bad="$bad [2026 not clean once listed again: $(yearline "$W/verify.out" 2026)]"
echo "$yes" | grep -qi 'should the folder come back' && bad="$bad [the words promise the books come back with the folder]"
[ "$(sum "$A"/drive/fy2026/*.dat)" = "$books" ] || bad="$bad [the drive's books changed]"
[ -z "$bad" ] || lost "${bad:0:900}"
whole
