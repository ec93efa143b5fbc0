// Questions the register screens ask about the loaded year's transactions,
// answered from the key tables (only the equipment figures read records). The screens list
// and place rows through these, so that both agree on which transactions
// a register shows and in what order.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/types.h"
#include "store/CheckbookRun.h"
#include "store/Records.h"

// The transaction table's rows in date order (date, account, number); an
// index entry outside the table is skipped, the unused room after the
// table's rows is not read.
std::vector<int> TransRowsByDate();
// The transaction table's three orders.
enum class TransOrder { kByAccountNumberDate, kByDateAccountNumber, kByAccountPayeeDate };
// The table's rows in `order`, deleted ones included, by the same rule.
std::vector<int> TransRowsInOrder(TransOrder order);

// The row of each transaction id, deleted rows included; where a damaged
// table holds an id twice, its first row (as a search from the top finds).
std::unordered_map<LONG, int> TransactionRowsById();
// The row of each live transaction id: the one FindTransaction finds (the
// first in the index order), for many look-ups at once.
std::unordered_map<LONG, int> LiveTransactionRowsById();
// A transaction's lines: the rows of the support lines of each transaction
// id, in table order, deleted ones left out.
std::unordered_map<LONG, std::vector<int>> SupportLinesById();
// The ids of the transactions with a support line on `account`, deleted
// lines left out.
std::unordered_set<LONG> TransactionsWithLinesOn(LONG account);
// The support line of each line key (id * 10 + line), deleted ones left
// out: its first row.
std::unordered_map<LONG, int> SupportLineByKey();
// The passbook split of each line key: its first row in the split table.
std::unordered_map<LONG, int> SplitRowsByKey();
// The passbook splits of each transaction id (its line keys over ten): the
// line key and row of each, in table order.
struct SplitPlace {
  LONG key = -1;
  int row = -1;
  bool operator==(const SplitPlace&) const = default;
};
std::unordered_map<LONG, std::vector<SplitPlace>> SplitsByTransaction();
// The split shares of each line key: their rows, in table order.
std::unordered_map<LONG, std::vector<int>> ShareRowsByKey();

// Each row's place in that order (INT_MAX for a row the index leaves out),
// one entry per row of the table.
std::vector<int> TransDateRanks();

// The rows, in date order, of the transactions `account`'s register shows:
// its own and those with a support line on it, deleted ones left out.
std::vector<int> AccountTransactionsByDate(LONG account);

// How many entries `account`'s register shows: its own transactions and
// the support lines on it of any transaction.
int AccountEntryCount(LONG account);

// How many of the register's entries come before transaction `id` in date
// order (all of them when `id` is not there).
int AccountEntriesBefore(LONG account, LONG id);

// The row of transaction `id` when it is not deleted, else -1.
int LiveTransactionRow(LONG id);

// A transaction record is free for a new transaction.
bool TransactionSlotFree();

// The number of `account`'s latest transaction, in date order, whose
// number is made of digits only; false (and `number` empty) when none is.
bool LatestDigitNumber(LONG account, char (&number)[9]);

// The number of `account`'s last check: its latest in the loaded year's
// books (LatestDigitNumber) or, when it wrote none there, its latest in
// the nearest earlier year its checkbook runs on from, as the checkbook
// goes on across the year-end. False (and `number` empty) when it wrote
// none in either; true, `number` empty, when the year before cannot be read
// now (NextCheckNumber says so).
bool LastCheckNumber(LONG account, char (&number)[9]);

// The number proposed for `account`'s next check, the one rule of every
// screen that proposes one: the next number the account has not used above
// its last check (LastCheckNumber: a deposit, a transfer or a row without
// a number after it does not move it), or above `floor` when that lies
// higher; "1" for an account without a check and a floor of 0. A number
// is used when a check has it, leading zeros or not, in the loaded year
// or in any other listed year its checkbook runs on through: both ways
// from the loaded year (the years after it when it was opened again after
// its rollover), from each year into the next that runs on from it, as
// decided at that year's first check and kept (store/CheckbookRun.h). A
// year that starts again keeps its numbers to itself; a year without a
// check yet runs on until its first check decides. A year of the chain
// that cannot be read now is told of, once until a year opens; when the
// proposal would follow its last check, none is proposed (`number` empty,
// true). False, `number` empty, when no number of eight digits is left.
bool NextCheckNumber(LONG account, long floor, char (&number)[9]);

