// Carrying out a year operation: its beginning (the journal's first state
// written, then its forward direction) and its carrying out from whatever
// state its journal says, each kind by its own part.
#include "store/YearOperation.h"

#include <cerrno>
#include <string>

#include "common/OwnedFolder.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperationFolder.h"
#include "store/YearOperationParts.h"
#include "store/YearOperationText.h"

using namespace yearoperation;

namespace {

// Failed, naming the file, when a file the operation would move into the
// year's folder is a symbolic link; nothing is touched then.
Outcome NoLinkMovedIn(const YearOperation& op, const WorkFolder& work) {
  for (const std::string& name : op.names)
    if (work.HoldsLink(name))
      return Outcome::Failed(JoinPath(work.Path(), name) + " is a symbolic link or a hard link (the same file as "
                             "another one), never moved in as a year's file; nothing was touched");
  return Outcome();
}

// What carrying out `op` in `year` needs before it touches anything: what
// the journal says is one its reader accepts, and its working folder, a
// real folder of the year's own, is there when it moves files. A restore
// also needs every restored file still in the working folder or, moved
// before a stop, in the year's (one in neither cannot be brought back),
// none of them a link. Failed, saying why, when a look finds otherwise or
// cannot tell.
Outcome CanBeCarriedOut(const YearFolder& year, const YearOperation& op, const WorkFolder& work) {
  if (const Outcome whole = CheckYearOperation(op, year.YY()); !whole) return whole;
  const bool moving =
      op.operation == Operation::kRestore || (op.operation == Operation::kRollover && op.state == State::kMove);
  if (const Outcome usable = work.Usable(moving); !usable) return usable;
  if (op.operation != Operation::kRestore) return Outcome();
  for (const std::string& name : op.names) {
    const Look waiting = work.LookAt(name);
    if (waiting.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), name), waiting);
    if (!waiting.NotThere()) continue;
    const Look moved = LookInYear(year, name);
    if (moved.NotThere()) return NotThere(JoinPath(work.Path(), name));
    if (moved.answer == LookAnswer::kCannotLook) return LookFailed(year.Owner().PathOf(name), moved);
  }
  return NoLinkMovedIn(op, work);
}

}  // namespace

namespace {

Outcome Begin(const HeldYearFolder& held, const YearOperation& op);

// A year's folder that is not open (not there, reached through a link,
// or that cannot be looked at): an operation begun or carried out there
// touches nothing.
Outcome NotOpen(const YearFolder& year) {
  const Look& opened = year.Opened();
  if (opened.NotThere()) return Outcome::Failed("the folder " + year.Folder() + " is not there", ENOENT);
  return LookFailed(year.Folder(), opened);
}

}  // namespace

// Whatever their removals left in place is named once they are through,
// done or not.
Outcome BeginYearOperation(const HeldYearFolder& held, const YearOperation& op) {
  const Outcome begun = held.IsOpen() ? Begin(held, op) : NotOpen(held.Year());
  TellNamesLeftInPlace();
  return begun;
}

Outcome BeginYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  return BeginYearOperation(HeldYearFolder::Open(folder, yy), op);
}

Outcome CarryOutYearOperation(const HeldYearFolder& held, const YearOperation& op) {
  const Outcome done = held.IsOpen() ? CarryOut(held, op) : NotOpen(held.Year());
  TellNamesLeftInPlace();
  return done;
}

Outcome CarryOutYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  return CarryOutYearOperation(HeldYearFolder::Open(folder, yy), op);
}

Outcome YearOperationCanBeCarriedOut(const YearFolder& year, const YearOperation& op) {
  return CanBeCarriedOut(year, op, WorkFolder(year, op.work));
}

