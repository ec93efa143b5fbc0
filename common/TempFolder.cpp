#include "common/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "platform/base/OwnFile.h"

char TempFolder[MAX_PATH];

namespace {

constexpr const char* kMadeNew =
    "the program makes its scratch files new and never uses one put under their names: move it away";

// The folder opened (never through a link) and looked at: its descriptor,
// or -1 with the words why it is not used and errno the failed call's (0
// for a refusal): a folder of the user's in which no one else may write
// (no one else can then put a name in it, or take one away). `tighten`: a
// folder of the user's own that others may open is made private first.
int OpenScratchFolder(const std::string& folder, bool tighten, std::string* why) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  struct stat st {};
  if (fd < 0 && (error == ELOOP || error == ENOTDIR)) {
    // What stands there instead, looked at as the name it is.
    const int at = ::open(folder.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    *why = at >= 0 && ::fstat(at, &st) == 0 && S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a folder";
    if (at >= 0) ::close(at);
    error = 0;
  } else if (fd < 0) {
    *why = std::strerror(error);
  } else if (::fstat(fd, &st) != 0) {
    error = errno, *why = std::strerror(error);
  } else if (st.st_uid != ::geteuid()) {
    *why = "it belongs to another user";
  } else if (tighten && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
    error = errno, *why = std::strerror(error);
  } else if (!tighten && (st.st_mode & 022) != 0) {
    *why = "others can write in it";
  } else {
    return fd;
  }
  if (fd >= 0) ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

std::string TakeTempFolder(const std::string& programFolder) {
  const std::string folder = JoinPath(programFolder, "temp");
  std::snprintf(TempFolder, sizeof TempFolder, "%s", folder.c_str());
  std::string why;
  if (!filecalls::MakeFolder(folder, 0700) && errno != EEXIST) {
    why = std::strerror(errno);
  } else {
    const int fd = OpenScratchFolder(folder, true, &why);
    if (fd >= 0) ::close(fd);
  }
  if (why.empty()) return why;
  return "The program's temp folder " + folder + " is not used: " + why +
         ". Reports and the import keep their working files there, and cannot run until it is a folder of your own: "
         "move it away, and the program makes its own at its next start";
}

int MakeNewFileIn(const std::string& folder, const std::string& name, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  const int dir = OpenScratchFolder(folder, false, &reason);
  if (dir < 0) {
    const int error = errno;
    reason = "its folder " + folder + " is not used for the program's scratch files: " + reason;
    errno = error;
    return -1;
  }
  const std::string shown = JoinPath(folder, name);
  int fd = filecalls::OpenIn(dir, name, shown, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Something stands under the name: only a file of an earlier run is
    // used again, emptied once it is known to be one (no one else can have
    // put it there: the folder is the user's and closed to others).
    fd = OpenOwnFileIn(dir, name, O_RDWR | O_TRUNC, &reason);
    if (fd < 0 && errno == 0) {
      reason += ", " + std::string(kMadeNew);
      ::close(dir);
      return -1;
    }
  }
  const int error = errno;
  ::close(dir);
  if (fd < 0) {
    reason = std::strerror(error);
    errno = error;
    return -1;
  }
  ::fchmod(fd, 0600);  // whatever the umask
  return fd;
}

int MakeTempFile(const std::string& name, std::string* path, std::string* why) {
  if (path) *path = JoinPath(TempFolder, name);
  if (TempFolder[0] == '\0') {
    if (why) *why = "the program's temp folder is not set up";
    errno = 0;
    return -1;
  }
  return MakeNewFileIn(TempFolder, name, why);
}

std::FILE* MakeNewStream(const std::string& path, std::string* why) {
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return StreamOfFile(MakeNewFileIn(folder, slash == std::string::npos ? path : path.substr(slash + 1), why), "w+b",
                      why);
}
