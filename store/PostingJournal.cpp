#include "store/PostingJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "platform/base/OwnFile.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/AcctGroup.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/HeldBytes.h"
#include "store/JournalBytes.h"
#include "store/JournalChangeWords.h"
#include "store/JournalRecovery.h"
#include "store/RecIO.h"
#include "store/RecordWrites.h"
#include "store/YearChange.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// A journal names no folder: it is finished where it lies.
constexpr std::size_t kHeaderSize = sizeof kPostingJournalHeader - 1;

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > kMaxJournalName || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
  // Only record files (and the account-group files) are journaled.
  return name.size() > 4 && EndsWithNoCase(name, ".dat");
}

// An entry, its room made once (every posting gathers its entries this
// way), its fields laid out as the journal's readers read them.
void AppendEntry(std::string& out, const std::string& name, long long offset, const unsigned char* bytes,
                 std::size_t length) {
  out.reserve(out.size() + 4 + name.size() + 8 + 4 + length);
  PutJournal32(out, static_cast<std::uint32_t>(name.size()));
  out += name;
  PutJournal64(out, offset);
  PutJournal32(out, static_cast<std::uint32_t>(length));
  out.append(reinterpret_cast<const char*>(bytes), length);
}

// Starts `out` with the journal's head: its version and the commit's
// number.
void StartJournal(std::string& out, std::uint32_t serial) {
  out.assign(kPostingJournalHeader, kHeaderSize);
  PutJournal32(out, serial);
}

// The commit mark after `count` entries: it checks every byte before it.
void AppendMark(std::string& out, std::uint32_t count) {
  PutJournal32(out, 0);
  PutJournal32(out, count);
  PutJournal32(out, Crc32(reinterpret_cast<const unsigned char*>(out.data()), out.size()));
}

std::function<bool()>& FolderSyncHook() {
  static std::function<bool()> hook;
  return hook;
}

// The journal of the loaded year, open from its first kept operation until
// its files close.
struct Open {
  int fd = -1;
  std::string path;    // for words
  std::string name;    // its name in `folder`
  std::string yy;      // the two digits of the year it was made for
  OwnedFolder folder;  // the folder it was made in (a descriptor of its own)
  bool folderSynced = false;  // the journal's name is on the disk
  // The journal on the disk may still hold an operation whose records are
  // written: it must be cut and flushed before any record write that is
  // not the journal's own.
  bool cutPending = false;
  // The drive takes no reservation of room in a file (exFAT through its
  // FUSE driver): the room a change takes is held by zeros after the
  // journal's mark until its commit is made.
  bool reservesNoRoom = false;
  // The journal's own length while zeros after it hold room (-1: none).
  long long padded = -1;
  std::string gathered;  // the running operation's entries
  std::string committed;  // the last commit's journal, until it is cut
  std::uint32_t count = 0;
};

// Each commit's own number in the session, whichever year's journal it is
// written to: a journal written over a longer one leaves the older one's
// end behind it, and should a stop cut the write short, the older commit
// mark, which checks the older header, cannot pass.
std::uint32_t commitSerial = 0;

// A journal waiting on the disk for the year's next open, which writes the
// change it holds over whatever was written meanwhile: every change of the
// year is refused until then, record writes outside a store operation
// (the integrity check's repairs) too, told once. Writes to files of other
// folders (a year being made) go through. A change this session made whose
// records the disk did not all take is written the moment the disk takes
// it: before the next change of the year (YearTakesAChange).
struct Waiting {
  std::string path;  // empty: none
  bool told = false;
  // Why the books take no change, and what the treasurer can do: the words
  // that follow what was refused.
  std::string why, way;
  // The change it holds, made in this session but not all written into
  // the files: what the year's reads see over the files until they close,
  // and what is written as soon as the disk takes it.
  std::vector<PostingJournalEntry> entries;
  // The folder the journal lies in (a descriptor of its own) and its name
  // there, while it holds such a change.
  OwnedFolder folder;
  std::string name;
};

