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

#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/PostingJournalParts.h"
#include "store/RecIO.h"
#include "store/RecordWrites.h"
#include "store/YearChange.h"

using namespace postingjournal;

namespace {

// Each commit's own number in the session, whichever year's journal it is
// written to: a journal written over a longer one leaves the older one's
// end behind it, and should a stop cut the write short, the older commit
// mark, which checks the older header, cannot pass.
std::uint32_t commitSerial = 0;

}  // namespace

namespace postingjournal {

std::function<bool()>& CutHook() {
  static std::function<bool()> hook;
  return hook;
}

}  // namespace postingjournal

namespace {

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

}  // namespace

namespace postingjournal {

// journal, the failed call's errno) when that fails.
Outcome CutAndFlush() {
  Open& running = writingJournal->running;
  if (Outcome cut = Cut(); !cut) return cut;
  if (Outcome flushed = FlushDataToDisk(running.fd); !flushed) return flushed.As("cannot cut " + running.path);
  running.cutPending = false;
  return Outcome();
}

void ForgetGathered() {
  Open& running = writingJournal->running;
  running.gathered.clear();
  running.count = 0;
}

}  // namespace postingjournal

namespace {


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

}  // namespace

namespace postingjournal {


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

}  // namespace postingjournal

namespace {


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
