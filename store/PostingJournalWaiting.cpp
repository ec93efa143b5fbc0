#include "store/PostingJournal.h"

#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "store/AcctGroup.h"
#include "store/JournalChangeWords.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournalParts.h"
#include "store/RecordWrites.h"
#include "store/YearChange.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

using namespace postingjournal;

namespace postingjournal {


// The words that lead a refusal: the act the treasurer asked for, as the
// screen that asked names it (RefusedActWords, store/YearFolder.h).
std::string RefusedLead() {
  const std::string act = RefusedActLead();
  return act.empty() ? std::string("The change was not saved") : act;
}

// A refusal told in one box (`text`, led by what was not saved), so that
// the writer's own box for the failed write says nothing more
// (RecordWriteRefusalTold), nor an internal word of the refusal.
Outcome TellRefusal(const std::string& text) {
  DispMessage(text.c_str(), MSG_ERROR);
  RecordWriteRefusedAndTold();
  return Outcome::Failed(text).MarkShown();
}

void NoJournalWaits();

// Whether the year takes a change now: done when no journal waits, or when
// the change one holds (made in this session, its records not all in its
// files) is written into them now, where its journal lies, as the year's
// next open would write it: the moment the disk takes it. Else failed,
// with the words of the refusal, led by what was not saved.
Outcome YearTakesAChange() {
  Waiting& waiting = writingJournal->waiting;
  if (!writingJournal->notWhole.empty()) return Outcome::Failed(RefusedLead() + ": " + writingJournal->notWhole);
  if (waiting.path.empty()) return Outcome();
  std::string why = waiting.why;
  if (!waiting.entries.empty() && waiting.folder.IsOpen()) {
    JournalRecovered finished;
    Outcome written = FinishPostingJournal(waiting.folder, LoadedYearDigits(), &finished);
    // A journal no longer there wrote nothing: the books lack the change,
    // and take none until the year's next open reads them as they are.
    if (written && finished.how != JournalRecovery::kFinished)
      written = Outcome::Failed("its journal is no longer in the fiscal year's folder");
    if (written) {
      NoJournalWaits();
      return Outcome();
    }
    // The folder held is not where its path leads any more (a drive pulled
    // and plugged back): what opens the year again finishes the change
    // from its journal, there.
    if (const Outcome there = BooksFolderStillThere(); !there)
      return Outcome::Failed(there.Text() + ". The change saved before it, kept in its journal " + waiting.name +
                             ", is written into the books when the year is opened again");
    why += " (" + written.TextWithReason() + ")";
  }
  return Outcome::Failed(RefusedLead() + ": " + why + ". " + waiting.way);
}

}  // namespace postingjournal

namespace {


// The waiting change's bytes over a read of `file`.
std::size_t OverlayWaiting(FILE* file, long long offset, void* buffer, std::size_t length) {
  Waiting& waiting = writingJournal->waiting;
  if (waiting.entries.empty() || file == nullptr) return 0;
  const std::string name = PostingJournalName(file);
  if (name.empty()) return 0;
  return LayJournalEntries(waiting.entries, name, offset, buffer, length);
}

bool WaitingHoldsAny() { return !writingJournal->waiting.entries.empty(); }

const RecordWriteObserver kWaitingRecords{OverlayWaiting, WaitingHoldsAny};

// Whether `file` is a stream of the files the store opens in the loaded
// year's folder (its record files, the account groups'): the streams the
// year's journal and its folder's check speak for.
bool IsYearStream(FILE* file) {
  if (file == nullptr) return false;
  if (YearFileOfStream(file) != nullptr || TheAcctGroupDBase().HoldsStream(file)) return true;
  // Another stream (a reader's own) of a file: of the year's folder when
  // the system says it lies there; one whose folder cannot be told is
  // taken for one of the year's.
  const OwnedFolder& folder = BooksFolderHeld();
  if (!folder.IsOpen()) return false;
  const std::string full = PathOfDescriptor(fileno(file));
  return full.empty() || FolderHolding(full) == PathOfDescriptor(folder.Descriptor());
}


// The look of a record write outside any operation, in its change (the one
// open, or one of its own): told in the start's words, and the writer's own
// box for the failed write says nothing more (RecordWriteRefusalTold).
Outcome LookBeforeOutsideWrite() {
  YearChange write;
  Outcome there = write.Look();
  if (!there && there.Shown()) RecordWriteRefusedAndTold();
  return there;
}

Outcome CheckOutsideWrite(FILE* file) {
  Open& running = writingJournal->running;
  Waiting& waiting = writingJournal->waiting;
  // Another folder's file (a year being made) is none of the loaded year's.
  // The write's look comes last, just before its bytes
  // (LookBeforeRecordBytes): nothing before it writes the books (the
  // flush of a cut only tidies what a kept change wrote).
  if (!IsYearStream(file)) return Outcome();
  if (Outcome takes = YearTakesAChange(); !takes) {
    if (!waiting.told) {
      waiting.told = true;
      return TellRefusal(takes.Text());
    }
    RecordWriteRefusedAndTold();
    return takes.MarkShown();
  }
  if (running.cutPending && running.fd >= 0) {
    if (Outcome cut = CutAndFlush(); !cut) return cut;
    UpdateWriteCheck();
  }
  return Outcome();
}

}  // namespace

