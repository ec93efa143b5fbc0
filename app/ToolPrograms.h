// The programs of the Tools menu (Notepad, Calculator, Calendar), named in
// the settings file. A settings file may come with a program folder
// someone handed over or a backup set restored, so a tool is started only:
// - when the treasurer chose that program on this computer, typed or
//   browsed to on the Tools page of the preferences (app/ConfirmedTools.h).
//   A program the settings name and the treasurer never chose here is not
//   started and not asked about: a question about a path reads the same
//   whoever set it, and a name that reads like an editor may run the
//   notes file. The box says it was not chosen here and where to choose it.
//   The program's own defaults count the same: a default is the maker's
//   pick, not the treasurer's, and it names a program of another system
//   ("c:\windows\calc.exe"), which is no full path here in any case;
// - when platform/shell's look at its path finds it the user's or the
//   system's, with no one else able to change it or what runs it (a
//   script's interpreter), outside the program folder and the books'
//   folders, whose files came with the books;
// - when it is no program that runs what it is given (a shell, python3,
//   pydoc3, make, ...; by its name, a second guard only): Notepad is handed
//   the notes file of the program folder, which may have come with the
//   books, and a program of that kind given nothing runs what its folder
//   or its input holds instead;
// - for Notepad, when it is an editor of text as this computer's desktop
//   knows one, judged by the file that runs (platform/shell/TextEditors.h):
//   a program of another kind may act on the notes file rather than show
//   it, and no list of those is complete. It starts by the name the
//   desktop's entry starts it by.
// Every tool starts in the user's home folder, never in the program folder
// or a books' folder, where a handed Makefile or build.ninja may lie.
// The Tools menu and the Tools page of the preferences ask the same looks
// here and show a refusal in the same words, as the warning it is.
#pragma once

#include <string>
#include <vector>

enum class Tool { kNotepad, kCalculator, kCalendar };

// The tool's name in words ("Notepad").
const char* ToolName(Tool tool);

// Why the program at `path` is not run as `tool` ("it lies in the program
// folder ..., which came with the books: no program there is run", "the
// folder ... can be written by other users"); empty when it may be run.
std::string ToolRefusal(Tool tool, const char* path);
// The words of such a refusal, as the Tools page and the Tools menu show
// them: "Calendar: <path> is not run as a tool: <why>".
std::string ToolRefusalText(Tool tool, const char* path, const std::string& why);

// A tool's program made ready to start: looked at (what runs is the file
// looked at), and found chosen on this computer, at once before its start.
class ToolToStart {
 public:
  ToolToStart(Tool tool, const char* path);
  ToolToStart(const ToolToStart&) = delete;
  ToolToStart& operator=(const ToolToStart&) = delete;
  ~ToolToStart();

  // Empty when it may start; else the words of the one box that tells why
  // not (a warning): refused, or not chosen on this computer.
  const std::string& NotStarted() const { return notStarted_; }
  // Starts it with `arguments` in the user's home folder, without waiting
  // for it: 0, or the errno of the step that failed (the look at a program
  // not there included; EPERM when it may not start).
  int Start(const std::vector<std::string>& arguments);

 private:
  std::string path_;
  // The name it is started by: for Notepad, the one the desktop's entry
  // starts the editor by; else its path.
  std::string startAs_;
  std::string notStarted_;
  int startError_ = 0;
  int fd_ = -1;
};

// The most the notes file is taken to hold, when it is copied (by a backup,
// or into a private copy of its own).
inline constexpr long long kNotesFileMostBytes = 16LL << 20;

// The notes file made ready to be handed to Notepad by its path, which
// Notepad opens a moment after its start. So that what it opens is what
// was looked at here, and no one else reads or writes the notes:
// - the program folder and every folder above it are the user's or the
//   system's and no one else may write in them (a sticky folder above
//   passes): in a folder others may write, another user could put a file
//   of their own in the notes file's place between this look and
//   Notepad's open, to be read as the notes or run as the user. Else
//   Notepad is not started, and the box says why and how to mend it;
// - the notes are the program's own text, never a program: a program
//   that starts the file it is given starts it through the system, which
//   runs no file that lacks an execute mark. So the file is handed only
//   when it carries none, is the user's own or the system's (no one else
//   could mark it later), a regular file with one name, not reached
//   through a link: the rule of every file handed by its path, the user
//   manual's too (platform/shell/HandedFile.h);
// - a notes file others could open (0666, as a folder copied with its
//   modes leaves it; a mode for the group counts unless the group is the
//   user's own private one) may be held open by one of them, whose descriptor
//   outlives any change of its mode: it is replaced by a private copy
//   (0600, a new file, made through the folder held), said once it is on
//   the disk;
// - a notes file not there is made, private, holding `newNotes`;
// - on a drive whose mount sets the modes (common/DriveModes.h) no change
//   of mode takes, and a file made there comes out as the mount makes it:
//   a notes file others could open there is not handed over (the words
//   say who can open it and the mount options that keep it the user's),
//   and one made for it that comes out so, or another user's, or marked
//   as a program, is removed again, nothing left of it.
struct NotesToHand {
  std::string path;     // what Notepad is handed; empty when it is not
  std::string refused;  // why not, as a warning: a folder or a file refused
  std::string failed;   // why not, as a failure: a step that failed, with `error`
  int error = 0;
  std::string told;     // what was done to the file, once it is on the disk
};
NotesToHand ReadyNotesFile(const std::string& programFolder, const std::string& name, const std::string& newNotes);

// The program at `path` chosen as a tool by the treasurer here (typed or
// browsed to on the Tools page): kept as chosen, what could not be kept
// told.
void KeepToolChosenHere(const char* path);

// Where a tool's path came from, as the Tools page marks it under the path
// and the Tools menu tells it: chosen on this computer, or come with the
// settings (or the program's defaults) and never chosen here; or not
// known, the record of the tools chosen here not read (none then counts).
enum class ToolChoice { kNone, kChosenHere, kFromSettings, kRecordUnread };
ToolChoice ToolChoiceOf(const char* path);
// The Tools page's words under a path of that choice ("" for none): one
// that came with the settings says how it is chosen.
const char* ToolChoiceMark(ToolChoice choice);
// Its words under a path the treasurer chose on the page (typed, browsed
// to, or ticked), and under one typed there and let go again.
inline constexpr const char* kToolChosenOnPageMark = "Chosen on this computer once you press OK.";
inline constexpr const char* kToolNotChosenMark =
    "Never chosen on this computer: it is not started until you tick Chosen on this computer.";
// Whether the Tools menu offers the tool whose program is `path`: a path
// the record of the tools chosen here names; also one whose record cannot
// be read, so that the menu can say why. A path that came with the
// settings and was never chosen here would be refused: its item is greyed,
// and the Tools page says how to choose it.
bool ToolOffered(const char* path);
