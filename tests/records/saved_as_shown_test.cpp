// However a record dialog is saved (OK, which leaves the field first; Enter,
// or Escape and the close box answered Yes, with the keys still in it), it
// stores the same thing: an amount typed past its field's limit as the
// field shows it once left, and what leaving a field does to the others
// (an income account's opening, a new price's value, the split of a
// reserve's opening) done before the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Money.h"
#include "common/Question.h"
#include "platform/host/Keys.h"
#include "records/AcctDlg.h"
#include "records/AdultDlg.h"
#include "records/BalanceDlg.h"
#include "records/BudgetDlg.h"
#include "records/EquipDlg.h"
#include "records/FriendDlg.h"
#include "records/SchDlg.h"
#include "records/ScheduleParticipants.h"
#include "records/ScoutDlg.h"
#include "records/SubunitDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/WriteFailures.h"
#include "store/Xfer.h"

namespace {

using Script = std::function<void(HWND)>;

enum class Way { kOk, kEnter, kEscapeYes, kCloseYes };
constexpr Way kWays[] = {Way::kOk, Way::kEnter, Way::kEscapeYes, Way::kCloseYes};

const char* NameOf(Way way) {
  switch (way) {
    case Way::kOk: return "OK";
    case Way::kEnter: return "Enter";
    case Way::kEscapeYes: return "Escape and Yes";
    default: return "the close box and Yes";
  }
}

// Ends the dialog `h` by `way`; the save question, when it comes, is
// answered Yes.
void SaveBy(HWND h, Way way) {
  switch (way) {
    case Way::kOk: Click(h, IDOK); return;
    case Way::kEnter: automation::PressKey(VK_RETURN); break;
    case Way::kEscapeYes:
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_YES);
      automation::PressKey(VK_ESCAPE);
      break;
    case Way::kCloseYes:
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_YES);
      PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  automation::PumpUntilIdle();
}

// Types `text` over the whole of field `id`, leaving the keys in it.
void TypeOver(HWND root, int id, const std::string& text) {
  HWND field = FindBelow(root, id);
  ASSERT_NE(field, nullptr) << "field " << id;
  SetFocus(field);
  automation::PumpUntilIdle();
  SendMessage(field, EM_SETSEL, 0, -1);
  automation::TypeText(text);
  automation::PumpUntilIdle();
  ASSERT_EQ(GetFocus(), field) << "the keys stay in field " << id;
}

int MemberPosition(int row) {
  for (int p = 0; p < MemberTable.rowCount; ++p)
    if (MemberTable.byTypeName[static_cast<size_t>(p)] == row) return p;
  return -1;
}

MemberRow Member(int row) {
  MemberRow m;
  EXPECT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
  return m;
}

// An account's stored opening shares, by holder (in the dialogs' order).
struct Shares {
  int holders[kMemberSlots] = {};
  int amounts[kMemberSlots] = {};
  int count = 0;
  int Of(int memberRow) const {
    for (int i = 0; i < count; ++i)
      if (holders[i] == memberRow) return amounts[i];
    return 0;
  }
};
Shares SharesOf(int number) {
  Shares s;
  int pos = -1;
  EXPECT_EQ(FindAcctIndex(number, &pos), 1);
  AccountRecord a;
  EXPECT_EQ(XferAccount(0, 0, &pos, nullptr, &a, s.holders, &s.count, s.amounts), 1);
  return s;
}

// A reserve account whose members' shares cannot be read is not loaded: a
// form showing no shares would save none, freeing every holder's share.
TEST(SavedAsShown, AReserveAccountWhoseSharesCannotBeReadIsNotLoaded) {
  fixture::FiscalYear fy;
  const Shares before = SharesOf(710);
  ASSERT_NE(before.Of(before.holders[0]) + before.Of(before.holders[1]), 0);
  const std::string file = fy.folder() + "/resrv408.dat";
  std::filesystem::rename(file, file + ".kept");
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(710, &pos), 1);
  AccountRecord a;
  Shares s;
  automation::ExpectMessageBox("", "reserve", IDOK);
  EXPECT_EQ(XferAccount(0, 0, &pos, nullptr, &a, s.holders, &s.count, s.amounts), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  std::filesystem::rename(file + ".kept", file);
  const Shares after = SharesOf(710);
  for (int i = 0; i < before.count; ++i) EXPECT_EQ(after.Of(before.holders[i]), before.amounts[i]);
}

