#include "store/FiltSplits.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "platform/base/OwnFile.h"
#include "common/TempFolder.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/StoreUtil.h"
#include "store/TransStore.h"

void PackFiltSplitRow(const FiltSplitRow& row, BYTE* out) {
  PutI32(out + 0, row.inRange);
  PutI32(out + 4, row.account);
  PutI32(out + 8, row.passbook);
  PutI32(out + 12, row.amount);
}

void UnpackFiltSplitRow(const BYTE* in, FiltSplitRow& row) {
  row.inRange = GetI32(in + 0);
  row.account = GetI32(in + 4);
  row.passbook = GetI32(in + 8);
  row.amount = GetI32(in + 12);
}

namespace {

bool InNonEmptyList(const CUIntArray& list, LONG value) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (static_cast<LONG>(list.GetAt(i)) == value) return true;
  return false;
}

// An empty list takes every value.
bool InList(const CUIntArray& list, LONG value) { return list.GetSize() == 0 || InNonEmptyList(list, value); }

// Position of each member row in the first member index; -1 for rows of
// deleted members and of members without a passbook.
std::vector<int> PassbookPositions() {
  std::vector<int> pos(static_cast<size_t>(std::max(MemberTable.rowCount, 0)), -1);
  int n = std::min<int>(MemberTable.rowCount, static_cast<int>(MemberTable.byTypeName.size()));
  for (int p = 0; p < n; ++p) {
    int row = MemberTable.byTypeName[static_cast<size_t>(p)];
    if (row < 0 || row >= MemberTable.rowCount) continue;
    const MemberKey& k = MemberTable.keys[static_cast<size_t>(row)];
    if (k.status != kStatusDeleted && k.passbook != 0) pos[static_cast<size_t>(row)] = p;
  }
  return pos;
}

}  // namespace

CFiltSplits::CFiltSplits() = default;

CFiltSplits::~CFiltSplits() {
  // The file stays in its folder; the handle does not outlive the object.
  if (file_) std::fclose(file_);
}

void CFiltSplits::SetError(ErrorTextIndex index, const char* item) {
  if (!errorText_.IsEmpty()) return;  // the first failure is the one to tell
  FormatErrorTextStr(errorText_, index, item);
}

int CFiltSplits::Open(int create) {
  if (++openCount_ == 1) {
    if (path_.IsEmpty()) {
      errorText_ = "Missing filename in CFiltSplits::_Open";
      openCount_ = 0;
      return 0;
    }
    // Made new in the temp folder, never a file someone put under its
    // name; opened again only as the user's own file.
    std::string why;
    file_ = create ? MakeNewStream(path_.str(), &why) : OpenOwnStream(path_.str(), "r+b", &why);
    if (file_ == nullptr) {
      // A refusal names the file and what stands there.
      SetError(ERR_OPEN, errno != 0 ? "CFiltSplits::_Open"
                                    : ("CFiltSplits::_Open (" + path_.str() + ": " + why + ")").c_str());
      openCount_ = 0;
      return 0;
    }
  }
  std::rewind(file_);
  return 1;
}

int CFiltSplits::Close() {
  if (openCount_ > 0) --openCount_;
  if (file_ == nullptr) return 1;
  if (openCount_ == 0) {
    int failed = std::fclose(file_);
    file_ = nullptr;
    if (failed != 0) {
      SetError(ERR_CLOSE, "CFiltSplits::_Close");
      return 0;
    }
  } else {
    std::fflush(file_);
  }
  return 1;
}

int CFiltSplits::ReadRow(int row, FiltSplitRow& out) {
  BYTE buf[kFiltSplitRowSize];
  if (std::fseek(file_, static_cast<long>(row) * kFiltSplitRowSize, SEEK_SET) != 0 ||
      std::fread(buf, kFiltSplitRowSize, 1, file_) != 1)
    return std::feof(file_) ? -1 : 0;
  UnpackFiltSplitRow(buf, out);
  return 1;
}

int CFiltSplits::WriteRow(int row, const FiltSplitRow& in) {
  BYTE buf[kFiltSplitRowSize];
  PackFiltSplitRow(in, buf);
  return std::fseek(file_, static_cast<long>(row) * kFiltSplitRowSize, SEEK_SET) == 0 &&
         std::fwrite(buf, kFiltSplitRowSize, 1, file_) == 1;
}

