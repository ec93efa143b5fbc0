// A path recorded under a program folder, taken under the folder it was
// copied or moved to: only what lies under the old folder moves, by whole
// folder names.
#include <gtest/gtest.h>

#include <string>

#include "common/FolderPaths.h"

namespace {

TEST(FolderPathsTest, APathUnderTheOldFolderIsTakenUnderTheNewOneAndNothingElse) {
  const struct {
    const char* path;
    const char* from;
    const char* to;
    const char* taken;
  } cases[] = {
      {"/home/t/kestrova/fy2026", "/home/t/kestrova", "/media/copy", "/media/copy/fy2026"},
      {"/home/t/kestrova/fy2026/.rollover-x", "/home/t/kestrova/", "/media/copy", "/media/copy/fy2026/.rollover-x"},
      {"/home/t/kestrova", "/home/t/kestrova", "/media/copy", "/media/copy"},
      {"/home/t/kestrova/a/../fy2026", "/home/t/kestrova", "/media/copy", "/media/copy/fy2026"},
      // A folder whose name only begins as the old one's is not under it.
      {"/home/t/kestrova2/fy2026", "/home/t/kestrova", "/media/copy", "/home/t/kestrova2/fy2026"},
      // Elsewhere (another drive), or above it: as recorded.
      {"/mnt/books/fy2026", "/home/t/kestrova", "/media/copy", "/mnt/books/fy2026"},
      {"/home/t", "/home/t/kestrova", "/media/copy", "/home/t"},
      {"/fy2026", "/", "/media/copy", "/media/copy/fy2026"},
      {"/home/t/fy2026", "/home/t", "/", "/fy2026"},
      {"", "/home/t", "/media/copy", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TakenUnder(c.path, c.from, c.to), c.taken) << c.path << " from " << c.from;
}

}  // namespace
