#include "app/WaitingJournal.h"

#include <string>

#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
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
  JournalRecovery recovered = JournalRecovery::kNone;
  if (const Outcome written = RecoverPostingJournal(year.Owner(), FiscalYearYY, &recovered); !written) {
    if (recovered == JournalRecovery::kDeclinedKept) {
      DispMessage(("The " + what + " was not made. " + DeclinedJournalKeptText(written)).c_str(), MSG_ERROR);
      return false;
    }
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
  else if (recovered == JournalRecovery::kWrittenAsAnswered)
    DispMessage(("The change in the fiscal year's journal has been written into the books before the " + what +
                 ", as answered: it holds the change whole")
                    .c_str(),
                MSG_INFORMATION);
  else if (recovered == JournalRecovery::kSetAsidePart)
    DispMessage(("The change in the fiscal year's journal was not written, as answered, and its journal is kept "
                 "aside in the folder: the books the " + what +
                 " holds have only the part of it that was in them already, and the data integrity check looks "
                 "the fiscal year over when it is opened next")
                    .c_str(),
                MSG_WARNING);
  else if (recovered == JournalRecovery::kUndone)
    DispMessage(("A change of the books that an earlier version could not finish has been undone before the " + what +
                 ", which holds the books as they were before it")
                    .c_str(),
                MSG_INFORMATION);
  return true;
}
