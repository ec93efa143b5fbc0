#!/usr/bin/env bash
# A folder under the name of a year's journal: undo425.jnl (an earlier version's undo journal), then post425.jnl
# (the posting journal), in 2025's folder. Each time: two starts (the current year opened), a posting; the folder
# taken away; a posting; verify.
# Whole when: each start names what is in the way and where ("... (a folder)", left in place), never that a change
# stopped part-way "could not be finished" nor that the integrity check looks the year over for it; with undo425.jnl
# a folder the postings are done; with post425.jnl a folder the posting is refused saying what stands in the
# journal's way, never that a change waits for the next open; once it is taken away a posting is done; 2025 clean.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; export KESTROVA_HOME=$A
out() { grep -a '^BOX' | tr '\n' '|'; }
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
Y=$(grep -a 'Data Folder' "$A/config4.sl" | tr -d '\r' | grep '2025/' | sed 's/.*= *2025\///' | head -1)
[ -d "$Y" ] || die "no folder for 2025 ($Y)"
bad=""
for name in undo425.jnl post425.jnl; do
  mkdir "$Y/$name" || die "no folder could be made under $name"
  s1=$(run "$DRV" start 2>&1 | out); s2=$(run "$DRV" start 2>&1 | out)
  p1=$(run "$DRV" post 2>&1); pb=$(echo "$p1" | out); pr=$(echo "$p1" | grep -aE '^POST' | tail -1)
  rmdir "$Y/$name"
  p2=$(run "$DRV" post 2>&1 | grep -aE '^POST' | tail -1)
  run "$DRV" verify >"$W/verify.out" 2>&1
  echo "[$name a folder] starts: ${s1:0:300} / ${s2:0:160}"
  echo "  a posting (${pr:-no result}): ${pb:0:300}; taken away, a posting: ${p2:-no result}; $(yearline "$W/verify.out" 2025)"
  echo "$s1$s2" | grep -q "$Y/$name (a folder)" || bad="$bad [$name: the starts do not name it as a folder in the way: ${s1:0:160}]"
  echo "$s1$s2$pb" | grep -qiE 'could not be finished|looks the fiscal year over' && bad="$bad [$name: told as a change that could not be finished]"
  if [ $name = undo425.jnl ]; then
    echo "$pr" | grep -q 'result=1' || bad="$bad [$name: the posting refused: $pr ${pb:0:160}]"
  else
    echo "$pb" | grep -qi 'next open to write' && bad="$bad [$name: the refusal says a change waits for the next open]"
  fi
  echo "$p2" | grep -q 'result=1' || bad="$bad [$name: taken away, the posting still refused: $p2]"
  clean_year "$W/verify.out" 2025 || bad="$bad [$name: $(yearline "$W/verify.out" 2025)]"
done
[ -z "$bad" ] || lost "${bad:0:900}"
whole
