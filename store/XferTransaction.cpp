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

bool AllDigits(const char* text) { return text[0] && SkipChars(text, "0123456789") == nullptr; }

// The proposal for the next new transaction after one numbered `saved` was
// saved. A number of digits was the treasurer's latest check, typed: the
// next check follows it, wherever it lies among the others. A deposit or a
// transfer between two checks (numbered DEP2 or T1, or not at all) does not
// move the checks on: the proposal stays what it was, or follows the
// account's last check when that lies higher, so that a new transaction is
// never offered a number just used. Asked once the transaction is in the
// books: a year's first check has decided by then whether its checkbook
// runs on, which the proposal follows.
void ProposeAfterSave(LONG account, const char* saved, char (&proposal)[9]) {
  if (AllDigits(saved)) {
    SetText(proposal, saved);
    // The next number above it that no year of the account's checkbook
    // used; emptied when there is none.
    NextFreeCheckNumber(account, proposal);
    return;
  }
  const long kept = AllDigits(proposal) ? std::atol(proposal) - 1 : 0;
  NextCheckNumber(account, kept, proposal);
}

}  // namespace

int XferTransaction(int save, int account, int row, int lastNumber, TransactionRecord* trans,
                    SupportLineRecord* lines, SplitRecord* splits, ShareArray* shares) {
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
    NextCheckNumber(account, lastNumber, d.transNumber);
    d.transNumberKnown = true;
  }

  char failure[256] = "";
  int ok = 1;
  if (save == 0) {
    if (row < 0) {
      *trans = TransactionRecord{};
      trans->id = NextTransId;
      trans->account = account;
      SetText(trans->number, d.transNumber);
      SetText(trans->date, d.transDate);
      trans->month = d.transMonth;
      trans->status = kStatusLive;
      trans->factor = d.transFactor;
      ResetTransactionDetail(lines, splits, shares);
    } else {
      ok = LoadTransaction(row, trans, lines, splits, shares, failure);
    }
  } else if (row >= 0) {
    ok = ModifyTransaction(row, trans, lines, splits, shares);
  } else if (TransTable.freeCount <= 0) {
    // Refused outright: the dialog stays open and the entry is not lost.
    ShowCapacityNotice("transaction");
    return 0;
  } else {
    ++NextTransId;
    SetText(d.transDate, trans->date);
    d.transMonth = trans->month;
    d.transFactor = trans->factor;
    ok = AddTransaction(trans, lines, splits, shares);
    if (ok) {
      ProposeAfterSave(trans->account, trans->number, d.transNumber);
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
