// The figures a rollover carries from a year into the next one, and the
// one comparison of what a later year opened with against what the year
// it was made from now closes with.
//
// A rollover works each carried figure out of the loaded year by the rules
// below (the rollover's steps write by them, app/RolloverSteps.cpp): an
// account opens at its closing balance (an income or expense account at
// nothing), a passbook at its closing balance, a member's reserve at its
// opening there plus what the year's shares moved of it, an equipment item
// at what account 399 holds for it, a participant at what is owed and paid
// at the new year's start, a friend's gifts a year on, and the budgets as
// the treasurer chose (kept, made from the actual figures, or none). The
// later year's own records hold what it opened with. Compared key by key,
// the two name every figure that differs, by how much: the later-year
// notice at every change (store/LaterYearNotice.h), the restore's words of
// a later year, and the overwrite question of File > New
// (app/RolloverLosses.h) all read this comparison.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/Outcome.h"
#include "store/Records.h"

class YearBooks;
struct MemberRow;

// ---- The rules a rollover carries by ----

// The account record `a` of the loaded year (not deleted) as the new year
// holds it; true when the rollover drops it (its balance nothing, idle
// accounts not kept, none of 399, 599 and 900): its status then deleted.
// An account opens at its closing balance, an income or expense account at
// nothing. `liveItems`: the equipment items held, which account 399 counts.
bool RollAccount(AccountRecord& a, int keepAll, int liveItems);
// The equipment item `e` as the new year holds it: `leaving`, an item the
// key table marks removed, goes; a held one carries `carried` (what 399
// holds for it at the year's end, EquipmentBook::ItemNow).
void RollItem(EquipmentRecord& e, bool leaving, long long carried);
// The friend `f` as the new year holds it: each year's gift a place back,
// `newYearText` the newest year's label; true when dropped for `years`
// years without a gift (0: none is).
bool RollFriend(FriendRecord& f, int years, const char* newYearText);
// Whether the rollover drops the member of `type` whose key row has
// `keyStatus`: one who left, unless a subunit.
bool DroppedAtRollover(LONG type, char keyStatus);
// The member `m` whose key row has `keyStatus` (not deleted) as the new
// year holds it, its passbook opening at its closing balance; true when
// dropped (DroppedAtRollover).
bool RollMember(MemberRow& m, char keyStatus);
// Whether the participant record `p` of the loaded year goes into the next
// year with its dues: a participation of a live schedule by a member row
// of the year whom the rollover keeps (a member dropped, DroppedAtRollover,
// loses every participation), whatever else the member's state: a
// participation the books still hold for a deleted member is carried as
// it stands.
bool ParticipationCarried(const ParticipantRecord& p);
// The member rows whose participation the next year holds with its dues
// (ParticipationCarried), by the account of the schedule; none after a
// failed read (shown).
std::map<LONG, std::set<LONG>> ParticipantsCarried();
// What each member row (`amounts`, by row) holds in the live reserve
// account `account` as the new year opens: its opening reserve (the first
// of `records` naming it) and the year's activity, both counted by the one
// rule of what a line's shares carry (store/CarriedShares.h). A member who
// is not live (left, or deleted while the books still keep a reserve for
// the member, as the previous version's books may) holds nothing there in
// the new year: what the year closed with for the member (`freed`, by row,
// when not null) stays in the account as the unit's. False after a failure
// (shown).
bool MemberReservesCarried(LONG account, const std::vector<ReserveRecord>& records, std::vector<long long>* amounts,
                           std::vector<long long>* freed = nullptr);
// What the participant `p` at `row` of the participants' file, of the live
// schedule at `scheduleRow` on `account`, opens the new year with: what the
// member still owes and has paid at `newStart` (yyyymmdd) by the loaded
// year's schedule and postings; a schedule on the dues account carries
// what is left to pay as owed, nothing paid. The schedule and participant
// files open. `carried` false when it is no participation of that schedule
// the rollover carries (ParticipationCarried). False after a failure
// (shown).
bool DuesCarried(const ParticipantRecord& p, int row, int scheduleRow, LONG account, const char* newStart,
                 LONG* owed, LONG* paid, bool* carried);

