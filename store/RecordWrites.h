// The note every record write gives before it changes a file, so that the
// journal of an open store operation (store/StoreUndo.h) can keep the bytes
// it replaces, and the hand-over of the bytes themselves: within an
// operation every record write is held in memory and reaches its file at
// the operation's end, once the journal carrying it is on the disk. The writers (record I/O, the
// account group files) know only these calls, not the journal, which in
// turn reads records back and marks a year for the integrity check: the
// writers stay below both.
#pragma once

#include <cstddef>
#include <cstdio>

#include "common/Outcome.h"

struct RecordWriteObserver {
  // Before `size` bytes at `offset` of `file` are written (also when the
  // write is then refused: the caller may have changed its key row
  // already). Failed (with the failed call's errno) when what the write
  // replaces could not be kept: the writer must then not write. A writer
  // that goes on hands the bytes over (hold) instead of writing them
  // itself.
  Outcome (*before)(FILE* file, long long offset, int size);
  // Takes the bytes of the write just noted, to be written at the
  // operation's end.
  void (*hold)(FILE* file, long long offset, const void* bytes, int size);
  // Copies every held byte of [offset, offset + length) of `file` over the
  // same place of `buffer`; returns how far from `offset` the last of them
  // ends (0: none held there).
  std::size_t (*overlay)(FILE* file, long long offset, void* buffer, std::size_t length);
  // Whether any write is held.
  bool (*holdsAny)();
};

// Installs `observer` (null removes it; not owned); the outermost store
// operation installs the journal for as long as it is open.
void SetRecordWriteObserver(const RecordWriteObserver* observer);

// Installs the check a record write to `file` made outside a store
// operation passes first (null removes it): a failure refuses the write,
// which the writer must then not make. The journal, which lies above the
// writers, installs its own: the first look of the write's change of the
// books (store/YearChange.h), the refusal of every write while a journal it
// could not apply waits on the disk for the year's next open (which puts
// its old bytes back over whatever was written meanwhile), and the flush of
// a cut still pending.
void SetRecordWriteCheck(Outcome (*check)(FILE* file));

// A record write outside any operation was refused by the check above,
// which told the treasurer why in words of its own: the writer's box for a
// failed write says nothing more (ShowStoreError asks
// RecordWriteRefusalTold, true until the next record write is noted).
void RecordWriteRefusedAndTold();
bool RecordWriteRefusalTold();

// Called before `size` bytes at `offset` of `file` are written; see
// RecordWriteObserver::before. Outside a store operation, the check above
// (done without one).
Outcome NoteRecordWrite(FILE* file, long long offset, int size);

// Whether an observer listens, that is whether a store operation is open:
// a writer may then keep what it asked of the disk (its free space) until
// the operation ends, since the operation's own writes are all it changes,
// and a writer of a record file holds its writes (HoldRecordWrite).
bool RecordWritesObserved();

// Hands the bytes of the write just noted to the open operation; see
// RecordWriteObserver::hold.
void HoldRecordWrite(FILE* file, long long offset, const void* bytes, int size);

// The held bytes over a read of `file`; see RecordWriteObserver::overlay.
// 0 without an observer.
std::size_t OverlayHeldRecords(FILE* file, long long offset, void* buffer, std::size_t length);

// Whether the open operation holds any write.
bool HoldsRecordWrites();

// How many record writes were noted outside any store operation so far:
// the journal knows the record files' sizes from one operation to the next
// only while this stays the same.
unsigned long long RecordWritesOutsideOperations();
