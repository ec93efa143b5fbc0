// Account 399's sales of no item, tried at random on the fixture year (the
// tent held at 120.00 all year, the canoe bought 04/12 for 80.00 by check
// 3): purchases by check and sales answered "No item" entered, and every
// change that moves 399 after them: a sale dated earlier or later, its
// amount changed, the sale deleted; a purchase's check dated earlier or
// later, its amount changed, the check deleted. A sale is saved through the
// question both screens ask (NameItemsSold), answered "No item" or, now and
// then, Cancel; anything else is saved as the screens save it. Against a
// plain model of 399 day by day (the tent, each purchase's price from its
// date, less each sale from its date), after each change:
// - on every day the change takes 399 below zero where it stood at or
//   above zero, or lower where it stood below zero, a sale on or before
//   that day was asked about at its save or named to be answered again;
// - by the model of 399 by each sale (the sales after it left out), every
//   sale the change takes below zero on a day it stood at or above zero,
//   or lower on a day it stood below zero, is asked about (the one saved)
//   or named, and the notices that name sales for 399 name no other;
// - Cancel leaves every file of the year as it was, byte for byte;
// - the model is 399 as the books hold it at every month's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing/Automation.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransRules.h"
#include "store/EquipmentAccount.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

// A posting on 399 of the model: a purchase (its check) or a sale.
struct Posting {
  std::string date;  // yyyymmdd
  long long amount = 0;
  bool sale = false;
};
using Postings = std::map<LONG, Posting>;

constexpr long long kTent = 12000;

// 399 at the end of `day` by the model: the tent, the purchases, less the
// sales; with `upTo`, of the sales only those up to it (by date, then
// transaction) count.
long long Balance(const Postings& postings, const std::string& day, const std::pair<std::string, LONG>* upTo = nullptr) {
  long long balance = kTent;
  for (const auto& [id, p] : postings) {
    if (p.date > day) continue;
    if (!p.sale) balance += p.amount;
    else if (upTo == nullptr || std::make_pair(p.date, id) <= *upTo) balance -= p.amount;
  }
  return balance;
}

// The days either model moves on, from `from` on.
std::set<std::string> Days(const Postings& before, const Postings& after, const std::string& from = "") {
  std::set<std::string> days;
  for (const Postings* postings : {&before, &after})
    for (const auto& [id, p] : *postings)
      if (p.date >= from) days.insert(p.date);
  if (!from.empty()) days.insert(from);
  return days;
}

// Whether the change from `before` to `after` takes 399 by the sale `id`
// below zero on a day from its own on where it stood at or above zero by
// it, or lower where it stood below zero. Before, the sale stood at its
// date then, or, new, counted for nothing at its place.
bool LoweredBy(const Postings& before, const Postings& after, LONG id) {
  const Posting& now = after.at(id);
  Postings was = before;
  if (!was.count(id)) was[id] = Posting{now.date, 0, true};
  const std::pair<std::string, LONG> keyWas{was.at(id).date, id}, keyNow{now.date, id};
  for (const std::string& day : Days(was, after, now.date))
    if (Balance(after, day, &keyNow) < std::min(0LL, Balance(was, day, &keyWas))) return true;
  return false;
}

std::string Date(int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "2008%02d%02d", month, day);
  return text;
}

