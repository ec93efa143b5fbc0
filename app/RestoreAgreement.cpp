// What the treasurer is asked, and agrees to, before a restore writes
// anything: the set's copy of the unit settings and the password it
// changes, another unit's set, what the restore replaces, the mend of the
// set's unit file; and the copy read again against what was agreed.
#include "app/RestoreAgreement.h"

#include <cctype>

#include <algorithm>

#include <string>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/RestoreQuestion.h"
#include "app/UnitSettingsReplace.h"
#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"

using namespace backupdata;

namespace {

// The words of a restore refused for the set's copy of the unit settings
// (`why`: which it is); `change`: what it would do to the password.
std::string UnitSettingsKeptText(const std::string& refused, const Outcome& why, PasswordChange change) {
  std::string text = refused + " was not done: " + why.Text() + ". This installation's unit settings (the unit's "
                     "type and number, and its password) are kept as they are, and nothing of the backup was "
                     "restored. To restore the books alone, choose File > Restore again and leave \"Restore System "
                     "Files\" unchecked";
  if (change == PasswordChange::kTakenAway)
    text += "; to have no password, leave the new one empty in \"Set Password...\" on the General page of Options > "
            "Preferences";
  return text;
}

// The question before a restore whose copy of the unit settings would
// change the installation's password (`why` says how, naming both files,
// never a password; `change`: which change it is). No, the default,
// restores nothing and keeps the password.
std::string PasswordChangeQuestion(const Outcome& why, PasswordChange change) {
  std::string text = why.Text();
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const char* then = change == PasswordChange::kTakenAway ? "the books then open without a password"
                     : change == PasswordChange::kSet     ? "the books then open only with the backup's password"
                                                          : "the books then open only with the backup's password, "
                                                            "no longer with theirs";
  const char* asked = change == PasswordChange::kTakenAway ? "take away the password"
                      : change == PasswordChange::kSet     ? "give the books its password"
                                                           : "replace the password";
  return text + ". Yes restores it, and " + then + "; No restores nothing, and the password stays as it is. To keep "
         "the password, choose File > Restore again and leave \"Restore System Files\" unchecked, which restores "
         "the books alone.\n\nDo you want to restore it and " + asked;
}

}  // namespace

namespace backupdata {

// What the words after a restore say of the password it changed, as the
// treasurer agreed (empty: none changed).
std::string PasswordChangedText(PasswordChange change) {
  switch (change) {
    case PasswordChange::kTakenAway: return ". The password was taken away with the unit settings: the books open "
                                            "without one";
    case PasswordChange::kSet: return ". The unit settings restored with it gave the books the backup's password: "
                                      "they open only with that one";
    case PasswordChange::kReplaced: return ". The unit settings restored with it put the backup's password in the "
                                           "place of the books' password: they open only with that one";
    case PasswordChange::kNone: break;
  }
  return std::string();
}

}  // namespace backupdata

namespace {

// Whether the restore goes on over a set of another unit than this
// installation's (as its copy of the unit settings names it), or over one
// that does not say which unit it is of (no copy of the unit settings, or
// one that cannot be read): told, naming the units, and asked first.
bool AnotherUnitAgreed(const std::string& restoreFolder, const BackupSetUnit& unit, const OwnedFolder& program,
                       const char* year, int flags) {
  // This installation's unit as its own stored unit settings name it now.
  const BackupSetUnit own = InstallationUnit(program);
  if (unit.known && (!own.known || SameUnit(unit, own))) return true;
  const std::string ours = own.known ? UnitNameOf(own.type, own.number) : std::string("this installation's unit");
  std::string text;
  if (unit.known) {
    const std::string theirs = UnitNameOf(unit.type, unit.number);
    text = "The backup in folder " + restoreFolder + " is of " + theirs + ", not of " + ours +
           ", whose books these are. Restoring it replaces fiscal year " + year + "'s books with " + theirs + "'s";
    if (flags & BACKUP_PROGRAM_FILES)
      text += ", and, with the system files, the unit settings (the unit's type and number, and its password) with " +
              theirs + "'s";
  } else {
    text = "The backup in folder " + restoreFolder + " does not say which unit it is of: it holds no copy of the "
           "unit settings that can be read. Restoring it replaces fiscal year " + std::string(year) + "'s books of " +
           ours + " with the books it holds, whichever unit's those are";
    if (flags & BACKUP_PROGRAM_FILES)
      text += ", and, with the system files, the unit settings (the unit's type and number, and its password) with "
              "its copy of them";
  }
  text += ".\n\nDo you want to restore it";
  return AskQuestion(text.c_str(), ANSWER_NO, 0) == ANSWER_YES;
}

// The mend of the set's unit file its books need (BooksVerdict::kMend),
// asked unless the question the treasurer answered before the restore
// (`asked`, which names it: RestoreReplacesText) said it.
bool MendAgreed(const RestoreAgreement& agreed, const std::string& restoreFolder, const char* year,
                const std::string* asked) {
  if (agreed.dated.verdict != BooksVerdict::kMend || (asked && !asked->empty())) return true;
  const std::string where = "The backup in folder " + restoreFolder;
  const std::string text = BooksYearText(agreed.dated, where, year) + ". Yes restores it, and the restore " +
                           UnitFileMendWords(agreed.dated, year) + "; No restores nothing.\n\nDo you want fiscal "
                           "year " + year + " restored from it, its unit file mended to date the books " +
                           agreed.dated.mendMonths;
  return AskQuestion(text.c_str(), ANSWER_NO, 0) == ANSWER_YES;
}

}  // namespace

