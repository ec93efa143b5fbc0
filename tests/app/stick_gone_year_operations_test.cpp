// A year operation on a stick that goes part-way (a FUSE request in flight
// answering "Software caused connection abort", every later call on what
// was opened "Transport endpoint is not connected", the path then leading to
// the empty mount point, or to the stick plugged back under another device
// number): one failure, one box, saying what happened, what of the books is
// as it was as the disk shows it, and the way; never the failed call's
// words, never a quit while the window could run without a year; and the
// books' files byte for byte as before or as after.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/LoadedYear.h"
#include "platform/testing/Automation.h"
#include "store/DataFiles.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "support/LoopDrive.h"

namespace {

namespace fs = std::filesystem;

// The books below `folder`: every regular file (names relative to it) with
// its bytes, but what an operation keeps in a folder of its own (a name
// that begins with a dot), which is no part of the books.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string()[0] == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file())
      files[fs::relative(it->path(), folder).string()] = FileBytes(it->path().string());
  }
  return files;
}

// Where an operation runs: the stick's books (2008 loaded; 2009 beside it,
// and a backup of 2008, where the operation needs them), the program
// folder on the computer's own disk.
struct Stick {
  std::string books;    // the stick's folder of years
  std::string home;     // the program folder, off the stick
  std::string backup;   // 2008's backup set on the stick
};

struct Operation {
  const char* what;
  // The call the stick goes during and a part of its path.
  const char* call;
  const char* part;
  bool needs2009;
  bool needsBackup;
  std::function<void(const Stick&)> run;
  // The folder whose files go once the act takes effect at the next start
  // (empty: the act leaves the books as they were).
  const char* goesAtNextStart;
  // Words the one box says (what happened; the way).
  std::vector<std::string> says;
};

TEST(StickGoneDuringAYearOperation, OneFailureIsOneBoxThatSaysWhatHappenedAndTheWay) {
  const std::vector<Operation> operations = {
      {"File > New", "openat", ".rollover-", false, false,
       [](const Stick& s) { DoRollover((s.books + "/fy2009").c_str(), "Jan", 2009, 2009, 1, 0, 0); }, "",
       {"went while the rollover into fiscal year 2009 was written"}},
      {"File > Open of another year", "openat", "fy2009/", true, false,
       [](const Stick&) { SwitchFiscalYear(FindYearNode("2009", 0, &YearList)); }, "",
       {"went while fiscal year 2009 was opened"}},
      {"File > Backup", "openat", "backup08/", false, false,
       [](const Stick& s) { BackupData(s.backup.c_str()); }, "",
       {"went while the backup of fiscal year 2008 was written"}},
      {"File > Restore", "openat", "fy2008/.", false, true,
       [](const Stick& s) {
         RestoreData((s.books + "/fy2008").c_str(), s.backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
       },
       "",
       {"went while the restore of fiscal year 2008 was written"}},
      {"File > Delete", "unlinkat", "fy2009/", true, false,
       [](const Stick&) { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }, "fy2009/",
       {"went while the deletion of fiscal year 2009 was written", "its start finishes the deletion"}},
  };
  for (const loop_drive::Kind kind : {loop_drive::Kind::kExt4, loop_drive::Kind::kExfat}) {
    SCOPED_TRACE(loop_drive::Name(kind));
    for (const bool plugBack : {false, true}) {
      SCOPED_TRACE(plugBack ? "plugged back" : "not plugged back");
      for (const Operation& op : operations) {
        SCOPED_TRACE(op.what);
        loop_drive::Drive drive(kind);
        LOOP_DRIVE_READY(drive);
        static loop_drive::Drive* pulled;
        static bool back;
        pulled = &drive;
        back = plugBack;
        char local[] = "/tmp/kestrova-home-XXXXXX";
        ASSERT_NE(::mkdtemp(local), nullptr);
        {
          fixture::FiscalYear fy(true, drive.Path().c_str());
          Stick s{fy.home(), local, fy.home() + "/backup08"};
          MakeYearCurrent(fy);
          std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", local);
          std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", local);
          MakeProgramFiles(local);
          ASSERT_EQ(ReadWriteConfig(1), 1);
          std::vector<std::string>& boxes = AnswerEveryBox();
          automation::AlwaysAnswer("Progress", "", IDOK);
          if (op.needs2009) {
            MakeNextYear(s.books);
            ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
          }
          if (op.needsBackup) {
            ASSERT_TRUE(BackupData(s.backup.c_str()));
          }
          SetYearLoaded(true);
          ::sync();
          const std::map<std::string, std::string> before = Tree(s.books);
          boxes.clear();
          failing_calls::Watch(drive.Path());
          failing_calls::WhenFailing([] {
            ASSERT_TRUE(pulled->Pull()) << pulled->Why();
            if (back) {
              ASSERT_TRUE(pulled->PlugBack()) << pulled->Why();
            }
          });
          failing_calls::ArmGone(op.call, op.part);
          op.run(s);
          const bool injected = failing_calls::Failed();
          failing_calls::Disarm();
          failing_calls::WhenFailing(nullptr);
          failing_calls::Watch("");
          automation::ClearResponder();
          EXPECT_TRUE(injected) << "the stick never went: no call " << op.call << " on " << op.part;
          const std::string all = JoinedBoxTexts(boxes);
          EXPECT_EQ(boxes.size(), 1u) << all;
          for (const std::string& words : op.says) EXPECT_NE(all.find(words), std::string::npos) << all;
          EXPECT_NE(all.find("back in"), std::string::npos) << all;
          for (const char* never : {"Transport endpoint", "Software caused", "Stale file", "shutting application down"})
            EXPECT_EQ(all.find(never), std::string::npos) << all;
          CloseLoadedYearFiles();
          SetYearLoaded(false);
          if (!plugBack) {
            ASSERT_TRUE(drive.PlugBack()) << drive.Why();
          }
          // The way followed: the drive back, the next start.
          std::map<std::string, std::string> after = before;
          if (op.goesAtNextStart[0] != '\0') {
            AnswerEveryBox();
            NextStart();
            automation::ClearResponder();
            std::erase_if(after, [&](const auto& f) { return f.first.rfind(op.goesAtNextStart, 0) == 0; });
          }
          EXPECT_TRUE(Tree(s.books) == after) << "the books are neither as before nor as after: " << all;
        }
        fs::remove_all(local);
      }
    }
  }
}

}  // namespace
