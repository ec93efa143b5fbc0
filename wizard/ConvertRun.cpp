// The conversion run: preferences, worksheets, every fiscal year and the
// configuration, and the frame every record converter follows.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <vector>

#include "common/FileUtil.h"
#include "common/StrUtil.h"
#include "common/FileCalls.h"
#include "common/ProgramFolderLock.h"
#include "common/StopPoint.h"
#include "store/OperationRecord.h"
#include "store/YearOperation.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/Routines.h"

int CConversion::ConvertAll() {
  last_ = Outcome();
  statusFlags_ = 0;
  statusLines_.clear();
  yearStatus_.assign(years_.size(), 0);
  kept_.clear();
  if (!rootFolder_.empty() && !IsDirectory(rootFolder_.c_str()) &&
      (CallFails(FileCall::kMakeFolder, rootFolder_) || !MakePath(rootFolder_.c_str())))
    FailCall(wiz::FormatErrorTextStr(wiz::kErrCreate, rootFolder_));
  // The program folder's files are this run's until it ends: the program
  // started on the folder would write its configuration again and tidy away
  // what the run is still writing.
  ProgramFolderHold programFolder;
  if (Ok() && !rootFolder_.empty()) {
    const ProgramFolderHold::Result taken = programFolder.Take(rootFolder_);
    if (taken == ProgramFolderHold::Result::kHeldElsewhere)
      Fail("The program is running on the program folder " + rootFolder_ + ": close it, then run the conversion again");
    else if (taken != ProgramFolderHold::Result::kHeld)
      FailCall("The program folder " + rootFolder_ + " cannot be held against the program while the conversion "
               "writes into it: its lock file " + ProgramFolderLockPath(rootFolder_) + " cannot be opened or locked");
    if (!Ok()) {
      Finish();
      return 0;
    }
    (void)programFolder.Announce(kConversionHoldsProgramFolder);  // a refused start then only says less
  }
  bool setupPassed = false;
  if (Ok() && ConvertUserData()) setupPassed = ConvertWorksheets() != 0;
  // Without the preferences and worksheets the configuration is not
  // written: the failure is shown now, before the years empty the last
  // error, so the user learns why no year can be opened yet.
  if (!setupPassed) Finish();
  for (std::size_t i = 0; i < years_.size(); ++i) ConvertYear(static_cast<int>(i));
  // The configuration lists the years that converted, also when the last
  // one failed: without it the main program could open none of them. It is
  // written last: until it is, every year of this run still carries the
  // wizard's mark, so a run stopped by a failure before it can simply be run
  // again. Once listed, the years are the treasurer's.
  bool written = false;
  if (setupPassed) {
    const Outcome yearOutcome = last_;
    written = ConvertUnitSettings() && ConvertLabels() && ConvertConfig();
    if (written) HandOverYears();
    // A configuration that could not be written is shown now; the last
    // error stays the year's when one failed.
    if (!written) Finish();
    if (written || !yearOutcome) last_ = yearOutcome;
  }
  (void)programFolder.Announce("");
  // A converter showed its failure at once; the run shows only what nobody
  // has shown yet, so each failure reaches the user in one box.
  if (Ok()) return written ? 1 : 0;
  Finish();
  return 0;
}

