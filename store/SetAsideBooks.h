// A year's books set aside while the conversion wizard converts the year
// over them, and what a later start does with books a stopped conversion
// left set aside.
//
// Converting over a year the treasurer keeps replaces its record files.
// Until the converted year is written whole, the treasurer's record files
// and what speaks for them (the journals, and the integrity mark unless
// another year's books share the folder) keep their names followed by
// ".kept"; a failed conversion puts them back, a finished one drops them.
// The wizard's run mark ("movrane<V><yy>.run") lies in the folder from
// before the books are set aside until the configuration lists the year:
// set-aside books found beside it belong to a conversion that never ended,
// and are put back; found without it, the conversion ended and only their
// removal was left.
//
// The set-aside, the put-back and the drop are internal to the year
// operations' owner (store/YearOperation.h): called only from there and
// from store/YearLeftovers.cpp, under the year's journal. Everyone else
// (the wizard) sets books aside and puts them back through that owner.
#pragma once

#include <string>

#include "common/Outcome.h"
#include "store/YearFolder.h"

inline constexpr const char* kSetAsideSuffix = ".kept";

// The wizard's run mark of year `yy`: "movrane<V><yy>.run".
std::string ConversionMarkName(const std::string& yy);

// Whether anything of the year lies set aside in its folder, from one
// listing of it: kFile, something does; kNotThere, nothing (or no folder);
// else the listing's answer: not known.
Look HoldsSetAsideBooks(const YearFolder& year);
// Internal to the owner: sets the year's record files and books' state
// aside ("<name>.kept", a rename that never replaces and needs no look
// first), then flushes the folder. Failed (naming the file or folder,
// errno of the failed call), touching nothing, when the folder cannot be
// listed or already holds something under a set-aside name; failed when a
// rename or the flush failed: what was set aside then is put back by
// PutBackSetAsideBooks.
Outcome SetAsideBooks(const YearFolder& year);
// Internal to the owner: puts everything set aside back in place, over what the conversion wrote
// under its name (each a rename, which needs no look: one that finds
// nothing set aside under a name has nothing to put back), then flushes
// the folder, and lists it again: a name still set aside fails it. (Only a
// record file the books never had is left as the conversion wrote it:
// nothing tells a set-aside cut short from one that found no such file.)
// What the program never sets aside (a folder, a link) under a set-aside
// name is left in place and named. Failed (naming the file) when a step
// failed or the folder could not be listed: what is still set aside stays
// so.
Outcome PutBackSetAsideBooks(const YearFolder& year);
// Internal to the owner: removes what was set aside, then flushes the
// folder, lists it again (a name still set aside fails it), and forgets
// the integrity mark this run keeps in memory for the replaced books.
Outcome DropSetAsideBooks(const YearFolder& year);

enum class SetAsideRecovery { kNone, kPutBack, kDropped };
// At a start: puts back books a conversion stopped part-way left set aside
// (and removes its run mark), or drops those a finished one left; which,
// from one listing of the folder (the set-aside names, the run mark).
// Failed, touching nothing, when that listing failed. `dropped`, when
// given, gets the names dropped, for the words that tell it.
Outcome RecoverSetAsideBooks(const YearFolder& year, SetAsideRecovery* what, std::string* dropped = nullptr);
