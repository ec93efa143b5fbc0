// The member import's side of the sibling membership program's files: the
// file set found in its data folder (recognised by the version file), the
// subunit names and assignments of the older sets, and the readers that
// turn one foreign scout or adult record into a member row.
#pragma once

#include <cstdio>
#include <string>

#include "common/Outcome.h"

struct MemberRow;

inline constexpr int kImportSubunitNames = 25;
inline constexpr int kImportAssignments = 200;
// The most bytes a file of the sibling program's folder is taken to hold
// (its rosters of older versions the largest): each is opened only when it
// is a regular file within it (common/RegularFile.h), never through a link,
// a pipe or a device, and refused naming it otherwise.
inline constexpr long long kImportFileLimit = 64LL << 20;
// Opens such a file for reading; null when it cannot be opened (errno set)
// or is refused (told at once, naming it; errno 0).
std::FILE* OpenImportFile(const std::string& path);
// The failure of such an open of `path`: "Failed open: <item>" shown with
// the call's error, or the refusal already told.
Outcome OpenFailure(const std::string& path, const char* item);

// Set tags: the current 512-byte files, the current files of the
// generation that kept city, state and zip in the address, and the older
// troop and pack sets.
inline constexpr const char* kImportCommon = "COMMON";
inline constexpr const char* kImportKva = "KVA 1.0";
inline constexpr const char* kImportZrd = "ZRD 4.0";
inline constexpr const char* kImportXk = "XK 2.0";

struct ImportFileSet {
  std::string tag;
  std::string scouts, adults;
  std::string unit, assignments;  // the older sets only
};

// The older sets' subunit names and, per scout record, the number of its
// subunit in the names (-1 none).
struct ImportSubunitTable {
  char names[kImportSubunitNames][30] = {};
  int assignments[kImportAssignments] = {};
  ImportSubunitTable();
};

// True for the sibling's current file sets, whose records are taken as
// they stand; the older sets are converted field by field.
bool IsCurrentSet(const std::string& tag);

// Each fails after showing the failure.
Outcome DetectImportVersion(bool troop, const char* folder, ImportFileSet* set);
Outcome ImportSubunits(bool troop, const ImportFileSet& set, ImportSubunitTable* table);

// What a record gave: the end of the file, a free record to skip, a
// member to merge in `row`, or a record no member file of the sibling
// holds: a name (last, first, a parent's, the spouse's, the subunit a
// current record names) holding a control character, or a date joined that
// is neither empty nor a date. `row` then holds what was read. A record of
// the current sets says which kind of member it is by its head (an adult's
// marker), which the transfer keeps: one of the other kind (an adult in
// the scouts file, a scout in the adults file) gives OtherKind, one whose
// tail names another kind or none NoKind; `row` then holds nothing.
enum class ImportRecord { End, Skipped, Member, BadName, BadDate, OtherKind, NoKind };

// The size of a scout (kind 0) or adult (kind 1) record of the set.
int ImportRecordSize(int kind, bool troop, const std::string& tag);

// Fails after showing the failure when the record cannot be read; else
// `got` says what the record gave.
Outcome ReadImportScout(bool troop, const std::string& tag, std::FILE* file, int record,
                        const ImportSubunitTable& table, MemberRow* row, ImportRecord* got);
Outcome ReadImportAdult(bool troop, const std::string& tag, std::FILE* file, int record, MemberRow* row,
                        ImportRecord* got);