int CConversion::ConvertYear(int y) {
  last_ = Outcome();
  const std::size_t i = static_cast<std::size_t>(y);
  int status = kStatusSkipped;
  std::string why;
  const bool selected = i < selection_.size() && selection_[i];
  // A year left out whose folder holds its books is still the
  // installation's: listed as it is.
  if (!selected && i < newFolders_.size() && YearInUse(y, newFolders_[i])) kept_.insert(i);
  if (selected) {
    const std::string& folder = i < newFolders_.size() ? newFolders_[i] : std::string();
    const bool existed = IsDirectory(folder.c_str());
    if (oldVersion_ < 1 || oldVersion_ > 3) {
      Fail("Old version cannot be set to \"unknown\"");
      status = kStatusError;
    } else if (!existed && (folder.empty() || CallFails(FileCall::kMakeFolder, folder) ||
                            ::mkdir(folder.c_str(), 0700) != 0)) {
      if (folder.empty()) Fail("Could not create FY" + years_[i] + " folder");
      else FailCall("Could not create FY" + years_[i] + " folder");
      status = kStatusError;
    } else if (!HoldYearFolder(y, folder)) {
      status = kStatusError;
    } else if (const bool inUse = YearInUse(y, folder); inUse && !TreasurerReplaces(y, folder)) {
      // The folder holds the year's books, which may hold entries made
      // since it was converted: kept as they are, and listed.
      why = "converted before";
      kept_.insert(i);
    } else if (inUse) {
      // Flushed before its journal says the year is converted: from then on
      // the year is converted, whatever a later call says.
      status = ConvertOverBooks(y);
    } else {
      status = RunConverters(y);
      if (status != kStatusSuccessful) RemoveYearOutput(y, !existed);
      // The year's new files, and its folder's entry, reach the disk before
      // the configuration lists it.
      else if (!FlushYearFolder(y, !existed)) status = kStatusError;
    }
    // The year's own failure is shown at once, as a converter's is: the
    // next year empties the last error.
    if (status == kStatusError) Finish();
  }
  if (i < yearStatus_.size()) yearStatus_[i] = static_cast<unsigned>(status);
  AddStatus(years_[i], status, why);
  return Ok() ? 1 : 0;
}

int CConversion::RunConverters(int y) {
  using Step = int (CConversion::*)(int);
  // The year is marked as this wizard's own until the configuration
  // lists it, so that what a failed or stopped run leaves is converted
  // again unasked.
  static const Step kSteps[] = {
      &CConversion::MarkOwn,            &CConversion::ConvertEquipment,  &CConversion::ConvertFriends,
      &CConversion::ConvertAccounts,    &CConversion::CreateAcctGroups,  &CConversion::ConvertReserves,
      &CConversion::ConvertBudgets,     &CConversion::ConvertUnit,       &CConversion::ConvertMembers,
      &CConversion::ConvertTransactions, &CConversion::ConvertSupportTrans, &CConversion::SettleEquipmentAccount,
      &CConversion::ConvertSplits,      &CConversion::ConvertSubAccounts, &CConversion::ConvertSchedules,
      &CConversion::ConvertParticipants,
  };
  int status = kStatusSuccessful;
  for (Step step : kSteps) {
    if (!(this->*step)(y)) {
      status = kStatusError;
      break;
    }
  }
  return status;
}

int CConversion::ConvertOverBooks(int y) {
  // The treasurer's books are set aside beside themselves until the year is
  // written whole: a conversion that fails puts them back as they were. The
  // run's mark comes first, so that a run stopped on the way leaves books
  // set aside beside it, which the next run (or the program's start) puts
  // back.
  if (!MarkOwn(y)) return kStatusError;
  // Until the books are whole again, put back or converted, the year's
  // journal beside them has whoever opens the year (any program folder's
  // program, or the next run) put back what a stopped run left: the
  // year's folder's owner writes it before it sets them aside.
  const YearFolder year = NewYearFolder(y);
  YearOperation op = ConversionOf(y, YearOperationState::kPutBack);
  if (!SetAsideBooks(y)) {
    PutBackBooks(y);
    return kStatusError;
  }
  const int status = RunConverters(y);
  if (status == kStatusSuccessful) {
    // The converted year on the disk whole, the year's journal says so
    // before anything set aside goes: from then on whoever opens the year
    // drops what is left set aside rather than put it back over it.
    op.state = YearOperationState::kDrop;
    if (!FlushYearFolder(y, false)) return PutBackAfter(y, last_);
    if (const Outcome written = WriteYearOperation(year.Folder(), year.YY(), op); !written)
      return SettleAfterFailedDrop(y, written);
    // What is left behind (a copy of books the treasurer chose to replace)
    // is dropped by whoever opens the year next: no box.
    (void)CarryOutYearOperation(year.Folder(), year.YY(), op);
    return status;
  }
  RemoveConversionOnly(y);
  PutBackBooks(y);
  return status;
}

