#include "app/YearJournal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/StopPoint.h"
#include "app/Backup.h"
#include "app/ParkedYearJournals.h"
#include "app/TornelApp.h"
#include "app/UnusableJournal.h"
#include "app/YearDecisions.h"
#include "app/YearJournalParts.h"
#include "common/Settings.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/OperationRecord.h"
#include "store/YearLeftovers.h"
#include "store/YearOperation.h"

using namespace yearjournal;

namespace {

void Tell(const std::string& text) { DispMessage(text.c_str(), MSG_INFORMATION); }

// The words of a recovery that failed, and those the start adds: that it
// tries again. An operation the treasurer asked for, settling the waiting
// one first, tells them with what then becomes of it instead.
struct NotRecovered {
  std::string text;
  std::string again = "; it is tried again at the next start";
};

// `what`, stopped part-way, could not be `done` now; the journal stays.
NotRecovered NotRecoveredText(const std::string& what, const char* done, const Outcome& why) {
  return {what + " that was stopped part-way could not be " + done + " (" + why.TextWithReason() + ")"};
}

// The words for an operation whose year's folder holds books but nothing
// of it (neither its journal nor the record of its outcome): the folder was
// copied without them, replaced or restored since. What became of it there
// is not known, and is never told as done or undone.
std::string NotKnownThere(const YearJournal& j, const HeldYearFolder& held, const std::string& what) {
  const std::string stopped = what + " was stopped part-way when the program last ended; what became of it in " +
                              j.folder + " is not known: ";
  const YearFolder& year = held.Year();
  if (year.Opened().NotThere())
    return stopped + "that folder is not there now (the year was deleted, or its folder moved, since)";
  std::vector<std::string> books;
  const Look listed = year.RecordFiles(&books);
  if (listed.answer != LookAnswer::kFolder)
    return stopped + "that folder holds neither its journal nor the record of its outcome, and what else it holds "
                     "is not known: " + LookText(j.folder, listed);
  if (books.empty())
    return stopped + "that folder holds neither its journal nor the record of its outcome, nor the year's books "
                     "(the year was deleted or replaced since)";
  return stopped + "that folder holds neither its journal nor the record of its outcome (it was copied, "
                   "replaced or restored since). The books there are as that folder holds them now";
}

// What the journal, the configuration and the year's folder (`part`, `op`:
// what that folder holds of the operation) tell of it, for the decision
// table (app/YearDecisions.h). Each look is one answer; `why` (when given)
// gets the words of the first that is neither "not there" nor "there".
YearPartFacts FactsOf(const YearJournal& j, const OperationFolders& held, YearPart part, const YearOperation& op,
                      Outcome* why = nullptr) {
  YearPartFacts f;
  f.state = j.state;
  f.named = !j.id.empty();
  f.yearJournalMayBeThere = j.yearPart;
  f.part = part;
  f.ownAtCommit = part == YearPart::kOwn && op.state == YearOperationState::kCommit;
  f.ownAtBuild = part == YearPart::kOwn && op.state == YearOperationState::kBuild;
  const Look folder = held.year.Opened();
  const Look books = folder.There() ? YearBooks(held.year).RecordFiles() : folder;
  const Look work =
      j.work.empty() || !folder.There() ? Look{} : held.year.Owner().LookAt(BaseName(j.work), LookFor::kFolder);
  f.folder = folder.answer;
  f.books = books.answer;
  // In a folder not there, or that cannot be looked at, the working folder
  // in it is what the folder is.
  f.work = j.work.empty() ? LookAnswer::kNotThere : folder.There() ? work.answer : folder.answer;
  std::string accounts;
  const Look broughtIn = BooksBroughtIn(j, held.year, &accounts);
  f.booksBroughtIn = broughtIn.answer;
  if (why && !folder.Known()) *why = LookWaits(j.folder, folder);
  else if (why && !books.Known()) *why = LookWaits(j.folder, books);
  else if (why && !work.Known()) *why = LookWaits(j.work, work);
  else if (why && !broughtIn.Known()) *why = LookWaits(accounts, broughtIn);
  const FiscalYearNode* node = FindYearNode(j.year.c_str(), 0, &YearList);
  f.configMakesItCurrent = std::strcmp(CurrentFiscalYear, j.year.c_str()) == 0 && node &&
                           std::strcmp(node->folder, j.folder.c_str()) == 0;
  f.kept = KeptAsideFactsOf(j);
  f.overKept = j.overKept;
  return f;
}

// The facts of a deletion that only took the year off the list: its folder
// never looked at (not there, or reached through a link, when it began),
// nothing of the year there for it.
YearPartFacts FactsOfListOnly(const YearJournal& j) {
  YearPartFacts f;
  f.state = j.state;
  f.named = !j.id.empty();
  f.part = YearPart::kNone;
  f.folder = LookAnswer::kNotThere;
  f.books = LookAnswer::kNotThere;
  f.work = LookAnswer::kNotThere;
  f.booksBroughtIn = LookAnswer::kNotThere;
  f.kept = KeptAsideFactsOf(j);
  return f;
}

// Whether the year's folder holds the year's journal of this very
// operation at `state`, which whoever opens the year there carries out.
bool YearJournalCarriesIt(const YearJournal& j, const OperationFolders& f, YearOperationState state) {
  YearOperation op;
  return ReadOwnYearOperation(j, f.year, &op) == YearPart::kOwn && op.state == state;
}

// A restore whose outcome is not known: the books are the year's folder's,
// listed where they lie; its program files were not put in place (their
// copies go: the backup it was restored from holds them).
bool RestoreNotKnown(const YearJournal& j, const OperationFolders& f, const std::string& year,
                     NotRecovered* failed) {
  Outcome done = DropProgramFileCopies(j, f.program);
  if (done && YearBooks(f.year).There()) done = ListRestoredYear(j, f.year);
  if (!done) {
    *failed = NotRecoveredText("The restore of " + year, "settled", done);
    return false;
  }
  const std::string since = ListedElsewhereText(j);
  Tell(NotKnownThere(j, f.year, "The restore of " + year) +
       (j.placed.empty() ? std::string(".")
                         : "; its program files were not put in place: the backup it was restored from holds them.") +
       (!since.empty() ? " " + since
        : YearBooks(f.year).There() ? " Open the year and look at its books, or restore it again"
                        : " Restore it from a backup to have it again"));
  return true;
}

// Each operation's recovery finishes or undoes what the journal records and
// tells the user what it did; false, told, when the journal must stay.
bool RecoverRestore(const YearJournal& j, const OperationFolders& f, const std::string& year, NotRecovered* failed) {
  // The year's journal, written just before this one's "Commit", commits
  // the restore as well; so do the restored books found in the year's
  // folder, where whoever opened the year first carried that journal out.
  YearOperation op;
  Outcome why;
  const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
  const RestoreStand stand = StandOfRestore(FactsOf(j, f, part, op, part == YearPart::kUnknown ? nullptr : &why));
  if (stand == RestoreStand::kWait) {
    *failed = NotRecoveredText("The restore of " + year, "finished or undone", why);
    return false;
  }
  if (stand == RestoreStand::kNotKnown) return RestoreNotKnown(j, f, year, failed);
  const bool commit = stand == RestoreStand::kFinish;
  if (const Outcome done = commit ? FinishRestore(j, f) : UndoRestore(j, f); !done) {
    // Its year's files all in place (the record of its outcome is kept only
    // after the last), only the removal of the year's journal failed: the
    // year is listed where its books lie and the restore told finished; the
    // year's next open removes that journal and the working folder it
    // names, and this journal waits for that (Recover).
    if (!commit || j.id.empty() || !YearJournalCarriesIt(j, f, YearOperationState::kCommit) ||
        ReadYearOperationOutcome(f.year.Year(), j.id, YearOperationKind::kRestore, j.year) !=
            OperationOutcome::kFinished ||
        !ListRestoredYear(j, f.year)) {
      *failed = NotRecoveredText("The restore of " + year, commit ? "finished" : "undone", done);
      return false;
    }
  }
  const std::string stopped = "The restore of " + year + " was stopped part-way when the program last ended; ";
  if (commit && !j.work.empty() && !YearBooks(f.year).There()) {
    // Finished in the year's folder, then the year went from there.
    Tell(stopped + "it had taken effect" +
         (j.placed.empty() ? std::string() : ", and its program files have been put in place") +
         ", but its books are no longer in " + j.folder +
         " (the year was deleted there since, or its disk is not there). Restore it from a backup to have it again");
    return true;
  }
  const std::string since = commit ? ListedElsewhereText(j) : std::string();
  Tell(stopped + (!since.empty() ? "it had taken effect in " + j.folder + " and has been finished there. " + since
                  : commit       ? "it has been finished"
                                 : "it has been undone, and the books are as they were before it"));
  return true;
}

// A rollover taken effect in its year's folder (its journal there at
// "Commit") is this program folder's current year: the configuration
// follows, when the stop came before it did.
Outcome MakeRolledOverYearCurrent(const YearJournal& j) {
  // Kept aside, it never replaces an entry a newer operation made since.
  if (ListedElsewhereSince(j)) return Outcome();
  FiscalYearNode* node = FindYearNode(j.year.c_str(), 1, &YearList);
  if (!node || j.folder.size() >= sizeof node->folder) return Outcome::Failed("Could not add the fiscal year to the list");
  std::snprintf(node->folder, sizeof node->folder, "%s", j.folder.c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", j.year.c_str());
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", j.year.c_str() + 2);
  SortYearList();
  StopPoint(ConfigFileName);
  if (ReadWriteConfig(1) != 1) return Outcome::Failed("Could not write the configuration file");
  return Outcome();
}

RolloverStand StandOfRollover(const YearJournal& j, const OperationFolders& f, Outcome* why = nullptr) {
  YearOperation op;
  const YearPart part = ReadOwnYearOperation(j, f.year, &op, why);
  return StandOfRollover(FactsOf(j, f, part, op, part == YearPart::kUnknown ? nullptr : why));
}


// A rollover whose outcome is not known: the current year stays; the year
// is listed where its books lie, for File > Open.
bool RolloverNotKnown(const YearJournal& j, const OperationFolders& f, const std::string& year,
                      NotRecovered* failed) {
  if (const Outcome listed = YearBooks(f.year).There() ? ListRestoredYear(j, f.year) : Outcome(); !listed) {
    *failed = NotRecoveredText("The rollover into " + year, "settled", listed);
    return false;
  }
  const std::string since = ListedElsewhereText(j);
  Tell(NotKnownThere(j, f.year, "The rollover into " + year) + "; fiscal year " + std::string(CurrentFiscalYear) +
       " stays the current year" +
       (!since.empty()  ? ". " + since
        : YearBooks(f.year).There() ? ". Open " + year + " with File > Open to look at its books"
                        : std::string()));
  return true;
}

bool RecoverRollover(const YearJournal& j, const OperationFolders& f, const std::string& year, NotRecovered* failed,
                     bool* undone) {
  if (!IsRolloverWorkFolder(j.work)) return false;
  Outcome why;
  const RolloverStand stand = StandOfRollover(j, f, &why);
  const bool committed = TookEffect(stand);
  // Kept aside while its year's part could not be read, it is settled
  // later: another year made current since stays so, never switched back
  // and forth behind the treasurer; the year is listed where it lies.
  // Nor does it move the year's entry made since by a newer operation on
  // the year (another folder's rollover into it): its books stay listed.
  const std::string since = ListedElsewhereText(j);
  const KeptAsideStand kept = StandOfKeptAside(KeptAsideFactsOf(j));
  const bool movedOn = ListedSince(kept) ||
                       (kept == KeptAsideStand::kCurrentMovedOn && stand != RolloverStand::kCommitted);
  Outcome done;
  std::string workLeft;
  switch (stand) {
    case RolloverStand::kCommitted:
    case RolloverStand::kCommitHere:
      done = UnmarkYearHalfDone(j, f);
      if (!done && YearJournalCarriesIt(j, f, YearOperationState::kCommit)) {
        // It took effect: a working folder that will not go now is its
        // year's journal's to remove (whoever opens the year does), and the
        // new year is current all the same.
        workLeft = "; what is left of it beside the year's books in " + j.folder + " could not be removed now (" +
                   done.TextWithReason() + ") and is removed when the year is next opened";
        done = Outcome();
      }
      if (done && stand != RolloverStand::kCommitted)
        done = movedOn ? ListRestoredYear(j, f.year) : MakeRolledOverYearCurrent(j);
      if (done && workLeft.empty() && f.year.IsOpen() && !RemoveWorkFolder(f.year.Owner(), BaseName(j.work)))
        done = Outcome::FailedCall("Could not remove " + j.work);
      break;
    case RolloverStand::kUndo: done = UndoRolloverMove(j, f); break;
    case RolloverStand::kBroughtIn: done = movedOn ? ListRestoredYear(j, f.year) : MakeRolledOverYearCurrent(j); break;
    case RolloverStand::kCarriedOutThere:
      if (j.madeFolder && !f.year.RemoveIfEmpty()) done = Outcome::FailedCall("Could not remove " + j.folder);
      break;
    case RolloverStand::kGone: return RolloverNotKnown(j, f, year, failed);
    case RolloverStand::kNotKnown:
      // Nothing is done from what cannot be read or looked at: the working
      // folder may hold the only copy of the year it replaced.
      *failed = NotRecoveredText("The rollover into " + year, "finished or undone", why);
      return false;
    case RolloverStand::kBuilt:
      if ((f.year.IsOpen() && !RemoveWorkFolder(f.year.Owner(), BaseName(j.work))) ||
          (j.madeFolder && !f.year.RemoveIfEmpty()))
        done = Outcome::FailedCall("Could not remove " + j.work);
      break;
  }
  if (!done) {
    *failed = NotRecoveredText("The rollover into " + year, committed ? "finished" : "undone", done);
    return false;
  }
  *undone = !committed;
  Tell("The rollover into " + year + " was stopped part-way when the program last ended; " +
       (committed && !since.empty()
            ? "it had taken effect in " + j.folder + " and has been finished there" + workLeft + ". " + since
        : committed && movedOn
            ? "it had taken effect and has been finished" + workLeft + ". Fiscal year " +
                  std::string(CurrentFiscalYear) + ", made the current year since, stays the current one: open " +
                  year + " with File > Open"
        : committed ? "it had taken effect and has been finished: " + year + " is the current year" + workLeft
                  : "it has been undone, and fiscal year " + std::string(CurrentFiscalYear) +
                        " is the current year as before"));
  return true;
}

// The look at a backup's folder. One the treasurer picked may be a link to
// a folder elsewhere, which the backup was made through: what it names is
// looked at (not there when it names nothing).
Look BackupFolderLook(const std::string& folder) { return OwnedFolder::OpenPicked(folder).Opened(); }

bool RecoverBackup(const YearJournal& j, const std::string& year, NotRecovered* failed) {
  const std::string what = "The backup of " + year + " in " + j.folder;
  const Look folder = BackupFolderLook(j.folder);
  if (j.state == JournalState::kMove && !folder.Known()) {
    // A folder that cannot be looked at may hold the set half moved; a file
    // or anything else under its name is no folder the backup was made in.
    *failed = {what + " that was stopped part-way could not be finished: " + LookText(j.folder, folder) + "; " +
               LookMend(folder)};
    return false;
  }
  if (j.state == JournalState::kMove && folder.NotThere()) {
    // Its backup folder is not there now (a disk taken away): the move
    // cannot be finished, and its journal would hold back every other
    // operation until the disk came back. The set there is never vouched
    // for by a manifest it does not match (the old manifest goes before any
    // file is replaced), but it may not be whole.
    DispMessage((what + " was stopped part-way when the program last ended, and could not be finished: that "
                 "folder is not there now. The backup there may not be whole: make the backup again")
                    .c_str(),
                MSG_WARNING);
    return true;
  }
  if (j.state == JournalState::kMove) {
    if (!FinishBackupMove(j)) {
      failed->text = what + " that was stopped part-way could not be finished";
      return false;
    }
    Tell(what + " was stopped part-way when the program last ended; it has been finished");
    return true;
  }
  if (!RemoveBackupWorkFolder(j)) {
    *failed = NotRecoveredText(what, "undone", Outcome::FailedCall("Could not remove " + j.work));
    return false;
  }
  Tell(what + " was stopped part-way when the program last ended; it did not finish, and the backup that was "
       "there before is kept");
  return true;
}

bool RecoverDeletion(const YearJournal& j, const OperationFolders& held, const std::string& year, NotRecovered* failed,
                     bool* undone) {
  YearOperation op;
  Outcome why;
  // One that only took the year off the list never looks at its folder
  // (not there, or reached through a link, when it began): nothing of the
  // year is there for it.
  const YearPart part = j.listOnly ? YearPart::kNone : ReadOwnYearOperation(j, held.year, &op, &why);
  Outcome looks;
  YearPartFacts f = j.listOnly ? FactsOfListOnly(j) : FactsOf(j, held, part, op, &looks);
  // What it waits for: its year's journal, else a look there.
  if (part != YearPart::kUnknown && !looks) why = looks;
  // Over a journal it kept: whether the one there now is still one this
  // version does not act on, or one that cannot be read now.
  if (j.overKept && part == YearPart::kUnknown && !j.listOnly) {
    YearOperation there;
    JournalFound found = JournalFound::kNone;
    (void)ReadYearOperation(held.year.Year(), &there, &found);
    f.keptJournalStillThere = found == JournalFound::kRefused;
  }
  const std::string stopped = "The deletion of " + year + " was stopped part-way when the program last ended";
  switch (StandOfDeletion(f)) {
    case DeletionStand::kWait:
      *failed = NotRecoveredText("The deletion of " + year, "finished or undone", why);
      return false;
    case DeletionStand::kKeptDropJournal:
      // Nothing of it went: its journal beside the books goes too (the
      // year's next open would remove it all the same).
      (void)RemoveYearOperation(held.year.Year());
      [[fallthrough]];
    case DeletionStand::kKept: Tell(stopped + ", before it took effect: the year is kept"); return true;
    case DeletionStand::kOpenedSince:
      Tell(stopped + "; the year has been opened from another program folder since, and its books in " + j.folder +
           " stay there as that left them. It is no longer listed here");
      *undone = true;
      return true;
    case DeletionStand::kNotKnown:
      Tell(NotKnownThere(j, held.year, "The deletion of " + year) + ". It is no longer listed here");
      return true;
    case DeletionStand::kFinish: break;
  }
  if (const Outcome removed = FinishYearDeletion(j, held); !removed) {
    // The journal stays until every file is gone.
    *failed = {"The deletion of " + year +
                   " was stopped part-way when the program last ended; these of its files could not be removed:\n" +
                   removed.Text(),
               "\n\nTheir removal is tried again at the next start"};
    return false;
  }
  const bool since = StandOfKeptAside(f.kept) == KeptAsideStand::kListedSince;
  const std::string where = ListedFolder(j.year);
  Tell(stopped + "; " +
       (since ? "it had taken effect and has been finished: its books in " + j.folder + " are removed. Fiscal year " +
                    j.year + " is listed in " + where + " since, with the books made there, and stays so"
              : std::string("it has been finished")));
  return true;
}

// Finishes or undoes what the journal records, tells the user what was
// done, and removes the journal; a journal whose recovery failed stays,
// and `failed` gets the words that say why (none when its own removal
// failed).
bool Recover(const YearJournal& j, const OperationFolders& f, NotRecovered* failed) {
  const std::string year = "fiscal year " + j.year;
  // Settled and told before a stop: only the record of its outcome and
  // this journal were left to remove.
  if (j.state == JournalState::kFinished) {
    YearOperation op;
    Outcome why;
    const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
    if (part == YearPart::kUnknown) {
      *failed = NotRecoveredText("The " + OperationWords(j), "settled", why);
      return false;
    }
    // Its year's journal still there: the year's open carries it out and
    // keeps its record first, which the next start then removes.
    if (part == YearPart::kOwn) return false;
    if (!j.told)
      Tell("The " + OperationWords(j) + " was stopped part-way when the program last ended; it has been finished");
    return static_cast<bool>(ForgetYearOperation(j, f));
  }
  bool undone = false;
  const bool done = j.operation == JournalOperation::kRestore    ? RecoverRestore(j, f, year, failed)
                    : j.operation == JournalOperation::kRollover ? RecoverRollover(j, f, year, failed, &undone)
                    : j.operation == JournalOperation::kBackup   ? RecoverBackup(j, year, failed)
                                                                 : RecoverDeletion(j, f, year, failed, &undone);
  if (!done) return false;
  // Its year's journal still there (its removal failed): whoever opens the
  // year carries it out again and keeps the record of its outcome, which
  // this journal reads and removes at the next start. Gone now, that
  // record would stay for good, and the operation be told twice. What
  // became of it is written down for that start.
  YearOperation op;
  if (!j.id.empty() && j.operation != JournalOperation::kBackup && ReadOwnYearOperation(j, f.year, &op) == YearPart::kOwn &&
      !(undone && j.operation == JournalOperation::kRestore)) {
    YearJournal settled = j;
    settled.state = undone ? JournalState::kUndone : JournalState::kFinished;
    settled.told = !undone;
    (void)WriteYearJournal(f.program, settled);
    return false;
  }
  return static_cast<bool>(ForgetYearOperation(j, f, undone));
}

// After its recovery failed: what is left of a waiting operation lies in
// the year's folder, where the year's journal of it (which whoever opens
// the year there acts on) or nothing half done carries it, once the
// program folder's own part is settled: a committed restore's program
// files put in place and the year listed where its books lie; nothing for
// a rollover not taken effect (the configuration is as before it) or a
// deletion (the configuration left the year out before its first removal,
// and the year's journal of it is written before the first file goes).
// Then the program folder's journal goes. False when that part could not
// be settled, or nothing in the year's folder would carry the rest (a
// backup's set, a restore or rollover whose year's journal is not there).
// `told` gets the words that say where the rest lies.
bool HandOverToTheYear(const YearJournal& j, const OperationFolders& f, std::string* told) {
  YearOperation op;
  const YearPart part = ReadOwnYearOperation(j, f.year, &op);
  // A year's journal it cannot read may be this operation's: the program
  // folder's part waits for it.
  if (part == YearPart::kUnknown) return false;
  const bool carried = part == YearPart::kOwn;
  if (j.operation == JournalOperation::kRestore) {
    if (!carried || op.state != YearOperationState::kCommit || !PlaceProgramFiles(j, f.program) ||
        !ListRestoredYear(j, f.year))
      return false;
  } else if (j.operation == JournalOperation::kRollover) {
    if (!carried) return false;
    if (TookEffect(StandOfRollover(FactsOf(j, f, part, op)))) return false;
  } else if (j.operation != JournalOperation::kDelete) {
    return false;
  }
  // The year's journal carries the rest: this one goes without waiting
  // for it. No journal will read the record of its outcome then, so the
  // year's journal goes on without the operation's name, and whoever
  // carries it out keeps none. (In that order: the year's journal without
  // its name beside this journal would not be read as this operation's.
  // Stopped between, or that write failed, a small record stays, which no
  // start acts on.)
  if (carried) {
    if (!RemoveYearJournal(f.program)) return false;
    YearOperation unnamed = op;
    unnamed.id.clear();
    if (const Outcome written = WriteYearOperation(f.year.Year(), unnamed); !written)
      written.As("The record of what becomes of it may stay beside the year's books: " + written.TextWithReason())
          .Show(MSG_WARNING);
  } else if (!ForgetYearOperation(j, f)) {
    return false;
  }
  *told = j.operation != JournalOperation::kDelete
              ? "What is left of it is kept beside the year's books in " + j.folder +
                    ": opening the year there finishes or undoes it first, or says how to "
                    "make the year whole"
          : carried ? "The deletion's journal beside them in " + j.folder +
                          " removes them when the year is next opened or restored there"
                    : "They stay in " + j.folder;
  return true;
}

// Done when what became of the year's part of the journal's operation can
// be read now: its year's folder can be listed and its year's journal (or
// the record of its outcome) read. Failed, saying which cannot, while the
// operation waits for it.
Outcome YearPartReadable(const YearJournal& j, const OperationFolders& f) {
  // The folder held, listed: one that cannot be opened or listed is not
  // known to hold nothing of it.
  if (!f.year.Opened().Known()) return LookWaits(j.folder, f.year.Opened());
  if (f.year.IsOpen()) {
    std::vector<OwnedFolder::Entry> entries;
    if (const Look listed = f.year.Owner().List(&entries); !listed.Known()) return LookWaits(j.folder, listed);
  }
  YearOperation op;
  Outcome why;
  if (ReadOwnYearOperation(j, f.year, &op, &why) == YearPart::kUnknown) return why;
  return Outcome();
}

// A journal whose recovery failed only because its year's part cannot be
// read yet is kept aside to wait for it: it then holds back nothing. (An
// earlier version's journal, without a name, and a backup's stay.) When it
// waits so, `told` gets the words of what cannot be read: the year's
// folder, or its journal there.
bool WaitsForItsYear(const YearJournal& j, const OperationFolders& f, NotRecovered* told) {
  if (j.id.empty() || j.operation == JournalOperation::kBackup) return false;
  const Outcome readable = YearPartReadable(j, f);
  if (readable) return false;
  told->text = NotRecoveredText("The " + OperationWords(j), "finished or undone", readable).text;
  return true;
}

// A journal whose folders could not be held only because one cannot be
// opened (not another copy's lock): its year's part cannot be read, and it
// waits for it kept aside, holding back nothing, as a recovery that could
// not read it leaves it. Nothing of that folder is touched. True when it
// was kept aside (`told` then its words).
bool WaitsUnheld(const YearJournal& j, const OperationFolders& f, const Outcome& held, NotRecovered* told) {
  return held.Error() != EWOULDBLOCK && WaitsForItsYear(j, f, told) && DropParkedCopyOf(ProgramFolder, j) &&
         ParkYearJournal(f.program, j);
}

std::string KeptAsideText(const YearJournal& j) {
  return "Its journal is kept aside as " + ParkedYearJournalPath(ProgramFolder, j.id) +
         " and holds back no other year operation; the program's start, or the next year operation, finishes or "
         "undoes it once the year's part of it can be read";
}

// What only a start may settle: the loaded year's own folder, or a
// rollover that makes another year the current one.
bool OnlyTheStartSettles(const YearJournal& j, const OperationFolders& f) {
  const bool loaded = YearLoaded() && CurrentYearNode &&
                      (j.folder == CurrentYearNode->folder || j.oldFolder == CurrentYearNode->folder);
  return loaded || (j.operation == JournalOperation::kRollover && TookEffect(StandOfRollover(j, f)));
}

// The start's recovery of the operation in the program folder's journal,
// its folders held: finished or undone and told, or told why not; kept
// aside when only its year's part cannot be read yet.
// True when it was kept aside now.
bool RecoverHeldAtStart(const YearJournal& j, const OperationFolders& f) {
  if (const Outcome dropped = DropParkedCopyOf(ProgramFolder, j); !dropped) {
    DispMessage((dropped.TextWithReason() + "; it is tried again at the next start").c_str(), MSG_ERROR);
    return false;
  }
  NotRecovered failed;
  if (Recover(j, f, &failed) || failed.text.empty()) return false;
  // Told as before: the start tries it again from where it is kept.
  const bool parked = WaitsForItsYear(j, f, &failed) && ParkYearJournal(f.program, j);
  DispMessage((failed.text + failed.again).c_str(), MSG_ERROR);
  return parked;
}

// Each journal kept aside whose year's part can be read now is put back as
// the program folder's journal and recovered from there, while that is
// free; one still waiting, or that cannot be used, is told and stays. The
// one this start kept aside (`keptNow`: its operation's name) was told
// just now.
void RecoverParkedAtStart(const std::string& keptNow) {
  for (const ParkedYearJournal& p : ParkedYearJournals(ProgramFolder)) {
    if (!keptNow.empty() && p.read && p.journal.id == keptNow) continue;
    // One that cannot be read or is not understood is never acted on; it
    // gets the way out the program folder's own journal gets.
    if (const Outcome usable = p.read ? ActsOnOwnFiles(p.journal) : p.read; !usable) {
      OfferWayOutOfUnusableParkedJournal(p.path, usable.Text());
      continue;
    }
    const std::string what = "The " + OperationWords(p.journal);
    // Its folders opened once and held from its first look on.
    OperationFolders folders;
    const Outcome held = HoldJournalFolders(p.journal, &folders);
    if (const Outcome readable = held ? YearPartReadable(p.journal, folders) : Outcome(); !readable) {
      const NotRecovered waits = NotRecoveredText(what, "finished or undone", readable);
      DispMessage((waits.text + waits.again).c_str(), MSG_ERROR);
      continue;
    }
    YearJournal slot;
    if (!ReadYearJournal(ProgramFolder, &slot) || slot.operation != JournalOperation::kNone) return;  // a later start
    if (!held) {
      Tell("A " + OperationWords(p.journal) + " that was stopped part-way is finished or undone at a later start: " +
           held.Text());
      continue;
    }
    if (const Outcome back = UnparkYearJournal(ProgramFolder, p); !back) {
      DispMessage((back.TextWithReason() + "; it is tried again at the next start").c_str(), MSG_ERROR);
      continue;
    }
    RecoverHeldAtStart(p.journal, folders);
  }
}

// A restore or a deletion of `year` in `folder` taking the place of the
// operation in the program folder's journal, when that is of this very
// year (else refused when one waits).
Outcome TakeOverJournal(const std::string& year, const std::string& folder, const std::string& refused) {
  if (!WaitsForThisYear(year, folder)) return WaitingYearOperation(ProgramFolder, refused);
  YearJournal waiting;
  if (const Outcome read = ReadYearJournal(ProgramFolder, &waiting); !read) return read;
  // Only a restore has a part of the program folder's that is not yet
  // settled: its program files, in place once it was committed. (A
  // rollover's configuration is written only at its very end, a deletion's
  // before its journal can wait.)
  // Its folders opened once, the year's held beside this operation's hold.
  OperationFolders held;
  if (const Outcome taken = HoldJournalFolders(waiting, &held); !taken)
    return taken.As(refused + " was not done: " + taken.Text());
  if (waiting.operation == JournalOperation::kRestore) {
    YearOperation op;
    Outcome why;
    const YearPart part = ReadOwnYearOperation(waiting, held.year, &op, &why);
    std::string accounts;
    const Look broughtIn = BooksBroughtIn(waiting, held.year, &accounts);
    const bool committed = waiting.state == JournalState::kCommit || waiting.state == JournalState::kFinished ||
                           part == YearPart::kOwn || part == YearPart::kFinished || broughtIn.There();
    // What cannot be read, or looked at, may say it was committed: its
    // copies stay.
    if (part == YearPart::kUnknown && !committed) return why.As(refused + " was not done: " + why.Text());
    if (!broughtIn.Known() && !committed) {
      const Outcome waits = LookWaits(accounts, broughtIn);
      return waits.As(refused + " was not done: " + waits.Text());
    }
    if (const Outcome settled =
            committed ? PlaceProgramFiles(waiting, held.program) : DropProgramFileCopies(waiting, held.program);
        !settled)
      return settled.As(refused + " was not done: " + settled.TextWithReason());
  }
  Outcome removed = DropParkedCopyOf(ProgramFolder, waiting);
  if (removed) removed = ForgetYearOperation(waiting, held);
  if (!removed) return removed.As(refused + " was not done: " + removed.TextWithReason());
  return Outcome();
}

// The operation in the program folder's journal, settled before another
// begins, as the start would; kept aside when only its year's part cannot
// be read yet.
Outcome SettleJournal(const std::string& refused) {
  YearJournal j;
  if (!ReadYearJournal(ProgramFolder, &j) || j.operation == JournalOperation::kNone || !ActsOnOwnFiles(j))
    return WaitingYearOperation(ProgramFolder, refused);
  OperationFolders folders;
  const Outcome held = HoldJournalFolders(j, &folders);
  if (held && OnlyTheStartSettles(j, folders)) return WaitingYearOperation(ProgramFolder, refused);
  if (!held) {
    if (NotRecovered waits; WaitsUnheld(j, folders, held, &waits)) {
      DispMessage((waits.text + "\n\n" + KeptAsideText(j)).c_str(), MSG_WARNING);
      return Outcome();
    }
    return Outcome::Failed(refused + " was not done: the " + OperationWords(j) +
                           " was stopped part-way and waits in its journal " + YearJournalPath(ProgramFolder) +
                           " to be finished or undone. " + held.Text());
  }
  if (const Outcome dropped = DropParkedCopyOf(ProgramFolder, j); !dropped)
    return dropped.As(refused + " was not done: " + dropped.TextWithReason());
  // As the next start would, and told the same way; a recovery that fails
  // never holds back what the treasurer asked for when the year's folder
  // carries the rest of it, or when it waits only for that folder.
  NotRecovered failed;
  if (Recover(j, folders, &failed)) return Outcome();
  if (failed.text.empty()) failed.text = "Could not remove the journal " + YearJournalPath(ProgramFolder);
  if (WaitsForItsYear(j, folders, &failed) && ParkYearJournal(folders.program, j)) {
    DispMessage((failed.text + "\n\n" + KeptAsideText(j)).c_str(), MSG_WARNING);
    return Outcome();
  }
  if (std::string rest; HandOverToTheYear(j, folders, &rest)) {
    DispMessage((failed.text + "\n\n" + rest).c_str(), MSG_WARNING);
    return Outcome();
  }
  return Outcome::Failed(refused + " was not done. " + failed.text +
                         "\n\nMend what failed (for example, make room on the disk), then try again");
}

}  // namespace

bool WaitsForThisYear(const std::string& year, const std::string& folder) {
  YearJournal waiting;
  return ReadYearJournal(ProgramFolder, &waiting) && waiting.year == year && waiting.folder == folder &&
         (waiting.operation == JournalOperation::kRestore || waiting.operation == JournalOperation::kRollover ||
          waiting.operation == JournalOperation::kDelete) &&
         ActsOnOwnFiles(waiting);
}

Outcome TakeOverWaitingYearOperation(const std::string& year, const std::string& folder, const std::string& refused) {
  if (const Outcome taken = TakeOverJournal(year, folder, refused); !taken) return taken;
  // Those of the same year kept aside too, each put back in the program
  // folder's journal first, whatever their folder: the year is replaced or
  // removed whole, and what they would have made of its configuration (the
  // year listed in their folder, made current) is never applied over it
  // later. What they left in their folder stays to its year's journal.
  // One that cannot be used but still gives this year is set aside for
  // good: never acted on, it holds back nothing of the year replaced or
  // removed whole. What one of another folder left there stays, told. A
  // listing of them that failed has not said which there are: nothing
  // is replaced or removed over one it did not see.
  Look listed;
  const std::vector<ParkedYearJournal> parked = ParkedYearJournals(ProgramFolder, &listed);
  if (listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(refused + " was not done: which journals of stopped operations are kept aside in the "
                           "program folder is not known (" + LookText(ProgramFolder, listed) + "); " +
                           LookMend(listed),
                           listed.error);
  for (const ParkedYearJournal& p : parked) {
    if (p.journal.year != year) continue;
    if (const Outcome usable = p.read ? ActsOnOwnFiles(p.journal) : p.read; !usable) {
      if (const Outcome aside = SetParkedJournalAside(p.path); !aside)
        return aside.As(refused + " was not done: " + aside.TextWithReason());
      continue;
    }
    // One whose year's part lies in another folder that cannot be read yet
    // (or another copy of the program holds) is never settled from a
    // guess: it stays aside, and it is told first that this operation on
    // its year came since, so that its settling, once that folder can be
    // read, leaves the year listed where this operation puts it. What lies
    // in that folder is looked at and acted on only while it is held.
    OperationFolders folders;
    if (p.journal.folder != folder) {
      YearOperation op;
      Outcome why;
      const Outcome held = HoldJournalFolders(p.journal, &folders);
      if (!held || ReadOwnYearOperation(p.journal, folders.year, &op, &why) == YearPart::kUnknown) {
        if (const Outcome marked = MarkOvertaken(p); !marked)
          return marked.As(refused + " was not done: " + marked.TextWithReason());
        Tell("The " + OperationWords(p.journal) + ", stopped part-way and kept aside, still waits for " +
             p.journal.folder + (held ? ", which cannot be read yet (" + why.TextWithReason() + ")"
                                      : ": " + held.Text()) +
             ". Once it can, the start settles it there and leaves fiscal year " + year +
             " listed where this operation puts it");
        continue;
      }
    }
    if (const Outcome back = UnparkYearJournal(ProgramFolder, p); !back)
      return back.As(refused + " was not done: " + back.TextWithReason());
    if (const Outcome taken = TakeOverJournal(year, p.journal.folder, refused); !taken) return taken;
    if (p.journal.folder != folder && YearBooks(folders.year).There())
      Tell("The " + OperationWords(p.journal) + ", stopped part-way and kept aside, gives way to this one: what "
           "it left in " + p.journal.folder + " stays there, listed nowhere (open that folder with File > Open to "
           "look at it)");
  }
  return Outcome();
}

Outcome SettleWaitingYearOperation(const std::string& refused) {
  if (const Outcome settled = SettleJournal(refused); !settled) return settled;
  // Then each kept aside whose year's part can be read now; one still
  // waiting holds back nothing, and the start tells of it.
  for (const ParkedYearJournal& p : ParkedYearJournals(ProgramFolder)) {
    if (!p.read || !ActsOnOwnFiles(p.journal)) continue;
    OperationFolders folders;
    if (!HoldJournalFolders(p.journal, &folders) || !YearPartReadable(p.journal, folders) ||
        OnlyTheStartSettles(p.journal, folders))
      continue;
    if (!UnparkYearJournal(ProgramFolder, p)) continue;
    if (const Outcome settled = SettleJournal(refused); !settled) return settled;
  }
  return Outcome();
}

void RecoverYearOperations() {
  YearJournal j;
  OperationFolders folders;
  std::string keptNow;
  if (const Outcome read = ReadYearJournal(ProgramFolder, &j); !read) {
    OfferWayOutOfUnusableJournal("it cannot be read: " + read.Text());
  } else if (j.operation == JournalOperation::kNone) {
    // No year operation was under way.
  } else if (const Outcome own = ActsOnOwnFiles(j); !own) {
    // Nothing it names is touched, whatever the treasurer chooses.
    OfferWayOutOfUnusableJournal(own.Text());
  } else if (const Outcome held = HoldJournalFolders(j, &folders); !held) {
    // Another copy, started from another program folder whose configuration
    // names the same folder, has it open or works on it: finishing or
    // undoing here would change its files under it. The journal stays;
    // one waiting only for a folder that cannot be locked is kept aside.
    if (NotRecovered waits; WaitsUnheld(j, folders, held, &waits)) {
      DispMessage((waits.text + waits.again).c_str(), MSG_ERROR);
      keptNow = j.id;
    } else {
      Tell("A " + OperationWords(j) + " that was stopped part-way when the program last ended is finished or "
           "undone at a later start: " + held.Text());
    }
  } else if (RecoverHeldAtStart(j, folders)) {
    keptNow = j.id;
  }
  RecoverParkedAtStart(keptNow);
  // An operation settled and told just now whose year's journal could not
  // be removed: its year's open below carries that journal out again, and
  // it is not told twice.
  YearJournal settled;
  if (!ReadYearJournal(ProgramFolder, &settled) || settled.state != JournalState::kFinished) settled = YearJournal{};
  // Then each listed year's own journal, whichever program folder wrote it,
  // before anything opens the year (a year another program holds is left
  // to it; a year that stays refused is told at its open).
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    std::string told;
    const bool toldAlready = settled.folder == node->folder && settled.year == node->year;
    // The year's folder opened once and held; (a year it deletes is told
    // too: it is refused, and no open follows).
    HeldYearFolder year = HeldYearFolder::Open(node->folder, node->year + 2);
    if (year.Hold()) (void)FinishOrUndoHalfDoneOperation(year, &told);
    if (!told.empty() && !toldAlready) Tell(told);
  }
  TidyLeftovers();
}
