// The journals a stop left in a year's folder, read at the year's open:
// the change a committed posting journal carries is written into the
// year's files before anything reads them, and an earlier version's
// change cut short is undone.
//
// A posting journal (store/PostingJournal.h, its bytes) with a sound
// commit mark is written into its files in the folder where it lies,
// unasked, wherever the folder was made or copied from (a copy of the
// folder taken at any moment holds none of the change or all of it); one
// without it (its operation never reached a file) is dropped. An undo
// journal an earlier version left there (store/UndoJournal.h) is rolled
// back first, and the posting journal written after it over the books as
// it left them. A posting journal is written whole or not at all: an entry
// that is no whole records of one of the year's record files inside its
// most, or a file it writes into that is not there, leaves it kept,
// nothing of it written, and the open says what stands in the way and
// what the treasurer can do.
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

// What the open did with the journals of the year's folder.
enum class JournalRecovery { kNone, kFinished, kUndone };
struct JournalRecovered {
  JournalRecovery how = JournalRecovery::kNone;
  // The change finished (kFinished), as the register shows it
  // (store/JournalChangeWords.h).
  std::string change;
  // Where a journal could not be applied and the books hold nothing of
  // it, what the treasurer can do (a file it writes into put back, a
  // journal that is none of the program's moved out); empty when its
  // failure was the disk's.
  std::string way;
};
// At the open of the year in `folder` (two-digit year `yy`; the folder as
// the open holds it, every journal and record file read and written
// relative to it): rolls back an undo journal there, then writes the
// change a committed posting journal carries into its files, flushes the
// files it wrote, removes each journal it applied or dropped and flushes
// the folder. `what` tells what it did, and names the change a journal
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