// The schedule of that name with its slots, as the sheet loads it.
struct StoredSchedule {
  ScheduleRecord rec;
  ParticipantRecord slots[kMemberSlots];
  int holders = 0;
};
std::unique_ptr<StoredSchedule> Schedule(const char* name) {
  auto s = std::make_unique<StoredSchedule>();
  int pos = -1;
  EXPECT_EQ(FindScheduleByName(0, name, &pos), 1);
  s->holders = BuildHolderList(s->slots);
  AccountRecord account;
  EXPECT_EQ(XferSchedule(0, 0, &pos, &account, &s->rec, s->slots), 1);
  return s;
}

template <class Dlg>
void RunAt(const char* caption, int pos, bool adding, std::function<void(HWND)> script,
           const std::function<void(Dlg&)>& prepare = nullptr) {
  RunRecordDlg<Dlg>(caption, &pos, adding, std::move(script), prepare);
}

int AccountPosition(int number) {
  int pos = -1;
  EXPECT_EQ(FindAcctIndex(number, &pos), 1) << number;
  return pos;
}

void RunSchedule(const char* name, const std::function<void(HWND)>& script) {
  int pos = -1;
  ASSERT_EQ(FindScheduleByName(0, name, &pos), 1);
  Drive("Schedule Information", script, [&] {
    CSchDlg sheet;
    sheet.m_pPos = &pos;
    sheet.DoModal();
  });
}

class SavedAsShownTest : public RecordDialogTest {
 protected:
  void SetUp() override {
    RecordDialogTest::SetUp();
    Fresh();
  }
  void TearDown() override {
    write_failures::Reset();
    CloseScheduleFiles();
    RecordDialogTest::TearDown();
    fy_.reset();
  }
  // A fresh year for each case: every case stores into a record as loaded.
  void Fresh() {
    CloseScheduleFiles();
    fy_.reset();
    fy_ = std::make_unique<fixture::FiscalYear>();
    ASSERT_EQ(OpenScheduleFiles(), 1);
  }
  std::unique_ptr<fixture::FiscalYear> fy_;
};

