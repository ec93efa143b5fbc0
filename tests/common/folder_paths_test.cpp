// A path recorded under a program folder, taken under the folder it was
// copied or moved to: only what lies under the old folder moves, by whole
// folder names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "CommonTestUtil.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/PathText.h"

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

// A folder the environment or the working folder names is the program's
// text of it, as the treasurer would type it; one whose name that text
// cannot show is carried and taken as the program folder, reached by the
// bytes the disk gave; a text that names no folder is refused.
TEST(FolderPathsTest, AFolderTheSystemNamesIsTakenAsTheTreasurerWouldTypeIt) {
  const char* kept = std::getenv("KESTROVA_HOME");
  const std::string was = kept ? kept : "";
  const struct {
    const char* home;    // as the environment holds it
    const char* folder;  // as the program takes it
    const char* refused;
  } cases[] = {
      {"/tmp/Tr\xC3\xA9sor", "/tmp/Tr\xE9sor", ""},
      {"/media/Stick \xC3\x9Cmlaut/kestrova", "/media/Stick \xDCmlaut/kestrova", ""},
      {"/media/Stick \xDCmlaut/kestrova", "/media/Stick \x81" "DCmlaut/kestrova", ""},
  };
  for (const auto& c : cases) {
    ::setenv("KESTROVA_HOME", c.home, 1);
    EXPECT_EQ(DefaultProgramFolder(), c.folder);
    EXPECT_EQ(ProgramFolderRefusal(DefaultProgramFolder()).rfind(c.refused, 0), 0u) << c.home;
  }
  EXPECT_EQ(ProgramFolderRefusal("/media/Stick \x81" "2Fetc/kestrova").rfind(
                "The program folder /media/Stick ?2Fetc/kestrova cannot be used: its text holds the byte 0x81", 0),
            0u);
  if (kept) ::setenv("KESTROVA_HOME", was.c_str(), 1);
  else ::unsetenv("KESTROVA_HOME");
  // A relative folder, under a working folder named beyond ASCII.
  TempFolder dir;
  ASSERT_EQ(::mkdir((dir / "Tr\xC3\xA9sor").c_str(), 0700), 0);
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir((dir / "Tr\xC3\xA9sor").c_str()), 0);
  const std::string absolute = AbsoluteFolder("fy2026");
  ASSERT_EQ(::chdir(before), 0);
  EXPECT_EQ(absolute, dir / "Tr\xE9sor/fy2026");
}

}  // namespace
