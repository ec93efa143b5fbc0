// Which year a set of books is of, as a property of every year the
// program keeps: the year their unit file says, so a backup it made always
// restores, and a copy of a year's own folder it made is always listed
// again where it lies, schedules running past the year's ends, and
// transactions a converted year holds dated outside it, and all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupDlg.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/YearLoad.h"
#include "common/CommonTestUtil.h"
#include "common/LoadedYear.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "store/DayCounted.h"
#include "store/KeyTable.h"
#include "store/OpenYear.h"
#include "store/OtherStores.h"
#include "store/RandomBooks.h"
#include "store/Records.h"
#include "store/TransStore.h"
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

// A year of each old version converted by the conversion wizard, which
// calls it successful, and opened as the start opens it, whose old books
// hold transactions dated outside it, as a year of the previous versions
// may: the camp fee a year early (03/05/07 in FY2008) and the tent sold
// after the year's end; every one of them in the December before (checks
// typed in the new year early), after it, or years before it. The unit
// file and the folder say 2008: the books are 2008's as it dates them,
// each date outside named, and taken back as such; and they still open once
// the one transaction dated inside is deleted.
TEST(BooksDates, YearsConvertedWithTransactionsDatedOutsideThemAreTheirOwnYears) {
  const struct {
    const char* what;
    std::vector<const char*> dates;  // of the popcorn sale, the camp fee and the tent sale
    bool deleteInside;               // the popcorn sale deleted after the first open
  } rows[] = {
      {"one early, one after", {"20080210", "20070305", "20090105"}, false},
      {"every one in the December before", {"20071215", "20071220", "20071228"}, false},
      {"every one after it", {"20090110", "20090305", "20090601"}, false},
      {"every one years before it", {"20010210", "20010305", "20010601"}, false},
      {"the one inside deleted", {"20080210", "20070305", "20090105"}, true},
  };
  for (const auto& r : rows) {
    for (int version : {1, 2, 3}) {
      SCOPED_TRACE(std::string(r.what) + ", version " + std::to_string(version));
      automation::ClearResponder();
      oldinst::OldInstall inst(version);
      inst.WriteConfig({"08"});
      inst.WriteStandardYear("08", true);
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(inst.RedateTransaction("08", i, r.dates[static_cast<size_t>(i)]));
      {
        CConversion job;
        ASSERT_NO_FATAL_FAILURE(PrepareJob(job, inst));
        AnswerEveryBox();
        ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
      }
      std::vector<std::string>& told = AnswerEveryBox();
      ASSERT_NO_FATAL_FAILURE(OpenInstallation(inst.NewFolder(), "2008"));
      EXPECT_EQ(told, std::vector<std::string>{}) << "opened unasked";
      if (r.deleteInside) {
        ASSERT_EQ(DeleteTransaction(1, 0), 1);
        CloseDataFiles();
        ASSERT_NO_FATAL_FAILURE(OpenInstallation(inst.NewFolder(), "2008"));
      }
      EXPECT_STREQ(FiscalStartDate, "20080101");
      ASSERT_NO_FATAL_FAILURE(ExpectItsOwnBooksTakenBack(inst.NewFolder(), "2008"));
      automation::ClearResponder();
      CloseDataFiles();
      FreeYearList();
    }
  }
}

