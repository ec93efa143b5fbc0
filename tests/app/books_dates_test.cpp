// The dates a year's transactions hold against the months their unit file
// dates them in: live transactions only, whole records only, both ends of
// the months within. And the rule as a property of every year the program
// keeps: what it writes is always its own year's, so a backup it made
// always restores, and a copy of a year's own folder it made is always
// listed again where it lies, schedules running past the year's ends and
// all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PackedRecords.h"
#include "YearTestUtil.h"
#include "app/BackupDlg.h"
#include "app/BooksDates.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RandomBooks.h"
#include "store/Records.h"
#include "tools/sampleinst/SampleInstall.h"

namespace {

TransactionRecord Transaction(const char* date, char status = 0) {
  TransactionRecord t;
  SetText(t.number, "1001");
  SetText(t.payee, "Camp store");
  SetText(t.date, date);
  t.status = status;
  return t;
}

TEST(BooksDates, OnlyLiveTransactionsDatedOutsideTheMonthsCount) {
  const struct {
    const char* what;
    std::vector<TransactionRecord> transactions;
    std::string cut;  // bytes of a record cut short after the transactions
    int dated, outside;
    const char* first;
    const char* record;
  } rows[] = {
      {"none", {}, "", 0, 0, "", ""},
      {"both ends of the months", {Transaction("20250101"), Transaction("20251231")}, "", 2, 0, "", ""},
      {"a day before and a day after",
       {Transaction("20241231"), Transaction("20250615"), Transaction("20260101")},
       "", 3, 2, "20241231", "transaction 1001 (Camp store)"},
      {"a deleted transaction is not the books'", {Transaction("20260301", kStatusDeleted)}, "", 0, 0, "", ""},
      {"no calendar date is the integrity check's",
       {Transaction("2026XX01"), Transaction("20260230"), Transaction("")},
       "", 0, 0, "", ""},
      {"a record cut short is none", {Transaction("20250301")}, std::string(40, '\0') + "20260101", 1, 0, "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const RecordsDated found = RecordsDatedWithin(PackedRecords(r.transactions) + r.cut, "20250101", "20251231");
    EXPECT_EQ(found.dated, r.dated);
    EXPECT_EQ(found.outside, r.outside);
    EXPECT_EQ(found.first, r.first);
    EXPECT_EQ(found.record, r.record);
  }
}

// A schedule of camp instalments on the camping expense (620), Anna (the
// first member) its one participant, as the schedule sheet saves one: its
// range generated into the next year (the Generate Dates page keeps a range
// it refuses), due dates typed on the Dates page before the year's first
// day and after its last (a deposit paid the year before, a camp paid off
// in January).
void AddCampInstalments(const char* before, const char* within, const char* after) {
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord camp;
  camp.account = 620;
  SetText(camp.name, "Camp instalments");
  camp.frequency = 'M';
  SetText(camp.firstDate, within);
  SetText(camp.secondDate, after);
  const char* dues[] = {before, within, after};
  for (int i = 0; i < 3; ++i) {
    SetText(camp.dueDates[i], dues[i]);
    camp.amounts[i] = 4000;
  }
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  slots[0].scheduleRow = 0;
  slots[0].memberRow = 0;
  int row = -1;
  ASSERT_EQ(AddSchedule(&camp, slots.get(), &row), 1);
  CloseScheduleFiles();
}

// The year `year` loaded and current in the program folder `home`: a backup
// of it is restored, and a copy of the folder it lies in then is listed
// again where it lies, each with nothing refused.
void ExpectItsOwnBooksTakenBack(const std::string& home, const std::string& year) {
  std::vector<std::string>& told = AnswerEveryBox();
  automation::AlwaysAnswer("Progress", "", IDOK);
  const std::string set = home + "/set" + year;
  BackupData(set.c_str());
  ASSERT_NE(FindYearNode(year.c_str(), 0, &YearList), nullptr);
  const std::string folder = FindYearNode(year.c_str(), 0, &YearList)->folder;
  told.clear();
  RestoreData(folder.c_str(), set.c_str(), year.c_str() + 2, 0, BACKUP_RECORD_FILES);
  EXPECT_NE(JoinedBoxTexts(told).find("Fiscal year " + year + " has been restored"), std::string::npos)
      << JoinedBoxTexts(told);
  const FiscalYearNode* node = FindYearNode(year.c_str(), 0, &YearList);
  ASSERT_NE(node, nullptr);
  const std::string restored = node->folder;
  const std::string copy = home + "/copy" + year;
  std::filesystem::create_directories(copy);
  for (const auto& e : std::filesystem::directory_iterator(restored))
    if (e.is_regular_file()) std::filesystem::copy_file(e.path(), copy + "/" + e.path().filename().string());
  told.clear();
  char given[8], folderText[MAX_PATH];
  std::snprintf(given, sizeof given, "%s", year.c_str());
  std::snprintf(folderText, sizeof folderText, "%s", copy.c_str());
  int system = 0;
  XferRestore(1, given, folderText, &system);
  EXPECT_NE(JoinedBoxTexts(told).find("Fiscal year " + year + " is listed again, where its books lie: " + copy),
            std::string::npos)
      << JoinedBoxTexts(told);
  node = FindYearNode(year.c_str(), 0, &YearList);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(std::string(node->folder), copy);
}

// The fixture's year (2008, from January), its camp paid off in the next
// January; and the year its rollover makes, the first month moved to
// February (every due date moved thirteen months on).
TEST(BooksDates, TheFixturesYearAndItsRolloverAreTheirOwnYearsToTheRestoreAndTheRelisting) {
  fixture::FiscalYear fy;
  std::string home;
  StartYearWithProgramFiles(fy, &home);
  ASSERT_NO_FATAL_FAILURE(AddCampInstalments("20071201", "20081201", "20090115"));
  ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(home, "2008"));
  AnswerEveryBox();
  ASSERT_EQ(DoRollover((home + "/fy2009").c_str(), "Feb", 2009, 2009, 1, 0, 0), 1);
  ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(home, "2009"));
  automation::ClearResponder();
  FreeYearList();
}

