// Load/save function of the transaction dialog and register, and the digit
// test they use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "store/KeyTable.h"
#include "store/StoreUtil.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/XferDefaults.h"

const char* SkipChars(const char* text, const char* set) {
  if (text == nullptr) return nullptr;
  const char* p = text + std::strspn(text, set ? set : "");
  return *p ? p : nullptr;
}

namespace {

// The number proposed for `account`'s next new transaction, worked out as
// it is handed out, from the books as they stand then. A check added
// (numbered with digits) sets it: the next check follows the one typed
// last, wherever it lies among the others, at the next number above it
// that no year of the account's checkbook used. That check renumbered
// since sets it again by its new number, as its add would have; deleted,
// moved to another account or no longer numbered with digits, it sets
// nothing, and the proposal follows the account's last check
// (NextCheckNumber, above `floor`), as before any check was added. A
// deposit or a transfer between two checks (numbered DEP2 or T1, or not at
// all) does not move the checks on. Worked out here rather than kept from
// the add, the proposal rests on the checkbook's decisions as they stand
// (store/CheckbookRun.h), and is never a number used since.
void ProposedNumber(LONG account, const XferDefaults& d, char (&number)[9]) {
  if (const int row = d.transNumberBy >= 0 ? LiveTransactionRow(d.transNumberBy) : -1; row >= 0) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(row)];
    if (k.account == account && IsDigitNumber(k.number)) {
      std::snprintf(number, sizeof number, "%.8s", k.number);
      // Emptied when no number is left above it.
      NextFreeCheckNumber(account, number);
      return;
    }
  }
  NextCheckNumber(account, d.transNumberFloor, number);
}

}  // namespace

int XferTransaction(int save, int account, int row, int lastNumber, TransactionRecord* trans,
                    SupportLineRecord* lines, SplitRecord* splits, ShareArray* shares,
                    const std::vector<ReserveTaken>* reservesAnswered) {
  const ReserveAnswers answers{ReserveChange::kSave, reservesAnswered};
  XferDefaults& d = TheXferDefaults();
  // A date remembered from another year (the one before a rollover) is
  // outside the loaded one: the proposal starts again from the year's own.
  if (!d.transDate[0] || !DateInRange(FiscalStartDate, FiscalEndDate, d.transDate, DF_YYYYMMDD)) {
    SetText(d.transDate, FirstDefaultDate());
    d.transMonth = std::atoi(std::string(d.transDate).substr(4, 2).c_str()) - 1;
  }
  if (account != d.transAccount) {
    d.transFactor = 1;
    d.transAccount = account;
    d.transNumberKnown = false;
  }
  // The first proposal for an account in the loaded books comes from its
  // last check there, whichever screen asks first.
  if (!d.transNumberKnown) {
    d.transNumberBy = -1;
    d.transNumberFloor = lastNumber;
    d.transNumberKnown = true;
  }

  char failure[256] = "";
  int ok = 1;
  if (save == 0) {
    if (row < 0) {
      *trans = TransactionRecord{};
      trans->id = NextTransId;
      trans->account = account;
      ProposedNumber(account, d, trans->number);
      SetText(trans->date, d.transDate);
      trans->month = d.transMonth;
      trans->status = kStatusLive;
      trans->factor = d.transFactor;
      ResetTransactionDetail(lines, splits, shares);
    } else {
      ok = LoadTransaction(row, trans, lines, splits, shares, failure);
    }
  } else if (row >= 0) {
    ok = ModifyTransaction(row, trans, lines, splits, shares, answers);
  } else if (TransTable.freeCount <= 0) {
    // Refused outright: the dialog stays open and the entry is not lost.
    ShowCapacityNotice("transaction");
    return 0;
  } else {
    ++NextTransId;
    SetText(d.transDate, trans->date);
    d.transMonth = trans->month;
    d.transFactor = trans->factor;
    ok = AddTransaction(trans, lines, splits, shares, answers);
    if (ok) {
      if (IsDigitNumber(trans->number)) d.transNumberBy = trans->id;
      if (TransTable.freeCount == 0)
        ShowCapacityNotice("transaction");
      else if (SupportTable.freeCount == 0)
        ShowCapacityNotice("support account");
    }
  }
  if (failure[0]) {
    DispMessage(failure, MSG_FAILURE);
    ok = 0;
  }
  return ok ? 1 : 0;
}

void ForgetProposedTransactionNumber() { TheXferDefaults().transNumberKnown = false; }
