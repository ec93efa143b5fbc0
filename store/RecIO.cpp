#include "store/RecIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/DiskGone.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "platform/base/OwnFile.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/PostingJournal.h"
#include "store/RecordWrites.h"
#include "store/YearChange.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

char AcctPath[MAX_PATH];
char BudgetPath[MAX_PATH];
char EquipPath[MAX_PATH];
char FriendPath[MAX_PATH];
char MemberPath[MAX_PATH];
char SplitPath[MAX_PATH];
char SubAcctPath[MAX_PATH];
char SupportPath[MAX_PATH];
char TransPath[MAX_PATH];
char SchedulePath[MAX_PATH];
char ParticipantPath[MAX_PATH];
char ReservePath[MAX_PATH];
char UnitPath[MAX_PATH];
char AcctGroupBase[MAX_PATH];
char DataFolder[MAX_PATH];

FILE* AcctFile = nullptr;
FILE* BudgetFile = nullptr;
FILE* EquipFile = nullptr;
FILE* FriendFile = nullptr;
FILE* MemberFile = nullptr;
FILE* SplitFile = nullptr;
FILE* SubAcctFile = nullptr;
FILE* SupportFile = nullptr;
FILE* TransFile = nullptr;
FILE* ScheduleFile = nullptr;
FILE* ParticipantFile = nullptr;
FILE* ReserveFile = nullptr;

namespace {

RecordWriteGate* writeGate = nullptr;

std::function<bool(int)>& CommitHook() {
  static std::function<bool(int)> hook;
  return hook;
}

// Flushes the stream and puts the file's data on the disk.
Outcome Commit(FILE* file) {
  if (std::fflush(file) != 0) return FailedOnFile("cannot write ", fileno(file));
  return CommitRecordFile(fileno(file));
}

// The read copies of RecordReadCache: the bytes of each kept-open file,
// read whole at its first read while a cache scope is open. A copy's
// memory outlives its scope and is read into again by the next one: fresh
// pages cost more to fault in and clear than the read itself, and a check
// that runs again would pay that for every file each time.
struct ReadCopy {
  FILE* file = nullptr;  // the file copied in the open scope, or none
  size_t size = 0;       // the copy's bytes; `memory` may hold more
  std::vector<BYTE> memory;
  BYTE* data() { return memory.data(); }
};

struct ReadCopies {
  int depth = 0;
  ReadCopy copies[KeptOpenCount()];
  void ForgetAll() {
    for (ReadCopy& c : copies) c.file = nullptr;
  }
};

ReadCopies& Copies() {
  static ReadCopies copies;
  return copies;
}

// The index of a kept-open file among the table's kept-open files, or -1.
int KeptOpenIndex(FILE* file) {
  int i = 0;
  for (const YearFileKind& kind : kYearFiles) {
    if (!kind.closedWithYear) continue;
    if (*kind.handle == file) return i;
    ++i;
  }
  return -1;
}

bool KeptOpen(FILE* file) { return KeptOpenIndex(file) >= 0; }

// The copy of `file` in the open scope, if it was read.
ReadCopy* ReadCopyOf(FILE* file) {
  ReadCopies& c = Copies();
  if (c.depth == 0 || file == nullptr) return nullptr;
  for (ReadCopy& copy : c.copies)
    if (copy.file == file) return &copy;
  return nullptr;
}

// The copy of `file`, read now when needed; null when the file is not
// cached or cannot be read whole.
ReadCopy* CopyOf(FILE* file) {
  ReadCopies& c = Copies();
  if (c.depth == 0) return nullptr;
  if (ReadCopy* copy = ReadCopyOf(file)) return copy;
  const int index = KeptOpenIndex(file);
  // The file's bytes would miss the writes the open operation holds.
  if (index < 0 || HoldsRecordWrites()) return nullptr;
  ReadCopy& copy = c.copies[index];
  copy.file = nullptr;
  int fd = fileno(file);
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return nullptr;
  // A file larger than its table ever takes (kept open with the first
  // records alone, told at the open) is read record by record, never whole.
  const YearFileKind* kind = YearFileOfStream(file);
  if (kind == nullptr || st.st_size > YearFileMostBytes(*kind)) return nullptr;
  const size_t size = static_cast<size_t>(st.st_size);
  if (copy.memory.size() < size) copy.memory.resize(size);
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, copy.data() + got, size - got, static_cast<off_t>(got));
    if (n <= 0) return nullptr;
    got += static_cast<size_t>(n);
  }
  copy.file = file;
  copy.size = size;
  return &copy;
}

