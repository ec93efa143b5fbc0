// The program folder's journal of a year operation (a backup, a restore, a
// rollover, a year deletion): a small text file of the program folder,
// written atomically before the operation changes anything and removed when
// it is over. It holds what is the program folder's own: a backup's move
// into the backup folder, the program files a restore puts in place, the
// configuration that lists a restored year, makes a rolled-over year
// current or leaves a deleted year out. The next start reads it and
// finishes or undoes that part, following what it finds in the year's
// folder.
//
// The year's files themselves are changed through the year's own journal
// (store/YearOperation.h), which lies beside the books and which whoever
// opens the year finishes or undoes, whichever program folder wrote it: a
// restore's is written (state "Commit") once the year is whole in its
// working folder, just before this journal's "Commit"; a rollover's
// ("Move") before its first file moves, turned to "Commit" just before the
// configuration write that makes the new year current; a deletion's after
// the configuration write that leaves the year out. Journals an earlier
// version left here, with the whole operation in them, are still finished
// or undone at the start.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

// A new name for a year operation: random letters and digits, told from
// any other operation's, in any program folder.
std::string NewOperationId();

// The operation a program folder's journal records (kNone: no journal, no
// operation under way), and the state it is in. Each is written as its one
// word ("Restore", "Commit"), which the journal's reader takes letter for
// letter: a word it does not know is not one of its journals.
enum class JournalOperation { kNone, kRestore, kRollover, kBackup, kDelete };
// "Build": nothing live changed yet, undone at start. A restore's
// "Commit": finished at start. A rollover's "Move": its files are being
// moved into the year's folder; finished when the configuration already
// makes the new year current, else undone. A rollover's "Undo": its move
// is being undone, `names` and `replaced` telling what to take away and
// what to put back. A rollover's or a deletion's "Undone": its year's
// part was undone; only the journal is left to remove. "Finished": settled,
// only the record of its outcome and the journal left to remove.
enum class JournalState { kBuild, kCommit, kMove, kUndo, kUndone, kFinished };
// The journal's word for each ("" for kNone).
const char* JournalOperationWord(JournalOperation operation);
const char* JournalStateWord(JournalState state);
// The operation or state `word` gives, letter for letter; false when it
// gives none (kNone is never read: an empty word is not an operation).
bool JournalOperationNamed(const std::string& word, JournalOperation* operation);
bool JournalStateNamed(const std::string& word, JournalState* state);
// The operation, for a message, before its year: "restore of", "rollover
// into", "backup of", "deletion of".
const char* JournalOperationWords(JournalOperation operation);

struct YearJournal {
  // The operation's own name, the same in every state of its journal (an
  // earlier version's journal has none). The journal is written with it
  // first and "End = 1" last: one without either line whole is not one
  // this version wrote whole.
  std::string id = NewOperationId();
  JournalOperation operation = JournalOperation::kNone;
  JournalState state = JournalState::kBuild;
  std::string year;       // the year made, four digits
  std::string folder;     // the year's folder once the operation is over (a backup's: the backup folder)
  std::string oldFolder;  // restore: the folder the year had (empty for a new year)
  std::string work;       // its working folder inside `folder` (a restore of older runs: none)
  bool madeFolder = false;             // `folder` was made by it
  std::vector<std::string> names;      // backup: the files moved into `folder`; restore, deletion: the
                                       // year's files it brings in or removes (an earlier version's
                                       // rollover: those it moved in; its undo: those it brought where
                                       // nothing was)
  std::vector<std::string> replaced;   // a rollover's undo: the year's files kept aside in `work`
  std::vector<std::string> placed;     // restore: program files whose "<path>.part~" goes into place
  // A deletion over a year's journal it could not act on, which it keeps
  // until the deletion takes effect (it then writes its own "Commit" over
  // it); `names` are then the files that commit removes.
  bool overKept = false;
  // A restore from just before it writes the year's journal of its commit:
  // from then on that journal may be on the disk, and whoever opens the
  // year first may have carried it out, so a year's folder holding neither
  // it nor the record of its outcome is not known to be as before.
  bool yearPart = false;
  // A deletion that only takes the year off the list: its folder was not
  // there, or reached through a link, when it began, and is never looked
  // at or touched by it (nor by its recovery) again.
  bool listOnly = false;
  // At "Finished" (settled, only its record and this journal left to
  // remove): the treasurer was told so in the run that settled it, which
  // kept this journal only while the year's journal of it was still there.
  bool told = false;
  // Only in an earlier version's journal (no name): the device and inode
  // of the year's accounts file its rollover or restore brought in, the
  // one sign it had that the operation took effect there. This version
  // never writes it: a named operation is told by the record of its
  // outcome alone.
  std::string books;
  // A journal kept aside to wait for its year's journal (app/ParkedYearJournals.h):
  // the current year when it was kept aside. A rollover found taken effect
  // later makes its year current only while that year is still the
  // current one: the treasurer may have moved on meanwhile.
  std::string current;
  // A journal kept aside: the folder the list gave its year when it was
  // first kept aside (empty: the year was not listed). An entry that
  // differs now was made since, by a newer operation on the year, and the
  // journal's settling never changes it.
  std::string listed;
  // A journal kept aside: its place in the order the journals were kept
  // aside (1, 2, ...; 0 in one kept aside before the order was written),
  // which is the order their operations ran in, each begun only once the
  // one before was settled or kept aside. They are settled in that order,
  // so that the later operation's outcome stands.
  unsigned long keptOrder = 0;
  // A journal kept aside: an operation on its year (a restore, a rollover
  // into it, its deletion) began since, whatever the list's entry now says.
  // Its settling then never changes that entry nor the current year: the
  // treasurer's later decision stands.
  bool overtaken = false;
  // The program folder the journal was written in (an earlier journal has
  // none). One read in another program folder (the folder copied or moved
  // while the operation waited) has every folder recorded under its old
  // place taken under the one it lies in now, as the configuration's year
  // folders are: the start of a copy acts on the copy's own folders, never
  // on the original's.
  std::string programFolder;
};

