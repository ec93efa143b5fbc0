#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

bool ReadRegularFile(const std::string& path, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason) {
  std::string ignored;
  std::string& why = reason ? *reason : ignored;
  // Not blocking: the open of a FIFO with no writer would wait.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    why = error == ELOOP ? "it is a symbolic link" : std::strerror(error);
    errno = error == ELOOP ? 0 : error;
    return false;
  }
  // The errno of a call that failed, 0 when what is there is refused.
  int error = 0;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) error = errno, why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = "it is not a regular file", ok = false;
  else if (st.st_size > limit) why = "it is larger than " + std::to_string(limit) + " bytes", ok = false;
  // Grown since the look at its size: still no byte past the limit, and
  // one more than allowed tells that it grew too far.
  long long left = limit;
  unsigned char buffer[16384];
  while (ok) {
    const std::size_t want =
        left < static_cast<long long>(sizeof buffer) ? static_cast<std::size_t>(left) + 1 : sizeof buffer;
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      why = std::strerror(error);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (n > left) {
      why = "it is larger than " + std::to_string(limit) + " bytes";
      ok = false;
    } else {
      take(buffer, static_cast<std::size_t>(n));
      left -= n;
    }
  }
  ::close(fd);
  errno = error;
  return ok;
}

bool ReadRegularFile(const std::string& path, long long limit, std::string* text, std::string* reason) {
  text->clear();
  return ReadRegularFile(
      path, limit, [&](const unsigned char* bytes, std::size_t size) { text->append(reinterpret_cast<const char*>(bytes), size); },
      reason);
}

Outcome ReadRegularFileIfThere(const std::string& path, long long limit, std::string* text, bool* there) {
  text->clear();
  *there = false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Outcome();
    return Outcome::FailedCall("Could not look at " + path);
  }
  *there = true;
  std::string why;
  // A call that failed keeps its errno: the file could not be read, which
  // is not the same as a file read and refused.
  if (!ReadRegularFile(path, limit, text, &why)) return Outcome::Failed(why, errno);
  return Outcome();
}