// The next number above `number` that is not used on `account`, by the
// rule of NextCheckNumber: none any year of its checkbook used; false,
// `number` empty, when none is left. `saving` (-1: none) is the loaded
// year's transaction the number is for, saved with another number or on
// another account: the check the year's decision was made from then asks
// as the decision made again without it reads the year
// (store/CheckbookRun.h).
bool NextFreeCheckNumber(LONG account, char (&number)[9], LONG saving = -1);

// Where a check number is used: nowhere, in the loaded year's books
// (`year` empty), or only in the other year `year` ("2008") of the
// account's running checkbook.
struct CheckNumberUse {
  bool used = false;
  std::string year;
};
// Where the check number `number` (digits only; any other is never in use)
// is used on `account` by the rule of NextCheckNumber, the loaded year's
// transaction `except` left out (-1: none): the number typed for it, or
// the account it is moved to. The year's first check, before it decides,
// is asked about against the years before as though the year ran on, but
// for 1: a start again at 1 repeats nothing of theirs (a year after it that
// goes on from it and used 1 is asked about all the same). The check the year's
// decision was made from (`except`) is asked about as that decision made
// again from the year's other checks reads the year, as a first check
// when there are none: its new number decides again.
CheckNumberUse CheckNumberInUse(LONG account, const char* number, LONG except);
// The check every screen that saves a transaction makes of its number:
// `saved` as it is to be saved, `stored` the record it replaces (null for
// a new transaction). A number is checked against the account it is saved
// on whenever the number or the account differs from the stored record's
// (a new transaction's always), by CheckNumberInUse.
CheckNumberUse NumberInUseOnSave(const TransactionRecord& saved, const TransactionRecord* stored);

// A check of the loaded year: its number and its transaction.
struct OwnCheck {
  long number = 0;
  LONG id = -1;
};
// `account`'s live check of the loaded year with the lowest number (of
// those with that number, the first in the table), but that of transaction
// `except`; none when it has no other check.
std::optional<OwnCheck> LowestOwnCheck(LONG account, LONG except);

// The numbers of `account`'s live checks of the loaded year, but that of
// transaction `except`.
std::set<long> OwnCheckNumbers(LONG account, LONG except);

// The number of the loaded year's live check of transaction `id` on
// `account`; none when `id` is no such check.
std::optional<long> OwnCheckNumber(LONG account, LONG id);

// What the books before the loaded year used on `account`, for its
// checkbook's decision (store/CheckbookRun.h): the numbers of the years it
// would run on through; none while one of them cannot be read now, which
// is then named (`year`, "2008") with why (`why`, words that follow "The
// checks of FY2008 cannot be read now: ").
struct NumbersBefore {
  std::optional<std::set<long>> numbers;
  std::string year, why;
};
NumbersBefore NumbersBeforeLoadedYear(LONG account);

// The row of `account`'s latest transaction, in date order, whose payee is
// `payee`, case aside (Windows-1252's letters folded); -1 when none is.
int LatestTransactionWithPayee(LONG account, const char* payee);
// The payee of that transaction as it was saved, the case it was saved in;
// empty when there is none.
std::string PayeeAsSaved(LONG account, const char* payee);

// The payees of `account`'s transactions, each once, in payee order;
// empty payees left out.
std::vector<std::string> AccountPayees(LONG account);

// The equipment account's register ends in two figures the items make: the
// price of the items entered by hand (no transaction brought them) bought
// from the year's start to today, and the depreciation from the year's
// start to today (to the year's end when today is outside the year).
struct EquipmentRegisterChanges {
  int manualItems = 0;
  int depreciation = 0;
};
EquipmentRegisterChanges EquipmentRegisterFigures();
