// ShellExecute through posix_spawn of the desktop's opener, reaping the
// children on a thread of their own so that none is left a zombie.
#include "platform/shell/ShellExecute.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/base/Kernel.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"

extern char** environ;

namespace shell {

int Spawn(const std::vector<std::string>& argv, const std::string& directory) {
  if (argv.empty() || argv[0].empty()) return ENOENT;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The program started gets none of this one's descriptors beyond the
  // standard three, not even for the moment between its start and the
  // closing of those marked close-on-exec: a lock held through one (the
  // running copy's, a year folder's) would otherwise outlast its closing
  // here, and a second copy started then be refused.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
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
  if (IsLink(target)) return Result(SpawnResult(shell::Spawn({"xdg-open", target}, dir)));
  std::string path = target;
  if (!dir.empty() && target[0] != '/') path = dir + "/" + target;
  // Opening is never running: whatever its mode bits, links or contents,
  // the document goes to the desktop's opener as an argument, which shows
  // it in the program made for its kind. Looked at as the user sees it
  // (links followed) without opening it: only a document or a folder.
  // The name is looked at in its folder opened (a path ending in "/" is
  // that folder itself).
  struct stat st {};
  const int folder = OpenPickedFolder(path);
  const std::string name = NameOfPath(path);
  const int error = folder < 0                              ? errno
                    : name.empty()                           ? (::fstat(folder, &st) == 0 ? 0 : errno)
                    : !LookInFolder(folder, name, true, &st) ? errno
                                                             : 0;
  if (folder >= 0) ::close(folder);
  if (error != 0) return Result(error == ENOTDIR ? SE_ERR_PNF : error == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_FNF);
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return Result(SE_ERR_ACCESSDENIED);
  const long r = SpawnResult(shell::Spawn({"xdg-open", path}, dir));
  // Without the desktop's opener nothing knows what opens the file.
  return Result(r == SE_ERR_FNF ? SE_ERR_NOASSOC : r);
}
