#include "app/UnitSettingsReplace.h"

#include <cstring>

#include "common/OwnedFolder.h"
#include "common/UnitSettings.h"

Outcome UnitSettingsReplaceable(const OwnedFolder& from, const std::string& copy, const std::string& shownAs,
                                const OwnedFolder& program, bool* dropsPassword, std::string* takenAway) {
  if (dropsPassword) *dropsPassword = false;
  if (takenAway) takenAway->clear();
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
  if (!theirs.passwordHash.empty()) return Outcome();
  // A copy without a password takes away one the installation holds: the
  // installation's settings as they stand now say whether they hold one.
  // None there, or something the program never makes under their name (a
  // folder, a link, a pipe), holds no settings the start would read: there
  // is nothing of them to keep. A file that does not read whole, or a look
  // that cannot tell, may hold a password.
  const std::string name = NameIn(UnitSettingsPath(program.Path()));
  UnitSettings ours;
  if (!ReadUnitSettingsIn(program, name, &ours, &why)) {
    const Look there = program.LookAt(name, LookFor::kFile);
    const bool aFile = there.answer == LookAnswer::kFile || std::strcmp(there.what, "a file with a second name") == 0;
    if (there.NotThere() || (there.answer == LookAnswer::kNotItsKind && !aFile)) return Outcome();
    return Outcome::Failed("the backup's copy of the unit settings, " + shownAs + ", holds no password, and this "
                           "installation's own cannot be read, so whether restoring it would take away a password "
                           "cannot be told: " + why);
  }
  if (ours.passwordHash.empty()) return Outcome();
  if (dropsPassword) *dropsPassword = true;
  if (takenAway) *takenAway = ours.passwordHash;
  return Outcome::Failed("the backup's copy of the unit settings, " + shownAs + ", holds no password, while this "
                         "installation's, " + program.PathOf(name) + ", hold one: restoring it would take away the "
                         "password of the books");
}
