#include "store/MemberReserves.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/ShownAsTyped.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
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

void AddMoves(const TransactionArrays& d, ReserveMoves* moves) {
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    // As the store writes the line: one on a reserve account naming none
    // is that account's own reserve posting.
    SupportLineRecord l = d.lines[i];
    KeepOwnReserve(&l);
    if (l.account == 0 || !l.split || l.reserveAccount == 0 || GetAcctClass(l.reserveAccount) != 'R') continue;
    for (int m = 0; m < kMemberSlots; ++m) {
      if (!TakesPart(d.shares[i][m])) continue;
      auto [it, fresh] = moves->emplace(std::pair{m, static_cast<int>(l.reserveAccount)}, std::pair{0LL, i});
      it->second.first += ReserveShare(l, d.splits[i], d.shares[i][m]);
    }
  }
}

// The day a transaction moves the reserves, yyyymmdd, as every figure
// counts it (store/DayCounted.h).
std::string DayOf(const TransactionRecord& t) {
  return DayCounted(std::string(t.date, strnlen(t.date, sizeof t.date)).c_str());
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

// A share's move of a member's reserve, on its transaction's date.
struct ShareMove {
  std::string date;  // yyyymmdd
  LONG id = 0;
  long long amount = 0;
  bool operator<(const ShareMove& other) const {
    return std::tie(date, id, amount) < std::tie(other.date, other.id, other.amount);
  }
};

// The reserve of the member at `row` in `account` as the books hold it:
// its initial reserve and the move of each of the member's shares dated in
// the year, in date order, as SumMemberReserves counts them (a line's
// first share of the member; a second one, which no save writes, counts
// for nothing there). The reserve file open. False after a failure
// (shown).
bool ReserveMovesOf(int row, int account, long long* opening, std::vector<ShareMove>* moves) {
  int initial = 0;
  if (!FindReserveRecord(account, row, &initial)) return false;
  *opening = initial;
  moves->clear();
  const TransactionDates dates = LiveTransactionDates();
  for (int s = 0; s < SupportTable.rowCount; ++s) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(s)];
    if (k.status != kStatusLive || k.reserveAccount != account) continue;
    const auto d = dates.find(k.id);
    if (d == dates.end() || !DateInRange(FiscalStartDate, FiscalEndDate, d->second, DF_YYYYMMDD)) continue;
    SupportLineRecord line;
    line.account = k.account;
    line.reserveAccount = k.reserveAccount;
    bool counted = false;
    const bool ok = ForEachShareOfLine(LineKey(k.id, k.line),
                                       [&](const SplitRecord& split, const SubAccountRecord& share) {
                                         if (share.memberRow != row || counted) return;
                                         counted = true;
                                         moves->push_back({d->second, k.id, ReserveShare(line, split, share)});
                                       });
    if (!ok) return false;
  }
  std::sort(moves->begin(), moves->end());
  return true;
}

