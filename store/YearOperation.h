// The one owner of a year operation's changes to a year's folder: a restore,
// a rollover into the year, the conversion wizard's conversion over its
// books, and its deletion.
//
// Such an operation changes the year's files one by one; until the last of
// them is in place, the books there are neither the old ones nor the new
// ones. So, holding the year's folder (its lock, store/YearFolder.h), it
// builds what it brings in a working folder inside the year's folder, then
// (BeginYearOperation) writes its journal, "yearop<V><yy>.jnl", beside the books, synced and
// flushed with the folder before the first file moves (a later state of it
// replaces it whole, through a temporary file); carries out the renames and removals the journal lists; and
// removes the journal, flushed, as its last step. The journal is the one
// record of the operation: whoever opens the year next (any program
// folder's `tornel`, `movrane`, the deletion, the restore, balancing) finds
// it there under the year's lock and finishes or undoes it before anything
// else (FinishOrUndoHalfDoneOperation), whichever program folder wrote it.
// Its names are those of the year's folder, relative to it: a year folder or
// program folder moved or copied since is finished or undone where it now
// lies. Only a journal read whole and found to be the start of the lines
// this version writes, in order, cut before its last line, was never acted
// on (nothing moves before it is on the disk): it is removed.
// One that could not be read, or that this version does not act on (a line
// it does not know, a key twice, a name that is not its operation's, a year
// other than its name's), may have been acted on: it stays, and the year is
// refused with the words that name the restore, which replaces it whole.
//
// The working folder is a real folder directly inside the year's: it is
// opened once, never through a symbolic link, and used relative to itself.
// A restore's is removed only after its journal, so that a journal of a
// restore without its working folder is one copied without it, which
// cannot be finished.
//
// What belongs to the program folder (its configuration listing the year,
// the program files a restore puts in place) is not the journal's: that
// program folder's start follows from what it finds in the year's folder.
//
// The journal is a few text lines ("Key = Value", CR LF): "Operation",
// "State", "Year" (four digits), "Id" (its name), "Work" (the working
// folder's name), "Made Folder" (1: the folder was made by the operation),
// then one "Name" line per file it moves or removes and one "Replaced" line
// per file a rollover's undo puts back, and last "End = 1": a journal
// without its last line, ended, is not whole. It names no folder: in the
// run that begins it the operation acts on the folder it holds, and later
// its journal is carried out where it lies (a copy of the folder holds it
// as it stood, and is made whole by it as the folder would have been). An
// earlier version's "Folder" line, after "Made Folder", is read and its
// value ignored.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"

class HeldYearFolder;
class OwnedFolder;
class YearFolder;

// The operations a journal records and the states they pass through; the
// journal gives each by its name ("Rollover", "Move"), from one table.
enum class YearOperationKind { kRestore, kRollover, kConversion, kDelete };
enum class YearOperationState { kCommit, kMove, kUndo, kPutBack, kDrop, kBuild };

// The name the journal gives it: "Restore", "Commit".
const char* YearOperationKindName(YearOperationKind kind);
const char* YearOperationStateName(YearOperationState state);
// The operation or state the journal's `name` gives (letters as written);
// false when it gives none this version knows.
bool YearOperationKindNamed(const std::string& name, YearOperationKind* kind);
bool YearOperationStateNamed(const std::string& name, YearOperationState* state);

struct YearOperation {
  // A restore: state commit, the restored record files (`names`) move from
  // the working folder into the year's folder, the year's others go.
  // A rollover: state move (the new year's files, `names`, are moving in,
  // those they replace kept aside in the working folder: undone), undo
  // (its undo under way: `names` are taken away, `replaced` put back) or
  // commit (the new year is whole: its working folder goes).
  // A conversion: state put back (the books set aside go back in place)
  // or drop (the converted year is whole: what is set aside goes).
  // A deletion: state build (written before the configuration leaves the
  // year out: nothing is removed yet, and whoever opens the year first
  // undoes it, the journal going) or commit (the year's files, `names`,
  // go, then the folder when nothing is left in it).
  YearOperationKind operation = YearOperationKind::kRestore;
  YearOperationState state = YearOperationState::kCommit;
  std::string year;  // four digits (none read: empty)
  std::string work;  // the working folder's name in the year's folder (none: empty)
  bool madeFolder = false;
  std::vector<std::string> names;
  std::vector<std::string> replaced;
  // The operation's own name, given by the program folder that began it
  // (none: a conversion, or an earlier version's journal). Carried out by
  // another opener, the outcome is kept by that name (below).
  std::string id{};
};

// "yearop<V><yy>.jnl".
std::string YearOperationName(const std::string& yy);
std::string YearOperationPath(const std::string& folder, const std::string& yy);

