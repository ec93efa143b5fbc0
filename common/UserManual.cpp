/*
 * Finds the user manual near the running executable and copies it into the program folder, trying
 * the executable's own folder first and the one above it second.
 */
#include "common/UserManual.h"

#include <cerrno>

#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "platform/base/Kernel.h"

namespace {

// Far more than the manual takes: a larger file is none of the program's.
constexpr long long kManualLimit = 64LL << 20;

std::string RunningProgramsFolder() {
  char exe[4096] = {};
  const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  const std::string path(exe, n);
  const std::size_t slash = path.rfind('/');
  // "/opt/bin/prog" gives "/opt/bin"; a path without a slash, an empty one included, gives the
  // current folder.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string ShippedUserManual() { return RunningProgramsFolder() + "/" + kUserManualName; }

Outcome InstallUserManual(const OwnedFolder& programFolder, const std::string& shown, bool* read) {
  if (read) *read = false;
  const std::string candidates[] = {ShippedUserManual(), RunningProgramsFolder() + "/../" + kUserManualName};
  std::string bytes, why;
  int error = 0;
  for (const std::string& path : candidates) {
    bytes.clear();
    why.clear();
    if (ReadRegularFile(path, kManualLimit, &bytes, &why)) {
      // Set before the write, so it stays true when only the write fails.
      if (read) *read = true;
      if (!programFolder.WriteWhole(kUserManualName, bytes.data(), bytes.size()))
        return Outcome::FailedCall("The user manual was not installed: " + shown + "/" + kUserManualName +
                                   " could not be written");
      return Outcome();
    }
    // Taken at once, since building the message below could change errno.
    error = errno;
    // Only a manual not there sends the look on to the next place.
    if (error != ENOENT) return Outcome::Failed("The user manual was not installed: " + path + ": " + why, error);
  }
  // Reached only after both places answered ENOENT, so `error` holds that; the message names the
  // first place alone.
  return Outcome::Failed("The user manual was not installed: it was not found beside the program (" + candidates[0] +
                             ")",
                         error);
}
