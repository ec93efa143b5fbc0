// Every look a stopped year operation's recovery decides from, in each way
// it can fail to answer "there" or "not there": the folder above the
// year's cannot be searched, the look fails on the disk, a link or a file
// stands where the year's folder belongs. For each state of the restore,
// the rollover and the deletion, nothing of the year is acted on and no
// year is made current, listed or unlisted while that lasts; the words
// name what cannot be looked at and never tell the operation finished,
// undone or gone; once mended, the next start settles it as it would have.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/StopPoint.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

class YearLooksTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    years = home + "/years";
    next = years + "/fy2009";
    backup09 = home + "/backup09";
    journal = YearJournalPath(home.c_str());
    yearJournal = YearOperationPath(next, "09");
    installed = FileBytes(ConfigFileName);
    ASSERT_NO_FATAL_FAILURE(RollOverAndBackUp2009(next, backup09));
    start = TreeOf(home);
  }
  void TearDown() override {
    failing_calls::RefuseFolder("");
    SetStopPointHook(nullptr);
    WriteBytes(ConfigFileName, installed);
    FreeYearList();
  }
  std::string All() const { return JoinedBoxTexts(*texts); }

  fixture::FiscalYear fy;
  std::string home, years, next, backup09, journal, yearJournal, installed;
  std::vector<std::string>* texts = nullptr;
  Tree start;
};

TEST_F(YearLooksTest, NothingIsActedOnFromALookThatCannotAnswer) {
  const std::string config = ConfigFileName;
  const auto rollover = [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); };
  const auto restore = [&] { RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES); };
  const auto deletion = [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); };
  const struct {
    const char* what;
    std::function<bool(const std::string&)> stops;
    std::function<void()> run;
    bool waits;             // false: settled without the year's folder (a deletion before it took effect)
    const char* recovered;  // the words of the start once the look answers
    bool yearStays;         // the year's books there once settled
  } cases[] = {
      {"a rollover at \"Move\"", Past({"moving-in.mark"}, 1), rollover, true, "has been undone", true},
      {"a rollover at \"Commit\"", Past({config}), rollover, true, "is the current year", true},
      {"a restore before its commit", Past({".restore-"}, 1), restore, true, "has been undone", true},
      {"a restore at the year's \"Commit\"", Past({yearJournal, journal}), restore, true, "has been finished", true},
      {"a deletion at \"Build\"", Past({config}), deletion, false, "the year is kept", true},
      {"a deletion at its first removal", Past({config, yearJournal}, 1), deletion, true, "has been finished",
       false},
  };
  const std::string real = years + "/fy2009.real";
  const struct {
    const char* how;
    std::function<void(bool)> way;  // on, then off again
    const char* said;               // in the words while it lasts
    std::string folder;             // where the year's folder lies while it lasts
    // The listed year's own open, which follows the configuration's path
    // as the treasurer gave it, reads its journal there and acts on it:
    // only the program folder's side waits.
    bool opensThrough = false;
  } ways[] = {
      {"the folder above it cannot be searched",
       [&](bool on) { failing_calls::RefuseFolder(on ? years : "", EACCES); }, "lstat: permission denied", next},
      {"the look fails on the disk", [&](bool on) { failing_calls::RefuseFolder(on ? years : "", EIO); },
       "lstat: input/output error", next},
      {"a link stands where it belongs",
       [&](bool on) {
         if (on) {
           fs::rename(next, real);
           fs::create_directory_symlink(real, next);
         } else {
           fs::remove(next);
           fs::rename(real, next);
         }
       },
       "is a link", real, true},
      {"a file stands where it belongs",
       [&](bool on) {
         if (on) {
           fs::rename(next, real);
           WriteBytes(next, "not a folder");
         } else {
           fs::remove(next);
           fs::rename(real, next);
         }
       },
       "is a file where a folder belongs", real},
  };
  for (const auto& c : cases) {
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(c.what) + ", " + w.how);
      file_tree::LayTree(home, start);
      NextStart();
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      ASSERT_TRUE(StoppedWhere(c.stops, c.run));
      CloseDataFiles();
      YearJournal waiting;
      ASSERT_TRUE(ReadYearJournal(home.c_str(), &waiting));
      const Tree stopped = TreeOf(next);
      const std::string configBytes = FileBytes(ConfigFileName);
      w.way(true);
      // Two starts while it lasts: each says it waits.
      for (int round = 0; round < 2; ++round) {
        texts->clear();
        NextStart();
        EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
        EXPECT_EQ(FileBytes(ConfigFileName), configBytes) << All();
        if (!c.waits) continue;
        EXPECT_NE(All().find(next), std::string::npos) << All();
        EXPECT_NE(All().find(w.said), std::string::npos) << All();
        // Its journal waits, kept aside or where it was.
        const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
        EXPECT_TRUE(fs::exists(journal) || (parked.size() == 1 && parked[0].journal.id == waiting.id)) << All();
        if (w.opensThrough) continue;
        for (const char* never : {"has been undone", "has been finished", "what became of it in", "not there now",
                                  "is the current year", "the year is kept"})
          EXPECT_EQ(All().find(never), std::string::npos) << never << "\n" << All();
        // (A folder above it refused cannot be listed by the test either.)
        if (w.folder != next && !w.opensThrough) {
          EXPECT_EQ(file_tree::Differing(TreeOf(w.folder), stopped), std::vector<std::string>{});
        }
      }
      w.way(false);
      if (!w.opensThrough) {
        EXPECT_EQ(file_tree::Differing(TreeOf(next), stopped), std::vector<std::string>{}) << All();
      }
      // Mended: the next start settles it as it would have.
      texts->clear();
      NextStart();
      if (c.waits) {
        EXPECT_NE(All().find(c.recovered), std::string::npos) << All();
      }
      EXPECT_FALSE(fs::exists(journal)) << All();
      EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
      EXPECT_FALSE(fs::exists(yearJournal)) << All();
      if (c.yearStays) {
        EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1) << All();
        CloseDataFiles();
      } else {
        EXPECT_FALSE(fs::exists(next)) << All();
      }
      WriteBytes(ConfigFileName, installed);
    }
  }
}

}  // namespace
