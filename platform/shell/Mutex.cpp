// Named mutexes as flock'd lock files.
#include "platform/shell/Mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/base/Kernel.h"

namespace {

struct MutexHandle {
  int fd = -1;
  bool owner = false;
};

std::mutex g_lock;
std::set<MutexHandle*>& Live() {
  static std::set<MutexHandle*> live;
  return live;
}

}  // namespace

namespace shell {

namespace {
constexpr int kRuntimeFolderTries = 8;
}  // namespace

bool TakePrivateFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) {
    const std::string dir = std::string(xdg) + "/kestrova";
    if (TakePrivateFolder(dir)) return dir;
  }
  // The shared temporary folder: anyone may make a folder of the name we
  // would use first, so one that is not our own and private is passed over
  // for the next name.
  const std::string base = "/tmp/kestrova-" + std::to_string(getuid());
  for (int i = 0; i < kRuntimeFolderTries; ++i) {
    const std::string dir = i == 0 ? base : base + "-" + std::to_string(i);
    if (TakePrivateFolder(dir)) return dir;
  }
  return std::string();
}

std::string RuntimeFile(const std::string& name, const char* suffix) {
  std::string safe;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    safe += (std::isalnum(u) || c == '-' || c == '_' || c == '.') ? c : '_';
  }
  if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
  const std::string folder = RuntimeFolder();
  return folder.empty() ? std::string() : folder + "/" + safe + suffix;
}

}  // namespace shell

HANDLE CreateMutex(SECURITY_ATTRIBUTES*, BOOL, LPCSTR name) {
  const std::string path = shell::RuntimeFile(name ? name : "", ".lock");
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto* h = new MutexHandle;
  h->fd = fd;
  h->owner = flock(fd, LOCK_EX | LOCK_NB) == 0;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    Live().insert(h);
  }
  SetLastError(h->owner ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return h;
}

BOOL CloseHandle(HANDLE handle) {
  auto* h = static_cast<MutexHandle*>(handle);
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!h || !Live().erase(h)) return FALSE;
  }
  close(h->fd);  // also gives up the lock
  delete h;
  return TRUE;
}
