/*
 * Checks that what the program makes on disk is closed to group and others even under a umask that
 * would let them read it. The fixture sets that umask around each test, the tests create things
 * through the program's own calls, and ModeOf reads the resulting modes back. In the first test
 * the later steps write into the folder tree made at its start, so that step must stay first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/Settings.h"
#include "common/Trace.h"

namespace {

// lstat looks at the name itself, so a link standing in a file's place would show its own mode,
// not its target's.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return 01000;  // no such file: matches no mode
  return st.st_mode & 0777;
}

// The usual umask of a desktop session: without care every new file would be
// readable by all users of the machine.
class PrivateFiles : public ::testing::Test {
 protected:
  // Under 022 a file asked for with 0666 comes out 0644. The umask belongs to the whole process,
  // so TearDown must put it back.
  void SetUp() override { saved_ = umask(022); }
  void TearDown() override { umask(saved_); }
  TempFolder dir;

 private:
  mode_t saved_ = 0;
};

}  // namespace

TEST_F(PrivateFiles, FoldersAndFilesTheSystemMakesAreTheUsersAlone) {
  ASSERT_TRUE(MakeFolders(dir / "kestrova/fy2004/backup", false).IsOpen());
  for (const char* folder : {"kestrova", "kestrova/fy2004", "kestrova/fy2004/backup"})
    EXPECT_EQ(ModeOf(dir / folder), 0700u) << folder;

  std::string whole = dir / "kestrova/config4.sl";
  ASSERT_EQ(WriteFileWhole(OwnedFolder::Open(dir / "kestrova"), "config4.sl", "x", 1), 0);
  EXPECT_EQ(ModeOf(whole), 0600u);

  for (const char* mode : {"w", "w+b", "ab", "a+"}) {
    // Each mode gets a fresh name, "w+b" giving made-w+b, so every open creates its file.
    std::string name = dir / (std::string("kestrova/made-") + (mode[0] == 'a' ? "a" : "w") + std::string(mode + 1));
    std::FILE* f = OpenPrivateFile(name.c_str(), mode);
    ASSERT_NE(f, nullptr) << mode;
    std::fclose(f);
    EXPECT_EQ(ModeOf(name), 0600u) << mode;
  }
  EXPECT_EQ(OpenPrivateFile((dir / "kestrova/missing").c_str(), "rb"), nullptr);

  std::string settings = dir / "kestrova/udata4.dat";
  SettingsSection* section = OpenSettingsSection(settings.c_str(), "GENERAL");
  ASSERT_NE(section, nullptr);
  CloseSettingsSection(section);
  EXPECT_EQ(ModeOf(settings), 0600u);

  std::string trace = dir / "kestrova/trace.txt";
  ASSERT_TRUE(TheTraceLog().Configure(trace.c_str(), 1, 0));
  TheTraceLog().Configure("", 0, 0);
  EXPECT_EQ(ModeOf(trace), 0600u);
}

TEST_F(PrivateFiles, TheTraceMonitorSocketIsOnlyInAPrivateFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Unset and empty are both saved as empty, and both end up unset.
  std::string savedRuntime = runtime ? runtime : "";
  const char* home = std::getenv("KESTROVA_HOME");
  std::string savedHome = home ? home : "";

  // Without a runtime folder: a folder of the program folder, made private.
  unsetenv("XDG_RUNTIME_DIR");
  setenv("KESTROVA_HOME", (dir / "home").c_str(), 1);
  EXPECT_EQ(TraceMonitorPath(), "");  // not made yet: nothing to send to
  EXPECT_EQ(TraceMonitorPath(true), dir / "home/run/ZIZevuzoz");
  EXPECT_EQ(ModeOf(dir / "home/run"), 0700u);

  // A runtime folder that others may open is not used.
  ASSERT_TRUE(MakeFolders(dir / "shared", false).IsOpen());
  chmod((dir / "shared").c_str(), 0777);
  setenv("XDG_RUNTIME_DIR", (dir / "shared").c_str(), 1);
  // The private home/run made above still exists, yet is not fallen back on.
  EXPECT_EQ(TraceMonitorPath(true), "");
  chmod((dir / "shared").c_str(), 0700);
  EXPECT_EQ(TraceMonitorPath(), dir / "shared/ZIZevuzoz");

  if (savedRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
  else setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  if (savedHome.empty()) unsetenv("KESTROVA_HOME");
  else setenv("KESTROVA_HOME", savedHome.c_str(), 1);
}
