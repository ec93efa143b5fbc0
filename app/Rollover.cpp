// The rollover's run: the working folder, the copy and renames, the steps in
// order, moving the new year into its folder, and the return to the old year
// when anything fails.
#include "app/Rollover.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/DiskGoneWords.h"
#include "app/RolloverLosses.h"
#include "app/RolloverRules.h"
#include "store/YearAsListed.h"
#include "store/YearBooks.h"
#include "app/YearRelisting.h"
#include "app/WaitingJournal.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/DiskGoneWatch.h"
#include "common/LoadedYear.h"
#include "common/DlgUtil.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "common/KeyValueLines.h"
#include "store/BooksYear.h"
#include "store/DataFiles.h"
#include "store/FiscalYearMonths.h"
#include "store/YearOperation.h"
#include "store/KeyTable.h"
#include "store/JournalRecovery.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearsBeside.h"

namespace {

RolloverFaultGate faultGate = nullptr;

bool Admitted(int point) {
  StopPoint("rollover step");
  return faultGate == nullptr || faultGate(point);
}

// Puts every file of the open working folder, and the folder's names, on
// the disk. False when its listing or a flush failed.
bool SyncFiles(const OwnedFolder& folder) {
  std::vector<OwnedFolder::Entry> entries;
  if (folder.List(&entries).answer != LookAnswer::kFolder) return false;
  for (const OwnedFolder::Entry& e : entries) {
    if (e.kind != OwnedFolder::EntryKind::kFile) continue;
    const int fd = folder.OpenToRead(e.name);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) return false;
  }
  return folder.Sync();
}

// The words that refuse the rollover into `year` over a folder whose look
// did not answer (a folder above it that cannot be searched, a failing
// disk, a link in its place): nothing of it is made or changed.
void RefuseOverFolder(const char* year, const std::string& folder, const Look& look) {
  DispMessage(("The rollover into fiscal year " + std::string(year) + " was not done; nothing was changed: " +
               LookText(folder, look) + ". " + LookMendSentence(look))
                  .c_str(),
              MSG_WARNING);
}

// While the new year is built in the working folder, nothing of it is live:
// a record write is flushed, and the files go to the disk once, before they
// are moved into place, rather than after every record.
class DeferredCommits {
 public:
  DeferredCommits() {
    SetRecordCommitHook([](int) { return true; });
  }
  ~DeferredCommits() { SetRecordCommitHook(nullptr); }
  DeferredCommits(const DeferredCommits&) = delete;
  DeferredCommits& operator=(const DeferredCommits&) = delete;
};

void Step(const char* caption, int position) { ReportProgress(caption, position, 14); }

using Freed = std::vector<FreedReserve>;

// Steps 2 to 9, on the new year's open files.
const struct {
  const char* caption;
  bool (*run)(const RolloverOptions& o, Freed* freed);
} kSteps[] = {
    {"Processing Budgets", [](const RolloverOptions& o, Freed*) { return RolloverBudgets(o.budgetMode); }},
    {"Processing Schedules",
     [](const RolloverOptions& o, Freed*) { return RolloverSchedules(o.firstMonth, o.firstMonthYear); }},
    // The account groups travel in their two files, renamed with the others.
    {"Processing Profit Centers", [](const RolloverOptions&, Freed*) { return true; }},
    {"Processing Accounts", [](const RolloverOptions& o, Freed*) { return RolloverAccounts(o.keepAll); }},
    {"Processing Equipment", [](const RolloverOptions&, Freed*) { return RolloverEquipment(); }},
    {"Processing Friends",
     [](const RolloverOptions& o, Freed*) { return RolloverFriends(o.friendYears, o.yearText); }},
    {"Processing Reserves", [](const RolloverOptions&, Freed* freed) { return RolloverReserves(freed); }},
    {"Processing Members", [](const RolloverOptions&, Freed*) { return RolloverMembers(); }},
};

}  // namespace

void SetRolloverFaultGate(RolloverFaultGate gate) { faultGate = gate; }

bool IsLoadedYearFolder(const char* folder) {
  return CurrentYearNode && folder && SameFolderPath(folder, CurrentYearNode->folder);
}

namespace {

// One rollover's state, handed from step to step.
struct RolloverRun {
  std::string folder;  // the new year's folder, absolute
  RolloverOptions options;
  std::string oldFolder;
  char oldYY[3], oldYear[5], newYY[3], newYearText[5];