std::string FormatYearOperation(const YearOperation& op);
// Failed, saying why, when `text` is not a whole journal of a year
// operation whose names all lie in the year's folder.
Outcome ParseYearOperation(const std::string& text, YearOperation* op);
// Whether `text` is the first write of a journal, in place, cut short: the
// start of the lines FormatYearOperation writes, in their order, ended
// before its last line ("End = 1", its line ended), then zeros alone. Any
// other text (a line this version does not write, bytes of another file)
// may have been acted on.
bool YearOperationCutShort(const std::string& text);
// The one rule for what a journal of year `yy` may say, written and read:
// failed, saying why, when it names a year, state, working folder or file
// its operation could not have.
Outcome CheckYearOperation(const YearOperation& op, const std::string& yy);

// Writes the journal of year `yy` in `folder` (in place when none is there,
// else whole over it through a temporary file), syncs it, then flushes the
// folder. Failed (naming the file) when it could not be, and, writing
// nothing, when its reader would refuse it (CheckYearOperation).
Outcome WriteYearOperation(const YearFolder& year, const YearOperation& op);
Outcome WriteYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op);
// What the read of a year's journal found.
enum class JournalFound {
  kNone,        // no journal there
  kWhole,       // a whole journal this version acts on
  kCutShort,    // cut before its last line while first written: never acted on
  kRefused,     // read whole, but not one this version acts on
  kUnreadable,  // the look at it or its read failed (the errno goes with the failure)
};
// Done with an empty operation when there is none; failed, saying why, when
// there is one that cannot be read (with the failed call's errno), is cut
// short, or is refused; `found` (when given) tells which.
Outcome ReadYearOperation(const YearFolder& year, YearOperation* op, JournalFound* found = nullptr);
Outcome ReadYearOperation(const std::string& folder, const std::string& yy, YearOperation* op,
                          JournalFound* found = nullptr);
// Removes the journal and flushes the folder. Done when none is there.
Outcome RemoveYearOperation(const YearFolder& year);
Outcome RemoveYearOperation(const std::string& folder, const std::string& yy);

// Begins operation `op` on year `yy` in `folder`: writes its journal (as
// WriteYearOperation does), then carries out its forward direction.
// A rollover at move: every year's file it replaces is kept aside in its
// working folder ("<name>.old~"), the working folder marked that the moves
// in begin, the replaced books' state (their journals, and the integrity
// mark unless another year's books share the folder) kept aside too and
// dropped from the year's folder, then the new files moved in, both folders
// flushed. A conversion at put back: the year's books set aside
// (store/SetAsideBooks.h). A deletion at build: only its journal. A restore
// at commit: carried out to its end (CarryOutYearOperation). Failed, touching nothing, when its
// reader would refuse the journal, its state is not one an operation
// begins at, or its working folder is not a real folder of the year's own;
// failed (naming the file) when a step failed: the journal then stays,
// and whoever opens the year next finishes or undoes it.
// The year's folder is the one the operation holds (store/YearOperationFolder.h):
// every step is made in it, and the folder above it removes or makes it.
// The forms taking a path open it once for one call (its caller holds the
// year's lock by that path).
Outcome BeginYearOperation(const HeldYearFolder& year, const YearOperation& op);
Outcome BeginYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op);

// Carries out the operation the journal records (held by the caller),
// finishing or undoing it as its state says, and removes the journal last.
// An operation that has a name first leaves the record of its outcome
// (below), synced with the folder, for the program folder that began it,
// whoever carries it out. Each step may be run again after a stop: it
// starts from what the folder holds. Failed (the journal stays) when a step
// failed or what it names is not there.
Outcome CarryOutYearOperation(const HeldYearFolder& year, const YearOperation& op);
Outcome CarryOutYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op);
// Whether `op`, read whole from the journal of `year`, can be carried out
// there: the checks CarryOutYearOperation makes before it touches
// anything (what the journal says is one its reader accepts; its working
// folder a real folder of the year's own, there when the operation moves
// files; a restore's files each in it or already moved into the year's
// folder, none of them a link). Failed, saying why, when not: whoever opens
// the year then refuses it, so no look can tell the books it leaves.
Outcome YearOperationCanBeCarriedOut(const YearFolder& year, const YearOperation& op);

