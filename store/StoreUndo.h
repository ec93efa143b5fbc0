// All-or-nothing store operations.
//
// A store operation that writes several records (a transaction with its
// lines, splits, shares and balances) opens a StoreUndo scope first. While
// the outermost scope is open, every record write is held in memory (reads
// see it), with the bytes it replaces and the key-table row it stands for,
// and the scope keeps the tables' counters as they were. When the
// operation keeps its writes, it is made at one point: the commit of the
// journal carrying their new bytes (store/PostingJournal.h), flushed once.
// Everything that may refuse it comes before (the looks at the year's
// folder, the room its records take); nothing of it reaches the disk
// before. The held bytes then go to their files, each file written is
// flushed once, and the journal is cut: a posting's flushes follow the
// files it touches, not its records. Unless the operation commits, leaving
// the scope drops the held writes, reads the touched key rows back from
// the disk (which holds none of the operation), puts the counters back
// and rebuilds the indexes of the touched tables. Inner scopes join the
// outermost one.
//
// Once committed, the operation is never undone: should writing its
// records, flushing them or cutting the journal fail, it stays kept (its
// key tables as it left them), the treasurer is told it is saved and
// written into the books' files as soon as the disk takes it, its journal
// waits, and the year's next change writes it first (or the year's next
// open does); until then the year takes no other change and its reads see
// the journal's bytes laid over its files.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "common/Outcome.h"
#include "store/RecordWrites.h"

class StoreUndo final : public BooksChange {
 public:
  StoreUndo();
  ~StoreUndo();
  StoreUndo(const StoreUndo&) = delete;
  StoreUndo& operator=(const StoreUndo&) = delete;
  // Keeps what was done. Returns `ok` for convenience: `return undo.Keep(ok)`
  // keeps only when ok is non-zero. The outermost scope's Keep ends the
  // operation on the disk (its journal committed, its records written and
  // flushed) and returns 0, the operation then undone, when its commit
  // fails: nothing may be written in the scope after it. A step after the
  // commit that fails keeps the operation (told as the scope ends). An operation one of
  // whose writes failed, or one of whose inner scopes ended unkept after
  // it had written, is never kept: Keep returns 0 in every scope, without
  // a word (its writer told the failure), and the outermost undoes it.
  int Keep(int ok);

  // The scope is the change its writers are handed (store/RecordWrites.h):
  // the operation's, which an inner scope joins. Its writes are held until
  // the outermost scope keeps them; a write after that is refused.
  bool HoldsWrites() const override { return true; }
  Outcome Before(FILE* file, long long offset, int size) override;
  void Hold(FILE* file, long long offset, const void* bytes, int size) override;
  void WriteFailed(const Outcome& failed) override;

 private:
  bool outer_;
  bool keep_ = false;
  std::size_t notedAtStart_;  // the operation's writes noted before this scope
  Outcome unfinished_;  // why the outermost Keep failed (told at the end)
  Outcome unwritten_;   // why a kept operation is not all in its files (told at the end)
};

// The running operation changed a figure the rollover carries into the
// next year that no carried record holds (what account 399 holds for an
// item, worked out from the sales tied to it): once kept, it is told as a
// change of a carried record is (store/LaterYearNotice.h).
void StoreUndoCarriedFiguresChanged();
// The journal keeps a descriptor of each record file it has written from
// one operation to the next; closing the year's files lets them go, and
// the journal on the disk with them.
void StoreUndoForgetFiles();
// A record file of the year is opened (or opened anew): the streams the
// journal knew from earlier operations are forgotten, since the new one
// may have a closed one's address and descriptor. Every opener of a
// kept-open record file calls it.
void StoreUndoForgetStreams();
