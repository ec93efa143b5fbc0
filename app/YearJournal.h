// The journal of a year operation that replaces a year's files (a restore,
// or a rollover onto a year or folder that holds files): a small text file
// of the program folder, written atomically before the operation changes
// anything live and removed when it is over. When the program stops
// part-way (power lost, killed), the next start reads it and either
// finishes the operation or undoes it, so that the books hold the old year
// or the new one whole, never a mixture.
//
// A restore builds the year in a working folder inside the year's folder
// and is committed by the journal's "Commit", after which its files move
// into the year's folder; a rollover moves its files into the year's
// folder, keeping what it replaces aside in its working folder, and is
// committed by the configuration write that makes the new year current. A
// backup builds its set in a working folder of the backup folder and is
// committed by the journal's "Move"; a year deletion is committed by the
// configuration write that leaves the year out, after which its files go.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"

struct YearJournal {
  std::string operation;  // "Restore", "Rollover", "Backup" or "Delete"
  // "Build": nothing live changed yet, undone at start. A restore's
  // "Commit": finished at start. A rollover's "Move": its files are being
  // moved into the year's folder; finished when the configuration already
  // makes the new year current, else undone. A rollover's "Undo": its move
  // is being undone, `names` and `replaced` telling what to take away and
  // what to put back.
  std::string state;
  std::string year;       // the year made, four digits
  std::string folder;     // the year's folder once the operation is over (a backup's: the backup folder)
  std::string oldFolder;  // restore: the folder the year had (empty for a new year)
  std::string work;       // its working folder inside `folder` (a restore of older runs: none)
  bool madeFolder = false;             // `folder` was made by it
  std::vector<std::string> names;      // rollover, backup: the files moved into `folder`
                                       // (a rollover's undo: those it brought where nothing was)
  std::vector<std::string> replaced;   // a rollover's undo: the year's files kept aside in `work`
  std::vector<std::string> placed;     // restore: program files whose "<path>.part~" goes into place
};

std::string YearJournalPath(const char* programFolder);
// Done when no year operation waits in the program folder's journal;
// failed, with words saying that `refused` ("The backup of fiscal year
// 2008") was not done and which stopped operation waits for the next
// start, when one does. Asked by each operation before it begins.
Outcome WaitingYearOperation(const char* programFolder, const std::string& refused);
// Writes the journal whole (through a temporary file). Refused when the
// journal of another operation waits there (or one that cannot be read):
// it is never written over.
Outcome WriteYearJournal(const char* programFolder, const YearJournal& journal);
// Done with an empty journal (no operation) when there is none; failed,
// saying why, when there is one that cannot be read.
Outcome ReadYearJournal(const char* programFolder, YearJournal* journal);
Outcome ParseYearJournal(const std::string& text, YearJournal* journal);
// Failed when the removal, or the program folder's sync after it, failed.
Outcome RemoveYearJournal(const char* programFolder);

// The mark of the journal's operation in the year's folder
// (store/HalfDoneMark.h), which keeps every program folder off the year
// until its files are whole: written before the first of them moves, and
// removed once they are whole again, finished or undone. Failed (naming the
// file) when it could not be written or removed.
Outcome MarkYearHalfDone(const YearJournal& journal);
Outcome UnmarkYearHalfDone(const YearJournal& journal);

// Finishing and undoing, also used by the operations themselves.
// A restore: puts the program files in place, moves the restored record
// files from its working folder into the year's folder (removing the
// year's files the backup does not hold), names `folder` as the year's in
// the year list and the configuration, and removes the working folder.
// Failed, telling what failed, when a file could not be put in place or the
// configuration could not be written (the journal then stays for the next
// start, which tries again).
Outcome FinishRestore(const YearJournal& journal);
// Removes what a restore built, leaving the year as it was. Failed when a
// removal or a folder's flush failed (the journal then stays).
Outcome UndoRestore(const YearJournal& journal);
// Puts back what a rollover replaced in the year's folder and removes what
// it moved there, then its working folder. Before it changes anything it
// writes down in the journal (state "Undo") which files it puts back and
// which it removes, so that, stopped at any step, it runs again from the
// journal to the same end: each step removes evidence a second run could
// not read again from the folders. Failed when the journal could not be
// written (nothing was changed) or the folder not flushed after: the
// journal then stays for the next start.
Outcome UndoRolloverMove(const YearJournal& journal);
// Leaves in a rollover's working folder the mark that every file the move
// replaces is kept aside there and the new files begin to move in: from
// then on, a file the year's folder holds under a moved name and not kept
// aside is the rollover's, wherever else it lies. False when it could not
// be made.
bool MarkRolloverMovingIn(const std::string& work);
// Keeps aside in a rollover's working folder ("<name>.old~") what carries
// the state of the books the move replaces (their journals, and the
// integrity mark unless another year's books share the folder), so that an
// undone rollover gives it back with them; the commit drops it with the
// working folder. Failed (naming the file or folder) when a rename or the
// folders' flush failed.
Outcome KeepBooksStateAside(const YearJournal& journal);
// The name of a new working folder of a year operation in a year's folder:
// `prefix` (".rollover-", ".restore-"), then a tag of this program folder,
// then the process number. The start's tidy takes only working folders
// with this program folder's tag for its own leftovers: another program
// folder's configuration may name the same year folder.
std::string NewWorkFolderName(const char* prefix);
// Removes a working folder and everything in it, through the file-system
// seam, then flushes the folder that held it. False (errno set) when
// anything is still there after, or the removal may not last.
bool RemoveWorkFolder(const std::string& work);
// Removes a folder an operation made when nothing is left in it, and
// flushes the folder that held it. False (errno set) when the removal
// failed for another reason than the folder holding files, or the flush.
bool RemoveFolderIfEmpty(const std::string& folder);
// A backup: its new set, whole in the working folder, replaces the set in
// the backup folder: the old manifest goes first, the files follow, the
// new manifest last. Failed when a step failed (the journal stays).
Outcome FinishBackupMove(const YearJournal& journal);
// A year deletion: removes the year's files listed in `names` from its
// folder, then the folder when nothing else is left in it. Failed when a
// file could not be removed or the folder not synced after (the journal
// stays); the failure's text then names each file, or the folder, with the
// reason, one a line.
Outcome FinishYearDeletion(const YearJournal& journal);

// At start, after the configuration was read: finishes or undoes the
// operation a journal records and says what it did, then tidies what older
// runs left in the program folder and the year folders: "*.part~" copies
// are removed, a "*.old~" file goes back in place when its file is missing
// (else it is removed), the temporary copies of a file written whole
// ("<name>.XXXXXX" beside it) are removed, and this program folder's
// ".rollover-*" and ".restore-*" working folders are removed. Nothing a
// journal still there names is touched, nor another program folder's
// working folder; each folder tidied is flushed, and what could not be
// tidied is told. The operation's folders, and each folder tidied, are held
// (their locks) for the whole act: one another program holds is left
// alone. A journal that cannot be used is offered the way out of
// app/UnusableJournal.h.
void RecoverYearOperations();
