#include "store/YearOperation.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/JournalLines.h"
#include "common/KeyValueLines.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearOperationText.h"
#include "store/YearOperationFolder.h"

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

Outcome Unflushed(const std::string& folder) {
  return Outcome::FailedCall("Could not write the folder " + folder + " to the disk");
}

// A look that is neither "not there" nor "there": nothing is done on it,
// and the words say what was looked at and what mends it.
Outcome LookFailed(const std::string& path, const Look& look) {
  return Outcome::Failed(LookText(path, look) + "; nothing was touched: " + LookMend(look),
                         look.answer == LookAnswer::kCannotLook ? look.error : 0);
}


// Removes everything in the open folder `folder`, folders in it too, never
// through a symbolic link (one is removed as the name it is). False (errno
// set) when its listing or a removal failed.
bool EmptyFolder(const OwnedFolder& folder) {
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = folder.List(&entries);
  if (listed.answer != LookAnswer::kFolder) {
    errno = listed.answer == LookAnswer::kCannotLook ? listed.error : ENOENT;
    return false;
  }
  for (const OwnedFolder::Entry& e : entries) {
    if (e.kind == OwnedFolder::EntryKind::kFolder) {
      const OwnedFolder sub = folder.Sub(e.name);
      if (!sub.IsOpen()) {
        if (sub.Opened().NotThere()) continue;
        errno = sub.Opened().answer == LookAnswer::kCannotLook ? sub.Opened().error : ENOTDIR;
        return false;
      }
      if (!EmptyFolder(sub) || (!folder.RemoveFolder(e.name) && errno != ENOENT)) return false;
    } else if (!folder.Remove(e.name)) {
      return false;
    }
  }
  return true;
}

// Removes the folder `name` of `above` once emptied, and flushes `above`.
bool RemoveEmptiedFolder(const OwnedFolder& above, const std::string& name) {
  if (!above.RemoveFolder(name) && errno != ENOENT) return false;
  // Gone for good only once the folder that held it says so (a removal a
  // stop cut short may not have reached the disk yet).
  return above.Sync();
}

// A year operation's working folder, opened once as what it must be: a
// real folder directly inside the year's. A year's folder copied in is
// input like any file, and a symbolic link in its place would have the
// operation move another folder's files; from the open on, the folder is
// used relative to itself, so no link put there later is followed either.
class WorkFolder {
 public:
  WorkFolder(const YearFolder& year, const std::string& name)
      : year_(year), name_(name), path_(JoinPath(year.Folder(), name)) {
    if (!name.empty()) owner_ = year.Owner().Sub(name);
  }

  const std::string& Path() const { return path_; }
  bool There() const { return owner_.IsOpen(); }
  // Failed, touching nothing, when something other than a real folder lies
  // under its name, or its look failed; with `needed`, also when nothing
  // does.
  Outcome Usable(bool needed) const {
    const Look& opened = owner_.Opened();
    if (owner_.IsOpen() || (opened.NotThere() && !needed)) return Outcome();
    if (opened.NotThere())
      return Outcome::Failed("its working folder " + path_ + " is not there (the year's folder was copied "
                             "without it?); nothing was touched");
    if (opened.answer == LookAnswer::kNotItsKind)
      return Outcome::Failed("its working folder " + path_ + " is not a folder of the year's own (a symbolic "
                             "link or a file); nothing was touched");
    return Outcome::Failed("Could not open its working folder " + path_ + " (" + LookText(path_, opened) + ")",
                           opened.error);
  }
  // The look at `name` in it: four answers (a folder not open answers as
  // its open did).
  Look LookAt(const std::string& name) const {
    if (!owner_.IsOpen() && owner_.Opened().NotThere()) return Look{};
    return owner_.LookAt(name, LookFor::kFile);
  }
  // Whether `name` in it is a symbolic link, or a file with a second name
  // (a hard link), which is never moved in as a year's file: the year's
  // records would be written wherever it points, or into that other file.
  bool HoldsLink(const std::string& name) const {
    const Look look = this->LookAt(name);  // through the working folder's owner
    return look.answer == LookAnswer::kNotItsKind &&
           (std::strcmp(look.what, "a link") == 0 || std::strcmp(look.what, "a file with a second name") == 0);
  }
  // Moves `name` out of it into the year's folder under the same name.
  bool MoveOut(const std::string& name, const std::string& to) const { return owner_.MoveTo(name, year_.Owner(), to); }
  // Moves `from` of the year's folder into it as `name`, never replacing
  // what stands there (failed with ENOENT when nothing is under `from`).
  bool MoveIn(const std::string& from, const std::string& name) const {
    return year_.Owner().MoveTo(from, owner_, name, false);
  }
  // Makes the empty file `name` in it (made again when there).
  bool MakeEmpty(const std::string& name) const {
    const std::string shown = JoinPath(path_, name);
    StopPoint(shown.c_str());
    const int fd = owner_.OpenFile(name, O_WRONLY | O_CREAT | O_TRUNC);
    return fd >= 0 && filecalls::Close(fd, shown);
  }
  bool Sync() const { return !owner_.IsOpen() || owner_.Sync(); }
  // Removes everything in it, then the folder, and flushes the year's
  // folder. Done when it is not there.
  bool Remove() const {
    return !owner_.IsOpen() || (EmptyFolder(owner_) && RemoveEmptiedFolder(year_.Owner(), name_));
  }

 private:
  const YearFolder& year_;
  std::string name_;
  std::string path_;
  OwnedFolder owner_;
};

using Operation = YearOperationKind;
using State = YearOperationState;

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


