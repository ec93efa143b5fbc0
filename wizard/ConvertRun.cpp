// The conversion run: preferences, worksheets, every fiscal year and the
// configuration, and the frame every record converter follows.
#include <strings.h>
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
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"
#include "wizard/YearLooks.h"

int CConversion::ConvertAll() {
  last_ = Outcome();
  statusFlags_ = 0;
  statusLines_.clear();
  yearStatus_.assign(years_.size(), 0);
  kept_.clear();
  heldYears_.clear();
  heldYears_.resize(years_.size());
  OpenProgramFolder();
  // The program folder's files are this run's until it ends: the program
  // started on the folder would write its configuration again and tidy away
  // what the run is still writing.
  ProgramFolderHold programFolder;
  if (Ok() && !rootFolder_.empty()) {
    if (!HoldProgramFolder(programFolder)) {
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
  const bool written = setupPassed && WriteInstallation();
  (void)programFolder.Announce("");
  // A converter showed its failure at once; the run shows only what nobody
  // has shown yet, so each failure reaches the user in one box.
  if (Ok()) return written ? 1 : 0;
  Finish();
  return 0;
}

void CConversion::OpenProgramFolder() {
  // A folder that cannot be looked at, or is reached through a link (which
  // the program never follows to the books), is neither made nor converted
  // into. The program folder is opened once (made, with the folders
  // missing above it, when it was not there) and written through.
  programOwner_ = rootFolder_.empty() ? OwnedFolder() : OwnedFolder::Open(rootFolder_);
  const Look root = programOwner_.Opened();
  if (!root.Known())
    last_ = Outcome::Failed("The installation folder " + LookText(rootFolder_, root) + "; " + LookMend(root),
                            root.answer == LookAnswer::kCannotLook ? root.error : 0);
  else if (root.NotThere() && !rootFolder_.empty() &&
           (CallFails(FileCall::kMakeFolder, rootFolder_) || !(programOwner_ = MakeFolders(rootFolder_, false)).IsOpen()))
    FailCall(wiz::FormatErrorTextStr(wiz::kErrCreate, rootFolder_));
}

bool CConversion::HoldProgramFolder(ProgramFolderHold& hold) {
  const ProgramFolderHold::Result taken = hold.Take(programOwner_);
  if (taken == ProgramFolderHold::Result::kHeld) return true;
  if (taken != ProgramFolderHold::Result::kHeldElsewhere) {
    FailCall("The program folder " + rootFolder_ + " cannot be held against the program while the conversion "
             "writes into it: its lock file " + ProgramFolderLockPath(rootFolder_) + " cannot be opened or locked" +
             (hold.Why().empty() ? std::string() : " (" + hold.Why() + ")"));
    return false;
  }
  // Who holds it, as the system shows it: the running program (its process
  // written into the lock file), another run of this wizard (its word), or
  // a program of the user's or of another user that is neither, told as
  // what it is. Where the system shows none holding it, what is known of
  // it, whatever the file says.
  using Kind = FolderLockHolder::Kind;
  const FolderLockHolder holder = hold.Holder();
  const std::string again = "run the conversion again";
  if (holder.kind == Kind::kOthersProgram || holder.kind == Kind::kUsersProgram)
    Fail("The program folder " + rootFolder_ + " cannot be converted into: " +
         LockHeldByAnotherProgramWords(programOwner_, holder, again));
  else if (holder.kind == Kind::kNotShown)
    Fail("The program folder " + rootFolder_ + " cannot be converted into: " +
         LockHeldUnseenWords(programOwner_, holder, "neither the program nor the conversion wizard runs on it", again));
  else if (holder.kind == Kind::kConversion)
    Fail("The conversion wizard is running on the program folder " + rootFolder_ + ": let that conversion end, then " +
         again);
  else if (holder.NamedByItsWords())
    Fail("The program is running on the program folder " + rootFolder_ + ": close it, then " + again);
  else
    Fail("The program or another run of the conversion wizard is running on the program folder " + rootFolder_ +
         ": close it (or let it end), then " + again);
  return false;
}

bool CConversion::WriteInstallation() {
  // The configuration lists the years that converted, also when the last
  // one failed: without it the main program could open none of them. It is
  // written last: until it is, every year of this run still carries the
  // wizard's mark, so a run stopped by a failure before it can simply be run
  // again. Once listed, the years are the treasurer's.
  const Outcome yearOutcome = last_;
  const bool written = ConvertUnitSettings() && ConvertLabels() && InstallManual() && ConvertConfig();
  if (written) HandOverYears();
  // A configuration that could not be written is shown now; the last
  // error stays the year's when one failed.
  if (!written) Finish();
  if (written || !yearOutcome) last_ = yearOutcome;
  return written;
}

int CConversion::ConvertYear(int y) {
  last_ = Outcome();
  yearDatedOutside_ = yearSplitsCarried_ = yearDeletedNamed_ = 0;
  const std::size_t i = static_cast<std::size_t>(y);
  int status = kStatusSkipped;
  std::string why;
  if (i < selection_.size() && selection_[i]) {
    status = ConvertSelectedYear(y, &why);
    // The year's own failure is shown at once, as a converter's is: the
    // next year empties the last error.
    if (status == kStatusError) Finish();
    if (status == kStatusSuccessful) why = NamedAbove();
  } else {
    why = KeepLeftOutYear(y);
  }
  if (i < yearStatus_.size()) yearStatus_[i] = static_cast<unsigned>(status);
  AddStatus(years_[i], status, why);
  return Ok() ? 1 : 0;
}

std::string CConversion::KeepLeftOutYear(int y) {
  // A year left out whose folder holds its books is still the
  // installation's: listed as it is. One whose folder cannot be told is
  // listed as nothing.
  const std::size_t i = static_cast<std::size_t>(y);
  if (i >= newFolders_.size()) return std::string();
  Outcome unknown;
  const YearState state = StateOfYear(y, newFolders_[i], &unknown);
  if (state == YearState::kTreasurers) kept_.insert(i);
  if (state != YearState::kNotKnown) return std::string();
  AddStatusNote(years_[i] + ":\t" + unknown.TextWithReason());
  return "not listed";
}

int CConversion::ConvertSelectedYear(int y, std::string* why) {
  const std::size_t i = static_cast<std::size_t>(y);
  const std::string& folder = i < newFolders_.size() ? newFolders_[i] : std::string();
  // The folder itself, opened once and used for every step after, never
  // through a link: one that cannot be looked at is neither made nor
  // converted into.
  if (!folder.empty() && i < heldYears_.size()) heldYears_[i] = HeldYearFolder::Open(folder, YearYY(y));
  const Look there = folder.empty() || i >= heldYears_.size() ? Look{} : heldYears_[i].Opened();
  const bool existed = there.There();
  if (oldVersion_ < 1 || oldVersion_ > 3) {
    Fail("Old version cannot be set to \"unknown\"");
    return kStatusError;
  }
  if (!there.Known()) {
    last_ = NotConverted(y, folder, there);
    return kStatusError;
  }
  if ((!existed && !MakeYearFolder(y, folder)) || !HoldYearFolder(y)) return kStatusError;
  Outcome unknown;
  const YearState state = StateOfYear(y, heldYears_[i].Owner(), &unknown);
  if (state == YearState::kNotKnown) {
    // Its books may be there, with entries made since: nothing of the
    // folder is touched, and the year is not listed on the strength of it.
    last_ = unknown;
    return kStatusError;
  }
  if (state == YearState::kTreasurers && !TreasurerReplaces(y, folder)) {
    // The folder holds the year's books, which may hold entries made
    // since it was converted: kept as they are, and listed.
    *why = "converted before";
    kept_.insert(i);
    return kStatusSkipped;
  }
  // Flushed before its journal says the year is converted: from then on
  // the year is converted, whatever a later call says.
  if (state == YearState::kTreasurers) return ConvertOverBooks(y);
  const int status = RunConverters(y);
  if (status != kStatusSuccessful) RemoveYearOutput(y, !existed);
  // The year's new files, and its folder's entry, reach the disk before
  // the configuration lists it.
  else if (!FlushYearFolder(y, !existed)) return kStatusError;
  return status;
}

bool CConversion::MakeYearFolder(int y, const std::string& folder) {
  const std::size_t i = static_cast<std::size_t>(y);
  if (folder.empty() || i >= heldYears_.size() || CallFails(FileCall::kMakeFolder, folder)) {
    if (folder.empty()) Fail("Could not create FY" + years_[i] + " folder");
    else FailCall("Could not create FY" + years_[i] + " folder");
    return false;
  }
  if (const Outcome made = heldYears_[i].Make(); !made) {
    // Made and open, the folder could not be locked: told as a lock
    // refused, never as a folder not made.
    if (heldYears_[i].IsOpen()) RefuseHold(y, made);
    else FailCall("Could not create FY" + years_[i] + " folder");
    return false;
  }
  return true;
}

std::string CConversion::NamedAbove() const {
  // Converted as they are, the transactions dated outside the year are the
  // books' own fault, said with the year's success; so are the splits and
  // the deleted members' records carried as the old books held them.
  std::vector<std::string> above;
  const auto count = [&above](int n, const char* one, const char* many) {
    if (n > 0) above.push_back(std::to_string(n) + (n == 1 ? one : many));
  };
  count(yearDatedOutside_, " date outside the year", " dates outside the year");
  count(yearSplitsCarried_, " split carried", " splits carried");
  count(yearDeletedNamed_, " deleted member's records", " deleted members' records");
  std::string why;
  for (std::size_t a = 0; a < above.size(); ++a) why += (a == 0 ? "" : ", ") + above[a];
  if (!above.empty()) why += ", above";
  return why;
}

Outcome CConversion::NotConverted(int y, const std::string& path, const Look& look) const {
  std::string mend = LookMend(look);
  if (!mend.empty()) mend[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mend[0])));
  return Outcome::Failed("FY" + years_[static_cast<std::size_t>(y)] + " was not converted: " + LookText(path, look) +
                             ", so what its folder holds of its books is not known, and nothing of them was "
                             "touched. " + mend + ", then run the conversion again",
                         look.answer == LookAnswer::kCannotLook ? look.error : 0);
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
      &CConversion::ConvertTransactions, &CConversion::JudgeMonthsBeside, &CConversion::ConvertSupportTrans,
      &CConversion::SettleEquipmentAccount,
      &CConversion::ConvertSplits,      &CConversion::ConvertSubAccounts, &CConversion::ConvertSchedules,
      &CConversion::ConvertParticipants, &CConversion::CarrySplitsAsCounted, &CConversion::NameDeletedMembersRecords,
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
  const HeldYearFolder& year = NewYearFolder(y);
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
    if (const Outcome written = WriteYearOperation(year.Year(), op); !written)
      return SettleAfterFailedDrop(y, written);
    // What is left behind (a copy of books the treasurer chose to replace)
    // is dropped by whoever opens the year next: no box.
    (void)CarryOutYearOperation(year, op);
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
  const HeldYearFolder& year = NewYearFolder(y);
  const std::string& fy = years_[static_cast<std::size_t>(y)];
  YearOperation now;
  const Outcome read = ReadYearOperation(year.Year(), &now);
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
  const bool dropped = static_cast<bool>(CarryOutYearOperation(year, now));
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

const HeldYearFolder& CConversion::NewYearFolder(int y) const {
  static const HeldYearFolder none;
  const std::size_t i = static_cast<std::size_t>(y);
  return i < heldYears_.size() ? heldYears_[i] : none;
}

const OwnedFolder& CConversion::FolderOfNew(const std::string& path, OwnedFolder* alone) const {
  const std::string folder = NormalizePath(FolderHolding(path));
  for (std::size_t i = 0; i < heldYears_.size() && i < newFolders_.size(); ++i)
    if (heldYears_[i].IsOpen() && folder == NormalizePath(newFolders_[i])) return heldYears_[i].Owner();
  if (programOwner_.IsOpen() && folder == NormalizePath(rootFolder_)) return programOwner_;
  *alone = OwnedFolder::Open(folder);
  return *alone;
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
    if (CallFails(FileCall::kReplace, name + kSetAsideSuffix)) {
      Fail("Could not set " + name + " aside: FY" + years_[static_cast<std::size_t>(y)] + " was not converted");
      return Finish();
    }
  const HeldYearFolder& year = NewYearFolder(y);
  if (const Outcome aside = BeginYearOperation(year, ConversionOf(y, YearOperationState::kPutBack)); !aside)
    last_ = Outcome::Failed(aside.TextWithReason() + ": FY" + years_[static_cast<std::size_t>(y)] +
                                " was not converted",
                            aside.Error());
  return Finish();
}

void CConversion::PutBackBooks(int y) {
  const Outcome before = last_;
  last_ = Outcome();
  const HeldYearFolder& year = NewYearFolder(y);
  bool refused = false;
  for (const std::string& name : YearFiles(y)) refused = refused || CallFails(FileCall::kReplace, name);
  // The books put back are the treasurer's again, not this run's: its mark
  // goes first. The year's journal, on the disk since before anything was
  // set aside, has whoever opens the year put them back from then on.
  const std::string mark = OwnMarkPath(y);
  const RemovalDone gone = refused ? RemovalDone() : RemoveOwn(mark);
  // Put back by the year's folder's owner, which removes the journal once
  // they are, whatever became of the run mark; one that could not keeps
  // the journal, and the year's next open puts them back.
  const Outcome back =
      refused ? Outcome::Failed("a rename was refused")
              : CarryOutYearOperation(year, ConversionOf(y, YearOperationState::kPutBack));
  if (!back)
    Fail(back.TextWithReason() + ": the books of FY" + years_[static_cast<std::size_t>(y)] +
         " are kept in the files ending in " + kSetAsideSuffix + ", and whoever opens the year next puts them back");
  else if (!gone)
    Fail(gone.failure.TextWithReason() + LeftMarkAdvice(y));
  Finish();
  last_ = before;
}

void CConversion::RemoveConversionOnly(int y) {
  // Every book of the treasurer's is set aside: a year's file under its own
  // name is the conversion's (removed as the name it is, never looked at
  // first: a look that did not answer keeps nothing of the conversion's).
  for (const std::string& name : YearFiles(y)) (void)RemoveOwn(name);
}

RemovalDone CConversion::RemoveOwn(const std::string& path) const {
  RemovalDone gone;
  if (CallFails(FileCall::kRemove, path)) {
    StopPoint(path.c_str());
    gone.answer = Removal::kFailed;
    gone.failure = Outcome::FailedCall("Could not remove " + path);
    return gone;
  }
  // Through the folder the run holds it in, never its path.
  OwnedFolder alone;
  const OwnedFolder& folder = FolderOfNew(path, &alone);
  gone = RemoveOwnFile(folder, NameIn(path));
  if (gone.answer == Removal::kRemoved && !folder.Sync()) {
    gone.answer = Removal::kFailed;
    gone.failure = Outcome::FailedCall("Could not write the folder of " + path + " to the disk");
  }
  return gone;
}

void CConversion::RefuseHold(int y, const Outcome& taken) {
  const std::string& year = years_[static_cast<std::size_t>(y)];
  // Another copy of the program has the year open: what to do is to close
  // it. Any other refusal says what blocked the lock, in the lock's words.
  if (taken.Error() == EWOULDBLOCK)
    Fail("The FY" + year + " folder " + heldYears_[static_cast<std::size_t>(y)].Folder() +
         " is open in the program: close the program, then run the conversion again");
  else
    last_ = taken.As("FY" + year + " was not converted: " + taken.Text());
}

bool CConversion::HoldYearFolder(int y) {
  const std::string& year = years_[static_cast<std::size_t>(y)];
  HeldYearFolder& held = heldYears_[static_cast<std::size_t>(y)];
  // The program keeps writing into books it has open: they are not replaced
  // under it, nor converted into while it could open them. The lock is
  // taken on the folder the run opened, and a lock not taken is a refusal.
  if (const Outcome taken = held.Hold(); !taken) {
    RefuseHold(y, taken);
    return false;
  }
  // An operation any program folder's run left half-done in the year (a
  // conversion's books set aside among them) is finished or undone before
  // anything looks at the year.
  std::string told;
  if (const Outcome whole = FinishOrUndoHalfDoneOperation(held, &told); !whole) {
    Fail(whole.Text() + "; FY" + year + " was not converted");
    return false;
  }
  if (!told.empty()) wiz::DispMessage(told, wiz::kInformation);
  return true;
}

bool CConversion::FlushYearFolder(int y, bool madeFolder) {
  const std::string& folder = newFolders_[static_cast<std::size_t>(y)];
  const HeldYearFolder& held = NewYearFolder(y);
  if (!CallFails(FileCall::kSync, folder) && held.IsOpen() && held.Owner().Sync() &&
      (!madeFolder || held.Above().Sync()))
    return true;
  last_ = Outcome();
  Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, folder));
  return false;
}

