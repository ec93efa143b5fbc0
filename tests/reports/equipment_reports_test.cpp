// Reports 5 and 24 on the fixture year's equipment (the tent and the canoe)
// with a removed item and categories added here.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "RptYear.h"
#include "reports/EquipmentReports.h"
#include "platform/testing/Automation.h"
#include "store/AccountStore.h"
#include "store/OtherStores.h"
#include "store/Xfer.h"
#include "store/TransStore.h"
#include "support/WrittenApart.h"

namespace {

class EquipmentReportsTest : public RptYearTest {
 protected:
  void SetUp() override {
    RptYearTest::SetUp();
    EquipmentRecord canoe;
    ASSERT_EQ(ReadRecord(EquipFile, canoe, 1), 1);
    SetText(canoe.inventoryId, "007");
    SetText(canoe.category1, "Water");
    SetText(canoe.remarks, "Aluminium, two seats; keep the {spare} paddles with it in the shed");
    ASSERT_TRUE(WriteRecord(Apart(), EquipFile, canoe, 1));
    EquipmentRecord stove;
    SetText(stove.inventoryId, "20");
    SetText(stove.description, "Old Stove");
    SetText(stove.purchaseDate, "20010301");
    stove.status = 1;
    stove.quantity = 3;
    stove.price = 3000;
    stove.condition = 'P';
    SetText(stove.category1, "Camping");
    SetText(stove.category2, "Shed");
    // Entered by hand: account 399 opens with its value, as the dialog has it.
    ASSERT_EQ(AddEquipItem(&stove, 0, nullptr), 1);
  }
  RptContext* Inventory(char order, char grouping, char removed, char extended) {
    RptContext* c = Run(5, extended == 'Y' ? kRptLandscapeWidth : kRptPortraitWidth);
    RptIdFrom[0] = RptIdTo[0] = '\0';
    EquipCount = 0;
    RptCategory1List = {"", "Camping", "Water"};
    RptCategory2List = {"", "Shed"};
    RptOrder = order;
    RptGroupBy = grouping;
    RptOptionF = removed;
    RptOptionE = extended;
    RptOptionG = 0;
    return c;
  }
};

TEST_F(EquipmentReportsTest, GroupsInSelectionOrderRemovedItemsAndTotals) {
  RptContext* c = Inventory('N', '1', 'Y', 'N');
  ASSERT_EQ(BuildEquipmentInventoryReport(c), 1);
  const auto r = Records();
  auto at = [&](const std::string& text) {
    return std::find_if(r.begin(), r.end(), [&](const std::string& s) { return s.find(text) != s.npos; }) - r.begin();
  };
  const auto unassigned = at("{F1}{77.}Unassigned {F4}"), camping = at("{F1}{77.}Camping {F4}"),
             water = at("{F1}{77.}Water {F4}");
  ASSERT_LT(water, static_cast<long>(r.size()));
  EXPECT_LT(unassigned, camping);
  EXPECT_LT(camping, water);
  EXPECT_EQ(r[static_cast<std::size_t>(camping + 1)],
            "{7}20    {1} {8}03/01/01{1}*{20}Old Stove           {1} {4r}3{1} {4}P{1} {9r}$30.00{1} {9r}$0.00{1} "
            "{9r}$0.00");
  EXPECT_EQ(r[static_cast<std::size_t>(camping + 3)], "{35} {12}Group Total:{1} {9r}$30.00{1} {9r}$0.00{1} {9r}$0.00");
  EXPECT_EQ(RecordsWith("Group Total:").size(), 3u);
  EXPECT_EQ(RecordsWith("{35} {12}Total:{1} {9r}$260.00{1} {9r}$200.00{1} {9r}$80.00").size(), 1u);
  EXPECT_EQ(RecordsWith("(*) - Removed from service").size(), 1u);

  const auto pages = PrintedPages();
  if (!pages.empty()) {
    EXPECT_NE(pages[0].find("Equipment Inventory"), std::string::npos);
    EXPECT_NE(pages[0].find("Old Stove"), std::string::npos);
    EXPECT_NE(pages.back().find("(*) - Removed from service"), std::string::npos);
  }
}

TEST_F(EquipmentReportsTest, FiltersAndExtendedInformation) {
  // IDs 5 to 12 read as numbers take "007" and "12"; removed items are left
  // out; only Excellent and Good pass.
  RptContext* c = Inventory('A', 'N', 'N', 'Y');
  std::snprintf(RptIdFrom, sizeof RptIdFrom, "5");
  std::snprintf(RptIdTo, sizeof RptIdTo, "12");
  RptConditionList[0] = 0;
  RptConditionList[1] = 1;
  EquipCount = 2;
  ASSERT_EQ(BuildEquipmentInventoryReport(c), 1);
  EXPECT_TRUE(RecordsWith("Old Stove").empty());
  EXPECT_TRUE(RecordsWith("{F1}{130.}").empty());  // no grouping, no headings
  EXPECT_EQ(RecordsWith("{7}007   {1} {8}04/12/08{1} {20}Canoe").size(), 1u);
  EXPECT_EQ(RecordsWith("{1} {14}Category 1: {34}Water").size(), 1u);
  EXPECT_EQ(RecordsWith("{78} {14}Remarks: {34}Aluminium, two seats; keep the").size(), 1u);
  EXPECT_EQ(RecordsWith("{92} {34}{{spare} paddles with it in the").size(), 1u);
  EXPECT_EQ(RecordsWith("{78} {14}Remarks: {34} ").size(), 1u);  // the tent has none

  c = Inventory('A', 'N', 'N', 'N');
  RptConditionList[0] = 3;  // Poor only: the one poor item is removed
  EquipCount = 1;
  ASSERT_EQ(BuildEquipmentInventoryReport(c), 1);
  EXPECT_EQ(RecordsWith("*** No items were found which matched report parameters ***").size(), 1u);
  EXPECT_TRUE(RecordsWith("Total:").empty());
}

// A lantern bought 05/15/06 and removed 06/10/07, before the year began,
// left in the year's equipment as a converted year holds one, 399 opening
// without it: listed among the removed items, it counts for nothing in
// the year, and the inventory ends at the items' total with no sales of
// earlier years to make up a difference.
TEST_F(EquipmentReportsTest, AnItemRemovedBeforeTheYearIsListedAtNothing) {
  EquipmentRecord lantern;
  SetText(lantern.inventoryId, "21");
  SetText(lantern.description, "Lantern");
  SetText(lantern.purchaseDate, "20060515");
  SetText(lantern.dateRemoved, "20070610");
  lantern.quantity = 1;
  lantern.price = 4000;
  lantern.condition = 'G';
  lantern.status = kStatusMarked;
  ASSERT_EQ(AddEquipItem(&lantern, 1, nullptr), 1);
  ASSERT_EQ(BuildEquipmentInventoryReport(Inventory('A', 'N', 'Y', 'N')), 1);
  EXPECT_EQ(RecordsWith("{7}21    {1} {8}05/15/06{1}*{20}Lantern             {1} {4r}1{1} {4}G{1} {9r}$40.00{1} "
                        "{9r}$0.00{1} {9r}$0.00")
                .size(),
            1u);
  EXPECT_EQ(RecordsWith("{35} {12}Total:{1} {9r}$300.00{1} {9r}$200.00{1} {9r}$80.00").size(), 1u);
  EXPECT_EQ(RecordsWith("Sales of no item").size(), 0u);
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 20000);
}

