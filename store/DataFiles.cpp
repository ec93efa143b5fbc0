// The file names of a fiscal year's record files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/Version.h"
#include "store/DataFiles.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// The names of the data folder, listed once for all the year's names
// instead of asking for each name apart, through its owner.
std::vector<OwnedFolder::Entry> ListFolder(const char* folder) {
  std::vector<OwnedFolder::Entry> entries;
  (void)OwnedFolder::OpenWhole(folder).List(&entries);
  return entries;
}

// "<folder>/<name>", with an older file of another case found in place of
// a record file, as the folder lists it. `out` holds MAX_PATH bytes, as
// every path of store/RecIO.h does.
void BuildName(char* out, const char* folder, const std::string& name, bool resolve,
               const std::vector<OwnedFolder::Entry>& listed) {
  const std::string path = JoinPath(folder, resolve ? YearFolder::NameAsListed(listed, name) : name);
  std::snprintf(out, MAX_PATH, "%s", path.c_str());
}

}  // namespace

const char* DataFormatMajor() {
  static std::string major;
  major = DataVersion.GetMajor().str();
  if (major.empty()) major.push_back('4');
  return major.c_str();
}

bool DataFolderHasRoom(unsigned long bytes) { return DataFolderHasRoom(bytes, nullptr); }

bool DataFolderHasRoom(unsigned long bytes, unsigned long long* freeOut) {
  // The books' folder as held: its volume asked through the descriptor,
  // never the folder opened again by its name.
  const OwnedFolder& held = BooksFolderHeld();
  return CheckDiskSpace(DataFolder, held.IsOpen() ? &held : nullptr, bytes, freeOut);
}

void BuildDataFileNames(const char* folder, const char* yy) { BuildDataFileNames(folder, yy, ListFolder(folder)); }

void BuildDataFileNames(const char* folder, const char* yy, const std::vector<OwnedFolder::Entry>& listed) {
  // Another folder may lie on another volume.
  ForgetDataFolderRoom();
  std::snprintf(DataFolder, sizeof DataFolder, "%s", folder);
  for (const YearFileKind& kind : kYearFiles)
    if (kind.path)
      BuildName(kind.path, folder, YearFileName(kind, yy), true, listed);
  // The account groups' database finds its two files by their stem.
  BuildName(AcctGroupBase, folder, AcctGroupStem() + std::string(DataFormatMajor()) + yy, false, listed);
}