// Every amount field a record dialog stores, typed past its limit and saved
// each way: the record holds the limit the field shows once left, as an OK
// click (the field left first) stores it.
TEST_F(SavedAsShownTest, AnAmountPastItsLimitIsStoredAsTheLimitHoweverTheDialogIsSaved) {
  // `open` runs the dialog, in which `type` puts the amount in its field,
  // and saves the dialog that holds the field by the way given.
  struct Case {
    const char* field;
    std::function<void(const Script& type, Way way)> open;
    const char* typed;
    long stored;  // cents
    std::function<long()> read;
    // Escape and the close box ask before saving it (a balancing asks only
    // for the marks it changed, and closes without keeping an ending typed).
    bool asks = true;
  };
  const Case cases[] = {
      {"a scout's opening balance",
       [](const Script& type, Way way) {
         RunAt<CScoutDlg>("Scout Information", MemberPosition(fixture::kAnna), false, [&](HWND h) {
           type(h);
           SaveBy(h, way);
         });
       },
       "99999", 999999, [] { return static_cast<long>(Member(fixture::kAnna).openingBalance); }},
      {"an adult's opening balance",
       [](const Script& type, Way way) {
         RunAt<CAdultDlg>(
             "Adult Information", MemberPosition(fixture::kCarl), false,
             [&](HWND h) {
               type(h);
               SaveBy(h, way);
             },
             [](CAdultDlg& d) { d.m_nMode = 1; });
       },
       "-5000", -99999, [] { return static_cast<long>(Member(fixture::kCarl).openingBalance); }},
      {"a patrol's opening balance",
       [](const Script& type, Way way) {
         RunAt<CSubunitDlg>("Patrol Information", MemberPosition(fixture::kEagles), false, [&](HWND h) {
           type(h);
           SaveBy(h, way);
         });
       },
       "99999", 999999, [] { return static_cast<long>(Member(fixture::kEagles).openingBalance); }},
      {"an account's opening balance",
       [](const Script& type, Way way) {
         RunAt<CAcctDlg>("Account Information", AccountPosition(201), false, [&](HWND h) {
           type(h);
           SaveBy(h, way);
         });
       },
       "999999", 9999999, [] { return static_cast<long>(fixture::FiscalYear::Account(201).openingBalance); }},
      {"a passbook's share of a reserve's opening",
       [](const Script& type, Way way) {
         RunAt<CAcctDlg>("Account Information", AccountPosition(710), false, [&](HWND h) {
           automation::OnDialog(
               "Initial Passbook Reserves",
               [&](HWND split) {
                 type(split);
                 SaveBy(split, way);
               },
               IDABORT);
           Click(h, IDC_ACCT_SPLIT);
           Click(h, IDOK);
         });
       },
       "99999", 999999, [] { return static_cast<long>(SharesOf(710).Of(fixture::kBen)); }},
      {"a month's budget",
       [](const Script& type, Way way) {
         int pos = AccountPosition(101);
         Drive(
             "Account Budget",
             [&](HWND h) {
               type(h);
               SaveBy(h, way);
             },
             [&] {
               CBudgetDlg dlg;
               dlg.m_pPos = &pos;
               ASSERT_EQ(dlg.LoadRecord(1), 1);
               dlg.DoModal();
             });
       },
       "999999", 9999999,
       [] {
         const AccountRecord a = fixture::FiscalYear::Account(101);
         BudgetRecord b;
         EXPECT_GE(a.budgetRow, 0);
         if (a.budgetRow >= 0) {
           EXPECT_EQ(ReadRecord(BudgetFile, b, a.budgetRow), 1);
         }
         return static_cast<long>(b.months[0]);
       }},
      {"a friend's contribution",
       [](const Script& type, Way way) {
         int pos = -1;
         ASSERT_EQ(FindFriend(0, "Miller", "Dana", &pos), 1);
         RunAt<CFriendDlg>("Friend-of-Scouting Information", pos, false, [&](HWND h) {
           type(h);
           SaveBy(h, way);
         });
       },
       "99999", 999999,
       [] {
         int pos = -1;
         FriendRecord f;
         EXPECT_EQ(FindFriend(0, "Miller", "Dana", &pos), 1);
         EXPECT_EQ(ReadRecord(FriendFile, f, FriendTable.byName[static_cast<size_t>(pos)]), 1);
         return static_cast<long>(f.yearAmounts[0]);
       }},
      {"an item's replacement cost",
       [](const Script& type, Way way) {
         int pos = -1;
         ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
         RunAt<CEquipDlg>("Equipment Information", pos, false, [&](HWND h) {
           type(h);
           SaveBy(h, way);
         });
       },
       "99999", 999999,
       [] {
         int pos = -1;
         EquipmentRecord e;
         EXPECT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
         EXPECT_EQ(XferEquipment(0, 0, &pos, nullptr, nullptr, &e), 1);
         return static_cast<long>(e.replacementCost);
       }},
      {"a schedule's due amount",
       [](const Script& type, Way way) {
         RunSchedule("Monthly Dues", [&](HWND h) {
           type(h);
           SaveBy(h, way);
         });
       },
       "99999", 999999, [] { return static_cast<long>(Schedule("Monthly Dues")->rec.amounts[0]); }},
      {"a participant's initial amount owed",
       [](const Script& type, Way way) {
         RunSchedule("Monthly Dues", [&](HWND h) {
           ClickTab(h, 2);
           // The first holder takes part; a first Initial Owed is explained.
           if (!IsWindowEnabled(FindBelow(h, IDC_SCH_OWED0))) Click(h, IDC_SCH_PART0);
           automation::OnDialog(
               "One Moment, Please", [](HWND) {}, IDOK);
           type(h);
           SaveBy(h, way);
         });
       },
       "99999", 999999, [] { return static_cast<long>(Schedule("Monthly Dues")->slots[0].initialOwed); }},
      {"a balancing's ending balance",
       [](const Script& type, Way way) {
         Drive(
             "101 / ",
             [&](HWND h) {
               type(h);
               SaveBy(h, way);
             },
             [] {
               CBalanceDlg dlg;
               dlg.m_account = fixture::FiscalYear::Account(101);
               dlg.DoModal();
             });
       },
       "999999", 9999999, [] { return ParseDollars(BalancingEnding(101).c_str()); }, false},
  };
  const int fieldOf[] = {IDC_MEM_OBAL,     IDC_MEM_OBAL,    IDC_SUB_OBAL,    IDC_ACCT_OPENING,
                         IDC_INIT_AMOUNT0, IDC_BUD_AMOUNT0, IDC_FOS_AMOUNT0, IDC_EQ_REPLACE,
                         IDC_SCH_AMOUNT0,  IDC_SCH_OWED0,   IDC_BAL_ENDING};
  static_assert(std::size(fieldOf) == std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    for (Way way : kWays) {
      if (!c.asks && (way == Way::kEscapeYes || way == Way::kCloseYes)) continue;
      SCOPED_TRACE(std::string(c.field) + " saved by " + NameOf(way));
      Fresh();
      c.open([&](HWND h) { TypeOver(h, fieldOf[i], c.typed); }, way);
      EXPECT_EQ(c.read(), c.stored);
    }
  }
}

