#!/usr/bin/env bash
# Something the program never made under a name its year operations remove in the year's folder: a folder, a
# symbolic link or a second name (hard link) of a file kept elsewhere, under "integrity.chk", "post426.jnl",
# "undo426.jnl", "yearop426.run" (an earlier version's mark) or "yearop426.jnl.abcdef" (shaped like the year's
# journal's temporary). A: 2025 current, 2026 listed at fy2026, a backup set of 2026. Each variant from the same
# start: the thing put in fy2026, then one operation on 2026 from A (a restore from the set, a rollover over it, its
# deletion), then two starts.
# Whole (each variant): the operation done (the restore: fy2026's record files as the set's, 2026 opens; the
# rollover: done, 2026 opens; the deletion: 2026 unlisted, its record files gone), a folder still there with what it
# holds, what a link or a second name leads to unchanged (a start's tidy or the integrity check the mark asked for
# may take the name itself away, never what it names), whatever is still there named to the treasurer (a box with
# its name), no year operation journal left in the program folder and neither start saying it stopped part-way or
# is not finished. LOST (dead end: ...) when the operation stops on it and is told again at every start.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; export KESTROVA_HOME=$A
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
run "$DRV" mutate set26 >/dev/null 2>&1
run "$DRV" backup "$W/bk26" >/dev/null 2>&1
run "$DRV" post >/dev/null 2>&1
run "$DRV" switch 2025 >/dev/null 2>&1
[ -n "$(ls -A "$W/bk26" 2>/dev/null)" ] || die "no backup set of 2026"
[ "$(ndat "$A/fy2026")" -gt 0 ] || die "no 2026 made"
cp -a "$A" "$W/home.start"
# the reference restore: 2026's record files as the set holds them
run "$DRV" restore "$W/bk26" 2026 0 >"$W/ref.out" 2>&1
ref=$(sum "$A"/fy2026/*.dat)
run "$DRV" verify >"$W/ref.verify" 2>&1
clean_year "$W/ref.verify" 2026 || die "the reference restore leaves 2026 unclean: $(yearline "$W/ref.verify" 2026)"
echo "kept" >"$W/elsewhere.txt"
n=0; bad=""
for op in restore rollover delete; do
  for name in integrity.chk post426.jnl undo426.jnl yearop426.run yearop426.jnl.abcdef; do
    for kind in folder link second; do
      # every name as a folder; links and second names under the year journal's temporary's name and the mark's
      [ "$kind" != folder ] && [ "$name" != yearop426.jnl.abcdef ] && [ "$name" != integrity.chk ] && continue
      n=$((n + 1)); v="$op $name ($kind)"
      rm -rf "${A:?}"; cp -a "$W/home.start" "$A"
      p=$A/fy2026/$name
      case $kind in
        folder) mkdir "$p" && echo x >"$p/inside" ;;
        link) ln -s "$W/elsewhere.txt" "$p" ;;
        second) cp "$W/elsewhere.txt" "$W/elsewhere.$n" && ln "$W/elsewhere.$n" "$p" ;;
      esac || die "[$v] nothing could be laid under $name"
      case $op in
        restore) run "$DRV" restore "$W/bk26" 2026 0 >"$W/op.out" 2>&1 ;;
        rollover) run "$DRV" rollover "$A/fy2026" 2026 >"$W/op.out" 2>&1; run "$DRV" switch 2025 >>"$W/op.out" 2>&1 ;;
        delete) run "$DRV" delete 2026 >"$W/op.out" 2>&1 ;;
      esac
      run "$DRV" start >"$W/s1.out" 2>&1; run "$DRV" start >"$W/s2.out" 2>&1
      run "$DRV" verify >"$W/v.out" 2>&1
      boxes=$(grep -ahE '^BOX' "$W/op.out" "$W/s1.out" "$W/s2.out" | cut -c1-220 | tr '\n' '|')
      still=no; kept=no
      case $kind in
        folder) [ -d "$p" ] && [ ! -L "$p" ] && [ -e "$p/inside" ] && still=yes && kept=yes ;;
        link) [ -L "$p" ] && still=yes; [ "$(cat "$W/elsewhere.txt")" = kept ] && kept=yes ;;
        second) [ -f "$p" ] && [ "$(stat -c %h "$p")" = 2 ] && still=yes; [ "$(cat "$W/elsewhere.$n")" = kept ] && kept=yes ;;
      esac
      named=no; grep -ahE '^BOX' "$W/op.out" "$W/s1.out" | grep -aqF "$name" && named=yes
      stopped=no; grep -ahE '^BOX' "$W/s1.out" "$W/s2.out" | grep -aqiE 'stopped part-way|not finished' && stopped=yes
      jn=no; [ -e "$A/yearop4.jnl" ] && jn=yes
      listed=$(grep -ac '^Data Folder.*2026/' "$A/config4.sl")
      y=$(yearline "$W/v.out" 2026)
      case $op in
        restore) done=no; [ "$(sum "$A"/fy2026/*.dat)" = "$ref" ] && echo "$y" | grep -q 'open=1 .*integrity=1 integrityboxes=0' && done=yes ;;
        rollover) done=no; grep -aq 'ROLLOVER result=1' "$W/op.out" && echo "$y" | grep -q 'open=1 .*integrity=1 integrityboxes=0' && done=yes ;;
        delete) done=no; [ "$listed" = 0 ] && [ "$(ndat "$A/fy2026")" = 0 ] && done=yes ;;
      esac
      echo "[$v] done: $done; kept: $kept; still there: $still; named: $named; told stopped at a start: $stopped; program journal: $jn; $y"
      echo "    boxes: $boxes"
      [ "$done" = yes ] || bad="$bad [$v] not done;"
      [ "$kept" = yes ] || bad="$bad [$v] what the program did not make is gone or changed;"
      [ "$still" = yes ] && [ "$named" = no ] && bad="$bad [$v] left in place but not named to the treasurer;"
      { [ "$stopped" = yes ] || [ "$jn" = yes ]; } && bad="$bad [$v] told stopped or not finished at every start;"
    done
  done
done
echo "$n operations"
[ "$n" -gt 0 ] || die "no variant ran"
[ -n "$bad" ] && lost "dead end:$bad"
whole
