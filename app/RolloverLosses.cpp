#include "app/RolloverLosses.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Rollover.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "store/AcctClass.h"
#include "store/CarriedFigures.h"
#include "store/EquipmentAccount.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// A year's record files and unit lines, as the next open of its folder
// holds them.
struct BooksRead {
  std::map<const YearFileKind*, std::string> files;
  UnitFileLines unit;

  template <class Rec>
  std::vector<Rec> Records(const char* path) const {
    std::vector<Rec> out;
    const auto it = files.find(YearFileOfPath(path));
    if (it == files.end()) return out;
    constexpr std::size_t size = RecordSize<Rec>::value;
    out.resize(it->second.size() / size);
    for (std::size_t i = 0; i < out.size(); ++i)
      Unpack(reinterpret_cast<const BYTE*>(it->second.data()) + i * size, out[i]);
    return out;
  }
  // The account groups' files, which the open names by no path.
  template <class Rec>
  std::vector<Rec> GroupRecords() const {
    std::vector<Rec> out;
    for (const auto& [kind, bytes] : files) {
      if (kind->path != nullptr || kind->recordSize != RecordSize<Rec>::value) continue;
      out.resize(bytes.size() / kind->recordSize);
      for (std::size_t i = 0; i < out.size(); ++i)
        Unpack(reinterpret_cast<const BYTE*>(bytes.data()) + i * kind->recordSize, out[i]);
    }
    return out;
  }
};

bool Read(const YearBooks& books, BooksRead* out) {
  for (const YearFileKind& kind : kYearFiles)
    if (!books.ReadFile(kind, &out->files[&kind])) return false;
  // The unit's lines as the open reads them; none from a file not there.
  return UnitFileLinesOf(out->files[YearFileOfPath(UnitPath)], &out->unit, nullptr);
}

template <class Rec>
bool Differ(const Rec& a, const Rec& b) {
  BYTE x[RecordSize<Rec>::value], y[RecordSize<Rec>::value];
  Pack(a, x);
  Pack(b, y);
  return FieldsDiffer<Rec>(x, y, kEnteredFields);
}

// The records counted as not made again, or made otherwise, by kind and
// row (a budget's by its account's number): what differs of them in
// figures is no more to tell.
using CountedRows = std::set<std::pair<int, LONG>>;

// Counts each record the replaced books hold (`held`, those `live`)
// against the one the rollover makes at its row (`made`; past its end, or
// not live there: none); one made with other figures alone is left to the
// comparison of the figures (store/CarriedFigures.h), else made otherwise.
template <class Rec, class Live>
void CountRows(const std::vector<Rec>& held, const std::vector<Rec>& made, Live live, RolloverLosses::Kind kind,
               RolloverLosses* losses, CountedRows* counted) {
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (!live(held[i])) continue;
    if (i >= made.size() || !live(made[i])) {
      ++losses->none[kind];
      counted->insert({kind, static_cast<LONG>(i)});
    } else if (Differ(held[i], made[i])) {
      Rec entered = held[i];
      TakeFigures(made[i], entered);
      if (!Differ(entered, made[i])) continue;
      ++losses->otherwise[kind];
      counted->insert({kind, static_cast<LONG>(i)});
    }
  }
}

bool Live(const AccountRecord& a) { return a.status != kStatusDeleted; }

// What the rollover makes of the loaded year, in the order of its steps,
// and what the replaced books hold, compared kind by kind.
class Comparison {
 public:
  Comparison(const BooksRead& loaded, const BooksRead& held, const RolloverOptions& options)
      : loaded_(loaded), held_(held), options_(options), newStart_(NewYearStart(options.firstMonth,
                                                                                options.firstMonthYear)) {}

  bool Run(RolloverLosses* losses) {
    accounts_ = loaded_.Records<AccountRecord>(AcctPath);
    return Accounts() && Budgets(losses) && Schedules(losses) && Equipment(losses) && Friends(losses) &&
           Reserves() && Members(losses) && ProfitCenters(losses) && Finish(losses);
  }

