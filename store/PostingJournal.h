// The store operation's redo journal on the disk: the one point where a
// change of the books is made.
//
// A store operation holds its record writes in memory (store/StoreUndo.h).
// When it is kept, everything that may refuse it runs first: the looks at
// the year's folder, and the room its records take beyond the ends of
// their files, taken on the disk (a full disk refuses the change there).
// Then the new bytes of all its writes go to a journal file in the year's
// folder in one write, closed by a commit mark that carries a check of
// every byte before it, and the journal is flushed once (with its folder,
// when the journal was made for it): that flushed mark is the commit.
// Before it nothing of the change is in the books, and a failure or a
// refusal leaves nothing to finish; from it on the change is made,
// whatever stops the program. The held bytes then go to their files
// through the descriptors held (no look: the change is made), each file
// written is flushed once, and the journal is cut to nothing, without a
// flush: a cut lost to a stop brings back a journal that writes the same
// bytes again. A step after the commit that fails never undoes the change:
// the journal is left, and the change is written into its files the moment
// the disk takes them, by the year's next change before anything of its
// own (or by the year's next open); until then the year takes no other
// change, each refusal led by what was not saved, and its reads see the
// journal's bytes laid over the files. The journal stays in the folder from the
// year's first kept operation until its files close, so that its name
// reaches the disk once; a record write outside any operation flushes the
// cut first, so that no journal can come back over a later change. What
// the year's next open does with a journal a stop left is
// store/JournalRecovery.h's.
//
// File "post<major><yy>.jnl": the header "KSREDO1\n", u32 the commit's
// number in the session, then entries of
//   u32 name length (1..255), name (a bare record file name of the year's
//   folder), i64 offset, u32 length, the bytes,
// then the commit mark: u32 0, u32 the number of entries, u32 CRC-32 of
// every byte before the mark's own check; little-endian. Bytes after the
// mark are not the journal's (the room a change takes on a drive that
// reserves none is held by zeros there until the commit is made). Journals
// an earlier version wrote after the header "KSREDO2\n" (the device and
// inode of the folder it was made in, u64 each) or "KSREDO3\n" (u32 the
// length, at most 255, and the text of that folder's identity) are read
// too, the folder they name passed over: a journal is finished where it
// lies.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"

class YearChange;

// The head of the journals this version writes.
inline constexpr char kPostingJournalHeader[] = "KSREDO1\n";

struct PostingJournalEntry {
  std::string name;
  long long offset = 0;
  std::vector<unsigned char> bytes;
};

// The journal's name in the folder of the year of two-digit `yy`.
std::string PostingJournalFileName(const char* yy);

// Whether `name` may be named in a journal: a bare record file name.
bool IsJournaledFileName(const std::string& name);

// The bare name of the record file `file` is a stream of (one of the
// year's, store/RecIO.h, or an account group's: the files the store opens
// in the loaded year's folder, under these names), else empty: a file
// outside the year's folder, which the journal does not carry.
std::string PostingJournalName(FILE* file);

// The look before the bytes of a record write made outside any store
// operation reach `file`, after every step of the write that may wait (the
// journal's cut flushed, a stop point): done at once for a file outside the
// books' folder; else the look of the write's change (store/YearChange.h),
// told as every refused write is (RecordWriteRefusalTold). The journal's
// own refusals come before, with the check of the write
// (SetRecordWriteCheck, store/RecordWrites.h), which looks at nothing.
Outcome LookBeforeRecordBytes(FILE* file);

