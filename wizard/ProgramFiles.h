// The files of the program folder the wizard keeps when it converts into
// an installation already there: the preferences ("udata4.dat"), the unit
// settings with the password ("unitset4.txt"), the mailing labels
// ("labels4.dat") and the configuration's other years ("config4.sl").
// Each is looked at (or read) as what it is before anything is decided
// from it: not there, there (a regular file with one name), or neither (a
// look or read that failed, or something the program never makes under
// that name), which keeps the file as it is and fails the step, told.
#pragma once

#include <string>

#include "common/Outcome.h"

namespace wiz {

struct OwnFile {
  enum class Found { kNone, kThere, kNeither };
  Found found = Found::kNone;
  long long size = 0;  // kThere
  std::string bytes;   // kThere, when read
  // kNeither: what stands under the name, or the failed call (with its
  // errno), naming the file.
  Outcome failure;
};

// Opens `path` (never through a link, never waiting on a FIFO) and looks
// at what it opened; nothing is read. A name that does not open as there
// while its folder lists it (or while its folder cannot be listed) is
// neither: a look that failed is never taken for a file not there.
OwnFile LookAtOwnFile(const std::string& path);
// The same, and the file read whole: one larger than `limit` bytes is
// none of the program's (kNeither).
OwnFile ReadOwnFile(const std::string& path, long long limit);

}  // namespace wiz
