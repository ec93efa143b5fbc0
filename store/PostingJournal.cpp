#include "store/PostingJournal.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/RecIO.h"
#include "store/RecordWrites.h"

namespace {

constexpr char kHeader[] = "KSUNDO1\n";
constexpr std::size_t kHeaderSize = sizeof kHeader - 1;
// Bounds no real entry comes near: a record is at most a few hundred bytes
// and a record file a few megabytes.
constexpr std::uint32_t kMaxName = 255;
constexpr std::uint32_t kMaxOld = 1u << 20;
constexpr long long kMaxOffset = 1LL << 32;
constexpr std::size_t kMaxJournal = 64u << 20;

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, long long value) {
  const auto v = static_cast<unsigned long long>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads little-endian fields from a byte string, never past its end.
struct Reader {
  const std::string& bytes;
  std::size_t at;
  bool Has(std::size_t n) const { return at <= bytes.size() && bytes.size() - at >= n; }
  bool Get32(std::uint32_t* v) {
    if (!Has(4)) return false;
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool Get64(long long* value) {
    if (!Has(8)) return false;
    unsigned long long v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<unsigned long long>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 8;
    *value = static_cast<long long>(v);
    return true;
  }
};

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName || name == "." || name == "..") return false;
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
  // Only record files (and the account-group files) are journaled.
  return name.size() > 4 && EndsWithNoCase(name, ".dat");
}

std::function<bool()>& FolderSyncHook() {
  static std::function<bool()> hook;
  return hook;
}

// False, with errno set, when the folder's names did not reach the disk
// (or a test's hook says they did not).
bool SyncJournalFolder(const std::string& folder) {
  if (FolderSyncHook() && !FolderSyncHook()()) {
    errno = EIO;
    return false;
  }
  return FlushFolderToDisk(folder);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string RealFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}

// The journal of the running operation.
struct Open {
  int fd = -1;
  std::string path;
  bool synced = false;        // every entry written is on the disk
  bool folderSynced = false;  // and so is the journal's name
  bool headed = false;        // the header is written
} running;

std::string JournalName(const char* yy) { return std::string("undo") + DataFormatMajor() + yy + ".jnl"; }

// The journal of the loaded year: beside its unit file, with its two digits.
std::string LoadedJournalPath() {
  const std::string unit = UnitPath;
  const std::string::size_type slash = unit.rfind('/');
  const std::string base = slash == std::string::npos ? unit : unit.substr(slash + 1);
  // "unit<major><yy>.dat"
  const std::string major = DataFormatMajor();
  std::string yy = "00";
  if (base.size() >= 4 + major.size() + 2 + 4) yy = base.substr(4 + major.size(), 2);
  return JoinPath(DataFolder, JournalName(yy.c_str()));
}

void TellJournalWaits(const std::string& path) {
  const std::string text = "The books cannot be changed until this fiscal year is opened again: a change that "
                           "could not be undone is kept in " +
                           path + " for the next open to undo";
  DispMessage(text.c_str(), MSG_ERROR);
}

// A journal the undo could not apply, waiting on the disk for the year's
// next open. That open puts its old bytes back over whatever was written
// meanwhile, leaving a mix: record writes outside a store operation (the
// integrity check's repairs) are refused too until then, told once.
// Writes to files of other folders (a year being made) go through.
struct Waiting {
  std::string path;    // empty: none
  std::string folder;  // the journal's folder, links resolved
  bool told = false;
} waiting;

