// The one rule that tells a disk gone from a failing one, by every answer
// the system gives for each.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/DiskGone.h"

namespace {

TEST(DiskGone, EveryAnswerOfADiskThatWentAndNoOtherSaysSo) {
  struct Case {
    int error;
    bool gone;
  };
  const Case cases[] = {
      // A stick pulled: its FUSE driver gone, a request in flight cut off,
      // the device gone, a descriptor of a file system mounted anew.
      {ENOTCONN, true}, {ECONNABORTED, true}, {ENODEV, true}, {ENXIO, true}, {ESTALE, true},
      // A disk still there that fails, or a refusal: told as it is.
      {EIO, false}, {ENOSPC, false}, {EROFS, false}, {EDQUOT, false}, {ENOENT, false},
      {EACCES, false}, {EPERM, false}, {EINTR, false}, {EBADF, false}, {0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DiskAnswersNoMore(c.error), c.gone) << (c.error ? std::strerror(c.error) : "no error");
}

}  // namespace