void CConversion::RemoveYearOutput(int y, bool madeFolder) {
  std::string left;
  for (const std::string& name : YearFiles(y))
    if (const RemovalDone gone = RemoveOwn(name); !gone && left.empty()) left = name;
  const std::string& folder = newFolders_[static_cast<std::size_t>(y)];
  // Until every file of the year is gone, the mark stays: it tells the next
  // run that what is left is this wizard's, not the treasurer's.
  const std::string mark = OwnMarkPath(y);
  if (left.empty() && !RemoveOwn(mark)) left = mark;
  // What a failed removal of the folder leaves is an empty folder, which
  // holds nothing of the treasurer's.
  if (left.empty() && madeFolder && !CallFails(FileCall::kRemove, folder)) (void)NewYearFolder(y).RemoveIfEmpty();
  // What stands under a name of the year and is none of the run's (a link,
  // a folder) stays where it is: the treasurer learns of it.
  if (const std::string inPlace = YearNamesLeftInPlace("The conversion"); !inPlace.empty())
    wiz::DispMessage(inPlace, wiz::kInformation);
  if (left.empty()) return;
  // The converter has shown its own failure; this one follows it.
  Finish();
  Fail("Could not remove " + left + ": the next conversion converts FY" + years_[static_cast<std::size_t>(y)] +
       " again");
  Finish();
}

