#include "common/FileUtil.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/DlgUtil.h"
#include "common/FileCalls.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"

char LastFileErrorText[129] = "<place holder for dynamic error message>";

namespace {

const char* const FileErrorTable[32] = {
    "Unknown error number, no error message found",
    "<place holder for dynamic error message>",
    "File is empty",
    "Could not allocate memory",
    "Could not close file",
    "Could not copy file",
    "Could not delete file",
    "Could not flush file",
    "Could not obtain current file position",
    "Could not lock file",
    "Could not open file",
    "Could not read from file",
    "Could not set new file position",
    "Could not write to file",
    "File already exists",
    "File is too large to store in memory",
    "Invalid character (A-Z, 0-9)",
    "Invalid day",
    "Invalid file name",
    "Invalid hour",
    "Invalid letter (A-Z)",
    "Invalid minute",
    "Invalid month",
    "Invalid number",
    "Invalid function (or program) parameter(s)",
    "Invalid second",
    "Invalid year",
    "File does not exist",
    "A value is required",
    "Search key not found",
    "Value out of range",
    "",
};

FreeSpaceQuery freeSpaceQuery;
bool diskCheckOff = false;

// The folder holding `path`: "." for a bare name, "/" for a name at the root.
std::string ParentFolder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool StatvfsQuery(const char* folder, unsigned long long* freeBytes) {
  // A folder not made yet lies on the volume of its nearest existing parent.
  std::string where = folder;
  struct statvfs st {};
  while (statvfs(where.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    std::string parent = ParentFolder(where);
    if (parent == where) return false;
    where = parent;
  }
  *freeBytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  return true;
}

}  // namespace

namespace {

// Whether the look at a name by its path found anything under it, through
// the owner of its folder (a link as the name it is): not for a look that
// failed, which the two-answer helpers below cannot tell from "not there".
bool Found(const std::string& path) {
  const Look look = LookAt(path, LookFor::kFile);
  return !look.NotThere() && look.answer != LookAnswer::kCannotLook;
}

// The folder at `path`, as the user names it (links followed).
bool FolderAt(const std::string& path) { return OwnedFolder::OpenPicked(path).IsOpen(); }

// The size of the file at `path` as opened (links followed), or -1.
long long OpenedSize(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  const long long size = ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  ::close(fd);
  return size;
}

}  // namespace

bool NameExists(const std::string& path) { return Found(path); }

std::string NormalizePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string dir = NormalizePath(folder);
  std::string leaf = NormalizePath(name);
  if (dir.empty() || (!leaf.empty() && leaf[0] == '/')) return leaf;
  if (leaf.empty()) return dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir != "/") dir += '/';
  return dir + leaf;
}

int JoinPath(char* out, std::size_t size, const char* folder, const char* name) {
  if (!out || size == 0) return 0;
  std::string path = JoinPath(folder ? folder : "", name ? name : "");
  if (path.size() >= size) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 1;
}

std::string ResolvePathCase(std::string_view pathView) {
  std::string path = NormalizePath(pathView);
  if (path.empty() || Found(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::string exact = resolved.empty() ? part : JoinPath(resolved, part);
    if (!Found(exact)) {
      std::string found;
      std::vector<OwnedFolder::Entry> entries;
      (void)OwnedFolder::OpenPicked(resolved.empty() ? "." : resolved).List(&entries);
      for (const OwnedFolder::Entry& e : entries) {
        if (strcasecmp(e.name.c_str(), part.c_str()) == 0) {
          found = e.name;
          break;
        }
      }
      if (found.empty()) return path;  // nothing matches: the path as given
      exact = resolved.empty() ? found : JoinPath(resolved, found);
    }
    resolved = exact;
  }
  return resolved;
}

std::string DefaultProgramFolder() {
  const char* home = std::getenv("KESTROVA_HOME");
  if (home && *home) return home;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return JoinPath(data, "kestrova");
  const char* user = std::getenv("HOME");
  return JoinPath(JoinPath(user && *user ? user : ".", ".local/share"), "kestrova");
}

std::string ProgramFolderRefusal(const std::string& folder) {
  if (folder.size() > kProgramFolderMax)
    return "The program folder's path is too long (" + std::to_string(folder.size()) + " characters, at most " +
           std::to_string(kProgramFolderMax) + "): " + folder + "\nChoose a shorter folder in KESTROVA_HOME";
  // The books are never worked on through a link: the program folder is
  // opened, as a year's folder is, with no link followed on its way.
  const Look opened = OwnedFolder::Open(folder).Opened();
  if (opened.answer == LookAnswer::kNotItsKind && (!opened.where.empty() || std::strcmp(opened.what, "a link") == 0))
    return "The program folder " + LookText(folder, opened) +
           ": the program never works on the books through a link.\nSet KESTROVA_HOME to the folder itself";
  return std::string();
}

std::FILE* OpenPrivateFile(const char* path, const char* mode) {
  if (!path || !mode || !*mode) return nullptr;
  return OpenOwnStream(path, mode, nullptr);
}

bool ReadTextLine(std::FILE* file, std::string& line) {
  line.clear();
  if (!file) return false;
  int c = 0;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
  line.resize(std::min(line.size(), line.find('\0')));
  return any;
}

std::string PathOfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool FileExists(const char* path) {
  if (!path || !*path) return false;
  if (Found(path)) return true;
  // Only "*" and "?" are wildcards, and only in the last part of the path;
  // brackets and backslashes are ordinary characters of a name.
  if (!std::strpbrk(path, "*?")) return false;
  const std::string whole = NormalizePath(path);
  const std::string::size_type slash = whole.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
  std::string pattern;
  for (const char c : whole.substr(slash == std::string::npos ? 0 : slash + 1)) {
    if (c == '[' || c == ']' || c == '\\') pattern += '\\';
    pattern += c;
  }
  std::vector<OwnedFolder::Entry> entries;
  (void)OwnedFolder::OpenPicked(folder).List(&entries);
  for (const OwnedFolder::Entry& e : entries)
    if (fnmatch(pattern.c_str(), e.name.c_str(), FNM_PERIOD) == 0) return true;
  return false;
}

long GetFileSize(const char* path) {
  if (!path) return 0;
  const long long size = OpenedSize(path);
  return size < 0 ? 0 : static_cast<long>(size);
}

bool IsDirectory(const char* path) { return path && FolderAt(path); }

bool EmptyFile(const char* path) {
  if (!path) return false;
  const int fd = OpenOwnFile(path, O_RDWR | O_CREAT | O_TRUNC, nullptr);
  if (fd < 0) return false;
  return close(fd) == 0;
}

bool MakePath(const char* pathText) {
  if (!pathText) return false;
  std::string path = NormalizePath(pathText);
  std::string built = (!path.empty() && path[0] == '/') ? "/" : "";
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() : slash + 1;
    if (part.empty()) continue;
    built = built.empty() ? part : JoinPath(built, part);
    if (part.find(':') != std::string::npos) continue;  // a drive is never made
    if (FolderAt(built)) continue;
    if (mkdir(built.c_str(), 0700) != 0 && !FolderAt(built)) return false;
  }
  return true;
}

