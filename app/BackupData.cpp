// Backing the loaded year up: the backup folder accepted, the set built in
// a working folder beside the old one, then moved in its place; and the
// loaded year opened again after a backup or a restore.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/BackupWorkFolder.h"
#include "app/DiskGoneWords.h"
#include "app/WaitingJournal.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/DiskGoneWatch.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/KeyValueLines.h"
#include "platform/window/Window.h"
#include "store/YearOperation.h"
#include "store/KeyTable.h"
#include "store/YearAsListed.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperationFolder.h"
#include "store/YearsBeside.h"

using namespace backupdata;

bool ReopenLoadedYearOrQuit(const char* failureText, const char* withoutYearText) {
  // Without a year loaded the window goes on without one.
  if (!CurrentYearNode || !YearLoaded()) return false;
  if (OpenDatabase(CurrentYearNode->folder, FiscalYearYY, 0)) return true;
  // Never run on tables loaded half-way.
  CloseLoadedYearFiles();
  // A year whose disk went, or whose folder does not answer with its books
  // now (a stick pulled), is no reason to quit: the window runs without a
  // year, and File > Open opens it again once its disk is back (the open
  // said why it could not; an operation whose disk went says it all in its
  // own box).
  if (YearAwaitsItsDisk(CurrentYearNode->year, CurrentYearNode->folder)) {
    SetYearLoaded(false);
    SetMainTitle(0);
    if (withoutYearText && !DiskWentDuringOperation()) DispMessage(withoutYearText, MSG_ERROR);
    return false;
  }
  if (failureText) DispMessage(failureText, MSG_ERROR);
  DispMessage("No database loaded... shutting application down", MSG_ERROR);
  ::PostQuitMessage(1);
  return false;
}

