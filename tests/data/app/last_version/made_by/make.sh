#!/bin/bash
# Writes the installation of ../installation.tar with the
# programs of commit 14a65501, the version that held paths as the disk's
# bytes. Run from a build of that commit:
#   git worktree add /tmp/old 14a65501 && cmake -S /tmp/old -B /tmp/old/b -G Ninja \
#     -DCMAKE_BUILD_TYPE=Release -DKESTROVA_TESTS=OFF -DKESTROVA_BENCH=OFF
#   cmake --build /tmp/old/b --target tornel kestrova_testing sampleinst
#   (cd /tmp/old/b && g++ <tornel's compile flags> -o lastversion lastversion.cpp \
#     -Wl,--start-group libkestrova_testing.a <tornel's link line> -Wl,--end-group)
#   make.sh /tmp/old/b/tools/sampleinst /tmp/old/b/lastversion ARCHIVE
# (tests/faults' buildflags.py reads both lines from the build). It works
# under ROOT (below), whose name the test puts its own folder of the same
# length in place of, and keeps what the programs wrote in the archive
# ARCHIVE (POSIX ustar, the same bytes for the same files).
set -eu
SI=$1 DRV=$2 OUT=$3
ROOT=/tmp/kestrova-last-landing-fixture-root-made-by-14a65501-xxxxxxx
[ ${#ROOT} = 64 ] || { echo "ROOT must be 64 bytes" >&2; exit 1; }
rm -rf "$ROOT"; mkdir -p "$ROOT"; chmod 700 "$ROOT"
PROGRAM="$ROOT/Kasse Ümlaut"
export HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config Übung" XDG_DATA_HOME="$ROOT/home/.local/share"
export KESTROVA_HOME="$PROGRAM" KESTROVA_HEADLESS=1 KESTROVA_NO_PRINTERS=1 TZ=UTC
mkdir -p "$HOME" "$XDG_CONFIG_HOME"; chmod 700 "$HOME" "$XDG_CONFIG_HOME"
"$SI" --folder "$PROGRAM" --year 2025
# The tools, programs of the user's own outside the program folder.
mkdir -p "$ROOT/Outils é"; chmod 700 "$ROOT/Outils é"
for t in "Rechner Ü" "calendrier" "éditeur"; do printf '#!/bin/sh\nexit 0\n' >"$ROOT/Outils é/$t"; chmod 700 "$ROOT/Outils é/$t"; done
"$DRV" rollover "$ROOT/Trésor/fy2026" 2026
"$DRV" tools "$ROOT/Outils é/Rechner Ü" "$ROOT/Outils é/calendrier" "$ROOT/Outils é/éditeur"
"$DRV" backup "$ROOT/Stick Ümlaut/backup26"
mkdir -p "$ROOT/Stick Ümlaut/Mitglieder"
"$DRV" import "$ROOT/Stick Ümlaut/Mitglieder"
(cd "$ROOT" && tar --format=ustar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
  --exclude=./home --exclude="./Kasse Ümlaut/UserManual.pdf" --exclude="./Kasse Ümlaut/temp" \
  --exclude="./Stick Ümlaut/Mitglieder" -cf - .) >"$OUT"
