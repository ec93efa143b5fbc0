#include "app/YearLoad.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/RestoreQuestion.h"
#include "common/ConfigFile.h"
#include "common/DiskGoneWatch.h"
#include "common/DlgUtil.h"
#include "common/FolderTrust.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "platform/base/DiskName.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/YearChange.h"
#include "store/YearFolder.h"

namespace {

// What a look at a year's folder finds, before the open reads it.
enum class FolderLook { kReadable, kMissing, kNoFolder, kUnreadable, kEmpty };

// The year's folder as its owner opens it (no part of its path through a
// link) and lists it; `look` gets the answer that was neither "not there"
// nor "there" (kNoFolder, kUnreadable), for the words.
FolderLook LookAtYearFolder(const char* year, const char* folder, Look* look) {
  *look = Look{};
  const std::size_t digits = std::strlen(year);
  const std::string yy = digits >= 2 ? std::string(year + digits - 2) : std::string(year);
  const YearFolder open(folder, yy);
  std::vector<std::string> books;
  const Look listed = open.RecordFiles(&books);
  if (listed.NotThere()) return FolderLook::kMissing;
  *look = listed;
  if (listed.answer == LookAnswer::kNotItsKind) return FolderLook::kNoFolder;
  if (listed.answer == LookAnswer::kCannotLook) return FolderLook::kUnreadable;
  // A folder holding none of the year's files: most likely the empty
  // mount point of a disk that is not mounted.
  return books.empty() ? FolderLook::kEmpty : FolderLook::kReadable;
}

const char* const kMountFirst = "If the year lies on a disk that is not mounted, mount it first";

// "Fiscal year 2026 cannot be opened": how the start and every later use
// lead the words for a year they cannot reach.
std::string CannotBeOpened(const char* year) { return "Fiscal year " + std::string(year) + " cannot be opened"; }

}  // namespace

namespace {

// The folder a year listed at a name of another code page's letters lies
// in once renamed to those letters (in a file manager, say): named where it
// holds the year's books, empty otherwise.
std::string RenamedToLetters(const char* year, const char* folder) {
  const std::string letters = PathAsLetters(folder);
  Look look;
  if (letters == folder || LookAtYearFolder(year, letters.c_str(), &look) != FolderLook::kReadable)
    return std::string();
  return letters;
}

}  // namespace

std::string RenamedYearFolderWay(const char* year, const char* folder) {
  const std::string renamed = RenamedToLetters(year, folder);
  if (renamed.empty()) return std::string();
  return "Its books are in " + renamed +
         ", the folder renamed to the letters of its name: give that folder to "
         "File > Restore, which lists the year there";
}

std::string YearFolderUnreachableText(const char* year, const char* folder, bool movedWay) {
  Look look;
  // The words name how a moved folder is listed again where it lies, but
  // to the relisting itself (`movedWay` false).
  const ReopenBy way = movedWay ? ReopenBy::kFileOpen : ReopenBy::kNotListedYet;
  switch (LookAtYearFolder(year, folder, &look)) {
    case FolderLook::kReadable: return std::string();
    case FolderLook::kMissing:
      // Named by the bytes of its letters and renamed to them since.
      if (const std::string renamed = movedWay ? RenamedYearFolderWay(year, folder) : std::string(); !renamed.empty())
        return CannotBeOpened(year) + ": its folder " + folder + " is not there. " + renamed;
      return YearFolderReachText(CannotBeOpened(year), folder, YearFolderReach::kNotThere, look, std::string(), way);
    case FolderLook::kNoFolder:
      return YearFolderReachText(CannotBeOpened(year), folder, YearFolderReach::kNotItsKind, look);
    case FolderLook::kEmpty:
      return YearFolderReachText(CannotBeOpened(year), folder, YearFolderReach::kNoBooks, look, std::string(), way);
    case FolderLook::kUnreadable: break;
  }
  return YearFolderReachText(CannotBeOpened(year), folder, YearFolderReach::kUnreadable, look);
}