// A deposit of 10 June whose line on 399 sells the canoe for `amount`;
// whether it was posted.
bool SellCanoe(LONG amount) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t =
      fixture::StartTransaction(*d, NextTransId++, 5, "20080610", 1, amount, "DEP9", "Canoe sale");
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = amount;
  d->lines[0].factor = -1;
  d->lines[0].itemSold = ItemSoldCode(1);  // the canoe
  return AddTransaction(&t, d->lines, d->splits, d->shares) == 1;
}

// The canoe (80.00) sold for 60.00: kept in service, it is listed at what
// account 399 holds for it, its 80.00 less its 60.00, marked as sold, and
// the items add up to 399; taken out of service, the items in service are
// what 399 holds, the tent's 120.00.
TEST_F(EquipmentReportsTest, TheItemsInServiceAreWhatTheEquipmentAccountHolds) {
  ASSERT_TRUE(SellCanoe(6000));
  const struct {
    const char* what;
    const char* total;
    const char* canoe;  // its line, or null when it is not listed
    int balance;
  } steps[] = {
      {"kept", "{12}Total:{1} {9r}$230.00{1} {9r}$140.00{1}",
       "{7}007   {1} {8}04/12/08{1}+{20}Canoe               {1} {4r}1{1} {4}E{1} {9r}$80.00{1} {9r}$20.00{1} ", 14000},
      {"removed", "{12}Total:{1} {9r}$150.00{1} {9r}$120.00{1}", nullptr, 12000},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (!step.canoe) {
      ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080610"));
    }
    ASSERT_EQ(BuildEquipmentInventoryReport(Inventory('A', 'N', 'N', 'N')), 1);
    EXPECT_EQ(RecordsWith(step.total).size(), 1u);
    if (step.canoe) {
      EXPECT_EQ(RecordsWith(step.canoe).size(), 1u);
    }
    EXPECT_EQ(RecordsWith("(+) - Sold, still in service: its value less its sales").size(), step.canoe ? 1u : 0u);
    EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), step.balance);
  }
}

