// The posting the year operations' failure tests post, change and delete:
// a deposit with a split expense line on a reserve and a canoe bought on
// 399 (which brings an equipment item along).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Dates.h"
#include "common/Question.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
#include "store/Records.h"

// A day of the loaded year, as the screens take only those: `monthDay`
// ("0601") of the calendar year it starts in where the year holds that day
// (the fixture's 2008 does), else its first day.
inline std::string DayOfLoadedYear(const char* monthDay) {
  std::string date = std::string(FiscalStartDate).substr(0, 4) + monthDay;
  if (date < FiscalStartDate || date > FiscalEndDate) date = FiscalStartDate;
  return date;
}

inline int AddPurchase() {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 5, DayOfLoadedYear("0601").c_str(), 1, 10000, "DEP9", "Camp")
      .multiLine = 1;
  d->lines[2].account = 399;
  d->lines[2].amount = 6000;
  d->lines[2].factor = 1;
  fixture::SplitCampLine(*d, 5);
  return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
}

// A deposit of `amount` from fundraising (520) posted in the loaded year,
// dated `date` (month `month` from January), numbered `number`, as the
// register saves one: "Popcorn sale".
inline int PostPopcornSale(const char* date, int month, int amount, const char* number) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, month, date, 1, amount, number, "Popcorn sale");
  d->lines[0].account = 520;
  d->lines[0].amount = amount;
  d->lines[0].factor = SignedAmountByType('A', 1, 520);
  return AddTransaction(&t, d->lines, d->splits, d->shares);
}

// Moves the purchase `id` to another date and halves its lines, the
// members' share of the split with them.
inline int ChangePurchase(LONG id) {
  int row = -1;
  if (!FindTransaction(id, &row)) return 0;
  auto d = std::make_unique<TransactionDetail>();
  char message[256];
  if (!LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message)) return 0;
  SetText(d->transaction.date, DayOfLoadedYear("0102").c_str());
  d->lines[2].amount = 5000;
  d->lines[5].amount = 5000;
  d->lines[5].reserveAmount = 5000;
  d->transaction.amount = 10000;
  d->shares[5][fixture::kBen].cash = 2500;
  return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
}

// A posting made final in its journal whose first record file's flush then
// failed: kept, said saved, its committed journal waiting in the year's
// folder for the next open, which writes it whole.
// A question asked meanwhile is answered Yes to all.
// `yy`: the open year's two digits.
inline void LeaveAPostingInItsJournal(const std::string& folder, std::vector<std::string>* messages,
                                      const std::string& yy = "08") {
  automation::SetResponder([messages](const automation::ModalInfo& info) {
    if (info.kind == "dialog" && info.caption == "Question") return static_cast<int>(ANSWER_YESTOALL);
    if (info.kind != "messagebox") return 0;
    messages->push_back(info.text);
    return IDOK;
  });
  SetRecordCommitHook([](int) {
    errno = EIO;
    return false;
  });
  EXPECT_EQ(AddPurchase(), 1);
  SetRecordCommitHook(nullptr);
  ASSERT_TRUE(std::filesystem::exists(folder + "/post4" + yy + ".jnl"));
}