// Whether the running operation may change the year's record files: done
// when no journal waits, or when the change one holds, made in this session
// (LeavePostingJournal), is written into the books now. Failed, told in one
// box led by what was not saved, why and the way on (the writer's box
// says nothing more: RecordWriteRefusalTold), while a journal still waits.
Outcome PostingJournalAdmits();
// Gathers the new bytes of a record write of the running operation into
// the journal to be written (`name` as PostingJournalName gives it; empty:
// a file outside the year's folder, which the journal does not carry).
void AddToPostingJournal(const std::string& name, long long offset, const unsigned char* bytes, std::size_t length);
// A record file the running operation makes longer: a descriptor of it,
// its size now and the end its new records reach.
struct RecordFileGrowth {
  int fd = -1;
  long long size = 0;
  long long end = 0;
};
// Commits what was gathered: the step that makes the operation, a write of
// the change `change`. First whatever may refuse it: the journal made when
// the year has none open yet (the change's look first), the room the
// records take beyond the ends of their files taken (`growth`: reserved in
// each file, or, on a drive that reserves none, held by zeros written
// after the journal's commit mark until the commit is made; a full disk
// refuses the change here), the change's look again right before the
// journal's bytes go. Then the journal's bytes with their commit mark,
// flushed (and its folder, when the journal is new): the commit. Done at
// once when nothing was gathered. Failed (its text the journal's path or
// the file without room, its errno the failed call's; the change's
// refusal, told) when that fails: nothing of the operation is made, no
// record may be written, and the journal carries nothing of it (one made
// for this commit leaves the folder again). The commit's own flush failing
// is the one case where the disk may or may not hold the mark: the
// journal is voided first (its header blanked and flushed, else cut and
// flushed); `notKnown` is set when that could not be made sure either: the
// journal then waits for the year's next open, which finds out (the change
// written whole if the journal reached the disk whole), and until then the
// year takes no change.
Outcome CommitPostingJournal(YearChange& change, const std::vector<RecordFileGrowth>& growth, bool* notKnown);
// After the commit, before any record is written: the zeros that held the
// room after the journal's mark are cut off, so that the records take
// that room. Failed when the cut fails.
Outcome CutPostingJournalPadding();
// The operation's records are on the disk: the journal is cut (not
// flushed). Failed when that fails.
Outcome CutPostingJournal();
// A step after the commit failed (`failed`): the journal, committed,
// stays, and the change it holds is written into the books' files the
// moment the disk takes them: before the year's next change (its first
// record write, also outside a store operation, writes it first, where
// the journal lies, as the year's next open would), else by that open.
// Until then every record write to the year's folder is refused, led by
// what was not saved (RefusedActWords, store/YearFolder.h) and told once
// outside a store operation, and every read of the year's records sees
// the journal's bytes laid over its files (store/RecordWrites.h), until
// the year's files close.
void LeavePostingJournal(const Outcome& failed);
// The path of the year's journal (for a message).
std::string RunningPostingJournal();
// The year's files close: the journal, cut and flushed, leaves the folder.
// Failed when a step failed (the first failure told): the journal may then
// come back after a power cut carrying the last operation, which a year
// operation that replaces the record files must remove (store/YearFolder.h).
// Where the disk under the folder went (a drive pulled, or mounted again:
// the folder held answers no more, or its path leads elsewhere or to
// none; a disk still there that fails is told as failing) what is told,
// once, is what the journal's path holds once it can be read: nothing when
// no change is there, the change still held when there is one (the year's
// next open in this run writes it without a word more:
// PostingJournalToldAtTheClose), and while it cannot be read, that this is
// not known, that the change was written into the books' files before the
// disk went, and what the year's next open does; nothing inside a
// screen's save that opens the year again (YearReopensForAScreen,
// common/LoadedYear.h), whose open reads the journal at once.
Outcome ClosePostingJournal();
// What the close of the year's files in this run told of the journal at
// `path` whose disk went, for the change `change` (as the register shows
// it) that an open finished from it: kTheChange, that very change as still
// held there (the open says nothing more of it); kWrittenBeforeTheDiskWent,
// that the last change was written into the books' files before the disk
// went, the journal not read (or nothing, inside a screen's save that
// opens the year again): the open says nothing of a change the files held
// whole, as that close said, and names one they lacked; kNothing: the
// close told nothing of it. Forgets what the close told.
enum class ToldAtTheClose { kNothing, kTheChange, kWrittenBeforeTheDiskWent };
ToldAtTheClose PostingJournalToldAtTheClose(const std::string& path, const std::string& change);
// A year is opened (store/JournalRecovery.h): the journal of the year opened
// before lets go, and nothing waits any more; what waited for this open is
// written by it, or waits on.
void PostingJournalAtTheOpen();
// A journal at `path` that the year's open could not read or apply waits
// for its next open: until then the year takes no change, each refusal
// saying `why` and the `way` on (empty: to open the year again, whose open
// finishes it or says what stands in its way).
void PostingJournalWaitsForTheNextOpen(const std::string& path, const std::string& why, const std::string& way);
// The books in memory are not what the disk holds (`why`: the loaded
// year's tables could not be read back after another year's were in their
// place, store/OtherYearFiles.h): until the year's next open (which reads
// them again) every change of it is refused, record writes outside a store
// operation too, each refusal saying what was not saved, `why` and the
// `way` on. The caller has told it once already.
void BooksTakeNoChangeUntilTheNextOpen(const std::string& why, const std::string& way);
// Flushes the names of the folder a journal lies in (the journal made
// there, or removed). Failed ("cannot flush the folder", its errno) when
// they did not reach the disk, or a test's hook says they did not.
Outcome FlushPostingJournalFolder(const OwnedFolder& folder);

