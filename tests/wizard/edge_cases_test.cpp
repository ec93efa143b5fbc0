// Unusual old data: missing files, blank schedule frequencies, more dues
// dates than a schedule holds, friends' addresses in the second line,
// marked members without a sub-unit of their name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/Records.h"
#include "wizard/Conversion.h"
#include "wizard/Routines.h"

namespace {

using oldinst::I32At;
using oldinst::OldInstall;
using oldinst::OldRec;
using oldinst::ReadFile;
using oldinst::TextAt;

// Converts the standard year of `version` after `change` altered its files.
template <class Change>
std::unique_ptr<OldInstall> ConvertedWith(int version, CConversion& job, Change change) {
  // Held by pointer and handed back to the caller, so that the installation outlives this function
  // while the test reads the converted files.
  auto inst = std::make_unique<OldInstall>(version);
  inst->WriteConfig({"08"});
  inst->WriteStandardYear("08");
  // The change comes before PrepareJob, so the job's preparation already works on the altered
  // files. The damage test further down does it the other way round.
  change(*inst);
  PrepareJob(job, *inst);
  // EXPECT rather than ASSERT, because googletest's fatal assertions need a function that returns
  // void. The caller carries on after a failure here.
  EXPECT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  return inst;
}

TEST(EdgeCases, MissingFilesGiveEmptyFilesAndVersionOneKeepsItsReserveAccount) {
  CConversion job;
  auto inst = ConvertedWith(1, job, [](OldInstall& i) {
    // Without accounts, the year's postings would name accounts it does
    // not have: they go too.
    for (const char* stem : {"acct", "equip", "trans", "suppt", "split", "subac"})
      std::filesystem::remove(i.OldPath(stem, "08"));
  });
  // A missing old file still gives a new file, with no records in it.
  EXPECT_TRUE(std::filesystem::exists(NewYearFile(*inst, "equip", "08")));
  EXPECT_TRUE(ReadFile(NewYearFile(*inst, "equip", "08")).empty());
  auto acct = ReadFile(NewYearFile(*inst, "acct", "08"));
  // The one record left is account 900, which a version 1 conversion adds itself and does not take
  // from the old accounts.
  ASSERT_EQ(acct.size(), static_cast<std::size_t>(kAccountRecordSize));
  EXPECT_EQ(I32At(acct, 0), 900);
}

TEST(EdgeCases, BlankFrequencyKeepsScheduleDatesEmpty) {
  CConversion job;
  auto inst = ConvertedWith(2, job, [](OldInstall& i) {
    OldRec s(702);
    // Both dates are filled in the old record, so the empty fields expected below come from the
    // blank frequency and not from missing data.
    s.Text(0, 26, "Camp").I16(26, 599).Byte(30, ' ').Text(31, 5, "0915").Text(36, 5, "1015");
    i.WriteRecords("sched", "08", {s});
  });
  auto s = ReadFile(NewYearFile(*inst, "sched", "08"));
  EXPECT_EQ(s[272], ' ');
  EXPECT_EQ(TextAt(s, 273, 9), "");
  EXPECT_EQ(TextAt(s, 282, 9), "");
}

TEST(EdgeCases, DuesBeyondSixtyDatesAreCutAndReported) {
  CConversion job;
  auto inst = ConvertedWith(1, job, [](OldInstall& i) {
    std::string unit = "FISCAL DATE = 002008\r\n";
    for (int d = 1; d <= 65; ++d) {
      char line[40];
      std::snprintf(line, sizeof line, "DUES = 08%02d%02d 1.00\r\n", 1 + (d - 1) / 28, 1 + (d - 1) % 28);
      unit += line;
    }
    i.WriteText(i.OldPath("unit", "08"), unit);
  });
  auto s = ReadFile(NewYearFile(*inst, "sched", "08"));
  EXPECT_EQ(TextAt(s, 291, 9), "20080101");
  // Slot 59 is the last of sixty. The sixty amounts from 32 on end at 32 + 60 * 4 = 272, where the
  // frequency byte stands, so one more would overwrite it.
  EXPECT_EQ(TextAt(s, 291 + 59 * 9, 9), "20080304");
  EXPECT_EQ(I32At(s, 32 + 59 * 4), 100);
  const auto& lines = job.GetStatusLines();
  // 65 lines less the limit of 60 leave 5 to report.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2008 dues dates:\t5 cut at the limit of 60"), lines.end());
}

TEST(EdgeCases, FriendAddressSplitFromTheSecondLine) {
  CConversion job;
  auto inst = ConvertedWith(1, job, [](OldInstall& i) {
    OldRec f(220);
    // The second address line holds only city, state and zip. It is split into their fields and
    // must not stay behind as a second street line.
    f.Text(0, 12, "Eve").Text(12, 16, "Adams").Text(34, 27, "5 Pine Rd").Text(61, 27, "Peoria, IL 61602");
    f.F32(204, 10.0f).F32(208, 2.5f);
    i.WriteRecords("fos", "08", {f});
  });
  auto f = ReadFile(NewYearFile(*inst, "fos", "08"));
  EXPECT_EQ(TextAt(f, 56, 27), "5 Pine Rd");
  EXPECT_EQ(TextAt(f, 83, 27), "");
  EXPECT_EQ(TextAt(f, 110, 18), "Peoria");
  EXPECT_EQ(TextAt(f, 131, 11), "61602");
  // 10.00 and 2.50 are stored in cents: 1000 + 250 = 1250.
  EXPECT_EQ(I32At(f, 0), 1250);  // the sum of the years
}

TEST(EdgeCases, MarkedMemberWithoutItsSubunitIsNamedByItsDisplayName) {
  CConversion job;
  auto inst = ConvertedWith(2, job, [](OldInstall& i) {
    // Hawk is now the only sub-unit listed, so the member marked as standing for Eagle finds no
    // sub-unit of that name.
    i.WriteText(i.OldPath("unit", "08"), "FISCAL DATE = 002008\r\nSUBUNIT = Hawk\r\n");
  });
  auto m = ReadFile(NewYearFile(*inst, "scout", "08"));
  EXPECT_EQ(I32At(m, 4 * kMemberRecordSize + 336), 2);
  // The fallback is the name as the member list shows it, including the leading blank.
  EXPECT_EQ(TextAt(m, 4 * kMemberRecordSize + 160, 30), " Eagle, Patrol");
  EXPECT_EQ(TextAt(m, 5 * kMemberRecordSize + 160, 30), "Hawk");
}

}  // namespace

