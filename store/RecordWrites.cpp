#include "store/RecordWrites.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/LaterYearNotice.h"
#include "store/YearFiles.h"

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

Outcome RecordWritesNow::Before(FILE* file, long long offset, int size) {
  RecordWriteNoted();
  if (!failed_) {
    RecordWriteRefusedAndTold();
    return Outcome(failed_).MarkShown();
  }
  // Written now beside an operation that holds the others, the record
  // would be in no journal and outside its undo.
  if (observer) return Outcome::Failed("a record written beside a change of the books not made yet", EBUSY);
  ++outsideWrites;
  Outcome admitted = outsideCheck ? outsideCheck(file) : Outcome();
  replacedRead_ = false;
  sharesBefore_.reset();
  const YearFileKind* kind = YearFileOfStream(file);
  // A line, split or share repaired moves no carried record, but may move
  // what the members' shares carry: as the disk holds them before.
  if (admitted && FeedsSharesCarried(kind) && LaterYearToTell()) sharesBefore_ = SharesCarriedNow();
  if (admitted && kind != nullptr && kind->rollover == RolloverUse::kCarried && LaterYearToTell()) {
    // Nothing of the write reached the file yet: what lies there is what
    // it replaces (a short read, a record it adds).
    replaced_.assign(static_cast<std::size_t>(size), 0);
    const ssize_t got = ::pread(fileno(file), replaced_.data(), replaced_.size(), static_cast<off_t>(offset));
    replaced_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    replacedRead_ = true;
  }
  return admitted;
}

void BooksChange::Wrote(FILE*, long long, const void*, int) {}

void RecordWritesNow::Wrote(FILE* file, long long offset, const void* bytes, int size) {
  if (sharesBefore_) {
    const bool moved = *sharesBefore_ != SharesCarriedNow();
    sharesBefore_.reset();
    if (moved) TellLaterYearOfChange();
  }
  if (!replacedRead_) return;
  replacedRead_ = false;
  const auto* from = static_cast<const unsigned char*>(bytes);
  CarriedChange change;
  if (MovesWhatIsCarried(YearFileOfStream(file), offset, replaced_, std::vector<unsigned char>(from, from + size),
                         &change))
    TellLaterYearOfChange(change);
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
