// The record of the tools chosen on this computer decides which programs
// run: it counts only where the user alone decides what it holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/ConfirmedTools.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ConfirmedToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    keptConfig_ = config ? config : "";
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", (root / "home").c_str());
    fs::create_directories(root / "home");
    fs::create_directories(root / "fy2026");
    std::snprintf(year_.year, sizeof year_.year, "2026");
    std::snprintf(year_.folder, sizeof year_.folder, "%s", (root / "fy2026").c_str());
    year_.next = nullptr;
    YearList = &year_;
  }
  void TearDown() override {
    YearList = nullptr;
    ProgramFolder[0] = '\0';
    ::setenv("XDG_CONFIG_HOME", keptConfig_.c_str(), 1);
  }
  // A record of the user's own naming kProgram, in `folder` (made, private).
  std::string Record(const std::string& folder) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const std::string record = folder + "/" + kConfirmedToolsName;
    std::ofstream(record, std::ios::binary) << "Program = " << kProgram << "\r\n";
    fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write);
    return record;
  }

  static constexpr const char* kProgram = "/usr/bin/true";
  TempFolder root;

 private:
  std::string keptConfig_;
  FiscalYearNode year_{};
};

// A record the user saved with a text editor: a byte-order mark no editor
// shows, CR LF and blank lines are read as the user sees the record; one
// saved as UTF-16 confirms nothing, named.
TEST(ConfirmedTools, ARecordSavedByATextEditorIsReadAsTheUserSeesIt) {
  std::vector<std::string> programs;
  ASSERT_TRUE(ParseConfirmedTools("\xEF\xBB\xBFProgram = /usr/bin/true\r\n\r\nProgram = /usr/bin/env\r\n\r\n", &programs));
  EXPECT_EQ(programs, (std::vector<std::string>{"/usr/bin/true", "/usr/bin/env"}));
  const Outcome utf16 = ParseConfirmedTools(std::string("\xFF\xFEP\0r\0o\0", 8), &programs);
  EXPECT_FALSE(utf16);
  EXPECT_EQ(utf16.Text(), "it is saved as UTF-16 text (it begins with that encoding's mark), which the program does not "
                          "read: save it again as plain text (UTF-8 or ANSI)");
  EXPECT_TRUE(programs.empty());
}

// Each place of the record: XDG_CONFIG_HOME is set to `config`, and the
// record that lay() wrote names kProgram. Refused, nothing counts as
// chosen, the words say why, and choosing another program there writes
// nothing over it.
TEST_F(ConfirmedToolsTest, ARecordOthersMayChangeReachedThroughALinkOrAmongTheBooksConfirmsNothing) {
  struct Case {
    const char* what;
    std::string config;
    std::function<std::string()> lay;  // the record's path
    const char* refused;               // null: it counts
    std::string mend;                  // what the words say to do, "<record>" standing for its path
  };
  const std::string r = root.path();
  const Case cases[] = {
      {"a record of the user's own", r + "/config", [&] { return Record(r + "/config/kestrova"); }, nullptr, ""},
      {"a record others may write", r + "/config", [&] {
         const std::string record = Record(r + "/config/kestrova");
         ::chmod(record.c_str(), 0666);
         return record;
       }, "it can be written by others", "Make <record> writable only by you (in a terminal: chmod go-w '<record>')"},
      {"a record its group may write", r + "/config", [&] {
         const std::string record = Record(r + "/config/kestrova");
         ::chmod(record.c_str(), 0620);
         return record;
       }, "it can be written by others", "Make <record> writable only by you"},
      {"a folder of the record others may write in", r + "/config", [&] {
         const std::string record = Record(r + "/config/kestrova");
         ::chmod((r + "/config/kestrova").c_str(), 0777);
         return record;
       }, "kestrova can be written by others", "Make " + r + "/config/kestrova writable only by you"},
      {"the folder kestrova a link", r + "/config", [&] {
         const std::string record = Record(r + "/elsewhere/kestrova");
         fs::create_directories(r + "/config");
         fs::create_directory_symlink(r + "/elsewhere/kestrova", r + "/config/kestrova");
         return record;
       }, "link", "Put the folder itself in the place of the link"},
      {"XDG_CONFIG_HOME a link", r + "/linked", [&] {
         const std::string record = Record(r + "/real/kestrova");
         fs::create_directory_symlink(r + "/real", r + "/linked");
         return record;
       }, "link", "Put the folder itself in the place of the link"},
      {"a folder above XDG_CONFIG_HOME a link", r + "/up/config", [&] {
         const std::string record = Record(r + "/real/config/kestrova");
         fs::create_directory_symlink(r + "/real", r + "/up");
         return record;
       }, "link", "Put the folder itself in the place of the link"},
      {"inside the program folder", r + "/home/.config", [&] { return Record(r + "/home/.config/kestrova"); },
       "it lies in the program folder", "set XDG_CONFIG_HOME to a folder of your own"},
      {"inside a year's folder", r + "/fy2026/config", [&] { return Record(r + "/fy2026/config/kestrova"); },
       "it lies in the folder of fiscal year 2026", "set XDG_CONFIG_HOME to a folder of your own"},
      {"in a folder others may write in", r + "/shared/config", [&] {
         const std::string record = Record(r + "/shared/config/kestrova");
         ::chmod((r + "/shared").c_str(), 0777);
         return record;
       }, "shared can be written by other users", "set XDG_CONFIG_HOME to a folder of your own"},
      {"in a sticky folder open to all", r + "/sticky/config", [&] {
         const std::string record = Record(r + "/sticky/config/kestrova");
         ::chmod((r + "/sticky").c_str(), 01777);
         return record;
       }, nullptr, ""},
      {"another user's record", r + "/config", [&] {
         const std::string record = Record(r + "/config/kestrova");
         // Only root can give a file away; another user's record is then
         // laid as it would find it.
         return ::chown(record.c_str(), 65534, 65534) == 0 ? record : std::string();
       }, "it belongs to another user", "Move <record> away"},
      {"a record that does not read", r + "/config", [&] {
         const std::string record = Record(r + "/config/kestrova");
         std::ofstream(record, std::ios::binary) << "Tool = /usr/bin/true\r\n";
         return record;
       }, "an unknown line", "Move <record> away"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(r))
      if (e.path().filename() != "home" && e.path().filename() != "fy2026") fs::remove_all(e.path());
    ::setenv("XDG_CONFIG_HOME", c.config.c_str(), 1);
    const std::string record = c.lay();
    if (record.empty()) continue;
    const std::string before = ReadAll(record);
    bool confirmed = false;
    const Outcome read = ToolConfirmed(kProgram, &confirmed);
    const Outcome kept = ConfirmTool("/usr/bin/another");
    if (!c.refused) {
      EXPECT_TRUE(read) << read.Text();
      EXPECT_TRUE(confirmed);
      EXPECT_TRUE(kept) << kept.Text();
      continue;
    }
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(read);
    EXPECT_NE(read.Text().find(c.refused), std::string::npos) << read.Text();
    // The words say how to mend it, naming what to mend.
    std::string mend = c.mend;
    for (std::size_t at; (at = mend.find("<record>")) != std::string::npos;) mend.replace(at, 8, record);
    EXPECT_NE(read.Text().find(mend), std::string::npos) << read.Text();
    EXPECT_NE(kept.Text().find(mend), std::string::npos) << kept.Text();
    EXPECT_FALSE(kept);
    EXPECT_EQ(ReadAll(record), before) << "a record refused was written over";
  }
}

}  // namespace