// The canoe's check (transaction 3) dated 07/15, after the canoe's sale:
// the sale is untied from it, a sale of no item.
void DateTheCanoesCheckAfterItsSale() {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(3, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  SetText(d->transaction.date, "20080715");
  d->transaction.month = 6;
  automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  automation::ClearResponder();
}

// With the canoe's sale untied, the items are listed at their values (the
// tent's 120.00 and the canoe's 80.00) and 399 holds 60.00 less: the
// inventory names that sale of no item and ends with 399's figure. The
// items a filter leaves out are named by their value.
TEST_F(EquipmentReportsTest, TheSalesOfNoItemTakeTheItemsTotalTo399) {
  ASSERT_TRUE(SellCanoe(6000));
  // Tied to the canoe, the sale is in the canoe's line: nothing is added.
  ASSERT_EQ(BuildEquipmentInventoryReport(Inventory('A', 'N', 'Y', 'N')), 1);
  EXPECT_EQ(RecordsWith("Sales of no item").size(), 0u);
  EXPECT_EQ(RecordsWith("Account 399").size(), 0u);
  ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheckAfterItsSale());
  ASSERT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 14000);
  const char* const sale = "{9}DEP9{8}06/10/08{1} {30}Canoe sale{9} {1} {9r}($60.00)";
  const char* const account = "{35} {12}Account 399:{1} {9} {1} {9r}$140.00";
  const struct {
    const char* what;
    const char* from;  // the inventory ID range, from 7 to 7 when given
    const char* total;
    const char* unlisted;  // the line of the items left out, or null
  } cases[] = {
      {"every item", "", "{12}Total:{1} {9r}$260.00{1} {9r}$200.00{1}", nullptr},
      {"the canoe alone", "7", "{12}Total:{1} {9r}$80.00{1} {9r}$80.00{1}",
       "{17} {1} {30}Items not listed{9} {1} {9r}$120.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RptContext* context = Inventory('A', 'N', 'Y', 'N');
    std::snprintf(RptIdFrom, sizeof RptIdFrom, "%s", c.from);
    std::snprintf(RptIdTo, sizeof RptIdTo, "%s", c.from);
    ASSERT_EQ(BuildEquipmentInventoryReport(context), 1);
    const auto r = Records();
    const auto at = [&r](const std::string& text) { return std::find(r.begin(), r.end(), text) - r.begin(); };
    const auto total =
        std::find_if(r.begin(), r.end(), [&c](const std::string& s) { return s.find(c.total) != s.npos; }) - r.begin();
    ASSERT_LT(total, static_cast<long>(r.size()));
    EXPECT_EQ(r[static_cast<size_t>(total + 2)], "Sales of no item (account 399 went down by them):");
    EXPECT_EQ(at(sale), total + 3);
    const long end = c.unlisted ? total + 5 : total + 4;
    if (c.unlisted) {
      EXPECT_EQ(at(c.unlisted), total + 4);
    }
    EXPECT_EQ(at(account), end + 1);
  }
}

