#!/usr/bin/env bash
# The previous version's budget file of FY2008 (budge308.dat, which holds records) as the wizard finds it when it
# converts into a new folder: a link leading nowhere; a link to a copy of it; every look at it and open of it
# failing (tests/faults/tools/lookfail.c) with EIO, EACCES or ENOENT (the folder lists it all the same).
# Whole, each: the year not converted "Successful" (its budgets would be lost), a box naming budge308.dat, and
# the configuration not listing the year.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
lookfail_so
wizard_installation
B=$(find "$OLD" -iname 'budge308.dat' | head -1); [ -s "$B" ] || die "no budget file with records in the old installation"
cp -a "$R" "$W/pristine"
bad=""
for how in dangling link EIO EACCES ENOENT; do
  rm -rf "$R"; cp -a "$W/pristine" "$R"
  pre=()
  case $how in
    dangling) rm "$B"; ln -s "$W/gone/budge308.dat" "$B" ;;
    link) mv "$B" "$W/budge308.copy"; ln -s "$W/budge308.copy" "$B" ;;
    *) pre=(env LD_PRELOAD="$LF" LOOKFAIL_ON=budge308.dat LOOKFAIL_ERRNO=$how LOOKFAIL_OPEN=1) ;;
  esac
  run "${pre[@]}" "$WIZ" convert "$OLD" "$NEW" >"$W/conv.$how" 2>&1
  [ "${#pre[@]}" = 0 ] || [ "$(grep -ac '^LOOKFAIL' "$W/conv.$how")" -gt 0 ] || die "no look failed with $how"
  res=$(grep -a '^CONVERT' "$W/conv.$how" | cut -c1-40)
  st=$(grep -a '^STATUS 2008' "$W/conv.$how" | tr -s '\t ' ' ' | cut -c1-60)
  told=$(grep -a '^BOX' "$W/conv.$how" | grep -a 'budge308.dat' | head -1 | cut -c1-200)
  listed=$(grep -ac 'fy2008' "$NEW/config4.sl" 2>/dev/null)
  echo "$how: $res; $st; listed: ${listed:-0}; ${told:-no box names budge308.dat}"
  case "$st" in *Successful*) bad="$bad [$how: converted Successful without its budgets]" ;; esac
  [ -n "$told" ] || bad="$bad [$how: not told]"
  [ "${listed:-0}" = 0 ] || bad="$bad [$how: listed]"
done
[ -z "$bad" ] || lost "a budget file that could not be looked at or is a link:$bad"
whole
