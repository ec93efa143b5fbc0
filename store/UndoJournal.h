// The undo journal of the program's earlier versions, read at a year's
// open only to undo what a stop left half made.
//
// Those versions wrote, before each record write of an operation, the old
// bytes it covered to "undo<major><yy>.jnl" in the year's folder, and
// removed the file once the operation ended. A folder left by a stop of
// such a version may still hold one: its old bytes put back, last first,
// give the books as they were before the operation.
//
// File: the header "KSUNDO1\n", then entries of
//   u32 name length (1..255), name (a bare record file name of the year's
//   folder), i64 offset, i64 the file's size before the operation,
//   u32 length, the old bytes, u32 CRC-32 of the entry's bytes before it;
// little-endian. The first entry that is cut short or fails its check ends
// the journal: nothing after it was written over.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"

class OwnedFolder;

struct UndoJournalEntry {
  std::string name;
  long long offset = 0;
  long long oldSize = 0;
  std::vector<unsigned char> old;
};

// The name of a year's undo journal in its folder.
std::string UndoJournalName(const char* yy);

// The entries of an undo journal's bytes, up to the first damaged one;
// false (no entries) without its header: nothing was written yet.
bool ParseUndoJournal(const std::string& bytes, std::vector<UndoJournalEntry>* entries);

// Puts the old bytes of `entries` back into the files of the open `folder`
// (each opened relative to it), last first, cuts each file to its size
// before the operation and flushes every file touched. A file no longer
// there is skipped, never made. Failed when a step fails.
Outcome RollBackUndoJournal(const std::vector<UndoJournalEntry>& entries, const OwnedFolder& folder);
