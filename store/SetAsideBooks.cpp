#include "store/SetAsideBooks.h"

#include <strings.h>

#include <cerrno>
#include <vector>

#include "common/FileUtil.h"
#include "store/DataFiles.h"
#include "store/Integrity.h"
#include "store/OperationRecord.h"
#include "store/YearFiles.h"

namespace {

// Every name of the year that is set aside: the record files and the
// books' state (the mark only while no other year's books share it).
// Failed when the folder's listing could not tell whether they do.
Outcome NamesSetAside(const YearFolder& year, std::vector<std::string>* names) {
  *names = YearFileNames(year.YY());
  std::vector<std::string> state;
  if (const Look own = year.OwnBooksStateNames(&state); !own.Known())
    return Outcome::Failed(LookText(year.Folder(), own) + "; " + LookMend(own), own.error);
  names->insert(names->end(), state.begin(), state.end());
  return Outcome();
}

// The folder's names, from one listing; failed, saying why, when it could
// not be read whole (what it holds is then not known).
Outcome Listed(const YearFolder& year, std::vector<OwnedFolder::Entry>* entries) {
  const Look listed = year.Owner().List(entries);
  if (listed.answer == LookAnswer::kFolder) return Outcome();
  if (listed.NotThere()) return Outcome::Failed("the folder " + year.Folder() + " is not there", ENOENT);
  return Outcome::Failed(LookText(year.Folder(), listed) + "; " + LookMend(listed),
                         listed.answer == LookAnswer::kCannotLook ? listed.error : ELOOP);
}

const OwnedFolder::Entry* Find(const std::vector<OwnedFolder::Entry>& entries, const std::string& name,
                               bool anyCase = false) {
  for (const OwnedFolder::Entry& e : entries)
    if (e.name == name) return &e;
  if (anyCase)
    for (const OwnedFolder::Entry& e : entries)
      if (strcasecmp(e.name.c_str(), name.c_str()) == 0) return &e;
  return nullptr;
}

// The names still set aside, from a listing made after a put-back or a
// drop: a step whose look or call said "done" while the name is still
// there is never taken for done.
Outcome NoneLeftAside(const YearFolder& year, const std::vector<std::string>& names, const char* doing) {
  std::vector<OwnedFolder::Entry> entries;
  if (const Outcome listed = Listed(year, &entries); !listed) return listed;
  std::string left;
  for (const std::string& name : names)
    if (const OwnedFolder::Entry* e = Find(entries, name + kSetAsideSuffix);
        e && e->kind == OwnedFolder::EntryKind::kFile)
      left += (left.empty() ? "" : ", ") + year.Owner().PathOf(e->name);
  if (left.empty()) return Outcome();
  return Outcome::Failed(std::string("Could not ") + doing + " all of the books set aside: " + left +
                             " is still there",
                         EIO);
}

}  // namespace

std::string ConversionMarkName(const std::string& yy) { return "movrane" + std::string(DataFormatMajor()) + yy + ".run"; }

Look HoldsSetAsideBooks(const YearFolder& year) {
  // One listing of the folder answers for every name, the integrity mark
  // too, rather than a look at each name it could have.
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = year.Owner().List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  std::vector<std::string> names = YearFileNames(year.YY());
  const std::vector<std::string> state = year.BooksStateNames();
  names.insert(names.end(), state.begin(), state.end());
  Look holds;
  for (const std::string& name : names)
    if (Find(entries, name + kSetAsideSuffix)) holds.answer = LookAnswer::kFile;
  return holds;
}

Outcome SetAsideBooks(const YearFolder& year) {
  std::vector<std::string> names;
  if (const Outcome known = NamesSetAside(year, &names); !known) return known.As("Could not set the books aside: " + known.Text());
  std::vector<OwnedFolder::Entry> entries;
  if (const Outcome listed = Listed(year, &entries); !listed)
    return listed.As("Could not set the books aside: " + listed.Text());
  // Something under a set-aside name already (a stopped run's leftover
  // that could not be settled, or not the program's at all) would be put
  // back over the books: nothing is set aside then.
  for (const std::string& name : names)
    if (Find(entries, name + kSetAsideSuffix))
      return Outcome::Failed("Could not set the books aside: " + year.Owner().PathOf(name + kSetAsideSuffix) +
                                 " is there already",
                             EEXIST);
  for (const std::string& name : names) {
    // The file under its name as it lies (older data may differ in case);
    // a folder under it is none of the books. Set aside by a rename that
    // never replaces: one that finds nothing under the name has nothing
    // to set aside, which no look needs to say first.
    const OwnedFolder::Entry* e = Find(entries, name, true);
    const std::string from = e ? e->name : name;
    if (e && e->kind == OwnedFolder::EntryKind::kFolder) continue;
    if (!year.Owner().Rename(from, name + kSetAsideSuffix, false) && errno != ENOENT)
      return Outcome::FailedCall("Could not set " + year.Owner().PathOf(from) + " aside");
  }
  return year.Flush();
}