// Random books of a year from January and of one from September, posted
// through the store as the screens post them, each with camp instalments
// due before and after it.
TEST(BooksDates, RandomBooksAreTheirOwnYearsToTheRestoreAndTheRelisting) {
  const struct {
    int firstMonth;
    unsigned seed;
    const char* before;
    const char* within;
    const char* after;
  } rows[] = {{0, 21u, "20071215", "20080615", "20090115"}, {8, 22u, "20080815", "20090315", "20090915"}};
  for (const auto& r : rows) {
    SCOPED_TRACE("first month " + std::to_string(r.firstMonth));
    automation::ClearResponder();
    books::Year year(r.firstMonth);
    MakeYearCurrent(year.fy());
    MakeProgramFiles(year.fy().home());
    books::Books b(r.seed, r.firstMonth);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    ASSERT_NO_FATAL_FAILURE(AddCampInstalments(r.before, r.within, r.after));
    ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(year.fy().home(), "2008"));
    automation::ClearResponder();
    FreeYearList();
  }
}

// The sample installation the program is tried on, opened as the start
// opens it, its camp paid off in the next January.
TEST(BooksDates, TheSampleInstallationIsItsOwnYearToTheRestoreAndTheRelisting) {
  char tmpl[] = "/tmp/kestrova-sample-XXXXXX";
  const std::string home = ::mkdtemp(tmpl);
  InstallOptions o;
  o.folder = home;
  o.year = 2026;
  ASSERT_TRUE(MakeInstallation(o));
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home.c_str());
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s/udata4.dat", home.c_str());
  std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", home.c_str());
  std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2026");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "26");
  SortYearList();
  ASSERT_EQ(OpenDatabase((home + "/fy2026").c_str(), "26", 0), 1);
  ASSERT_NO_FATAL_FAILURE(AddCampInstalments("20251201", "20261201", "20270115"));
  ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(home, "2026"));
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

}  // namespace
