// The transaction form and the register grid post the same books: the same
// transactions typed into each screen, on two copies of one fixture year,
// leave every record file, balance, share and free slot alike. Beside the
// usual kinds of transaction: split lines made before the amount, a split
// replaced by one account, an amount changed after splitting and a row
// edited and saved again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "common/Money.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/Xfer.h"

namespace {

using namespace typing;

// ---- what the books hold ----

// Every record file of the year, every balance and share, and the free
// slots of the tables.
struct Books {
  std::map<std::string, std::string> files;
  std::map<std::string, long> figures;
};

Books Read(const fixture::FiscalYear& fy) {
  Books b;
  for (const auto& f : std::filesystem::directory_iterator(fy.folder())) {
    if (!f.is_regular_file()) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    b.files[f.path().filename().string()] = bytes.str();
  }
  for (int a : {1, 101, 201, 399, 401, 520, 599, 620, 710, 900}) {
    b.figures["balance " + std::to_string(a)] = fixture::FiscalYear::Balance(a);
    b.figures["usage " + std::to_string(a)] = fixture::FiscalYear::Usage(a);
  }
  for (int m : {fixture::kAnna, fixture::kBen, fixture::kCarl, fixture::kEagles})
    b.figures["member " + std::to_string(m)] = fixture::FiscalYear::MemberBalance(m);
  b.figures["free transactions"] = TransTable.freeCount;
  b.figures["free support lines"] = SupportTable.freeCount;
  b.figures["free splits"] = SplitTable.freeCount;
  b.figures["free split entries"] = SubAcctTable.freeCount;
  b.figures["free equipment items"] = EquipTable.freeCount;
  b.figures["live transactions"] = TransTable.liveCount;
  return b;
}

// The transactions of the comparison, in the order typed. Both screens
// remember the reserve last used with a support account and propose it;
// the grid's support lines share that memory, the form's lines keep their
// own. So the entries with a reserve come last (after the special cases
// below), and every earlier entry starts from the same memory in both.
const Entry kKinds[] = {
    {"Deposit", 101, "Deposit", "25.00", "520"},
    {"Payment", 101, "Withdrawal", "12.50", "620"},
    {"Transfer", 101, "Withdrawal", "100.00", "201"},
    {"Income refund", 101, "Withdrawal", "5.00", "520"},
    {"Expense refund", 101, "Deposit", "7.00", "620"},
    {"Purchase", 101, "Withdrawal", "75.00", "399", nullptr, {}, "Dining fly"},
    {"Loan payment", 401, "Payment", "40.00", "101"},
    {"Loan charge", 401, "Charge", "60.00", "620"},
    {"Allocation", 900, "Allocation", "20.00", "710"},
    {"Passbook cash", 101, "Deposit", "10.00", "520", nullptr,
     {{"Smith", IDC_PBS_CASH0, "6"}, {"Jones", IDC_PBS_CASH0, "4"}}},
    {"Dues", 101, "Deposit", "10.00", "599", nullptr, {{"Smith", IDC_PBS_CASH0, "5"}, {"Jones", IDC_PBS_CASH0, "5"}}},
    {"Car wash", 101, "Deposit", "30.00", "Split", nullptr, {}, "",
     {{"520", "20.00", nullptr, {{"Smith", IDC_PBS_CASH0, "12"}, {"Jones", IDC_PBS_CASH0, "8"}}}, {"201", "10.00"}}},
};
const Entry kReserveKinds[] = {
    {"Reserve spend", 101, "Withdrawal", "30.00", "620", "710"},
    {"Reserve income", 101, "Deposit", "15.00", "520", "710"},
    {"Summer camp", 101, "Withdrawal", "40.00", "620", "710",
     {{"Smith", IDC_PBS_ACCT0, "25"}, {"Jones", IDC_PBS_ACCT0, "15"}}},
    {"Passbook allocation", 900, "Allocation", "30.00", "710", nullptr,
     {{"Smith", IDC_PBS_ACCT0, "10"}, {"Jones", IDC_PBS_ACCT0, "20"}}},
};

// A deposit of 50.00 on 101 with two support lines, fundraising 40.00 (all
// of it to the camp reserve, split in cash among Anna and Ben) and savings
// 10.00, as the store holds it before either screen shows it.
void AddSplitDeposit(const char* payee) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 2, "20080220", 1, 5000, "3000", payee);
  t.multiLine = 1;
  fixture::SplitFundraisingLine(*d, 2500, 1500);
  d->lines[0].reserveAccount = 710;
  d->lines[0].reserveAmount = 4000;
  d->lines[0].reserveFactor = static_cast<LONG>(SignByAcctLetter('A', 1));
  d->lines[1].account = 201;
  d->lines[1].line = 1;
  d->lines[1].amount = 1000;
  d->lines[1].factor = static_cast<LONG>(SignedAmountByType('A', 1, 201));
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
}

