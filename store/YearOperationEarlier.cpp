// Settling what has no year journal of this version to carry it out: the
// marks earlier versions left beside a half-done operation's books, and the
// books a conversion set aside, put back or dropped.
#include <string>

#include "common/OwnedFolder.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearOperation.h"
#include "store/YearOperationParts.h"

using namespace yearoperation;

namespace yearoperation {

Outcome SettleConversion(const YearFolder& year, const YearOperation& op) {
  // Converted whole: what is set aside goes (the wizard's run mark is its
  // own to remove, once the year is handed over).
  if (op.state == State::kDrop) return DropSetAsideBooks(year);
  // Converted in part: the books go back over it (the wizard's run mark,
  // beside them, is its own while it runs, and a stopped run's goes at the
  // year's open).
  return PutBackSetAsideBooks(year);
}

// The run mark a conversion the wizard stopped part-way left beside the
// books it set aside goes first, before they are put back: the journal,
// on the disk since before anything was set aside, puts them back from
// then on, and the books back are the treasurer's, never what a later run
// of the wizard takes for its own run's.
Outcome DropStoppedRunMark(const YearFolder& year) {
  // Anything but the wizard's own mark under its name stays, named.
  const RemovalDone gone = RemoveOwnFile(year.Owner(), ConversionMarkName(year.YY()));
  if (!gone) return gone.failure;
  if (gone.answer == Removal::kRemoved)
    if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  return Outcome();
}

}  // namespace yearoperation

namespace {

// The words that tell books dropped from where a conversion set them aside.
std::string DroppedText(const std::string& folder, const std::string& dropped) {
  return "A conversion over the books in " + folder + " had finished, and the books it replaced were still set "
         "aside there; they have been removed:" + dropped;
}

}  // namespace

namespace yearoperation {

// The mark an earlier version left beside the books of a half-done
// operation (store/HalfDoneMark.h). A conversion's is settled here, from
// the books set aside; a restore's or a rollover's is its program folder's
// start's, which reads the operation from its own journal. With `settle`
// false only looked at and read: failed as it would refuse the year, and
// nothing changed.
Outcome SettleEarlierMark(const YearFolder& year, SetAsideRecovery* what, std::string* dropped, bool settle) {
  const std::string name = HalfDoneMarkName(year.YY());
  const std::string path = year.Owner().PathOf(name);
  // A folder, a link or a second name under the mark's name is no mark an
  // earlier version wrote (it wrote a file of its own), and would refuse
  // the year at every open: it stays, named as what to move out.
  const Look under = LookAtOwnFile(year.Owner(), name);
  if (under.answer == LookAnswer::kNotItsKind) return settle ? RemoveOwnFile(year.Owner(), name).failure : Outcome();
  HalfDoneMark mark;
  const Outcome read = ReadHalfDoneMark(year.Owner(), year.YY(), &mark);
  const std::string restore = " Or " + kRestoreWords;
  if (!read)
    return Outcome::Failed("The fiscal year in " + year.Folder() + " is not opened: an operation stopped part-way left " +
                           path + ", which cannot be read (" + read.Text() + "), so its books may not be whole. " +
                               Capitalized(kRestoreWords));
  if (mark.operation.empty() || (mark.operation == "Conversion" && !settle)) return Outcome();
  if (mark.operation == "Conversion") {
    if (const Outcome back = RecoverSetAsideBooks(year, what, dropped); !back) return back;
    return RemoveOperationRecord(year.Owner(), name);
  }
  // Only the program folder that wrote an earlier version's mark holds its
  // journal; one that is gone, or whose journal is (its start already ran,
  // or kept it aside as one it could not use), leaves the restore alone to
  // make the year whole. Either way the year is refused: the looks only
  // choose the words.
  const OwnedFolder program = OwnedFolder::Open(mark.programFolder);
  const Look& programFolder = program.Opened();
  const Look journal = program.IsOpen() ? program.LookAt(NameIn(ProgramYearJournalPath(mark.programFolder)),
                                                         LookFor::kFile)
                                        : programFolder;
  const std::string way =
      programFolder.NotThere()
          ? " That program folder is not there any more: " + kRestoreWords
      : journal.NotThere()
          ? " That program folder holds no journal of it any more, so no start of the program finishes or undoes "
            "it: " + kRestoreWords
      : !journal.Known()
          ? " " + Capitalized(LookText(programFolder.Known() ? ProgramYearJournalPath(mark.programFolder)
                                                              : mark.programFolder,
                                       journal)) +
                ": once that is mended (" + LookMend(journal) + "), start the program from " + mark.programFolder +
                " once, which finishes or undoes it." + restore
          : " Start the program from " + mark.programFolder + " once, which finishes or undoes it." + restore;
  return Outcome::Failed("Fiscal year " + mark.year + " in " + year.Folder() + " is not opened: " +
                         (mark.operation == "Restore" ? "a restore" : "a rollover") + " of fiscal year " + mark.year +
                         " made by the program started from the program folder " + mark.programFolder +
                         " was stopped part-way, so its books are not whole." + way);
}

// A year without a journal of its own: an earlier version's mark is
// settled, and books an earlier version's conversion left set aside are put
// back (or, where their own record says so, dropped, which is always told).
Outcome SettleWithoutJournal(const YearFolder& year, std::string* told) {
  const std::string& folder = year.Folder();
  SetAsideRecovery what = SetAsideRecovery::kNone, earlierWhat = SetAsideRecovery::kNone;
  std::string dropped, earlierDropped;
  if (const Outcome earlier = SettleEarlierMark(year, &earlierWhat, &earlierDropped); !earlier) return earlier;
  if (const Outcome back = RecoverSetAsideBooks(year, &what, &dropped); !back)
    return back.As("The fiscal year in " + folder + " is not opened: a conversion over its books was stopped "
                   "part-way, and the books set aside (the files ending in " + kSetAsideSuffix +
                   ") could not be put back or removed (" + back.TextWithReason() +
                   "); nothing was decided from what could not be read. Mend the disk, then open it again");
  std::string text;
  if (what == SetAsideRecovery::kPutBack || earlierWhat == SetAsideRecovery::kPutBack)
    text = "A conversion over the books in " + folder + " was stopped part-way: the books have been put back "
           "as they were";
  for (const std::string* gone : {&earlierDropped, &dropped})
    if (!gone->empty()) text += (text.empty() ? "" : "\n\n") + DroppedText(folder, *gone);
  if (told) *told = text;
  return Outcome();
}

}  // namespace yearoperation
