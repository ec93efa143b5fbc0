// The words a backup and a restore end with: made or restored, into a
// folder moved or not looked at, a copy that failed.

#include <string>

#include "app/Backup.h"
#include "common/OwnedFolder.h"
#include "store/YearOperationFolder.h"

// None of these texts ends in a full stop, so a caller can close or continue the sentence. This
// one says the list of years was not changed, so it is true only if the caller left the list alone
// once it found the folder moved.
std::string RestoredMovedText(const char* year, const std::string& folder) {
  return "Fiscal year " + std::string(year) + " has been restored into the folder that was " + folder +
         " when the restore began, but that folder was moved, replaced or removed while it ran: the folder now under "
         "that name is not the one restored, and the list of fiscal years was not changed. The restored books are "
         "in the folder the restore worked on, wherever it lies now: put it back as " + folder + " to use them, or, "
         "when the list does not name fiscal year " + year + ", choose that folder in File > Restore to list the "
         "year where it lies";
}

// Claims neither that the name still leads to the restored folder nor that it was moved, since the
// look gave no answer. The words for the failed look and for its mend are set in mid-sentence.
std::string RestoredNotLookedAtText(const char* year, const std::string& folder, const FolderLead& look) {
  return "Fiscal year " + std::string(year) + " has been restored into the folder that was " + folder +
         " when the restore began, but after the restore " + YearFolderNotLookedAt(folder, look) +
         ", so whether that name still leads to the folder restored into is not known: " + LookMend(look.look) +
         ", then open the year with File > Open";
}

// For a lead that no longer proves the set is under its name: there is no branch for a folder
// still in place, and such a lead would be told as moved.
std::string BackupNotUnderItsNameText(const char* year, const std::string& folder, const FolderLead& lead) {
  const std::string made = "The backup of fiscal year " + std::string(year) + " was made in the folder that was " +
                           folder + " when it began, ";
  // Asked first, because a look that failed does not show that the folder moved.
  if (lead.CannotLook())
    return made + "but after it " + YearFolderNotLookedAt(folder, lead) +
           ", so whether that name still leads to the folder holding the set is not known: " + LookMend(lead.look) +
           ", then back the year up again";
  return made + "but that folder was moved, replaced or removed while the set went in: the folder now under that "
                "name does not hold it. The set is in the folder the backup worked on, wherever it lies now; back the "
                "year up again to make one under " + folder;
}

// `refused` opens the sentence, so it has to be a phrase naming the operation: "Restoring 2008"
// gives "Restoring 2008 was not done: ...". Both endings say "as said before", so the failure
// itself must already have been shown.
std::string RestoreCopyFailedText(const std::string& refused, const std::string& setFolder, const std::string& into,
                                  bool setUnread) {
  // Starts with its own full stop and ends without one, to fit between the two parts of either
  // ending. It holds only once the copied files are removed.
  const std::string nothing = ". Nothing was replaced: what the restore had copied is removed, and the books and the "
                              "program's files are as they were";
  if (setUnread)
    return refused + " was not done: the backup set in " + setFolder + " could not be read as it was copied, as said "
           "before (the stick or disk it lies on was taken out, or failed)" + nothing + ". Once the set reads again, "
           "choose File > Restore again";
  return refused + " was not done: its copy could not be written into " + into + ", as said before" + nothing +
         ". Once that disk takes it (room made, or the failure mended), choose File > Restore again";
}

std::string BackedUpText(const char* year, const std::string& folder) {
  return "Fiscal year " + std::string(year) + " was backed up in " + folder +
         ": the set there holds its books and the program's files as they are now, and replaces any set of it "
         "that folder held before";
}

// `listedBefore` is the list's state before the restore added the year; taken afterwards it would
// be true for a new year too, and the notice about other folders would be lost.
std::string RestoredText(const char* year, const std::string& folder, bool listedBefore) {
  std::string text = "Fiscal year " + std::string(year) + " has been restored into " + folder;
  if (!listedBefore)
    text += ". It was not in the list, and is listed there now. Books of it kept in any other folder (one on a drive "
            "that was away when the year left the list) were not touched and stay as they were: to have those "
            "listed instead, choose their folder in File > Restore";
  return text;
}