namespace {

// A member's share of a split line as the line's account takes it;
// `passbook` becomes -1 where the share is none of the member's.
AmountSum ShareAmount(LONG account, LONG factor, const SubAccountRecord& share, LONG* passbook) {
  AmountSum amount;
  if (account == kDuesAccount) {
    // Dues are the unit's income whether a member pays them in cash or
    // from the passbook: the whole share is the unit's, as the account
    // holds it. (The passbook side of a dues share is its debit, which
    // is no income of the member's.)
    amount.AddTimes(static_cast<long long>(share.cash) + share.accountAmount, factor);
    *passbook = -1;
  } else {
    amount.AddTimes(SignedAmount(account, -1, factor, share.cash, share.accountAmount), factor);
  }
  return amount;
}

// The index of `rows` rows: by their sort keys (stable), or as written
// when there are none.
void IndexRows(int rows, const std::vector<LONG>* sortKeys, CUIntArray& index) {
  index.SetSize(rows);
  for (int i = 0; i < rows; ++i) index.SetAt(i, static_cast<UINT>(i));
  if (!sortKeys) return;
  std::vector<int> order(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return (*sortKeys)[static_cast<size_t>(a)] < (*sortKeys)[static_cast<size_t>(b)];
  });
  for (int i = 0; i < rows; ++i) index.SetAt(i, static_cast<UINT>(order[static_cast<size_t>(i)]));
}

// What one live support line puts on its account: a plain line its posted
// amount as the unit's; a split the unit's own share (what the line leaves
// the members, as every figure of a split reads it, so that the line's rows
// add up to its amount) and each member's passbook share. False, with the
// record that could not be read named in `*unread`, when the books fail a
// read; a split line whose split is not there puts nothing.
struct LineAmount {
  LONG account = 0;
  LONG passbook = -1;
  AmountSum amount;
};
bool LineAmounts(int supportRow, int transRow, const std::vector<int>& passbookPos, std::vector<LineAmount>* out,
                 const char** unread) {
  out->clear();
  const SupportKey& k = SupportTable.keys[static_cast<size_t>(supportRow)];
  SupportLineRecord line;
  if (ReadRecord(SupportFile, line, supportRow) != 1) return *unread = "support account", false;
  TransactionRecord trans;
  if (line.split == 0) {
    if (ReadRecord(TransFile, trans, transRow) != 1) return *unread = "transaction", false;
    const long long posted = Posted(line.factor, line.amount);
    out->push_back({line.account, -1, AmountSum(GetAcctClass(line.account) == 'E' ? -posted : posted)});
    return true;
  }
  const LONG lineKey = LineKey(k.id, k.line);
  int splitRow = -1;
  if (!FindSplitRow(lineKey, &splitRow)) return true;
  SplitRecord split;
  if (ReadRecord(SplitFile, split, splitRow) != 1) return *unread = "split", false;
  if (ReadRecord(TransFile, trans, transRow) != 1) return *unread = "transaction", false;
  std::vector<SubAccountRecord> shares;
  for (int s = 0; s < SubAcctTable.rowCount; ++s) {
    if (SubAcctTable.keys[static_cast<size_t>(s)] != lineKey) continue;
    SubAccountRecord share;
    if (ReadRecord(SubAcctFile, share, s) != 1) return *unread = "sub-account", false;
    shares.push_back(share);
  }
  const long long unitShare =
      SplitUnitShare(line.amount, SplitMembersPart(trans.account, trans.factor, line.account, shares.data(), shares.size()));
  if (unitShare != 0) out->push_back({line.account, -1, AmountSum(split.factor * unitShare)});
  for (const SubAccountRecord& share : shares) {
    LONG passbook = -1;
    if (share.memberRow >= 0 && share.memberRow < static_cast<LONG>(passbookPos.size()))
      passbook = passbookPos[static_cast<size_t>(share.memberRow)];
    const AmountSum amount = ShareAmount(line.account, split.factor, share, &passbook);
    out->push_back({line.account, passbook, amount});
  }
  return true;
}

}  // namespace

int CFiltSplits::Initialize(const CString& folder, const CString& fromDate, const CString& toDate,
                            const CUIntArray& accounts) {
  errorText_.Empty();
  rowIndex_.RemoveAll();
  passCursor_ = 0;
  folder_ = folder;
  path_ = JoinPath(static_cast<LPCTSTR>(folder), "filtsplt.tmp").c_str();
  if (!Open(1)) return 0;

  const std::vector<int> passbookPos = PassbookPositions();
  std::vector<LONG> sortKeys;
  std::vector<LineAmount> amounts;
  int rows = 0;
  for (int r = 0; r < SupportTable.rowCount && errorText_.IsEmpty(); ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusLive || !InNonEmptyList(accounts, k.account)) continue;
    int transRow = -1;
    if (!FindTransactionRow(k.id, &transRow)) continue;
    const char* unread = nullptr;
    if (!LineAmounts(r, transRow, passbookPos, &amounts, &unread)) {
      SetError(ERR_READ, unread);
      break;
    }
    const TransKey& tk = TransTable.keys[static_cast<size_t>(transRow)];
    const LONG inRange = DateInRange(fromDate, toDate, DayCounted(tk.date), DF_YYYYMMDD) ? 1 : 0;
    for (const LineAmount& a : amounts) {
      // A row holds a 32-bit amount; one beyond that stems from a damaged record.
      if (!a.amount.Fits()) {
        SetError(ERR_PARSE, "split amount (beyond the amount range)");
        break;
      }
      if (!WriteRow(rows, FiltSplitRow{inRange, a.account, a.passbook, a.amount.Value()})) {
        SetError(ERR_WRITE, "CFiltSplits::Initialize");
        break;
      }
      sortKeys.push_back(a.passbook);
      ++rows;
    }
  }
  Close();

  // Rows as written when the walk failed; otherwise in passbook order.
  IndexRows(rows, errorText_.IsEmpty() ? &sortKeys : nullptr, rowIndex_);
  return Result();
}

