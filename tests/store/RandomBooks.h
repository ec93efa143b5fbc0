// Random books for the ledger tests: a year of deposits, cheques, transfers,
// card charges and payments, lines drawn from reserves, passbook splits,
// equipment bought, sold and removed, edits, re-dates and deletions, a
// reserve closed out, posted through the store's own functions with the
// detail filled as the transaction screens fill it, each question about a
// member's reserve answered Yes or No; and, written apart from the store's
// sign rules, a double-entry ledger of what each of those transactions
// means, against which the store's figures (and those questions) are
// checked.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace books {

// The chart of accounts of the books, with opening balances.
struct Opening {
  int number;
  const char* name;
  int balance;
};
inline constexpr Opening kAccounts[] = {
    {1, "Petty Cash", 5000},    {101, "Checking", 300000},  {201, "Savings", 100000}, {399, "Equipment", 0},
    {401, "Card", 0},           {402, "Loan", 50000},       {520, "Fundraising", 0},  {530, "Donations", 0},
    {599, "Dues", 0},           {610, "Supplies", 0},       {620, "Camping", 0},      {710, "Camp Reserve", 15000},
    {720, "Trailer Reserve", 20000}, {900, "Reserve Allocation", 0},
};
// Member reserves of 710: rows 0 and 1.
inline constexpr int kReserveMembers[] = {0, 1};
inline constexpr int kReserveShares[] = {3000, 2000};
inline constexpr int kMembers = 4;
inline constexpr int kMemberOpenings[kMembers] = {2000, 0, 5000, 1000};

inline constexpr int kRegisters[] = {101, 101, 101, 101, 1, 201, 401, 401, 402};
inline constexpr int kIncomeExpense[] = {520, 530, 610, 620};
inline constexpr int kTransfers[] = {1, 101, 201, 401, 402};
inline constexpr int kReserves[] = {710, 720};

// The class of an account as the books use it, by its number alone.
inline char ClassOf(int n) {
  if (n >= 1 && n < 400) return 'A';
  if (n < 500) return 'L';
  if (n < 600) return 'I';
  if (n < 700) return 'E';
  if (n < 800) return 'R';
  return 'S';
}
inline bool DebitNormal(int n) { return ClassOf(n) == 'A' || ClassOf(n) == 'E'; }

struct Line {
  int account = 0;
  LONG amount = 0;
  int reserve = 0;                           // reserve the line draws on or adds to
  std::vector<std::pair<int, LONG>> parts;   // members' parts of a split line
  LONG itemSold = kItemNotNamedYet;               // a sale on 399: the item it brings in
};

struct Plan {
  int reg = 101;
  int factor = 1;
  std::string date;
  int month = 0;  // calendar month, 0 = January
  std::vector<Line> lines;
  std::string remarks;
  LONG Amount() const {
    LONG sum = 0;
    for (const Line& l : lines) sum += l.amount;
    return sum;
  }
  // Money comes in to the register (a deposit to an asset, a payment or
  // refund credited to a card or loan).
  bool MoneyIn() const { return (ClassOf(reg) == 'A') == (factor == 1); }
};

// What the transactions mean, kept by date: account balances (debit-normal
// accounts count debits up, the others credits), reserves (an earmark that
// grows with money in and is drawn on by money out) and passbooks (what
// the unit holds for each member).
class Ledger {
 public:
  struct Effect {
    std::string date;
    int month;
    int account;  // -1: a member
    int member;
    long long amount;
  };
  void Post(LONG id, const Plan& s) {
    std::vector<Effect>& e = live_[id];
    auto put = [&](int account, bool debit, long long amount) {
      e.push_back({s.date, s.month, account, -1, debit == DebitNormal(account) ? amount : -amount});
    };
    const bool in = s.MoneyIn();
    put(s.reg, in, s.Amount());
    for (const Line& l : s.lines) {
      put(l.account, !in, l.amount);
      if (l.reserve) e.push_back({s.date, s.month, l.reserve, -1, in ? l.amount : -l.amount});
      for (const auto& [member, part] : l.parts) {
        e.push_back({s.date, s.month, -1, member, in ? part : -part});
        // A member's reserve: an earmark of the member's own money.
        if (l.reserve) e.push_back({s.date, s.month, -2 - l.reserve, member, in ? part : -part});
      }
    }
  }
  void Remove(LONG id) {
    live_.erase(id);
    saleOf_.erase(id);
    goneSales_.erase(id);
    // A purchase deleted takes its item along: its sales are no item's.
    items_.erase(id);
  }