// The free space of the data folder as last asked within the running store
// operation, less what its writes have taken since. Asking the volume for
// every record would cost more than the write itself; one operation's
// records are a few hundred bytes, so it is asked again only when they
// would not fit what is left.
struct Room {
  bool known = false;
  unsigned long long left = 0;
};

Room& TheRoom() {
  static Room room;
  return room;
}

int roomScopes = 0;

bool HasRoomFor(unsigned long bytes) {
  if (!RecordWritesObserved() && roomScopes == 0) return DataFolderHasRoom(bytes);
  Room& room = TheRoom();
  if (room.known && room.left >= bytes) {
    room.left -= bytes;
    return true;
  }
  unsigned long long free = 0;
  if (!DataFolderHasRoom(bytes, &free)) return false;
  room.known = true;
  room.left = free >= bytes ? free - bytes : 0;
  return true;
}

// The last record read from each kept-open file during the running store
// operation.
struct RecentRead {
  FILE* file = nullptr;
  off_t at = 0;
  std::vector<BYTE> bytes;
};
RecentRead recentReads[KeptOpenCount()];

RecentRead* RecentSlot(FILE* file) {
  const int i = KeptOpenIndex(file);
  return i < 0 ? nullptr : &recentReads[i];
}

void NoteRecentRead(FILE* file, off_t at, const void* bytes, int size) {
  if (!RecordWritesObserved()) return;
  if (RecentRead* r = RecentSlot(file)) {
    r->file = file;
    r->at = at;
    r->bytes.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size);
  }
}

void ForgetRecentRead(FILE* file) {
  if (RecentRead* r = RecentSlot(file)) r->file = nullptr;
}

}  // namespace

void ForgetDataFolderRoom() { TheRoom() = Room{}; }

DataFolderRoomScope::DataFolderRoomScope() {
  if (roomScopes++ == 0) ForgetDataFolderRoom();
}

DataFolderRoomScope::~DataFolderRoomScope() {
  if (--roomScopes == 0) ForgetDataFolderRoom();
}

bool RecentRecordRead(FILE* file, long long offset, int size, void* out) {
  const RecentRead* r = file ? RecentSlot(file) : nullptr;
  if (!r || r->file != file || r->at != offset || r->bytes.size() != static_cast<size_t>(size)) return false;
  std::memcpy(out, r->bytes.data(), r->bytes.size());
  return true;
}

void ForgetRecentRecordReads() {
  for (RecentRead& r : recentReads) r.file = nullptr;
}

RecordReadCache::RecordReadCache() { ++Copies().depth; }

RecordReadCache::~RecordReadCache() {
  if (--Copies().depth == 0) Copies().ForgetAll();
}

void DropRecordReadCopies() {
  Copies().ForgetAll();
  ForgetRecentRecordReads();
}

Outcome CommitRecordFile(int fd) {
  if (!CommitHook()) return FlushToDisk(fd);
  return CommitHook()(fd) ? Outcome() : FailedOnFile("cannot flush ", fd);
}

void SetRecordWriteGate(RecordWriteGate* gate) { writeGate = gate; }

void SetRecordCommitHook(std::function<bool(int fd)> hook) { CommitHook() = std::move(hook); }

