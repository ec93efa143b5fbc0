// The checkbook across year-ends, tried at random: one to four years rolled
// over from the fixture's 2008, each opened again at random points, checks
// on two accounts taken as proposed, typed (numbers other years used,
// answered Yes and No; numbers below every check; numbers torn from further
// on), voided, deleted, renumbered and moved between the accounts (each
// now and then the check a year's decision was made from, while it is the
// year's only check of its account and beside others). At each year's first
// check of an account the treasurer goes on with the book or starts again,
// saying so only by the number typed and the answer given. Checks are
// added and saved again as the screens do, and a check just added is now
// and then corrected at once. Now and then one of the other years cannot
// be read (its transaction file set aside), and later can again.
// Against a plain model of the books: the
// first proposal is the next number after the year's last check that its
// book has not used, and the screens' proposal after a check added is the
// next number after that check, as it stands (renumbered since, after its
// new number; deleted or moved away, as the first); a number typed is
// asked about exactly when its book used it, naming the year; the book a
// year's first check chose is the one the program keeps, whatever is
// entered beside it, as long as that check stands: deleted, renumbered or
// moved (while other checks exist or not), the year chooses again from its
// other checks of the account, none of them a first check (a stray below
// the books before and a number kept on No decide nothing: a year that
// went on goes on, and one that started again keeps its own book while
// one of them could have started it as its first); with none left its
// next first check chooses; and no number is on two checks of one book but one
// typed and kept on No, or two saved while the book was two.
//
// A year that cannot be read is as the model has it: the book's years
// are read up to it and no further, nothing is proposed where the proposal
// would follow its last check, and numbers are asked about only against
// the years read. A year's first check saved while the books before it
// cannot be read chooses all the same, as it would have with them: the
// model waits for them and then reads the choice from that first check,
// whatever was entered beside it meanwhile, and the program keeps the
// choice at the year's next check saved once they can be read. Its check
// deleted, renumbered or moved while they cannot be read is refused where
// the year's choice would have to be made again from its other checks (it
// did not go on), told.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransRules.h"
#include "store/AcctClass.h"
#include "store/CheckbookRun.h"
#include "store/Fixture.h"
#include "store/PreviousYearChecks.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/YearFiles.h"

namespace {

// Checking (the fixture's 2008 holds its checks 1001 and 1002) and petty
// cash (no check yet).
constexpr LONG kAccounts[] = {101, 1};

struct ModelCheck {
  LONG id;  // within its year
  int year;
  LONG account;
  long number;
  std::string date;
  bool keptOnNo = false;  // typed, asked about, and kept on No
  long saved = 0;         // when it was last saved, in the order of the saves
  // The year that could not be read where the years its save was checked
  // against ended (0: none): it was not checked against that year nor any
  // beyond it.
  int blind = 0;
};

// The books as the treasurer keeps them: whether each year's checkbook of
// an account goes on from the year before (decided at its first check),
// and every check written.
struct Model {
  // kWait: the first check was saved while the books before could not be
  // read; it chooses once they can be.
  enum Run { kOpen, kOn, kAgain, kWait };
  std::map<std::pair<int, LONG>, Run> runs;
  // The check each decision was made from, or waits on.
  std::map<std::pair<int, LONG>, LONG> deciders;
  std::vector<ModelCheck> checks;
  int latest = 2008;
  int loaded = 2008;
  // The year whose books cannot be read now (0: none).
  int unread = 0;
  // Saves so far, and each year that started again and no longer does
  // (its decision taken back, or the choice of a waiting first check read
  // anew): two checks saved before then, one each side of it, were of two
  // books when they were saved.
  long saves = 0;
  struct Join {
    int year;
    LONG account;
    long after;  // saves before it
  };
  std::vector<Join> joins;
  // The last choice each waiting first check was read to make.
  std::map<std::pair<int, LONG>, Run> lastRead;

