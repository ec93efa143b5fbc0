#!/usr/bin/env bash
# The start's put-back of books the wizard set aside, with its looks at what the year's folder holds failing. The
# wizard converts FY2008 again over the treasurer's books (Yes; two postings made since the first conversion) and
# is stopped just after its set-aside (common.sh's aside_step, + 1). From that state, each variant:
# (a) the next start (pwrdrv start) runs with the listings of the year's folder failing (the start finds the
#     "*.kept" books and the run mark in one listing, and looks at none of their names), the first of them only
#     ("once") or all ("always"), with EIO, EACCES, ELOOP or ENOENT (a folder said "not there" that is there);
# (b) the year's journal removed first (books an earlier version's stopped conversion left set aside beside its run
#     mark, no journal), the listings failing the same ways.
# Then a plain start and verify. The listings fail through tests/faults/tools/lookfail.c (LOOKFAIL_LIST); a variant
# in which none failed is "not run".
# Whole when, in every variant: the record files are byte for byte the books as before the conversion (with the
# postings), nothing is left set aside, and FY2008 opens clean; never "Failed open" for a file the start removed.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/injected.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
lookfail_so
R=$W/c; mkdir -p "$R"
eval "$(run "$WIZ" make "$R" 2>/dev/null | awk '$1 == "OLD" || $1 == "NEW" {print $1"="$2}')"
[ -n "${OLD:-}" ] && [ -n "${NEW:-}" ] || die "wizdrv made no old installation"
run "$WIZ" convert "$OLD" "$NEW" >"$W/conv1.out" 2>&1; grep -aq '^CONVERT result=1' "$W/conv1.out" || die "the first conversion failed"
export KESTROVA_HOME=$NEW
Y=$(ls -d "$NEW"/fy*/ | head -1); Y=${Y%/}; yf=$(basename "$Y"); year=$(echo "$yf" | tr -dc 0-9)
for _ in 1 2; do run "$DRV" post >/dev/null 2>&1; done
before=$(sum "$Y"/*.dat); n0=$(ndat "$Y")
cp -a "$R" "$W/pristine"
run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$R/" PWRSHIM_LOG="$W/full.trace" "$WIZ2" convert "$OLD" "$NEW" >"$W/conv2.out" 2>&1
grep -aq '^CONVERT result=1' "$W/conv2.out" || die "the conversion over the books failed"
a=$(aside_step "$W/full.trace" "$yf"); [ -n "$a" ] || die "no set-aside step"
K=$((a + 1))
rm -rf "$R"; cp -a "$W/pristine" "$R"
run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$R/" PWRSHIM_LOG="$W/stop.trace" PWRSHIM_STOP=$K "$WIZ2" convert "$OLD" "$NEW" >/dev/null 2>&1
[ $? = 137 ] || die "the wizard was not stopped at step $K"
nk=$(ls "$Y" | grep -c '\.kept$'); [ "$nk" -gt 0 ] || die "nothing set aside at step $K"
mark=$(ls "$Y" | grep -a '^movrane.*\.run$' | head -1)
jn=$(ls "$Y" | grep -a '^yearop.*\.jnl$' | head -1)
echo "wizard stopped at step $K (set-aside at $a): $nk files set aside; run mark ${mark:-none}; journal ${jn:-none}; $n0 record files before"
cp -a "$R" "$W/stopped"
bad=""; runs=0
for v in a b; do
  if [ $v = b ]; then [ -n "$mark" ] && [ -n "$jn" ] || die "no run mark or journal to make an earlier version's state from"; fi
  for how in once always; do
    for e in EIO EACCES ELOOP ENOENT; do
      rm -rf "$R"; cp -a "$W/stopped" "$R"
      if [ $v = b ]; then rm -f "$Y/$jn"; fi
      times=; [ $how = once ] && times=1
      s1=$(run env LD_PRELOAD="$LF" LOOKFAIL_ON="/$yf" LOOKFAIL_LIST=1 LOOKFAIL_ERRNO=$e ${times:+LOOKFAIL_TIMES=$times} \
        "$DRV" start 2>&1)
      failedLooks=$(echo "$s1" | grep -ac '^LOOKFAIL')
      [ "$failedLooks" -gt 0 ] || die "[$v $how $e] no listing of $yf failed"
      boxes1=$(echo "$s1" | grep -a '^BOX' | cut -c1-160 | tr '\n' '|')
      s2=$(run "$DRV" start 2>&1 | grep -a '^BOX' | cut -c1-160 | tr '\n' '|')
      run "$DRV" verify >"$W/verify.out" 2>&1
      runs=$((runs + 1))
      now=$(sum "$Y"/*.dat); n=$(ndat "$Y"); k=$(ls "$Y" | grep -c '\.kept$')
      st=mixed; [ "$now" = "$before" ] && st="as before"
      echo "[$v $how $e] $failedLooks listings failed; first start: ${boxes1:0:300}"
      echo "    then: ${s2:0:200}; books $st ($n record files), set aside $k; $(yearline "$W/verify.out" "$year")"
      [ "$now" = "$before" ] || bad="$bad [$v $how $e: books $st, $n of $n0 record files]"
      [ "$k" = 0 ] || bad="$bad [$v $how $e: $k files left set aside]"
      clean_year "$W/verify.out" "$year" || bad="$bad [$v $how $e: $(yearline "$W/verify.out" "$year")]"
    done
  done
done
echo "$runs starts with listings failing"
[ -z "$bad" ] || lost "${bad:0:900}"
whole
