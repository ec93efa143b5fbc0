#include "app/YearJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "app/BackupManifest.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournalParts.h"
#include "store/DataFiles.h"
#include "store/HalfDoneMark.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperationFolder.h"

using namespace yearjournal;

namespace {

// A step of a journal whose file is not where the journal says (nor, when
// given, where the step puts it): the folders moved since, and the step is
// never counted as done.
std::string NotThereText(const std::string& path, const std::string& dest) {
  return "the journal names " + path + ", which is not there" + (dest.empty() ? "" : ", nor is " + dest) +
         ". If the program folder or the fiscal year's folder was moved since, put it back where the journal "
         "names it and start the program there, so that the operation is finished or undone, then move it";
}

}  // namespace

namespace yearjournal {



Outcome LookWaits(const std::string& path, const Look& look) {
  // The reason is in the words once: the errno is not carried on.
  return Outcome::Failed(LookText(path, look) + ", so what became of the year's part is not known; nothing of the "
                         "year was touched, and it is acted on once that is mended: " + LookMend(look));
}

// The name of the program file `dest` in the program folder held; false
// when it names a file of another folder (none the restore puts in place).
bool InProgramFolder(const OwnedFolder& program, const std::string& dest, std::string* name) {
  *name = BaseName(dest);
  return NormalizePath(FolderHolding(dest)) == NormalizePath(program.Path());
}

// A committed restore's program files, each "<file>.part~" put in place,
// each looked at and renamed through the program folder held, and that
// folder flushed once for all of them.
Outcome PlaceProgramFiles(const YearJournal& j, const OwnedFolder& program) {
  bool placed = false;
  for (const std::string& dest : j.placed) {
    std::string name;
    if (!InProgramFolder(program, dest, &name))
      return Outcome::Failed(dest + " is not in the program folder " + program.Path() + "; nothing of it is put in place");
    const std::string temp = name + ".part~";
    // Only the copy the restore made is put in place: what else stands
    // under its name, or a copy that cannot be looked at, waits.
    const Look copy = program.LookAt(temp, LookFor::kFile);
    if (copy.NotThere()) continue;
    if (!copy.There()) return LookWaits(program.PathOf(temp), copy);
    if (!program.Rename(temp, name)) return Outcome::FailedCall("Could not put " + dest + " in place");
    placed = true;
  }
  // The program files' renames reach the disk before anything can remove
  // the journal that finishes them.
  if ((placed || !j.placed.empty()) && !program.Sync())
    return Outcome::FailedCall("Could not write the folder " + program.Path() + " to the disk");
  return Outcome();
}

// An uncommitted restore's copies of the program files, removed. Only a
// regular file of one name under "<file>.part~" is a copy the restore made:
// anything else there (a link, a folder, a file with a second name) is left
// in place and named, and the restore goes on without it. A copy that
// cannot be looked at may be one the restore committed: nothing is removed
// and it waits, told.
Outcome DropProgramFileCopies(const YearJournal& j, const OwnedFolder& program) {
  std::vector<std::string> copies;
  std::string left;
  for (const std::string& dest : j.placed) {
    std::string name;
    if (!InProgramFolder(program, dest, &name)) continue;
    const std::string temp = name + ".part~";
    const Look copy = program.LookAt(temp, LookFor::kFile);
    if (copy.answer == LookAnswer::kCannotLook)
      return Outcome::Failed(LookText(program.PathOf(temp), copy) + ", so the restore's copies of the program files "
                             "are not removed; nothing of them is touched, and they go once that is mended: " +
                             LookMend(copy));
    if (copy.There()) copies.push_back(temp);
    else if (!copy.NotThere()) left += "\n" + program.PathOf(temp) + " (" + copy.what + ")";
  }
  for (const std::string& temp : copies)
    if (!program.Remove(temp)) return Outcome::FailedCall("Could not remove " + program.PathOf(temp));
  if (!j.placed.empty() && !program.Sync())
    return Outcome::FailedCall("Could not write the folder " + program.Path() + " to the disk");
  if (!left.empty())
    DispMessage(("This was found beside the program files under the name a restore gives its copy of one, and left "
                 "in place (the program never removes what it did not make):" + left +
                 "\nThe program files in use are those from before the restore. Move what is named here away.")
                    .c_str(),
                MSG_WARNING);
  return Outcome();
}

// The year is listed where its books lie; a year since deleted or moved
// from there (whoever opened it there finished the restore) is not. A
// journal kept aside never changes an entry a newer operation on its year
// made since: those books stay in sight, the journal's stay in its folder.
Outcome ListRestoredYear(const YearJournal& j, const HeldYearFolder& year) {
  if (ListedElsewhereSince(j)) return Outcome();
  // The folder restored into was moved or replaced since it was opened:
  // its path leads elsewhere now, and the list is left as it was (the
  // restore's words say where the books went). A look that failed lists
  // nothing either, and waits: the journal stays for the next try.
  if (year.IsOpen()) {
    const FolderLead lead = year.StillAt();
    if (lead.Moved()) return Outcome();
    if (lead.CannotLook())
      return Outcome::Failed(YearFolderNotLookedAt(j.folder, lead) + ", so the year is not listed there yet; " +
                             LookMend(lead.look));
  }
  const bool there = YearBooks(year).There();
  FiscalYearNode* node = FindYearNode(j.year.c_str(), there ? 1 : 0, &YearList);
  if (there && (!node || j.folder.size() >= sizeof node->folder))
    return Outcome::Failed("Could not add the fiscal year to the list");
  if (node && std::strcmp(node->folder, j.folder.c_str()) != 0) {
    std::snprintf(node->folder, sizeof node->folder, "%s", j.folder.c_str());
    SortYearList();
    StopPoint(ConfigFileName);
    if (ReadWriteConfig(1) != 1) return Outcome::Failed("Could not write the configuration file");
  }
  return Outcome();
}

}  // namespace yearjournal

