// Which year a set of books is of, as a property of every year the
// program keeps: the year their unit file says, so a backup it made always
// restores, and a copy of a year's own folder it made is always listed
// again where it lies, schedules running past the year's ends, and
// transactions a converted year holds dated outside it, and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/BackupDlg.h"
#include "app/YearLoad.h"
#include "common/CommonTestUtil.h"
#include "common/LoadedYear.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RandomBooks.h"
#include "store/Records.h"
#include "tools/sampleinst/SampleInstall.h"
#include "wizard/Conversion.h"
#include "wizard/OldInstall.h"
#include "wizard/WizardTestUtil.h"

namespace {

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
  ASSERT_NO_FATAL_FAILURE(OpenInstallation(home, "2026"));
  ASSERT_NO_FATAL_FAILURE(AddCampInstalments("20251201", "20261201", "20270115"));
  ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(home, "2026"));
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

// A year of each old version converted by the conversion wizard and
// opened as the start opens it, whose old books hold transactions dated
// outside it, as a year of the previous versions may: the camp fee a year
// early (03/05/07 in FY2008) and the tent sold after the year's end. The
// unit file, the folder and the other dates say 2008: the books are
// 2008's, and taken back as such.
TEST(BooksDates, YearsConvertedWithTransactionsDatedOutsideThemAreTheirOwnYears) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE("version " + std::to_string(version));
    automation::ClearResponder();
    oldinst::OldInstall inst(version);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08", true);
    ASSERT_TRUE(inst.RedateTransaction("08", 1, "20070305"));
    ASSERT_TRUE(inst.RedateTransaction("08", 2, "20090105"));
    {
      CConversion job;
      ASSERT_NO_FATAL_FAILURE(PrepareJob(job, inst));
      AnswerEveryBox();
      ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    }
    ASSERT_NO_FATAL_FAILURE(OpenInstallation(inst.NewFolder(), "2008"));
    ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(inst.NewFolder(), "2008"));
    automation::ClearResponder();
    CloseDataFiles();
    FreeYearList();
  }
}

// A listed year whose unit file was copied from the next year's folder:
// its open says so, takes nothing by those dates, and on Yes mends the
// unit file to date the books as the year listed; the year then opens by
// its own dates, and its own backup restores and a copy of its folder is
// listed again, as for every year.
TEST(BooksDates, AYearWhoseUnitFileNamesAnotherYearOpensAsTheListedYearOnceMended) {
  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
  // The window without a year, as the start finds it.
  CloseDataFiles();
  SetYearLoaded(false);
  const std::string unit = fixture::FilePath(fy, "unit");
  std::string copied = ReadBytes(unit);
  copied.replace(copied.find("Fiscal Date = 002008"), 20, "Fiscal Date = 002009");
  WriteBytes(unit, copied);
  told.clear();
  ASSERT_TRUE(LoadListedYear(FindYearNode("2008", 0, &YearList), true)) << JoinedBoxTexts(told);
  EXPECT_NE(JoinedBoxTexts(told).find("Do you want the unit file mended to date the books as fiscal year 2008"),
            std::string::npos)
      << JoinedBoxTexts(told);
  EXPECT_STREQ(FiscalStartDate, "20080101");
  EXPECT_NE(ReadBytes(unit).find("Fiscal Date = 002008"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(home, "2008"));
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
}

}  // namespace
