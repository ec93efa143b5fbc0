#include "app/SetAsideRecovery.h"

#include <string>

#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

void RecoverSetAsideYears() {
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    // Another program's (the wizard's own among them) work in progress is
    // its own: a folder it holds is left to the year's next open.
    // The year's folder opened once and held on that descriptor: the
    // put-back works through it alone.
    HeldYearFolder year = HeldYearFolder::Open(node->folder, node->year + 2);
    if (!year.Hold()) continue;
    // What a year's refusal says is told when the year is opened; a year
    // its journal deleted just now is told here, for no open follows.
    std::string told;
    (void)FinishOrUndoHalfDoneOperation(year, &told);
    if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  }
}