CConversion::YearState CConversion::StateOfYear(int y, const std::string& folder, Outcome* unknown) const {
  if (folder.empty()) return YearState::kFree;
  return StateOfYear(y, OwnedFolder::Open(folder), unknown);
}

CConversion::YearState CConversion::StateOfYear(int y, const OwnedFolder& year, Outcome* unknown) const {
  const std::string& folder = year.Path();
  const wiz::BooksLook books = wiz::LookForBooks(year, std::to_string(newVersion_) + YearYY(y));
  if (books.found == wiz::BooksLook::Found::kNone) return YearState::kFree;
  if (books.found == wiz::BooksLook::Found::kNeither) {
    *unknown = NotConverted(y, books.path, books.look);
    return YearState::kNotKnown;
  }
  // Books with the mark of a run of this wizard beside them are what it
  // left, unless the configuration lists them: a listed year is the
  // treasurer's even when a mark was left behind.
  const Look marked = year.LookAt(OwnMarkName(y), LookFor::kFile);
  if (marked.NotThere()) return YearState::kTreasurers;
  Outcome unread;
  if (FolderListed(folder, &unread)) return YearState::kTreasurers;
  const std::string mark = year.PathOf(OwnMarkName(y));
  if (!unread) {
    *unknown = unread.As(unread.Text() + ", so whether FY" + years_[static_cast<std::size_t>(y)] + " in " + folder +
                         " is listed is not known (its run mark " + mark + " lies beside its books): it was not "
                         "converted, nor listed");
    return YearState::kNotKnown;
  }
  if (marked.There()) return YearState::kRunsOwn;
  *unknown = NotConverted(y, mark, marked);
  return YearState::kNotKnown;
}

