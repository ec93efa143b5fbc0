// The one conversion job of the wizard: what the command line and the pages
// tell it, what discovery finds in the previous installation, the converters
// of every old file, and the status of the run with its status file.
//
// Every operation that can fail first clears the last outcome, records its
// failure there and returns 1 or 0; callers show the failure's text.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "platform/base/types.h"
#include "store/BooksYear.h"
#include "store/EquipmentBook.h"
#include "store/OperationRecord.h"
#include "common/OwnedFolder.h"
#include "store/Records.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

class CCmdLine;
class ProgramFolderHold;
class DatedOutsideYear;
class NewFile;
struct OldUnitAddress;
namespace wiz {
struct OldFile;
}

enum StatusFlags {
  kStatusUnknown = 0,
  kStatusCancelled = 1,
  kStatusSuccessful = 2,
  kStatusError = 4,
  kStatusFailed = 8,
  kStatusSkipped = 16,
};

// Rows of the file-type table.
enum FileType {
  kFileAcct = 0, kFileBudge, kFileEquip, kFileFos, kFileScout, kFilePart, kFileResrv, kFileSched,
  kFileSplit, kFileSubac, kFileSuppt, kFileTrans, kFileUnit, kFileConfig, kFileUdata, kFileWorksht,
  kFileTypeCount
};

struct ConversionFileType {
  const char* stem;
  const char* extension;
  bool perYear;
};
extern const ConversionFileType ConversionFileTypeTable[kFileTypeCount];

// The main program's capacities the converted data must fit.
inline constexpr int kCapAccounts = 100;
inline constexpr int kCapEquipment = 400;
inline constexpr int kCapFriends = 200;
inline constexpr int kCapSubunits = 25;
inline constexpr int kCapMembers = 325;

// The file through which the installer learns the outcome: one line "%d\n"
// of the result's code (-1 cancelled, 0 successful, 1 error, 2 failed).
struct StatusFile {
  std::string name;
  // How its last write went: done while none failed (none without a
  // name), else failed naming the file, with the failed call's errno.
  mutable Outcome written;
  // Replaces the file with the code's line; nothing without a name.
  // Failed, kept in `written`, when the file cannot be written: the
  // installer that named it learns nothing from it, so the program says
  // so and ends with a status of its own (wizard/main.cpp).
  Outcome Write(int code) const;
};

class CConversion {
 public:
  CConversion();

  // ---- Setters (1 done, 0 refused with the last error) ----
  int SetAppType(int type);
  int SetOldFolder(const std::string& folder);
  int SetInstallFolder(const std::string& folder);
  int SetRootFolder(const std::string& folder);
  int SetNewFolders(const std::vector<std::string>& folders);
  int SetOldVersion(int version);
  int SetStatus(int value);
  void SetImportFolder(const std::string& folder) { importFolder_ = folder; }
  void SetAdultSubunit(const std::string& name) { adultSubunit_ = name; }
  void SetStatusFile(const std::string& name) { statusFile_.name = name; }
  void SetYearSelection(const std::vector<unsigned>& selection) { selection_ = selection; }
  void SetSubunitMembers(const std::vector<std::string>& names) { subunitMembers_ = names; }
  // The folder that stands for the root of the drive letters in the old
  // configuration's paths; empty: the previous installation folder stands
  // for the old program folder.
  void SetDriveRoot(const std::string& folder) { driveRoot_ = folder; }

