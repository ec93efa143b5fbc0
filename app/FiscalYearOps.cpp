// Opening another fiscal year in place of the loaded one, and deleting a
// year that is not loaded.
#include <stdio.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/DiskGoneWords.h"
#include "store/YearBooks.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/DiskGoneWatch.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "platform/window/Window.h"
#include "store/DataFiles.h"
#include "store/KeyTable.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "common/OwnedFolder.h"
#include "store/YearOperation.h"

int SwitchFiscalYear(FiscalYearNode* node) {
  if (!node || !CurrentYearNode) return 0;
  // Without a year loaded there is none to go back to: the chosen one
  // opens, or the window stays without a year.
  if (!YearLoaded()) {
    ShowWaitCursor(1);
    const bool loaded = LoadListedYear(node, true);
    ShowWaitCursor(0);
    return loaded ? 1 : 0;
  }
  char oldYY[3], year[5];
  std::snprintf(oldYY, sizeof oldYY, "%s", FiscalYearYY);
  std::snprintf(year, sizeof year, "%s", node->year);
  const std::string oldYear = CurrentFiscalYear;
  const std::string oldFolder = CurrentYearNode->folder;
  const std::string folder = node->folder;
  // A drive that goes while the years change (a stick pulled) is told once,
  // with what stands then.
  const OwnedFolder oldOne = OwnedFolder::Open(oldFolder), newOne = OwnedFolder::Open(folder);
  DiskGoneWatch watch([&] { return oldOne.DriveWent() || newOne.DriveWent(); });
  ShowWaitCursor(1);
  CloseDataFiles();
  int result;
  if (OpenDatabase(folder.c_str(), year + 2, 0)) {
    CurrentYearNode = FindYearNode(year, 0, &YearList);
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", year + 2);
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", year);
    ReadWriteConfig(1);
    result = 1;
  } else {
    CloseDataFiles();
    if (OpenDatabase(oldFolder.c_str(), oldYY, 0)) {
      if (watch.Went())
        watch.Tell("The drive went while fiscal year " + std::string(year) + " was opened from " + folder +
                   ": it was not opened, and the opening changed nothing of the books. Fiscal year " + oldYear +
                   " is open again as it was. Once the drive is plugged back in, choose File > Open again");
      else DispMessage("Original year is now loaded", MSG_INFORMATION);
      result = 0;
    } else {
      CloseLoadedYearFiles();
      if (YearAwaitsItsDisk(oldYear.c_str(), oldFolder.c_str())) {
        // Without a year the window still runs: File > Open opens either
        // year once its drive is back (the open said why it could not,
        // unless the drive went while they were opened: told once here).
        SetYearLoaded(false);
        if (watch.Went())
          watch.Tell("The drive went while fiscal year " + std::string(year) + " was opened from " + folder +
                     ": neither it nor fiscal year " + oldYear + " is open now, and the opening changed nothing of "
                     "the books. Plug the drive back in, then open either with File > Open");
        result = 0;
      } else {
        DispMessage("No database loaded... shutting application down", MSG_ERROR);
        ::PostQuitMessage(1);
        result = -1;
      }
    }
  }
  ShowWaitCursor(0);
  SetMainTitle(0);
  return result;
}

