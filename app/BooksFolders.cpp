#include "app/BooksFolders.h"

#include <sys/stat.h>

#include <string>

#include "app/Backup.h"
#include "common/ConfigFile.h"
#include "common/OwnedFolder.h"

std::vector<shell::BooksFolder> BooksFolders() {
  std::vector<shell::BooksFolder> books;
  const auto add = [&books](const std::string& path, const std::string& words) {
    // As the folder stands, links on its way followed: what is reached
    // through a link into it is in it all the same.
    const OwnedFolder folder = OwnedFolder::OpenPicked(path);
    struct stat st {};
    if (folder.IsOpen() && ::fstat(folder.Descriptor(), &st) == 0) books.push_back({st.st_dev, st.st_ino, words});
  };
  if (ProgramFolder[0]) add(ProgramFolder, std::string("the program folder ") + ProgramFolder);
  for (const FiscalYearNode* n = YearList; n; n = n->next)
    if (n->folder[0]) add(n->folder, std::string("the folder of fiscal year ") + n->year + ", " + n->folder);
  // The folder File > Backup writes its set into and File > Restore reads
  // one from: a set brings the books' files and the program's.
  if (const std::string& backup = RememberedBackupFolder(); !backup.empty() && backup[0] == '/')
    add(backup, "the backup folder " + backup);
  return books;
}
