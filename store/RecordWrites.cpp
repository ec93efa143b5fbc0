#include "store/RecordWrites.h"

namespace {
RecordWriteObserver observer = nullptr;
}  // namespace

void SetRecordWriteObserver(RecordWriteObserver o) { observer = o; }

bool NoteRecordWrite(FILE* file, long long offset, int size) { return !observer || observer(file, offset, size); }

bool RecordWritesObserved() { return observer != nullptr; }