// The folders a year operation works on, each opened once and handed to
// every one of its steps, from its first look to its last change: the
// program folder (its journal, the program files a restore puts in place),
// the year's folder held (store/YearOperationFolder.h: locked on the very
// descriptor opened, with the folder above it that makes or removes it),
// its working folder inside the year's folder, and, for a restore of an
// older run that built the year in a folder of its own, the folder the
// year had. None of them is reached again by its path.
struct OperationFolders {
  OwnedFolder program;
  HeldYearFolder year;
  OwnedFolder work;
  HeldYearFolder old;
};
// The folders of the journal's operation, each opened once (the working
// folder relative to the year's), the year's folders held for this
// program. Failed when another copy of the program holds one
// (YearFolderInUseText's words, naming it) or one that is open could not
// be locked; a folder that is not there, or cannot be looked at, holds
// nothing and is left to the steps' looks, which tell it. A backup's
// journal names no year's folder: only the program folder is opened.
Outcome HoldJournalFolders(const YearJournal& j, OperationFolders* folders);

// Removes a backup's working folder (`work`, inside the backup folder the
// treasurer picked, whose links are followed as the treasurer sees it).
// True when it is gone, or the backup folder is not there.
bool RemoveBackupWorkFolder(const YearJournal& j);

std::string YearJournalPath(const char* programFolder);
// Done when no year operation waits in the program folder's journal;
// failed, with words saying that `refused` ("The backup of fiscal year
// 2008") was not done and which stopped operation waits for the next
// start, when one does. Asked by each operation before it begins.
Outcome WaitingYearOperation(const char* programFolder, const std::string& refused);
// Asked by each operation before it begins, in place of
// WaitingYearOperation: an operation stopped part-way that waits in the
// program folder's journal is finished or undone first, as the next start
// would, and told. When that fails but the year's folder carries the rest
// (the year's journal of it, which whoever opens the year there acts on),
// the program folder's own part is settled, its journal goes, and the
// treasurer is told where the rest lies: nothing the year's folder keeps
// holds back another operation. When only its year's folder or journal
// cannot be read yet, its journal is kept aside (app/ParkedYearJournals.h)
// and told; then each journal kept aside whose year can be read now is
// settled the same way. Failed, with words saying that `refused`
// was not done, why and what to do, when it still waits: it cannot be
// read or used (the start offers the way out), it is of the loaded year's
// folder or a rollover that took effect (the start settles it), another
// copy of the program holds its folder, or its own part failed.
Outcome SettleWaitingYearOperation(const std::string& refused);
// Writes the journal whole (through a temporary file). Refused when the
// journal of another operation waits there (or one that cannot be read):
// it is never written over.
// An operation writes, reads and removes it through the program folder it
// holds (`program`); the reader's form taking a path opens that folder
// once.
Outcome WriteYearJournal(const OwnedFolder& program, const YearJournal& journal);
// Done with an empty journal (no operation) when there is none; failed,
// saying why, when there is one that cannot be read.
// Read from `programFolder`: its folders taken where that program folder
// lies now (TakeJournalWhereItLies).
// Whether the program folder `program` waits to read the record of the
// outcome of operation `id` (store/YearOperation.h) that an opener of its
// year keeps: its journal names that operation, or one kept aside does
// (app/ParkedYearJournals.h, one set aside for good too). One that cannot
// be read, and a folder that cannot be listed, may: they wait as well. No
// other program folder is known here: a record kept for none of them is
// kept for nobody.
bool OutcomeAwaitedBy(const OwnedFolder& program, const std::string& id);
Outcome ReadYearJournal(const OwnedFolder& program, YearJournal* journal);
Outcome ReadYearJournal(const char* programFolder, YearJournal* journal);
Outcome ParseYearJournal(const std::string& text, YearJournal* journal);
// The folders of a journal read in `programFolder` that it recorded under
// the program folder it was written in, taken under `programFolder`
// instead (TakenUnder); folders elsewhere stay as recorded. Its program
// folder is `programFolder` from then on.
void TakeJournalWhereItLies(YearJournal* journal, const char* programFolder);
// Failed when the removal, or the program folder's sync after it, failed.
Outcome RemoveYearJournal(const OwnedFolder& program);

