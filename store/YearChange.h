// A change of the books: the one way anything is written into the folder of
// the books the store holds (BooksFolderHeld, store/YearFolder.h).
//
// The books are written only into the folder the configuration lists, as
// that folder stands when the write is made: before each write the change
// asks Look, which looks at the folder held (does the path it was opened
// from still lead to it, its device and inode) unless this change looked
// already and nothing waited since (platform/base/Waits.h: a box or dialog
// answered, a flush of the disk, a point a test holds the program at). So a
// change that waits between its writes (the integrity check asking the
// treasurer before each repair, a posting whose journal is flushed before
// its records are written) looks again after each wait, and a folder moved,
// replaced by a copy, removed, on a disk pulled or swapped for a link
// meanwhile takes nothing: the write is refused, and so is the rest of the
// change, told once in the words the start uses.
//
// A change made of steps (a store operation, the integrity check's
// repairs, one record written outside any operation) is one change: a
// change opened while another is open joins the outermost one, which
// looks, tells and remembers its refusal for all of them.
#pragma once

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"

class YearChange {
 public:
  // `use` says what the change is, for the words of its refusal (HeldUse,
  // store/YearFolder.h). `told`, how a refusal reaches the treasurer: in a
  // box of the change's own, or in the words of the writer that asked,
  // which tells them itself (the account groups' changes, whose caller
  // shows their error text once).
  enum class Told { kInABox, kByTheWriter };
  explicit YearChange(Told told = Told::kInABox, HeldUse use = HeldUse::kChange);
  ~YearChange();
  YearChange(const YearChange&) = delete;
  YearChange& operator=(const YearChange&) = delete;

  // Whether the change may write now: done when the books' folder is
  // still the one held (looked at now, unless this change's last look
  // stands: no wait came since). Failed when not, marked shown once told:
  // the first refusal is told (in a box, or left to the writer), and
  // every later ask of the same change is refused with it, untold: a
  // change refused once is refused whole.
  Outcome Look();
  // The folder to write into, once Look passed just now; null (told as
  // Look tells) when the change is refused.
  const OwnedFolder* Writable();
  // Whether the change was refused, and the refusal's outcome (done while
  // it was not).
  bool Refused() const;
  const Outcome& Refusal() const;

  // The outermost change open, or null.
  static YearChange* Open();

 private:
  YearChange* outer_;  // the outermost change, this one's look and refusal
  Told told_;
  HeldUse use_;
  bool looked_ = false;
  unsigned long long lookedAt_ = 0;  // WaitsSoFar() when it last looked
  Outcome refusal_;
};
