/*
 * Joins and normalizes paths as strings. Backslashes are turned into "/" before anything is
 * joined, so the tests for a leading or trailing separator need to know only "/". The joining
 * rules live in the string form of JoinPath, on which the buffer form and the default folder
 * build.
 */
#include "common/PathText.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/DiskName.h"
#include "platform/base/RegularOpen.h"

std::string NormalizePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string NormalizeFolderPath(std::string_view path) {
  std::string out = NormalizePath(path);
  return out.empty() ? std::string(".") : out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string dir = NormalizePath(folder);
  std::string leaf = NormalizePath(name);
  if (dir.empty() || (!leaf.empty() && leaf[0] == '/')) return leaf;
  if (leaf.empty()) return dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The root already ends in its slash: "/" and "b" give "/b", while "a//", cut to "a" above,
  // gives "a/b".
  if (dir != "/") dir += '/';
  return dir + leaf;
}

int JoinPath(char* out, std::size_t size, const char* folder, const char* name) {
  if (!out || size == 0) return 0;
  std::string path = JoinPath(folder ? folder : "", name ? name : "");
  // Equal length is refused too, as the closing zero needs a byte: a buffer of 8 takes 7
  // characters.
  if (path.size() >= size) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return 1;
}

std::string DefaultProgramFolder() {
  // As text, as every path the system gives: the folder the treasurer
  // named in the environment is the one its messages show.
  if (const std::string home = PathInEnvironment("KESTROVA_HOME"); !home.empty()) return home;
  if (const std::string data = PathInEnvironment("XDG_DATA_HOME"); !data.empty()) return JoinPath(data, "kestrova");
  const std::string user = PathInEnvironment("HOME");
  // Without HOME this becomes "./.local/share/kestrova", relative to the working folder.
  return JoinPath(JoinPath(user.empty() ? "." : user, ".local/share"), "kestrova");
}

std::string PathOfDescriptor(int fd) { return PathOfOpen(fd); }
