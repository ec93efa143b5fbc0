// What each reserve account holds for a member (the initial reserve, plus
// the reserve shares of the year's passbook splits), and the one rule of
// a share that would take more of a member's reserve than is held for the
// member: every screen that saves a transaction or one of its lines asks
// about it (registers/TransRules.h), and a member whose reserve stands
// below zero is told so where it matters, with the amount and where to
// mend it, never as "reserved funds".
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "store/LowestBalance.h"
#include "store/Records.h"
#include "store/SplitStore.h"

struct TransactionDetail;

// A transaction as it is to be saved, or as it is stored, read in the
// arrays its caller holds (kLinesPerTransaction of each), never copied:
// the question below every posting reads what the posting writes.
struct TransactionArrays {
  const TransactionRecord* transaction = nullptr;
  const SupportLineRecord* lines = nullptr;
  const SplitRecord* splits = nullptr;
  const ShareArray* shares = nullptr;
};
TransactionArrays ArraysOf(const TransactionDetail& d);

// What a reserve account holds for a member.
struct MemberReserve {
  int account = 0;
  long long amount = 0;
};
// What each live reserve account holds for the member at `row`, those
// holding nothing left out, in account order. 1, or 0 after a failure
// (shown).
int MemberReservesOf(int row, std::vector<MemberReserve>* out);

// A member deleted while the books keep a reserve for the member (the
// previous version's books may; the conversion names it "Kept as the
// deleted member's"): the reserve stays that member's in the year's
// books, apart from the unit's share, and is held for no member only from
// the next year on (the rollover says what of it the account still
// holds). Every report that parts a reserve account's figures among its
// members and the unit's share, and every report of the members'
// reserves, names it through these two, never as the unit's own.
//
// The deleted member rows a reserve record of the live reserve account
// `account` (-1: of any) names, in name order. The reserve file is open.
// 1, or 0 after a failure (shown).
int DeletedMembersKeepingReserve(int account, std::vector<int>* rows);
// A report's name of such a member: "Park, Eli (deleted)", a subunit by
// its own name.
std::string KeptReserveHolderName(int row);

// A member's reserve that a change of a transaction (its save, or its
// deletion) takes below zero. A reserve is judged by date, as it stands at
// the end of each day its shares move it, from the year's opening (its
// initial reserve) on, before the change and after it, day by day: the
// change is told when it takes the reserve below zero on a day it stood
// at or above zero, or lower than it stood that day where it stood below
// zero already (LoweredBelowZero, store/LowestBalance.h). So a share that
// takes what a later gift brings, a gift dated after the share that used
// it, one taken back, and a share already below zero dated earlier, are
// asked about as a share taking more is, whatever the reserve stands at on
// other days.
struct ReserveTaken {
  int memberRow = -1;
  int account = 0;
  long long reserved = 0;  // what the account holds for the member without the transaction, at the year's end
  long long taken = 0;     // what the transaction's shares take of it as changed (negative: give; deleted, 0)
  long long stored = 0;    // what they take of it as stored (negative: give; a new transaction, 0)
  int line = 0;            // the first line whose passbook split moves it, as changed (else as stored); -1: none
  std::string date;        // the day the shares move it as changed (yyyymmdd; empty: the year's opening)
  LowPoint low;            // of the days the change takes it below zero, where it would stand lowest
  long long held = 0;      // what it holds for the member without the transaction at the end of `low.day`
  long long Now() const { return reserved - stored; }
};
// The members' reserves that `work` saved in place of the stored
// transaction `storedId` (-1: none), or the deletion of that transaction
// (`work` null), takes below zero as above. Every (member, reserve account)
// the stored transaction moves or `work` moves is looked at, the stored
// moves taken out on its date and the saved ones put in on theirs, so that
// a share taken off, a reserve account emptied or changed, a share moved
// to another member and a date changed count as a share taking more does:
// a share of a line that moves a reserve takes (or gives) the member's
// part of it as the store posts it. `work` is as it is to be saved (its
// single line prepared, its splits' factors following its side). In the
// order of the lines. 1, or 0 after a failure (shown).
int ReservesTakenBelowZero(const TransactionDetail* work, LONG storedId, std::vector<ReserveTaken>* out);
// The same rule for `work` saved in place of `stored` (null: none) as its
// caller read it, the store's save of a transaction over the records it
// has just loaded: nothing is read again, nothing copied.
int ReservesTakenBelowZero(const TransactionArrays* work, const TransactionArrays* stored,
                           std::vector<ReserveTaken>* out);
// The same rule for the opening reserves of the reserve account `account`
// saved as `shares` for the members at `memberRows` (`count` of them; none:
// its passbook split discarded) in place of the stored ones, moving each
// reserve from the year's opening on (`line` -1, `taken` and `stored` what
// the opening reserve takes of the reserve, a negative figure for an
// opening reserve given). 1, or 0 after a failure (shown).
int OpeningReservesTakenBelowZero(int account, const int* memberRows, int count, const int* shares,
                                  std::vector<ReserveTaken>* out);

// The same rule for the opening reserve of the one member at `memberRow`
// in the reserve account `account` taken as `share` in place of the stored
// one (FindReserveRecord's), the other members' left as they are.
int OpeningReserveTakenBelowZero(int account, int memberRow, int share, std::vector<ReserveTaken>* out);

// "710 (Camp Reserve)": a reserve account as the words about a member's
// reserve name it (its number alone when it has no name).
std::string ReserveAccountNamed(int account);

// The words that tell that a reserve of the member at `row` (`who`:
// "Scout", "Adult", the subunit's noun) stands below zero: the account, the
// amount, and the passbook splits to mend (those that took it below zero);
// empty when none does. `reserves` are the member's (MemberReservesOf).
std::string ReserveBelowZeroText(const char* who, int row, const std::vector<MemberReserve>& reserves);
