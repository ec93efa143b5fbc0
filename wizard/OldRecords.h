// The previous installation's files as the conversion reads them: the
// names of its text files, and the size of each binary record in each old
// version (1, 2 or 3). The records
// are packed and little-endian; each converter reads its fields at the
// offsets of the record's layout (wizard/OldFiles.h has the field readers).
#pragma once

#include <string>

namespace wiz {

// The size of a record in `version`, from its sizes in versions 1, 2, 3;
// 0 for any other version (no size to read by).
constexpr int OldSizeIn(int version, int v1, int v2, int v3) {
  return version == 1 ? v1 : version == 2 ? v2 : version == 3 ? v3 : 0;
}

}  // namespace wiz

// The most bytes a file of the previous version holds: its files are read
// whole, and one larger than this is no file of theirs (a read of it would
// exhaust memory). The previous versions addressed a file's records by a
// 16-bit row number (a member's row in a share, a transaction's id in its
// support lines), so no record file holds more records than that; a text
// file holds a few hundred short lines.
inline constexpr long long kMostOldRecords = 32767;
constexpr long long MostOldRecordBytes(int recordSize) { return kMostOldRecords * recordSize; }
inline constexpr long long kMostOldTextBytes = 1 << 20;

// "config<n>.sl" in the previous program folder: lines of a key, "=" and a
// value, at most 258 characters read of each.
struct OldConfigFile {
  static constexpr std::size_t kLineChars = 258;
  static std::string Name(int version) { return "config" + std::to_string(version) + ".sl"; }
};

// "unit<n><yy>.dat" in a year's old folder: lines of a key, "=" and a value,
// at most 79 characters read of each.
struct OldUnitFile {
  static constexpr std::size_t kLineChars = 79;
};

struct OldMemberRecord {
  static constexpr int Size(int version) { return wiz::OldSizeIn(version, 216, 224, 512); }
  // The status byte: 2 for a deleted member, as in the new records.
  static constexpr int StatusOffset(int version) { return wiz::OldSizeIn(version, 42, 54, 341); }
};
// Version 3 only: a title and ten headings.
struct OldWorksheetRecord {
  static constexpr int kSize = 122;
};
// The same in every version.
struct OldAccountRecord {
  static constexpr int kSize = 46;
};
struct OldBudgetRecord {
  static constexpr int kSize = 52;
};
// Versions 2 and 3 (version 1 had no reserve file).
struct OldReserveRecord {
  static constexpr int kSize = 8;
};
struct OldEquipmentRecord {
  static constexpr int Size(int version) { return wiz::OldSizeIn(version, 96, 270, 276); }
};
// Version 3 has longer phone numbers.
struct OldFriendRecord {
  static constexpr int Size(int version) { return version == 3 ? 226 : 220; }
};
// Version 3's dates hold four-digit years.
struct OldTransactionRecord {
  static constexpr int Size(int version) { return version == 3 ? 78 : 76; }
};
struct OldSupportLineRecord {
  static constexpr int Size(int version) { return version == 1 ? 40 : 48; }
};
struct OldSplitRecord {
  static constexpr int Size(int version) { return version == 3 ? 18 : 16; }
};
struct OldSubAccountRecord {
  static constexpr int Size(int version) { return wiz::OldSizeIn(version, 10, 14, 16); }
};
// Versions 2 and 3 (version 1 kept dues dates in the unit file).
struct OldScheduleRecord {
  static constexpr int Size(int version) { return version == 3 ? 822 : 702; }
};
// Versions 2 and 3 (version 1's participants are its members).
struct OldParticipantRecord {
  static constexpr int kSize = 12;
};
