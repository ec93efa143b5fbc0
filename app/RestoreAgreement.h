// Internal to the restore's files (app/RestoreData.cpp,
// app/RestoreAgreement.cpp): what the treasurer agrees to before a restore
// writes anything, and the program files it puts in place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/BackupManifest.h"
#include "app/UnitSettingsReplace.h"
#include "app/YearJournal.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/BooksYear.h"

namespace backupdata {

// A program file the restore puts in place: its copy's name in the set,
// and the program file's name in the program folder.
using ProgramCopies = std::vector<std::pair<std::string, std::string>>;

// What the treasurer agreed to before the restore writes anything: the
// set's copy of the unit settings put in place (and the change of the
// password it makes, when it makes one), and the mend of the set's unit
// file, when its books need one.
struct RestoreAgreement {
  std::string unitCopy;       // the copy's name in the set ("": the unit settings stay)
  std::string unitCopyShown;  // the copy as the words name it
  PasswordChange change = PasswordChange::kNone;
  std::string agreedChange;   // the change as the answer was given for it
  BooksYear dated;            // what the set's books say of their year
};

bool AgreedToRestore(const OperationFolders& folders, const OwnedFolder& set, const ProgramCopies& programCopies,
                     const BackupSetUnit& unit, const char* year, const char* yy, int flags,
                     const std::string& refused, const std::string* asked, RestoreAgreement* agreed);
Outcome CopyStillAgreed(Outcome copied, const OperationFolders& folders, const RestoreAgreement& agreed,
                        const std::string& refused);
std::string PasswordChangedText(PasswordChange change);

}  // namespace backupdata
