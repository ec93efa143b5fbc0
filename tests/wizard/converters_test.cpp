// Every record type of versions 1, 2 and 3 converted from the standard old
// year, checked byte by byte at the new layouts' offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/Settings.h"
#include "store/AcctClass.h"
#include "store/Records.h"

namespace {

using oldinst::I16At;
using oldinst::I32At;
using oldinst::OldInstall;
using oldinst::ReadFile;
using oldinst::TextAt;

// Runs a whole conversion for one old version and checks the files it leaves. SetUp builds an old
// installation of the version given as test parameter, writes the standard year 08 into it and
// converts it, so the parameterized tests start from finished output and just read it. File loads
// one file of the new year, Rec cuts a record out of it, and the checks then read numbers and text
// at fixed offsets of the new layouts. Where the old versions carry different data, a test
// branches on V(). ConvertedNumbers stands apart: it builds its own installations, because it
// needs a differently shaped year.
class Converted : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    inst_ = std::make_unique<OldInstall>(GetParam());
    inst_->WriteConfig({"08"});
    inst_->WriteStandardYear("08");
    PrepareJob(job_, *inst_);
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to read the
    // files of a conversion that failed.
    ASSERT_EQ(job_.ConvertAll(), 1) << job_.GetErrorText();
  }
  std::vector<BYTE> File(const char* stem) { return ReadFile(NewYearFile(*inst_, stem, "08")); }
  // Record `row` of a file of `size`-byte records.
  static std::vector<BYTE> Rec(const std::vector<BYTE>& file, int size, int row) {
    std::size_t from = static_cast<std::size_t>(size * row);
    // A row past the end gives a zeroed record of full size, so later reads stay inside the
    // vector. Checks for 0 or "" would pass on such a record, which is why the tests assert the
    // file's size before they cut rows. The last row still fits: row 5 of a six-record file ends
    // exactly at the file's size.
    if (from + static_cast<std::size_t>(size) > file.size()) return std::vector<BYTE>(static_cast<std::size_t>(size));
    return std::vector<BYTE>(file.begin() + static_cast<long>(from), file.begin() + static_cast<long>(from) + size);
  }
  int V() const { return GetParam(); }
  std::unique_ptr<OldInstall> inst_;
  CConversion job_;
};

TEST_P(Converted, Accounts) {
  auto f = File("acct");
  // Version 1 ends with six accounts, the last being the reserve account 900 checked below;
  // versions 2 and 3 end with seven.
  ASSERT_EQ(f.size(), static_cast<std::size_t>(kAccountRecordSize * (V() == 1 ? 6 : 7)));
  auto a = Rec(f, kAccountRecordSize, 0);
  EXPECT_EQ(I32At(a, 0), 101);
  EXPECT_EQ(I32At(a, 4), 0);
  EXPECT_EQ(TextAt(a, 8, 26), "Checking");
  EXPECT_EQ(a[34], 0);
  // Checked byte by byte, because offsets 35 to 39 lie between the single byte at 34 and the
  // number at 40: stale bytes left there would not show in any of the other checks.
  for (int off : {35, 36, 37, 38, 39, 64, 65, 66, 67, 68, 69, 70, 71}) EXPECT_EQ(a[static_cast<std::size_t>(off)], 0) << off;
  EXPECT_EQ(I32At(a, 40), 100000);
  EXPECT_EQ(I32At(a, 44), 102000);
  EXPECT_EQ(I32At(a, 48), 2);
  // -1 stands for no budget record. The camping account below has 0 instead, the row of the one
  // record in the budget file.
  EXPECT_EQ(I32At(a, 52), -1);
  // The expected row comes from the program's own lookup, so the check follows the class table if
  // its rows move.
  EXPECT_EQ(I32At(a, 56), GetAcctClassRow(101));
  auto camping = Rec(f, kAccountRecordSize, 4);
  EXPECT_EQ(I32At(camping, 52), 0);  // its budget record
  if (V() == 1) {
    auto last = Rec(f, kAccountRecordSize, 5);
    EXPECT_EQ(I32At(last, 0), 900);
    EXPECT_EQ(TextAt(last, 8, 26), "Reserve Allocation");
    EXPECT_EQ(I32At(last, 52), -1);
    EXPECT_EQ(I32At(last, 56), 8);
  } else {
    EXPECT_EQ(I32At(Rec(f, kAccountRecordSize, 5), 60), 1);  // member reserves
  }
}