// Old books whose unit file dates their year in months its open would not
// take: FY08 from January 2009, which fiscal year 2008 may not start in;
// FY09 from February 2008, months FY08 converted beside it runs, where none
// of its transactions (February and March 2009) lies. The wizard converts
// nothing of the year and says so (naming FY08 for FY09), and its way
// followed (the "FISCAL DATE" line given the month the year starts in, the
// conversion run again) makes a year that opens.
TEST(BooksDates, AnOldYearDatedInMonthsItsOpenWouldNotTakeIsNotConvertedAndItsWayOpensIt) {
  const struct {
    const char* what;
    std::vector<std::string> years;
    const char* edited;  // the year whose unit file is edited
    const char* typed;   // its "FISCAL DATE" typed
    std::vector<std::string> said;
  } rows[] = {
      {"a month its number may not start in", {"08"}, "08", "002009", {"Fiscal year 2008 cannot start in Jan 2009"}},
      {"months the year before runs", {"08", "09"}, "09", "012008",
       {"dates them Feb 2008 to Jan 2009, the months fiscal year 2008 runs",
        "Give the old unit file's \"FISCAL DATE\" line the month and year the year starts in"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    automation::ClearResponder();
    oldinst::OldInstall inst(3);
    inst.WriteConfig(r.years);
    for (const std::string& yy : r.years) inst.WriteStandardYear(yy);
    const std::string edited = r.edited, year = "20" + edited;
    if (edited != "08") {
      ASSERT_TRUE(inst.DateStandardYearAs(edited, std::atoi(year.c_str())));
    }
    const std::string unit = inst.OldPath("unit", edited);
    const std::string lines = ReadBytes(unit);
    const std::size_t at = lines.find("FISCAL DATE = 00" + year);
    ASSERT_NE(at, std::string::npos);
    inst.WriteText(unit, std::string(lines).replace(at, 20, std::string("FISCAL DATE = ") + r.typed));
    {
      CConversion job;
      ASSERT_NO_FATAL_FAILURE(PrepareJob(job, inst));
      AnswerEveryBox();
      EXPECT_EQ(job.ConvertAll(), 0);
      for (const std::string& words : r.said)
        EXPECT_NE(job.GetErrorText().find(words), std::string::npos) << job.GetErrorText();
    }
    inst.WriteText(unit, lines);
    {
      CConversion job;
      ASSERT_NO_FATAL_FAILURE(PrepareJob(job, inst));
      AnswerEveryBox();
      ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    }
    ASSERT_NO_FATAL_FAILURE(OpenInstallation(inst.NewFolder(), year));
    EXPECT_EQ(std::string(FiscalStartDate), year + "0101");
    automation::ClearResponder();
    CloseDataFiles();
    FreeYearList();
  }
}

// A set whose unit file dates another year and whose transactions (February
// to April) tell no one year's months is refused, nothing restored; its way
// followed (the year's files copied into a folder of their own, the unit
// file there given the line of the month the books start in, that folder
// given to File > Restore) lists the year there, and it opens.
TEST(BooksDates, ASetWhoseMonthsCannotBeToldIsRefusedAndItsWayListsTheYear) {
  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
  automation::AlwaysAnswer("Progress", "", IDOK);
  const std::string set = home + "/set2008";
  ASSERT_TRUE(BackupData(set.c_str()));
  std::string unit = ReadBytes(set + "/unit408.dat");
  unit.replace(unit.find("Fiscal Date = 002008"), 20, "Fiscal Date = 082009");
  WriteBytes(set + "/unit408.dat", unit);
  std::vector<std::string> names = RecordFilesIn(set, "08");
  names.push_back(UnitSettingsCopyName());
  ASSERT_TRUE(WriteBackupManifest(set, "2008", names));
  const std::string books = fy.folder();
  told.clear();
  RestoreData(books.c_str(), set.c_str(), "08", 0, BACKUP_RECORD_FILES);
  std::string all = JoinedBoxTexts(told);
  EXPECT_NE(all.find("does not tell which months of fiscal year 2008 its books are"), std::string::npos) << all;
  EXPECT_NE(all.find("copy the backup's files of fiscal year 2008 (every one ending in .dat) into a folder of their "
                     "own, give the unit file there the line \"Fiscal Date = MMYYYY\""),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find("has been restored"), std::string::npos) << all;
  // The way, followed.
  const std::string own = home + "/own2008";
  std::filesystem::create_directories(own);
  for (const auto& e : std::filesystem::directory_iterator(set))
    if (e.path().extension() == ".dat") std::filesystem::copy_file(e.path(), own + "/" + e.path().filename().string());
  unit.replace(unit.find("Fiscal Date = 082009"), 20, "Fiscal Date = 002008");
  WriteBytes(own + "/unit408.dat", unit);
  told.clear();
  char year[8] = "2008", folder[MAX_PATH];
  std::snprintf(folder, sizeof folder, "%s", own.c_str());
  int system = 0;
  XferRestore(1, year, folder, &system);
  all = JoinedBoxTexts(told);
  EXPECT_NE(all.find("Fiscal year 2008 is listed again, where its books lie: " + own), std::string::npos) << all;
  ASSERT_NE(FindYearNode("2008", 0, &YearList), nullptr);
  EXPECT_EQ(std::string(FindYearNode("2008", 0, &YearList)->folder), own);
  EXPECT_TRUE(LoadListedYear(FindYearNode("2008", 0, &YearList), true)) << JoinedBoxTexts(told);
  EXPECT_STREQ(FiscalStartDate, "20080101");
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
}

// A year's folder as a treasurer's copy leaves it: the year rolled over
// and the new year's unit file copied back over its own (by hand, or a sync
// tool), or its first month edited by hand. The open, the relisting of a
// copy of its folder, File > Restore of a set an earlier version made of
// it, and a backup of it made while it is open (then restored) judge it
// alike: each mends the unit file, its first month and year together, where
// the books' own dates tell them, and each refuses in the same words where
// they do not, nothing changed. The open judges it alike whether or not the
// next year's folder can be read (a stick pulled).
TEST(BooksDates, AUnitFileCopiedOverTheYearsOwnIsJudgedAlikeByEveryLook) {
  const struct {
    const char* what;
    const char* ownDate;                // the year's own "Fiscal Date"
    std::vector<const char*> postings;  // besides the fixture's (February to April 2008)
    const char* nextMonth;              // the next year's first month, the year it starts in: rolled over
    int nextStart;
    const char* typed;  // the "Fiscal Date" typed over its own instead (no rollover)
    const char* mend;   // the "Fiscal Date" the mend gives; null: the books do not tell
    bool asDated = false;  // the books are the year as the unit file dates them, kept as it is
  } rows[] = {
      {"the next year from September, postings over the whole year", "002008", {"20080105", "20081220"}, "Sep",
       2009, nullptr, "002008"},
      {"the next year from September, postings over part of the year", "002008", {}, "Sep", 2009, nullptr, nullptr},
      {"a year from October, the next year's unit file one year on", "092007", {"20071005", "20080920"}, "Oct", 2008,
       nullptr, "092007"},
      // Still dating fiscal year 2008, the postings of February to April
      // outside it: the year as dated, each posting named.
      {"its first month typed past its postings", "002008", {}, nullptr, 0, "092008", nullptr, true},
      // A unit file that dates the year in a month a year named by its end
      // may start in, and one of the next year's, each edited by hand: the
      // books do not tell which months they are.
      {"its first month typed into the next year", "002008", {}, nullptr, 0, "002009", nullptr},
  };
  enum class Look { kOpen, kOpenNextYearAway, kRelisting, kRestoreOfASet, kBackupThenItsRestore };
  for (const auto& r : rows) {
    for (const Look look :
         {Look::kOpen, Look::kOpenNextYearAway, Look::kRelisting, Look::kRestoreOfASet, Look::kBackupThenItsRestore}) {
      SCOPED_TRACE(std::string(r.what) + ", look " + std::to_string(static_cast<int>(look)));
      const bool opens = r.mend || r.asDated;
      fixture::FiscalYear fy;
      std::string home;
      std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
      const std::string unit = fixture::FilePath(fy, "unit");
      std::string own = ReadBytes(unit);
      own.replace(own.find("Fiscal Date = 002008"), 20, std::string("Fiscal Date = ") + r.ownDate);
      WriteBytes(unit, own);
      ASSERT_EQ(fy.Reopen(), 1);
      for (const char* date : r.postings)
        ASSERT_EQ(PostPopcornSale(date, std::atoi(std::string(date).substr(4, 2).c_str()) - 1, 1500, "DEP7"), 1);
      std::string copied = own;
      if (r.nextMonth) {
        ASSERT_EQ(DoRollover((home + "/fy2009").c_str(), r.nextMonth, r.nextStart, 2009, 1, 0, 0), 1);
        copied = ReadBytes(home + "/fy2009/unit409.dat");
        ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
      } else {
        copied.replace(copied.find(std::string("Fiscal Date = ") + r.ownDate), 20,
                       std::string("Fiscal Date = ") + r.typed);
      }
      // The copy made while 2008 is open: the backup finds it so; every
      // other look finds the window without a year.
      WriteBytes(unit, copied);
      if (look != Look::kBackupThenItsRestore) {
        CloseDataFiles();
        SetYearLoaded(false);
      }
      const std::string books = fy.folder();
      std::string judged = books;  // the folder the look judges
      told.clear();
      switch (look) {
        case Look::kOpen:
        case Look::kOpenNextYearAway:
          if (look == Look::kOpenNextYearAway && r.nextMonth)
            std::filesystem::rename(home + "/fy2009", home + "/fy2009.away");
          EXPECT_EQ(LoadListedYear(FindYearNode("2008", 0, &YearList), true), opens);
          break;
        case Look::kRelisting: {
          // The only copy left, its laptop folder gone.
          judged = home + "/stick2008";
          std::filesystem::rename(books, judged);
          char year[8] = "2008", folder[MAX_PATH];
          std::snprintf(folder, sizeof folder, "%s", judged.c_str());
          int system = 0;
          XferRestore(1, year, folder, &system);
          EXPECT_EQ(std::string(FindYearNode("2008", 0, &YearList)->folder), opens ? judged : books);
          break;
        }
        case Look::kRestoreOfASet: {
          // Made by an earlier version, which backed the year up as it lay.
          const std::string set = home + "/set2008";
          std::filesystem::create_directories(set);
          std::vector<std::string> names;
          for (const std::string& name : RecordFilesIn(books, "08")) {
            std::filesystem::copy_file(books + "/" + name, set + "/" + name);
            names.push_back(name);
          }
          std::filesystem::copy_file(UnitSettingsPath(home), set + "/" + UnitSettingsCopyName());
          names.push_back(UnitSettingsCopyName());
          ASSERT_TRUE(WriteBackupManifest(set, "2008", names));
          RestoreData(books.c_str(), set.c_str(), "08", 0, BACKUP_RECORD_FILES);
          EXPECT_EQ(JoinedBoxTexts(told).find("has been restored") != std::string::npos, opens)
              << JoinedBoxTexts(told);
          break;
        }
        case Look::kBackupThenItsRestore: {
          const std::string set = home + "/backup";
          EXPECT_EQ(BackupData(set.c_str()), opens);
          EXPECT_EQ(std::filesystem::exists(set + "/unit408.dat"), opens);
          if (opens) {
            // A backup the program makes restores.
            RestoreData(books.c_str(), set.c_str(), "08", 0, BACKUP_RECORD_FILES);
            EXPECT_NE(JoinedBoxTexts(told).find("Fiscal year 2008 has been restored"), std::string::npos)
                << JoinedBoxTexts(told);
          }
          break;
        }
      }
      const std::string all = JoinedBoxTexts(told);
      const std::string judgedUnit = judged + "/unit408.dat";
      if (r.mend) {
        EXPECT_NE(all.find("mends the unit file unit408.dat to date them"), std::string::npos) << all;
        EXPECT_NE(ReadBytes(judgedUnit).find(std::string("Fiscal Date = ") + r.mend), std::string::npos)
            << ReadBytes(judgedUnit);
      } else if (r.asDated) {
        EXPECT_EQ(all.find("does not tell which months"), std::string::npos) << all;
        EXPECT_EQ(ReadBytes(judgedUnit), copied);
      } else {
        // Kept as it is, and said so, with the way to give the months.
        EXPECT_NE(all.find("does not tell which months of fiscal year 2008 its books are"), std::string::npos) << all;
        EXPECT_NE(all.find("\"Fiscal Date = MMYYYY\""), std::string::npos) << all;
        EXPECT_EQ(ReadBytes(judgedUnit), copied);
        if (look == Look::kOpen) {
          // The way followed: the line of the month the books start in
          // given, the year opens.
          std::string given = copied;
          given.replace(given.find("Fiscal Date = "), 20, "Fiscal Date = 002008");
          WriteBytes(judgedUnit, given);
          EXPECT_TRUE(LoadListedYear(FindYearNode("2008", 0, &YearList), true)) << JoinedBoxTexts(told);
        }
      }
      automation::ClearResponder();
      CloseDataFiles();
      FreeYearList();
      // The window held no year for the look: the tests after this one
      // begin with a year loaded, as the program does.
      SetYearLoaded(true);
    }
  }
}

// The fixture's year made one from July (Jul 2008 to Jun 2009) by its unit
// file, opened again, and a popcorn sale posted on each of `dates`: the
// unit file's bytes.
std::string DateFixtureFromJuly(fixture::FiscalYear& fy, const std::vector<const char*>& dates) {
  const std::string unit = fixture::FilePath(fy, "unit");
  std::string own = ReadBytes(unit);
  own.replace(own.find("Fiscal Date = 002008"), 20, "Fiscal Date = 062008");
  WriteBytes(unit, own);
  EXPECT_EQ(fy.Reopen(), 1);
  for (const char* date : dates)
    EXPECT_EQ(PostPopcornSale(date, std::atoi(std::string(date).substr(4, 2).c_str()) - 1, 1500, "DEP7"), 1);
  return own;
}

// A unit whose years run from July, named by the year they start in
// (2008: Jul 2008 to Jun 2009): its set of fiscal year 2008, the files
// renamed 408 to 409 and the manifest made again, is no set of 2009, whose
// months 2008's unit file could as well date (a year named by its end):
// restored as 2009 it is refused, naming the listed year whose months its
// books run, and 2009's books stay. A set the program made of 2009
// restores.
TEST(BooksDates, ASetOfAnotherYearsMonthsDoesNotReplaceTheYear) {
  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
  automation::AlwaysAnswer("Progress", "", IDOK);
  // A posting of its own months (the fixture's lie before them).
  DateFixtureFromJuly(fy, {"20080801"});
  const std::string set2008 = home + "/set2008";
  ASSERT_TRUE(BackupData(set2008.c_str()));
  ASSERT_EQ(DoRollover((home + "/fy2009").c_str(), "Jul", 2009, 2009, 1, 0, 0), 1);
  const std::string set2009 = home + "/set2009";
  ASSERT_TRUE(BackupData(set2009.c_str()));
  // 2008's set under 2009's names.
  const std::string renamed = home + "/renamed";
  std::filesystem::create_directories(renamed);
  std::vector<std::string> names;
  for (const std::string& name : RecordFilesIn(set2008, "08")) {
    std::string as = name;
    as.replace(as.find("408"), 3, "409");
    std::filesystem::copy_file(set2008 + "/" + name, renamed + "/" + as);
    names.push_back(as);
  }
  ASSERT_TRUE(WriteBackupManifest(renamed, "2009", names));
  const std::string books = home + "/fy2009";
  const std::string before = ReadBytes(books + "/unit409.dat");
  told.clear();
  RestoreData(books.c_str(), renamed.c_str(), "09", 0, BACKUP_RECORD_FILES);
  const std::string all = JoinedBoxTexts(told);
  EXPECT_NE(all.find("holds the books of Jul 2008 to Jun 2009, the months fiscal year 2008 runs (its books in " +
                     fy.folder() + "), not fiscal year 2009's. Nothing of it was restored: choose the backup of "
                     "fiscal year 2009"),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find("has been restored"), std::string::npos) << all;
  EXPECT_EQ(ReadBytes(books + "/unit409.dat"), before);
  // The way: the backup of fiscal year 2009.
  told.clear();
  RestoreData(books.c_str(), set2009.c_str(), "09", 0, BACKUP_RECORD_FILES);
  EXPECT_NE(JoinedBoxTexts(told).find("Fiscal year 2009 has been restored"), std::string::npos) << JoinedBoxTexts(told);
  EXPECT_EQ(ReadBytes(books + "/unit409.dat"), before);
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
}

// The year `year` opened from its listed folder, its questions answered
// `answer`: whether it opened, and the texts shown.
bool OpenListedAnswering(const std::string& year, int answer, std::vector<std::string>* shown) {
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown->push_back(info.text);
    return info.caption == "Question" ? answer : IDOK;
  });
  const bool opened = LoadListedYear(FindYearNode(year.c_str(), 0, &YearList), true);
  automation::ClearResponder();
  return opened;
}

