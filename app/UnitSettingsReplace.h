// Whether a restore may put a backup set's copy of the unit settings in
// place of the installation's own: only a copy that reads whole, and one
// that would take away the password the installation's settings hold only
// as the treasurer agreed (asked by the restore, naming both files).
#pragma once

#include <string>

#include "common/Outcome.h"

class OwnedFolder;

// Reads the copy `copy` of the open folder `from` (named `shownAs` in the
// words: the set's file, where the copy read may be the restore's own copy
// of it) and the stored unit settings of the open program folder
// `program`, both as the start reads them, at the moment of the call.
// Done when the copy reads whole and holds a password, or holds none while
// the installation's settings read whole without one, or are not there (or
// something the program never makes stands under their name: the start
// reads no settings there either). Failed otherwise,
// saying which: the copy cannot be read; it holds no password while the
// installation's settings hold one; or it holds none and the
// installation's own cannot be read, so that what it would take away
// cannot be told. `dropsPassword` (when given) is set for the second, and
// `takenAway` (when given) then holds the password (its hash) the copy
// would take away: an agreement to take that one away is no agreement to
// take away another set meanwhile.
Outcome UnitSettingsReplaceable(const OwnedFolder& from, const std::string& copy, const std::string& shownAs,
                                const OwnedFolder& program, bool* dropsPassword = nullptr,
                                std::string* takenAway = nullptr);
