// Backing the loaded year up, restoring a year, and the two dialogs'
// remembered settings (section "BACKUP").
#include <cctype>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/RestoreQuestion.h"
#include "app/UnitSettingsReplace.h"
#include "app/YearRelisting.h"
#include "app/WaitingJournal.h"
#include "app/YearJournal.h"
#include "app/TornelApp.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "common/KeyValueLines.h"
#include "platform/window/Window.h"
#include "store/DataFiles.h"
#include "store/YearOperation.h"
#include "store/KeyTable.h"
#include "store/LaterYearNotice.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/YearAsListed.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperationFolder.h"

namespace {

std::string Pattern(const char* yy) { return std::string(DataFormatMajor()) + yy; }

// The last part of a working folder's path: its name in its folder.
std::string BaseNameOfWork(const std::string& work) { return work.substr(work.rfind('/') + 1); }

// One trailing separator of a folder longer than one character goes.
void CutTrailingSeparator(char* folder) {
  const std::size_t n = std::strlen(folder);
  if (n > 1 && (folder[n - 1] == '/' || folder[n - 1] == '\\')) folder[n - 1] = '\0';
}

// The folder text as an absolute folder, in place.
void MakeAbsolute(char* folder, std::size_t size) {
  if (!folder[0]) return;
  const std::string absolute = AbsoluteFolder(folder);
  if (absolute.size() < size) std::snprintf(folder, size, "%s", absolute.c_str());
}

}  // namespace