  // ---- Getters ----
  int GetAppType() const { return appType_; }
  const std::string& GetRootFolder() const { return rootFolder_; }
  const std::string& GetImportFolder() const { return importFolder_; }
  const std::string& GetOldFolder() const { return oldFolder_; }
  const std::string& GetInstallFolder() const { return installFolder_; }
  const std::string& GetAdultSubunit() const { return adultSubunit_; }
  const std::string& GetDriveRoot() const { return driveRoot_; }
  const std::string& GetStatusFile() const { return statusFile_.name; }
  const std::vector<std::string>& GetYears() const { return years_; }
  const std::vector<std::string>& GetNewFolders() const { return newFolders_; }
  const std::vector<std::string>& GetOldFolders() const { return oldFolders_; }
  const std::vector<unsigned>& GetYearSelection() const { return selection_; }
  const std::vector<unsigned>& GetYearStatus() const { return yearStatus_; }
  const std::vector<std::string>& GetSubunits() const { return oldSubunits_; }
  const std::vector<std::string>& GetMembers() const { return members_; }
  const std::vector<std::string>& GetSubunitMembers() const { return subunitMembers_; }
  const std::vector<std::string>& GetStatusLines() const { return statusLines_; }
  const std::vector<std::string>& GetDuesDates() const { return duesDates_; }
  const std::vector<std::string>& GetDuesAmounts() const { return duesAmounts_; }
  int GetOldVersion() const { return oldVersion_; }
  int GetNewVersion() const { return newVersion_; }
  int GetStatusFlags() const { return statusFlags_; }
  int GetFiscalStartMonth() const { return fiscalStartMonth_; }
  int GetFiscalStartYear() const { return fiscalStartYear_; }
  const std::string& GetUnitNumber() const { return unitNumber_; }
  // With the system's words for the error when a call failed.
  std::string GetErrorText() const { return last_.TextWithReason(); }
  // Whether the last refusal was the treasurer's own No (to creating a
  // folder), which needs no further word.
  bool WasCancelled() const { return last_.WasCancelled(); }

  // ---- Words of the application type ----
  std::string GetUnitWord() const;
  std::string GetSubunitWord(bool capital) const;
  std::string GetProductName() const;
  // The main program's unit type for the application type.
  int GetMainUnitType() const;

  // ---- Status ----
  // `why`, when given, follows the word in brackets ("Skipped (converted
  // before)").
  void AddStatus(const std::string& name, int value, const std::string& why = std::string());
  // A line of its own on the status page (capacity cuts).
  void AddStatusNote(const std::string& line) { statusLines_.push_back(line); }
  int GetResult() const;
  // The result code into the status file, when one was named (failed when
  // it cannot be written; StatusFile::Write).
  Outcome WriteStatusFile() const;
  // How the last write of the status file went (done when none failed).
  const Outcome& StatusFileWritten() const { return statusFile_.written; }

  // ---- Command line ----
  int ParseCommandLine(const std::string& commandLine);
  // The switches already split (the program's own arguments).
  int ApplyCommandLine(const CCmdLine& switches);

  // ---- Discovery ----
  int ReadOldConfig();
  int ScanOldData();
  // The adults-only sub-unit chosen after the scan: the member list is read
  // again so that its adults carry their mark, and members already marked
  // as sub-units keep their choice under the new mark.
  int ChooseAdultSubunit(const std::string& name);
  std::string OldFilePath(int yearIndex, int fileType) const;
  std::string NewFilePath(int yearIndex, int fileType) const;
  void MakeDefaultFolders();
  // The folder year `y` gets under the root folder ("fy" and the year);
  // empty without a root folder.
  std::string DefaultFolder(int y) const;
  // Whose the books in `folder` of year `y` are.
  enum class YearState {
    kFree,        // none of the year's record files holds anything
    kTreasurers,  // the treasurer's: the configuration lists the folder, or
                  // no run of this wizard left its mark beside them
    kRunsOwn,     // what a failed or stopped run of this wizard left: its
                  // mark, and no configuration listing the folder
    kNotKnown,    // a look that decides it did not answer (`unknown` says
                  // which, and that the year is neither converted nor listed)
  };
  YearState StateOfYear(int y, const std::string& folder, Outcome* unknown) const;
  // The same of the folder opened as `year`.
  YearState StateOfYear(int y, const OwnedFolder& year, Outcome* unknown) const;
  // True when `folder` holds record files of year `y` that no run of this
  // wizard left unfinished: the treasurer's books, which may hold entries
  // made since (or books whose owner cannot be told). Whatever any
  // configuration lists, such a year is not ticked to convert, and a run
  // converts it over only when the treasurer says so.
  bool YearInUse(int y, const std::string& folder) const;
  // An old configuration's path ("c:\old\fy98") as a folder of this machine.
  std::string MapOldPath(const std::string& oldPath) const;