// The path, links resolved, of the file open at `fd` (asks the system),
// or empty.
std::string PathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// The folder, links resolved, of the file open at `fd`.
std::string FolderOf(int fd) {
  const std::string full = PathOf(fd);
  const std::string::size_type slash = full.rfind('/');
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

bool RefuseWhileJournalWaits(FILE* file) {
  // A file whose folder cannot be told is taken for one of the year's.
  const std::string folder = file ? FolderOf(fileno(file)) : std::string();
  if (!folder.empty() && folder != waiting.folder) return true;
  if (!waiting.told) {
    waiting.told = true;
    TellJournalWaits(waiting.path);
  }
  errno = EBUSY;
  return false;
}

void JournalWaits(const std::string& path, bool told) {
  waiting.path = path;
  const std::string::size_type slash = path.rfind('/');
  waiting.folder = RealFolder(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
  waiting.told = told;
  SetRecordWriteCheck(&RefuseWhileJournalWaits);
}

void NoJournalWaits() {
  waiting = Waiting{};
  SetRecordWriteCheck(nullptr);
}

bool Begin() {
  running.path = LoadedJournalPath();
  StopPoint(running.path.c_str());
  // A journal already there is not this operation's: an undo that failed
  // (in memory, or at the year's open) left it for the next open to put the
  // old bytes back. Starting over it would lose them, and applying it now
  // would change the disk under the tables: the year takes no change until
  // it is opened again.
  const int fd = ::open(running.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    TellJournalWaits(running.path);
    JournalWaits(running.path, true);
    errno = EBUSY;
    return false;
  }
  if (fd < 0) return false;
  running.fd = fd;
  running.synced = running.folderSynced = false;
  // The header goes with the first entry, in one write.
  running.headed = false;
  return true;
}

}  // namespace

std::string PostingJournalName(int fd) {
  if (!DataFolder[0]) return std::string();
  const std::string full = PathOf(fd);
  if (full.empty()) return std::string();
  const std::string folder = RealFolder(DataFolder);
  const std::string::size_type slash = full.rfind('/');
  if (slash == std::string::npos || slash != folder.size() || full.compare(0, slash, folder) != 0)
    return std::string();
  const std::string name = full.substr(slash + 1);
  return SafeName(name) ? name : std::string();
}

bool AppendPostingJournal(const std::string& name, long long offset, long long oldSize, const unsigned char* old,
                          std::size_t length) {
  if (!DataFolder[0]) return true;
  if (running.fd < 0 && !Begin()) return false;
  // A file outside the year's folder is put back from memory alone.
  if (!SafeName(name)) return true;
  std::string entry = running.headed ? std::string() : std::string(kHeader, kHeaderSize);
  const std::size_t start = entry.size();
  Put32(entry, static_cast<std::uint32_t>(name.size()));
  entry += name;
  Put64(entry, offset);
  Put64(entry, oldSize);
  Put32(entry, static_cast<std::uint32_t>(length));
  entry.append(reinterpret_cast<const char*>(old), length);
  Put32(entry, Crc32(reinterpret_cast<const unsigned char*>(entry.data()) + start, entry.size() - start));
  StopPoint(running.path.c_str());
  running.synced = false;
  if (!WriteAll(running.fd, entry)) return false;
  running.headed = true;
  return true;
}

bool SyncPostingJournal() {
  if (running.fd < 0) return true;
  if (!running.synced) {
    if (!FlushDataToDisk(running.fd)) return false;
    running.synced = true;
  }
  if (!running.folderSynced) {
    if (!SyncJournalFolder(DataFolder)) return false;
    running.folderSynced = true;
  }
  return true;
}

bool FinishPostingJournal() {
  if (running.fd < 0) return true;
  ::close(running.fd);
  running.fd = -1;
  StopPoint(running.path.c_str());
  // Until the folder holds no journal on the disk, a stop would undo the
  // operation at the next open.
  return ::unlink(running.path.c_str()) == 0 && SyncJournalFolder(DataFolder);
}

std::string RunningPostingJournal() { return running.path; }

namespace posting_journal_test {
void SetFolderSyncHook(std::function<bool()> hook) { FolderSyncHook() = std::move(hook); }
}  // namespace posting_journal_test

void RemovePostingJournal() {
  if (running.fd < 0) return;
  ::close(running.fd);
  running.fd = -1;
  StopPoint(running.path.c_str());
  if (::unlink(running.path.c_str()) != 0 && errno != ENOENT) {
    // The next open would take the change for one that never ended.
    const std::string text = "The journal " + running.path + " could not be removed (" + std::strerror(errno) +
                             "): the change just made will be undone when this fiscal year is opened next";
    DispMessage(text.c_str(), MSG_ERROR);
    return;
  }
  // The files hold the old bytes again: a journal a stop brings back puts
  // back the same bytes, so the folder's flush may fail unheeded.
  SyncJournalFolder(DataFolder);
}

void LeavePostingJournal() {
  if (running.fd < 0) return;
  ::close(running.fd);
  running.fd = -1;
  JournalWaits(running.path, false);
}

bool ParsePostingJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries) {
  entries->clear();
  if (bytes.size() < kHeaderSize || bytes.compare(0, kHeaderSize, kHeader) != 0) return false;
  Reader r{bytes, kHeaderSize};
  for (;;) {
    const std::size_t start = r.at;
    std::uint32_t nameLength = 0, oldLength = 0, crc = 0;
    PostingJournalEntry e;
    if (!r.Get32(&nameLength) || nameLength > kMaxName || !r.Has(nameLength)) break;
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
    if (!SafeName(e.name) || e.offset < 0 || e.offset > kMaxOffset || e.oldSize < 0 || e.oldSize > kMaxOffset ||
        e.offset + static_cast<long long>(e.old.size()) > e.oldSize)
      break;
    entries->push_back(std::move(e));
  }
  return true;
}

