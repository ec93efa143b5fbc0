#include "common/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "platform/base/OwnFile.h"

char TempFolder[MAX_PATH];

namespace {

constexpr const char* kMadeNew =
    "the program makes its scratch files new and never uses one put under their names: move it away";

// The folder opened through its owner (no link on any part of its path)
// and looked at as opened: the folder, or one not open with the words why
// it is not used and errno the failed call's (0 for a refusal): a folder
// of the user's in which no one else may write (no one else can then put
// a name in it, or take one away). `tighten`: a folder of the user's own
// that others may open is made private first.
OwnedFolder OpenScratchFolder(const std::string& path, bool tighten, std::string* why) {
  OwnedFolder folder = OwnedFolder::Open(path.empty() ? "." : path);
  const Look& opened = folder.Opened();
  struct stat st {};
  int error = 0;
  if (!folder.IsOpen() && opened.answer == LookAnswer::kNotItsKind) {
    *why = opened.Link() ? "it is a symbolic link" : "it is not a folder";
  } else if (!folder.IsOpen() && opened.NotThere()) {
    error = ENOENT, *why = std::strerror(error);
  } else if (!folder.IsOpen()) {
    error = opened.error, *why = LookText(path, opened);
  } else if (::fstat(folder.Descriptor(), &st) != 0) {
    error = errno, *why = std::strerror(error);
  } else if (st.st_uid != ::geteuid()) {
    *why = "it belongs to " + WhoseWords(st.st_uid);
  } else if (tighten && (st.st_mode & 077) != 0 && ::fchmod(folder.Descriptor(), 0700) != 0) {
    error = errno, *why = std::strerror(error);
  } else if (!tighten && (st.st_mode & 022) != 0) {
    *why = "others can write in it";
  } else {
    return folder;
  }
  errno = error;
  return OwnedFolder();
}

}  // namespace

std::string TakeTempFolder(const std::string& programFolder) {
  const std::string folder = JoinPath(programFolder, "temp");
  std::snprintf(TempFolder, sizeof TempFolder, "%s", folder.c_str());
  std::string why;
  const OwnedFolder program = OwnedFolder::Open(programFolder);
  if (!program.MakeFolder("temp") && errno != EEXIST) why = std::strerror(errno);
  else (void)OpenScratchFolder(folder, true, &why);
  if (why.empty()) return why;
  return "The program's temp folder " + folder + " is not used: " + why +
         ". Reports and the import keep their working files there, and cannot run until it is a folder of your own: "
         "move it away, and the program makes its own at its next start";
}

int MakeNewFileIn(const std::string& folder, const std::string& name, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  const OwnedFolder dir = OpenScratchFolder(folder, false, &reason);
  if (!dir.IsOpen()) {
    const int error = errno;
    reason = "its folder " + folder + " is not used for the program's scratch files: " + reason;
    errno = error;
    return -1;
  }
  int fd = dir.OpenFile(name, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Something stands under the name: only a file of an earlier run is
    // used again, emptied once it is known to be one (no one else can have
    // put it there: the folder is the user's and closed to others).
    fd = OpenOwnFileIn(dir.Descriptor(), name, O_RDWR | O_TRUNC, &reason);
    if (fd < 0 && errno == 0) {
      reason += ", " + std::string(kMadeNew);
      return -1;
    }
  }
  if (fd < 0) {
    const int error = errno;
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

bool RemoveTempFile(const std::string& name) {
  if (TempFolder[0] == '\0') {
    errno = ENOENT;
    return false;
  }
  return OwnedFolder::Open(TempFolder).RemovePlain(name);
}

std::FILE* MakeNewStream(const std::string& path, std::string* why) {
  return StreamOfFile(MakeNewFileIn(FolderHolding(path), NameIn(path), why), "w+b", why);
}