bool RemoveBackupWorkFolder(const YearJournal& j) {
  if (j.work.empty()) return true;
  const OwnedFolder folder = OwnedFolder::OpenPicked(j.folder);
  if (!folder.IsOpen() && folder.Opened().NotThere()) return true;
  return RemoveWorkFolder(folder, BaseName(j.work));
}

Outcome FinishRestore(const YearJournal& j, const OperationFolders& f) {
  if (const Outcome placed = PlaceProgramFiles(j, f.program); !placed) return placed;
  if (!j.work.empty()) {
    // The year's part: its journal in the year's folder, carried out here
    // unless whoever opened the year first did (its working folder gone
    // with it, or, stopped before that went, the restored books in place:
    // what that opener has changed since is the year's, never replaced
    // again). A journal of an earlier version has none there yet.
    YearOperation op;
    Outcome why;
    const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
    if (part == YearPart::kUnknown) return why;
    if (part == YearPart::kOwn) {
      if (const Outcome done = CarryOutYearOperation(f.year, op); !done) return done;
    } else if (part != YearPart::kFinished) {
      // (Books an earlier version's journal brought in that cannot be
      // looked at may be there: nothing is carried out over them.)
      std::string accounts;
      const Look broughtIn = BooksBroughtIn(j, f.year, &accounts);
      if (!broughtIn.Known()) return LookWaits(accounts, broughtIn);
      const Look work = broughtIn.There() || !f.year.IsOpen() ? Look{} : f.year.Owner().LookAt(BaseName(j.work), LookFor::kFolder);
      if (!work.Known()) return LookWaits(j.work, work);
      if (work.There())
        if (const Outcome done = BeginYearPart(j, f, YearOperationState::kCommit); !done) return done;
    }
  }
  if (const Outcome listed = ListRestoredYear(j, f.year); !listed) return listed;
  if (!j.work.empty() && f.year.IsOpen() && !RemoveWorkFolder(f.year.Owner(), BaseName(j.work)))
    return Outcome::FailedCall("Could not remove " + j.work);
  // The replaced files of the year, in the folder it no longer uses (a
  // restore of an older run, which built the year in a folder of its own).
  if (!j.oldFolder.empty() && j.oldFolder != j.folder) {
    if (const Outcome removed = RemoveYearRecordFiles(f.old.Year()); !removed) return removed;
    // A folder holding other files stays.
    if (!f.old.RemoveIfEmpty()) return Outcome::FailedCall("Could not remove the folder " + j.oldFolder);
  }
  return Outcome();
}

Outcome UndoRestore(const YearJournal& j, const OperationFolders& f) {
  if (const Outcome dropped = DropProgramFileCopies(j, f.program); !dropped) return dropped;
  if (!j.work.empty()) {
    // The year's files were never touched: a journal of the year written
    // before a failure goes first (a mark of an earlier version too).
    // One that cannot be read may be this restore's, committed: its working
    // folder then holds the restored books, and stays.
    YearOperation op;
    Outcome why;
    const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
    if (part == YearPart::kUnknown) return why;
    if (part == YearPart::kOwn)
      if (const Outcome removed = RemoveYearOperation(f.year.Year()); !removed) return removed;
    const Look& folder = f.year.Opened();
    if (!folder.Known()) return LookWaits(j.folder, folder);
    if (folder.There()) {
      if (const Outcome unmarked = RemoveHalfDoneMark(f.year.Owner(), YY(j), ProgramFolder); !unmarked)
        return unmarked;
      if (!RemoveWorkFolder(f.year.Owner(), BaseName(j.work))) return Outcome::FailedCall("Could not remove " + j.work);
    }
    if (j.madeFolder && !f.year.RemoveIfEmpty()) return Outcome::FailedCall("Could not remove the folder " + j.folder);
    return Outcome();
  }
  // The new folder holds only what the restore copied there; a folder that
  // a known year uses is never removed, whatever a damaged journal says.
  for (const FiscalYearNode* n = YearList; n; n = n->next)
    if (j.folder == n->folder) return Outcome();
  if (j.folder != j.oldFolder && f.year.IsOpen()) {
    if (!RemoveWorkFolder(f.year.Above(), NameIn(j.folder))) return Outcome::FailedCall("Could not remove " + j.folder);
  }
  return Outcome();
}

