// Restoring a year from a backup set: the year's folder held, the files
// chosen and copied into a working folder, the copy opened and committed by
// the journals, then put in place and told.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/Backup.h"
#include "app/DiskGoneWords.h"
#include "app/BackupManifest.h"
#include "app/BackupWorkFolder.h"
#include "app/RestoreAgreement.h"
#include "app/YearRelisting.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/DiskGoneWatch.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "store/DataFiles.h"
#include "store/FiscalYearMonths.h"
#include "store/YearOperation.h"
#include "store/KeyTable.h"
#include "store/LaterYearNotice.h"
#include "store/OpenYear.h"
#include "store/YearAsListed.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperationFolder.h"
#include "store/YearsBeside.h"

using namespace backupdata;

namespace {

std::string Pattern(const char* yy) { return std::string(DataFormatMajor()) + yy; }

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
                          const std::string& passwordWords, const LaterYearComparison& later) {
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
  // A later year opened with the replaced books' closing figures: told
  // where the restored books close otherwise. A year not listed before
  // replaced no books the list knew the later year by; a restore of the
  // program files alone replaced no books.
  if (const std::string words = listedBefore && later.made ? RestoredBeforeALaterYearWords(year, later) : std::string();
      !words.empty())
    DispMessage(words.c_str(), MSG_INFORMATION);
  // Restored into a window without a year: the restored year is loaded.
  if (!yearWasLoaded) LoadListedYear(FindYearNode(year, 0, &YearList), true);
}

// The restored year must open before it replaces anything. From the commit
// on, the year's files move: the year's journal, beside its books, has
// whoever opens the year finish the move. `copied` is how the copy went.
// The books open, what they close with is compared with what the year
// listed after `year` opened with (`later`), for the words at the end.
Outcome CommitRestore(YearJournal& journal, const OperationFolders& f, const char* yy, bool records, Outcome copied,
                      const std::string& refused, const BooksYear& dated, const char* year,
                      LaterYearComparison* later) {
  Outcome restored = std::move(copied);
  CloseLoadedYearFiles();
  if (restored && records) {
    // The open reaches the working folder by its path: only while that path
    // still leads to the folder the restore built, and the year's folder to
    // the one it holds. It mends the copy's unit file as the treasurer
    // agreed to (the set's check judged the same bytes).
    const UnitFileMendAgreed mend(dated);
    // A question its open asks names the year's folder, not the working
    // one, and what Cancel does here: the restore then ends as told there.
    const OpensRestoredCopy copy(journal.folder);
    if (restored = StillWhereRestored(journal, f, refused, true); restored && !OpenDatabase(journal.work.c_str(), yy, 0))
      restored = LastYearRefusal() == YearRefusal::kDeclined
                     ? Outcome::Cancelled()
                     : Outcome::Failed("The restored fiscal year does not open");
    else if (restored)
      *later = CompareOpenBooksWithYearAfter(year);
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

// The year's folder held for the restore, from its first look to the last
// move, after an operation waiting in the program folder is settled; one
// another run left half-done in it is finished or undone first. False,
// told, when the restore cannot go on.
// A set replaces a year only when its books run months no other year
// listed beside runs (judged by the months its own books tell, against the
// months the year may run and the years beside it, never against the unit
// file it would replace, which may be the fault the restore undoes): a set
// of another listed year's months, its files renamed, is refused naming
// that year. Books that read either way are the year's in either reading.
Outcome SetOfTheYearsMonths(const BooksYear& set, const std::string& setFolder, const char* year) {
  const int theirs = BooksStartMonth(set);
  if (theirs < 0) return Outcome();
  for (const ListedYearMonths& b : YearsListedBeside(std::atoi(year)))
    if (b.start == theirs)
      return Outcome::Failed("The backup in " + setFolder + " holds the books of " + MonthCountText(theirs) + " to " +
                             MonthCountText(theirs + 11) + ", the months fiscal year " + std::to_string(b.year) +
                             " runs (its books in " + b.folder + "), not fiscal year " + year + "'s. Nothing of it "
                             "was restored: choose the backup of fiscal year " + year);
  return Outcome();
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
  if (chosen && records) chosen = SetOfTheYearsMonths(agreed.dated, restoreFolder, year);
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
  // A drive that goes while the restore is written (a stick pulled) is
  // told once, at the end, with what stands then.
  DiskGoneWatch watch([&] { return folders.year.Owner().DriveWent() || set.DriveWent(); });
  const auto toldIfWent = [&](const std::string& books) {
    if (watch.Went())
      watch.Tell(DiskGoneText({"the restore of fiscal year " + std::string(year), dataFolder, books,
                               "choose File > Restore again", journal.id}));
  };
  const Outcome copied = CopyStillAgreed(
      CopyRestoredFiles(journal, folders, set, recordNames, programCopies, records, manifest, refused), folders,
      agreed, refused);
  LaterYearComparison later;
  Outcome restored = CommitRestore(journal, folders, yy, records, copied, refused, agreed.dated, year, &later);
  if (!restored) {
    // What the undo could not remove stays named by the journal, for the
    // next start.
    if (const Outcome undone = UndoRestore(journal, folders); undone) RemoveYearJournal(folders.program);
    else undone.As("What the restore copied could not all be removed; it is removed at the next start").Show(MSG_ERROR);
    // A failed call is told in the box that names its error; a refusal,
    // a cancel or a copy already shown, as a warning.
    restored.Show(restored.Error() ? MSG_FATAL : MSG_WARNING);
    ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program");
    toldIfWent("the restore was not made, and it had replaced nothing of fiscal year " + std::string(year) + "'s books");
    return;
  }
  FinishRestoreAndTell(journal, folders, year, listedBefore, PasswordChangedText(agreed.change), later);
  toldIfWent("the restore has taken effect, and fiscal year " + std::string(year) + "'s books are the backup's "
             "once it is finished");
}
