// The file names of a fiscal year's record files.
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "common/FileUtil.h"
#include "common/Version.h"
#include "store/DataFiles.h"
#include "store/RecIO.h"

namespace {

// The plain files and folders of the data folder by name, listed once for
// all the year's names instead of asking for each name apart.
std::unordered_set<std::string> ListFolder(const char* folder) {
  std::unordered_set<std::string> names;
  if (DIR* d = opendir(folder)) {
    while (dirent* e = readdir(d))
      if (e->d_type == DT_REG || e->d_type == DT_DIR) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// "<folder>/<stem><major><yy><ext>", with an older file of another case
// found in its place. A name the listing holds as it is stands; any other
// (a link, another case, a missing file) is resolved as every path is.
void BuildName(char (&out)[MAX_PATH], const char* folder, const char* stem, const char* yy, const char* ext,
               const std::unordered_set<std::string>& listed) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%s%s%s", stem, DataFormatMajor(), yy, ext);
  std::string path = JoinPath(folder, name);
  if (*ext && !listed.count(name)) path = ResolvePathCase(path);
  std::snprintf(out, sizeof out, "%s", path.c_str());
}

}  // namespace

const char* DataFormatMajor() {
  static std::string major;
  major = DataVersion.GetMajor().str();
  if (major.empty()) major.push_back('4');
  return major.c_str();
}

bool DataFolderHasRoom(unsigned long bytes) { return CheckDiskSpace(DataFolder, bytes); }

bool DataFolderHasRoom(unsigned long bytes, unsigned long long* freeOut) {
  return CheckDiskSpace(DataFolder, bytes, freeOut);
}

void BuildDataFileNames(const char* folder, const char* yy) {
  // Another folder may lie on another volume.
  ForgetDataFolderRoom();
  std::snprintf(DataFolder, sizeof DataFolder, "%s", folder);
  const std::unordered_set<std::string> listed = ListFolder(folder);
  BuildName(AcctPath, folder, "acct", yy, ".dat", listed);
  BuildName(BudgetPath, folder, "budge", yy, ".dat", listed);
  BuildName(EquipPath, folder, "equip", yy, ".dat", listed);
  BuildName(FriendPath, folder, "fos", yy, ".dat", listed);
  BuildName(MemberPath, folder, "scout", yy, ".dat", listed);
  BuildName(SplitPath, folder, "split", yy, ".dat", listed);
  BuildName(SubAcctPath, folder, "subac", yy, ".dat", listed);
  BuildName(SupportPath, folder, "suppt", yy, ".dat", listed);
  BuildName(TransPath, folder, "trans", yy, ".dat", listed);
  BuildName(SchedulePath, folder, "sched", yy, ".dat", listed);
  BuildName(ParticipantPath, folder, "part", yy, ".dat", listed);
  BuildName(ReservePath, folder, "resrv", yy, ".dat", listed);
  BuildName(UnitPath, folder, "unit", yy, ".dat", listed);
  BuildName(AcctGroupBase, folder, "ag", yy, "", listed);
}