TEST_P(Converted, BudgetsAndReserves) {
  auto b = File("budge");
  ASSERT_EQ(b.size(), static_cast<std::size_t>(kBudgetRecordSize));
  EXPECT_EQ(I32At(b, 0), 620);
  EXPECT_EQ(I32At(b, 8), 1000);
  // 44 is eleven 4-byte steps past the amount at 8, so this is the twelfth of the run. The amounts
  // climb by one from 1000, so 1011 here shows that they kept their order and none was skipped or
  // repeated.
  EXPECT_EQ(I32At(b, 8 + 44), 1011);
  auto r = File("resrv");
  if (V() == 1) {
    // The version 1 year yields no reserve records, just as its accounts get one reserve account
    // instead of the member reserves mark.
    EXPECT_TRUE(r.empty());
  } else {
    ASSERT_EQ(r.size(), static_cast<std::size_t>(2 * kReserveRecordSize));
    EXPECT_EQ(I32At(r, 0), 0);
    EXPECT_EQ(I32At(r, 4), 710);
    EXPECT_EQ(I32At(r, 8), 1500);
    EXPECT_EQ(I32At(r, 12), -1);
    EXPECT_EQ(I32At(r, 16), -1);
  }
}

TEST_P(Converted, Equipment) {
  auto e = File("equip");
  ASSERT_EQ(e.size(), static_cast<std::size_t>(kEquipmentRecordSize));
  EXPECT_EQ(TextAt(e, 0, 7), V() == 1 ? "1" : "T-1");
  EXPECT_EQ(TextAt(e, 7, 21), "Tent");
  EXPECT_EQ(TextAt(e, 28, 9), "20070510");
  EXPECT_EQ(I32At(e, 40), 13000);
  EXPECT_EQ(I32At(e, 44), 15000);
  EXPECT_EQ(I32At(e, 48), 1);
  // For version 1 this amount equals the 15000 at offset 44; the later versions expect a different
  // one, so a converter that copied the field at 44 for them would fail.
  EXPECT_EQ(I32At(e, 52), V() == 1 ? 15000 : 16000);
  EXPECT_EQ(I32At(e, 56), -1);
  EXPECT_EQ(I32At(e, 60), 12000);
  EXPECT_EQ(I32At(e, 64), 7);
  EXPECT_EQ(e[68], 'G');
  EXPECT_EQ(TextAt(e, 69, 9), "");
  EXPECT_EQ(TextAt(e, 78, 201), "Four person");
  EXPECT_EQ(TextAt(e, 279, 32), "");
}

TEST_P(Converted, Friends) {
  auto f = File("fos");
  ASSERT_EQ(f.size(), static_cast<std::size_t>(kFriendRecordSize));
  // The total is the sum of the yearly amounts checked below: 2500 + 5000 = 7500.
  EXPECT_EQ(I32At(f, 0), 7500);
  EXPECT_EQ(TextAt(f, 4, 12), "Dana");
  EXPECT_EQ(TextAt(f, 16, 16), "Miller");
  EXPECT_EQ(I32At(f, 40), 2500);
  EXPECT_EQ(I32At(f, 44), 5000);
  EXPECT_EQ(TextAt(f, 56, 27), "12 Oak St");
  EXPECT_EQ(TextAt(f, 83, 27), "");
  EXPECT_EQ(TextAt(f, 110, 18), "Springfield");
  EXPECT_EQ(TextAt(f, 128, 3), "IL");
  EXPECT_EQ(TextAt(f, 131, 11), "62701");
  EXPECT_EQ(TextAt(f, 142, 51), "Regular");
  EXPECT_EQ(TextAt(f, 193, 5), "2007");
  EXPECT_EQ(I32At(f, 216), 10);
  EXPECT_EQ(TextAt(f, 220, 14), "555-1234");
  EXPECT_EQ(TextAt(f, 234, 6), "12");
  // Four blocks of 24 bytes start at 216. The first holds the data checked above; the other three,
  // at 240, 264 and 288, must hold 80 in their first number rather than 0.
  for (int p = 1; p < 4; ++p) EXPECT_EQ(I32At(f, 216 + 24 * static_cast<std::size_t>(p)), 80);
}