int CConversion::SettleAfterFailedDrop(int y, const Outcome& written) {
  // The write may have failed after its rename (a flush), or its rename
  // may have been taken back: the journal as it now reads is what the
  // year's next open acts on, so the run follows it rather than the
  // failure. Were it to put the books back under a journal that says
  // "Drop", a stop on the way would leave the next open dropping the rest.
  const YearFolder year = NewYearFolder(y);
  const std::string& fy = years_[static_cast<std::size_t>(y)];
  YearOperation now;
  const Outcome read = ReadYearOperation(year.Folder(), year.YY(), &now);
  const bool conversion = read && !now.year.empty() && now.operation == YearOperationKind::kConversion;
  if (conversion && now.state == YearOperationState::kPutBack) return PutBackAfter(y, written);
  if (!conversion || now.state != YearOperationState::kDrop) {
    // What the next open does is not known here: nothing is moved now.
    last_ = Outcome::Failed(Sentence(written) + " Whether FY" + fy + " is converted is not known now: its journal " +
                            YearOperationPath(year.Folder(), year.YY()) +
                            (read ? " no longer holds the conversion" : " cannot be read (" + read.TextWithReason() + ")") +
                            "; the books, and those set aside, are left as they are for the year's next open");
    Finish();
    return kStatusError;
  }
  // The converted year took effect: it is carried on as any opener would.
  const bool dropped = static_cast<bool>(CarryOutYearOperation(year.Folder(), year.YY(), now));
  AddStatusNote(fy + ":\tconverted; " + written.TextWithReason());
  wiz::DispMessage(Sentence(written) + " FY" + fy + " is converted all the same: its journal says so, and the books " +
                       "it replaced " + (dropped ? "have been removed" : "are removed when the year is next opened"),
                   wiz::kInformation);
  return kStatusSuccessful;
}

int CConversion::PutBackAfter(int y, const Outcome& why) {
  last_ = Outcome::Failed(Sentence(why) + " FY" + years_[static_cast<std::size_t>(y)] + " was not converted");
  Finish();
  RemoveConversionOnly(y);
  PutBackBooks(y);
  return kStatusError;
}