// The record of what became of a named operation whose journal whoever
// opened the year first carried out: "yearop<V><yy>.<id>.done" in the
// year's folder, a few lines ("Id", "Operation", "Year", "Outcome" =
// "Finished" or "Undone", "End = 1"). It is no file of the books: the
// open, the backup, the restore and the tidy pass it by; the program folder
// that began the operation reads it at its start and removes it.
enum class OperationOutcome {
  kNone,           // no record of it there
  kFinished,       // its journal was carried out to its end
  kUndone,         // its journal undid it
  kUnreadable,     // something under its name that cannot be read (a failed open or read, a folder, a link)
  kNotUnderstood,  // read whole, but not the record this version writes of that operation (cut, garbage,
                   // another operation's)
};
std::string YearOperationOutcomeName(const std::string& yy, const std::string& id);
// What the record of operation `id` (a `kind` of year `year`) in `folder`
// says. Only kNone, kFinished and kUndone may be acted on: the other two
// may hide either outcome, and `why` (when given) then gets words naming
// the record and why it says nothing now.
OperationOutcome ReadYearOperationOutcome(const YearFolder& folder, const std::string& id, YearOperationKind kind,
                                          const std::string& year, std::string* why = nullptr);
OperationOutcome ReadYearOperationOutcome(const std::string& folder, const std::string& yy, const std::string& id,
                                          YearOperationKind kind, const std::string& year, std::string* why = nullptr);
// Removes the record and flushes the folder. Done when none is there.
Outcome RemoveYearOperationOutcome(const YearFolder& year, const std::string& id);
// Whether `name` is a record of an operation's outcome, of any year; `id`,
// when given, then gets the operation's name it carries.
bool IsYearOperationOutcomeName(const std::string& name, std::string* id = nullptr);

// The step every opener of year `yy` in `folder` takes first, holding the
// year's lock: an operation's journal found there is finished or undone
// (`told` then gets the words that say which, a deletion's too, though it
// then refuses the year: no open of it follows); one cut short is removed;
// one that could not be read or is refused stays and refuses the year (a
// conversion's at "PutBack" has the run mark of the wizard's stopped run
// removed first, the journal putting the books back from then on); books a
// conversion of an earlier version left set aside are put back or dropped.
// Done when the year's files are whole. Failed with the words that refuse
// the year when they are not: what was stopped, and the one thing to do
// inside the programs that makes the year whole.
Outcome FinishOrUndoHalfDoneOperation(const HeldYearFolder& year, std::string* told = nullptr);
Outcome FinishOrUndoHalfDoneOperation(const std::string& folder, const std::string& yy, std::string* told = nullptr);
// What FinishOrUndoHalfDoneOperation would refuse the year for, told by
// looks and reads alone before anything is settled (nothing changed): a
// journal there that could not be read or that this version does not act
// on, one whose working folder cannot be used, an earlier version's mark
// that only its own program folder settles. Failed with the words the
// settle would refuse the year with; done otherwise (what a settle then
// meets, a failed call, is its own to tell).
Outcome HalfDoneOperationSettles(const YearFolder& year);
// Whether a half-done operation may still be there (a journal, an earlier
// version's mark, books set aside): only looks. Only a folder that is not
// there answers no for certain; one that cannot be looked into or listed,
// or that is no folder, answers yes, so that nothing there is taken for
// free or removed on a look that did not answer.
bool HalfDoneOperationLeft(const YearFolder& year);
bool HalfDoneOperationLeft(const std::string& folder, const std::string& yy);

// Removes the working folder `name` of the open folder `above` and
// everything in it, through the file-system seam, then flushes `above`.
// No symbolic link is followed: a link or file under its name was never an
// operation's and stays. False (errno set) when anything is still there
// after, or the removal may not last.
bool RemoveWorkFolder(const OwnedFolder& above, const std::string& name);
// A file an earlier copy run kept aside beside its name ("<name>.old~", in
// the same open folder `folder`) while it put a new one in its place: it
// goes back under its name when nothing took that name since, and goes only
// when the whole file it was kept for stands in its place (a regular file
// of one name: for a year's record file whole records of its kind, for any
// other file not empty). Anything else under either name (a link, a file
// with a second name, a folder, a pipe, a stub) leaves the kept file where
// it is, noted as left in place with what stands there
// (YearNamesLeftInPlace). Failed (words naming the file, the errno of the
// failed call) when a look could not answer or a rename or removal
// failed: nothing is decided then. `changed`: something was renamed or
// removed, and the caller flushes the folder.
Outcome PutBackKeptAsideFile(const OwnedFolder& folder, const std::string& name, bool* changed);
// Removes the record files of the year in its open folder (a folder the
// year no longer uses: a restore of an older run built it afresh
// elsewhere), then flushes the folder. Done when the folder is not there.
// Failed (naming the file) when a removal or the flush failed.
Outcome RemoveYearRecordFiles(const YearFolder& year);
// Leaves in a rollover's open working folder the mark that every file the
// move replaces is kept aside there and the new files begin to move in:
// from then on, a file the year's folder holds under a moved name and not
// kept aside is the rollover's, wherever else it lies. False when it could
// not be made.
bool MarkRolloverMovingIn(const OwnedFolder& work);