// The file `name` as the listed year `year`'s folder holds it.
std::string ListedFile(const std::string& year, const std::string& name) {
  const FiscalYearNode* node = FindYearNode(year.c_str(), 0, &YearList);
  return node ? ReadBytes(std::string(node->folder) + "/" + name) : std::string("<not listed>");
}

// The transactions of the loaded year dated outside it, counted.
int LoadedOutsideCount() {
  DatedOutsideYear outside(FiscalStartDate, FiscalEndDate);
  for (int r = 0; r < TransTable.rowCount; ++r) outside.Note(TransTable.keys[static_cast<std::size_t>(r)]);
  return outside.Count();
}

// A July unit (2008: Jul 2008 to Jun 2009), fiscal year 2009 made by File
// > New with postings of its own (07/05/09, 12/15/09), then fiscal year
// 2008's unit file copied over 2009's (a file holding the unit's address,
// copied between folders). Its months are 2008's, where none of 2009's
// postings lies: the open never takes them. It asks to mend the unit file
// to the months 2009's postings tell beside 2008, naming 2008; No opens
// nothing and changes nothing, and the way it names (File > Open, Yes)
// opens 2009 as Jul 2009 to Jun 2010, every posting within it.
TEST(BooksDates, AUnitFileHoldingAListedNeighboursMonthsIsNeverTakenAtTheOpen) {
  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
  const std::string unit2008 = fixture::FilePath(fy, "unit");
  DateFixtureFromJuly(fy, {"20080801"});
  const std::string books = home + "/fy2009";
  ASSERT_EQ(DoRollover(books.c_str(), "Jul", 2009, 2009, 1, 0, 0), 1);
  for (const char* date : {"20090705", "20091215"})
    ASSERT_EQ(PostPopcornSale(date, std::atoi(std::string(date).substr(4, 2).c_str()) - 1, 1500, "DEP8"), 1);
  CloseDataFiles();
  SetYearLoaded(false);
  WriteBytes(books + "/unit409.dat", ReadBytes(unit2008));
  const auto before = Snapshot(books);
  told.clear();
  std::vector<std::string> shown;
  EXPECT_FALSE(OpenListedAnswering("2009", ANSWER_NO, &shown));
  std::string all = JoinedBoxTexts(shown);
  EXPECT_NE(all.find("its unit file unit409.dat dates them Jul 2008 to Jun 2009, the months fiscal year 2008 runs "
                     "(its books in " + fy.folder() + ")"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("Yes mends the unit file unit409.dat to date them Jul 2009 to Jun 2010"), std::string::npos)
      << all;
  EXPECT_NE(all.find("File > Open opens it again and asks"), std::string::npos) << all;
  EXPECT_EQ(Snapshot(books), before);
  EXPECT_EQ(NoYearLoadedText("2009", books.c_str(), LastYearRefusal(), std::string(), true),
            "No fiscal year is loaded. File > Open opens fiscal year 2009 again and asks; File > Open opens another "
            "listed year");
  shown.clear();
  EXPECT_TRUE(OpenListedAnswering("2009", ANSWER_YES, &shown)) << JoinedBoxTexts(shown);
  EXPECT_STREQ(FiscalStartDate, "20090701");
  EXPECT_NE(ReadBytes(books + "/unit409.dat").find("Fiscal Date = 062009"), std::string::npos);
  EXPECT_EQ(LoadedOutsideCount(), 0);
  // Fiscal year 2008, whose own unit file it is, opens as it was.
  shown.clear();
  EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_CANCEL, &shown)) << JoinedBoxTexts(shown);
  EXPECT_TRUE(shown.empty()) << JoinedBoxTexts(shown);
  EXPECT_STREQ(FiscalStartDate, "20080701");
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
  SetYearLoaded(true);
}

