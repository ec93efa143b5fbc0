// The transfer out: the sibling program's member files byte by byte and
// the district's friends-of-scouting totals.
#include <algorithm>
#include <filesystem>

#include "ExchangeTest.h"
#include "common/ConfigFile.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "exchange/Transfer.h"
#include "support/WrittenApart.h"

namespace {

// Checks both outgoing transfers against the fixture's books: member records copied into two files
// of fixed size, and friends' amounts totalled by year into one text file. Each test queues the
// boxes it expects, runs the transfer, then compares the files byte by byte; TearDown fails a test
// whose box never came. Member selection follows the keys in memory, so tests change those
// directly, while record bytes come from the disk. The size is 200 slots of 512 bytes, 102400 in
// all, however few members go across.
constexpr long kFileSize = 200L * 512;

class TransferTest : public ExchangeTest {
 protected:
  // ProgramFolder must point at the test's home before the settings are written, as their path is
  // built from it. out_ is only named here, not created: the transfer has to make it, and one test
  // relies on its absence.
  void SetUp() override {
    ExchangeTest::SetUp();
    UnitSettings unit;
    unit.unitNumber = "123";
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home_.c_str());
    ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(ProgramFolder), unit), 1);
    out_ = home_ + "/sibling";
  }
  // An expected box that was never shown becomes a failure here, so the tests need not check for
  // it themselves.
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ClearResponder();
    ExchangeTest::TearDown();
  }
  // The member record of `row` as the sibling program receives it.
  static std::string Transferred(int row) {
    MemberRecord r;
    EXPECT_EQ(RecIO(MemberFile, r.bytes, 512, 0, row), 1);
    // Only the first 320 bytes go across as stored; bytes 320 to 511 arrive as zeros. The explicit
    // length below keeps the zero bytes in the string.
    std::memset(r.bytes + 320, 0, 192);
    return std::string(reinterpret_cast<const char*>(r.bytes), 512);
  }
  // For runs that should complete; a declined run calls WriteMemberTransferFiles directly, as no
  // closing box comes.
  void Transfer() {
    automation::ExpectMessageBox("Information", "Data transfer complete", IDOK);
    WriteMemberTransferFiles(out_.c_str());
  }
  std::string out_;
};

TEST_F(TransferTest, TwelveScoutsIntoNewFiles) {
  for (int i = 0; i < 10; ++i) AddPerson(0, "Scout", std::to_string(i).c_str(), "Eagles", "20070901");
  ASSERT_EQ(ScoutCount, 12);
  Transfer();
  const std::string scouts = ReadAll(out_ + "/szovk.dat"), adults = ReadAll(out_ + "/lzovk.dat");
  ASSERT_EQ(static_cast<long>(scouts.size()), kFileSize);
  ASSERT_EQ(static_cast<long>(adults.size()), kFileSize);
  // Member rows in order, subunits left out (the fixture's row 3).
  int n = 0;
  // n advances only on a scout, so the scouts must lie packed: a row of another type leaves no
  // empty slot between them.
  for (int row = 0; row < MemberTable.rowCount; ++row) {
    if (MemberTable.keys[static_cast<std::size_t>(row)].type == 0) {
      EXPECT_EQ(scouts.substr(static_cast<std::size_t>(n++) * 512, 512), Transferred(row)) << row;
    }
  }
  EXPECT_EQ(n, 12);
  // Twelve records end at byte 6144; the rest of the file must be zeros.
  EXPECT_EQ(scouts.find_first_not_of('\0', 12 * 512), std::string::npos);
  EXPECT_EQ(adults.substr(0, 512), Transferred(fixture::kCarl));
  EXPECT_EQ(adults.find_first_not_of('\0', 512), std::string::npos);
  // The file holds members' records, so the group may not read it.
  EXPECT_EQ(std::filesystem::status(out_ + "/szovk.dat").permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);
}

TEST_F(TransferTest, IntoAFullOldFileLeavesNoGhostsAndAQuitMemberStaysHome) {
  std::filesystem::create_directories(out_);
  // One record longer than a proper file and filled with 0xff, so that both an old record left in
  // place and a length not cut back would show.
  WriteFile("sibling/szovk.dat", std::string(kFileSize + 512, '\xff'));
  // Status 1 marks a member who has left; the key in memory is enough to keep Ben out.
  MemberTable.keys[fixture::kBen].status = 1;
  // Declining the warning changes nothing.
  automation::ExpectMessageBox("", "The destination data files might not be empty", ANSWER_NO);
  WriteMemberTransferFiles(out_.c_str());
  EXPECT_EQ(ReadAll(out_ + "/szovk.dat"), std::string(kFileSize + 512, '\xff'));
  EXPECT_FALSE(std::filesystem::exists(out_ + "/lzovk.dat"));
  automation::ExpectMessageBox("", "Any existing Brindlex scouts, adults, and patrols\nmay be overwritten",
                               ANSWER_YES);
  Transfer();
  const std::string scouts = ReadAll(out_ + "/szovk.dat");
  ASSERT_EQ(static_cast<long>(scouts.size()), kFileSize);
  EXPECT_EQ(scouts.substr(0, 512), Transferred(fixture::kAnna));
  // Ben's slot and all after it are zeros, with none of the old 0xff left.
  EXPECT_EQ(scouts.find_first_not_of('\0', 512), std::string::npos);
}