// The year's part of the journal's operation lies in the year's own folder
// (store/YearOperation.h), where whoever opens the year finishes or undoes
// it; this journal keeps only what is the program folder's (its
// configuration, the program files a restore puts in place), which its
// start follows from what it finds there.
// Writes the year's journal of the operation (a restore's commit, a
// rollover's commit as `state` says) before the first of the year's files
// moves; a later state keeps what the year's journal of it already names.
// Failed (naming the file) when it could not be.
Outcome MarkYearHalfDone(const YearJournal& journal, const OperationFolders& folders, YearOperationState state);
// Writes the year's journal of the operation at `state` and carries out its
// forward direction (BeginYearOperation): a rollover's move of its new
// files into the year's folder (`names`: those it moves in, which only the
// year's journal keeps), a restore's or a deletion's commit.
Outcome BeginYearPart(const YearJournal& journal, const OperationFolders& folders, YearOperationState state,
                      const std::vector<std::string>& names = {});
// What the year's folder holds of the journal's operation: the program
// folder acts on the year's part only from what the year's journal says,
// never from a journal it cannot read.
enum class YearPart {
  kNone,     // no year's journal there (or one cut short, never acted on), or no folder
  kOwn,      // the year's journal of this very operation, in `op`
  kOther,    // the year's journal of another operation
  kUnknown,  // a year's journal that cannot be read or is not one this version acts on
  // No journal of it, but the record of its outcome, which whoever opened
  // the year first kept when it carried that journal out:
  kFinished,  // finished there
  kUndone,    // undone there
};
// Reads the year's journal of the journal's operation, then the record of
// its outcome by its name. A journal without a name (an earlier version's)
// is told by its kind, year and working folder. For kUnknown, `why`
// (when given) gets the words that say which journal and why, and that the
// year's part waits until it can be read.
YearPart ReadOwnYearOperation(const YearJournal& journal, const HeldYearFolder& year, YearOperation* op,
                              Outcome* why = nullptr);
// An earlier version's journal (no name): whether the year's folder holds
// the accounts file the operation brought in, which then took effect
// there, whoever carried its year's journal out. There (kFile): it lies
// there; not there: neither the folder nor that file is (always for a
// journal with a name, told by the record of its outcome alone: never by a
// file's identity, which a copy of the folder changes and a new file may
// take again); the folder's or the file's look that failed, or found what
// the program never makes there, as it answered: what became of it is not
// known, and nothing is done from it. `looked` (when given) gets the path
// of the look answered, for the words.
Look BooksBroughtIn(const YearJournal& journal, const HeldYearFolder& year, std::string* looked = nullptr);
// Whether the year's folder holds nothing of the named operation any more:
// neither its journal nor the record of its outcome (the folder was copied
// without them, replaced or restored since). What became of it there is
// then not known, and is told so.
bool OutcomeNotKnown(const YearJournal& journal, const HeldYearFolder& year, YearPart part);
// Once the program folder's part is settled: the record of the operation's
// outcome removed (and a folder the operation leaves, when nothing is left
// in it), then the program folder's journal. What became of it reaches
// that journal first ("Undone", or "Finished": only the removals are
// left), so that a start that comes between never guesses. `undone`: the
// year's part was undone. Failed (nothing removed) when the record there
// cannot be read or is not understood; failed when a removal failed.
Outcome ForgetYearOperation(const YearJournal& journal, const OperationFolders& folders, bool undone = false);
// The end of an operation done in this run (a backup, a restore, a
// rollover): its working folder (with `removeWork`: the one the folders
// hold), the record of its outcome and the journal go. When a step fails, the journal then says
// "Finished" with "Told" (when it can be written), so that the next start
// only removes what is left and never tells the operation as stopped
// part-way; failed, with words saying what is left and that no other year
// operation runs until the next start removes it, to be told at once.
Outcome ForgetFinishedYearOperation(const YearJournal& journal, const OperationFolders& folders,
                                    bool removeWork = false);