// The copy the other way, in a unit whose July years are named by their
// end (2008: Jul 2007 to Jun 2008): fiscal year 2009's unit file copied
// over 2008's dates 2008 in 2009's months, where none of 2008's postings
// lies, and those postings leave several years free beside 2009. The open
// refuses it, naming 2009 and the way (the "Fiscal Date" line of the month
// the books start in), nothing changed; the way followed opens 2008 as Jul
// 2007 to Jun 2008, every posting within it.
TEST(BooksDates, ANeighboursUnitFileTheBooksDoNotNarrowIsRefusedWithAWayThatOpensTheYear) {
  fixture::FiscalYear fy;
  std::string home;
  StartYearWithProgramFiles(fy, &home);
  const std::string unit = fixture::FilePath(fy, "unit");
  std::string own = ReadBytes(unit);
  own.replace(own.find("Fiscal Date = 002008"), 20, "Fiscal Date = 062007");
  WriteBytes(unit, own);
  ASSERT_EQ(fy.Reopen(), 1);
  ASSERT_EQ(DoRollover((home + "/fy2009").c_str(), "Jul", 2008, 2009, 1, 0, 0), 1);
  CloseDataFiles();
  SetYearLoaded(false);
  WriteBytes(unit, ReadBytes(home + "/fy2009/unit409.dat"));
  const auto before = Snapshot(fy.folder());
  std::vector<std::string> shown;
  EXPECT_FALSE(OpenListedAnswering("2008", ANSWER_YES, &shown));
  const std::string all = JoinedBoxTexts(shown);
  EXPECT_NE(all.find("its unit file unit408.dat dates them Jul 2008 to Jun 2009, the months fiscal year 2009 runs (its "
                     "books in " + home + "/fy2009)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("give its unit file " + unit + " the line \"Fiscal Date = MMYYYY\""), std::string::npos) << all;
  EXPECT_EQ(Snapshot(fy.folder()), before);
  // The way, followed.
  WriteBytes(unit, own);
  shown.clear();
  EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_CANCEL, &shown)) << JoinedBoxTexts(shown);
  EXPECT_STREQ(FiscalStartDate, "20070701");
  EXPECT_EQ(LoadedOutsideCount(), 0);
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
  SetYearLoaded(true);
}

