#include "store/YearOperation.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/JournalLines.h"
#include "common/KeyValueLines.h"
#include "common/Messages.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/PathLook.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"

namespace {

// In a rollover's working folder: the files the move replaces are kept
// aside, and the new ones move in.
constexpr const char* kMovingInMark = "moving-in.mark";

// The one thing inside the programs that makes a year whole whatever an
// operation left in it.
const std::string kRestoreWords = "restore the year from a backup, which replaces it whole";

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

bool Unlink(const std::string& path) { return filecalls::UnlinkAtStop(path); }

Outcome Unflushed(const std::string& folder) {
  return Outcome::FailedCall("Could not write the folder " + folder + " to the disk");
}

// A plain name of the year's folder: a path would let a damaged journal
// move files elsewhere.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Removes everything in the open folder `fd` (at `path`), folders in it
// too, never through a symbolic link (one is removed as the name it is).
bool EmptyFolder(int fd, const std::string& path) {
  const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!dir) {
    if (listed >= 0) ::close(listed);
    return false;
  }
  ::rewinddir(dir);  // the copy shares the position of any earlier read
  std::vector<std::pair<std::string, bool>> entries;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    struct stat st {};
    if (name != "." && name != ".." && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      entries.emplace_back(name, S_ISDIR(st.st_mode));
  }
  ::closedir(dir);
  for (const auto& [name, isFolder] : entries) {
    const std::string shown = JoinPath(path, name);
    if (isFolder) {
      const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) return false;
      const bool emptied = EmptyFolder(sub, shown);
      ::close(sub);
      if (!emptied || (!filecalls::UnlinkInAtStop(fd, name, shown, true) && errno != ENOENT)) return false;
    } else if (!filecalls::UnlinkInAtStop(fd, name, shown)) {
      return false;
    }
  }
  return true;
}

// Removes the folder `path` once emptied, and flushes the folder that held it.
bool RemoveEmptiedFolder(const std::string& path) {
  if (NameExists(path)) {
    StopPoint(path.c_str());
    if (!filecalls::RemoveFolder(path) && errno != ENOENT) return false;
  }
  // Gone for good only once the folder that held it says so (a removal a
  // stop cut short may not have reached the disk yet).
  const std::string::size_type slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return !IsDirectory(parent.c_str()) || SyncFolder(parent);
}

// A year operation's working folder, opened once as what it must be: a
// real folder directly inside the year's. A year's folder copied in is
// input like any file, and a symbolic link in its place would have the
// operation move another folder's files; from the open on, the folder is
// used relative to itself, so no link put there later is followed either.
class WorkFolder {
 public:
  WorkFolder(const std::string& folder, const std::string& name) : path_(JoinPath(folder, name)) {
    if (name.empty()) return;
    fd_ = filecalls::Open(path_, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    error_ = fd_ < 0 ? errno : 0;
  }
  ~WorkFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::string& Path() const { return path_; }
  bool There() const { return fd_ >= 0; }
  // Failed, touching nothing, when something other than a real folder lies
  // under its name, or the open failed; with `needed`, also when nothing does.
  Outcome Usable(bool needed) const {
    if (fd_ >= 0 || (error_ == ENOENT && !needed)) return Outcome();
    if (error_ == ENOENT)
      return Outcome::Failed("its working folder " + path_ + " is not there (the year's folder was copied "
                             "without it?); nothing was touched");
    if (error_ == ELOOP || error_ == ENOTDIR)
      return Outcome::Failed("its working folder " + path_ + " is not a folder of the year's own (a symbolic "
                             "link or a file); nothing was touched");
    return Outcome::Failed("Could not open its working folder " + path_, error_);
  }
  bool Holds(const std::string& name) const {
    struct stat st {};
    return fd_ >= 0 && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  }
  // Whether `name` in it is a symbolic link, or a file with a second name
  // (a hard link), which is never moved in as a year's file: the year's
  // records would be written wherever it points, or into that other file.
  bool HoldsLink(const std::string& name) const {
    struct stat st {};
    return fd_ >= 0 && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1));
  }
  // Moves `name` out of it to the full path `to`.
  bool MoveOut(const std::string& name, const std::string& to) const {
    return filecalls::RenameOutOfAtStop(fd_, name, to);
  }
  // Moves the full path `from` into it as `name`.
  bool MoveIn(const std::string& from, const std::string& name) const {
    return filecalls::RenameIntoAtStop(from, fd_, name, JoinPath(path_, name));
  }
  // Makes the empty file `name` in it (made again when there).
  bool MakeEmpty(const std::string& name) const {
    const std::string shown = JoinPath(path_, name);
    StopPoint(shown.c_str());
    const int fd = filecalls::OpenIn(fd_, name, shown, O_WRONLY | O_CREAT | O_TRUNC);
    return fd >= 0 && filecalls::Close(fd, shown);
  }
  bool Sync() const { return fd_ < 0 || filecalls::Sync(fd_, path_); }
  // Removes everything in it, then the folder, and flushes the year's
  // folder. Done when it is not there.
  bool Remove() const { return fd_ < 0 || (EmptyFolder(fd_, path_) && RemoveEmptiedFolder(path_)); }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = ENOENT;
};

// The operations a journal records and the states they pass through, with
// their names in the journal: one table, which the reader, the writer, the
// writer's check and the carrying out all go by.
using Operation = YearOperationKind;
using State = YearOperationState;

// In the order of YearOperationState.
constexpr const char* kStateNames[] = {"Commit", "Move", "Undo", "PutBack", "Drop", "Build"};

struct OperationKind {
  Operation operation;
  const char* name;
  State states[3];
  int stateCount;
  bool worksAside;     // in a working folder of its own inside the year's
  const char* before;  // the words that tell of it, before the year ...
  const char* after;   // ... and after it
};

constexpr OperationKind kOperations[] = {
    {Operation::kRestore, "Restore", {State::kCommit}, 1, true, "a restore of fiscal year ", ""},
    {Operation::kRollover, "Rollover", {State::kMove, State::kUndo, State::kCommit}, 3, true,
     "a rollover into fiscal year ", ""},
    {Operation::kConversion, "Conversion", {State::kPutBack, State::kDrop}, 2, false, "a conversion of fiscal year ",
     " over its books"},
    {Operation::kDelete, "Delete", {State::kBuild, State::kCommit}, 2, false, "a deletion of fiscal year ", ""},
};

