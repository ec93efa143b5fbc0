// Folders of test data kept as one tar archive (POSIX ustar), as the tree
// of files some other program wrote would otherwise lie in the checkout
// under names of its own; unpacked byte for byte where a test wants them.
#pragma once

#include <string>

namespace tar_archive {

// Unpacks the archive `archive` into the folder `into` (which must be
// there): its folders, and its plain files with their bytes and modes.
// False, with why in `*why`, for an archive cut short, a member of another
// kind (a link, a device) or a name that would reach outside `into`.
bool Unpack(const std::string& archive, const std::string& into, std::string* why);

}  // namespace tar_archive