bool CConversion::YearInUse(int y, const std::string& folder) const {
  Outcome unknown;
  const YearState state = StateOfYear(y, folder, &unknown);
  return state == YearState::kTreasurers || state == YearState::kNotKnown;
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
    // A kept year may still carry the mark an earlier hand-over left: it
    // goes as the name it is, never looked at first.
    if (yearStatus_[i] != kStatusSuccessful && !kept_.count(i)) continue;
    const std::string mark = OwnMarkPath(static_cast<int>(i));
    const RemovalDone gone = RemoveOwn(mark);
    if (gone) continue;
    // Listed, the year is the treasurer's all the same, and converted: the
    // run did not fail. But were the configuration lost, the mark would let
    // a later run convert over it unasked: the treasurer learns of it.
    AddStatusNote(years_[i] + ":\tconverted and listed; " + mark + " could not be removed");
    const std::string advice = LeftMarkAdvice(static_cast<int>(i));
    wiz::DispMessage("FY" + years_[i] + " is converted and listed, but the mark " + mark + " could not be removed (" +
                         gone.failure.Reason() + ")" +
                         (advice.empty() ? "; a later conversion asks before it converts FY" + years_[i] +
                                               " again, as for any year the configuration lists"
                                         : advice),
                     wiz::kInformation);
  }
  // What stands under a mark's name and is none of the wizard's (a link, a
  // folder) stays: the treasurer learns of it.
  if (const std::string inPlace = YearNamesLeftInPlace("The conversion"); !inPlace.empty())
    wiz::DispMessage(inPlace, wiz::kInformation);
}