// The canoe's untied sale whose transaction record is lost, its line left:
// 399 still counts it, from the year's first day, so the inventory lists it
// there, with no number or description to give, and ends with 399's figure.
TEST_F(EquipmentReportsTest, ASaleOfNoItemWhoseTransactionIsGoneIsListedOnTheYearsFirstDay) {
  ASSERT_TRUE(SellCanoe(6000));
  ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheckAfterItsSale());
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(NextTransId - 1), &row), 1);
  TransactionRecord lost;
  ASSERT_EQ(ReadRecord(TransFile, lost, row), 1);
  lost.status = kStatusDeleted;
  ASSERT_TRUE(WriteRecord(Apart(), TransFile, lost, row));
  TransTable.keys[static_cast<size_t>(row)].status = kStatusDeleted;
  ASSERT_EQ(BuildEquipmentInventoryReport(Inventory('A', 'N', 'Y', 'N')), 1);
  EXPECT_EQ(RecordsWith("{9}{8}01/01/08{1} {30}{9} {1} {9r}($60.00)").size(), 1u);
  EXPECT_EQ(RecordsWith("{35} {12}Account 399:{1} {9} {1} {9r}$140.00").size(), 1u);
}

// The canoe (80.00) sold for 90.00 and kept: it is listed at nothing, not
// below (the 10.00 beyond its value was a gain), and the items add up to
// 399, the tent's 120.00.
TEST_F(EquipmentReportsTest, AnItemSoldAboveItsValueIsListedAtNothing) {
  ASSERT_TRUE(SellCanoe(9000));
  ASSERT_EQ(BuildEquipmentInventoryReport(Inventory('A', 'N', 'N', 'N')), 1);
  EXPECT_EQ(RecordsWith("{12}Total:{1} {9r}$230.00{1} {9r}$120.00{1}").size(), 1u);
  EXPECT_EQ(
      RecordsWith("{7}007   {1} {8}04/12/08{1}+{20}Canoe               {1} {4r}1{1} {4}E{1} {9r}$80.00{1} {9r}$0.00{1} ")
          .size(),
      1u);
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 12000);
}

TEST_F(EquipmentReportsTest, TheFormFillsOnePage) {
  RptContext* c = Run(24);
  ASSERT_EQ(BuildEquipmentInventoryForm(c), 1);
  EXPECT_EQ(c->pageCount, 1);
  const auto rules = RecordsWith("{6-}{2} {8-}{2} {18-}{2} {3-}{2} {4-}{2} {8-}{2} {8-}{2} {8-}");
  EXPECT_GT(rules.size(), 8u);
  EXPECT_EQ(RecordsWith("{8} {69-}").size(), rules.size());
  const auto pages = PrintedPages();
  if (!pages.empty()) {
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Equipment Inventory Form"), std::string::npos);
    EXPECT_NE(pages[0].find("Replace"), std::string::npos);
  }
}

