#include "app/ToolPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "common/ConfigFile.h"
#include "common/OwnedFolder.h"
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

}  // namespace

std::string ToolRefusal(const char* path) {
  std::string why;
  const int fd = shell::OpenProgramToRun(path ? path : "", BooksFolders(), &why);
  if (fd >= 0) ::close(fd);
  return why;
}

bool StartTool(const char* path, const std::vector<std::string>& arguments, std::string* why) {
  const std::string program = path ? path : "";
  const int fd = shell::OpenProgramToRun(program, BooksFolders(), why);
  if (fd < 0) return false;
  const int error = shell::StartOpenedProgram(fd, program, arguments);
  ::close(fd);
  if (error != 0) *why = std::strerror(error);
  return error == 0;
}
