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
#include "store/CarriedFigureWords.h"
#include "store/CarriedFigures.h"
#include "store/CarriedShares.h"
#include "store/MemberStore.h"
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
         "version's rollover before the conversion). " + what + "\n\nTo bring them in line, correct them in " + later +
         " by hand. Rolling " + changed + " over into " + later +
         " again would bring them in too, but it replaces " + later + "'s books whole: every transaction "
         "entered in " + later + ", and every change made there to its accounts, members, equipment and other "
         "records, would be gone.";
}

// What of `later`'s records differs from what `changed` now closes with:
// each figure, named, and the details `change` moved. Empty when nothing
// does.
std::string WhatDiffers(const std::vector<FigureDifference>& differences, bool details, const std::string& later,
                        const std::string& changed) {
  const std::string detailWords = "details " + later + " holds as " + changed + " held them when " + later +
                                  " was made (a name, an address, a description, a schedule)";
  if (differences.empty())
    return details ? "This change moves " + detailWords + "; its figures agree with what " + changed +
                         " now closes with."
                   : std::string();
  return "These of " + later + "'s figures differ from what " + changed + " now closes with:" +
         FigureDifferencesText(differences, later, changed) +
         (details ? "\nThis change also moves " + detailWords + "." : std::string());
}

// The acts gathering their changes' notices, and whether one of them owes
// one.
int gathering = 0;
bool owed = false;
CarriedChange owedChange;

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
// With them, who pays dues on each scheduled account into the next year.
struct ShareFiles {
  std::vector<unsigned char> trans, splits, shares, lines;
  std::map<LONG, std::set<LONG>> participants;
};

ShareFiles ShareFilesNow() {
  return {FileNow(*YearFileOfPath(TransPath)), FileNow(*YearFileOfPath(SplitPath)),
          FileNow(*YearFileOfPath(SubAcctPath)), FileNow(*YearFileOfPath(SupportPath)), ParticipantsCarried()};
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
                   const std::vector<SubAccountRecord>& shares, const std::set<LONG>* participants) {
  for (const CarriedShare& c :
       CarriedSharesOfLine(line.account, line.reserveAccount, split, shares.data(), shares.size(), participants))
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
  // A live schedule on an account, with no participant carried: nobody's
  // payments there open the next year.
  std::map<LONG, std::set<LONG>> participants = files.participants;
  for (int r = 0; r < ScheduleTable.rowCount; ++r)
    if (ScheduleTable.keys[static_cast<std::size_t>(r)].status == kStatusLive)
      participants[ScheduleTable.keys[static_cast<std::size_t>(r)].account];
  SharesCarried figures;
  for (const SupportLineRecord& line : RecordsOf<SupportLineRecord>(files.lines)) {
    if (!LineCarriesShares(line.status, live.contains(line.id))) continue;
    const LONG key = LineKey(line.id, line.line);
    const auto split = splits.find(key);
    const auto owned = shares.find(key);
    if (split == splits.end() || owned == shares.end()) continue;
    const auto paying = participants.find(line.account);
    AddLineShares(figures, line, split->second, owned->second,
                  paying == participants.end() ? nullptr : &paying->second);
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

void CarriedChange::Add(const CarriedChange& other) {
  details = details || other.details;
  budgets.insert(other.budgets.begin(), other.budgets.end());
}

namespace {

// Whether the records `was` and `now` of type Rec differ in a carried
// field once `was` took the figures of `now` that the comparison names
// (TakeFigures, store/CarriedFigures.h): in a detail.
template <class Rec>
bool DiffersBeyondFigures(const YearFileKind& kind, const unsigned char* was, const unsigned char* now) {
  Rec before, after;
  Unpack(was, before);
  Unpack(now, after);
  TakeFigures(after, before);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(kind.recordSize));
  Pack(before, bytes.data());
  return kind.fieldsDiffer(bytes.data(), now, kCarriedFields);
}

bool DetailsDiffer(const YearFileKind& kind, const unsigned char* was, const unsigned char* now) {
  if (kind.path == AcctPath) return DiffersBeyondFigures<AccountRecord>(kind, was, now);
  if (kind.path == MemberPath) return DiffersBeyondFigures<MemberRecord>(kind, was, now);
  if (kind.path == EquipPath) return DiffersBeyondFigures<EquipmentRecord>(kind, was, now);
  if (kind.path == FriendPath) return DiffersBeyondFigures<FriendRecord>(kind, was, now);
  // A reserve, a participation and a budget are figures the comparison
  // names; a schedule, a profit center and the like are details.
  return !(kind.path == ReservePath || kind.path == ParticipantPath || kind.path == BudgetPath);
}

}  // namespace

bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after, CarriedChange* change) {
  if (kind != nullptr && kind->rollover != RolloverUse::kCarried) return false;
  if (before == after) return false;
  CarriedChange moved;
  // What no layout describes (a file the table does not name, a write that
  // is no whole records) is taken as moved, in what cannot be told.
  const std::size_t size = kind != nullptr && kind->recordSize > 0 ? static_cast<std::size_t>(kind->recordSize) : 0;
  if (kind == nullptr || kind->fieldsDiffer == nullptr || size == 0 || offset < 0 ||
      offset % kind->recordSize != 0 || after.size() % size != 0) {
    if (change) change->details = true;
    return true;
  }
  bool any = false;
  // A record the write adds is compared with a record of nothing.
  std::vector<unsigned char> was(size);
  for (std::size_t at = 0; at < after.size(); at += size) {
    std::fill(was.begin(), was.end(), 0);
    if (at < before.size()) std::memcpy(was.data(), before.data() + at, std::min(size, before.size() - at));
    const unsigned char* now = after.data() + at;
    if (kind->fieldsDiffer(was.data(), now, kCarriedFields)) {
      any = true;
      moved.details = moved.details || DetailsDiffer(*kind, was.data(), now);
    }
    if (!kind->fieldsDiffer(was.data(), now, RoleBit(FieldRole::kChosen))) continue;
    // A budget made for another account, or dropped from one, moves both;
    // whether the later year holds it as this year did, the comparison
    // tells.
    any = true;
    moved.budgets.insert(BudgetAccountOf(kind, was.data()));
    moved.budgets.insert(BudgetAccountOf(kind, now));
  }
  if (any && change) change->Add(moved);
  return any;
}

