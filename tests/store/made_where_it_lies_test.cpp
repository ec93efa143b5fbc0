// A posting whose year's folder was replaced by a copy, moved, or taken off
// the disk between its last look and its commit: the posting stays made
// where it lies, and the treasurer is told where that is, that the folder
// listed is another now, and how to list the folder that holds it. Never a
// "done" alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/StopPoint.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/AcctClass.h"
#include "store/DataFiles.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/TransStore.h"
#include "store/YearFolder.h"

namespace {

namespace fs = std::filesystem;

// A check of 12.34 on 101 for camping (620).
std::unique_ptr<TransactionDetail> Check(const char* number) {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 5, "20080601", -1, 1234, number, "Camp gas");
  d->lines[0].account = 620;
  d->lines[0].amount = 1234;
  d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
  return d;
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

TEST(MadeWhereItLies, APostingWhoseFolderWentBeforeItsCommitIsToldWhereItLies) {
  const struct Case {
    const char* name;
    // What happens to `folder` at the commit; the folder the posting lies
    // in afterwards ("" when none on the disk).
    std::function<std::string(const std::string& folder)> meanwhile;
    std::vector<std::string> words;  // besides the folder it lies in
  } kCases[] = {
      {"replaced by a copy",
       [](const std::string& folder) {
         fs::rename(folder, folder + ".old");
         fs::copy(folder + ".old", folder, fs::copy_options::recursive);
         return folder + ".old";
       },
       {"The transaction was saved in the folder the year was opened from, which lies in ",
        "is another folder now, whose books may lack it", "to File > Restore, which lists the year there instead of "}},
      {"moved",
       [](const std::string& folder) {
         fs::rename(folder, folder + ".moved");
         return folder + ".moved";
       },
       {"The transaction was saved in the folder the year was opened from, which lies in ", "is not there now",
        "to File > Restore, which lists the year there instead of "}},
      {"moved to another drive (copied, the folder removed)",
       [](const std::string& folder) {
         fs::copy(folder, folder + ".drive", fs::copy_options::recursive);
         fs::remove_all(folder);
         return std::string();
       },
       {"The transaction was saved in the folder the year was opened from, but that folder has been taken off the "
        "disk since",
        "where it went cannot be told from here", "is not there now", "enter it again where it is not"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fixture::FiscalYear fy;
    const std::string folder = fy.folder();
    const std::string trans = "/trans408.dat";
    const std::string before = Bytes(folder + trans);
    std::string lies;
    bool done = false;
    SetStopPointHook([&](const char* what) {
      if (done || std::string(what) != "journal flush") return;
      done = true;
      lies = c.meanwhile(folder);
    });
    std::vector<std::string> boxes;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      boxes.push_back(info.text);
      return IDOK;
    });
    auto d = Check("4711");
    int result = 0;
    {
      const RefusedActWords act("The transaction was not saved", "The transaction was saved");
      result = AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
    }
    SetStopPointHook(nullptr);
    automation::ClearResponder();
    ASSERT_TRUE(done);
    EXPECT_EQ(result, 1) << "made at its commit, it stays made";
    ASSERT_EQ(boxes.size(), 1u) << "never a save told done alone";
    const std::string& box = boxes[0];
    for (const std::string& w : c.words) EXPECT_NE(box.find(w), std::string::npos) << w << "\nin: " << box;
    EXPECT_NE(box.find(folder + ", where fiscal year 2008 is listed,"), std::string::npos) << box;
    if (!lies.empty()) {
      EXPECT_NE(box.find("lies in " + lies + " now"), std::string::npos) << box;
      EXPECT_NE(box.find("give " + lies + " to File > Restore"), std::string::npos) << box;
      EXPECT_NE(Bytes(lies + trans), before) << "the posting lies there";
    }
    CloseDataFiles();
    for (const char* end : {".old", ".moved", ".drive"}) fs::remove_all(folder + end);
  }
}

// A posting whose folder stayed where it is listed is told nothing more.
TEST(MadeWhereItLies, APostingWhoseFolderStayedSaysNothingMore) {
  fixture::FiscalYear fy;
  std::vector<std::string> boxes;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    boxes.push_back(info.text);
    return IDOK;
  });
  auto d = Check("4712");
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  automation::ClearResponder();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