  const char* errorText = nullptr;  // shown when the rollover ends in failure
  bool lookTold = false;            // the look at the new year's folder refused it, told
  bool closed = false;              // the old year's files are closed
  bool configChanged = false;       // the list and configuration name the new year
  bool nodeExisted = false;
  char nodeOldFolder[sizeof(FiscalYearNode::folder)] = "";
  YearJournal journal;  // its working folder and the files it moves
  // The new year's folder as its owner's first look saw it: not there (it
  // is made) or a folder; nothing else goes on.
  Look folderLook;
  // The folders the rollover works on, each opened once and handed to every
  // step: the program folder, the new year's folder (held from its first
  // look to the last move, made when it was not there) and the working
  // folder in it; and the old year's folder, held beside it for the whole
  // run, so that no other program opens the old year while it is copied or
  // reopened, nor the new one while it is built and moved in.
  OperationFolders folders;
  HeldYearFolder oldHeld;
  // What the treasurer agreed to replace in the new year's folder (the
  // dialog's question, or one asked again by the run), when the run was
  // started from the dialog.
  std::optional<RolloverAgreement> agreed;
  // The new year's folder and what it held once the rollover held it and
  // made its working folder (that folder left out): the move replaces it
  // only while it still holds that.
  BooksAsFound replaced;
  // The reserves the old year held for members the new year holds none
  // for, which stay in their accounts as the unit's.
  Freed freed;
};

// Holds the new year's folder for the run, the one its first look saw (a
// folder not there is held once made); false, told, when another program
// has it open or the lock cannot be taken: nothing of the rollover is made
// in it.
bool HoldNewFolder(RolloverRun& run) {
  const Look& look = run.folders.year.Opened();
  if (look.NotThere()) return true;
  if (!look.There()) {
    RefuseOverFolder(run.newYearText, run.folder, look);
    return false;
  }
  if (const Outcome held = run.folders.year.Hold(); !held) {
    DispMessage(
        YearFolderRefusalText("The rollover into fiscal year " + std::string(run.newYearText), run.folder, held)
            .c_str(),
        MSG_WARNING);
    return false;
  }
  return true;
}

// Whether the new year's folder held is the one the treasurer agreed to
// replace, holding what it held then (looked at now, the folder held): when
// either differs and it holds anything of the year, the question is asked
// again for what lies there now, and its Yes holds for that, looked at
// again after the answer. False, nothing made, on No.
bool StillAsAgreed(RolloverRun& run) {
  if (!run.agreed) return true;
  for (;;) {
    const BooksAsFound now = YearBooks(run.folders.year).AsFound();
    if (now.SameAs(run.agreed->books)) return true;
    // No folder there now, or nothing of the year in it: nothing of it is
    // replaced.
    std::vector<std::string> books;
    if (!run.folders.year.IsOpen() ||
        (run.folders.year.Year().RecordFiles(&books).answer == LookAnswer::kFolder && books.empty() &&
         !HalfDoneOperationLeft(run.folders.year.Year()))) {
      run.agreed->books = now;
      return true;
    }
    // What it loses, in the words the dialog's question used.
    const std::string fy = std::string("FY") + run.newYY;
    const std::string lost = RolloverLossesText(LossesOfReplacing(YearBooks(run.folders.year), run.options), fy,
                                                std::string("FY") + run.oldYY);
    std::string question = "Since you agreed to the rollover's replacing what lay in " + run.folder + ", " +
                           run.agreed->books.ChangedText(now, run.folder) + ". It holds " + fy + " now. " +
                           (lost.empty() ? std::string() : lost + " ") + "The rollover replaces it with a new "
                           "fiscal year " + std::string(run.newYearText) +
                           (lost.empty() ? ", and what it holds is lost" : "") +
                           ".\n\nDo you want the rollover to replace it";
    if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
    run.agreed->books = now;
  }
}

}  // namespace

bool NewYearMonthsTaken(int newYear, const char* firstMonth, int firstMonthYear, RolloverAgreement* agreed) {
  const int month = MonthAbbrIndex(firstMonth);
  if (const std::string refused = MonthsFiscalYearMayRun(newYear).StartRefusal(month, firstMonthYear);
      !refused.empty()) {
    DispMessage(("First Month:  " + refused + ". Nothing was rolled over: give a first month it may start in.").c_str(),
                MSG_WARNING);
    return false;
  }
  const int start = MonthCount(firstMonthYear, month);
  // Every year listed but the new one's own listing, which it replaces;
  // the loaded year by the months its open took.
  std::vector<ListedYearMonths> beside = YearsListedBeside(newYear);
  const int loaded = std::atoi(CurrentFiscalYear);
  std::erase_if(beside, [&](const ListedYearMonths& b) { return b.year == loaded; });
  if (loaded != newYear)
    beside.insert(beside.begin(), ListedYearMonths{loaded, CurrentYearNode ? CurrentYearNode->folder : DataFolder,
                                                   MonthCount(FiscalStartYear, FiscalFirstMonth)});
  const std::string sharing = YearsSharingText(start, beside);
  if (sharing.empty() || (agreed && agreed->sharedMonthsStart == start)) return true;
  const std::string year = std::to_string(newYear);
  const std::string question =
      "Fiscal year " + year + " from " + MonthCountText(start) + " would share " + sharing + ": a transaction "
      "dated then would lie in both years. Yes rolls over with that first month; No rolls nothing over.\n\nDo you "
      "want fiscal year " + year + " to start in " + MonthCountText(start);
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
  if (agreed) agreed->sharedMonthsStart = start;
  return true;
}

