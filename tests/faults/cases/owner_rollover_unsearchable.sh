#!/usr/bin/env bash
# A year's folder under a folder the user cannot search. Every program runs as the user nobody (root reads
# everything). A (2025 current) has 2026 at years/fy2026 from a whole rollover. `years` made mode 000; A rolls
# over 2025 into years/fy2026 again; A opens 2026 (File > Open); `years` given back its mode; A starts twice.
# Whole when: the rollover is refused before it writes anything (no journal left in the program folder, nothing new
# in years/fy2026), its words and the open's name the folder that blocks (years, "give the folder .../years back its
# permissions"); no later start says "Could not remove" or that a rollover could not be put back; 2026's books
# byte for byte as before; 2025 still current and 2026 listed.
# shellcheck source=../common.sh
. "$(dirname "$0")/../common.sh"
A=$W/home; export KESTROVA_HOME=$A
R() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp timeout 120 "$@"; }
own() { chown -R nobody:nogroup "$W"; chmod 755 "$W"; }
listed26() { grep -a 'Data Folder' "$A/config4.sl" | tr -d '\r' | grep -q "= *2026/$A/years/fy2026\$"; }
current25() { grep -a '^Fiscal Year' "$A/config4.sl" | tr -d '\r' | grep -q '2025'; }
out() { grep -a '^BOX' | tr '\n' '|'; }
run "$SI" --folder "$A" --year 2025 >/dev/null || die "sampleinst failed"
mkdir -p "$A/years"; own
R "$DRV" rollover "$A/years/fy2026" 2026 >/dev/null 2>&1; R "$DRV" switch 2025 >/dev/null 2>&1
listed26 || die "no 2026 listed at years/fy2026 after a whole rollover"
books=$(sum "$A"/years/fy2026/*.dat); names=$(ls -A "$A/years/fy2026" | tr '\n' ' ')
chmod 000 "$A/years" || die "years/ could not be made unsearchable"
ro=$(R "$DRV" rollover "$A/years/fy2026" 2026 2>&1); rb=$(echo "$ro" | out); rr=$(echo "$ro" | grep -aE '^ROLLOVER' | tail -1)
jr=no; [ -e "$A/yearop4.jnl" ] && jr=yes
op=$(R "$DRV" switch 2026 2>&1 | out)
chmod 700 "$A/years"
s2=$(R "$DRV" start 2>&1 | out); s3=$(R "$DRV" start 2>&1 | out)
echo "with years/ at mode 000: the rollover (${rr:-no result}): ${rb:0:400}"
echo "  journal left in the program folder: $jr; File > Open of 2026: ${op:0:300}"
echo "mode given back; A starts: ${s2:0:300} / ${s3:0:300}"
echo "2026: $( [ "$(sum "$A"/years/fy2026/*.dat)" = "$books" ] && echo 'books as before' || echo 'books CHANGED'); in its folder: $(ls -A "$A/years/fy2026" | tr '\n' ' ')"
bad=""
[ $jr = no ] || bad="$bad [the refused rollover left its journal]"
echo "$rr" | grep -q 'result=0' || bad="$bad [the rollover was not refused: $rr]"
echo "$rb" | grep -qi "give the folder $A/years back its permissions" || bad="$bad [the rollover's words do not name years/: ${rb:0:200}]"
echo "$op" | grep -qi "give the folder $A/years back its permissions" || bad="$bad [the open's words do not name years/: ${op:0:200}]"
echo "$s2$s3" | grep -qiE 'Could not remove|could not all be put back' && bad="$bad [a later start: ${s2:0:200}]"
[ "$(sum "$A"/years/fy2026/*.dat)" = "$books" ] || bad="$bad [2026's books changed]"
[ "$(ls -A "$A/years/fy2026" | tr '\n' ' ')" = "$names" ] || bad="$bad [years/fy2026 holds now: $(ls -A "$A/years/fy2026" | tr '\n' ' ')]"
current25 || bad="$bad [2025 is no longer current]"
listed26 || bad="$bad [2026 no longer listed at years/fy2026]"
[ -z "$bad" ] || lost "${bad:0:900}"
whole
