// The store operation's undo journal on the disk.
//
// The journal of an open store operation (store/StoreUndo.h) keeps the bytes
// each record write replaces in memory, which serves a write that fails.
// When the process itself stops part-way (power lost, killed), memory is
// gone: so each of those entries is also appended to a file in the year's
// folder as its write is noted, and the file (with its name in the folder)
// is flushed to the disk once, before the first of the operation's records
// can reach the disk. The file is removed once the operation is over (kept,
// or undone in memory). A file found when the year is opened is the journal
// of an operation that never ended: its entries, put back in reverse order,
// undo it.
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
#include <functional>
#include <string>
#include <vector>

struct PostingJournalEntry {
  std::string name;
  long long offset = 0;
  long long oldSize = 0;
  std::vector<unsigned char> old;
};

// The bare name of the file open at `fd` when it is a record file of the
// loaded year's folder, else empty (asks the system: callers keep it with
// their descriptor).
std::string PostingJournalName(int fd);

// Appends the entry for a write of the record file `name` of the year's
// folder (empty: a file outside it, put back from memory alone); the first
// entry of an operation makes the file. The entry is written, not flushed. False (errno set)
// when the journal cannot be written, or when a journal is on the disk
// already (an undo that failed left it for the year's next open: the year
// takes no change until then): the record write must then not happen.
bool AppendPostingJournal(const std::string& name, long long offset, long long oldSize, const unsigned char* old,
                          std::size_t length);
// Flushes the entries written so far, and the folder when the journal is new
// there, to the disk: before any of the operation's records may reach it.
// False (errno set) when that fails.
bool SyncPostingJournal();
// The operation is kept: the journal goes and the folder is flushed, the
// step that makes the operation final. False (errno set) when either fails:
// the operation must then be undone.
bool FinishPostingJournal();
// The path of the running operation's journal (for a message).
std::string RunningPostingJournal();
// The operation was undone in memory: the journal goes (a
// journal that cannot be removed is reported: the next open would undo the
// operation).
void RemovePostingJournal();
// An undo in memory failed: the journal stays on the disk for the year's
// next open, which puts the old bytes back. The journal's file is closed.
// Until that open every record write to the year's folder is refused
// (told once), also outside a store operation: nothing written meanwhile
// may be left mixed with the bytes the open puts back.
void LeavePostingJournal();

// The entries of a journal's bytes, up to the first one that is cut short
// or damaged. False when the bytes are not a journal at all (no header).
bool ParsePostingJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries);

// Test seam: consulted before each flush of the year's folder; false makes
// the flush fail as an error of the disk would.
namespace posting_journal_test {
void SetFolderSyncHook(std::function<bool()> hook);
}  // namespace posting_journal_test

// At the open of the year in `folder` (two-digit year `yy`): undoes the
// operation a journal left there records and removes the journal. Returns
// 0 when there was none, 1 when an operation was undone, -1 when the
// journal could not be applied (it stays, and the year's record writes are
// refused as after LeavePostingJournal; `error` says why).
int RecoverPostingJournal(const char* folder, const char* yy, std::string* error);
