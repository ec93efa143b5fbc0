// The file names of a fiscal year's record files.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/Version.h"
#include "store/DataFiles.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"

namespace {

// The plain files and folders of the data folder by name, listed once for
// all the year's names instead of asking for each name apart.
std::unordered_set<std::string> ListFolder(const char* folder) {
  std::unordered_set<std::string> names;
  std::vector<OwnedFolder::Entry> entries;
  (void)OwnedFolder::Open(folder).List(&entries);
  for (const OwnedFolder::Entry& e : entries)
    if (e.kind == OwnedFolder::EntryKind::kFile || e.kind == OwnedFolder::EntryKind::kFolder) names.insert(e.name);
  return names;
}

// "<folder>/<name>", with an older file of another case found in place of
// a record file. A name the listing holds as it is stands; any other (a
// link, another case, a missing file) is resolved as every path is. `out`
// holds MAX_PATH bytes, as every path of store/RecIO.h does.
void BuildName(char* out, const char* folder, const std::string& name, bool resolve,
               const std::unordered_set<std::string>& listed) {
  std::string path = JoinPath(folder, name);
  if (resolve && !listed.count(name)) path = ResolvePathCase(path);
  std::snprintf(out, MAX_PATH, "%s", path.c_str());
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
  for (const YearFileKind& kind : kYearFiles)
    if (kind.path)
      BuildName(kind.path, folder, YearFileName(kind, yy), true, listed);
  // The account groups' database finds its two files by their stem.
  BuildName(AcctGroupBase, folder, AcctGroupStem() + std::string(DataFormatMajor()) + yy, false, listed);
}