  // The equipment, item by item (an item is known by its purchase): an
  // item counts at its value from its purchase, less the sales tied to it
  // but never below nothing (what they bring beyond is a gain), until its
  // removal, which writes off what it still counts for; a sale tied to it
  // after its removal is a gain and leaves the equipment account alone, as
  // a sale of an item the books no longer hold does; a sale of no item
  // stays on the account as posted.
  void Bought(LONG purchase) { items_[purchase] = ItemFacts{}; }
  void TieSale(LONG sale, LONG purchase) { saleOf_[sale] = purchase; }
  void SaleOfAnItemGone(LONG sale) { goneSales_.insert(sale); }
  void ChangeValue(LONG purchase, long long value) {
    items_[purchase].changed = true;
    items_[purchase].value = value;
  }
  void RemoveItem(LONG purchase, const std::string& date, int month) {
    items_[purchase].removed = date;
    items_[purchase].removedMonth = month;
  }
  // What the equipment account counts for an item still held: its value
  // less its sales.
  long long Carries(LONG purchase) const {
    const auto item = items_.find(purchase);
    if (item == items_.end()) return 0;
    long long value = ValueOf(purchase, item->second);
    for (const auto& [sale, of] : saleOf_)
      if (const Effect* e = EquipmentEffect(sale); of == purchase && e) value += e->amount;
    return value < 0 ? 0 : value;
  }
  // A reserve closed out on `date`: its balance and every member's part of
  // it go to the reserve allocation account, which keeps them as released
  // (a negative allocation).
  void CloseOut(LONG id, int reserve, const std::string& date, int month, const std::vector<int>& members) {
    std::vector<Effect>& e = live_[id];
    const long long balance = Balance(reserve, date);
    e.push_back({date, month, reserve, -1, -balance});
    e.push_back({date, month, kReserveAllocationAccount, -1, -balance});
    for (int m : members) e.push_back({date, month, -2 - reserve, m, -MemberReserve(m, reserve, date)});
  }

  long long Balance(int account, const std::string& through) const {
    long long b = OpeningOf(account);
    for (const auto& [id, effects] : live_)
      for (const Effect& e : effects)
        if (e.account == account && e.date <= through) b += e.amount;
    if (account == kEquipmentAccount)
      for (const Effect& e : EquipmentAdjustments())
        if (e.date <= through) b += e.amount;
    return b;
  }
  long long MonthActivity(int account, int month) const {
    long long sum = 0;
    for (const auto& [id, effects] : live_)
      for (const Effect& e : effects)
        if (e.account == account && e.month == month) sum += e.amount;
    if (account == kEquipmentAccount)
      for (const Effect& e : EquipmentAdjustments())
        if (e.month == month) sum += e.amount;
    return sum;
  }
  long long MemberReserve(int member, int reserve, const std::string& through) const {
    long long b = 0;
    for (size_t i = 0; reserve == 710 && i < std::size(kReserveMembers); ++i)
      if (kReserveMembers[i] == member) b += kReserveShares[i];
    for (const auto& [id, effects] : live_)
      for (const Effect& e : effects)
        if (e.account == -2 - reserve && e.member == member && e.date <= through) b += e.amount;
    return b;
  }
  // The members' reserves (member, reserve account) that the change which
  // makes this ledger `after` takes below zero, day by day: on a day one
  // stood at or above zero, or lower than it stood that day where it stood
  // below zero already.
  std::vector<std::pair<int, int>> ReservesTakenBelowZero(const Ledger& after) const {
    std::vector<std::pair<int, int>> lowered;
    for (int reserve : kReserves)
      for (int m = 0; m < kMembers; ++m) {
        // Each day's move, as it stands and once changed; the opening first.
        std::map<std::string, std::pair<long long, long long>> days{{"", {}}};
        for (const auto& [id, effects] : live_)
          for (const Effect& e : effects)
            if (e.account == -2 - reserve && e.member == m) days[e.date].first += e.amount;
        for (const auto& [id, effects] : after.live_)
          for (const Effect& e : effects)
            if (e.account == -2 - reserve && e.member == m) days[e.date].second += e.amount;
        long long now = MemberReserve(m, reserve, ""), then = now;
        for (const auto& [day, move] : days) {
          now += move.first;
          then += move.second;
          if (then < std::min(0LL, now)) {
            lowered.emplace_back(m, reserve);
            break;
          }
        }
      }
    return lowered;
  }
  long long Passbook(int member, const std::string& through) const {
    long long b = kMemberOpenings[member];
    for (const auto& [id, effects] : live_)
      for (const Effect& e : effects)
        if (e.account == -1 && e.member == member && e.date <= through) b += e.amount;
    return b;
  }
  static long long OpeningOf(int account) {
    for (const Opening& o : kAccounts)
      if (o.number == account) return o.balance;
    return 0;
  }

