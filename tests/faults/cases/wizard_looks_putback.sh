#!/usr/bin/env bash
# A year converted and listed, two postings made since; the wizard converts it again over the books (Yes), and
# its write of the new transactions file fails (failshim, EIO), so it puts the books back, while, from that
# failure on, every listing of the year's folder fails (tests/faults/tools/lookfail.c, LOOKFAIL_LIST: the put-back
# finds the books set aside in one listing, with no look at any of their names), with EIO, EACCES, ELOOP and
# ENOENT in turn, and once (the first listing only). Then the main program starts (pwrdrv start) and verify. A
# variant in which the write or no listing failed is "not run".
# Whole: the books byte for byte as before the wizard ran (both postings in them), nothing set aside, the year
# clean. LOST: record files gone or dropped with the books set aside, or a mix.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
lookfail_so
wizard_installation posted
before=$(sum "$Y"/*.dat); cp -a "$R" "$W/pristine"
run env LD_PRELOAD="$FSHIM" STOPSHIM_ROOT="$Y" STOPSHIM_LOG="$W/calls.log" "$WIZ2" convert "$OLD" "$NEW" >/dev/null 2>&1
N=$(grep -aE "^step [0-9]+ (write|pwrite)[a-z0-9]* .*/trans4$yy\.dat\$" "$W/calls.log" | head -1 | awk '{print $2}')
[ -n "$N" ] || die "the conversion over the books wrote no transactions file"
bad=""
for f in EIO EACCES ELOOP ENOENT ENOENT:1; do
  e=${f%%:*}; times=""; [ "$f" != "$e" ] && times=${f#*:}
  rm -rf "$R"; cp -a "$W/pristine" "$R"
  run env LD_PRELOAD="$FSHIM:$LF" STOPSHIM_ROOT="$Y" STOPSHIM_N="$N" STOPSHIM_ERRNO=EIO STOPSHIM_LOG="$W/calls.$f" \
    LOOKFAIL_ON="/$(basename "$Y")" LOOKFAIL_LIST=1 LOOKFAIL_AFTER="$W/calls.$f" LOOKFAIL_ERRNO="$e" \
    LOOKFAIL_TIMES="$times" "$WIZ2" convert "$OLD" "$NEW" >"$W/conv.$f" 2>&1
  grep -aq '^FAIL ' "$W/calls.$f" || die "[$f] the write of the new transactions file did not fail"
  nf=$(grep -ac '^LOOKFAIL' "$W/conv.$f")
  [ "$nf" -gt 0 ] || die "[$f] no listing of the year's folder failed after the write did"
  res=$(grep -a '^CONVERT' "$W/conv.$f" | cut -c1-40)
  after=$(ls "$Y" | grep -c '\.dat$'); aside=$(ls "$Y" | grep -c '\.kept$')
  start=$(run "$DRV" start 2>&1 | grep -a '^BOX' | cut -c1-160 | tr '\n' '|')
  run "$DRV" verify >"$W/verify.$f" 2>&1
  now=$(sum "$Y"/*.dat); left=$(ls "$Y" | grep -c '\.kept$')
  state=mixed; [ "$now" = "$before" ] && state="as before"
  echo "$f: $nf listings failed; $res; after the run $after record files, $aside set aside; start: ${start:-no box}"
  echo "   then books $state, $(ls "$Y" | grep -c '\.dat$') record files, $left set aside; $(yearline "$W/verify.$f" "$year")"
  [ "$state" = "as before" ] || bad="$bad [$f: books $state]"
  [ "$left" = 0 ] || bad="$bad [$f: $left left set aside]"
  clean_year "$W/verify.$f" "$year" || bad="$bad [$f: not clean]"
done
[ -z "$bad" ] || lost "the wizard's put-back with its looks failing:$bad"
whole