namespace {

TEST(EdgeCases, VersionOneAdultsByTheirSubunitWhateverItsCase) {
  auto inst = std::make_unique<OldInstall>(1);
  inst->WriteConfig({"08"});
  inst->WriteStandardYear("08");
  OldRec olga(216);
  olga.Text(0, 12, "Olga").Text(12, 16, "Case").Text(28, 14, "adults");
  OldRec carl(216);
  carl.Text(0, 12, "Carl").Text(12, 16, "Brown").Text(28, 14, "Adults");
  inst->WriteRecords("scout", "08", {olga, carl});
  CConversion job;
  PrepareJob(job, *inst);
  // The adult marked as standing for a sub-unit becomes one.
  job.SetSubunitMembers({"*Brown, Carl"});
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  auto m = ReadFile(NewYearFile(*inst, "scout", "08"));
  // Olga's sub-unit differs from "Adults" only in case and still makes her an adult here, although
  // the scan lists such a member without the "*".
  EXPECT_EQ(I32At(m, 336), 1);
  EXPECT_EQ(TextAt(m, 0, 16), "Case");
  // The mark outweighs the adult sub-unit: Carl becomes a sub-unit record, kind 2, not an adult.
  EXPECT_EQ(I32At(m, kMemberRecordSize + 336), 2);
  EXPECT_EQ(TextAt(m, kMemberRecordSize + 160, 30), "*Brown, Carl");
}

TEST(EdgeCases, OlderWorksheetFilesGiveAnEmptyOne) {
  OldInstall inst(2);
  inst.WriteConfig({"08"});
  // The content is plain filler: for version 2 the new file must come out empty even though the
  // old one is not.
  inst.WriteText(inst.OldPath("worksht", ""), std::string(300, 'w'));
  CConversion job;
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.SetInstallFolder(inst.NewFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1);
  // Worksheets belong to no single year, so this step runs without a scan and without any year
  // files.
  EXPECT_EQ(job.ConvertWorksheets(), 1);
  EXPECT_TRUE(std::filesystem::exists(inst.NewFolder() + "/worksht4.dat"));
  EXPECT_TRUE(ReadFile(inst.NewFolder() + "/worksht4.dat").empty());
}

}  // namespace

