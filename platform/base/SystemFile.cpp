/*
 * Maps the path to its disk name, then reads in blocks until the end; any failure to open gives an
 * empty string.
 */
#include "platform/base/SystemFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/DiskName.h"

std::string ReadSystemFile(const std::string& path, std::size_t most) {
  std::string disk;
  if (!DiskNameOf(path, &disk)) return std::string();
  const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::string();
  std::string text;
  char bytes[65536];
  for (;;) {
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(bytes, static_cast<std::size_t>(n));
    // Checked after each block, so at most one block beyond the limit is held.
    if (text.size() > most) {
      text.clear();
      break;
    }
  }
  ::close(fd);
  return text;
}
