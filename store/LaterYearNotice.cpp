#include "store/LaterYearNotice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "store/AcctClass.h"
#include "store/CarriedShares.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// "FY27" for "2027".
std::string YearName(const char* year) { return std::string("FY") + (year[0] && year[1] ? year + 2 : year); }

// The year listed next after `year`, or null.
const FiscalYearNode* ListedAfter(int year) {
  const FiscalYearNode* next = nullptr;
  for (const FiscalYearNode* n = YearList; n != nullptr; n = n->next) {
    const int y = std::atoi(n->year);
    if (y > year && (next == nullptr || y < std::atoi(next->year))) next = n;
  }
  return next;
}

// The year listed after the loaded one, when the books open are the loaded
// year's; else null.
const FiscalYearNode* LaterYear() {
  if (CurrentYearNode == nullptr || !CurrentFiscalYear[0]) return nullptr;
  if (!SameFolderPath(DataFolder, CurrentYearNode->folder)) return nullptr;
  return ListedAfter(std::atoi(CurrentFiscalYear));
}

// The notice: `later` opened with `changed`'s closing figures; `what`
// says what no longer agrees with them and why.
std::string LaterYearWords(const std::string& later, const std::string& changed, const std::string& what) {
  return later + " opens with " + changed + "'s closing figures as they stood when " + later +
         " was made from them (by a rollover, or for a year converted from the previous version's books, by that "
         "version's rollover before the conversion). " + what + "\n\nTo bring them in line, correct " + later +
         "'s openings by hand to match " + changed + "'s closing figures. Rolling " + changed + " over into " +
         later + " again would bring them in too, but it replaces " + later + "'s books whole: every transaction "
         "entered in " + later + ", and every change made there to its accounts, members, equipment and other "
         "records, would be gone.";
}

// The acts gathering their changes' notices, and whether one of them owes
// one.
int gathering = 0;
bool owed = false;

// The records of `bytes`, a file of records of type Rec; a part record at
// its end is none.
template <class Rec>
std::vector<Rec> RecordsIn(const void* bytes, std::size_t length) {
  constexpr std::size_t size = RecordSize<Rec>::value;
  std::vector<Rec> out(length / size);
  for (std::size_t i = 0; i < out.size(); ++i) Unpack(static_cast<const BYTE*>(bytes) + i * size, out[i]);
  return out;
}

// The account a record's budget fields lead to: an account's own number,
// a budget's.
LONG BudgetAccountOf(const YearFileKind* kind, const unsigned char* record) {
  if (kind->path == AcctPath) return RecordsIn<AccountRecord>(record, kAccountRecordSize)[0].number;
  if (kind->path == BudgetPath) return RecordsIn<BudgetRecord>(record, kBudgetRecordSize)[0].number;
  return 0;
}

// Whether the later year holds for `account` the budget this year held
// when the rollover made it: the rollover kept the budgets. One made from
// this year's actual figures (the rollover's default), or none at all,
// was no budget of this year's, and a change of this year's moves nothing
// there. True when it cannot be told (the later year's files unread).
bool LaterYearKeptBudgetOf(LONG account) {
  const FiscalYearNode* next = LaterYear();
  if (next == nullptr) return false;
  const YearFolder folder(next->folder, std::string(next->year).substr(2));
  const YearBooks books(folder);
  std::string accounts, budgets;
  if (!books.ReadFile(*YearFileOfPath(AcctPath), &accounts) || !books.ReadFile(*YearFileOfPath(BudgetPath), &budgets) ||
      accounts.size() < kAccountRecordSize)
    return true;
  LONG row = -1;
  for (const AccountRecord& a : RecordsIn<AccountRecord>(accounts.data(), accounts.size()))
    if (a.status != kStatusDeleted && a.number == account) row = a.budgetRow;
  const std::vector<BudgetRecord> held = RecordsIn<BudgetRecord>(budgets.data(), budgets.size());
  if (row < 0 || static_cast<std::size_t>(row) >= held.size()) return false;
  const BudgetRecord& budget = held[static_cast<std::size_t>(row)];
  if (budget.status == kStatusDeleted || budget.number != account) return false;
  std::map<int, std::array<int, 12>> activity;
  if (!SumActivityByMonth(&activity)) return true;
  std::array<int, 12> actual{};
  if (const auto it = activity.find(account); it != activity.end()) actual = it->second;
  for (int m = 0; m < 12; ++m)
    if (budget.months[m] != actual[static_cast<std::size_t>(m)]) return true;
  return false;
}

