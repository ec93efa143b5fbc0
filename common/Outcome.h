// What a step that can fail gives back: done, or failed with the words that
// tell the user what failed and the errno of the system call that failed
// (0 when no call failed: a check refused the data, or the user
// cancelled). A step that showed its own failure says so, so that each
// failure reaches the user in one box.
#pragma once

#include <string>

class Outcome {
 public:
  Outcome() = default;  // done
  static Outcome Failed(std::string text, int error = 0);
  // A system call failed just now: its errno goes with the text.
  static Outcome FailedCall(std::string text);
  // The user stopped the step; `text` is what is said of it (may be empty).
  static Outcome Cancelled(std::string text = std::string());

  explicit operator bool() const { return done_; }
  bool WasCancelled() const { return cancelled_; }
  const std::string& Text() const { return text_; }
  int Error() const { return error_; }
  // The text, followed by ": " and the system's words for the error when a
  // call failed.
  std::string TextWithReason() const;
  // Why, alone: the system's words for the error when a call failed, else
  // the text (a refusal's reason).
  std::string Reason() const;
  // The same failure told in the caller's words; the errno stays.
  Outcome As(std::string text) const;

  // Whether the user has been told already.
  bool Shown() const { return shown_; }
  Outcome& MarkShown() {
    shown_ = true;
    return *this;
  }
  // Shows the failure through the message display as `kind` (a fatal box
  // names the failed call's error) and marks it shown. Nothing when done,
  // shown already, or there are no words to show.
  void Show(int kind);

 private:
  bool done_ = true;
  bool cancelled_ = false;
  bool shown_ = false;
  int error_ = 0;
  std::string text_;
};
