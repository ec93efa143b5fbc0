/*
 * Tells which file a stream writes to, asking the system only when the answer is not remembered.
 * Find tries KnownFile first; otherwise it identifies the file by fstat and makes or refreshes its
 * entry in files_. The entries of known_ point into files_, so ForgetStreams can drop them alone,
 * while CloseAll must drop both.
 */
#include "store/RecordFileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/DiskFlush.h"

Outcome RecordFileCache::Find(FILE* stream, bool keptOpen, const std::string& folder, Found* found) {
  const int fd = fileno(stream);
  if (RecordFile* file = keptOpen ? KnownFile(stream, fd, folder) : nullptr) {
    *found = {file, true};
    return Outcome();
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) return FailedOnFile("cannot examine ", fd);
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  auto at = files_.find(key);
  if (at == files_.end()) {
    RecordFile made;
    made.fd = ::dup(fd);
    if (made.fd < 0) return FailedOnFile("cannot examine ", fd);
    at = files_.emplace(key, std::move(made)).first;
  }
  RecordFile& file = at->second;
  // A stream of no year's file names none: the file's name is asked again
  // of the next stream of it.
  if (file.folder != folder || file.name.empty()) {
    file.folder = folder;
    file.name = nameOf_(stream);
  }
  bool writable = file.stream == stream && file.streamFd == fd;
  if (!writable) {
    // A failed fcntl counts as not writable; O_WRONLY and O_RDWR both pass, whatever other flags
    // are set.
    const int flags = ::fcntl(fd, F_GETFL);
    writable = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
    file.stream = writable ? stream : nullptr;
    file.streamFd = writable ? fd : -1;
  }
  file.size = static_cast<long long>(st.st_size);
  file.blockSize = static_cast<long long>(st.st_blksize);
  if (keptOpen && writable) {
    bool remembered = false;
    // A pair whose year's folder changed is already listed: its entry is repointed rather than
    // added twice.
    for (Known& k : known_)
      if (k.stream == stream && k.fd == fd) {
        k.file = &file;
        remembered = true;
      }
    // The pointer stays good as files_ grows, since a std::map never moves its elements.
    if (!remembered) known_.push_back({stream, fd, &file});
  }
  *found = {&file, writable};
  return Outcome();
}

RecordFile* RecordFileCache::KnownFile(const FILE* stream, int fd, const std::string& folder) const {
  for (const Known& k : known_)
    if (k.stream == stream && k.fd == fd && k.file->size >= 0 && k.file->folder == folder) return k.file;
  return nullptr;
}

// Any descriptor of the same file finds the kept one, by device and inode; a failed fstat also
// gives -1.
int RecordFileCache::DescriptorOf(int fd) const {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  const auto found = files_.find(std::make_pair(st.st_dev, st.st_ino));
  return found == files_.end() ? -1 : found->second.fd;
}

void RecordFileCache::ForgetStreams() {
  known_.clear();
  for (auto& [key, file] : files_) file.size = -1;
}

void RecordFileCache::CloseAll() {
  known_.clear();
  for (auto& [key, file] : files_) ::close(file.fd);
  files_.clear();
}
