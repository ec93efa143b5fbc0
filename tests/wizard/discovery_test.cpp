// Discovery of the previous installation over old installations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "wizard/Conversion.h"
#include "wizard/WizardPages.h"

namespace {

using oldinst::OldInstall;
using oldinst::OldRec;

// Drives a conversion job through its first steps over small old installations and checks what it
// finds or refuses. The order matters: SetOldFolder comes first, ReadOldConfig then fills the
// years and their folders, and ScanOldData goes through those years to collect members and
// sub-units. A step that fails returns 0 and leaves its reason in the error text. When the
// configuration is refused for its version or is not found, the old folder is cleared too, so it
// has to be set again before another try.
TEST(Discovery, YearsSortedWithTheirFoldersFoundBelowThePreviousFolder) {
  OldInstall inst(2);
  // Out of order, two-digit and four-digit years.
  inst.WriteConfig({"2001", "98", "20"});
  inst.WriteRecords("acct", "98", {OldRec(46)});
  CConversion job;
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1) << job.GetErrorText();
  EXPECT_EQ(job.GetOldVersion(), 2);
  // Two-digit years are widened before sorting: 98 becomes 1998 and 20 becomes 2020. Sorted as
  // written, "20" would come before "98".
  EXPECT_EQ(job.GetYears(), (std::vector<std::string>{"1998", "2001", "2020"}));
  // "C:\OLDTROOP\FY98": the drive's path ends below the previous folder,
  // found whatever its case.
  EXPECT_EQ(job.GetOldFolders(), (std::vector<std::string>{inst.YearFolder("98"), inst.YearFolder("01"),
                                                           inst.YearFolder("20")}));
  EXPECT_EQ(job.GetImportFolder(), "C:\\IMPORT");
  // Index 0 means the first year after sorting, 1998, although the configuration lists it second.
  // An index beyond the three years gives an empty path.
  EXPECT_EQ(job.OldFilePath(0, kFileAcct), inst.OldPath("acct", "98"));
  EXPECT_EQ(job.OldFilePath(5, kFileAcct), "");
}

TEST(Discovery, DriveRootStandsForTheDriveLetter) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  std::filesystem::create_directories(inst.Base() + "/drive/OldTroop/FY08");
  CConversion job;
  // Must be set before the configuration is read, since the year folders are resolved there. The
  // folder made above differs in case from the configured path and is still found.
  job.SetDriveRoot(inst.Base() + "/drive");
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1);
  EXPECT_EQ(job.GetOldFolders(), (std::vector<std::string>{inst.Base() + "/drive/OldTroop/FY08"}));
}

TEST(Discovery, VersionFourOrNoConfigurationIsRefused) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  // The version 3 configuration is still there; the presence of a version 4 one beside it is
  // enough for the refusal.
  inst.WriteText(inst.OldFolder() + "/config4.sl", "Fiscal Year = 2008\r\n");
  CConversion job;
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  EXPECT_EQ(job.ReadOldConfig(), 0);
  EXPECT_EQ(job.GetErrorText(), "Old version cannot be the same as the new version");
  EXPECT_EQ(job.GetOldFolder(), "");

  OldInstall empty(1);
  // The same job is used again, which shows that a refused folder does not block a later one.
  ASSERT_EQ(job.SetOldFolder(empty.OldFolder()), 1);
  EXPECT_EQ(job.ReadOldConfig(), 0);
  EXPECT_EQ(job.GetErrorText(), "Could not find old configuration file:  " + empty.OldFolder() + "/config1.sl");
  EXPECT_EQ(job.GetOldFolder(), "");
}

