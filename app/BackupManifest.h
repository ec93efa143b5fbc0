// The manifest of a backup set: the year it holds and every file of the set
// with its size and checksum. A backup writes it last, so a set without one
// (a backup stopped part-way, or a folder of stray files) is never taken for
// whole, and a restore refuses a set whose files do not match it.
//
// "manifest<V>.bu", text, one setting a line (CR LF):
//   Fiscal Year = 2008
//   File = <size> <crc-32, 8 hex digits> <name>
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Outcome.h"

struct BackupSetFile {
  std::string name;
  long long size = 0;
  std::uint32_t checksum = 0;
};

struct BackupManifest {
  std::string year;  // four digits
  std::vector<BackupSetFile> files;
};

// "manifest<V>.bu" in `folder`.
std::string BackupManifestPath(const std::string& folder);

// CRC-32 of a regular file of at most `limit` bytes, never reading past
// it; anything else (a link, a device, a FIFO, a larger file) is refused,
// saying why.
Outcome FileChecksum(const std::string& path, long long limit, long long* size, std::uint32_t* checksum);

// The text of the manifest at `path`: a regular file of at most a megabyte.
// Failed, saying why, otherwise.
Outcome ReadBackupManifestText(const std::string& path, std::string* text);

// Parses a manifest's text; failed (saying why) for anything that is not
// one: no year, a line it cannot take, a name with a path in it.
Outcome ParseBackupManifest(const std::string& text, BackupManifest* manifest);
std::string FormatBackupManifest(const BackupManifest& manifest);

// Lists `names` of `folder` with their sizes and checksums and writes the
// manifest atomically. Failed when a file cannot be read or the write fails.
Outcome WriteBackupManifest(const std::string& folder, const char* year, const std::vector<std::string>& names);

// The entry of the file whose path or name is `path` (its last part,
// letters in any case), or null.
const BackupSetFile* FindSetFile(const BackupManifest& manifest, const std::string& path);

// Reads the manifest of `folder` and checks every file it lists, and that
// it is a set of `year` holding at least one record file of the year
// (`pattern`: the data-format major number and the two-digit year), with
// no two names that differ only in case (the year's folder would get both,
// and the program open one of them). Failed with a message for the user
// naming what is wrong.
Outcome CheckBackupSet(const std::string& folder, const char* year, const std::string& pattern,
                       BackupManifest* manifest);
