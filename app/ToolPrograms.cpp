#include "app/ToolPrograms.h"

#include <unistd.h>

#include <cerrno>

#include "app/BooksFolders.h"
#include "app/ConfirmedTools.h"
#include "common/Messages.h"
#include "common/Outcome.h"
#include "platform/shell/ProgramToRun.h"

namespace {

// Every tool is judged as a program handed a file: Notepad is handed the
// notes file, and a program that runs what it is given, handed nothing,
// runs what the folder it starts in or its input holds (make, a shell).
constexpr shell::Handed kToolsAreHanded = shell::Handed::kFile;

}  // namespace

const char* ToolName(Tool tool) {
  switch (tool) {
    case Tool::kNotepad: return "Notepad";
    case Tool::kCalculator: return "Calculator";
    case Tool::kCalendar: return "Calendar";
  }
  return "";
}

std::string ToolRefusal(Tool, const char* path) {
  std::string why;
  const int fd = shell::OpenProgramToRun(path ? path : "", BooksFolders(), &why, kToolsAreHanded);
  if (fd >= 0) ::close(fd);
  return why;
}

std::string ToolRefusalText(Tool tool, const char* path, const std::string& why) {
  return std::string(ToolName(tool)) + ": " + (path ? path : "") + " is not run as a tool: " + why;
}

ToolToStart::ToolToStart(Tool tool, const char* path) : path_(path ? path : "") {
  // A refusal is told first: choosing the program on the Tools page would
  // not make it run.
  // A program that is not there, or that cannot be looked at, is a start
  // that fails, with the error of the look.
  std::string why;
  int failed = 0;
  fd_ = shell::OpenProgramToRun(path_, BooksFolders(), &why, kToolsAreHanded, &failed);
  if (fd_ < 0) {
    if (failed != 0) startError_ = failed;
    else notStarted_ = ToolRefusalText(tool, path_.c_str(), why);
    return;
  }
  bool chosen = false;
  const Outcome read = ToolConfirmed(path_, &chosen);
  const std::string name = ToolName(tool);
  if (!read)
    notStarted_ = read.TextWithReason() + ". Until that is mended no program counts as chosen here, so " + name +
                  "'s program " + path_ + " is not started.";
  else if (!chosen)
    notStarted_ = name + " is set to start " + path_ +
                  ", which was not chosen on this computer, so it is not started: the settings may have come from "
                  "elsewhere (a program folder copied here, or a backup set restored). To use it, type or browse to "
                  "it on the Tools page of Options > Preferences.";
  if (!notStarted_.empty()) {
    ::close(fd_);
    fd_ = -1;
  }
}

ToolToStart::~ToolToStart() {
  if (fd_ >= 0) ::close(fd_);
}

int ToolToStart::Start(const std::vector<std::string>& arguments) {
  if (fd_ < 0) return startError_ != 0 ? startError_ : EPERM;
  return shell::StartOpenedProgram(fd_, path_, arguments, BooksFolders());
}

void KeepToolChosenHere(const char* path) {
  // One already kept stays as it is (ConfirmTool writes nothing for it).
  if (!path || !path[0]) return;
  if (const Outcome kept = ConfirmTool(path); !kept) {
    const std::string text = kept.TextWithReason() +
                             ". It is not started until it is kept: choose it again once that is mended.";
    DispMessage(text.c_str(), MSG_WARNING);
  }
}