int ReadRecordBlock(FILE* file, void* buffer, int size, int first, int count) {
  if (file == nullptr) {
    DispMessage("NULL RecIO file pointer", MSG_ERROR);
    return -1;
  }
  if (size <= 0 || first < 0 || count <= 0) return 0;
  const size_t want = static_cast<size_t>(size) * static_cast<size_t>(count);
  const off_t at = static_cast<off_t>(size) * static_cast<off_t>(first);
  size_t got = 0;
  if (ReadCopy* copy = CopyOf(file)) {
    if (static_cast<size_t>(at) < copy->size) got = std::min(want, copy->size - static_cast<size_t>(at));
    if (got) std::memcpy(buffer, copy->data() + at, got);
    return static_cast<int>(got / static_cast<size_t>(size));
  }
  if (KeptOpen(file)) {
    while (got < want) {
      const ssize_t n = ::pread(fileno(file), static_cast<BYTE*>(buffer) + got, want - got, at + static_cast<off_t>(got));
      if (n < 0) return -1;
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
  } else {
    if (fseeko(file, at, SEEK_SET) != 0) return -1;
    got = std::fread(buffer, 1, want, file);
    if (got < want && std::ferror(file)) return -1;
  }
  // The writes the open operation holds are part of the file, also past
  // its end on the disk.
  if (HoldsRecordWrites()) {
    std::memset(static_cast<BYTE*>(buffer) + got, 0, want - got);
    got = std::max(got, OverlayHeldRecords(file, at, buffer, want));
  }
  return static_cast<int>(got / static_cast<size_t>(size));
}

namespace {

// Reads the record at `at` (the stream already there unless `positioned`);
// `atEnd` says the file ended before it, `cut` that it ended inside it.
bool ReadPlacedRecord(FILE* file, void* buffer, int size, off_t at, bool positioned, bool* atEnd, bool* cut) {
  bool ok = false;
  if (positioned && HoldsRecordWrites() &&
      OverlayHeldRecords(file, at, buffer, static_cast<size_t>(size)) == static_cast<size_t>(size)) {
    // A write the open operation holds: not what the disk has.
    ok = true;
    ForgetRecentRead(file);
  } else if (positioned) {
    const ssize_t n = ::pread(fileno(file), buffer, static_cast<size_t>(size), at);
    ok = n == size;
    *atEnd = n == 0;
    *cut = n > 0 && n < size;
    if (ok) NoteRecentRead(file, at, buffer, size);
  } else {
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
    ok = got == static_cast<size_t>(size);
    const bool ended = !ok && std::feof(file);
    *atEnd = ended && got == 0;
    *cut = ended && got > 0;
    // Another stream of a file the open operation wrote sees its
    // writes too.
    if (HoldsRecordWrites() &&
        OverlayHeldRecords(file, at, buffer, static_cast<size_t>(size)) == static_cast<size_t>(size))
      ok = true;
  }
  return ok;
}

// A call of a record write failed (`failed`): where its answer says the
// disk went (common/DiskGone.h), the write is refused as the look at the
// books' folder refuses it (where the folder stands now, and the way on),
// told once by the change, never by the call's own answer ("Failed write:
// transaction" and "Transport endpoint is not connected" say neither).
Outcome DiskGoneToldAsTheLook(YearChange& look, const Outcome& failed) {
  if (failed || !DiskAnswersNoMore(failed.Error())) return failed;
  Outcome there = look.Look();
  if (there) return failed;
  RecordWriteRefusedAndTold();
  return there;
}

// Writes (or, in a change that holds its writes, holds) the record of
// `row` at `at`; failed (the file, the failed call's errno) when it did not
// happen.
Outcome WritePlacedRecord(BooksChange& change, FILE* file, const void* buffer, int size, int row, off_t at,
                          bool positioned) {
  // A store operation holds its record writes until it ends
  // (store/StoreUndo.h): the journal carrying them reaches the disk before
  // any of its records do. A record written now is a change of its own (or
  // a step of the change open: the integrity check's repairs), which looks
  // at the year's folder with the note and again after any wait before the
  // bytes go.
  const bool hold = change.HoldsWrites();
  YearChange look;
  const Outcome kept = change.Before(file, static_cast<long long>(size) * row, size);
  ForgetRecentRead(file);
  // What the write replaces could not be kept: it does not happen.
  if (!kept) return DiskGoneToldAsTheLook(look, kept);
  if (!HasRoomFor(static_cast<unsigned long>(size))) return Outcome::Failed("no room for a record", ENOSPC);
  if (writeGate && !writeGate->Admits(file, row)) return Outcome::Failed("a record write refused", EIO);
  if (hold) {
    change.Hold(file, at, buffer, size);
    return Outcome();
  }
  StopPoint("record write");
  if (Outcome there = LookBeforeRecordBytes(file); !there) return there;
  // A short write sets no errno: the message then names no error rather
  // than one left over from an earlier call.
  errno = 0;
  const bool written = positioned ? ::pwrite(fileno(file), buffer, static_cast<size_t>(size), at) == size
                                  : std::fwrite(buffer, static_cast<size_t>(size), 1, file) == 1;
  if (!written) return DiskGoneToldAsTheLook(look, FailedOnFile("cannot write ", fileno(file)));
  Outcome committed = Commit(file);
  if (committed) {
    look.Made();
    change.Wrote(file, at, buffer, size);
  }
  return DiskGoneToldAsTheLook(look, committed);
}

// The file's copy in memory follows a write of `row`.
void KeepReadCopyOfWrite(FILE* file, const void* buffer, int size, int row, bool written) {
  ReadCopy* copy = ReadCopyOf(file);
  if (!copy) return;
  const size_t at = static_cast<size_t>(size) * static_cast<size_t>(row);
  const size_t end = at + static_cast<size_t>(size);
  // A failed write may have left part of the record: the copy is read
  // again when next needed.
  if (!written) {
    copy->file = nullptr;
    return;
  }
  if (copy->memory.size() < end) copy->memory.resize(end);
  // A write past the end leaves the bytes between as the file has
  // them: zeros.
  if (copy->size < at) std::memset(copy->data() + copy->size, 0, at - copy->size);
  std::memcpy(copy->data() + at, buffer, static_cast<size_t>(size));
  copy->size = std::max(copy->size, end);
}

}  // namespace

int RecIO(FILE* file, void* buffer, int size, int mode, int row) {
  if (file == nullptr) {
    DispMessage("NULL RecIO file pointer", MSG_ERROR);
    return 0;
  }
  if (mode != 0) return 0;
  if (size > 0 && row >= 0) {
    if (ReadCopy* copy = CopyOf(file)) {
      size_t at = static_cast<size_t>(size) * static_cast<size_t>(row);
      if (at + static_cast<size_t>(size) > copy->size) return -1;
      std::memcpy(buffer, copy->data() + at, static_cast<size_t>(size));
      return 1;
    }
  }
  const off_t at = static_cast<off_t>(size) * static_cast<off_t>(row);
  // The year's files, kept open or opened for one use (the schedule,
  // participant and reserve files), are unbuffered streams: a record is
  // read at its place in one system call. Other streams (buffered) go
  // through their stream.
  const bool unbuffered = YearFileOfStream(file) != nullptr;
  const bool positioned = size > 0 && row >= 0 && unbuffered;
  const bool placed = positioned || (size > 0 && row >= 0 && fseeko(file, at, SEEK_SET) == 0);
  bool atEnd = false, cut = false;
  if (placed && ReadPlacedRecord(file, buffer, size, at, positioned, &atEnd, &cut)) return 1;
  if (placed && cut) {
    // A record only partly there. In the year's own files the whole records
    // are the file, as the year's open takes them (telling of the bytes
    // left out) and the read copies above read them: a stop or a full disk
    // inside a write made outside a store operation, or a copy stopped
    // part-way, leaves such a tail, and the next record written at that row
    // replaces it. Any other file (the sibling program's member files) was
    // cut or is no file of records: its read fails, so that a reader never
    // takes the records before the cut for the whole file. No call failed.
    if (unbuffered) return -1;
    errno = 0;
    return 0;
  }
  // An end of file left over from an earlier read is no answer for a
  // record that was never reached (a negative row, a bad size).
  return placed && atEnd ? -1 : 0;
}

Written WriteRecordBytes(BooksChange& change, FILE* file, const void* buffer, int size, int row) {
  Outcome written;
  if (file == nullptr) {
    // A change the books refuse whatever it writes (a journal waiting, the
    // tables not read back whole) is told as such, not as the file missing
    // that may follow from it.
    written = change.Before(nullptr, 0, size);
    if (written) {
      DispMessage("NULL RecIO file pointer", MSG_ERROR);
      written = Outcome::Failed("no record file", EBADF);
    }
  } else {
    const off_t at = static_cast<off_t>(size) * static_cast<off_t>(row);
    // The year's files are unbuffered streams: a record is written at its
    // place in one system call. Other streams go through their stream.
    const bool positioned = size > 0 && row >= 0 && YearFileOfStream(file) != nullptr;
    if (positioned || (size > 0 && row >= 0 && fseeko(file, at, SEEK_SET) == 0))
      written = WritePlacedRecord(change, file, buffer, size, row, at, positioned);
    else
      written = Outcome::Failed("no record there", size > 0 && row >= 0 ? errno : EINVAL);
    KeepReadCopyOfWrite(file, buffer, size, row, static_cast<bool>(written));
  }
  if (!written) {
    change.WriteFailed(written);
    // Its callers read a failed write's error from errno.
    errno = written.Error();
  }
  return written;
}

namespace {

std::string& Refusal() {
  static std::string words;
  return words;
}

}  // namespace

const std::string& RecordFileRefusal() { return Refusal(); }

std::string OtherUsersFileWords(const std::string& path, uid_t owner) {
  return path + " belongs to another user, " + UserName(owner) +
         ". Nothing of it was read or written: the program keeps the books only in files of the user who runs it. "
         "Have the year's files handed over to you (their owner, or the computer's administrator, makes them "
         "yours), then open the year again";
}

namespace {

// The year's file named `name` (the file the open keeps under one of the
// paths of store/RecIO.h), or null.
const YearFileKind* YearFileNamed(const std::string& name) {
  for (const YearFileKind& kind : kYearFiles)
    if (kind.path != nullptr && NameIn(kind.path) == name) return &kind;
  return nullptr;
}

}  // namespace

FILE* OpenRecordStream(const OwnedFolder* folder, const std::string& name, struct stat* looked) {
  std::string& refusal = Refusal();
  refusal.clear();
  // The year's files are opened in the folder the program holds, relative
  // to it, never through their path: a folder moved, replaced or swapped
  // for a link since is not reached by its name.
  if (folder == nullptr || !folder->IsOpen()) {
    errno = ENOENT;
    return nullptr;
  }
  const std::string text = folder->PathOf(name);
  // Without blocking: the open of a FIFO would wait for ever.
  const int fd = folder->OpenFile(name, O_RDWR | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A file this user may not open: another user's is told as whose it
    // is (its books are whole), one of the user's own by the call's error.
    struct stat st {};
    if ((error == EACCES || error == EPERM) && folder->LookAt(name, LookFor::kFile, &st).answer != LookAnswer::kCannotLook &&
        S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
      refusal = OtherUsersFileWords(text, st.st_uid);
    errno = error;
    return nullptr;
  }
  struct stat st {};
  std::string why;
  int error = 0;
  bool otherUsers = false;
  const YearFileKind* yearFile = YearFileNamed(name);
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    why = NotRegularFileWords(st);
  } else if (st.st_uid != ::geteuid()) {
    otherUsers = true;
  } else if (yearFile && !yearFile->loadKeys && !yearFile->closedWithYear && st.st_size > YearFileMostBytes(*yearFile)) {
    // A file the open loads tells its count against its table's capacity.
    why = "it is larger than " + std::to_string(YearFileMostBytes(*yearFile)) +
          " bytes, more than the year's file ever holds";
  } else if (::fcntl(fd, F_SETFL, O_RDWR) != 0) {
    error = errno;
  }
  const bool refused = !why.empty() || otherUsers;
  FILE* f = error == 0 && !refused ? ::fdopen(fd, "r+b") : nullptr;
  if (f == nullptr) {
    if (error == 0 && !refused) error = errno;
    ::close(fd);
    if (otherUsers) {
      refusal = OtherUsersFileWords(text, st.st_uid);
    } else if (!why.empty()) {
      // Something else in the file's place: the books are damaged there,
      // and the year's own file brings them back.
      refusal = text + " is not opened as the year's records: " + why +
                ". Put the year's own file in its place (restore the year from a backup)";
    }
    errno = error;
    return nullptr;
  }
  if (looked) *looked = st;
  return f;
}

Outcome RecordFileOpenFailure(const char* item) {
  // Taken first: the words below are made by calls that may set it.
  const int error = errno;
  if (!Refusal().empty()) return Outcome::Failed(Refusal());
  char text[256];
  FormatErrorText(text, ERR_OPEN, item);
  // The failed call's error is the reason the box gives.
  return Outcome::Failed(text, error);
}

void ShowRecordFileOpenFailure(const char* item) { RecordFileOpenFailure(item).Show(MSG_FAILURE); }

FILE* OpenRecordFile(const OwnedFolder* folder, const std::string& name) {
  FILE* f = OpenRecordStream(folder, name, nullptr);
  // Unbuffered: every record goes straight to the file, so nothing read or
  // written through another descriptor (the undo of a failed operation) is
  // ever shadowed by a stale stream buffer.
  if (f) std::setvbuf(f, nullptr, _IONBF, 0);
  return f;
}

namespace {

// A file of the year opened for one use (a schedule, a report) is opened in
// the folder held, relative to it: a read through it reads the books held,
// wherever they lie now, and a write through it looks at the folder itself
// (store/YearChange.h), so the open needs no look. A file that will not
// open is told as a folder gone, in the start's words, when the folder is
// no longer the one its path leads to (removed, say), else as the file that
// would not open. Inside a store operation the look is its commit's.
bool YearFolderStillThereForUse() {
  if (RecordWritesObserved()) return true;
  YearChange use(YearChange::Told::kInABox, HeldUse::kOpen);
  return static_cast<bool>(use.Look());
}

void CloseFile(FILE*& file) {
  if (file) std::fclose(file);
  file = nullptr;
}

// Opens `file` at `path`; a file that will not open is shown as error 7
// with `item`, naming the system's error, or as a folder gone.
bool OpenOrShow(FILE*& file, const char* path, const char* item) {
  file = OpenRecordFile(&BooksFolderHeld(), NameIn(path));
  if (file != nullptr) return true;
  const int error = errno;
  if (!YearFolderStillThereForUse()) return false;
  errno = error;
  ShowRecordFileOpenFailure(item);
  return false;
}

}  // namespace

int OpenReserveFile() {
  CloseReserveFile();
  return OpenOrShow(ReserveFile, ReservePath, "reserve") ? 1 : 0;
}

void CloseReserveFile() { CloseFile(ReserveFile); }

int OpenScheduleFiles() {
  CloseScheduleFiles();
  if (!OpenOrShow(ScheduleFile, SchedulePath, "sched 1")) return 0;
  if (!OpenOrShow(ParticipantFile, ParticipantPath, "sched 2")) return 0;
  return 1;
}

void CloseScheduleFiles() {
  CloseFile(ScheduleFile);
  CloseFile(ParticipantFile);
}
