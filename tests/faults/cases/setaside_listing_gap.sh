#!/usr/bin/env bash
# The shared case setaside_lock_gap holds tornel at its first look at a set-aside name ("*.kept"); the start now
# reads what a year's folder holds in one listing and looks at no such name when none is there, so that case cannot
# reach its hold. This one holds tornel at the same stage by another call: its first open of the year's
# transactions file, which its start makes once it holds the year's folder and has settled what a stopped
# conversion may have left there (the folder's owner reaches it through the folder's descriptor: the runner's pause.so sees it). Otherwise the same: the wizard then converts FY2008 over the books (Yes) and is
# held when it opens the new transactions file (the books set aside, some files converted); tornel goes on; then
# the wizard goes on. (If the wizard ends without reaching its hold point, e.g. refused because tornel holds the
# year, tornel is let go and the files decide.)
# Whole: the books byte for byte as before or as converted, nothing set aside, the year clean, and the wizard's
# "CONVERT result=1" only with the books as converted.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
# The year's files are looked at and opened through its folder's descriptor: the shim of this tree's tools sees
# those calls too.
[ -f "$PAUSE" ] || die "no pause.so"
R=$W/c; mkdir -p "$R" "$W/rt"; chmod 700 "$W/rt"
eval "$(run "$WIZ" make "$R" 2>/dev/null | awk '$1 == "OLD" || $1 == "NEW" {print $1"="$2}')"
[ -n "${OLD:-}" ] && [ -n "${NEW:-}" ] || die "wizdrv made no old installation"
run "$WIZ" convert "$OLD" "$NEW" >"$W/conv1.out" 2>&1; grep -aq '^CONVERT result=1' "$W/conv1.out" || die "the first conversion failed"
export KESTROVA_HOME=$NEW
Y=$(ls -d "$NEW"/fy*/ | head -1); Y=${Y%/}; year=$(basename "$Y" | tr -dc 0-9); yy=${year:2}
for _ in 1 2; do run "$DRV" post >/dev/null 2>&1; done
before=$(sum "$Y"/*.dat); cp -a "$Y" "$W/before.dat"; cp -a "$R" "$W/pristine"
run "$WIZ2" convert "$OLD" "$NEW" >/dev/null 2>&1; conv=$(sum "$Y"/*.dat); cp -a "$Y" "$W/conv.dat"
[ "$conv" != "$before" ] || die "the conversion changes nothing"
rm -rf "$R"; cp -a "$W/pristine" "$R"
echo "books before: $before; as converted: $conv"
(timeout 120 env PAUSE_ON="$(basename "$Y")/trans4$yy.dat" PAUSE_KIND=open PAUSE_FILE="$W/go1" LD_PRELOAD="$PAUSE" XDG_RUNTIME_DIR="$W/rt" "$T" >"$W/tA.out" 2>&1; touch "$W/tA.ended") &
tp=$!; echo "$tp" >>"$YF_PIDS"
waitfor "$W/go1.reached" "$W/tA.ended" || die "tornel never opened the transactions file"
echo "tornel held at its first open of the transactions file"
(timeout 120 env PAUSE_ON="$(basename "$Y")/trans4$yy.dat" PAUSE_KIND=open PAUSE_FILE="$W/go2" LD_PRELOAD="$PAUSE" "$WIZ2" convert "$OLD" "$NEW" >"$W/wz.out" 2>&1; touch "$W/wz.ended") &
wp=$!; echo "$wp" >>"$YF_PIDS"
waitfor "$W/go2.reached" "$W/wz.ended"; wr=$?
case $wr in
  0) echo "the wizard held at the new transactions file: $(ls "$Y" | grep -c '\.kept$') files set aside, run mark: $(ls "$Y" | grep -c '\.run$')" ;;
  2) echo "the wizard ended before it opened the new transactions file: $(grep -a '^CONVERT' "$W/wz.out" | cut -c1-120)" ;;
  *) touch "$W/go1" "$W/go2"; wait; die "the wizard neither reached the new transactions file nor ended" ;;
esac
touch "$W/go1"; wait "$tp"
echo "tornel went on and ended: $(grep -a 'unanswered messagebox' "$W/tA.out" | sed 's/.*headless host: //' | cut -c1-200 | tr '\n' '|')"
echo "  then: $(ls "$Y" | grep -c '\.kept$') files set aside, run mark: $(ls "$Y" | grep -c '\.run$')"
touch "$W/go2"; wait "$wp"
res=$(grep -a '^CONVERT' "$W/wz.out" | cut -c1-120)
echo "the wizard went on and ended: $res"
mix=$(for f in "$W"/conv.dat/*.dat; do b=$(basename "$f"); cmp -s "$f" "$W/before.dat/$b" && continue
  if cmp -s "$f" "$Y/$b"; then echo "$b:converted"; elif cmp -s "$W/before.dat/$b" "$Y/$b"; then echo "$b:old"; else echo "$b:neither"; fi; done | tr '\n' ' ')
now=$(sum "$Y"/*.dat); nk=$(ls "$Y" | grep -c '\.kept$')
run "$DRV" verify >"$W/verify.out" 2>&1
grep -a '^BOX' "$W/verify.out" | head -4 | cut -c1-160 | sed 's/^/    verify: /'
[ -n "$(yearline "$W/verify.out" "$year")" ] || die "verify gave no line for $year"
echo "books now: $now, $nk set aside; $(yearline "$W/verify.out" "$year"); the files the conversion changes: $mix"
state=mixed; [ "$now" = "$before" ] && state="as before"; [ "$now" = "$conv" ] && state="as converted"
[ "$state" = mixed ] && lost "books a mix of the treasurer's and the converted ($mix), wizard: ${res:-no result}"
case "$res" in *result=1*) [ "$state" = "as converted" ] || lost "the wizard reported the conversion done, books $state";; esac
[ "$nk" = 0 ] || lost "books $state, $nk files still set aside"
clean_year "$W/verify.out" "$year" || lost "books $state, not clean"
whole
