// The one table of a fiscal year's files: every record file a year's folder
// holds, with what the store, the rollover and the wizard need to know of
// it. The open's names and the files it closes, its key loads, the
// rollover's copies, renames and emptied files, the year deletion's list,
// the backup's copies, the wizard's conversion and `sampleinst`'s empty
// year are all taken from here, so a record file is added by a line here
// (and its layout and loader). What speaks for the record files beside
// them (journals, the integrity mark, working folders) is
// store/YearFolder.h's.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/Records.h"

// What the rollover does with a record file when it builds the next year.
enum class RolloverUse {
  kCarried,  // copied under the new year's name, its records then rolled over (or kept) by a step
  kEmptied,  // copied under the new year's name and emptied: the new year starts without them
};

struct YearFileKind {
  const char* stem;    // the name before the data format's major number and the year ("acct")
  const char* suffix;  // the name after the year, before the extension ("_g"), or ""
  int recordSize;      // the bytes of one record; 0 for a text file
  char* path;          // where the open keeps the file's full name, or null (opened by its stem)
  FILE** handle;       // the stream the store reads and writes it through, or null
  bool closedWithYear;                  // the open keeps it open until the year's files close
  int (*loadKeys)(int allocate);        // the key table's load, in the order of the table, or null
  RolloverUse rollover;
};

inline constexpr const char* kYearFileExtension = ".dat";

// In the order the open loads them (the support lines' dates index needs
// the transactions loaded first; the splits' load takes the sub-accounts
// too). The account-group database opens its two files by their shared
// stem.
inline constexpr YearFileKind kYearFiles[] = {
    {"acct", "", kAccountRecordSize, AcctPath, &AcctFile, true, &LoadAccountKeys, RolloverUse::kCarried},
    {"budge", "", kBudgetRecordSize, BudgetPath, &BudgetFile, true, &LoadBudgetKeys, RolloverUse::kCarried},
    {"equip", "", kEquipmentRecordSize, EquipPath, &EquipFile, true, &LoadEquipmentKeys, RolloverUse::kCarried},
    {"fos", "", kFriendRecordSize, FriendPath, &FriendFile, true, &LoadFriendKeys, RolloverUse::kCarried},
    {"scout", "", kMemberRecordSize, MemberPath, &MemberFile, true, &LoadScoutKeys, RolloverUse::kCarried},
    {"split", "", kSplitRecordSize, SplitPath, &SplitFile, true, &LoadSplitKeys, RolloverUse::kEmptied},
    {"subac", "", kSubAccountRecordSize, SubAcctPath, &SubAcctFile, true, nullptr, RolloverUse::kEmptied},
    {"trans", "", kTransactionRecordSize, TransPath, &TransFile, true, &LoadTransactionKeys, RolloverUse::kEmptied},
    {"suppt", "", kSupportLineRecordSize, SupportPath, &SupportFile, true, &LoadSupportKeys, RolloverUse::kEmptied},
    {"sched", "", kScheduleRecordSize, SchedulePath, &ScheduleFile, false, &LoadScheduleKeys, RolloverUse::kCarried},
    {"part", "", kParticipantRecordSize, ParticipantPath, &ParticipantFile, false, nullptr, RolloverUse::kCarried},
    {"resrv", "", kReserveRecordSize, ReservePath, &ReserveFile, false, nullptr, RolloverUse::kCarried},
    {"unit", "", 0, UnitPath, nullptr, false, nullptr, RolloverUse::kCarried},
    {"ag", "_g", kAcctGroupRecordSize, nullptr, nullptr, false, nullptr, RolloverUse::kCarried},
    {"ag", "_a", kAcctGroupLinkRecordSize, nullptr, nullptr, false, nullptr, RolloverUse::kCarried},
};

// The accounts' file: a year's books are in a folder when it is.
inline constexpr const YearFileKind& kAccountsFile = kYearFiles[0];

// The file the open names by `path` (one of store/RecIO.h's), or null.
constexpr const YearFileKind* YearFileOfPath(const char* path) {
  for (const YearFileKind& kind : kYearFiles)
    if (kind.path == path) return &kind;
  return nullptr;
}

// "<stem><major><yy><suffix>.dat": the file's name for the data format's
// major number (a version's, for the wizard's older files) and the year's
// two digits.
std::string YearFileName(const YearFileKind& kind, const std::string& major, const std::string& yy);
// The same for this version's data format.
std::string YearFileName(const YearFileKind& kind, const std::string& yy);
// Every file's name of year `yy`, in the table's order.
std::vector<std::string> YearFileNames(const std::string& yy);
// Whether `name` is one of year `yy`'s files, letters in any case (older
// data may have upper-case names).
bool IsYearFileName(const std::string& name, const std::string& yy);
// Whether `name` is the accounts' file of a year other than `yy` (of this
// version's data format), letters in any case.
bool IsOtherYearsAccountsName(const std::string& name, const std::string& yy);
// The stem the account-group database opens its files by ("ag").
const char* AcctGroupStem();