 private:
  struct ItemFacts {
    bool changed = false;
    long long value = 0;  // when changed
    std::string removed;  // empty while held
    int removedMonth = 0;
  };
  // The posting's effect on the equipment account; null when it is gone.
  const Effect* EquipmentEffect(LONG id) const {
    const auto found = live_.find(id);
    if (found == live_.end()) return nullptr;
    for (const Effect& e : found->second)
      if (e.account == kEquipmentAccount) return &e;
    return nullptr;
  }
  long long ValueOf(LONG purchase, const ItemFacts& item) const {
    const Effect* bought = EquipmentEffect(purchase);
    return item.changed ? item.value : bought ? bought->amount : 0;
  }
  // What the items make of the equipment account beyond the postings on it:
  // a changed value from the purchase on, what a sale brings beyond what
  // the item still counts for given back as a gain, a sale after the
  // removal (or of an item gone from the books) taken back off as a gain,
  // and the removal's write-off.
  std::vector<Effect> EquipmentAdjustments() const {
    std::vector<Effect> out;
    for (LONG sale : goneSales_)
      if (const Effect* e = EquipmentEffect(sale)) out.push_back({e->date, e->month, kEquipmentAccount, -1, -e->amount});
    for (const auto& [purchase, item] : items_) {
      const Effect* bought = EquipmentEffect(purchase);
      if (!bought) continue;
      const long long value = ValueOf(purchase, item);
      if (value != bought->amount)
        out.push_back({bought->date, bought->month, kEquipmentAccount, -1, value - bought->amount});
      // The item's sales while it is held, by date: the item counts at its
      // value less them, or nothing once they brought more.
      std::vector<const Effect*> held;
      for (const auto& [sale, of] : saleOf_) {
        const Effect* e = EquipmentEffect(sale);
        if (of != purchase || !e) continue;
        if (item.removed.empty() || e->date <= item.removed) held.push_back(e);
        else out.push_back({e->date, e->month, kEquipmentAccount, -1, -e->amount});
      }
      std::sort(held.begin(), held.end(), [](const Effect* a, const Effect* b) { return a->date < b->date; });
      long long left = value, beyond = 0;
      for (const Effect* e : held) {
        left += e->amount;
        const long long now = left < 0 ? -left : 0;
        if (now != beyond) out.push_back({e->date, e->month, kEquipmentAccount, -1, now - beyond});
        beyond = now;
      }
      if (!item.removed.empty())
        out.push_back({item.removed, item.removedMonth, kEquipmentAccount, -1, -(left + beyond)});
    }
    return out;
  }
  std::map<LONG, std::vector<Effect>> live_;
  std::map<LONG, ItemFacts> items_;
  std::map<LONG, LONG> saleOf_;  // sale -> purchase
  std::set<LONG> goneSales_;      // sales of an item the books no longer hold
};

// The year: its first month (0 = January) in 2008, the accounts, members
// and reserves above, and no transaction.
class Year {
 public:
  // The figures are what this test checks, not what reaches the disk: the
  // record files' flushes are left out, and the year lives in memory-backed
  // storage when there is one, for the journal's own flushes.
  explicit Year(int firstMonth) : fy_(false, std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") {
    SetRecordCommitHook([](int) { return true; });
    FILE* unit = std::fopen((fy_.folder() + "/unit408.dat").c_str(), "wb");
    EXPECT_NE(unit, nullptr);
    if (unit) {
      std::fprintf(unit, "Address     = 1 Elm Street\r\nCity        = Springfield\r\nFiscal Date = %02d2008\r\n",
                   firstMonth);
      std::fclose(unit);
    }
    EXPECT_EQ(fy_.Reopen(), 1);
    for (int m = 0; m < kMembers; ++m) {
      MemberRow row;
      std::memset(&row, 0, sizeof row);
      row.type = m == 3 ? 1 : 0;
      char name[16];
      std::snprintf(name, sizeof name, "Member%d", m);
      SetText(row.lastName, name);
      SetText(row.firstName, "Pat");
      SetText(row.subunit, m == 3 ? "Adults" : "Owls");
      SetText(row.dateJoined, "20070901");
      row.passbook = 1;
      row.openingBalance = row.currentBalance = kMemberOpenings[m];
      int at = -1;
      EXPECT_EQ(m == 3 ? AddAdult(&row, &at) : AddMember(&row, &at), 1);
      EXPECT_EQ(at, m);
    }
    for (const Opening& o : kAccounts) {
      AccountRecord a;
      a.number = o.number;
      SetText(a.name, o.name);
      a.openingBalance = a.currentBalance = o.balance;
      a.classRow = GetAcctClassRow(o.number);
      int rows[2] = {kReserveMembers[0], kReserveMembers[1]};
      int shares[2] = {kReserveShares[0], kReserveShares[1]};
      a.memberReserves = o.number == 710 ? 1 : 0;
      EXPECT_EQ(AddAcct(&a, o.number == 710 ? rows : nullptr, o.number == 710 ? 2 : 0,
                        o.number == 710 ? shares : nullptr, nullptr),
                1)
          << o.number;
    }
  }
  ~Year() { SetRecordCommitHook(nullptr); }
  fixture::FiscalYear& fy() { return fy_; }