// One year's posting journal: the one open for its operations, a change
// waiting in it for its next open, and the year's two digits. Each year's
// stays with its own: the loaded year's here, another year's with the
// OtherYearPostingJournal that writes it.
struct JournalOfYear {
  Open running;
  Waiting waiting;
  // Why the books take no change until the year's next open, with the way
  // on (empty: they take changes): the books in memory are not the disk's
  // whole (BooksTakeNoChangeUntilTheNextOpen).
  std::string notWhole;
  std::string yy;  // another year's, written in the loaded year's place; empty: the loaded year's
};
JournalOfYear loadedYearsJournal;
// The journal the store writes through now.
JournalOfYear* writingJournal = &loadedYearsJournal;

// The two digits of the loaded year (of its unit file's name), or of the
// other year whose files are in its place.
std::string LoadedYearDigits() {
  if (!writingJournal->yy.empty()) return writingJournal->yy;
  const std::string base = NameIn(UnitPath);
  // "unit<major><yy>.dat"
  const std::string major = DataFormatMajor();
  if (base.size() >= 4 + major.size() + 2 + 4) return base.substr(4 + major.size(), 2);
  return "00";
}

// The journal of the loaded year: in the folder its files are opened in,
// with its two digits.
std::string LoadedJournalName() { return PostingJournalFileName(LoadedYearDigits().c_str()); }
std::string LoadedJournalPath() { return JoinPath(DataFolder, LoadedJournalName()); }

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


std::function<bool()>& CutHook() {
  static std::function<bool()> hook;
  return hook;
}

// Failed when a test's hook fails the journal's cut.
Outcome CutAllowed() {
  Open& running = writingJournal->running;
  if (!CutHook() || CutHook()()) return Outcome();
  return Outcome::Failed("cannot cut " + running.path, EIO);
}

// Cuts the journal to `length` bytes (nothing: it carries no operation).
Outcome Cut(long long length = 0) {
  Open& running = writingJournal->running;
  if (Outcome allowed = CutAllowed(); !allowed) return allowed;
  return ::ftruncate(running.fd, static_cast<off_t>(length)) == 0 ? Outcome()
                                                                  : Outcome::FailedCall("cannot cut " + running.path);
}

// Cuts the journal and flushes the cut. Failed ("cannot cut" and the
// journal, the failed call's errno) when that fails.
Outcome CutAndFlush() {
  Open& running = writingJournal->running;
  if (Outcome cut = Cut(); !cut) return cut;
  if (Outcome flushed = FlushDataToDisk(running.fd); !flushed) return flushed.As("cannot cut " + running.path);
  running.cutPending = false;
  return Outcome();
}

void UpdateWriteCheck();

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

// The way on while a journal waits that only the year's next open can
// finish: with one fiscal year listed, only a new start opens it again.
constexpr char kOpenedAgainWay[] =
    "End the program and start it again (or open another fiscal year, then this one): the open finishes that change "
    "first, or says what stands in its way";

void NoJournalWaits() {
  Waiting& waiting = writingJournal->waiting;
  waiting = Waiting{};
  UpdateWriteCheck();
}

void ForgetGathered() {
  Open& running = writingJournal->running;
  running.gathered.clear();
  running.count = 0;
}