Outcome PutBackSetAsideBooks(const YearFolder& year) {
  std::vector<std::string> names;
  if (const Outcome known = NamesSetAside(year, &names); !known) return known;
  std::vector<OwnedFolder::Entry> entries;
  if (const Outcome listed = Listed(year, &entries); !listed) return listed;
  for (const std::string& name : names) {
    const std::string aside = name + kSetAsideSuffix;
    // What the program never sets aside (a folder, a link) is no book: it
    // stays, named, and is never put in a year's file's place.
    if (const OwnedFolder::Entry* e = Find(entries, aside); e && e->kind != OwnedFolder::EntryKind::kFile) {
      (void)RemoveOwnFile(year.Owner(), aside);
      continue;
    }
    // Over whatever the conversion wrote in its place; nothing set aside
    // under the name (the rename finds none) has nothing to put back.
    if (!year.Owner().Rename(aside, name) && errno != ENOENT)
      return Outcome::FailedCall("Could not put " + year.Owner().PathOf(aside) + " back");
  }
  if (const Outcome flushed = year.Flush(); !flushed) return flushed;
  return NoneLeftAside(year, names, "put back");
}

Outcome DropSetAsideBooks(const YearFolder& year) {
  std::vector<std::string> names;
  if (const Outcome known = NamesSetAside(year, &names); !known) return known;
  bool removed = false;
  for (const std::string& name : names) {
    const RemovalDone gone = RemoveOwnFile(year.Owner(), name + kSetAsideSuffix);
    if (!gone) return gone.failure;
    removed = removed || gone.answer == Removal::kRemoved;
  }
  if (removed)
    if (Outcome flushed = year.Flush(); !flushed) return flushed;
  if (const Outcome none = NoneLeftAside(year, names, "remove"); !none) return none;
  // The replaced books' mark, kept in memory for a folder that could not
  // take it, is not the converted books'.
  if (year.SharedWithAnotherYear().NotThere()) ForgetIntegrityMark(year.Folder().c_str());
  return Outcome();
}

Outcome RecoverSetAsideBooks(const YearFolder& year, SetAsideRecovery* what, std::string* dropped) {
  *what = SetAsideRecovery::kNone;
  if (dropped) dropped->clear();
  // What lies set aside and whether the run mark lies beside it, from one
  // listing: a look at one name that failed never decides which.
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.Owner().List(&entries); listed.NotThere()) return Outcome();
  if (const Outcome listed = Listed(year, &entries); !listed) return listed;
  std::vector<std::string> names = YearFileNames(year.YY());
  const std::vector<std::string> state = year.BooksStateNames();
  names.insert(names.end(), state.begin(), state.end());
  std::string aside;
  for (const std::string& name : names)
    if (Find(entries, name + kSetAsideSuffix)) aside += "\n" + year.Owner().PathOf(name + kSetAsideSuffix);
  if (aside.empty()) return Outcome();
  const std::string mark = ConversionMarkName(year.YY());
  if (!Find(entries, mark)) {
    if (const Outcome gone = DropSetAsideBooks(year); !gone) return gone;
    *what = SetAsideRecovery::kDropped;
    if (dropped) *dropped = aside;
    return Outcome();
  }
  if (Outcome back = PutBackSetAsideBooks(year); !back) return back;
  // Back in place, the books are the treasurer's again: the mark goes once
  // they are, so that a stop in between puts them back again. Anything
  // but the wizard's own mark under its name stays, named.
  const RemovalDone gone = RemoveOwnFile(year.Owner(), mark);
  if (!gone) return gone.failure;
  if (Outcome flushed = year.Flush(); !flushed) return flushed;
  *what = SetAsideRecovery::kPutBack;
  return Outcome();
}
