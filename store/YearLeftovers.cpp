#include "store/YearLeftovers.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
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

// Whether the working folder `name` of the year's folder holds another
// year's file: kFile, it does; kNotThere, it does not; else its look's
// answer (not known).
Look HoldsAnotherYearsFile(const YearFolder& year, const std::string& name) {
  const OwnedFolder work = year.Owner().Sub(name);
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = work.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look holds;
  for (const OwnedFolder::Entry& e : entries)
    if (IsAnotherYearsFile(e.name, year.YY())) holds.answer = LookAnswer::kFile;
  return holds;
}

Outcome Failed(const std::string& path, const Look& look) {
  return Outcome::Failed(LookText(path, look) + "; nothing was removed: " + LookMend(look),
                         look.answer == LookAnswer::kCannotLook ? look.error : 0);
}

}  // namespace

bool WorkFolderNamedByAJournal(const OwnedFolder& open, const std::string& name) {
  std::vector<std::string> years;
  const std::string head = "yearop" + std::string(DataFormatMajor());
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = open.List(&entries);
  // A folder that cannot be listed may hold any journal.
  if (listed.answer != LookAnswer::kFolder) return !listed.NotThere();
  for (const OwnedFolder::Entry& e : entries)
    if (e.name.size() == head.size() + 6 && e.name.compare(0, head.size(), head) == 0 && EndsWith(e.name, ".jnl"))
      years.push_back(e.name.substr(head.size(), 2));
  for (const std::string& yy : years) {
    YearOperation op;
    JournalFound found = JournalFound::kNone;
    (void)ReadYearOperation(YearFolder(open.Again(), yy), &op, &found);
    if (found == JournalFound::kUnreadable || found == JournalFound::kRefused || op.work == name) return true;
  }
  return false;
}

Outcome DropYearLeftovers(const YearFolder& year, const std::string& keep) {
  const std::string& folder = year.Folder();
  if (year.Opened().NotThere()) return Outcome();
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.Owner().List(&entries); listed.answer != LookAnswer::kFolder)
    return Failed(folder, listed);
  // The working folders (real folders, never a link to one).
  for (const OwnedFolder::Entry& e : entries) {
    if (e.kind != OwnedFolder::EntryKind::kFolder || !YearFolder::IsWorkFolderName(e.name) || e.name == keep)
      continue;
    const Look another = HoldsAnotherYearsFile(year, e.name);
    if (!another.Known()) return Failed(year.Owner().PathOf(e.name), another);
    if (another.There() || WorkFolderNamedByAJournal(year.Owner(), e.name)) continue;
    if (!RemoveWorkFolder(year.Owner(), e.name))
      return Outcome::FailedCall("Could not remove " + year.Owner().PathOf(e.name));
  }
  const Look aside = HoldsSetAsideBooks(year);
  if (!aside.Known()) return Failed(folder, aside);
  if (aside.There())
    if (const Outcome dropped = DropSetAsideBooks(year); !dropped) return dropped;
  // Anything but the earlier version's own mark under its name stays,
  // named: the year is replaced or removed all the same.
  const RemovalDone gone = RemoveOwnFile(year.Owner(), HalfDoneMarkName(year.YY()));
  if (!gone) return gone.failure;
  if (gone.answer == Removal::kRemoved) return year.Flush();
  return Outcome();
}

