#!/usr/bin/env bash
# A conversion into a new folder stopped half-way (pwrshim, at the middle of its steps): the year's folder holds
# the wizard's run mark and some converted files, and no configuration lists it. The wizard runs again (its
# questions answered No) while every look at the run mark fails (tests/faults/tools/lookfail.c), with EIO,
# EACCES, ELOOP and ENOENT in turn; then once more without the fault.
# Whole: no run with the failing look lists the half-written year (or says it "Skipped (converted before)") and
# each tells it, naming the mark; the run without the fault converts the year whole, listed, and it opens clean.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
lookfail_so
wizard_installation
cp -a "$R" "$W/pristine"
run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$NEW/" PWRSHIM_LOG="$W/full.trace" "$WIZ" convert "$OLD" "$NEW" >"$W/full.out" 2>&1
grep -aq '^CONVERT result=1' "$W/full.out" || die "the conversion fails alone"
last=$(pytrace "$W/full.trace" "max(r['step'] for r in t)"); K=$((last / 2))
rm -rf "$R"; cp -a "$W/pristine" "$R"
run env LD_PRELOAD="$SHIM" PWRSHIM_ROOT="$NEW/" PWRSHIM_LOG="$W/stop.trace" PWRSHIM_STOP=$K "$WIZ" convert "$OLD" "$NEW" >/dev/null 2>&1
[ $? = 137 ] || die "the wizard was not stopped"
export KESTROVA_HOME=$NEW
Y=$(ls -d "$NEW"/fy*/ 2>/dev/null | head -1); Y=${Y%/}; [ -n "$Y" ] || die "no year folder after the stop"
year=$(basename "$Y" | tr -dc 0-9); yy=${year:2}
[ -e "$Y/movrane4$yy.run" ] || die "no run mark after the stop at step $K"
echo "stopped at step $K of $last: $(ls "$Y" | grep -c '\.dat$') record files, the run mark, configuration: $([ -e "$NEW/config4.sl" ] && echo there || echo none)"
cp -a "$R" "$W/stopped"
bad=""
for e in EIO EACCES ELOOP ENOENT; do
  rm -rf "$R"; cp -a "$W/stopped" "$R"
  run env LD_PRELOAD="$LF" LOOKFAIL_ON="movrane4$yy.run" LOOKFAIL_ERRNO=$e "$WIZ" convert "$OLD" "$NEW" >"$W/conv.$e" 2>&1
  [ "$(grep -ac '^LOOKFAIL' "$W/conv.$e")" -gt 0 ] || die "no look at the mark failed with $e"
  st=$(grep -a "^STATUS $year" "$W/conv.$e" | tr -s '\t ' ' ' | cut -c1-80)
  told=$(grep -a "movrane4$yy.run" "$W/conv.$e" | grep -av '^LOOKFAIL' | head -1 | cut -c1-200)
  listed=$(grep -ac "$(basename "$Y")" "$NEW/config4.sl" 2>/dev/null)
  echo "$e: $st; listed: ${listed:-0}; ${told:-the mark named nowhere}"
  [ "${listed:-0}" = 0 ] || bad="$bad [$e: the half-written year listed ($st)]"
  [ -n "$told" ] || bad="$bad [$e: not told]"
done
rm -rf "$R"; cp -a "$W/stopped" "$R"
run "$WIZ" convert "$OLD" "$NEW" >"$W/conv.plain" 2>&1
run "$DRV" verify >"$W/verify.out" 2>&1
echo "without the fault: $(grep -a '^CONVERT' "$W/conv.plain" | cut -c1-40); $(yearline "$W/verify.out" "$year")"
clean_year "$W/verify.out" "$year" || bad="$bad [the run without the fault: the year not whole]"
[ -z "$bad" ] || lost "a run mark that could not be looked at:$bad"
whole
