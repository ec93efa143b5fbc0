#!/usr/bin/env bash
# Two runs of the conversion wizard on one program folder: the first (converting FY2008 again over the books,
# Yes) held (tools/pause.c) at the rename that puts its configuration in place, holding the program folder; a
# second run then. Then the first goes on.
# Whole: the second is refused, its box naming the conversion wizard as what runs on the program folder (never
# "The program is running"); the first succeeds, and the books are as converted.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
. "$(dirname "$KESTROVA_RES")/tests/faults/tools/wizard.sh"
[ -f "$PAUSE" ] || die "no pause.so (tools/pause.c built into YF_BIN)"
wizard_installation converted
(timeout 120 env PAUSE_ON=config4.sl PAUSE_KIND=rename PAUSE_FILE="$W/go1" LD_PRELOAD="$PAUSE" "$WIZ2" convert "$OLD" "$NEW" >"$W/wz1.out" 2>&1; touch "$W/wz1.ended") &
wp=$!; echo "$wp" >>"$YF_PIDS"
waitfor "$W/go1.reached" "$W/wz1.ended" || { touch "$W/go1"; die "the first wizard never renamed its configuration into place"; }
run "$WIZ" convert "$OLD" "$NEW" >"$W/wz2.out" 2>&1
second=$(grep -a '^BOX' "$W/wz2.out" | head -1 | cut -c1-200)
echo "the second run: $(grep -a '^CONVERT' "$W/wz2.out" | cut -c1-40); ${second:-no box}"
touch "$W/go1"; wait "$wp"
echo "the first run: $(grep -a '^CONVERT' "$W/wz1.out" | cut -c1-40)"
grep -aq '^CONVERT result=1' "$W/wz1.out" || lost "the first run failed: $(grep -a '^CONVERT' "$W/wz1.out" | cut -c1-160)"
case "$second" in
  *"The conversion wizard is running on the program folder"*) whole ;;
  *"The program is running"*) lost "the second wizard was told the program runs on the folder: $second" ;;
  *) lost "the second wizard was not told the wizard runs on the folder: ${second:-no box}" ;;
esac