bool NewYearFollowsLoaded(int newYear, RolloverAgreement* agreed) {
  const int loaded = std::atoi(CurrentFiscalYear);
  if (agreed && agreed->notFollowingAgreed == newYear) return true;
  std::string skipped;
  int count = 0;
  for (const FiscalYearNode* node = YearList; node != nullptr; node = node->next) {
    const int listed = std::atoi(node->year);
    if (listed <= std::min(loaded, newYear) || listed >= std::max(loaded, newYear)) continue;
    skipped += (skipped.empty() ? "" : " and ") + std::string("fiscal year ") + node->year + " (its books in " +
               node->folder + ")";
    ++count;
  }
  if (skipped.empty() && newYear > loaded) return true;
  const std::string year = std::to_string(newYear), from = CurrentFiscalYear;
  std::string question = "Fiscal year " + year + " would be made from fiscal year " + from + ", the year loaded";
  if (newYear < loaded) question += ", a later year";
  if (!skipped.empty())
    question += ", skipping " + skipped + (count == 1 ? ", listed" : ", listed") + " between them: its openings "
                "would be fiscal year " + from + "'s closing figures, lacking all that " +
                (count == 1 ? "year" : "those years") + " posted";
  else question += ": its openings would be fiscal year " + from + "'s closing figures";
  question += ". To make it from the year before it, open that year (File > Open) and choose File > New there. Yes "
              "makes fiscal year " + year + " from fiscal year " + from + "; No makes nothing.\n\nDo you want fiscal "
              "year " + year + " made from fiscal year " + from;
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
  if (agreed) agreed->notFollowingAgreed = newYear;
  return true;
}

bool NewYearFolderTaken(const char* year, const std::string& folder, RolloverAgreement* agreed) {
  if (agreed && !agreed->besideFolder.empty() && SameFolderPath(agreed->besideFolder, folder)) return true;
  std::string others;
  for (const FiscalYearNode* node = YearList; node != nullptr; node = node->next)
    if (std::strcmp(node->year, year) != 0 && SameFolderPath(node->folder, folder))
      others += (others.empty() ? "" : " and ") + std::string("fiscal year ") + node->year;
  if (others.empty()) return true;
  const std::string question =
      "The folder " + folder + " is where " + others + " is listed: fiscal year " + year + "'s files would lie there "
      "beside its books, two years in one folder. Yes puts fiscal year " + year + " there; No makes nothing (give it "
      "a folder of its own).\n\nDo you want fiscal year " + year + " in " + folder;
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
  if (agreed) agreed->besideFolder = folder;
  return true;
}

