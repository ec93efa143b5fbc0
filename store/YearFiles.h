// The one table of a fiscal year's files: every record file a year's folder
// holds, with what the store, the rollover and the wizard need to know of
// it. The open's names and the files it closes, its key loads, the streams
// the store keeps open and reads unbuffered, the rollover's copies, renames
// and emptied files, which changes a later year's openings miss, the year
// deletion's list, the backup's copies, the wizard's file names and
// `sampleinst`'s empty year are all taken from here. What a line cannot
// hold (a type, code of the file's own) is written beside it: a new record
// file needs its line here, its path and stream (store/RecIO.h), its
// layout (store/Records.h), and, as it has them, its key table and loader
// (store/KeyTable.h, store/OpenYear.cpp, StoreUndo's key tables, which a
// static check holds to this table, and StoreTable of store/TableQueries.h
// when screens count its records), its rollover step (app/Rollover.cpp) and
// its converter in the wizard (a row of ConversionFileTypeTable, which a
// test holds to this table); docs/year-files.md lists them. What speaks
// for the record files beside them (journals, the integrity mark, working
// folders) is store/YearFolder.h's.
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
  // Whether two of its records differ in fields of the roles asked about,
  // as the record's layout tells its fields (FieldsDiffer); null for a
  // text file.
  bool (*fieldsDiffer)(const BYTE* a, const BYTE* b, FieldRoles roles);
};

inline constexpr const char* kYearFileExtension = ".dat";

// In the order the open loads them (the support lines' dates index needs
// the transactions loaded first; the splits' load takes the sub-accounts
// too). The account-group database opens its two files by their shared
// stem.
inline constexpr YearFileKind kYearFiles[] = {
    {"acct", "", kAccountRecordSize, AcctPath, &AcctFile, true, &LoadAccountKeys, RolloverUse::kCarried,
     &FieldsDiffer<AccountRecord>},
    {"budge", "", kBudgetRecordSize, BudgetPath, &BudgetFile, true, &LoadBudgetKeys, RolloverUse::kCarried,
     &FieldsDiffer<BudgetRecord>},
    {"equip", "", kEquipmentRecordSize, EquipPath, &EquipFile, true, &LoadEquipmentKeys, RolloverUse::kCarried,
     &FieldsDiffer<EquipmentRecord>},
    {"fos", "", kFriendRecordSize, FriendPath, &FriendFile, true, &LoadFriendKeys, RolloverUse::kCarried,
     &FieldsDiffer<FriendRecord>},
    {"scout", "", kMemberRecordSize, MemberPath, &MemberFile, true, &LoadScoutKeys, RolloverUse::kCarried,
     &FieldsDiffer<MemberRecord>},
    {"split", "", kSplitRecordSize, SplitPath, &SplitFile, true, &LoadSplitKeys, RolloverUse::kEmptied,
     &FieldsDiffer<SplitRecord>},
    {"subac", "", kSubAccountRecordSize, SubAcctPath, &SubAcctFile, true, nullptr, RolloverUse::kEmptied,
     &FieldsDiffer<SubAccountRecord>},
    {"trans", "", kTransactionRecordSize, TransPath, &TransFile, true, &LoadTransactionKeys, RolloverUse::kEmptied,
     &FieldsDiffer<TransactionRecord>},
    {"suppt", "", kSupportLineRecordSize, SupportPath, &SupportFile, true, &LoadSupportKeys, RolloverUse::kEmptied,
     &FieldsDiffer<SupportLineRecord>},
    {"sched", "", kScheduleRecordSize, SchedulePath, &ScheduleFile, false, &LoadScheduleKeys, RolloverUse::kCarried,
     &FieldsDiffer<ScheduleRecord>},
    {"part", "", kParticipantRecordSize, ParticipantPath, &ParticipantFile, false, nullptr, RolloverUse::kCarried,
     &FieldsDiffer<ParticipantRecord>},
    {"resrv", "", kReserveRecordSize, ReservePath, &ReserveFile, false, nullptr, RolloverUse::kCarried,
     &FieldsDiffer<ReserveRecord>},
    {"unit", "", 0, UnitPath, nullptr, false, nullptr, RolloverUse::kCarried, nullptr},
    {"ag", "_g", kAcctGroupRecordSize, nullptr, nullptr, false, nullptr, RolloverUse::kCarried,
     &FieldsDiffer<AcctGroupRecord>},
    {"ag", "_a", kAcctGroupLinkRecordSize, nullptr, nullptr, false, nullptr, RolloverUse::kCarried,
     &FieldsDiffer<AcctGroupLinkRecord>},
};

// The accounts' file: a year's books are in a folder when it is.
inline constexpr const YearFileKind& kAccountsFile = kYearFiles[0];

// The file the open names by `path` (one of store/RecIO.h's), or null.
constexpr const YearFileKind* YearFileOfPath(const char* path) {
  for (const YearFileKind& kind : kYearFiles)
    if (kind.path == path) return &kind;
  return nullptr;
}

// The file whose stream the store keeps in `file` (one of store/RecIO.h's
// handles), or null: a stream of no year's file (an export, the
// account-group database, a reconciliation's lines), or null itself.
const YearFileKind* YearFileOfStream(const FILE* file);
// The file named `name` (as a year's folder lists it, letters in any case)
// among any year's, or null.
const YearFileKind* YearFileOfName(const std::string& name);
// Whether `file` is one of the streams the open keeps until the year's
// files close (the "closed with the year" column).
bool IsKeptOpenStream(const FILE* file);
// How many of the table's files the open keeps open.
constexpr int KeptOpenCount() {
  int n = 0;
  for (const YearFileKind& kind : kYearFiles)
    if (kind.closedWithYear) ++n;
  return n;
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
// The copies of the program files a backup of a year leaves in the year's
// folder: "cnfg<V>.bu", "udata<V>.bu", "unitset<V>.bu", "manifest<V>.bu".
std::vector<std::string> BackupCopyNames();
// Whether `name` is a file a deletion of year `yy` may remove from its
// folder: one of the year's files, or a backup's copy (BackupCopyNames),
// letters in any case. The one rule for the deletion's journal, written
// and read.
bool IsDeletionFileName(const std::string& name, const std::string& yy);
// Whether `name` is the accounts' file of a year other than `yy` (of this
// version's data format), letters in any case.
bool IsOtherYearsAccountsName(const std::string& name, const std::string& yy);
// The most bytes a year's file can hold: its capacity in records times its
// record size (the tables', and for the files without a table the
// products of those they join: a reserve per member and account, a
// participant per member and schedule, the account groups' own bounds);
// the unit's text file 64 KiB. A file larger holds no year's records: it
// is refused before it is read, or, for a file whose table the open
// loads, told as more records than the table takes without reading past
// them.
long long YearFileMostBytes(const YearFileKind& kind);
// The stem the account-group database opens its files by ("ag").
const char* AcctGroupStem();
