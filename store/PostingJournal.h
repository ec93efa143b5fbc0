// The store operation's redo journal on the disk.
//
// A store operation holds its record writes in memory (store/StoreUndo.h).
// When it is kept, the new bytes of all of them go to a journal file in
// the year's folder in one write, closed by a commit mark that carries a
// check of every byte before it, and the journal is flushed once: from
// then on the operation is made, whatever stops the program. The held
// bytes then go to their files, each file written is flushed once, and the
// journal is cut to nothing, without a flush: a cut lost to a stop brings
// back a journal that writes the same bytes again. The journal stays in
// the folder from the year's first kept operation until its files close,
// so that its name reaches the disk once; a record write outside any
// operation flushes the cut first, so that no journal can come back over a
// later change. At the year's open a journal with a sound commit mark is
// written back into its files, and one without it (its operation never
// reached a file) is dropped.
//
// File "post<major><yy>.jnl": the header "KSREDO3\n", u32 the commit's
// number in the session, u32 the length (at most 255) and the text of the
// identity of the folder it was made in (FolderIdentityText,
// common/FolderIdentity.h; store/JournalElsewhere.h says why), then entries of
//   u32 name length (1..255), name (a bare record file name of the year's
//   folder), i64 offset, u32 length, the bytes,
// then the commit mark: u32 0, u32 the number of entries, u32 CRC-32 of
// every byte before the mark's own check; little-endian. Bytes after the
// mark are not the journal's. The earlier versions' journals are still
// read: "KSREDO2\n" carries the device and the inode of its folder (u64
// each) in place of the identity, and is taken for one made in the folder
// it lies in when they are the folder's; "KSREDO1\n" carries neither, and
// is taken for one made there (store/JournalElsewhere.h says why).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FolderIdentity.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"

class YearChange;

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

// Whether the running operation may change the year's record files: failed
// (EBUSY, shown) while a journal the year could not apply waits for its
// next open, which writes that journal back.
Outcome PostingJournalAdmits();
// Gathers the new bytes of a record write of the running operation into
// the journal to be written (`name` as PostingJournalName gives it; empty:
// a file outside the year's folder, which the journal does not carry).
void AddToPostingJournal(const std::string& name, long long offset, const unsigned char* bytes, std::size_t length);
// Writes what was gathered with its commit mark and flushes it (with the
// folder when the journal is new there): the step that makes the operation
// final, a write of the change `change`, which looks right before the
// journal's bytes (and the journal's making) go. Done at once when nothing
// was gathered. Failed (its text the journal's path, its errno the failed
// call's; the change's refusal, told) when it fails: no record may then be
// written, and the journal is voided (one made for this commit leaves the
// folder again). `kept`, when given, is set when that could not be done
// while its bytes were written: the journal may carry the operation whole,
// and is left for the year's next open, which writes it
// (LeavePostingJournal).
Outcome CommitPostingJournal(YearChange& change, bool* kept = nullptr);
// The operation's records are on the disk: the journal is cut (flushed
// only with `flush`: the records were put back after a failure, and a
// journal that came back would write the operation again). Failed when
// that fails.
Outcome CutPostingJournal(bool flush);
// The path of the year's journal (for a message).
std::string RunningPostingJournal();
// The old bytes of a kept operation could not all be put back after a
// failure: its committed journal stays on the disk for the year's next
// open, which writes the operation whole. Until then every record write to
// the year's folder is refused (told once), also outside a store
// operation: the journal would write over it.
void LeavePostingJournal();
// An operation whose journal was committed has been undone: the journal
// must never write it again. Its header is written over in place and
// flushed, or, when that fails, it is cut and flushed; when the
// operation's change was refused (`refused`: its folder moved or replaced
// since its look), a journal its commit made leaves the folder again
// instead, so that the folder holds nothing of the change. kVoided: it
// carries nothing on the disk. kWhole: none of that could be done, or what
// reached the file did not reach the disk and the journal was written back
// whole: it carries the operation whole, for the next open to write (never
// left cut in the file while the disk may hold it whole). kEmptied: it
// carries nothing in the file, but neither that nor the journal written
// back whole reached the disk.
enum class JournalVoid { kVoided, kWhole, kEmptied };
JournalVoid VoidPostingJournal(bool refused = false);
// The year's files close: the journal, cut and flushed, leaves the folder.
// Failed when a step failed (the first failure told): the journal may then
// come back after a power cut carrying the last operation, which a year
// operation that replaces the record files must remove (store/YearFolder.h).
Outcome ClosePostingJournal();

