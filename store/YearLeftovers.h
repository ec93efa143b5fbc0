// What stopped year operations left in a year's folder that an operation
// replacing the year whole (a restore) or removing it (a deletion) takes
// away with it, under the year's lock: the working folders of the year's
// operations, of any program folder (a rollover's holds the year's files it
// replaced, which its undo would put back over the new books), books a
// conversion set aside (put back over the new books at the next open), and
// an earlier version's mark. Holding the year's folder, no operation runs
// in it: every working folder there is a leftover. One that holds another
// year's files (a folder two years share) is that year's and stays.
#pragma once

#include <string>

#include "common/Outcome.h"

class OwnedFolder;
class YearFolder;

// Removes the above from the year's folder (its owner), all but the
// working folder named `keep` (the operation's own; empty: none), and
// flushes the folder. Each step may be run again after a stop. Failed
// (naming what) when a removal, a look or the flush failed: nothing is
// removed on a look that could not tell.
Outcome DropYearLeftovers(const YearFolder& year, const std::string& keep);

// Whether a year's journal in the open folder `folder`, of any year, names
// the working folder `name` (or one there cannot be read, or the folder
// cannot be listed, and so may): it is that journal's, which the start's
// tidy leaves alone too.
bool WorkFolderNamedByAJournal(const OwnedFolder& folder, const std::string& name);