  // ---- Conversion run ----
  int ConvertAll();
  int ConvertYear(int yearIndex);
  int ConvertUserData();
  int ConvertWorksheets();
  int ConvertConfig();
  int ConvertUnitSettings();
  // The labels file of the new installation with the predefined stocks.
  int ConvertLabels();
  // The user manual the Help commands open, copied into the installation:
  // 0 only when the program folder did not take its write.
  int InstallManual();
  int CreateAcctGroups(int yearIndex);
  int ConvertAccounts(int yearIndex);
  int ConvertBudgets(int yearIndex);
  int ConvertReserves(int yearIndex);
  int ConvertEquipment(int yearIndex);
  int ConvertFriends(int yearIndex);
  int ConvertUnit(int yearIndex);
  // The months the year's unit file dates, judged with its transactions
  // beside the years converted before it (store/BooksYear.h): failed, with
  // the words every open would refuse it in and the way, where they are
  // not the year's as dated.
  int JudgeMonthsBeside(int yearIndex);
  int ConvertMembers(int yearIndex);
  int ConvertTransactions(int yearIndex);
  int ConvertSupportTrans(int yearIndex);
  int ConvertSplits(int yearIndex);
  int ConvertSubAccounts(int yearIndex);
  int ConvertSchedules(int yearIndex);
  int ConvertParticipants(int yearIndex);
  // Account 399 of the converted year on its rule, from the year's items
  // and the sales posted on 399 (after the transactions and support lines).
  int SettleEquipmentAccount(int yearIndex);
  // A passbook split whose figures the rule reads otherwise than the old
  // books counted them (its stored unit's share is not what its line
  // leaves the members, or its line's reserve is not what the split puts
  // there), carried as the old books counted it (the line's account, its
  // reserve and every member where they stood), and a deleted member's
  // records the year still holds: each named on the status page.
  int CarrySplitsAsCounted(int yearIndex);
  int NameDeletedMembersRecords(int yearIndex);
  // Kind of an old member (0 scout, 1 adult, 2 sub-unit) and a sub-unit's
  // name.
  int FindSubunitFor(int youth, const std::string& last, const std::string& first, std::string& name);

  // Back to the state after construction (tests, a second run).
  void Reset();

