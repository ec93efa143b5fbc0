// Whether a restore may put a backup set's copy of the unit settings in
// place of the installation's own: only a copy that reads whole, and one
// that would change the password the installation's settings hold (take it
// away, set one where there is none, or put another in its place) only as
// the treasurer agreed (asked by the restore, naming both files, never the
// password).
#pragma once

#include <string>

#include "common/Outcome.h"

class OwnedFolder;

// What putting the copy in place would do to the password of the books.
enum class PasswordChange {
  kNone,       // the same password, or none on either side
  kTakenAway,  // the copy holds none, the installation's settings one
  kSet,        // the copy holds one, the installation's settings none
  kReplaced,   // the copy holds another password than theirs
};

// Reads the copy `copy` of the open folder `from` (named `shownAs` in the
// words: the set's file, where the copy read may be the restore's own copy
// of it) and the stored unit settings of the open program folder
// `program`, both as the start reads them, at the moment of the call.
// Done when the copy reads whole and leaves the password as it is: the
// same one, or none while the installation's settings read whole without
// one or are not there (or something the program never makes stands under
// their name: the start reads no settings there either); or when it holds
// one while the installation's own cannot be read (the start would not run
// on them: the copy mends them). Failed otherwise, saying which: the copy
// cannot be read; it holds none and the installation's own cannot be
// read, so that what it would take away cannot be told; or it changes the
// password (`change`, when given, says how, kNone for the other failures),
// the words naming both files, never a password. `changeOf` (when given)
// then holds the change itself (both passwords' hashes): an agreement to
// that change is no agreement to another made meanwhile.
Outcome UnitSettingsReplaceable(const OwnedFolder& from, const std::string& copy, const std::string& shownAs,
                                const OwnedFolder& program, PasswordChange* change = nullptr,
                                std::string* changeOf = nullptr);
