// Backing the loaded year up, restoring a year, and the two dialogs'
// remembered settings (section "BACKUP").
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
#include "app/WaitingJournal.h"
#include "app/YearJournal.h"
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
#include "platform/window/Window.h"
#include "store/DataFiles.h"
#include "store/YearOperation.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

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

void CloseYear() {
  CloseDataFiles();
  CloseScheduleFiles();
  CloseReserveFile();
}

}  // namespace

bool ReopenLoadedYearOrQuit(const char* failureText) {
  // Without a year loaded the window goes on without one.
  if (!CurrentYearNode || !YearLoaded()) return false;
  if (OpenDatabase(CurrentYearNode->folder, FiscalYearYY, 0)) return true;
  // Never run on tables loaded half-way.
  CloseYear();
  if (failureText) DispMessage(failureText, MSG_ERROR);
  DispMessage("No database loaded... shutting application down", MSG_ERROR);
  ::PostQuitMessage(1);
  return false;
}

namespace {

// Whether the backup folder `folder` (the treasurer's pick) holds the
// backup set, or the record files, of a year other than `year`: a backup of
// this year there would leave that set unrestorable. kFile: it does;
// kNotThere: it does not; else the look's answer (not known).
Look HoldsAnotherYear(const std::string& folder, const char* year) {
  const OwnedFolder open = OwnedFolder::OpenPicked(folder);
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = open.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look holds;
  const std::string manifestPath = BackupManifestPath(folder);
  const std::string manifestName = YearFolder::NameAsListed(entries, manifestPath.substr(manifestPath.rfind('/') + 1));
  for (const OwnedFolder::Entry& e : entries) {
    if (e.name == manifestName && e.kind == OwnedFolder::EntryKind::kFile) {
      std::string text;
      BackupManifest manifest;
      if (ReadBackupManifestText(open.PathOf(manifestName), &text) && ParseBackupManifest(text, &manifest) &&
          manifest.year != year)
        holds.answer = LookAnswer::kFile;
    }
    if (IsOtherYearsAccountsName(e.name, year + 2)) holds.answer = LookAnswer::kFile;
  }
  return holds;
}

// The regular files of the backup's working folder, by name: kFolder with
// `names`, else the listing's answer.
Look FilesOf(const YearJournal& journal, std::vector<std::string>* names) {
  names->clear();
  const OwnedFolder work = OwnedFolder::OpenPicked(journal.folder).Sub(BaseNameOfWork(journal.work));
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = work.List(&entries);
  for (const OwnedFolder::Entry& e : entries)
    if (e.kind == OwnedFolder::EntryKind::kFile) names->push_back(e.name);
  std::sort(names->begin(), names->end());
  return listed;
}

}  // namespace