// Makes the year's journal, in the folder the year's files are opened in,
// as the change `change` finds it; failed (the journal, the errno; the
// change's refusal, told) when it cannot be.
Outcome MakeJournal(YearChange& change) {
  Open& running = writingJournal->running;
  Waiting& waiting = writingJournal->waiting;
  running.path = LoadedJournalPath();
  running.name = LoadedJournalName();
  running.yy = LoadedYearDigits();
  const OwnedFolder* folder = change.Writable();
  if (folder == nullptr) return change.Refused() ? change.Refusal() : Outcome::Failed(running.path, ENOENT);
  // A journal already there is not this session's: one the year could not
  // apply, or another program's. Writing over it would lose it.
  const int fd = folder->OpenFile(running.name, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 && errno == EEXIST) {
    // What the program never writes there (a folder, a link) carries no
    // change: said as what it is and where, to be moved out.
    if (const Look under = folder->LookAt(running.name, LookFor::kFile);
        under.answer == LookAnswer::kNotItsKind && std::strcmp(under.what, "a file with a second name") != 0) {
      const std::string text = RefusedLead() + ": " + LookText(running.path, under) +
                               ", under the name of the journal the program keeps of each change. Move it out of "
                               "the fiscal year's folder, then try again";
      DispMessage(text.c_str(), MSG_ERROR);
      RecordWriteRefusedAndTold();
      return Outcome::Failed(text).MarkShown();
    }
    JournalWaits(running.path,
                 "the journal " + running.path +
                     " came into the fiscal year's folder since the year was opened (another copy of the program, "
                     "or a copy of the folder, put it there), and the change it may hold is finished first",
                 kOpenedAgainWay);
    waiting.told = true;
    return TellRefusal(RefusedLead() + ": " + waiting.why + ". " + waiting.way);
  }
  if (fd < 0) return Outcome::FailedCall(running.path);
  // The journal is removed through the folder it was made in, whatever
  // the year's folder is called by then.
  running.folder = folder->Again();
  if (!running.folder.IsOpen()) {
    const int error = running.folder.Opened().error;
    folder->RemovePlain(running.name);
    ::close(fd);
    return Outcome::Failed(running.path, error);
  }
  running.fd = fd;
  running.folderSynced = false;
  running.cutPending = false;
  running.reservesNoRoom = false;
  running.padded = -1;
  return Outcome();
}

// Removes the journal this session made from the folder it made it in,
// once it is known to be that very file (the journal open at `fd`, still
// under its name there): a name another program's journal took since (the
// folder replaced by a copy that a second program folder works in) is
// never removed. True when it went, or its name holds no file of this
// session's any more.
bool RemoveOwnJournal(int fd) {
  Open& running = writingJournal->running;
  struct stat own {}, named {};
  if (::fstat(fd, &own) != 0) return false;
  const Look look = running.folder.LookAt(running.name, LookFor::kFile, &named);
  if (look.NotThere()) return true;
  if (look.answer == LookAnswer::kCannotLook) {
    errno = look.error;
    return false;
  }
  if (named.st_dev != own.st_dev || named.st_ino != own.st_ino) return true;
  return running.folder.RemovePlain(running.name);
}

// The journal's descriptor and its folder's let go, gone from the folder
// or left to the year's next open: the next operation makes one anew.
void LetJournalGo() {
  Open& running = writingJournal->running;
  running.committed.clear();
  ::close(running.fd);
  running.fd = -1;
  running.folder = OwnedFolder();
  running.cutPending = false;
  running.folderSynced = false;
  running.padded = -1;
  UpdateWriteCheck();
}

// A journal whose name may not be on the disk yet (made for this commit,
// or by one whose folder's flush failed) leaves the folder again, once it
// carries nothing: a name that stays carries nothing either. True when it
// went.
bool RemoveUnsyncedJournal() {
  Open& running = writingJournal->running;
  if (running.folderSynced || !RemoveOwnJournal(running.fd)) return false;
  (void)FlushPostingJournalFolder(running.folder);
  LetJournalGo();
  return true;
}

// A commit refused or failed before its journal's bytes were all written:
// the journal carries no commit mark of this operation's number (the mark
// ends its bytes). It is tidied: one whose name is not on the disk leaves
// the folder, else it is cut, the cut flushed before any later write
// (cutPending).
void DropUncommitted() {
  Open& running = writingJournal->running;
  running.padded = -1;
  if (RemoveUnsyncedJournal()) return;
  running.cutPending = true;
  (void)Cut();
  UpdateWriteCheck();
}

// The commit's flush failed: the disk may or may not hold its mark. It is
// voided first, for good on the disk: its header blanked in place and
// flushed through the descriptor (which holds whatever the name does),
// else the journal cut and flushed. Only then is it tidied. False when
// neither could be made sure: the journal stays for the year's next open,
// which finds out what reached the disk, and the year takes no change
// until then.
bool VoidUnflushedCommit() {
  Open& running = writingJournal->running;
  static const std::string blank(kHeaderSize, '\0');
  running.committed.clear();
  running.padded = -1;
  Outcome voided = CutAllowed();
  if (voided) voided = WriteAllAt(running.fd, blank.data(), blank.size(), 0);
  if (voided) voided = FlushDataToDisk(running.fd);
  if (!voided) {
    voided = Cut();
    if (voided) voided = FlushDataToDisk(running.fd);
  }
  if (!voided) {
    LeavePostingJournal(voided);
    return false;
  }
  // Without its header the journal is no one's commit: the next open drops
  // it as one written part-way. The rest goes too, as after any operation.
  running.cutPending = false;
  if (!RemoveUnsyncedJournal()) (void)Cut();
  UpdateWriteCheck();
  return true;
}

