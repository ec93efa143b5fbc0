// Carrying out a restore: the year's books replaced whole by those of its
// working folder; and the record files of a folder a restore left unused.
#include <cerrno>
#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearOperation.h"
#include "store/YearOperationParts.h"

using namespace yearoperation;

namespace yearoperation {

// A restore: the year's books replaced whole by those of the working folder
// (CanBeCarriedOut first).
Outcome FinishRestore(const YearFolder& year, const YearOperation& op, const WorkFolder& work) {
  // The journals and the mark of the books they replace go first, and for
  // good, before a restored file lands where such a journal would write.
  if (const Outcome dropped = year.DropBooksState(); !dropped) return dropped;
  // Nothing an earlier operation left in the folder acts on the restored
  // year later.
  if (const Outcome dropped = DropYearLeftovers(year, op.work); !dropped) return dropped;
  for (const std::string& name : op.names) {
    // One moved before a stop is in place: its rename finds nothing.
    if (!work.MoveOut(name, name) && errno != ENOENT)
      return Outcome::FailedCall("Could not put " + year.Owner().PathOf(name) + " in place");
  }
  // The year's files the set does not hold go, also one that differs from a
  // restored file's name only in case (the store would find either).
  std::vector<std::string> files;
  if (const Look listed = year.RecordFiles(&files); listed.answer != LookAnswer::kFolder)
    return LookFailed(year.Folder(), listed);
  for (const std::string& name : files) {
    bool inSet = false;
    for (const std::string& n : op.names) inSet = inSet || n == name;
    if (!inSet && !year.Owner().Remove(name))
      return Outcome::FailedCall("Could not remove " + year.Owner().PathOf(name));
  }
  // Both folders: where a move between folders is no single step, a file
  // could otherwise come back in the working folder after a cut. The
  // working folder itself goes only after the journal.
  if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  if (!work.Sync()) return Unflushed(work.Path());
  return Outcome();
}

}  // namespace yearoperation

Outcome RemoveYearRecordFiles(const YearFolder& year) {
  // A folder that cannot be looked at may still hold them.
  if (year.Opened().NotThere()) return Outcome();
  std::vector<std::string> files;
  if (const Look listed = year.RecordFiles(&files); listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(LookText(year.Folder(), listed) + "; " + LookMend(listed), listed.error);
  for (const std::string& name : files)
    if (!year.Owner().Remove(name)) return Outcome::FailedCall("Could not remove " + year.Owner().PathOf(name));
  return year.Flush();
}
