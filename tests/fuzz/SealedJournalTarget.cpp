// The year's open acting on a committed posting journal: the input's
// bytes, after its first, are the journal's entries as this version lays
// them out; the target seals them as the writer does (its header, the
// commit's number, the mark with the count of the entries and the CRC-32
// of every byte before it), so that what lies behind the check (the
// verdict on each entry and the writing of a committed change) is reached
// by every mutation, not only by the few kept inputs. The first byte picks
// how it is sealed: as written, with the zeros that hold the room on a
// drive that reserves none after the mark, or with a count that is not the
// entries' (no commit).
//
// The folder holds the year's record files (three records each) but the
// budgets', the splits', the reserves' and the account groups' links. Properties: the verdict comes before any byte is written and
// the open acts as it says: a journal written leaves each file as its
// entries laid over it say and goes, the change named; one kept leaves
// every file as it was and stays, saying why; one dropped writes nothing
// and goes. No file is ever made.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/Crc32.h"
#include "common/OwnedFolder.h"
#include "fuzz/FuzzTargets.h"
#include "store/JournalBytes.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournal.h"
#include "store/YearFiles.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// The whole entries at the head of `body`, as the journal lays them out:
// how many, and where the last one ends. A name of no length is the mark's
// own first field: the entries end there.
std::size_t WholeEntries(const std::string& body, std::size_t* end) {
  JournalReader r{body, 0};
  std::size_t count = 0;
  *end = 0;
  for (;;) {
    std::uint32_t nameLength = 0, length = 0;
    long long offset = 0;
    if (!r.Get32(&nameLength) || nameLength == 0 || !r.Has(nameLength)) break;
    r.at += nameLength;
    if (!r.Get64(&offset) || !r.Get32(&length) || !r.Has(length)) break;
    r.at += length;
    ++count;
    *end = r.at;
  }
  return count;
}

// The journal of `body`'s whole entries, sealed as `how` says.
std::string Seal(const std::string& body, unsigned how) {
  std::size_t end = 0;
  const std::size_t count = WholeEntries(body, &end);
  std::string journal = kPostingJournalHeader;
  PutJournal32(journal, 7);
  journal.append(body, 0, end);
  PutJournal32(journal, 0);
  PutJournal32(journal, static_cast<std::uint32_t>(how == 3 ? count + 1 : count));
  PutJournal32(journal, Crc32(reinterpret_cast<const unsigned char*>(journal.data()), journal.size()));
  if (how == 2) journal.append(64, '\0');
  return journal;
}

// The year's record files, three records each, but four of them.
void LayYear(const std::string& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  char fill = 'A';
  for (const YearFileKind& kind : kYearFiles) {
    const std::string stem = std::string(kind.stem) + kind.suffix;
    if (kind.recordSize <= 0 || stem == "budge" || stem == "split" || stem == "resrv" || stem == "ag_a") continue;
    const std::string records(static_cast<std::size_t>(kind.recordSize) * 3, fill++);
    WriteWhole(folder + "/" + YearFileName(kind, "09"), reinterpret_cast<const std::uint8_t*>(records.data()),
               records.size());
  }
}

// What the files hold once `entries` are written into them (an entry
// naming a file in letters of another case writes the file listed).
std::map<std::string, std::string> Written(std::map<std::string, std::string> files,
                                           const std::vector<PostingJournalEntry>& all) {
  for (auto& [name, bytes] : files) {
    std::vector<PostingJournalEntry> entries;
    for (const PostingJournalEntry& e : all)
      if (strcasecmp(e.name.c_str(), name.c_str()) == 0) entries.push_back({name, e.offset, e.bytes});
    long long most = static_cast<long long>(bytes.size());
    for (const PostingJournalEntry& e : entries) most = std::max(most, e.offset + static_cast<long long>(e.bytes.size()));
    std::string laid = bytes;
    laid.resize(static_cast<std::size_t>(most), '\0');
    const std::size_t reached = LayJournalEntries(entries, name, 0, laid.data(), laid.size());
    laid.resize(std::max(bytes.size(), reached));
    bytes = laid;
  }
  return files;
}

}  // namespace

void SealedPostingJournal(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  if (size == 0) return;
  const std::string journal = Seal(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), data[0] % 4);
  std::vector<PostingJournalEntry> parsed;
  const bool committed = ParsePostingJournal(journal, &parsed);
  FuzzCheck(committed || data[0] % 4 == 3 || parsed.empty(), "a journal not committed gives nothing to write");
  // Entries of gigabytes are sound but too slow to write here.
  for (const PostingJournalEntry& e : parsed)
    if (e.offset + static_cast<long long>(e.bytes.size()) > (1 << 20)) return;

  const std::string folder = WorkFolder() + "/sealedjournal";
  LayYear(folder);
  const std::string name = PostingJournalFileName("09");
  WriteWhole(folder + "/" + name, reinterpret_cast<const std::uint8_t*>(journal.data()), journal.size());
  std::map<std::string, std::string> before = FolderFiles(folder);
  before.erase(name);

  FoundPostingJournal found;
  const OwnedFolder held = OwnedFolder::Open(folder);
  FuzzCheck(static_cast<bool>(FindPostingJournal(held, "09", &found)), "a journal that reads gets a verdict");
  if (found.fate == JournalFate::kWritten) ReachedReader();
  FuzzCheck(found.fate != JournalFate::kNone, "a journal there is found");
  FuzzCheck((found.fate == JournalFate::kDropped) == parsed.empty(), "only a journal of no change is dropped");
  FuzzCheck(found.fate != JournalFate::kKept || (!found.why.empty() && !found.way.empty()),
            "a journal kept says why and the way");

  JournalRecovered what;
  const Outcome result = RecoverPostingJournal(held, "09", &what);
  std::map<std::string, std::string> after = FolderFiles(folder);
  const bool stays = after.erase(name) == 1;
  switch (found.fate) {
    case JournalFate::kWritten:
      FuzzCheck(static_cast<bool>(result), "a journal found to be written is written");
      FuzzCheck(after == Written(before, found.entries), "each file holds what its entries laid over it say");
      FuzzCheck(!stays && what.how == JournalRecovery::kFinished && !what.change.empty(),
                "a journal written goes, its change named");
      break;
    case JournalFate::kKept:
      FuzzCheck(!result && stays && after == before, "a journal kept writes nothing and stays");
      break;
    default:
      FuzzCheck(result && !stays && after == before && what.how == JournalRecovery::kNone,
                "a journal of no change writes nothing, goes, and is told as none");
      break;
  }
  std::vector<std::string> namesBefore, namesAfter;
  for (const auto& [n, bytes] : before) namesBefore.push_back(n);
  for (const auto& [n, bytes] : after) namesAfter.push_back(n);
  FuzzCheck(namesBefore == namesAfter, "the open makes no file");
}

}  // namespace fuzz