std::string CConversion::Sentence(const Outcome& failure) {
  std::string text = failure.TextWithReason();
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

std::vector<std::string> CConversion::YearFiles(int y) const {
  std::vector<std::string> names;
  for (const YearFileKind& kind : kYearFiles)
    names.push_back(JoinPath(newFolders_[static_cast<std::size_t>(y)],
                             YearFileName(kind, std::to_string(newVersion_), YearYY(y))));
  return names;
}

YearFolder CConversion::NewYearFolder(int y) const {
  return YearFolder(newFolders_[static_cast<std::size_t>(y)], YearYY(y));
}

YearOperation CConversion::ConversionOf(int y, YearOperationState state) const {
  YearOperation op;
  op.operation = YearOperationKind::kConversion;
  op.state = state;
  op.year = years_[static_cast<std::size_t>(y)];
  return op;
}

int CConversion::SetAsideBooks(int y) {
  last_ = Outcome();
  for (const std::string& name : YearFiles(y))
    if (FileExists(name.c_str()) && CallFails(FileCall::kReplace, name + kSetAsideSuffix)) {
      Fail("Could not set " + name + " aside: FY" + years_[static_cast<std::size_t>(y)] + " was not converted");
      return Finish();
    }
  const YearFolder year = NewYearFolder(y);
  if (const Outcome aside = BeginYearOperation(year.Folder(), year.YY(), ConversionOf(y, YearOperationState::kPutBack));
      !aside)
    last_ = Outcome::Failed(aside.TextWithReason() + ": FY" + years_[static_cast<std::size_t>(y)] +
                                " was not converted",
                            aside.Error());
  return Finish();
}

void CConversion::PutBackBooks(int y) {
  const Outcome before = last_;
  last_ = Outcome();
  const YearFolder year = NewYearFolder(y);
  bool refused = false;
  for (const std::string& name : YearFiles(y))
    refused = refused || (FileExists((name + kSetAsideSuffix).c_str()) && CallFails(FileCall::kReplace, name));
  // The books put back are the treasurer's again, not this run's: its mark
  // goes first. The year's journal, on the disk since before anything was
  // set aside, has whoever opens the year put them back from then on.
  const std::string mark = OwnMarkPath(y);
  const bool markLeft = !refused && FileExists(mark.c_str()) && !RemoveAndFlush(mark);
  // Put back by the year's folder's owner, which removes the journal once
  // they are, whatever became of the run mark.
  const Outcome back =
      refused ? Outcome::Failed("a rename was refused")
              : CarryOutYearOperation(year.Folder(), year.YY(), ConversionOf(y, YearOperationState::kPutBack));
  if (!back && (refused || !HoldsSetAsideBooks(year).NotThere()))
    Fail(back.TextWithReason() + ": the books of FY" + years_[static_cast<std::size_t>(y)] +
         " are kept in the files ending in " + kSetAsideSuffix);
  else if (markLeft)
    Fail("Could not remove " + mark + LeftMarkAdvice(y));
  else if (!back)
    last_ = back;
  Finish();
  last_ = before;
}

void CConversion::RemoveConversionOnly(int y) {
  // Every book of the treasurer's is set aside: a year's file under its own
  // name is the conversion's.
  for (const std::string& name : YearFiles(y))
    if (!FileExists((name + kSetAsideSuffix).c_str()) && FileExists(name.c_str())) RemoveAndFlush(name);
}

bool CConversion::RemoveAndFlush(const std::string& path) const {
  if (CallFails(FileCall::kRemove, path)) {
    StopPoint(path.c_str());
    return false;
  }
  return static_cast<bool>(RemoveOperationRecord(path));
}

bool CConversion::HoldYearFolder(int y, const std::string& folder) {
  const std::string& year = years_[static_cast<std::size_t>(y)];
  // The program keeps writing into books it has open: they are not replaced
  // under it, nor converted into while it could open them.
  if (const Outcome held = LockYearFolder(folder); !held) {
    Fail("The FY" + year + " folder " + folder +
         " is open in the program: close the program, then run the conversion again");
    return false;
  }
  // An operation any program folder's run left half-done in the year (a
  // conversion's books set aside among them) is finished or undone before
  // anything looks at the year.
  std::string told;
  if (const Outcome whole = FinishOrUndoHalfDoneOperation(folder, YearYY(y), &told); !whole) {
    Fail(whole.Text() + "; FY" + year + " was not converted");
    return false;
  }
  if (!told.empty()) wiz::DispMessage(told, wiz::kInformation);
  return true;
}

bool CConversion::FlushYearFolder(int y, bool madeFolder) {
  const std::string& folder = newFolders_[static_cast<std::size_t>(y)];
  if (!CallFails(FileCall::kSync, folder) && SyncFolder(folder) && (!madeFolder || SyncFolderOf(folder)))
    return true;
  last_ = Outcome();
  Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, folder));
  return false;
}

void CConversion::RemoveYearOutput(int y, bool madeFolder) {
  const std::vector<std::string> names = YearFiles(y);
  std::string left;
  for (const std::string& name : names) {
    if (!NameExists(name)) continue;
    if (!RemoveAndFlush(name) && left.empty()) left = name;
  }
  const std::string& folder = newFolders_[static_cast<std::size_t>(y)];
  // Until every file of the year is gone, the mark stays: it tells the next
  // run that what is left is this wizard's, not the treasurer's.
  const std::string mark = OwnMarkPath(y);
  if (left.empty() && FileExists(mark.c_str()) && !RemoveAndFlush(mark)) left = mark;
  // What a failed removal of the folder leaves is an empty folder, which
  // holds nothing of the treasurer's.
  if (left.empty() && madeFolder && !CallFails(FileCall::kRemove, folder)) (void)RemoveFolderIfEmpty(folder);
  if (left.empty()) return;
  // The converter has shown its own failure; this one follows it.
  Finish();
  Fail("Could not remove " + left + ": the next conversion converts FY" + years_[static_cast<std::size_t>(y)] +
       " again");
  Finish();
}