 private:
  // Converts an old record file of the year into a new one, record by
  // record: `map` fills the cleared new record from the old one and answers
  // 1 to write it, 0 to drop it. With a `tail` the new file is written also
  // when the old one is missing, and the tail appends its records after the
  // last old one.
  using RecordMapper = std::function<int(const BYTE* oldRec, BYTE* newRec)>;
  using RecordTail = std::function<void(NewFile& out)>;
  int ConvertRecords(int yearIndex, int fileType, int oldSize, int newSize, const RecordMapper& map,
                     const RecordTail& tail = nullptr);
  // The same from the old file already read.
  int ConvertRecords(int yearIndex, int fileType, const wiz::OldFile& old, int oldSize, int newSize,
                     const RecordMapper& map, const RecordTail& tail = nullptr);
  // Reads the old file of `fileType` of year `y`, a file of records of
  // `recordSize` bytes (wiz::ReadOldFile); false, the refusal recorded as
  // the step's failure, when it was not read for what stands under its
  // name or a call that failed (a file that is not there is read as such).
  bool ReadOldYearFile(int y, int fileType, int recordSize, wiz::OldFile* file);
  // Takes the previous installation's configuration `config` of the
  // old `version` (0: none found): the version, the years and their
  // folders, the import folder; the failure recorded when it is missing,
  // unreadable, names no year, is cut short, or its current year has no
  // folder.
  void TakeOldConfig(const wiz::OldFile& config, int version);
  // The steps of the run: the program folder opened (made with the folders
  // above it when missing), failed when it cannot be looked at or made.
  void OpenProgramFolder();
  // The program folder's lock taken for the run; false with the failure
  // recorded, naming who holds it as the system shows them.
  bool HoldProgramFolder(ProgramFolderHold& hold);
  // The installation's files written after the years, the configuration
  // last, and the years handed over; false when one was not written (shown;
  // a year's failure stays the last error).
  bool WriteInstallation();
  // Year `y`, ticked, converted into its folder (made when missing) or
  // over the treasurer's books on a Yes; its status, `why` said beside it.
  int ConvertSelectedYear(int y, std::string* why);
  // Makes year `y`'s folder `folder`, not there, and opens and locks it;
  // false with the failure recorded.
  bool MakeYearFolder(int y, const std::string& folder);
  // Year `y`, not ticked: kept and listed when its folder holds the
  // treasurer's books, noted when what it holds cannot be told; what its
  // status line says beside it.
  std::string KeepLeftOutYear(int y);
  // What a converted year's status line says of the notes above it ("2
  // dates outside the year, 1 split carried, above"); empty without any.
  std::string NamedAbove() const;
  // The records of the file of `fileType` the run wrote for year `y`, read
  // back whole; false after recording the failure.
  template <class Rec>
  bool ReadWrittenRecords(int y, int fileType, std::vector<Rec>* records);
  // Creates (or empties) a new file, synced; "Failed create" on failure.
  bool CreateEmpty(const std::string& name);
  // The two account-group files of year `y`.
  std::vector<std::string> AcctGroupFiles(int y) const;
  // Asks whether the books of year `y` in `folder` are to be converted over;
  // the default answer keeps them.
  bool TreasurerReplaces(int y, const std::string& folder);
  // The year's converters in their order; Successful, or Error at the first
  // that failed.
  int RunConverters(int y);
  // The converters run over the treasurer's books, which are set aside
  // (store/SetAsideBooks.h) until the year is written whole and
  // put back as they were when it is not.
  int ConvertOverBooks(int y);
  // The journal's last state ("Drop") could not be written: the run does
  // what the journal now says, as the year's next open would, and tells the
  // failure with what became of the year. The year's status.
  int SettleAfterFailedDrop(int y, const Outcome& written);
  // Undoes the conversion over the books after `why`, shown with the words
  // that the year was not converted. Error.
  int PutBackAfter(int y, const Outcome& why);
  // The failure's words ending in a full stop, for a sentence to follow.
  static std::string Sentence(const Outcome& failure);
  // The year's journal of the conversion over year `y`'s books at `state`.
  YearOperation ConversionOf(int y, YearOperationState state) const;
  // Sets the books aside through the year's folder's owner, which writes
  // the journal first (store/YearOperation.h); 1, or 0 told.
  int SetAsideBooks(int y);
  // Puts back what is set aside through the year's folder's owner, which
  // removes the journal after; the run's mark goes first. Told when it
  // failed, the run's failure kept.
  void PutBackBooks(int y);
  // After a failed conversion over set-aside books: removes the year's
  // files that the conversion wrote (those with nothing set aside under
  // their name).
  void RemoveConversionOnly(int y);
  // Removes the wizard's own file at `path` (store/OperationRecord.h:
  // removed, not there, left in place when it is none of the program's, or
  // failed) through the test seam, and flushes its folder when it removed
  // it (a failed flush is a failed removal).
  RemovalDone RemoveOwn(const std::string& path) const;
  // The words that say year `y` was not converted because the look at
  // `path` did not answer: what was not known, that nothing was touched,
  // and what mends it.
  Outcome NotConverted(int y, const std::string& path, const Look& look) const;
  // Takes the lock of year `y`'s folder on the very folder the run opened
  // (refused while the program has it open) and puts back books a stopped
  // conversion left set aside there; false after recording the failure.
  bool HoldYearFolder(int y);
  // Records that year `y`'s folder could not be locked (`taken`, the
  // lock's refusal): another copy of the program has it open, or what
  // blocked the lock, in the lock's own words.
  void RefuseHold(int y, const Outcome& taken);
  // Flushes year `y`'s converted folder (and, when the run made it, its
  // entry); false after recording the failure.
  bool FlushYearFolder(int y, bool madeFolder);
  // Year `y`'s folder as the run holds it: opened once, made when it was
  // not there, locked on its own descriptor; every step on the year's
  // files goes through it.
  const HeldYearFolder& NewYearFolder(int y) const;
  // The open folder the file at `path` the run writes lies in: the year's
  // folder the run holds, or the program folder it holds; `alone` gets a
  // folder opened for that file alone when it lies in neither.
  const OwnedFolder& FolderOfNew(const std::string& path, OwnedFolder* alone) const;
  // The record and account-group files of year `y` in its new folder.
  std::vector<std::string> YearFiles(int y) const;
  // The mark of a year this wizard is writing or left after a failure:
  // created before the year's first converter, removed from the years of
  // the run once the configuration lists them (HandOverYears).
  std::string OwnMarkName(int y) const;
  std::string OwnMarkPath(int y) const;
  int MarkOwn(int y);
  void HandOverYears();
  // What a mark that could not be removed from year `y`'s folder asks of
  // the treasurer, to follow the words that say so: its removal before the
  // conversion runs again when a later run would take the year for its
  // own (the configuration does not list it, or cannot be read); empty
  // when it harms nothing.
  std::string LeftMarkAdvice(int y) const;
  // True when the configuration already in the program folder lists
  // `folder` (the same folder by whatever name) as a year's data folder;
  // false with `unread` failed when the configuration cannot be read.
  bool FolderListed(const std::string& folder, Outcome* unread) const;
  // Removes what the conversion of year `y` wrote after it failed (and its
  // folder when the run made it): the year is listed nowhere and holds
  // nothing of the user's. Tells which file stayed.
  void RemoveYearOutput(int y, bool madeFolder);
  // Closes a new file; one that cannot be flushed is "Failed write".
  void CloseNew(NewFile& out);
  void Fail(const std::string& message) { last_ = Outcome::Failed(message); }
  // A system call failed just now: its errno goes with the words.
  void FailCall(const std::string& message) { last_ = Outcome::FailedCall(message); }
  // No failure recorded since the last outcome was cleared.
  bool Ok() const { return static_cast<bool>(last_); }
  // Shows the recorded failure unless it was shown already; 1 when there
  // is none.
  int Finish();
  std::string YearYY(int yearIndex) const;
  void NoteCut(int yearIndex, const char* what, int count, const std::string& limit);
  // Names on the status page the transactions of the year dated outside
  // the months of its unit file (`outside`, which counted them).
  void NoteDatedOutside(int yearIndex, const DatedOutsideYear& outside);
  // Fails the year's converter when `count` records of `fileType` were found
  // damaged in the way `what` says.
  int FailDamaged(int yearIndex, int fileType, int count, const std::string& what);
  bool IsYearAccount(int number) const;
  // The member converter's steps: one old record mapped (0 past the member
  // capacity), and the sub-units of the unit file no member stood for
  // appended up to the capacities.
  struct MemberCounts {
    int read = 0, written = 0, subunits = 0, unplaced = 0;
  };
  int MapMember(const BYTE* oldRec, BYTE* newRec, MemberCounts& counts);
  void AppendUnclaimedSubunits(NewFile& out, MemberCounts& counts);
  // The unit converter's steps: a line of a version 1 or 2 unit file whose
  // key the new file does not keep as it is (true: taken), and the fiscal
  // start of a "FISCAL DATE" value (true when it is a sound date).
  bool TakeOlderUnitLine(const std::string& key, const std::string& value, OldUnitAddress& address);
  bool TakeFiscalDate(const std::string& value);