namespace {

const char* const kReopenFailed = "Database initialization failed.\n\nPlease exit and re-enter program";
const char* const kUnjournalled = "Could not write the backup's journal in the program folder";

// Whether the loaded year may be backed up into `folder`, made here when
// missing; told when not.
bool BackupFolderAccepted(const std::string& folder) {
  if (SameFolderPath(folder, CurrentYearNode->folder) || SameFolderPath(folder, ProgramFolder)) {
    DispMessage("Backup Path:  May not be the same as the original data path", MSG_WARNING);
    return false;
  }
  // A folder made here lasts before the set that is built in it counts.
  if (OwnedFolder::OpenPicked(folder).Opened().NotThere() && !MakeFolderPath(folder)) {
    DispMessage("Could not make the backup folder", MSG_FATAL);
    return false;
  }
  const Look another = HoldsAnotherYear(folder, CurrentFiscalYear);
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
bool BeginBackup(const std::string& folder, YearJournal* journal) {
  if (!WriteWaitingJournal("backup")) return false;
  // The new set is made whole beside the old one, in a working folder of
  // the backup folder, and only then moves into its place: until the move
  // the old set stays whole, and the journal lets the next start finish a
  // move that was stopped.
  journal->operation = JournalOperation::kBackup;
  journal->state = JournalState::kBuild;
  journal->year = CurrentFiscalYear;
  journal->folder = folder;
  journal->work = JoinPath(folder, ".backup-" + std::to_string(::getpid()));
  // The year's files are closed from here on: whatever happens, it is
  // opened again before the backup returns.
  if (const Outcome written = WriteYearJournal(ProgramFolder, *journal); !written) {
    written.As(kUnjournalled).Show(MSG_FATAL);
    return false;
  }
  // The working folder's entry reaches the disk before the new set is built
  // in it: the move, finished at the next start, reads the set from there.
  // (An older run's of the same number goes first; what cannot go, the
  // making of the folder fails on and tells.)
  RemoveBackupWorkFolder(*journal);
  const OwnedFolder backup = OwnedFolder::OpenPicked(folder);
  if (!backup.MakeFolder(BaseNameOfWork(journal->work)) || !backup.Sync()) {
    Outcome::FailedCall("Could not make the backup folder").Show(MSG_FATAL);
    if (RemoveBackupWorkFolder(*journal)) RemoveYearJournal(ProgramFolder);
    return false;
  }
  return true;
}

// Copies the closed year and the program files into the working folder,
// writes the set's manifest, and records in the journal the names that
// move. Failed, told, when the set is not whole.
Outcome BuildBackupSet(YearJournal* journal) {
  // The copy shows its own failures.
  std::vector<std::string> set;
  Outcome whole = BackupFiles(FiscalYearYY, ProgramFolder, CurrentYearNode->folder, journal->work.c_str(), 1,
                              BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES, &set);
  if (whole) {
    whole = WriteBackupManifest(journal->work, CurrentFiscalYear, set);
    if (!whole) whole.As("Could not write the backup's manifest: the backup is not whole").Show(MSG_FATAL);
  }
  if (whole) {
    // Every file of the new set moves, an empty stand-in too (its manifest
    // does not name it); the manifest moves last.
    if (const Look listed = FilesOf(*journal, &journal->names); listed.answer != LookAnswer::kFolder) {
      whole = Outcome::Failed("The backup is not whole: " + LookText(journal->work, listed), listed.error);
      whole.Show(MSG_FATAL);
      return whole;
    }
    journal->state = JournalState::kMove;
    whole = WriteYearJournal(ProgramFolder, *journal);
    if (!whole) whole.As(kUnjournalled).Show(MSG_FATAL);
  }
  return whole;
}

// Moves the whole set over the old one; a move that fails is told and
// left to the next start, its journal kept.
void PutBackupInPlace(const YearJournal& journal) {
  const Outcome moved = FinishBackupMove(journal);
  if (moved) {
    ForgetFinishedYearOperation(journal).Show(MSG_ERROR);
  } else {
    moved.As("The new backup could not be put in place in " + journal.folder + "; it is finished at the next start")
        .Show(MSG_FATAL);
  }
}

}  // namespace

void BackupData(const char* folderText) {
  PromptAnswerOk = 1;
  if (!CurrentYearNode) return;
  // An operation stopped part-way is finished first.
  if (Outcome waiting = SettleWaitingYearOperation("The backup of fiscal year " + std::string(CurrentFiscalYear));
      !waiting) {
    waiting.Show(MSG_WARNING);
    return;
  }
  const std::string folder = AbsoluteFolder(folderText);
  if (!BackupFolderAccepted(folder)) return;
  YearJournal journal;
  if (!BeginBackup(folder, &journal)) {
    ReopenLoadedYearOrQuit(kReopenFailed);
    return;
  }
  CloseDataFiles();
  // The year is open again either way.
  if (BuildBackupSet(&journal)) PutBackupInPlace(journal);
  else if (RemoveBackupWorkFolder(journal)) RemoveYearJournal(ProgramFolder);
  ReopenLoadedYearOrQuit(kReopenFailed);
}

namespace {

using ProgramCopies = std::vector<std::pair<std::string, std::string>>;  // source, destination

// What of the checked set is restored: the year's record files and the
// program files the set holds. Failed when the set lacks a program file
// the program cannot do without.
Outcome ChooseRestoredFiles(const BackupManifest& manifest, const std::string& restoreFolder,
                            const char* yy, int flags, std::vector<std::string>* recordNames,
                            ProgramCopies* programCopies) {
  const bool records = (flags & BACKUP_RECORD_FILES) != 0;
  for (const BackupSetFile& f : manifest.files)
    if (records && IsYearFileName(f.name, yy)) recordNames->push_back(f.name);
  if (!(flags & BACKUP_PROGRAM_FILES)) return Outcome();
  const std::string major = DataFormatMajor();
  for (const ProgramFileCopy& p : ProgramFileCopies(ProgramFolder)) {
    if (p.stem == "cnfg") continue;  // names this installation's folders: never copied back
    const std::string bu = p.stem + major + ".bu";
    bool listed = false;
    for (const BackupSetFile& f : manifest.files) listed = listed || strcasecmp(f.name.c_str(), bu.c_str()) == 0;
    if (!listed) {
      if (!p.required) continue;  // the program keeps its own
      return Outcome::Failed("The backup in folder " + restoreFolder + " lacks the file " + bu);
    }
    programCopies->emplace_back(ResolvePathCase(JoinPath(restoreFolder, bu)), p.file);
  }
  return Outcome();
}

// The year is built in a working folder inside its own folder; once it is
// whole and opens, the journal's "Commit" makes it the year's, and its
// files move into the year's folder: the year keeps its folder's name.
YearJournal RestoreJournal(const std::string& dataFolder, const char* year, bool records,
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
    // The folder was found open to change (or not there) before.
    journal.madeFolder = LookAt(dataFolder, LookFor::kFolder).NotThere();
    journal.work = JoinPath(dataFolder, NewWorkFolderName(".restore-", journal.id));
  }
  return journal;
}

// Copies the set's files beside the places they take (the records into the
// working folder, each program file as "<file>.part~"), each and its folder
// on the disk. A copy's own failure is shown as it happens.
Outcome CopyRestoredFiles(const YearJournal& journal, const std::string& restoreFolder,
                          const std::vector<std::string>& recordNames, const ProgramCopies& programCopies,
                          bool records, const BackupManifest& manifest) {
  Outcome copied;
  if (records) {
    StopPoint(journal.work.c_str());
    // An older run's, of the same number; what it cannot remove, the
    // folder's making after fails on and tells.
    RemoveWorkFolder(journal.work);
    // The year's folder, and its working folder in it, made through their
    // owners: never through a link.
    const std::string::size_type slash = journal.folder.rfind('/');
    const OwnedFolder above = OwnedFolder::Open(slash == std::string::npos ? "." : slash == 0 ? "/" : journal.folder.substr(0, slash));
    if ((journal.madeFolder && !above.MakeFolder(journal.folder.substr(slash + 1))) ||
        !OwnedFolder::Open(journal.folder).MakeFolder(BaseNameOfWork(journal.work)))
      copied = Outcome::FailedCall("Creating new data folder");
  }
  const int total = static_cast<int>(recordNames.size() + programCopies.size()) + 1;
  ReportProgress("", 0, total);
  int step = 0;
  const auto copy = [&](const std::string& caption, const std::string& from, const std::string& to,
                        const std::string& shownAs) {
    if (!copied) return;
    if (IsCancelRequested()) {
      copied = Outcome::Cancelled("Restore cancelled");
      return;
    }
    ReportProgress(caption.c_str(), ++step, total);
    // Each copy is what the set's check read, or it is not restored.
    if (Outcome one = CopySyncedFile(from, to, shownAs, FindSetFile(manifest, from)); !one) {
      one.Show(MSG_FATAL);
      copied = Outcome::Failed("Check to be sure you identified the correct Restore Path");
    }
  };
  for (const std::string& name : recordNames)
    copy(name + "...", ResolvePathCase(JoinPath(restoreFolder, name)), JoinPath(journal.work, name),
         JoinPath(journal.folder, name));
  for (const auto& [from, to] : programCopies) copy(to, from, to + ".part~", to);
  ReportProgress("", total, total);
  // The copies count only once their folders reached the disk.
  if (copied && ((records && (!OwnedFolder::Open(journal.work).Sync() || !OwnedFolder::Open(journal.folder).Sync())) ||
                 !OwnedFolder::Open(ProgramFolder).Sync()))
    copied = Outcome::FailedCall("The restored files could not be written to the disk");
  return copied;
}

// Puts the committed restore in place and reopens the loaded year; a finish
// that stops half-way is completed by the next start from the journal.
void FinishRestoreAndTell(YearJournal& journal, const char* year) {
  const Outcome finished = FinishRestore(journal);
  if (finished) ForgetFinishedYearOperation(journal).Show(MSG_ERROR);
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
  char text[64];
  std::snprintf(text, sizeof text, "Fiscal year %s has been restored", year);
  DispMessage(text, MSG_INFORMATION);
  // Restored into a window without a year: the restored year is loaded.
  if (!yearWasLoaded) LoadListedYear(FindYearNode(year, 0, &YearList), true);
}

// The restored year must open before it replaces anything. From the commit
// on, the year's files move: the year's journal, beside its books, has
// whoever opens the year finish the move. `copied` is how the copy went.
Outcome CommitRestore(YearJournal& journal, const char* yy, bool records, Outcome copied) {
  Outcome restored = std::move(copied);
  CloseYear();
  if (restored && records) {
    if (!OpenDatabase(journal.work.c_str(), yy, 0))
      restored = Outcome::Failed("The restored fiscal year does not open");
    CloseYear();
  }
  if (restored && records) {
    // From here the year's journal of the commit may be on the disk, and
    // whoever opens the year first may carry it out (keeping the record of
    // its outcome): a start that finds neither there does not know what
    // became of the restore, and says so.
    journal.yearPart = true;
    if (!WriteYearJournal(ProgramFolder, journal)) restored = Outcome::Failed("Could not write the restore's journal");
  }
  if (restored && records) restored = MarkYearHalfDone(journal, YearOperationState::kCommit);
  if (restored) {
    journal.state = JournalState::kCommit;
    if (!WriteYearJournal(ProgramFolder, journal)) restored = Outcome::Failed("Could not write the restore's journal");
  }
  return restored;
}

// Before the restore holds or writes anything: a folder it could not
// change is told, saying the year is unchanged. A stopped operation on this
// very year waiting in the program folder's journal never refuses the
// restore, which replaces the year whole: it takes that journal's place
// once the set is found whole. Another one is settled first.
Outcome ReadyToRestore(bool records, const std::string& dataFolder, const char* year, const std::string& refused) {
  if (records)
    if (const Outcome open = YearFolderOpenToChange(dataFolder); !open)
      return open.As(refused + " was not done; the year is unchanged. " + open.Text());
  if (records && WaitsForThisYear(year, dataFolder)) return Outcome();
  return SettleWaitingYearOperation(refused);
}

}  // namespace

