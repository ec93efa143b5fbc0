// A rollover's move of the new year's files into the year's folder, its
// undo, and the files it keeps aside (".old~") put back.
#include <fcntl.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/FileCalls.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/OperationRecord.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearOperation.h"
#include "store/YearOperationParts.h"

using namespace yearoperation;

namespace {

// In a rollover's working folder: the files the move replaces are kept
// aside, and the new ones move in.
constexpr const char* kMovingInMark = "moving-in.mark";

}  // namespace

namespace yearoperation {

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

}  // namespace yearoperation

namespace {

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

}  // namespace

namespace yearoperation {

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

}  // namespace yearoperation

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

bool MarkRolloverMovingIn(const OwnedFolder& folder) {
  if (!folder.IsOpen()) return false;
  const std::string shown = folder.PathOf(kMovingInMark);
  StopPoint(shown.c_str());
  const int fd = folder.OpenFile(kMovingInMark, O_WRONLY | O_CREAT | O_TRUNC);
  return fd >= 0 && filecalls::Close(fd, shown);
}