// The bytes of the loaded year's file of `kind` as the disk holds them.
std::vector<unsigned char> FileNow(const YearFileKind& kind) {
  std::vector<unsigned char> bytes;
  FILE* file = kind.handle != nullptr ? *kind.handle : nullptr;
  struct stat st {};
  if (file != nullptr && ::fstat(fileno(file), &st) == 0 && st.st_size > 0) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    const ssize_t got = ::pread(fileno(file), bytes.data(), bytes.size(), 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  return bytes;
}

// The bytes of the four files the members' shares are read from, each
// read once.
struct ShareFiles {
  std::vector<unsigned char> trans, splits, shares, lines;
};

ShareFiles ShareFilesNow() {
  return {FileNow(*YearFileOfPath(TransPath)), FileNow(*YearFileOfPath(SplitPath)),
          FileNow(*YearFileOfPath(SubAcctPath)), FileNow(*YearFileOfPath(SupportPath))};
}

// `bytes`, the file of `kind`, with the writes of `laid` to it laid over
// them in order.
void LayOver(const YearFileKind& kind, std::vector<unsigned char>& bytes, const std::vector<LaidWrite>& laid) {
  for (const LaidWrite& w : laid) {
    if (w.kind != &kind || w.offset < 0) continue;
    const std::size_t at = static_cast<std::size_t>(w.offset), end = at + w.bytes->size();
    if (bytes.size() < end) bytes.resize(end, 0);
    std::memcpy(bytes.data() + at, w.bytes->data(), w.bytes->size());
  }
}

ShareFiles LaidOver(ShareFiles files, const std::vector<LaidWrite>& laid) {
  LayOver(*YearFileOfPath(TransPath), files.trans, laid);
  LayOver(*YearFileOfPath(SplitPath), files.splits, laid);
  LayOver(*YearFileOfPath(SubAcctPath), files.shares, laid);
  LayOver(*YearFileOfPath(SupportPath), files.lines, laid);
  return files;
}

template <class Rec>
std::vector<Rec> RecordsOf(const std::vector<unsigned char>& bytes) {
  return RecordsIn<Rec>(bytes.data(), bytes.size());
}

// Adds `amount` times `factor` to the figure of `key`; a sum beyond what
// the figures hold stays at the lowest one.
void Add(SharesCarried& figures, const std::tuple<char, LONG, LONG>& key, long long amount, long long factor) {
  long long& sum = figures[key];
  long long term = 0;
  if (sum == LLONG_MIN || __builtin_mul_overflow(amount, factor, &term) || __builtin_add_overflow(sum, term, &sum))
    sum = LLONG_MIN;
}

// What one line's shares carry into the next year (store/CarriedShares.h).
void AddLineShares(SharesCarried& figures, const SupportLineRecord& line, const SplitRecord& split,
                   const std::vector<SubAccountRecord>& shares, bool scheduled) {
  for (const CarriedShare& c :
       CarriedSharesOfLine(line.account, line.reserveAccount, split, shares.data(), shares.size(), scheduled))
    if (c.carried) Add(figures, {c.kind, c.account, c.memberRow}, c.amount, c.factor);
}

SharesCarried SharesCarriedOf(const ShareFiles& files) {
  std::unordered_set<LONG> live;
  for (const TransactionRecord& t : RecordsOf<TransactionRecord>(files.trans))
    if (t.status == kStatusLive) live.insert(t.id);
  std::unordered_map<LONG, SplitRecord> splits;
  for (const SplitRecord& split : RecordsOf<SplitRecord>(files.splits))
    if (split.lineKey != -1) splits.emplace(split.lineKey, split);
  std::unordered_map<LONG, std::vector<SubAccountRecord>> shares;
  for (const SubAccountRecord& share : RecordsOf<SubAccountRecord>(files.shares))
    if (share.lineKey != -1) shares[share.lineKey].push_back(share);
  std::set<LONG> scheduled;
  for (int r = 0; r < ScheduleTable.rowCount; ++r)
    if (ScheduleTable.keys[static_cast<std::size_t>(r)].status == kStatusLive)
      scheduled.insert(ScheduleTable.keys[static_cast<std::size_t>(r)].account);
  SharesCarried figures;
  for (const SupportLineRecord& line : RecordsOf<SupportLineRecord>(files.lines)) {
    if (!LineCarriesShares(line.status, live.contains(line.id))) continue;
    const LONG key = LineKey(line.id, line.line);
    const auto split = splits.find(key);
    const auto owned = shares.find(key);
    if (split == splits.end() || owned == shares.end()) continue;
    AddLineShares(figures, line, split->second, owned->second, scheduled.contains(line.account));
  }
  return figures;
}

}  // namespace