bool ReopenLoadedYearOrQuit(const char* failureText) {
  // Without a year loaded the window goes on without one.
  if (!CurrentYearNode || !YearLoaded()) return false;
  if (OpenDatabase(CurrentYearNode->folder, FiscalYearYY, 0)) return true;
  // Never run on tables loaded half-way.
  CloseLoadedYearFiles();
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
  const Outcome judged = YearBooks(year).OfYear(fiscalYear, "its folder " + year.Folder(), &of);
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
  if (!BeginBackup(f, &journal)) {
    ReopenLoadedYearOrQuit(kReopenFailed);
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
  return made;
}

namespace {

// A program file the restore puts in place: its copy's name in the set,
// and the program file's name in the program folder.
using ProgramCopies = std::vector<std::pair<std::string, std::string>>;

// What of the checked set is restored: the year's record files and the
// program files the set holds (each name as the set's folder lists it).
// Failed when the set lacks a program file the program cannot do without.
Outcome ChooseRestoredFiles(const BackupManifest& manifest, const OwnedFolder& set, const char* yy, int flags,
                            std::vector<std::string>* recordNames, ProgramCopies* programCopies) {
  const bool records = (flags & BACKUP_RECORD_FILES) != 0;
  for (const BackupSetFile& f : manifest.files)
    if (records && IsYearFileName(f.name, yy)) recordNames->push_back(f.name);
  if (!(flags & BACKUP_PROGRAM_FILES)) return Outcome();
  std::vector<OwnedFolder::Entry> entries;
  (void)set.List(&entries);
  const std::string major = DataFormatMajor();
  for (const ProgramFileCopy& p : ProgramFileCopies(ProgramFolder)) {
    if (p.stem == "cnfg") continue;  // names this installation's folders: never copied back
    const std::string bu = p.stem + major + ".bu";
    bool listed = false;
    for (const BackupSetFile& f : manifest.files) listed = listed || strcasecmp(f.name.c_str(), bu.c_str()) == 0;
    if (!listed) {
      if (!p.required) continue;  // the program keeps its own
      return Outcome::Failed("The backup in folder " + set.Path() + " lacks the file " + bu);
    }
    programCopies->emplace_back(YearFolder::NameAsListed(entries, bu), p.file);
  }
  return Outcome();
}

// The year is built in a working folder inside its own folder; once it is
// whole and opens, the journal's "Commit" makes it the year's, and its
// files move into the year's folder: the year keeps its folder's name.
YearJournal RestoreJournal(const std::string& dataFolder, const char* year, bool records, const HeldYearFolder& held,
                           const std::vector<std::string>& recordNames, const ProgramCopies& programCopies) {
  YearJournal journal;
  journal.operation = JournalOperation::kRestore;
  journal.state = JournalState::kBuild;
  journal.year = year;
  journal.folder = dataFolder;
  journal.names = recordNames;
  journal.oldFolder = records ? "" : dataFolder;  // only program files: the year's folder stays as it is
  for (const auto& copy : programCopies) journal.placed.push_back(copy.second);
  if (records) {
    // Made by the restore when the first look at it, the one it holds,
    // found none (a look that did not answer refused the restore before).
    journal.madeFolder = held.Opened().NotThere();
    journal.work = JoinPath(dataFolder, NewWorkFolderName(".restore-", journal.id));
  }
  return journal;
}

// Copies the set's files beside the places they take (the records into the
// working folder, each program file as "<file>.part~"), each through the
// owners of its folders, and each folder on the disk. A copy's own failure
// is shown as it happens.
Outcome CopyRestoredFiles(const YearJournal& journal, OperationFolders& f, const OwnedFolder& set,
                          const std::vector<std::string>& recordNames, const ProgramCopies& programCopies,
                          bool records, const BackupManifest& manifest, const std::string& refused) {
  Outcome copied;
  if (records) {
    const std::string work = BaseNameOfWork(journal.work);
    StopPoint(journal.work.c_str());
    // The year's folder made when there was none (and held from then on),
    // then its working folder in it, through their owners: never through a
    // link. An older run's working folder of the same name goes first; what
    // cannot go, the folder's making after fails on and tells.
    if (journal.madeFolder && !f.year.IsOpen()) copied = f.year.Make();
    if (copied) {
      (void)RemoveWorkFolder(f.year.Owner(), work);
      if (!f.year.Owner().MakeFolder(work) || !(f.work = f.year.Owner().Sub(work)).IsOpen())
        copied = Outcome::FailedCall("Creating new data folder");
    } else {
      copied = copied.As("Creating new data folder: " + copied.Text());
    }
  }
  std::vector<OwnedFolder::Entry> listed;
  (void)set.List(&listed);
  const int total = static_cast<int>(recordNames.size() + programCopies.size()) + 1;
  ReportProgress("", 0, total);
  int step = 0;
  const auto copy = [&](const std::string& caption, const std::string& from, const OwnedFolder& to,
                        const std::string& into, const std::string& target, const std::string& shownAs) {
    if (!copied) return;
    if (IsCancelRequested()) {
      copied = Outcome::Cancelled("Restore cancelled");
      return;
    }
    ReportProgress(caption.c_str(), ++step, total);
    // Each copy is what the set's check read, or it is not restored.
    bool setUnread = false;
    if (Outcome one = CopySyncedFile(set, from, to, target, shownAs, FindSetFile(manifest, from), &setUnread); !one) {
      one.Show(MSG_FATAL);
      copied = Outcome::Failed(RestoreCopyFailedText(refused, set.Path(), into, setUnread));
    }
  };
  for (const std::string& name : recordNames)
    copy(name + "...", YearFolder::NameAsListed(listed, name), f.work, journal.folder, name,
         JoinPath(journal.folder, name));
  for (const auto& [from, to] : programCopies) copy(to, from, f.program, ProgramFolder, NameIn(to) + ".part~", to);
  ReportProgress("", total, total);
  // The copies count only once their folders reached the disk.
  if (copied && ((records && (!f.work.Sync() || !f.year.Owner().Sync())) || !f.program.Sync()))
    copied = Outcome::FailedCall("The restored files could not be written to the disk");
  return copied;
}

// Whether the year's folder held (and, with `work`, the working folder the
// restore built in it) is still where its path leads, before the restore's
// commit: done; or failed, refusing the restore (it is undone, nothing of
// it kept), in the words for a folder moved or for a look that failed.
Outcome StillWhereRestored(const YearJournal& journal, const OperationFolders& f, const std::string& refused,
                           bool work) {
  for (const FolderLead& lead : {f.year.StillAt(), work ? f.work.Leads(journal.work) : FolderLead{LeadAnswer::kHeld, Look{}}}) {
    if (lead.CannotLook())
      return Outcome::Failed(YearFolderNotLookedAtText(refused + " was not done", journal.folder, lead),
                             lead.look.error);
    if (lead.Moved()) return Outcome::Failed(YearFolderMovedText(refused, journal.folder));
  }
  return Outcome();
}

// Puts the committed restore in place and reopens the loaded year; a finish
// that stops half-way is completed by the next start from the journal.
// `passwordWords`: what the words after it say of the password it changed.
void FinishRestoreAndTell(YearJournal& journal, const OperationFolders& f, const char* year, bool listedBefore,
                          const std::string& passwordWords) {
  const Outcome finished = FinishRestore(journal, f);
  if (finished) ForgetFinishedYearOperation(journal, f).Show(MSG_ERROR);
  // Restored into the folder held, which its path no longer leads to; or
  // whether it still does could not be looked at (the restore is whole in
  // the folder held, and nothing more of it is done through that path).
  const FolderLead lead = f.year.IsOpen() ? f.year.StillAt() : FolderLead{LeadAnswer::kHeld, Look{}};
  const bool moved = lead.Moved();
  // Told before the year is opened again: a year the restore is still to
  // replace is not opened, and the program then ends.
  if (!finished) {
    const std::string text = "The restore of fiscal year " + std::string(year) +
                             " is not finished: " + finished.TextWithReason() + ". It is finished at the next start";
    DispMessage(text.c_str(), MSG_ERROR);
  }
  const bool yearWasLoaded = YearLoaded();
  if (yearWasLoaded && !ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program")) return;
  if (!finished) return;
  if (moved) {
    DispMessage((RestoredMovedText(year, journal.folder) + passwordWords).c_str(), MSG_WARNING);
    return;
  }
  if (lead.CannotLook()) {
    DispMessage((RestoredNotLookedAtText(year, journal.folder, lead) + passwordWords).c_str(), MSG_WARNING);
    return;
  }
  DispMessage((RestoredText(year, journal.folder, listedBefore) + passwordWords).c_str(), MSG_INFORMATION);
  // A later year opened with the replaced books' closing figures. A year
  // not listed before replaced no books the list knew the later year by.
  if (const std::string later = listedBefore ? RestoredBeforeALaterYearWords(year) : std::string(); !later.empty())
    DispMessage(later.c_str(), MSG_INFORMATION);
  // Restored into a window without a year: the restored year is loaded.
  if (!yearWasLoaded) LoadListedYear(FindYearNode(year, 0, &YearList), true);
}

// The restored year must open before it replaces anything. From the commit
// on, the year's files move: the year's journal, beside its books, has
// whoever opens the year finish the move. `copied` is how the copy went.
Outcome CommitRestore(YearJournal& journal, const OperationFolders& f, const char* yy, bool records, Outcome copied,
                      const std::string& refused, const BooksYear& dated) {
  Outcome restored = std::move(copied);
  CloseLoadedYearFiles();
  if (restored && records) {
    // The open reaches the working folder by its path: only while that path
    // still leads to the folder the restore built, and the year's folder to
    // the one it holds. It mends the copy's unit file as the treasurer
    // agreed to (the set's check judged the same bytes).
    const UnitFileMendAgreed mend(dated);
    if (restored = StillWhereRestored(journal, f, refused, true); restored && !OpenDatabase(journal.work.c_str(), yy, 0))
      restored = Outcome::Failed("The restored fiscal year does not open");
    CloseLoadedYearFiles();
    if (restored) restored = StillWhereRestored(journal, f, refused, true);
  }
  if (restored && records) {
    // From here the year's journal of the commit may be on the disk, and
    // whoever opens the year first may carry it out (keeping the record of
    // its outcome): a start that finds neither there does not know what
    // became of the restore, and says so.
    journal.yearPart = true;
    if (!WriteYearJournal(f.program, journal)) restored = Outcome::Failed("Could not write the restore's journal");
  }
  // The commit is made in the folder held, and only while its path still
  // leads there: a year's folder moved or replaced since gets nothing.
  if (restored && records) restored = StillWhereRestored(journal, f, refused, false);
  if (restored && records) restored = MarkYearHalfDone(journal, f, YearOperationState::kCommit);
  // Moved or replaced while the commit was written (or a look that could
  // not tell): it is undone where it was made (the journal there goes
  // first), and the list never names a folder other than the one
  // committed.
  if (restored && records) restored = StillWhereRestored(journal, f, refused, false);
  if (restored) {
    journal.state = JournalState::kCommit;
    if (!WriteYearJournal(f.program, journal)) restored = Outcome::Failed("Could not write the restore's journal");
  }
  return restored;
}

// Before the restore holds or writes anything: a folder it could not
// change is told, saying the year is unchanged. A stopped operation on this
// very year waiting in the program folder's journal never refuses the
// restore, which replaces the year whole: it takes that journal's place
// once the set is found whole. Another one is settled first.
Outcome ReadyToRestore(bool records, const HeldYearFolder& year, const char* fiscalYear, const std::string& refused) {
  if (records)
    if (const Outcome open = YearFolderOpenToChange(year.Owner()); !open)
      return open.As(refused + " was not done; the year is unchanged. " + open.Text());
  if (records && WaitsForThisYear(fiscalYear, year.Folder())) return Outcome();
  return SettleWaitingYearOperation(refused);
}

// The words of a restore refused for the set's copy of the unit settings
// (`why`: which it is); `change`: what it would do to the password.
std::string UnitSettingsKeptText(const std::string& refused, const Outcome& why, PasswordChange change) {
  std::string text = refused + " was not done: " + why.Text() + ". This installation's unit settings (the unit's "
                     "type and number, and its password) are kept as they are, and nothing of the backup was "
                     "restored. To restore the books alone, choose File > Restore again and leave \"Restore System "
                     "Files\" unchecked";
  if (change == PasswordChange::kTakenAway)
    text += "; to have no password, leave the new one empty in \"Set Password...\" on the General page of Options > "
            "Preferences";
  return text;
}

// The question before a restore whose copy of the unit settings would
// change the installation's password (`why` says how, naming both files,
// never a password; `change`: which change it is). No, the default,
// restores nothing and keeps the password.
std::string PasswordChangeQuestion(const Outcome& why, PasswordChange change) {
  std::string text = why.Text();
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const char* then = change == PasswordChange::kTakenAway ? "the books then open without a password"
                     : change == PasswordChange::kSet     ? "the books then open only with the backup's password"
                                                          : "the books then open only with the backup's password, "
                                                            "no longer with theirs";
  const char* asked = change == PasswordChange::kTakenAway ? "take away the password"
                      : change == PasswordChange::kSet     ? "give the books its password"
                                                           : "replace the password";
  return text + ". Yes restores it, and " + then + "; No restores nothing, and the password stays as it is. To keep "
         "the password, choose File > Restore again and leave \"Restore System Files\" unchecked, which restores "
         "the books alone.\n\nDo you want to restore it and " + asked;
}

// What the words after a restore say of the password it changed, as the
// treasurer agreed (empty: none changed).
std::string PasswordChangedText(PasswordChange change) {
  switch (change) {
    case PasswordChange::kTakenAway: return ". The password was taken away with the unit settings: the books open "
                                            "without one";
    case PasswordChange::kSet: return ". The unit settings restored with it gave the books the backup's password: "
                                      "they open only with that one";
    case PasswordChange::kReplaced: return ". The unit settings restored with it put the backup's password in the "
                                           "place of the books' password: they open only with that one";
    case PasswordChange::kNone: break;
  }
  return std::string();
}

// Whether the restore goes on over a set of another unit than this
// installation's (as its copy of the unit settings names it), or over one
// that does not say which unit it is of (no copy of the unit settings, or
// one that cannot be read): told, naming the units, and asked first.
bool AnotherUnitAgreed(const std::string& restoreFolder, const BackupSetUnit& unit, const OwnedFolder& program,
                       const char* year, int flags) {
  // This installation's unit as its own stored unit settings name it now.
  const BackupSetUnit own = InstallationUnit(program);
  if (unit.known && (!own.known || SameUnit(unit, own))) return true;
  const std::string ours = own.known ? UnitNameOf(own.type, own.number) : std::string("this installation's unit");
  std::string text;
  if (unit.known) {
    const std::string theirs = UnitNameOf(unit.type, unit.number);
    text = "The backup in folder " + restoreFolder + " is of " + theirs + ", not of " + ours +
           ", whose books these are. Restoring it replaces fiscal year " + year + "'s books with " + theirs + "'s";
    if (flags & BACKUP_PROGRAM_FILES)
      text += ", and, with the system files, the unit settings (the unit's type and number, and its password) with " +
              theirs + "'s";
  } else {
    text = "The backup in folder " + restoreFolder + " does not say which unit it is of: it holds no copy of the "
           "unit settings that can be read. Restoring it replaces fiscal year " + std::string(year) + "'s books of " +
           ours + " with the books it holds, whichever unit's those are";
    if (flags & BACKUP_PROGRAM_FILES)
      text += ", and, with the system files, the unit settings (the unit's type and number, and its password) with "
              "its copy of them";
  }
  text += ".\n\nDo you want to restore it";
  return AskQuestion(text.c_str(), ANSWER_NO, 0) == ANSWER_YES;
}

}  // namespace

std::string RestoredMovedText(const char* year, const std::string& folder) {
  return "Fiscal year " + std::string(year) + " has been restored into the folder that was " + folder +
         " when the restore began, but that folder was moved, replaced or removed while it ran: the folder now under "
         "that name is not the one restored, and the list of fiscal years was not changed. The restored books are "
         "in the folder the restore worked on, wherever it lies now: put it back as " + folder + " to use them, or, "
         "when the list does not name fiscal year " + year + ", choose that folder in File > Restore to list the "
         "year where it lies";
}

std::string RestoredNotLookedAtText(const char* year, const std::string& folder, const FolderLead& look) {
  return "Fiscal year " + std::string(year) + " has been restored into the folder that was " + folder +
         " when the restore began, but after the restore " + YearFolderNotLookedAt(folder, look) +
         ", so whether that name still leads to the folder restored into is not known: " + LookMend(look.look) +
         ", then open the year with File > Open";
}

std::string BackupNotUnderItsNameText(const char* year, const std::string& folder, const FolderLead& lead) {
  const std::string made = "The backup of fiscal year " + std::string(year) + " was made in the folder that was " +
                           folder + " when it began, ";
  if (lead.CannotLook())
    return made + "but after it " + YearFolderNotLookedAt(folder, lead) +
           ", so whether that name still leads to the folder holding the set is not known: " + LookMend(lead.look) +
           ", then back the year up again";
  return made + "but that folder was moved, replaced or removed while the set went in: the folder now under that "
                "name does not hold it. The set is in the folder the backup worked on, wherever it lies now; back the "
                "year up again to make one under " + folder;
}

std::string RestoreCopyFailedText(const std::string& refused, const std::string& setFolder, const std::string& into,
                                  bool setUnread) {
  const std::string nothing = ". Nothing was replaced: what the restore had copied is removed, and the books and the "
                              "program's files are as they were";
  if (setUnread)
    return refused + " was not done: the backup set in " + setFolder + " could not be read as it was copied, as said "
           "before (the stick or disk it lies on was taken out, or failed)" + nothing + ". Once the set reads again, "
           "choose File > Restore again";
  return refused + " was not done: its copy could not be written into " + into + ", as said before" + nothing +
         ". Once that disk takes it (room made, or the failure mended), choose File > Restore again";
}

std::string BackedUpText(const char* year, const std::string& folder) {
  return "Fiscal year " + std::string(year) + " was backed up in " + folder +
         ": the set there holds its books and the program's files as they are now, and replaces any set of it "
         "that folder held before";
}

std::string RestoredText(const char* year, const std::string& folder, bool listedBefore) {
  std::string text = "Fiscal year " + std::string(year) + " has been restored into " + folder;
  if (!listedBefore)
    text += ". It was not in the list, and is listed there now. Books of it kept in any other folder (one on a drive "
            "that was away when the year left the list) were not touched and stay as they were: to have those "
            "listed instead, choose their folder in File > Restore";
  return text;
}

namespace {

// What the treasurer agreed to before the restore writes anything: the
// set's copy of the unit settings put in place (and the change of the
// password it makes, when it makes one), and the mend of the set's unit
// file, when its books need one.
struct RestoreAgreement {
  std::string unitCopy;       // the copy's name in the set ("": the unit settings stay)
  std::string unitCopyShown;  // the copy as the words name it
  PasswordChange change = PasswordChange::kNone;
  std::string agreedChange;   // the change as the answer was given for it
  BooksYear dated;            // what the set's books say of their year
};

// The mend of the set's unit file its books need (BooksVerdict::kMend),
// asked unless the question the treasurer answered before the restore
// (`asked`, which names it: RestoreReplacesText) said it.
bool MendAgreed(const RestoreAgreement& agreed, const std::string& restoreFolder, const char* year,
                const std::string* asked) {
  if (agreed.dated.verdict != BooksVerdict::kMend || (asked && !asked->empty())) return true;
  const std::string where = "The backup in folder " + restoreFolder;
  const std::string text = BooksYearText(agreed.dated, where, year) + ". Yes restores it, and the restore " +
                           UnitFileMendWords(agreed.dated, year) + "; No restores nothing.\n\nDo you want fiscal "
                           "year " + year + " restored from it, its unit file mended to date the books " +
                           agreed.dated.mendMonths;
  return AskQuestion(text.c_str(), ANSWER_NO, 0) == ANSWER_YES;
}

// Everything the treasurer is asked before the restore writes anything,
// each over the set as checked (`dated`: what its books say of their year)
// and the year's folder as held: the set's copy of the unit settings
// replaces the installation's only when it reads whole, and never changes
// its password unasked; another unit's set replaces nothing unasked; what
// it replaces and loses, read again, must be what the dialog's question
// said (`asked`), else it is asked again; the mend of the set's unit file
// it makes is asked when that question did not name it. False when one
// was answered No, or a refusal was told.
bool AgreedToRestore(const OperationFolders& folders, const OwnedFolder& set, const ProgramCopies& programCopies,
                     const BackupSetUnit& unit, const char* year, const char* yy, int flags,
                     const std::string& refused, const std::string* asked, RestoreAgreement* agreed) {
  const std::string unitFile = UnitSettingsPath(ProgramFolder);
  const auto unitCopy = std::find_if(programCopies.begin(), programCopies.end(),
                                     [&](const auto& copy) { return copy.second == unitFile; });
  if (unitCopy != programCopies.end()) {
    agreed->unitCopy = unitCopy->first;
    agreed->unitCopyShown = set.PathOf(unitCopy->first);
    // A copy that would change the password (a set of the unit's own made
    // before the password was set or changed, say, or another
    // installation's of the unit) is the program's own, and restores as
    // asked: the Yes holds for that change alone.
    if (const Outcome whole = UnitSettingsReplaceable(set, agreed->unitCopy, agreed->unitCopyShown, folders.program,
                                                      &agreed->change, &agreed->agreedChange);
        !whole) {
      if (agreed->change == PasswordChange::kNone) {
        DispMessage(UnitSettingsKeptText(refused, whole, agreed->change).c_str(), MSG_WARNING);
        return false;
      }
      if (AskQuestion(PasswordChangeQuestion(whole, agreed->change).c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
    }
  }
  if (!AnotherUnitAgreed(set.Path(), unit, folders.program, year, flags)) return false;
  // What the treasurer was told it replaces and loses, read again from the
  // books as the folder held has them now and from the set as checked:
  // a change saved since, or another set put in the folder picked, is
  // asked about.
  if (asked && !asked->empty() && (flags & BACKUP_RECORD_FILES)) {
    const std::string now = RestoreReplacesText(year, folders.year.Year(), set);
    if (now != *asked) {
      const std::string question = "What the restore replaces changed since you answered: " + now +
                                   "\n\nDo you wish to replace FY" + std::string(yy);
      if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
    }
  }
  return MendAgreed(*agreed, set.Path(), year, asked);
}

// The year's folder held for the restore, from its first look to the last
// move, after an operation waiting in the program folder is settled; one
// another run left half-done in it is finished or undone first. False,
// told, when the restore cannot go on.
// A set replaces a year only when its books run the months the year's
// own run (when theirs tell them): a set of another year's months, its
// files renamed, is refused naming both.
Outcome SetOfTheYearsMonths(const OperationFolders& folders, const BooksYear& set, const std::string& setFolder,
                            const std::string& dataFolder, const char* year) {
  BooksYear own;
  (void)YearBooks(folders.year.Year()).OfYear(year, "The folder " + dataFolder, &own);
  const std::string other = SetOfOtherMonthsText(set, own, "The backup in " + setFolder, year, dataFolder);
  if (other.empty()) return Outcome();
  return Outcome::Failed(other + ". Nothing of it was restored: choose the backup of fiscal year " + year);
}

bool HoldForRestore(OperationFolders& folders, bool records, const std::string& dataFolder, const char* year,
                    const std::string& refused) {
  if (Outcome ready = ReadyToRestore(records, folders.year, year, refused); !ready) {
    ready.Show(MSG_WARNING);
    return false;
  }
  if (!records) return true;
  // No other copy opens the year while it is replaced. A lock not taken is
  // a refusal, never a success.
  if (const Outcome held = folders.year.Hold(); !held) {
    DispMessage(YearFolderRefusalText(refused, dataFolder, held).c_str(), MSG_WARNING);
    return false;
  }
  // One that cannot be finished never refuses the restore, which replaces
  // the year whole (its journal takes the place of that one's, and what it
  // left in the year's folder goes with the restore's commit).
  if (std::string told; folders.year.IsOpen() && FinishOrUndoHalfDoneOperation(folders.year, &told) && !told.empty())
    DispMessage(told.c_str(), MSG_INFORMATION);
  return true;
}

// The copy as checked: the set's copy of the unit settings put beside the
// installation's is read again, and so are the installation's settings,
// as they are now; the commit puts in place only what the treasurer
// agreed to.
Outcome CopyStillAgreed(Outcome copied, const OperationFolders& folders, const RestoreAgreement& agreed,
                        const std::string& refused) {
  if (!copied || agreed.unitCopy.empty()) return copied;
  PasswordChange now = PasswordChange::kNone;
  std::string changeNow;
  const std::string placed = NameIn(UnitSettingsPath(ProgramFolder)) + ".part~";
  if (const Outcome whole =
          UnitSettingsReplaceable(folders.program, placed, agreed.unitCopyShown, folders.program, &now, &changeNow);
      !whole && !(now != PasswordChange::kNone && now == agreed.change && changeNow == agreed.agreedChange))
    return Outcome::Failed(UnitSettingsKeptText(refused, whole, now));
  return copied;
}

}  // namespace

void RestoreData(const char* dataFolderText, const char* restoreFolderText, const char* yy, int newYear, int flags,
                 const std::string* asked) {
  PromptAnswerOk = 1;
  const std::string dataFolder = AbsoluteFolder(dataFolderText);
  const std::string restoreFolder = AbsoluteFolder(restoreFolderText);
  char year[8];
  std::snprintf(year, sizeof year, "%d", ExpandYear(std::atoi(yy)));
  const bool records = (flags & BACKUP_RECORD_FILES) != 0;
  // A year's own folder given, no set (the list does not name the year, or
  // names it where its books are not now; for a year not listed it may be
  // the folder a new year of it would get): listed again where its books
  // lie, asked first; nothing is restored from it.
  if (OfferToListOwnFolder(year, restoreFolder) != OwnFolderOffer::kNone) return;
  if (SameFolderPath(dataFolder, restoreFolder)) {
    DispMessage("Restore Path:  May not be the same as the original data path", MSG_WARNING);
    return;
  }
  if (!records && newYear) return;  // nothing of an unknown year to restore
  const std::string refused = "The restore of fiscal year " + std::string(year);
  // The folders the restore works on, each opened once and handed to every
  // step: the program folder, the year's folder (held from before its first
  // look to the last move), and, once made, the working folder in it.
  OperationFolders folders;
  folders.program = OwnedFolder::Open(ProgramFolder);
  if (records) folders.year = HeldYearFolder::Open(dataFolder, yy);
  if (!HoldForRestore(folders, records, dataFolder, year, refused)) return;
  // The set as a whole, in the folder the treasurer picked, opened once: a
  // set with a file missing, changed or larger than the program takes it,
  // of another year's books, or none of the year, restores nothing.
  const OwnedFolder set = OwnedFolder::OpenPicked(restoreFolder);
  BackupManifest manifest;
  BackupSetUnit unit;
  RestoreAgreement agreed;
  std::vector<std::string> recordNames;
  ProgramCopies programCopies;
  Outcome chosen = CheckBackupSet(set, year, Pattern(yy), &manifest, &unit, &agreed.dated);
  if (chosen) chosen = ChooseRestoredFiles(manifest, set, yy, flags, &recordNames, &programCopies);
  if (chosen && records) chosen = SetOfTheYearsMonths(folders, agreed.dated, restoreFolder, dataFolder, year);
  if (!chosen) {
    chosen.Show(MSG_WARNING);
    return;
  }
  if (!AgreedToRestore(folders, set, programCopies, unit, year, yy, flags, refused, asked, &agreed)) return;

  const bool listedBefore = FindYearNode(year, 0, &YearList) != nullptr;
  YearJournal journal = RestoreJournal(dataFolder, year, records, folders.year, recordNames, programCopies);
  if (journal.folder.empty() || journal.folder.size() >= sizeof FiscalYearNode::folder) {
    DispMessage("Creating new data folder", MSG_FATAL);
    return;
  }
  if (Outcome taken = records ? TakeOverWaitingYearOperation(year, dataFolder, refused) : Outcome(); !taken) {
    taken.Show(MSG_WARNING);
    return;
  }
  if (const Outcome written = WriteYearJournal(folders.program, journal); !written) {
    written.As("Could not write the restore's journal in the program folder").Show(MSG_FATAL);
    return;
  }
  const Outcome copied = CopyStillAgreed(
      CopyRestoredFiles(journal, folders, set, recordNames, programCopies, records, manifest, refused), folders,
      agreed, refused);
  Outcome restored = CommitRestore(journal, folders, yy, records, copied, refused, agreed.dated);
  if (!restored) {
    // What the undo could not remove stays named by the journal, for the
    // next start.
    if (const Outcome undone = UndoRestore(journal, folders); undone) RemoveYearJournal(folders.program);
    else undone.As("What the restore copied could not all be removed; it is removed at the next start").Show(MSG_ERROR);
    // A failed call is told in the box that names its error; a refusal,
    // a cancel or a copy already shown, as a warning.
    restored.Show(restored.Error() ? MSG_FATAL : MSG_WARNING);
    ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program");
    return;
  }
  FinishRestoreAndTell(journal, folders, year, listedBefore, PasswordChangedText(agreed.change));
}

namespace {
std::string& Remembered() {
  static std::string folder;
  return folder;
}

// The folder the settings name, whichever computer chose it: a set may be
// written there (the books' folders leave it out of a tool's search).
void Remember(SettingsSection* section) {
  char named[MAX_PATH] = "";
  GetSettingPath(section, 'A', "", named, sizeof named);
  Remembered() = named;
}
}  // namespace

const std::string& RememberedBackupFolder() { return Remembered(); }

void ReadRememberedBackupFolder() {
  char folder[MAX_PATH] = "";
  XferBackup(0, folder);
}

bool XferBackup(int save, char* folder) {
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "BACKUP");
  if (!save) {
    Remember(section);
    GetSettingPathChosenHere(section, 'A', nullptr, "", folder, MAX_PATH);
    CloseSettingsSection(section);
    return false;
  }
  MakeAbsolute(folder, MAX_PATH);
  PutSettingPathChosenHere(section, 'A', nullptr, folder);
  CloseSettingsSection(section);
  Remembered() = folder;
  CutTrailingSeparator(folder);
  return BackupData(folder);
}

void XferRestore(int save, char* year, char* folder, int* systemFiles, const std::string* asked) {
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "BACKUP");
  if (!save) {
    std::snprintf(year, 5, "%s", CurrentFiscalYear);
    Remember(section);
    GetSettingPathChosenHere(section, 'A', nullptr, "", folder, MAX_PATH);
    *systemFiles = GetSettingFlag(section, 'B', 0) ? 1 : 0;
    CloseSettingsSection(section);
    return;
  }
  MakeAbsolute(folder, MAX_PATH);
  PutSettingPathChosenHere(section, 'A', nullptr, folder);
  PutSettingFlag(section, 'B', *systemFiles);
  CloseSettingsSection(section);
  Remembered() = folder;
  if (std::strlen(year) != 4) return;  // the dialog gives four digits
  int flags = BACKUP_RECORD_FILES;
  if (*systemFiles) flags |= BACKUP_PROGRAM_FILES;
  char dataFolder[sizeof FiscalYearNode::folder];
  int newYear = 0;
  if (FiscalYearNode* node = FindYearNode(year, 0, &YearList)) {
    std::snprintf(dataFolder, sizeof dataFolder, "%s", node->folder);
  } else {
    GetYearFolder(0, ProgramFolder, year, dataFolder);
    newYear = 1;
  }
  CutTrailingSeparator(folder);
  RestoreData(dataFolder, folder, year + 2, newYear, flags, asked);
}