// Books whose unit file dates them Jul 2008 to Jun 2009 while every posting
// lies in Jul 2007 to Jun 2008, months no listed year runs: they read
// either way, and the open asks which, naming the year's own folder. Cancel
// opens nothing, leaves the unit file as it was and names File > Open; No
// opens them as dated and is kept: the next opens ask nothing until the
// books change; Yes mends the unit file, and they open as the postings
// tell, none outside.
TEST(BooksDates, TheQuestionOfTwoReadingsKeepsItsAnswerWhileTheBooksStand) {
  fixture::FiscalYear fy;
  std::string home;
  StartYearWithProgramFiles(fy, &home);
  DateFixtureFromJuly(fy, {"20070705", "20080620"});
  CloseDataFiles();
  SetYearLoaded(false);
  const std::string books = fy.folder();
  const auto before = Snapshot(books);
  std::vector<std::string> shown;
  EXPECT_FALSE(OpenListedAnswering("2008", ANSWER_CANCEL, &shown));
  std::string all = JoinedBoxTexts(shown);
  EXPECT_NE(all.find("Fiscal year 2008 in " + books + ": its unit file unit408.dat dates them Jul 2008 to Jun 2009"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("Either may be fiscal year 2008"), std::string::npos) << all;
  EXPECT_NE(all.find("where, until its date is mended in the register, each counts by date on the year's nearest "
                     "day, and by month in the month it was posted to"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("you chose neither reading of its books. Nothing of it was changed: File > Open opens it again "
                     "and asks"),
            std::string::npos)
      << all;
  EXPECT_EQ(LastYearRefusal(), YearRefusal::kDeclined);
  EXPECT_EQ(Snapshot(books), before);
  // No: opened as dated, and kept.
  const auto asked = [&] {
    std::size_t count = 0;
    for (const std::string& text : shown) count += text.find("Either may be") != std::string::npos ? 1 : 0;
    return count;
  };
  shown.clear();
  EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_NO, &shown));
  EXPECT_EQ(asked(), 1u) << JoinedBoxTexts(shown);
  EXPECT_STREQ(FiscalStartDate, "20080701");
  for (int again = 0; again < 2; ++again) {
    shown.clear();
    EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_CANCEL, &shown));
    EXPECT_EQ(asked(), 0u) << JoinedBoxTexts(shown);
    EXPECT_STREQ(FiscalStartDate, "20080701");
  }
  // The books change (one more posting outside): asked again.
  ASSERT_EQ(PostPopcornSale("20080105", 0, 1500, "DEP9"), 1);
  shown.clear();
  EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_YES, &shown));
  EXPECT_EQ(asked(), 1u) << JoinedBoxTexts(shown);
  EXPECT_STREQ(FiscalStartDate, "20070701");
  EXPECT_EQ(LoadedOutsideCount(), 0);
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
  SetYearLoaded(true);
}

