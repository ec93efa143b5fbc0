#include "platform/commdlg/FileSystemList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"

namespace commdlg {
namespace {

unsigned char fold(unsigned char c) {
  // ASCII and the Latin-1 letters of Windows-1252 (except the multiply and
  // divide signs, which sit among them).
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return fold(static_cast<unsigned char>(x)) < fold(static_cast<unsigned char>(y));
  });
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> splitPatterns(std::string_view patterns) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string_view::npos) end = patterns.size();
    std::string p = trim(patterns.substr(start, end - start));
    if (!p.empty()) out.push_back(p);
    start = end + 1;
  }
  return out;
}

// The kind of what `st` describes, looked at as the treasurer sees it
// (links followed).
PathKind KindOfStat(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  return PathKind::Other;
}

// The folder holding `path` opened (links followed: the treasurer browses
// the folders as they see them), and the name in it, as text; the
// descriptor, or -1 with errno set.
int OpenHolding(const std::string& path, std::string* name) {
  if (path == "/") {
    *name = ".";
    return OpenPickedFolder("/.");
  }
  *name = NameOfPath(path);
  return OpenPickedFolder(path);
}

}  // namespace

bool MatchPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  // Iterative wildcard match with one back-tracking point for the last *.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || fold(static_cast<unsigned char>(pattern[p])) ==
                                         fold(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchPatterns(std::string_view name, std::string_view patterns) {
  for (const std::string& p : splitPatterns(patterns))
    if (MatchPattern(name, p)) return true;
  return false;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

FolderListing ListFolder(const std::string& folder, std::string_view patterns) {
  FolderListing out;
  // Opened once; every name is looked at relative to what was opened.
  std::string name;
  const int above = OpenHolding(folder, &name);
  std::string disk;
  const int fd = above < 0 || !DiskNameOf(name, &disk) ? -1 : ::openat(above, disk.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int error = errno;
  if (above >= 0) ::close(above);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!dir) {
    out.error = fd < 0 ? (error ? error : EIO) : (errno ? errno : EIO);
    if (fd >= 0) ::close(fd);
    return out;
  }
  const std::vector<std::string> pats = splitPatterns(patterns);
  const bool showHidden = std::any_of(pats.begin(), pats.end(), [](const std::string& p) { return p[0] == '.'; });
  while (dirent* e = ::readdir(dir)) {
    const std::string native = e->d_name;
    if (native == "." || native == "..") continue;
    // A name the program's text cannot show is listed as well: its entry
    // shows it with "?" and stands for its own bytes.
    const std::string name = PathTextOf(native);
    struct stat st {};
    if (::fstatat(::dirfd(dir), native.c_str(), &st, 0) != 0) continue;  // gone, or a link to nothing
    const PathKind kind = KindOfStat(st);
    if (kind == PathKind::Folder) {
      if (name[0] != '.') out.folders.push_back(name);
    } else if (kind == PathKind::File) {
      if (name[0] == '.' && !showHidden) continue;
      // Matched as it is shown: a "?" of the pattern takes a character
      // shown as "?" as it takes any other.
      const std::string shown = PathShown(name);
      for (const std::string& p : pats)
        if (MatchPattern(shown, p)) {
          out.files.push_back(name);
          break;
        }
    }
  }
  ::closedir(dir);
  std::sort(out.folders.begin(), out.folders.end(), lessNoCase);
  std::sort(out.files.begin(), out.files.end(), lessNoCase);
  return out;
}

std::string NormalizePath(std::string_view path) {
  const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&]() {
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!absolute) parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\') flush();
    else part += c;
  }
  flush();
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out.empty() ? std::string(".") : out;
}

std::string ResolvePath(const std::string& folder, std::string_view typed) {
  if (!typed.empty() && (typed[0] == '/' || typed[0] == '\\')) return NormalizePath(typed);
  return NormalizePath(folder + "/" + std::string(typed));
}

std::string ParentOf(const std::string& path) { return SplitPath(NormalizePath(path)).first; }

std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {".", path};
  if (slash == 0) return {"/", path.substr(1)};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string JoinName(const std::string& folder, std::string_view name) {
  if (!folder.empty() && folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

PathKind KindOf(const std::string& path, int* error) {
  if (error) *error = 0;
  std::string name;
  const int dir = OpenHolding(path, &name);
  struct stat st {};
  std::string disk;
  const bool looked = dir >= 0 && DiskNameOf(name, &disk) && ::fstatat(dir, disk.c_str(), &st, 0) == 0;
  const int failed = looked ? 0 : errno;
  if (dir >= 0) ::close(dir);
  if (looked) return KindOfStat(st);
  // Nothing under the name (or a part of its way is no folder): missing.
  // Any other failure tells nothing of what stands there.
  if (failed == ENOENT || failed == ENOTDIR) return PathKind::Missing;
  if (error) *error = failed;
  return PathKind::CannotLook;
}

bool IsWritable(const std::string& path) {
  std::string name;
  const int dir = OpenHolding(path, &name);
  std::string disk;
  const bool writable = dir >= 0 && DiskNameOf(name, &disk) && ::faccessat(dir, disk.c_str(), W_OK, 0) == 0;
  if (dir >= 0) ::close(dir);
  return writable;
}

std::vector<std::pair<std::string, std::string>> ParseBarFilter(std::string_view filter) {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < filter.size()) {
    size_t end = filter.find('|', start);
    if (end == std::string_view::npos) end = filter.size();
    if (end == start) break;  // "||" ends the list
    fields.push_back(std::string(filter.substr(start, end - start)));
    start = end + 1;
  }
  for (size_t i = 0; i + 1 < fields.size(); i += 2) out.emplace_back(trim(fields[i]), trim(fields[i + 1]));
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseZeroFilter(const char* filter) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!filter) return out;
  while (*filter) {
    std::string desc = filter;
    filter += desc.size() + 1;
    if (!*filter) break;  // a description without patterns ends the list
    std::string pats = filter;
    filter += pats.size() + 1;
    out.emplace_back(trim(desc), trim(pats));
  }
  return out;
}

}  // namespace commdlg
