#include "store/YearAsListed.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

namespace {

bool& CopyOpened() {
  static bool active = false;
  return active;
}

}  // namespace

OpensCopyAsNewYear::OpensCopyAsNewYear() : before_(CopyOpened()) { CopyOpened() = true; }
OpensCopyAsNewYear::~OpensCopyAsNewYear() { CopyOpened() = before_; }
bool OpensCopyAsNewYear::Active() { return CopyOpened(); }

Outcome BooksDatedAsListed(const OwnedFolder& folder, const char* yy, YearNaming naming) {
  const int listed = ExpandYear(std::atoi(yy));
  if (OpensCopyAsNewYear::Active() || NamesFiscalYear(naming, listed, FiscalStartYear, FiscalEndYear))
    return Outcome();
  const std::string year = std::to_string(listed);
  const YearFolder books(&folder, yy);
  BooksYear of;
  (void)YearBooks(books).OfYear(year.c_str(), "The folder " + folder.Path(), &of, &naming);
  const std::string head = "Fiscal year " + year + " in " + folder.Path() + " is not opened: ";
  const std::string says = "its unit file " + folder.PathOf(of.unitFile) + " dates its books " + of.months + ", fiscal year " +
                           std::to_string(of.number) + ", not fiscal year " + year + " as the list names them";
  const std::string restore = "restore fiscal year " + year + " from a backup (File > Restore), which replaces them";
  // Every transaction dated in the unit file's year and none in the one
  // listed: these are another year's books under this year's names, and a
  // unit file mended would date every one of them outside its year.
  if (of.transactions > 0 && of.insideAsked == 0)
    return Outcome::Failed(head + says + ", and so do its transactions: none of their " +
                           std::to_string(of.transactions) + " dates lies in " + of.askedMonths + ". Nothing of it "
                           "was changed. These are not fiscal year " + year + "'s books: " + restore);
  std::string text = "Fiscal year " + year + " in " + folder.Path() + ": I" + says.substr(1) + ". ";
  if (of.transactions > 0)
    text += std::to_string(of.insideAsked) + " of its " + std::to_string(of.transactions) + " transactions " +
            (of.insideAsked == 1 ? "is" : "are") + " dated in " + of.askedMonths + ", fiscal year " + year + ". ";
  text += "Opened by its unit file's dates, every figure taken by date, the data integrity check and every backup "
          "would go by fiscal year " + std::to_string(of.number) + ". Yes mends the unit file to date them " +
          of.askedMonths + ", as fiscal year " + year + ", and opens them; No leaves it as it is, and the year is "
          "not opened.\n\nDo you want the unit file mended to date the books as fiscal year " + year;
  if (AskQuestion(text.c_str(), ANSWER_NO, 0) != ANSWER_YES)
    return Outcome::Failed(head + says + ". Nothing of it was changed: open it again to have the unit file mended, "
                           "or " + restore);
  FiscalStartYear = of.askedStart;
  FiscalEndYear = of.askedEnd;
  if (!ReadWriteUnitInfo(1) || !ReadWriteUnitInfo(0))
    return Outcome::Failed(head + "its unit file " + folder.PathOf(of.unitFile) + " could not be mended (it was told why). Nothing "
                           "else of it was changed");
  if (!NamesFiscalYear(naming, listed, FiscalStartYear, FiscalEndYear))
    return Outcome::Failed(head + says + " still, once mended");
  return Outcome();
}
