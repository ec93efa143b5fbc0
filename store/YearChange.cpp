#include "store/YearChange.h"

#include <cerrno>
#include <string>

#include "common/Messages.h"
#include "platform/base/Waits.h"
#include "store/YearFolder.h"

namespace {

YearChange* outermost = nullptr;

}  // namespace

YearChange::YearChange(Told told, HeldUse use) : outer_(outermost ? outermost : this), told_(told), use_(use) {
  if (outermost == nullptr) outermost = this;
}

YearChange::~YearChange() {
  if (outermost == this) outermost = nullptr;
}

YearChange* YearChange::Open() { return outermost; }

Outcome YearChange::Look() {
  YearChange& change = *outer_;
  if (!change.refusal_) return change.refusal_;
  // The last look stands while nothing waited since: the folder was the
  // one held then, and nothing of the program let time pass for it to go.
  if (change.looked_ && change.lookedAt_ == WaitsSoFar()) return Outcome();
  Outcome there = BooksFolderStillThere(change.use_);
  if (there) {
    change.looked_ = true;
    change.lookedAt_ = WaitsSoFar();
    return there;
  }
  // Refused whole from now on, told once: every later ask gets the same
  // refusal, marked told.
  change.refusal_ = there;
  change.refusal_.MarkShown();
  if (change.told_ == Told::kInABox) {
    errno = 0;
    DispMessage(there.Text().c_str(), MSG_ERROR);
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
