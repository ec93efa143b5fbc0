// The start's tidy (RecoverYearOperations, once every operation is settled
// or waits): what stopped operations and whole-file writes left in the
// program folder and in each listed year's folder, each folder opened once
// as its owner and listed; nothing is tidied on a listing that did not
// answer, nor while a journal that cannot be read may name it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/ParkedYearJournals.h"
#include "app/TornelApp.h"
#include "app/UnusableJournal.h"
#include "app/YearJournal.h"
#include "app/YearJournalParts.h"
#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/ProgramFolderLock.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "store/OperationRecord.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

namespace yearjournal {

namespace {

bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

using Entry = OwnedFolder::Entry;

// Whether `name` is the temporary copy of a file written whole (through
// a temporary file renamed over it): "<file>.XXXXXX", six letters or digits
// after the name of one of the `known` files written that way.
bool IsWholeWriteTemporary(const std::string& name, const std::vector<std::string>& known) {
  if (name.size() < 8 || name[name.size() - 7] != '.') return false;
  for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  const std::string base = name.substr(0, name.size() - 7);
  for (const std::string& k : known)
    if (base == k) return true;
  return false;
}

bool IsOwnWorkFolderName(const std::string& name) {
  for (const char* prefix : {".rollover-", ".restore-"})
    if (name.rfind(prefix + OwnerTag() + "-", 0) == 0) return true;
  return false;
}

// What this program folder's journals, still there after the recovery
// (its journal and those kept aside), name: nothing of it is a leftover.
// `known` false: there is a journal that cannot be read, which may name
// anything.
struct KeptJournal {
  bool known = true;
  std::vector<YearJournal> journals;

