// The programs of the Tools menu (Notepad, Calculator, Calendar), named in
// the settings file. A settings file may come with a program folder
// someone handed over, so a tool is run only when platform/shell's walk
// of its path finds it the user's or the system's, with no one else able
// to change it, and outside the program folder and the books' folders,
// whose files came with the books. The Tools menu and the Tools page of
// the preferences ask the same question here.
#pragma once

#include <string>
#include <vector>

// Why the program at `path` is not run as a tool ("it lies in the program
// folder ..., which came with the books: no program there is run", "the
// folder ... can be written by other users"); empty when it is run.
std::string ToolRefusal(const char* path);

// Starts the tool at `path` with `arguments`, without waiting for it:
// what was looked at is what runs. False, with `why`, when it is refused
// or its start failed.
bool StartTool(const char* path, const std::vector<std::string>& arguments, std::string* why);
