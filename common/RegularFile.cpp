#include "common/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/RegularOpen.h"

namespace {

std::string LargerThan(long long limit) { return "it is larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

int OpenRegularFile(const std::string& path, long long limit, std::string* why, struct stat* out) {
  const int fd = OpenRegularToRead(
      AT_FDCWD, path, false,
      [limit](const struct stat& st, int*) { return S_ISREG(st.st_mode) && st.st_size > limit ? LargerThan(limit) : ""; },
      why, out);
  // A link is refused as any other file that is not read: no errno.
  if (fd < 0 && errno == ELOOP) errno = 0;
  return fd;
}

std::FILE* OpenRegularStream(const std::string& path, long long limit, std::string* why) {
  return StreamOfFile(OpenRegularFile(path, limit, why), "rb", why);
}

namespace {

// The look and read of ReadFileLookedAt on the file it opened (`fd`,
// which it closes).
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

}  // namespace

int ReadFileLooked(const std::string& path, long long limit,
                   const std::function<std::string(const struct stat& st, int* error)>& refuse,
                   const std::function<void(const unsigned char* bytes, std::size_t size)>& take, std::string* why) {
  return ReadFileLookedAt(AT_FDCWD, path, limit, refuse, take, why);
}

int ReadFileLookedAt(int dir, const std::string& name, long long limit,
                     const std::function<std::string(const struct stat& st, int* error)>& refuse,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take, std::string* why) {
  // Looked at before it is opened: a device or a FIFO is never opened.
  const int fd = OpenRegularToRead(dir, name, false, refuse, why);
  if (fd < 0) return errno;
  return ReadOpenedFile(fd, limit, refuse, take, why);
}

bool ReadRegularFile(const std::string& path, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason) {
  return ReadRegularFileAt(AT_FDCWD, path, limit, take, reason);
}

bool ReadRegularFile(const std::string& path, long long limit, std::string* text, std::string* reason) {
  return ReadRegularFileAt(AT_FDCWD, path, limit, text, reason);
}

bool ReadRegularFileAt(int dir, const std::string& name, long long limit,
                       const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                       std::string* reason) {
  // What is no regular file or too large is refused, with words and no
  // errno.
  std::string why;
  const std::string tooLarge = LargerThan(limit);
  int error = ReadFileLookedAt(
      dir, name, limit,
      [&tooLarge, limit](const struct stat& st, int*) -> std::string {
        if (!S_ISREG(st.st_mode)) return NotRegularFileWords(st);
        if (st.st_size > limit) return tooLarge;
        return std::string();
      },
      take, &why);
  if (error == ELOOP) why = "it is a symbolic link", error = 0;
  else if (error == EFBIG) why = tooLarge, error = 0;
  if (reason) *reason = why;
  errno = error;
  return why.empty();
}

bool ReadRegularFileAt(int dir, const std::string& name, long long limit, std::string* text, std::string* reason) {
  text->clear();
  return ReadRegularFileAt(
      dir, name, limit,
      [&](const unsigned char* bytes, std::size_t size) { text->append(reinterpret_cast<const char*>(bytes), size); },
      reason);
}