  bool Names(const std::string& path) const {
    if (!known) return true;
    for (const YearJournal& journal : journals) {
      // Its working folder also under another path: its folder moved since,
      // and that working folder may hold the only copy of the year's files.
      if (!journal.work.empty() && (path == journal.work || BaseName(path) == BaseName(journal.work))) return true;
      // A working folder named by its operation's name.
      if (!journal.id.empty() && WorkFolderOperationId(BaseName(path)) == journal.id) return true;
      for (const std::string& dest : journal.placed)
        if (path == dest + ".part~") return true;
    }
    return false;
  }
};

// The operations' names the records of outcomes among `entries` carry
// ("yearop<V><yy>.<name>.done"): their working folders are their program
// folder's to remove, once it has read the record.
std::vector<std::string> OutcomeRecordIds(const std::vector<Entry>& entries) {
  std::vector<std::string> ids;
  for (const Entry& e : entries)
    if (std::string id; e.kind != OwnedFolder::EntryKind::kFolder && IsYearOperationOutcomeName(e.name, &id))
      ids.push_back(id);
  return ids;
}

// Leftovers of a copy run stopped between its renames, of whole-file
// writes stopped before their rename, and of this program folder's year
// operations. What a kept journal still names stays for its recovery, and
// so does a working folder another program folder's operation made (its
// name does not carry this one's tag): only that program's start can tell
// whether it is a leftover. Each failure is added to `failed`, a line each.
void TidyCopyLeftovers(const OwnedFolder& owner, bool programFolder, const std::vector<std::string>& known,
                       const KeptJournal& kept, bool keepWorkFolders, std::string* failed) {
  const std::string& folder = owner.Path();
  bool changed = false;
  const auto fail = [&](const std::string& what) {
    *failed += (failed->empty() ? "" : "\n") + what + " (" + std::strerror(errno) + ")";
  };
  // The folder its caller opened once, as its owner (and holds): a folder
  // that cannot be read (or is not there) has nothing tidied on a listing
  // that did not answer.
  std::vector<Entry> entries;
  if (owner.List(&entries).answer != LookAnswer::kFolder) return;
  const std::vector<std::string> recorded = OutcomeRecordIds(entries);
  for (const Entry& e : entries) {
    const std::string path = JoinPath(folder, e.name);
    if (e.kind == OwnedFolder::EntryKind::kFolder) {
      // One another year's journal in the folder names is that year's
      // (two years share the folder); one whose operation's outcome is
      // recorded there waits for its program folder to read it.
      const std::string id = WorkFolderOperationId(e.name);
      const bool outcomeThere = !id.empty() && std::find(recorded.begin(), recorded.end(), id) != recorded.end();
      if (!keepWorkFolders && YearFolder::IsWorkFolderName(e.name) && IsOwnWorkFolderName(e.name) &&
          !kept.Names(path) && !outcomeThere && !WorkFolderNamedByAJournal(owner, e.name)) {
        if (!RemoveWorkFolder(owner, e.name)) fail(path);
      }
      continue;
    }
    // Only what the program made goes: a link, a second name of another
    // file or anything but a regular file under one of these names stays,
    // named once as what to move out.
    const auto remove = [&] {
      const RemovalDone gone = RemoveOwnFile(owner, e.name);
      changed = changed || gone.answer == Removal::kRemoved;
      if (!gone) fail(path);
    };
    if (IsWholeWriteTemporary(e.name, known) || (programFolder && IsParkedYearJournalTemporary(e.name))) {
      remove();
    } else if (kept.Names(path)) {
      // Its operation's recovery puts it in place.
    } else if (EndsWith(e.name, ".part~")) {
      remove();
    } else if (EndsWith(e.name, ".old~")) {
      // What the program did not keep aside stays, named; a look that
      // cannot tell puts nothing back.
      bool moved = false;
      if (const Outcome back = PutBackKeptAsideFile(owner, e.name, &moved); !back)
        *failed += (failed->empty() ? "" : "\n") + back.TextWithReason();
      changed = changed || moved;
    }
  }
  // Tidied for good only once the folder holds it.
  if (changed && !owner.Sync()) fail("the folder " + folder);
}

}  // namespace

void TidyLeftovers() {
  // The journal left (its recovery failed, or waits for a folder another
  // copy holds) still needs everything it names.
  KeptJournal kept;
  YearJournal left;
  Look parkedListed, setAsideListed;
  const std::vector<ParkedYearJournal> parked = ParkedYearJournals(ProgramFolder, &parkedListed);
  const std::vector<std::string> setAside = SetAsideParkedJournalIds(ProgramFolder, &setAsideListed);
  // A listing of the program folder that failed has not said which
  // journals are kept aside there, and so what they name: nothing is
  // tidied on it.
  kept.known = ReadYearJournal(ProgramFolder, &left) && HoldsKeptAsideYearJournal(ProgramFolder).NotThere() &&
               parkedListed.answer == LookAnswer::kFolder && setAsideListed.answer == LookAnswer::kFolder;
  kept.journals.push_back(left);
  // One kept aside that cannot be used, or was set aside for good, still
  // names by its operation's name (in its file's name) the working folders
  // it may hold, and may name a restore's program file copies: those stay,
  // and nothing else is held back by it.
  const auto unusable = [](const std::string& id) {
    YearJournal named;
    named.id = id;
    for (const ProgramFileCopy& copy : ProgramFileCopies(ProgramFolder)) named.placed.push_back(copy.file);
    return named;
  };
  for (const ParkedYearJournal& p : parked) kept.journals.push_back(p.read ? p.journal : unusable(p.journal.id));
  for (const std::string& id : setAside) kept.journals.push_back(unusable(id));
  std::string failed;
  // Each folder is tidied while it is held, from the look at its files to
  // the last removal: what a program that holds it writes (the conversion
  // wizard its configuration, another copy a year it has open) is never a
  // leftover. The program folder's lock is the one the start's one-copy
  // guard made and holds (shared here); a folder without its lock file has
  // had no holder.
  ProgramFolderHold programHold;
  const OwnedFolder program = OwnedFolder::Open(ProgramFolder);
  if (const ProgramFolderHold::Result taken = programHold.TakeIfMade(program);
      taken == ProgramFolderHold::Result::kHeld || taken == ProgramFolderHold::Result::kNoLockFile)
    TidyCopyLeftovers(program, true,
                      {BaseName(ConfigFileName), BaseName(YearJournalPath(ProgramFolder)),
                       BaseName(UnitSettingsPath(ProgramFolder)), BaseName(SettingsFileName),
                       BaseName(MailLabelFileName)},
                      kept, false, &failed);
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    // Opened once, held on that descriptor, looked at and tidied through it.
    const std::string yy = node->year + 2;
    HeldYearFolder year = HeldYearFolder::Open(node->folder, yy);
    if (!year.IsOpen() || !year.Hold()) continue;
    // A year's journal still there names its working folder: whoever
    // opens the year carries it out.
    TidyCopyLeftovers(year.Owner(), false, {YearFileName(*YearFileOfPath(UnitPath), yy), YearOperationName(yy)}, kept,
                      HalfDoneOperationLeft(year.Year()), &failed);
  }
  if (const std::string left = YearNamesLeftInPlace("The program's start"); !left.empty())
    DispMessage(left.c_str(), MSG_WARNING);
  if (!failed.empty())
    DispMessage(("What an operation stopped part-way left behind could not all be tidied away:\n" + failed +
                 "\n\nIt is tried again at the next start")
                    .c_str(),
                MSG_ERROR);
}

}  // namespace yearjournal