 private:
  // The accounts' step: the drops, then the openings.
  bool Accounts() {
    int liveItems = 0;
    for (int r = 0; r < EquipTable.rowCount; ++r)
      if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusLive) ++liveItems;
    dropped_.assign(accounts_.size(), false);
    for (std::size_t r = 0; r < accounts_.size(); ++r)
      if (Live(accounts_[r])) dropped_[r] = RollAccount(accounts_[r], options_.keepAll, liveItems);
    for (std::size_t r = 0; r < accounts_.size(); ++r)
      if (dropped_[r]) droppedNumbers_.insert(accounts_[r].number);
    return true;
  }

  // Each live account's budget by number: what the budget mode makes, and
  // what the replaced books hold.
  bool Budgets(RolloverLosses* losses) {
    std::map<LONG, std::array<LONG, 12>> made, held;
    std::map<int, std::array<int, 12>> activity;
    if (options_.budgetMode == 1 && !SumActivityByMonth(&activity)) return false;
    const std::vector<BudgetRecord> budgets = loaded_.Records<BudgetRecord>(BudgetPath);
    for (std::size_t r = 0; r < accounts_.size(); ++r) {
      const AccountRecord& a = accounts_[r];
      if (!Live(a)) continue;
      std::array<LONG, 12> months{};
      if (options_.budgetMode == 1) {
        const auto it = activity.find(a.number);
        for (int m = 0; m < 12; ++m) months[static_cast<size_t>(m)] = it == activity.end() ? 0 : it->second[static_cast<size_t>(m)];
        made[a.number] = months;
      } else if (options_.budgetMode == 0 && BudgetOf(a, budgets, &months)) {
        made[a.number] = months;
      }
    }
    const std::vector<BudgetRecord> heldBudgets = held_.Records<BudgetRecord>(BudgetPath);
    for (const AccountRecord& a : held_.Records<AccountRecord>(AcctPath)) {
      std::array<LONG, 12> months{};
      if (Live(a) && BudgetOf(a, heldBudgets, &months)) held[a.number] = months;
    }
    // A budget held that the rollover makes none of; one it makes with
    // other figures is left to the comparison of the figures.
    for (const auto& [account, months] : held)
      if (made.count(account) == 0) {
        ++losses->none[RolloverLosses::kBudgets];
        counted_.insert({RolloverLosses::kBudgets, account});
      }
    return true;
  }

  static bool BudgetOf(const AccountRecord& a, const std::vector<BudgetRecord>& budgets, std::array<LONG, 12>* months) {
    if (a.budgetRow < 0 || static_cast<std::size_t>(a.budgetRow) >= budgets.size()) return false;
    const BudgetRecord& b = budgets[static_cast<size_t>(a.budgetRow)];
    if (b.status == kStatusDeleted) return false;
    std::copy(std::begin(b.months), std::end(b.months), months->begin());
    return true;
  }

  // The schedules, their dates a year on, those of a dropped account
  // deleted; and their participants, what each owes and has paid at the
  // new year's start by the loaded year's books.
  bool Schedules(RolloverLosses* losses) {
    std::vector<ScheduleRecord> schedules = loaded_.Records<ScheduleRecord>(SchedulePath);
    participants_ = loaded_.Records<ParticipantRecord>(ParticipantPath);
    if (!OpenScheduleFiles()) return false;
    bool ok = true;
    for (int s = 0; ok && s < static_cast<int>(schedules.size()) && s < ScheduleTable.rowCount; ++s) {
      if (ScheduleTable.keys[static_cast<size_t>(s)].status != kStatusLive) continue;
      for (int p = 0; ok && p < static_cast<int>(participants_.size()); ++p) {
        ParticipantRecord rolled = participants_[static_cast<size_t>(p)];
        bool carried = false;
        ok = RollParticipant(rolled, p, s, schedules[static_cast<size_t>(s)].account, newStart_.c_str(), &carried);
        if (carried) participants_[static_cast<size_t>(p)] = rolled;
      }
      ScheduleRecord& schedule = schedules[static_cast<size_t>(s)];
      RolloverScheduleDates(schedule, FiscalStartDate, newStart_.c_str());
      if (droppedNumbers_.count(schedule.account) != 0) {
        schedule.status = kStatusDeleted;
        FreeParticipants([s](const ParticipantRecord& p) { return p.scheduleRow == s; });
      }
    }
    CloseScheduleFiles();
    if (!ok) return false;
    CountRows(held_.Records<ScheduleRecord>(SchedulePath), schedules,
              [](const ScheduleRecord& r) { return r.status != kStatusDeleted; }, RolloverLosses::kSchedules, losses, &counted_);
    return true;
  }

  template <class Which>
  void FreeParticipants(Which which) {
    for (ParticipantRecord& p : participants_)
      if (p.scheduleRow != -1 && which(p)) p.scheduleRow = p.memberRow = -1;
  }

  bool Equipment(RolloverLosses* losses) {
    EquipmentBook book;
    if (!ReadEquipmentBook(&book)) return false;
    std::vector<EquipmentRecord> items = loaded_.Records<EquipmentRecord>(EquipPath);
    for (int r = 0; r < static_cast<int>(items.size()); ++r) {
      const bool leaving = r < EquipTable.rowCount && EquipTable.keys[static_cast<size_t>(r)].status == kStatusMarked;
      RollItem(items[static_cast<size_t>(r)], leaving, book.ItemNow(r));
    }
    CountRows(held_.Records<EquipmentRecord>(EquipPath), items,
              [](const EquipmentRecord& e) { return e.status != kStatusDeleted; }, RolloverLosses::kItems, losses, &counted_);
    return true;
  }

  bool Friends(RolloverLosses* losses) {
    std::vector<FriendRecord> friends = loaded_.Records<FriendRecord>(FriendPath);
    for (FriendRecord& f : friends) RollFriend(f, options_.friendYears, options_.yearText);
    CountRows(held_.Records<FriendRecord>(FriendPath), friends,
              [](const FriendRecord& f) { return f.status != kStatusDeleted; }, RolloverLosses::kFriends, losses, &counted_);
    return true;
  }

  // Whether each live reserve account the rollover makes again holds a
  // member's reserve there (its switch); the reserves themselves are
  // figures the comparison names (store/CarriedFigures.h).
  bool Reserves() {
    const std::vector<ReserveRecord> records = loaded_.Records<ReserveRecord>(ReservePath);
    for (std::size_t r = 0; r < accounts_.size(); ++r) {
      AccountRecord& a = accounts_[r];
      if (!Live(a) || dropped_[r] || GetAcctClass(a.number) != 'R') continue;
      std::vector<long long> amounts;
      if (!MemberReservesCarried(a.number, records, &amounts)) return false;
      a.memberReserves = std::any_of(amounts.begin(), amounts.end(), [](long long m) { return m != 0; }) ? 1 : 0;
    }
    return true;
  }

  bool Members(RolloverLosses* losses) {
    std::vector<MemberRecord> members = loaded_.Records<MemberRecord>(MemberPath);
    std::set<LONG> gone;
    for (int r = 0; r < static_cast<int>(members.size()) && r < MemberTable.rowCount; ++r) {
      const char status = MemberTable.keys[static_cast<size_t>(r)].status;
      if (status == kStatusDeleted) continue;
      MemberRow form;
      std::memset(&form, 0, sizeof form);
      ConvertMemberRecord(&form, 4, 0, &members[static_cast<size_t>(r)], 1);
      if (RollMember(form, status)) gone.insert(r);
      ConvertMemberRecord(&form, 0, 0, &members[static_cast<size_t>(r)], 0);
    }
    FreeParticipants([&gone](const ParticipantRecord& p) { return gone.count(p.memberRow) != 0; });
    CountRows(held_.Records<MemberRecord>(MemberPath), members,
              [](const MemberRecord& m) { return KeyOfRecord(m).status != kStatusDeleted; }, RolloverLosses::kMembers,
              losses, &counted_);
    CountRows(held_.Records<ParticipantRecord>(ParticipantPath), participants_,
              [](const ParticipantRecord& p) { return p.scheduleRow != -1; }, RolloverLosses::kDues, losses, &counted_);
    return true;
  }

  // A profit center held otherwise: its record, or the accounts linked to
  // it (a dropped account's links freed).
  bool ProfitCenters(RolloverLosses* losses) {
    const std::vector<AcctGroupRecord> groups = loaded_.GroupRecords<AcctGroupRecord>(),
                                       heldGroups = held_.GroupRecords<AcctGroupRecord>();
    std::vector<AcctGroupLinkRecord> links = loaded_.GroupRecords<AcctGroupLinkRecord>();
    for (AcctGroupLinkRecord& link : links)
      if (link.groupId != 0 && droppedNumbers_.count(link.account) != 0) link = AcctGroupLinkRecord{};
    std::set<LONG> none, otherwise;
    for (std::size_t i = 0; i < heldGroups.size(); ++i) {
      const AcctGroupRecord& g = heldGroups[i];
      if (g.id == 0) continue;
      if (i >= groups.size() || groups[i].id == 0) none.insert(g.id);
      else if (Differ(g, groups[i])) otherwise.insert(g.id);
    }
    const std::vector<AcctGroupLinkRecord> heldLinks = held_.GroupRecords<AcctGroupLinkRecord>();
    for (std::size_t i = 0; i < heldLinks.size(); ++i) {
      const AcctGroupLinkRecord& l = heldLinks[i];
      if (l.groupId != 0 && (i >= links.size() || Differ(l, links[i])) && none.count(l.groupId) == 0)
        otherwise.insert(l.groupId);
    }
    losses->none[RolloverLosses::kProfitCenters] += static_cast<int>(none.size());
    losses->otherwise[RolloverLosses::kProfitCenters] += static_cast<int>(otherwise.size());
    return true;
  }

  // The accounts (their reserves' switch set by the reserves), the unit's
  // lines and the transactions, which the new year starts without.
  bool Finish(RolloverLosses* losses) {
    CountRows(held_.Records<AccountRecord>(AcctPath), accounts_, Live, RolloverLosses::kAccounts, losses, &counted_);
    // Unit lines the replaced books hold (any at all), otherwise.
    if (UnitCarriedLinesDiffer(held_.unit, UnitFileLines{}) && UnitCarriedLinesDiffer(held_.unit, loaded_.unit))
      ++losses->otherwise[RolloverLosses::kUnit];
    for (const TransactionRecord& t : held_.Records<TransactionRecord>(TransPath))
      if (t.status != kStatusDeleted) ++losses->entries;
    return true;
  }

  const BooksRead& loaded_;
  const BooksRead& held_;
  const RolloverOptions& options_;
  const std::string newStart_;
  std::vector<AccountRecord> accounts_;
  std::vector<bool> dropped_;
  std::set<LONG> droppedNumbers_;
  std::vector<ParticipantRecord> participants_;

 public:
  CountedRows counted_;
};

