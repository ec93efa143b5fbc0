#pragma once

#include <string>

#include "common/OwnedFolder.h"

// Makes ready the folder the treasurer chose for an export or a transfer
// and opens it into `made`, for every later look and write to go through:
// a folder there (links followed, as the treasurer sees it) is used, and
// one not there is made with its parents, each in the one above it. False,
// with `error` naming the folder and why, when it cannot be: `what` names
// it in the words ("export" gives "Could not make the export folder"). A
// look that did not answer (a disk that fails, a folder above that cannot
// be searched) is told as that, never taken for a folder not there.
bool MakeChosenFolder(const std::string& folder, const char* what, std::string& error, OwnedFolder* made);
