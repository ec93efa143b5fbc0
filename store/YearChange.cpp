#include "store/YearChange.h"

#include <cerrno>
#include <set>
#include <string>

#include "common/Messages.h"
#include "store/YearFolder.h"

namespace {

YearChange* outermost = nullptr;

// The folders of the books that took a change in this run.
std::set<std::string>& written() {
  static std::set<std::string> folders;
  return folders;
}

}  // namespace

YearChange::YearChange(Told told, HeldUse use) : outer_(outermost ? outermost : this), told_(told), use_(use) {
  if (outermost == nullptr) outermost = this;
}

YearChange::~YearChange() {
  if (outermost != this) return;
  outermost = nullptr;
  if (!wroteIn_.empty() && refusal_) written().insert(wroteIn_);
  // Every writer inside the change has ended, and undone what it wrote:
  // the refusal is now true on the disk.
  if (owesBox_) {
    errno = 0;
    DispMessage(refusal_.Text().c_str(), MSG_ERROR);
  }
  // A change made stays made; where its folder left the name the year is
  // listed by before the commit, the treasurer learns where it lies. Only a
  // change that looked wrote into the books held (a record of a year being
  // made is written into its own folder, with no look).
  if (made_ && looked_ && refusal_) {
    if (const Outcome listed = BooksFolderStillListedAfterChange(); !listed) {
      errno = 0;
      DispMessage(listed.Text().c_str(), MSG_WARNING);
    }
  }
}

void YearChange::Made() { outer_->made_ = true; }

YearChange* YearChange::Open() { return outermost; }

Outcome YearChange::Look() {
  YearChange& change = *outer_;
  if (!change.refusal_) return change.refusal_;
  Outcome there = BooksFolderStillThere(change.use_);
  if (there) {
    change.looked_ = true;
    return there;
  }
  // Refused whole from now on, told once: every later ask gets the same
  // refusal, marked told.
  change.refusal_ = there;
  change.refusal_.MarkShown();
  if (change.told_ == Told::kInABox) {
    change.owesBox_ = true;
    there.MarkShown();
  }
  return there;
}

const OwnedFolder* YearChange::Writable() {
  if (!Look()) return nullptr;
  const OwnedFolder& folder = BooksFolderHeld();
  if (!folder.IsOpen()) return nullptr;
  if (outer_->wroteIn_.empty()) outer_->wroteIn_ = folder.Path();
  return &folder;
}

bool YearChange::WroteThisRun(const std::string& folder) { return written().count(folder) != 0; }

namespace year_change_test {
void ForgetWrites() { written().clear(); }
}  // namespace year_change_test

bool YearChange::Refused() const { return !outer_->refusal_; }

const Outcome& YearChange::Refusal() const { return outer_->refusal_; }

void YearChange::LeaveRefusalToWriter() { outer_->owesBox_ = false; }
