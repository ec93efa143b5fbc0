// An exclusive lock: refused while another open holds it, taken once the
// holder lets go, even when its open file outlives the holder's close for
// a moment (someone else was looking at the descriptor then).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/base/ExclusiveLock.h"

namespace {

class ExclusiveLockTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrova-lock-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ::close(fd);
    path_ = pattern;
  }
  void TearDown() override { ::unlink(path_.c_str()); }
  int Open() const { return ::open(path_.c_str(), O_RDONLY | O_CLOEXEC); }

  // A child that keeps the open file `fd` (shared at the fork) for
  // `millis` after this process closed it, then lets it go.
  pid_t KeepFor(int fd, int millis) const {
    const pid_t child = ::fork();
    if (child == 0) {
      ::usleep(static_cast<useconds_t>(millis) * 1000);
      ::close(fd);
      ::_exit(0);
    }
    return child;
  }

  std::string path_;
};

TEST_F(ExclusiveLockTest, ALockLetGoIsTakenAndOneHeldIsRefused) {
  struct Case {
    int keptMillis;  // how long the open file outlives the holder's close
    bool closed;     // whether the holder closes it at all
    int answer;
  } cases[] = {
      {0, true, 0},
      {20, true, 0},            // a look at the descriptor as the holder closed it
      {0, false, EWOULDBLOCK},   // another program holding it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptMillis);
    const int holder = Open();
    ASSERT_EQ(TakeExclusiveLock(holder), 0);
    const pid_t child = KeepFor(holder, c.keptMillis);
    ASSERT_GT(child, 0);
    if (c.closed) ::close(holder);
    const int fd = Open();
    EXPECT_EQ(TakeExclusiveLock(fd), c.answer);
    ::close(fd);
    if (!c.closed) ::close(holder);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
}

}  // namespace