class NoItemPropertyTest : public ScreenTest {
 protected:
  // One run: `steps` changes at random from `seed`; a failure says which.
  void Run(unsigned seed, int steps) {
    rng_.seed(seed);
    // What this test checks is 399 and what the treasurer is told, not what
    // reaches the disk: the records' flushes are left out, and the year
    // lives in memory-backed storage where there is one.
    fixture::FiscalYear fy(true, std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp");
    SetRecordCommitHook([](int) { return true; });
    folder_ = fy.folder();
    postings_ = {{3, Posting{"20080412", 8000, false}}};
    automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + log_);
      Step();
    }
    automation::ClearResponder();
    SetRecordCommitHook(nullptr);
    log_.clear();
  }

  int asked_ = 0, named_ = 0, cancelled_ = 0, lowered_ = 0;

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  std::string AnyDate() { return Date(1 + Pick(12), 1 + Pick(28)); }
  long long AnyAmount() { return 1000 * (1 + Pick(15)); }
  // A live posting of the model, a sale or a purchase.
  LONG Any(bool sale) {
    std::vector<LONG> ids;
    for (const auto& [id, p] : postings_)
      if (p.sale == sale) ids.push_back(id);
    return ids.empty() ? 0 : ids[static_cast<size_t>(Pick(static_cast<int>(ids.size())))];
  }

  void Step() {
    const int roll = Pick(20);
    const LONG sale = Any(true), purchase = Any(false);
    Postings after = postings_;
    if (roll < 5 || (roll < 12 && sale == 0) || (roll >= 12 && purchase == 0)) {
      const bool isSale = roll < 4 || (roll >= 12 && purchase == 0);
      const LONG id = NextTransId;
      after[id] = Posting{AnyDate(), AnyAmount(), isSale};
      log_ += "\n  " + std::string(isSale ? "sale " : "purchase ") + std::to_string(id) + " " + after[id].date + " " +
              std::to_string(after[id].amount);
      Save(id, after, true);
      return;
    }
    const LONG id = roll < 12 ? sale : purchase;
    Posting& p = after[id];
    const int kind = roll < 12 ? roll % 4 : (roll - 12) % 4;  // dated earlier or later, amount, deleted
    log_ += "\n  " + std::string(p.sale ? "sale " : "purchase ") + std::to_string(id) + ": ";
    if (kind == 3) {
      log_ += "deleted";
      after.erase(id);
      Delete(id, after);
      return;
    }
    if (kind == 2) {
      p.amount = AnyAmount();
      log_ += "amount " + std::to_string(p.amount);
    } else {
      // Dated earlier or later than it is, within the year: the other way
      // where there is no day that way.
      const std::string date = p.date;
      const bool earlier = kind == 0 ? date > "20080101" : date >= "20081228";
      do p.date = AnyDate();
      while (earlier != (p.date < date) || p.date == date);
      log_ += "dated " + p.date;
    }
    Save(id, after, false);
  }

  // The transaction of posting `id` of `after` as a screen holds it,
  // `fresh` a new one.
  std::unique_ptr<TransactionDetail> Detail(LONG id, const Postings& after, bool fresh) {
    const Posting& p = after.at(id);
    auto d = std::make_unique<TransactionDetail>();
    if (!fresh) {
      int row = -1;
      EXPECT_EQ(FindTransactionRow(static_cast<int>(id), &row), 1);
      EXPECT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
      SetText(d->transaction.date, p.date.c_str());
      d->transaction.month = std::stoi(p.date.substr(4, 2)) - 1;
      d->transaction.amount = d->lines[0].amount = static_cast<LONG>(p.amount);
      return d;
    }
    const std::string number = (p.sale ? "S" : "P") + std::to_string(id);
    TransactionRecord& t = fixture::StartTransaction(*d, id, std::stoi(p.date.substr(4, 2)) - 1, p.date.c_str(),
                                                     p.sale ? 1 : -1, static_cast<int>(p.amount), number.c_str(),
                                                     p.sale ? "Sale" : "Store");
    if (!p.sale) SetText(t.remarks, ("Item " + std::to_string(id)).c_str());
    d->lines[0].account = kEquipmentAccount;
    d->lines[0].amount = static_cast<LONG>(p.amount);
    d->lines[0].factor = p.sale ? -1 : 1;
    d->lines[0].itemSold = kItemNotNamedYet;
    return d;
  }

  // Saves posting `id` as `after` has it through the question both screens
  // ask, answered "No item" or, now and then, Cancel.
  void Save(LONG id, Postings after, bool fresh) {
    auto d = Detail(id, after, fresh);
    const file_tree::Tree files = file_tree::TreeOf(folder_);
    const size_t logged = automation::ModalLog().size();
    ItemSoldAsked asked;
    const bool cancel = Pick(4) == 0;
    AnswerItemSold(cancel ? "" : "No item (", &asked);
    const bool named = NameItemsSold(*d, 101);
    const bool shown = !asked.question.empty();
    if (!shown) automation::ClearDialogRules();
    asked_ += shown ? 1 : 0;
    if (!named) {
      EXPECT_TRUE(shown && cancel) << "the question failed";
      ++cancelled_;
      log_ += " (cancelled)";
      EXPECT_TRUE(file_tree::TreeOf(folder_) == files) << "Cancel changed the year's files";
      return;
    }
    int row = -1;
    if (!fresh) {
      EXPECT_EQ(FindTransactionRow(static_cast<int>(id), &row), 1);
    }
    ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    Judge(after, logged, after.at(id).sale && shown ? id : 0);
  }

  void Delete(LONG id, Postings after) {
    const size_t logged = automation::ModalLog().size();
    ASSERT_EQ(DeleteTransaction(static_cast<int>(id), 0), 1);
    Judge(after, logged, 0);
  }

  // The books now hold `after`; the boxes shown since `logged`; the sale
  // whose save asked about it (0: none).
  void Judge(const Postings& after, size_t logged, LONG askedSale) {
    std::vector<std::string> shown;
    for (size_t i = logged; i < automation::ModalLog().size(); ++i)
      if (automation::ModalLog()[i].kind != "dialog") shown.push_back(automation::ModalLog()[i].text);
    const auto named = [&shown](LONG id) {
      const std::string described = DescribeSale({id, 0});
      EXPECT_FALSE(described.empty()) << "sale " << id;
      return std::any_of(shown.begin(), shown.end(),
                         [&described](const std::string& text) { return text.find(described) != std::string::npos; });
    };
    const auto namedForBalance = [&shown](LONG id) {
      const std::string described = DescribeSale({id, 0});
      return std::any_of(shown.begin(), shown.end(), [&described](const std::string& text) {
        return text.find(described) != std::string::npos &&
               (text.find("399 stands below zero by them") != std::string::npos ||
                text.find("399 stood below zero by them already") != std::string::npos);
      });
    };
    const auto asked = [&](LONG id) { return id == askedSale || named(id); };
    for (const auto& [id, p] : after) {
      if (!p.sale) continue;
      const bool lowered = LoweredBy(postings_, after, id);
      lowered_ += lowered ? 1 : 0;
      named_ += named(id) ? 1 : 0;
      if (lowered) {
        EXPECT_TRUE(asked(id)) << "sale " << id << " taken below zero unasked: " << testing::PrintToString(shown);
      }
      if (namedForBalance(id)) {
        EXPECT_TRUE(lowered) << "sale " << id << " named for 399 it was not taken below by";
      }
    }
    for (const std::string& day : Days(postings_, after)) {
      if (Balance(after, day) >= std::min(0LL, Balance(postings_, day))) continue;
      const bool any = std::any_of(after.begin(), after.end(), [&](const auto& e) {
        return e.second.sale && e.second.date <= day && asked(e.first);
      });
      EXPECT_TRUE(any) << "399 at " << Balance(after, day) << " on " << day << " where it stood at "
                       << Balance(postings_, day) << ", no sale asked: " << testing::PrintToString(shown);
    }
    postings_ = after;
    for (int m = 1; m <= 12; ++m) {
      const std::string end = Date(m, m == 2 ? 29 : m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31);
      long long books = 0;
      ASSERT_EQ(EquipmentBalanceThrough(end.c_str(), &books), 1);
      ASSERT_EQ(books, Balance(postings_, end)) << "399 at " << end << ": the model is not the books";
    }
  }

  std::mt19937 rng_;
  std::string folder_;
  Postings postings_;
  std::string log_;
};

TEST_F(NoItemPropertyTest, NoChangeTakes399BelowZeroOnADayItWasNotUnasked) {
  for (unsigned seed = 1; seed <= 150 && !HasFailure(); ++seed) Run(seed, 20);
  // The runs asked, named, cancelled and took 399 lower by sales.
  EXPECT_GT(asked_, 0);
  EXPECT_GT(named_, 0);
  EXPECT_GT(cancelled_, 0);
  EXPECT_GT(lowered_, 0);
}

}  // namespace