TEST_P(Converted, MembersAndSubunits) {
  auto f = File("scout");
  // The five old members keep their order as rows 0 to 4, and row 5 is added for the sub-unit
  // Hawk, for which no member stands.
  ASSERT_EQ(f.size(), static_cast<std::size_t>(6 * kMemberRecordSize));
  auto anna = Rec(f, kMemberRecordSize, 0);
  EXPECT_EQ(TextAt(anna, 0, 16), "Smith");
  EXPECT_EQ(TextAt(anna, 16, 12), "Anna");
  EXPECT_EQ(TextAt(anna, 28, 27), "1 Elm St");
  EXPECT_EQ(TextAt(anna, 150, 9), "20070901");
  EXPECT_EQ(TextAt(anna, 160, 30), "Eagle");
  EXPECT_EQ(TextAt(anna, 190, 16), "Smith");
  if (V() != 3) {
    EXPECT_EQ(TextAt(anna, 56, 27), "");  // split into city, state and zip
    EXPECT_EQ(TextAt(anna, 254, 18), "Springfield");
    EXPECT_EQ(TextAt(anna, 272, 3), "IL");
    EXPECT_EQ(TextAt(anna, 275, 11), "62701");
    EXPECT_EQ(TextAt(anna, 84, 14), "555-0001");
    EXPECT_EQ(TextAt(anna, 98, 14), "");
    EXPECT_EQ(TextAt(anna, 206, 20), V() == 1 ? "Frederick J" : "555-9999");
  }
  EXPECT_EQ(I32At(anna, 320), 1000);
  EXPECT_EQ(I32At(anna, 324), 3000);
  EXPECT_EQ(I32At(anna, 328), 1);
  EXPECT_EQ(I32At(anna, 332), 1);
  // The number at 336 tells the kind of record: 0 for a member, 1 for an adult, 2 for a sub-unit.
  // It must be known before the fields after the names are read, because their offsets depend on
  // it.
  EXPECT_EQ(I32At(anna, 336), 0);
  EXPECT_EQ(TextAt(anna, 354, 158), "Note");

  auto carl = Rec(f, kMemberRecordSize, 2);
  EXPECT_EQ(I32At(carl, 336), 1);
  EXPECT_EQ(I16At(carl, 212), 1);
  EXPECT_EQ(TextAt(carl, 0, 16), "Brown");
  // An adult's street and date lie six bytes further on than a member's: 34 instead of 28, and 156
  // instead of 150. Reading Carl at Anna's offsets would give shifted text.
  EXPECT_EQ(TextAt(carl, 34, 27), V() == 3 ? "2 Elm St" : "1 Elm St");
  EXPECT_EQ(TextAt(carl, 156, 9), V() == 3 ? "20070801" : "20070901");
  if (V() == 2) {
    EXPECT_EQ(TextAt(carl, 166, 12), "Smith");
    EXPECT_EQ(TextAt(carl, 178, 14), "555-9999");
    EXPECT_EQ(TextAt(carl, 192, 5), "42");
  } else if (V() == 1) {
    EXPECT_EQ(TextAt(carl, 166, 12), "");
  }

  // The deleted member is marked, not removed. Its row stays taken, so the rows after it keep the
  // numbers by which participants name them, such as row 4 in the schedule test.
  EXPECT_EQ(Rec(f, kMemberRecordSize, 3)[353], kStatusDeleted);
  auto eagle = Rec(f, kMemberRecordSize, 4);
  EXPECT_EQ(I32At(eagle, 336), 2);
  // A sub-unit record carries its name at 160, where a member has the name of its sub-unit, and
  // leaves the last name at 0 empty.
  EXPECT_EQ(TextAt(eagle, 160, 30), "Eagle");
  EXPECT_EQ(TextAt(eagle, 150, 9), "20070901");
  EXPECT_EQ(TextAt(eagle, 0, 16), "");
  EXPECT_EQ(I32At(eagle, 332), 1);
  auto hawk = Rec(f, kMemberRecordSize, 5);
  EXPECT_EQ(I32At(hawk, 336), 2);
  EXPECT_EQ(TextAt(hawk, 160, 30), "Hawk");
  EXPECT_EQ(I32At(hawk, 332), 0);
}

