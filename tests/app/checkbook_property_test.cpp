// The checkbook across year-ends, tried at random: one to three years rolled
// over from the fixture's 2008, each opened again at random points, checks
// on two accounts taken as proposed, typed, torn from further on and
// voided, the treasurer going on with the old book or starting again at 1
// at each year-end. Against a plain model of the books: every proposal is
// the next number after the year's last check that its book has not used;
// a number typed is asked about exactly when its book used it, naming the
// other year when only that year did, and never when only an old book did;
// and no number is on two checks of one book.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "platform/testing/Automation.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransRules.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

// Checking (the fixture's 2008 holds its checks 1001 and 1002) and petty
// cash (no check yet).
constexpr LONG kAccounts[] = {101, 1};

struct ModelCheck {
  int year;
  LONG account;
  long number;
  std::string date;
};

// The books as the treasurer keeps them: which book each year's checks of
// an account are written in, and every check written.
struct Model {
  std::map<std::pair<int, LONG>, int> bookOf;
  std::vector<ModelCheck> checks;
  int books = 0;

  std::vector<const ModelCheck*> InBook(int year, LONG account) const {
    const int book = bookOf.at({year, account});
    std::vector<const ModelCheck*> in;
    for (const ModelCheck& c : checks)
      if (c.account == account && bookOf.at({c.year, account}) == book) in.push_back(&c);
    return in;
  }
  // The years of the book that used `number`.
  std::set<int> YearsUsing(int year, LONG account, long number) const {
    std::set<int> years;
    for (const ModelCheck* c : InBook(year, account))
      if (c->number == number) years.insert(c->year);
    return years;
  }
  // The next check of `account` in `year`: after the year's last check in
  // date order (or the last of the nearest earlier year of its book), the
  // first number its book has not used.
  long Next(int year, LONG account) const {
    const std::vector<const ModelCheck*> book = InBook(year, account);
    long from = 0;
    for (int y = year; y >= 2008 && from == 0; --y) {
      if (y != year && bookOf.at({y, account}) != bookOf.at({year, account})) break;
      const ModelCheck* last = nullptr;
      for (const ModelCheck* c : book)
        if (c->year == y && (!last || c->date > last->date || (c->date == last->date && c->number > last->number)))
          last = c;
      if (last) from = last->number;
    }
    std::set<long> used;
    for (const ModelCheck* c : book) used.insert(c->number);
    long next = from + 1;
    while (used.count(next)) ++next;
    return next;
  }
  // The least number a treasurer going on with the book would type in
  // `year`: above the lowest of each earlier year of the book, as a book
  // that runs on goes up.
  long Floor(int year, LONG account) const {
    long floor = 1;
    for (const ModelCheck* c : InBook(year, account))
      if (c->year < year) {
        long lowest = c->number;
        for (const ModelCheck* o : InBook(year, account))
          if (o->year == c->year) lowest = std::min(lowest, o->number);
        floor = std::max(floor, lowest + 1);
      }
    return floor;
  }
};

class CheckbookPropertyTest : public ScreenTest {
 protected:
  // One run of `steps` steps from `seed`.
  void Run(unsigned seed, int steps) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto fy = std::make_unique<fixture::FiscalYear>();
    MakeYearCurrent(*fy);
    Model model;
    model.bookOf[{2008, 101}] = model.books++;
    model.bookOf[{2008, 1}] = model.books++;
    model.checks.push_back({2008, 101, 1001, "20080305"});
    model.checks.push_back({2008, 101, 1002, "20080412"});
    int loaded = 2008, latest = 2008;
    const int years = 1 + pick(3);
    std::set<std::string> datesUsed = {"20080305", "20080412"};

    // A check of `account` in the loaded year numbered `number` (typed or
    // taken as proposed), voided or not: the questions it raises are
    // answered Yes, as a treasurer going on with the book does.
    const auto write = [&](LONG account, long number, bool voided) {
      std::string date;
      do {
        char d[9];
        std::snprintf(d, sizeof d, "%d%02d%02d", loaded, 1 + pick(12), 1 + pick(28));
        date = d;
      } while (!datesUsed.insert(date).second);
      const std::set<int> using_ = model.YearsUsing(loaded, account, number);
      auto w = std::make_unique<TransactionDetail>();
      auto none = std::make_unique<TransactionDetail>();
      const std::string typed = std::to_string(number);
      TransactionRecord& t = fixture::StartTransaction(*w, NextTransId, (date[4] - '0') * 10 + date[5] - '1',
                                                       date.c_str(), -1, voided ? 0 : 1000, typed.c_str(),
                                                       voided ? "VOID" : "Outfitters");
      t.account = account;
      w->lines[0].account = 620;
      w->lines[0].amount = t.amount;
      w->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
      std::vector<std::string>& shown = AnswerEveryBox();
      PostingProblem problem;
      const bool passed = CheckBeforePosting(*w, *none, account, true, "Remarks", &problem);
      const std::vector<std::string> asked = shown;
      automation::ClearResponder();
      ASSERT_TRUE(passed) << problem.message.GetString();
      const std::string what = "check " + typed + " of " + std::to_string(account) + " in " + std::to_string(loaded);
      if (using_.empty()) {
        EXPECT_TRUE(asked.empty()) << what << " is used in no year of its book, but was asked: " << asked.front();
      } else {
        ASSERT_EQ(asked.size(), 1u) << what << " is used in its book, and was not asked about";
        const bool own = using_.count(loaded) != 0;
        bool named = own && asked[0].find("already used.") != std::string::npos;
        for (int y : using_)
          named = named || (!own && asked[0].find("already used in FY" + std::to_string(y)) != std::string::npos);
        EXPECT_TRUE(named) << what << ": " << asked[0];
      }
      NextTransId++;
      // A year opened again tells that the year after's openings miss the
      // change.
      AnswerEveryBox();
      const int added = AddTransaction(&t, w->lines, w->splits, w->shares);
      automation::ClearResponder();
      ASSERT_EQ(added, 1) << what;
      model.checks.push_back({loaded, account, std::atol(t.number), date});
    };