 private:
  fixture::FiscalYear fy_;
};

// Makes the split of a line: its factor, the members' shares and the unit's
// share, as the passbook split dialog leaves them; false when it could not.
using SplitMaker = std::function<bool(const Plan&, const Line&, SplitRecord&, SubAccountRecord*)>;
// Names the item each sale of `d` brings in as the screens have it named,
// given the detail with each line's link as the plan means it; false when
// it could not. Without one the links are written as planned.
using SaleNamer = std::function<bool(const Plan&, TransactionDetail&)>;

// The books' own reading of a split: money coming in to the unit is brought
// by the members in cash, money going out is taken from their passbooks,
// and the unit keeps the rest of the line.
inline bool OwnSplit(const Plan& s, const Line& plan, SplitRecord& split, SubAccountRecord* shares) {
  const bool in = s.MoneyIn();
  split.factor = in ? 1 : -1;
  long members = 0;
  for (const auto& [member, part] : plan.parts) {
    (in ? shares[member].cash : shares[member].accountAmount) = part;
    members += part;
  }
  split.unitShare = static_cast<LONG>(plan.amount - members);
  return true;
}

// The transaction detail of `s` as the screens hand it to the store: each
// line's factor and reserve factor from the register's class and the
// transaction's type, a split as `makeSplit` leaves it, and the reserve a
// split line moves as its split gives it.
inline bool FillDetail(const Plan& s, LONG id, TransactionDetail& d, const SplitMaker& makeSplit = OwnSplit) {
  ResetTransactionDetail(d.lines, d.splits, d.shares);
  TransactionRecord& t = d.transaction;
  t = TransactionRecord{};
  t.id = id;
  t.account = s.reg;
  t.month = s.month;
  SetText(t.date, s.date.c_str());
  SetText(t.payee, "Payee");
  SetText(t.remarks, s.remarks.c_str());
  t.status = kStatusLive;
  t.factor = s.factor;
  t.amount = s.Amount();
  t.multiLine = s.lines.size() > 1 ? 1 : 0;
  const char registerClass = GetAcctClass(s.reg);
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const Line& plan = s.lines[i];
    SupportLineRecord& l = d.lines[i];
    l.id = id;
    l.line = static_cast<LONG>(i);
    l.status = kStatusLive;
    l.account = plan.account;
    l.amount = plan.amount;
    l.factor = static_cast<LONG>(SignedAmountByType(registerClass, s.factor, plan.account));
    l.itemSold = plan.itemSold;
    if (plan.reserve) {
      l.reserveAccount = plan.reserve;
      l.reserveFactor = static_cast<LONG>(SignByAcctLetter(registerClass, s.factor));
      l.reserveAmount = plan.amount;
    }
    if (plan.parts.empty()) continue;
    SplitRecord& split = d.splits[i];
    SubAccountRecord* shares = d.shares[i];
    l.split = 1;
    if (!makeSplit(s, plan, split, shares)) return false;
    l.reserveAmount = static_cast<LONG>(SumPassbookSplit(l.reserveAccount, &split, shares));
    const LONG key = LineKey(id, static_cast<LONG>(i));
    split.lineKey = key;
    for (int m = 0; m < kMemberSlots; ++m) shares[m].lineKey = key;
  }
  return true;
}

