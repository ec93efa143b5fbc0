#!/usr/bin/env bash
# An installation in use: a year converted and listed, the main program started (its preferences written), a
# password set (pwrdrv unit). The wizard runs again (its question answered No) while every look at, and open for
# reading of, unitset4.txt fails (tests/faults/tools/lookfail.c), then the same for udata4.dat, with EIO and ENOENT.
# Whole: unitset4.txt (its password and unit number) and udata4.dat byte for byte as before, and a box naming the
# file the run could not read.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
lookfail_so
wizard_installation converted
run "$DRV" post >/dev/null 2>&1; run "$DRV" unit >"$W/unit.out" 2>&1
grep -aq 'UNIT result=1' "$W/unit.out" || die "no password set"
grep -aq '^Password.*= ..*' "$NEW/unitset4.txt" || die "unitset4.txt holds no password"
cp -a "$R" "$W/pristine"
bad=""
for name in unitset4.txt udata4.dat; do
  was=$(sum "$NEW/$name"); size=$(stat -c %s "$NEW/$name")
  for e in EIO ENOENT; do
    rm -rf "$R"; cp -a "$W/pristine" "$R"
    run env LD_PRELOAD="$LF" LOOKFAIL_ON="$name" LOOKFAIL_ERRNO=$e LOOKFAIL_OPEN=1 "$WIZ" convert "$OLD" "$NEW" >"$W/conv.$name.$e" 2>&1
    [ "$(grep -ac '^LOOKFAIL' "$W/conv.$name.$e")" -gt 0 ] || die "no look at $name failed with $e"
    told=$(grep -a '^BOX' "$W/conv.$name.$e" | grep -a "$name" | head -1 | cut -c1-200)
    now=$(sum "$NEW/$name" 2>/dev/null); nsize=$(stat -c %s "$NEW/$name" 2>/dev/null)
    pw=$(grep -ac '^Password.*= ..*' "$NEW/unitset4.txt")
    echo "$name, $e: $(grep -a '^CONVERT' "$W/conv.$name.$e" | cut -c1-40); $size -> ${nsize:-gone} bytes; password lines: $pw; ${told:-not told}"
    [ "$now" = "$was" ] || bad="$bad [$name, $e: changed, $size -> ${nsize:-gone} bytes${pw:+, password lines $pw}]"
    [ -n "$told" ] || bad="$bad [$name, $e: not told]"
  done
done
[ -z "$bad" ] || lost "the program folder's files replaced from looks that did not answer:$bad"
whole