bool CConversion::YearInUse(int y, const std::string& folder) const {
  if (folder.empty() || YearDataIn(folder, y).empty()) return false;
  // A listed year is the treasurer's even when a mark was left behind.
  return !FileExists(JoinPath(folder, OwnMarkName(y)).c_str()) || FolderListed(folder);
}

bool CConversion::TreasurerReplaces(int y, const std::string& folder) {
  const std::string& year = years_[static_cast<std::size_t>(y)];
  const std::string text = "The FY" + year + " folder " + folder +
                           " already holds that year's books, which may hold entries made since they were "
                           "converted.\n\nConverting FY" + year +
                           " again replaces them with the previous version's data.  Do you wish to convert FY" +
                           year + " again";
  return wiz::AskQuestion(text.c_str(), 'N', 0) == 1;
}

std::string CConversion::OwnMarkName(int y) const { return ConversionMarkName(YearYY(y)); }

std::string CConversion::OwnMarkPath(int y) const {
  return JoinPath(newFolders_[static_cast<std::size_t>(y)], OwnMarkName(y));
}

int CConversion::MarkOwn(int y) {
  last_ = Outcome();
  CreateEmpty(OwnMarkPath(y));
  return Finish();
}

void CConversion::HandOverYears() {
  for (std::size_t i = 0; i < years_.size() && i < yearStatus_.size(); ++i) {
    const std::string mark = OwnMarkPath(static_cast<int>(i));
    // A kept year may still carry the mark an earlier hand-over left.
    if (yearStatus_[i] != kStatusSuccessful && !(kept_.count(i) && FileExists(mark.c_str()))) continue;
    if (!FileExists(mark.c_str()) || RemoveAndFlush(mark)) continue;
    // Listed, the year is the treasurer's all the same, and converted: the
    // run did not fail. But were the configuration lost, the mark would let
    // a later run convert over it unasked: the treasurer learns of it.
    AddStatusNote(years_[i] + ":\tconverted and listed; " + mark + " could not be removed");
    const std::string advice = LeftMarkAdvice(static_cast<int>(i));
    wiz::DispMessage("FY" + years_[i] + " is converted and listed, but the mark " + mark + " could not be removed" +
                         (advice.empty() ? "; a later conversion asks before it converts FY" + years_[i] +
                                               " again, as for any year the configuration lists"
                                         : advice),
                     wiz::kInformation);
  }
}

std::string CConversion::LeftMarkAdvice(int y) const {
  if (!HoldsSetAsideBooks(NewYearFolder(y)).NotThere())
    return ": remove it before the program is started or the conversion is run again, or the books set aside "
           "beside it are put back over FY" + years_[static_cast<std::size_t>(y)];
  if (!FolderListed(newFolders_[static_cast<std::size_t>(y)]))
    return ": remove it before the conversion is run again, or it converts over FY" +
           years_[static_cast<std::size_t>(y)] + " without asking";
  return std::string();
}

std::string CConversion::YearDataIn(const std::string& folder, int y) const {
  const std::string mark = std::to_string(newVersion_) + YearYY(y);
  std::string found;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (!EndsWithNoCase(name, ".dat")) continue;
      if (name.find(mark) == std::string::npos) continue;
      if (GetFileSize(JoinPath(folder, name).c_str()) > 0) {
        found = JoinPath(folder, name);
        break;
      }
    }
    ::closedir(d);
  }
  return found;
}

bool CConversion::CreateEmpty(const std::string& name) {
  NewFile out;
  if (WriteFaults(name) || !out.Open(name, "wb") || !out.Close()) {
    // Said with the system's words for the call that failed (a write fault
    // is a full disk).
    last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrCreate, name), out.Error() ? out.Error() : ENOSPC);
    return false;
  }
  return true;
}