// A save that changes only a text (a name, remarks) changes nothing else
// a dialog does not show: typed and saved, then typed back and saved, the
// year's files hold again what they held, byte for byte (balances,
// opening reserves, totals worked out), but for the order of the members'
// opening reserves, which an account's save writes in its holders' order.
TEST_F(SavedAsShownTest, ATextTypedAndTypedBackLeavesTheBooksByteForByte) {
  const auto files = [this] {
    std::map<std::string, std::string> bytes;
    for (const auto& e : std::filesystem::directory_iterator(fy_->folder())) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name.find(".jnl") != std::string::npos) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (name.rfind("resrv", 0) == 0) {
        std::vector<std::string> records;
        for (size_t at = 0; at < held.size(); at += 12) records.push_back(held.substr(at, 12));
        std::sort(records.begin(), records.end());
        held.clear();
        for (const std::string& r : records) held += r;
      }
      bytes[name] = held;
    }
    return bytes;
  };
  // A friend's total is the sum of the four years the books hold (the
  // integrity check sets it so); the year's books make it so.
  const auto friendAsCounted = [] {
    int pos = -1;
    ASSERT_EQ(FindFriend(0, "Miller", "Dana", &pos), 1);
    const int row = FriendTable.byName[static_cast<size_t>(pos)];
    FriendRecord f;
    ASSERT_EQ(ReadRecord(FriendFile, f, row), 1);
    f.yearAmounts[3] = f.total;
    ASSERT_EQ(ModifyFriend(&f, row), 1);
  };
  const auto member = [](const char* caption, int row, auto tag) {
    return [=](const Script& script) {
      using Dlg = typename decltype(tag)::type;
      RunAt<Dlg>(caption, MemberPosition(row), false, script, [](Dlg& d) {
        if constexpr (std::is_same_v<Dlg, CAdultDlg>) d.m_nMode = 1;
        (void)d;
      });
    };
  };
  const struct Case {
    const char* name;
    int field;
    std::function<void(const Script&)> open;
  } kCases[] = {
      {"a scout's remarks", IDC_MEM_REMARKS, member("Scout Information", fixture::kAnna, std::type_identity<CScoutDlg>{})},
      {"an adult's remarks", IDC_MEM_REMARKS, member("Adult Information", fixture::kCarl, std::type_identity<CAdultDlg>{})},
      {"a patrol's remarks", IDC_SUB_REMARKS,
       member("Patrol Information", fixture::kEagles, std::type_identity<CSubunitDlg>{})},
      {"a reserve account's name", IDC_ACCT_NAME,
       [](const Script& script) { RunAt<CAcctDlg>("Account Information", AccountPosition(710), false, script); }},
      {"a budgeted account's name", IDC_ACCT_NAME,
       [](const Script& script) { RunAt<CAcctDlg>("Account Information", AccountPosition(620), false, script); }},
      {"a friend's remarks", IDC_FOS_REMARKS,
       [](const Script& script) {
         int pos = -1;
         ASSERT_EQ(FindFriend(0, "Miller", "Dana", &pos), 1);
         RunAt<CFriendDlg>("Friend-of-Scouting Information", pos, false, script);
       }},
      {"an item's remarks", IDC_EQ_REMARKS,
       [](const Script& script) {
         int pos = -1;
         ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
         RunAt<CEquipDlg>("Equipment Information", pos, false, script);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    friendAsCounted();
    const auto before = files();
    std::string was;
    for (int pass = 0; pass < 2; ++pass)
      c.open([&](HWND h) {
        if (pass == 0) was = FieldText(h, c.field);
        SetField(h, c.field, pass == 0 ? was + "x" : was);
        Click(h, IDOK);
      });
    EXPECT_FALSE(was.empty() && c.field == IDC_ACCT_NAME) << "the name shown";
    const auto after = files();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

// What leaving a field does to the record is done at the save while the
// keys are still in it, so that each way stores what an OK click stores;
// the OK click that leaves the field saves once what leaving it opened is
// answered.
TEST_F(SavedAsShownTest, WhatLeavingAFieldDoesIsDoneWhenTheKeysAreStillInItAtTheSave) {
  for (Way way : kWays) {
    SCOPED_TRACE(NameOf(way));
    // A new account's number changed to an income account's last: it opens
    // at 0, whatever the opening typed for the number before.
    Fresh();
    RunAt<CAcctDlg>("Account Information", -1, true, [&](HWND h) {
      TypeOver(h, IDC_ACCT_NUMBER, "102");
      TypeOver(h, IDC_ACCT_NAME, "Bank");
      TypeOver(h, IDC_ACCT_OPENING, "50");
      TypeOver(h, IDC_ACCT_NUMBER, "500");
      SaveBy(h, way);
      // Adding, Enter saves and leaves a blank form for the next account.
      if (way == Way::kEnter) Click(h, IDCANCEL);
    });
    int pos = -1;
    ASSERT_EQ(FindAcctIndex(500, &pos), 1);
    EXPECT_EQ(fixture::FiscalYear::Account(500).openingBalance, 0);
    EXPECT_EQ(fixture::FiscalYear::Account(500).currentBalance, 0);

    // A reserve's split, then the number changed to an asset's: no split
    // is kept for an account that cannot hold one.
    Fresh();
    RunAt<CAcctDlg>("Account Information", -1, true, [&](HWND h) {
      TypeOver(h, IDC_ACCT_NUMBER, "720");
      TypeOver(h, IDC_ACCT_NAME, "Trip");
      TypeOver(h, IDC_ACCT_OPENING, "40");
      automation::OnDialog(
          "Initial Passbook Reserves",
          [&](HWND split) {
            TypeOver(split, IDC_INIT_AMOUNT0, "15");
            Click(split, IDOK);
          },
          IDABORT);
      Click(h, IDC_ACCT_SPLIT_CHECK);
      TypeOver(h, IDC_ACCT_NUMBER, "102");
      SaveBy(h, way);
      if (way == Way::kEnter) Click(h, IDCANCEL);
    });
    ASSERT_EQ(FindAcctIndex(102, &pos), 1);
    EXPECT_EQ(fixture::FiscalYear::Account(102).memberReserves, 0);
    EXPECT_EQ(SharesOf(102).Of(fixture::kBen), 0);

    // A reserve's opening changed with a split: the split is brought to the
    // new opening before the save (here the treasurer gives Ben the rest).
    Fresh();
    bool asked = false;
    RunAt<CAcctDlg>("Account Information", AccountPosition(710), false, [&](HWND h) {
      TypeOver(h, IDC_ACCT_OPENING, "100");
      automation::ExpectMessageBox("Information", "Troop's initial share has changed", IDOK);
      automation::OnDialog(
          "Initial Passbook Reserves",
          [&](HWND split) {
            asked = true;
            TypeOver(split, IDC_INIT_AMOUNT0, "70");
            Click(split, IDOK);
          },
          IDABORT);
      SaveBy(h, way);
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(fixture::FiscalYear::Account(710).openingBalance, 10000);
    EXPECT_EQ(SharesOf(710).Of(fixture::kBen), 7000);

    // A new item's price typed last: the value and the replacement cost
    // that read 0 take it.
    Fresh();
    RunAt<CEquipDlg>("Equipment Information", -1, true, [&](HWND h) {
      TypeOver(h, IDC_EQ_DESCRIPTION, "Stove");
      TypeOver(h, IDC_EQ_QUANTITY, "1");
      TypeOver(h, IDC_EQ_PURCHASE, "11/05/07");
      TypeOver(h, IDC_EQ_PRICE, "45");
      SaveBy(h, way);
      if (way == Way::kEnter) Click(h, IDCANCEL);
    });
    ASSERT_EQ(FindEquipItem(0, "Stove", 1, &pos), 1);
    EquipmentRecord stove;
    ASSERT_EQ(XferEquipment(0, 0, &pos, nullptr, nullptr, &stove), 1);
    EXPECT_EQ(stove.price, 4500);
    EXPECT_EQ(stove.currentValue, 4500);
    EXPECT_EQ(stove.replacementCost, 4500);
  }
}

// The Current Balance a member's and a patrol's dialog shows when the record
// is written follows the opening balance typed with the keys still in it,
// as leaving it makes it: the Date Left and Date Closed are checked against
// what it shows.
TEST_F(SavedAsShownTest, TheCurrentBalanceShownAtTheSaveFollowsTheOpeningTyped) {
  const struct {
    const char* what;
    int row;
    int opening, current;
  } cases[] = {{"scout", fixture::kAnna, IDC_MEM_OBAL, IDC_MEM_CURRENT},
               {"patrol", fixture::kEagles, IDC_SUB_OBAL, IDC_SUB_CURRENT}};
  for (const auto& c : cases) {
    for (Way way : kWays) {
      SCOPED_TRACE(std::string(c.what) + " saved by " + NameOf(way));
      Fresh();
      std::string shown;
      HWND dialog = nullptr;
      write_failures::Set([&](FILE*, int) {
        if (shown.empty() && dialog) shown = FieldText(dialog, c.current);
        return true;
      });
      const Script script = [&](HWND h) {
        dialog = h;
        TypeOver(h, c.opening, "12.5");
        SaveBy(h, way);
      };
      if (c.row == fixture::kEagles) RunAt<CSubunitDlg>("Patrol Information", MemberPosition(c.row), false, script);
      else RunAt<CScoutDlg>("Scout Information", MemberPosition(c.row), false, script);
      write_failures::Reset();
      EXPECT_EQ(shown, std::string(FormatDollars(Member(c.row).currentBalance, 1)));
    }
  }
}

}  // namespace
