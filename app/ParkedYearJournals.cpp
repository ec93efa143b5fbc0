#include "app/ParkedYearJournals.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/JournalLines.h"
#include "common/StopPoint.h"
#include "store/DataFiles.h"
#include "app/YearJournalParts.h"
#include "store/OperationRecord.h"

namespace {

std::string Head() { return std::string("yearop") + DataFormatMajor() + "."; }
constexpr const char* kTail = ".jnl";
// The way out of a journal kept aside that cannot be used sets it aside
// for good under its own name and this (app/UnusableJournal.h).
constexpr const char* kSetAside = ".unreadable";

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

namespace {

// The year a journal that is not understood still gives in a whole line of
// its own ("" when none does, or two differ): only a restore or a deletion
// of that year, which replaces or removes it whole, takes its place.
std::string YearStillGiven(const std::string& text) {
  std::string year;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a last line cut short says nothing
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Year = ", 0) != 0) continue;
    const std::string value = line.substr(7);
    if (!FitsDigits(value, true, 4) || (!year.empty() && year != value)) return std::string();
    year = value;
  }
  return year;
}

}  // namespace

std::vector<ParkedYearJournal> ParkedYearJournals(const OwnedFolder& folder, Look* listed) {
  std::vector<std::string> ids;
  const char* programFolder = folder.Path().c_str();
  std::vector<OwnedFolder::Entry> entries;
  const Look read = folder.List(&entries);
  if (listed) *listed = read;
  for (const OwnedFolder::Entry& e : entries)
    if (std::string id = IdOfName(e.name); !id.empty()) ids.push_back(id);
  std::vector<ParkedYearJournal> parked;
  for (const std::string& id : ids) {
    ParkedYearJournal p;
    p.path = ParkedYearJournalPath(programFolder, id);
    const RecordText got = ReadOperationRecord(folder, p.path.substr(p.path.rfind('/') + 1));
    if (got.answer == RecordRead::kNone) continue;
    if (got.answer == RecordRead::kUnreadable) {
      p.answer = RecordRead::kUnreadable;
      p.read = Outcome::Failed(got.why, got.error);
    } else {
      p.read = ParseYearJournal(got.text, &p.journal);
      if (p.read && p.journal.id != id) p.read = Outcome::Failed("the operation's name in it is not that of its file");
      if (p.read) TakeJournalWhereItLies(&p.journal, programFolder);
      p.answer = p.read ? RecordRead::kRead : RecordRead::kNotUnderstood;
    }
    if (!p.read) {
      p.journal = YearJournal{};
      p.journal.id = id;
      p.journal.year = YearStillGiven(got.text);
    }
    parked.push_back(p);
  }
  // In the order they were kept aside, which their operations ran in (one
  // that cannot be read, or was kept aside before that order was written,
  // first), then by name: the same files always give the same list.
  std::sort(parked.begin(), parked.end(), [](const ParkedYearJournal& a, const ParkedYearJournal& b) {
    return a.journal.keptOrder != b.journal.keptOrder ? a.journal.keptOrder < b.journal.keptOrder
                                                      : a.journal.id < b.journal.id;
  });
  return parked;
}

std::vector<ParkedYearJournal> ParkedYearJournals(const char* programFolder, Look* listed) {
  return ParkedYearJournals(OwnedFolder::Open(programFolder), listed);
}

std::vector<std::string> SetAsideParkedJournalIds(const char* programFolder, Look* listed) {
  std::vector<std::string> ids;
  std::vector<OwnedFolder::Entry> entries;
  const Look read = OwnedFolder::Open(programFolder).List(&entries);
  if (listed) *listed = read;
  for (const OwnedFolder::Entry& e : entries) {
    const std::size_t at = e.name.find(std::string(kTail) + kSetAside);
    if (at == std::string::npos) continue;
    if (std::string id = IdOfName(e.name.substr(0, at + std::strlen(kTail))); !id.empty()) ids.push_back(id);
  }
  return ids;
}

