#!/usr/bin/env bash
# A rollover into a year's own folder the list no longer names, whose books may not be listed again. A (2025
# current) has 2026 at drive/fy2026 with a posting; the drive taken away, 2026 deleted (it only leaves the list),
# the drive back. Then the folder is made one the relisting refuses, in turn: its record files read-only (0444),
# its copy of the unit settings another unit's, its unit file dating it in 2024; and, refusing nothing, its copy of
# the unit settings cut short. Each time a rollover from 2025 into drive/fy2026 is run as the dialog's OK starts it,
# answered No, then Yes.
# Whole when: for every refusal the rollover asks before it replaces anything, naming the folder as fiscal year
# 2026's own books and why they are not offered to be listed (answered No: ROLLOVER result=0, the folder byte for
# byte as it was, 2026 not listed; answered Yes: replaced, ROLLOVER result=1); the cut copy of the unit settings
# refuses nothing: the rollover offers to list 2026 where its books lie, naming the copy as damaged, never "Troop ,".
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; Y=$A/drive/fy2026; export KESTROVA_HOME=$A
out() { grep -aE '^BOX|^ROLLOVER' | tr '\n' '|'; }
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$Y" 2026 >/dev/null 2>&1; run "$DRV" post >/dev/null 2>&1
run "$DRV" switch 2025 >/dev/null 2>&1
mv "$A/drive" "$A/drive.away" || die "the drive could not be taken away"
run "$DRV" delete 2026 >/dev/null 2>&1
mv "$A/drive.away" "$A/drive"
grep -a 'Data Folder' "$A/config4.sl" | tr -d '\r' | grep -q "= *2026/" && die "2026 still listed"
cp -a "$Y" "$W/fy2026.start"
listed26() { grep -a 'Data Folder' "$A/config4.sl" | tr -d '\r' | grep -q "= *2026/"; }
lay() {
  chmod -R u+w "$Y" 2>/dev/null; rm -rf "$Y"; cp -a "$W/fy2026.start" "$Y"
  case $1 in
    readonly) chmod 0444 "$Y"/*.dat ;;
    otherunit) printf 'Unit Type\t= 0\r\nUnit Number\t= 777\r\nPassword\t= \r\nPassword Prompt\t= Password:\r\n' >"$Y/unitset4.bu" ;;
    dated2024) sed -i 's/^Fiscal Date = \(..\)2026/Fiscal Date = \12024/' "$Y/unit426.dat" ;;
    cutcopy) head -c 40 "$A/unitset4.txt" >"$Y/unitset4.bu" ;;
  esac
}
bad=""
for why in readonly otherunit dated2024 cutcopy; do
  lay $why; before=$(cd "$Y" && find . -type f -exec md5sum {} + | sort | md5sum | cut -c1-8)
  no=$(YEARDRV_ANSWER=no run "$DRV" rollover "$Y" 2026 2>&1 | out)
  now=$(cd "$Y" && find . -type f -exec md5sum {} + | sort | md5sum | cut -c1-8)
  echo "[$why] answered No: ${no:0:500}"
  if [ $why = cutcopy ]; then
    echo "$no" | grep -q 'listed where these books lie' || bad="$bad [$why] not offered to be listed: ${no:0:200};"
    echo "$no" | grep -q 'is damaged' || bad="$bad [$why] the copy not named damaged;"
    echo "$no" | grep -q 'Troop ,' && bad="$bad [$why] a unit with no number named;"
    continue
  fi
  echo "$no" | grep -q "holds the books of fiscal year 2026 as a year's own folder does, not a backup set, but they are not offered to be listed where they lie" ||
    bad="$bad [$why] no question naming the year's own books and why: ${no:0:200};"
  echo "$no" | grep -q 'ROLLOVER result=0' || bad="$bad [$why] answered No, the rollover went on;"
  [ "$before" = "$now" ] || bad="$bad [$why] answered No, the folder changed;"
  listed26 && bad="$bad [$why] answered No, 2026 listed;"
  yes=$(run "$DRV" rollover "$Y" 2026 2>&1 | out)
  echo "[$why] answered Yes: ${yes:0:300}"
  echo "$yes" | grep -q 'ROLLOVER result=1' || bad="$bad [$why] answered Yes, not rolled over: ${yes:0:200};"
  run "$DRV" switch 2025 >/dev/null 2>&1
  run "$DRV" delete 2026 >/dev/null 2>&1
done
[ -z "$bad" ] || lost "${bad:0:900}"
whole