// While alive, the store writes the year of two-digit `yy` whose folder
// `folder` holds open (a folder a YearFolderHold keeps: balancing's
// previous year), some of whose record files the caller has put in place
// of the loaded year's, with DataFolder naming that year's folder: that
// year is the books held (AnotherYearsBooks, store/YearFolder.h), which
// every change looks at, and its journal lies in that folder under that
// year's name, so that a change a stop cut short there is finished at that
// year's next open. Each year's journal is its own: the loaded year's,
// open or waiting for its year's next open, is left as it is meanwhile and
// is the one written through again once the other year's is closed (the
// loaded year's books come back with AnotherYearsBooks). A part of the one
// switch to another year's books (store/OtherYearFiles.h), which alone
// makes it, one at a time.
class OtherYearPostingJournal {
 public:
  ~OtherYearPostingJournal();
  OtherYearPostingJournal(const OtherYearPostingJournal&) = delete;
  OtherYearPostingJournal& operator=(const OtherYearPostingJournal&) = delete;

 private:
  friend class OtherYearFiles;
  OtherYearPostingJournal(std::string yy, const OwnedFolder& folder);

  AnotherYearsBooks books_;
  // This year's journal, and the one written through before it.
  struct Journal;
  std::unique_ptr<Journal> journal_;
};

// The bytes of a committed journal of `entries` (for tests and tools).
std::string MakePostingJournal(const std::vector<PostingJournalEntry>& entries);
// What the books' file `name` holds once the committed journal of
// `entries` (ParsePostingJournal, store/JournalRecovery.h) is written into it, over a read of it:
// the entries' bytes for that file laid over the `length` bytes read at
// `offset` into `buffer` (store/HeldBytes.h: in the order written, a
// later entry of the same place winning). Answers how far from `offset`
// the last of them ends (0: the journal writes nothing there), so that a
// record the journal adds past the file's end is read whole. `name` is
// compared as the journal names the file. The year's reads see a change
// waiting in its journal this way; so may any reader that reads a year's
// books as their journal leaves them.
std::size_t LayJournalEntries(const std::vector<PostingJournalEntry>& entries, const std::string& name,
                              long long offset, void* buffer, std::size_t length);

// Test seam: consulted before each flush of the year's folder; false makes
// the flush fail as an error of the disk would.
namespace posting_journal_test {
void SetFolderSyncHook(std::function<bool()> hook);
// Consulted before each cut of the journal and each write over its header;
// false makes it fail as an error of the disk would.
void SetCutHook(std::function<bool()> hook);
}  // namespace posting_journal_test