// The figures the replaced books hold otherwise than the rollover makes
// them of the loaded year now, by the one comparison the later year's
// notice makes too (store/CarriedFigures.h), with the rollover's choices:
// each brought up to date, but for a record already counted as not made
// again or made otherwise. A reserve the replaced books hold none of for a
// member they hold is one of nothing, brought up to date.
bool CountFigures(const YearBooks& books, const RolloverOptions& options, const CountedRows& counted,
                  RolloverLosses* losses) {
  CarriedFiguresOf openings, closings;
  std::string heldStart;
  if (!OpeningsOf(books, &openings, &heldStart)) return false;
  CarryChoices choices;
  choices.known = true;
  choices.keepAll = options.keepAll != 0;
  choices.budgetMode = options.budgetMode;
  choices.friendYears = options.friendYears;
  const std::string newStart = NewYearStart(options.firstMonth, options.firstMonthYear);
  if (!ClosingsOfLoadedYear(newStart.c_str(), choices, &closings)) return false;
  for (const FigureDifference& d : FiguresThatDiffer(openings, closings, choices)) {
    // A record the replaced books do not hold is nothing lost, nor brought
    // up to date; nor a reserve of a member they do not hold.
    if (!d.held) continue;
    if (d.kind == FigureKind::kReserve && openings.figures.count({FigureKind::kPassbook, std::get<1>(d.key), 0}) == 0)
      continue;
    RolloverLosses::Kind kind = RolloverLosses::kAccounts;
    LONG row = d.row;
    switch (d.kind) {
      case FigureKind::kAccount: kind = RolloverLosses::kAccounts; break;
      case FigureKind::kBudget: kind = RolloverLosses::kBudgets; row = std::get<1>(d.key); break;
      case FigureKind::kPassbook: kind = RolloverLosses::kMembers; break;
      case FigureKind::kReserve: kind = RolloverLosses::kReserves; row = -1; break;
      case FigureKind::kItem: kind = RolloverLosses::kItems; break;
      case FigureKind::kDues: kind = RolloverLosses::kDues; break;
      case FigureKind::kFriend: kind = RolloverLosses::kFriends; break;
    }
    if (counted.count({kind, row}) == 0) ++losses->updated[kind];
  }
  return true;
}

}  // namespace

