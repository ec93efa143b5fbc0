// The program's folder for scratch files (report lines, the import's log,
// dumps, the trace): "temp" of the program folder. A program folder handed
// over may hold a "temp" of its own (another user's folder, a link, names
// placed in it that lead elsewhere): the folder is used only while it is
// a folder of the user's that no one else can open, and every file made
// in it is made new, never opened by a name someone else could have put
// there.
#pragma once

#include <cstdio>
#include <string>

#include "platform/base/types.h"

// Its path: set by TakeTempFolder (tests set it themselves); empty until
// then.
extern char TempFolder[MAX_PATH];

// Takes "<programFolder>/temp" as the temp folder: made (private) when
// missing, made private when it is the user's own and open to others.
// Empty when it can be used; else the words saying why not (a symbolic
// link, no folder, another user's) and what to do; each file asked of it
// is then refused. TempFolder gets its path either way.
std::string TakeTempFolder(const std::string& programFolder);

// Makes the file `name` new (O_EXCL, private, for reading and writing) in
// `folder`, which is opened through its owner, no link on any part of its
// path, and used only when
// it is the user's own and no one else may write in it. A file an earlier run
// left under the name (a regular file of the user's with one name) is
// emptied and used; anything else there (a link, a pipe, a device, another user's
// file, a second name of another file) is left in place and refuses the
// name. The descriptor, or -1 with `why` saying why (words to follow the
// file's path) and errno the failed call's (0 for a refusal).
int MakeNewFileIn(const std::string& folder, const std::string& name, std::string* why);
// The same in the temp folder; `path` gets the file's full path.
int MakeTempFile(const std::string& name, std::string* path, std::string* why);
// Removes the file `name` of the temp folder that its caller made and is
// done with (a listing shown, a report's lines), through the folder's
// owner: the name as the name it is, never a folder, nothing else looked
// at. False (errno set) when it failed; a name not there counts as
// removed.
bool RemoveTempFile(const std::string& name);
// The same for a full path, as a stream ("w+b").
std::FILE* MakeNewStream(const std::string& path, std::string* why);