    for (int step = 0; step < steps && !HasFailure(); ++step) {
      const int roll = pick(20);
      if (roll == 0 && latest < 2007 + years) {
        // The year-end: the latest year rolled over, each account going on
        // with its book or starting again at 1.
        if (loaded != latest) {
          AnswerEveryBox();
          ASSERT_EQ(SwitchFiscalYear(FindYearNode(std::to_string(latest).c_str(), 0, &YearList)), 1);
          automation::ClearResponder();
        }
        AnswerEveryBox();
        const int next = latest + 1;
        ASSERT_EQ(DoRollover((fy->home() + "/fy" + std::to_string(next)).c_str(), "Jan", next, next, 1, 0, 2), 1);
        automation::ClearResponder();
        loaded = latest = next;
        std::vector<LONG> again;
        for (LONG account : kAccounts) {
          // Starting again needs an old book that holds a check.
          const bool anew = pick(2) == 0 && !model.InBook(next - 1, account).empty();
          model.bookOf[{next, account}] = anew ? model.books++ : model.bookOf.at({next - 1, account});
          if (anew) again.push_back(account);
        }
        // A treasurer who starts again writes check 1 first, over the
        // number proposed.
        for (LONG account : again) write(account, 1, false);
        continue;
      }
      if (roll == 1 && latest > 2008) {
        int year;
        do year = 2008 + pick(latest - 2007);
        while (year == loaded);
        AnswerEveryBox();
        ASSERT_EQ(SwitchFiscalYear(FindYearNode(std::to_string(year).c_str(), 0, &YearList)), 1);
        automation::ClearResponder();
        loaded = year;
        continue;
      }
      const LONG account = kAccounts[pick(2)];
      // An account's first check of a year written after a later year of
      // its book wrote checks lies above them all, where a year that
      // starts again would lie: the numbers cannot tell the two apart. Its
      // treasurer enters the old year's checks before the new year's.
      const std::vector<const ModelCheck*> book = model.InBook(loaded, account);
      const auto of = [&](bool later) {
        return std::any_of(book.begin(), book.end(),
                           [&](const ModelCheck* c) { return later ? c->year > loaded : c->year == loaded; });
      };
      if (!of(false) && of(true)) continue;
      char proposed[9] = "";
      AnswerEveryBox();
      ASSERT_TRUE(NextCheckNumber(account, 0, proposed));
      automation::ClearResponder();
      const long expected = model.Next(loaded, account);
      ASSERT_EQ(std::atol(proposed), expected)
          << "the proposal for " << account << " in " << loaded << " (" << proposed << "), the books:" << [&] {
               std::string books;
               for (const ModelCheck& c : model.checks)
                 if (c.account == account)
                   books += " " + std::to_string(c.number) + "@" + c.date + "/book" +
                            std::to_string(model.bookOf.at({c.year, account}));
               return books;
             }();
      const long floor = model.Floor(loaded, account);
      switch (pick(4)) {
        case 0:  // as proposed
          write(account, expected, false);
          break;
        case 1:  // typed, the number on the check not the one proposed
          write(account, std::max(floor, expected - 5 + pick(9)), false);
          break;
        case 2:  // torn from further on in the book
          write(account, expected + 2 + pick(6), false);
          break;
        default:  // spoilt, and kept as void
          write(account, expected, true);
          break;
      }
    }

    // No number is on two checks of one book.
    std::map<std::pair<int, long>, const ModelCheck*> seen;
    for (const ModelCheck& c : model.checks) {
      const auto [it, fresh] = seen.emplace(std::pair{model.bookOf.at({c.year, c.account}), c.number}, &c);
      EXPECT_TRUE(fresh) << "check " << c.number << " of " << c.account << " in " << c.year << " and in "
                         << it->second->year;
    }
    AnswerEveryBox();
    CloseDataFiles();
    automation::ClearResponder();
    FreeYearList();
  }
};

TEST_F(CheckbookPropertyTest, ARunningCheckbookNeverRepeatsANumberAndOneStartedAgainIsItsOwn) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    Run(seed, 60);
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
}

}  // namespace
