#include "store/PostingJournal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "common/StrUtil.h"
#include "store/AcctGroup.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/HeldBytes.h"
#include "store/JournalBytes.h"
#include "store/PostingJournalParts.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"

using namespace postingjournal;

namespace postingjournal {

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > kMaxJournalName || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
  // Only record files (and the account-group files) are journaled.
  return name.size() > 4 && EndsWithNoCase(name, ".dat");
}

// An entry, its room made once (every posting gathers its entries this
// way), its fields laid out as the journal's readers read them.
void AppendEntry(std::string& out, const std::string& name, long long offset, const unsigned char* bytes,
                 std::size_t length) {
  out.reserve(out.size() + 4 + name.size() + 8 + 4 + length);
  PutJournal32(out, static_cast<std::uint32_t>(name.size()));
  out += name;
  PutJournal64(out, offset);
  PutJournal32(out, static_cast<std::uint32_t>(length));
  out.append(reinterpret_cast<const char*>(bytes), length);
}

// Starts `out` with the journal's head: its version and the commit's
// number.
void StartJournal(std::string& out, std::uint32_t serial) {
  out.assign(kPostingJournalHeader, kHeaderSize);
  PutJournal32(out, serial);
}

// The commit mark after `count` entries: it checks every byte before it.
void AppendMark(std::string& out, std::uint32_t count) {
  PutJournal32(out, 0);
  PutJournal32(out, count);
  PutJournal32(out, Crc32(reinterpret_cast<const unsigned char*>(out.data()), out.size()));
}

std::function<bool()>& FolderSyncHook() {
  static std::function<bool()> hook;
  return hook;
}

JournalOfYear loadedYearsJournal;
// The journal the store writes through now.
JournalOfYear* writingJournal = &loadedYearsJournal;

// The two digits of the loaded year (of its unit file's name), or of the
// other year whose files are in its place.
std::string LoadedYearDigits() {
  if (!writingJournal->yy.empty()) return writingJournal->yy;
  const std::string base = NameIn(UnitPath);
  // "unit<major><yy>.dat"
  const std::string major = DataFormatMajor();
  if (base.size() >= 4 + major.size() + 2 + 4) return base.substr(4 + major.size(), 2);
  return "00";
}

// The journal of the loaded year: in the folder its files are opened in,
// with its two digits.
std::string LoadedJournalName() { return PostingJournalFileName(LoadedYearDigits().c_str()); }
std::string LoadedJournalPath() { return JoinPath(DataFolder, LoadedJournalName()); }

}  // namespace postingjournal

std::string PostingJournalFileName(const char* yy) { return std::string("post") + DataFormatMajor() + yy + ".jnl"; }

bool IsJournaledFileName(const std::string& name) { return SafeName(name); }

std::string PostingJournalName(FILE* file) {
  if (!DataFolder[0] || file == nullptr) return std::string();
  // The year's files are opened in its folder under these names.
  const YearFileKind* kind = YearFileOfStream(file);
  const std::string name = kind && kind->path ? NameIn(kind->path) : TheAcctGroupDBase().NameOfStream(file);
  return SafeName(name) ? name : std::string();
}

std::string RunningPostingJournal() {
  const Open& running = writingJournal->running;
  return running.path.empty() ? LoadedJournalPath() : running.path;
}

Outcome FlushPostingJournalFolder(const OwnedFolder& folder) {
  if (FolderSyncHook() && !FolderSyncHook()()) return Outcome::Failed("cannot flush the folder " + folder.Path(), EIO);
  return FlushFolderToDisk(folder);
}

namespace posting_journal_test {
void SetFolderSyncHook(std::function<bool()> hook) { FolderSyncHook() = std::move(hook); }
void SetCutHook(std::function<bool()> hook) { CutHook() = std::move(hook); }
}  // namespace posting_journal_test

std::string MakePostingJournal(const std::vector<PostingJournalEntry>& entries) {
  std::string bytes;
  StartJournal(bytes, 1);
  for (const PostingJournalEntry& e : entries) AppendEntry(bytes, e.name, e.offset, e.bytes.data(), e.bytes.size());
  AppendMark(bytes, static_cast<std::uint32_t>(entries.size()));
  return bytes;
}

std::size_t LayJournalEntries(const std::vector<PostingJournalEntry>& entries, const std::string& name,
                              long long offset, void* buffer, std::size_t length) {
  HeldBytesOverRead read(offset, buffer, length);
  for (const PostingJournalEntry& e : entries)
    if (e.name == name) read.Lay(e.offset, e.bytes.data(), e.bytes.size());
  return read.Reached();
}