// Leaves the record of what became of the named operation, synced, the
// folder flushed: the journal that said it may go only after.
Outcome KeepOutcome(const YearFolder& year, const YearOperation& op) {
  const std::string name = YearOperationOutcomeName(year.YY(), op.id);
  StopPoint(year.Owner().PathOf(name).c_str());
  const std::string text = YearOperationOutcomeText(op.id, op.operation, op.year, YearOperationFinishes(op));
  // In place: a cut leaves it under its own name, read as damaged (not
  // known), and the journal, still there, writes it again. Its name comes
  // from a journal that may have been copied in: whatever lies under it (a
  // link to another year's books) is replaced, never written through.
  const Outcome kept = WriteOperationRecordInPlace(year.Owner(), name, text);
  // A folder under its name is none the program made, and would stop the
  // operation at every try: it stays, named as what to move out, and the
  // operation goes on. Its program folder's start reads no outcome there
  // while it stands, and says to move it.
  if (!kept && kept.Error() == EISDIR) return RemoveOwnFile(year.Owner(), name).failure;
  return kept;
}

// The look at the year's own `name`: four answers.
Look LookInYear(const YearFolder& year, const std::string& name) { return year.Owner().LookAt(name, LookFor::kFile); }

// What carrying out `op` in `year` needs before it touches anything: what
// the journal says is one its reader accepts, and its working folder, a
// real folder of the year's own, is there when it moves files. A restore
// also needs every restored file still in the working folder or, moved
// before a stop, in the year's (one in neither cannot be brought back),
// none of them a link. Failed, saying why, when a look finds otherwise or
// cannot tell.
Outcome CanBeCarriedOut(const YearFolder& year, const YearOperation& op, const WorkFolder& work) {
  if (const Outcome whole = CheckYearOperation(op, year.YY()); !whole) return whole;
  const bool moving =
      op.operation == Operation::kRestore || (op.operation == Operation::kRollover && op.state == State::kMove);
  if (const Outcome usable = work.Usable(moving); !usable) return usable;
  if (op.operation != Operation::kRestore) return Outcome();
  for (const std::string& name : op.names) {
    const Look waiting = work.LookAt(name);
    if (waiting.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), name), waiting);
    if (!waiting.NotThere()) continue;
    const Look moved = LookInYear(year, name);
    if (moved.NotThere()) return NotThere(JoinPath(work.Path(), name));
    if (moved.answer == LookAnswer::kCannotLook) return LookFailed(year.Owner().PathOf(name), moved);
  }
  return NoLinkMovedIn(op, work);
}

// A restore: the year's books replaced whole by those of the working folder
// (CanBeCarriedOut first).
Outcome FinishRestore(const YearFolder& year, const YearOperation& op, const WorkFolder& work) {
  // The journals and the mark of the books they replace go first, and for
  // good, before a restored file lands where such a journal would write.
  if (const Outcome dropped = year.DropBooksState(); !dropped) return dropped;
  // Nothing an earlier operation left in the folder acts on the restored
  // year later.
  if (const Outcome dropped = DropYearLeftovers(year, op.work); !dropped) return dropped;
  for (const std::string& name : op.names) {
    // One moved before a stop is in place: its rename finds nothing.
    if (!work.MoveOut(name, name) && errno != ENOENT)
      return Outcome::FailedCall("Could not put " + year.Owner().PathOf(name) + " in place");
  }
  // The year's files the set does not hold go, also one that differs from a
  // restored file's name only in case (the store would find either).
  std::vector<std::string> files;
  if (const Look listed = year.RecordFiles(&files); listed.answer != LookAnswer::kFolder)
    return LookFailed(year.Folder(), listed);
  for (const std::string& name : files) {
    bool inSet = false;
    for (const std::string& n : op.names) inSet = inSet || n == name;
    if (!inSet && !year.Owner().Remove(name))
      return Outcome::FailedCall("Could not remove " + year.Owner().PathOf(name));
  }
  // Both folders: where a move between folders is no single step, a file
  // could otherwise come back in the working folder after a cut. The
  // working folder itself goes only after the journal.
  if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  if (!work.Sync()) return Unflushed(work.Path());
  return Outcome();
}

