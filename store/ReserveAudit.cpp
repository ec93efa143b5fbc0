#include "store/ReserveAudit.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/base/Collections.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"

namespace {

// The rows of a line-key table in order of key, and within a key in row
// order: the rows of one line are found without a pass over the table.
class RowsByLine {
 public:
  explicit RowsByLine(const LineKeyTable& table) {
    rows_.reserve(static_cast<size_t>(table.rowCount > 0 ? table.rowCount : 0));
    for (int r = 0; r < table.rowCount; ++r) rows_.push_back({table.keys[static_cast<size_t>(r)], r});
    std::sort(rows_.begin(), rows_.end());
  }
  // Visits the rows holding `lineKey` in row order until `visit` returns false.
  template <typename F>
  void Each(LONG lineKey, F&& visit) const {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), std::pair<LONG, int>{lineKey, -1});
    for (; it != rows_.end() && it->first == lineKey; ++it)
      if (!visit(it->second)) return;
  }

 private:
  std::vector<std::pair<LONG, int>> rows_;
};

}  // namespace

CResAudit::CResAudit() {
  const int members = MemberTable.rowCount;
  flags_.assign(static_cast<size_t>(members > 0 ? members : 0), 0);
  accountRows_ = AcctTable.rowCount;
  if (members <= 0 || accountRows_ <= 0 || !HasReserveAccounts() || !OpenReserveFile()) return;

  std::vector<AmountSum> balances(static_cast<size_t>(accountRows_) * static_cast<size_t>(members));
  // The first account row of each number, as BalanceIndex finds it.
  std::unordered_map<LONG, int> accountRow;
  for (int a = accountRows_ - 1; a >= 0; --a) accountRow[AcctTable.keys[static_cast<size_t>(a)].number] = a;
  auto entry = [&](LONG memberRow, LONG account) -> AmountSum* {
    if (memberRow < 0 || memberRow >= members) return nullptr;
    const auto a = accountRow.find(account);
    if (a == accountRow.end()) return nullptr;
    return &balances[static_cast<size_t>(a->second) + static_cast<size_t>(memberRow) * static_cast<size_t>(accountRows_)];
  };

  const char* failure = nullptr;
  // Initial reserves: a later record for the same member and account
  // replaces an earlier one.
  std::vector<ReserveRecord> reserves;
  if (ReadAllRecords(ReserveFile, reserves) < 0) failure = "reserve";
  for (const ReserveRecord& rec : reserves) {
    if (rec.memberRow == -1 || rec.account == -1) continue;
    if (AmountSum* e = entry(rec.memberRow, rec.account)) *e = AmountSum(rec.amount);
  }

  // Reserve shares of the year's split lines. A line's split is its last
  // split record.
  // Each record is read from a copy of its file read whole.
  RecordReadCache cache;
  const RowsByLine splits(SplitTable), shares(SubAcctTable);
  for (int r = 0; r < SupportTable.rowCount && !failure; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusLive || k.reserveAccount == 0) continue;
    const LONG lineKey = LineKey(k.id, k.line);
    bool haveSplit = false;
    SplitRecord split;
    splits.Each(lineKey, [&](int s) {
      if (ReadRecord(SplitFile, split, s) != 1) {
        failure = "split";
        return false;
      }
      haveSplit = true;
      return true;
    });
    if (failure || !haveSplit) continue;
    shares.Each(lineKey, [&](int s) {
      SubAccountRecord share;
      if (ReadRecord(SubAcctFile, share, s) != 1) {
        failure = "sub-account";
        return false;
      }
      if (AmountSum* e = entry(share.memberRow, k.reserveAccount))
        e->AddTimes(SignedAmount(k.reserveAccount, k.account, split.factor, share.cash, share.accountAmount),
                    split.factor);
      return true;
    });
  }

  // A balance beyond the amount range stems from a damaged record; its sign
  // means nothing, and the audit marks no one.
  bool beyond = false;
  if (!failure) {
    for (int m = 0; m < members && !beyond; ++m)
      for (int a = 0; a < accountRows_; ++a) {
        const AmountSum& b =
            balances[static_cast<size_t>(a) + static_cast<size_t>(m) * static_cast<size_t>(accountRows_)];
        if (!b.Fits()) {
          beyond = true;
          break;
        }
        if (b.Value() < 0) flags_[static_cast<size_t>(m)] = 1;
      }
  }
  CloseReserveFile();
  if (failure) ShowStoreError(ERR_READ, failure, MSG_FAILURE);
  else if (beyond) ShowStoreError(ERR_PARSE, "reserve balance (beyond the amount range)", MSG_ERROR);
  if (failure || beyond) flags_.assign(flags_.size(), 0);
}

CResAudit::~CResAudit() = default;

int CResAudit::IsNegative(int memberRow) const {
  if (memberRow < 0 || static_cast<size_t>(memberRow) >= flags_.size()) return 0;
  return flags_[static_cast<size_t>(memberRow)];
}

int CResAudit::BalanceIndex(int memberRow, int accountNumber) const {
  for (int a = 0; a < AcctTable.rowCount && a < accountRows_; ++a)
    if (AcctTable.keys[static_cast<size_t>(a)].number == accountNumber) return a + memberRow * accountRows_;
  return -1;
}

void GetReserveFootnotes(int perAccount, CStringArray* lines) {
  if (lines == nullptr) return;
  lines->RemoveAll();
  lines->SetSize(4);
  lines->SetAt(0, " ");
  if (perAccount) {
    lines->SetAt(1,
                 "(*) A negative reserve balance is unusual, indicating the member has spent more reserves than were");
    lines->SetAt(2,
                 "actually held.  This causes the member's Available Funds to appear greater than they actually are.");
  } else {
    lines->SetAt(1,
                 "(*) For at least one reserve account, the member spent more reserves than were actually held.  "
                 "This causes");
    lines->SetAt(2,
                 "the member's Available Funds to appear greater than they actually are.  See the Member Reserve "
                 "Totals");
    lines->SetAt(3, "report to determine which reserve account has been overspent.");
  }
}
