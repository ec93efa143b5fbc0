// The year's open acting on a damaged posting journal: the bytes are the
// journal of a small year folder holding two record files (an earlier
// version's undo journal when they carry its header). Whatever the
// bytes, the recovery only writes back into record files that are there,
// never makes a file, and either removes the journal, naming the change it
// finished, or says why not.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "store/DataFiles.h"
#include "common/OwnedFolder.h"
#include "store/JournalRecovery.h"
#include "store/UndoJournal.h"

namespace fuzz {

namespace {

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().filename());
  return names;
}

}  // namespace

void DamagedPostingJournal(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::vector<PostingJournalEntry> entries;
  ReachedReader();
  if (ParsePostingJournal(bytes, &entries)) {
    for (const PostingJournalEntry& e : entries) {
      FuzzCheck(!e.name.empty() && e.name.find('/') == std::string::npos, "an entry names a file of the folder");
      FuzzCheck(e.offset >= 0, "an entry lies inside its file");
      // Entries that would make files of gigabytes are sound but too slow
      // to act on here.
      if (e.offset + static_cast<long long>(e.bytes.size()) > (1 << 20)) return;
    }
  } else {
    FuzzCheck(entries.empty(), "a journal without its commit mark gives nothing to write");
  }
  // Bytes with an earlier version's header stand for its undo journal.
  const bool old = size >= 8 && std::string(reinterpret_cast<const char*>(data), 8) == "KSUNDO1\n";
  std::vector<UndoJournalEntry> undo;
  if (ParseUndoJournal(bytes, &undo)) {
    for (const UndoJournalEntry& e : undo) {
      FuzzCheck(!e.name.empty() && e.name.find('/') == std::string::npos, "an old entry names a file of the folder");
      FuzzCheck(e.offset >= 0 && e.offset + static_cast<long long>(e.old.size()) <= e.oldSize,
                "an old entry lies inside its file as it was");
      if (e.oldSize > (1 << 20)) return;
    }
  } else {
    FuzzCheck(!old && undo.empty(), "only bytes without the old header give no old entries");
  }

  const std::string folder = WorkFolder() + "/postingjournal";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::string major = DataFormatMajor();
  const std::vector<std::uint8_t> record(64, 0x5A);
  for (const char* stem : {"acct", "trans"})
    WriteWhole(folder + "/" + stem + major + "09.dat", record.data(), record.size());
  const std::string journal = old ? UndoJournalName("09") : "post" + major + "09.jnl";
  WriteWhole(folder + "/" + journal, data, size);
  const std::set<std::string> before = FilesIn(folder);

  JournalRecovered what;
  const Outcome result = RecoverPostingJournal(OwnedFolder::Open(folder), "09", &what);
  FuzzCheck(result || !result.Text().empty(), "a recovery that failed says why");
  std::set<std::string> after = FilesIn(folder);
  if (result) FuzzCheck(after.count(journal) == 0, "a journal applied is removed");
  FuzzCheck((what.how == JournalRecovery::kFinished) == !what.change.empty(), "a change finished is named");
  after.insert(journal);
  FuzzCheck(after == before, "the recovery makes no file");
}

}  // namespace fuzz
