// What the ledger tests compare: the store's figures against the ledger's
// of random books, account by account at every month end and in every
// month, the passbooks, the members' reserves and the financial
// statement's totals.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/Dates.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "store/Integrity.h"
#include "store/Queries.h"
#include "store/RandomBooks.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"

namespace books {

// The statement's totals as of a date: assets, card and loan accounts,
// reserves and passbooks.
struct Statement {
  long long assets = 0, liabilities = 0, reserves = 0, passbooks = 0;
  // Liabilities, reserves and passbooks are all claims on the assets, so each is taken off: assets
  // of 100 with 20, 30 and 10 of these leave 40.
  long long NetWorth() const { return assets - liabilities - reserves - passbooks; }
};

// Adds each account's opening balance to its activity through `date`, for classes A, L and R only.
// A failed sum is reported and the loop goes on, so one run shows every account that fails.
inline Statement StoreStatement(const std::string& date) {
  Statement s;
  for (const Opening& o : kAccounts) {
    const char letter = GetAcctClass(o.number);
    if (letter != 'A' && letter != 'L' && letter != 'R') continue;
    int total = 0;
    EXPECT_EQ(SumAcctActivity(o.number, letter, 0, date.c_str(), nullptr, &total), 1);
    // The activity total leaves the opening balance out, so it is added here, widened first so
    // that the sum cannot overflow an int.
    const long long balance = fixture::FiscalYear::Account(o.number).openingBalance + static_cast<long long>(total);
    (letter == 'A' ? s.assets : letter == 'L' ? s.liabilities : s.reserves) += balance;
  }
  int opening = 0, closing = 0, reserve = 0;
  EXPECT_EQ(SumPassbook(-1, -1, FiscalStartDate, date.c_str(), &opening, &closing, &reserve), 1);
  s.passbooks = closing;
  return s;
}

// The ledger's balances already hold the openings. Classes come from ClassOf, not the store's
// GetAcctClass, so an account the two class differently can show up as a difference in the totals.
inline Statement LedgerStatement(const Ledger& ledger, const std::string& date) {
  Statement s;
  for (const Opening& o : kAccounts) {
    const char letter = ClassOf(o.number);
    const long long balance = ledger.Balance(o.number, date);
    if (letter == 'A') s.assets += balance;
    if (letter == 'L') s.liabilities += balance;
    if (letter == 'R') s.reserves += balance;
  }
  for (int m = 0; m < kMembers; ++m) s.passbooks += ledger.Passbook(m, date);
  return s;
}

// The loaded year must hold the same books as `ledger`. `firstMonth` counts from 0, and a failed
// ASSERT leaves the function, skipping the later comparisons.
inline void ExpectStoreAgrees(const Ledger& ledger, int firstMonth) {
  for (const Opening& o : kAccounts) {
    SCOPED_TRACE(o.number);
    const char letter = GetAcctClass(o.number);
    for (int moy = 0; moy < 12; ++moy) {
      const std::string end = MonthEnd(firstMonth, moy);
      int total = 0;
      ASSERT_EQ(SumAcctActivity(o.number, letter, 0, end.c_str(), nullptr, &total), 1);
      EXPECT_EQ(o.balance + total, ledger.Balance(o.number, end)) << "at " << end;
      // Turns a month of the fiscal year into a calendar month from 0: with firstMonth 9, moy 5
      // gives 14 % 12 = 2, reported as month 3.
      const int month = (firstMonth + moy) % 12;
      int monthTotal = 0;
      ASSERT_EQ(SumAcctActivity(o.number, letter, month, "", &monthTotal, &total), 1);
      EXPECT_EQ(monthTotal, ledger.MonthActivity(o.number, month)) << "in month " << month + 1;
    }
    // The stored running balance has no cut-off date, so the ledger is asked with one later than
    // any real date.
    EXPECT_EQ(fixture::FiscalYear::Balance(o.number), ledger.Balance(o.number, "99999999"));
  }
  for (int m = 0; m < kMembers; ++m)
    EXPECT_EQ(fixture::FiscalYear::MemberBalance(m), ledger.Passbook(m, "99999999")) << "member " << m;
  const std::string yearEnd = MonthEnd(firstMonth, 11);
  ASSERT_EQ(OpenReserveFile(), 1);
  for (int reserve : kReserves)
    for (int m = 0; m < kMembers; ++m) {
      int opening = 0, closing = 0;
      // EXPECT, not ASSERT, inside this loop: an early return would leave the reserve file open.
      EXPECT_EQ(SumPassbook(m, reserve, FiscalStartDate, yearEnd.c_str(), &opening, &closing, nullptr), 1);
      EXPECT_EQ(closing, ledger.MemberReserve(m, reserve, yearEnd)) << "member " << m << " in " << reserve;
    }
  CloseReserveFile();
  for (int moy : {5, 11}) {
    const std::string end = MonthEnd(firstMonth, moy);
    const Statement store = StoreStatement(end), books = LedgerStatement(ledger, end);
    EXPECT_EQ(store.assets, books.assets) << end;
    EXPECT_EQ(store.liabilities, books.liabilities) << end;
    EXPECT_EQ(store.reserves, books.reserves) << end;
    EXPECT_EQ(store.passbooks, books.passbooks) << end;
    EXPECT_EQ(store.NetWorth(), books.NetWorth()) << end;
  }
}

// Runs the integrity check, which must find nothing to repair: no notice
// and no question (one would be declined).
inline void ExpectNothingToRepair() {
  automation::ClearResponder();
  automation::AlwaysAnswer("Progress", "", IDOK);
  automation::AlwaysAnswer("Question", "", ANSWER_NO);
  automation::AlwaysAnswer("", "", IDOK);
  // The log may hold boxes from before this call; with 3 there already, checking starts at index
  // 3.
  const size_t before = automation::ModalLog().size();
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  for (size_t i = before; i < automation::ModalLog().size(); ++i) {
    const auto& box = automation::ModalLog()[i];
    if (box.caption != "Progress") ADD_FAILURE() << box.caption << ": " << box.text;
  }
  // Drops the canned answers so that they don't answer boxes in whatever runs next.
  automation::ClearResponder();
}

}  // namespace books