// Dates of the year that starts in `firstMonth` of 2008.
inline void DateOf(int firstMonth, int monthOfYear, int day, std::string* date, int* month) {
  const int calendar = (firstMonth + monthOfYear) % 12;
  const int year = 2008 + (firstMonth + monthOfYear) / 12;
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, calendar + 1, day);
  *date = text;
  *month = calendar;
}
inline std::string MonthEnd(int firstMonth, int monthOfYear) {
  std::string date;
  int month;
  DateOf(firstMonth, monthOfYear, 1, &date, &month);
  const int year = std::stoi(date.substr(0, 4));
  const int days[12] = {31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  DateOf(firstMonth, monthOfYear, days[month], &date, &month);
  return date;
}

// Random books, posted one operation at a time through the store and into
// the ledger alike.
class Books {
 public:
  Books(unsigned seed, int firstMonth, SplitMaker makeSplit = OwnSplit, SaleNamer nameSales = nullptr)
      : rng_(seed), first_(firstMonth), makeSplit_(std::move(makeSplit)), nameSales_(std::move(nameSales)) {
    // A purchase deleted unties its item's sales, and the treasurer is
    // told which; the ledger then counts them as no item's, and so does the
    // treasurer, who names each so (Delete).
    automation::AlwaysAnswer("", "no longer name an equipment item", IDOK);
    // So is a sale answered "No item" while an item was dated after it once
    // an item it could bring in is listable on its date, or none is dated
    // after it any more: the treasurer names it no item's again.
    automation::AlwaysAnswer("", "what they could bring in has changed since", IDOK);
    automation::AlwaysAnswer("", "no such item is dated after them now", IDOK);
    // And one answered "No item" that a change leaves 399 below zero by, or
    // lower below zero than it stood, and one asked again since that an item
    // became listable for.
    automation::AlwaysAnswer("", "since this change 399 stands below zero by them", IDOK);
    automation::AlwaysAnswer("", "399 stood below zero by them already", IDOK);
    automation::AlwaysAnswer("", "then left to be answered again", IDOK);
  }

  // Adds, changes or deletes one transaction, or sells an item, changes
  // its value or removes it; false once the store refused.
  bool Step() { return StepOnce() && NameUntiedAsNoItems(); }
  // Closes out `reserve` as of the year's last day (unless a question about
  // the members' reserves is answered No).
  bool CloseOut(int reserve) {
    std::string date;
    int month = 0;
    DateOf(first_, 11, 28, &date, &month);
    const LONG id = NextTransId;
    char message[256];
    bool made = false;
    return Change([&] { return AutoCloseReserves(reserve, date.c_str(), message); },
                  [&](Ledger& l) { l.CloseOut(id, reserve, date, month, {0, 1, 2, 3}); }, &made);
  }
  // How many questions about the members' reserves were asked, and how
  // many changes the treasurer kept from being made by answering No.
  int ReserveQuestions() const { return reserveQuestions_; }
  int ChangesRefused() const { return refused_; }
  // Sells an item on the year's last day and keeps it in service: its
  // description, and what the equipment account will still carry for it
  // (its cost less the sale); an empty description when no item is held.
  std::pair<std::string, long long> SellKeepingInService() {
    const LONG purchase = HeldItem();
    if (purchase == 0) return {};
    Item& item = items_by_purchase_[purchase];
    Plan s = SaleOf(item);
    // The year's very last day: no removal of the books falls on it.
    s.date = MonthEnd(first_, 11);
    s.month = (first_ + 11) % 12;
    if (!PostSale(s, purchase)) return {};
    return {item.description, ledger_.Carries(purchase)};
  }
  const Ledger& ledger() const { return ledger_; }
  // Sells a held item, answered "No item" by the treasurer (as the screens
  // keep that answer); true when no item is held. False once the store
  // refused.
  bool SellAsNoItem() {
    const LONG purchase = HeldItem();
    if (purchase == 0) return true;
    Plan s = SaleOf(items_by_purchase_[purchase]);
    DateFrom(items_by_purchase_[purchase], s);
    s.lines[0].itemSold = kSaleOfNoItem;
    return PostSale(s, purchase) && NameUntiedAsNoItems();
  }
  // The purchases of equipment still in the books.
  std::vector<LONG> Purchases() const {
    std::vector<LONG> ids;
    for (const auto& [id, item] : items_by_purchase_) ids.push_back(id);
    return ids;
  }
  // Deletes the purchase `id`, its item with it (held or taken out of
  // service), and names each sale it untied no item's again (unless
  // `answerNamed` is false: they are left asked again); false once the
  // store refused.
  bool DeletePurchase(LONG id, bool answerNamed = true) {
    if (DeleteTransaction(static_cast<int>(id), 0) != 1) {
      ADD_FAILURE() << "deleting " << id;
      return false;
    }
    ledger_.Remove(id);
    live_.erase(id);
    items_by_purchase_.erase(id);
    return !answerNamed || NameUntiedAsNoItems();
  }

 private:
  struct Posted {
    Plan plan;
    bool equipment;
  };
  struct Item {
    std::string description, date;
    int month = 0;
    int row = -1;  // in the equipment file
    bool removed = false;
  };
  bool StepOnce() {
    const int op = Pick(24);
    if (op < 3 && !live_.empty()) return Delete();
    if (op < 5 && !live_.empty()) return Edit();
    if (op < 6 && !live_.empty()) return Redate();
    if (op < 8 && HeldItem() != 0) return TakeOutOfService();
    if (op < 11 && HeldItem() != 0) return Sell();
    if (op < 12 && HeldItem() != 0) return ChangeValue();
    return Add();
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <class T, size_t N>
  T PickOf(const T (&items)[N]) {
    return items[Pick(static_cast<int>(N))];
  }
  LONG Amount() { return 100 * (1 + Pick(400)) + Pick(100); }

  void Date(Plan& s) { DateOf(first_, Pick(12), 1 + Pick(28), &s.date, &s.month); }

  // An income or expense line, now and then drawing on or adding to a
  // reserve and divided among passbooks.
  Line SupportLine() {
    Line l;
    l.account = PickOf(kIncomeExpense);
    l.amount = Amount();
    if (Pick(3) == 0) l.reserve = PickOf(kReserves);
    if (Pick(3) == 0) {
      const int count = 1 + Pick(3);
      for (int k = 0; k < count; ++k) {
        const int member = (k + Pick(kMembers)) % kMembers;
        bool taken = false;
        for (const auto& p : l.parts) taken = taken || p.first == member;
        if (!taken) l.parts.push_back({member, 1 + Pick(static_cast<int>(l.amount / count))});
      }
    }
    return l;
  }

  Plan NewPlan(bool* equipment) {
    Plan s;
    s.reg = PickOf(kRegisters);
    s.factor = Pick(2) ? 1 : -1;
    Date(s);
    *equipment = false;
    const int kind = Pick(10);
    if (kind < 4) {
      s.lines.push_back(SupportLine());
    } else if (kind < 7) {
      const int count = 2 + Pick(3);
      for (int i = 0; i < count; ++i) s.lines.push_back(SupportLine());
    } else if (kind < 8) {
      Line l;
      do l.account = PickOf(kTransfers);
      while (l.account == s.reg);
      l.amount = Amount();
      s.lines.push_back(l);
    } else {
      // Equipment bought: money out of an asset, or charged to a card.
      *equipment = true;
      s.factor = ClassOf(s.reg) == 'A' ? -1 : 1;
      char what[24];
      std::snprintf(what, sizeof what, "Item %d", ++items_);
      s.remarks = what;
      Line l;
      l.account = kEquipmentAccount;
      l.amount = Amount();
      s.lines.push_back(l);
    }
    return s;
  }

  // Makes a change through `act` (a store call: 1 when made) whose meaning
  // `follow` makes of the ledger. Each question about a member's reserve it
  // asks is answered Yes, or now and then No, which leaves the books and
  // the ledger as they were (`made` false); it asks about exactly the
  // members' reserves the ledger says it takes below zero, day by day, one
  // at a time until No. False once the store failed, or asked otherwise.
  bool Change(const std::function<int()>& act, const std::function<void(Ledger&)>& follow, bool* made) {
    Ledger after = ledger_;
    follow(after);
    const std::vector<std::pair<int, int>> lowered = ledger_.ReservesTakenBelowZero(after);
    const bool yes = lowered.empty() || Pick(3) != 0;
    std::vector<std::string> asked;
    automation::SetResponder([&asked, yes](const automation::ModalInfo& m) {
      if (m.text.rfind("Passbook split:  ", 0) != 0) return 0;
      asked.push_back(m.text);
      return static_cast<int>(yes ? ANSWER_YES : ANSWER_NO);
    });
    const int done = act();
    automation::SetResponder(nullptr);
    reserveQuestions_ += static_cast<int>(asked.size());
    bool asExpected = asked.size() == (yes ? lowered.size() : 1u);
    EXPECT_TRUE(asExpected) << "asked " << asked.size() << " of " << lowered.size() << ": "
                            << testing::PrintToString(asked);
    for (const auto& [member, reserve] : yes ? lowered : std::vector<std::pair<int, int>>{}) {
      const std::string who = "Passbook split:  Member" + std::to_string(member) + ", Pat's ";
      const std::string account = "account " + std::to_string(reserve) + " (";
      const bool named = std::any_of(asked.begin(), asked.end(), [&](const std::string& q) {
        return q.rfind(who, 0) == 0 && q.find(account) != std::string::npos;
      });
      EXPECT_TRUE(named) << who << account << " not asked: " << testing::PrintToString(asked);
      asExpected = asExpected && named;
    }
    *made = yes && done == 1;
    if (!yes) {
      ++refused_;
      EXPECT_EQ(done, 0) << "made on No";
      return asExpected && done == 0;
    }
    if (done != 1) {
      ADD_FAILURE() << "the store refused a change";
      return false;
    }
    ledger_ = std::move(after);
    return asExpected;
  }

  // The store's save of `s` as transaction `id` at `row` (-1: new) as the
  // screens save it; 1 when saved.
  int Save(const Plan& s, int row, LONG id) {
    auto d = std::make_unique<TransactionDetail>();
    if (!FillDetail(s, id, *d, makeSplit_)) {
      ADD_FAILURE() << "splitting " << id;
      return 0;
    }
    if (nameSales_ && !nameSales_(s, *d)) {
      ADD_FAILURE() << "naming the items sold by " << id;
      return 0;
    }
    // "No item" as the screens keep it: told when it leaves 399 below zero.
    for (int i = 0; !nameSales_ && i < kLinesPerTransaction; ++i)
      if (d->lines[i].itemSold == kSaleOfNoItem) d->lines[i].itemSold = fixture::KeptAnswer(*d, i, kSaleOfNoItem);
    return XferTransaction(1, s.reg, row, 0, &d->transaction, d->lines, d->splits, d->shares);
  }
  // Saves `s` as transaction `id` at `row` (-1: new), its meaning in the
  // ledger that of `follow`; `made` as Change.
  bool Post(const Plan& s, int row, LONG id, const std::function<void(Ledger&)>& follow, bool* made) {
    return Change([&] { return Save(s, row, id); }, follow, made);
  }

  bool Add() {
    bool equipment = false;
    const Plan s = NewPlan(&equipment);
    const LONG id = NextTransId;
    bool made = false;
    const bool ok = Post(
        s, -1, id,
        [&](Ledger& l) {
          l.Post(id, s);
          if (equipment) l.Bought(id);
        },
        &made);
    if (!ok || !made) return ok;
    live_[id] = Posted{s, equipment};
    if (equipment) {
      int pos = -1;
      if (FindEquipItem(0, s.remarks.c_str(), 1, &pos) != 1) {
        ADD_FAILURE() << "finding " << s.remarks;
        return false;
      }
      items_by_purchase_[id] = Item{s.remarks, s.date, s.month, EquipTable.byDescription[static_cast<size_t>(pos)]};
    }
    return true;
  }

  // A purchase whose item is still in service; 0 when there is none.
  LONG HeldItem() {
    std::vector<LONG> held;
    for (const auto& [id, item] : items_by_purchase_)
      if (!item.removed) held.push_back(id);
    return held.empty() ? 0 : held[static_cast<size_t>(Pick(static_cast<int>(held.size())))];
  }

  // The sale of an item: money in on 399, into an asset, tied to the item
  // (its amount may lie above the item's value).
  Plan SaleOf(const Item& item) {
    Plan s;
    s.reg = PickOf(kTransfers);
    if (ClassOf(s.reg) != 'A') s.reg = 101;
    s.factor = 1;
    s.remarks = "Sale of " + item.description;
    Line l;
    l.account = kEquipmentAccount;
    l.amount = Amount();
    l.itemSold = ItemSoldCode(item.row);
    s.lines.push_back(l);
    return s;
  }
  // A date of the year on or after the item's purchase.
  void DateFrom(const Item& item, Plan& s) {
    Date(s);
    if (s.date < item.date) {
      s.date = item.date;
      s.month = item.month;
    }
  }
  // Posts sale `s` of the item bought by `purchase`, or of no item when
  // its line says so.
  bool PostSale(const Plan& s, LONG purchase) {
    const LONG id = NextTransId;
    bool made = false;
    const bool ok = Post(
        s, -1, id,
        [&](Ledger& l) {
          l.Post(id, s);
          if (s.lines[0].itemSold == kSaleOfItemGone) l.SaleOfAnItemGone(id);
          else if (s.lines[0].itemSold != kSaleOfNoItem) l.TieSale(id, purchase);
        },
        &made);
    if (ok && !made) {
      ADD_FAILURE() << "a sale refused";
      return false;
    }
    if (ok) live_[id] = Posted{s, true};
    return ok;
  }

  // A held item sold, in part or above its value, and kept in service; now
  // and then a sale the treasurer says is no item's, or an item's the books
  // no longer hold.
  bool Sell() {
    const LONG purchase = HeldItem();
    const Item& item = items_by_purchase_[purchase];
    Plan s = SaleOf(item);
    DateFrom(item, s);
    const int kind = Pick(7);
    if (kind == 0) s.lines[0].itemSold = kSaleOfNoItem;
    if (kind == 1) s.lines[0].itemSold = kSaleOfItemGone;
    return PostSale(s, purchase);
  }

  // A held item's value changed in the equipment dialog.
  bool ChangeValue() {
    const LONG purchase = HeldItem();
    const Item& item = items_by_purchase_[purchase];
    int pos = -1;
    EquipmentRecord e;
    if (FindEquipItem(0, item.description.c_str(), 1, &pos) != 1 ||
        XferEquipment(0, 0, &pos, nullptr, nullptr, &e) != 1) {
      ADD_FAILURE() << "finding " << item.description;
      return false;
    }
    e.currentValue = Amount();
    if (XferEquipment(1, 0, &pos, nullptr, nullptr, &e) != 1) {
      ADD_FAILURE() << "changing " << item.description;
      return false;
    }
    ledger_.ChangeValue(purchase, e.currentValue);
    return true;
  }

  // An item taken out of service, without a sale or with one before, on or
  // after its removal.
  bool TakeOutOfService() {
    const LONG purchase = HeldItem();
    Item& item = items_by_purchase_[purchase];
    Plan early, late;
    DateFrom(item, early);
    DateFrom(item, late);
    if (late.date < early.date) std::swap(early, late);
    const int kind = Pick(4);  // no sale; a sale before, on, after the removal
    const Plan& removal = kind == 1 ? late : early;
    if (kind == 1 || kind == 2) {
      Plan s = SaleOf(item);
      s.date = early.date;
      s.month = early.month;
      if (!PostSale(s, purchase)) return false;
    }
    if (!fixture::TakeOutOfService(item.description.c_str(), removal.date.c_str())) return false;
    item.removed = true;
    ledger_.RemoveItem(purchase, removal.date, removal.month);
    if (kind == 3) {
      Plan s = SaleOf(item);
      s.date = late.date;
      s.month = late.month;
      if (!PostSale(s, purchase)) return false;
    }
    return true;
  }

  LONG AnyLive(bool* equipment) {
    auto it = live_.begin();
    std::advance(it, Pick(static_cast<int>(live_.size())));
    *equipment = it->second.equipment;
    return it->first;
  }

  bool Edit() {
    bool equipment = false;
    const LONG id = AnyLive(&equipment);
    if (equipment) return Delete(id);
    // The transaction stays in its register; type, date and lines change.
    const int reg = live_[id].plan.reg;
    bool newEquipment = false;
    Plan s = NewPlan(&newEquipment);
    while (newEquipment) s = NewPlan(&newEquipment);
    s.reg = reg;
    for (Line& l : s.lines)
      while (l.account == reg) l.account = PickOf(kTransfers);
    return Resave(id, s);
  }

  // A transaction that moves a member's reserve dated anew, as it is
  // otherwise; false once the store refused.
  bool Redate() {
    std::vector<LONG> moving;
    for (const auto& [id, posted] : live_)
      for (const Line& l : posted.plan.lines)
        if (l.reserve != 0 && !l.parts.empty() && !posted.equipment) {
          moving.push_back(id);
          break;
        }
    if (moving.empty()) return Add();
    const LONG id = moving[static_cast<size_t>(Pick(static_cast<int>(moving.size())))];
    Plan s = live_[id].plan;
    Date(s);
    return Resave(id, s);
  }

  // Saves the stored transaction `id` as `s`; false once the store refused.
  bool Resave(LONG id, const Plan& s) {
    int row = -1;
    if (!FindTransactionRow(id, &row) || row < 0) {
      ADD_FAILURE() << "finding " << id;
      return false;
    }
    bool made = false;
    const bool ok = Post(
        s, row, id,
        [&](Ledger& l) {
          l.Remove(id);
          l.Post(id, s);
        },
        &made);
    if (ok && made) live_[id] = Posted{s, false};
    return ok;
  }

  bool Delete() {
    bool equipment = false;
    return Delete(AnyLive(&equipment));
  }
  bool Delete(LONG id) {
    // The purchase of an item out of service stays: its removal rests on it.
    const auto item = items_by_purchase_.find(id);
    if (item != items_by_purchase_.end() && item->second.removed) return Add();
    bool made = false;
    if (!Change([id] { return DeleteTransaction(static_cast<int>(id), 0); }, [id](Ledger& l) { l.Remove(id); },
                &made))
      return false;
    if (!made) return true;
    live_.erase(id);
    if (item != items_by_purchase_.end()) items_by_purchase_.erase(item);
    return NameUntiedAsNoItems();
  }

  // Each sale a deletion untied, opened and saved naming no item.
  bool NameUntiedAsNoItems() {
    std::vector<EquipmentSettle::Posting> untied;
    if (SalesUntiedSince(&untied) != 1) {
      ADD_FAILURE() << "reading the untied sales";
      return false;
    }
    for (const EquipmentSettle::Posting& sale : untied) {
      int row = -1;
      auto d = std::make_unique<TransactionDetail>();
      const int reg = live_[sale.id].plan.reg;
      if (!FindTransactionRow(sale.id, &row) ||
          XferTransaction(0, reg, row, 0, &d->transaction, d->lines, d->splits, d->shares) != 1) {
        ADD_FAILURE() << "loading " << sale.id;
        return false;
      }
      (sale.line < 0 ? d->transaction.itemSold : d->lines[sale.line].itemSold) = fixture::KeptAnswer(*d, sale.line,
                                                                                                     kSaleOfNoItem);
      if (XferTransaction(1, reg, row, 0, &d->transaction, d->lines, d->splits, d->shares) != 1) {
        ADD_FAILURE() << "naming " << sale.id;
        return false;
      }
    }
    return true;
  }

  std::mt19937 rng_;
  int first_;
  SplitMaker makeSplit_;
  SaleNamer nameSales_;
  int items_ = 0;
  Ledger ledger_;
  int reserveQuestions_ = 0, refused_ = 0;
  std::map<LONG, Posted> live_;
  std::map<LONG, Item> items_by_purchase_;
};

}  // namespace books
