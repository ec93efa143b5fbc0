/*
 * Turns the bytes of an undo journal into entries and puts their old bytes back into a year's
 * record files. Parsing touches no file: it collects entries in the order they were written and
 * stops at the first one that does not hold up. The rollback then walks that list backwards,
 * sharing one open descriptor per file name, and flushes only when every step has succeeded.
 */
#include "store/UndoJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>

#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/JournalBytes.h"
#include "store/PostingJournal.h"
#include "store/YearFolder.h"

namespace {

constexpr char kHeader[] = "KSUNDO1\n";
constexpr std::size_t kHeaderSize = sizeof kHeader - 1;
constexpr std::uint32_t kMaxOld = 1u << 20;

}  // namespace

std::string UndoJournalName(const char* yy) { return std::string("undo") + DataFormatMajor() + yy + ".jnl"; }

bool ParseUndoJournal(const std::string& bytes, std::vector<UndoJournalEntry>* entries) {
  entries->clear();
  if (bytes.size() < kHeaderSize || bytes.compare(0, kHeaderSize, kHeader) != 0) return false;
  JournalReader r{bytes, kHeaderSize};
  for (;;) {
    // The checksum runs from here, the name length included, up to its own four bytes: a 10-byte
    // name with 4 old bytes gives 4 + 10 + 8 + 8 + 4 + 4 = 38 bytes checked.
    const std::size_t start = r.at;
    std::uint32_t nameLength = 0, oldLength = 0, crc = 0;
    UndoJournalEntry e;
    if (!r.Get32(&nameLength) || nameLength > kMaxJournalName || !r.Has(nameLength)) break;
    e.name = bytes.substr(r.at, nameLength);
    r.at += nameLength;
    if (!r.Get64(&e.offset) || !r.Get64(&e.oldSize) || !r.Get32(&oldLength) || oldLength > kMaxOld ||
        !r.Has(oldLength))
      break;
    e.old.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(r.at + oldLength));
    r.at += oldLength;
    const std::size_t end = r.at;
    if (!r.Get32(&crc) || crc != Crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + start, end - start))
      break;
    // The old bytes lay inside the file as it was.
    if (!IsJournaledFileName(e.name) || e.offset < 0 || e.offset > kMaxJournalOffset || e.oldSize < 0 ||
        e.oldSize > kMaxJournalOffset || e.offset + static_cast<long long>(e.old.size()) > e.oldSize)
      break;
    entries->push_back(std::move(e));
  }
  // True even when a damaged entry ended the loop: the caller gets the entries before it and no
  // sign of the cut.
  return true;
}

Outcome RollBackUndoJournal(const std::vector<UndoJournalEntry>& entries, const OwnedFolder& folder) {
  std::map<std::string, int> files;
  Outcome ok;
  // When two entries cover the same bytes, the earlier one holds the older content, so it must be
  // written last to win.
  for (auto it = entries.rbegin(); it != entries.rend() && ok; ++it) {
    const UndoJournalEntry& e = *it;
    auto found = files.find(e.name);
    if (found == files.end()) {
      // Only the year's own record file, in the folder held: never through
      // a link, nor into a pipe, a device or a second name of another file.
      // An older file whose name differs only in case is found in its place.
      std::string why, name;
      const int fd = YearFolder::OpenOwnFileAsListed(folder, e.name, O_RDWR, &name, &why);
      if (fd < 0 && errno == ENOENT) continue;  // nothing of it to put back
      if (fd < 0) {
        const std::string target = folder.PathOf(name);
        ok = errno != 0 ? Outcome::FailedCall("cannot open " + target) : Outcome::Failed("cannot open " + target + ": " + why);
        break;
      }
      found = files.emplace(e.name, fd).first;
    }
    const int fd = found->second;
    // An entry without old bytes restores only the size: a record appended to a 100-byte file has
    // oldSize 100, and the cut below takes it off again.
    if (!e.old.empty() &&
        ::pwrite(fd, e.old.data(), e.old.size(), static_cast<off_t>(e.offset)) != static_cast<ssize_t>(e.old.size())) {
      ok = Outcome::FailedCall("cannot write " + folder.PathOf(e.name));
      break;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > e.oldSize && ::ftruncate(fd, static_cast<off_t>(e.oldSize)) != 0) {
      ok = Outcome::FailedCall("cannot cut " + folder.PathOf(e.name));
    }
  }
  for (auto& [name, fd] : files) {
    // After a failure nothing more is flushed, but each descriptor is still closed and the first
    // error is the one returned.
    if (ok) {
      if (Outcome flushed = FlushToDisk(fd); !flushed) ok = flushed.As("cannot write " + folder.PathOf(name));
    }
    ::close(fd);
  }
  return ok;
}