// Items with remarks of several lines fill pages: on the printed pages every
// item's lines stay above the footer and the bottom margin, grouped or not.
TEST_F(EquipmentReportsTest, ExtendedInformationStaysAboveTheFooter) {
  for (int i = 0; i < 30; ++i) {
    EquipmentRecord e;
    SetText(e.inventoryId, std::to_string(100 + i).c_str());
    SetText(e.description, "Patrol box");
    SetText(e.purchaseDate, "20050301");
    e.quantity = 1;
    e.condition = 'G';
    SetText(e.category1, "Camping");
    SetText(e.remarks, "Plywood box with hinged lid, two burners, lantern hooks, the first aid kit and a dishwashing set");
    ASSERT_EQ(AddEquipItem(&e, 1, nullptr), 1);
  }
  for (char grouping : {'0', '1'}) {
    RptContext* c = Inventory('N', grouping, 'N', 'Y');
    ASSERT_EQ(BuildEquipmentInventoryReport(c), 1);
    ASSERT_GT(c->pageCount, 2);
    const auto pages = PrintedWords();
    if (pages.empty()) return;
    SCOPED_TRACE(grouping);
    ExpectInsidePages(pages);
  }
}

}  // namespace
namespace {

// A year whose 399 opens 250.00 below its items' opening values (sales of
// no item carried from earlier years) and holds no sale of its own: the
// inventory lists those sales and ends at 399's figure, every amount under
// Current Value, where the items' total stands, as it prints, exports as
// text and reads back from a PDF, on either page layout.
TEST_F(EquipmentReportsTest, SalesOfEarlierYearsAloneAreListedInTheValueColumn) {
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(kEquipmentAccount, &pos), 1);
  const int row = AcctTable.byNumber[static_cast<size_t>(pos)];
  AccountRecord equipment;
  ASSERT_EQ(ReadRecord(AcctFile, equipment, row), 1);
  equipment.openingBalance -= 25000;
  equipment.currentBalance -= 25000;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, equipment, row));
  // Portrait, and landscape with the extended information.
  for (const char extended : {'N', 'Y'}) {
    SCOPED_TRACE(extended);
    ASSERT_EQ(BuildEquipmentInventoryReport(Inventory('A', 'N', 'Y', extended)), 1);
    const auto r = Records();
    const auto at = [&r](const std::string& text) { return std::find(r.begin(), r.end(), text) - r.begin(); };
    const long total = at("{35} {12}Total:{1} {9r}$260.00{1} {9r}$200.00{1} {9r}$80.00");
    ASSERT_LT(total, static_cast<long>(r.size()));
    EXPECT_EQ(r[static_cast<size_t>(total + 2)], "Sales of no item (account 399 went down by them):");
    EXPECT_EQ(r[static_cast<size_t>(total + 3)], "{17} {1} {30}Sales of no item in earlier years{9} {1} {9r}($250.00)");
    EXPECT_EQ(r[static_cast<size_t>(total + 4)], "{58} {9-}");
    EXPECT_EQ(r[static_cast<size_t>(total + 5)], "{35} {12}Account 399:{1} {9} {1} {9r}($50.00)");

    // Exported as text: each amount ends where the items' value total ends.
    std::snprintf(ctx_->saveAsName, sizeof ctx_->saveAsName, "%s", (home_ + "/inventory.txt").c_str());
    ASSERT_EQ(ExportRptText(ctx_), 1);
    std::ifstream text(home_ + "/inventory.txt");
    std::map<std::string, size_t> ends;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      for (const char* amount : {"$200.00", "($250.00)", "($50.00)", "$260.00"})
        if (const size_t p = line.find(amount); p != std::string::npos) ends[amount] = p + std::strlen(amount);
    }
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends["($250.00)"], ends["$200.00"]);
    EXPECT_EQ(ends["($50.00)"], ends["$200.00"]);
    EXPECT_NE(ends["($250.00)"], ends["$260.00"]);

    // Printed: the same on the page.
    std::map<std::string, double> right;
    for (const auto& page : PrintedWords())
      for (const auto& w : page.words) right[w.text] = w.xMax;
    if (right.empty()) continue;  // no PDF tools
    EXPECT_NEAR(right["($250.00)"], right["$200.00"], 1.0);
    EXPECT_NEAR(right["($50.00)"], right["$200.00"], 1.0);
    EXPECT_GT(right["$200.00"] - right["$260.00"], 20.0);
  }
}

}  // namespace