bool RolloverLosses::Nothing() const {
  if (entries != 0) return false;
  for (int k = 0; k < kKinds; ++k)
    if (none[k] != 0 || otherwise[k] != 0 || updated[k] != 0) return false;
  return true;
}

RolloverLosses LossesOfReplacing(const YearBooks& books, const RolloverOptions& options) {
  RolloverLosses losses;
  if (CurrentYearNode == nullptr) return losses;
  // The rollover copies the loaded year's files as its next open holds
  // them (a change waiting in its journal written first).
  const YearFolder loadedFolder(CurrentYearNode->folder, FiscalYearYY);
  BooksRead loaded, held;
  if (!books.Exists() || !books.There() || !Read(YearBooks(loadedFolder), &loaded) || !Read(books, &held))
    return losses;
  Comparison comparison(loaded, held, options);
  losses.read = comparison.Run(&losses) && CountFigures(books, options, comparison.counted_, &losses);
  return losses;
}

namespace {

std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// "A, B and C".
std::string Listed(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// The kinds counted in `counts`, named; `many` true when more than one
// record is named.
std::vector<std::string> Named(const int (&counts)[RolloverLosses::kKinds], bool* many) {
  static const char* const kWords[RolloverLosses::kKinds][2] = {
      {"member", "members"},
      {"friend of scouting", "friends of scouting"},
      {"equipment item", "equipment items"},
      {"account", "accounts"},
      {"budget", "budgets"},
      {"schedule", "schedules"},
      {"schedule participation", "schedule participations"},
      {"member's reserve", "members' reserves"},
      {"profit center", "profit centers"},
      {"the unit's information", "the unit's information"},
  };
  std::vector<std::string> parts;
  int total = 0;
  for (int k = 0; k < RolloverLosses::kKinds; ++k) {
    if (counts[k] == 0) continue;
    total += counts[k];
    parts.push_back(k == RolloverLosses::kUnit ? std::string(kWords[k][0])
                                               : Counted(counts[k], kWords[k][0], kWords[k][1]));
  }
  *many = total > 1;
  return parts;
}

}  // namespace

std::string RolloverLossesText(const RolloverLosses& losses, const std::string& later, const std::string& loaded) {
  if (!losses.read) return std::string();
  if (losses.Nothing()) return "It holds no entries, and nothing that this rollover would not make again.";
  std::vector<std::string> parts;
  if (losses.entries > 0)
    parts.push_back("the " + Counted(losses.entries, "entry", "entries") + " made in " + later);
  bool many = false;
  if (const std::vector<std::string> none = Named(losses.none, &many); !none.empty())
    parts.push_back(Listed(none) + " that this rollover does not make again");
  if (const std::vector<std::string> otherwise = Named(losses.otherwise, &many); !otherwise.empty())
    parts.push_back(Listed(otherwise) + " that " + later + " holds otherwise than this rollover makes " +
                    (many ? "them" : "it") + " from " + loaded);
  std::string text;
  if (!parts.empty()) {
    text = "Overwriting it drops ";
    for (std::size_t i = 0; i < parts.size(); ++i)
      text += (i == 0 ? "" : i + 1 == parts.size() ? ", and " : ", ") + parts[i];
    text += ".";
  }
  // What the rollover makes again with other figures (the openings of a
  // year changed since it was rolled over) is no loss: the new figures
  // are those of the loaded year as it stands now.
  if (const std::vector<std::string> updated = Named(losses.updated, &many); !updated.empty())
    text += (parts.empty() ? "Overwriting it drops nothing that this rollover does not make again: it brings "
                           : " It brings ") +
            Listed(updated) + " up to date, made from " + loaded + " as it stands now, where " + later + " holds " +
            (many ? "them" : "it") + " with other figures.";
  return text;
}
