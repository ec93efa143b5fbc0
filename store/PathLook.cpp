/*
 * Looks at a name with lstat and sorts what it finds into one Look answer, which the callers
 * branch on and the text functions turn into words. LookAt makes the look itself; LookInto builds
 * on it and also opens the folder, so that a folder that cannot be listed counts as a failed look.
 * LookText and LookMend read only the Look, so they may be called long after errno has changed.
 */
#include "store/PathLook.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// `call` is kept as a bare pointer, so it must outlive the Look, as a literal does. LookText and
// LookMend compare its text with "opendir" to choose their words.
Look LookFailed(const char* call, int error) {
  Look look;
  look.answer = LookAnswer::kCannotLook;
  look.call = call;
  look.error = error;
  return look;
}

Look LookNotItsKind(const char* what) {
  Look look;
  look.answer = LookAnswer::kNotItsKind;
  look.what = what;
  return look;
}

std::function<int(const std::string&)>& LookFailureHook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

}  // namespace

void SetLookFailureHook(std::function<int(const std::string& path)> hook) { LookFailureHook() = std::move(hook); }

Look LookAt(const std::string& path, LookFor expected) {
  struct stat st {};
  const int refused = LookFailureHook() ? LookFailureHook()(path) : 0;
  // Put into errno, the hook's answer takes the same path as a real failure: ENOENT gives
  // kNotThere, EACCES gives kCannotLook.
  if (refused != 0) errno = refused;
  if (refused != 0 || ::lstat(path.c_str(), &st) != 0) {
    // A part of the path that is a file holds nothing below it.
    if (errno == ENOENT || errno == ENOTDIR) return Look{};
    return LookFailed("lstat", errno);
  }
  if (S_ISLNK(st.st_mode)) return LookNotItsKind("a link");
  Look look;
  if (expected == LookFor::kFolder) {
    if (S_ISDIR(st.st_mode)) {
      look.answer = LookAnswer::kFolder;
      return look;
    }
    return LookNotItsKind(S_ISREG(st.st_mode) ? "a file where a folder belongs" : "neither a folder nor a file");
  }
  if (S_ISDIR(st.st_mode)) return LookNotItsKind("a folder where a file belongs");
  if (!S_ISREG(st.st_mode)) return LookNotItsKind("neither a folder nor a file");
  // Asked only of regular files, since a folder's link count can exceed 1 without a second name.
  if (st.st_nlink > 1) return LookNotItsKind("a file with a second name");
  look.answer = LookAnswer::kFile;
  return look;
}

Look LookInto(const std::string& folder) {
  const Look look = LookAt(folder, LookFor::kFolder);
  if (look.answer != LookAnswer::kFolder) return look;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return LookFailed("opendir", errno);
  ::closedir(dir);
  return look;
}

std::string LookText(const std::string& path, const Look& look) {
  if (look.answer == LookAnswer::kNotItsKind) return path + " is " + look.what + ", which the program never makes there";
  if (look.answer != LookAnswer::kCannotLook) return std::string();
  std::string why = std::strerror(look.error);
  // Lowers an ASCII capital only, as the reason follows a colon: "Permission denied" becomes
  // "permission denied".
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
  // A folder that cannot be listed is told as one that cannot be read; a
  // name that cannot even be looked at, with the call that failed.
  const bool listed = std::strcmp(look.call, "opendir") == 0;
  return (listed ? "the folder " + path + " cannot be read" : path + " cannot be looked at") + " (" + look.call +
         ": " + why + ")";
}

std::string LookMend(const Look& look) {
  if (look.answer == LookAnswer::kNotItsKind) return "move it away, or put back what belongs under that name";
  if (look.answer != LookAnswer::kCannotLook) return std::string();
  // Comes before the choice by call, so an EIO from either lstat or opendir is answered with the
  // disk.
  if (look.error != EACCES && look.error != EPERM) return "mend the disk (or mount it)";
  // Only a listing that failed is the folder's own; a look that failed is
  // a folder's above it.
  return std::strcmp(look.call, "opendir") == 0
             ? "give the folder back its permissions (its owner reads and writes it)"
             : "give the folders above it back their permissions (their owner reads and writes them)";
}
