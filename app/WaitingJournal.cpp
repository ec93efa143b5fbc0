#include "app/WaitingJournal.h"

#include <string>

#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "store/KeyTable.h"
#include "store/JournalRecovery.h"
#include "store/YearFolder.h"

bool WriteWaitingJournal(const char* operation, const YearFolder& year) {
  CloseDataFiles();
  const std::string what = operation;
  const Look journal = year.HoldsJournal();
  if (journal.NotThere()) return true;
  // A folder that cannot be listed may hold a change not yet written: the
  // operation waits for it, never copies books that may lack it.
  if (!journal.There()) {
    DispMessage(("The " + what + " was not made: whether a change of the books waits in the fiscal year's journal "
                 "is not known (" + LookText(CurrentYearNode->folder, journal) + "). " + LookMendSentence(journal) +
                 ", then try the " + what + " again")
                    .c_str(),
                MSG_ERROR);
    return false;
  }
  JournalRecovered recovered;
  if (const Outcome written = RecoverPostingJournal(year.Owner(), FiscalYearYY, &recovered); !written) {
    // The backup or rollover writes the change first each time it is
    // tried: trying it again once the cause is mended finishes both.
    written
        .As("The " + what +
            " was not made: a change of the books that could not be finished is kept in the fiscal "
            "year's journal and could not be written now (" +
            written.TextWithReason() + "). " +
            (recovered.way.empty() ? "Once the disk answers (mend it, or mount it again), try the " + what +
                                         " again: it writes the change first"
                                   : recovered.way))
        .Show(MSG_ERROR);
    return false;
  }
  if (recovered.how == JournalRecovery::kFinished)
    DispMessage(("A change of the books that could not be finished was kept in the fiscal year's journal; it has "
                 "been written into the books before the " +
                 what + ", which holds it whole: " + recovered.change)
                    .c_str(),
                MSG_INFORMATION);
  else if (recovered.how == JournalRecovery::kUndone)
    DispMessage(("A change of the books that an earlier version could not finish has been undone before the " + what +
                 ", which holds the books as they were before it")
                    .c_str(),
                MSG_INFORMATION);
  return true;
}
