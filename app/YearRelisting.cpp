#include "app/YearRelisting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Outcome.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/base/OwnFile.h"
#include "store/DataFiles.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

namespace {

// Why the list's entry for `node` gives no books now (its folder not there,
// empty, a link, unreadable: the start's words, but the way to list it
// elsewhere, which is being taken), or empty when it does.
std::string ListedFolderUnreachable(const FiscalYearNode* node) {
  return node ? YearFolderUnreachableText(node->year, node->folder, false) : std::string();
}

// The unit a year's folder is of, as what lies with it says: the stored
// unit settings of the program folder it lies in, else a copy of them in
// the folder itself (a backup's). `says` names which; the unit is not
// known when neither reads.
struct FolderUnit {
  BackupSetUnit unit;
  std::string says;
};

FolderUnit UnitOfYearFolder(const HeldYearFolder& year) {
  FolderUnit found;
  std::vector<OwnedFolder::Entry> entries;
  const OwnedFolder& above = year.Above();
  if (above.IsOpen() && above.List(&entries).answer == LookAnswer::kFolder) {
    found.unit = UnitSettingsIn(above, YearFolder::NameAsListed(entries, NameIn(UnitSettingsPath(above.Path()))));
    if (found.unit.known) {
      found.says = "the program folder it lies in, " + above.Path();
      return found;
    }
  }
  entries.clear();
  if (year.Owner().List(&entries).answer == LookAnswer::kFolder) {
    const std::string copy = YearFolder::NameAsListed(entries, UnitSettingsCopyName());
    found.unit = UnitSettingsIn(year.Owner(), copy);
    if (found.unit.known) found.says = "the copy of the unit settings in it, " + year.Owner().PathOf(copy);
  }
  return found;
}

// Whose the open folder is and who may write in it, as a sentence.
std::string WhoseAndWhoWrites(const OwnedFolder& folder) {
  struct stat st {};
  if (!folder.IsOpen() || ::fstat(folder.Descriptor(), &st) != 0) return std::string();
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  const bool yours = st.st_uid == ::geteuid();
  std::string text = yours ? std::string("It is yours") : "It belongs to " + WhoseWords(st.st_uid);
  const std::string others = ": whoever can write there can change or replace the books";
  if (st.st_mode & S_IWOTH) return text + ", and anyone may write in it (mode " + mode + ")" + others;
  if (st.st_mode & S_IWGRP) return text + ", and the members of its group may write in it too (mode " + mode + ")" + others;
  if (st.st_mode & S_IWUSR) return text + (yours ? ", and only you may write in it" : ", and only that user may write in it");
  return text + ", and no one may write in it (mode " + std::string(mode) + ")";
}

// Why the treasurer cannot work on books in the open folder `folder`: a
// drive that cannot be written, or a folder not theirs to change; empty
// when names can be made and removed in it.
std::string NotWritableText(const OwnedFolder& folder) {
  const int error = folder.CannotChange();
  if (error == 0) return std::string();
  if (error == EROFS)
    return "its folder " + folder.Path() + " lies on a drive that is read-only, and the program keeps a year's books "
           "only where it can write them. Copy the folder onto a drive that can be written (or mount this one for "
           "writing), then give that folder to File > Restore";
  return "its folder " + folder.Path() + " cannot be changed by you (" + std::strerror(error) + "). " +
         WhoseAndWhoWrites(folder) + ". Have it handed over to you, or copy it into a folder of your own, then give "
         "that folder to File > Restore";
}

// The question that offers to list the year in `folder`: its year and
// months, its unit, whose it is and who may write in it, where the list
// has the year now.
std::string ListAgainQuestion(const char* year, const std::string& folder, const std::string& dates,
                              const FolderUnit& unit, const OwnedFolder& held, const FiscalYearNode* listed,
                              const std::string& listedWhy) {
  std::string text = folder + " holds the books of fiscal year " + year + " (" + dates +
                     ") as a year's own folder does, not a backup set. ";
  if (unit.unit.known)
    text += "They are the books of " + UnitNameOf(unit.unit.type, unit.unit.number) + ", this installation's unit, as " +
            unit.says + ", says. ";
  else
    text += "The folder does not say which unit it is of: neither a program folder it lies in nor a copy of the unit "
            "settings in it names one. ";
  text += WhoseAndWhoWrites(held) + ". ";
  if (listed)
    text += "Fiscal year " + std::string(year) + " is listed in " + listed->folder + ", but it cannot be opened there "
            "now (" + listedWhy + ").";
  else
    text += "Fiscal year " + std::string(year) + " is not in the list.";
  text += "\n\nDo you want it listed again where its books lie, in " + folder;
  if (listed) text += " instead of " + std::string(listed->folder);
  return text + " (nothing of them is copied or replaced)";
}

// Lists the year in its own folder, asked first (OfferToListOwnFolder).
OwnFolderOffer ListYearFolderAgain(const char* year, const std::string& folder, OfferFrom from) {
  const std::string refused = "Fiscal year " + std::string(year) + " was not listed again";
  // A folder found not to be listed, before the question: the rollover's to
  // replace, as the treasurer agreed, with nothing told; the restore's told.
  bool asked = false;
  const auto tell = [&](const std::string& why, int error = 0) {
    if (!asked && from == OfferFrom::kRollover) return OwnFolderOffer::kNone;
    Outcome::Failed(refused + ": " + why, error).Show(error ? MSG_FATAL : MSG_WARNING);
    return OwnFolderOffer::kDone;
  };
  if (Outcome waiting = SettleWaitingYearOperation(refused); !waiting) {
    if (from == OfferFrom::kRollover) return OwnFolderOffer::kNone;
    waiting.Show(MSG_WARNING);
    return OwnFolderOffer::kDone;
  }
  // The year's own folder, opened once and held from its first look to the
  // configuration's write: no other copy changes its books meanwhile.
  HeldYearFolder held = HeldYearFolder::Open(folder, year + 2);
  if (!held.IsOpen())
    return tell(held.Opened().NotThere() ? "its folder " + folder + " is not there"
                                         : LookText(folder, held.Opened()) + ". " + LookMendSentence(held.Opened()));
  if (const Outcome taken = held.Hold(); !taken)
    return tell(taken.Text(), taken.Error() == EWOULDBLOCK ? 0 : taken.Error());
  // Books the program cannot write, or another unit's, are never listed:
  // this installation's deletion, backup and restore would work on them.
  if (const std::string readOnly = NotWritableText(held.Owner()); !readOnly.empty()) return tell(readOnly);
  const FolderUnit unit = UnitOfYearFolder(held);
  const BackupSetUnit own = InstallationUnit(OwnedFolder::Open(ProgramFolder));
  if (unit.unit.known && own.known && !SameUnit(unit.unit, own))
    return tell(folder + " is a fiscal year of " + UnitNameOf(unit.unit.type, unit.unit.number) + ", as " + unit.says +
                ", says, not of " + UnitNameOf(own.type, own.number) + ", whose books these are. Another unit's year "
                "is opened with that unit's own program folder");
  // What an operation left half done there is settled first, as the year's
  // next opener would settle it.
  std::string told;
  if (const Outcome whole = FinishOrUndoHalfDoneOperation(held, &told); !whole) return tell(whole.Text());
  if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  // Its own unit file dates the books as that year.
  std::vector<OwnedFolder::Entry> entries;
  (void)held.Owner().List(&entries);
  const std::string unitFile = YearFolder::NameAsListed(entries, YearFileName(*YearFileOfPath(UnitPath), year + 2));
  bool dated = false;
  std::string dates;
  if (const Outcome ofYear = UnitFileDatesYear(held.Owner(), unitFile, year, "The folder " + folder, &dated, &dates);
      !ofYear)
    return tell(ofYear.Text());
  if (!dated) return tell("its unit file " + held.Owner().PathOf(unitFile) + " gives no fiscal year that reads");
  // Asked, as the list stands now.
  const FiscalYearNode* listed = FindYearNode(year, 0, &YearList);
  const std::string listedWhy = ListedFolderUnreachable(listed);
  if (listed && listedWhy.empty()) return tell("it is listed in " + std::string(listed->folder) + ", where its books are");
  if (AskQuestion(ListAgainQuestion(year, folder, dates, unit, held.Owner(), listed, listedWhy).c_str(), ANSWER_NO,
                  0) != ANSWER_YES)
    return OwnFolderOffer::kDeclined;
  asked = true;
  // Its records open and pass the data integrity check, as the year it is
  // listed as; the loaded year comes back after.
  const bool yearWasLoaded = YearLoaded();
  CloseLoadedYearFiles();
  bool whole = held.StillAt() && OpenDatabase(folder.c_str(), year + 2, yearWasLoaded ? 0 : 1);
  if (whole) whole = CheckDataIntegrity(0) == 1;
  CloseLoadedYearFiles();
  if (yearWasLoaded && !ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program")) return OwnFolderOffer::kDone;
  if (!whole && held.StillAt())
    return tell("its books in " + folder + " do not open or do not pass the data integrity check");
  // The folder checked is the one listed: its path still leads to it.
  if (!held.StillAt())
    return tell(folder + " was moved or replaced while its books were checked; nothing was listed. Give the folder "
                "to File > Restore again");
  // The list's entry as it stands at the write: one that gives its books
  // again (its drive back) is kept.
  listed = FindYearNode(year, 0, &YearList);
  const std::string before = listed ? listed->folder : "";
  if (listed && ListedFolderUnreachable(listed).empty())
    return tell("it is listed in " + before + ", where its books are now");
  FiscalYearNode* node = FindYearNode(year, 1, &YearList);
  if (!node || folder.size() >= sizeof node->folder) return tell("Could not add the fiscal year to the list");
  std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
  SortYearList();
  StopPoint(ConfigFileName);
  if (ReadWriteConfig(1) != 1) {
    if (before.empty()) RemoveYearNode(year);
    else std::snprintf(node->folder, sizeof node->folder, "%s", before.c_str());
    SortYearList();
    return tell("the configuration could not be written");
  }
  // Into a window without a year, the year listed opens.
  DispMessage(("Fiscal year " + std::string(year) + " is listed again, where its books lie: " + folder +
               ". Nothing of them was copied or replaced" + (yearWasLoaded ? ". Open it with File > Open" : ""))
                  .c_str(),
              MSG_INFORMATION);
  if (!yearWasLoaded) LoadListedYear(FindYearNode(year, 0, &YearList), true);
  return OwnFolderOffer::kDone;
}

}  // namespace

OwnFolderOffer OfferToListOwnFolder(const char* year, const std::string& folder, OfferFrom from) {
  if (std::strlen(year) != 4) return OwnFolderOffer::kNone;
  // A listed year only while its entry gives no books, never the loaded
  // year, never another listed year's folder.
  const FiscalYearNode* listed = FindYearNode(year, 0, &YearList);
  if (listed && (SameFolderPath(listed->folder, folder) || (listed == CurrentYearNode && YearLoaded()) ||
                 ListedFolderUnreachable(listed).empty()))
    return OwnFolderOffer::kNone;
  for (const FiscalYearNode* node = YearList; node; node = node->next)
    if (SameFolderPath(node->folder, folder)) return OwnFolderOffer::kNone;
  // The folder the treasurer gave, opened once for the looks: no set, and
  // the year's books there, or what an operation on the year stopped
  // part-way left (its books may wait in its working folder).
  const OwnedFolder picked = OwnedFolder::OpenPicked(folder);
  std::vector<OwnedFolder::Entry> entries;
  if (picked.List(&entries).answer != LookAnswer::kFolder) return OwnFolderOffer::kNone;
  if (!picked.LookAt(YearFolder::NameAsListed(entries, BackupManifestName()), LookFor::kFile).NotThere())
    return OwnFolderOffer::kNone;
  if (!picked.LookAt(YearFolder::NameAsListed(entries, YearFileName(kAccountsFile, year + 2)), LookFor::kFile).There() &&
      !HalfDoneOperationLeft(YearFolder(&picked, year + 2)))
    return OwnFolderOffer::kNone;
  return ListYearFolderAgain(year, folder, from);
}