namespace {

// Whether the open backup folder `backup` (the treasurer's pick) holds the
// backup set, or the record files, of a year other than `year`: a backup of
// this year there would leave that set unrestorable. kFile: it does;
// kNotThere: it does not; else the look's answer (not known).
Look HoldsAnotherYear(const OwnedFolder& backup, const char* year) {
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = backup.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look holds;
  const std::string manifestName = YearFolder::NameAsListed(entries, BackupManifestName());
  for (const OwnedFolder::Entry& e : entries) {
    if (e.name == manifestName && e.kind == OwnedFolder::EntryKind::kFile) {
      std::string text;
      BackupManifest manifest;
      if (ReadBackupManifestText(backup, manifestName, &text) && ParseBackupManifest(text, &manifest) &&
          manifest.year != year)
        holds.answer = LookAnswer::kFile;
    }
    if (IsOtherYearsAccountsName(e.name, year + 2)) holds.answer = LookAnswer::kFile;
  }
  return holds;
}

// The regular files of the open working folder `work`, by name: kFolder
// with `names`, else the listing's answer.
Look FilesOf(const OwnedFolder& work, std::vector<std::string>* names) {
  names->clear();
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = work.List(&entries);
  for (const OwnedFolder::Entry& e : entries)
    if (e.kind == OwnedFolder::EntryKind::kFile) names->push_back(e.name);
  std::sort(names->begin(), names->end());
  return listed;
}

const char* const kReopenFailed = "Database initialization failed.\n\nPlease exit and re-enter program";
const char* const kUnjournalled = "Could not write the backup's journal in the program folder";

// The folders a backup works on, each opened once: the program folder, the
// loaded year's folder (held beside its open), the backup folder the
// treasurer picked and the new set's working folder in it.
struct BackupFolders {
  OwnedFolder program;
  HeldYearFolder year;
  OwnedFolder backup;
  OwnedFolder work;
};

// Why the year's folder `year` holds no books to back up (a folder gone
// with its disk, or the empty mount point left of it, or one that cannot
// be read): the words, or empty when its books are there.
std::string YearBooksMissingText(const HeldYearFolder& year, const char* fiscalYear) {
  std::vector<std::string> books;
  const Look listed = year.Year().RecordFiles(&books);
  if (listed.answer == LookAnswer::kFolder && !books.empty()) return std::string();
  const std::string lead = "The backup of fiscal year " + std::string(fiscalYear) + " was not made";
  if (listed.NotThere() || listed.answer == LookAnswer::kFolder)
    return YearFolderReachText(lead, year.Folder(),
                               listed.NotThere() ? YearFolderReach::kNotThere : YearFolderReach::kNoBooks, listed) +
           ". Nothing was made or written";
  return lead + ": " + LookText(year.Folder(), listed) + ". " + LookMendSentence(listed) + ". Nothing was made or written";
}

// Whether the loaded year's books in their folder held are the year as
// every look judges them (store/BooksYear.h), as their files lie now: the
// unit file on the disk may have been replaced since the year opened (a
// copy put there by hand, a sync), and a set carrying one that dates the
// books otherwise would not restore. One the books' own dates tell the
// months of is mended first, asked; otherwise nothing is made, told why
// and what gives the books their months.
bool BooksDatedForBackup(const HeldYearFolder& year, const char* fiscalYear) {
  BooksYear of;
  const Outcome judged =
      YearBooks(year).OfYear(fiscalYear, "its folder " + year.Folder(), &of, YearsListedBeside(std::atoi(fiscalYear)));
  if (judged) return true;
  const std::string head = "The backup of fiscal year " + std::string(fiscalYear) + " was not made: ";
  if (of.verdict != BooksVerdict::kMend) {
    const std::string way = of.verdict == BooksVerdict::kUndated
                                ? std::string()
                                : ". " + BooksYearWay(of, fiscalYear, year.Owner().PathOf(of.unitFile),
                                                      "back it up again");
    DispMessage((head + judged.Text() + ". Nothing was made or written" + way).c_str(), MSG_WARNING);
    return false;
  }
  const std::string question = "The backup of fiscal year " + std::string(fiscalYear) + ": " + judged.Text() +
                               ". A set made of them so would not restore. Yes " + UnitFileMendWords(of, fiscalYear) +
                               ", and backs the year up; No makes no backup.\n\nDo you want the unit file mended to "
                               "date the books " + of.mendMonths + ", as fiscal year " + fiscalYear;
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
  if (const Outcome mended = MendUnitFileOfBooksLoaded(of); !mended) {
    DispMessage((head + mended.Text() + ". Nothing was made or written").c_str(), MSG_WARNING);
    return false;
  }
  return true;
}

// Whether the loaded year may be backed up into `folder`, made here when
// missing; told when not. `backup` gets the folder opened, as picked.
bool BackupFolderAccepted(const std::string& folder, OwnedFolder* backup) {
  // The backup's journal names its folder, a setting a line.
  if (const std::string why = LineValueRefusal("the backup folder", folder); !why.empty()) {
    DispMessage(("The backup was not made: " + why + ".").c_str(), MSG_WARNING);
    return false;
  }
  if (SameFolderPath(folder, CurrentYearNode->folder) || SameFolderPath(folder, ProgramFolder)) {
    DispMessage("Backup Path:  May not be the same as the original data path", MSG_WARNING);
    return false;
  }
  // A folder made here lasts before the set that is built in it counts:
  // each missing folder made in the one above it, flushed into it.
  *backup = OwnedFolder::OpenPicked(folder);
  if (backup->Opened().NotThere()) *backup = MakeFolders(folder, true);
  if (!backup->IsOpen()) {
    if (backup->Opened().answer == LookAnswer::kCannotLook) errno = backup->Opened().error;
    DispMessage(("Could not make the backup folder: " + LookText(folder, backup->Opened())).c_str(), MSG_FATAL);
    return false;
  }
  const Look another = HoldsAnotherYear(*backup, CurrentFiscalYear);
  if (another.There()) {
    DispMessage("Backup folder contains a different fiscal year", MSG_WARNING);
    return false;
  }
  if (!another.Known()) {
    DispMessage(("The backup was not made: " + LookText(folder, another) + "; " + LookMend(another)).c_str(),
                MSG_WARNING);
    return false;
  }
  return true;
}

// Writes the loaded year's waiting journal into its books and the backup's
// journal, then makes the working folder the new set is built in. False,
// told, when a step failed: the year's files are then closed, and the
// caller opens the year again.
bool BeginBackup(BackupFolders& f, YearJournal* journal) {
  if (!WriteWaitingJournal("backup", f.year.Year())) return false;
  // The new set is made whole beside the old one, in a working folder of
  // the backup folder, and only then moves into its place: until the move
  // the old set stays whole, and the journal lets the next start finish a
  // move that was stopped.
  journal->operation = JournalOperation::kBackup;
  journal->state = JournalState::kBuild;
  journal->year = CurrentFiscalYear;
  journal->folder = f.backup.Path();
  journal->work = JoinPath(f.backup.Path(), ".backup-" + std::to_string(::getpid()));
  // The year's files are closed from here on: whatever happens, it is
  // opened again before the backup returns.
  if (const Outcome written = WriteYearJournal(f.program, *journal); !written) {
    written.As(kUnjournalled).Show(MSG_FATAL);
    return false;
  }
  // The working folder's entry reaches the disk before the new set is built
  // in it: the move, finished at the next start, reads the set from there.
  // (An older run's of the same number goes first; what cannot go, the
  // making of the folder fails on and tells.)
  const std::string name = BaseNameOfWork(journal->work);
  (void)RemoveWorkFolder(f.backup, name);
  if (!f.backup.MakeFolder(name) || !f.backup.Sync() || !(f.work = f.backup.Sub(name)).IsOpen()) {
    Outcome::FailedCall("Could not make the backup folder").Show(MSG_FATAL);
    if (RemoveWorkFolder(f.backup, name)) RemoveYearJournal(f.program);
    return false;
  }
  return true;
}

// Copies the closed year and the program files into the working folder,
// writes the set's manifest, and records in the journal the names that
// move. Failed, told, when the set is not whole.
Outcome BuildBackupSet(const BackupFolders& f, YearJournal* journal) {
  // The copy shows its own failures.
  std::vector<std::string> set;
  Outcome whole = BackupFiles(f.year.Year(), f.program, f.work, &set);
  if (whole) {
    whole = WriteBackupManifest(f.work, CurrentFiscalYear, set);
    if (!whole) whole.As("Could not write the backup's manifest: the backup is not whole").Show(MSG_FATAL);
  }
  if (whole) {
    // Every file of the new set moves, an empty stand-in too (its manifest
    // does not name it); the manifest moves last.
    if (const Look listed = FilesOf(f.work, &journal->names); listed.answer != LookAnswer::kFolder) {
      whole = Outcome::Failed("The backup is not whole: " + LookText(journal->work, listed), listed.error);
      whole.Show(MSG_FATAL);
      return whole;
    }
    journal->state = JournalState::kMove;
    whole = WriteYearJournal(f.program, *journal);
    if (!whole) whole.As(kUnjournalled).Show(MSG_FATAL);
  }
  return whole;
}

// Moves the whole set over the old one; a move that fails is told and
// left to the next start, its journal kept.
bool PutBackupInPlace(const YearJournal& journal, const BackupFolders& f) {
  const Outcome moved = FinishBackupMove(journal, f.backup);
  if (moved) {
    // A backup's journal names no year's folder: only the program folder.
    OperationFolders held;
    held.program = f.program.Again();
    ForgetFinishedYearOperation(journal, held).Show(MSG_ERROR);
  } else {
    moved.As("The new backup could not be put in place in " + journal.folder + "; it is finished at the next start")
        .Show(MSG_FATAL);
  }
  return static_cast<bool>(moved);
}

}  // namespace

