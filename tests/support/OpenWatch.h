// Whether anything opened a file: a watch on it (inotify's IN_OPEN), which
// a look that opens nothing (O_PATH) never sets off, in this process or
// another. For the readers that must look at a name before they open it:
// a FIFO or a device under the name is never to be opened at all.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The name itself, never what a link there leads to.
    if (fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_DONT_FOLLOW) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Watching() const { return fd_ >= 0; }
  // Whether it was opened since the watch began (or since the last ask).
  bool Opened() const {
    char events[4096];
    return fd_ >= 0 && ::read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
};

}  // namespace testsupport
