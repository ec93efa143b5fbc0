// A year operation's working folder and the looks and words every part of
// carrying one out shares (store/YearOperationWork.h).
#include "store/YearOperationWork.h"

#include <cerrno>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "store/OperationRecord.h"

namespace yearoperation {

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

Outcome Unflushed(const std::string& folder) {
  return Outcome::FailedCall("Could not write the folder " + folder + " to the disk");
}

// A look that is neither "not there" nor "there": nothing is done on it,
// and the words say what was looked at and what mends it.
Outcome LookFailed(const std::string& path, const Look& look) {
  return Outcome::Failed(LookText(path, look) + "; nothing was touched: " + LookMend(look),
                         look.answer == LookAnswer::kCannotLook ? look.error : 0);
}


// Removes everything in the open folder `folder`, folders in it too, never
// through a symbolic link (one is removed as the name it is). False (errno
// set) when its listing or a removal failed.
bool EmptyFolder(const OwnedFolder& folder) {
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = folder.List(&entries);
  if (listed.answer != LookAnswer::kFolder) {
    errno = listed.answer == LookAnswer::kCannotLook ? listed.error : ENOENT;
    return false;
  }
  for (const OwnedFolder::Entry& e : entries) {
    if (e.kind == OwnedFolder::EntryKind::kFolder) {
      const OwnedFolder sub = folder.Sub(e.name);
      if (!sub.IsOpen()) {
        if (sub.Opened().NotThere()) continue;
        errno = sub.Opened().answer == LookAnswer::kCannotLook ? sub.Opened().error : ENOTDIR;
        return false;
      }
      if (!EmptyFolder(sub) || (!folder.RemoveFolder(e.name) && errno != ENOENT)) return false;
    } else if (!folder.Remove(e.name)) {
      return false;
    }
  }
  return true;
}

// Removes the folder `name` of `above` once emptied, and flushes `above`.
bool RemoveEmptiedFolder(const OwnedFolder& above, const std::string& name) {
  if (!above.RemoveFolder(name) && errno != ENOENT) return false;
  // Gone for good only once the folder that held it says so (a removal a
  // stop cut short may not have reached the disk yet).
  return above.Sync();
}

Outcome NotThere(const std::string& path) {
  return Outcome::Failed("the journal names " + path + ", which is not there");
}

// The look at the year's own `name`: four answers.
Look LookInYear(const YearFolder& year, const std::string& name) { return year.Owner().LookAt(name, LookFor::kFile); }

// Names, once, what the removals of a carrying-out left in place.
void TellNamesLeftInPlace() {
  const std::string left = YearNamesLeftInPlace();
  if (!left.empty()) DispMessage(left.c_str(), MSG_WARNING);
}

}  // namespace yearoperation

using namespace yearoperation;

bool RemoveWorkFolder(const OwnedFolder& above, const std::string& name) {
  const OwnedFolder folder = above.Sub(name);
  if (!folder.IsOpen()) {
    // Something else under its name (a file, a link) was never the
    // operation's, and nothing is not there to remove.
    const Look& opened = folder.Opened();
    if (opened.answer != LookAnswer::kCannotLook) return true;
    errno = opened.error;
    return false;
  }
  return EmptyFolder(folder) && RemoveEmptiedFolder(above, name);
}
