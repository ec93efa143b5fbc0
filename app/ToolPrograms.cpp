#include "app/ToolPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/ConfirmedTools.h"
#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "platform/shell/ProgramToRun.h"

namespace {

// The program folder and every listed year's folder, by what they are:
// a tool in any of them (or reached through one) came with the books.
std::vector<shell::BooksFolder> BooksFolders() {
  std::vector<shell::BooksFolder> books;
  const auto add = [&books](const std::string& path, const std::string& words) {
    // As the folder stands, links on its way followed: a tool reached
    // through a link into it is in it all the same.
    const OwnedFolder folder = OwnedFolder::OpenPicked(path);
    struct stat st {};
    if (folder.IsOpen() && ::fstat(folder.Descriptor(), &st) == 0) books.push_back({st.st_dev, st.st_ino, words});
  };
  if (ProgramFolder[0]) add(ProgramFolder, std::string("the program folder ") + ProgramFolder);
  for (const FiscalYearNode* n = YearList; n; n = n->next)
    if (n->folder[0]) add(n->folder, std::string("the folder of fiscal year ") + n->year + ", " + n->folder);
  return books;
}

const char* ToolName(Tool tool) {
  switch (tool) {
    case Tool::kNotepad: return "Notepad";
    case Tool::kCalculator: return "Calculator";
    case Tool::kCalendar: return "Calendar";
  }
  return "";
}

// Notepad is handed the notes file of the program folder.
shell::Handed HandedTo(Tool tool) { return tool == Tool::kNotepad ? shell::Handed::kFile : shell::Handed::kNothing; }

// The treasurer's word on a program the settings name but that was never
// confirmed on this computer: asked naming it, No the default.
bool ConfirmedNow(Tool tool, const std::string& program) {
  const std::string question =
      std::string(ToolName(tool)) + " is set to start the program " + program +
      ", which has not been confirmed as a tool on this computer: the setting may have come with the program's "
      "files (a program folder copied here, or a backup set restored with its system files). Answer No unless you "
      "chose that program yourself; the Tools page of Options > Preferences sets another.\n\nStart " + program +
      " as " + ToolName(tool);
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return false;
  if (const Outcome kept = ConfirmTool(program); !kept)
    kept.As(program + " is started, but it could not be kept as confirmed, so it is asked about again next time: " +
            kept.Text())
        .Show(MSG_WARNING);
  return true;
}

}  // namespace

std::string ToolRefusal(Tool tool, const char* path) {
  std::string why;
  const int fd = shell::OpenProgramToRun(path ? path : "", BooksFolders(), &why, HandedTo(tool));
  if (fd >= 0) ::close(fd);
  return why;
}

bool StartTool(Tool tool, const char* path, const std::vector<std::string>& arguments, std::string* why) {
  const std::string program = path ? path : "";
  // A refusal is no failed call: its box quotes no error of one.
  const auto refused = [] {
    errno = 0;
    return false;
  };
  // A program refused is told as such, never asked about.
  int fd = shell::OpenProgramToRun(program, BooksFolders(), why, HandedTo(tool));
  if (!why->empty()) return refused();
  if (!ToolConfirmed(program)) {
    if (fd >= 0) ::close(fd);
    if (!ConfirmedNow(tool, program)) return refused();
    // Looked at again after the question, and run through that look.
    fd = shell::OpenProgramToRun(program, BooksFolders(), why, HandedTo(tool));
  }
  if (fd < 0) return refused();
  const int error = shell::StartOpenedProgram(fd, program, arguments);
  ::close(fd);
  if (error != 0) *why = "it could not be started";
  errno = error;
  return error == 0;
}

void KeepToolChosenHere(const char* path) {
  // One already kept stays as it is (ConfirmTool writes nothing for it).
  if (!path || !path[0]) return;
  if (const Outcome kept = ConfirmTool(path); !kept)
    kept.As("The program " + std::string(path) + " could not be kept as chosen here, so it is asked about at its " +
            "first start: " + kept.Text())
        .Show(MSG_WARNING);
}
