#include "store/YearLeftovers.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/StopPoint.h"
#include "store/DataFiles.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether `name`, or the name it was kept aside from ("<name>.old~"), is a
// record file of a year other than `yy`.
bool IsAnotherYearsFile(std::string name, const std::string& yy) {
  if (EndsWith(name, ".old~")) name.resize(name.size() - 5);
  char other[3];
  for (int y = 0; y < 100; ++y) {
    std::snprintf(other, sizeof other, "%02d", y);
    if (other != yy && IsYearFileName(name, other)) return true;
  }
  return false;
}

bool HoldsAnotherYearsFile(const std::string& work, const std::string& yy) {
  bool found = false;
  if (DIR* dir = ::opendir(work.c_str())) {
    while (const dirent* e = ::readdir(dir)) found = found || IsAnotherYearsFile(e->d_name, yy);
    ::closedir(dir);
  }
  return found;
}

// The working folders in `folder` (real folders, never a link to one).
std::vector<std::string> WorkFolders(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      struct stat st {};
      if (YearFolder::IsWorkFolderName(name) && ::lstat(JoinPath(folder, name).c_str(), &st) == 0 &&
          S_ISDIR(st.st_mode))
        names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

}  // namespace

bool WorkFolderNamedByAJournal(const std::string& folder, const std::string& name) {
  std::vector<std::string> years;
  const std::string head = "yearop" + std::string(DataFormatMajor());
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string entry = e->d_name;
      if (entry.size() == head.size() + 6 && entry.compare(0, head.size(), head) == 0 && EndsWith(entry, ".jnl"))
        years.push_back(entry.substr(head.size(), 2));
    }
    ::closedir(dir);
  }
  for (const std::string& yy : years) {
    YearOperation op;
    JournalFound found = JournalFound::kNone;
    (void)ReadYearOperation(folder, yy, &op, &found);
    if (found == JournalFound::kUnreadable || found == JournalFound::kRefused || op.work == name) return true;
  }
  return false;
}

Outcome DropYearLeftovers(const std::string& folder, const std::string& yy, const std::string& keep) {
  for (const std::string& name : WorkFolders(folder)) {
    const std::string work = JoinPath(folder, name);
    if (name == keep || HoldsAnotherYearsFile(work, yy) || WorkFolderNamedByAJournal(folder, name)) continue;
    if (!RemoveWorkFolder(work)) return Outcome::FailedCall("Could not remove " + work);
  }
  const YearFolder year(folder, yy);
  if (HoldsSetAsideBooks(year))
    if (const Outcome dropped = DropSetAsideBooks(year); !dropped) return dropped;
  // Anything but the earlier version's own mark under its name stays,
  // named: the year is replaced or removed all the same.
  const RemovalDone gone = RemoveOwnFile(HalfDoneMarkPath(folder, yy));
  if (!gone) return gone.failure;
  if (gone.answer == Removal::kRemoved && !SyncFolder(folder))
    return Outcome::FailedCall("Could not write the folder " + folder + " to the disk");
  return Outcome();
}