namespace {

// 1. What the rollover may not do: the loaded year again, or the loaded
// year's own folder (the copy would write over the very files it reads).
bool CheckRequest(RolloverRun& run, const char* firstMonth) {
  if (std::strcmp(run.newYearText, run.oldYear) == 0) {
    DispMessage("You may not rollover to the current year", MSG_WARNING);
    return false;
  }
  if (SameFolderPath(run.folder, run.oldFolder)) {
    DispMessage(kLoadedYearFolderRefusal, MSG_WARNING);
    return false;
  }
  if (MonthAbbrIndex(firstMonth) < 0) {
    DispMessage("First Month:  Unknown month", MSG_WARNING);
    return false;
  }
  // A first month the new year's open would not take is refused before
  // anything is changed, by the rule that open judges with.
  RolloverAgreement asked = run.agreed ? *run.agreed : RolloverAgreement{};
  if (!NewYearFollowsLoaded(std::atoi(run.newYearText), &asked)) return false;
  if (!NewYearMonthsTaken(std::atoi(run.newYearText), firstMonth, run.options.firstMonthYear, &asked)) return false;
  if (!NewYearFolderTaken(run.newYearText, run.folder, &asked)) return false;
  // A year's own folder (its drive away when it was taken off the list, a
  // listed year's folder moved, one where an operation stopped part-way,
  // settled first): asked whether the year is to be listed again where its
  // books lie, rather than replaced by a new year; on Yes it is, and
  // nothing is rolled over. One that may not be listed is replaced only as
  // the treasurer agreed, told why it is not offered.
  if (OfferToListOwnFolder(run.newYearText, run.folder, OfferFrom::kRollover, run.agreed ? &*run.agreed : nullptr) ==
      OwnFolderOffer::kDone)
    return false;
  // The new year's folder opened once: a folder that cannot be looked at,
  // or is reached through a link, is never taken for one that is not
  // there: refused before anything.
  run.folders.program = OwnedFolder::Open(ProgramFolder);
  run.folders.year = HeldYearFolder::Open(run.folder, run.newYY);
  run.folderLook = run.folders.year.Opened();
  if (!run.folderLook.Known()) {
    RefuseOverFolder(run.newYearText, run.folder, run.folderLook);
    return false;
  }
  // An operation stopped part-way is finished first.
  if (Outcome waiting = SettleWaitingYearOperation("The rollover into fiscal year " + std::string(run.newYearText));
      !waiting) {
    waiting.Show(MSG_WARNING);
    return false;
  }
  // A year another program has open there is not replaced under it; the
  // loaded year's own folder is held beside it for the run.
  run.oldHeld = HeldYearFolder::Open(run.oldFolder, run.oldYY);
  if (const Outcome held = run.oldHeld.Hold(); !held) {
    DispMessage(("The rollover into fiscal year " + std::string(run.newYearText) + " was not done: " + held.Text()).c_str(),
                MSG_WARNING);
    return false;
  }
  if (!HoldNewFolder(run)) return false;
  // What was agreed to holds for that folder holding that: looked at once
  // the folder is held, before anything of it changes.
  if (!StillAsAgreed(run)) return false;
  // An operation another run left half-done there is finished or undone
  // first (looked at once the folder is held); one that cannot be is told.
  std::string told;
  if (run.folderLook.There()) {
    const HeldYearFolder& year = run.folders.year;
    Outcome whole = FinishOrUndoHalfDoneOperation(year, &told);
    // A year the list does not name there is replaced whole, as the
    // treasurer agreed: what stopped operations left of it (an earlier
    // version's mark, working folders, books set aside) goes first. A
    // journal of it stays, and refuses.
    const FiscalYearNode* listed = FindYearNode(run.newYearText, 0, &YearList);
    if (!whole && !(listed && SameFolderPath(listed->folder, run.folder)) &&
        year.Owner().LookAt(YearOperationName(run.newYY), LookFor::kFile).NotThere() &&
        DropYearLeftovers(year.Year(), std::string()))
      whole = FinishOrUndoHalfDoneOperation(year, &told);
    if (!whole) {
      DispMessage(("The rollover into fiscal year " + std::string(run.newYearText) + " was not done. " + whole.Text())
                      .c_str(),
                  MSG_WARNING);
      return false;
    }
  }
  if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  return true;
}

// 1b. The books as their next opens would find them: a change waiting in
// the old year's journal is written into its files before they are
// copied, and one waiting in the journal of a year the rollover replaces
// into that year's files (put back whole when the rollover is undone).
// The old year is closed from here on.
bool WriteWaitingJournals(RolloverRun& run) {
  run.closed = true;
  CloseScheduleFiles();
  CloseReserveFile();
  if (!WriteWaitingJournal("rollover", run.oldHeld.Year())) return false;
  if (!run.folderLook.There()) return true;
  const Look journal = run.folders.year.Year().HoldsJournal();
  if (journal.NotThere()) return true;
  if (!journal.There()) {
    RefuseOverFolder(run.newYearText, run.folder, journal);
    return false;
  }
  JournalRecovered recovered;
  if (const Outcome written = RecoverPostingJournal(run.folders.year.Owner(), run.newYY, &recovered); !written) {
    written
        .As("The rollover was not made: a change of fiscal year " + std::string(run.newYearText) + "'s books in " +
            run.folder +
            " that could not be finished is kept in its journal and could not be "
            "written now (" +
            written.TextWithReason() + "). " +
            (recovered.way.empty()
                 ? std::string("Once the disk answers (mend it, or mount it again), try the rollover again: it "
                               "writes that change first")
                 : recovered.way))
        .Show(MSG_ERROR);
    return false;
  }
  return true;
}

// Whether the new year's folder and its working folder are still where
// their paths lead (the steps that reach them by path, the store's open of
// the new year, go on only then); told, as the rollover's failure, when
// not: moved, replaced or removed while it ran, or a look that failed
// (told as such: nothing is known of the folder).
bool StillWhereBuilt(RolloverRun& run) {
  const std::string refused = "The rollover into fiscal year " + std::string(run.newYearText);
  for (const FolderLead& lead : {run.folders.year.StillAt(), run.folders.work.Leads(run.journal.work)}) {
    if (lead.Held()) continue;
    run.errorText = nullptr;
    run.lookTold = true;
    DispMessage((lead.CannotLook() ? YearFolderNotLookedAtText(refused + " was not made", run.folder, lead)
                                   : YearFolderMovedText(refused, run.folder))
                    .c_str(),
                MSG_ERROR);
    return false;
  }
  return true;
}

std::string BaseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// 2. The new folder and a private working folder inside it, recorded in the
// journal first so that a stop anywhere later leaves nothing behind.
bool MakeWorkFolder(RolloverRun& run) {
  YearJournal& j = run.journal;
  j.operation = JournalOperation::kRollover;
  j.state = JournalState::kBuild;
  j.year = run.newYearText;
  j.folder = run.folder;
  // Made by it only when its owner's look found none (a look that did not
  // answer refused the rollover before).
  j.madeFolder = run.folderLook.NotThere();
  // The names are chosen before the folders exist, so that the journal
  // names them before there is anything to remove: a folder made for the
  // new year goes again, at the next start if need be.
  const OwnedFolder& existing = run.folders.year.Owner();
  for (int k = 0; k < 100 && j.work.empty(); ++k) {
    const std::string name = NewWorkFolderName(".rollover-", j.id) + "-" + std::to_string(k);
    if (existing.LookAt(name, LookFor::kFolder).NotThere()) j.work = JoinPath(run.folder, name);
  }
  // A journal kept aside of the year (waiting for its folder, which may be
  // another) gives way to this rollover, as it gives way to a restore or a
  // deletion of the year: its settling later never lists the year back
  // where it lay, over the books this rollover makes.
  if (Outcome taken = TakeOverWaitingYearOperation(
          j.year, j.folder, "The rollover into fiscal year " + std::string(run.newYearText));
      !taken) {
    j.work.clear();
    taken.Show(MSG_WARNING);
    return false;
  }
  if (j.work.empty() || !WriteYearJournal(run.folders.program, j)) {
    j.work.clear();
    run.errorText = "Could not write the rollover's journal in the program folder";
    return false;
  }
  // A folder not there is made (and the folders missing above it), each
  // flushed into the one above, opened relative to it and held from then
  // on.
  if (!Admitted(-2) || (!run.folders.year.IsOpen() && !run.folders.year.Make(true))) {
    run.errorText = "Creating new data folder";
    return false;
  }
  const OwnedFolder& folder = run.folders.year.Owner();
  const std::string work = j.work.substr(j.work.rfind('/') + 1);
  if (!folder.MakeFolder(work) || !(run.folders.work = folder.Sub(work)).IsOpen()) {
    run.errorText = "Creating new data folder";
    return false;
  }
  // The working folder's entry reaches the disk before any step relies on
  // it: the undo reads what the move did from what the working folder
  // holds.
  if (!folder.Sync()) {
    run.errorText = "Creating new data folder";
    return false;
  }
  // What the move will replace, as the rollover's own settling left it.
  run.replaced = YearBooks(run.folders.year).AsFound(work);
  return true;
}

// 3. The loaded year's files, copied into the working folder under the new
// year's names. The old year is closed from here on.
bool CopyOldYear(RolloverRun& run) {
  CloseLoadedYearFiles();
  run.closed = true;
  if (!Admitted(-1)) {
    DispMessage("Could not copy the data files", MSG_FATAL);
    return false;
  }
  if (!CopyYearFiles(run.oldHeld.Year(), run.folders.work)) return false;
  Step("Renaming Files", 0);
  if (!Admitted(0) || !RenameCopies(run.folders.work, run.oldYY, run.newYY)) {
    run.errorText = "Renaming data files";
    return false;
  }
  return true;
}

// 4. The steps on the copies, opened as the new year in the working folder:
// the records, then the emptied transaction files, then the unit file. The
// unit file is written while the new year is still in the working folder,
// so that nothing of it reaches its folder unfinished.
bool BuildNewYear(RolloverRun& run, const char* firstMonth, int firstMonthYear) {
  DeferredCommits deferred;
  // Every record of the year is written: the free space is asked once.
  DataFolderRoomScope room;
  Step("Preparing Database", 1);
  // The open reaches the working folder by its path: only while that path
  // still leads to the folder the rollover built in.
  if (!Admitted(1) || !StillWhereBuilt(run)) return false;
  {
    // The copy holds the old year's unit file until the last step dates it
    // as the new year.
    const OpensCopyAsNewYear copy;
    if (!OpenDatabase(run.journal.work.c_str(), run.newYY, 0)) return false;
  }
  {
    // The steps after the budgets read the records one at a time, many of
    // them more than once; no step closes or replaces a kept-open file.
    std::optional<RecordReadCache> cache;
    for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i) {
      if (i == 1) cache.emplace();
      Step(kSteps[i].caption, 2 + i);
      if (!Admitted(2 + i)) {
        DispMessage(kSteps[i].caption, MSG_FATAL);
        return false;
      }
      if (!kSteps[i].run(run.options, &run.freed)) return false;
    }
  }
  Step("Processing Transactions", 10);
  CloseDataFiles();
  for (const std::string& name : RolloverEmptiedFiles(run.newYY)) {
    if (!Admitted(10) || !EmptyOwnFile(run.folders.work, name)) {
      DispMessage("Could not empty the transaction files", MSG_FATAL);
      return false;
    }
  }
  Step("Processing Unit", 11);
  return Admitted(11) && SetFiscalFirstMonth(firstMonth, firstMonthYear) && StillWhereBuilt(run);
}

