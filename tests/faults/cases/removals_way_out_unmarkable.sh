#!/usr/bin/env bash
# The way out of a program folder's year-operation journal that cannot be read, with one listed year that cannot
# take the data integrity check's mark. A: 2025 current, 2026 listed (not current); A's yearop4.jnl is 300 bytes of
# garbage, and 2026's folder is (g) gone (moved away: a drive not connected), (f) holding a folder under
# "integrity.chk", (r) on a file system mounted read-only. A starts and takes the way out (Yes); then a backup of
# 2025, a posting, two more starts; 2026's folder is given back (moved back, remounted read-write), a switch to it.
# Whole (each variant): the way out goes through (the journal no longer in its place, no start after it saying the
# operation waits and cannot be read), the backup made and the posting done after it, 2025 clean, and 2026 opens
# once its folder is back. LOST (dead end: ...) when backups stay refused at every start after the way out was taken.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; export KESTROVA_HOME=$A
mount_tmpfs "$W/ro" 8m
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
cp -a "$A" "$W/home.empty"
bad=""
for v in g f r; do
  rm -rf "${A:?}" "$W/bk" "$W/away" "$W"/ro/*; cp -a "$W/home.empty" "$A"
  where=$A/fy2026; [ "$v" = r ] && where=$W/ro/fy2026
  run "$DRV" rollover "$where" 2026 >/dev/null 2>&1
  run "$DRV" switch 2025 >/dev/null 2>&1
  [ "$(ndat "$where")" -gt 0 ] || die "[$v] no 2026 made in $where"
  case $v in
    g) mv "$where" "$W/away" || die "[$v] 2026's folder could not be taken away" ;;
    f) mkdir "$where/integrity.chk" || die "[$v] no folder could be made under integrity.chk" ;;
    r) mount -o remount,ro "$W/ro" || die "cannot remount $W/ro read-only" ;;
  esac
  head -c 300 /dev/urandom >"$A/yearop4.jnl"
  run "$DRV" start >"$W/$v.s1" 2>&1
  asked=no; grep -aqE '^BOX' "$W/$v.s1" && asked=yes
  run "$DRV" backup "$W/bk" >"$W/$v.bk" 2>&1
  bk=no; [ -n "$(ls -A "$W/bk" 2>/dev/null)" ] && bk=yes
  run "$DRV" post >"$W/$v.post" 2>&1; pd=$(grep -ac '^POST result=1' "$W/$v.post")
  run "$DRV" start >"$W/$v.s2" 2>&1; run "$DRV" start >"$W/$v.s3" 2>&1
  waits=no; grep -ahE '^BOX' "$W/$v.s2" "$W/$v.s3" "$W/$v.bk" | grep -aqiE 'cannot be read' && waits=yes
  jn=no; [ -e "$A/yearop4.jnl" ] && jn=yes
  case $v in
    g) mv "$W/away" "$where" ;;
    f) rmdir "$where/integrity.chk" ;;
    r) mount -o remount,rw "$W/ro" ;;
  esac
  run "$DRV" switch 2026 >"$W/$v.sw" 2>&1; sw=no; grep -aq 'SWITCH result=1' "$W/$v.sw" && sw=yes
  run "$DRV" switch 2025 >/dev/null 2>&1
  run "$DRV" verify >"$W/$v.verify" 2>&1
  echo "[$v] boxes of the start: $(grep -aE '^BOX' "$W/$v.s1" | cut -c1-300 | tr '\n' '|')"
  echo "    backup: $(grep -aE 'result=|error=|^BOX' "$W/$v.bk" | cut -c1-200 | tr '\n' '|')"
  echo "    way out asked: $asked; backup made: $bk; posting done: $pd; journal still in its place: $jn; told waiting after: $waits; 2026 opens after: $sw; $(yearline "$W/$v.verify" 2025); $(yearline "$W/$v.verify" 2026)"
  [ "$asked" = yes ] || die "[$v] the start asked nothing about the journal"
  { [ "$bk" = no ] || [ "$jn" = yes ] || [ "$waits" = yes ]; } && bad="$bad [$v] the way out taken, backups still refused or the journal still waiting;"
  [ "$pd" = 1 ] || bad="$bad [$v] no posting after the way out;"
  clean_year "$W/$v.verify" 2025 || bad="$bad [$v] 2025 not clean;"
  [ "$sw" = yes ] || bad="$bad [$v] 2026 does not open once its folder is back;"
done
[ -n "$bad" ] && lost "dead end:$bad"
whole
