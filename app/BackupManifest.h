// The manifest of a backup set: the year it holds and every file of the set
// with its size and checksum. A backup writes it last, so a set without one
// (a backup stopped part-way, or a folder of stray files) is never taken for
// whole, and a restore refuses a set whose files do not match it.
//
// "manifest<V>.bu", text, one setting a line (CR LF):
//   Fiscal Year = 2008
//   Made = <yyyymmdd>   (the day it was made; sets of earlier versions have none)
//   File = <size> <crc-32, 8 hex digits> <name>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Outcome.h"

class OwnedFolder;
struct Look;
struct BooksYear;

struct BackupSetFile {
  std::string name;
  long long size = 0;
  std::uint32_t checksum = 0;
};

struct BackupManifest {
  std::string year;  // four digits
  std::string made;  // the day the backup wrote it, "yyyymmdd" (none: empty)
  std::vector<BackupSetFile> files;
};

// "manifest<V>.bu", and that name in `folder`.
std::string BackupManifestName();
std::string BackupManifestPath(const std::string& folder);
// "unitset<V>.bu": the copy of the unit settings a backup set holds.
std::string UnitSettingsCopyName();

// CRC-32 of `name` in the open folder `folder`, a regular file of at most
// `limit` bytes, never reading past it; anything else (a link, a device, a
// FIFO, a larger file) is refused, saying why.
Outcome FileChecksum(const OwnedFolder& folder, const std::string& name, long long limit, long long* size,
                     std::uint32_t* checksum);

// The text of the manifest `name` in the open folder `folder`: a regular
// file of at most a megabyte. Failed, saying why, otherwise.
Outcome ReadBackupManifestText(const OwnedFolder& folder, const std::string& name, std::string* text);

// Parses a manifest's text; failed (saying why) for anything that is not
// one: no year, a line it cannot take, a name with a path in it.
Outcome ParseBackupManifest(const std::string& text, BackupManifest* manifest);
std::string FormatBackupManifest(const BackupManifest& manifest);

// "March 14, 2026": the day the set was made, as its manifest says
// (`made`); empty when it does not say.
std::string BackupMadeText(const std::string& made);

// Lists `names` of the open folder `folder` with their sizes and checksums
// and writes the manifest whole through it, made now. Failed when a file cannot be
// read or the write fails. The form taking a path opens the folder once
// (as the treasurer picked it).
Outcome WriteBackupManifest(const OwnedFolder& folder, const char* year, const std::vector<std::string>& names);
Outcome WriteBackupManifest(const std::string& folder, const char* year, const std::vector<std::string>& names);

// The entry of the file whose path or name is `path` (its last part,
// letters in any case), or null.
const BackupSetFile* FindSetFile(const BackupManifest& manifest, const std::string& path);

// The unit a set is of, as its copy of the stored unit settings names it
// (known: that copy was read whole; damaged: something stands under its
// name that is no whole copy, and so says no unit).
struct BackupSetUnit {
  bool known = false;
  bool damaged = false;
  int type = 0;
  std::string number;
};

// The words for a folder the treasurer picked to restore from that cannot
// be read (`look`): one that belongs to another user is told as that
// user's (it has its permissions; it is not the treasurer's to read),
// naming whom to ask; any other with its look's words and what mends it.
std::string UnreadableSetFolderText(const std::string& folder, const Look& look);

// The unit the stored unit settings `name` in the open folder `folder`
// name: known only from a whole copy as the program writes one (its four
// settings, each once on a line of its own, ended), read by the settings'
// own reader. A copy cut short, garbage, or one that cannot be
// read says nothing of the unit (damaged; a cut inside its unit number
// would name another unit), and neither does none at all.
BackupSetUnit UnitSettingsIn(const OwnedFolder& folder, const std::string& name);
// This installation's unit, as the stored unit settings of the open
// program folder `program` name it now.
BackupSetUnit InstallationUnit(const OwnedFolder& program);
// Whether two units known are the same unit.
bool SameUnit(const BackupSetUnit& a, const BackupSetUnit& b);

// The most bytes the file `name` of a set of fiscal year `yy` may hold:
// what the program's open of it takes (a year's record file its table's
// capacity, store/YearFiles.h; a program file's copy what its reader
// takes), so that no file larger is read or copied.
long long BackupSetFileMostBytes(const std::string& name, const std::string& yy);

// Reads the manifest of the set in the open folder `set` (the treasurer's
// pick) and checks every file it lists, each bounded first as the
// program's open bounds it (BackupSetFileMostBytes: a file the manifest or
// the folder gives more is refused before a byte of it is read), and that
// it is a set of `year` holding at least one record file of the year
// (`pattern`: the data-format major number and the two-digit year), with
// no two names that differ only in case (the year's folder would get both,
// and the program open one of them), and whose books are that year as
// every look judges them (YearBooks::OfYear, store/BooksYear.h, the set's
// files read as the restore copies them): books whose unit file dates them
// otherwise than their transactions tell are taken, `dated` saying the
// mend the restore asks about (BooksVerdict::kMend); books whose months
// cannot be told, or another year's, are refused, saying why and the way.
// `unit` (when given) gets the unit the set's copy of the unit settings
// names; `dated`, what its books say of their year (their transactions
// dated outside it among them). Failed with a message for the user naming
// what is wrong. The form taking a path opens the folder once, as picked.
Outcome CheckBackupSet(const OwnedFolder& set, const char* year, const std::string& pattern, BackupManifest* manifest,
                       BackupSetUnit* unit = nullptr, BooksYear* dated = nullptr);
Outcome CheckBackupSet(const std::string& folder, const char* year, const std::string& pattern,
                       BackupManifest* manifest, BackupSetUnit* unit = nullptr, BooksYear* dated = nullptr);
