#include "app/ToolPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/BooksFolders.h"
#include "app/ConfirmedTools.h"
#include "common/DriveModes.h"
#include "common/Messages.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"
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
    notStarted_ = read.TextWithReason() + ". Until it is read, no program counts as chosen here, so " + name +
                  "'s program " + path_ + " is not started.";
  else if (!chosen)
    // What the path is, and never an invitation to choose that very path:
    // whoever set it is not known, and it may name any program.
    notStarted_ = name + " is set to start " + path_ +
                  ", a path that came with the settings and was never chosen on this computer, so it is not "
                  "started: settings may come from elsewhere (a program folder copied here, or a backup set "
                  "restored), and such a path may name any program. To use " + name +
                  ", choose the program you use for it on the Tools page of Options > Preferences, which marks the "
                  "paths that came with the settings.";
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
                             ". It is not started until it is kept: choose it again on the Tools page once it can be "
                             "kept.";
    DispMessage(text.c_str(), MSG_WARNING);
  }
}

std::string NotesFileRefusal(const std::string& programFolder, const std::string& name) {
  const OwnedFolder folder = OwnedFolder::Open(programFolder);
  const std::string path = folder.PathOf(name);
  const std::string notHanded = "The notes file " + path + " is not handed to Notepad: ";
  struct stat st {};
  const Look look = folder.IsOpen() ? folder.LookAt(name, LookFor::kFile, &st) : folder.Opened();
  if (look.NotThere()) return std::string();
  if (!look.There())
    return notHanded + LookText(path, look) + ". The notes are a file of the program folder itself: " +
           LookMend(look) + ", then use Tools > Notepad again.";
  if (st.st_uid != ::geteuid())
    return notHanded + "it belongs to " + WhoseWords(st.st_uid) +
           ", who could mark it as a program at any time. Move it out of the program folder (Notepad then "
           "starts a new notes file of yours), then use Tools > Notepad again.";
  if ((st.st_mode & 0111) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    // A chmod is advised only where one can change the modes.
    const std::string drive = DriveWhoseMountSetsModes(folder.Descriptor());
    return notHanded + "it is marked as a program that can be run (its mode is " + mode +
           "), and the notes are text, never a program. " +
           (drive.empty() ? "Remove those marks (in a terminal: chmod a-x '" + path + "')"
                          : MountModesAdvice(drive, "the program folder")) +
           ", then use Tools > Notepad again.";
  }
  return std::string();
}

ToolChoice ToolChoiceOf(const char* path) {
  if (!path || !path[0]) return ToolChoice::kNone;
  bool chosen = false;
  if (!ToolConfirmed(path, &chosen)) return ToolChoice::kRecordUnread;
  return chosen ? ToolChoice::kChosenHere : ToolChoice::kFromSettings;
}

const char* ToolChoiceMark(ToolChoice choice) {
  switch (choice) {
    case ToolChoice::kNone: return "";
    case ToolChoice::kChosenHere: return "Chosen on this computer.";
    case ToolChoice::kFromSettings: return "Came with the settings, never chosen on this computer: it is not started.";
    case ToolChoice::kRecordUnread:
      return "Not started: the record of the programs chosen on this computer cannot be read (the Tools menu says "
             "why).";
  }
  return "";
}