bool LoadedYearStillThere(LoadedYearAsks asks) {
  if (!YearLoaded()) return true;
  // Before File > Open, File > Restore and File > Delete the year is said
  // to be closed, and the way back named through the command chosen, never
  // by sending the treasurer to it; at Exit, what the next start does.
  const std::string year = CurrentFiscalYear, closed = "Fiscal year " + year + " was closed because its folder changed";
  Outcome there;
  switch (asks) {
    case LoadedYearAsks::kUse: there = HeldYearFolderStillThere(CannotBeOpened(CurrentFiscalYear)); break;
    case LoadedYearAsks::kFileOpen: there = HeldYearFolderStillThere(closed, ReopenBy::kTheListThatFollows); break;
    case LoadedYearAsks::kFileRestore: there = HeldYearFolderStillThere(closed, ReopenBy::kTheRestoreThatFollows); break;
    case LoadedYearAsks::kFileDelete: there = HeldYearFolderStillThere(closed); break;
    case LoadedYearAsks::kExit:
      there = HeldYearFolderStillThere("The program ends without the data integrity check and the backup of fiscal year " +
                                           year,
                                       ReopenBy::kNextStart);
      // What the run did, never what it did not: changes saved earlier in
      // the run went to the folder held, looked at before each.
      if (!there && YearChange::WroteThisRun(OpenYearFolderHeld().Path()))
        there = Outcome::Failed(there.Text() + ". The changes saved in this run went to the folder the year was "
                                               "opened from, looked at before each",
                                there.Error());
      break;
  }
  if (there) return true;
  // Said once, as the start says it: the year is no longer the program's,
  // which runs on without one (File > Open opens it again once its folder
  // is back, or another listed year).
  errno = 0;
  DispMessage(there.Text().c_str(), MSG_ERROR);
  CloseLoadedYearFiles();
  SetYearLoaded(false);
  SetMainTitle(0);
  return false;
}

bool OpenLoadedYearAgain() {
  if (CurrentYearNode == nullptr || !YearLoaded()) return false;
  if (const std::string why = YearFolderUnreachableText(CurrentYearNode->year, CurrentYearNode->folder);
      !why.empty()) {
    errno = 0;
    DispMessage(why.c_str(), MSG_ERROR);
    return false;
  }
  CloseLoadedYearFiles();
  SetYearLoaded(false);
  return LoadListedYear(CurrentYearNode, false);
}

bool YearAwaitsItsDisk(const char* year, const char* folder) {
  return DiskWentDuringOperation() || !YearFolderUnreachableText(year, folder).empty();
}

void CloseLoadedYearFiles() {
  CloseDataFiles();
  CloseScheduleFiles();
  CloseReserveFile();
}

bool LoadListedYear(FiscalYearNode* node, bool recordAsCurrent, YearRefusal* refused, std::string* unreachable) {
  if (refused) *refused = YearRefusal::kFolder;
  if (unreachable) unreachable->clear();
  if (!node) return false;
  if (const std::string why = YearFolderUnreachableText(node->year, node->folder); !why.empty()) {
    if (unreachable) *unreachable = why;
    else DispMessage(why.c_str(), MSG_ERROR);
    return false;
  }
  FiscalYearNode* const before = CurrentYearNode;
  char year[sizeof CurrentFiscalYear], yy[sizeof FiscalYearYY];
  std::snprintf(year, sizeof year, "%s", CurrentFiscalYear);
  std::snprintf(yy, sizeof yy, "%s", FiscalYearYY);
  CurrentYearNode = node;
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", node->year);
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", node->year + 2);
  // The tables may never have been made (the start opened none): made anew.
  const int opened = OpenDatabase(node->folder, FiscalYearYY, 1);
  if (refused) *refused = LastYearRefusal();
  if (!opened) {
    // Never a year loaded half-way.
    CloseDataFiles();
    CurrentYearNode = before;
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", year);
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", yy);
    return false;
  }
  SetYearLoaded(true);
  TellYearOpenToOthersOnce(OpenYearFolderHeld(), fileno(AcctFile), node->year);
  if (recordAsCurrent && std::strcmp(year, CurrentFiscalYear) != 0) ReadWriteConfig(1);
  SetMainTitle(0);
  return true;
}

