#include "store/RecordWrites.h"

namespace {
const RecordWriteObserver* observer = nullptr;
Outcome (*outsideCheck)(FILE*) = nullptr;
unsigned long long outsideWrites = 0;
bool refusalTold = false;
}  // namespace

void RecordWriteRefusedAndTold() { refusalTold = true; }

bool RecordWriteRefusalTold() { return refusalTold; }

void SetRecordWriteObserver(const RecordWriteObserver* o) { observer = o; }

void SetRecordWriteCheck(Outcome (*check)(FILE*)) { outsideCheck = check; }

Outcome NoteRecordWrite(FILE* file, long long offset, int size) {
  refusalTold = false;
  if (observer) return observer->before(file, offset, size);
  ++outsideWrites;
  return outsideCheck ? outsideCheck(file) : Outcome();
}

unsigned long long RecordWritesOutsideOperations() { return outsideWrites; }

bool RecordWritesObserved() { return observer != nullptr; }

void HoldRecordWrite(FILE* file, long long offset, const void* bytes, int size) {
  if (observer) observer->hold(file, offset, bytes, size);
}

std::size_t OverlayHeldRecords(FILE* file, long long offset, void* buffer, std::size_t length) {
  return observer ? observer->overlay(file, offset, buffer, length) : 0;
}

bool HoldsRecordWrites() { return observer && observer->holdsAny(); }
