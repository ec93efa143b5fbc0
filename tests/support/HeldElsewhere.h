// A year folder held the way another copy of the program holds the year it
// has open (one started from another program folder whose configuration
// names the same folder): its exclusive lock. Let go when it goes.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldElsewhere() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;
  // Whether the lock was taken.
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};