Outcome FinishBackupMove(const YearJournal& j) { return FinishBackupMove(j, OwnedFolder::OpenPicked(j.folder)); }

Outcome FinishBackupMove(const YearJournal& j, const OwnedFolder& folder) {
  const std::string manifest = BackupManifestName();
  const std::string newManifest = JoinPath(j.work, manifest);
  const auto unsynced = [&] { return Outcome::FailedCall("Could not write the folder " + j.folder + " to the disk"); };
  // The backup folder the treasurer picked (a link on its way followed),
  // opened once by the backup, and its working folder in it.
  const OwnedFolder work = folder.Sub(BaseName(j.work));
  const Look ready = work.LookAt(manifest, LookFor::kFile);
  if (ready.answer == LookAnswer::kCannotLook) return LookWaits(newManifest, ready);
  if (!ready.NotThere()) {
    std::vector<OwnedFolder::Entry> entries;
    if (const Look listed = folder.List(&entries); listed.answer != LookAnswer::kFolder)
      return LookWaits(j.folder, listed);
    // The old set's manifest goes before any of its files is replaced: a
    // set is never vouched for by a manifest it no longer matches.
    const std::string old = YearFolder::NameAsListed(entries, manifest);
    if (!folder.Remove(old)) return Outcome::FailedCall("Could not remove " + folder.PathOf(old));
    // ... and that removal reaches the disk before the first rename can.
    if (!folder.Sync()) return unsynced();
    for (const std::string& name : j.names) {
      if (name == manifest) continue;
      const std::string to = YearFolder::NameAsListed(entries, name);
      // One moved before a stop is in place: its rename finds nothing.
      if (!work.MoveTo(name, folder, to) && errno != ENOENT)
        return Outcome::FailedCall("Could not put " + folder.PathOf(to) + " in place");
    }
    if (!folder.Sync() || !work.Sync()) return unsynced();
    if (!work.MoveTo(manifest, folder, manifest))
      return Outcome::FailedCall("Could not put " + folder.PathOf(manifest) + " in place");
    if (!folder.Sync()) return unsynced();
  }
  // A working folder left would stay for good: nothing else tidies a
  // backup folder. The journal stays until it is gone.
  if ((folder.IsOpen() || !folder.Opened().NotThere()) && !RemoveWorkFolder(folder, BaseName(j.work)))
    return Outcome::FailedCall("Could not remove " + j.work);
  return Outcome();
}

namespace {

// What of the deletion's journal beside the books goes again from a folder
// found moved: none; one still at its beginning (a commit found there, an
// earlier try's, may have removed files already, and stays for whoever
// opens what is left); or the commit this try has just written, before any
// file went under it.
enum class DropJournal { kNone, kUncommitted, kOwnCommitToo };

// After a wait (its journal's flush, the configuration's write), whether
// the year's folder held is still the one its path leads to: when not
// (moved, or replaced by a copy, say), nothing of the year goes from the
// folder held, and what this deletion wrote beside its books there goes
// again as `drop` says, so that the books stay as they were. Failed,
// `folder` kMoved, then. A look that failed says nothing of the folder:
// nothing goes and nothing is undone, the journals stay, and the deletion
// is finished once a look answers (failed with the look's words and errno,
// `folder` kCannotLook).
Outcome LookAfterWait(const YearJournal& j, const OperationFolders& f, LeadAnswer* folder, DropJournal drop) {
  const FolderLead lead = f.year.StillAt();
  *folder = lead.answer;
  if (lead.Held()) return Outcome();
  if (lead.CannotLook())
    return Outcome::Failed(YearFolderNotLookedAt(j.folder, lead) + ", so nothing of the year was removed from it yet: " +
                               LookMend(lead.look),
                           lead.look.error);
  YearOperation op;
  if (drop != DropJournal::kNone && ReadOwnYearOperation(j, f.year, &op) == YearPart::kOwn &&
      (op.state != YearOperationState::kCommit || drop == DropJournal::kOwnCommitToo))
    (void)RemoveYearOperation(f.year.Year());
  return Outcome::Failed(NotTheFolderOpenedText(j.folder, "the deletion was asked about") +
                             ", and nothing is removed from a folder that is not that one",
                         ESTALE);
}

}  // namespace

