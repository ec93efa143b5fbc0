// The look at a year's folder before anything reads it: whether an
// operation stopped part-way left something there, and that operation
// finished or undone, or the year refused saying why.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"
#include "store/YearOperationParts.h"
#include "store/YearOperationText.h"

using namespace yearoperation;

namespace {

// Whether anything a half-done operation leaves could lie in the folder:
// its journal, an earlier version's mark, books set aside. Asked at every
// open, one read of the folder's names answers for all of them rather than
// a look at each name they could have. A folder that could not be listed
// (other than one not there) gives its look in `unlisted` (kCannotLook or
// kNotItsKind): it is told as that, never as a journal or books that may
// not be whole.
bool MayHoldHalfDoneOperation(const YearFolder& year, Look* unlisted) {
  *unlisted = Look{};
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = year.Owner().List(&entries);
  if (listed.NotThere()) return false;
  if (listed.answer != LookAnswer::kFolder) {
    *unlisted = listed;
    return false;
  }
  const std::string journal = YearOperationName(year.YY()), mark = HalfDoneMarkName(year.YY());
  const std::size_t suffix = std::strlen(kSetAsideSuffix);
  for (const OwnedFolder::Entry& e : entries) {
    const std::size_t size = e.name.size();
    if (e.name == journal || e.name == mark ||
        (size > suffix && e.name.compare(size - suffix, suffix, kSetAsideSuffix) == 0))
      return true;
  }
  return false;
}

// The words that refuse the year for a journal found there that it does
// not act on: why, and the restore, which replaces the year whole.
Outcome KeptJournal(const std::string& folder, const std::string& path, JournalFound found, const Outcome& read) {
  const std::string& restore = kRestoreWords;
  if (found == JournalFound::kUnreadable)
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: an operation stopped part-way left its "
                               "journal " + path + ", which could not be read (" + read.Text() +
                               "), so its books may not be whole. Mend the disk, or what stands under the "
                               "journal's name, then open the year again; or " +
                               restore,
                           read.Error());
  return Outcome::Failed("The fiscal year in " + folder + " is not opened: an operation stopped part-way left its "
                         "journal " + path + ", which this version of the program does not act on (" + read.Text() +
                         "), so its books may not be whole. " + Capitalized(restore));
}

// FinishOrUndoHalfDoneOperation once the look at the folder's names found
// something a half-done operation may have left.
Outcome FinishOrUndoListed(const HeldYearFolder& held, std::string* told) {
  const YearFolder& year = held.Year();
  const std::string& folder = year.Folder();
  YearOperation op;
  const std::string path = YearOperationPath(folder, year.YY());
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadJournal(year, &op, &found);
  if (found == JournalFound::kCutShort) {
    // Written whole and flushed before the first file moved: a journal cut
    // before its last line was never acted on, and goes.
    if (const Outcome removed = RemoveOperationRecord(year.Owner(), YearOperationName(year.YY())); !removed)
      return removed.As("The fiscal year in " + folder + " is not opened: the journal " + path +
                        ", which is not whole, could not be removed");
    return Outcome();
  }
  if (!read) return KeptJournal(folder, path, found, read);
  if (found == JournalFound::kNone) return SettleWithoutJournal(year, told);
  const std::string what = YearOperationWords(op);
  Outcome done;
  if (op.operation == Operation::kConversion && op.state == State::kPutBack) done = DropStoppedRunMark(year);
  if (done) {
    done = CarryOut(held, op);
    TellNamesLeftInPlace();
  }
  if (!done && ((op.operation == Operation::kRollover && op.state == State::kCommit) ||
                (op.operation == Operation::kRestore &&
                 LookInYear(year, YearOperationName(year.YY())).NotThere()))) {
    // The year's files are whole, its journal done with: only its working
    // folder is left, which the next open (or the program folder that
    // made it) removes.
    if (told)
      *told = Capitalized(what) + " took effect, but its working folder " + JoinPath(folder, op.work) +
              " could not be removed now (" + done.TextWithReason() + "); it is tried again later";
    return Outcome();
  }
  if (!done) {
    // A failed call may pass; what is not there (a file, the working
    // folder) will not come back by itself.
    const std::string& restore = kRestoreWords;
    const std::string again = op.operation == Operation::kDelete
                                  ? " Mend what failed (for example, make room on the disk), then open it again"
                              : done.Error() ? " Mend what failed (for example, make room on the disk), then open it "
                                               "again; or " + restore
                                             : " It cannot be finished or undone: " + restore;
    return Outcome::Failed("Fiscal year " + op.year + " in " + folder + " is not opened: " + what +
                               " was stopped part-way and could not be finished or undone now (" +
                               done.TextWithReason() + ")." + again,
                           done.Error());
  }
  const bool deleted = op.operation == Operation::kDelete && op.state == State::kCommit;
  const bool finished = YearOperationFinishes(op);
  // Carried out where it lies, as its own state says: a copy of the folder
  // taken while it ran holds its journal as it stood then, and is made
  // whole by it as the folder itself would have been.
  std::string text = Capitalized(what) + " was stopped part-way; " +
                     (finished ? "it has been finished" : "it has been undone, and the books are as they were before it");
  if (deleted) {
    // Told where the year is not opened (the start's recovery of every
    // listed year) as well: without it the year's next look finds nothing.
    if (told) *told = text + ". Restore it from a backup to have it again";
    return Outcome::Failed("Fiscal year " + op.year + " in " + folder + " is not opened: " + text +
                           ". Restore it from a backup to have it again");
  }
  if (told) *told = text;
  return Outcome();
}