// The words of a failed call that was to take room for a change: a full
// disk or a used-up quota is "no room"; any other cause is named as the
// system gave it (a drive gone read-only, an error of the disk), never
// taken for a disk without room.
Outcome RoomNotTaken(int fd) {
  const bool full = errno == ENOSPC || errno == EDQUOT;
  return FailedOnFile(full ? "no room for the change in " : "could not take room for the change in ", fd);
}

std::size_t Ceil(long long bytes, long long block) { return static_cast<std::size_t>((bytes + block - 1) / block); }

// The room a change's records take beyond the ends of their files
// (`growth`), taken before its commit: reserved in each file, so that the
// records' writes after the commit find it (a reservation leaves the files'
// sizes as they are: nothing the books read changes). On a drive that
// reserves none, `padding` is set to the zeros to write after the
// journal's `length` bytes that hold as many blocks of the drive as the
// files grow into; each file whose room was reserved is flushed. Failed
// (the file, the failed call's errno: ENOSPC, EDQUOT for no room) when the
// room is not there or cannot be taken.
Outcome TakeRoom(const std::vector<RecordFileGrowth>& growth, std::size_t length, long long* padding) {
  Open& running = writingJournal->running;
  *padding = 0;
  long long block = 0;
  std::size_t blocks = 0;
  std::vector<int> reserved;
  for (const RecordFileGrowth& g : growth) {
    if (g.end <= g.size) continue;
    if (!running.reservesNoRoom) {
      if (::fallocate(g.fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(g.size), static_cast<off_t>(g.end - g.size)) ==
          0) {
        reserved.push_back(g.fd);
        continue;
      }
      if (errno != EOPNOTSUPP && errno != ENOSYS) return RoomNotTaken(g.fd);
      running.reservesNoRoom = true;
    }
    if (block == 0) {
      struct statfs fs {};
      block = ::fstatfs(running.fd, &fs) == 0 && fs.f_bsize > 0 ? static_cast<long long>(fs.f_bsize) : 4096;
    }
    blocks += Ceil(g.end, block) - Ceil(g.size, block);
  }
  // The room reserved is the files' on the disk before the commit: a
  // power cut after it leaves the records the room the journal writes them
  // into.
  for (const int fd : reserved)
    if (Outcome flushed = FlushToDisk(fd); !flushed) return flushed;
  // The journal's own last block is its own: the zeros fill it, then the
  // blocks the files take.
  if (blocks > 0)
    *padding = static_cast<long long>(Ceil(static_cast<long long>(length), block) + blocks) * block -
               static_cast<long long>(length);
  return Outcome();
}

// Writes `size` zeros after the journal's `length` bytes. Failed ("no room
// for the change in" the journal, the failed call's errno) when they do not
// all go.
Outcome WritePadding(std::size_t length, long long size) {
  Open& running = writingJournal->running;
  static const std::vector<char> zeros(64 * 1024, '\0');
  for (long long done = 0; done < size;) {
    const long long left = std::min<long long>(size - done, static_cast<long long>(zeros.size()));
    const ssize_t n = ::pwrite(running.fd, zeros.data(), static_cast<std::size_t>(left),
                               static_cast<off_t>(length) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return RoomNotTaken(running.fd);
    done += n;
  }
  return Outcome();
}

}  // namespace

std::string PostingJournalFileName(const char* yy) { return std::string("post") + DataFormatMajor() + yy + ".jnl"; }

bool IsJournaledFileName(const std::string& name) { return SafeName(name); }

