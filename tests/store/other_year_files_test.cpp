// Another year's books in the loaded year's place are one switch: while one
// is in force a second is refused, touching nothing, so that however the
// two end, the loaded year comes back whole (its files, its tables, its
// journal) and takes its next change through its own journal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "common/ConfigFile.h"
#include "store/BoxesShown.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherYearFiles.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/TransStore.h"

namespace fs = std::filesystem;

namespace {

static_assert(!std::is_copy_constructible_v<OtherYearFiles> && !std::is_move_constructible_v<OtherYearFiles>,
              "the switch lives where it was made");

// A deposit of 10.00 from fundraising (520) into 101 in the loaded year.
int Deposit() {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 1000, "DEP5", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = 1000;
  d->lines[0].factor = 1;
  return AddTransaction(&t, d->lines, d->splits, d->shares);
}

TEST(OtherYearFilesTest, ASecondSwitchIsRefusedWhileOneIsInForceAndTheLoadedYearComesBackWhole) {
  fixture::FiscalYear fy;
  // 2007: the fixture's books under that year's names.
  const std::string previous = fy.home() + "/fy2007";
  fs::create_directories(previous);
  for (const auto& e : fs::directory_iterator(fy.folder())) {
    std::string name = e.path().filename().string();
    if (const auto at = name.find("408"); at != std::string::npos && e.path().extension() == ".dat") {
      name.replace(at, 3, "407");
      fs::copy_file(e.path(), previous + "/" + name);
    }
  }
  FiscalYearNode node{};
  std::snprintf(node.year, sizeof node.year, "2007");
  std::snprintf(node.folder, sizeof node.folder, "%s", previous.c_str());
  // The loaded year's journal open after a posting.
  ShownWhile([] { ASSERT_EQ(Deposit(), 1); });
  const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
  ASSERT_TRUE(fs::exists(journal));
  const std::string loadedTrans = TransPath;
  const int rows = TransTable.rowCount;

  auto first = std::make_unique<OtherYearFiles>(previous.c_str(), &node);
  ASSERT_TRUE(first->Loaded());
  const std::string theirs = TransPath;
  EXPECT_NE(theirs, loadedTrans);
  std::unique_ptr<OtherYearFiles> second;
  const std::string told = ShownWhile([&] { second = std::make_unique<OtherYearFiles>(previous.c_str(), &node); });
  EXPECT_FALSE(second->Loaded());
  EXPECT_NE(told.find("the books of another fiscal year are in the loaded year's place"), std::string::npos) << told;
  EXPECT_EQ(std::string(TransPath), theirs) << "the switch in force stays";
  // Ended first in, first out.
  first.reset();
  EXPECT_EQ(std::string(TransPath), loadedTrans);
  second.reset();
  EXPECT_EQ(std::string(TransPath), loadedTrans);
  EXPECT_EQ(TransTable.rowCount, rows);
  EXPECT_TRUE(fs::exists(journal)) << "the loaded year's journal is still open";
  EXPECT_FALSE(fs::exists(previous + "/" + PostingJournalFileName("07")));
  // The loaded year takes its next change, through its own journal; and a
  // switch goes again once none is in force.
  ShownWhile([] { EXPECT_EQ(Deposit(), 1); });
  EXPECT_EQ(TransTable.rowCount, rows + 1);
  OtherYearFiles again(previous.c_str(), &node);
  EXPECT_TRUE(again.Loaded());
  EXPECT_TRUE(again.Restore());
}

}  // namespace
