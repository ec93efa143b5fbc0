// Every writer of the books, on a stick pulled while the year is open and
// plugged back (another device number; on exFAT its FUSE driver gone with
// it, so that what the program still holds of the old mount answers
// "Transport endpoint is not connected"), after a posting whose journal's
// cut the stick never got: the change is refused in one box that says
// where the folder stands and the way on, never in the words of a call
// that failed on the old mount, and nothing of it reaches the books.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Purchase.h"
#include "platform/testing/Automation.h"
#include "store/DataFiles.h"
#include "store/Fixture.h"
#include "store/TransStore.h"
#include "store/YearFolder.h"
#include "support/ChangesOfTheBooks.h"
#include "support/LoopDrive.h"

namespace {

namespace fs = std::filesystem;

// The record files of `folder`, each with its bytes.
std::map<std::string, std::string> RecordFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name.size() < 4 || name.substr(name.size() - 4) != ".dat") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

TEST(StickPluggedBack, EveryWriterOfTheBooksIsRefusedInOneBoxThatSaysWhereTheFolderStands) {
  std::vector<BookChange> changes = ChangesOfTheBooks();
  changes.push_back({"a posting", nullptr, [] { return AddPurchase(); }});
  changes.push_back({"a posting deleted", nullptr, [] { return DeleteTransaction(NextTransId - 1, 0); }});
  for (const loop_drive::Kind kind : {loop_drive::Kind::kExt4, loop_drive::Kind::kExfat}) {
    SCOPED_TRACE(loop_drive::Name(kind));
    for (const BookChange& change : changes) {
      SCOPED_TRACE(change.what);
      loop_drive::Drive drive(kind);
      LOOP_DRIVE_READY(drive);
      {
        fixture::FiscalYear fy(true, drive.Path().c_str());
        std::vector<std::string> boxes;
        automation::SetResponder([&](const automation::ModalInfo& info) {
          boxes.push_back(info.text);
          return info.caption == "Question" ? static_cast<int>(ANSWER_YES) : IDOK;
        });
        if (change.prepare) change.prepare();
        ASSERT_EQ(AddPurchase(), 1);
        ::sync();
        const std::map<std::string, std::string> before = RecordFiles(fy.folder());
        ASSERT_TRUE(drive.Pull()) << drive.Why();
        ASSERT_TRUE(drive.PlugBack()) << drive.Why();
        boxes.clear();
        int done = 0;
        {
          const RefusedActWords act("The change was not saved");
          done = change.run();
        }
        automation::ClearResponder();
        EXPECT_EQ(done, 0);
        std::string all;
        for (const std::string& b : boxes) all += b + "\n--\n";
        ASSERT_EQ(boxes.size(), 1u) << all;
        // Led by the act refused (the act's own words where its writer
        // names it, as the report pickers do).
        EXPECT_NE(boxes[0].find(": its folder " + fy.folder() +
                                " is not the one the year was opened from"),
                  std::string::npos)
            << all;
        for (const char* never : {"Failed", "Transport endpoint", "Software caused", "Stale file"})
          EXPECT_EQ(all.find(never), std::string::npos) << all;
        CloseDataFiles();
        EXPECT_TRUE(RecordFiles(fy.folder()) == before) << "the refused change reached the books";
      }
    }
  }
}

}  // namespace