std::string LoadedYearBooksMissingText() {
  if (!CurrentYearNode) return std::string();
  return YearBooksMissingText(HeldYearFolder::Open(CurrentYearNode->folder, FiscalYearYY), CurrentFiscalYear);
}

bool BackupData(const char* folderText) {
  PromptAnswerOk = 1;
  if (!CurrentYearNode) return false;
  // An operation stopped part-way is finished first.
  if (Outcome waiting = SettleWaitingYearOperation("The backup of fiscal year " + std::string(CurrentFiscalYear));
      !waiting) {
    waiting.Show(MSG_WARNING);
    return false;
  }
  BackupFolders f;
  f.program = OwnedFolder::Open(ProgramFolder);
  // The loaded year's folder, opened once and held (beside its open) from
  // the look at its books to the last copy.
  f.year = HeldYearFolder::Open(CurrentYearNode->folder, FiscalYearYY);
  if (const Outcome held = f.year.Hold(); !held) {
    DispMessage(("The backup of fiscal year " + std::string(CurrentFiscalYear) + " was not made: " + held.Text()).c_str(),
                MSG_WARNING);
    return false;
  }
  // No set is ever made without the year's books, nor of books its
  // restore would refuse.
  if (const std::string missing = YearBooksMissingText(f.year, CurrentFiscalYear); !missing.empty()) {
    DispMessage(missing.c_str(), MSG_WARNING);
    return false;
  }
  if (!BooksDatedForBackup(f.year, CurrentFiscalYear)) return false;
  const std::string folder = AbsoluteFolder(folderText);
  if (!BackupFolderAccepted(folder, &f.backup)) return false;
  YearJournal journal;
  // A drive that goes while the set is written (a stick pulled) is told
  // once, at the end, with what stands then.
  DiskGoneWatch watch([&] { return f.year.Owner().DriveWent() || f.backup.DriveWent(); });
  const std::string act = "the backup of fiscal year " + std::string(CurrentFiscalYear);
  const auto toldIfWent = [&](bool made) {
    if (watch.Went())
      watch.Tell(DiskGoneText({act, folder,
                               made ? "the backup was made there, whole" : "no backup was made there, and a "
                               "backup writes nothing into the books",
                               "choose File > Backup again", journal.id}));
  };
  if (!BeginBackup(f, &journal)) {
    ReopenLoadedYearOrQuit(kReopenFailed);
    toldIfWent(false);
    return false;
  }
  CloseDataFiles();
  // The year is open again either way.
  bool made = false;
  if (BuildBackupSet(f, &journal)) made = PutBackupInPlace(journal, f);
  else if (RemoveWorkFolder(f.backup, BaseNameOfWork(journal.work))) RemoveYearJournal(f.program);
  // Said backed up in a folder only when its name leads to the folder that
  // holds the set: one moved or replaced while the set went in is told as
  // what it is.
  if (made) {
    if (const FolderLead lead = f.backup.Leads(f.backup.Path()); !lead.Held()) {
      errno = lead.CannotLook() ? lead.look.error : 0;
      DispMessage(BackupNotUnderItsNameText(CurrentFiscalYear, f.backup.Path(), lead).c_str(), MSG_WARNING);
      made = false;
    }
  }
  ReopenLoadedYearOrQuit(kReopenFailed);
  toldIfWent(made);
  return made;
}
