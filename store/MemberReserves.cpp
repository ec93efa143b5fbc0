#include "store/MemberReserves.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/ShownAsTyped.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/StoreUtil.h"
#include "store/TableQueries.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"

namespace {

// The live reserve accounts, by number.
std::vector<int> ReserveAccounts() {
  std::vector<int> accounts;
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && GetAcctClass(k.number) == 'R') accounts.push_back(k.number);
  }
  std::sort(accounts.begin(), accounts.end());
  accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
  return accounts;
}

// What a member's share of a line moves the line's reserve by, as the
// store posts it (store/Queries.cpp, SumMemberReserves).
long long ReserveShare(const SupportLineRecord& line, const SplitRecord& split, const SubAccountRecord& share) {
  return SignedAmount(line.reserveAccount, line.account, split.factor, share.cash, share.accountAmount) * split.factor;
}

// What the shares of a transaction move each member's reserve by, and the
// first line that moves it: by member row and reserve account.
using ReserveMoves = std::map<std::pair<int, int>, std::pair<long long, int>>;

void AddMoves(const TransactionDetail& d, ReserveMoves* moves) {
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const SupportLineRecord& l = d.lines[i];
    if (l.account == 0 || !l.split || l.reserveAccount == 0 || GetAcctClass(l.reserveAccount) != 'R') continue;
    for (int m = 0; m < kMemberSlots; ++m) {
      if (!TakesPart(d.shares[i][m])) continue;
      auto [it, fresh] = moves->emplace(std::pair{m, static_cast<int>(l.reserveAccount)}, std::pair{0LL, i});
      it->second.first += ReserveShare(l, d.splits[i], d.shares[i][m]);
    }
  }
}

// The account's name, as the lists show it.
std::string AccountName(int account) {
  const AcctKey* k = AccountKeyOf(account);
  return k != nullptr && k->status != kStatusDeleted ? std::string(k->name, strnlen(k->name, sizeof k->name)) : "";
}

std::string Dollars(long long cents) { return FormatDollars(static_cast<long>(cents), 0).GetString(); }

// "transaction "103" of account 101, dated 10/05/08": a transaction as the
// treasurer finds it (by its description when it has no number).
std::string TransactionNamed(LONG id) {
  TransactionRecord t;
  if (ReadTransactionById(static_cast<int>(id), &t) != 1) return "";
  const std::string number(t.number, strnlen(t.number, sizeof t.number));
  const std::string payee(t.payee, strnlen(t.payee, sizeof t.payee));
  std::string text = number.empty() ? ShownAsTyped(payee) : "transaction " + ShownAsTyped(number);
  char date[16] = "";
  FormatDate(t.date, DF_YYYYMMDD, DF_MM_DD_YY, date);
  return text + " of account " + std::to_string(t.account) + ", dated " + date;
}

// Where the reserve of a member in an account went below zero: what it
// opened the year at (the initial reserve, which a rollover carries below
// zero from the year before), the transactions whose passbook splits took
// it below zero or further below (the member's shares in date order from
// the initial reserve, those that take while it stands below zero after
// them), and how much of it those takes made (what taking less on them
// can mend).
struct BelowZeroBy {
  long long opening = 0;
  std::vector<LONG> ids;
  long long taken = 0;
};