// The cases beyond the kinds: each runs on one screen and expects the
// balances to move as given (account, cents; members as -1 - row).
struct Special {
  const char* name;
  int account;
  std::function<void(HWND)> form, grid;
  std::vector<std::pair<int, int>> moves;
};

int Figure(int key) {
  return key < 0 ? fixture::FiscalYear::MemberBalance(-1 - key) : fixture::FiscalYear::Balance(key);
}

std::vector<Special> Specials() {
  // Split lines made while the row stood on the withdrawal side (after a
  // withdrawal), before any amount: their total comes back as a deposit.
  static const Entry lantern{"Lantern", 101, "Withdrawal", "3.00", "620"};
  static const Entry carWash{"Split first", 101, "Withdrawal", "", "Split", nullptr, {}, "",
                             {{"520", "20.00"}, {"201", "10.00"}}};
  static const Entry bake{"Bake sale", 101, "Deposit", "30.00", "Split", nullptr, {}, "",
                          {{"520", "20.00"}, {"201", "10.00"}}};
  auto carryBack = [](const char* question) {
    automation::ExpectMessageBox("", question, ANSWER_YES);
  };
  return {
      {"split before the amount", 101,
       [=](HWND h) {
         FormType(h, lantern, "4001");
         ClickOn(h, IDC_TRN_POST);
         carryBack("Do you want to carry accounts' total back as transaction total");
         FormType(h, carWash, "4002");
         // The total came back; the money came in.
         Choose(h, IDC_TRN_TYPE, "Deposit");
         ClickOn(h, IDC_TRN_POST);
       },
       [=](HWND h) {
         GridType(h, lantern, "4001");
         ClickOn(h, IDC_TRG_SAVE);
         carryBack("Do you want to carry the support accounts' total back");
         GridType(h, carWash, "4002");
         ClickOn(h, IDC_TRG_SAVE);
       },
       {{101, 3000 - 300}, {520, 2000}, {201, -1000}, {620, 300}}},
      {"split replaced by one account", 101,
       [](HWND h) {
         EditFormRow(h, "Two lines");
         automation::ExpectMessageBox("Question", "Do you really want to discard the multiple-account entries",
                                      ANSWER_YES);
         Choose(h, IDC_TRN_SUPPORT, "520 /");
         ClickOn(h, IDC_TRN_POST);
       },
       [](HWND h) {
         CTransGrid* grid = GridOf(h);
         const ROWCOL row = GridRowOf(grid, "Two lines");
         automation::ExpectMessageBox("Question", "Do you really want to discard the multiple-account entries",
                                      ANSWER_YES);
         TypeIntoCell(grid, row, kColSupport, "520");
         TypeIntoCell(grid, row, kColNotes, "");
         ClickOn(h, IDC_TRG_SAVE);
       },
       {{101, 0}, {520, 1000}, {201, 1000}, {710, -4000}, {-1 - fixture::kAnna, -2500}, {-1 - fixture::kBen, -1500}}},
      {"amount changed after splitting", 101,
       [](HWND h) {
         FormType(h, bake, "4003");
         automation::ExpectMessageBox("Information", "Support accounts are out of balance", IDOK);
         automation::OnDialog("Support Account Split", [](HWND s) {
           FormTypeSupportLines(s, {{"620", "10.00"}});
           ClickOn(s, IDCANCEL);
         }, IDABORT);
         TypeIntoField(h, IDC_TRN_AMOUNT, "40.00");
         ClickOn(h, IDC_TRN_REMARKS);
         ClickOn(h, IDC_TRN_POST);
       },
       [](HWND h) {
         CTransGrid* grid = GridOf(h);
         const ROWCOL row = GridType(h, bake, "4003");
         automation::ExpectMessageBox("Information", "Support accounts are out of balance", IDOK);
         automation::OnDialog("Support Account", [](HWND s) {
           GridTypeSupportLines(s, {{"620", "10.00"}});
           ClickOn(s, IDCANCEL);
         }, IDABORT);
         TypeIntoCell(grid, row, kColDeposit, "40.00");
         TypeIntoCell(grid, row, kColNotes, "");
         ClickOn(h, IDC_TRG_SAVE);
       },
       {{101, 4000}, {520, 2000}, {201, -1000}, {620, -1000}}},
      // The check draws 20.00 of its 50.00 from the camp reserve: asked,
      // that part stays.
      {"row edited and saved again", 101,
       [](HWND h) {
         EditFormRow(h, "Camp store");
         TypeIntoField(h, IDC_TRN_AMOUNT, "55.00");
         ClickOn(h, IDC_TRN_REMARKS);
         automation::ExpectMessageBox("Question", "by $20.00 of its $50.00", ANSWER_YES);
         ClickOn(h, IDC_TRN_POST);
       },
       [](HWND h) {
         CTransGrid* grid = GridOf(h);
         const ROWCOL row = GridRowOf(grid, "Camp store");
         TypeIntoCell(grid, row, kColWithdrawal, "55.00");
         TypeIntoCell(grid, row, kColNotes, "");
         automation::ExpectMessageBox("Question", "by $20.00 of its $50.00", ANSWER_YES);
         ClickOn(h, IDC_TRG_SAVE);
       },
       {{101, -500}, {620, 500}, {710, 0}}},
  };
}

class FormGridAgreementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    GXInitLibrary(new CGXControlFactory);
  }
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
  // Posts every case through one screen on a fresh copy of the year.
  static Books PostAll(bool form) {
    SCOPED_TRACE(form ? "form" : "grid");
    fixture::FiscalYear fy;
    ResetXferDefaults();
    AddSplitDeposit("Two lines");
    const int live = TransTable.liveCount;
    int number = 2001;
    auto postKinds = [&](const Entry* begin, const Entry* end) {
      for (const Entry* e = begin; e != end; ++e) {
        SCOPED_TRACE(e->name);
        const std::string num = std::to_string(number++);
        const int result = form ? RunFormOn(e->account, [&](HWND h) {
          FormType(h, *e, num.c_str());
          ClickOn(h, IDC_TRN_POST);
        })
                                : RunGridOn(e->account, [&](HWND h) {
                                    GridType(h, *e, num.c_str());
                                    ClickOn(h, IDC_TRG_SAVE);
                                  });
        EXPECT_EQ(result, IDOK);
      }
    };
    postKinds(std::begin(kKinds), std::end(kKinds));
    for (const Special& s : Specials()) {
      SCOPED_TRACE(s.name);
      std::vector<int> before;
      for (const auto& m : s.moves) before.push_back(Figure(m.first));
      EXPECT_EQ(form ? RunFormOn(s.account, s.form) : RunGridOn(s.account, s.grid), IDOK);
      for (size_t i = 0; i < s.moves.size(); ++i)
        EXPECT_EQ(Figure(s.moves[i].first) - before[i], s.moves[i].second) << "figure " << s.moves[i].first;
    }
    postKinds(std::begin(kReserveKinds), std::end(kReserveKinds));
    // Each kind and the three new transactions of the special cases (the
    // other two edit transactions already there).
    EXPECT_EQ(TransTable.liveCount, live + static_cast<int>(std::size(kKinds) + std::size(kReserveKinds)) + 3);
    return Read(fy);
  }
};

TEST_F(FormGridAgreementTest, BothScreensPostTheSameBooks) {
  const Books form = PostAll(true);
  const Books grid = PostAll(false);
  EXPECT_EQ(form.figures, grid.figures);
  ASSERT_EQ(form.files.size(), grid.files.size());
  for (const auto& [name, bytes] : form.files) {
    const auto other = grid.files.find(name);
    ASSERT_NE(other, grid.files.end()) << name;
    if (bytes == other->second) continue;
    size_t at = 0;
    while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at]) ++at;
    ADD_FAILURE() << name << " differs from byte " << at << " (sizes " << bytes.size() << ", "
                  << other->second.size() << ")";
  }
}

}  // namespace
