#include "common/RegularFile.h"

#include "common/OwnedFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string LargerThan(long long limit) { return "it is larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

int OpenRegularFile(const std::string& path, long long limit, std::string* why, struct stat* out) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    reason = error == ELOOP ? "it is a symbolic link" : std::strerror(error);
    errno = error == ELOOP ? 0 : error;
    return -1;
  }
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) error = errno, reason = std::strerror(error);
  else if (!S_ISREG(st.st_mode)) reason = NotRegularFileWords(st);
  else if (st.st_size > limit) reason = LargerThan(limit);
  // A regular file's reads never wait: blocking again changes nothing
  // but what the caller may expect of its descriptor.
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno, reason = std::strerror(error);
  if (!reason.empty()) {
    ::close(fd);
    errno = error;
    return -1;
  }
  if (out) *out = st;
  return fd;
}

std::FILE* OpenRegularStream(const std::string& path, long long limit, std::string* why) {
  return StreamOfFile(OpenRegularFile(path, limit, why), "rb", why);
}

int ReadFileLooked(const std::string& path, long long limit,
                   const std::function<std::string(const struct stat& st, int* error)>& refuse,
                   const std::function<void(const unsigned char* bytes, std::size_t size)>& take, std::string* why) {
  // Not blocking: the open of a FIFO with no writer would wait.
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    *why = std::strerror(error);
    return error;
  }
  return ReadOpenedFile(fd, limit, refuse, take, why);
}

int ReadOpenedFile(int fd, long long limit, const std::function<std::string(const struct stat& st, int* error)>& refuse,
                   const std::function<void(const unsigned char* bytes, std::size_t size)>& take, std::string* why) {
  why->clear();
  int error = 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) error = errno, *why = std::strerror(errno);
  else *why = refuse(st, &error);
  // Grown since the look at its size: still no byte past the limit, and
  // one more than allowed tells that it grew too far.
  long long left = limit;
  unsigned char buffer[16384];
  while (why->empty()) {
    const std::size_t want =
        left < static_cast<long long>(sizeof buffer) ? static_cast<std::size_t>(left) + 1 : sizeof buffer;
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      *why = std::strerror(error);
    } else if (n == 0) {
      break;
    } else if (n > left) {
      error = EFBIG;
      *why = "it grew past " + std::to_string(limit) + " bytes";
    } else {
      take(buffer, static_cast<std::size_t>(n));
      left -= n;
    }
  }
  ::close(fd);
  return why->empty() ? 0 : error;
}

namespace {

// A regular file's read whole, by `read` (a path's or a folder's): only a
// regular file within `limit`, refused otherwise with words and no errno.
bool ReadRegular(long long limit, std::string* reason,
                 const std::function<int(const std::function<std::string(const struct stat&, int*)>& refuse,
                                         std::string* why)>& read) {
  std::string why;
  const std::string tooLarge = LargerThan(limit);
  int error = read(
      [&tooLarge, limit](const struct stat& st, int*) -> std::string {
        if (!S_ISREG(st.st_mode)) return NotRegularFileWords(st);
        if (st.st_size > limit) return tooLarge;
        return std::string();
      },
      &why);
  // A refusal has no errno: a link, or what the look or the growth found.
  if (error == ELOOP) why = "it is a symbolic link", error = 0;
  else if (error == EFBIG) why = tooLarge, error = 0;
  if (reason) *reason = why;
  errno = error;
  return why.empty();
}

}  // namespace

bool ReadRegularFile(const std::string& path, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason) {
  return ReadRegular(limit, reason, [&](const auto& refuse, std::string* why) {
    return ReadFileLooked(path, limit, refuse, take, why);
  });
}

bool ReadRegularFile(const OwnedFolder& folder, const std::string& name, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason) {
  return ReadRegular(limit, reason, [&](const auto& refuse, std::string* why) {
    return folder.ReadFile(name, limit, refuse, take, why);
  });
}

bool ReadRegularFile(const OwnedFolder& folder, const std::string& name, long long limit, std::string* text,
                     std::string* reason) {
  text->clear();
  return ReadRegularFile(
      folder, name, limit,
      [&](const unsigned char* bytes, std::size_t size) { text->append(reinterpret_cast<const char*>(bytes), size); },
      reason);
}

bool ReadRegularFile(const std::string& path, long long limit, std::string* text, std::string* reason) {
  text->clear();
  return ReadRegularFile(
      path, limit, [&](const unsigned char* bytes, std::size_t size) { text->append(reinterpret_cast<const char*>(bytes), size); },
      reason);
}
