#include "app/UnitSettingsReplace.h"

#include <cstring>

#include "common/OwnedFolder.h"
#include "common/UnitSettings.h"

Outcome UnitSettingsReplaceable(const OwnedFolder& from, const std::string& copy, const std::string& shownAs,
                                const OwnedFolder& program, PasswordChange* change, std::string* changeOf) {
  if (change) *change = PasswordChange::kNone;
  if (changeOf) changeOf->clear();
  // The copy's bytes as they are now, read as the start would read them in
  // the program folder.
  UnitSettings theirs;
  std::string text, why;
  if (!ReadRegularFile(from, copy, kUnitSettingsLimit, &text, &why))
    why = "The unit settings file " + shownAs + " cannot be read: " + why;
  else
    (void)ReadUnitSettingsText(text, shownAs, &theirs, &why);
  if (!why.empty())
    return Outcome::Failed("the backup's copy of the unit settings does not read whole, and would stand in place of "
                           "this installation's: " + why);
  // The installation's settings as they stand now say which password the
  // books have. None there, or something the program never makes under
  // their name (a folder, a link, a pipe), holds no settings the start
  // would read: the books have none. A file that does not read whole, or a
  // look that cannot tell, may hold one: the start would not run on it,
  // and a copy with a password mends it, but a copy without one might take
  // a password away.
  const std::string name = NameIn(UnitSettingsPath(program.Path()));
  const std::string ours = program.PathOf(name);
  UnitSettings own;
  if (!ReadUnitSettingsIn(program, name, &own, &why)) {
    const Look there = program.LookAt(name, LookFor::kFile);
    const bool aFile = there.answer == LookAnswer::kFile || std::strcmp(there.what, "a file with a second name") == 0;
    if (there.NotThere() || (there.answer == LookAnswer::kNotItsKind && !aFile)) {
      own = UnitSettings{};
    } else {
      if (!theirs.passwordHash.empty()) return Outcome();
      return Outcome::Failed("the backup's copy of the unit settings, " + shownAs + ", holds no password, and this "
                             "installation's own cannot be read, so whether restoring it would take away a password "
                             "cannot be told: " + why);
    }
  }
  // A password is kept only as its hash, salted afresh each time it is set:
  // two hashes that differ may be the same password set twice, which the
  // words say the program cannot tell.
  if (own.passwordHash == theirs.passwordHash) return Outcome();
  const PasswordChange how = theirs.passwordHash.empty() ? PasswordChange::kTakenAway
                             : own.passwordHash.empty()  ? PasswordChange::kSet
                                                         : PasswordChange::kReplaced;
  if (change) *change = how;
  if (changeOf) *changeOf = own.passwordHash + '\n' + theirs.passwordHash;
  const std::string copyIs = "the backup's copy of the unit settings, " + shownAs + ", ";
  switch (how) {
    case PasswordChange::kTakenAway:
      return Outcome::Failed(copyIs + "holds no password, while this installation's, " + ours + ", hold one: "
                             "restoring it would take away the password of the books");
    case PasswordChange::kSet:
      return Outcome::Failed(copyIs + "holds a password, while this installation's, " + ours + ", hold none: "
                             "restoring it would give the books the password the backup holds");
    default:
      return Outcome::Failed(copyIs + "holds a password set at another time than the one this installation's, " +
                             ours + ", hold (an older password, or another installation's; the program cannot tell "
                             "one set again from another): restoring it would put the backup's password in the "
                             "place of the books' password");
  }
}
