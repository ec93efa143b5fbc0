// Named mutexes as flock'd lock files.
#include "platform/shell/Mutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/base/DiskName.h"
#include "platform/base/Kernel.h"
#include "platform/base/ExclusiveLock.h"
#include "platform/base/OwnFile.h"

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

// The private folder `name` in the folder `above` (as the session names
// it, links followed), opened; -1 when it is not one.
int OpenPrivateFolderAt(const std::string& above, const std::string& name) {
  const int dir = OpenPickedFolder(above + "/" + name);
  if (dir < 0) return -1;
  const int fd = OpenPrivateFolderIn(dir, name);
  ::close(dir);
  return fd;
}
}  // namespace

int OpenRuntimeFolder(std::string* path) {
  if (const std::string xdg = PathInEnvironment("XDG_RUNTIME_DIR"); !xdg.empty()) {
    const int fd = OpenPrivateFolderAt(xdg, "kestrova");
    if (fd >= 0) {
      *path = xdg + "/kestrova";
      return fd;
    }
  }
  // The shared temporary folder: anyone may make a folder of the name we
  // would use first, so one that is not our own and private is passed over
  // for the next name.
  const std::string base = "kestrova-" + std::to_string(getuid());
  for (int i = 0; i < kRuntimeFolderTries; ++i) {
    const std::string name = i == 0 ? base : base + "-" + std::to_string(i);
    const int fd = OpenPrivateFolderAt("/tmp", name);
    if (fd >= 0) {
      *path = "/tmp/" + name;
      return fd;
    }
  }
  return -1;
}

std::string RuntimeFolder() {
  std::string path;
  const int fd = OpenRuntimeFolder(&path);
  if (fd < 0) return std::string();
  ::close(fd);
  return path;
}

std::string RuntimeName(const std::string& name, const char* suffix) {
  std::string safe;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    safe += (std::isalnum(u) || c == '-' || c == '_' || c == '.') ? c : '_';
  }
  if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
  return safe + suffix;
}

}  // namespace shell

HANDLE CreateMutex(SECURITY_ATTRIBUTES*, BOOL, LPCSTR name) {
  // The lock file in the runtime folder as it was opened and looked at.
  std::string folder;
  const int dir = shell::OpenRuntimeFolder(&folder);
  const std::string lock = shell::RuntimeName(name ? name : "", ".lock");
  const int fd = dir < 0 ? -1 : OpenOwnFileIn(dir, lock, O_RDWR | O_CREAT, nullptr);
  if (dir >= 0) ::close(dir);
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto* h = new MutexHandle;
  h->fd = fd;
  h->owner = TakeExclusiveLock(fd) == 0;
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
