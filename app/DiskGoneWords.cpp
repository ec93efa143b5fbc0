/*
 * Puts the message together from the act's own words and two things looked up at the call: the
 * journal in the program folder and whether a year is loaded.
 */
#include "app/DiskGoneWords.h"

#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/LoadedYear.h"

std::string DiskGoneText(const DiskGoneAct& a) {
  std::string text = "The drive went while " + a.act + " was written into " + a.folder + ": " + a.books + ".";
  YearJournal journal;
  // The journal must carry this act's id, so one left by another operation adds no promise here;
  // an empty id skips the read.
  if (!a.journalId.empty() && ReadYearJournal(ProgramFolder, &journal) && journal.id == a.journalId)
    text += " What it began there is finished or put back at the next start.";
  const std::string year = "fiscal year " + std::string(CurrentFiscalYear);
  if (YearLoaded()) return text + " Fiscal year " + CurrentFiscalYear + " is open. Once the drive is plugged back in, " + a.again;
  return text + " No fiscal year is open now: " + year + " cannot be opened while its drive is out. Plug the drive "
                "back in, then open " + year + " with File > Open and " + a.again;
}
