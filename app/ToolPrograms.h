// The programs of the Tools menu (Notepad, Calculator, Calendar), named in
// the settings file. A settings file may come with a program folder
// someone handed over or a backup set restored, so a tool is run only:
// - when platform/shell's look at its path finds it the user's or the
//   system's, with no one else able to change it or what runs it (a
//   script's interpreter), outside the program folder and the books'
//   folders, whose files came with the books;
// - for Notepad, which is handed the notes file of the program folder,
//   when it is no program that runs the files it is given (a shell,
//   python3, ...): that file may have come with the books too;
// - once the treasurer confirmed the program on this computer, asked once
//   naming it, or chose it on the Tools page of the preferences
//   (app/ConfirmedTools.h).
// The Tools menu and the Tools page of the preferences ask the same looks
// here.
#pragma once

#include <string>
#include <vector>

enum class Tool { kNotepad, kCalculator, kCalendar };

// Why the program at `path` is not run as `tool` ("it lies in the program
// folder ..., which came with the books: no program there is run", "the
// folder ... can be written by other users"); empty when it may be run.
std::string ToolRefusal(Tool tool, const char* path);

// Starts `tool`, the program at `path`, with `arguments`, without waiting
// for it: what was looked at is what runs. A program not confirmed on this
// computer is asked about first, naming it. False, with `why`, when it is
// refused (errno 0) or its start failed (errno the start's); false with
// `why` empty when the treasurer did not confirm it.
bool StartTool(Tool tool, const char* path, const std::vector<std::string>& arguments, std::string* why);

// The program at `path` chosen as a tool by the treasurer here (on the
// Tools page): kept as confirmed, what could not be kept told.
void KeepToolChosenHere(const char* path);
