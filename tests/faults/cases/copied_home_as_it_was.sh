#!/usr/bin/env bash
# A program folder copied to another place (cp -a home newpc) with its configuration as it was: the copy's
# "Program Folder" and "Data Folder" lines still name home. From newpc: tornel's start (headless), a posting, a
# backup into a folder beside, a restore of 2026 from it with the program files, a rollover into newpc/fy2027, a
# posting there, two starts, verify. home is never started.
# Whole: nothing of home is changed, made, removed or written (every file byte for byte, no file or folder of
# it changed since the copy: find -newer / -cnewer), the copy's configuration names newpc and its own year
# folders and no longer home, every posting said done is in newpc's years, and 2026 and 2027 open clean there.
# LOST when anything of home changed.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; N=$W/newpc; mkdir -p "$W/rt"; chmod 700 "$W/rt"
export KESTROVA_HOME=$A
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
run "$DRV" rollover "$A/fy2026" 2026 >/dev/null 2>&1
[ -f "$A/fy2026/trans426.dat" ] || die "no fy2026 after the rollover"
run "$DRV" post >/dev/null 2>&1
cp -a "$A" "$N" || die "cp -a failed"
grep -aq "$A/fy2026" "$N/config4.sl" || die "the copy's configuration does not name home's year"
tree() { (cd "$1" && find . -printf '%y %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(tree "$A" | md5sum | cut -c1-8)
sleep 1.1; touch "$W/marker"; sleep 1.1
export KESTROVA_HOME=$N
XDG_RUNTIME_DIR=$W/rt timeout 60 "$T" >"$W/t.out" 2>&1
echo "tornel's start from newpc: $(grep -a 'unanswered messagebox' "$W/t.out" | sed 's/.*headless host: //' | cut -c1-200 | tr '\n' '|')"
echo "newpc's configuration now: $(tr -d '\r' <"$N/config4.sl" | grep -a 'Folder' | tr '\n' ' ')"
posts=0
p=$(run "$DRV" post 2>&1 | grep -aE '^POST' | tr '\n' ' '); grep -q 'POST result=1' <<<"$p" && posts=$((posts + 1))
b=$(run "$DRV" backup "$W/bk" 2>&1 | grep -aE '^BOX|^BACKUP' | cut -c1-200 | tr '\n' '|')
[ -f "$W/bk/manifest4.bu" ] || die "the backup from newpc made no set ($b)"
r=$(run "$DRV" restore "$W/bk" 2026 1 2>&1 | grep -aE '^BOX|^RESTORE' | cut -c1-200 | tr '\n' '|')
echo "backup: ${b:-no box}; restore: ${r:-no box}"
run "$DRV" rollover "$N/fy2027" 2027 >/dev/null 2>&1
[ -f "$N/fy2027/trans427.dat" ] || die "no newpc/fy2027 after the rollover ($(tr -d '\r' <"$N/config4.sl" | tr '\n' ' '))"
p=$(run "$DRV" post 2>&1 | grep -aE '^POST' | tr '\n' ' '); grep -q 'POST result=1' <<<"$p" && posts=$((posts + 1))
for i in 1 2; do run "$DRV" start >/dev/null 2>&1; done
run "$DRV" verify >"$W/verify.out" 2>&1
after=$(tree "$A" | md5sum | cut -c1-8)
newer=$( (find "$A" -newer "$W/marker"; find "$A" -cnewer "$W/marker") | sort -u | tr '\n' ' ')
config=$(tr -d '\r' <"$N/config4.sl")
echo "home: $before before, $after after; changed since the copy: ${newer:-none}"
echo "newpc's configuration: $(grep -a 'Folder' <<<"$config" | tr '\n' ' ')"
echo "postings done from newpc: $posts of 2; $(yearline "$W/verify.out" 2026); $(yearline "$W/verify.out" 2027)"
bad=""
[ "$before" = "$after" ] && [ -z "$newer" ] || bad="$bad home changed: ${newer:-its files differ};"
grep -aq "^Program Folder *= $N\$" <<<"$config" || bad="$bad the configuration does not name newpc as its program folder;"
grep -aqF "$A" <<<"$config" && bad="$bad the configuration still names home;"
grep -aq "^Data Folder.*= 2026/$N/fy2026\$" <<<"$config" || bad="$bad 2026 is not listed in newpc;"
[ "$posts" = 2 ] || bad="$bad only $posts of 2 postings done;"
clean_year "$W/verify.out" 2026 || bad="$bad 2026 not clean in newpc;"
clean_year "$W/verify.out" 2027 || bad="$bad 2027 not clean in newpc;"
[ -z "$bad" ] || lost "$bad"
whole