int SetFileErrorText(const char* subjectText, int code) {
  if (code < 0 || code > 31) code = 0;
  std::string subject = subjectText ? subjectText : "";
  std::string message = code == 0 ? "" : (code == 1 ? std::string(LastFileErrorText) : FileErrorTable[code]);
  std::size_t room = sizeof LastFileErrorText - 1;
  std::size_t extra = code == 0 ? 0 : message.size() + 2;
  if (subject.size() + extra > room) subject.resize(extra < room ? room - extra : 0);
  std::size_t b = subject.find_first_not_of(" \t");
  std::size_t e = subject.find_last_not_of(" \t");
  subject = b == std::string::npos ? "" : subject.substr(b, e - b + 1);
  std::string text = code == 0 ? subject : subject + ": " + message;
  std::snprintf(LastFileErrorText, sizeof LastFileErrorText, "%s", text.c_str());
  return 1;
}

const char* GetFileErrorMessage(int code) {
  static char copy[129];
  if (code == 1) {
    std::snprintf(copy, sizeof copy, "%s", LastFileErrorText);
    return copy;
  }
  if (code < 0 || code > 31) code = 0;
  return FileErrorTable[code];
}

void ShowWaitCursor(int on) { SetWaitCursor(on); }

void SetFreeSpaceQuery(FreeSpaceQuery query) {
  freeSpaceQuery = std::move(query);
  diskCheckOff = false;
}

namespace {

// The scopes of LowDiskSpaceNoteOnce open, and whether the note has shown
// within them.
struct LowSpaceNotes {
  int scopes = 0;
  bool shown = false;
};
LowSpaceNotes& LowSpace() {
  static LowSpaceNotes notes;
  return notes;
}

}  // namespace

LowDiskSpaceNoteOnce::LowDiskSpaceNoteOnce() {
  if (LowSpace().scopes++ == 0) LowSpace().shown = false;
}

LowDiskSpaceNoteOnce::~LowDiskSpaceNoteOnce() { --LowSpace().scopes; }

bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded) {
  return CheckDiskSpace(folder, bytesNeeded, nullptr);
}

bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded, unsigned long long* freeOut) {
  if (freeOut) *freeOut = ULLONG_MAX;
  if (diskCheckOff) return true;
  const char* where = folder && *folder ? folder : ".";
  unsigned long long freeBytes = 0;
  bool known = freeSpaceQuery ? freeSpaceQuery(where, &freeBytes) : StatvfsQuery(where, &freeBytes);
  if (!known) {
    // A volume that cannot tell its free space is not checked again.
    diskCheckOff = true;
    return true;
  }
  if (freeOut) *freeOut = freeBytes;
  if (freeBytes < bytesNeeded) {
    DispMessage("Not enough disk space for operation", MSG_ERROR);
    return false;
  }
  if (freeBytes < 10240 && !(LowSpace().scopes > 0 && LowSpace().shown)) {
    LowSpace().shown = LowSpace().scopes > 0;
    char text[128];
    std::snprintf(text, sizeof text, "You're low on disk space (%12llu bytes left).", freeBytes);
    DispMessage(text, MSG_INFORMATION);
  }
  return true;
}

int PromptInsertDisk(const char* path, const char* diskName, char drive, int mustExist) {
  char text[256];
  std::snprintf(text, sizeof text, "Insert %s in drive %c", diskName ? diskName : "", drive);
  for (;;) {
    DispMessage(text, MSG_PROMPT);
    if (!PromptAnswerOk) return 0;
    bool exists = Found(path ? path : "");
    if (mustExist ? exists : !exists) return 1;
    DispMessage("Incorrect disk", MSG_WARNING);
  }
}