std::string CConversion::LeftMarkAdvice(int y) const {
  // Beside a year the configuration lists (or may list), the mark harms
  // nothing: a later run asks before it converts over a listed year.
  Outcome unread;
  if (FolderListed(newFolders_[static_cast<std::size_t>(y)], &unread)) return std::string();
  return ": remove it before the conversion is run again, or it converts over FY" +
         years_[static_cast<std::size_t>(y)] + " without asking";
}

bool CConversion::CreateEmpty(const std::string& name) {
  NewFile out;
  OwnedFolder alone;
  // Said with the system's words for the call that failed (a write fault
  // is a full disk), or what stands under the name.
  if (WriteFaults(name)) last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrCreate, name), ENOSPC);
  else if (!out.Open(FolderOfNew(name, &alone), NameIn(name), "wb")) last_ = out.OpenFailure(wiz::kErrCreate);
  else if (!out.Close()) last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrCreate, name), out.Error());
  else return true;
  return false;
}

void CConversion::CloseNew(NewFile& out) {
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

bool CConversion::ReadOldYearFile(int y, int fileType, int recordSize, wiz::OldFile* file) {
  *file = wiz::ReadOldFile(OldFilePath(y, fileType), MostOldRecordBytes(recordSize));
  if (file->found != wiz::OldFile::Found::kRefused) return true;
  last_ = file->refusal;
  return false;
}

int CConversion::ConvertRecords(int y, int fileType, int oldSize, int newSize, const RecordMapper& map,
                                const RecordTail& tail) {
  last_ = Outcome();
  wiz::OldFile old;
  if (oldSize > 0 && !ReadOldYearFile(y, fileType, oldSize, &old)) return Finish();
  return ConvertRecords(y, fileType, old, oldSize, newSize, map, tail);
}

int CConversion::ConvertRecords(int y, int fileType, const wiz::OldFile& old, int oldSize, int newSize,
                                const RecordMapper& map, const RecordTail& tail) {
  last_ = Outcome();
  const std::string& oldName = old.path;
  const std::string newName = NewFilePath(y, fileType);
  if (oldSize <= 0) {
    // Without a known old version there is no record size to read by.
    Fail("Old version cannot be set to \"unknown\"");
    return Finish();
  }
  const std::size_t oldBytes = old.bytes.size(), each = static_cast<std::size_t>(oldSize);
  const bool hasOld = oldBytes >= each;
  wiz::TakeBadAmounts();
  if (oldBytes % each != 0) {
    // A file cut or grown part-way through a record is damaged: its records
    // cannot be told apart with certainty.
    Fail(oldName + " is damaged: its size (" + std::to_string(oldBytes) + " bytes) is not a whole number of " +
         std::to_string(oldSize) + "-byte records");
    return Finish();
  }
  // A year without accounts, members or transactions may be new, or may
  // have lost its file: the status page says which file held nothing.
  if (!hasOld && (fileType == kFileAcct || fileType == kFileScout || fileType == kFileTrans))
    AddStatusNote(years_[static_cast<std::size_t>(y)] + " " + oldName + ":\t" +
                  (old.found == wiz::OldFile::Found::kRead ? "empty" : "missing") + ", nothing converted from it");
  if (!hasOld && !tail) {
    CreateEmpty(newName);
    return Finish();
  }
  NewFile out;
  OwnedFolder alone;
  if (!out.Open(FolderOfNew(newName, &alone), NameIn(newName), "wb+")) {
    last_ = out.OpenFailure(wiz::kErrOpen);
  } else {
    const BYTE* records = reinterpret_cast<const BYTE*>(old.bytes.data());
    std::vector<BYTE> newRec(static_cast<std::size_t>(newSize));
    for (std::size_t at = 0; Ok() && at < oldBytes; at += each) {
      std::fill(newRec.begin(), newRec.end(), 0);
      if (map(records + at, newRec.data()) && !out.Write(newRec.data(), newRec.size()))
        Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
    }
  }
  if (const int bad = wiz::TakeBadAmounts(); bad > 0 && Ok()) Fail(wiz::BadAmountsText(oldName, bad));
  if (Ok() && tail && out.IsOpen()) tail(out);
  CloseNew(out);
  return Finish();
}