// The record `to` with the figures a rollover works out of a year's books
// (an opening from a closing, a balance, a value, what is owed and paid,
// the gifts of the years kept: what the comparison below names) taken from
// `from`: what is left to differ between them is a detail, entered as
// such. A schedule holds no such figure.
void TakeFigures(const AccountRecord& from, AccountRecord& to);
void TakeFigures(const MemberRecord& from, MemberRecord& to);
void TakeFigures(const EquipmentRecord& from, EquipmentRecord& to);
void TakeFigures(const FriendRecord& from, FriendRecord& to);
void TakeFigures(const ParticipantRecord& from, ParticipantRecord& to);
void TakeFigures(const ScheduleRecord& from, ScheduleRecord& to);

// ---- The figures and their comparison ----

// What a figure is; its key is (kind, a, b).
enum class FigureKind : int {
  kAccount,   // a: account number
  kBudget,    // a: account number
  kPassbook,  // a: member row
  kReserve,   // a: member row, b: reserve account
  kItem,      // a: equipment row
  kDues,      // a: participant row
  kFriend,    // a: friend row
};
using FigureKey = std::tuple<FigureKind, LONG, LONG>;

struct CarriedFigure {
  std::string name;               // how the words name it ("account 101 Checking", "Anna Ramirez")
  std::vector<long long> values;  // its amount; a participant's owed and paid; a friend's three years
  LONG row = -1;                  // the record's row in its file (an account's, a member's, ...)
  LONG schedule = -1, member = -1;  // a participation: whose, of which schedule
  // A record of the year the rollover makes no more (deleted, left, taken
  // out of service, its participation ended): no values; a later year
  // that holds it differs.
  bool gone = false;
  LONG account = 0;  // a participation's: its schedule's account
};

// The rollover's choices that decide which records it makes at all and
// the budgets; a notice knows none of them and takes each as the later
// year shows it.
struct CarryChoices {
  bool known = false;
  bool keepAll = false;  // accounts closing at nothing kept
  int budgetMode = 0;    // 0 kept, 1 made from the actual figures, 2 none
  int friendYears = 0;   // years without a gift that drop a friend (0: none)
  // Without the choices: the accounts whose budget is compared (a change
  // names the budgets it moved, not the later year's own), or every one.
  bool someBudgets = false;
  std::set<LONG> budgets;
};

struct CarriedFiguresOf {
  std::map<FigureKey, CarriedFigure> figures;
  // Each live account's budget by number, and its activity by month.
  std::map<LONG, std::array<long long, 12>> budgets, actual;
  std::map<LONG, std::string> accountNames;
  // The accounts a rollover whose choices are not known may have dropped
  // (closing at nothing, none of 399, 599 and 900): where the later year
  // lacks one, the reserves and participations of it are not compared.
  std::set<LONG> droppable;
};

// What a rollover of the loaded year into a year starting `newStart`
// (yyyymmdd) carries, with `choices` where they are known. Failed after a
// read that failed (shown by the store as it read).
Outcome ClosingsOfLoadedYear(const char* newStart, const CarryChoices& choices, CarriedFiguresOf* closings);
// What the books of a later year opened with, as the next open of their
// folder holds them; `newStart` gets their first day (empty when their
// unit file dates none). Failed naming the file that could not be read,
// and why.
Outcome OpeningsOf(const YearBooks& later, CarriedFiguresOf* openings, std::string* newStart);

// One figure that differs: what the later year opened with (`held` false:
// it holds no such record) and what the year now closes with (`closes`
// empty: the year carries the record no more).
struct FigureDifference {
  FigureKind kind = FigureKind::kAccount;
  FigureKey key;
  std::string name;
  bool held = true;
  std::vector<long long> opens, closes;
  LONG row = -1;
  bool actual = false;  // a budget compared with the year's actual figures
  int month = -1;       // a budget differing in this one month alone (0: the year's first)
};

// Every figure the later year opened with otherwise than the year now
// closes with, in the order of the kinds above. A record the year carries
// that the later year lacks differs when it carries anything; a reserve
// the later year lacks is one of nothing; a record the year carries no more
// (gone) differs where the later year holds it. Without the choices, the
// budgets are compared as the later year's own show them made (kept: some
// account's is the year's own, none the actual figures otherwise; or the
// other way round), else only where the later year holds one that is
// neither (`someBudgets`: of those accounts alone), and a friend the later
// year lacks may have been dropped for years without a gift.
std::vector<FigureDifference> FiguresThatDiffer(const CarriedFiguresOf& openings, const CarriedFiguresOf& closings,
                                                const CarryChoices& choices);
