#include "store/SetAsideBooks.h"

#include <sys/stat.h>

#include <vector>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/StopPoint.h"
#include "store/DataFiles.h"
#include "store/Integrity.h"
#include "store/YearFiles.h"

namespace {

// Every name of the year that is set aside: the record files and the
// books' state (the mark only while no other year's books share it).
std::vector<std::string> NamesSetAside(const YearFolder& year) {
  std::vector<std::string> names = YearFileNames(year.YY());
  const std::vector<std::string> state = year.OwnBooksStateNames();
  names.insert(names.end(), state.begin(), state.end());
  return names;
}

}  // namespace

std::string ConversionMarkName(const std::string& yy) { return "movrane" + std::string(DataFormatMajor()) + yy + ".run"; }

bool HoldsSetAsideBooks(const YearFolder& year) {
  // Asked at every open of the year: the look names every state file, the
  // integrity mark too, rather than read the folder to learn whether the
  // mark is this year's alone; what is put back or dropped is this year's.
  std::vector<std::string> names = YearFileNames(year.YY());
  const std::vector<std::string> state = year.BooksStateNames();
  names.insert(names.end(), state.begin(), state.end());
  for (const std::string& name : names)
    if (NameExists(JoinPath(year.Folder(), name + kSetAsideSuffix))) return true;
  return false;
}

Outcome SetAsideBooks(const YearFolder& year) {
  for (const std::string& name : NamesSetAside(year)) {
    const std::string path = ResolvePathCase(JoinPath(year.Folder(), name));
    if (!NameExists(path)) continue;
    StopPoint(path.c_str());
    if (!filecalls::Rename(path, JoinPath(year.Folder(), name) + kSetAsideSuffix))
      return Outcome::FailedCall("Could not set " + path + " aside");
  }
  return year.Flush();
}

Outcome PutBackSetAsideBooks(const YearFolder& year) {
  for (const std::string& name : NamesSetAside(year)) {
    const std::string place = JoinPath(year.Folder(), name);
    const std::string aside = place + kSetAsideSuffix;
    if (!NameExists(aside)) continue;
    // Over whatever the conversion wrote in its place.
    StopPoint(place.c_str());
    if (!filecalls::Rename(aside, place)) return Outcome::FailedCall("Could not put " + aside + " back");
  }
  return year.Flush();
}

Outcome DropSetAsideBooks(const YearFolder& year) {
  bool removed = false;
  for (const std::string& name : NamesSetAside(year)) {
    const std::string aside = JoinPath(year.Folder(), name) + kSetAsideSuffix;
    if (!NameExists(aside)) continue;
    StopPoint(aside.c_str());
    if (!filecalls::Unlink(aside)) return Outcome::FailedCall("Could not remove " + aside);
    removed = true;
  }
  if (removed)
    if (Outcome flushed = year.Flush(); !flushed) return flushed;
  // The replaced books' mark, kept in memory for a folder that could not
  // take it, is not the converted books'.
  if (!year.SharedWithAnotherYear()) ForgetIntegrityMark(year.Folder().c_str());
  return Outcome();
}

Outcome RecoverSetAsideBooks(const YearFolder& year, SetAsideRecovery* what) {
  *what = SetAsideRecovery::kNone;
  if (!HoldsSetAsideBooks(year)) return Outcome();
  const std::string mark = JoinPath(year.Folder(), ConversionMarkName(year.YY()));
  if (!NameExists(mark)) {
    *what = SetAsideRecovery::kDropped;
    return DropSetAsideBooks(year);
  }
  if (Outcome back = PutBackSetAsideBooks(year); !back) return back;
  // Back in place, the books are the treasurer's again: the mark goes once
  // they are, so that a stop in between puts them back again.
  StopPoint(mark.c_str());
  if (!filecalls::Unlink(mark)) return Outcome::FailedCall("Could not remove " + mark);
  if (Outcome flushed = year.Flush(); !flushed) return flushed;
  *what = SetAsideRecovery::kPutBack;
  return Outcome();
}
