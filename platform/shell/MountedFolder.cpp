#include "platform/shell/MountedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/DiskName.h"
#include "platform/base/RegularOpen.h"
#include "platform/base/SystemFile.h"

#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x1000U
#endif
#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x2000
#endif

namespace shell {

namespace {

// The most the table of mounts is read to: far more than any system's.
constexpr std::size_t kMostMountTableBytes = 16u << 20;

// The field at `at` of `line` (up to the next blank), `at` moved past it
// and the blanks after it; false when there is none.
bool NextField(const std::string& line, std::size_t* at, std::string* field) {
  if (*at >= line.size()) return false;
  const std::size_t end = line.find(' ', *at);
  *field = line.substr(*at, end == std::string::npos ? std::string::npos : end - *at);
  *at = end == std::string::npos ? line.size() : line.find_first_not_of(' ', end);
  if (*at == std::string::npos) *at = line.size();
  return !field->empty();
}

// A path of the table as it names it: a blank, tab, line break or
// backslash written "\ooo". False when an escape is none.
bool Unescaped(const std::string& written, std::string* path) {
  path->clear();
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != '\\') {
      path->push_back(written[i]);
      continue;
    }
    int value = 0;
    for (int k = 1; k <= 3; ++k) {
      if (i + static_cast<std::size_t>(k) >= written.size()) return false;
      const char c = written[i + static_cast<std::size_t>(k)];
      if (c < '0' || c > '7') return false;
      value = value * 8 + (c - '0');
    }
    if (value == 0 || value > 0377) return false;
    path->push_back(static_cast<char>(value));
    i += 3;
  }
  return !path->empty() && (*path)[0] == '/';
}

std::vector<MountLine> MountTable() {
  std::vector<MountLine> mounts;
  const std::string text = ReadSystemFile("/proc/self/mountinfo", kMostMountTableBytes);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    MountLine mount;
    if (ReadMountLine(text.substr(at, end == std::string::npos ? std::string::npos : end - at), &mount))
      mounts.push_back(mount);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return mounts;
}

// The part of `path` below `above`, a folder of it or itself ("" for
// itself); false when `path` does not lie there.
bool Below(const std::string& path, const std::string& above, std::string* rest) {
  if (above == "/") {
    *rest = path == "/" ? std::string() : path;
    return true;
  }
  if (path.compare(0, above.size(), above) != 0) return false;
  if (path.size() == above.size()) {
    rest->clear();
    return true;
  }
  if (path[above.size()] != '/') return false;
  *rest = path.substr(above.size());
  return true;
}

int PartsOf(const std::string& rest) {
  int parts = 0;
  bool inPart = false;
  for (const char c : rest) {
    if (c == '/') inPart = false;
    else if (!inPart) {
      inPart = true;
      ++parts;
    }
  }
  return parts;
}

// Through the mount `shows`, which shows the folder `root` of the same
// file system as the mount of the folder `st`: the one of `books` among
// the folders above it there, up to the folder that mount begins at.
const BooksFolder* BooksAboveThrough(const MountLine& shows, const std::string& root, const struct stat& st,
                                     const std::vector<BooksFolder>& books) {
  std::string rest;
  if (!Below(root, shows.root, &rest)) return nullptr;
  const std::string path = shows.mountPoint == "/" ? (rest.empty() ? "/" : rest) : shows.mountPoint + rest;
  int here = OpenAt(AT_FDCWD, path, O_PATH | O_DIRECTORY);
  struct stat seen {};
  // The folder reached by that path must be the very folder: another mount
  // over a folder on its way shows something else there.
  if (here < 0 || ::fstat(here, &seen) != 0 || seen.st_dev != st.st_dev || seen.st_ino != st.st_ino) {
    if (here >= 0) ::close(here);
    return nullptr;
  }
  const BooksFolder* found = nullptr;
  for (int up = PartsOf(rest); up > 0 && !found; --up) {
    const int above = ::openat(here, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(here);
    here = above;
    if (here < 0 || ::fstat(here, &seen) != 0) break;
    found = BooksFolderOf(seen, books);
  }
  if (here >= 0) ::close(here);
  return found;
}

}  // namespace

bool ReadMountLine(const std::string& line, MountLine* mount) {
  std::size_t at = 0;
  std::string id, parent, device, root, point;
  if (!NextField(line, &at, &id) || !NextField(line, &at, &parent) || !NextField(line, &at, &device) ||
      !NextField(line, &at, &root) || !NextField(line, &at, &point))
    return false;
  if (id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return false;
  if (device.find(':') == std::string::npos) return false;
  if (!Unescaped(root, &mount->root) || !Unescaped(point, &mount->mountPoint)) return false;
  // The disk's bytes, as text: the program's name of each path.
  mount->root = PathTextOf(mount->root);
  mount->mountPoint = PathTextOf(mount->mountPoint);
  mount->id = std::strtoll(id.c_str(), nullptr, 10);
  mount->device = device;
  // Optional fields, then a lone "-", then the file system's kind.
  mount->fileSystem.clear();
  std::string field;
  while (NextField(line, &at, &field))
    if (field == "-") {
      if (NextField(line, &at, &field)) mount->fileSystem = field;
      break;
    }
  return true;
}

std::string MountedFileSystemOf(const struct stat& st) {
  const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  for (const MountLine& mount : MountTable())
    if (mount.device == device) return mount.fileSystem;
  return std::string();
}

const BooksFolder* BooksFolderAboveMount(int fd, const struct stat& st, const std::vector<BooksFolder>& books) {
  if (books.empty()) return nullptr;
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0) return nullptr;
  // Only where a mount begins may the folders above be others than the
  // way to it went through.
  if ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0 || (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) == 0 ||
      (sx.stx_mask & STATX_MNT_ID) == 0)
    return nullptr;
  const std::vector<MountLine> mounts = MountTable();
  const MountLine* own = nullptr;
  for (const MountLine& m : mounts)
    if (m.id == static_cast<long long>(sx.stx_mnt_id)) own = &m;
  // A mount of a file system's own root has nothing above it there.
  if (!own || own->root == "/") return nullptr;
  for (const MountLine& m : mounts) {
    if (&m == own || m.device != own->device) continue;
    if (const BooksFolder* found = BooksAboveThrough(m, own->root, st, books)) return found;
  }
  return nullptr;
}

}  // namespace shell