// A rollover's move: the new year's files (`names`, in the working folder)
// into the year's folder, replacing what is there as a whole or not at all
// (UndoRollover puts back what they replaced).
Outcome MoveRolloverIn(const YearFolder& year, const YearOperation& op, const WorkFolder& work) {
  // Every file the new year replaces goes aside first, and the working
  // folder, holding them and the mark that the moves in begin, reaches the
  // disk before the first new file takes a year's file's place. Where a
  // move between two folders may reach its new folder before it leaves its
  // old one, a replaced file would otherwise be lost with a kept name that
  // never reached the disk, and the undo could not tell a new file that
  // reached the year's folder while still in the working folder from one
  // never moved. Each is kept aside by a rename that never replaces, which
  // needs no look first: one that finds nothing under the name had nothing
  // to keep.
  for (const std::string& name : op.names)
    if (!work.MoveIn(name, name + ".old~") && errno != ENOENT)
      return Outcome::FailedCall("Could not set " + year.Owner().PathOf(name) + " aside");
  if (!work.MakeEmpty(kMovingInMark) || !work.Sync()) return Unflushed(work.Path());
  // The replaced year's journals and mark go (aside, for an undo, which
  // gives them back with its books; the commit drops them with the working
  // folder) before its files are: its open would write what they carry
  // into the new year's books.
  std::vector<std::string> state;
  if (const Look own = year.OwnBooksStateNames(&state); !own.Known()) return LookFailed(year.Folder(), own);
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.Owner().List(&entries); listed.answer != LookAnswer::kFolder)
    return LookFailed(year.Folder(), listed);
  bool keptAside = false;
  for (const std::string& name : state) {
    const std::string under = YearFolder::NameAsListed(entries, name);
    // What the program did not make under such a name (a folder, a link)
    // is never taken into the working folder, whose commit removes it: it
    // stays where it is, named (DropBooksState). One that cannot be looked
    // at is neither kept aside nor left to the drop: the move stops.
    const Look own = LookAtOwnFile(year.Owner(), under);
    if (own.NotThere() || own.answer == LookAnswer::kNotItsKind) continue;
    if (own.answer == LookAnswer::kCannotLook) return LookFailed(year.Owner().PathOf(under), own);
    if (!work.MoveIn(under, name + ".old~")) return Outcome::FailedCall("Could not set " + year.Owner().PathOf(under) + " aside");
    keptAside = true;
  }
  if (keptAside && (!year.Flush() || !work.Sync())) return Unflushed(year.Folder());
  if (const Outcome dropped = year.DropBooksState(); !dropped) return dropped;
  for (const std::string& name : op.names)
    if (!work.MoveOut(name, name)) return Outcome::FailedCall("Could not move " + year.Owner().PathOf(name) + " in");
  if (const Outcome flushed = year.Flush(); !flushed) return flushed;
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
Outcome UndoRollover(const YearFolder& year, const YearOperation& moved, const WorkFolder& work) {
  YearOperation op = moved;
  if (op.state != State::kUndo) {
    // What the move did, read while every trace of it is still there: a
    // file kept aside ("<name>.old~") goes back. Once the moves in began
    // (the working folder's mark), what the year's folder holds under any
    // other moved name is the rollover's and goes, even where a move's
    // arrival reached the disk and its departure from the working folder
    // did not. Before, one neither kept aside nor waiting in the working
    // folder was brought where nothing was, and goes; one still waiting was
    // never moved: the year's own stays. A look that cannot tell writes
    // down nothing.
    if (!work.There()) return NotThere(work.Path());
    op.state = State::kUndo;
    op.names.clear();
    op.replaced.clear();
    const Look mark = work.LookAt(kMovingInMark);
    if (mark.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), kMovingInMark), mark);
    const bool movingIn = !mark.NotThere();
    for (const std::string& name : moved.names) {
      const Look kept = work.LookAt(name + ".old~");
      if (kept.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), name + ".old~"), kept);
      if (!kept.NotThere()) {
        op.replaced.push_back(name);
        continue;
      }
      const Look waiting = work.LookAt(name);
      if (waiting.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), name), waiting);
      if (movingIn || waiting.NotThere()) op.names.push_back(name);
    }
    if (const Outcome written = WriteYearOperation(year, op); !written) return written;
  }
  for (const std::string& name : op.replaced) {
    const Look kept = work.LookAt(name + ".old~");
    if (kept.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), name + ".old~"), kept);
    if (kept.NotThere()) {
      // Put back already, or lost: the year's folder tells.
      const Look back = LookInYear(year, name);
      if (back.answer == LookAnswer::kCannotLook) return LookFailed(year.Owner().PathOf(name), back);
      if (!back.NotThere()) continue;
      return NotThere(JoinPath(work.Path(), name + ".old~"));
    }
    if (const Outcome own = NoLinkPutBack(work, name); !own) return own;
    if (!work.MoveOut(name + ".old~", name))
      return Outcome::FailedCall("Could not put " + year.Owner().PathOf(name) + " back");
  }
  // The state of the books the move replaced (the integrity mark) comes
  // back with them.
  for (const std::string& name : year.BooksStateNames()) {
    const Look kept = work.LookAt(name + ".old~");
    if (kept.answer == LookAnswer::kCannotLook) return LookFailed(JoinPath(work.Path(), name + ".old~"), kept);
    if (kept.NotThere()) continue;
    if (const Outcome own = NoLinkPutBack(work, name); !own) return own;
    if (!work.MoveOut(name + ".old~", name))
      return Outcome::FailedCall("Could not put " + year.Owner().PathOf(name) + " back");
  }
  for (const std::string& name : op.names)
    if (!year.Owner().Remove(name)) return Outcome::FailedCall("Could not remove " + year.Owner().PathOf(name));
  // The journal that repeats the undo goes only once the folder holds it.
  if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  if (!work.Remove()) return Outcome::FailedCall("Could not remove " + work.Path());
  return Outcome();
}

Outcome FinishDeletion(const YearFolder& year, const YearOperation& op) {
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
  Outcome dropped = year.DropBooksState();
  if (dropped) dropped = DropYearLeftovers(year, std::string());
  if (!dropped) {
    errno = dropped.Error();
    keep(dropped.Text());
    return Outcome::Failed(left, firstError);
  }
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.Owner().List(&entries); listed.answer != LookAnswer::kFolder)
    return LookFailed(year.Folder(), listed);
  for (const std::string& name : op.names) {
    const std::string under = YearFolder::NameAsListed(entries, name);
    if (!year.Owner().Remove(under)) keep(year.Owner().PathOf(under));
  }
  // The records of other operations' outcomes stay: each is its program
  // folder's to read and remove, which then learns that its operation took
  // effect (or not) before the year went. (The folder stays until the last
  // goes.)
  if (left.empty() && !year.Owner().Sync()) keep("the folder " + year.Folder());
  if (!left.empty()) return Outcome::Failed(left, firstError);
  return Outcome();
}

