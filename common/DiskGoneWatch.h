// A year operation on a disk that may go while it runs (a stick pulled):
// one failure is told in one box. Once an answer of the system that a box
// of the operation would tell says the disk went (DiskAnswersNoMore), that
// box and every later one of the operation are held back (kept in the
// trace file): what the operation then puts back or opens again fails for
// the same reason, and a call's own words ("Transport endpoint is not
// connected") tell the treasurer nothing. The operation ends by telling,
// once, what happened, what of the books is as it was, and the way.
#pragma once

#include <functional>
#include <string>

class DiskGoneWatch {
 public:
  // Watches until destroyed; a watch begun while another runs belongs to
  // that one (the outer operation tells). `wentUnder` says, asked once an
  // answer says the disk went, whether a drive the operation works on
  // truly went (OwnedFolder::DriveWent): the program also answers a folder
  // moved or replaced with one of those errors, told in its own words.
  explicit DiskGoneWatch(std::function<bool()> wentUnder);
  ~DiskGoneWatch();
  DiskGoneWatch(const DiskGoneWatch&) = delete;
  DiskGoneWatch& operator=(const DiskGoneWatch&) = delete;

  // Whether the disk went while the operation ran.
  bool Went() const;
  // The operation's one box (an error box, no call's words), shown once
  // the holding ends; only by the outermost watch.
  void Tell(const std::string& text);

 private:
  bool outer_;
};

// Whether a year operation running now saw its disk go.
bool DiskWentDuringOperation();

// Told of every failure a step gives back with the error of its call
// (common/Outcome.h): one that says the disk went marks the running
// operation's disk gone even when its words are never shown (a failure
// told as another, a removal whose failure is kept for later).
void NoteFailedAnswer(int error);