// Each operation's line lies at its place in YearOperationKind.
constexpr bool TableInOrder() {
  for (std::size_t i = 0; i < std::size(kOperations); ++i)
    if (static_cast<std::size_t>(kOperations[i].operation) != i) return false;
  return true;
}
static_assert(TableInOrder(), "kOperations follows YearOperationKind");
static_assert(std::size(kStateNames) == static_cast<std::size_t>(State::kBuild) + 1, "a name for each state");

const OperationKind& KindOf(Operation operation) { return kOperations[static_cast<std::size_t>(operation)]; }

// Whether the journal's operation passes through its state.
bool Known(const YearOperation& op) {
  const OperationKind& k = KindOf(op.operation);
  for (int i = 0; i < k.stateCount; ++i)
    if (k.states[i] == op.state) return true;
  return false;
}

// The operation, for the words that tell of it: "a restore of fiscal year 2026".
std::string Words(const YearOperation& op) {
  const OperationKind& k = KindOf(op.operation);
  return k.before + op.year + k.after;
}

Outcome NotThere(const std::string& path) {
  return Outcome::Failed("the journal names " + path + ", which is not there");
}

// Failed, naming the file, when a file the operation would move into the
// year's folder is a symbolic link; nothing is touched then.
Outcome NoLinkMovedIn(const YearOperation& op, const WorkFolder& work) {
  for (const std::string& name : op.names)
    if (work.HoldsLink(name))
      return Outcome::Failed(JoinPath(work.Path(), name) + " is a symbolic link or a hard link (the same file as "
                             "another one), never moved in as a year's file; nothing was touched");
  return Outcome();
}

// A flag's value ("Made Folder", "End"): "1", the only one written.
bool FitsOne(const std::string& value, bool whole) {
  static const char* const kOne[] = {"1"};
  return FitsOneOf(value, whole, kOne, 1);
}

// Whether carrying the journal out finishes its operation (else undoes it).
bool Finishes(const YearOperation& op) {
  return op.operation == Operation::kRestore || (op.operation == Operation::kRollover && op.state == State::kCommit) ||
         (op.operation == Operation::kDelete && op.state == State::kCommit) ||
         (op.operation == Operation::kConversion && op.state == State::kDrop);
}

// The record's whole text, the one this version writes and reads.
std::string OutcomeText(const std::string& id, Operation kind, const std::string& year, bool finished) {
  return "Id = " + id + "\r\nOperation = " + KindOf(kind).name + "\r\nYear = " + year +
         "\r\nOutcome = " + (finished ? "Finished" : "Undone") + "\r\nEnd = 1\r\n";
}

// Leaves the record of what became of the named operation, synced, the
// folder flushed: the journal that said it may go only after.
Outcome KeepOutcome(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const std::string path = JoinPath(folder, YearOperationOutcomeName(yy, op.id));
  StopPoint(path.c_str());
  const std::string text = OutcomeText(op.id, op.operation, op.year, Finishes(op));
  // In place: a cut leaves it under its own name, read as damaged (not
  // known), and the journal, still there, writes it again. Its name comes
  // from a journal that may have been copied in: whatever lies under it (a
  // link to another year's books) is replaced, never written through.
  const Outcome kept = WriteOperationRecordInPlace(path, text);
  // A folder under its name is none the program made, and would stop the
  // operation at every try: it stays, named as what to move out, and the
  // operation goes on. Its program folder's start reads no outcome there
  // while it stands, and says to move it.
  if (!kept && kept.Error() == EISDIR) return RemoveOwnFile(path).failure;
  return kept;
}

// A restore: the year's books replaced whole by those of the working folder.
Outcome FinishRestore(const std::string& folder, const std::string& yy, const YearOperation& op,
                      const WorkFolder& work) {
  // Every restored file is still in the working folder or, moved before a
  // stop, in the year's: one in neither cannot be brought back, and the
  // restore cannot be finished. Nothing is touched then.
  for (const std::string& name : op.names)
    if (!work.Holds(name) && !NameExists(JoinPath(folder, name))) return NotThere(JoinPath(work.Path(), name));
  if (const Outcome plain = NoLinkMovedIn(op, work); !plain) return plain;
  const YearFolder year(folder, yy);
  // The journals and the mark of the books they replace go first, and for
  // good, before a restored file lands where such a journal would write.
  if (const Outcome dropped = year.DropBooksState(); !dropped) return dropped;
  // Nothing an earlier operation left in the folder acts on the restored
  // year later.
  if (const Outcome dropped = DropYearLeftovers(folder, yy, op.work); !dropped) return dropped;
  for (const std::string& name : op.names) {
    const std::string dest = JoinPath(folder, name);
    if (work.Holds(name) && !work.MoveOut(name, dest)) return Outcome::FailedCall("Could not put " + dest + " in place");
  }
  // The year's files the set does not hold go, also one that differs from a
  // restored file's name only in case (the store would find either).
  for (const std::string& name : year.RecordFiles()) {
    bool inSet = false;
    for (const std::string& n : op.names) inSet = inSet || n == name;
    if (!inSet && !Unlink(JoinPath(folder, name)))
      return Outcome::FailedCall("Could not remove " + JoinPath(folder, name));
  }
  // Both folders: where a move between folders is no single step, a file
  // could otherwise come back in the working folder after a cut. The
  // working folder itself goes only after the journal.
  if (!SyncFolder(folder)) return Unflushed(folder);
  if (!work.Sync()) return Unflushed(work.Path());
  return Outcome();
}

