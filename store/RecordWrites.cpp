#include "store/RecordWrites.h"

#include <algorithm>
#include <cerrno>

namespace {
const RecordWriteObserver* observer = nullptr;
const RecordWriteObserver* waitingObserver = nullptr;
Outcome (*outsideCheck)(FILE*) = nullptr;
unsigned long long outsideWrites = 0;
bool refusalTold = false;
}  // namespace

void RecordWriteRefusedAndTold() { refusalTold = true; }

bool RecordWriteRefusalTold() { return refusalTold; }

void RecordWriteNoted() { refusalTold = false; }

void SetRecordWriteObserver(const RecordWriteObserver* o) { observer = o; }

void SetWaitingRecordsObserver(const RecordWriteObserver* o) { waitingObserver = o; }

void SetRecordWriteCheck(Outcome (*check)(FILE*)) { outsideCheck = check; }

Outcome RecordWritesNow::Before(FILE* file, long long, int) {
  RecordWriteNoted();
  if (!failed_) {
    RecordWriteRefusedAndTold();
    return Outcome(failed_).MarkShown();
  }
  // Written now beside an operation that holds the others, the record
  // would be in no journal and outside its undo.
  if (observer) return Outcome::Failed("a record written beside a change of the books not made yet", EBUSY);
  ++outsideWrites;
  return outsideCheck ? outsideCheck(file) : Outcome();
}

void RecordWritesNow::WriteFailed(const Outcome& failed) {
  if (failed_) failed_ = failed;
}

unsigned long long RecordWritesOutsideOperations() { return outsideWrites; }

bool RecordWritesObserved() { return observer != nullptr; }

std::size_t OverlayHeldRecords(FILE* file, long long offset, void* buffer, std::size_t length) {
  // The open operation's writes come after the waiting change: they win.
  std::size_t reached = waitingObserver ? waitingObserver->overlay(file, offset, buffer, length) : 0;
  if (observer) reached = std::max(reached, observer->overlay(file, offset, buffer, length));
  return reached;
}

bool HoldsRecordWrites() {
  return (observer && observer->holdsAny()) || (waitingObserver && waitingObserver->holdsAny());
}
