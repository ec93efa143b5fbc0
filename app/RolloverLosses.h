// What a rollover of the loaded year loses of the books of the year it
// replaces (a year rolled over onto again, as the later year's notice
// suggests for a late correction): everything those books hold that the
// rollover would not make again, read from every file the rollover
// replaces, as the next open of their folder holds them.
//
// The rollover makes the year afresh out of the loaded year: each record
// as its rule makes it (store/CarriedFigures.h), the transactions none. A
// record of the replaced books is lost when they hold it (not deleted,
// not free) and the rollover makes none in its place, or makes it
// otherwise in a field the year holds as its own entry (kEnteredFields,
// store/Records.h: not a balance its postings move, a count of them or a
// report's choice) and entered as such: a member enrolled there, an
// address changed there. A record made again differing only in the
// figures the rollover works out of the loaded year's books (an opening,
// a budget, a member's reserve, what a participant owes) is brought up to
// date, counted by the one comparison of the figures the later year's
// notice reads too (FiguresThatDiffer, with the rollover's choices; a
// member's reserve the books hold none of among them), not lost: the
// loaded year changed since it was rolled over, or a figure
// was corrected there by hand, and the loaded year's figure takes its
// place. So a year just rolled over, the loaded year unchanged since,
// loses nothing and is brought up to date in nothing. What the books do
// not hold (a record deleted there) is nothing lost.
#pragma once

#include <string>

#include "app/RolloverRules.h"

class YearBooks;

struct RolloverLosses {
  // What is told, by kind of record.
  enum Kind {
    kMembers,
    kFriends,
    kItems,
    kAccounts,
    kBudgets,
    kSchedules,
    kDues,
    kReserves,
    kProfitCenters,
    kUnit,
    kKinds,
  };
  bool read = false;  // both years' books read whole (else nothing is said of them)
  int entries = 0;    // the transactions the replaced books hold: the rollover makes none
  // Records the books hold that the rollover makes none of, records it
  // makes otherwise in what was entered as such (a name, an address, a
  // schedule), and records it makes again with other figures only, those
  // it works out of the loaded year's books (an opening, a budget, a
  // member's reserve, what a member owes): brought up to date.
  int none[kKinds] = {};
  int otherwise[kKinds] = {};
  int updated[kKinds] = {};
  bool Nothing() const;
};

// What a rollover of the loaded year with `options` loses of `books`.
RolloverLosses LossesOfReplacing(const YearBooks& books, const RolloverOptions& options);

// The words of it after "FY27 already exists." (`later` "FY27", `loaded`
// "FY26"): what is lost, or that nothing is, and what is brought up to
// date; empty when the books could not be read.
std::string RolloverLossesText(const RolloverLosses& losses, const std::string& later, const std::string& loaded);