// A rollover's move: the new year's files (`names`, in the working folder)
// into the year's folder, replacing what is there as a whole or not at all
// (UndoRollover puts back what they replaced).
Outcome MoveRolloverIn(const std::string& folder, const std::string& yy, const YearOperation& op,
                       const WorkFolder& work) {
  // Every file the new year replaces goes aside first, and the working
  // folder, holding them and the mark that the moves in begin, reaches the
  // disk before the first new file takes a year's file's place. Where a
  // move between two folders may reach its new folder before it leaves its
  // old one, a replaced file would otherwise be lost with a kept name that
  // never reached the disk, and the undo could not tell a new file that
  // reached the year's folder while still in the working folder from one
  // never moved.
  for (const std::string& name : op.names) {
    const std::string inFolder = JoinPath(folder, name);
    if (!NameExists(inFolder)) continue;
    if (!work.MoveIn(inFolder, name + ".old~")) return Outcome::FailedCall("Could not set " + inFolder + " aside");
  }
  if (!work.MakeEmpty(kMovingInMark) || !work.Sync()) return Unflushed(work.Path());
  // The replaced year's journals and mark go (aside, for an undo, which
  // gives them back with its books; the commit drops them with the working
  // folder) before its files are: its open would write what they carry
  // into the new year's books.
  const YearFolder year(folder, yy);
  bool keptAside = false;
  for (const std::string& name : year.OwnBooksStateNames()) {
    const std::string path = ResolvePathCase(JoinPath(folder, name));
    // What the program did not make under such a name (a folder, a link)
    // is never taken into the working folder, whose commit removes it: it
    // stays where it is, named (DropBooksState).
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !NotTheProgramsOwn(path, st).empty()) continue;
    if (!work.MoveIn(path, name + ".old~")) return Outcome::FailedCall("Could not set " + path + " aside");
    keptAside = true;
  }
  if (keptAside && (!SyncFolder(folder) || !work.Sync())) return Unflushed(folder);
  if (const Outcome dropped = year.DropBooksState(); !dropped) return dropped;
  for (const std::string& name : op.names) {
    const std::string dest = JoinPath(folder, name);
    if (!work.MoveOut(name, dest)) return Outcome::FailedCall("Could not move " + dest + " in");
  }
  if (!SyncFolder(folder)) return Unflushed(folder);
  if (!work.Sync()) return Unflushed(work.Path());
  return Outcome();
}

// Failed, naming it, when what the working folder keeps aside as `name`
// is a symbolic link or a file with a second name: the move keeps aside
// the year's own files only (a working folder copied with links in it
// holds other ones), and none is put in a year's file's place, where the
// year's records would be written into another file. Nothing is put back
// then, as the start's tidy puts none back.
Outcome NoLinkPutBack(const WorkFolder& work, const std::string& name) {
  if (!work.HoldsLink(name + ".old~")) return Outcome();
  return Outcome::Failed(JoinPath(work.Path(), name + ".old~") + " is a symbolic link or a hard link (the same file "
                         "as another one), never put back as a year's file; replace it with a copy of the file it "
                         "names");
}

// A rollover's undo: what the move replaced goes back, what it brought goes.
// Before it changes anything it writes down in the journal (state "Undo")
// which files it puts back and which it removes, so that, stopped at any
// step, it runs again from the journal to the same end.
Outcome UndoRollover(const std::string& folder, const std::string& yy, const YearOperation& moved,
                     const WorkFolder& work) {
  YearOperation op = moved;
  if (op.state != State::kUndo) {
    // What the move did, read while every trace of it is still there: a
    // file kept aside ("<name>.old~") goes back. Once the moves in began
    // (the working folder's mark), what the year's folder holds under any
    // other moved name is the rollover's and goes, even where a move's
    // arrival reached the disk and its departure from the working folder
    // did not. Before, one neither kept aside nor waiting in the working
    // folder was brought where nothing was, and goes; one still waiting was
    // never moved: the year's own stays.
    if (!work.There()) return NotThere(work.Path());
    op.state = State::kUndo;
    op.names.clear();
    op.replaced.clear();
    const bool movingIn = work.Holds(kMovingInMark);
    for (const std::string& name : moved.names) {
      if (work.Holds(name + ".old~")) op.replaced.push_back(name);
      else if (movingIn || !work.Holds(name)) op.names.push_back(name);
    }
    if (const Outcome written = WriteYearOperation(folder, yy, op); !written) return written;
  }
  for (const std::string& name : op.replaced) {
    const std::string dest = JoinPath(folder, name);
    if (!work.Holds(name + ".old~")) {
      if (NameExists(dest)) continue;  // put back already
      return NotThere(JoinPath(work.Path(), name + ".old~"));
    }
    if (const Outcome own = NoLinkPutBack(work, name); !own) return own;
    if (!work.MoveOut(name + ".old~", dest)) return Outcome::FailedCall("Could not put " + dest + " back");
  }
  // The state of the books the move replaced (the integrity mark) comes
  // back with them.
  for (const std::string& name : YearFolder(folder, yy).BooksStateNames()) {
    if (!work.Holds(name + ".old~")) continue;
    if (const Outcome own = NoLinkPutBack(work, name); !own) return own;
    if (!work.MoveOut(name + ".old~", JoinPath(folder, name)))
      return Outcome::FailedCall("Could not put " + JoinPath(folder, name) + " back");
  }
  for (const std::string& name : op.names)
    if (!Unlink(JoinPath(folder, name))) return Outcome::FailedCall("Could not remove " + JoinPath(folder, name));
  // The journal that repeats the undo goes only once the folder holds it.
  if (!SyncFolder(folder)) return Unflushed(folder);
  if (!work.Remove()) return Outcome::FailedCall("Could not remove " + work.Path());
  return Outcome();
}

Outcome FinishDeletion(const std::string& folder, const std::string& yy, const YearOperation& op) {
  // Each file left, and its reason, on a line of its own.
  std::string left;
  int firstError = 0;
  const auto keep = [&](const std::string& what) {
    if (!firstError) firstError = errno;
    left += (left.empty() ? "" : "\n") + what + " (" + std::strerror(errno) + ")";
  };
  // The journals and the mark of the year's books go before its record
  // files: left behind, they would be written into a year made there later.
  // So do what stopped operations left there.
  Outcome dropped = YearFolder(folder, yy).DropBooksState();
  if (dropped) dropped = DropYearLeftovers(folder, yy, std::string());
  if (!dropped) {
    errno = dropped.Error();
    keep(dropped.Text());
    return Outcome::Failed(left, firstError);
  }
  for (const std::string& name : op.names) {
    const std::string path = ResolvePathCase(JoinPath(folder, name));
    if (!Unlink(path)) keep(path);
  }
  // The records of other operations' outcomes stay: each is its program
  // folder's to read and remove, which then learns that its operation took
  // effect (or not) before the year went. (The folder stays until the last
  // goes.)
  if (left.empty() && !SyncFolder(folder)) keep("the folder " + folder);
  if (!left.empty()) return Outcome::Failed(left, firstError);
  return Outcome();
}

