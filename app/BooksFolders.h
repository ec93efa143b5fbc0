// The folders whose files came with the books: the program folder, every
// listed year's folder and the backup folder (the one File > Backup and
// Restore last used, a set's files brought in from there), by what they
// are (device and inode), as they stand now. Nothing in them, or reached
// through them, decides which programs run: no program there is run as a
// tool, searched for by name or on a started program's PATH, and no
// record of the tools chosen on this computer is read there.
#pragma once

#include <vector>

#include "platform/shell/ProgramToRun.h"

std::vector<shell::BooksFolder> BooksFolders();
