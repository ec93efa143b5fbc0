#include "store/OperationRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/FileCalls.h"

namespace {

RecordText Unreadable(const std::string& path, int error, const std::string& why) {
  RecordText r;
  r.answer = RecordRead::kUnreadable;
  r.error = error;
  r.why = path + " cannot be read: " + why;
  return r;
}

// Why the file open at `fd` (looked at as `st`) is not one a record is
// read from; empty when it is one. `error` gets what stands in the way.
std::string NotARecord(const struct stat& st, int* error) {
  if (S_ISDIR(st.st_mode)) return *error = EISDIR, "it is a folder";
  if (!S_ISREG(st.st_mode)) return *error = EINVAL, "it is not a regular file";
  // A second name of the same file: writing one would write the other (a
  // year's books, wherever they lie), and reading it reads whatever that
  // other file is now.
  if (st.st_nlink > 1)
    return *error = EMLINK, "it has " + std::to_string(st.st_nlink) + " names (a hard link to another file)";
  if (st.st_size > kOperationRecordLimit) return *error = EFBIG, "it is larger than any record";
  return std::string();
}

Outcome FolderInTheWay(const std::string& path) {
  return Outcome::Failed("Could not write " + path + ": a folder stands under that name", EISDIR);
}

// The temporary copy synced beside `path`, then renamed over it.
Outcome ReplaceRecord(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = filecalls::MakeTemporary(temp);
  if (fd < 0) return Outcome::FailedCall("Could not write " + path);
  bool ok = filecalls::WriteAll(fd, bytes.data(), bytes.size(), temp) && filecalls::Sync(fd, temp);
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, temp) && ok) ok = false, error = errno;
  // Renamed over the name, whatever lies there but a folder: a link there
  // is replaced as the name it is, and the file it named stays as it was.
  if (ok && !ReplaceFile(temp, path)) ok = false, error = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    if (error == EISDIR) return FolderInTheWay(path);
    errno = error;
    return Outcome::FailedCall("Could not write " + path);
  }
  return Outcome();
}

}  // namespace

RecordText ReadOperationRecord(const std::string& path) {
  // Not blocking: the open of a FIFO with no writer would wait.
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    // A name under a file is not there either.
    if (error == ENOENT || error == ENOTDIR) return RecordText{};
    if (error == ELOOP) return Unreadable(path, error, "it is a symbolic link, which is never followed");
    return Unreadable(path, error, std::strerror(error));
  }
  struct stat st {};
  int error = 0;
  std::string why;
  if (::fstat(fd, &st) != 0) error = errno, why = std::strerror(errno);
  else why = NotARecord(st, &error);
  RecordText r;
  while (why.empty()) {
    char buffer[16384];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      why = std::strerror(error);
    } else if (n == 0) {
      break;
    } else if (r.text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kOperationRecordLimit)) {
      // Grown since the look at its size.
      error = EFBIG;
      why = "it is larger than any record";
    } else {
      r.text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (!why.empty()) return Unreadable(path, error, why);
  r.answer = RecordRead::kRead;
  return r;
}

Outcome WriteOperationRecord(const std::string& path, const std::string& bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FolderInTheWay(path);
  return ReplaceRecord(path, bytes);
}

Outcome WriteOperationRecordInPlace(const std::string& path, const std::string& bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return FolderInTheWay(path);
    return ReplaceRecord(path, bytes);
  }
  if (errno != ENOENT) return Outcome::FailedCall("Could not look at " + path);
  // Made afresh: never through a link, never into a file already there
  // (one put under the name since the look is replaced instead).
  const int fd = filecalls::Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == EEXIST) return WriteOperationRecord(path, bytes);
    return Outcome::FailedCall("Could not write " + path);
  }
  bool ok = filecalls::WriteAll(fd, bytes.data(), bytes.size(), path) && filecalls::Sync(fd, path);
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, path) && ok) ok = false, error = errno;
  if (ok && !SyncFolderOf(path)) ok = false, error = errno;
  if (!ok) {
    errno = error;
    return Outcome::FailedCall("Could not write " + path);
  }
  return Outcome();
}

Outcome RemoveOperationRecord(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Outcome();
    return Outcome::FailedCall("Could not look at " + path);
  }
  if (S_ISDIR(st.st_mode))
    return Outcome::Failed("Could not remove " + path + ": a folder stands under that name, which is never removed "
                           "as a record",
                           EISDIR);
  if (!filecalls::UnlinkAtStop(path)) return Outcome::FailedCall("Could not remove " + path);
  if (!SyncFolderOf(path)) return Outcome::FailedCall("Could not write the folder of " + path + " to the disk");
  return Outcome();
}
