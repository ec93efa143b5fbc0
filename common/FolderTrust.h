// A folder the books or the program's files live in that another user owns
// or others may write in (a configuration naming a shared folder, an
// archive unpacked with its modes): whoever can write there can change or
// replace the books, or put links there that lead the program's writes
// elsewhere. The program still works there, but says so.
#pragma once

#include <string>

#include "common/OwnedFolder.h"

// Empty when `folder` is the user's own and no one else may write in it
// (or it cannot be looked at: the caller's own open says why); else the
// words telling it, for `what` ("The program folder", "The folder of
// fiscal year 2026").
std::string FolderOpenToOthersWords(const std::string& folder, const std::string& what);
// The same for a folder held open: the folder it is, looked at through its
// descriptor.
std::string FolderOpenToOthersWords(const OwnedFolder& folder, const std::string& what);
// Shows those words as a warning, once a run for each folder.
void TellFolderOpenToOthersOnce(const std::string& folder, const std::string& what);
// The same for a folder held open (the open year's, as its lock holds it).
void TellFolderOpenToOthersOnce(const OwnedFolder& folder, const std::string& what);