// The words that refuse a year whose folder's open answered `opened`
// (neither "not there" nor "there").
Outcome FolderRefused(const YearFolder& year, const Look& opened) {
  const std::string& folder = year.Folder();
  if (opened.answer == LookAnswer::kNotItsKind)
    // Reached through a link, the year's books may be another
    // installation's: the program never works on them through one.
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: " + LookText(folder, opened) +
                               ". Nothing of it was read or written. " + LookMendSentence(opened) +
                               ", then open the year again",
                           ELOOP);
  if (!opened.where.empty() && opened.where != folder)
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: " + LookText(folder, opened) + "; " +
                               LookMend(opened) + ", then open it again",
                           opened.error);
  return Outcome::Failed("The fiscal year in " + folder + " is not opened. " + YearFolderUnreadableText(folder, opened.error),
                         opened.error);
}

}  // namespace

Outcome FinishOrUndoHalfDoneOperation(const HeldYearFolder& held, std::string* told) {
  if (told) told->clear();
  const YearFolder& year = held.Year();
  // A folder not there holds nothing half done (the open then says what
  // is missing); one reached through a link, or that cannot be looked at
  // or listed, is refused before anything reads or writes it.
  if (year.Opened().NotThere()) return Outcome();
  if (!year.Owner().IsOpen()) return FolderRefused(year, year.Opened());
  Look unlisted;
  if (!MayHoldHalfDoneOperation(year, &unlisted)) {
    if (unlisted.Known()) return Outcome();
    return FolderRefused(year, unlisted);
  }
  const Outcome whole = FinishOrUndoListed(held, told);
  TellNamesLeftInPlace();
  return whole;
}

Outcome FinishOrUndoHalfDoneOperation(const std::string& folder, const std::string& yy, std::string* told) {
  return FinishOrUndoHalfDoneOperation(HeldYearFolder::Open(folder, yy), told);
}

Outcome HalfDoneOperationSettles(const YearFolder& year) {
  if (year.Opened().NotThere()) return Outcome();
  if (!year.Owner().IsOpen()) return FolderRefused(year, year.Opened());
  Look unlisted;
  if (!MayHoldHalfDoneOperation(year, &unlisted)) return unlisted.Known() ? Outcome() : FolderRefused(year, unlisted);
  YearOperation op;
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadJournal(year, &op, &found);
  if (found == JournalFound::kUnreadable || found == JournalFound::kRefused)
    return KeptJournal(year.Folder(), YearOperationPath(year.Folder(), year.YY()), found, read);
  if (found == JournalFound::kWhole) {
    if (const Outcome can = YearOperationCanBeCarriedOut(year, op); !can)
      return Outcome::Failed("Fiscal year " + op.year + " in " + year.Folder() + " is not opened: " +
                                 YearOperationWords(op) + " was stopped part-way and cannot be finished or undone (" +
                                 can.TextWithReason() + "). " + Capitalized(kRestoreWords),
                             can.Error());
    return Outcome();
  }
  if (found == JournalFound::kNone) {
    SetAsideRecovery what = SetAsideRecovery::kNone;
    std::string dropped;
    return SettleEarlierMark(year, &what, &dropped, false);
  }
  return Outcome();
}

bool HalfDoneOperationLeft(const YearFolder& year) {
  // Only a folder not there holds none. One that cannot be looked at, or
  // is no folder, may hold one, and so may a folder whose names could not
  // all be read (the listing tells): whatever lies there is kept as it is.
  if (year.Opened().NotThere()) return false;
  if (!year.Owner().IsOpen()) return true;
  Look unlisted;
  return MayHoldHalfDoneOperation(year, &unlisted) || !unlisted.Known();
}

bool HalfDoneOperationLeft(const std::string& folder, const std::string& yy) {
  return HalfDoneOperationLeft(YearFolder(folder, yy));
}