namespace {

// Whether the ".bu" copies in the year's folder belong to `node`'s year:
// the backup's manifest says whose set they are; without one, they are
// this year's only when no other year shares the folder or left its
// account file there. A look that cannot tell keeps them: they may be
// another year's.
bool BackupCopiesAreOfYear(const YearFolder& year, const FiscalYearNode* node) {
  std::vector<OwnedFolder::Entry> entries;
  if (year.Owner().List(&entries).answer != LookAnswer::kFolder) return false;
  const std::string manifestName = YearFolder::NameAsListed(entries, BackupManifestName());
  const Look look = year.Owner().LookAt(manifestName, LookFor::kFile);
  if (look.answer == LookAnswer::kCannotLook) return false;
  if (!look.NotThere()) {
    // A manifest that is no regular file (a FIFO would never end the read)
    // vouches for nothing: the copies stay.
    BackupManifest manifest;
    std::string text;
    return ReadBackupManifestText(year.Owner(), manifestName, &text) && ParseBackupManifest(text, &manifest) &&
           manifest.year == node->year;
  }
  for (FiscalYearNode* n = YearList; n; n = n->next)
    if (n != node && std::strcmp(n->folder, node->folder) == 0) return false;
  return year.SharedWithAnotherYear().NotThere();
}


// What stands between the decision and the deletion: a stopped operation
// waiting in the program folder's journal settled (or, of this very year,
// taken over), the year's folder held and what the treasurer agreed to
// still holding for it (`stillAgreed`, false on a No), and what another
// run left half done in it finished or undone. False, told, when the
// deletion cannot go on.
// `kept`: a journal in the year's folder that could not be acted on stays
// there until the deletion takes effect.
bool ReadyToDelete(FiscalYearNode* node, const std::string& refused, bool listOnly, OperationFolders& folders,
                   bool* kept, const std::function<bool()>& stillAgreed) {
  const HeldYearFolder& year = folders.year;
  // A folder the deletion could neither list nor change is told before
  // anything is written: what lies there is not known, so nothing of it
  // may be taken for the year's.
  if (const Outcome open = listOnly ? Outcome() : YearFolderOpenToChange(year.Owner()); !open) {
    open.As(refused + " was not done; the year is unchanged. " + open.Text()).Show(MSG_WARNING);
    return false;
  }
  // Another stopped operation waiting in the program folder's journal is
  // settled first, before this deletion holds anything.
  if (!WaitsForThisYear(node->year, node->folder))
    if (Outcome waiting = SettleWaitingYearOperation(refused); !waiting) {
      waiting.Show(MSG_WARNING);
      return false;
    }
  // The year's folder is this program's from the decision to the last
  // removal: another copy that opened the year in between would have its
  // books removed under it. A lock not taken is a refusal. (A folder not
  // there, or reached through a link, is never looked at or touched.)
  if (const Outcome held = listOnly ? Outcome() : folders.year.Hold(); !held) {
    DispMessage(YearFolderRefusalText(refused, node->folder, held).c_str(), MSG_WARNING);
    return false;
  }
  // What was agreed to holds for the folder held holding what it held when
  // asked, looked at once it is held, before anything of it changes.
  if (!listOnly && !stillAgreed()) return false;
  // A stopped operation on this very year waiting in the program folder's
  // journal never refuses its deletion, which takes that journal's place.
  if (Outcome waiting = TakeOverWaitingYearOperation(node->year, node->folder, refused); !waiting) {
    waiting.Show(MSG_WARNING);
    return false;
  }
  // Nothing of a folder that is not there, or reached through a link, is
  // looked at or touched: only the list changes.
  if (listOnly) return true;
  // An operation another run (of any program folder) left half-done in the
  // year is finished or undone before the year's files are looked at; one
  // that cannot be (a file it names lost, a journal this version does not
  // act on) never refuses the deletion, which removes the year whole, what
  // that operation left with it: its journal stays until then.
  std::string told;
  const Outcome whole = FinishOrUndoHalfDoneOperation(year, &told);
  if (whole && !told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  if (whole) return true;
  // A journal there that cannot be read at all may be anything, another
  // program folder's restore among them, which that folder's next open
  // carries out once it reads again and posts into: the deletion would
  // then remove books it never saw. It leaves its own journal beside the
  // books before anything goes, and cannot while that one stands there.
  const std::string path = YearOperationPath(node->folder, node->year + 2);
  YearOperation op;
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadYearOperation(year.Year(), &op, &found);
  if (found == JournalFound::kUnreadable) {
    Outcome::Failed(refused + " was not done; the year is unchanged: an operation stopped part-way left its journal " +
                        path + " beside the year's books, which could not be read (" + read.Text() +
                        "), and the deletion never goes on over what it cannot read. Mend the disk, or what "
                        "stands under the journal's name, then delete the year again; or restore the year from a "
                        "backup, which replaces it whole, and then delete it",
                    read.Error())
        .Show(MSG_WARNING);
    return false;
  }
  // A journal read whole that cannot be acted on stays until the deletion
  // takes effect (its read said it is there: no second look decides it).
  *kept = found == JournalFound::kRefused || found == JournalFound::kWhole;
  return true;
}

// The files the deletion removes: the year's, and the backup copies of the
// program files that a backup of this year may have left (those of another
// year's backup kept in the folder stay).
std::vector<std::string> DeletionNames(const FiscalYearNode* node, const HeldYearFolder& year) {
  std::vector<std::string> names = YearFileNames(node->year + 2);
  if (BackupCopiesAreOfYear(year.Year(), node)) {
    const std::vector<std::string> copies = BackupCopyNames();
    names.insert(names.end(), copies.begin(), copies.end());
  }
  return names;
}

// Both journals written before anything changes: the program folder's
// ("Move", naming none of the files) and the year's ("Build": nothing goes
// yet; whoever opens the year before the configuration is written undoes
// it), unless a journal kept there must stay until the deletion takes
// effect. False, told, when they could not be (nothing changed).
bool BeginDeletion(const YearJournal& journal, const OperationFolders& folders, const std::vector<std::string>& names,
                   bool folderThere) {
  if (Outcome written = WriteYearJournal(folders.program, journal); !written) {
    written.As("Could not write the deletion's journal in the program folder").Show(MSG_FATAL);
    return false;
  }
  // A folder not there holds nothing of the year to remove: only the list
  // changes.
  if (journal.overKept || !folderThere) return true;
  if (Outcome begun = BeginYearPart(journal, folders, YearOperationState::kBuild, names); !begun) {
    // Nothing of the year went: a journal of it written before the failure
    // goes with the program folder's.
    YearOperation op;
    if (ReadOwnYearOperation(journal, folders.year, &op) == YearPart::kOwn)
      (void)RemoveYearOperation(folders.year.Year());
    RemoveYearJournal(folders.program);
    begun.As("Could not write the deletion's journal beside the books: the fiscal year remains in the list (" +
             begun.TextWithReason() + ")")
        .Show(MSG_ERROR);
    return false;
  }
  return true;
}

// The year out of the list and the configuration: the deletion's commit.
// False, told, when the configuration could not be written: the year stays
// listed and nothing of it goes (its journal of the deletion neither, when
// it kept another's). Nor when the year's folder held is no longer the one
// its path leads to, looked at after the journals' flush (a wait) at the
// last moment before the write: moved or replaced meanwhile (a copy put in
// its place, say), the deletion is refused, told; so when that look
// failed, told as a look that failed: nothing is known of the folder.
bool LeaveYearOut(const YearJournal& journal, const OperationFolders& folders, const std::string& refused) {
  char year[5];
  std::snprintf(year, sizeof year, "%s", journal.year.c_str());
  RemoveYearNode(year);
  SortYearList();
  StopPoint(ConfigFileName);
  const FolderLead lead = journal.listOnly ? FolderLead{LeadAnswer::kHeld, Look{}} : folders.year.StillAt();
  const bool moved = !lead.Held();
  if (!moved && ReadWriteConfig(1) == 1) return true;
  // The configuration on the disk still lists the year: it stays.
  if (FiscalYearNode* back = FindYearNode(year, 1, &YearList))
    std::snprintf(back->folder, sizeof back->folder, "%s", journal.folder.c_str());
  SortYearList();
  // Nothing of the year went: its journal of the deletion goes (were the
  // removal to fail, the year's next open would).
  YearOperation op;
  if (!journal.overKept && !journal.listOnly && ReadOwnYearOperation(journal, folders.year, &op) == YearPart::kOwn)
    RemoveYearOperation(folders.year.Year());
  RemoveYearJournal(folders.program);
  if (!moved) {
    DispMessage("Could not write the configuration file: the fiscal year remains in the list", MSG_ERROR);
    return false;
  }
  if (lead.CannotLook()) {
    Outcome::Failed(YearFolderNotLookedAtText(refused + " was not done; the year is unchanged", journal.folder, lead),
                    lead.look.error)
        .Show(MSG_ERROR);
    return false;
  }
  DispMessage((refused + " was not done; the year is unchanged: " +
               NotTheFolderOpenedText(journal.folder, "the deletion began on") +
               ", so nothing of it was removed, neither there nor from the folder the deletion had open. Fiscal "
               "year " + journal.year +
               " stays in the list in " + journal.folder + "; File > Delete asks again about what lies there now")
                  .c_str(),
              MSG_WARNING);
  return false;
}

// After the deletion took effect here: when the year's folder says its
// part was undone (another program folder, which still listed the year,
// opened it before this deletion's journal there said "Commit"), or holds
// books and no word of the deletion, the year's files stayed: the words
// that say so, or none when they went. `undone`: the folder says so.
std::string FilesStayedText(const YearJournal& journal, const OperationFolders& folders, bool* undone) {
  YearOperation op;
  const YearPart part = ReadOwnYearOperation(journal, folders.year, &op);
  *undone = part == YearPart::kUndone;
  if (!*undone && !OutcomeNotKnown(journal, folders.year, part)) return std::string();
  const std::string stayed = "FY" + journal.year.substr(2) + " is no longer in the list, but its files were not removed: ";
  if (*undone)
    return stayed + "the year was opened from another program folder before they went, and its books stay in " +
           journal.folder + " as that program folder left them";
  return stayed + "what became of the deletion in " + journal.folder +
         " is not known (the folder was copied, replaced or restored since), and the books there stay as they are";
}

// The words once a deletion that had left the list found the year's folder
// moved or replaced before anything of it went (`why`, its look's words).
std::string MovedWhileDeletedText(const YearJournal& journal, const Outcome& why) {
  return "FY" + journal.year.substr(2) + " is no longer in the list, but its files were not removed: " + why.Text() +
         ". Its books stay as they are, under that name and in the folder the deletion had open, wherever that lies "
         "now; File > Restore given either folder lists FY" + journal.year.substr(2) + " again where it lies";
}

// What a year whose folder is not there, or is reached through a link,
// becomes once deleted, for the question and the words after: the deletion
// only takes it off the list; its own folder, once back, lists it again
// through File > Restore, and so does a restore from a backup.
std::string ListOnlyText(const FiscalYearNode* node, const Look& folder) {
  const std::string fy = "FY" + std::string(node->year + 2);
  const std::string where =
      folder.NotThere() ? "Its folder " + std::string(node->folder) +
                              " is not there now (removed, moved, or on a drive not connected)"
                        : "Its folder " + LookText(node->folder, folder) +
                              " (the program never works on a year's books through a link)";
  return where + ", so nothing of it can be removed: its books there stay as they are. Once they are back there, "
                 "File > Restore given that folder lists " + fy + " again where they lie; a restore from a backup "
                 "brings " + fy + " back too";
}

// Whether the deletion of a year whose folder looks as `folder` only
// takes it off the list: its folder is not there, or is reached through a
// link.
bool OnlyLeavesTheList(const Look& folder) { return folder.NotThere() || folder.answer == LookAnswer::kNotItsKind; }

// The question before `node`'s year goes as its folder `year` looks: off
// the list only, bringing the folder back not listing it again by itself;
// or its files removed for good from the folder it names, and what of the
// year's stays there.
std::string DeletionQuestionFor(const FiscalYearNode* node, const HeldYearFolder& year) {
  const std::string fy = "FY" + std::string(node->year + 2);
  const Look& folder = year.Opened();
  if (OnlyLeavesTheList(folder)) return ListOnlyText(node, folder) + ".\n\nDo you want to take " + fy + " off the list";
  std::string text = "Deleting a fiscal year is irreversible: the books of " + fy + " in " + node->folder +
                     " are removed, and the folder with them once nothing else is left in it.";
  return text + "\n\nDo you really want to delete " + fy;
}

}  // namespace

std::string DeletionQuestion(const FiscalYearNode* node, DeletionAgreed* asks, BooksAsFound* asFound) {
  const HeldYearFolder year = HeldYearFolder::Open(node->folder, node->year + 2);
  *asks = OnlyLeavesTheList(year.Opened()) ? DeletionAgreed::kListOnly : DeletionAgreed::kWhole;
  if (asFound) *asFound = YearBooks(year).AsFound();
  return DeletionQuestionFor(node, year);
}

namespace {

// What the treasurer agreed to delete holds only for the folder as it was
// asked about, holding what it held then: asked before the folder was
// held (`asFound`, the question's own answer carried here) about a folder
// that looks otherwise now, or asked nothing yet, the question for what it
// is now is asked; once held, the folder must still hold what the answer
// was given for, else the question for what it is then is asked, and that
// answer holds for it as it is then, looked at again after it.
class DeletionAgreement {
 public:
  DeletionAgreement(FiscalYearNode* node, const HeldYearFolder& year, const BooksAsFound* asFound)
      : node_(node), year_(year) {
    if (asFound) agreed_ = *asFound;
  }
  // False when the question asked now is answered No.
  bool AskedFor(DeletionAgreed agreed, bool listOnly) {
    if (agreed == (listOnly ? DeletionAgreed::kListOnly : DeletionAgreed::kWhole)) return true;
    const BooksAsFound now = YearBooks(year_).AsFound();
    if (AskQuestion(DeletionQuestionFor(node_, year_).c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
    agreed_ = now;
    return true;
  }
  bool StillHolds() {
    while (agreed_) {
      const BooksAsFound now = YearBooks(year_).AsFound();
      if (now.SameAs(*agreed_)) return true;
      const std::string question = "Since you agreed to the deletion of FY" + std::string(node_->year + 2) + ", " +
                                   agreed_->ChangedText(now, node_->folder) + ". " + DeletionQuestionFor(node_, year_);
      if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
      agreed_ = now;
    }
    return true;
  }

 private:
  FiscalYearNode* node_;
  const HeldYearFolder& year_;
  std::optional<BooksAsFound> agreed_;
};

// The deletion begun and carried out (`journal` says what, `names` the
// files it removes), and told as it went: out of the list and nothing
// removed for a folder not there or reached through a link
// (`listOnlyText`); else out of the list, and its files removed, or kept
// as the look at their folder and the removal left them, each said. 1
// once the year is out of the list; 0 when it is not.
int CarryOutDeletion(YearJournal& journal, OperationFolders& folders, const std::vector<std::string>& names,
                     const std::string& refused, const std::string& listOnlyText) {
  const std::string fy = "FY" + journal.year.substr(2);
  // A year whose folder is not there (removed, or on a drive not connected)
  // or is reached through a link still leaves the list: refused, it would
  // stay listed for good, a year that never opens. Nothing of it is
  // removed, and the treasurer is told where its books would lie and that
  // only a backup brings it back. (A folder that cannot be looked at was
  // refused before: it may hold the year.)
  const bool folderThere = !journal.listOnly;
  ShowWaitCursor(1);
  const bool left = BeginDeletion(journal, folders, names, folderThere) && LeaveYearOut(journal, folders, refused);
  if (left && !folderThere) {
    ShowWaitCursor(0);
    (void)ForgetYearOperation(journal, folders);
    DispMessage((fy + " is no longer in the list. " + listOnlyText).c_str(), MSG_WARNING);
    return 1;
  }
  LeadAnswer lead = LeadAnswer::kHeld;
  const Outcome removed = left ? FinishYearDeletion(journal, folders, &lead) : Outcome();
  ShowWaitCursor(0);
  if (!left) return 0;
  // A drive that went while the files went (a stick pulled) is no folder
  // moved: nothing more of it is known now, so both journals stay, and the
  // next start finishes the deletion once the folder answers again.
  if (DiskWentDuringOperation() && lead == LeadAnswer::kMoved) lead = LeadAnswer::kCannotLook;
  if (lead == LeadAnswer::kCannotLook) {
    // Out of the list, nothing removed yet: both journals stay, and the
    // next start finishes the deletion once a look at the folder answers.
    DispMessage((fy + " is no longer in the list, but " + removed.Text() +
                 ". Whether that folder is still the one the deletion was asked about is not known: the deletion is "
                 "finished at the next start, once the folder can be looked at again")
                    .c_str(),
                MSG_ERROR);
    return 1;
  }
  if (lead == LeadAnswer::kMoved) {
    // Nothing of the year went: the deletion is over, the year out of the
    // list, its books where they lie.
    (void)ForgetYearOperation(journal, folders, true);
    DispMessage(MovedWhileDeletedText(journal, removed).c_str(), MSG_WARNING);
    return 1;
  }
  if (!removed) {
    // Each file named as the removal left it, a backup copy (".bu") too.
    const std::string text = fy + " is no longer in the list, but these of its files could not be removed:\n" +
                             removed.Text() + "\n\nTheir removal is tried again at the next start";
    DispMessage(text.c_str(), MSG_ERROR);
    return 1;
  }
  // Files that stayed are told, never taken for a deletion done: the year
  // only left this list.
  bool undone = false;
  const std::string stayed = FilesStayedText(journal, folders, &undone);
  (void)ForgetYearOperation(journal, folders, undone);
  if (!stayed.empty()) DispMessage(stayed.c_str(), MSG_WARNING);
  return 1;
}

}  // namespace

int DeleteFiscalYear(FiscalYearNode* node, DeletionAgreed agreed, const BooksAsFound* asFound) {
  if (!node || node == CurrentYearNode || std::strcmp(node->year, CurrentFiscalYear) == 0) return 0;
  const std::string refused = "The deletion of fiscal year " + std::string(node->year);
  // The year's folder opened once, as its owner opens it, and held from
  // its first look to the last removal: one that is not there, or reached
  // through a link, only leaves the list; one that cannot be looked at is
  // refused (ReadyToDelete).
  OperationFolders folders;
  folders.program = OwnedFolder::Open(ProgramFolder);
  folders.year = HeldYearFolder::Open(node->folder, node->year + 2);
  const Look folder = folders.year.Opened();
  const bool listOnly = OnlyLeavesTheList(folder);
  DeletionAgreement agreement(node, folders.year, asFound);
  if (!agreement.AskedFor(agreed, listOnly)) return 0;
  const std::string listOnlyText = listOnly ? ListOnlyText(node, folder) : std::string();
  YearJournal journal;
  journal.listOnly = listOnly;
  if (!ReadyToDelete(node, refused, listOnly, folders, &journal.overKept, [&] { return agreement.StillHolds(); }))
    return 0;
  // The year leaves the list and the configuration first, and its files go
  // after: a stop in between leaves files of a year no longer listed, which
  // the journals have the next start remove, never a listed year that will
  // not open. A start that then finds neither the year's journal of it nor
  // the record of its outcome beside the books tells what lies there as it
  // is.
  journal.operation = JournalOperation::kDelete;
  journal.state = JournalState::kMove;
  journal.year = node->year;
  journal.folder = node->folder;
  const std::vector<std::string> names = listOnly ? std::vector<std::string>() : DeletionNames(node, folders.year);
  // Over a journal kept there, its own names the files its commit removes.
  if (journal.overKept) journal.names = names;
  // A drive that goes while the deletion is written (a stick pulled) is
  // told once, at the end, with what stands then.
  DiskGoneWatch watch([&] { return folders.year.Owner().DriveWent(); });
  const int left = CarryOutDeletion(journal, folders, names, refused, listOnlyText);
  if (watch.Went())
    watch.Tell(DiskGoneText({"the deletion of fiscal year " + journal.year, journal.folder,
                             left ? "FY" + journal.year.substr(2) + " is no longer in the list, and its files there "
                                    "were not removed yet"
                                  : "the year stays in the list, and nothing of it was removed",
                             left ? "exit and re-enter the program: its start finishes the deletion"
                                  : "choose File > Delete again",
                             left ? std::string() : journal.id}));
  return left;
}

void RunFiscalYearCommand(int mode, CWnd* parent) {
  // Without a year loaded, File/Open offers every listed year.
  if (YearCount < (mode == 0 && !YearLoaded() ? 1 : 2)) {
    // Without a year loaded, why the current one is not, and what brings
    // it back (its folder moved: File > Restore lists it where it lies).
    std::string text = "The current year is the only one available";
    if (!YearLoaded() && CurrentYearNode)
      if (const std::string why = YearFolderUnreachableText(CurrentYearNode->year, CurrentYearNode->folder);
          !why.empty())
        text += ". " + why;
    DispMessage(text.c_str(), MSG_WARNING);
    return;
  }
  CFiscalYearDlg dlg(parent);
  dlg.m_nMode = mode;
  dlg.m_pNode = CurrentYearNode;
  if (dlg.DoModal() != IDOK) return;
  if (mode == 0) SwitchFiscalYear(dlg.m_pNode);
  else DeleteFiscalYear(dlg.m_pNode, dlg.m_agreed, &dlg.m_asFound);
}