TEST(Discovery, ScanListsMembersAndSubunitsOnce) {
  OldInstall inst(1);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  // A member of "adults" (another case) is not marked as an adult.
  OldRec odd(216);
  odd.Text(0, 12, "Olga").Text(12, 16, "Case").Text(28, 14, "adults");
  OldRec blank(216);
  // Year 08 now holds just these two records, so the other members expected below come from year
  // 07. The blank record must not appear in the list.
  inst.WriteRecords("scout", "08", {odd, blank});
  // The key is matched in either case, Eagle is already known from year 07 and is not added twice,
  // and the line without an equals sign is passed over.
  inst.WriteText(inst.OldPath("unit", "08"), "subunit = Owl\r\nSUBUNIT = Eagle\r\nNo equals sign\r\n");
  CConversion job;
  job.SetAdultSubunit("Adults");
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1);
  ASSERT_EQ(job.ScanOldData(), 1) << job.GetErrorText();
  // Names stand in the order in which they were first met, with a leading "*" for an adult and a
  // blank for the others. Code that looks a member up by this text must include that first
  // character.
  EXPECT_EQ(job.GetMembers(), (std::vector<std::string>{" Smith, Anna", " Jones, Ben", "*Brown, Carl", " Eagle, Patrol",
                                                        " Case, Olga"}));
  EXPECT_EQ(job.GetSubunits(), (std::vector<std::string>{"Eagle", "Hawk", "Adults", "Owl"}));
}

// The old books keep a deleted member's record (Dan Gone, status 2): in
// every old version, the page that asks which members are sub-units lists
// only the live ones, and a member live in another year is listed.
TEST(Discovery, TheSubunitPageListsOnlyLiveMembers) {
  for (int v : {1, 2, 3}) {
    SCOPED_TRACE(v);
    OldInstall inst(v);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    CConversion job;
    ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
    ASSERT_EQ(job.ReadOldConfig(), 1);
    ASSERT_EQ(job.ScanOldData(), 1) << job.GetErrorText();
    IdentificationPage page;
    page.Activate(job);
    // Anna, Ben, Carl and Eagle remain of the five old records.
    EXPECT_EQ(page.items.size(), 4u);
    EXPECT_EQ(std::count(page.items.begin(), page.items.end(), " Smith, Anna"), 1);
    EXPECT_EQ(std::count(page.items.begin(), page.items.end(), " Gone, Dan"), 0);
  }
  OldInstall inst(2);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  // Dan is live here in year 07 while the standard year 08 keeps him as deleted. The deleted
  // record must neither hide the live one nor add a second entry.
  OldRec dan(224);
  dan.Text(0, 12, "Dan").Text(12, 16, "Gone").I16(52, 1);
  inst.WriteRecords("scout", "07", {dan});
  CConversion job;
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1);
  ASSERT_EQ(job.ScanOldData(), 1) << job.GetErrorText();
  const std::vector<std::string>& members = job.GetMembers();
  EXPECT_EQ(std::count(members.begin(), members.end(), " Gone, Dan"), 1);
}

TEST(Discovery, AConfigurationCutShortIsRefusedNotReadAsFewerYears) {
  // Cut inside the last year's line, and cut just before it (the line end
  // of the one before stays).
  for (const char* keep : {"Data Folder = 09/C:\\OLD", "Data Fol", ""}) {
    SCOPED_TRACE(keep);
    OldInstall inst(2);
    inst.WriteConfig({"08", "09"});
    inst.WriteText(inst.OldPath("config", ""),
                   "Fiscal Year = 09\r\nData Folder = 08/C:\\OLDTROOP\\FY08\r\n" + std::string(keep));
    CConversion job;
    ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
    EXPECT_EQ(job.ReadOldConfig(), 0);
    EXPECT_NE(job.GetErrorText().find(inst.OldPath("config", "") + " is damaged"), std::string::npos)
        << job.GetErrorText();
  }
}

TEST(Discovery, MissingUnitFileStopsTheScan) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  CConversion job;
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1);
  // The configuration names the year, but no year files were written, so the scan stops at the
  // unit file.
  EXPECT_EQ(job.ScanOldData(), 0);
  EXPECT_EQ(job.GetErrorText(), "Failed Open:  " + inst.OldPath("unit", "08"));
}

}  // namespace