// A restore or a deletion of `year` in `folder`, run while the journal of
// an earlier operation on that very year waits (its finish failed: a file
// it still had to move lost): the new operation replaces or removes the
// year whole, so it takes that journal's place. The program folder's part
// of the waiting operation is settled (a committed restore's program files
// put in place, an uncommitted one's copies removed) and its journal
// removed; what it left in the year's folder goes with the new operation's
// commit, under the year's lock. Done when no journal waits (or it was
// taken over); failed, with WaitingYearOperation's words, when one of
// another year or folder waits, or the settling failed. WaitsForThisYear
// only looks whether the waiting journal is one it takes over. Journals
// kept aside of that year, in any folder, are taken over the same way:
// their configuration's part is never applied over the new operation's.
bool WaitsForThisYear(const std::string& year, const std::string& folder);
Outcome TakeOverWaitingYearOperation(const std::string& year, const std::string& folder, const std::string& refused);
// A rollover taken effect: its year's journal is carried out to the end (its
// working folder goes, then the journal). A folder not there holds none.
Outcome UnmarkYearHalfDone(const YearJournal& journal, const OperationFolders& folders);

// Finishing and undoing, also used by the operations themselves.
// A restore: puts the program files in place, moves the restored record
// files from its working folder into the year's folder (removing the
// year's files the backup does not hold), names `folder` as the year's in
// the year list and the configuration, and removes the working folder.
// Failed, telling what failed, when a file could not be put in place or the
// configuration could not be written (the journal then stays for the next
// start, which tries again).
Outcome FinishRestore(const YearJournal& journal, const OperationFolders& folders);
// Removes what a restore built, leaving the year as it was (the year's
// journal first: nothing of the year moved yet). Failed when a removal or a
// folder's flush failed (the journal then stays).
Outcome UndoRestore(const YearJournal& journal, const OperationFolders& folders);
// Puts back what a rollover replaced in the year's folder and removes what
// it moved there, then its working folder, through the year's journal
// (store/YearOperation.h). Before it changes anything it writes down in
// that journal (state "Undo") which files it puts back and
// which it removes, so that, stopped at any step, it runs again from the
// journal to the same end: each step removes evidence a second run could
// not read again from the folders. Failed when the journal could not be
// written (nothing was changed) or the folder not flushed after: the
// journal then stays for the next start.
Outcome UndoRolloverMove(const YearJournal& journal, const OperationFolders& folders);
// The name of a new working folder of a year operation in a year's folder:
// `prefix` (".rollover-", ".restore-"), then a tag of this program folder,
// then the operation's name `id`. The start's tidy takes only working
// folders with this program folder's tag for its own leftovers (another
// program folder's configuration may name the same year folder), and of
// those keeps each whose operation a journal, a journal kept aside or the
// record of an outcome still names.
std::string NewWorkFolderName(const char* prefix, const std::string& id);
// The operation's name a working folder's name carries ("" for one of an
// earlier version, named by the process that made it).
std::string WorkFolderOperationId(const std::string& name);
// A backup: its new set, whole in the working folder, replaces the set in
// the backup folder: the old manifest goes first, the files follow, the
// new manifest last. Failed when a step failed (the journal stays).
Outcome FinishBackupMove(const YearJournal& journal);
// The same in the backup folder the backup opened (as picked).
Outcome FinishBackupMove(const YearJournal& journal, const OwnedFolder& backup);
// A year deletion: removes the year's files listed in `names` from its
// folder, then the folder when nothing else is left in it. Failed when a
// file could not be removed or the folder not synced after (the journal
// stays); the failure's text then names each file, or the folder, with the
// reason, one a line. Before its commit beside the books and after it (each
// a write that waits for the disk), it looks whether the year's folder held
// is still the one its path leads to: moved or replaced since, nothing of
// the year goes, what it wrote beside the books there goes again (but a
// commit over a journal it kept), and it fails with `folder` kMoved; a
// look that failed removes and undoes nothing (the journals stay for the
// next try) and fails with `folder` kCannotLook.
Outcome FinishYearDeletion(const YearJournal& journal, const OperationFolders& folders,
                           LeadAnswer* folder = nullptr);

// At start, after the configuration was read: finishes or undoes the
// operation a journal records and says what it did (keeping it aside when
// only its year cannot be read yet), then each journal kept aside whose
// year can be read now, then tidies what older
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