// While alive, the store writes the year of two-digit `yy` whose folder
// `folder` holds open (a folder a YearFolderHold keeps: balancing's
// previous year), some of whose record files the caller has put in place
// of the loaded year's, with DataFolder naming that year's folder: that
// year is the books held (AnotherYearsBooks, store/YearFolder.h), which
// every change looks at, and its journal lies in that folder under that
// year's name, so that a change a stop cut short there is finished at that
// year's next open. The loaded year's books and journal, open or waiting
// for its year's next open, are put aside meanwhile and come back as they
// were once the other year's journal is closed.
class OtherYearPostingJournal {
 public:
  OtherYearPostingJournal(std::string yy, const OwnedFolder& folder);
  ~OtherYearPostingJournal();
  OtherYearPostingJournal(const OtherYearPostingJournal&) = delete;
  OtherYearPostingJournal& operator=(const OtherYearPostingJournal&) = delete;

 private:
  AnotherYearsBooks books_;
  struct Aside;
  std::unique_ptr<Aside> aside_;
};

// The folder a journal was made in, as its form says it.
struct PostingJournalOrigin {
  enum class Form {
    kNone,            // the first version's journal ("KSREDO1"), which does not say
    kDeviceAndInode,  // the second version's ("KSREDO2"): numbers the system hands out again
    kIdentity,        // this version's: what the folder is known by (common/FolderIdentity.h)
  };
  Form form = Form::kNone;
  unsigned long long dev = 0;
  unsigned long long ino = 0;
  FolderIdentity identity;
};
// The entries of a journal's bytes when it carries a sound commit mark; false
// (no entries) when it does not: its operation never began on the disk.
// `origin`, when given, gets the folder it was made in.
bool ParsePostingJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries,
                         PostingJournalOrigin* origin = nullptr);
// The bytes of a committed journal of `entries` (for tests and tools) made in
// the folder `origin`; without one, in the earlier version's form.
std::string MakePostingJournal(const std::vector<PostingJournalEntry>& entries,
                               const PostingJournalOrigin* origin = nullptr);

// Test seam: consulted before each flush of the year's folder; false makes
// the flush fail as an error of the disk would.
namespace posting_journal_test {
void SetFolderSyncHook(std::function<bool()> hook);
// Consulted before each cut of the journal and each write over its header;
// false makes it fail as an error of the disk would.
void SetCutHook(std::function<bool()> hook);
}  // namespace posting_journal_test

// At the open of the year in `folder` (two-digit year `yy`; the folder as
// the open holds it, every journal and record file read and written
// relative to it): writes back the operation a committed journal there
// carries, and removes the journal. An undo journal an earlier version left
// there (store/UndoJournal.h) is rolled back and removed first. `what`
// tells what the open did with them. Failed when a journal could not be
// applied (it stays, and the year's record writes are refused as after
// LeavePostingJournal). `beforeWriting`, when given, is asked once before a
// journal writes into a record file: a failed answer leaves every journal
// as it is, waiting, and is returned.
// A journal made in another folder than `folder` (a copy of it, a folder
// moved to another drive and back), or one whose folder cannot be told, is
// finished only when the treasurer answers Yes to the question that names
// its change (store/JournalElsewhere.h): kWrittenAsAnswered. No sets it
// aside, the books as they are: kSetAside; kSetAsidePart when they hold
// part of the change, the year then marked for the data integrity check
// first; kDeclinedKept when the set-aside failed: the journal stays under
// its name, the question is asked again at the year's next open, and the
// year takes no change until then.
enum class JournalRecovery { kNone, kFinished, kUndone, kWrittenAsAnswered, kSetAside, kSetAsidePart, kDeclinedKept };
// The words for a refused journal whose set-aside failed (`failed`, the
// failure RecoverPostingJournal gave with kDeclinedKept).
std::string DeclinedJournalKeptText(const Outcome& failed);
// `listed`, when given, is the folder's listing just made: a journal it
// does not name is not there, with no look at its name.
Outcome RecoverPostingJournal(const OwnedFolder& folder, const char* yy, JournalRecovery* what,
                              const std::function<Outcome()>& beforeWriting = nullptr,
                              const std::vector<OwnedFolder::Entry>* listed = nullptr);