std::string PostingJournalName(FILE* file) {
  if (!DataFolder[0] || file == nullptr) return std::string();
  // The year's files are opened in its folder under these names.
  const YearFileKind* kind = YearFileOfStream(file);
  const std::string name = kind && kind->path ? NameIn(kind->path) : TheAcctGroupDBase().NameOfStream(file);
  return SafeName(name) ? name : std::string();
}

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

void AddToPostingJournal(const std::string& name, long long offset, const unsigned char* bytes, std::size_t length) {
  Open& running = writingJournal->running;
  if (!DataFolder[0] || !SafeName(name)) return;
  // The journal's head goes first, its commit's number known now: the
  // commit adds only its mark after the entries.
  if (running.count == 0) {
    StartJournal(running.gathered, ++commitSerial);
  }
  AppendEntry(running.gathered, name, offset, bytes, length);
  ++running.count;
}

Outcome CommitPostingJournal(YearChange& change, const std::vector<RecordFileGrowth>& growth, bool* notKnown) {
  Open& running = writingJournal->running;
  *notKnown = false;
  if (running.count == 0) return Outcome();
  if (Outcome admits = PostingJournalAdmits(); !admits) {
    ForgetGathered();
    return admits;
  }
  if (running.fd < 0) {
    if (Outcome made = MakeJournal(change); !made) {
      ForgetGathered();
      return made;
    }
  }
  AppendMark(running.gathered, running.count);
  const std::size_t length = running.gathered.size();
  // Whatever may refuse the change comes before its commit: the room its
  // records take, then the last look before the journal's bytes (the
  // folder moved or replaced since the commit's first look takes nothing).
  long long padding = 0;
  Outcome ok = TakeRoom(growth, length, &padding);
  if (ok) {
    StopPoint(running.path.c_str());
    ok = change.Look();
  }
  // On a drive that reserves no room the zeros that hold it go first: the
  // journal's own bytes, with their mark, only once they are all there.
  if (ok && padding > 0) ok = WritePadding(length, padding);
  // The journal was cut after the last operation: it is written from its
  // start (after a cut that failed, what follows the mark is not read).
  if (ok && !(ok = WriteAllAt(running.fd, running.gathered.data(), running.gathered.size(), 0)))
    ok = ok.As(RunningPostingJournal());
  if (!ok) {
    ForgetGathered();
    DropUncommitted();
    return ok;
  }
  // Kept until the journal is cut: should a later step fail, the change is
  // left in it for the next open, and the year's reads see its bytes.
  running.committed.swap(running.gathered);
  ForgetGathered();
  running.padded = padding > 0 ? static_cast<long long>(length) : -1;
  StopPoint("journal flush");
  ok = FlushDataToDisk(running.fd);
  if (ok && !running.folderSynced) {
    StopPoint("journal folder flush");
    ok = FlushPostingJournalFolder(running.folder);
  }
  if (!ok) {
    const Outcome failed = ok.As(RunningPostingJournal());
    *notKnown = !VoidUnflushedCommit();
    return failed;
  }
  running.folderSynced = true;
  running.cutPending = false;
  UpdateWriteCheck();
  return Outcome();
}

Outcome CutPostingJournalPadding() {
  Open& running = writingJournal->running;
  if (running.fd < 0 || running.padded < 0) return Outcome();
  const long long length = running.padded;
  running.padded = -1;
  return Cut(length);
}

Outcome CutPostingJournal() {
  Open& running = writingJournal->running;
  if (running.fd < 0) return Outcome();
  StopPoint(running.path.c_str());
  running.cutPending = true;
  running.committed.clear();
  const Outcome cut = Cut();
  UpdateWriteCheck();
  return cut;
}

std::string RunningPostingJournal() {
  const Open& running = writingJournal->running;
  return running.path.empty() ? LoadedJournalPath() : running.path;
}