Outcome SettleConversion(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const YearFolder year(folder, yy);
  // Converted whole: what is set aside goes (the wizard's run mark is its
  // own to remove, once the year is handed over).
  if (op.state == State::kDrop) return DropSetAsideBooks(year);
  // Converted in part: the books go back over it (the wizard's run mark,
  // beside them, is its own while it runs, and a stopped run's goes at the
  // year's open).
  return PutBackSetAsideBooks(year);
}

// The run mark a conversion the wizard stopped part-way left beside the
// books it set aside goes first, before they are put back: the journal,
// on the disk since before anything was set aside, puts them back from
// then on, and the books back are the treasurer's, never what a later run
// of the wizard takes for its own run's.
Outcome DropStoppedRunMark(const std::string& folder, const std::string& yy) {
  // Anything but the wizard's own mark under its name stays, named.
  const RemovalDone gone = RemoveOwnFile(JoinPath(folder, ConversionMarkName(yy)));
  if (!gone) return gone.failure;
  if (gone.answer == Removal::kRemoved && !SyncFolder(folder)) return Unflushed(folder);
  return Outcome();
}

// Names, once, what the removals of a carrying-out left in place.
void TellNamesLeftInPlace() {
  const std::string left = YearNamesLeftInPlace();
  if (!left.empty()) DispMessage(left.c_str(), MSG_WARNING);
}

// The mark an earlier version left beside the books of a half-done
// operation (store/HalfDoneMark.h). A conversion's is settled here, from
// the books set aside; a restore's or a rollover's is its program folder's
// start's, which reads the operation from its own journal.
Outcome SettleEarlierMark(const std::string& folder, const std::string& yy, SetAsideRecovery* what) {
  const std::string path = HalfDoneMarkPath(folder, yy);
  // A folder, a link or a second name under the mark's name is no mark an
  // earlier version wrote (it wrote a file of its own), and would refuse
  // the year at every open: it stays, named as what to move out.
  struct stat under {};
  if (::lstat(path.c_str(), &under) == 0 && !NotTheProgramsOwn(path, under).empty())
    return RemoveOwnFile(path).failure;
  HalfDoneMark mark;
  const Outcome read = ReadHalfDoneMark(folder, yy, &mark);
  const std::string restore = " Or " + kRestoreWords;
  if (!read)
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: an operation stopped part-way left " +
                           path + ", which cannot be read (" + read.Text() + "), so its books may not be whole. " +
                               Capitalized(kRestoreWords));
  if (mark.operation.empty()) return Outcome();
  if (mark.operation == "Conversion") {
    if (const Outcome back = RecoverSetAsideBooks(YearFolder(folder, yy), what); !back) return back;
    return RemoveOperationRecord(path);
  }
  // Only the program folder that wrote an earlier version's mark holds its
  // journal; one that is gone, or whose journal is (its start already ran,
  // or kept it aside as one it could not use), leaves the restore alone to
  // make the year whole.
  struct stat st {};
  const std::string way =
      !IsDirectory(mark.programFolder.c_str())
          ? " That program folder is not there any more: " + kRestoreWords
      : ::lstat(ProgramYearJournalPath(mark.programFolder).c_str(), &st) != 0
          ? " That program folder holds no journal of it any more, so no start of the program finishes or undoes "
            "it: " + kRestoreWords
          : " Start the program from " + mark.programFolder + " once, which finishes or undoes it." + restore;
  return Outcome::Failed("Fiscal year " + mark.year + " in " + folder + " is not opened: " +
                         (mark.operation == "Restore" ? "a restore" : "a rollover") + " of fiscal year " + mark.year +
                         " made by the program started from the program folder " + mark.programFolder +
                         " was stopped part-way, so its books are not whole." + way);
}

// Removes what a write of the journal stopped before its rename left
// ("<journal>.XXXXXX"): the program gives nothing else that name.
Outcome RemoveJournalTemporaries(const std::string& folder, const std::string& yy) {
  const std::string prefix = YearOperationName(yy) + ".";
  std::vector<std::string> left;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) left.push_back(name);
    }
    ::closedir(dir);
  }
  // Only a temporary of the program's own goes: anything else under such a
  // name (a folder, a link) stays, named, and the operation goes on.
  bool removed = false;
  for (const std::string& name : left) {
    const RemovalDone gone = RemoveOwnFile(JoinPath(folder, name));
    if (!gone) return gone.failure;
    removed = removed || gone.answer == Removal::kRemoved;
  }
  if (removed && !SyncFolder(folder)) return Unflushed(folder);
  return Outcome();
}

// Whether anything a half-done operation leaves could lie in the folder:
// its journal, an earlier version's mark, books set aside. Asked at every
// open, one read of the folder's names answers for all of them rather than
// a look at each name they could have. A folder that could not be listed
// (other than one not there) gives its error in `unlisted`: it is told as
// that, never as a journal or books that may not be whole.
bool MayHoldHalfDoneOperation(const std::string& folder, const std::string& yy, int* unlisted) {
  *unlisted = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    const int error = errno;
    // The program short of descriptors or memory: the looks that follow
    // tell why.
    if (error == EMFILE || error == ENFILE || error == ENOMEM) return true;
    // Else told by the one look: only a folder not there holds nothing; one
    // that cannot be looked at is told as a folder that cannot be read, and
    // something else under its name (a link, a file) by the looks that
    // follow.
    const Look look = LookInto(folder);
    if (look.NotThere()) return false;
    if (look.answer == LookAnswer::kNotItsKind) return true;
    *unlisted = look.answer == LookAnswer::kCannotLook ? look.error : error;
    return false;
  }
  const std::string journal = YearOperationName(yy), mark = HalfDoneMarkName(yy);
  const std::size_t suffix = std::strlen(kSetAsideSuffix);
  bool may = false;
  // A listing that failed part-way has not said what the folder holds.
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::size_t size = std::strlen(e->d_name);
    if (e->d_name == journal || e->d_name == mark ||
        (size > suffix && std::memcmp(e->d_name + size - suffix, kSetAsideSuffix, suffix) == 0)) {
      may = true;
      break;
    }
  }
  if (!may && errno != 0) *unlisted = errno;
  ::closedir(dir);
  return may;
}

}  // namespace