Outcome SettleConversion(const YearFolder& year, const YearOperation& op) {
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
Outcome DropStoppedRunMark(const YearFolder& year) {
  // Anything but the wizard's own mark under its name stays, named.
  const RemovalDone gone = RemoveOwnFile(year.Owner(), ConversionMarkName(year.YY()));
  if (!gone) return gone.failure;
  if (gone.answer == Removal::kRemoved)
    if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  return Outcome();
}

// Names, once, what the removals of a carrying-out left in place.
void TellNamesLeftInPlace() {
  const std::string left = YearNamesLeftInPlace();
  if (!left.empty()) DispMessage(left.c_str(), MSG_WARNING);
}

// The words that tell books dropped from where a conversion set them aside.
std::string DroppedText(const std::string& folder, const std::string& dropped) {
  return "A conversion over the books in " + folder + " had finished, and the books it replaced were still set "
         "aside there; they have been removed:" + dropped;
}

// The mark an earlier version left beside the books of a half-done
// operation (store/HalfDoneMark.h). A conversion's is settled here, from
// the books set aside; a restore's or a rollover's is its program folder's
// start's, which reads the operation from its own journal. With `settle`
// false only looked at and read: failed as it would refuse the year, and
// nothing changed.
Outcome SettleEarlierMark(const YearFolder& year, SetAsideRecovery* what, std::string* dropped, bool settle = true) {
  const std::string name = HalfDoneMarkName(year.YY());
  const std::string path = year.Owner().PathOf(name);
  // A folder, a link or a second name under the mark's name is no mark an
  // earlier version wrote (it wrote a file of its own), and would refuse
  // the year at every open: it stays, named as what to move out.
  const Look under = LookAtOwnFile(year.Owner(), name);
  if (under.answer == LookAnswer::kNotItsKind) return settle ? RemoveOwnFile(year.Owner(), name).failure : Outcome();
  HalfDoneMark mark;
  const Outcome read = ReadHalfDoneMark(year.Owner(), year.YY(), &mark);
  const std::string restore = " Or " + kRestoreWords;
  if (!read)
    return Outcome::Failed("The fiscal year in " + year.Folder() + " is not opened: an operation stopped part-way left " +
                           path + ", which cannot be read (" + read.Text() + "), so its books may not be whole. " +
                               Capitalized(kRestoreWords));
  if (mark.operation.empty() || (mark.operation == "Conversion" && !settle)) return Outcome();
  if (mark.operation == "Conversion") {
    if (const Outcome back = RecoverSetAsideBooks(year, what, dropped); !back) return back;
    return RemoveOperationRecord(year.Owner(), name);
  }
  // Only the program folder that wrote an earlier version's mark holds its
  // journal; one that is gone, or whose journal is (its start already ran,
  // or kept it aside as one it could not use), leaves the restore alone to
  // make the year whole. Either way the year is refused: the looks only
  // choose the words.
  const OwnedFolder program = OwnedFolder::Open(mark.programFolder);
  const Look& programFolder = program.Opened();
  const Look journal = program.IsOpen() ? program.LookAt(NameIn(ProgramYearJournalPath(mark.programFolder)),
                                                         LookFor::kFile)
                                        : programFolder;
  const std::string way =
      programFolder.NotThere()
          ? " That program folder is not there any more: " + kRestoreWords
      : journal.NotThere()
          ? " That program folder holds no journal of it any more, so no start of the program finishes or undoes "
            "it: " + kRestoreWords
      : !journal.Known()
          ? " " + Capitalized(LookText(programFolder.Known() ? ProgramYearJournalPath(mark.programFolder)
                                                              : mark.programFolder,
                                       journal)) +
                ": once that is mended (" + LookMend(journal) + "), start the program from " + mark.programFolder +
                " once, which finishes or undoes it." + restore
          : " Start the program from " + mark.programFolder + " once, which finishes or undoes it." + restore;
  return Outcome::Failed("Fiscal year " + mark.year + " in " + year.Folder() + " is not opened: " +
                         (mark.operation == "Restore" ? "a restore" : "a rollover") + " of fiscal year " + mark.year +
                         " made by the program started from the program folder " + mark.programFolder +
                         " was stopped part-way, so its books are not whole." + way);
}

// Removes what a write of the journal stopped before its rename left
// ("<journal>.XXXXXX"): the program gives nothing else that name.
Outcome RemoveJournalTemporaries(const YearFolder& year) {
  const std::string prefix = YearOperationName(year.YY()) + ".";
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.Owner().List(&entries); listed.answer != LookAnswer::kFolder)
    return LookFailed(year.Folder(), listed);
  // Only a temporary of the program's own goes: anything else under such a
  // name (a folder, a link) stays, named, and the operation goes on.
  bool removed = false;
  for (const OwnedFolder::Entry& e : entries) {
    if (e.name.size() != prefix.size() + 6 || e.name.compare(0, prefix.size(), prefix) != 0) continue;
    const RemovalDone gone = RemoveOwnFile(year.Owner(), e.name);
    if (!gone) return gone.failure;
    removed = removed || gone.answer == Removal::kRemoved;
  }
  if (removed)
    if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  return Outcome();
}

// Whether anything a half-done operation leaves could lie in the folder:
// its journal, an earlier version's mark, books set aside. Asked at every
// open, one read of the folder's names answers for all of them rather than
// a look at each name they could have. A folder that could not be listed
// (other than one not there) gives its look in `unlisted` (kCannotLook or
// kNotItsKind): it is told as that, never as a journal or books that may
// not be whole.
bool MayHoldHalfDoneOperation(const YearFolder& year, Look* unlisted) {
  *unlisted = Look{};
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = year.Owner().List(&entries);
  if (listed.NotThere()) return false;
  if (listed.answer != LookAnswer::kFolder) {
    *unlisted = listed;
    return false;
  }
  const std::string journal = YearOperationName(year.YY()), mark = HalfDoneMarkName(year.YY());
  const std::size_t suffix = std::strlen(kSetAsideSuffix);
  for (const OwnedFolder::Entry& e : entries) {
    const std::size_t size = e.name.size();
    if (e.name == journal || e.name == mark ||
        (size > suffix && e.name.compare(size - suffix, suffix, kSetAsideSuffix) == 0))
      return true;
  }
  return false;
}

}  // namespace


