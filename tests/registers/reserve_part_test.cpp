// A line that moves its reserve by a part of its amount keeps that part
// through every save that leaves the amount alone, on every screen that
// saves it (the grid, the form, the grid's support lines, the form's
// support split), and keeps its own remark; a changed amount asks whether
// the part stays, naming both figures. The rule itself by a table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegisterRows.h"
#include "registers/RegistersTestUtil.h"
#include "registers/ReservePart.h"
#include "registers/SuppGrid.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"

namespace {

using typing::GridOf;

// A check as the books of earlier versions hold it: 50.00 on camping
// (620), 20.00 of it from the camp reserve 710, its single line carrying a
// remark of its own.
constexpr LONG kAmount = 5000, kPart = 2000;

SupportLineRecord Line(LONG amount, LONG reserve, LONG part) {
  SupportLineRecord l{};
  l.id = 7;
  l.account = 620;
  l.amount = amount;
  l.factor = 1;
  l.reserveAccount = reserve;
  l.reserveFactor = reserve ? -1 : 0;
  l.reserveAmount = part;
  return l;
}

TEST(ReservePartRule, KeepsWhatTheBooksHoldUnlessTheAmountChangedAndThenAsks) {
  const struct Case {
    const char* name;
    SupportLineRecord line;  // as to be saved (its part as a screen left it)
    bool held;               // the books hold the line below
    SupportLineRecord books;
    int answer;  // to the question; 0 when none is asked
    LONG part;   // the part saved
    bool taken = true;
  } kCases[] = {
      {"no reserve", Line(kAmount, 0, 99), true, Line(kAmount, 710, kPart), 0, 0},
      {"a new line", Line(kAmount, 710, 1), false, {}, 0, kAmount},
      {"another reserve chosen", Line(kAmount, 711, kAmount), true, Line(kAmount, 710, kPart), 0, kAmount},
      {"held whole, amount changed", Line(5500, 710, kAmount), true, Line(kAmount, 710, kAmount), 0, 5500},
      {"held in part, amount kept", Line(kAmount, 710, kAmount), true, Line(kAmount, 710, kPart), 0, kPart},
      {"held in part, amount changed, Yes", Line(5500, 710, kAmount), true, Line(kAmount, 710, kPart), ANSWER_YES,
       kPart},
      {"held in part, amount changed, No", Line(5500, 710, kPart), true, Line(kAmount, 710, kPart), ANSWER_NO, 5500},
      {"held in part, amount changed, Cancel", Line(5500, 710, kPart), true, Line(kAmount, 710, kPart),
       ANSWER_CANCEL, 5500, false},
      {"held in part, the new amount below the part", Line(1500, 710, kPart), true, Line(kAmount, 710, kPart), 0,
       1500},
      {"held in part of nothing", Line(kAmount, 710, 0), true, Line(kAmount, 710, 0), 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    automation::ResetWindows();
    if (c.answer != 0)
      automation::ExpectMessageBox("", "by $20.00 of its $50.00. Its amount is now $55.00.", c.answer);
    TransactionDetail edit;
    SupportLineRecord line = c.line;
    EXPECT_EQ(TakeReservePart(line, c.held ? &c.books : nullptr, edit), c.taken);
    EXPECT_EQ(line.reserveAmount, c.part);
    EXPECT_TRUE(automation::PendingExpectations().empty()) << "the question asked";
    // An answer stays with the edit: the same figures are not asked again.
    if (c.answer == ANSWER_YES || c.answer == ANSWER_NO) {
      SupportLineRecord again = c.line;
      EXPECT_TRUE(TakeReservePart(again, &c.books, edit));
      EXPECT_EQ(again.reserveAmount, c.part);
    }
  }
  automation::ResetWindows();
}

// A split line the books hold moving its reserve otherwise than its split
// reserves keeps that part while its amount, reserve and split stay; a
// change to any of them takes what the split reserves.
TEST(ReservePartRule, ASplitLineKeepsWhatTheBooksHoldWhileItsSplitStays) {
  auto held = std::make_unique<TransactionDetail>();
  ResetTransactionDetail(held->lines, held->splits, held->shares);
  held->lines[0] = Line(4000, 710, 4000);
  held->lines[0].line = 0;
  held->lines[0].split = 1;
  held->splits[0].unitShare = 1000;
  held->shares[0][1].memberRow = 1;
  held->shares[0][1].accountAmount = 2500;
  constexpr LONG kReserved = 3500;  // what the split reserves
  const struct Case {
    const char* name;
    std::function<void(TransactionDetail&)> change;
    bool none;  // the books hold no such transaction
    LONG part;
  } kCases[] = {
      {"as held", [](TransactionDetail&) {}, false, 4000},
      {"a new transaction", [](TransactionDetail&) {}, true, kReserved},
      {"the unit's share changed", [](TransactionDetail& d) { d.splits[0].unitShare = 900; }, false, kReserved},
      {"a member's share changed", [](TransactionDetail& d) { d.shares[0][1].accountAmount = 2400; }, false,
       kReserved},
      {"the amount changed", [](TransactionDetail& d) { d.lines[0].amount = 4100; }, false, kReserved},
      {"another reserve", [](TransactionDetail& d) { d.lines[0].reserveAccount = 711; }, false, kReserved},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto work = std::make_unique<TransactionDetail>(*held);
    c.change(*work);
    EXPECT_EQ(SplitReservePart(work->lines[0], work->splits[0], work->shares[0], kReserved,
                               c.none ? nullptr : held.get(), 0),
              c.part);
  }
}

class ReservePartTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    camp_ = fixture::FiscalYear::Balance(710);
    auto d = std::make_unique<TransactionDetail>();
    id_ = NextTransId;
    fixture::StartTransaction(*d, id_, 1, "20080205", -1, kAmount, "8801", "Camp shop");
    SupportLineRecord& l = d->lines[0];
    l.account = 620;
    l.amount = kAmount;
    l.factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
    l.reserveAccount = 710;
    l.reserveAmount = kPart;
    l.reserveFactor = -1;
    std::snprintf(l.remarks, sizeof l.remarks, "Line");
    ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
    stored_ = rows::Stored(id_);
    ASSERT_NE(stored_, nullptr);
    ASSERT_EQ(fixture::FiscalYear::Balance(710), camp_ - kPart);
  }
  // Line 0 as stored now, every field but those a case changed equal to
  // what the books held, and the camp reserve moved by `part` alone.
  void ExpectKept(const char* remarks, LONG part, LONG amount, bool multi) {
    const auto now = rows::Stored(id_);
    ASSERT_NE(now, nullptr);
    SupportLineRecord want = stored_->lines[0];
    std::snprintf(want.remarks, sizeof want.remarks, "%s", remarks);
    want.reserveAmount = part;
    want.amount = amount;
    EXPECT_EQ(std::memcmp(&now->lines[0], &want, sizeof want), 0)
        << "line: amount " << now->lines[0].amount << " reserve " << now->lines[0].reserveAccount << " part "
        << now->lines[0].reserveAmount << " remarks \"" << now->lines[0].remarks << "\"";
    EXPECT_EQ(now->transaction.multiLine, multi ? 1 : 0);
    EXPECT_EQ(now->transaction.amount, amount);
    EXPECT_EQ(fixture::FiscalYear::Balance(710), camp_ - part) << "the camp reserve";
  }
  // The transaction put back as the books held it, for the next case.
  void Restore() {
    auto d = std::make_unique<TransactionDetail>(*stored_);
    int row = -1;
    ASSERT_EQ(FindTransaction(static_cast<int>(id_), &row), 1);
    ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    ExpectKept("Line", kPart, kAmount, false);
  }

