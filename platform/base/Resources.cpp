/*
 * Finds the resource folder by trying one place after another, and joins relative names to it. The
 * search runs anew at each call, so a changed environment or folder shows at the next one.
 */
#include "platform/base/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/DiskName.h"
#include "platform/base/Kernel.h"

namespace {

bool IsDir(const std::string& path) {
  std::error_code ec;
  std::string disk;
  return !path.empty() && DiskNameOf(path, &disk) && std::filesystem::is_directory(disk, ec);
}

std::string ExeDir() {
  char exe[4096];
  if (GetModuleFileNameA(nullptr, exe, sizeof exe) == 0) return std::string();
  return std::filesystem::path(exe).parent_path().string();
}

}  // namespace

std::string ResourceDir() {
  // Taken as it is, without a look whether the folder exists.
  if (const std::string env = PathInEnvironment("KESTROVA_RES"); !env.empty()) return env;
#ifdef KESTROVA_RES_DIR
  if (IsDir(PathTextOf(KESTROVA_RES_DIR))) return PathTextOf(KESTROVA_RES_DIR);
#endif
  const std::string exe = ExeDir();
  if (!exe.empty()) {
    if (IsDir(exe + "/res")) return exe + "/res";
    if (IsDir(exe + "/../share/kestrova/res")) return exe + "/../share/kestrova/res";
  }
  // The last resort is relative to the working directory.
  return "res";
}

std::string ResourcePath(const char* relative) {
  std::string dir = ResourceDir();
  if (!relative || !*relative) return dir;
  while (*relative == '/') ++relative;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + relative;
}
