// Every name a year's journal gives is checked before anything is made or
// moved under it: a journal copied in with the year's folder may name
// anything, and the outcome record, the working folder and the files it
// moves take their names from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/FileTree.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

TEST(YearOperationNames, AJournalNamingWhatNoOperationMakesMovesAndWritesNothing) {
  char base[] = "/tmp/year-op-names-XXXXXX";
  ASSERT_NE(::mkdtemp(base), nullptr);
  const std::string home = base, folder = home + "/fy2026";
  fs::create_directories(folder + "/.rollover-1.2-3-0");
  fs::create_directories(home + "/fy2025");
  std::ofstream(home + "/fy2025/trans425.dat", std::ios::binary) << "2025's transactions";
  const auto journal = [](const std::string& id, const std::string& work, const std::string& name) {
    return "Operation = Rollover\r\nState = Commit\r\nYear = 2026\r\nId = " + id + "\r\nWork = " + work + "\r\n" +
           (name.empty() ? "" : "Name = " + name + "\r\n") + "End = 1\r\n";
  };
  const std::string id = "0123456789abcdef", work = ".rollover-1.2-3-0";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"an id with a slash", journal("../../fy2025/trans425", work, "")},
      {"an id that is \"..\"", journal("..", work, "")},
      {"an id longer than any the program makes", journal(std::string(65, 'a'), work, "")},
      {"an id shorter than any the program makes", journal("abc", work, "")},
      {"an id of capitals", journal("0123456789ABCDEF", work, "")},
      {"an id with a space", journal("01234567 89abcdef", work, "")},
      {"a working folder with a path", journal(id, ".rollover-1/../../fy2025", "")},
      {"a working folder that is no operation's", journal(id, "books", "")},
      {"a name with a path", journal(id, work, "../fy2025/trans425.dat")},
      {"a name of another year", journal(id, work, "trans425.dat")},
  };
  for (const auto& c : cases) {
    std::ofstream(YearOperationPath(folder, "26"), std::ios::binary) << c.text;
    const file_tree::Tree before = file_tree::TreeOf(home);
    EXPECT_FALSE(FinishOrUndoHalfDoneOperation(folder, "26")) << c.what;
    EXPECT_EQ(file_tree::TreeOf(home), before) << c.what;
  }
  fs::remove_all(home);
}

}  // namespace
