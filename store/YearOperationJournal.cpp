// The year's journal of an operation: its writing, reading and removal,
// the temporaries a cut write leaves, and the record of an operation's
// outcome that its program folder reads.
#include <cerrno>
#include <string>
#include <vector>

#include "common/JournalLines.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/OperationRecord.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationParts.h"
#include "store/YearOperationText.h"

using namespace yearoperation;

namespace yearoperation {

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

}  // namespace yearoperation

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