 public:
  // The register of 101 or the form, on the check.
  void Grid(const std::function<void(HWND, CTransGrid*, ROWCOL)>& edit) {
    typing::RunGridOn(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      const ROWCOL row = typing::GridRowOf(grid, "Camp shop");
      ASSERT_NE(row, 0u);
      edit(h, grid, row);
    });
  }
  void Form(const std::function<void(HWND)>& edit) {
    typing::RunFormOn(101, [&](HWND h) {
      EditFormRow(h, "Camp shop");
      edit(h);
    });
  }

 protected:
  fixture::FiscalYear fy;
  LONG id_ = 0;
  int camp_ = 0;
  std::unique_ptr<TransactionDetail> stored_;
};

// A save that changes a description, a note or a line's remark moves no
// reserve: the line keeps its part and its own remark, byte for byte.
TEST_F(ReservePartTest, ASaveThatLeavesTheAmountKeepsThePartAndTheRemarkOnEveryScreen) {
  const struct Screen {
    const char* name;
    std::function<void(ReservePartTest*)> save;
    const char* remarks;  // the line's, after the save
    bool multi;           // a line's note makes the transaction one of several lines
  } kScreens[] = {
      {"grid, description",
       [](ReservePartTest* t) {
         t->Grid([](HWND h, CTransGrid* grid, ROWCOL row) {
           TypeIntoCell(grid, row, kColDescription, "Camp shop 2");
           TypeIntoCell(grid, row, kColNotes, "typed");
           ClickOn(h, IDC_TRG_SAVE);
           EXPECT_TRUE(grid->IsRowClean());
         });
       },
       "Line", false},
      {"form, remarks",
       [](ReservePartTest* t) {
         t->Form([](HWND h) {
           TypeIntoField(h, IDC_TRN_REMARKS, "typed");
           ClickOn(h, IDC_TRN_POST);
         });
       },
       "Line", false},
      {"grid's support lines, a note",
       [](ReservePartTest* t) {
         t->Grid([](HWND h, CTransGrid* grid, ROWCOL row) {
           automation::OnDialog("Support Account", [](HWND s) {
             auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
             ASSERT_NE(lines, nullptr);
             TypeIntoCell(lines, 1, kSuppColNotes, "Fuel");
             ClickOn(s, IDC_SGR_SAVE);
             ClickOn(s, IDCANCEL);
           }, IDABORT);
           grid->SetCurrentCell(row, kColDescription);
           ClickOn(h, IDC_TRG_SPLIT);
           ClickOn(h, IDC_TRG_SAVE);
           EXPECT_TRUE(grid->IsRowClean());
         });
       },
       "Fuel", true},
      {"form's support split, a remark",
       [](ReservePartTest* t) {
         t->Form([](HWND h) {
           automation::OnDialog("Support Account Split", [](HWND s) {
             ClickListRow(GetDlgItem(s, IDC_TRN_LIST), 0);
             ClickOn(s, IDC_TRN_EDIT);
             TypeIntoField(s, IDC_TRN_REMARKS, "Fuel");
             ClickOn(s, IDC_TRN_POST);
             ClickOn(s, IDCANCEL);
           }, IDABORT);
           ClickOn(h, IDC_TRN_SPLIT);
           ClickOn(h, IDC_TRN_POST);
         });
       },
       "Fuel", true},
  };
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    s.save(this);
    ExpectKept(s.remarks, kPart, kAmount, s.multi);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    Restore();
  }
}