  std::string adultSubunit_;
  int appType_ = 5;
  std::string rootFolder_;
  // The folders the run writes into, each opened once for the run: the
  // program folder, and each year's folder (held).
  OwnedFolder programOwner_;
  std::vector<HeldYearFolder> heldYears_;
  int fiscalStartMonth_ = -1;
  int fiscalStartYear_ = -1;
  // The last step's outcome: a failure is shown once (by its converter or
  // by the run), never in a second box.
  Outcome last_;
  std::vector<std::string> years_;
  std::vector<std::string> newFolders_;
  std::vector<std::string> oldFolders_;
  std::vector<unsigned> selection_;
  std::vector<unsigned> yearStatus_;
  // Years of the run kept as they were in their folders (in use).
  std::set<std::size_t> kept_;
  std::vector<std::string> oldSubunits_;
  std::vector<std::string> members_;
  std::vector<std::string> subunitMembers_;
  std::vector<std::string> duesDates_;
  std::vector<std::string> duesAmounts_;
  std::string importFolder_;
  std::string installFolder_;
  std::string oldFolder_;
  StatusFile statusFile_;
  std::string driveRoot_;
  std::string unitNumber_;
  // The numbers of the live accounts of the year being converted, which its
  // transactions and support lines must name.
  std::vector<int> yearAccounts_;
  // The ids of the year's live transactions and the keys of its live
  // support lines, which its support lines, splits and shares must name.
  std::set<LONG> yearTransIds_;
  std::set<LONG> yearLineKeys_;
  // Keys of the live support lines marked split, and of the splits.
  std::set<LONG> yearSplitLines_;
  std::set<LONG> yearSplitKeys_;
  // Account 399 of the year being converted: its record and row in the new
  // account file (-1: none), its items and the sales posted on it, the
  // sales of support lines by their transaction, and the dates of the live
  // transactions.
  AccountRecord equipmentAcct_{};
  int equipmentAcctRow_ = -1;
  EquipmentBook yearEquipment_;
  std::vector<std::pair<LONG, long long>> equipmentLineSales_;
  std::map<LONG, std::string> yearTransDates_;
  // The years converted so far in this run, with the months they run.
  std::vector<ListedYearMonths> convertedBeside_;
  // How many of the year's transactions are dated outside it (named on the
  // status page, and said on the year's own line).
  int yearDatedOutside_ = 0;
  // How many of the year's splits were carried as the old books counted
  // them, and how many deleted members' records stay (both named above the
  // year's line).
  int yearSplitsCarried_ = 0;
  int yearDeletedNamed_ = 0;
  int newVersion_ = 4;
  int oldVersion_ = 0;
  int statusFlags_ = 0;
  std::vector<std::string> statusLines_;
};

// The one job of the program.
CConversion& TheConversion();

// A seam for tests: when set and it answers true for a file the wizard
// writes, that write fails as a full disk would.
using WriteFaultHook = std::function<bool(const std::string& path)>;
void SetWriteFaultHook(WriteFaultHook hook);
bool WriteFaults(const std::string& path);

// The calls the wizard makes to the file system to build the new
// installation. A file written whole through a temporary file and a rename
// is one call (kReplace).
enum class FileCall { kOpen, kWrite, kSync, kClose, kMakeFolder, kReplace, kRemove };
// A seam for tests: when set, asked before each such call with the file or
// folder; true fails that call as a full disk would. The write-fault hook
// above is asked as well for writes and replacements.
using FileCallHook = std::function<bool(FileCall call, const std::string& path)>;
void SetFileCallHook(FileCallHook hook);
bool CallFails(FileCall call, const std::string& path);