// A backup of books that read either way restores: the restored year's
// open asks which reading, naming the year's own folder (never the
// restore's working folder) and what Cancel does there. Cancel restores
// nothing, the year's books as they were; No restores it, opened as the
// unit file dates it.
TEST(BooksDates, ASetThatReadsEitherWayRestoresAndItsQuestionNamesTheYearsFolder) {
  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
  const std::string unit = fixture::FilePath(fy, "unit");
  const std::string own = DateFixtureFromJuly(fy, {"20070705", "20080620"});
  // Opened as dated (the backup's reopen asks nothing more), the answer
  // then forgotten: the restore's open asks.
  automation::SetResponder([](const automation::ModalInfo& info) {
    return info.caption == "Question" ? static_cast<int>(ANSWER_NO) : IDOK;
  });
  ASSERT_EQ(fy.Reopen(), 1);
  const std::string set = home + "/set2008", books = fy.folder();
  ASSERT_TRUE(BackupData(set.c_str())) << JoinedBoxTexts(told);
  SettingsSection* kept = OpenSettingsSection(SettingsFileName, "READING");
  DeleteSettingKey(kept, 'A');
  CloseSettingsSection(kept);
  // The books since: a posting of their own, which the restore loses.
  ASSERT_EQ(PostPopcornSale("20080710", 6, 1500, "DEP8"), 1);
  CloseDataFiles();
  const auto before = Snapshot(books);
  ASSERT_EQ(fy.Reopen(), 1);
  for (const int answer : {ANSWER_CANCEL, ANSWER_NO}) {
    SCOPED_TRACE(answer == ANSWER_NO ? "No" : "Cancel");
    std::vector<std::string> questions;
    told.clear();
    automation::SetResponder([&](const automation::ModalInfo& info) {
      told.push_back(info.text);
      if (info.caption != "Question") return IDOK;
      questions.push_back(info.text);
      return info.text.find("Either may be") != std::string::npos ? answer : static_cast<int>(ANSWER_YES);
    });
    automation::AlwaysAnswer("Progress", "", IDOK);
    RestoreData(books.c_str(), set.c_str(), "08", 0, BACKUP_RECORD_FILES);
    const std::string all = JoinedBoxTexts(told);
    ASSERT_EQ(questions.size(), 1u) << all;
    EXPECT_NE(questions[0].find("Fiscal year 2008 restored from the backup into " + books + ": "), std::string::npos)
        << questions[0];
    EXPECT_EQ(questions[0].find(".restore-"), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("Cancel restores nothing, and the books in " + books + " stay as they were"),
              std::string::npos)
        << questions[0];
    if (answer == ANSWER_CANCEL) {
      EXPECT_NE(all.find("The restore of fiscal year 2008 into " + books + " was not made: you chose neither reading "
                         "of the backup's books. The books in " + books + " are as they were"),
                std::string::npos)
          << all;
      EXPECT_EQ(all.find("does not open"), std::string::npos) << all;
      EXPECT_EQ(all.find("has been restored"), std::string::npos) << all;
      CloseDataFiles();
      EXPECT_EQ(Snapshot(books), before);
      ASSERT_EQ(fy.Reopen(), 1);
    } else {
      EXPECT_NE(all.find("Fiscal year 2008 has been restored"), std::string::npos) << all;
      EXPECT_STREQ(FiscalStartDate, "20080701");
      EXPECT_EQ(ReadBytes(unit), own);
    }
  }
  automation::ClearResponder();
  CloseDataFiles();
  FreeYearList();
}

