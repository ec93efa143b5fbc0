/*
 * Builds failures and shows them. FailedCall and Cancelled both go through Failed, which also
 * passes the error to NoteFailedAnswer.
 */
#include "common/Outcome.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/DiskGoneWatch.h"
#include "common/Messages.h"

Outcome Outcome::Failed(std::string text, int error) {
  Outcome failed;
  failed.done_ = false;
  failed.error_ = error;
  failed.text_ = std::move(text);
  NoteFailedAnswer(error);
  return failed;
}

// errno is read after the caller has built text, so building it must not change errno.
Outcome Outcome::FailedCall(std::string text) { return Failed(std::move(text), errno); }

Outcome Outcome::Cancelled(std::string text) {
  Outcome cancelled = Failed(std::move(text));
  cancelled.cancelled_ = true;
  return cancelled;
}

std::string Outcome::TextWithReason() const { return error_ ? text_ + ": " + std::strerror(error_) : text_; }

std::string Outcome::Reason() const { return error_ ? std::strerror(error_) : text_; }

// The copy keeps shown_ and cancelled_ too, so a failure already shown stays silent when retold.
Outcome Outcome::As(std::string text) const {
  Outcome retold = *this;
  retold.text_ = std::move(text);
  return retold;
}

void Outcome::Show(int kind) {
  if (done_ || shown_ || text_.empty()) return;
  shown_ = true;
  errno = error_;
  DispMessage(text_.c_str(), kind);
}