OperationOutcome ReadYearOperationOutcome(const std::string& folder, const std::string& yy, const std::string& id,
                                          YearOperationKind kind, const std::string& year, std::string* why) {
  return ReadYearOperationOutcome(YearFolder(folder, yy), id, kind, year, why);
}

OperationOutcome ReadYearOperationOutcome(const YearFolder& held, const std::string& id, YearOperationKind kind,
                                          const std::string& year, std::string* why) {
  if (!FitsOperationId(id, true)) return OperationOutcome::kNone;
  const std::string& folder = held.Folder();
  const std::string path = held.Owner().PathOf(YearOperationOutcomeName(held.YY(), id));
  const RecordText read = ReadOperationRecord(held.Owner(), YearOperationOutcomeName(held.YY(), id));
  if (read.answer == RecordRead::kNone) return OperationOutcome::kNone;
  if (read.answer == RecordRead::kRead && read.text == YearOperationOutcomeText(id, kind, year, true)) return OperationOutcome::kFinished;
  // A restore is only ever finished there: "undone" is no record it keeps.
  if (read.answer == RecordRead::kRead && kind != YearOperationKind::kRestore &&
      read.text == YearOperationOutcomeText(id, kind, year, false))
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

Outcome RemoveYearOperationOutcome(const YearFolder& year, const std::string& id) {
  if (!FitsOperationId(id, true)) return Outcome();
  return RemoveOperationRecord(year.Owner(), YearOperationOutcomeName(year.YY(), id));
}


namespace {

// The journal of the year written, as WriteYearOperation says, in its
// year's open folder.
Outcome WriteJournal(const YearFolder& year, const YearOperation& op) {
  const std::string name = YearOperationName(year.YY());
  const std::string path = year.Owner().PathOf(name);
  // The reader's rule: a journal it would refuse is never written.
  if (const Outcome whole = CheckYearOperation(op, year.YY()); !whole)
    return Outcome::Failed("The journal " + path + " was not written: " + whole.Text());
  const std::string text = FormatYearOperation(op);
  StopPoint(path.c_str());
  // The first is written in place and synced: cut short, it is not whole,
  // and nothing moved before it was (a temporary copy would be a stray
  // file in a folder no journal names). A later state replaces a journal
  // acted on: whole or not at all. Either way on the disk, with the
  // folder, before any file of the year moves. A look at it that cannot
  // tell writes nothing: in place over a journal acted on, a cut would
  // lose it.
  const Look there = year.Owner().LookAt(name, LookFor::kFile);
  if (there.answer == LookAnswer::kCannotLook)
    return Outcome::Failed("The journal " + path + " was not written: " + LookText(path, there), there.error);
  if (!there.NotThere()) return WriteOperationRecord(year.Owner(), name, text);
  return WriteOperationRecordInPlace(year.Owner(), name, text);
}

Outcome ReadJournal(const YearFolder& year, YearOperation* op, JournalFound* found) {
  *op = YearOperation{};
  JournalFound ignored;
  JournalFound& what = found ? *found : ignored;
  const RecordText read = ReadOperationRecord(year.Owner(), YearOperationName(year.YY()));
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
  if (parsed) parsed = CheckYearOperation(*op, year.YY());
  if (!parsed) {
    *op = YearOperation{};
    what = JournalFound::kRefused;
  }
  return parsed;
}

}  // namespace

Outcome WriteYearOperation(const YearFolder& year, const YearOperation& op) { return WriteJournal(year, op); }

Outcome WriteYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  return WriteJournal(YearFolder(folder, yy), op);
}

Outcome ReadYearOperation(const YearFolder& year, YearOperation* op, JournalFound* found) {
  return ReadJournal(year, op, found);
}

Outcome ReadYearOperation(const std::string& folder, const std::string& yy, YearOperation* op, JournalFound* found) {
  return ReadJournal(YearFolder(folder, yy), op, found);
}

Outcome RemoveYearOperation(const YearFolder& year) {
  return RemoveOperationRecord(year.Owner(), YearOperationName(year.YY()));
}

Outcome RemoveYearOperation(const std::string& folder, const std::string& yy) {
  return RemoveYearOperation(YearFolder(folder, yy));
}

namespace {

Outcome Begin(const HeldYearFolder& held, const YearOperation& op);
Outcome CarryOut(const HeldYearFolder& held, const YearOperation& op);

// A year's folder that is not open (not there, reached through a link,
// or that cannot be looked at): an operation begun or carried out there
// touches nothing.
Outcome NotOpen(const YearFolder& year) {
  const Look& opened = year.Opened();
  if (opened.NotThere()) return Outcome::Failed("the folder " + year.Folder() + " is not there", ENOENT);
  return LookFailed(year.Folder(), opened);
}

}  // namespace

// Whatever their removals left in place is named once they are through,
// done or not.
Outcome BeginYearOperation(const HeldYearFolder& held, const YearOperation& op) {
  const Outcome begun = held.IsOpen() ? Begin(held, op) : NotOpen(held.Year());
  TellNamesLeftInPlace();
  return begun;
}

Outcome BeginYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  return BeginYearOperation(HeldYearFolder::Open(folder, yy), op);
}

Outcome CarryOutYearOperation(const HeldYearFolder& held, const YearOperation& op) {
  const Outcome done = held.IsOpen() ? CarryOut(held, op) : NotOpen(held.Year());
  TellNamesLeftInPlace();
  return done;
}

Outcome CarryOutYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  return CarryOutYearOperation(HeldYearFolder::Open(folder, yy), op);
}

