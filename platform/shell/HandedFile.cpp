/*
 * Decides whether a file may be handed on by its path, and puts the reason in words when it may
 * not. HandedPathLook splits the path, opens the folder once and runs HandedFolderLook on that
 * descriptor, then looks the name up through it and passes the result to HandedFileLook. The first
 * fault found ends the look, so the order of the tests decides which reason the user reads.
 */
#include "platform/shell/HandedFile.h"

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/NoLinkOpen.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/NoOneElse.h"
#include "platform/shell/ProgramToRun.h"

namespace shell {

namespace {

std::string ModeText(const struct stat& st) {
  // Masked to 07777, the mode is at most four octal digits, so it fits with its end mark: 0100664
  // gives "0664".
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return mode;
}

// Who else may write the file `st`, others may: "its mode is 0666", "its
// mode is 0664, and its group (users) is not yours alone".
std::string WritableWords(const struct stat& st) {
  const std::string mode = "its mode is " + ModeText(st);
  // Expects a file others may write. Write permission for everyone explains that alone; without it
  // the group is to blame and is named, by number when the lookup finds no name.
  if ((st.st_mode & S_IWOTH) != 0) return mode;
  struct group gr {};
  struct group* found = nullptr;
  char names[16384];
  const std::string group = ::getgrgid_r(st.st_gid, &gr, names, sizeof names, &found) == 0 && found
                                ? std::string(found->gr_name)
                                : "gid " + std::to_string(st.st_gid);
  return mode + ", and its group (" + group + ") is not yours alone";
}

HandedLook Fault(HandedFault fault, std::string why, int error = 0) {
  HandedLook look;
  look.fault = fault;
  look.why = std::move(why);
  look.error = error;
  return look;
}

}  // namespace

HandedLook HandedFolderLook(int fd, const std::string& shown, const std::string& named) {
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return Fault(HandedFault::kFolderNotOpened, named + " cannot be looked at (" + std::strerror(errno) + ")", errno);
  if (!OwnedByUserOrSystem(st)) return Fault(HandedFault::kFolderOfAnother, named + " belongs to " + WhoseWords(st.st_uid));
  // Sticky or not: anyone may add a name there.
  if (OthersMayWrite(st))
    return Fault(HandedFault::kFolderOpen, named + " can be written by other users (its mode is " + ModeText(st) + ")");
  if (std::string above = FolderAndAboveRefusal(fd, shown, {}); !above.empty())
    return Fault(HandedFault::kFolderAbove, above);
  return HandedLook();
}

HandedLook HandedFileLook(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return Fault(HandedFault::kNotRegular, NotRegularFileWords(st));
  if (st.st_nlink > 1)
    return Fault(HandedFault::kSecondName,
                 "it has a second name (a hard link), through which it may be changed where it is not looked at");
  if (!OwnedByUserOrSystem(st))
    return Fault(HandedFault::kFileOfAnother,
                 "it belongs to " + WhoseWords(st.st_uid) + ", who could change it or mark it as a program at any time");
  if (OthersMayWrite(st))
    return Fault(HandedFault::kFileOpen,
                 "other users may change it (" + WritableWords(st) + ")");
  if ((st.st_mode & 0111) != 0)
    return Fault(HandedFault::kMarkedAsProgram,
                 "it is marked as a program that can be run (its mode is " + ModeText(st) + ")");
  // Only a look without fault carries `st`; Fault leaves it zeroed.
  HandedLook look;
  look.st = st;
  return look;
}

HandedLook HandedPathLook(const std::string& path, int* held) {
  // Set first, so that every early return leaves the caller no descriptor to close.
  if (held) *held = -1;
  const std::size_t slash = path.rfind('/');
  // A path ending in "/" has no file name to look up and is refused here too.
  if (path.empty() || path[0] != '/' || slash + 1 == path.size())
    return Fault(HandedFault::kNotThere, path + " is not the full path of a file");
  // "/home/pat/notes.txt" gives "/home/pat" and "notes.txt"; for "/notes.txt" the folder must be
  // "/", not the empty text.
  const std::string shown = slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  const int folder = OpenWithNoLink(AT_FDCWD, shown, O_PATH | O_DIRECTORY);
  if (folder < 0) {
    // Kept at once, since building the words below may change errno.
    const int error = errno;
    if (error == ELOOP) return Fault(HandedFault::kLink, "the folder " + shown + " is reached through a link");
    if (error == ENOENT || error == ENOTDIR)
      return Fault(HandedFault::kNotThere, "the folder " + shown + " is not there", error);
    return Fault(HandedFault::kFolderNotOpened,
                 "the folder " + shown + " cannot be opened (" + std::strerror(error) + ")", error);
  }
  HandedLook look = HandedFolderLook(folder, shown, "the folder " + shown);
  struct stat st {};
  if (look.fault == HandedFault::kNone) {
    // Looked up through the open descriptor, so the name is sought in the very folder just
    // checked, even if that folder is renamed meanwhile.
    if (!LookInFolder(folder, name, false, &st)) {
      const int error = errno;
      look = error == ENOENT ? Fault(HandedFault::kNotThere, "it is not there", error)
                             : Fault(HandedFault::kCannotLook,
                                     std::string("it cannot be looked at (") + std::strerror(error) + ")", error);
    } else if (S_ISLNK(st.st_mode)) {
      // Tested before HandedFileLook, which would report a link as merely not regular.
      look = Fault(HandedFault::kLink, "it is a link to another file");
    } else {
      look = HandedFileLook(st);
    }
  }
  // The descriptor has one owner: the caller after a look without fault, otherwise it is closed
  // here.
  if (held && look.fault == HandedFault::kNone) *held = folder;
  else ::close(folder);
  return look;
}

}  // namespace shell
