// The looks the wizard makes at the folder of a year it converts into, all
// through the folder's owner (common/OwnedFolder.h): the folder itself and
// what it holds of the year's books. Each answers not there, there, cannot
// be looked at, or not its kind; only the first two are acted on.
#pragma once

#include <string>

#include "common/OwnedFolder.h"

namespace wiz {

// What the folder holds of the year's books.
struct BooksLook {
  enum class Found {
    kNone,     // no record file of the year with anything in it
    kBooks,    // `path` is one
    kNeither,  // `path` could not be looked at, or is what the program
               // never makes under such a name (`look` says which): what
               // the folder holds cannot be told
  };
  Found found = Found::kNone;
  std::string path;
  Look look;
};
// The year's record files in the open folder `year`: every ".dat" file
// whose name holds `mark` ("<V><yy>"), from one listing, each then looked
// at by its name (never through a link). A folder not there holds none;
// one that cannot be opened or listed answers kNeither for the folder.
BooksLook LookForBooks(const OwnedFolder& year, const std::string& mark);

}  // namespace wiz
