// The folders whose files came with the books: the program folder and
// every listed year's folder, by what they are (device and inode), as they
// stand now. Nothing in them, or reached through them, decides which
// programs run: no program there is run as a tool, and no record of the
// tools chosen on this computer is read there.
#pragma once

#include <vector>

#include "platform/shell/ProgramToRun.h"

std::vector<shell::BooksFolder> BooksFolders();