int CFiltSplits::Sum(int rangeFlag, const CUIntArray& accounts, const CUIntArray& passbooks, int* unitTotal,
                     int* memberTotal) {
  errorText_.Empty();
  AmountSum unit, member;
  if (Open(0)) {
    constexpr int kBlock = 128;
    std::vector<BYTE> block;
    try {
      block.resize(static_cast<size_t>(kBlock) * kFiltSplitRowSize);
    } catch (...) {
      SetError(ERR_ALLOC, "CFiltSplits::Sum");
    }
    while (errorText_.IsEmpty()) {
      size_t got = std::fread(block.data(), kFiltSplitRowSize, kBlock, file_);
      for (size_t i = 0; i < got; ++i) {
        FiltSplitRow row;
        UnpackFiltSplitRow(block.data() + i * kFiltSplitRowSize, row);
        if (row.inRange != rangeFlag || !InList(accounts, row.account) || !InList(passbooks, row.passbook)) continue;
        (row.passbook == -1 ? unit : member) += row.amount;
      }
      if (got < static_cast<size_t>(kBlock)) {
        if (std::ferror(file_)) SetError(ERR_READ, "CFiltSplits::Sum");
        break;
      }
    }
    Close();
  }
  const bool fits = unit.Fits() && member.Fits();
  if (!fits) SetError(ERR_PARSE, "passbook totals (beyond the amount range)");
  if (unitTotal) *unitTotal = fits ? unit.Value() : 0;
  if (memberTotal) *memberTotal = fits ? member.Value() : 0;
  return Result();
}

int CFiltSplits::GetNextPass(int restart, int rangeFlag, const CUIntArray& accounts, int* passbook,
                             int* incomeTotal, int* otherTotal) {
  errorText_.Empty();
  if (restart) passCursor_ = 0;
  AmountSum income, other;
  bool found = false;
  LONG group = 0;
  if (Open(0)) {
    while (passCursor_ < rowIndex_.GetSize()) {
      int at = passCursor_++;
      FiltSplitRow row;
      int r = ReadRow(static_cast<int>(rowIndex_.GetAt(at)), row);
      if (r == -1) break;
      if (r == 0) {
        SetError(ERR_READ, "CFiltSplits::GetNextPass");
        break;
      }
      bool matches = row.inRange == rangeFlag && InList(accounts, row.account);
      if (!found) {
        if (!matches) continue;
        found = true;
        group = row.passbook;
      } else if (row.passbook != group) {
        passCursor_ = at;  // the next call starts with this passbook
        break;
      } else if (!matches) {
        continue;
      }
      (GetAcctClass(row.account) == 'I' ? income : other) += row.amount;
    }
    Close();
  }
  const bool fits = income.Fits() && other.Fits();
  if (!fits) SetError(ERR_PARSE, "passbook totals (beyond the amount range)");
  if (found && passbook) *passbook = group;
  if (incomeTotal) *incomeTotal = fits ? income.Value() : 0;
  if (otherTotal) *otherTotal = fits ? other.Value() : 0;
  return found ? Result() : 0;
}

int CFiltSplits::Sort() {
  errorText_.Empty();
  if (!Open(0)) return 0;
  std::fseek(file_, 0, SEEK_END);
  int n = static_cast<int>(std::ftell(file_) / kFiltSplitRowSize);
  for (int j = 0; j < n - 1 && errorText_.IsEmpty(); ++j) {
    ReportProgress("Sorting passbooks...", j, n);
    FiltSplitRow a;
    if (ReadRow(j, a) != 1) {
      SetError(ERR_READ, "CFiltSplits::_Sort");
      break;
    }
    for (int t = j + 1; t < n; ++t) {
      FiltSplitRow b;
      if (ReadRow(t, b) != 1) {
        SetError(ERR_READ, "CFiltSplits::_Sort");
        break;
      }
      if (b.passbook < a.passbook || (b.passbook == a.passbook && b.account < a.account)) {
        if (!WriteRow(j, b) || !WriteRow(t, a)) {
          SetError(ERR_WRITE, "CFiltSplits::_Sort");
          break;
        }
        a = b;
      }
    }
  }
  if (n > 0) ReportProgress("Sorting passbooks...", n, n);
  Close();
  // The rows now lie in passbook order; the index follows them.
  rowIndex_.SetSize(n);
  for (int i = 0; i < n; ++i) rowIndex_.SetAt(i, static_cast<UINT>(i));
  return Result();
}
