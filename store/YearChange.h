// A change of the books: the one way anything is written into the folder of
// the books the store holds (BooksFolderHeld, store/YearFolder.h).
//
// The books are written only into the folder the configuration lists, as
// that folder stands when the write is made: before every write the change
// asks Look, which looks at the folder held (does the path it was opened
// from still lead to it, its device and inode). No look stands for a later
// write: whatever came between (a box answered, a flush of the disk, a
// point a test holds the program at, or nothing the program can see) may
// have let the folder go, so a look costs one open and one fstat per write
// rather than a guess at what could not have moved it. A folder moved,
// replaced by a copy, removed, on a disk pulled or swapped for a link takes
// nothing: the write is refused, and so is the rest of the change.
//
// A change made of steps (a store operation, the integrity check's
// repairs, one record written outside any operation) is one change: a
// change opened while another is open joins the outermost one, which
// looks, tells and remembers its refusal for all of them.
//
// A refusal is told only once it is true on the disk: the box of a change
// told in a box of its own is shown when the outermost change ends, after
// every writer inside it has undone what it had written (a store
// operation's records put back and its journal voided, with the folder
// flushed), never while something of the change still waits on the disk
// to be finished by the next open.
#pragma once

#include <string>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"

class YearChange {
 public:
  // `use` says what the change is, for the words of its refusal (HeldUse,
  // store/YearFolder.h). `told`, how a refusal reaches the treasurer: in a
  // box of the change's own (shown when the outermost change ends), or in
  // the words of the writer that asked, which tells them itself (the
  // account groups' changes, whose caller shows their error text once).
  enum class Told { kInABox, kByTheWriter };
  explicit YearChange(Told told = Told::kInABox, HeldUse use = HeldUse::kChange);
  // The outermost change tells its refusal here, once, when its box is
  // still owed.
  ~YearChange();
  YearChange(const YearChange&) = delete;
  YearChange& operator=(const YearChange&) = delete;

  // Whether the change may write now: done when the books' folder is
  // still the one held, looked at now. Failed when not, marked shown (it
  // will be told): the first refusal is told (in a box when the outermost
  // change ends, or left to the writer), and every later ask of the same
  // change is refused with it, untold: a change refused once is refused
  // whole.
  Outcome Look();
  // The folder to write into, once Look passed just now; null (told as
  // Look tells) when the change is refused.
  const OwnedFolder* Writable();
  // Whether the change was refused, and the refusal's outcome (done while
  // it was not).
  bool Refused() const;
  const Outcome& Refusal() const;
  // The refusal's own box is not to be shown: a writer that could not undo
  // what the change left on the disk tells that instead (its words carry
  // the refusal), since "nothing was written" would not be true.
  void LeaveRefusalToWriter();

  // The writer made its change in the folder it was handed: the commit of
  // its journal, or the write of its file, is on the disk. The outermost
  // change, when it looked at the books held, looks once more as it ends:
  // where the folder listed is no longer the one written (moved or
  // replaced between the last look and the commit), the change stays made
  // where it lies and the treasurer is told where that is and how to list
  // it (BooksFolderStillListedAfterChange).
  void Made();

  // The outermost change open, or null.
  static YearChange* Open();

  // Whether the books held in the folder `folder` (the folder a year's
  // books were opened from, as OpenYearFolderHeld().Path() names it) were
  // written in this run: a change handed that folder to write into (a
  // store operation's journal, the unit file, the account groups' files)
  // ended unrefused. What it wrote was made, or undone by its writer after
  // a failure the writer told. False says nothing: a record written
  // outside any operation (an integrity repair) is not counted.
  static bool WroteThisRun(const std::string& folder);

 private:
  YearChange* outer_;  // the outermost change, this one's look and refusal
  Told told_;
  HeldUse use_;
  Outcome refusal_;
  bool owesBox_ = false;  // a refusal to be shown when the outermost ends
  bool made_ = false;     // a writer made its change (the outermost's)
  bool looked_ = false;   // a look at the books held passed (the outermost's)
  std::string wroteIn_;   // the folder handed to write into (the outermost's), once one was
};

namespace year_change_test {
// Forgets the folders written in this run, as a new run starts.
void ForgetWrites();
}  // namespace year_change_test
