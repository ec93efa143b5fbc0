// Internal to the posting journal's files (store/PostingJournal*.cpp): the
// journal's state, each year's, and the parts of each concern the others
// call (each defined, with what it does, in the file named beside it):
// the journal's bytes and names (PostingJournal.cpp), a journal waiting
// and the check of every write (PostingJournalWaiting.cpp), the commit and
// the cut (PostingJournalCommit.cpp), the close (PostingJournalClose.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/JournalBytes.h"
#include "store/PostingJournal.h"

namespace postingjournal {

// A journal names no folder: it is finished where it lies.
inline constexpr std::size_t kHeaderSize = sizeof kPostingJournalHeader - 1;

// The journal's bytes and names (PostingJournal.cpp).
bool SafeName(const std::string& name);
void AppendEntry(std::string& out, const std::string& name, long long offset, const unsigned char* bytes,
                 std::size_t length);
void StartJournal(std::string& out, std::uint32_t serial);
void AppendMark(std::string& out, std::uint32_t count);
std::function<bool()>& FolderSyncHook();
std::string LoadedYearDigits();
std::string LoadedJournalName();
std::string LoadedJournalPath();

// The journal of the loaded year, open from its first kept operation until
// its files close.
struct Open {
  int fd = -1;
  std::string path;    // for words
  std::string name;    // its name in `folder`
  std::string yy;      // the two digits of the year it was made for
  OwnedFolder folder;  // the folder it was made in (a descriptor of its own)
  bool folderSynced = false;  // the journal's name is on the disk
  // The journal on the disk may still hold an operation whose records are
  // written: it must be cut and flushed before any record write that is
  // not the journal's own.
  bool cutPending = false;
  // The drive takes no reservation of room in a file (exFAT through its
  // FUSE driver): the room a change takes is held by zeros after the
  // journal's mark until its commit is made.
  bool reservesNoRoom = false;
  // The journal's own length while zeros after it hold room (-1: none).
  long long padded = -1;
  std::string gathered;  // the running operation's entries
  std::string committed;  // the last commit's journal, until it is cut
  std::uint32_t count = 0;
};


// A journal waiting on the disk for the year's next open, which writes the
// change it holds over whatever was written meanwhile: every change of the
// year is refused until then, record writes outside a store operation
// (the integrity check's repairs) too, told once. Writes to files of other
// folders (a year being made) go through. A change this session made whose
// records the disk did not all take is written the moment the disk takes
// it: before the next change of the year (YearTakesAChange).
struct Waiting {
  std::string path;  // empty: none
  bool told = false;
  // Why the books take no change, and what the treasurer can do: the words
  // that follow what was refused.
  std::string why, way;
  // The change it holds, made in this session but not all written into
  // the files: what the year's reads see over the files until they close,
  // and what is written as soon as the disk takes it.
  std::vector<PostingJournalEntry> entries;
  // The folder the journal lies in (a descriptor of its own) and its name
  // there, while it holds such a change.
  OwnedFolder folder;
  std::string name;
};

// One year's posting journal: the one open for its operations, a change
// waiting in it for its next open, and the year's two digits. Each year's
// stays with its own: the loaded year's here, another year's with the
// OtherYearPostingJournal that writes it.
struct JournalOfYear {
  Open running;
  Waiting waiting;
  // Why the books take no change until the year's next open, with the way
  // on (empty: they take changes): the books in memory are not the disk's
  // whole (BooksTakeNoChangeUntilTheNextOpen).
  std::string notWhole;
  std::string yy;  // another year's, written in the loaded year's place; empty: the loaded year's
};

// The journal the store writes through now (PostingJournal.cpp).
extern JournalOfYear* writingJournal;

// A journal waiting, and the check of every write (PostingJournalWaiting.cpp).
std::string RefusedLead();
Outcome TellRefusal(const std::string& text);
void UpdateWriteCheck();
void JournalWaits(const std::string& path, std::string why, std::string way);
void NoJournalWaits();

// The way on while a journal waits that only the year's next open can
// finish: with one fiscal year listed, only a new start opens it again.
inline constexpr char kOpenedAgainWay[] =
    "End the program and start it again (or open another fiscal year, then this one): the open finishes that change "
    "first, or says what stands in its way";

// The commit and the cut (PostingJournalCommit.cpp).
std::function<bool()>& CutHook();
Outcome CutAndFlush();
void ForgetGathered();
bool RemoveOwnJournal(int fd);
void LetJournalGo();

}  // namespace postingjournal