std::string RestoreOverYearQuestion(const char* year, const char* folder, const char* set, std::string* replaces) {
  const std::string yy = std::strlen(year) >= 2 ? std::string(year + std::strlen(year) - 2) : std::string(year);
  replaces->clear();
  Look seen;
  const FolderLook look = LookAtYearFolder(year, folder, &seen);
  if (look != FolderLook::kMissing && look != FolderLook::kEmpty) {
    *replaces = RestoreReplacesText(year, YearFolder(folder, yy), OwnedFolder::OpenPicked(set));
    return "Fiscal year " + std::string(year) + " exists.\n\n" + *replaces + "\n\nDo you wish to replace FY" + yy;
  }
  return "The folder of fiscal year " + std::string(year) + ", " + folder +
         (look == FolderLook::kMissing ? ", is missing" : ", holds none of its files") + ". " + kMountFirst + ". " +
         MovedYearFolderWay() + " instead.\n\nRestoring makes the year again in that folder from the backup.\n\n"
         "Do you wish to restore FY" + yy;
}

std::string NoYearLoadedText(const char* year, const char* folder, YearRefusal refused, const std::string& why,
                             bool whyShown) {
  const std::string others = YearCount > 1 ? "; File > Open opens another listed year" : "";
  // Whole books are never offered a restore, which would put an older set
  // over them: another copy has them open, or another user owns them.
  if (refused == YearRefusal::kInUse)
    return "No fiscal year is loaded. Fiscal year " + std::string(year) + " is open in another copy of the program; "
           "once that copy closes it (or ends), File > Open opens it here" + others;
  // Its books are whole: their open asked, and the treasurer declined.
  if (refused == YearRefusal::kDeclined)
    return "No fiscal year is loaded. File > Open opens fiscal year " + std::string(year) + " again and asks" + others;
  if (refused == YearRefusal::kOtherUsers)
    return "No fiscal year is loaded. The files of fiscal year " + std::string(year) + " belong to another user; "
           "once they are handed over to you, File > Open opens it" + others;
  // What its folder's look found leads, with its way back: what follows
  // only says what else there is.
  const std::string led = why.empty() || whyShown ? std::string() : why + ".\n\n";
  Look look;
  switch (LookAtYearFolder(year, folder, &look)) {
    case FolderLook::kUnreadable:
      // Its books are there: a backup put over them could only be older.
      return led + "No fiscal year is loaded. File > Open opens fiscal year " + std::string(year) +
             " once its folder can be read again" + others;
    case FolderLook::kMissing:
      // The words of its folder's look name the renamed folder and the way.
      if (const std::string renamed = RenamedToLetters(year, folder); !renamed.empty())
        return led + "No fiscal year is loaded" +
               (why.empty() ? ". File > Restore given " + renamed + " lists fiscal year " + year + " there" : "") +
               others;
      [[fallthrough]];
    case FolderLook::kEmpty:
      if (!why.empty())
        return led + "No fiscal year is loaded. Once it is back, File > Open opens fiscal year " + year +
               "; else File > Restore brings it back from a backup" + others;
      return "No fiscal year is loaded. " + std::string(kMountFirst) + " and open fiscal year " + year +
             " with File > Open; if its folder was moved elsewhere, File > Restore given the folder where it lies now "
             "lists the year there; else File > Restore brings it back from a backup" + others;
    case FolderLook::kReadable:
    case FolderLook::kNoFolder: break;
  }
  return led + "No fiscal year is loaded. File > Restore brings fiscal year " + std::string(year) + " back from a backup" +
         others;
}