namespace {

Outcome Begin(const HeldYearFolder& held, const YearOperation& op) {
  const YearFolder& year = held.Year();
  const std::string refused = "The journal " + YearOperationPath(year.Folder(), year.YY()) + " was not written: ";
  if (const Outcome whole = CheckYearOperation(op, year.YY()); !whole) return Outcome::Failed(refused + whole.Text());
  // Each operation begins at one state; the later ones follow from it.
  const State first = op.operation == Operation::kRollover     ? State::kMove
                      : op.operation == Operation::kConversion ? State::kPutBack
                      : op.operation == Operation::kDelete     ? State::kBuild
                                                               : State::kCommit;
  if (op.state != first)
    return Outcome::Failed(refused + YearOperationWords(op) + " does not begin at \"" + YearOperationStateName(op.state) + "\"");
  // Its working folder, opened once before anything is written: one that
  // is not a real folder of the year's own has nothing moved through it.
  const WorkFolder work(year, op.work);
  if (YearOperationWorksAside(op.operation))
    if (const Outcome usable = work.Usable(true); !usable)
      return usable.As(Capitalized(YearOperationWords(op)) + " was not begun: " + usable.Text());
  if (const Outcome plain = NoLinkMovedIn(op, work); !plain)
    return Outcome::Failed(Capitalized(YearOperationWords(op)) + " was not begun: " + plain.Text());
  // A conversion sets aside only into names nothing stands under, and
  // only from a folder whose names it could read: its journal would put
  // back whatever lies set aside.
  if (op.operation == Operation::kConversion)
    if (const Look aside = HoldsSetAsideBooks(year); !aside.NotThere())
      return Outcome::Failed(Capitalized(YearOperationWords(op)) + " was not begun: " +
                                 (aside.There() ? "books set aside by an earlier conversion are still in " +
                                                      year.Folder() + " (the files ending in " + kSetAsideSuffix + ")"
                                                : LookText(year.Folder(), aside) + "; " + LookMend(aside)),
                             aside.answer == LookAnswer::kCannotLook ? aside.error : EEXIST);
  if (const Outcome written = WriteJournal(year, op); !written) return written;
  switch (op.operation) {
    case Operation::kRollover: return MoveRolloverIn(year, op, work);
    case Operation::kConversion: return SetAsideBooks(year);
    // Nothing of the year goes before the configuration leaves it out;
    // then the journal's "Commit" has its files removed.
    case Operation::kDelete: return Outcome();
    case Operation::kRestore: break;
  }
  return CarryOut(held, op);
}

}  // namespace

namespace yearoperation {

Outcome CarryOut(const HeldYearFolder& held, const YearOperation& op) {
  const YearFolder& year = held.Year();
  const Operation what = op.operation;
  const State state = op.state;
  // What the reader accepts, and only that, is acted on, whoever gives it;
  // the working folder, opened once, as it needs it, or nothing is touched.
  const WorkFolder work(year, op.work);
  if (const Outcome can = CanBeCarriedOut(year, op, work); !can) return can;
  Outcome done;
  switch (what) {
    case Operation::kRestore: done = FinishRestore(year, op, work); break;
    case Operation::kRollover:
      if (state != State::kCommit) done = UndoRollover(year, op, work);
      else if (!work.Remove()) done = Outcome::FailedCall("Could not remove " + work.Path());
      break;
    case Operation::kConversion: done = SettleConversion(year, op); break;
    case Operation::kDelete:
      if (state == State::kCommit) done = FinishDeletion(year, op);
      break;
  }
  if (!done) return done;
  // A mark an earlier version left for the same operation goes with it;
  // one of another operation (or one that does not read) stays for its own.
  if (what != Operation::kConversion) {
    const std::string markName = HalfDoneMarkName(year.YY());
    const Look mark = LookInYear(year, markName);
    if (mark.answer == LookAnswer::kCannotLook) return LookFailed(year.Owner().PathOf(markName), mark);
    HalfDoneMark earlier;
    if (!mark.NotThere() && ReadHalfDoneMark(year.Owner(), year.YY(), &earlier) &&
        earlier.operation == YearOperationKindName(what) && earlier.year == op.year)
      if (const Outcome removed = RemoveOperationRecord(year.Owner(), markName); !removed) return removed;
  }
  // What became of it is on the disk before the journal that said it goes.
  if (!op.id.empty())
    if (const Outcome kept = KeepOutcome(year, op); !kept) return kept;
  if (const Outcome removed = RemoveJournalTemporaries(year); !removed) return removed;
  if (const Outcome removed = RemoveOperationRecord(year.Owner(), YearOperationName(year.YY())); !removed)
    return removed;
  // A restore's working folder goes once the journal that needs it has.
  if (what == Operation::kRestore && !work.Remove()) return Outcome::FailedCall("Could not remove " + work.Path());
  // A folder the operation made goes again when its undo left it empty,
  // and so does a deleted year's.
  const bool undone = what == Operation::kRollover && state != State::kCommit;
  const bool deleted = what == Operation::kDelete && state == State::kCommit;
  if (((undone && op.madeFolder) || deleted) && !held.RemoveIfEmpty())
    return Outcome::FailedCall("Could not remove the folder " + year.Folder());
  return Outcome();
}

}  // namespace yearoperation