std::string YearOperationOutcomeName(const std::string& yy, const std::string& id) {
  return "yearop" + std::string(DataFormatMajor()) + yy + "." + id + ".done";
}

bool IsYearOperationOutcomeName(const std::string& name, std::string* id) {
  const std::string head = "yearop" + std::string(DataFormatMajor()), tail = ".done";
  if (name.size() <= head.size() + 3 + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string yy = name.substr(head.size(), 2);
  const std::string named = name.substr(head.size() + 3, name.size() - head.size() - 3 - tail.size());
  if (!FitsDigits(yy, true, 2) || name[head.size() + 2] != '.' || !FitsOperationId(named, true)) return false;
  if (id) *id = named;
  return true;
}

OperationOutcome ReadYearOperationOutcome(const std::string& folder, const std::string& yy, const std::string& id,
                                          YearOperationKind kind, const std::string& year, std::string* why) {
  if (!FitsOperationId(id, true)) return OperationOutcome::kNone;
  const std::string path = JoinPath(folder, YearOperationOutcomeName(yy, id));
  const RecordText read = ReadOperationRecord(path);
  if (read.answer == RecordRead::kNone) return OperationOutcome::kNone;
  if (read.answer == RecordRead::kRead && read.text == OutcomeText(id, kind, year, true)) return OperationOutcome::kFinished;
  // A restore is only ever finished there: "undone" is no record it keeps.
  if (read.answer == RecordRead::kRead && kind != YearOperationKind::kRestore &&
      read.text == OutcomeText(id, kind, year, false))
    return OperationOutcome::kUndone;
  const bool unreadable = read.answer == RecordRead::kUnreadable;
  // A folder, a link or a second name under the record's name is none the
  // program wrote, and will not go by itself: the words say what to move.
  const bool standsInTheWay =
      unreadable && (read.error == EISDIR || read.error == ELOOP || read.error == EMLINK || read.error == EINVAL);
  if (why)
    *why = !unreadable ? "the record of its outcome " + path +
                             " is not one this version acts on (it is cut, damaged or another operation's)"
           : standsInTheWay ? read.why + "; that is no record the program wrote: move it out of " + folder +
                                  " so that the operation can be settled"
                            : read.why;
  return unreadable ? OperationOutcome::kUnreadable : OperationOutcome::kNotUnderstood;
}

Outcome RemoveYearOperationOutcome(const std::string& folder, const std::string& yy, const std::string& id) {
  if (!FitsOperationId(id, true)) return Outcome();
  return RemoveOperationRecord(JoinPath(folder, YearOperationOutcomeName(yy, id)));
}

std::string YearOperationName(const std::string& yy) { return "yearop" + std::string(DataFormatMajor()) + yy + ".jnl"; }

std::string YearOperationPath(const std::string& folder, const std::string& yy) {
  return JoinPath(folder, YearOperationName(yy));
}

const char* YearOperationKindName(YearOperationKind kind) { return KindOf(kind).name; }

const char* YearOperationStateName(YearOperationState state) {
  return kStateNames[static_cast<std::size_t>(state)];
}

bool YearOperationKindNamed(const std::string& name, YearOperationKind* kind) {
  for (const OperationKind& k : kOperations) {
    if (name != k.name) continue;
    *kind = k.operation;
    return true;
  }
  return false;
}

bool YearOperationStateNamed(const std::string& name, YearOperationState* state) {
  for (std::size_t i = 0; i < std::size(kStateNames); ++i) {
    if (name != kStateNames[i]) continue;
    *state = static_cast<State>(i);
    return true;
  }
  return false;
}

std::string FormatYearOperation(const YearOperation& op) {
  std::string text = std::string("Operation = ") + YearOperationKindName(op.operation) +
                     "\r\nState = " + YearOperationStateName(op.state) + "\r\nYear = " + op.year + "\r\n";
  if (!op.id.empty()) text += "Id = " + op.id + "\r\n";
  if (!op.work.empty()) text += "Work = " + op.work + "\r\n";
  if (op.madeFolder) text += "Made Folder = 1\r\n";
  for (const std::string& n : op.names) text += "Name = " + n + "\r\n";
  for (const std::string& r : op.replaced) text += "Replaced = " + r + "\r\n";
  return text + "End = 1\r\n";
}

Outcome ParseYearOperation(const std::string& text, YearOperation* op) {
  *op = YearOperation{};
  bool ended = false;
  std::string operation, state;
  const Outcome read = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    const char* k = key.c_str();
    // Nothing follows the last line.
    if (ended) return Outcome::Failed("a line after its end");
    std::string* single = strcasecmp(k, "Operation") == 0 ? &operation
                          : strcasecmp(k, "State") == 0   ? &state
                          : strcasecmp(k, "Year") == 0    ? &op->year
                          : strcasecmp(k, "Work") == 0    ? &op->work
                          : strcasecmp(k, "Id") == 0      ? &op->id
                                                          : nullptr;
    if (single) {
      // A value given twice is a damaged journal, not the last of two.
      if (!single->empty()) return Outcome::Failed("\"" + key + "\" given twice");
      *single = value;
    } else if (strcasecmp(k, "Made Folder") == 0 && value == "1" && !op->madeFolder) {
      op->madeFolder = true;
    } else if (strcasecmp(k, "Name") == 0) {
      op->names.push_back(value);
    } else if (strcasecmp(k, "Replaced") == 0) {
      op->replaced.push_back(value);
    } else if (strcasecmp(k, "End") == 0 && value == "1") {
      ended = true;
    } else {
      return Outcome::Failed("a line it does not know, \"" + key + " = " + value + "\"");
    }
    return Outcome();
  });
  if (!read) return read;
  // A write cut short never reads as a whole journal naming fewer files.
  if (!ended || text.empty() || text.back() != '\n') return Outcome::Failed("it is not whole");
  const bool yearOk = op->year.size() == 4 && std::strspn(op->year.c_str(), "0123456789") == 4;
  if (!yearOk) return Outcome::Failed("its year \"" + op->year + "\" is not of four digits");
  if (!YearOperationKindNamed(operation, &op->operation) || !YearOperationStateNamed(state, &op->state))
    return Outcome::Failed("\"" + operation + "\" at \"" + state + "\" is no operation it knows");
  return CheckYearOperation(*op, op->year.substr(2));
}

