// Opening another fiscal year in place of the loaded one, and deleting a
// year that is not loaded.
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/StopPoint.h"
#include "platform/window/Window.h"
#include "store/DataFiles.h"
#include "store/KeyTable.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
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
  const std::string oldFolder = CurrentYearNode->folder;
  const std::string folder = node->folder;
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
      DispMessage("Original year is now loaded", MSG_INFORMATION);
      result = 0;
    } else {
      DispMessage("No database loaded... shutting application down", MSG_ERROR);
      ::PostQuitMessage(1);
      result = -1;
    }
  }
  ShowWaitCursor(0);
  SetMainTitle(0);
  return result;
}

namespace {

// Whether the ".bu" copies in `folder` belong to `node`'s year: the backup's
// manifest says whose set they are; without one, they are this year's only
// when no other year shares the folder or left its account file there.
bool BackupCopiesAreOfYear(const std::string& folder, const FiscalYearNode* node) {
  BackupManifest manifest;
  const std::string path = ResolvePathCase(BackupManifestPath(folder));
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    // A manifest that is no regular file (a FIFO would never end the read)
    // vouches for nothing: the copies stay.
    std::string text;
    return ReadBackupManifestText(path, &text) && ParseBackupManifest(text, &manifest) && manifest.year == node->year;
  }
  for (FiscalYearNode* n = YearList; n; n = n->next)
    if (n != node && std::strcmp(n->folder, node->folder) == 0) return false;
  return !YearFolder(folder, node->year + 2).SharedWithAnotherYear();
}

}  // namespace

int DeleteFiscalYear(FiscalYearNode* node) {
  if (!node || node == CurrentYearNode || std::strcmp(node->year, CurrentFiscalYear) == 0) return 0;
  const std::string refused = "The deletion of fiscal year " + std::string(node->year);
  // Another stopped operation waiting in the program folder's journal is
  // settled first, before this deletion holds anything.
  if (!WaitsForThisYear(node->year, node->folder))
    if (Outcome waiting = SettleWaitingYearOperation(refused); !waiting) {
      waiting.Show(MSG_WARNING);
      return 0;
    }
  // The year's folder is this program's from the decision to the last
  // removal: another copy that opened the year in between would have its
  // books removed under it.
  YearFolderHold hold;
  if (!hold.Take(node->folder)) {
    DispMessage(YearFolderRefusalText(refused, node->folder).c_str(), MSG_WARNING);
    return 0;
  }
  // A stopped operation on this very year waiting in the program folder's
  // journal never refuses its deletion, which takes that journal's place.
  if (Outcome waiting = TakeOverWaitingYearOperation(node->year, node->folder, refused); !waiting) {
    waiting.Show(MSG_WARNING);
    return 0;
  }
  // An operation another run (of any program folder) left half-done in the
  // year is finished or undone before the year's files are looked at; one
  // that cannot be (a file it names lost) never refuses the deletion, which
  // removes the year whole, what that operation left with it.
  std::string told;
  if (FinishOrUndoHalfDoneOperation(node->folder, node->year + 2, &told) && !told.empty())
    DispMessage(told.c_str(), MSG_INFORMATION);
  ShowWaitCursor(1);
  const std::string folder = node->folder;
  const std::string yy = node->year + 2;
  std::vector<std::string> names = YearFileNames(yy);
  // Backup copies of the program files that a backup of this year may have
  // left here; those of another year's backup kept in the folder stay.
  if (BackupCopiesAreOfYear(folder, node)) {
    const std::vector<std::string> copies = BackupCopyNames();
    names.insert(names.end(), copies.begin(), copies.end());
  }
  // The year leaves the list and the configuration first, and its files go
  // after: a stop in between leaves files of a year no longer listed, which
  // the journal has the next start remove, never a listed year that will
  // not open. Before either, the year's journal of the deletion lies
  // beside the books ("Build": nothing goes yet; whoever opens the year
  // before the configuration is written undoes it), naming the files that
  // go; the program folder's journal says so ("Move") and names none of
  // them. A start that then finds no journal of it beside the books knows
  // that whoever opened the year first acted on it there: what lies there
  // now is not the deletion's.
  YearJournal journal;
  journal.operation = "Delete";
  journal.state = "Move";
  journal.year = node->year;
  journal.folder = folder;
  if (Outcome written = WriteYearJournal(ProgramFolder, journal); !written) {
    ShowWaitCursor(0);
    written.As("Could not write the deletion's journal in the program folder").Show(MSG_FATAL);
    return 0;
  }
  if (Outcome begun = BeginYearPart(journal, YearOperationState::kBuild, names); !begun) {
    RemoveYearJournal(ProgramFolder);
    ShowWaitCursor(0);
    begun.As("Could not write the deletion's journal beside the books: the fiscal year remains in the list (" +
             begun.TextWithReason() + ")")
        .Show(MSG_ERROR);
    return 0;
  }
  char year[5];
  std::snprintf(year, sizeof year, "%s", node->year);
  RemoveYearNode(year);
  SortYearList();
  StopPoint(ConfigFileName);
  if (ReadWriteConfig(1) != 1) {
    // The configuration on the disk still lists the year: it stays.
    FiscalYearNode* back = FindYearNode(year, 1, &YearList);
    if (back) std::snprintf(back->folder, sizeof back->folder, "%s", folder.c_str());
    SortYearList();
    // Nothing of the year went: its journal of the deletion goes (were the
    // removal to fail, the year's next open would).
    RemoveYearOperation(folder, yy);
    RemoveYearJournal(ProgramFolder);
    ShowWaitCursor(0);
    DispMessage("Could not write the configuration file: the fiscal year remains in the list", MSG_ERROR);
    return 0;
  }
  const Outcome removed = FinishYearDeletion(journal);
  ShowWaitCursor(0);
  if (!removed) {
    // Each file named as the removal left it, a backup copy (".bu") too.
    const std::string text = "FY" + yy + " is no longer in the list, but these of its files could not be removed:\n" +
                             removed.Text() + "\n\nTheir removal is tried again at the next start";
    DispMessage(text.c_str(), MSG_ERROR);
    return 1;
  }
  RemoveYearJournal(ProgramFolder);
  return 1;
}

void RunFiscalYearCommand(int mode, CWnd* parent) {
  // Without a year loaded, File/Open offers every listed year.
  if (YearCount < (mode == 0 && !YearLoaded() ? 1 : 2)) {
    DispMessage("The current year is the only one available", MSG_WARNING);
    return;
  }
  CFiscalYearDlg dlg(parent);
  dlg.m_nMode = mode;
  dlg.m_pNode = CurrentYearNode;
  if (dlg.DoModal() != IDOK) return;
  if (mode == 0) SwitchFiscalYear(dlg.m_pNode);
  else DeleteFiscalYear(dlg.m_pNode);
}