// A changed amount asks, naming the line's amount then and now and its
// part: Yes keeps the part, No moves the reserve by the whole new amount,
// Cancel saves nothing; the grid and the form alike.
TEST_F(ReservePartTest, AChangedAmountAsksWhetherThePartStays) {
  const char* const kAsked = "Amount:  This line moved reserve 710 (Camp Reserve) by $20.00 of its $50.00. "
                             "Its amount is now $55.00.";
  const struct Case {
    bool form;
    int answer;
    LONG part, amount;  // stored after it
  } kCases[] = {
      {false, ANSWER_YES, kPart, 5500}, {true, ANSWER_NO, 5500, 5500}, {false, ANSWER_CANCEL, kPart, kAmount},
      {true, ANSWER_CANCEL, kPart, kAmount},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.form ? "form" : "grid") + " answered " + std::to_string(c.answer));
    automation::ExpectMessageBox("", kAsked, c.answer);
    if (c.form) {
      Form([&](HWND h) {
        TypeIntoField(h, IDC_TRN_AMOUNT, "55.00");
        ClickOn(h, IDC_TRN_POST);
        if (c.answer == ANSWER_CANCEL) {
          EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_TRN_AMOUNT)) << "back to the amount";
          automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
        }
      });
    } else {
      Grid([&](HWND h, CTransGrid* grid, ROWCOL row) {
        TypeIntoCell(grid, row, kColWithdrawal, "55.00");
        ClickOn(h, IDC_TRG_SAVE);
        EXPECT_EQ(grid->IsRowClean(), c.answer != ANSWER_CANCEL);
        if (c.answer == ANSWER_CANCEL) {
          automation::ExpectMessageBox("", "Do you really wish to discard", ANSWER_YES);
          grid->ResetRow();
        }
      });
    }
    ExpectKept("Line", c.part, c.amount, false);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    Restore();
  }
}

// Every transaction of the year given another description in the register
// and saved keeps every line, split and share byte for byte, and moves no
// balance of an account or a member: nothing the save works out again from
// a rule differs from what the books hold.
TEST_F(ReservePartTest, ADescriptionAloneMovesNothingOnAnyTransactionOfTheYear) {
  const auto balances = [] {
    std::vector<long> b;
    for (int r = 0; r < AcctTable.rowCount; ++r) {
      AccountRecord a;
      EXPECT_EQ(ReadRecord(AcctFile, a, r), 1);
      b.push_back(a.currentBalance);
    }
    for (int m : {fixture::kAnna, fixture::kBen, fixture::kCarl, fixture::kEagles})
      b.push_back(fixture::FiscalYear::MemberBalance(m));
    return b;
  };
  const std::vector<long> before = balances();
  int saved = 0;
  typing::RunGridOn(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    for (ROWCOL row = 2; row <= grid->GetRowCount(); ++row) {
      const CString id = grid->GetCellValue(row, kColId);
      if (id.IsEmpty()) continue;
      const auto held = rows::Stored(std::atol(id));
      ASSERT_NE(held, nullptr);
      SCOPED_TRACE(held->transaction.payee);
      TypeIntoCell(grid, row, kColDescription, std::string(held->transaction.payee) + "!");
      ClickOn(h, IDC_TRG_SAVE);
      ASSERT_TRUE(grid->IsRowClean());
      const auto now = rows::Stored(held->transaction.id);
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(std::memcmp(now->lines, held->lines, sizeof held->lines), 0) << "the lines";
      EXPECT_EQ(std::memcmp(now->splits, held->splits, sizeof held->splits), 0) << "the splits";
      EXPECT_EQ(std::memcmp(now->shares, held->shares, sizeof held->shares), 0) << "the shares";
      EXPECT_EQ(now->transaction.amount, held->transaction.amount);
      EXPECT_EQ(now->transaction.multiLine, held->transaction.multiLine);
      ++saved;
    }
  });
  EXPECT_GE(saved, 4);
  EXPECT_EQ(balances(), before);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

}  // namespace