namespace {

Outcome Begin(const HeldYearFolder& held, const YearOperation& op) {
  const YearFolder& year = held.Year();
  const std::string refused = "The journal " + YearOperationPath(year.Folder(), year.YY()) + " was not written: ";
  if (const Outcome whole = CheckYearOperation(op, year.YY()); !whole) return Outcome::Failed(refused + whole.Text());
  // Each operation begins at one state; the later ones follow from it.
  const State first = op.operation == Operation::kRollover     ? State::kMove
                      : op.operation == Operation::kConversion ? State::kPutBack
                      : op.operation == Operation::kDelete     ? State::kBuild
                                                               : State::kCommit;
  if (op.state != first)
    return Outcome::Failed(refused + YearOperationWords(op) + " does not begin at \"" + YearOperationStateName(op.state) + "\"");
  // Its working folder, opened once before anything is written: one that
  // is not a real folder of the year's own has nothing moved through it.
  const WorkFolder work(year, op.work);
  if (YearOperationWorksAside(op.operation))
    if (const Outcome usable = work.Usable(true); !usable)
      return usable.As(Capitalized(YearOperationWords(op)) + " was not begun: " + usable.Text());
  if (const Outcome plain = NoLinkMovedIn(op, work); !plain)
    return Outcome::Failed(Capitalized(YearOperationWords(op)) + " was not begun: " + plain.Text());
  // A conversion sets aside only into names nothing stands under, and
  // only from a folder whose names it could read: its journal would put
  // back whatever lies set aside.
  if (op.operation == Operation::kConversion)
    if (const Look aside = HoldsSetAsideBooks(year); !aside.NotThere())
      return Outcome::Failed(Capitalized(YearOperationWords(op)) + " was not begun: " +
                                 (aside.There() ? "books set aside by an earlier conversion are still in " +
                                                      year.Folder() + " (the files ending in " + kSetAsideSuffix + ")"
                                                : LookText(year.Folder(), aside) + "; " + LookMend(aside)),
                             aside.answer == LookAnswer::kCannotLook ? aside.error : EEXIST);
  if (const Outcome written = WriteJournal(year, op); !written) return written;
  switch (op.operation) {
    case Operation::kRollover: return MoveRolloverIn(year, op, work);
    case Operation::kConversion: return SetAsideBooks(year);
    // Nothing of the year goes before the configuration leaves it out;
    // then the journal's "Commit" has its files removed.
    case Operation::kDelete: return Outcome();
    case Operation::kRestore: break;
  }
  return CarryOut(held, op);
}

Outcome CarryOut(const HeldYearFolder& held, const YearOperation& op) {
  const YearFolder& year = held.Year();
  const Operation what = op.operation;
  const State state = op.state;
  // What the reader accepts, and only that, is acted on, whoever gives it;
  // the working folder, opened once, as it needs it, or nothing is touched.
  const WorkFolder work(year, op.work);
  if (const Outcome can = CanBeCarriedOut(year, op, work); !can) return can;
  Outcome done;
  switch (what) {
    case Operation::kRestore: done = FinishRestore(year, op, work); break;
    case Operation::kRollover:
      if (state != State::kCommit) done = UndoRollover(year, op, work);
      else if (!work.Remove()) done = Outcome::FailedCall("Could not remove " + work.Path());
      break;
    case Operation::kConversion: done = SettleConversion(year, op); break;
    case Operation::kDelete:
      if (state == State::kCommit) done = FinishDeletion(year, op);
      break;
  }
  if (!done) return done;
  // A mark an earlier version left for the same operation goes with it;
  // one of another operation (or one that does not read) stays for its own.
  if (what != Operation::kConversion) {
    const std::string markName = HalfDoneMarkName(year.YY());
    const Look mark = LookInYear(year, markName);
    if (mark.answer == LookAnswer::kCannotLook) return LookFailed(year.Owner().PathOf(markName), mark);
    HalfDoneMark earlier;
    if (!mark.NotThere() && ReadHalfDoneMark(year.Owner(), year.YY(), &earlier) &&
        earlier.operation == YearOperationKindName(what) && earlier.year == op.year)
      if (const Outcome removed = RemoveOperationRecord(year.Owner(), markName); !removed) return removed;
  }
  // What became of it is on the disk before the journal that said it goes.
  if (!op.id.empty())
    if (const Outcome kept = KeepOutcome(year, op); !kept) return kept;
  if (const Outcome removed = RemoveJournalTemporaries(year); !removed) return removed;
  if (const Outcome removed = RemoveOperationRecord(year.Owner(), YearOperationName(year.YY())); !removed)
    return removed;
  // A restore's working folder goes once the journal that needs it has.
  if (what == Operation::kRestore && !work.Remove()) return Outcome::FailedCall("Could not remove " + work.Path());
  // A folder the operation made goes again when its undo left it empty,
  // and so does a deleted year's.
  const bool undone = what == Operation::kRollover && state != State::kCommit;
  const bool deleted = what == Operation::kDelete && state == State::kCommit;
  if (((undone && op.madeFolder) || deleted) && !held.RemoveIfEmpty())
    return Outcome::FailedCall("Could not remove the folder " + year.Folder());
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
namespace {

// A year without a journal of its own: an earlier version's mark is
// settled, and books an earlier version's conversion left set aside are put
// back (or, where their own record says so, dropped, which is always told).
Outcome SettleWithoutJournal(const YearFolder& year, std::string* told) {
  const std::string& folder = year.Folder();
  SetAsideRecovery what = SetAsideRecovery::kNone, earlierWhat = SetAsideRecovery::kNone;
  std::string dropped, earlierDropped;
  if (const Outcome earlier = SettleEarlierMark(year, &earlierWhat, &earlierDropped); !earlier) return earlier;
  if (const Outcome back = RecoverSetAsideBooks(year, &what, &dropped); !back)
    return back.As("The fiscal year in " + folder + " is not opened: a conversion over its books was stopped "
                   "part-way, and the books set aside (the files ending in " + kSetAsideSuffix +
                   ") could not be put back or removed (" + back.TextWithReason() +
                   "); nothing was decided from what could not be read. Mend the disk, then open it again");
  std::string text;
  if (what == SetAsideRecovery::kPutBack || earlierWhat == SetAsideRecovery::kPutBack)
    text = "A conversion over the books in " + folder + " was stopped part-way: the books have been put back "
           "as they were";
  for (const std::string* gone : {&earlierDropped, &dropped})
    if (!gone->empty()) text += (text.empty() ? "" : "\n\n") + DroppedText(folder, *gone);
  if (told) *told = text;
  return Outcome();
}

}  // namespace

Outcome FinishOrUndoListed(const HeldYearFolder& held, std::string* told) {
  const YearFolder& year = held.Year();
  const std::string& folder = year.Folder();
  YearOperation op;
  const std::string path = YearOperationPath(folder, year.YY());
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadJournal(year, &op, &found);
  if (found == JournalFound::kCutShort) {
    // Written whole and flushed before the first file moved: a journal cut
    // before its last line was never acted on, and goes.
    if (const Outcome removed = RemoveOperationRecord(year.Owner(), YearOperationName(year.YY())); !removed)
      return removed.As("The fiscal year in " + folder + " is not opened: the journal " + path +
                        ", which is not whole, could not be removed");
    return Outcome();
  }
  if (!read) return KeptJournal(folder, path, found, read);
  if (found == JournalFound::kNone) return SettleWithoutJournal(year, told);
  const std::string what = YearOperationWords(op);
  Outcome done;
  if (op.operation == Operation::kConversion && op.state == State::kPutBack) done = DropStoppedRunMark(year);
  if (done) {
    done = CarryOut(held, op);
    TellNamesLeftInPlace();
  }
  if (!done && ((op.operation == Operation::kRollover && op.state == State::kCommit) ||
                (op.operation == Operation::kRestore &&
                 LookInYear(year, YearOperationName(year.YY())).NotThere()))) {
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
  const bool finished = YearOperationFinishes(op);
  // Carried out where it lies, as its own state says: a copy of the folder
  // taken while it ran holds its journal as it stood then, and is made
  // whole by it as the folder itself would have been.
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

// The words that refuse a year whose folder's open answered `opened`
// (neither "not there" nor "there").
Outcome FolderRefused(const YearFolder& year, const Look& opened) {
  const std::string& folder = year.Folder();
  if (opened.answer == LookAnswer::kNotItsKind)
    // Reached through a link, the year's books may be another
    // installation's: the program never works on them through one.
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: " + LookText(folder, opened) +
                               ". Nothing of it was read or written. " + LookMendSentence(opened) +
                               ", then open the year again",
                           ELOOP);
  if (!opened.where.empty() && opened.where != folder)
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: " + LookText(folder, opened) + "; " +
                               LookMend(opened) + ", then open it again",
                           opened.error);
  return Outcome::Failed("The fiscal year in " + folder + " is not opened. " + YearFolderUnreadableText(folder, opened.error),
                         opened.error);
}

}  // namespace

Outcome FinishOrUndoHalfDoneOperation(const HeldYearFolder& held, std::string* told) {
  if (told) told->clear();
  const YearFolder& year = held.Year();
  // A folder not there holds nothing half done (the open then says what
  // is missing); one reached through a link, or that cannot be looked at
  // or listed, is refused before anything reads or writes it.
  if (year.Opened().NotThere()) return Outcome();
  if (!year.Owner().IsOpen()) return FolderRefused(year, year.Opened());
  Look unlisted;
  if (!MayHoldHalfDoneOperation(year, &unlisted)) {
    if (unlisted.Known()) return Outcome();
    return FolderRefused(year, unlisted);
  }
  const Outcome whole = FinishOrUndoListed(held, told);
  TellNamesLeftInPlace();
  return whole;
}

Outcome FinishOrUndoHalfDoneOperation(const std::string& folder, const std::string& yy, std::string* told) {
  return FinishOrUndoHalfDoneOperation(HeldYearFolder::Open(folder, yy), told);
}

Outcome YearOperationCanBeCarriedOut(const YearFolder& year, const YearOperation& op) {
  return CanBeCarriedOut(year, op, WorkFolder(year, op.work));
}

Outcome HalfDoneOperationSettles(const YearFolder& year) {
  if (year.Opened().NotThere()) return Outcome();
  if (!year.Owner().IsOpen()) return FolderRefused(year, year.Opened());
  Look unlisted;
  if (!MayHoldHalfDoneOperation(year, &unlisted)) return unlisted.Known() ? Outcome() : FolderRefused(year, unlisted);
  YearOperation op;
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadJournal(year, &op, &found);
  if (found == JournalFound::kUnreadable || found == JournalFound::kRefused)
    return KeptJournal(year.Folder(), YearOperationPath(year.Folder(), year.YY()), found, read);
  if (found == JournalFound::kWhole) {
    if (const Outcome can = YearOperationCanBeCarriedOut(year, op); !can)
      return Outcome::Failed("Fiscal year " + op.year + " in " + year.Folder() + " is not opened: " +
                                 YearOperationWords(op) + " was stopped part-way and cannot be finished or undone (" +
                                 can.TextWithReason() + "). " + Capitalized(kRestoreWords),
                             can.Error());
    return Outcome();
  }
  if (found == JournalFound::kNone) {
    SetAsideRecovery what = SetAsideRecovery::kNone;
    std::string dropped;
    return SettleEarlierMark(year, &what, &dropped, false);
  }
  return Outcome();
}

bool HalfDoneOperationLeft(const YearFolder& year) {
  // Only a folder not there holds none. One that cannot be looked at, or
  // is no folder, may hold one, and so may a folder whose names could not
  // all be read (the listing tells): whatever lies there is kept as it is.
  if (year.Opened().NotThere()) return false;
  if (!year.Owner().IsOpen()) return true;
  Look unlisted;
  return MayHoldHalfDoneOperation(year, &unlisted) || !unlisted.Known();
}

bool HalfDoneOperationLeft(const std::string& folder, const std::string& yy) {
  return HalfDoneOperationLeft(YearFolder(folder, yy));
}

bool RemoveWorkFolder(const OwnedFolder& above, const std::string& name) {
  const OwnedFolder folder = above.Sub(name);
  if (!folder.IsOpen()) {
    // Something else under its name (a file, a link) was never the
    // operation's, and nothing is not there to remove.
    const Look& opened = folder.Opened();
    if (opened.answer != LookAnswer::kCannotLook) return true;
    errno = opened.error;
    return false;
  }
  return EmptyFolder(folder) && RemoveEmptiedFolder(above, name);
}

namespace {

// The year's file kind `name` is the name of (of any year), or null.
const YearFileKind* YearFileKindNamed(const std::string& name) {
  char yy[3];
  for (int y = 0; y < 100; ++y) {
    std::snprintf(yy, sizeof yy, "%02d", y);
    for (const YearFileKind& kind : kYearFiles)
      if (strcasecmp(name.c_str(), YearFileName(kind, yy).c_str()) == 0) return &kind;
  }
  return nullptr;
}

// Why the file under `name`, looked at as `look` (a regular file of one
// name), is not the whole file a copy run puts there: its kind's whole
// records, or, for a file of no fixed record, anything at all. Empty when it
// is.
std::string NotAWholeCopy(const std::string& name, const Look& look) {
  const YearFileKind* kind = YearFileKindNamed(name);
  if (kind && kind->recordSize > 0 && look.size % kind->recordSize != 0)
    return "a file of " + std::to_string(look.size) + " bytes, not whole records of its kind (" +
           std::to_string(kind->recordSize) + " bytes each)";
  if ((!kind || kind->recordSize == 0) && look.size == 0) return "an empty file";
  return std::string();
}

}  // namespace

Outcome PutBackKeptAsideFile(const OwnedFolder& folder, const std::string& name, bool* changed) {
  *changed = false;
  const std::string original = name.substr(0, name.size() - std::strlen(".old~"));
  const std::string path = folder.PathOf(name);
  // Only a file the program kept aside is ever put in a file's place: a
  // link, a second name, a folder or a pipe under the kept name stays,
  // named as what it is; a look that cannot tell decides nothing.
  const Look look = folder.LookAt(name, LookFor::kFile);
  if (look.NotThere()) return Outcome();
  if (look.answer == LookAnswer::kCannotLook)
    // The reason is in the words once: the errno is not carried on.
    return Outcome::Failed(LookText(path, look) + "; nothing was put back or removed: " + LookMend(look));
  if (look.answer == LookAnswer::kNotItsKind) {
    NoteLeftInPlace(path + " (" + look.what + ")");
    return Outcome();
  }
  // Back under its name when nothing took that name since, by a rename
  // that never replaces (which needs no look first).
  if (folder.Rename(name, original, false)) {
    *changed = true;
    return Outcome();
  }
  if (errno == ENOENT) return Outcome();
  if (errno != EEXIST) return Outcome::FailedCall("Could not put " + path + " back under " + folder.PathOf(original));
  // The name is taken: the kept file goes only when what took it is the
  // whole file the copy run put there. Anything else (a folder, a link, a
  // pipe, a stub) leaves the kept file, maybe the only copy, where it is.
  const std::string taken = folder.PathOf(original);
  const Look now = folder.LookAt(original, LookFor::kFile);
  if (now.answer == LookAnswer::kCannotLook)
    return Outcome::Failed(LookText(taken, now) + ", so " + path + " was neither put back nor removed: " +
                           LookMend(now));
  // Gone again since the rename: the next start puts it back.
  if (now.NotThere()) return Outcome();
  const std::string notWhole = now.answer == LookAnswer::kNotItsKind ? std::string(now.what) : NotAWholeCopy(original, now);
  if (!notWhole.empty()) {
    NoteLeftInPlace(path + " (kept: what stands under " + taken + " is " + notWhole + ")");
    return Outcome();
  }
  if (!folder.Remove(name)) return Outcome::FailedCall("Could not remove " + path);
  *changed = true;
  return Outcome();
}

Outcome RemoveYearRecordFiles(const YearFolder& year) {
  // A folder that cannot be looked at may still hold them.
  if (year.Opened().NotThere()) return Outcome();
  std::vector<std::string> files;
  if (const Look listed = year.RecordFiles(&files); listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(LookText(year.Folder(), listed) + "; " + LookMend(listed), listed.error);
  for (const std::string& name : files)
    if (!year.Owner().Remove(name)) return Outcome::FailedCall("Could not remove " + year.Owner().PathOf(name));
  return year.Flush();
}

bool MarkRolloverMovingIn(const OwnedFolder& folder) {
  if (!folder.IsOpen()) return false;
  const std::string shown = folder.PathOf(kMovingInMark);
  StopPoint(shown.c_str());
  const int fd = folder.OpenFile(kMovingInMark, O_WRONLY | O_CREAT | O_TRUNC);
  return fd >= 0 && filecalls::Close(fd, shown);
}
