#include "store/RecordWrites.h"

namespace {
const RecordWriteObserver* observer = nullptr;
bool (*outsideCheck)(FILE*) = nullptr;
}  // namespace

void SetRecordWriteObserver(const RecordWriteObserver* o) { observer = o; }

void SetRecordWriteCheck(bool (*check)(FILE*)) { outsideCheck = check; }

bool NoteRecordWrite(FILE* file, long long offset, int size, bool willHold) {
  if (observer) return observer->before(file, offset, size, willHold);
  return !outsideCheck || outsideCheck(file);
}

bool RecordWritesObserved() { return observer != nullptr; }

void HoldRecordWrite(FILE* file, long long offset, const void* bytes, int size, bool refused) {
  if (observer) observer->hold(file, offset, bytes, size, refused);
}

std::size_t OverlayHeldRecords(FILE* file, long long offset, void* buffer, std::size_t length) {
  return observer ? observer->overlay(file, offset, buffer, length) : 0;
}

bool HoldsRecordWrites() { return observer && observer->holdsAny(); }
