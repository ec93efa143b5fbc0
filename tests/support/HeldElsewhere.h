// A year folder held the way another copy of the program holds the year it
// has open (one started from another program folder whose configuration
// names the same folder): the exclusive lock, and the read lock beside it
// that lets others see it held. Let go when it goes.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    struct flock shown {};
    shown.l_type = F_RDLCK;
    shown.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd_, F_OFD_SETLK, &shown) == 0;
  }
  ~HeldElsewhere() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;
  // Whether both locks were taken.
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};
