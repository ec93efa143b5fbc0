#include "app/ParkedYearJournals.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/JournalLines.h"
#include "common/StopPoint.h"
#include "store/DataFiles.h"
#include "app/YearJournalParts.h"
#include "store/OperationRecord.h"

namespace {

std::string Head() { return std::string("yearop") + DataFormatMajor() + "."; }
constexpr const char* kTail = ".jnl";

// The operation's name in a kept-aside journal's name ("" when it is not one).
std::string IdOfName(const std::string& name) {
  const std::string head = Head();
  const std::size_t tail = std::strlen(kTail);
  if (name.size() <= head.size() + tail || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail, tail, kTail) != 0)
    return std::string();
  const std::string id = name.substr(head.size(), name.size() - head.size() - tail);
  return FitsOperationId(id, true) ? id : std::string();
}

}  // namespace

std::string ParkedYearJournalPath(const char* programFolder, const std::string& id) {
  return JoinPath(programFolder, Head() + id + kTail);
}

bool IsParkedYearJournalTemporary(const std::string& name) {
  return name.size() > 7 && name[name.size() - 7] == '.' && !IdOfName(name.substr(0, name.size() - 7)).empty();
}

std::vector<ParkedYearJournal> ParkedYearJournals(const char* programFolder) {
  std::vector<std::string> ids;
  if (DIR* dir = ::opendir(programFolder)) {
    while (const dirent* e = ::readdir(dir))
      if (std::string id = IdOfName(e->d_name); !id.empty()) ids.push_back(id);
    ::closedir(dir);
  }
  std::sort(ids.begin(), ids.end());
  std::vector<ParkedYearJournal> parked;
  for (const std::string& id : ids) {
    ParkedYearJournal p;
    p.path = ParkedYearJournalPath(programFolder, id);
    const RecordText read = ReadOperationRecord(p.path);
    p.read = read.answer == RecordRead::kRead ? ParseYearJournal(read.text, &p.journal)
             : read.answer == RecordRead::kNone ? Outcome::Failed("it is gone", ENOENT)
                                                : Outcome::Failed(read.reason, read.error);
    if (p.read && p.journal.id != id) p.read = Outcome::Failed("the operation's name in it is not that of its file");
    parked.push_back(p);
  }
  return parked;
}

Outcome ParkYearJournal(const char* programFolder, const YearJournal& j) {
  if (j.id.empty()) return Outcome::Failed("Could not keep the journal aside: it names no operation");
  YearJournal kept = j;
  if (kept.current.empty()) kept.current = CurrentFiscalYear;
  const std::string text = yearjournal::YearJournalText(kept);
  const std::string path = ParkedYearJournalPath(programFolder, j.id);
  StopPoint(path.c_str());
  if (const Outcome written = WriteOperationRecord(path, text); !written)
    return written.Error() == EISDIR ? written : written.As("Could not write the journal " + path);
  return RemoveYearJournal(programFolder);
}

Outcome UnparkYearJournal(const char* programFolder, const ParkedYearJournal& parked) {
  const std::string path = YearJournalPath(programFolder);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return Outcome::Failed("the journal " + path + " is not free");
  if (!filecalls::RenameAtStop(parked.path, path) || !SyncFolder(programFolder))
    return Outcome::FailedCall("Could not put the journal " + parked.path + " back as " + path);
  return Outcome();
}

Outcome DropParkedCopyOf(const char* programFolder, const YearJournal& j) {
  if (j.id.empty()) return Outcome();
  const std::string path = ParkedYearJournalPath(programFolder, j.id);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Outcome();
  if (!filecalls::UnlinkAtStop(path) || !SyncFolder(programFolder))
    return Outcome::FailedCall("Could not remove the journal " + path);
  return Outcome();
}