bool FeedsSharesCarried(const YearFileKind* kind) {
  return kind != nullptr &&
         (kind->path == TransPath || kind->path == SupportPath || kind->path == SplitPath || kind->path == SubAcctPath);
}

SharesCarried SharesCarriedNow(const std::vector<LaidWrite>& laid) {
  return SharesCarriedOf(LaidOver(ShareFilesNow(), laid));
}

bool SharesCarriedMoveBy(const std::vector<LaidWrite>& laid) {
  ShareFiles files = ShareFilesNow();
  const SharesCarried before = SharesCarriedOf(files);
  return before != SharesCarriedOf(LaidOver(std::move(files), laid));
}

bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after) {
  if (kind != nullptr && kind->rollover != RolloverUse::kCarried) return false;
  if (before == after) return false;
  // What no layout describes (a file the table does not name, a write that
  // is no whole records) is taken as moved.
  if (kind == nullptr || kind->fieldsDiffer == nullptr || kind->recordSize <= 0) return true;
  const std::size_t size = static_cast<std::size_t>(kind->recordSize);
  if (offset < 0 || offset % kind->recordSize != 0 || after.size() % size != 0) return true;
  // A record the write adds is compared with a record of nothing.
  std::vector<unsigned char> was(size);
  for (std::size_t at = 0; at < after.size(); at += size) {
    std::fill(was.begin(), was.end(), 0);
    if (at < before.size()) std::memcpy(was.data(), before.data() + at, std::min(size, before.size() - at));
    const unsigned char* now = after.data() + at;
    if (kind->fieldsDiffer(was.data(), now, kCarriedFields)) return true;
    if (!kind->fieldsDiffer(was.data(), now, RoleBit(FieldRole::kChosen))) continue;
    // A budget made for another account, or dropped from one, moves both.
    const LONG from = BudgetAccountOf(kind, was.data()), to = BudgetAccountOf(kind, now);
    if (LaterYearKeptBudgetOf(to) || (from != to && LaterYearKeptBudgetOf(from))) return true;
  }
  return false;
}

bool LaterYearToTell() { return LaterYear() != nullptr; }

void TellLaterYearOfChange() {
  const FiscalYearNode* next = LaterYear();
  if (next == nullptr) return;
  if (gathering > 0) {
    owed = true;
    return;
  }
  const std::string later = YearName(next->year), changed = YearName(CurrentFiscalYear);
  const std::string text = LaterYearWords(
      later, changed,
      "This change moves those figures, and " + later + "'s openings (the balances, passbooks, equipment and other "
      "records carried over) do not include this change, nor any later such change made in " + changed + ".");
  DispMessage(text.c_str(), MSG_INFORMATION);
}

std::string RestoredBeforeALaterYearWords(const char* year) {
  const FiscalYearNode* next = ListedAfter(std::atoi(year));
  if (next == nullptr) return "";
  const std::string later = YearName(next->year), changed = YearName(year);
  return LaterYearWords(later, changed,
                        "The restore put back " + changed + "'s books as the backup holds them, which may close "
                        "otherwise, and " + later + "'s openings (the balances, passbooks, equipment and other "
                        "records carried over) do not follow it: compare them with " + changed + "'s closing "
                        "figures.");
}

LaterYearNoticeGathered::LaterYearNoticeGathered() : outer_(gathering == 0) {
  ++gathering;
  if (outer_) owed = false;
}

LaterYearNoticeGathered::~LaterYearNoticeGathered() {
  --gathering;
  if (!outer_ || !owed) return;
  owed = false;
  TellLaterYearOfChange();
}