bool CConversion::OpenBoth(const std::string& oldName, FILE*& in, const std::string& newName, NewFile& out,
                           const char* mode) {
  in = std::fopen(oldName.c_str(), "rb");
  if (!in) FailCall(wiz::FormatErrorTextStr(wiz::kErrOpen, oldName));
  else if (!out.Open(newName, mode)) last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrOpen, newName), out.Error());
  return Ok();
}

void CConversion::CloseBoth(FILE* in, NewFile& out) {
  if (in) std::fclose(in);
  if (out.IsOpen() && !out.Close() && Ok())
    last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrWrite, out.Name()), out.Error());
}

int CConversion::FailDamaged(int y, int fileType, int count, const std::string& what) {
  if (count <= 0) return 1;
  last_ = Outcome();
  Fail(OldFilePath(y, fileType) + " is damaged: " + std::to_string(count) + " " + what);
  return Finish();
}

bool CConversion::IsYearAccount(int number) const {
  return std::find(yearAccounts_.begin(), yearAccounts_.end(), number) != yearAccounts_.end();
}

int CConversion::ConvertRecords(int y, int fileType, int oldSize, int newSize, const RecordMapper& map,
                                const RecordTail& tail) {
  last_ = Outcome();
  const std::string oldName = OldFilePath(y, fileType);
  const std::string newName = NewFilePath(y, fileType);
  if (oldSize <= 0) {
    // Without a known old version there is no record size to read by.
    Fail("Old version cannot be set to \"unknown\"");
    return Finish();
  }
  const long oldBytes = GetFileSize(oldName.c_str());
  const bool hasOld = oldBytes >= oldSize;
  wiz::TakeBadAmounts();
  if (oldBytes > 0 && oldBytes % oldSize != 0) {
    // A file cut or grown part-way through a record is damaged: its records
    // cannot be told apart with certainty.
    Fail(oldName + " is damaged: its size (" + std::to_string(oldBytes) + " bytes) is not a whole number of " +
         std::to_string(oldSize) + "-byte records");
    return Finish();
  }
  // A year without accounts, members or transactions may be new, or may
  // have lost its file: the status page says which file held nothing.
  if (!hasOld && (fileType == kFileAcct || fileType == kFileScout || fileType == kFileTrans))
    AddStatusNote(years_[static_cast<std::size_t>(y)] + " " + oldName + ":	" +
                  (oldBytes > 0 || FileExists(oldName.c_str()) ? "empty" : "missing") + ", nothing converted from it");
  if (!hasOld && !tail) {
    CreateEmpty(newName);
    return Finish();
  }
  FILE* in = nullptr;
  NewFile out;
  if (hasOld ? !OpenBoth(oldName, in, newName, out, "wb+") : !out.Open(newName, "wb+")) {
    if (Ok()) Fail(wiz::FormatErrorTextStr(wiz::kErrOpen, newName));
  } else if (in) {
    std::vector<BYTE> oldRec(static_cast<std::size_t>(oldSize)), newRec(static_cast<std::size_t>(newSize));
    while (Ok()) {
      std::fill(oldRec.begin(), oldRec.end(), 0);
      std::fill(newRec.begin(), newRec.end(), 0);
      std::size_t got = std::fread(oldRec.data(), 1, oldRec.size(), in);
      if (got != oldRec.size()) {
        if (std::ferror(in)) Fail(wiz::FormatErrorTextStr(wiz::kErrRead, oldName));
        break;
      }
      if (map(oldRec.data(), newRec.data()) && !out.Write(newRec.data(), newRec.size()))
        Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
    }
  }
  if (const int bad = wiz::TakeBadAmounts(); bad > 0 && Ok()) Fail(wiz::BadAmountsText(oldName, bad));
  if (Ok() && tail && out.IsOpen()) tail(out);
  CloseBoth(in, out);
  return Finish();
}