Outcome FlushPostingJournalFolder(const OwnedFolder& folder) {
  if (FolderSyncHook() && !FolderSyncHook()()) return Outcome::Failed("cannot flush the folder " + folder.Path(), EIO);
  return FlushFolderToDisk(folder);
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

namespace posting_journal_test {
void SetFolderSyncHook(std::function<bool()> hook) { FolderSyncHook() = std::move(hook); }
void SetCutHook(std::function<bool()> hook) { CutHook() = std::move(hook); }
}  // namespace posting_journal_test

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

namespace {

// Whether an errno says a disk answers no more: its drive pulled (a FUSE
// driver gone with it answers "Transport endpoint is not connected"), or
// a descriptor of a file system mounted anew.
bool AnswersNoMore(int error) { return error == ENOTCONN || error == ENODEV || error == ENXIO || error == ESTALE; }

// Whether the disk the journal's folder `held` lay on went from under it
// (a drive pulled, or pulled and mounted again): the folder held answers
// no more, or the path `path` of the journal now leads to another folder,
// to none, or through a disk that answers no more. A disk still there that
// fails (an error of the disk, a folder that cannot be searched) is no disk
// gone: its failure is told as it is.
bool JournalsDiskGone(const OwnedFolder& held, const std::string& path) {
  struct stat was {}, now {};
  if (!held.IsOpen()) return true;
  const bool heldAnswers = ::fstat(held.Descriptor(), &was) == 0;
  if (!heldAnswers && AnswersNoMore(errno)) return true;
  const OwnedFolder there = OwnedFolder::Open(FolderHolding(path));
  if (!there.IsOpen()) {
    const Look& look = there.Opened();
    return look.NotThere() || (look.answer == LookAnswer::kCannotLook && AnswersNoMore(look.error));
  }
  if (!heldAnswers || ::fstat(there.Descriptor(), &now) != 0) return false;
  return was.st_dev != now.st_dev || was.st_ino != now.st_ino;
}

// The change a close told of as still held in a journal whose disk went
// (its path, and the change as the register shows it): the year's next
// open in this run writes it and says nothing more of it.
struct ToldAtTheClose {
  std::string path, change;
};
ToldAtTheClose toldAtTheClose;

// Whether each of `entries` lies in its file in `folder` as the journal
// writes it, as read now: false when one differs or cannot be read.
bool FilesHold(const OwnedFolder& folder, const std::vector<PostingJournalEntry>& entries) {
  for (const PostingJournalEntry& e : entries) {
    const int fd = folder.OpenToRead(e.name);
    if (fd < 0) return false;
    std::vector<unsigned char> bytes(e.bytes.size());
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(e.offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != bytes.size() || bytes != e.bytes) return false;
  }
  return true;
}

// Why what the disk holds under the journal's path `path` cannot be read
// now (empty: it was read, `found` says what lies there and `filesHold`
// whether the books' files hold a change it carries).
std::string WhyNotRead(const std::string& path, const std::string& yy, FoundPostingJournal* found,
                       bool* filesHold) {
  const std::string folder = FolderHolding(path);
  const OwnedFolder now = OwnedFolder::Open(folder);
  if (!now.IsOpen()) {
    if (now.Opened().NotThere()) return "nothing is under " + folder + " now";
    const std::string look = LookText(folder, now.Opened());
    return look.empty() ? folder + " cannot be looked at" : look;
  }
  const Outcome read = FindPostingJournal(now, yy, found);
  if (!read) return read.TextWithReason();
  *filesHold = found->fate == JournalFate::kWritten && FilesHold(now, found->entries);
  return std::string();
}

// The journal at `path` could not be emptied before its disk went: what
// the disk holds under that path is told once it can be read, never a
// guess made while it cannot. Its records were written into the books'
// files before the journal was cut, so a change still in it is written
// again by the year's next open (the same bytes, or those the disk lost).
// Said, once: the change still held, and whether the files hold it as
// read now (the next open then writes it without a word more); that it
// is not known, with what the next open does, while the disk cannot be
// read; nothing when the journal there holds no change. Failed when
// something was said.
Outcome TellWhatTheDiskHolds(const std::string& path, const std::string& yy) {
  FoundPostingJournal found;
  bool filesHold = false;
  const std::string why = WhyNotRead(path, yy, &found, &filesHold);
  std::string text;
  if (!why.empty()) {
    text = "Whether the journal " + path +
           " still holds the last change of the books is not known: its disk went before the journal was emptied, "
           "and " + why +
           ". That change was written into the books' files before the disk went. The next open of this fiscal "
           "year reads the journal: a change still in it is written into the books' files again, and the open says "
           "so";
  } else if (found.fate == JournalFate::kWritten) {
    const std::string change = JournalChangeWords(found.entries);
    text = "The journal " + path + " still holds the last change of the books (" + change +
           "): its disk went before it was emptied. " +
           (filesHold ? "The books' files hold that change already, and the next open of this fiscal year writes it "
                        "into them again"
                      : "The books' files on the disk do not all hold that change now; the next open of this fiscal "
                        "year writes it into them");
    toldAtTheClose = ToldAtTheClose{path, change};
  } else {
    return Outcome();
  }
  DispMessage(text.c_str(), MSG_INFORMATION);
  return Outcome::Failed(text).MarkShown();
}

}  // namespace

Outcome ClosePostingJournal() {
  Open& running = writingJournal->running;
  Waiting& waiting = writingJournal->waiting;
  ForgetGathered();
  // What the year's reads saw of a waiting change goes with its files.
  waiting.entries.clear();
  waiting.folder = OwnedFolder();
  UpdateWriteCheck();
  if (running.fd < 0) return Outcome();
  // Cut and flushed first: should the name come back after a stop, the
  // journal carries no operation.
  const Outcome cut = running.cutPending ? CutAndFlush() : Outcome();
  const std::string path = running.path, yy = running.yy;
  // Only its own journal, through the folder it was made in: the year's
  // folder may have been moved or replaced since, and the name there may
  // be another program's live journal now.
  StopPoint(path.c_str());
  const bool gone = RemoveOwnJournal(running.fd) && FlushPostingJournalFolder(running.folder);
  const bool diskGone = !cut && !gone && JournalsDiskGone(running.folder, path);
  LetJournalGo();
  if (cut || gone) return Outcome();
  // A disk that went: what it holds is told once it can be read, never a
  // guess made while it cannot.
  if (diskGone) return TellWhatTheDiskHolds(path, yy);
  // Neither cut nor removed for good: after a power cut the journal may
  // come back carrying the last operation, and write it again.
  Outcome failed = Outcome::Failed("The journal " + path +
                                       " could not be emptied or removed for good when the fiscal year's files were "
                                       "closed; the last change of the books may be written again when this fiscal "
                                       "year is opened next",
                                   cut.Error());
  errno = cut.Error();
  DispMessage(failed.TextWithReason().c_str(), MSG_ERROR);
  return failed.MarkShown();
}

bool PostingJournalChangeToldAtTheClose(const std::string& path, const std::string& change) {
  const bool told = !toldAtTheClose.path.empty() && toldAtTheClose.path == path && toldAtTheClose.change == change;
  toldAtTheClose = ToldAtTheClose{};
  return told;
}

struct OtherYearPostingJournal::Journal {
  JournalOfYear year;
  JournalOfYear* before;  // the one the store wrote through until this one
};

OtherYearPostingJournal::OtherYearPostingJournal(std::string yy, const OwnedFolder& folder)
    : books_(folder, yy), journal_(new Journal{JournalOfYear{}, writingJournal}) {
  journal_->year.yy = std::move(yy);
  writingJournal = &journal_->year;
  UpdateWriteCheck();
}

OtherYearPostingJournal::~OtherYearPostingJournal() {
  // A journal that would not go has told so, and carries only what its
  // record files already hold.
  static_cast<void>(ClosePostingJournal());
  writingJournal = journal_->before;
  UpdateWriteCheck();
}

std::string MakePostingJournal(const std::vector<PostingJournalEntry>& entries) {
  std::string bytes;
  StartJournal(bytes, 1);
  for (const PostingJournalEntry& e : entries) AppendEntry(bytes, e.name, e.offset, e.bytes.data(), e.bytes.size());
  AppendMark(bytes, static_cast<std::uint32_t>(entries.size()));
  return bytes;
}

std::size_t LayJournalEntries(const std::vector<PostingJournalEntry>& entries, const std::string& name,
                              long long offset, void* buffer, std::size_t length) {
  HeldBytesOverRead read(offset, buffer, length);
  for (const PostingJournalEntry& e : entries)
    if (e.name == name) read.Lay(e.offset, e.bytes.data(), e.bytes.size());
  return read.Reached();
}

