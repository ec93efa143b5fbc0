// The change of the books every record write belongs to, the note every
// record write gives before it changes a file, and the hand-over of the
// bytes themselves.
//
// A writer is handed its change (BooksChange) by the scope that opened it,
// and passes every write's outcome (Written) up: the compiler refuses a
// result dropped. The change says what a write does, nothing else does: a
// store operation's (StoreUndo, store/StoreUndo.h) holds its writes in
// memory and only its commit reaches the disk, once the journal carrying
// them is there; a record written outside any operation is a change of its
// own (RecordWritesNow), written and flushed at once. A write that fails
// fails its change: a store operation with a failed write is never made,
// whatever its writers do next, and is undone whole at its end. The
// writers (record I/O, the account group files) know only these calls, not
// the journal, which in turn reads records back and marks a year for the
// integrity check: the writers stay below both.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "common/Outcome.h"
#include "store/LaterYearNotice.h"

// What one record write came to: done (held for its change's commit, or
// written and flushed), or failed with the words and the errno of what
// failed. A writer passes it up, or stops and tells it.
class [[nodiscard]] Written : public Outcome {
 public:
  Written() = default;
  Written(Outcome outcome) : Outcome(std::move(outcome)) {}  // NOLINT: every outcome is one
};

// The change of the books a record write belongs to.
class BooksChange {
 public:
  // Whether the change holds its writes until its commit (a store
  // operation) rather than writing each one at once.
  virtual bool HoldsWrites() const = 0;
  // Before `size` bytes at `offset` of `file` are written (also when the
  // write is then refused: the caller may have changed its key row
  // already). Failed (with the failed call's errno) when the write may not
  // happen: what it replaces could not be kept, the year takes no change,
  // its folder is gone. The writer must then not write.
  virtual Outcome Before(FILE* file, long long offset, int size) = 0;
  // Takes the bytes of the write just noted, to be written at the
  // change's commit (a change that holds its writes).
  virtual void Hold(FILE* file, long long offset, const void* bytes, int size) = 0;
  // A write of the change failed: a change that holds its writes is never
  // made, and is undone whole at its end.
  virtual void WriteFailed(const Outcome& failed) = 0;
  // The bytes of the write just noted are on the disk (a change that does
  // not hold its writes).
  virtual void Wrote(FILE* file, long long offset, const void* bytes, int size);

 protected:
  BooksChange() = default;
  ~BooksChange() = default;
  BooksChange(const BooksChange&) = delete;
  BooksChange& operator=(const BooksChange&) = delete;
};

// The writes handed this are made outside any store operation, each a
// change of one record of its own: the check below passed, looked at,
// written and flushed at once (the integrity check's one-record repairs,
// the rollover's records of the year it makes). The first that fails ends
// them: every later write handed the same is refused with that failure,
// told already (the writer's box says nothing more), so that a writer
// that goes on writes nothing more. Refused while a store operation is
// open: its journal would not carry them, and its undo would not put them
// back.
//
// A write that moves what a later year opened with (the integrity check's
// repair of a balance, or of a line or share that moves a member's
// reserve) tells so (store/LaterYearNotice.h) once it is on the disk.
class RecordWritesNow final : public BooksChange {
 public:
  RecordWritesNow() = default;
  bool HoldsWrites() const override { return false; }
  Outcome Before(FILE* file, long long offset, int size) override;
  void Hold(FILE*, long long, const void*, int) override {}
  void WriteFailed(const Outcome& failed) override;
  void Wrote(FILE* file, long long offset, const void* bytes, int size) override;
  // Whether a write handed this failed.
  bool Failed() const { return !failed_; }

 private:
  Outcome failed_;  // the first write that failed (done: none)
  // What the write noted replaces, read when a later year may be told of
  // it.
  std::vector<unsigned char> replaced_;
  bool replacedRead_ = false;
  // What the members' shares carried before the write noted, when it may
  // move them and a later year may be told.
  std::optional<SharesCarried> sharesBefore_;
};

// What reads see of the open store operation's writes. The outermost store
// operation installs it for as long as it is open.
struct RecordWriteObserver {
  // Copies every held byte of [offset, offset + length) of `file` over the
  // same place of `buffer`; returns how far from `offset` the last of them
  // ends (0: none held there).
  std::size_t (*overlay)(FILE* file, long long offset, void* buffer, std::size_t length);
  // Whether any write is held.
  bool (*holdsAny)();
};

// Installs `observer` (null removes it; not owned).
void SetRecordWriteObserver(const RecordWriteObserver* observer);
// Installs what reads see of a change made (its journal committed) whose
// records could not all be written: its journal waits for the year's next
// open, and until the year's files close every read of them sees its
// bytes laid over the files, as the open operation's held writes are (the
// journal installs it; null removes it; not owned).
void SetWaitingRecordsObserver(const RecordWriteObserver* observer);

// Installs the check a record write to `file` made outside a store
// operation passes first (null removes it): a failure refuses the write,
// which the writer must then not make. The journal, which lies above the
// writers, installs its own: the refusal of every write while a journal it
// could not apply waits on the disk for the year's next open (which puts
// its old bytes back over whatever was written meanwhile), and the flush of
// a cut still pending. The write's look at the year's folder comes after
// it, just before the bytes (LookBeforeRecordBytes,
// store/PostingJournal.h).
void SetRecordWriteCheck(Outcome (*check)(FILE* file));

// A record write was refused by a check that told the treasurer why in
// words of its own: the writer's box for a failed write says nothing more
// (ShowStoreError asks RecordWriteRefusalTold, true until the next record
// write is noted).
void RecordWriteRefusedAndTold();
bool RecordWriteRefusalTold();
// Every note of a record write, in a change of either kind, calls this
// first: a refusal told belongs to the last write alone.
void RecordWriteNoted();

// Whether a store operation is open: a writer may then keep what it asked
// of the disk (its free space) until the operation ends, since the
// operation's own writes are all it changes.
bool RecordWritesObserved();

// The held bytes over a read of `file`, a waiting change's first, then the
// open operation's; see RecordWriteObserver::overlay. 0 without an
// observer.
std::size_t OverlayHeldRecords(FILE* file, long long offset, void* buffer, std::size_t length);

// Whether the open operation, or a change waiting in the journal, holds
// any write: a read of the year's records must then lay them over.
bool HoldsRecordWrites();

// How many record writes were noted outside any store operation so far:
// the journal knows the record files' sizes from one operation to the next
// only while this stays the same.
unsigned long long RecordWritesOutsideOperations();
