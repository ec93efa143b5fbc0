// ShellExecute through the desktop's opener, found and looked at as a tool
// is (platform/shell/ProgramToRun.h) and started through what was looked
// at.
#include "platform/shell/ShellExecute.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/base/Kernel.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/ProgramToRun.h"

namespace shell {

int StartOpener(const std::string& target) {
  // One program, by its name, found only in the folders of PATH no one
  // else may change: never in the folder it is started in (a "." or an
  // empty entry of PATH), where it might lie beside the document, nor in a
  // folder that came with the books, as no tool is.
  std::string why;
  const std::vector<BooksFolder> books = BooksFoldersOfApplication();
  const int fd = FindProgramToRun("xdg-open", books, Handed::kFile, &why);
  if (fd < 0) return ENOENT;
  const int error = StartOpenedProgram(fd, "xdg-open", {target}, books);
  ::close(fd);
  return error;
}

long DocumentRefusal(const std::string& path, bool folders) {
  // The name is looked at in its folder opened (a path ending in "/" is
  // that folder itself), without opening it.
  struct stat st {};
  const int folder = OpenPickedFolder(path);
  const std::string name = NameOfPath(path);
  const int error = folder < 0                               ? errno
                    : name.empty()                           ? (::fstat(folder, &st) == 0 ? 0 : errno)
                    : !LookInFolder(folder, name, true, &st) ? errno
                                                             : 0;
  if (folder >= 0) ::close(folder);
  if (error != 0) return error == ENOTDIR ? SE_ERR_PNF : error == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
  if (!S_ISREG(st.st_mode) && !(folders && S_ISDIR(st.st_mode))) return SE_ERR_ACCESSDENIED;
  return 0;
}

}  // namespace shell

namespace {

HINSTANCE Result(long code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

long SpawnResult(int rc) {
  switch (rc) {
    case 0: return 42;
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR: return SE_ERR_PNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM: return SE_ERR_OOM;
    default: return SE_ERR_NOASSOC;
  }
}

// A link with a scheme ("https://...", "mailto:...") rather than a file.
bool IsLink(const std::string& s) {
  const std::size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '+' && s[i] != '-' && s[i] != '.') return false;
  return true;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR directory, int) {
  if (operation && *operation && std::strcmp(operation, "open") != 0) return Result(SE_ERR_NOASSOC);
  if (!file || !*file) return Result(SE_ERR_FNF);
  const std::string target = file;
  const std::string dir = directory ? directory : "";
  if (IsLink(target)) return Result(SpawnResult(shell::StartOpener(target)));
  std::string path = target;
  if (!dir.empty() && target[0] != '/') path = dir + "/" + target;
  // Opening is never running: whatever its mode bits, links or contents,
  // the document goes to the desktop's opener as an argument, which shows
  // it in the program made for its kind. Only a document or a folder.
  if (const long refused = shell::DocumentRefusal(path, true); refused != 0) return Result(refused);
  const long r = SpawnResult(shell::StartOpener(path));
  // Without the desktop's opener nothing knows what opens the file.
  return Result(r == SE_ERR_FNF ? SE_ERR_NOASSOC : r);
}
