// Carrying out a year's deletion: its books' state, what stopped
// operations left, and its record files removed.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearOperation.h"
#include "store/YearOperationParts.h"

using namespace yearoperation;

namespace yearoperation {

Outcome FinishDeletion(const YearFolder& year, const YearOperation& op) {
  // Each file left, and its reason, on a line of its own.
  std::string left;
  int firstError = 0;
  const auto keep = [&](const std::string& what) {
    if (!firstError) firstError = errno;
    left += (left.empty() ? "" : "\n") + what + " (" + std::strerror(errno) + ")";
  };
  // The journals and the mark of the year's books go before its record
  // files: left behind, they would be written into a year made there later.
  // So do what stopped operations left there.
  Outcome dropped = year.DropBooksState();
  if (dropped) dropped = DropYearLeftovers(year, std::string());
  if (!dropped) {
    errno = dropped.Error();
    keep(dropped.Text());
    return Outcome::Failed(left, firstError);
  }
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.Owner().List(&entries); listed.answer != LookAnswer::kFolder)
    return LookFailed(year.Folder(), listed);
  for (const std::string& name : op.names) {
    const std::string under = YearFolder::NameAsListed(entries, name);
    if (!year.Owner().Remove(under)) keep(year.Owner().PathOf(under));
  }
  // The records of other operations' outcomes stay: each is its program
  // folder's to read and remove, which then learns that its operation took
  // effect (or not) before the year went. (The folder stays until the last
  // goes.)
  if (left.empty() && !year.Owner().Sync()) keep("the folder " + year.Folder());
  if (!left.empty()) return Outcome::Failed(left, firstError);
  return Outcome();
}

}  // namespace yearoperation