bool YearOperationCutShort(const std::string& text) {
  // The lines FormatYearOperation writes, in its order.
  static const std::vector<JournalLine> kLines = {
      {"Operation", false, false,
       [](const std::string& v, bool whole) {
         for (const OperationKind& k : kOperations)
           if (FitsOneOf(v, whole, &k.name, 1)) return true;
         return false;
       }},
      {"State", false, false,
       [](const std::string& v, bool whole) { return FitsOneOf(v, whole, kStateNames, std::size(kStateNames)); }},
      {"Year", false, false, [](const std::string& v, bool whole) { return FitsDigits(v, whole, 4); }},
      {"Id", true, false, FitsOperationId},
      {"Work", true, false, FitsPlainName},
      {"Made Folder", true, false, FitsOne},
      {"Name", true, true, FitsPlainName},
      {"Replaced", true, true, FitsPlainName},
      {"End", false, false, FitsOne},
  };
  return JournalCutBeforeEnd(text, kLines);
}

Outcome CheckYearOperation(const YearOperation& op, const std::string& yy) {
  const auto refused = [](const std::string& why) { return Outcome::Failed(why); };
  if (op.year.size() != 4 || std::strspn(op.year.c_str(), "0123456789") != 4 || op.year.compare(2, 2, yy) != 0)
    return refused("its year \"" + op.year + "\" is not fiscal year " + yy + "'s, which its name gives");
  if (!op.id.empty() && !FitsOperationId(op.id, true))
    return refused("its operation's name \"" + op.id + "\" is not one the program gives");
  if (!Known(op))
    return refused(std::string("\"") + YearOperationKindName(op.operation) + "\" at \"" +
                   YearOperationStateName(op.state) + "\" is no operation it knows");
  const OperationKind* kind = &KindOf(op.operation);
  // A restore and a rollover work in a folder of the program's own inside
  // the year's (without one, a restore's finish would act on the year's
  // folder itself); the others in none.
  if (kind->worksAside != !op.work.empty() ||
      (kind->worksAside && (!IsPlainName(op.work) || !YearFolder::IsWorkFolderName(op.work))))
    return refused("its working folder \"" + op.work + "\" is not one its operation makes");
  // The names are those of the year's files, for a deletion also the
  // copies a backup left: plain names in the year's folder.
  for (const std::string& n : op.names)
    if (!IsPlainName(n) ||
        !(kind->operation == Operation::kDelete ? IsDeletionFileName(n, yy) : IsYearFileName(n, yy)))
      return refused("it names \"" + n + "\", which is not one of fiscal year " + op.year + "'s files");
  for (const std::string& n : op.replaced)
    if (!IsPlainName(n) || !IsYearFileName(n, yy))
      return refused("it names \"" + n + "\", which is not one of fiscal year " + op.year + "'s files");
  return Outcome();
}

Outcome WriteYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const std::string path = YearOperationPath(folder, yy);
  // The reader's rule: a journal it would refuse is never written.
  if (const Outcome whole = CheckYearOperation(op, yy); !whole)
    return Outcome::Failed("The journal " + path + " was not written: " + whole.Text());
  const std::string text = FormatYearOperation(op);
  StopPoint(path.c_str());
  // The first is written in place and synced: cut short, it is not whole,
  // and nothing moved before it was (a temporary copy would be a stray
  // file in a folder no journal names). A later state replaces a journal
  // acted on: whole or not at all. Either way on the disk, with the
  // folder, before any file of the year moves.
  if (NameExists(path)) return WriteOperationRecord(path, text);
  return WriteOperationRecordInPlace(path, text);
}

Outcome ReadYearOperation(const std::string& folder, const std::string& yy, YearOperation* op, JournalFound* found) {
  *op = YearOperation{};
  JournalFound ignored;
  JournalFound& what = found ? *found : ignored;
  const RecordText read = ReadOperationRecord(YearOperationPath(folder, yy));
  what = read.answer == RecordRead::kNone ? JournalFound::kNone
         : read.answer == RecordRead::kRead ? JournalFound::kWhole
                                            : JournalFound::kUnreadable;
  if (what == JournalFound::kNone) return Outcome();
  if (what == JournalFound::kUnreadable) return Outcome::Failed(read.reason, read.error);
  const std::string& text = read.text;
  if (YearOperationCutShort(text)) {
    what = JournalFound::kCutShort;
    return Outcome::Failed("it was cut short before its last line");
  }
  Outcome parsed = ParseYearOperation(text, op);
  // Its name gives the year: another year's journal never acts here.
  if (parsed) parsed = CheckYearOperation(*op, yy);
  if (!parsed) {
    *op = YearOperation{};
    what = JournalFound::kRefused;
  }
  return parsed;
}

Outcome RemoveYearOperation(const std::string& folder, const std::string& yy) {
  return RemoveOperationRecord(YearOperationPath(folder, yy));
}

namespace {

Outcome Begin(const std::string& folder, const std::string& yy, const YearOperation& op);
Outcome CarryOut(const std::string& folder, const std::string& yy, const YearOperation& op);

}  // namespace

// Whatever their removals left in place is named once they are through,
// done or not.
Outcome BeginYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const Outcome begun = Begin(folder, yy, op);
  TellNamesLeftInPlace();
  return begun;
}

