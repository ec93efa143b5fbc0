#include "store/YearAsListed.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "store/BooksYear.h"
#include "store/DayCounted.h"
#include "store/FiscalYearMonths.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearsBeside.h"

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

const std::string*& RestoredInto() {
  static const std::string* folder = nullptr;
  return folder;
}

// The answer No to the question of two readings (the books as their unit
// file dates them), kept for the year's folder in the settings of the
// program folder, with what it rests on: the two readings and the books'
// dates. The question comes back only when the books change.
constexpr char kReadingSection[] = "READING";
std::string ReadingRestsOn(const std::string& year, const BooksYear& of) {
  return year + " " + std::to_string(MonthCount(of.startYear, of.firstMonth)) + " " +
         std::to_string(MonthCount(of.mendStartYear, of.mendFirstMonth)) + " " + std::to_string(of.transactions) +
         " " + of.firstDate + " " + of.lastDate;
}
bool AsDatedKept(const std::string& folder, const std::string& year, const BooksYear& of) {
  if (SettingsFileName[0] == '\0') return false;
  SettingsSection* s = OpenSettingsSection(SettingsFileName, kReadingSection);
  char kept[kSettingsValueMax + 1] = "";
  GetSettingString(s, 'A', folder.c_str(), "", "%s", kept);
  CloseSettingsSection(s);
  return ReadingRestsOn(year, of) == kept;
}
void KeepAsDated(const std::string& folder, const std::string& year, const BooksYear& of) {
  if (SettingsFileName[0] == '\0') return;
  // Not kept (a settings file that cannot be written): asked again.
  SettingsSection* s = OpenSettingsSection(SettingsFileName, kReadingSection);
  (void)PutSettingString(s, 'A', folder.c_str(), ReadingRestsOn(year, of).c_str());
  CloseSettingsSection(s);
}

// Books whose unit file dates them as the year asked while every
// transaction lies in other months of it, which their dates tell (a July
// year's unit file a year off, or a converted year), months no year
// listed beside runs: both readings are the year's, so the treasurer says
// which, each named, the year named by its own folder (in a restore, the
// one the backup replaces the books of). No, the default, keeps the books
// as the treasurer last had them, and is kept while they read so.
// Failed (cancelled) on Cancel.
Outcome AskWhichReading(const OwnedFolder& folder, const std::string& year, const BooksYear& of) {
  const std::string* restored = RestoredInto();
  const std::string where = restored ? *restored : folder.Path();
  const std::string head = restored ? "The restore of fiscal year " + year + " into " + where + " was not made: "
                                    : "Fiscal year " + year + " in " + where + " is not opened: ";
  if (!UnitFileMendAgreed::Covers(of)) {
    if (AsDatedKept(where, year, of)) return Outcome();
    const std::string each = of.transactions == 1 ? "it" : "each";
    const std::string text =
        "Fiscal year " + year + (restored ? " restored from the backup into " : " in ") + where + ": " +
        UnitFileAgainstBooksText(of, year) + ". Either may be fiscal year " + year + ". Yes " +
        UnitFileMendWords(of, year) + ", and opens them; No opens them as the unit file dates them, " + of.months +
        ", where, until its date is mended in the register, " + OutsideDatesCountText() + "; " +
        (restored ? "Cancel restores nothing, and the books in " + where + " stay as they were."
                  : "Cancel leaves the unit file as it is and opens nothing (File > Open opens the year again and "
                    "asks).") +
        " A No is kept until the books change.\n\nDo you want the unit file mended to date the books " +
        of.mendMonths + ", as fiscal year " + year;
    const int answer = AskQuestion(text.c_str(), ANSWER_NO, ANSWER_CANCEL);
    if (answer == ANSWER_NO) {
      KeepAsDated(where, year, of);
      return Outcome();
    }
    if (answer != ANSWER_YES)
      return Outcome::Cancelled(head + "you chose neither reading of " + (restored ? "the backup's" : "its") +
                                " books. " +
                                (restored ? "The books in " + where + " are as they were"
                                          : "Nothing of it was changed: File > Open opens it again and asks"));
  }
  if (const Outcome mended = MendUnitFileOfBooksLoaded(of); !mended)
    return Outcome::Failed(head + mended.Text() + ". Nothing else of it was changed");
  return Outcome();
}

}  // namespace

OpensRestoredCopy::OpensRestoredCopy(const std::string& yearFolder) : before_(RestoredInto()), folder_(yearFolder) {
  RestoredInto() = &folder_;
}
OpensRestoredCopy::~OpensRestoredCopy() { RestoredInto() = before_; }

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
  // The books as this open read them, which every figure is taken from,
  // beside the years listed: their books are read only where they may
  // tell (an ordinary open, its transactions in its months, reads none).
  BooksYear of = JudgeLoadedBooksYear(std::atoi(year.c_str()));
  std::vector<ListedYearMonths> beside;
  if (YearsBesideMayTell(of)) {
    beside = YearsListedBeside(std::atoi(year.c_str()));
    of = JudgeLoadedBooksYear(std::atoi(year.c_str()), beside);
  }
  // Books that read either way: whether the other reading moves the year
  // away from its equipment and schedules is read from their files, only
  // then (an ordinary open reads no file it loads a second time).
  if (of.otherReading) {
    std::string equipment, schedules;
    const YearFolder held(&folder, yy);
    const YearBooks books(held);
    (void)books.ReadFile(*YearFileOfPath(EquipPath), &equipment);
    (void)books.ReadFile(*YearFileOfPath(SchedulePath), &schedules);
    of = JudgeLoadedBooksYear(std::atoi(year.c_str()), beside, HeldDatesOf(equipment, schedules));
  }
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
      return Outcome::Cancelled(head + judged.Text() + ". Nothing of it was changed: File > Open opens it again and "
                                "asks to have the unit file mended; else " + restore);
  }
  if (const Outcome mended = MendUnitFileOfBooksLoaded(of); !mended)
    return Outcome::Failed(head + mended.Text() + ". Nothing else of it was changed");
  return Outcome();
}