Outcome ParkYearJournal(const OwnedFolder& program, const YearJournal& j) {
  if (j.id.empty()) return Outcome::Failed("Could not keep the journal aside: it names no operation");
  const char* programFolder = program.Path().c_str();
  YearJournal kept = j;
  kept.programFolder = AbsoluteFolder(programFolder);
  // Kept aside for the first time: the current year and the list's entry
  // for its year as they are now (a journal put back and kept aside again
  // keeps those of the first time).
  if (kept.current.empty()) {
    kept.current = CurrentFiscalYear;
    const FiscalYearNode* node = FindYearNode(j.year.c_str(), 0, &YearList);
    kept.listed = node ? node->folder : "";
  }
  // After every journal kept aside before it.
  if (kept.keptOrder == 0) {
    kept.keptOrder = 1;
    for (const ParkedYearJournal& p : ParkedYearJournals(program))
      kept.keptOrder = std::max(kept.keptOrder, p.journal.keptOrder + 1);
  }
  const std::string path = ParkedYearJournalPath(programFolder, j.id);
  StopPoint(path.c_str());
  if (const Outcome written = WriteOperationRecord(program, NameIn(path), yearjournal::YearJournalText(kept)); !written)
    return written.Error() == EISDIR ? written : written.As("Could not write the journal " + path);
  return RemoveYearJournal(program);
}

Outcome UnparkYearJournal(const char* programFolder, const ParkedYearJournal& parked) {
  // Never over a journal written there since: the rename itself refuses a
  // name taken, however late.
  const std::string path = YearJournalPath(programFolder);
  if (const Outcome back = RenameOperationRecord(parked.path, path); !back)
    return back.Error() == EEXIST ? Outcome::Failed("the journal " + path + " is not free")
                                  : back.As("Could not put the journal " + parked.path + " back as " + path);
  return Outcome();
}

Outcome DropParkedCopyOf(const char* programFolder, const YearJournal& j) {
  if (j.id.empty()) return Outcome();
  const std::string path = ParkedYearJournalPath(programFolder, j.id);
  if (const Outcome removed = RemoveOperationRecord(path); !removed)
    return removed.As("Could not remove the journal " + path);
  return Outcome();
}

Outcome MarkOvertaken(const ParkedYearJournal& parked) {
  if (parked.journal.overtaken) return Outcome();
  YearJournal marked = parked.journal;
  marked.overtaken = true;
  StopPoint(parked.path.c_str());
  if (const Outcome written = WriteOperationRecord(parked.path, yearjournal::YearJournalText(marked)); !written)
    return written.As("Could not write the journal " + parked.path);
  return Outcome();
}

std::string ListedFolder(const std::string& year) {
  const FiscalYearNode* node = FindYearNode(year.c_str(), 0, &YearList);
  return node ? node->folder : "";
}

KeptAsideFacts KeptAsideFactsOf(const YearJournal& j) {
  KeptAsideFacts f;
  const std::string now = ListedFolder(j.year);
  f.listed = now.empty() ? ListEntry::kNotListed : now == j.folder ? ListEntry::kAtItsFolder : ListEntry::kElsewhere;
  // Only a journal kept aside records the list's entry and the current
  // year of its time.
  f.keptAside = !j.current.empty();
  if (!f.keptAside) return f;
  f.listedWhenKept = !j.listed.empty();
  f.entryChanged = now != j.listed;
  f.overtaken = j.overtaken;
  f.currentMovedOn = j.current != CurrentFiscalYear;
  return f;
}

bool ListedElsewhereSince(const YearJournal& j, std::string* where) {
  if (where) *where = ListedFolder(j.year);
  return ListedSince(StandOfKeptAside(KeptAsideFactsOf(j)));
}

std::string ListedElsewhereText(const YearJournal& j) {
  std::string where;
  if (!ListedElsewhereSince(j, &where)) return std::string();
  const std::string left = "what it left in " + j.folder + " stays there (open that folder with File > Open to look at it)";
  return where.empty() ? "Fiscal year " + j.year + " was left out of the list since, and stays so; " + left
                       : "Fiscal year " + j.year + " is listed in " + where +
                             " since, with the books made there, and stays so; " + left;
}