TEST_F(TransferTest, MoreThanTwoHundredScoutsAsksFirst) {
  // 230 scouts besides the fixture's two, of whom 30 have left: only the
  // 202 who would go across count. Declining leaves no file behind.
  const std::size_t rows = static_cast<std::size_t>(MemberTable.rowCount);
  const std::vector<MemberKey> before = MemberTable.keys;
  // The key vector may already be longer than rowCount, so it is grown where needed but never
  // shortened.
  MemberTable.keys.resize(std::max(MemberTable.keys.size(), rows + 230));
  for (std::size_t i = 0; i < 230; ++i) {
    MemberTable.keys[rows + i] = MemberTable.keys[fixture::kAnna];
    // The first 30 get status 1, leaving 200 of the 230; with the fixture's two that makes 202,
    // two over the limit.
    MemberTable.keys[rows + i].status = i < 30 ? 1 : 0;
  }
  MemberTable.rowCount += 230;
  automation::ExpectMessageBox("", "There are 202 scouts defined in", ANSWER_NO);
  WriteMemberTransferFiles(out_.c_str());
  EXPECT_NE(automation::ModalLog().back().text.find("only 200 are permitted in Brindlex.\nYou will loose 2 scouts"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out_ + "/szovk.dat"));
  EXPECT_FALSE(std::filesystem::exists(out_ + "/lzovk.dat"));
  // The added rows exist only as keys, with no records behind them, so the table is put back as it
  // was.
  MemberTable.keys = before;
  MemberTable.rowCount = static_cast<int>(rows);
  // The unit type changes the first letter of both file names, and a folder given with or without
  // a closing slash yields a single one. The type is shared state, hence the reset to 0.
  SetUnitType(1);
  EXPECT_EQ(SiblingScoutsFile("/x/"), "/x/czovk.dat");
  EXPECT_EQ(SiblingAdultsFile("/x"), "/x/azovk.dat");
  SetUnitType(0);
}

TEST_F(TransferTest, FriendsOfScoutingTotals) {
  std::string why;
  const std::string path = FosTransferFile(out_.c_str(), &why);
  EXPECT_EQ(path, out_ + "/Troop 123 FOS Transfer.xfr") << why;
  // Year label and amount in cents for the second slot of each record. The labels differ on
  // purpose: amounts are added up by slot, not by label.
  const std::pair<const char*, int> slot2[] = {{"2006", 2500}, {"2007", 1000}};
  for (int row = 0; row < 2; ++row) {
    FriendRecord f;
    ASSERT_EQ(ReadRecord(FriendFile, f, row), 1);
    SetText(f.yearLabels[1], slot2[row].first);
    f.yearAmounts[1] = slot2[row].second;
    SetText(f.yearLabels[3], "2008");
    // A zero amount adds nobody to the count, while a negative one counts and lowers the total.
    f.yearAmounts[3] = row == 0 ? -700 : 0;
    ASSERT_TRUE(WriteRecord(Apart(), FriendFile, f, row));
  }
  automation::ExpectMessageBox("Information", "Data transfer complete", IDOK);
  WriteFosTransferFile(out_.c_str());
  // The second slot gives 2500 + 1000 = 3500 cents from two friends, under the label 2007 of the
  // later row; the fourth gives -700 from one. Lines end in a bare carriage return.
  EXPECT_EQ(ReadAll(path), "2007,2,35.00\r2008,1,-7.00\r");
  // Declining to overwrite keeps the file.
  automation::ExpectMessageBox("", "\" already exists.\n\nDo you wish to overwrite it", ANSWER_NO);
  automation::ExpectMessageBox("Information", "Transfer Cancelled", IDOK);
  // The table is emptied before the declined run too, so the old totals survive only because the
  // answer was No.
  FriendTable.rowCount = 0;
  WriteFosTransferFile(out_.c_str());
  EXPECT_EQ(ReadAll(path), "2007,2,35.00\r2008,1,-7.00\r");
  automation::ExpectMessageBox("", "already exists", ANSWER_YES);
  automation::ExpectMessageBox("Information", "No Friends of Scouting Records found", IDOK);
  WriteFosTransferFile(out_.c_str());
  // Once overwriting is agreed to, the old totals go even though there are no records to replace
  // them.
  EXPECT_EQ(ReadAll(path), "");
}

// The transfer file is named by the unit's number: unit settings that do
// not read whole (cut before the number) name no file, and none is written.
TEST_F(TransferTest, UnitSettingsThatDoNotReadWholeNameNoTransferFile) {
  const std::string settings = UnitSettingsPath(ProgramFolder);
  const std::string whole = ReadAll(settings);
  // The stream is a temporary, closed at the end of this statement, so the shortened file is on
  // disk before the transfer reads it.
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.find("Unit Number"));
  automation::ExpectMessageBox("", "No transfer file was written: it is named by the unit's number, and the unit "
                               "settings that hold it do not read. The unit settings file " + settings + " holds no",
                               IDOK);
  WriteFosTransferFile(out_.c_str());
  // The refusal comes before any folder is made.
  EXPECT_FALSE(std::filesystem::exists(out_));
  std::string why;
  // An empty name signals the failure, and why then names the settings file.
  EXPECT_EQ(FosTransferFile(out_.c_str(), &why), "");
  EXPECT_NE(why.find(settings), std::string::npos) << why;
}

}  // namespace
