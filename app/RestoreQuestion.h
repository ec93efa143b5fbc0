// What a restore over a listed year's books tells before it replaces them:
// when the backup set was made, what the books hold now that the set
// lacks (each read as the next open of its folder holds it: a change the
// program called saved that still waits in their journal among them),
// the set's transactions dated outside the year, and the mend of the set's
// unit file a restore makes when it dates the books otherwise than their
// transactions tell (store/BooksYear.h). Asked by the restore
// dialog, and judged again by the restore itself once it holds the year's
// folder and has checked the set, at the last moment before it writes
// anything: what it would say then must be what the treasurer answered.
#pragma once

#include <string>

class OwnedFolder;
class YearFolder;

// The words for fiscal year `year` whose books lie in `books` (the folder
// as held), to be replaced by the set in `set` (as picked, checked whole).
std::string RestoreReplacesText(const char* year, const YearFolder& books, const OwnedFolder& set);