namespace postingjournal {

void UpdateWriteCheck() {
  Waiting& waiting = writingJournal->waiting;
  // Every record write outside an operation passes the check: the year's
  // folder it writes into must still be the one held.
  SetRecordWriteCheck(&CheckOutsideWrite);
  // A change waiting in the journal is part of what the year's reads see.
  SetWaitingRecordsObserver(waiting.entries.empty() ? nullptr : &kWaitingRecords);
}

// A journal at `path` waits for the year's next open: `why` the books take
// no change until then, and the `way` on.
void JournalWaits(const std::string& path, std::string why, std::string way) {
  Waiting& waiting = writingJournal->waiting;
  waiting = Waiting{};
  waiting.path = path;
  waiting.why = std::move(why);
  waiting.way = std::move(way);
  UpdateWriteCheck();
}

void NoJournalWaits() {
  Waiting& waiting = writingJournal->waiting;
  waiting = Waiting{};
  UpdateWriteCheck();
}

}  // namespace postingjournal

Outcome LookBeforeRecordBytes(FILE* file) {
  if (!IsYearStream(file)) return Outcome();
  return LookBeforeOutsideWrite();
}

Outcome PostingJournalAdmits() {
  Waiting& waiting = writingJournal->waiting;
  Outcome takes = YearTakesAChange();
  if (takes) return takes;
  waiting.told = true;
  return TellRefusal(takes.Text());
}

void PostingJournalAtTheOpen() {
  // A journal that would not go has told so, and carries only what its
  // record files already hold.
  static_cast<void>(ClosePostingJournal());
  NoJournalWaits();
  writingJournal->notWhole.clear();
}

void BooksTakeNoChangeUntilTheNextOpen(const std::string& why, const std::string& way) {
  writingJournal->notWhole = why + ". " + way;
  writingJournal->waiting.told = true;
  UpdateWriteCheck();
}

void PostingJournalWaitsForTheNextOpen(const std::string& path, const std::string& why, const std::string& way) {
  JournalWaits(path, why, way.empty() ? std::string(kOpenedAgainWay) : way);
}

void LeavePostingJournal(const Outcome& failed) {
  Open& running = writingJournal->running;
  Waiting& waiting = writingJournal->waiting;
  std::vector<PostingJournalEntry> entries;
  if (!running.committed.empty()) (void)ParsePostingJournal(running.committed, &entries);
  OwnedFolder folder = std::move(running.folder);
  const std::string path = RunningPostingJournal(), name = running.name;
  if (running.fd >= 0) {
    ::close(running.fd);
    running.fd = -1;
  }
  running.folder = OwnedFolder();
  running.committed.clear();
  running.cutPending = false;
  running.padded = -1;
  if (entries.empty()) {
    // Whether the disk holds its commit mark is not known.
    JournalWaits(path,
                 "whether the change saved before it reached the books is known only when the fiscal year is opened "
                 "again: its journal " +
                     path + " could not be emptied for good (" + failed.TextWithReason() + ")",
                 kOpenedAgainWay);
    return;
  }
  JournalWaits(path,
               "the change saved before it (" + JournalChangeWords(entries) + ") is kept in the journal " + path +
                   ", and the disk has not taken all of it into the books' files",
               "Once the disk answers (mend it, or mount it again), save again: that change is written into the "
               "books first");
  waiting.entries = std::move(entries);
  waiting.folder = std::move(folder);
  waiting.name = name;
  UpdateWriteCheck();
}
