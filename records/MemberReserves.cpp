#include "records/MemberReserves.h"

#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"

int MemberHasReserves(int memberRow, bool* reserved) {
  *reserved = false;
  if (!OpenReserveFile()) return 0;
  int ok = 1;
  for (const int row : AccountsOfClass("R")) {
    int reserve = 0;
    if (!SumMemberReserves(KeyAt<AcctKey>(row)->number, memberRow, nullptr, nullptr, &reserve)) {
      ok = 0;
      break;
    }
    *reserved = reserve != 0;
    if (*reserved) break;
  }
  CloseReserveFile();
  return ok;
}