// 5. The new year's files into its folder. A year already there (rolled
// over onto again) is replaced as a whole or not at all: each file it
// replaces is kept aside in the working folder until the configuration
// names the new year, and put back when anything fails.
bool MoveIntoFolder(RolloverRun& run) {
  YearJournal& j = run.journal;
  // The files and their names in the working folder are on the disk before
  // the journal says they move.
  if (!SyncFiles(run.folders.work)) return false;
  // Whoever opens the year first and carries the year's journal out keeps
  // the record of its outcome by the rollover's name: that record, never
  // a file's identity, tells a start what became of it there.
  j.state = JournalState::kMove;
  if (!WriteYearJournal(run.folders.program, j)) return false;
  // Until the year's files are whole again, the year's journal beside them
  // has whoever opens the year undo the move: the year's folder's owner
  // writes it, then keeps aside what the new files replace and moves them
  // in (store/YearOperation.h). The year's record files it built are the
  // names that journal gives (anything else there goes with the working
  // folder); the program folder's journal keeps none of them.
  std::vector<std::string> names;
  if (YearFolder(run.folders.work.Again(), run.newYY).RecordFiles(&names).answer != LookAnswer::kFolder) return false;
  // The move is made in the folder held, and only while its path still
  // leads there: a year's folder moved or replaced since gets nothing; nor
  // one whose files changed while the new year was built, which the
  // treasurer did not agree to replace.
  if (!StillWhereBuilt(run)) return false;
  if (const BooksAsFound now = YearBooks(run.folders.year).AsFound(BaseNameOf(j.work));
      !now.SameAs(run.replaced)) {
    run.errorText = nullptr;
    run.lookTold = true;
    DispMessage(("The rollover into fiscal year " + std::string(run.newYearText) + " was not made: while it ran, " +
                 run.replaced.ChangedText(now, run.folder) + ", so nothing there was replaced. Choose File > New "
                 "again to be asked about what lies there now")
                    .c_str(),
                MSG_ERROR);
    return false;
  }
  return static_cast<bool>(BeginYearPart(j, run.folders, YearOperationState::kMove, names));
}