TEST_P(Converted, TransactionsAndLines) {
  auto t = File("trans");
  ASSERT_EQ(t.size(), static_cast<std::size_t>(2 * kTransactionRecordSize));
  EXPECT_EQ(I32At(t, 0), 1);
  EXPECT_EQ(I32At(t, 4), 101);
  EXPECT_EQ(I32At(t, 8), 1);
  EXPECT_EQ(TextAt(t, 12, 9), "1001");
  EXPECT_EQ(TextAt(t, 21, 9), "20080210");
  EXPECT_EQ(TextAt(t, 30, 26), "Popcorn sale");
  EXPECT_EQ(TextAt(t, 56, 41), "Remark");
  EXPECT_EQ(I32At(t, 104), 1);
  EXPECT_EQ(I32At(t, 108), 5000);
  // The second record is read by adding the record size to the offset. Its -1 contrasts with the 1
  // in the first record.
  EXPECT_EQ(I32At(t, kTransactionRecordSize + 104), -1);

  auto s = File("suppt");
  ASSERT_EQ(s.size(), static_cast<std::size_t>(2 * kSupportLineRecordSize));
  EXPECT_EQ(I32At(s, 0), 1);
  EXPECT_EQ(I32At(s, 8), 520);
  EXPECT_EQ(I32At(s, 12), 0);
  EXPECT_EQ(I32At(s, 24), 5000);
  EXPECT_EQ(I32At(s, 28), 1);
  EXPECT_EQ(I32At(s, 32), 0);
  EXPECT_EQ(I32At(s, 44), 1);
  EXPECT_EQ(TextAt(s, 48, 48), "Line");

  auto sp = File("split");  // the free record is dropped
  ASSERT_EQ(sp.size(), static_cast<std::size_t>(kSplitRecordSize));
  EXPECT_EQ(I32At(sp, 0), 10);
  EXPECT_EQ(I32At(sp, 16), 1);
  EXPECT_EQ(I32At(sp, 20), 0);

  auto sa = File("subac");
  ASSERT_EQ(sa.size(), static_cast<std::size_t>(2 * kSubAccountRecordSize));
  EXPECT_EQ(I32At(sa, 0), 10);
  EXPECT_EQ(I32At(sa, 4), 1);
  EXPECT_EQ(I32At(sa, 8), 2000);
  EXPECT_EQ(I32At(sa, 12), 0);
  EXPECT_EQ(I32At(sa, 16), 0);
  // 24 is the step from one share to the next. The two shares, 2000 and 3000, add up to the 5000
  // of the support line above.
  EXPECT_EQ(I32At(sa, 24 + 8), 3000);
  EXPECT_EQ(I32At(sa, 24 + 16), 1);
}

// The previous version kept a transaction's number as a number, 0 for a
// transaction without one (a deposit): converted, it has none, its field
// empty as the program stores a deposit entered without a number, and the
// status page names it by its description alone, as the register shows it.
TEST(ConvertedNumbers, AnOldNumberZeroIsNoNumber) {
  for (int v : {1, 2, 3}) {
    SCOPED_TRACE(v);
    OldInstall inst(v);
    inst.WriteConfig({"08"});
    OldInstall::Shape shape;
    // Only the first transaction loses its number; the second keeps 1002, which shows below that
    // the rule for zero does not touch its neighbour.
    shape.popcornNumber = 0;
    shape.troopKeeps = 27000;  // a split the status page names (versions 2 and 3)
    inst.WriteStandardYear("08", shape);
    CConversion job;
    PrepareJob(job, inst);
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    const std::vector<BYTE> t = ReadFile(NewYearFile(inst, "trans", "08"));
    ASSERT_EQ(t.size(), static_cast<std::size_t>(2 * kTransactionRecordSize));
    // The whole nine-byte field is compared, so digits left behind a leading zero byte would be
    // noticed too.
    EXPECT_EQ(std::vector<BYTE>(t.begin() + 12, t.begin() + 21), std::vector<BYTE>(9, 0));
    EXPECT_EQ(TextAt(t, kTransactionRecordSize + 12, 9), "1002");
    if (v == 1) continue;
    const std::vector<std::string>& lines = job.GetStatusLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\t\t\"Popcorn sale\", 02/10/08, account 520:"), lines.end())
        << ::testing::PrintToString(lines);
  }
}