// False after a failure (shown).
bool SplitsTakingBelowZero(int row, int account, BelowZeroBy* by) {
  *by = BelowZeroBy{};
  int initial = 0;
  if (!FindReserveRecord(account, row, &initial)) return false;
  by->opening = initial;
  const TransactionDates dates = LiveTransactionDates();
  std::vector<std::tuple<std::string, LONG, long long>> moves;
  for (int s = 0; s < SupportTable.rowCount; ++s) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(s)];
    if (k.status != kStatusLive || k.reserveAccount != account) continue;
    const auto d = dates.find(k.id);
    if (d == dates.end()) continue;
    SupportLineRecord line;
    line.account = k.account;
    line.reserveAccount = k.reserveAccount;
    const bool ok = ForEachShareOfLine(LineKey(k.id, k.line),
                                       [&](const SplitRecord& split, const SubAccountRecord& share) {
                                         if (share.memberRow == row)
                                           moves.emplace_back(d->second, k.id, ReserveShare(line, split, share));
                                       });
    if (!ok) return false;
  }
  std::sort(moves.begin(), moves.end());
  long long balance = initial;
  for (const auto& [date, id, move] : moves) {
    balance += move;
    if (move >= 0 || balance >= 0) continue;
    // The part of the take below zero.
    by->taken += std::min(-move, -balance);
    if (std::find(by->ids.begin(), by->ids.end(), id) == by->ids.end()) by->ids.push_back(id);
  }
  return true;
}

}  // namespace

int MemberReservesOf(int row, std::vector<MemberReserve>* out) {
  out->clear();
  if (!OpenReserveFile()) return 0;
  for (const int account : ReserveAccounts()) {
    int total = 0;
    if (!SumMemberReserves(account, row, nullptr, nullptr, &total)) {
      CloseReserveFile();
      return 0;
    }
    if (total != 0) out->push_back({account, total});
  }
  CloseReserveFile();
  return 1;
}

namespace {

// The one rule of a change of the members' reserves: every reserve the
// stored records move or the saved ones move is looked at, the stored
// moves taken out and the saved ones put in; a reserve the change leaves
// below zero, and lower than it stands, goes to `out`, in the order of the
// lines. Only a reserve the change lowers is read: a change that lowers
// none reads no reserve (most postings). 1, or 0 after a failure (shown).
int LoweredBelowZero(const ReserveMoves& stored, const ReserveMoves& saved, std::vector<ReserveTaken>* out) {
  std::map<ReserveMoves::key_type, ReserveTaken> lowered;
  const auto lower = [&lowered](const ReserveMoves::key_type& key, long long storedMove, long long savedMove, int line) {
    if (savedMove < storedMove) lowered[key] = {key.first, key.second, 0, -savedMove, -storedMove, line};
  };
  for (const auto& [key, move] : saved) {
    const auto before = stored.find(key);
    lower(key, before == stored.end() ? 0 : before->second.first, move.first, move.second);
  }
  for (const auto& [key, move] : stored)
    if (!saved.contains(key)) lower(key, move.first, 0, move.second);
  if (lowered.empty()) return 1;
  if (!OpenReserveFile()) return 0;
  for (auto& [key, taken] : lowered) {
    int now = 0;
    if (!SumMemberReserves(key.second, key.first, nullptr, nullptr, &now)) {
      CloseReserveFile();
      return 0;
    }
    taken.reserved = now + taken.stored;
    if (taken.After() < 0) out->push_back(taken);
  }
  CloseReserveFile();
  std::sort(out->begin(), out->end(), [](const ReserveTaken& a, const ReserveTaken& b) {
    return std::tie(a.line, a.account, a.memberRow) < std::tie(b.line, b.account, b.memberRow);
  });
  return 1;
}

}  // namespace

int ReservesTakenBelowZero(const TransactionDetail* work, LONG storedId, std::vector<ReserveTaken>* out) {
  out->clear();
  ReserveMoves saved, stored;
  if (work != nullptr) AddMoves(*work, &saved);
  if (const int row = storedId >= 0 ? LiveTransactionRow(storedId) : -1; row >= 0) {
    auto was = std::make_unique<TransactionDetail>();
    char message[256] = "";
    if (!LoadTransaction(row, &was->transaction, was->lines, was->splits, was->shares, message)) {
      DispMessage(message, MSG_FAILURE);
      return 0;
    }
    AddMoves(*was, &stored);
  }
  return LoweredBelowZero(stored, saved, out);
}

