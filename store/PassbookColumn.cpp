/*
 * Signs a split by its register's class; that sign then picks the standard column.
 */
#include "store/PassbookColumn.h"

#include "common/Money.h"
#include "store/AcctClass.h"

int PassbookSplitFactor(int registerAccount, int transactionFactor) {
  return static_cast<int>(ApplyAcctLetterSign(GetAcctClass(registerAccount), transactionFactor));
}

bool PassbookCashIsStandard(int splitFactor, int registerAccount) {
  // Any factor but exactly 1, even 0, gives the passbook column.
  return splitFactor == 1 && registerAccount != kReserveAllocationAccount;
}