TEST_P(Converted, SchedulesAndParticipants) {
  auto s = File("sched");
  ASSERT_EQ(s.size(), static_cast<std::size_t>(kScheduleRecordSize));
  EXPECT_EQ(I32At(s, 0), 599);
  auto p = File("part");
  if (V() == 1) {
    EXPECT_EQ(TextAt(s, 5, 26), "Scout Dues");
    EXPECT_EQ(s[272], 0);
    EXPECT_EQ(TextAt(s, 291, 9), "20080115");
    EXPECT_EQ(TextAt(s, 300, 9), "20080215");
    // Amounts and dates run in parallel: date i is at 291 + 9 * i and its amount at 32 + 4 * i.
    // The second pair is therefore at 300 and 36.
    EXPECT_EQ(I32At(s, 32), 1250);
    EXPECT_EQ(I32At(s, 36), 1250);
    // Anna, Ben and the dummy member; not the adult, not the deleted one.
    ASSERT_EQ(p.size(), static_cast<std::size_t>(3 * kParticipantRecordSize));
    // The rows are member rows, not a running count: 4 follows 1 because rows 2 and 3 belong to
    // the adult and the deleted member.
    const long rows[] = {0, 1, 4}, owed[] = {1250, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(I32At(p, 16 * i), 0);
      EXPECT_EQ(I32At(p, 16 * i + 4), rows[i]);
      EXPECT_EQ(I32At(p, 16 * i + 8), owed[i]);
    }
  } else {
    EXPECT_EQ(TextAt(s, 5, 26), "Monthly Dues");
    EXPECT_EQ(s[272], 'M');
    EXPECT_EQ(TextAt(s, 273, 9), "20080915");
    EXPECT_EQ(TextAt(s, 282, 9), "20081015");
    EXPECT_EQ(TextAt(s, 291, 9), "20080115");
    EXPECT_EQ(I32At(s, 32), 500);
    // 309 is 291 + 2 * 9, the third date slot, which must be empty.
    EXPECT_EQ(TextAt(s, 309, 9), "");
    ASSERT_EQ(p.size(), static_cast<std::size_t>(2 * kParticipantRecordSize));
    EXPECT_EQ(I32At(p, 16 + 4), 1);
    EXPECT_EQ(I32At(p, 16 + 8), 1000);
    EXPECT_EQ(I32At(p, 16 + 12), 500);
  }
}

TEST_P(Converted, UnitFileWorksheetsAndGroups) {
  auto u = File("unit");
  std::string text(u.begin(), u.end());
  if (V() == 3)
    EXPECT_EQ(text, "UNIT NUMBER  = 123\nADDRESS  = 12 Oak Lane\nADDRESS  = \nCITY  = Springfield\n"
                    "STATE  = IL\nZIP  = 62701\nFISCAL DATE  = 002008\n");
  else
    // Keys keep the blanks that stood before their "=".
    EXPECT_EQ(text, "FISCAL DATE  = 002008\nCHARTER  = First Church\nADDRESS = 12 Oak Lane\nADDRESS = \n"
                    "CITY = Springfield\nSTATE = IL\nZIP = 62701\n");
  // Only version 3 worksheets are carried over; the other versions get an empty file.
  auto w = ReadFile(inst_->NewFolder() + "/worksht4.dat");
  if (V() == 3) {
    ASSERT_EQ(w.size(), 128u);
    EXPECT_EQ(TextAt(w, 0, 32), "Budget Sheet");
    EXPECT_EQ(TextAt(w, 113, 9), "Col9");
    // The last column name fills bytes 113 to 121, so these six bytes are the rest of the 128-byte
    // record and must be zero.
    for (std::size_t i = 122; i < 128; ++i) EXPECT_EQ(w[i], 0);
  } else {
    EXPECT_TRUE(w.empty());
  }
  for (const char* name : {"/fy2008/ag408_g.dat", "/fy2008/ag408_a.dat"}) {
    auto g = ReadFile(inst_->NewFolder() + name);
    EXPECT_TRUE(g.empty());
    // Emptiness alone would not prove that the file was created, so its existence is checked as
    // well.
    EXPECT_TRUE(std::filesystem::exists(inst_->NewFolder() + name)) << name;
  }
  std::string settings = inst_->NewFolder() + "/udata4.dat";
  SettingsSection* s = OpenSettingsSection(settings.c_str(), "CONFIG");
  ASSERT_NE(s, nullptr);
  // The default 7 differs from the expected 0, so a missing key cannot pass for a stored zero.
  EXPECT_EQ(GetSettingInt(s, 'D', 7), 0);
  EXPECT_EQ(GetSettingInt(s, 'E', 7), 0);
  char folder[256];
  GetSettingText(s, 'F', "", folder);
  EXPECT_STREQ(folder, "C:\\IMPORT");
  CloseSettingsSection(s);
}

INSTANTIATE_TEST_SUITE_P(Versions, Converted, testing::Values(1, 2, 3));

}  // namespace
