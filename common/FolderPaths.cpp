#include "common/FolderPaths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "platform/base/DiskName.h"

std::string AbsoluteFolder(std::string_view path) {
  const std::string text = NormalizePath(path);
  if (text.empty()) return text;
  std::filesystem::path p = text;
  // Against the working folder as the system names it, taken as text as
  // every path the system gives.
  char working[PATH_MAX];
  if (text[0] != '/' && ::getcwd(working, sizeof working) != nullptr) p = PathTextOf(working) / p;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

namespace {

// What `path` names as the user sees it (links followed), through the
// owner of the folder: a folder opened and looked at as opened, else the
// name in the folder holding it, looked at there. False when nothing is
// there, or a look did not answer: the text then is all there is to go by.
bool Identity(const std::string& path, struct stat* st) {
  const OwnedFolder folder = OwnedFolder::OpenPicked(path);
  if (folder.IsOpen()) return ::fstat(folder.Descriptor(), st) == 0;
  const Look look = OwnedFolder::OpenPicked(FolderHolding(path)).LookAt(NameIn(path), LookFor::kFile, st);
  return look.There() || look.answer == LookAnswer::kNotItsKind;
}

}  // namespace

bool SameFolderPath(std::string_view a, std::string_view b) {
  const std::string x = AbsoluteFolder(a), y = AbsoluteFolder(b);
  struct stat sa, sb;
  if (Identity(x, &sa) && Identity(y, &sb)) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return x == y;
}

std::string TakenUnder(std::string_view path, std::string_view from, std::string_view to) {
  const std::string p = AbsoluteFolder(path), was = AbsoluteFolder(from), now = AbsoluteFolder(to);
  if (p.empty() || was.empty() || now.empty() || p.compare(0, was.size(), was) != 0) return std::string(path);
  if (p.size() == was.size()) return now;
  // "/a/bc" is not under "/a/b"; under the root everything is.
  const std::string rest = was == "/" ? p.substr(1) : p[was.size()] == '/' ? p.substr(was.size() + 1) : "";
  if (rest.empty()) return std::string(path);
  return now == "/" ? "/" + rest : now + "/" + rest;
}
