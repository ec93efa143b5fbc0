#include "common/FolderTrust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/DriveModes.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "platform/base/OwnFile.h"
#include "platform/shell/NoOneElse.h"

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

std::string BooksOthersMayReadWords(const OwnedFolder& folder, int book, const std::string& what) {
  struct stat held {}, file {};
  if (!folder.IsOpen() || ::fstat(folder.Descriptor(), &held) != 0 || ::fstat(book, &file) != 0) return std::string();
  // Where the drive keeps modes the books are made private, and a chmod
  // mends one that is not; on a drive whose mount sets them, every file is
  // as open as the mount makes it. Others read the books through their
  // folder.
  const std::string drive = DriveWhoseMountSetsModes(folder.Descriptor());
  if (drive.empty() || !shell::OthersMayOpen(held) || !shell::OthersMayOpen(file)) return std::string();
  return "The " + what + ", in " + folder.Path() + ", are not yours alone: " +
         OpenToOthersOnDriveWords(file, "the books", true, true) + ". " + MountModesAdvice(drive, "the books") + ".";
}

namespace {

// The words told in this run, each with its folder; and those held back
// inside a screen's save that opened the year again, told when that save
// ends (TellFolderWordsHeldBack).
std::vector<std::pair<std::string, std::string>> told, heldBack;

// Shows `words` (when there are any) as a warning, unless the same words
// were shown for `folder` already in this run: what they say is a fact of
// the folder and of its drive's mount (its owner, its modes, the mount's
// options), which they name, so a year opened again (a switch back to it,
// a stick plugged back and mounted as before) says nothing more, and one
// whose facts changed (a drive mounted with other modes) says what they
// are now. Inside a screen's save that opens the year again they are held
// back, never told in the middle of it.
void TellFolderOnce(const OwnedFolder& folder, const std::function<std::string()>& words) {
  if (!folder.IsOpen()) return;
  std::pair<std::string, std::string> key{folder.Path(), words()};
  if (key.second.empty() || std::find(told.begin(), told.end(), key) != told.end()) return;
  if (YearReopensForAScreen()) {
    if (std::find(heldBack.begin(), heldBack.end(), key) == heldBack.end()) heldBack.push_back(std::move(key));
    return;
  }
  DispMessage(key.second.c_str(), MSG_WARNING);
  told.push_back(std::move(key));
}

}  // namespace

void TellFolderOpenToOthersOnce(const std::string& folder, const std::string& what) {
  TellFolderOpenToOthersOnce(OwnedFolder::OpenPicked(folder), what);
}

void TellFolderOpenToOthersOnce(const OwnedFolder& folder, const std::string& what) {
  TellFolderOnce(folder, [&] { return FolderOpenToOthersWords(folder, what); });
}

void TellYearOpenToOthersOnce(const OwnedFolder& folder, int book, const std::string& year) {
  TellFolderOnce(folder, [&] {
    const std::string written = FolderOpenToOthersWords(folder, "The folder of fiscal year " + year);
    return !written.empty() ? written : BooksOthersMayReadWords(folder, book, "books of fiscal year " + year);
  });
}

void TellFolderWordsHeldBack() {
  std::vector<std::pair<std::string, std::string>> held;
  held.swap(heldBack);
  for (auto& key : held) {
    if (std::find(told.begin(), told.end(), key) != told.end()) continue;
    DispMessage(key.second.c_str(), MSG_WARNING);
    told.push_back(std::move(key));
  }
}