namespace {

// Overwrites bytes of an old file in place.
void Patch(const std::string& path, long offset, const OldRec& bytes) {
  // Opening for both reading and writing keeps the existing bytes and fails if the file does not
  // exist. Opening for writing alone would empty it.
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  // A failure here leaves only this function; the test that called it goes on with the file
  // unpatched.
  ASSERT_TRUE(f.is_open()) << path;
  f.seekp(offset);
  f.write(reinterpret_cast<const char*>(bytes.Bytes().data()), static_cast<std::streamsize>(bytes.Bytes().size()));
}

// Damaged old files fail their year with a message naming the file, never
// converted into something else silently.
TEST(EdgeCases, DamagedOldFilesFailTheirYearNamingTheFile) {
  // Each case damages one file of an otherwise good year. The patched offsets are those of the old
  // layouts and so belong to the case's version: the transaction amount is at 68 in version 2 but
  // at 70 in version 3. A new case has to set its version to match its offsets.
  const struct {
    const char* what;
    std::function<void(OldInstall&)> damage;
    // The message must name the file with this stem and contain the reason as a fragment, so
    // wording around the reason may change freely.
    const char* stem;
    const char* reason;
    // Cases that give no version run as version 1.
    int version = 1;
  } cases[] = {
      {"a record cut short",
       [](OldInstall& inst) {
         std::vector<OldRec> items{OldRec(96).F32(42, 10.0f).F32(90, 10.0f)};
         inst.WriteRecords("equip", "08", items);
         // Appending three bytes to the single 96-byte record makes 99, which is no multiple of
         // 96.
         std::ofstream(inst.OldPath("equip", "08"), std::ios::binary | std::ios::app) << "abc";
       },
       "equip", "is not a whole number of 96-byte records"},
      {"a price that is no number",
       [](OldInstall& inst) { inst.WriteRecords("equip", "08", {OldRec(96).F32(42, std::nanf("")).F32(90, 1.0f)}); },
       "equip", "amounts are no number or beyond"},
      {"a price of $25,000,000",
       [](OldInstall& inst) { inst.WriteRecords("equip", "08", {OldRec(96).F32(42, 25e6f).F32(90, 1.0f)}); },
       "equip", "amounts are no number or beyond"},
      {"no fiscal date",
       [](OldInstall& inst) { inst.WriteText(inst.OldPath("unit", "08"), "ADDRESS = 1 Main\r\n"); },
       "unit", "has no valid \"FISCAL DATE\" line"},
      {"an empty unit file", [](OldInstall& inst) { inst.WriteText(inst.OldPath("unit", "08"), ""); }, "unit",
       "has no valid \"FISCAL DATE\" line"},
      // A first month FY2008 may not start in (it may from Feb 2007 to Dec
      // 2008): every open of the converted year would refuse it.
      {"a fiscal date a year on",
       [](OldInstall& inst) {
         // The first two digits are the month, with 00 for January, so this is January 2009, just
         // past the last month allowed.
         inst.WriteText(inst.OldPath("unit", "08"), "ADDRESS = 1 Main\r\nFISCAL DATE = 002009\r\n");
       },
       "unit", "dates its books otherwise than fiscal year 2008: Fiscal year 2008 cannot start in Jan 2009"},
      {"a fiscal date of January the year before",
       [](OldInstall& inst) {
         // January 2007 is one month too early, so this case and the one before it test both ends
         // of the allowed range.
         inst.WriteText(inst.OldPath("unit", "08"), "ADDRESS = 1 Main\r\nFISCAL DATE = 002007\r\n");
       },
       "unit", "Fiscal year 2008 cannot start in Jan 2007", 3},
      {"a missing member file", [](OldInstall& inst) { std::filesystem::remove(inst.OldPath("scout", "08")); },
       "scout", "Failed open: ", 2},
      {"a transaction amount of the largest integer",
       [](OldInstall& inst) { Patch(inst.OldPath("trans", "08"), 68, OldRec(4).I32(0, 2147483647L)); }, "trans",
       "amounts are no number or beyond", 2},
      {"a transaction amount of the smallest integer",
       [](OldInstall& inst) { Patch(inst.OldPath("trans", "08"), 70, OldRec(4).I32(0, -2147483647L - 1)); }, "trans",
       "amounts are no number or beyond", 3},
      {"a support line amount of the largest integer",
       [](OldInstall& inst) { Patch(inst.OldPath("suppt", "08"), 10, OldRec(4).I32(0, 2147483647L)); }, "suppt",
       "amounts are no number or beyond", 3},
      {"a transaction dated 20089999",
       [](OldInstall& inst) { Patch(inst.OldPath("trans", "08"), 8, OldRec(9).Text(0, 9, "20089999")); }, "trans",
       "transaction dates are no valid dates", 3},
      {"a transaction dated 08/02/30",
       [](OldInstall& inst) { Patch(inst.OldPath("trans", "08"), 8, OldRec(7).Text(0, 7, "080230")); }, "trans",
       "transaction dates are no valid dates", 2},
      {"an amount owed that is no number",
       [](OldInstall& inst) { Patch(inst.OldPath("scout", "08"), 212, OldRec(4).F32(0, std::nanf(""))); }, "scout",
       "amounts are no number or beyond", 1},
      {"account number 32767",
       [](OldInstall& inst) { Patch(inst.OldPath("acct", "08"), 0, OldRec(2).I16(0, 32767)); }, "acct",
       "account numbers are outside 1 to 999", 2},
      {"a support line naming account 12345",
       [](OldInstall& inst) { Patch(inst.OldPath("suppt", "08"), 4, OldRec(2).I16(0, 12345)); }, "suppt",
       "support lines name an account the year does not have", 3},
      {"a support line of no transaction",
       [](OldInstall& inst) { Patch(inst.OldPath("suppt", "08"), 48, OldRec(2).I16(0, 77)); }, "suppt",
       "support lines belong to no transaction of the year", 2},
      {"a split of no support line",
       [](OldInstall& inst) { Patch(inst.OldPath("split", "08"), 18, OldRec(4).I32(0, 990)); }, "split",
       "splits belong to no support line of the year", 3},
      {"a share of no support line",
       [](OldInstall& inst) { Patch(inst.OldPath("subac", "08"), 0, OldRec(2).I16(0, 990)); }, "subac",
       "shares belong to no support line of the year", 1},
      {"a transaction naming account 4321",
       [](OldInstall& inst) { Patch(inst.OldPath("trans", "08"), 2, OldRec(2).I16(0, 4321)); }, "trans",
       "transactions name an account the year does not have", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OldInstall inst(c.version);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    CConversion job;
    PrepareJob(job, inst);
    // Damaged after the scan, as a file lost between the pages and the run.
    c.damage(inst);
    // Answers a message box titled "Error" with OK, so that a failing year does not leave the test
    // waiting for a user.
    automation::AlwaysAnswer("Error", "", IDOK);
    EXPECT_EQ(job.ConvertAll(), 0);
    // The failure is recorded for the year itself as well as in the result of the whole run.
    EXPECT_EQ(job.GetYearStatus(), (std::vector<unsigned>{kStatusError}));
    const std::string error = job.GetErrorText();
    // Both sides are put in upper case, since the path in the message may differ in case from the
    // one built here.
    EXPECT_NE(wiz::ToUpper(error).find(wiz::ToUpper(inst.OldPath(c.stem, "08"))), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The answer would otherwise stay in force for later tests and hide an error box they do not
    // expect. The checks above are not fatal, so this line is still reached when one of them
    // fails.
    automation::ClearResponder();
  }
}

// A year whose accounts, members or transactions file holds nothing may be
// new or may have lost the file: the status page names the file either way.
TEST(EdgeCases, AnEmptyOrMissingMainFileIsNamedOnTheStatusPage) {
  // A missing members file is not among the cases, because it fails the year outright, as the
  // damage test shows.
  const struct {
    const char* stem;
    bool missing;
    int version;
  } cases[] = {{"acct", true, 2}, {"acct", false, 3}, {"scout", false, 3}, {"trans", true, 2}, {"trans", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stem) + (c.missing ? " missing" : " empty"));
    OldInstall inst(c.version);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    CConversion job;
    PrepareJob(job, inst);
    const std::string path = inst.OldPath(c.stem, "08");
    if (c.missing) std::filesystem::remove(path);
    else std::filesystem::resize_file(path, 0);
    automation::AlwaysAnswer("Error", "", IDOK);
    // The result is left unchecked on purpose of the table: without its accounts a year still has
    // postings that name them and may fail. The note has to appear whether or not the year
    // converts.
    job.ConvertAll();
    automation::ClearResponder();
    // Old file names are matched without regard to case.
    const std::string note =
        wiz::ToUpper("2008 " + path + ":\t" + (c.missing ? "missing" : "empty") + ", nothing converted from it");
    bool named = false;
    // The whole line has to match, not just a part, so the year, the path and the word for the
    // file's state are all checked together.
    for (const std::string& line : job.GetStatusLines()) named = named || wiz::ToUpper(line) == note;
    EXPECT_TRUE(named) << note << "\n" << ::testing::PrintToString(job.GetStatusLines());
  }
}

}  // namespace