// False after a failure (shown).
bool SplitsTakingBelowZero(int row, int account, BelowZeroBy* by) {
  *by = BelowZeroBy{};
  std::vector<ShareMove> moves;
  if (!ReserveMovesOf(row, account, &by->opening, &moves)) return false;
  long long balance = by->opening;
  for (const ShareMove& move : moves) {
    balance += move.amount;
    if (move.amount >= 0 || balance >= 0) continue;
    // The part of the take below zero.
    by->taken += std::min(-move.amount, -balance);
    if (std::find(by->ids.begin(), by->ids.end(), move.id) == by->ids.end()) by->ids.push_back(move.id);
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

int DeletedMembersKeepingReserve(int account, std::vector<int>* rows) {
  rows->clear();
  std::vector<ReserveRecord> records;
  if (ReadAllRecords(ReserveFile, records) < 0) {
    ShowStoreError(ERR_READ, "reserve", MSG_FAILURE);
    return 0;
  }
  const std::vector<int> live = ReserveAccounts();
  for (const ReserveRecord& rec : records) {
    const LONG row = MemberRowNamedBy(rec);
    if (row < 0 || row >= MemberTable.rowCount || (account != -1 && rec.account != account) ||
        MemberTable.keys[static_cast<size_t>(row)].status != kStatusDeleted ||
        std::find(live.begin(), live.end(), rec.account) == live.end() ||
        std::find(rows->begin(), rows->end(), row) != rows->end())
      continue;
    rows->push_back(row);
  }
  std::sort(rows->begin(), rows->end(), [](int a, int b) { return KeptReserveHolderName(a) < KeptReserveHolderName(b); });
  return 1;
}

std::string KeptReserveHolderName(int row) {
  char name[96];
  FormatPersonName(nullptr, 0, MemberTable.keys[static_cast<size_t>(row)], " (deleted)", name);
  return name;
}

namespace {

// What a transaction's shares move the reserves by, and the day they move
// them (empty: the year's opening, as an opening reserve does).
struct DatedMoves {
  ReserveMoves moves;
  std::string date;
};

// One reserve a change moves: what it moved by as stored and moves by as
// changed, on each one's day.
struct ChangedReserve {
  std::pair<int, int> key;  // member row, reserve account
  long long stored = 0, saved = 0;
  std::string storedDay, savedDay;
  int line = -1;
  // Whether the reserve would stand lower on some day: only such a reserve
  // is read.
  bool LowersSomeDay() const {
    if (storedDay == savedDay) return saved < stored;
    return saved < stored || (savedDay < storedDay ? saved : -stored) < 0;
  }
};

// The changed reserve `c` judged by date, the reserve file open: the
// reserve as the books hold it at the end of each day, and as changed (the
// stored move taken out on its day and the saved one put in on its own,
// each as the books count it: a day outside the year counts for nothing).
// Goes to `out` when the change takes it below zero on a day it stood at
// or above zero, or lower than it stood that day where it stood below
// zero already (LoweredBelowZero). False after a failure (shown).
bool JudgedByDate(const ChangedReserve& c, std::vector<ReserveTaken>* out) {
  long long opening = 0;
  std::vector<ShareMove> moves;
  if (!ReserveMovesOf(c.key.first, c.key.second, &opening, &moves)) return false;
  // Each day's move as it stands and as changed; the opening first.
  std::map<std::string, std::pair<long long, long long>> days{{"", {opening, opening}}};
  for (const ShareMove& m : moves) {
    days[m.date].first += m.amount;
    days[m.date].second += m.amount;
  }
  const auto counted = [](const std::string& day) {
    return day.empty() || DateInRange(FiscalStartDate, FiscalEndDate, day.c_str(), DF_YYYYMMDD);
  };
  const long long stored = counted(c.storedDay) ? c.stored : 0, saved = counted(c.savedDay) ? c.saved : 0;
  days[c.storedDay].second -= stored;
  days[c.savedDay].second += saved;
  DayBalances now, changed;
  long long standing = 0, after = 0;
  for (const auto& [day, move] : days) {
    now.emplace_back(day, standing += move.first);
    changed.emplace_back(day, after += move.second);
  }
  const std::optional<Lowering> lowered = LoweredBelowZero(now, changed);
  if (!lowered) return true;
  const LowPoint& low = lowered->low;
  ReserveTaken taken{c.key.first, c.key.second, standing - stored, -saved, -stored, c.line, c.savedDay, low, 0};
  taken.held = low.balance - (c.savedDay <= low.day ? saved : 0);
  out->push_back(std::move(taken));
  return true;
}

// The one rule of a change of the members' reserves: every reserve the
// stored records move or the saved ones move is looked at, the stored
// moves taken out and the saved ones put in, each on its day; a reserve
// the change takes below zero (JudgedByDate) goes to `out`, in the order
// of the lines. Only a reserve the change lowers on some day is read: a
// change that lowers none reads no reserve (most postings). 1, or 0 after
// a failure (shown).
int ReservesLowered(const DatedMoves& stored, const DatedMoves& saved, std::vector<ReserveTaken>* out) {
  std::map<ReserveMoves::key_type, ChangedReserve> changes;
  for (const auto& [key, move] : stored.moves)
    changes[key] = {key, move.first, 0, stored.date, stored.date, move.second};
  for (const auto& [key, move] : saved.moves) {
    const auto [it, fresh] = changes.try_emplace(key, ChangedReserve{key, 0, 0, saved.date, saved.date, -1});
    it->second.saved = move.first;
    it->second.savedDay = saved.date;
    it->second.line = move.second;
  }
  std::erase_if(changes, [](const auto& change) { return !change.second.LowersSomeDay(); });
  if (changes.empty()) return 1;
  if (!OpenReserveFile()) return 0;
  for (const auto& [key, change] : changes) {
    if (!JudgedByDate(change, out)) {
      CloseReserveFile();
      return 0;
    }
  }
  CloseReserveFile();
  std::sort(out->begin(), out->end(), [](const ReserveTaken& a, const ReserveTaken& b) {
    return std::tie(a.line, a.account, a.memberRow) < std::tie(b.line, b.account, b.memberRow);
  });
  return 1;
}

}  // namespace

TransactionArrays ArraysOf(const TransactionDetail& d) { return {&d.transaction, d.lines, d.splits, d.shares}; }

int ReservesTakenBelowZero(const TransactionArrays* work, const TransactionArrays* stored,
                           std::vector<ReserveTaken>* out) {
  out->clear();
  DatedMoves saved, was;
  if (work != nullptr) {
    AddMoves(*work, &saved.moves);
    saved.date = DayOf(*work->transaction);
  }
  if (stored != nullptr) {
    AddMoves(*stored, &was.moves);
    was.date = DayOf(*stored->transaction);
  }
  return ReservesLowered(was, saved, out);
}

int ReservesTakenBelowZero(const TransactionDetail* work, LONG storedId, std::vector<ReserveTaken>* out) {
  out->clear();
  const TransactionArrays saved = work != nullptr ? ArraysOf(*work) : TransactionArrays{};
  std::unique_ptr<TransactionDetail> was;
  if (const int row = storedId >= 0 ? LiveTransactionRow(storedId) : -1; row >= 0) {
    was = std::make_unique<TransactionDetail>();
    char message[256] = "";
    if (!LoadTransaction(row, &was->transaction, was->lines, was->splits, was->shares, message)) {
      DispMessage(message, MSG_FAILURE);
      return 0;
    }
  }
  const TransactionArrays stored = was ? ArraysOf(*was) : TransactionArrays{};
  return ReservesTakenBelowZero(work != nullptr ? &saved : nullptr, was ? &stored : nullptr, out);
}

int OpeningReservesTakenBelowZero(int account, const int* memberRows, int count, const int* shares,
                                  std::vector<ReserveTaken>* out) {
  out->clear();
  // Opening reserves move the reserves from the year's opening on.
  DatedMoves saved, stored;
  for (int j = 0; j < count; ++j)
    if (shares[j] != 0) saved.moves[{memberRows[j], account}] = {shares[j], -1};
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
    if (rec.amount != 0) stored.moves[{rec.memberRow, account}] = {rec.amount, -1};
  }
  CloseReserveFile();
  return ReservesLowered(stored, saved, out);
}

int OpeningReserveTakenBelowZero(int account, int memberRow, int share, std::vector<ReserveTaken>* out) {
  out->clear();
  DatedMoves saved, stored;
  int opening = 0;
  if (!OpenReserveFile()) return 0;
  const bool found = FindReserveRecord(account, memberRow, &opening) != 0;
  CloseReserveFile();
  if (!found) return 0;
  if (opening != 0) stored.moves[{memberRow, account}] = {opening, -1};
  if (share != 0) saved.moves[{memberRow, account}] = {share, -1};
  return ReservesLowered(stored, saved, out);
}

std::string ReserveAccountNamed(int account) {
  std::string text = std::to_string(account);
  if (const AcctKey* k = AccountKeyOf(account); k != nullptr && k->status != kStatusDeleted && k->name[0])
    text += " (" + std::string(k->name, strnlen(k->name, sizeof k->name)) + ")";
  return text;
}

std::string ReserveBelowZeroText(const char* who, int row, const std::vector<MemberReserve>& reserves) {
  std::string text;
  for (const MemberReserve& r : reserves) {
    if (r.amount >= 0) continue;
    if (!text.empty()) text += "\n\n";
    const std::string account = std::to_string(r.account);
    text += std::string(who) + "'s reserve in account " + ReserveAccountNamed(r.account) + " is below zero: " +
            Dollars(r.amount) + ": more was taken from it than was reserved";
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
