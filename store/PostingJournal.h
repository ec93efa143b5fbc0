// The store operation's undo journal on the disk.
//
// The journal of an open store operation (store/StoreUndo.h) keeps the bytes
// each record write replaces in memory, which serves a write that fails.
// When the process itself stops part-way (power lost, killed), memory is
// gone: so each of those entries is also appended to a file in the year's
// folder, and synced, before its record is written. The file is removed
// once the operation is over (kept, or undone in memory). A file found when
// the year is opened is the journal of an operation that never ended: its
// entries, put back in reverse order, undo it.
//
// File "undo<major><yy>.jnl": the header "KSUNDO1\n", then entries of
//   u32 name length, name (a bare file name of the year's folder),
//   i64 offset, i64 size the file had before the operation's first write
//   to it, u32 length of the old bytes, the old bytes,
//   u32 CRC-32 of everything of the entry before it,
// little-endian. An entry cut short or failing its check ends the journal:
// its record write never began.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct PostingJournalEntry {
  std::string name;
  long long offset = 0;
  long long oldSize = 0;
  std::vector<unsigned char> old;
};

// Appends the entry for a write of `file` (a file of the year's folder) and
// syncs it; the first entry of an operation makes the file. False (errno set)
// when the journal cannot be written: the record write must then not happen.
bool AppendPostingJournal(FILE* file, long long offset, long long oldSize, const unsigned char* old,
                          std::size_t length);
// The operation is over (kept, or undone in memory): the journal goes (a
// journal that cannot be removed is reported: the next open would undo the
// operation).
void RemovePostingJournal();
// An undo in memory failed: the journal stays on the disk for the year's
// next open, which puts the old bytes back. The journal's file is closed.
void LeavePostingJournal();

// The entries of a journal's bytes, up to the first one that is cut short
// or damaged. False when the bytes are not a journal at all (no header).
bool ParsePostingJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries);

// At the open of the year in `folder` (two-digit year `yy`): undoes the
// operation a journal left there records and removes the journal. Returns
// 0 when there was none, 1 when an operation was undone, -1 when the
// journal could not be applied (it stays; `error` says why).
int RecoverPostingJournal(const char* folder, const char* yy, std::string* error);