// 6. The new year in the list and, written last, the configuration that
// makes it current: from here on the new year is the books' year.
bool RecordNewYear(RolloverRun& run) {
  FiscalYearNode* node = FindYearNode(run.newYearText, 0, &YearList);
  run.nodeExisted = node != nullptr;
  if (node) std::snprintf(run.nodeOldFolder, sizeof run.nodeOldFolder, "%s", node->folder);
  if (!node && (node = FindYearNode(run.newYearText, 1, &YearList)) == nullptr) {
    run.errorText = "Could not create new folder llist entry";
    return false;
  }
  run.configChanged = true;
  std::snprintf(node->folder, sizeof node->folder, "%s", run.folder.c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", run.newYearText);
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", run.newYY);
  SortYearList();
  StopPoint(ConfigFileName);
  return ReadWriteConfig(1) == 1;
}

// After a failure: the list, the configuration and the year's folder as
// they were, and the old year loaded again (or the program quits rather
// than run on half-loaded tables).
// The configuration names the new year and cannot be put back: the
// rollover has taken effect. The new year stays the current one, its files
// stay in its folder (the next start tidies the working folder), and the
// program opens it or, when it will not open now, asks for a restart.
bool RolloverStands(RolloverRun& run) {
  if (!run.nodeExisted) FindYearNode(run.newYearText, 1, &YearList);
  if (FiscalYearNode* n = FindYearNode(run.newYearText, 0, &YearList))
    std::snprintf(n->folder, sizeof n->folder, "%s", run.folder.c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", run.newYearText);
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", run.newYY);
  SortYearList();
  CloseLoadedYearFiles();
  // Its files are whole in its folder; the open below finishes what its
  // journal there still names.
  (void)UnmarkYearHalfDone(run.journal, run.folders);
  // The rollover is finished whether or not its year opens now: what is
  // left of it that cannot go now is told, never left to a start that
  // would tell the rollover as stopped part-way.
  ForgetFinishedYearOperation(run.journal, run.folders, true).Show(MSG_ERROR);
  char text[256], withoutYear[256];
  std::snprintf(text, sizeof text,
                "The rollover into fiscal year %s has taken effect: it is the current fiscal year, but it could "
                "not be opened now. Exit and re-enter the program to open it",
                run.newYearText);
  // Its folder not answering now (moved, or its drive out): the window
  // stays without a year, and the rollover is still told as done.
  std::snprintf(withoutYear, sizeof withoutYear,
                "The rollover into fiscal year %s has taken effect: it is the current fiscal year, but it could "
                "not be opened now. Once its folder answers, open it with File > Open",
                run.newYearText);
  if (!ReopenLoadedYearOrQuit(text, withoutYear)) return false;
  std::snprintf(text, sizeof text,
                "The rollover into fiscal year %s has taken effect, although a step after it failed: it is the "
                "current fiscal year",
                run.newYearText);
  DispMessage(text, MSG_INFORMATION);
  return true;
}

// True when the rollover has taken effect after all (and its year is open).
bool ReturnToOldYear(RolloverRun& run) {
  if (run.errorText) DispMessage(run.errorText, MSG_FATAL);
  if (run.configChanged) {
    if (!run.nodeExisted) RemoveYearNode(run.newYearText);
    else if (FiscalYearNode* n = FindYearNode(run.newYearText, 0, &YearList))
      std::snprintf(n->folder, sizeof n->folder, "%s", run.nodeOldFolder);
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", run.oldYear);
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", run.oldYY);
    SortYearList();
    StopPoint(ConfigFileName);
    if (ReadWriteConfig(1) != 1) return RolloverStands(run);
  }
  DispMessage("Rollover Cancelled", MSG_INFORMATION);
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", run.oldYear);
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", run.oldYY);
  SortYearList();
  if (run.closed) {
    CloseLoadedYearFiles();
  }
  if (!run.journal.work.empty()) {
    // What the move replaced goes back; what it brought goes.
    Outcome undone;
    if (run.journal.state == JournalState::kMove) {
      undone = UndoRolloverMove(run.journal, run.folders);
    } else if ((run.folders.year.IsOpen() && !RemoveWorkFolder(run.folders.year.Owner(), BaseNameOf(run.journal.work))) ||
               // A folder made for the new year goes again when nothing was left in it.
               (run.journal.madeFolder && !run.folders.year.RemoveIfEmpty())) {
      undone = Outcome::FailedCall("Could not remove " + run.journal.work);
    }
    if (!undone) {
      undone
          .As("The files of fiscal year " + std::string(run.newYearText) + " in " + run.folder +
              " could not all be put back now; they are put back at the next start")
          .Show(MSG_ERROR);
    } else if (const Outcome forgotten = ForgetYearOperation(run.journal, run.folders, true); !forgotten) {
      forgotten
          .As("The rollover into fiscal year " + std::string(run.newYearText) + " is undone, but its journal could "
              "not be removed now (" + forgotten.TextWithReason() + "). No other year operation runs until the "
              "program's next start removes it: exit and re-enter the program")
          .Show(MSG_ERROR);
    }
  } else if (run.journal.madeFolder) {
    (void)run.folders.year.RemoveIfEmpty();  // a folder left empty troubles no one
  }
  if (run.closed) ReopenLoadedYearOrQuit("Database initialization failed.\n\nPlease exit and re-enter program");
  return false;
}

// The run's names of the years and the new year's folder, from what it
// was asked for; false, told, when that folder cannot be named in the
// journal and the configuration, a setting a line.
bool PrepareRun(RolloverRun& run, const char* folder, int newYear, const RolloverAgreement* agreed) {
  run.folder = AbsoluteFolder(folder);
  if (const std::string why = LineValueRefusal("the new year's folder", run.folder); !why.empty()) {
    DispMessage(("The rollover was not done: " + why + ".").c_str(), MSG_WARNING);
    return false;
  }
  run.oldFolder = CurrentYearNode->folder;
  std::snprintf(run.oldYY, sizeof run.oldYY, "%s", FiscalYearYY);
  std::snprintf(run.oldYear, sizeof run.oldYear, "%s", CurrentFiscalYear);
  std::snprintf(run.newYY, sizeof run.newYY, "%2.2d", ((newYear % 100) + 100) % 100);
  std::snprintf(run.newYearText, sizeof run.newYearText, "%4.4d", ((newYear % 10000) + 10000) % 10000);
  if (agreed) run.agreed = *agreed;
  return true;
}

// 5 and 6. The new year's files moved into its folder, committed there and
// named current by the configuration: only while that folder is still the
// one they were built in, looked at after the move and again after the
// commit is written, so that the configuration never names a folder moved
// or replaced meanwhile (the move is then undone where it was made).
bool CommitNewYear(RolloverRun& run) {
  Step("Processing Configuration", 12);
  if (!Admitted(12)) {
    run.errorText = "Could not create new folder llist entry";
    return false;
  }
  if (!MoveIntoFolder(run)) {
    // (A look that refused the move has told why.)
    if (!run.lookTold) run.errorText = "Moving the new year's files into their folder";
    return false;
  }
  if (!StillWhereBuilt(run)) return false;
  // The year's journal says the rollover took effect before the
  // configuration does: a stop between has it followed at the start.
  if (!MarkYearHalfDone(run.journal, run.folders, YearOperationState::kCommit)) {
    run.errorText = "Moving the new year's files into their folder";
    return false;
  }
  return StillWhereBuilt(run) && RecordNewYear(run);
}

// 7. After a commit the rollover stands whatever fails: the new year
// opened, or current without opening (RolloverStands). Without one, the
// old year back (unless it took effect after all). True when the new year
// is the current one.
bool EndRun(RolloverRun& run, bool committed) {
  bool stands = false;
  if (committed) {
    Step("Initializing New Year", 13);
    CloseDataFiles();
    committed = Admitted(13);
    // Its files are whole: its journal is carried out to the end before it
    // opens (what of it fails, its open carries out again).
    if (committed) {
      (void)UnmarkYearHalfDone(run.journal, run.folders);
      stands = !OpenDatabase(run.folder.c_str(), run.newYY, 0);
    }
  }
  ReportProgress("", 14, 14);
  if (stands) return RolloverStands(run);
  if (!committed) return ReturnToOldYear(run);
  // What the new year replaced, and the working folder, go; what cannot go
  // now is told at once.
  ForgetFinishedYearOperation(run.journal, run.folders, true).Show(MSG_ERROR);
  return true;
}

// The one box of a rollover whose drive went while it ran (a stick
// pulled): what happened, what of the books is as it was, and the way.
std::string DiskWentText(const RolloverRun& run) {
  const std::string act = "the rollover into fiscal year " + std::string(run.newYearText);
  if (std::strcmp(CurrentFiscalYear, run.newYearText) == 0)
    return "The drive went while " + act + " was written into " + run.folder + ": the rollover has taken effect, "
           "and fiscal year " + run.newYearText + " is the current year" +
           (YearLoaded() ? ", open now"
                         : ", but it cannot be opened while its drive is out. Plug the drive back in, then open it "
                           "with File > Open");
  return DiskGoneText({act, run.folder,
                       "the rollover was not made, and it writes nothing into fiscal year " +
                           std::string(run.oldYear) + "'s books",
                       "choose File > New again", run.journal.id});
}

}  // namespace

int DoRollover(const char* folder, const char* firstMonth, int firstMonthYear, int newYear, int keepAllAccounts,
               int budgetMode, int friendYears, const RolloverAgreement* agreed, std::vector<FreedReserve>* freed) {
  if (!CurrentYearNode || !folder || !folder[0]) {
    DispMessage("No fiscal year is loaded", MSG_ERROR);
    return 0;
  }
  RolloverRun run;
  if (!PrepareRun(run, folder, newYear, agreed)) return 0;
  run.options = RolloverOptions{firstMonth, firstMonthYear, keepAllAccounts, budgetMode, friendYears, run.newYearText};
  if (!CheckRequest(run, firstMonth)) return 0;
  if (run.folder.size() >= sizeof(FiscalYearNode::folder)) {
    DispMessage("The new data folder's name is too long", MSG_WARNING);
    return 0;
  }
  // A drive that goes while it runs (a stick pulled) is told once, at the
  // end, with what stands then.
  DiskGoneWatch watch([&] {
    return run.oldHeld.Owner().DriveWent() || run.folders.year.Owner().DriveWent() ||
           run.folders.work.DriveWent();
  });
  const bool committed = WriteWaitingJournals(run) && MakeWorkFolder(run) && CopyOldYear(run) &&
                         BuildNewYear(run, firstMonth, firstMonthYear) && CommitNewYear(run);
  const bool ok = EndRun(run, committed);
  if (watch.Went()) watch.Tell(DiskWentText(run));
  if (ok && freed) *freed = run.freed;
  SetMainTitle(0);
  return ok ? 1 : 0;
}
