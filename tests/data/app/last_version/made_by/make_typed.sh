#!/bin/bash
# Writes the installation of ../typed_in_1252.tar with the programs of
# commit 14a65501 through that version's own dialogs: a folder typed in
# File > Backup as the treasurer types it, its letters in Windows-1252,
# which that version made by those bytes. Built as make.sh says; run as
#   make_typed.sh /tmp/old/b/tools/sampleinst /tmp/old/b/lastversion ARCHIVE
set -eu
SI=$1 DRV=$2 OUT=$3
ROOT=/tmp/kestrova-last-landing-typed-in-1252-made-by-14a65501-xxxxxx
[ ${#ROOT} = 64 ] || { echo "ROOT must be 64 bytes" >&2; exit 1; }
rm -rf "$ROOT"; mkdir -p "$ROOT"; chmod 700 "$ROOT"
PROGRAM="$ROOT/Kasse Ümlaut"
export HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config" XDG_DATA_HOME="$ROOT/home/.local/share"
export KESTROVA_HOME="$PROGRAM" KESTROVA_HEADLESS=1 KESTROVA_NO_PRINTERS=1 TZ=UTC
mkdir -p "$HOME" "$XDG_CONFIG_HOME"; chmod 700 "$HOME" "$XDG_CONFIG_HOME"
"$SI" --folder "$PROGRAM" --year 2025
# "Stick Ümlaut" as typed: the capital is the one byte 0xDC.
STICK="$ROOT/Stick $(printf '\xdc')mlaut"
"$DRV" backupdialog "$STICK/backup"
# The treasurer moves the year's folder onto the stick (a file manager
# shows the folder there), then gives it to File > Restore, typed again.
mv "$PROGRAM/fy2025" "$STICK/fy2025"
"$DRV" restoredialog 2025 "$STICK/fy2025"
"$DRV" start
(cd "$ROOT" && tar --format=ustar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
  --exclude=./home --exclude=./config --exclude="./Kasse Ümlaut/UserManual.pdf" --exclude="./Kasse Ümlaut/temp" \
  -cf - .) >"$OUT"
