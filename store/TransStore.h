// Transactions and their support lines: adding, changing and deleting a
// transaction posts every amount to the account balances, the passbook
// splits and the equipment item a posting to account 399 brings along.
#pragma once

#include <cstddef>
#include <string>

#include <vector>

#include "store/KeyTable.h"
#include "store/MemberReserves.h"
#include "store/Records.h"
#include "store/ReserveQuestion.h"
#include "store/SplitStore.h"

// A transaction with its ten line slots, their splits and share arrays, as
// the editors hold it (large: allocate it on the heap).
struct TransactionDetail {
  TransactionRecord transaction;
  SupportLineRecord lines[kLinesPerTransaction];
  SplitRecord splits[kLinesPerTransaction];
  ShareArray shares[kLinesPerTransaction];
  // The members' reserves the treasurer let this edit take below zero,
  // asked at the save of one of its lines or of the whole: the same figures
  // are not asked about again at its next save. Never stored.
  std::vector<ReserveTaken> reservesAllowed;
  // The reserve parts the treasurer chose in this edit for a line whose
  // amount changed, as the screens asked it: the same figures are not asked
  // about again at its next save. Never stored.
  struct ReservePartChosen {
    LONG id = 0, line = 0;                  // the line asked about
    LONG heldAmount = 0, heldPart = 0;      // as the books held it
    LONG amount = 0, reserveAccount = 0;    // as it was to be saved
    LONG part = 0;                          // the answer
  };
  std::vector<ReservePartChosen> reservePartsChosen;
};

int FindTransaction(int id, int* rowOut);
int FindTransactionRow(int id, int* rowOut);
int ReadTransactionById(int id, TransactionRecord* record);
int ReadSupportLine(int lineKey, SupportLineRecord* record);
// The key row of the live line `lineNumber` of transaction `id`; -1 when none.
int FindLiveLineRow(int id, int lineNumber);
// Whether two transaction numbers are the same number: two of digits only
// are compared as numbers ("0100" is 100), any other as the text stands.
bool SameTransactionNumber(const char* a, const char* b);
// Whether a transaction number is of the digits 0-9 only (an empty one is
// not): a check's number, which the proposals count on.
bool IsDigitNumber(const char* number);
// The number a transaction keeps for one typed: the blanks at either end
// go (a check typed "1042 " is check 1042, which every rule of the numbers
// then knows), at most `size` - 1 characters of the rest.
void TakeTypedNumber(const char* typed, char* number, size_t size);
template <size_t N>
void TakeTypedNumber(const char* typed, char (&number)[N]) {
  TakeTypedNumber(typed, number, N);
}
// 1 when `number` is of digits only and a live transaction of `account`
// has that number (SameTransactionNumber).
int IsTransactionNumberUsed(int account, const char* number);
int FindNextTransactionNumber(int account, char* number, size_t size);
template <size_t N>
int FindNextTransactionNumber(int account, char (&number)[N]) {
  return FindNextTransactionNumber(account, number, N);
}
void ResetSupportLine(int line, SupportLineRecord* record);
void ResetTransactionDetail(SupportLineRecord* lines, SplitRecord* splits, ShareArray* shares);
// `messageOut` (may be null) receives the failure text; nothing is shown.
int LoadTransaction(int row, TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                    ShareArray* shares, char* messageOut, size_t size);
template <size_t N>
int LoadTransaction(int row, TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                    ShareArray* shares, char (&messageOut)[N]) {
  return LoadTransaction(row, transaction, lines, splits, shares, messageOut, N);
}
// A transaction's save, new or in place of the stored one at `row`: each
// member's reserve it takes below zero is asked about first, as `answers`
// says (store/ReserveQuestion.h), and No saves nothing.
[[nodiscard]] int AddTransaction(TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                   ShareArray* shares, const ReserveAnswers& answers = {});
[[nodiscard]] int ModifyTransaction(int row, TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                      ShareArray* shares, const ReserveAnswers& answers = {});
// With `confirm` (the treasurer's deletion), the deletion is asked first,
// naming the transaction as TransactionToDelete does. Each member's reserve
// it takes below zero is asked about before anything is deleted
// (store/ReserveQuestion.h), whoever deletes it, and No deletes nothing.
[[nodiscard]] int DeleteTransaction(int id, int confirm);
// How the question before a transaction's deletion names it, on every
// screen: by its number, or by its description when it has none, and its
// date ("Transaction "1001", dated 10/08/26").
std::string TransactionToDelete(const TransactionRecord& t);
[[nodiscard]] int AddSupportLine(const TransactionRecord* transaction, SupportLineRecord* line, SplitRecord* split,
                   SubAccountRecord* shares);
[[nodiscard]] int ModifySupportLine(const TransactionRecord* transaction, SupportLineRecord* line,
                      const SupportLineRecord* oldLine, SplitRecord* split, const SplitRecord* oldSplit,
                      SubAccountRecord* shares, const SubAccountRecord* oldShares);
[[nodiscard]] int DeleteSupportLine(int id, int lineNumber);
// A line posted on a reserve account that names no reserve account is a
// reserve posting of its own account whatever register it comes from: it
// names the account as its reserve account, as the allocation register's
// lines do, so that the members' reserves count its shares, and the
// account's activity its amount, as its balance does (which takes it once).
// Every line is written so, and the question about the members' reserves
// judges it so.
void KeepOwnReserve(SupportLineRecord* line);
