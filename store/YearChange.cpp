#include "store/YearChange.h"

#include <cerrno>
#include <string>

#include "common/Messages.h"
#include "store/YearFolder.h"

namespace {

YearChange* outermost = nullptr;

}  // namespace

YearChange::YearChange(Told told, HeldUse use) : outer_(outermost ? outermost : this), told_(told), use_(use) {
  if (outermost == nullptr) outermost = this;
}

YearChange::~YearChange() {
  if (outermost != this) return;
  outermost = nullptr;
  // Every writer inside the change has ended, and undone what it wrote:
  // the refusal is now true on the disk.
  if (owesBox_) {
    errno = 0;
    DispMessage(refusal_.Text().c_str(), MSG_ERROR);
  }
}

YearChange* YearChange::Open() { return outermost; }

Outcome YearChange::Look() {
  YearChange& change = *outer_;
  if (!change.refusal_) return change.refusal_;
  Outcome there = BooksFolderStillThere(change.use_);
  if (there) return there;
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
  return folder.IsOpen() ? &folder : nullptr;
}

bool YearChange::Refused() const { return !outer_->refusal_; }

const Outcome& YearChange::Refusal() const { return outer_->refusal_; }

void YearChange::LeaveRefusalToWriter() { outer_->owesBox_ = false; }
