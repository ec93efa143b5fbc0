// Equipment Information on the fixture year: a typed purchase price fills
// the values still zero, a removal date keeps and locks the current value,
// items created by a posting keep what the posting fixed, and a purchase
// date within the fiscal year asks before a new item is saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordsTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Question.h"
#include "records/EquipDlg.h"
#include "records/EquipMgmtDlg.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/Records.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

class EquipDlgTest : public RecordDialogTest {
 protected:
  int Run(const char* description, std::function<void(HWND)> script) {
    int pos = -1;
    if (description) {
      EXPECT_EQ(FindEquipItem(0, description, 1, &pos), 1);
    }
    return RunRecordDlg<CEquipDlg>("Equipment Information", &pos, description == nullptr, std::move(script));
  }
  static void TypeInto(HWND h, int id, const char* text) {
    SetFocus(GetDlgItem(h, id));
    automation::PumpUntilIdle();
    SendDlgItemMessage(h, id, EM_SETSEL, 0, -1);
    automation::TypeText(text);
    automation::PumpUntilIdle();
  }
  fixture::FiscalYear fy;
};

TEST_F(EquipDlgTest, ATypedPriceFillsTheValuesThatAreStillZero) {
  std::string value, replace, kept;
  Run(nullptr, [&](HWND h) {
    TypeInto(h, IDC_EQ_PRICE, "150");
    SetFocus(GetDlgItem(h, IDC_EQ_REMARKS));
    automation::PumpUntilIdle();
    value = FieldText(h, IDC_EQ_VALUE);
    replace = FieldText(h, IDC_EQ_REPLACE);
    // With a current value entered, only the zero replacement cost follows.
    TypeInto(h, IDC_EQ_VALUE, "20");
    SetField(h, IDC_EQ_REPLACE, "");
    TypeInto(h, IDC_EQ_PRICE, "90");
    SetFocus(GetDlgItem(h, IDC_EQ_REMARKS));
    automation::PumpUntilIdle();
    kept = FieldText(h, IDC_EQ_VALUE) + "|" + FieldText(h, IDC_EQ_REPLACE);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(value, "$ 150.00");
  EXPECT_EQ(replace, "$ 150.00");
  EXPECT_EQ(kept, "$ 20.00|$ 90.00");
}

// The tent is valued at 120.00: removed, it keeps that value, which
// account 399 counts until the removal, and no earlier month moves.
TEST_F(EquipDlgTest, ARemovalDateKeepsAndLocksTheCurrentValue) {
  std::string value;
  bool enabled = true;
  const int result = Run("Tent", [&](HWND h) {
    TypeInto(h, IDC_EQ_REMOVED, "06/01/08");
    SetFocus(GetDlgItem(h, IDC_EQ_REMARKS));
    automation::PumpUntilIdle();
    value = FieldText(h, IDC_EQ_VALUE);
    enabled = Enabled(h, IDC_EQ_VALUE);
    Click(h, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(value, "$ 120.00");
  EXPECT_FALSE(enabled);
  long long before = 0, after = 0;
  ASSERT_EQ(EquipmentBalanceThrough("20080531", &before), 1);
  ASSERT_EQ(EquipmentBalanceThrough("20080601", &after), 1);
  EXPECT_EQ(before, 20000);  // the tent at 120.00 and the canoe at 80.00
  EXPECT_EQ(after, 8000);
  // Once removed, a changed item is refused.
  Run("Tent", [&](HWND h) {
    SetField(h, IDC_EQ_REMARKS, "gone");
    automation::ExpectMessageBox("Warning", "Equipment may not be modified after removal", IDOK);
    Click(h, IDOK);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
}

// A filled date or amount clicked once and typed over keeps what was typed:
// the purchase date with its four-digit year, the replacement cost.
TEST_F(EquipDlgTest, AFilledFieldClickedOnceTakesWhatIsTypedOverIt) {
  const struct {
    int field;
    const char* typed;
    const char* purchase;
    LONG replacement;  // -1: not looked at
  } cases[] = {
      {IDC_EQ_PURCHASE, "06/01/2006", "20060601", -1},
      {IDC_EQ_PURCHASE, "7/4/06", "20060704", -1},
      {IDC_EQ_REPLACE, "275", "20060704", 27500},
      {IDC_EQ_REPLACE, "300", "20060704", 30000},  // over the 275.00 kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int result = Run("Tent", [&](HWND h) {
      Click(h, c.field);
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    int pos = -1;
    ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
    EquipmentRecord item;
    ASSERT_EQ(XferEquipment(0, 0, &pos, nullptr, nullptr, &item), 1);
    EXPECT_STREQ(item.purchaseDate, c.purchase);
    if (c.replacement >= 0) {
      EXPECT_EQ(item.replacementCost, c.replacement);
    }
  }
}

// The tent sold on 03/01/08 for 60.00, then its purchase date typed as
// 04/01/08 in Equipment Information: the treasurer is told the sale no
// longer names it, and 399 counts the sale on its date as a sale of no
// item at every month's end (the tent from April 1st, the canoe from
// April 12th).
TEST_F(EquipDlgTest, APurchaseDateTypedAfterASaleUntiesTheSaleAndItCountsOnItsDate) {
  auto d = std::make_unique<TransactionDetail>();
  const LONG id = NextTransId++;
  TransactionRecord& t = fixture::StartTransaction(*d, id, 2, "20080301", 1, 6000, "DEP9", "Tent sale");
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = 6000;
  d->lines[0].factor = -1;
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
  d->lines[0].itemSold = ItemSoldCode(EquipTable.byDescription[static_cast<size_t>(pos)]);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  const int result = Run("Tent", [&](HWND h) {
    Click(h, IDC_EQ_PURCHASE);
    automation::TypeText("04/01/2008");
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("", "account 101, transaction \"DEP9\", dated 03/01/08, $60.00, \"Tent sale\"",
                                 IDOK);
    Click(h, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  const struct {
    const char* date;
    long long balance;
  } monthEnds[] = {{"20080131", 0},     {"20080229", 0},     {"20080331", -6000}, {"20080430", 14000},
                   {"20080531", 14000}, {"20080630", 14000}, {"20080731", 14000}, {"20080831", 14000},
                   {"20080930", 14000}, {"20081031", 14000}, {"20081130", 14000}, {"20081231", 14000}};
  for (const auto& m : monthEnds) {
    long long balance = 0;
    ASSERT_EQ(EquipmentBalanceThrough(m.date, &balance), 1);
    EXPECT_EQ(balance, m.balance) << m.date;
  }
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 14000);
}

// In a year a later one was rolled over from, a purchase date moved in
// Equipment Information changes what the later year opens with: the
// treasurer is told so, as for a posting there.
TEST_F(EquipDlgTest, APurchaseDateMovedInAYearRolledOverIsTold) {
  for (const auto& [year, folder] : {std::pair<const char*, std::string>{"2008", fy.folder()},
                                     std::pair<const char*, std::string>{"2009", fy.home() + "/fy2009"}}) {
    FiscalYearNode* node = FindYearNode(year, 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
  }
  ASSERT_EQ(SortYearList(), 1);
  const int result = Run("Tent", [&](HWND h) {
    Click(h, IDC_EQ_PURCHASE);
    automation::TypeText("02/01/2007");
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("Information", "FY09 opens with FY08's closing figures", IDOK);
    Click(h, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  FreeYearList();
}

TEST_F(EquipDlgTest, AnItemOfAPostingKeepsWhatThePostingFixed) {
  bool description = true, date = true, price = true, inventory = false;
  int focus = 0;
  Run("Canoe", [&](HWND h) {
    description = Enabled(h, IDC_EQ_DESCRIPTION);
    date = Enabled(h, IDC_EQ_PURCHASE);
    price = Enabled(h, IDC_EQ_PRICE);
    inventory = Enabled(h, IDC_EQ_INVENTORY);
    focus = GetDlgCtrlID(GetFocus());
    Click(h, IDCANCEL);
  });
  EXPECT_FALSE(description);
  EXPECT_FALSE(date);
  EXPECT_FALSE(price);
  EXPECT_TRUE(inventory);
  EXPECT_EQ(focus, IDC_EQ_INVENTORY);

  std::string caption;
  Drive("Equipment Management", [&](HWND h) {
    caption = Caption(h);
    const int row = static_cast<int>(
        SendDlgItemMessage(h, IDC_REC_LIST, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Canoe")));
    ClickRow(h, IDC_REC_LIST, row);
    automation::ExpectMessageBox("Question", "Canoe", ANSWER_YES);
    automation::ExpectMessageBox("Warning", "Equipment is involved in transactions - cannot delete", IDOK);
    Click(h, IDC_REC_DELETE);
    Click(h, IDCANCEL);
  }, [] {
    CEquipMgmtDlg dlg;
    dlg.DoModal();
  });
  EXPECT_EQ(caption, "Equipment Management (2 items)");
}

TEST_F(EquipDlgTest, APurchaseWithinTheYearAsksBeforeANewItemIsSaved) {
  const int live = EquipTable.liveCount;
  const struct {
    const char* date;
    int answer;  // 0: no question
    int result;
  } cases[] = {{"03/01/08", ANSWER_NO, IDABORT}, {"03/01/08", ANSWER_YES, IDOK}, {"12/01/07", 0, IDOK}};
  int added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const int result = Run(nullptr, [&](HWND h) {
      SetField(h, IDC_EQ_DESCRIPTION, c.answer == ANSWER_NO ? "Stove" : c.answer ? "Lantern" : "Axe");
      SetField(h, IDC_EQ_PURCHASE, c.date);
      if (c.answer)
        automation::ExpectMessageBox("Question", "This date should be prior to the start of the", c.answer);
      SetFocus(GetDlgItem(h, IDOK));
      Click(h, IDOK);
    });
    EXPECT_EQ(result, c.result);
    if (c.result == IDOK) ++added;
  }
  EXPECT_EQ(EquipTable.liveCount, live + added);
}

// Two items may share a description: Edit and Delete act on the row the
// treasurer selected, never on the first item with its description.
TEST_F(EquipDlgTest, EditAndDeleteActOnTheSelectedRowOfTwoWithOneDescription) {
  EquipmentRecord second;
  SetText(second.inventoryId, "34");
  SetText(second.description, "Tent");
  SetText(second.purchaseDate, "20070601");
  second.price = 6000;
  second.currentValue = 5000;
  second.quantity = 1;
  second.lineKey = -1;
  second.fiscalYear = 7;
  second.condition = 'G';
  ASSERT_EQ(AddEquipItem(&second, 0, nullptr), 1);
  const int equipment = fixture::FiscalYear::Balance(399);

  // The list row after the first "Tent" and the inventory id it shows.
  auto secondTent = [](HWND h, std::string* inventory) {
    const int first = static_cast<int>(
        SendDlgItemMessage(h, IDC_REC_LIST, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Tent")));
    char text[64] = "";
    SendDlgItemMessage(h, IDC_REC_LIST, LB_GETTEXT, static_cast<WPARAM>(first + 1), reinterpret_cast<LPARAM>(text));
    const std::string row = text;
    *inventory = row.substr(row.find('\t') + 1);
    ClickRow(h, IDC_REC_LIST, first + 1);
    return first + 1;
  };
  std::string selected, edited, deleted;
  Drive("Equipment Management", [&](HWND h) {
    secondTent(h, &selected);
    automation::OnDialog("Equipment Information", [&](HWND e) {
      edited = FieldText(e, IDC_EQ_INVENTORY);
      Click(e, IDCANCEL);
    }, IDABORT);
    Click(h, IDC_REC_EDIT);
    secondTent(h, &deleted);
    automation::ExpectMessageBox("Question", "Tent", ANSWER_YES);
    Click(h, IDC_REC_DELETE);
    Click(h, IDCANCEL);
  }, [] {
    CEquipMgmtDlg dlg;
    dlg.DoModal();
  });
  EXPECT_EQ(edited, selected);
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
  const EquipKey& kept = EquipTable.keys[static_cast<size_t>(EquipTable.byDescription[static_cast<size_t>(pos)])];
  EXPECT_NE(std::string(kept.inventoryId), deleted);
  const int deletedValue = deleted == "34" ? 5000 : 12000;
  EXPECT_EQ(fixture::FiscalYear::Balance(399), equipment - deletedValue);
}

}  // namespace