Outcome FinishYearDeletion(const YearJournal& j, const OperationFolders& f, LeadAnswer* folder) {
  LeadAnswer ignored = LeadAnswer::kHeld;
  if (!folder) folder = &ignored;
  *folder = LeadAnswer::kHeld;
  // One that only took the year off the list removes nothing.
  if (j.listOnly) return Outcome();
  // A folder already gone holds nothing of the year; one that cannot be
  // looked at may hold all of it, and whatever another opener did since.
  const Look& opened = f.year.Opened();
  if (opened.NotThere()) return Outcome();
  if (!opened.There()) return LookWaits(j.folder, opened);
  if (const Outcome still = LookAfterWait(j, f, folder, DropJournal::kUncommitted); !still) return still;
  // The year's journal of the deletion says "Commit" beside the books
  // before the first file goes: a stop part-way leaves no half-removed year
  // that another program folder's configuration still names and would
  // open; whoever opens it finishes the removal.
  YearOperation op;
  Outcome why;
  const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
  if (j.overKept && (part == YearPart::kUnknown || part == YearPart::kOther || part == YearPart::kNone)) {
    // It took effect over a journal it could not act on, kept until now:
    // that journal goes with the year, under this deletion's own commit.
    op = YearPartOf(j, YearOperationState::kCommit);
    if (const Outcome marked = WriteYearOperation(f.year.Year(), op); !marked) return marked;
    // Its commit stands over the journal it replaced: moved since, the
    // folder keeps it (whoever opens the books there finishes the removal),
    // and nothing goes here.
    if (const Outcome still = LookAfterWait(j, f, folder, DropJournal::kNone); !still) return still;
    return CarryOutYearOperation(f.year, op);
  }
  if (part == YearPart::kUnknown) return why;
  if (part == YearPart::kOwn) {
    if (op.state == YearOperationState::kBuild) {
      if (const Outcome marked = MarkYearHalfDone(j, f, YearOperationState::kCommit); !marked) return marked;
      if (const Outcome still = LookAfterWait(j, f, folder, DropJournal::kOwnCommitToo); !still) return still;
      op.state = YearOperationState::kCommit;
    }
    return CarryOutYearOperation(f.year, op);
  }
  // None there: one this deletion wrote was carried out or undone by
  // whoever opened the year first (this program's own recovery too), and
  // nothing of it is left to do but the folder it emptied. An earlier
  // version wrote none before its removals.
  if (j.state == JournalState::kMove) {
    std::vector<std::string> books;
    if (f.year.Year().RecordFiles(&books).answer == LookAnswer::kFolder && books.empty() && !f.year.RemoveIfEmpty())
      return Outcome::FailedCall("the folder " + j.folder);
    return Outcome();
  }
  if (const Outcome marked = MarkYearHalfDone(j, f, YearOperationState::kCommit); !marked) return marked;
  if (const Outcome still = LookAfterWait(j, f, folder, DropJournal::kOwnCommitToo); !still) return still;
  return CarryOutYearOperation(f.year, YearPartOf(j, YearOperationState::kCommit));
}

Outcome UndoRolloverMove(const YearJournal& moved, const OperationFolders& f) {
  if (!IsRolloverWorkFolder(moved.work)) return Outcome();
  // Without the year's folder the move cannot be read: a folder moved since
  // is not taken for an undo already done (whoever opens it where it lies
  // undoes it from its journal there).
  const Look& folder = f.year.Opened();
  if (folder.NotThere()) return Outcome::Failed(NotThereText(moved.folder, std::string()));
  if (!folder.There()) return LookWaits(moved.folder, folder);
  YearOperation op;
  // An undo under way goes on from its journal; a move (or one taken for
  // committed by this very run, which failed after) is read from the
  // folders, by the names the year's journal gives. Without one, nothing
  // moved yet (an earlier version's journal here names them itself).
  Outcome why;
  const YearPart part = ReadOwnYearOperation(moved, f.year, &op, &why);
  if (part == YearPart::kUnknown) return why;
  if (part != YearPart::kOwn)
    op = YearPartOf(moved, moved.state == JournalState::kUndo ? YearOperationState::kUndo : YearOperationState::kMove);
  if (op.state != YearOperationState::kUndo) {
    op.state = YearOperationState::kMove;
    op.replaced.clear();
    // Without its working folder, and with no journal of the year, the
    // undo already ran to its end.
    const Look work = f.year.Owner().LookAt(BaseName(moved.work), LookFor::kFolder);
    if (work.NotThere()) return Outcome::Failed(NotThereText(moved.work, std::string()));
    if (!work.There()) return LookWaits(moved.work, work);
  }
  return CarryOutYearOperation(f.year, op);
}