int OpeningReservesTakenBelowZero(int account, const int* memberRows, int count, const int* shares,
                                  std::vector<ReserveTaken>* out) {
  out->clear();
  ReserveMoves saved, stored;
  for (int j = 0; j < count; ++j)
    if (shares[j] != 0) saved[{memberRows[j], account}] = {shares[j], -1};
  // Each live member's opening reserve is its first record of the account
  // (as FindReserveRecord finds it), all of them taken in one pass over
  // the reserve file, which ends once every live member is found: a read
  // that fails before then fails as a member's own look would.
  std::vector<bool> looking(static_cast<size_t>(MemberTable.rowCount));
  int left = 0;
  for (int m = 0; m < MemberTable.rowCount; ++m) {
    if (MemberTable.keys[static_cast<size_t>(m)].status == kStatusDeleted) continue;
    looking[static_cast<size_t>(m)] = true;
    ++left;
  }
  if (!OpenReserveFile()) return 0;
  for (int r = 0; left > 0; ++r) {
    ReserveRecord rec;
    const int got = ReadRecord(ReserveFile, rec, r);
    if (got == -1) break;
    if (got == 0) {
      ShowStoreError(ERR_READ, "reserve", MSG_FAILURE);
      CloseReserveFile();
      return 0;
    }
    if (rec.account != account || rec.memberRow < 0 || rec.memberRow >= MemberTable.rowCount ||
        !looking[static_cast<size_t>(rec.memberRow)])
      continue;
    looking[static_cast<size_t>(rec.memberRow)] = false;
    --left;
    if (rec.amount != 0) stored[{rec.memberRow, account}] = {rec.amount, -1};
  }
  CloseReserveFile();
  return LoweredBelowZero(stored, saved, out);
}

std::string ReserveBelowZeroText(const char* who, int row, const std::vector<MemberReserve>& reserves) {
  std::string text;
  for (const MemberReserve& r : reserves) {
    if (r.amount >= 0) continue;
    if (!text.empty()) text += "\n\n";
    const std::string name = AccountName(r.account);
    const std::string account = std::to_string(r.account);
    text += std::string(who) + "'s reserve in account " + account + (name.empty() ? "" : " (" + name + ")") +
            " is below zero: " + Dollars(r.amount) + ": more was taken from it than was reserved";
    BelowZeroBy by;
    bool found = false;
    if (OpenReserveFile()) {
      found = SplitsTakingBelowZero(row, r.account, &by);
      CloseReserveFile();
    }
    const auto cents = [](long long amount) { return std::string(FormatCents(static_cast<long>(amount))); };
    const long long missing = -r.amount;
    const std::string reserveMore =
        "reserve " + cents(missing) + " more for the member in account " + account + ".";
    // Carried below zero from the year before: no split of this year is to
    // blame for that part.
    if (found && by.opening < 0)
      text += std::string(by.ids.empty() ? " before this year" : "") + ": it opened the year at " +
              Dollars(by.opening) + (by.ids.empty() ? "" : ", and");
    if (!found || by.ids.empty()) {
      text += ". To bring it to $0.00, " + reserveMore;
      continue;
    }
    text += std::string(by.opening < 0 ? " the" : ", by the") + " passbook split" + (by.ids.size() > 1 ? "s" : "") +
            " of ";
    for (size_t i = 0; i < by.ids.size() && i < 3; ++i)
      text += (i == 0 ? "" : i + 1 == std::min<size_t>(by.ids.size(), 3) ? " and " : ", ") + TransactionNamed(by.ids[i]);
    if (by.ids.size() > 3) text += " (and " + std::to_string(by.ids.size() - 3) + " more)";
    if (by.opening < 0) text += " took more";
    const std::string splits = by.ids.size() > 1 ? "those Passbook Splits" : "that Passbook Split";
    const long long less = std::min(missing, by.taken);
    text += ". To bring it to $0.00, take " + cents(less) + " less from the reserve on this member's line of " + splits +
            (less < missing ? " and reserve " + cents(missing - less) + " more for the member, or " : ", or ") +
            reserveMore;
  }
  return text;
}