void RestoreData(const char* dataFolderText, const char* restoreFolderText, const char* yy, int newYear, int flags) {
  PromptAnswerOk = 1;
  const std::string dataFolder = AbsoluteFolder(dataFolderText);
  const std::string restoreFolder = AbsoluteFolder(restoreFolderText);
  char year[8];
  std::snprintf(year, sizeof year, "%d", ExpandYear(std::atoi(yy)));
  const std::string pattern = Pattern(yy);
  const bool records = (flags & BACKUP_RECORD_FILES) != 0;
  if (SameFolderPath(dataFolder, restoreFolder)) {
    DispMessage("Restore Path:  May not be the same as the original data path", MSG_WARNING);
    return;
  }
  if (!records && newYear) return;  // nothing of an unknown year to restore
  const std::string refused = "The restore of fiscal year " + std::string(year);
  if (Outcome ready = ReadyToRestore(records, dataFolder, year, refused); !ready) {
    ready.Show(MSG_WARNING);
    return;
  }
  // The year's folder is this program's from the look to the last move: no
  // other copy opens the year while it is replaced.
  YearFolderHold hold;
  if (const Outcome taken = records ? hold.Take(dataFolder) : Outcome(); !taken) {
    DispMessage(YearFolderRefusalText(refused, dataFolder, taken).c_str(), MSG_WARNING);
    return;
  }
  // An operation another run left half-done in the year is finished or
  // undone first; one that cannot be never refuses the restore, which
  // replaces the year whole (its journal takes the place of that one's, and
  // what it left in the year's folder goes with the restore's commit).
  if (std::string told; records && !LookAt(dataFolder, LookFor::kFolder).NotThere() &&
                        FinishOrUndoHalfDoneOperation(dataFolder, yy, &told) && !told.empty())
    DispMessage(told.c_str(), MSG_INFORMATION);

  // The set as a whole: a set with a file missing or changed, or none of
  // the year, restores nothing.
  BackupManifest manifest;
  std::vector<std::string> recordNames;
  ProgramCopies programCopies;
  Outcome chosen = CheckBackupSet(restoreFolder, year, pattern, &manifest);
  if (chosen) chosen = ChooseRestoredFiles(manifest, restoreFolder, yy, flags, &recordNames, &programCopies);
  if (!chosen) {
    chosen.Show(MSG_WARNING);
    return;
  }

  YearJournal journal = RestoreJournal(dataFolder, year, records, recordNames, programCopies);
  if (journal.folder.empty() || journal.folder.size() >= sizeof FiscalYearNode::folder) {
    DispMessage("Creating new data folder", MSG_FATAL);
    return;
  }
  if (Outcome taken = records ? TakeOverWaitingYearOperation(year, dataFolder, refused) : Outcome(); !taken) {
    taken.Show(MSG_WARNING);
    return;
  }
  if (const Outcome written = WriteYearJournal(ProgramFolder, journal); !written) {
    written.As("Could not write the restore's journal in the program folder").Show(MSG_FATAL);
    return;
  }
  Outcome restored =
      CommitRestore(journal, yy, records, CopyRestoredFiles(journal, restoreFolder, recordNames, programCopies, records, manifest));
  if (!restored) {
    // What the undo could not remove stays named by the journal, for the
    // next start.
    if (const Outcome undone = UndoRestore(journal); undone) RemoveYearJournal(ProgramFolder);
    else undone.As("What the restore copied could not all be removed; it is removed at the next start").Show(MSG_ERROR);
    // A failed call is told in the box that names its error; a refusal,
    // a cancel or a copy already shown, as a warning.
    restored.Show(restored.Error() ? MSG_FATAL : MSG_WARNING);
    ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program");
    return;
  }
  FinishRestoreAndTell(journal, year);
}

void XferBackup(int save, char* folder) {
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "BACKUP");
  if (!save) {
    GetSettingText(section, 'A', "", folder, MAX_PATH);
    CloseSettingsSection(section);
    return;
  }
  MakeAbsolute(folder, MAX_PATH);
  PutSettingText(section, 'A', folder);
  CloseSettingsSection(section);
  CutTrailingSeparator(folder);
  BackupData(folder);
}

void XferRestore(int save, char* year, char* folder, int* systemFiles) {
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "BACKUP");
  if (!save) {
    std::snprintf(year, 5, "%s", CurrentFiscalYear);
    GetSettingText(section, 'A', "", folder, MAX_PATH);
    *systemFiles = GetSettingFlag(section, 'B', 0) ? 1 : 0;
    CloseSettingsSection(section);
    return;
  }
  MakeAbsolute(folder, MAX_PATH);
  PutSettingText(section, 'A', folder);
  PutSettingFlag(section, 'B', *systemFiles);
  CloseSettingsSection(section);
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
  RestoreData(dataFolder, folder, year + 2, newYear, flags);
}
