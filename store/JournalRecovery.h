// The journals a stop left in a year's folder, read at the year's open:
// the change a committed posting journal carries is written into the
// year's files before anything reads them, and an earlier version's
// change cut short is undone; and the one rule of what each journal makes
// of the files, which every look that foresees the books the open leaves
// reads too (store/YearBooks.h), so that the look and the open never tell
// two books apart.
//
// A posting journal (store/PostingJournal.h, its bytes) with a sound
// commit mark is written into its files in the folder where it lies,
// unasked, wherever the folder was made or copied from (a copy of the
// folder taken at any moment holds none of the change or all of it); one
// without it (its operation never reached a file) is dropped. An undo
// journal an earlier version left there (store/UndoJournal.h) is rolled
// back first, and the posting journal written after it over the books as
// it left them. A journal is written whole or not at all: an entry that is
// no write the program makes into the year's record files, or a file it
// writes into that is not there, leaves it kept, nothing of it written
// (nor of a journal after it), and the open says what stands in the way
// and what the treasurer can do.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/PostingJournal.h"
#include "store/UndoJournal.h"

// The entries of a posting journal's bytes when it carries a sound commit
// mark; false (no entries) when it does not: its operation never began on
// the disk. Journals an earlier version wrote, which name a folder, are
// read too, the folder passed over: a journal is finished where it lies.
bool ParsePostingJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries);

// Whether the file open at `fd`, the file the journal names `name`, holds
// what the journal's `entries` leave in it, as read now: over the place of
// each entry of that file, the bytes all of them laid in their order leave
// there (LayJournalEntries: an entry a later one overlaps in part holds
// the later one's bytes where they meet). False when they differ, the file
// ends before them, or it cannot be read. The one comparison by which the
// open and the close tell a change its files hold already from one they
// lack.
bool FileHoldsJournalEntries(int fd, const std::vector<PostingJournalEntry>& entries, const std::string& name);

// What the year's next open does with a journal of its folder, decided
// before a byte of it is written.
enum class JournalFate {
  kNone,     // none lies there
  kDropped,  // it carries nothing to write (written part-way, voided, cut to nothing): it goes
  kWritten,  // written whole into the year's files, then it goes
  kKept,     // it cannot be written whole: nothing of it is written, it stays, and the year takes no change
};
struct FoundJournal {
  JournalFate fate = JournalFate::kNone;
  std::string path;  // the journal's, for words
  // kKept: what stands in its way (words that follow "could not be
  // finished from its journal: "), and what the treasurer can do.
  std::string why, way;
  // What stands under the journal's name is none the program writes (a
  // folder, a link): it carries no change (kNone), stays, and is named.
  bool notAJournal = false;
};
struct FoundPostingJournal : FoundJournal {
  std::vector<PostingJournalEntry> entries;  // what its commit carries (kWritten, kKept)
  // Where its commit mark ends, and its bytes: zeros after the mark (the
  // room a change held on a drive that reserves none) are no part of it.
  std::size_t end = 0, size = 0;
};
struct FoundUndoJournal : FoundJournal {
  std::vector<UndoJournalEntry> entries;  // the old bytes it puts back (kWritten, kKept)
};
// The posting journal of year `yy` in `folder` as the year's next open
// finds it: written only when every entry is whole records of one of the
// year's record files (the account groups' too), at a record's place,
// inside the most that file holds, and every file it writes into lies in
// the folder (under its name, or an older one of another case). Failed,
// saying why, when that cannot be told: the journal cannot be read, or a
// look at a file it writes into cannot answer (the open then leaves it
// waiting, and no look can tell the books it leaves). `listed`, when given,
// is the folder's listing just made: a journal it does not name is not
// there, and a file it names is found in it.
Outcome FindPostingJournal(const OwnedFolder& folder, const std::string& yy, FoundPostingJournal* found,
                           const std::vector<OwnedFolder::Entry>* listed = nullptr);
// An earlier version's undo journal of year `yy` in `folder` the same way:
// rolled back only when every entry puts back bytes of one of the year's
// record files inside the most that file holds (an entry of a file no
// longer there puts back nothing).
Outcome FindUndoJournal(const OwnedFolder& folder, const std::string& yy, FoundUndoJournal* found,
                        const std::vector<OwnedFolder::Entry>* listed = nullptr);

// What the open did with the journals of the year's folder.
enum class JournalRecovery { kNone, kFinished, kUndone };
struct JournalRecovered {
  JournalRecovery how = JournalRecovery::kNone;
  // The change finished (kFinished), as the register shows it
  // (store/JournalChangeWords.h).
  std::string change;
  // kFinished: the books' files held every byte of it already, as read
  // before the journal wrote them (the change was made whole, and only its
  // journal was not emptied: the program stopped, or the disk went, after
  // its records were written). Nothing of the books changed.
  bool alreadyHeld = false;
  // Where a journal could not be applied and the books hold nothing of
  // it, what the treasurer can do (a file it writes into put back, a
  // journal that is none of the program's moved out); empty when its
  // failure was the disk's.
  std::string way;
};
// At the open of the year in `folder` (two-digit year `yy`; the folder as
// the open holds it, every journal and record file read and written
// relative to it): acts on the journals there as FindUndoJournal and
// FindPostingJournal decide, the undo journal first, flushes the files it
// wrote, removes each journal it applied or dropped and flushes the
// folder. `what` tells what it did, and names the change a journal
// finished. Failed when a journal could not be read or applied (it stays,
// nothing is said finished, and the year's record writes are refused as
// while a change waits in it, store/PostingJournal.h). `beforeWriting`,
// when given, is asked once before a journal writes into a record file: a
// failed answer leaves every journal as it is, waiting, and is returned.
// `listed`, when given, is the folder's listing just made.
Outcome RecoverPostingJournal(const OwnedFolder& folder, const char* yy, JournalRecovered* what,
                              const std::function<Outcome()>& beforeWriting = nullptr,
                              const std::vector<OwnedFolder::Entry>* listed = nullptr);
// The posting journal of year `yy` in `folder` alone, acted on as the
// year's next open would (a change this session made, whose records the
// disk did not all take, written the moment it does), without a word to
// the year's state of changes: `what` as above.
Outcome FinishPostingJournal(const OwnedFolder& folder, const std::string& yy, JournalRecovered* what);
