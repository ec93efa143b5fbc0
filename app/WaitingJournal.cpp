#include "app/WaitingJournal.h"

#include <string>

#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/YearFolder.h"

bool WriteWaitingJournal(const char* operation) {
  CloseDataFiles();
  if (!YearFolder(CurrentYearNode->folder, FiscalYearYY).HoldsJournal()) return true;
  const std::string what = operation;
  JournalRecovery recovered = JournalRecovery::kNone;
  if (const Outcome written = RecoverPostingJournal(CurrentYearNode->folder, FiscalYearYY, &recovered); !written) {
    written
        .As("The " + what +
            " was not made: a change of the books that could not be finished is kept in the fiscal "
            "year's journal and could not be written now (" +
            written.TextWithReason() + "). Open the fiscal year again, then try the " + what + " again")
        .Show(MSG_ERROR);
    return false;
  }
  if (recovered == JournalRecovery::kFinished)
    DispMessage(("A change of the books that could not be finished was kept in the fiscal year's journal; it has "
                 "been written into the books before the " +
                 what + ", which holds it whole")
                    .c_str(),
                MSG_INFORMATION);
  else if (recovered == JournalRecovery::kUndone)
    DispMessage(("A change of the books that an earlier version could not finish has been undone before the " + what +
                 ", which holds the books as they were before it")
                    .c_str(),
                MSG_INFORMATION);
  return true;
}
