#include "platform/base/ExclusiveLock.h"

#include <sys/file.h>

#include <cerrno>
#include <ctime>

int TakeExclusiveLock(int fd) {
  // About a seventh of a second in all: far beyond a look at a descriptor,
  // short enough that a real holder is told at once.
  long pause = 1000000;  // nanoseconds, doubled after each try
  for (int tries = 0;; ++tries) {
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) return 0;
    const int error = errno;
    if (error != EWOULDBLOCK || tries == 7) return error;
    struct timespec wait {0, pause};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    pause *= 2;
  }
}
