#include "store/YearOperationFolder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/FileUtil.h"
#include "common/StopPoint.h"

HeldYearFolder::HeldYearFolder() = default;
HeldYearFolder::~HeldYearFolder() = default;
HeldYearFolder::HeldYearFolder(HeldYearFolder&&) noexcept = default;
HeldYearFolder& HeldYearFolder::operator=(HeldYearFolder&&) noexcept = default;

HeldYearFolder HeldYearFolder::Open(const std::string& folderText, const std::string& yy) {
  HeldYearFolder held;
  const std::string folder = NormalizePath(folderText);
  const std::string name = NameIn(folder);
  held.above_ = OwnedFolder::Open(FolderHolding(folder));
  // The year's folder relative to the one above, when that one opened; else
  // opened as it stands, so that its look answers as every open's does.
  const bool plain = !name.empty() && name != "." && name != ".." && folder != "/";
  held.year_.emplace(plain && held.above_.IsOpen() ? held.above_.Sub(name) : OwnedFolder::Open(folder), yy);
  return held;
}

HeldYearFolder HeldYearFolder::Lent(const OwnedFolder& held, const std::string& yy) {
  HeldYearFolder lent;
  lent.year_.emplace(&held, yy);
  return lent;
}

const YearFolder& HeldYearFolder::Year() const {
  // An empty holder answers for no folder at all.
  static const YearFolder none{OwnedFolder(), std::string()};
  return year_ ? *year_ : none;
}

const std::string& HeldYearFolder::Folder() const { return Year().Folder(); }
const std::string& HeldYearFolder::YY() const { return Year().YY(); }

Outcome HeldYearFolder::Hold() {
  if (hold_) return Outcome();
  if (!Exists() || Opened().NotThere()) return Outcome();
  auto hold = std::make_unique<YearFolderHold>();
  if (const Outcome taken = hold->TakeOn(Owner()); !taken) {
    if (!Owner().IsOpen())
      return Outcome::Failed(LookText(Folder(), Opened()) + "; " + LookMend(Opened()),
                             Opened().answer == LookAnswer::kCannotLook ? Opened().error : 0);
    return taken;
  }
  hold_ = std::move(hold);
  return Outcome();
}

Outcome HeldYearFolder::Make(bool withAbove) {
  const std::string folder = Folder(), yy = YY();
  const std::string name = NameIn(folder);
  // The folders missing above it first, each flushed into the one above.
  if (withAbove && !above_.IsOpen() && above_.Opened().NotThere()) above_ = MakeFolders(FolderHolding(folder), false);
  if (!above_.IsOpen()) {
    const Look& opened = above_.Opened();
    errno = opened.answer == LookAnswer::kCannotLook ? opened.error : opened.NotThere() ? ENOENT : ENOTDIR;
    return Outcome::FailedCall("Could not make the folder " + folder);
  }
  if (!above_.MakeFolder(name) || !above_.Sync())
    return Outcome::FailedCall("Could not make the folder " + folder);
  year_.emplace(above_.Sub(name), yy);
  if (!year_->Owner().IsOpen()) {
    errno = Opened().answer == LookAnswer::kCannotLook ? Opened().error : ENOENT;
    return Outcome::FailedCall("Could not open the folder " + folder + " just made");
  }
  return Hold();
}

bool HeldYearFolder::RemoveIfEmpty() const {
  // Through the folder above, by its name there: a folder made after the
  // first look (not there then) goes as well.
  if (!Exists() || (!above_.IsOpen() && above_.Opened().NotThere())) return true;
  const std::string name = NameIn(Folder());
  if (!above_.RemoveFolder(name)) return errno == ENOTEMPTY || errno == EEXIST || errno == ENOENT;
  return above_.Sync();
}

std::string YearFolderMovedText(const std::string& refused, const std::string& folder) {
  return refused + " was not finished here: the fiscal year folder " + folder +
         " was moved, replaced or removed while it ran, so nothing more of it is done under that name. What it "
         "had done is in the folder it worked on, wherever that lies now (its journal beside the books, which "
         "the program acts on when it opens them there)";
}

namespace {

// How the posting's look words a failed look at a year's folder: a
// folder's permissions in the way are named as a folder that cannot be
// read; any other error is the look's own, and says nothing of the folder.
YearFolderReach ReachOf(const FolderLead& look) {
  const int error = look.look.error;
  return error == EACCES || error == EPERM ? YearFolderReach::kUnreadable : YearFolderReach::kLookFailed;
}

}  // namespace

std::string YearFolderNotLookedAtText(const std::string& lead, const std::string& folder, const FolderLead& look) {
  std::string text = YearFolderReachText(lead, folder, ReachOf(look), look.look);
  // Without a lead, the words start where the lead's would end.
  if (lead.empty()) text.erase(0, text.find_first_not_of(":. "));
  return text;
}

std::string YearFolderNotLookedAt(const std::string& folder, const FolderLead& look) {
  if (ReachOf(look) == YearFolderReach::kUnreadable) return LookText(folder, look.look);
  return "its folder " + folder + " could not be looked at: " + std::strerror(look.look.error);
}