  // The decision as kept.
  Run RunOf(int year, LONG account) const {
    const auto it = runs.find({year, account});
    return it == runs.end() ? kOpen : it->second;
  }
  // Whether check `id` made the decision of `year` for `account`, or is
  // the first check it waits on: deleted, or saved with another number or
  // account, it takes the decision back.
  bool Reopens(int year, LONG account, LONG id) const {
    const auto it = deciders.find({year, account});
    return id >= 0 && it != deciders.end() && it->second == id;
  }
  const ModelCheck* Find(int year, LONG id) const {
    for (const ModelCheck& c : checks)
      if (c.year == year && c.id == id) return &c;
    return nullptr;
  }
  // The check of `account` in `year` with the lowest number, but `except`.
  const ModelCheck* Lowest(int year, LONG account, LONG except) const {
    const ModelCheck* lowest = nullptr;
    for (const ModelCheck* c : Of(year, account, except))
      if (!lowest || c->number < lowest->number) lowest = c;
    return lowest;
  }
  // The decision a year's first check numbered `number` makes after books
  // that used `before`: it starts again at 1, at or below every number of
  // the books before, or at one of their numbers (kept on No); else it
  // goes on.
  static Run FirstRun(const std::set<long>& before, long number) {
    if (before.empty()) return kOn;
    return number == 1 || number <= *before.begin() || before.count(number) ? kAgain : kOn;
  }
  // What the checks `numbers` left beside the decision `was` decide, none
  // of them a first check: in a year that ran on each was entered running
  // on (a stray below the books before, or one of their numbers kept on
  // No), and it runs on; one that started again is a book of its own,
  // which stands while one of them could have started it as its first,
  // and else goes on: every number those books used is asked about.
  static Run LeftRun(Run was, const std::set<long>& numbers, const std::set<long>& before) {
    if (was == kOn) return kOn;
    for (long n : numbers)
      if (FirstRun(before, n) == kAgain) return kAgain;
    return kOn;
  }
  std::set<long> Numbers(int year, LONG account, LONG except) const {
    std::set<long> numbers;
    for (const ModelCheck* c : Of(year, account, except)) numbers.insert(c->number);
    return numbers;
  }
  // The numbers of the books the year's first check goes on from, the
  // loaded year's check `except` left out; none while one of their years
  // cannot be read now.
  std::optional<std::set<long>> Before(int year, LONG account, LONG except = -1) const {
    std::set<long> used;
    for (int y = year; y > 2008; --y) {
      if (y != year && Seen(y, account, except) == kAgain) break;
      if (y - 1 == unread) return std::nullopt;
      const std::set<long> numbers = Numbers(y - 1, account, y - 1 == loaded ? except : -1);
      used.insert(numbers.begin(), numbers.end());
    }
    return used;
  }
  // How `year` runs on from the year before as the books stand, with the
  // loaded year's check `except` saved anew (its decision made again from
  // the year's other checks when it rests on it): kWait while a choice
  // that needs a year that cannot be read is not known.
  Run Seen(int year, LONG account, LONG except = -1) const {
    Run run = RunOf(year, account);
    if (run == kWait) {
      const auto it = deciders.find({year, account});
      const ModelCheck* first = it == deciders.end() ? nullptr : Find(year, it->second);
      const auto before = Before(year, account, except);
      run = first && before ? FirstRun(*before, first->number) : kWait;
    }
    if (year == loaded && Reopens(year, account, except)) {
      const std::set<long> others = Numbers(year, account, except);
      if (others.empty()) return kOpen;
      if (run == kOn) return kOn;
      const auto before = Before(year, account, except);
      return before ? LeftRun(run, others, *before) : kWait;
    }
    return run;
  }
  // Whether check `id` taking back the decision of `year` for `account`
  // is refused: the decision would be made again from the other checks,
  // and needs the books before, which cannot be read.
  bool Refused(int year, LONG account, LONG id) const {
    return Reopens(year, account, id) && Lowest(year, account, id) != nullptr && Seen(year, account) != kOn &&
           !Before(year, account);
  }
  // Check `id`, which made the decision `was` (as it stood before the
  // change) of `year` for `account` or is the first check it waits on,
  // deleted or saved with another number or account: the decision is made
  // again from the other checks, kept as made from the lowest of them, or
  // waits for the next first check.
  void TakeBack(int year, LONG account, LONG id, Run was) {
    if (!Reopens(year, account, id)) return;
    runs.erase({year, account});
    deciders.erase({year, account});
    lastRead.erase({year, account});
    if (const ModelCheck* lowest = Lowest(year, account, id)) {
      runs[{year, account}] = was == kOn ? kOn : LeftRun(was, Numbers(year, account, id), *Before(year, account));
      deciders[{year, account}] = lowest->id;
    }
    if (was == kAgain && RunOf(year, account) != kAgain) joins.push_back({year, account, saves});
  }
  // A check of `account` saved in the loaded year: a choice waiting on
  // the year's first check is kept as it reads, once the books before can
  // be read.
  void Keep(LONG account) {
    if (RunOf(loaded, account) != kWait) return;
    const Run run = Seen(loaded, account);
    if (run != kWait) runs[{loaded, account}] = run;
  }
  // A waiting first check's choice read anew: a book begun again that now
  // goes on joins the one before.
  void ReadWaiting() {
    for (const auto& [key, run] : runs) {
      if (run != kWait) continue;
      const Run now = Seen(key.first, key.second);
      if (now == kWait) continue;
      const auto last = lastRead.find(key);
      if (last != lastRead.end() && last->second == kAgain && now != kAgain)
        joins.push_back({key.first, key.second, saves});
      lastRead[key] = now;
    }
  }
  // The other years of the book `year` writes in, the earlier nearest
  // first, then the later, as far as they can be read (`blind`: the
  // year where they end, else 0); a year not decided yet, or whose choice
  // is not known, goes on.
  std::vector<int> OtherYears(int year, LONG account, LONG except = -1, int* blind = nullptr) const {
    std::vector<int> years;
    int stop = 0;
    for (int y = year; y > 2008 && Seen(y, account, except) != kAgain; --y) {
      if (y - 1 == unread) {
        stop = unread;
        break;
      }
      years.push_back(y - 1);
    }
    for (int y = year + 1; y <= latest; ++y) {
      if (y == unread) {
        stop = unread;
        break;
      }
      if (Seen(y, account, except) == kAgain) break;
      years.push_back(y);
    }
    if (blind) *blind = stop;
    return years;
  }
  std::vector<const ModelCheck*> Of(int year, LONG account, LONG except = -1) const {
    std::vector<const ModelCheck*> of;
    for (const ModelCheck& c : checks)
      if (c.year == year && c.account == account && c.id != except) of.push_back(&c);
    return of;
  }
  const ModelCheck* Last(int year, LONG account) const {
    const ModelCheck* last = nullptr;
    for (const ModelCheck* c : Of(year, account))
      if (!last || c->date > last->date) last = c;
    return last;
  }
  std::set<long> Used(int year, LONG account, bool withOwn, LONG except = -1) const {
    std::set<long> used;
    std::vector<int> years = OtherYears(year, account, except);
    if (withOwn) years.push_back(year);
    for (int y : years)
      for (const ModelCheck* c : Of(y, account)) used.insert(c->number);
    return used;
  }
  // The next check of `account` in `year`: after the year's last check in
  // date order (or the last of the nearest earlier year of its book), the
  // first number its book has not used; 0 (none) where it would follow the
  // last of a year that cannot be read.
  long Next(int year, LONG account) const {
    long from = 0;
    if (const ModelCheck* last = Last(year, account)) from = last->number;
    else
      for (int y = year; y > 2008 && Seen(y, account) != kAgain && from == 0; --y) {
        if (y - 1 == unread) return 0;
        if (const ModelCheck* last = Last(y - 1, account)) from = last->number;
      }
    const std::set<long> used = Used(year, account, true);
    long next = from + 1;
    while (used.count(next)) ++next;
    return next;
  }
  // The question a number typed in `year` asks: none (""), the year's own
  // ("own"), or the year of the book that used it, as the program looks
  // (`blind`: the year that could not be read where the years looked at
  // end).
  std::string Asked(int year, LONG account, long number, LONG except, int* blind = nullptr) const {
    // The years looked at, for the number a Yes finds too.
    const std::vector<int> years = OtherYears(year, account, except, blind);
    for (const ModelCheck* c : Of(year, account, except))
      if (c->number == number) return "own";
    // A first check of 1 starts again: the years before do not count.
    const bool firstAtOne = number == 1 && Seen(year, account, except) == kOpen && Of(year, account, except).empty();
    for (int y : years)
      for (const ModelCheck* c : Of(y, account))
        if (c->number == number && (y > year || !firstAtOne)) return std::to_string(y);
    return "";
  }
  // The next number above `number` the book has not used (a Yes), for
  // check `except`.
  long Free(int year, LONG account, long number, LONG except = -1) const {
    const std::set<long> used = Used(year, account, true, except);
    long next = number + 1;
    while (used.count(next)) ++next;
    return next;
  }
  // Whether check `a` was saved without being checked against the year of
  // check `b`: a year that could not be read, or one beyond it.
  static bool Unchecked(const ModelCheck& a, const ModelCheck& b) {
    return a.blind != 0 && (a.blind < a.year ? b.year <= a.blind : b.year >= a.blind);
  }
  // Whether two live checks of one book share a number, neither kept on
  // No: the books are the runs of years going on from each other. Two
  // saved while a year between them started again were of two books then;
  // one saved without looking at the other's year was not checked against
  // it.
  std::string Repeated() const {
    for (LONG account : kAccounts) {
      std::vector<std::pair<int, const ModelCheck*>> booked;
      int book = 0;
      for (int y = 2008; y <= latest; ++y) {
        if (y > 2008 && Seen(y, account) == kAgain) ++book;
        for (const ModelCheck* c : Of(y, account)) booked.emplace_back(book, c);
      }
      for (size_t i = 0; i < booked.size(); ++i)
        for (size_t j = i + 1; j < booked.size(); ++j) {
          const ModelCheck &a = *booked[i].second, &b = *booked[j].second;
          if (booked[i].first != booked[j].first || a.number != b.number || a.keptOnNo || b.keptOnNo) continue;
          if (Unchecked(a, b) || Unchecked(b, a)) continue;
          const bool apart = std::any_of(joins.begin(), joins.end(), [&](const Join& join) {
            return join.account == account && a.year < join.year && join.year <= b.year &&
                   std::max(a.saved, b.saved) <= join.after;
          });
          if (!apart)
            return "check " + std::to_string(b.number) + " of " + std::to_string(account) + " in " +
                   std::to_string(b.year) + " and in " + std::to_string(a.year);
        }
    }
    return "";
  }
};

class CheckbookPropertyTest : public ScreenTest {
 protected:
  // One run of `steps` steps from `seed`.
  void Run(unsigned seed, int steps) {
    rng_.seed(seed);
    fy_ = std::make_unique<fixture::FiscalYear>();
    fixture::FiscalYear* fy = fy_.get();
    MakeYearCurrent(*fy);
    model_ = Model{};
    aside_.clear();
    // The fixture's checks of 2008 were posted through the store: its
    // first decided that 2008 goes on (from no book at all).
    model_.runs[{2008, 101}] = Model::kOn;
    model_.deciders[{2008, 101}] = LoadedCheckbookRunDecidedBy(101);
    dates_.clear();
    for (int r = 0; r < TransTable.rowCount; ++r) {
      const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
      if (k.status == kStatusDeleted || !IsDigitNumber(k.number)) continue;
      TransactionRecord t;
      ASSERT_EQ(ReadTransactionById(k.id, &t), 1);
      dates_.insert(t.date);
      if (std::count(std::begin(kAccounts), std::end(kAccounts), k.account))
        model_.checks.push_back({k.id, 2008, k.account, std::atol(k.number), t.date});
    }
    loaded_ = 2008;
    ResetXferDefaults();
    remembered_ = 0;
    setter_ = -1;
    const int years = 1 + Pick(4);
    log_.clear();

    for (int step = 0; step < steps && !HasFailure(); ++step) {
      model_.ReadWaiting();
      const int roll = Pick(26);
      if (roll == 0 && model_.latest < 2007 + years) {
        // The year-end: the latest year rolled over.
        LetGo();
        if (loaded_ != model_.latest) Open(model_.latest);
        AnswerEveryBox();
        const int next = model_.latest + 1;
        ASSERT_EQ(DoRollover((fy->home() + "/fy" + std::to_string(next)).c_str(), "Jan", next, next, 1, 0, 2), 1);
        automation::ClearResponder();
        loaded_ = model_.latest = model_.loaded = next;
        setter_ = -1;
        Note("rolled over into " + std::to_string(next));
        if (Pick(2) == 0) HoldAnother();
        continue;
      }
      if (roll == 1 && model_.latest > 2008) {
        int year;
        do year = 2008 + Pick(model_.latest - 2007);
        while (year == loaded_);
        LetGo();
        Open(year);
        if (Pick(2) == 0) HoldAnother();
        continue;
      }
      if (roll == 6) {
        if (!aside_.empty()) LetGo();
        else HoldAnother();
        continue;
      }
      const LONG account = kAccounts[Pick(2)];
      const std::vector<const ModelCheck*> own = model_.Of(loaded_, account);
      // Now and then the check the year's decision was made from, while
      // other checks exist or not.
      const auto some = [&](bool decider) {
        const ModelCheck* deciding = Decider(account);
        return decider && deciding ? deciding : own[static_cast<size_t>(Pick(static_cast<int>(own.size())))];
      };
      if (roll <= 3 && !own.empty()) {
        const ModelCheck* gone = some(roll == 2);
        Note("check " + std::to_string(gone->number) + " of " + std::to_string(account) + " deleted");
        const bool refused = model_.Refused(loaded_, account, gone->id);
        const std::vector<std::string> told = AnswersTold([&] {
          EXPECT_EQ(DeleteTransaction(static_cast<int>(gone->id), 0), refused ? 0 : 1) << Books(account);
        });
        if (refused) {
          Note("refused");
          ExpectRefusal(told, gone->number, "deleted", account);
          ExpectProposal(account, "after the refused deletion");
          continue;
        }
        const LONG id = gone->id;
        const int year = loaded_;
        const Model::Run was = model_.Seen(year, account);
        std::erase_if(model_.checks, [id, year](const ModelCheck& c) { return c.year == year && c.id == id; });
        if (model_.Reopens(year, account, id)) Note("the decision of " + std::to_string(account) + " taken back");
        model_.TakeBack(year, account, id, was);
        ExpectProposal(account, "after the deletion");
        continue;
      }
      const LONG other = account == 101 ? 1 : 101;
      if (roll == 4 && !own.empty()) {
        Move(*some(Pick(2) == 0), other);
        continue;
      }
      if (roll == 5 && !own.empty()) {
        Renumber(*some(Pick(2) == 0));
        continue;
      }
      char proposed[9] = "";
      AnswerEveryBox();
      ASSERT_TRUE(NextCheckNumber(account, 0, proposed));
      automation::ClearResponder();
      const long expected = model_.Next(loaded_, account);
      ASSERT_EQ(std::atol(proposed), expected) << "the proposal for " << account << " in " << loaded_ << Books(account);
      ExpectProposal(account, "the screens' proposal");
      if (HasFailure()) return;
      if (model_.RunOf(loaded_, account) == Model::kOpen) {
        FirstCheck(account, expected);
        continue;
      }
      const std::set<long> before = model_.Used(loaded_, account, false);
      const std::vector<long> others(before.begin(), before.end());
      std::optional<ModelCheck> written;
      switch (Pick(6)) {
        case 0:  // as proposed
          written = Write(account, expected, Pick(2) == 0);
          break;
        case 1:  // typed, the number on the check not the one proposed
          written = Write(account, std::max(1L, expected - 5 + Pick(9)), Pick(2) == 0);
          break;
        case 2:  // torn from further on in the book
          written = Write(account, expected + 2 + Pick(6), Pick(2) == 0);
          break;
        case 3:  // a number another year of the book used
          if (!others.empty())
            written = Write(account, others[static_cast<size_t>(Pick(static_cast<int>(others.size())))], Pick(2) == 0);
          break;
        case 4:  // below every check
          if (!others.empty() && *before.begin() > 1)
            written = Write(account, 1 + Pick(static_cast<int>(*before.begin() - 1)), Pick(2) == 0);
          break;
        default:  // spoilt, and kept as void
          written = Write(account, expected, true, true);
          break;
      }
      if (!written || HasFailure()) continue;
      ExpectProposal(account, "after the check added");
      // Now and then corrected at once: the screens' next proposal follows
      // the number it is saved as.
      if (Pick(3) == 0) Renumber(*written);
    }

    // The book each year's first check chose is the program's (a choice
    // still waiting on its first check, that check), and no number is on
    // two checks of one book but one kept on No.
    LetGo();
    model_.ReadWaiting();
    for (LONG account : kAccounts)
      for (int y = 2009; y <= model_.latest; ++y) {
        const Model::Run run = model_.RunOf(y, account);
        EXPECT_EQ(StoredRun(y, account), run == Model::kOn      ? CheckbookRun::kRunsOn
                                         : run == Model::kAgain ? CheckbookRun::kStartsAgain
                                                                : CheckbookRun::kNotDecided)
            << y << " of " << account << Books(account);
        const auto decider = model_.deciders.find({y, account});
        const ModelCheck* first = run == Model::kWait && decider != model_.deciders.end()
                                      ? model_.Find(y, decider->second)
                                      : nullptr;
        EXPECT_EQ(WaitedOn(y, account), first ? first->number : -1) << y << " of " << account << Books(account);
      }
    EXPECT_EQ(model_.Repeated(), "") << Books(101) << Books(1);
    AnswerEveryBox();
    CloseDataFiles();
    automation::ClearResponder();
    FreeYearList();
    ForgetPreviousYearChecks();
    fy_.reset();
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  void Note(const std::string& what) { log_ += "\n  " + std::to_string(loaded_) + ": " + what; }
  std::string Books(LONG account) const {
    std::string books;
    for (const ModelCheck& c : model_.checks)
      if (c.account == account)
        books += " " + std::to_string(c.number) + "@" + c.date + (c.keptOnNo ? "(No)" : "") +
                 (c.blind ? "(not against " + std::to_string(c.blind) + ")" : "");
    for (int y = 2008; y <= model_.latest; ++y)
      books += " " + std::to_string(y) + ":" + "-oaw"[model_.RunOf(y, account)];
    if (model_.unread) books += " unread:" + std::to_string(model_.unread);
    return ", the books:" + books + log_;
  }

  // The folder of the year `year`.
  std::string FolderOf(int year) const {
    return year == 2008 ? fy_->folder() : fy_->home() + "/fy" + std::to_string(year);
  }

  // One of the other listed years cannot be read: its transaction file is
  // set aside (a drive pulled, a copy under way), and what was read of the
  // other years is read again, as at an open. (A year another program
  // holds is the same to the rule, but each ask waits a moment for it.)
  void HoldAnother() {
    if (model_.latest == 2008 || !aside_.empty()) return;
    int year;
    do year = 2008 + Pick(model_.latest - 2007);
    while (year == loaded_);
    const std::string yy = std::to_string(year).substr(2);
    aside_ = FolderOf(year) + "/" + YearFileName(*YearFileOfPath(TransPath), yy.c_str());
    ASSERT_EQ(std::rename(aside_.c_str(), (aside_ + ".aside").c_str()), 0) << aside_;
    model_.unread = year;
    ForgetPreviousYearChecks();
    Note("the checks of " + std::to_string(year) + " cannot be read");
  }

  // The year's transaction file back: it is read at the next ask.
  void LetGo() {
    if (aside_.empty()) return;
    ASSERT_EQ(std::rename((aside_ + ".aside").c_str(), aside_.c_str()), 0) << aside_;
    aside_.clear();
    Note("the checks of " + std::to_string(model_.unread) + " can be read again");
    model_.unread = 0;
  }

  // The texts of the boxes `op` shows, each answered as AnswerEveryBox
  // answers it.
  std::vector<std::string> AnswersTold(const std::function<void()>& op) {
    const std::vector<std::string>& texts = AnswerEveryBox();
    op();
    std::vector<std::string> told = texts;
    automation::ClearResponder();
    return told;
  }

  // A change of check `number` of `account` refused while the books before
  // cannot be read, in words naming the check, the year and the change.
  void ExpectRefusal(const std::vector<std::string>& told, long number, const char* change, LONG account) {
    const std::string check = "check " + std::to_string(number);
    const std::string unread = "the checks of FY" + std::to_string(model_.unread) + " cannot be read now";
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const std::string& t) {
      return t.find("rests on " + check + ", and " + unread) != std::string::npos &&
             t.find(check + " is not " + change) != std::string::npos;
    })) << testing::PrintToString(told) << Books(account);
  }

  void Open(int year) {
    AnswerEveryBox();
    ASSERT_EQ(SwitchFiscalYear(FindYearNode(std::to_string(year).c_str(), 0, &YearList)), 1);
    automation::ClearResponder();
    loaded_ = model_.loaded = year;
    // Another year's books: no check of theirs set the proposal.
    setter_ = -1;
    Note("opened");
  }

  // The check the loaded year's decision for `account` was made from.
  const ModelCheck* Decider(LONG account) const {
    const auto it = model_.deciders.find({loaded_, account});
    if (it == model_.deciders.end()) return nullptr;
    for (const ModelCheck* c : model_.Of(loaded_, account))
      if (c->id == it->second) return c;
    return nullptr;
  }

  // The screens' load and save of a transaction through the store for the
  // register of `account`: another account's register forgets the check
  // that set the proposal.
  int Xfer(int save, LONG account, int row, TransactionDetail& d) {
    if (account != remembered_) {
      remembered_ = account;
      setter_ = -1;
    }
    return XferTransaction(save, static_cast<int>(account), row, 0, &d.transaction, d.lines, d.splits, d.shares);
  }

  // The number the screens propose for a new transaction of `account`: the
  // next after the check whose add set it, as that check stands now; with
  // none standing on the account, the first proposal.
  void ExpectProposal(LONG account, const std::string& when) {
    auto d = std::make_unique<TransactionDetail>();
    AnswerEveryBox();
    ASSERT_EQ(Xfer(0, account, -1, *d), 1);
    automation::ClearResponder();
    const ModelCheck* by = nullptr;
    for (const ModelCheck* c : model_.Of(loaded_, account))
      if (c->id == setter_) by = c;
    const long expected = by ? model_.Free(loaded_, account, by->number) : model_.Next(loaded_, account);
    EXPECT_EQ(std::atol(d->transaction.number), expected)
        << when << ", for " << account << " in " << loaded_
        << (by ? ", after check " + std::to_string(by->number) : std::string(", no check set it")) << Books(account);
  }

  // What the year's record of `account` keeps (the loaded year's, or
  // another's as the proposals read it).
  CheckbookRun StoredRun(int year, LONG account) {
    if (year == loaded_) return LoadedCheckbookRun(account);
    ForgetPreviousYearChecks();
    return ChecksOfYear(*FindYearNode(std::to_string(year).c_str(), 0, &YearList)).RunOf(account);
  }
  // The number of the first check the year's choice for `account` waits
  // on, as its record keeps it; -1 when it waits on none.
  long WaitedOn(int year, LONG account) {
    if (year == loaded_) {
      const LONG first = LoadedCheckbookRunWaitsOn(account);
      return first < 0 ? -1 : OwnCheckNumber(account, first).value_or(-2);
    }
    ForgetPreviousYearChecks();
    return ChecksOfYear(*FindYearNode(std::to_string(year).c_str(), 0, &YearList))
        .FirstWaitedOn(account)
        .value_or(-1);
  }

  std::string NewDate() {
    std::string date;
    do {
      char d[9];
      std::snprintf(d, sizeof d, "%d%02d%02d", loaded_, 1 + Pick(12), 1 + Pick(28));
      date = d;
    } while (!dates_.insert(date).second);
    return date;
  }

  // The year's first check of `account`: the treasurer goes on with the
  // book or starts again, saying which by the number and the answer.
  // While the books before cannot be read, the treasurer writes the check
  // on the paper all the same: the numbers are those of the books as they
  // are, and the choice waits for them.
  void FirstCheck(LONG account, long proposed) {
    const bool known = model_.Before(loaded_, account).has_value();
    Model whole = model_;
    whole.unread = 0;
    const std::set<long> before = *whole.Before(loaded_, account);
    if (proposed == 0) proposed = before.empty() ? 1 : *before.rbegin() + 1;
    const std::vector<long> used(before.begin(), before.end());
    std::vector<long> usedButOne;
    for (long n : used)
      if (n != 1) usedButOne.push_back(n);
    const auto any = [&](const std::vector<long>& of) { return of[static_cast<size_t>(Pick(static_cast<int>(of.size())))]; };
    const bool again = !before.empty() && Pick(3) == 0;
    std::optional<ModelCheck> written;
    if (before.empty()) {
      written = Write(account, Pick(2) == 0 ? proposed : 1 + Pick(3000), false);
    } else if (!again) {
      switch (Pick(3)) {
        case 0: written = Write(account, proposed, false); break;
        case 1:
          if (!usedButOne.empty()) written = Write(account, any(usedButOne), false, false, true);
          break;
        default: written = Write(account, *before.rbegin() + 1 + Pick(20), false); break;
      }
    } else {
      // Kept on No when asked: a number a later year of the book used.
      switch (Pick(3)) {
        case 0: written = Write(account, 1, false, false, false); break;
        case 1:
          if (*before.begin() > 1)
            written = Write(account, 1 + Pick(static_cast<int>(*before.begin() - 1)), false, false, false);
          break;
        default:
          if (!usedButOne.empty()) written = Write(account, any(usedButOne), false, false, false);
          break;
      }
    }
    if (!written || HasFailure()) return;
    model_.runs[{loaded_, account}] = !known ? Model::kWait : before.empty() || !again ? Model::kOn : Model::kAgain;
    model_.deciders[{loaded_, account}] = written->id;
    Note(std::string("the first check of ") + std::to_string(account) +
         (!known ? " waits for the books before" : again ? " starts again" : " goes on"));
    ExpectProposal(account, "after the year's first check");
    // Now and then typed wrong: the treasurer corrects its number, or moves
    // it to the account it was written on, before any other check.
    switch (Pick(4)) {
      case 0: Renumber(*written); break;
      case 1: Move(*written, account == 101 ? 1 : 101); break;
      default: break;
    }
  }

  // A check of `account` in the loaded year numbered `number`, taken
  // through the rules both screens check; a question it raises is answered
  // `yes` (unset: at random). The check as written, when it was.
  std::optional<ModelCheck> Write(LONG account, long number, bool voided, bool asProposed = false,
                                  std::optional<bool> yes = std::nullopt) {
    const std::string date = NewDate();
    const std::string typed = std::to_string(number);
    int blind = 0;
    const std::string expected = model_.Asked(loaded_, account, number, -1, &blind);
    auto w = std::make_unique<TransactionDetail>();
    auto none = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*w, NextTransId, (date[4] - '0') * 10 + date[5] - '1',
                                                     date.c_str(), -1, voided ? 0 : 1000, typed.c_str(),
                                                     voided ? "VOID" : "Outfitters");
    t.account = account;
    w->lines[0].account = 620;
    w->lines[0].amount = t.amount;
    w->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
    const bool answer = yes.value_or(Pick(2) == 0);
    const std::string what = "check " + typed + " of " + std::to_string(account) + (asProposed ? " (proposed)" : "");
    Note(what + (expected.empty() ? "" : answer ? ", Yes" : ", No"));
    bool kept = false;
    if (!Checked(*w, *none, account, true, expected, answer, what, &kept)) return std::nullopt;
    // A year opened again tells that the year after's openings miss the
    // change.
    AnswerEveryBox();
    const int added = Xfer(1, account, -1, *w);
    automation::ClearResponder();
    EXPECT_EQ(added, 1) << what;
    if (added != 1) return std::nullopt;
    ModelCheck check{t.id, loaded_, account, std::atol(t.number), date, kept, ++model_.saves, blind};
    model_.checks.push_back(check);
    // A choice waiting on the year's first check is kept as the save finds it.
    model_.Keep(account);
    setter_ = t.id;
    return check;
  }

  // The check `check` of the loaded year moved onto `account`: its number
  // is checked against that account.
  void Move(const ModelCheck& check, LONG account) {
    const std::string what = "check " + std::to_string(check.number) + " moved from " +
                             std::to_string(check.account) + " to " + std::to_string(account);
    SaveAs(check, account, check.number, what);
  }

  // The check `check` of the loaded year typed anew: another number of the
  // kinds a check is written with.
  void Renumber(const ModelCheck& check) {
    Model whole = model_;
    whole.unread = 0;
    const std::set<long> before = *whole.Before(loaded_, check.account);
    long number = 0;
    switch (Pick(5)) {
      case 0: number = 1; break;
      case 1: number = std::max(1L, check.number - 5 + Pick(11)); break;
      case 2:
        if (!before.empty()) number = *std::next(before.begin(), Pick(static_cast<int>(before.size())));
        break;
      case 3:
        if (!before.empty()) number = *before.rbegin() + 1 + Pick(20);
        break;
      default: number = model_.Next(loaded_, check.account); break;
    }
    if (number <= 0 || number == check.number) return;
    const std::string what = "check " + std::to_string(check.number) + " of " + std::to_string(check.account) +
                             " renumbered " + std::to_string(number);
    SaveAs(check, check.account, number, what);
  }

  // The check `check` saved again on `account` as `number`, as a screen
  // saves an edit; the model follows, a decision the check made made
  // again.
  void SaveAs(const ModelCheck& check, LONG account, long number, const std::string& what) {
    int blind = 0;
    const std::string expected = model_.Asked(loaded_, account, number, check.id, &blind);
    const bool answer = Pick(2) == 0;
    Note(what + (expected.empty() ? "" : answer ? ", Yes" : ", No"));
    auto stored = std::make_unique<TransactionDetail>();
    const int row = LiveTransactionRow(check.id);
    ASSERT_GE(row, 0);
    ASSERT_EQ(Xfer(0, check.account, row, *stored), 1);
    auto work = std::make_unique<TransactionDetail>(*stored);
    work->transaction.account = account;
    std::snprintf(work->transaction.number, sizeof work->transaction.number, "%ld", number);
    bool kept = false;
    if (!Checked(*work, *stored, static_cast<int>(account), false, expected, answer, what, &kept, check.id)) return;
    const LONG id = check.id, left = check.account;
    const long now = std::atol(work->transaction.number);
    // Saved as it was (Yes found its own number again), it takes nothing
    // back.
    const bool reopens = (account != left || now != check.number) && model_.Reopens(loaded_, left, id);
    const bool refused = reopens && model_.Refused(loaded_, left, id);
    const std::vector<std::string> told = AnswersTold([&] {
      EXPECT_EQ(Xfer(1, account, row, *work), refused ? 0 : 1) << what << Books(left);
    });
    if (refused) {
      Note("refused");
      ExpectRefusal(told, check.number, account != left ? "moved to another account" : "renumbered", left);
      ExpectProposal(account, "after " + what + ", refused");
      return;
    }
    const Model::Run was = model_.Seen(loaded_, left);
    // A transaction is known by its id within its year.
    for (ModelCheck& c : model_.checks)
      if (c.year == loaded_ && c.id == id) {
        c.account = account;
        c.number = now;
        c.keptOnNo = kept;
        c.saved = ++model_.saves;
        c.blind = blind;
      }
    if (reopens) {
      model_.TakeBack(loaded_, left, id, was);
      Note("the decision of " + std::to_string(left) + " taken back");
    }
    if (model_.RunOf(loaded_, account) == Model::kOpen) {
      // The year's first check of the account, as it is saved now.
      const std::optional<std::set<long>> before = model_.Before(loaded_, account);
      model_.runs[{loaded_, account}] = before ? Model::FirstRun(*before, now) : Model::kWait;
      model_.deciders[{loaded_, account}] = id;
      const Model::Run run = model_.RunOf(loaded_, account);
      Note("the first check of " + std::to_string(account) +
           (run == Model::kWait ? " waits for the books before" : run == Model::kOn ? " goes on" : " starts again"));
    } else {
      model_.Keep(account);
    }
    ExpectProposal(account, "after " + what);
  }

  // The rules before posting `work` over `loaded`, the question asked
  // checked against `expected` ("", "own" or the year) and answered
  // `yes`; false when the posting is refused (a duplicate kept on No).
  bool Checked(TransactionDetail& work, const TransactionDetail& loaded, int account, bool isNew,
               const std::string& expected, bool yes, const std::string& what, bool* kept, LONG except = -1) {
    // A year that cannot be read is told of in a warning, which is no
    // question.
    std::vector<std::string> asked;
    automation::SetResponder([&asked, yes](const automation::ModalInfo& info) {
      if (info.caption != "Question") return IDOK;
      asked.push_back(info.text);
      return static_cast<int>(yes ? ANSWER_YES : ANSWER_NO);
    });
    PostingProblem problem;
    const long typed = std::atol(work.transaction.number);
    const bool passed = CheckBeforePosting(work, loaded, account, isNew, "Remarks", &problem);
    automation::ClearResponder();
    const std::string context = what + " in " + std::to_string(loaded_) + Books(work.transaction.account);
    if (expected.empty()) {
      EXPECT_TRUE(asked.empty()) << context << " is used in no year of its book, but was asked: " << asked.front();
      EXPECT_TRUE(passed) << context << ": " << problem.message.GetString();
      return passed;
    }
    if (asked.size() != 1) {
      ADD_FAILURE() << context << " is used in its book (" << expected << "), and was asked " << asked.size()
                    << " times";
      return false;
    }
    const std::string question = expected == "own" ? "already used.\n" : "already used in FY" + expected + ".";
    EXPECT_NE(asked[0].find(question), std::string::npos) << context << ": " << asked[0];
    if (yes) {
      EXPECT_TRUE(passed) << context;
      EXPECT_EQ(std::atol(work.transaction.number), model_.Free(loaded_, work.transaction.account, typed, except))
          << context << ": the number Yes gives";
      return passed;
    }
    EXPECT_EQ(passed, expected != "own") << context;
    *kept = passed;
    return passed;
  }

  std::mt19937 rng_;
  std::unique_ptr<fixture::FiscalYear> fy_;
  Model model_;
  // The transaction file of the year that cannot be read, set aside as
  // "<it>.aside" (empty: none).
  std::string aside_;
  int loaded_ = 2008;
  std::set<std::string> dates_;
  std::string log_;
  // The register the screens' store calls were last for, and the check
  // whose add there set the proposal (-1: none).
  LONG remembered_ = 0;
  LONG setter_ = -1;
};

// KESTROVA_CHECKBOOK_SEEDS runs that many seeds (a longer sweep than CI's).
TEST_F(CheckbookPropertyTest, ARunningCheckbookNeverRepeatsANumberAndNoLaterEntryChangesWhatAYearChose) {
  const char* sweep = std::getenv("KESTROVA_CHECKBOOK_SEEDS");
  const unsigned seeds = sweep && std::atoi(sweep) > 0 ? static_cast<unsigned>(std::atoi(sweep)) : 12;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    Run(seed, 100);
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
}

}  // namespace
