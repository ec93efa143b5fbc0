#include "wizard/OldFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/FileUtil.h"
#include "common/RegularFile.h"
#include "wizard/Routines.h"

namespace wiz {

namespace {

// What stands under a name that is not a regular file, for the words.
const char* KindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO (a named pipe)";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a regular file";
}

// One read of `file.path`: its answer set unless the name was not found
// (true then, `file` untouched).
bool ReadAsNamed(OldFile& file, long long limit) {
  file.bytes.clear();
  std::string why;
  bool refused = false;
  const int error = ReadFileLooked(
      file.path, limit,
      [&](const struct stat& st, int*) -> std::string {
        refused = true;
        if (!S_ISREG(st.st_mode)) return file.path + " is " + KindOf(st) + ", not a file of the previous version";
        if (st.st_size > limit)
          return file.path + " holds " + std::to_string(st.st_size) + " bytes, more than a file of the previous " +
                 "version can hold (" + std::to_string(limit) + ")";
        refused = false;
        return std::string();
      },
      [&](const unsigned char* bytes, std::size_t size) { file.bytes.append(reinterpret_cast<const char*>(bytes), size); },
      &why);
  if (why.empty()) {
    file.found = OldFile::Found::kRead;
    return false;
  }
  file.bytes.clear();
  if (!refused && (error == ENOENT || error == ENOTDIR)) return true;
  file.found = OldFile::Found::kRefused;
  if (refused) file.refusal = Outcome::Failed(why + ": it is not read");
  else if (error == ELOOP)
    file.refusal = Outcome::Failed(file.path + " is a symbolic link: the previous version's files are read only "
                                   "under their own names. Put a copy of the file it names in its place");
  else if (error == EFBIG)
    file.refusal = Outcome::Failed(file.path + " grew past " + std::to_string(limit) + " bytes while it was read, "
                                   "more than a file of the previous version can hold: it is not read");
  else
    file.refusal = Outcome::Failed(FormatErrorTextStr(kErrRead, file.path), error);
  return false;
}

}  // namespace

OldFile ReadOldFile(const std::string& path, long long limit) {
  OldFile file;
  file.path = path;
  if (!ReadAsNamed(file, limit)) return file;
  // Not under its name as written: older data may write it in other letters.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    // No folder there: nothing under the name either.
    if (error == ENOENT || error == ENOTDIR) {
      file.found = OldFile::Found::kMissing;
      return file;
    }
    file.found = OldFile::Found::kRefused;
    file.refusal = Outcome::Failed("The folder " + folder + " cannot be read, so whether it holds " + name +
                                       " cannot be told",
                                   error);
    return file;
  }
  std::string found;
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
    errno = 0;
  }
  const int error = found.empty() ? errno : 0;
  ::closedir(d);
  if (error != 0) {
    file.found = OldFile::Found::kRefused;
    file.refusal = Outcome::Failed("The folder " + folder + " cannot be read, so whether it holds " + name +
                                       " cannot be told",
                                   error);
    return file;
  }
  file.found = OldFile::Found::kMissing;
  if (found.empty()) return file;
  // Listed, yet not found when opened: what it holds cannot be told.
  file.path = JoinPath(folder, found);
  if (found == name || ReadAsNamed(file, limit)) {
    file.found = OldFile::Found::kRefused;
    file.refusal = Outcome::Failed(file.path + " is listed in its folder but cannot be opened", ENOENT);
  }
  return file;
}

int LookAtOldFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

std::vector<std::string> TextLines(const std::string& bytes, std::size_t maxChars) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, std::min(end - at, maxChars));
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

bool SplitKeyValue(const std::string& line, std::string& key, std::string& value) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = line.substr(0, eq);
  value = line.substr(eq + 1);
  return true;
}

std::string TrimLineEnd(std::string line) {
  while (!line.empty() && std::strchr("\n\r\t ", line.back())) line.pop_back();
  return line;
}

float OldFloat(const BYTE* rec, int off) {
  DWORD bits = static_cast<DWORD>(OldI32(rec, off));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

LONG OldMoney(int version, const BYTE* rec, int off) {
  return static_cast<LONG>(version == 1 ? ToCents(OldFloat(rec, off)) : CheckedCents(OldI32(rec, off)));
}

std::string OldText(const BYTE* rec, int off, int width) {
  const char* p = reinterpret_cast<const char*>(rec + off);
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(width) && p[n]) ++n;
  return std::string(p, n);
}

}  // namespace wiz
