#include "common/FolderTrust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/DriveModes.h"
#include "common/Messages.h"
#include "platform/base/OwnFile.h"

std::string FolderOpenToOthersWords(const std::string& folder, const std::string& what) {
  // The folder the path leads to: a link to one is how a user may keep it
  // elsewhere.
  return FolderOpenToOthersWords(OwnedFolder::OpenPicked(folder), what);
}

std::string FolderOpenToOthersWords(const OwnedFolder& open, const std::string& what) {
  struct stat st {};
  if (!open.IsOpen() || ::fstat(open.Descriptor(), &st) != 0) return std::string();
  const std::string& folder = open.Path();
  std::string why;
  if (st.st_uid != ::geteuid()) {
    why = "belongs to " + WhoseWords(st.st_uid);
  } else if ((st.st_mode & 022) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    why = std::string("can be written by other users (mode ") + mode + ")";
  } else {
    return std::string();
  }
  // A chmod is advised only where one can change the modes.
  const std::string drive = DriveWhoseMountSetsModes(open.Descriptor());
  return what + ", " + folder + ", " + why +
         ": whoever can write there can change or replace the books, or put links there that lead the program's "
         "writes elsewhere. " +
         (drive.empty() ? "Make it a folder of your own that only you can write (chmod 700)"
                        : MountModesAdvice(drive, "the books"));
}

void TellFolderOpenToOthersOnce(const std::string& folder, const std::string& what) {
  TellFolderOpenToOthersOnce(OwnedFolder::OpenPicked(folder), what);
}

void TellFolderOpenToOthersOnce(const OwnedFolder& folder, const std::string& what) {
  static std::vector<std::string> told;
  if (std::find(told.begin(), told.end(), folder.Path()) != told.end()) return;
  const std::string words = FolderOpenToOthersWords(folder, what);
  if (words.empty()) return;
  told.push_back(folder.Path());
  DispMessage(words.c_str(), MSG_WARNING);
}