namespace {

int Recover(const std::string& path, const char* folder, std::string* error) {
  struct stat seen;
  if (::lstat(path.c_str(), &seen) != 0 && errno == ENOENT) return 0;
  // A journal there but unreadable (a link, a FIFO, too large, a failed
  // read) is not taken for none: the changes it undoes would stay half made.
  std::string bytes;
  if (!ReadRegularFile(path, static_cast<long long>(kMaxJournal), &bytes, nullptr)) {
    *error = "the journal " + path + " cannot be read";
    return -1;
  }
  std::vector<PostingJournalEntry> entries;
  // Without its header nothing was written yet: no record changed.
  const bool any = ParsePostingJournal(bytes, &entries) && !entries.empty();
  std::map<std::string, int> files;
  bool ok = true;
  for (auto it = entries.rbegin(); it != entries.rend() && ok; ++it) {
    const PostingJournalEntry& e = *it;
    auto found = files.find(e.name);
    if (found == files.end()) {
      const std::string target = ResolvePathCase(JoinPath(folder, e.name));
      const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) continue;  // nothing of it to put back
      if (fd < 0) {
        *error = "cannot open " + target + ": " + std::strerror(errno);
        ok = false;
        break;
      }
      found = files.emplace(e.name, fd).first;
    }
    const int fd = found->second;
    if (!e.old.empty() &&
        ::pwrite(fd, e.old.data(), e.old.size(), static_cast<off_t>(e.offset)) != static_cast<ssize_t>(e.old.size())) {
      *error = "cannot write " + JoinPath(folder, e.name) + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > e.oldSize && ::ftruncate(fd, static_cast<off_t>(e.oldSize)) != 0) {
      *error = "cannot cut " + JoinPath(folder, e.name) + ": " + std::strerror(errno);
      ok = false;
    }
  }
  for (auto& [name, fd] : files) {
    if (ok && !FlushToDisk(fd)) {
      *error = "cannot write " + JoinPath(folder, name) + ": " + std::strerror(errno);
      ok = false;
    }
    ::close(fd);
  }
  if (!ok) return -1;
  StopPoint(path.c_str());
  if (::unlink(path.c_str()) != 0) {
    *error = "cannot remove the journal " + path + ": " + std::strerror(errno);
    return -1;
  }
  // A journal that came back after a later change would undo that change.
  if (!SyncJournalFolder(folder)) {
    *error = "cannot flush the folder " + std::string(folder) + ": " + std::strerror(errno);
    return -1;
  }
  return any ? 1 : 0;
}

}  // namespace

int RecoverPostingJournal(const char* folder, const char* yy, std::string* error) {
  // Another year, or this one again: what waited for this open is applied
  // here or waits on.
  NoJournalWaits();
  if (!folder || !yy) return 0;
  const std::string path = JoinPath(folder, JournalName(yy));
  const int undone = Recover(path, folder, error);
  // The open says why it could not apply the journal; a write's refusal
  // tells once more.
  struct stat seen;
  if (undone < 0 && ::lstat(path.c_str(), &seen) == 0) JournalWaits(path, false);
  return undone;
}