// The ways a refusal of the open names to the year's own books.
enum class Way {
  kRestoreTheBackup,         // File > Restore of a backup the program made of the year
  kRestoreTheOwnFolder,      // File > Restore given the folder that holds the year's own
  kOpenAgainAnsweringYes,    // the open again, its mend agreed to
};

// A year's folder that holds another year's books under its names: fiscal
// year 2009's, rolled over from 2008, given 2008's files renamed 408 to 409
// (a copy made by hand into the wrong folder), their unit file and their
// transactions dating them in 2008. Its open refuses them, nothing changed,
// naming the way to the year's own; each way it names, followed, opens the
// year with its own books.
TEST(BooksDates, AnotherYearsBooksInTheYearsFolderAreRefusedAndTheWayOpensItsOwn) {
  for (const Way way : {Way::kRestoreTheBackup, Way::kRestoreTheOwnFolder}) {
    SCOPED_TRACE(static_cast<int>(way));
    fixture::FiscalYear fy;
    std::string home;
    std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
    const std::string books = home + "/fy2009";
    ASSERT_EQ(DoRollover(books.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
    // The year's own, kept by the program's backup and in a copy of its
    // folder.
    const std::string set = home + "/set2009", own = home + "/own2009";
    ASSERT_TRUE(BackupData(set.c_str()));
    std::filesystem::create_directories(own);
    for (const std::string& name : RecordFilesIn(books, "09"))
      std::filesystem::copy_file(books + "/" + name, own + "/" + name);
    const std::string ownUnit = ReadBytes(books + "/unit409.dat"), ownTrans = ReadBytes(books + "/trans409.dat");
    ASSERT_FALSE(ownUnit.empty());
    CloseDataFiles();
    SetYearLoaded(false);
    for (const std::string& name : RecordFilesIn(books, "09")) std::filesystem::remove(books + "/" + name);
    for (const std::string& name : RecordFilesIn(fy.folder(), "08")) {
      std::string as = name;
      as.replace(as.find("408"), 3, "409");
      std::filesystem::copy_file(fy.folder() + "/" + name, books + "/" + as);
    }
    const auto before = Snapshot(books);
    std::vector<std::string> shown;
    EXPECT_FALSE(OpenListedAnswering("2009", ANSWER_YES, &shown));
    std::string all = JoinedBoxTexts(shown);
    EXPECT_NE(all.find("Fiscal year 2009 in " + books + " is not opened"), std::string::npos) << all;
    EXPECT_NE(all.find("Nothing of it was changed. These are not fiscal year 2009's books. If its own lie in another "
                       "folder, give that folder to File > Restore, which lists the year there; else restore fiscal "
                       "year 2009 from a backup (File > Restore), which replaces them"),
              std::string::npos)
        << all;
    EXPECT_EQ(Snapshot(books), before);
    // The way, followed.
    AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
    if (way == Way::kRestoreTheBackup) {
      RestoreData(books.c_str(), set.c_str(), "09", 0, BACKUP_RECORD_FILES);
      all = JoinedBoxTexts(told);
      EXPECT_NE(all.find("Fiscal year 2009 has been restored"), std::string::npos) << all;
    } else {
      char year[8] = "2009", folder[MAX_PATH];
      std::snprintf(folder, sizeof folder, "%s", own.c_str());
      int system = 0;
      XferRestore(1, year, folder, &system);
      all = JoinedBoxTexts(told);
      EXPECT_NE(all.find("Fiscal year 2009 is listed again, where its books lie: " + own), std::string::npos) << all;
    }
    shown.clear();
    EXPECT_TRUE(OpenListedAnswering("2009", ANSWER_CANCEL, &shown)) << JoinedBoxTexts(shown);
    EXPECT_STREQ(FiscalStartDate, "20090101");
    EXPECT_EQ(ListedFile("2009", "unit409.dat"), ownUnit);
    EXPECT_EQ(ListedFile("2009", "trans409.dat"), ownTrans);
    automation::ClearResponder();
    CloseDataFiles();
    FreeYearList();
    SetYearLoaded(true);
  }
}

// Books whose unit file was copied from the year before (Jan 2007 to Dec
// 2007) while their transactions tell fiscal year 2008 to the month: the
// open's question to mend the unit file answered No opens nothing and
// changes nothing, and says so with two ways (opening the year again to
// have the unit file mended, or restoring it from a backup); each,
// followed, opens the year as Jan 2008 to Dec 2008 with its own
// transactions.
TEST(BooksDates, TheMendOfTheUnitFileRefusedAtTheOpenIsFollowedByItsWaysToTheOpen) {
  for (const Way way : {Way::kOpenAgainAnsweringYes, Way::kRestoreTheBackup}) {
    SCOPED_TRACE(static_cast<int>(way));
    fixture::FiscalYear fy;
    std::string home;
    std::vector<std::string>& told = StartYearWithProgramFiles(fy, &home);
    for (const char* date : {"20080105", "20081220"})
      ASSERT_EQ(PostPopcornSale(date, std::atoi(std::string(date).substr(4, 2).c_str()) - 1, 1500, "DEP7"), 1);
    const std::string set = home + "/set2008", books = fy.folder();
    ASSERT_TRUE(BackupData(set.c_str()));
    const std::string unit = books + "/unit408.dat";
    const std::string ownUnit = ReadBytes(unit), ownTrans = ReadBytes(books + "/trans408.dat");
    CloseDataFiles();
    SetYearLoaded(false);
    std::string copied = ownUnit;
    copied.replace(copied.find("Fiscal Date = 002008"), 20, "Fiscal Date = 002007");
    WriteBytes(unit, copied);
    const auto before = Snapshot(books);
    std::vector<std::string> shown;
    EXPECT_FALSE(OpenListedAnswering("2008", ANSWER_NO, &shown));
    std::string all = JoinedBoxTexts(shown);
    EXPECT_NE(all.find("Yes mends the unit file unit408.dat to date them Jan 2008 to Dec 2008"), std::string::npos)
        << all;
    EXPECT_NE(all.find("Fiscal year 2008 in " + books + " is not opened"), std::string::npos) << all;
    EXPECT_NE(all.find("Nothing of it was changed: File > Open opens it again and asks to have the unit file "
                       "mended; else restore fiscal year 2008 from a backup (File > Restore), which replaces them"),
              std::string::npos)
        << all;
    EXPECT_EQ(Snapshot(books), before);
    // The way, followed.
    shown.clear();
    if (way == Way::kOpenAgainAnsweringYes) {
      EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_YES, &shown)) << JoinedBoxTexts(shown);
      EXPECT_NE(ListedFile("2008", "unit408.dat").find("Fiscal Date = 002008"), std::string::npos);
    } else {
      AnswerEveryBox();
      automation::AlwaysAnswer("Progress", "", IDOK);
      RestoreData(books.c_str(), set.c_str(), "08", 0, BACKUP_RECORD_FILES);
      all = JoinedBoxTexts(told);
      EXPECT_NE(all.find("Fiscal year 2008 has been restored"), std::string::npos) << all;
      EXPECT_TRUE(OpenListedAnswering("2008", ANSWER_CANCEL, &shown)) << JoinedBoxTexts(shown);
      EXPECT_EQ(ListedFile("2008", "unit408.dat"), ownUnit);
    }
    EXPECT_STREQ(FiscalStartDate, "20080101");
    EXPECT_STREQ(FiscalEndDate, "20081231");
    EXPECT_EQ(ListedFile("2008", "trans408.dat"), ownTrans);
    automation::ClearResponder();
    CloseDataFiles();
    FreeYearList();
    SetYearLoaded(true);
  }
}

}  // namespace
