#include "store/YearAsListed.h"

#include <cstdlib>
#include <string>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "store/BooksYear.h"
#include "store/DayCounted.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"

namespace {

bool& CopyOpened() {
  static bool active = false;
  return active;
}

// The months a mend agreed to starts in, as a month count (year * 12 +
// month); -1 for none.
int& MendAgreedTo() {
  static int start = -1;
  return start;
}

int MendStart(const BooksYear& judged) {
  return judged.verdict == BooksVerdict::kMend || judged.otherReading
             ? judged.mendStartYear * 12 + judged.mendFirstMonth
             : -1;
}

// Books whose unit file dates them as the year asked while every
// transaction lies in other months of it, which their dates tell (a July
// year's unit file a year off, or a converted year): both readings are the
// year's, so the treasurer says which, each named. Failed on Cancel.
Outcome AskWhichReading(const OwnedFolder& folder, const std::string& year, const BooksYear& of) {
  const std::string head = "Fiscal year " + year + " in " + folder.Path() + " is not opened: ";
  if (!UnitFileMendAgreed::Covers(of)) {
    const std::string each = of.transactions == 1 ? "it" : "each";
    const std::string text =
        "Fiscal year " + year + " in " + folder.Path() + ": " + UnitFileAgainstBooksText(of, year) + ". Either may "
        "be fiscal year " + year + ". Yes " + UnitFileMendWords(of, year) + ", and opens them; No opens them as the "
        "unit file dates them, " + of.months + ", where, until its date is mended in the register, " +
        OutsideDatesCountText() + "; Cancel leaves the unit file as it is, and the year is not opened.\n\nDo you want "
        "the unit file mended to date the books " + of.mendMonths + ", as fiscal year " + year;
    const int answer = AskQuestion(text.c_str(), ANSWER_NO, ANSWER_CANCEL);
    if (answer == ANSWER_NO) return Outcome();
    if (answer != ANSWER_YES)
      return Outcome::Failed(head + "you chose neither reading of its books. Nothing of it was changed: open it "
                             "again to choose");
  }
  if (const Outcome mended = MendUnitFileOfBooksLoaded(of); !mended)
    return Outcome::Failed(head + mended.Text() + ". Nothing else of it was changed");
  return Outcome();
}

}  // namespace

OpensCopyAsNewYear::OpensCopyAsNewYear() : before_(CopyOpened()) { CopyOpened() = true; }
OpensCopyAsNewYear::~OpensCopyAsNewYear() { CopyOpened() = before_; }
bool OpensCopyAsNewYear::Active() { return CopyOpened(); }

UnitFileMendAgreed::UnitFileMendAgreed(const BooksYear& agreed) : before_(MendAgreedTo()) {
  // Books that read either way were asked of in no act's question: their
  // open asks.
  MendAgreedTo() = agreed.verdict == BooksVerdict::kMend ? MendStart(agreed) : -1;
}
UnitFileMendAgreed::~UnitFileMendAgreed() { MendAgreedTo() = before_; }
bool UnitFileMendAgreed::Covers(const BooksYear& judged) {
  return MendStart(judged) >= 0 && MendStart(judged) == MendAgreedTo();
}

Outcome MendUnitFileOfBooksLoaded(const BooksYear& judged) {
  const std::string failed = "its unit file " + std::string(UnitPath) + " could not be mended (it was told why)";
  // The file's other lines as it holds them now (a unit file replaced
  // while the year was open holds its own).
  if (!ReReadUnitInfo()) return Outcome::Failed(failed);
  FiscalFirstMonth = judged.mendFirstMonth;
  FiscalStartYear = judged.mendStartYear;
  FiscalEndYear = judged.mendFirstMonth == 0 ? judged.mendStartYear : judged.mendStartYear + 1;
  FiscalLastMonth = judged.mendFirstMonth == 0 ? 11 : judged.mendFirstMonth - 1;
  if (!ReadWriteUnitInfo(1) || !ReadWriteUnitInfo(0)) return Outcome::Failed(failed);
  if (FiscalFirstMonth != judged.mendFirstMonth || FiscalStartYear != judged.mendStartYear)
    return Outcome::Failed("its unit file " + std::string(UnitPath) + " does not date the books " + judged.mendMonths +
                           " once mended");
  return Outcome();
}

Outcome BooksDatedAsListed(const OwnedFolder& folder, const char* yy) {
  if (OpensCopyAsNewYear::Active()) return Outcome();
  const std::string year = std::to_string(ExpandYear(std::atoi(yy)));
  // The books as this open read them, which every figure is taken from.
  const BooksYear of = JudgeLoadedBooksYear(std::atoi(year.c_str()));
  if (of.verdict == BooksVerdict::kAsDated) return of.otherReading ? AskWhichReading(folder, year, of) : Outcome();
  const Outcome judged = Outcome::Failed(BooksYearText(of, "its folder", year));
  const std::string head = "Fiscal year " + year + " in " + folder.Path() + " is not opened: ";
  const std::string restore = "restore fiscal year " + year + " from a backup (File > Restore), which replaces them";
  if (of.verdict == BooksVerdict::kUndated)
    return Outcome::Failed(head + "its unit file " + folder.PathOf(of.unitFile) + " gives no fiscal year the "
                           "program reads. Nothing of it was changed: " + restore);
  if (of.verdict != BooksVerdict::kMend)
    return Outcome::Failed(head + judged.Text() + ". Nothing of it was changed. " +
                           BooksYearWay(of, year, folder.PathOf(of.unitFile), "open it again"));
  if (!UnitFileMendAgreed::Covers(of)) {
    const std::string text =
        "Fiscal year " + year + " in " + folder.Path() + ": " + judged.Text() + ". Opened by its unit file's dates, "
        "every figure taken by date, the data integrity check and every backup would go by months that are not the "
        "books'. Yes " + UnitFileMendWords(of, year) + ", and opens them; No leaves it as it is, and the year is not "
        "opened.\n\nDo you want the unit file mended to date the books " + of.mendMonths + ", as fiscal year " + year;
    if (AskQuestion(text.c_str(), ANSWER_NO, 0) != ANSWER_YES)
      return Outcome::Failed(head + judged.Text() + ". Nothing of it was changed: open it again to have the unit file "
                             "mended, or " + restore);
  }
  if (const Outcome mended = MendUnitFileOfBooksLoaded(of); !mended)
    return Outcome::Failed(head + mended.Text() + ". Nothing else of it was changed");
  return Outcome();
}
