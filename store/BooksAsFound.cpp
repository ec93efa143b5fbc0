#include "store/BooksAsFound.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Crc32.h"
#include "common/OwnedFolder.h"
#include "store/YearFiles.h"

namespace {

// The most bytes of a file read for its checksum: the largest a year's file
// may hold. A larger one (no year's file) is told by its look.
long long MostBytesRead() {
  long long most = 0;
  for (const YearFileKind& kind : kYearFiles) most = std::max(most, YearFileMostBytes(kind));
  return most;
}

// What a look saw of a name, in words of its own: its kind, size, which
// file it is and when it last changed (a file a look alone tells).
std::string LookWords(const struct stat& st) {
  return std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_size) + " " +
         std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
         std::to_string(st.st_ctim.tv_nsec);
}

}  // namespace

BooksAsFound BooksAsFound::Of(const OwnedFolder& folder, const std::string& leaveOut) {
  BooksAsFound found;
  found.read_ = true;
  if (!folder.IsOpen()) {
    // None there is known; a folder that could not be opened is not.
    found.whole_ = folder.Opened().NotThere();
    return found;
  }
  struct stat self {};
  std::vector<OwnedFolder::Entry> entries;
  if (::fstat(folder.Descriptor(), &self) != 0 || folder.List(&entries).answer != LookAnswer::kFolder) return found;
  found.there_ = true;
  found.whole_ = true;
  found.device_ = self.st_dev;
  found.inode_ = self.st_ino;
  const long long most = MostBytesRead();
  for (const OwnedFolder::Entry& entry : entries) {
    if (entry.name == leaveOut) continue;
    struct stat st {};
    const Look look = folder.LookAt(entry.name, LookFor::kFile, &st);
    if (!look.There() && look.answer != LookAnswer::kNotItsKind) {
      // Gone since the listing, or a look that failed: not known.
      found.whole_ = false;
      continue;
    }
    std::string& words = found.entries_[entry.name];
    if (S_ISREG(st.st_mode) && st.st_size <= most) {
      std::uint32_t crc = 0xFFFFFFFFu;
      long long size = 0;
      std::string why;
      if (!ReadRegularFile(
              folder, entry.name, most,
              [&](const unsigned char* bytes, std::size_t n) {
                crc = Crc32Update(crc, bytes, n);
                size += static_cast<long long>(n);
              },
              &why)) {
        found.whole_ = false;
        words = "unread " + LookWords(st);
        continue;
      }
      words = "file " + std::to_string(size) + " " + std::to_string(crc ^ 0xFFFFFFFFu);
    } else if (S_ISDIR(st.st_mode)) {
      // A folder in it (an operation's working folder, say): what lies
      // there, each by its look.
      words = "folder " + std::to_string(st.st_ino);
      const OwnedFolder sub = folder.Sub(entry.name);
      std::vector<OwnedFolder::Entry> inside;
      if (!sub.IsOpen() || sub.List(&inside).answer != LookAnswer::kFolder) {
        found.whole_ = false;
        continue;
      }
      std::sort(inside.begin(), inside.end(),
                [](const OwnedFolder::Entry& a, const OwnedFolder::Entry& b) { return a.name < b.name; });
      for (const OwnedFolder::Entry& in : inside) {
        struct stat at {};
        const Look seen = sub.LookAt(in.name, LookFor::kFile, &at);
        if (!seen.There() && seen.answer != LookAnswer::kNotItsKind) {
          found.whole_ = false;
          continue;
        }
        words += "\n" + in.name + " " + LookWords(at);
      }
    } else {
      // Larger than any year's file, a link, a pipe, a device: its look.
      words = "look " + LookWords(st);
    }
  }
  return found;
}

bool BooksAsFound::SameAs(const BooksAsFound& other) const {
  return read_ && other.read_ && whole_ && other.whole_ && there_ == other.there_ && device_ == other.device_ &&
         inode_ == other.inode_ && entries_ == other.entries_;
}

bool BooksAsFound::AnotherFolder(const BooksAsFound& later) const {
  return there_ != later.there_ || device_ != later.device_ || inode_ != later.inode_;
}

std::vector<std::string> BooksAsFound::Differing(const BooksAsFound& later) const {
  std::vector<std::string> names;
  for (const auto& [name, words] : entries_) {
    const auto now = later.entries_.find(name);
    if (now == later.entries_.end() || now->second != words) names.push_back(name);
  }
  for (const auto& [name, words] : later.entries_)
    if (!entries_.count(name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string BooksAsFound::ChangedText(const BooksAsFound& later, const std::string& folder) const {
  if (!read_ || !later.read_ || !whole_ || !later.whole_)
    return folder + " could not be read whole, so whether what it holds is what it held cannot be told";
  if (there_ && !later.there_) return folder + " is not there now";
  if (!there_ && later.there_) return "a folder " + folder + " is there now, where none was";
  if (AnotherFolder(later))
    return "the folder under the name " + folder + " is another one than it was (moved, or another put in its "
           "place)";
  constexpr std::size_t kMostNamed = 5;
  const std::vector<std::string> names = Differing(later);
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kMostNamed; ++i) text += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kMostNamed) text += " and " + std::to_string(names.size() - kMostNamed) + " more";
  return "what " + folder + " holds changed (" + text + ")";
}