Outcome CarryOutYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const Outcome done = CarryOut(folder, yy, op);
  TellNamesLeftInPlace();
  return done;
}

namespace {

Outcome Begin(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const std::string refused = "The journal " + YearOperationPath(folder, yy) + " was not written: ";
  if (const Outcome whole = CheckYearOperation(op, yy); !whole) return Outcome::Failed(refused + whole.Text());
  // Each operation begins at one state; the later ones follow from it.
  const State first = op.operation == Operation::kRollover     ? State::kMove
                      : op.operation == Operation::kConversion ? State::kPutBack
                      : op.operation == Operation::kDelete     ? State::kBuild
                                                               : State::kCommit;
  if (op.state != first)
    return Outcome::Failed(refused + Words(op) + " does not begin at \"" + YearOperationStateName(op.state) + "\"");
  // Its working folder, opened once before anything is written: one that
  // is not a real folder of the year's own has nothing moved through it.
  const WorkFolder work(folder, op.work);
  if (KindOf(op.operation).worksAside)
    if (const Outcome usable = work.Usable(true); !usable)
      return usable.As(Capitalized(Words(op)) + " was not begun: " + usable.Text());
  if (const Outcome plain = NoLinkMovedIn(op, work); !plain)
    return Outcome::Failed(Capitalized(Words(op)) + " was not begun: " + plain.Text());
  if (const Outcome written = WriteYearOperation(folder, yy, op); !written) return written;
  switch (op.operation) {
    case Operation::kRollover: return MoveRolloverIn(folder, yy, op, work);
    case Operation::kConversion: return SetAsideBooks(YearFolder(folder, yy));
    // Nothing of the year goes before the configuration leaves it out;
    // then the journal's "Commit" has its files removed.
    case Operation::kDelete: return Outcome();
    case Operation::kRestore: break;
  }
  return CarryOut(folder, yy, op);
}

Outcome CarryOut(const std::string& folder, const std::string& yy, const YearOperation& op) {
  // What the reader accepts, and only that, is acted on, whoever gives it.
  if (const Outcome whole = CheckYearOperation(op, yy); !whole) return whole;
  const Operation what = op.operation;
  const State state = op.state;
  // The working folder, opened once; a restore's must be there, and any
  // must be a real folder of the year's own, or nothing is touched.
  const WorkFolder work(folder, op.work);
  const bool moving = what == Operation::kRestore || (what == Operation::kRollover && state == State::kMove);
  if (const Outcome usable = work.Usable(moving); !usable) return usable;
  Outcome done;
  switch (what) {
    case Operation::kRestore: done = FinishRestore(folder, yy, op, work); break;
    case Operation::kRollover:
      if (state != State::kCommit) done = UndoRollover(folder, yy, op, work);
      else if (!work.Remove()) done = Outcome::FailedCall("Could not remove " + work.Path());
      break;
    case Operation::kConversion: done = SettleConversion(folder, yy, op); break;
    case Operation::kDelete:
      if (state == State::kCommit) done = FinishDeletion(folder, yy, op);
      break;
  }
  if (!done) return done;
  // A mark an earlier version left for the same operation goes with it;
  // one of another operation (or one that does not read) stays for its own.
  if (what != Operation::kConversion && NameExists(HalfDoneMarkPath(folder, yy))) {
    HalfDoneMark mark;
    if (ReadHalfDoneMark(folder, yy, &mark) && mark.operation == KindOf(what).name && mark.year == op.year)
      if (const Outcome removed = RemoveOperationRecord(HalfDoneMarkPath(folder, yy)); !removed) return removed;
  }
  // What became of it is on the disk before the journal that said it goes.
  if (!op.id.empty())
    if (const Outcome kept = KeepOutcome(folder, yy, op); !kept) return kept;
  if (const Outcome removed = RemoveJournalTemporaries(folder, yy); !removed) return removed;
  if (const Outcome removed = RemoveYearOperation(folder, yy); !removed) return removed;
  // A restore's working folder goes once the journal that needs it has.
  if (what == Operation::kRestore && !work.Remove()) return Outcome::FailedCall("Could not remove " + work.Path());
  // A folder the operation made goes again when its undo left it empty,
  // and so does a deleted year's.
  const bool undone = what == Operation::kRollover && state != State::kCommit;
  const bool deleted = what == Operation::kDelete && state == State::kCommit;
  if (((undone && op.madeFolder) || deleted) && !RemoveFolderIfEmpty(folder))
    return Outcome::FailedCall("Could not remove the folder " + folder);
  return Outcome();
}

// The words that refuse the year for a journal found there that it does
// not act on: why, and the restore, which replaces the year whole.
Outcome KeptJournal(const std::string& folder, const std::string& path, JournalFound found, const Outcome& read) {
  const std::string& restore = kRestoreWords;
  if (found == JournalFound::kUnreadable)
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: an operation stopped part-way left its "
                               "journal " + path + ", which could not be read (" + read.Text() +
                               "), so its books may not be whole. Mend the disk, or what stands under the "
                               "journal's name, then open the year again; or " +
                               restore,
                           read.Error());
  return Outcome::Failed("The fiscal year in " + folder + " is not opened: an operation stopped part-way left its "
                         "journal " + path + ", which this version of the program does not act on (" + read.Text() +
                         "), so its books may not be whole. " + Capitalized(restore));
}

