#include "app/YearLoad.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/FolderTrust.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "store/KeyTable.h"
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

// The words for a folder that cannot be read: the folder that blocks (a
// folder above it that cannot be searched) named, and what mends it.
std::string UnreadableText(const char* folder, const Look& look) {
  if (!look.where.empty() && look.where != folder) return LookText(folder, look) + "; " + LookMend(look);
  return YearFolderUnreadableText(folder, look.error);
}

const char* const kMountFirst = "If the year lies on a disk that is not mounted, mount it first";

}  // namespace

std::string YearFolderUnreachableText(const char* year, const char* folder) {
  const std::string head = "Fiscal year " + std::string(year) + " cannot be opened: its folder " + folder;
  Look look;
  switch (LookAtYearFolder(year, folder, &look)) {
    case FolderLook::kReadable: return std::string();
    case FolderLook::kMissing: return head + " is not there. It may have been removed. " + kMountFirst;
    case FolderLook::kNoFolder:
      // A link in its place, or in its path: nothing of it is read or
      // written through it (it may lead to another installation's year).
      return "Fiscal year " + std::string(year) + " cannot be opened: its folder " + LookText(folder, look) +
             ". Nothing of it was read or written. " + LookMendSentence(look);
    case FolderLook::kEmpty: return head + " holds none of its files. " + kMountFirst;
    case FolderLook::kUnreadable: break;
  }
  return "Fiscal year " + std::string(year) + " cannot be opened. " + UnreadableText(folder, look);
}

bool LoadListedYear(FiscalYearNode* node, bool recordAsCurrent) {
  if (!node) return false;
  if (const std::string why = YearFolderUnreachableText(node->year, node->folder); !why.empty()) {
    DispMessage(why.c_str(), MSG_ERROR);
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
  if (!OpenDatabase(node->folder, FiscalYearYY, 1)) {
    // Never a year loaded half-way.
    CloseDataFiles();
    CurrentYearNode = before;
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", year);
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", yy);
    return false;
  }
  SetYearLoaded(true);
  TellFolderOpenToOthersOnce(node->folder, "The folder of fiscal year " + std::string(node->year));
  if (recordAsCurrent && std::strcmp(year, CurrentFiscalYear) != 0) ReadWriteConfig(1);
  SetMainTitle(0);
  return true;
}

std::string RestoreOverYearQuestion(const char* year, const char* folder) {
  const std::string yy = std::strlen(year) >= 2 ? std::string(year + std::strlen(year) - 2) : std::string(year);
  Look seen;
  const FolderLook look = LookAtYearFolder(year, folder, &seen);
  if (look != FolderLook::kMissing && look != FolderLook::kEmpty)
    return "Fiscal year " + std::string(year) + " exists.\n\nRestoring replaces its files with the backup.\n\nDo you "
           "wish to replace FY" + yy;
  return "The folder of fiscal year " + std::string(year) + ", " + folder +
         (look == FolderLook::kMissing ? ", is missing" : ", holds none of its files") + ". " + kMountFirst +
         ".\n\nRestoring makes the year again in that folder from the backup.\n\nDo you wish to restore FY" + yy;
}

std::string NoYearLoadedText(const char* year, const char* folder) {
  const std::string others = "; File > Open opens another listed year";
  Look look;
  switch (LookAtYearFolder(year, folder, &look)) {
    case FolderLook::kUnreadable:
      // Its books are there: a backup put over them could only be older.
      return "No fiscal year is loaded. File > Open opens fiscal year " + std::string(year) +
             " once its folder can be read again" + others;
    case FolderLook::kMissing:
    case FolderLook::kEmpty:
      return "No fiscal year is loaded. " + std::string(kMountFirst) + " and open fiscal year " + year +
             " with File > Open; else File > Restore brings it back from a backup" + others;
    case FolderLook::kReadable:
    case FolderLook::kNoFolder: break;
  }
  return "No fiscal year is loaded. File > Restore brings fiscal year " + std::string(year) + " back from a backup" +
         others;
}