bool LaterYearToTell() { return LaterYear() != nullptr; }

namespace {

// A later year whose unit file dates no year: what its participants were
// to owe from its first day cannot be worked out.
Outcome NoStart() { return Outcome::Failed("Its unit file dates no fiscal year"); }

// `later`'s books compared with what the loaded year now closes with;
// `budgets` as `change` says (the ones it moved). Failed when either
// side could not be worked out.
Outcome CompareWithLater(const FiscalYearNode& later, const CarriedChange& change,
                         std::vector<FigureDifference>* differences) {
  const YearFolder folder(later.folder, std::string(later.year).substr(2));
  CarriedFiguresOf openings, closings;
  std::string newStart;
  if (Outcome read = OpeningsOf(YearBooks(folder), &openings, &newStart); !read) return read;
  if (newStart.empty()) return NoStart();
  CarryChoices choices;
  choices.someBudgets = true;
  choices.budgets = change.budgets;
  if (Outcome worked = ClosingsOfLoadedYear(newStart.c_str(), choices, &closings); !worked) return worked;
  *differences = FiguresThatDiffer(openings, closings, choices);
  return Outcome();
}

}  // namespace

void TellLaterYearOfChange(const CarriedChange& change) {
  const FiscalYearNode* next = LaterYear();
  if (next == nullptr) return;
  if (gathering > 0) {
    owed = true;
    owedChange.Add(change);
    return;
  }
  const std::string later = YearName(next->year), changed = YearName(CurrentFiscalYear);
  std::vector<FigureDifference> differences;
  std::string what;
  if (const Outcome compared = CompareWithLater(*next, change, &differences); !compared)
    what = "This change moves those figures, and what " + later + " opened with could not be compared with what " +
           changed + " now closes with (" + compared.TextWithReason() + "): compare them by hand.";
  else
    what = WhatDiffers(differences, change.details, later, changed);
  if (what.empty()) return;
  DispMessage(LaterYearWords(later, changed, what).c_str(), MSG_INFORMATION);
}

LaterYearComparison CompareOpenBooksWithYearAfter(const char* year) {
  LaterYearComparison out;
  out.made = true;
  out.later = ListedAfter(std::atoi(year));
  if (out.later == nullptr) return out;
  const YearFolder folder(out.later->folder, std::string(out.later->year).substr(2));
  CarriedFiguresOf openings, closings;
  std::string newStart;
  out.compared = OpeningsOf(YearBooks(folder), &openings, &newStart);
  if (out.compared && newStart.empty()) out.compared = NoStart();
  if (out.compared) out.compared = ClosingsOfLoadedYear(newStart.c_str(), CarryChoices(), &closings);
  if (out.compared) out.differences = FiguresThatDiffer(openings, closings, CarryChoices());
  return out;
}

std::string RestoredBeforeALaterYearWords(const char* year, const LaterYearComparison& comparison) {
  // The year listed after it, as the comparison found it: a list changed
  // since names no year it compared with.
  const FiscalYearNode* next = ListedAfter(std::atoi(year));
  if (next == nullptr) return "";
  const std::string later = YearName(next->year), changed = YearName(year);
  const std::string restored = "The restore put back " + changed + "'s books as the backup holds them. ";
  if (comparison.later != next || !comparison.compared) {
    const std::string why = comparison.later != next ? std::string("the backup's books were not compared with it")
                                                     : comparison.compared.TextWithReason();
    return LaterYearWords(later, changed,
                          restored + "What " + later + " opened with could not be compared with what they close "
                          "with (" + why + "): compare " + later + "'s openings with " + changed +
                          "'s closing figures by hand.");
  }
  const std::string what = WhatDiffers(comparison.differences, false, later, changed);
  return what.empty() ? std::string() : LaterYearWords(later, changed, restored + what);
}

LaterYearNoticeGathered::LaterYearNoticeGathered() : outer_(gathering == 0) {
  ++gathering;
  if (outer_) {
    owed = false;
    owedChange = CarriedChange();
  }
}

LaterYearNoticeGathered::~LaterYearNoticeGathered() {
  --gathering;
  if (!outer_ || !owed) return;
  owed = false;
  const CarriedChange change = owedChange;
  owedChange = CarriedChange();
  TellLaterYearOfChange(change);
}