namespace backupdata {

// Everything the treasurer is asked before the restore writes anything,
// each over the set as checked (`dated`: what its books say of their year)
// and the year's folder as held: the set's copy of the unit settings
// replaces the installation's only when it reads whole, and never changes
// its password unasked; another unit's set replaces nothing unasked; what
// it replaces and loses, read again, must be what the dialog's question
// said (`asked`), else it is asked again; the mend of the set's unit file
// it makes is asked when that question did not name it. False when one
// was answered No, or a refusal was told.
bool AgreedToRestore(const OperationFolders& folders, const OwnedFolder& set, const ProgramCopies& programCopies,
                     const BackupSetUnit& unit, const char* year, const char* yy, int flags,
                     const std::string& refused, const std::string* asked, RestoreAgreement* agreed) {
  const std::string unitFile = UnitSettingsPath(ProgramFolder);
  const auto unitCopy = std::find_if(programCopies.begin(), programCopies.end(),
                                     [&](const auto& copy) { return copy.second == unitFile; });
  if (unitCopy != programCopies.end()) {
    agreed->unitCopy = unitCopy->first;
    agreed->unitCopyShown = set.PathOf(unitCopy->first);
    // A copy that would change the password (a set of the unit's own made
    // before the password was set or changed, say, or another
    // installation's of the unit) is the program's own, and restores as
    // asked: the Yes holds for that change alone.
    if (const Outcome whole = UnitSettingsReplaceable(set, agreed->unitCopy, agreed->unitCopyShown, folders.program,
                                                      &agreed->change, &agreed->agreedChange);
        !whole) {
      if (agreed->change == PasswordChange::kNone) {
        DispMessage(UnitSettingsKeptText(refused, whole, agreed->change).c_str(), MSG_WARNING);
        return false;
      }
      if (AskQuestion(PasswordChangeQuestion(whole, agreed->change).c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
    }
  }
  if (!AnotherUnitAgreed(set.Path(), unit, folders.program, year, flags)) return false;
  // What the treasurer was told it replaces and loses, read again from the
  // books as the folder held has them now and from the set as checked:
  // a change saved since, or another set put in the folder picked, is
  // asked about.
  if (asked && !asked->empty() && (flags & BACKUP_RECORD_FILES)) {
    const std::string now = RestoreReplacesText(year, folders.year.Year(), set);
    if (now != *asked) {
      const std::string question = "What the restore replaces changed since you answered: " + now +
                                   "\n\nDo you wish to replace FY" + std::string(yy);
      if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
    }
  }
  return MendAgreed(*agreed, set.Path(), year, asked);
}

// The copy as checked: the set's copy of the unit settings put beside the
// installation's is read again, and so are the installation's settings,
// as they are now; the commit puts in place only what the treasurer
// agreed to.
Outcome CopyStillAgreed(Outcome copied, const OperationFolders& folders, const RestoreAgreement& agreed,
                        const std::string& refused) {
  if (!copied || agreed.unitCopy.empty()) return copied;
  PasswordChange now = PasswordChange::kNone;
  std::string changeNow;
  const std::string placed = NameIn(UnitSettingsPath(ProgramFolder)) + ".part~";
  if (const Outcome whole =
          UnitSettingsReplaceable(folders.program, placed, agreed.unitCopyShown, folders.program, &now, &changeNow);
      !whole && !(now != PasswordChange::kNone && now == agreed.change && changeNow == agreed.agreedChange))
    return Outcome::Failed(UnitSettingsKeptText(refused, whole, now));
  return copied;
}

}  // namespace backupdata
