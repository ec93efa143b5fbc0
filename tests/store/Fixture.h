// A small but complete fiscal year (2008, starting in January) in a
// temporary program folder, opened and loaded: accounts of every class
// (399, 599 and 900 among them), a budget, scouts, an adult and a subunit
// with passbooks, transactions with support lines, a passbook split and a
// reserve posting, an equipment purchase, a hand-entered item, friends,
// member reserves, a dues schedule with participants and an account group.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "store/EquipmentAccount.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"

namespace fixture {

// Member rows of the fixture.
inline constexpr int kAnna = 0;   // scout, passbook, subunit Eagles
inline constexpr int kBen = 1;    // scout, passbook, subunit Eagles
inline constexpr int kCarl = 2;   // adult, passbook
inline constexpr int kEagles = 3; // subunit, passbook

class FiscalYear {
 public:
  // Makes the folder and empty record files only (no year open). The
  // program folder is made in `base`.
  explicit FiscalYear(bool populate = true, const char* base = "/tmp");
  ~FiscalYear();
  FiscalYear(const FiscalYear&) = delete;
  FiscalYear& operator=(const FiscalYear&) = delete;

  const std::string& home() const { return home_; }
  const std::string& folder() const { return folder_; }
  // Closes and opens the year again (as at start-up).
  int Reopen();

  // Reads an account's record (by number); fails the test when missing.
  static AccountRecord Account(int number);
  static int Balance(int number) { return Account(number).currentBalance; }
  static int Usage(int number) { return Account(number).usageCount; }
  static int MemberBalance(int row);
  static int MemberCount(int row);

 private:
  void MakeEmptyYear();
  void Populate();
  std::string home_;
  std::string folder_;
};

// Makes `folder` hold fiscal year 2009 as a rollover of the loaded year
// (the fixture's 2008 as it stands now, its files in `from`) with every
// account, friend and budget kept makes it: each carried file copied with
// the openings the year now closes with, the transactions none, the unit
// file dated a year on. The schedules' dates stay as they are (no figure
// of theirs is compared). Fails the test when a file cannot be made.
void MakeYearRolledFrom(const std::string& from, const std::string& folder);

// A deposit of `amount` to checking (101) from a car wash (520), dated
// December 20.
void DepositCarWash(int amount);
// A reserve allocation of 0.00 (account 900), dated June 15th, whose
// passbook split gives each member of `shares` that much of the camp
// reserve 710 (less than nothing: takes it): it moves the members'
// reserves and no balance.
void AllocateReserve(const std::vector<std::pair<int, LONG>>& shares);
// `rec` at `row` of `file` with `change` made to it, written back as one
// store operation.
template <class Rec, class Change>
void RewriteRecord(FILE* file, int row, Change change) {
  Rec rec;
  ASSERT_EQ(ReadRecord(file, rec, row), 1);
  change(rec);
  StoreUndo undo;
  ASSERT_TRUE(WriteRecord(undo, file, rec, row));
  ASSERT_EQ(undo.Keep(1), 1);
}

// Path of a record file of the fixture's year by stem ("acct", "trans", ...).
std::string FilePath(const FiscalYear& fy, const char* stem);

// Has the year's folder replaced by a copy of itself when the stop point
// `step` ("journal flush") is first reached, as a treasurer's copy or sync
// tool would: the folder moved to "<folder>.old", copied back under its
// name. `*copied` tells whether it was. The hook stays until the test
// clears it (SetStopPointHook(nullptr)).
void CopyFolderInPlaceAt(const FiscalYear& fy, const char* step, bool* copied);
long FileSize(const std::string& path);

// Clears `d` (lines, splits and shares) and starts its transaction afresh:
// id `id`, on account 101 in `month`, dated `date`, `factor` x `amount`;
// number and payee may be null (left empty).
TransactionRecord& StartTransaction(TransactionDetail& d, LONG id, int month, const char* date, int factor,
                                    int amount, const char* number = nullptr, const char* payee = nullptr);
// Line 0 of `d`: income from fundraising (520) of anna + ben, split in cash
// among Anna and Ben.
void SplitFundraisingLine(TransactionDetail& d, int anna, int ben);
// Line `line` of `d`: camping expense (620) of 40.00 split in cash among
// Anna (25.00) and Ben (15.00) and posting 40.00 to the camp reserve 710.
void SplitCampLine(TransactionDetail& d, int line);
// Adds a camping expense (620) in April of which Anna spends `annaSpent`
// out of reserve 710, beyond what she holds too (AddLettingReservesGo);
// `idOut` (may be null) gets the transaction's id.
void SpendAnnaReserve(int annaSpent, LONG* idOut = nullptr);
// Adds a deposit of `amount` on 06/01 whose line on fundraising (520) gives
// all of it to the camp reserve (710) as `member`'s share, then a check of
// 09/01 on camping (620) that spends it from there: the member's reserve
// moves by as much each way and ends the year where it stood.
void ReserveGivenAndSpent(int member, int amount);
// Adds `d` as a new transaction, a treasurer having answered Yes to each
// question about a member's reserve it takes below zero: for books a test
// sets up so on purpose, without a box. 1, or 0 after a failure.
int AddLettingReservesGo(TransactionDetail& d);
// Adds the deposit "D9" of 25.00 ("Dues", June 1st, on 101 from 520 on a
// line of its own) while the disk takes none of its support line's records:
// the writes of suppt408.dat fail (EIO) from now on below the year's
// folder, once with `once`, else until the test disarms the failing calls
// (store/FailingCalls.h), which watch that folder from now on. The posting
// is saved in its journal, its records not all in the books' files, and
// waits there. Its id in `id`; 1 when it was saved.
int PostDuesTheDiskDoesNotTake(const FiscalYear& fy, bool once, LONG* id = nullptr);
// Raises the opening balance of account `number` by 1 as its dialog saves
// it (read, then saved as edited): the dialog's answer, 1 when saved.
int RaiseOpeningBalanceAsTheDialogSaves(int number);
// Adds "Summer Camp", a schedule of the camping expense (620) with one due
// date, 1 June, of 20.00, and Anna its one participant; its row, or -1
// after a failure the test is told of. The schedule files stay closed.
int AddCampSchedule();
// Takes the item of that description out of service on `date` as the
// equipment dialog saves it: a removal date, the item keeping its value.
// False after a failure the test is told of.
bool TakeOutOfService(const char* description, const char* date);
// Adds a reserve account with a passbook split, `number` named `name`,
// holding nothing for any member (a failure fails the test).
void AddReserveAccount(int number, const char* name);
// Adds `count` scouts with a passbook, "Zz00, Kid", "Zz01, Kid", ..., after
// the fixture's members (a failure fails the test).
void AddPassbookScouts(int count);
// What the sale on `line` (-1: the transaction's own posting) of `d`, about
// to be saved, keeps of the answer `chosen`, as the screens keep it
// (AnswerForSale, in the books as `d` leaves them).
LONG KeptAnswer(const TransactionDetail& d, int line, LONG chosen);
// Whether the answer `itemSold` of the stored sale `sale` dated
// `saleDate` stands in the loaded year's books as they are, as the check
// judges it (AnswerStands); false after a failure (shown).
bool AnswerStandsAsStored(const EquipmentSettle::Posting& sale, LONG itemSold, const char* saleDate);

}  // namespace fixture
