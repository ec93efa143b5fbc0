/*
 * Explains a failed open by looking again at what stands under the name. The folder is opened
 * first and the name looked at through it; the first obstacle met, from the folder down to the
 * file's owner and mode, gives the words.
 */
#include "common/OpenRefusal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"

std::string OpenRefusalWords(const std::string& path, int error, const std::string& why) {
  if (error == 0) return why;
  // Copied at once, since a later strerror, as in LookText, may overwrite the buffer.
  const std::string system = std::strerror(error);
  const OwnedFolder folder = OwnedFolder::Open(FolderHolding(path));
  if (!folder.IsOpen()) {
    const Look& opened = folder.Opened();
    if (opened.NotThere()) return "its folder " + folder.Path() + " is not there";
    return "its folder " + LookText(folder.Path(), opened);
  }
  struct stat st {};
  const Look look = folder.LookAt(NameIn(path), LookFor::kFile, &st);
  // A name of the wrong kind goes on: st is filled then, and the tests below tell its kind.
  if (look.answer == LookAnswer::kCannotLook) return LookText(path, look);
  if (look.NotThere()) {
    // Nothing there to open: the folder keeps the file from being made.
    struct stat above {};
    if (::fstat(folder.Descriptor(), &above) != 0) return system;
    return "its folder " + folder.Path() + ", which belongs to " + WhoseWords(above.st_uid) +
           ", lets you make no file in it (" + system + ")";
  }
  const std::string whose = WhoseWords(st.st_uid);
  if (S_ISDIR(st.st_mode)) return "a folder stands under its name (it belongs to " + whose + ")";
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link (it belongs to " + whose + ")";
  if (!S_ISREG(st.st_mode)) return NotRegularFileWords(st) + " (it belongs to " + whose + ")";
  if (st.st_uid != ::geteuid()) return "it belongs to " + whose + ", and you may not write it (" + system + ")";
  char mode[8];
  // The mask drops the file type: 0100444 is shown as 0444.
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return "you may not write it (it belongs to you, its mode " + std::string(mode) + ": " + system + ")";
}
