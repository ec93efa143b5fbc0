#!/usr/bin/env bash
# A year converted and listed, two postings made since; the wizard runs again (its question answered No, as
# wizdrv answers) while every look at the year's record files fails (tests/faults/tools/lookfail.c: each stat,
# lstat, fstatat, statx, access and open for reading of a name holding "4<yy>.dat"), once with each of EIO, EACCES,
# ELOOP and ENOENT. Then the main program's verify.
# Whole: the books byte for byte as before the wizard ran (both postings in them), the year clean; a question
# asked or a refusal told, never "CONVERT result=1" with the books replaced.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
lookfail_so
wizard_installation posted
before=$(sum "$Y"/*.dat); cp -a "$R" "$W/pristine"
bad=""
for e in EIO EACCES ELOOP ENOENT; do
  rm -rf "$R"; cp -a "$W/pristine" "$R"
  run env LD_PRELOAD="$LF" LOOKFAIL_ON="4$yy.dat" LOOKFAIL_ERRNO=$e LOOKFAIL_OPEN=1 "$WIZ" convert "$OLD" "$NEW" >"$W/conv.$e" 2>&1
  nf=$(grep -ac '^LOOKFAIL' "$W/conv.$e")
  [ "$nf" -gt 0 ] || die "no look failed with $e"
  res=$(grep -a '^CONVERT' "$W/conv.$e" | cut -c1-60)
  asked=$(grep -a '^BOX Question' "$W/conv.$e" | head -1 | cut -c1-100)
  told=$(grep -a '^BOX Error' "$W/conv.$e" | head -1 | cut -c1-200)
  now=$(sum "$Y"/*.dat)
  run "$DRV" verify >"$W/verify.$e" 2>&1
  state="as before"; [ "$now" = "$before" ] || state="REPLACED"
  echo "$e: $nf looks failed; $res; ${asked:+asked: $asked; }${told:+told: $told; }books $state; $(yearline "$W/verify.$e" "$year")"
  [ "$now" = "$before" ] || bad="$bad [$e: books replaced, $res${asked:+, asked}${told:+, told}]"
  clean_year "$W/verify.$e" "$year" || bad="$bad [$e: not clean]"
done
[ -z "$bad" ] || lost "the treasurer's postings converted over from looks that did not answer:$bad"
whole