// FinishOrUndoHalfDoneOperation once the look at the folder's names found
// something a half-done operation may have left.
Outcome FinishOrUndoListed(const std::string& folder, const std::string& yy, std::string* told) {
  YearOperation op;
  const std::string path = YearOperationPath(folder, yy);
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadYearOperation(folder, yy, &op, &found);
  if (found == JournalFound::kCutShort) {
    // Written whole and flushed before the first file moved: a journal cut
    // before its last line was never acted on, and goes.
    if (const Outcome removed = RemoveOperationRecord(path); !removed)
      return removed.As("The fiscal year in " + folder + " is not opened: the journal " + path +
                        ", which is not whole, could not be removed");
    return Outcome();
  }
  if (!read) return KeptJournal(folder, path, found, read);
  if (found == JournalFound::kNone) {
    SetAsideRecovery what = SetAsideRecovery::kNone, earlierWhat = SetAsideRecovery::kNone;
    if (const Outcome earlier = SettleEarlierMark(folder, yy, &earlierWhat); !earlier) return earlier;
    // Books an earlier version's conversion left set aside.
    if (const Outcome back = RecoverSetAsideBooks(YearFolder(folder, yy), &what); !back)
      return back.As("The fiscal year in " + folder + " is not opened: a conversion over its books was stopped "
                     "part-way, and the books set aside (the files ending in " + kSetAsideSuffix +
                     ") could not be put back (" + back.TextWithReason() + "). Mend the disk, then open it again");
    if ((what == SetAsideRecovery::kPutBack || earlierWhat == SetAsideRecovery::kPutBack) && told)
      *told = "A conversion over the books in " + folder + " was stopped part-way: the books have been put back "
              "as they were";
    return Outcome();
  }
  const std::string what = Words(op);
  Outcome done;
  if (op.operation == Operation::kConversion && op.state == State::kPutBack) done = DropStoppedRunMark(folder, yy);
  if (done) done = CarryOutYearOperation(folder, yy, op);
  if (!done && ((op.operation == Operation::kRollover && op.state == State::kCommit) ||
                (op.operation == Operation::kRestore && !NameExists(path)))) {
    // The year's files are whole, its journal done with: only its working
    // folder is left, which the next open (or the program folder that
    // made it) removes.
    if (told)
      *told = Capitalized(what) + " took effect, but its working folder " + JoinPath(folder, op.work) +
              " could not be removed now (" + done.TextWithReason() + "); it is tried again later";
    return Outcome();
  }
  if (!done) {
    // A failed call may pass; what is not there (a file, the working
    // folder) will not come back by itself.
    const std::string& restore = kRestoreWords;
    const std::string again = op.operation == Operation::kDelete
                                  ? " Mend what failed (for example, make room on the disk), then open it again"
                              : done.Error() ? " Mend what failed (for example, make room on the disk), then open it "
                                               "again; or " + restore
                                             : " It cannot be finished or undone: " + restore;
    return Outcome::Failed("Fiscal year " + op.year + " in " + folder + " is not opened: " + what +
                               " was stopped part-way and could not be finished or undone now (" +
                               done.TextWithReason() + ")." + again,
                           done.Error());
  }
  const bool deleted = op.operation == Operation::kDelete && op.state == State::kCommit;
  const bool finished = Finishes(op);
  std::string text = Capitalized(what) + " was stopped part-way; " +
                     (finished ? "it has been finished" : "it has been undone, and the books are as they were before it");
  if (deleted) {
    // Told where the year is not opened (the start's recovery of every
    // listed year) as well: without it the year's next look finds nothing.
    if (told) *told = text + ". Restore it from a backup to have it again";
    return Outcome::Failed("Fiscal year " + op.year + " in " + folder + " is not opened: " + text +
                           ". Restore it from a backup to have it again");
  }
  if (told) *told = text;
  return Outcome();
}

}  // namespace

Outcome FinishOrUndoHalfDoneOperation(const std::string& folder, const std::string& yy, std::string* told) {
  if (told) told->clear();
  int unlisted = 0;
  if (!MayHoldHalfDoneOperation(folder, yy, &unlisted)) {
    if (unlisted == 0) return Outcome();
    return Outcome::Failed("The fiscal year in " + folder + " is not opened. " + YearFolderUnreadableText(folder, unlisted),
                           unlisted);
  }
  const Outcome whole = FinishOrUndoListed(folder, yy, told);
  TellNamesLeftInPlace();
  return whole;
}

bool HalfDoneOperationLeft(const std::string& folder, const std::string& yy) {
  // Only a folder not there holds none. One that cannot be looked at, or
  // is no folder, may hold one, and so may a folder whose names could not
  // all be read (the listing below tells): whatever lies there is kept as
  // it is.
  const Look look = LookAt(folder, LookFor::kFolder);
  if (look.NotThere()) return false;
  if (!look.There()) return true;
  int unlisted = 0;
  return MayHoldHalfDoneOperation(folder, yy, &unlisted) || unlisted != 0;
}

bool RemoveWorkFolder(const std::string& work) {
  if (work.empty()) return true;
  // Something else under its name (a file, a link) was never the
  // operation's.
  struct stat st {};
  if (::lstat(work.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return true;
  const int fd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    const bool emptied = EmptyFolder(fd, work);
    ::close(fd);
    if (!emptied) return false;
  }
  return RemoveEmptiedFolder(work);
}

bool RemoveFolderIfEmpty(const std::string& folder) {
  StopPoint(folder.c_str());
  if (!filecalls::RemoveFolder(folder)) return errno == ENOTEMPTY || errno == EEXIST || errno == ENOENT;
  return SyncFolderOf(folder);
}

bool PutBackKeptAsideFile(const std::string& kept) {
  const std::string original = kept.substr(0, kept.size() - std::strlen(".old~"));
  if (NameExists(original)) return Unlink(kept);
  struct stat st {};
  if (::lstat(kept.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : EMLINK;
    return false;
  }
  return filecalls::RenameAtStop(kept, original);
}

Outcome RemoveYearRecordFiles(const std::string& folder, const std::string& yy) {
  // A folder that cannot be looked at may still hold them.
  const Look look = LookAt(folder, LookFor::kFolder);
  if (look.NotThere()) return Outcome();
  if (!look.There()) return Outcome::Failed(LookText(folder, look) + "; " + LookMend(look));
  for (const std::string& name : YearFolder(folder, yy).RecordFiles())
    if (!Unlink(JoinPath(folder, name))) return Outcome::FailedCall("Could not remove " + JoinPath(folder, name));
  if (!SyncFolder(folder)) return Unflushed(folder);
  return Outcome();
}

bool MarkRolloverMovingIn(const std::string& work) {
  const std::string::size_type slash = work.rfind('/');
  const WorkFolder folder(slash == std::string::npos ? "." : work.substr(0, slash),
                          slash == std::string::npos ? work : work.substr(slash + 1));
  return folder.There() && folder.MakeEmpty(kMovingInMark);
}
