// Opening a fiscal year: loading, counters, capacities and the sorted
// indexes with their exact keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "common/CommonTestUtil.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/FileTree.h"
#include "store/KeyTable.h"
#include "store/OpenYear.h"
#include "store/PostingJournal.h"
#include "store/RandomBooks.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/AcctClass.h"
#include "store/TransStore.h"
#include "support/WrittenApart.h"

namespace {

template <class Rec>
void Append(const std::string& path, std::vector<Rec> recs) {
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  int row = static_cast<int>(std::ftell(f) / RecordSize<Rec>::value);
  for (const Rec& r : recs) ASSERT_TRUE(WriteRecord(Apart(), f, r, row++));
  std::fclose(f);
}

std::vector<int> Order(const std::vector<int>& index, int n) { return std::vector<int>(index.begin(), index.begin() + n); }

TEST(OpenYear, EmptyYearLoadsEmptyTables) {
  fixture::FiscalYear fy(false);
  EXPECT_EQ(TransTable.rowCount, 0);
  EXPECT_EQ(NextTransId, 1);
  EXPECT_EQ(SplitTable.freeCount, 699);
  EXPECT_EQ(SubAcctTable.freeCount, 8375);
  EXPECT_EQ(AcctTable.freeCount, 100);
  EXPECT_EQ(BudgetTable.rowCount, 1);
  EXPECT_STREQ(FiscalStartDate, "20080101");
  EXPECT_STREQ(FiscalEndDate, "20081231");
}

TEST(OpenYear, FixtureReloadsToTheSameTables) {
  fixture::FiscalYear fy;
  int live = TransTable.liveCount, lines = SupportTable.liveCount, next = NextTransId;
  ASSERT_EQ(fy.Reopen(), 1);
  EXPECT_EQ(TransTable.liveCount, live);
  EXPECT_EQ(SupportTable.liveCount, lines);
  EXPECT_EQ(NextTransId, next);
  EXPECT_EQ(ScoutCount, 2);
  EXPECT_EQ(AdultCount, 1);
  EXPECT_EQ(SubunitCount, 1);
  EXPECT_EQ(PassbookCount[0] + PassbookCount[1] + PassbookCount[2], 4);
  EXPECT_EQ(SplitTable.liveCount, 1);
  EXPECT_EQ(SubAcctTable.liveCount, 2);
}

TEST(OpenYear, CapacityOverflow) {
  fixture::FiscalYear fy(false);
  CloseDataFiles();
  // 101 budget records: the message, and the open goes on with 100 rows.
  Append(fixture::FilePath(fy, "budge"), std::vector<BudgetRecord>(100));
  automation::ExpectMessageBox("Error", "Number of budgets exceeds maximum", IDOK);
  EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  EXPECT_EQ(BudgetTable.rowCount, 100);
  // 101 accounts: the open fails.
  CloseDataFiles();
  AccountRecord a;
  Append(fixture::FilePath(fy, "acct"), std::vector<AccountRecord>(101, a));
  automation::AlwaysAnswer("Error", "Number of budgets exceeds maximum", IDOK);
  automation::ExpectMessageBox("Error", "Number of accounts exceeds maximum", IDOK);
  EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// Live sub-accounts beyond the room the members leave them: the message,
// and the rows stop at the first one over; a deleted row takes no room.
TEST(OpenYear, SubAccountsBeyondTheirRoom) {
  fixture::FiscalYear fy(false);
  CloseDataFiles();
  const int room = InitialSubAcctFree();
  SubAccountRecord live, deleted;
  live.lineKey = LineKey(1, 0);
  deleted.lineKey = -1;
  std::vector<SubAccountRecord> rows(static_cast<size_t>(room) + 2, live);
  rows[0] = deleted;
  rows.push_back(live);
  Append(fixture::FilePath(fy, "subac"), rows);
  automation::ExpectMessageBox("Error", "Number of sub-accounts exceeds maximum", IDOK);
  OpenDatabase(fy.folder().c_str(), "08", 0);
  EXPECT_EQ(SubAcctTable.rowCount, room + 2);
  EXPECT_EQ(SubAcctTable.liveCount, room + 1);
  EXPECT_EQ(SubAcctTable.freeCount, -1);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// The program goes on after a year that does not open (another year, or
// the window without one): "Error", naming the system's reason, not
// "Fatal Error".
TEST(OpenYear, MissingFileFailsTheOpen) {
  fixture::FiscalYear fy(false);
  CloseDataFiles();
  std::remove(fixture::FilePath(fy, "suppt").c_str());
  automation::ExpectMessageBox("Error", "Failed open: support account", IDOK);
  EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 0);
  ASSERT_FALSE(automation::ModalLog().empty());
  EXPECT_EQ(automation::ModalLog().back().caption, "Error");
  EXPECT_EQ(automation::ModalLog().back().text,
            std::string("Failed open: support account.\n\n\"") + std::strerror(ENOENT) + "\"");
}

TEST(OpenYear, ReadErrorNamesTheFileAndFailsTheOpen) {
  // A record file whose reads fail with an I/O error, and the unit file,
  // read as text, that is no file to read (a folder in its place): refused
  // as it is opened.
  for (const char* stem : {"trans", "unit"}) {
    fixture::FiscalYear fy(false);
    CloseDataFiles();
    std::string path = fixture::FilePath(fy, stem);
    const bool unit = std::string(stem) == "unit";
    if (unit) {
      std::remove(path.c_str());
      ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    }
    failing_calls::Unreadable(path, EIO, failing_calls::ReadFails::kAtRead);
    automation::ExpectMessageBox(
        "Error", unit ? "Failed open: " + path + ": it is not a regular file (a folder)" : "Failed read: " + path, IDOK);
    EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 0) << stem;
    failing_calls::Unreadable("", 0);
    EXPECT_TRUE(automation::PendingExpectations().empty()) << stem;
    CloseDataFiles();
    std::filesystem::remove_all(path);
  }
}

// The open works on the one folder it opened and locked, from its look for
// a stopped change to its last load: another folder put under the year's
// name part-way through (here, once the journal of a stopped change is
// written back) is never read or written, and the year loaded is the one
// whose journal the open applied.
TEST(OpenYear, TheOpenReadsAndWritesOnlyTheFolderItHeldWhateverTakesItsNameMeanwhile) {
  fixture::FiscalYear fy;
  const int accounts = AcctTable.rowCount, transactions = TransTable.rowCount;
  ASSERT_GT(accounts, 0);
  CloseDataFiles();
  // A stopped change to write back at the open: the first account's record
  // as it is.
  std::string record(kAccountRecordSize, '\0');
  {
    FILE* acct = std::fopen(FilePath(fy, "acct").c_str(), "rb");
    ASSERT_NE(acct, nullptr);
    ASSERT_EQ(std::fread(record.data(), 1, record.size(), acct), record.size());
    std::fclose(acct);
  }
  const std::vector<unsigned char> bytes(record.begin(), record.end());
  {
    FILE* journal = std::fopen((fy.folder() + "/post408.jnl").c_str(), "wb");
    ASSERT_NE(journal, nullptr);
    const std::string made = MakePostingJournal({PostingJournalEntry{"acct408.dat", 0, bytes}});
    std::fwrite(made.data(), 1, made.size(), journal);
    std::fclose(journal);
  }
  // Another year's folder of empty books, put in the year's place.
  const std::string other = fy.home() + "/other";
  std::filesystem::copy(fy.folder(), other, std::filesystem::copy_options::recursive);
  std::filesystem::remove(other + "/post408.jnl");
  for (const auto& e : std::filesystem::directory_iterator(other))
    if (e.path().extension() == ".dat" && e.path().filename().string().rfind("unit", 0) != 0)
      std::filesystem::resize_file(e.path(), 0);
  const file_tree::Tree put = file_tree::TreeOf(other);
  bool swapped = false;
  SetStopPointHook([&](const char* what) {
    if (swapped || std::string(what).find("post408.jnl") == std::string::npos) return;
    swapped = true;
    std::filesystem::rename(fy.folder(), fy.home() + "/held");
    std::filesystem::rename(other, fy.folder());
  });
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  automation::ClearResponder();
  SetStopPointHook(nullptr);
  ASSERT_TRUE(swapped) << "no stop point in the journal's removal";
  EXPECT_EQ(AcctTable.rowCount, accounts);
  EXPECT_EQ(TransTable.rowCount, transactions);
  EXPECT_FALSE(std::filesystem::exists(fy.home() + "/held/post408.jnl")) << "the journal applied where it lay";
  EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == put)
      << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(fy.folder()), put));
  CloseDataFiles();
  std::filesystem::remove_all(fy.folder());
  std::filesystem::rename(fy.home() + "/held", fy.folder());
}

TEST(SortedIndexes, KeysAndStableOrder) {
  fixture::FiscalYear fy(false);
  CloseDataFiles();
  AccountRecord a1, a2, a3;
  a1.number = 520;
  SetText(a1.name, "dues");
  a2.number = 510;
  SetText(a2.name, "Dues");
  a3.number = 101;
  SetText(a3.name, "Checking");
  a3.status = kStatusDeleted;  // a deleted row keeps its place
  Append(fixture::FilePath(fy, "acct"), std::vector<AccountRecord>{a1, a2, a3});

  TransactionRecord t[3];
  const char* numbers[] = {"ATM", "100", "95"};
  for (int i = 0; i < 3; ++i) {
    t[i].id = i + 1;
    t[i].account = 101;
    SetText(t[i].number, numbers[i]);
    SetText(t[i].date, "20080301");
  }
  Append(fixture::FilePath(fy, "trans"), std::vector<TransactionRecord>{t[0], t[1], t[2]});

  FriendRecord f1, f2;
  SetText(f1.lastName, "Miller");
  f1.total = 7500;
  SetText(f2.lastName, "Adams");
  f2.total = 50000;
  Append(fixture::FilePath(fy, "fos"), std::vector<FriendRecord>{f1, f2});

  // Equal descriptions keep ascending row order: keys B, B, A.
  EquipmentRecord e[3];
  const char* desc[] = {"Tent", "tent", "Stove"};
  for (int i = 0; i < 3; ++i) SetText(e[i].description, desc[i]);
  SetText(e[0].inventoryId, "100");
  SetText(e[1].inventoryId, "7");
  SetText(e[2].inventoryId, "0012");
  Append(fixture::FilePath(fy, "equip"), std::vector<EquipmentRecord>{e[0], e[1], e[2]});

  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  EXPECT_EQ(AcctTable.liveCount, 2);
  EXPECT_EQ(Order(AcctTable.byNumber, 3), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Order(AcctTable.byName, 3), (std::vector<int>{2, 1, 0}));  // Checking, Dues 510, dues 520
  EXPECT_EQ(Order(TransTable.byAcctNumberDate, 3), (std::vector<int>{2, 1, 0}));  // 95, 100, ATM
  EXPECT_EQ(NextTransId, 4);
  EXPECT_EQ(Order(FriendTable.byContribution, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(Order(FriendTable.byName, 2), (std::vector<int>{1, 0}));
  EXPECT_EQ(Order(EquipTable.byDescription, 3), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(Order(EquipTable.byInventory, 3), (std::vector<int>{1, 2, 0}));  // 7, 12, 100
}

TEST(SortedIndexes, ScoutsBeforeAdultsBeforeSubunits) {
  fixture::FiscalYear fy;
  std::vector<int> types;
  for (int pos = 0; pos < MemberTable.rowCount; ++pos)
    types.push_back(MemberTable.keys[static_cast<size_t>(MemberTable.byTypeName[static_cast<size_t>(pos)])].type);
  EXPECT_EQ(types, (std::vector<int>{0, 0, 1, 2}));
  // Jones before Smith.
  EXPECT_EQ(MemberTable.byTypeName[0], fixture::kBen);
}

TEST(SortedIndexes, TransactionNumberKey) {
  struct {
    const char* number;
    const char* key;
  } cases[] = {{"95", "00000095"}, {"100", "00000100"}, {"ATM", "ATM"}, {"12A", "12A"}, {"", ""},
               {"AutoPost", "AutoPost"}};
  for (auto& c : cases) {
    char key[9];
    TransNumberKey(c.number, key);
    EXPECT_STREQ(key, c.key) << c.number;
  }
}

TEST(UnitInfo, FiscalDates) {
  fixture::FiscalYear fy(false);
  struct {
    const char* value;
    const char* start;
    const char* end;
    int lastMonth;
  } cases[] = {{"002008", "20080101", "20081231", 11}, {"082008", "20080901", "20090831", 7}};
  std::snprintf(UnitInfo1, sizeof UnitInfo1, "left from another year");
  for (auto& c : cases) {
    FILE* f = std::fopen(UnitPath, "w");
    std::fprintf(f, "address = 1 Main\naddress=2\naddress=third\ncity = Abcdefghijklmnopqrst\nfiscal date = %s\n",
                 c.value);
    std::fclose(f);
    ASSERT_EQ(ReadWriteUnitInfo(0), 1);
    EXPECT_STREQ(FiscalStartDate, c.start);
    EXPECT_STREQ(FiscalEndDate, c.end);
    EXPECT_EQ(FiscalLastMonth, c.lastMonth);
    EXPECT_STREQ(UnitAddress2, "2");
    EXPECT_STREQ(UnitCity, "Abcdefghijklmnopq");
    EXPECT_STREQ(UnitInfo1, "");
  }
  // Written back as the nine lines, and read again to the same values.
  ASSERT_EQ(ReadWriteUnitInfo(1), 1);
  FILE* w = std::fopen(UnitPath, "rb");
  char text[512] = {};
  std::fread(text, 1, sizeof text - 1, w);
  std::fclose(w);
  EXPECT_EQ(std::string(text),
            "Address     = 1 Main\r\nAddress     = 2\r\nCity        = Abcdefghijklmnopq\r\nState       = \r\n"
            "Zip         = \r\nInfo1       = \r\nInfo2       = \r\nInfo3       = \r\nFiscal Date = 082008\r\n");
  ASSERT_EQ(ReadWriteUnitInfo(0), 1);
  EXPECT_STREQ(FiscalStartDate, "20080901");

  FILE* f = std::fopen(UnitPath, "w");
  std::fputs("City = X\n", f);
  std::fclose(f);
  // No start at all is said as such, never as a date of unset values.
  automation::ExpectMessageBox(
      "Error", std::string("Invalid fiscal year start: ") + UnitPath + " gives none (it has no \"Fiscal Date\" line)",
      IDOK);
  EXPECT_EQ(ReadWriteUnitInfo(0), 0);
  EXPECT_STREQ(FiscalStartDate, "");
}

TEST(UnitInfo, ALongLineIsOneSettingAndAFiscalDateIsSixDigits) {
  fixture::FiscalYear fy(false);
  auto write = [](const std::string& text) {
    FILE* f = std::fopen(UnitPath, "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  };
  // The tail of a long address must not move the year's dates.
  write("Address = " + std::string(600, 'a') + "Fiscal Date = 062009\nFiscal Date = 002008\n");
  ASSERT_EQ(ReadWriteUnitInfo(0), 1);
  EXPECT_STREQ(FiscalStartDate, "20080101");
  EXPECT_EQ(std::string(UnitAddress1), std::string(26, 'a'));

  const std::pair<const char*, const char*> bad[] = {
      {"0x 2008", "0x 2008"}, {"08200", "08200"}, {"0820089", "0820089"}, {"-12008", "-12008"}, {"", ""}};
  for (const auto& c : bad) {
    write(std::string("City = X\nFiscal Date = ") + c.first + "\n");
    automation::ExpectMessageBox(
        "Error", std::string("Invalid fiscal year start: ") + c.second + " (line 2 of " + UnitPath + ")", IDOK);
    EXPECT_EQ(ReadWriteUnitInfo(0), 0) << c.first;
    EXPECT_STREQ(FiscalStartDate, "");
    EXPECT_STREQ(FiscalEndDate, "");
    EXPECT_TRUE(automation::PendingExpectations().empty()) << c.first;
  }
}

// A unit file saved by a text editor, as the open and a set's check read
// it: a byte-order mark before its "Fiscal Date" line, which no editor
// shows, with CR LF and blank lines, dates the year; one saved as UTF-16 is
// named, never read as a file that dates nothing.
TEST(UnitInfo, AFileSavedByATextEditorIsReadAsTheTreasurerSeesIt) {
  fixture::FiscalYear fy(false);
  const auto write = [](const std::string& text) {
    FILE* f = std::fopen(UnitPath, "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  };
  const OwnedFolder folder = OwnedFolder::Open(FolderHolding(UnitPath));
  UnitFileLines lines;
  std::string why;
  write("\xEF\xBB\xBF" "Fiscal Date = 082008\r\n\r\nCity = Springfield\r\n\r\n");
  ASSERT_EQ(ReadWriteUnitInfo(0), 1);
  EXPECT_STREQ(FiscalStartDate, "20080901");
  EXPECT_STREQ(UnitCity, "Springfield");
  ASSERT_TRUE(ReadUnitFileIn(folder, NameIn(UnitPath), &lines, &why)) << why;
  EXPECT_TRUE(GivesFiscalYear(lines));
  EXPECT_EQ(lines.startYear, 2008);

  // UTF-8 without a mark, as desktop editors save it; and the program's
  // own text whose bytes happen to be UTF-8 written so that it reads back.
  write("Fiscal Date = 082008\nCity = Qu\xC3\xA9" "bec\nInfo1 = Soci\xC3\xA9t\xC3\xA9\n");
  ASSERT_EQ(ReadWriteUnitInfo(0), 1);
  EXPECT_STREQ(UnitCity, "Qu\xE9" "bec");
  EXPECT_STREQ(UnitInfo1, "Soci\xE9t\xE9");
  std::snprintf(UnitInfo1, sizeof UnitInfo1, "%s", "JOS\xC9\x92S TROOP \xC3\xA9");
  ASSERT_EQ(ReadWriteUnitInfo(1), 1);
  ASSERT_EQ(ReadWriteUnitInfo(0), 1);
  EXPECT_STREQ(UnitInfo1, "JOS\xC9\x92S TROOP \xC3\xA9");
  EXPECT_STREQ(UnitCity, "Qu\xE9" "bec");

  // UTF-8 beside a byte that is none: neither reading is taken, and the
  // box names a line of each.
  write("Fiscal Date = 082008\nCity = C\xC3\xB4t\xC3\xA9\nInfo1 = 42\xF1\n");
  automation::ExpectMessageBox("Error",
                               std::string(UnitPath) + " cannot be read: it holds UTF-8 text (on its line 2) and bytes "
                                                       "that are no UTF-8 (on its line 3) together, so how it was saved "
                                                       "cannot be told: save it again in a text editor as UTF-8, or as "
                                                       "ANSI (Windows-1252)",
                               IDOK);
  EXPECT_EQ(ReadWriteUnitInfo(0), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());

  write(std::string("\xFF\xFE" "F\0i\0s\0c\0", 10));
  automation::ExpectMessageBox("Error",
                               std::string(UnitPath) + " cannot be read: it is saved as UTF-16 text (it begins with "
                                                       "that encoding's mark), which the program does not read: save it "
                                                       "again as plain text (UTF-8 or ANSI)",
                               IDOK);
  EXPECT_EQ(ReadWriteUnitInfo(0), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  ASSERT_TRUE(ReadUnitFileIn(folder, NameIn(UnitPath), &lines, &why)) << why;
  EXPECT_FALSE(GivesFiscalYear(lines));
  EXPECT_NE(lines.unreadable.find("UTF-16"), std::string::npos);
}

// The year must end within the dates' four-digit years: one starting in
// January 9999 ends on its last day; one starting later that year would end
// in 10000, and is refused.
TEST(UnitInfo, AYearEndsWithinTheLastYearADateHolds) {
  fixture::FiscalYear fy(false);
  auto write = [](const std::string& text) {
    FILE* f = std::fopen(UnitPath, "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  };
  write("Fiscal Date = 009999\n");
  ASSERT_EQ(ReadWriteUnitInfo(0), 1);
  EXPECT_STREQ(FiscalStartDate, "99990101");
  EXPECT_STREQ(FiscalEndDate, "99991231");
  write("Fiscal Date = 019999\n");
  automation::ExpectMessageBox("Error", "Invalid fiscal year start: 99990201", IDOK);
  EXPECT_EQ(ReadWriteUnitInfo(0), 0);
  EXPECT_STREQ(FiscalStartDate, "");
  EXPECT_STREQ(FiscalEndDate, "");
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

}  // namespace

namespace {

// The key texts as printf builds them, cut at width - 1: the oracle for
// the indexes, sorted with equal keys in row order.
template <typename... Args>
std::string Printed(int width, const char* fmt, Args... args) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, args...);
  std::string key(buf);
  if (key.size() > static_cast<size_t>(width - 1)) key.resize(static_cast<size_t>(width - 1));
  return key;
}

template <class Make>
std::vector<int> OracleOrder(int n, Make make) {
  std::vector<std::string> keys;
  for (int r = 0; r < n; ++r) keys.push_back(make(r));
  std::vector<const char*> texts;
  for (const auto& k : keys) texts.push_back(k.c_str());
  std::vector<int> order(static_cast<size_t>(n));
  SortStringKeys(n, texts.data(), order.data());
  return order;
}

template <class Pick>
void RandomText(char* out, size_t size, Pick pick) {
  static const char* const words[] = {"", "a", "B", "Tent", "tent", "TENT", "95", "100", "0012", "-7", "ATM",
                                      "Zed", "zed ", "Camp Store", "camp store", "x1", "20080301", "20071231"};
  std::snprintf(out, size, "%s", words[pick(std::size(words))]);
}

// The transactions' and support lines' indexes that do not stand in the
// order the printf-built keys of the key rows give, named; empty when all
// do.
std::vector<std::string> TransactionIndexesUnlikeTheirKeys() {
  const int n = TransTable.rowCount, lines = SupportTable.rowCount;
  auto trans = [](int r) -> const TransKey& { return TransTable.keys[static_cast<size_t>(r)]; };
  auto line = [](int r) -> const SupportKey& { return SupportTable.keys[static_cast<size_t>(r)]; };
  auto number = [&](int r) {
    char k[9];
    TransNumberKey(trans(r).number, k);
    return std::string(k);
  };
  auto dateOf = [&](LONG id) {
    for (int t = 0; t < n; ++t)
      if (trans(t).id == id) return Printed(9, "%s", trans(t).date);
    return std::string();
  };
  std::vector<int> lineKeys, byLine(static_cast<size_t>(lines));
  for (int r = 0; r < lines; ++r) lineKeys.push_back(LineKey(line(r).id, line(r).line));
  SortIntKeys(lines, lineKeys.data(), byLine.data());
  const std::pair<const char*, bool> indexes[] = {
      {"transactions by account, number, date",
       Order(TransTable.byAcctNumberDate, n) == OracleOrder(n, [&](int r) {
         return Printed(37, "%.3d%s%8s", static_cast<int>(trans(r).account), number(r).c_str(), trans(r).date);
       })},
      {"transactions by date, account, number",
       Order(TransTable.byDateAcctNumber, n) == OracleOrder(n, [&](int r) {
         return Printed(37, "%8s%.3d%s", trans(r).date, static_cast<int>(trans(r).account), number(r).c_str());
       })},
      {"transactions by account, payee, date",
       Order(TransTable.byAcctPayeeDate, n) == OracleOrder(n, [&](int r) {
         return Printed(37, "%.3d%-25s%8s", static_cast<int>(trans(r).account), trans(r).payee, trans(r).date);
       })},
      {"lines by their transaction's date",
       Order(SupportTable.byTransDate, lines) == OracleOrder(lines, [&](int r) { return dateOf(line(r).id); })},
      {"lines by line key", Order(SupportTable.byLineKey, lines) == byLine},
  };
  std::vector<std::string> unlike;
  for (const auto& [name, alike] : indexes)
    if (!alike) unlike.emplace_back(name);
  return unlike;
}

}  // namespace

// Indexes kept up to date a few rows at a time (as the stores change them)
// and built afresh give the order the printf-built keys give.
TEST(SortedIndexes, KeptUpToDateRowByRowTheyMatchTheirKeys) {
  fixture::FiscalYear fy(false);
  unsigned seed = 12345;
  auto pick = [&seed](size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<size_t>((seed >> 8) % n);
  };
  constexpr int kRows = 60;
  TransTable.keys.assign(kRows, {});
  for (auto* ix : {&TransTable.byAcctNumberDate, &TransTable.byDateAcctNumber, &TransTable.byAcctPayeeDate})
    ix->assign(kRows, 0);
  SupportTable.keys.assign(kRows, {});
  for (auto* ix : {&SupportTable.byLineKey, &SupportTable.byTransDate}) ix->assign(kRows, 0);
  MemberTable.keys.assign(kRows, {});
  for (auto* ix : {&MemberTable.byTypeName, &MemberTable.byTypeSubunitName}) ix->assign(kRows, 0);
  FriendTable.keys.assign(kRows, {});
  for (auto* ix : {&FriendTable.byName, &FriendTable.byContribution}) ix->assign(kRows, 0);
  EquipTable.keys.assign(kRows, {});
  for (auto* ix : {&EquipTable.byDescription, &EquipTable.byDateDescription, &EquipTable.byInventory})
    ix->assign(kRows, 0);
  AcctTable.keys.assign(kRows, {});
  for (auto* ix : {&AcctTable.byNumber, &AcctTable.byName}) ix->assign(kRows, 0);
  TransTable.rowCount = SupportTable.rowCount = MemberTable.rowCount = FriendTable.rowCount = EquipTable.rowCount =
      AcctTable.rowCount = 0;

  auto changeRow = [&](int r) {
    TransKey& t = TransTable.keys[static_cast<size_t>(r)];
    t.id = static_cast<LONG>(pick(20)) + 1;
    t.account = static_cast<LONG>(pick(3)) == 0 ? -5 : static_cast<LONG>(pick(1200));
    RandomText(t.number, sizeof t.number, pick);
    RandomText(t.date, sizeof t.date, pick);
    RandomText(t.payee, sizeof t.payee, pick);
    SupportKey& s = SupportTable.keys[static_cast<size_t>(r)];
    s.id = static_cast<LONG>(pick(22));
    s.line = static_cast<LONG>(pick(10));
    MemberKey& m = MemberTable.keys[static_cast<size_t>(r)];
    m.type = static_cast<LONG>(pick(4));
    RandomText(m.lastName, sizeof m.lastName, pick);
    RandomText(m.firstName, sizeof m.firstName, pick);
    RandomText(m.subunit, sizeof m.subunit, pick);
    FriendKey& f = FriendTable.keys[static_cast<size_t>(r)];
    f.total = static_cast<LONG>(pick(5)) * 2500 - (pick(7) == 0 ? 1500000000 : 0);
    RandomText(f.lastName, sizeof f.lastName, pick);
    RandomText(f.firstName, sizeof f.firstName, pick);
    EquipKey& e = EquipTable.keys[static_cast<size_t>(r)];
    RandomText(e.inventoryId, sizeof e.inventoryId, pick);
    RandomText(e.description, sizeof e.description, pick);
    RandomText(e.purchaseDate, sizeof e.purchaseDate, pick);
    AcctKey& a = AcctTable.keys[static_cast<size_t>(r)];
    a.number = static_cast<LONG>(pick(4)) == 0 ? -12 : static_cast<LONG>(pick(999));
    RandomText(a.name, sizeof a.name, pick);
  };

  for (int step = 0; step < 150; ++step) {
    int n = TransTable.rowCount;
    // Mostly one row added or changed, now and then many at once.
    int changes = step % 25 == 24 ? 20 : 1 + static_cast<int>(pick(2));
    for (int c = 0; c < changes; ++c) {
      if (n < kRows && (n == 0 || pick(3) == 0)) {
        changeRow(n);
        n = TransTable.rowCount = SupportTable.rowCount = MemberTable.rowCount = FriendTable.rowCount =
            EquipTable.rowCount = AcctTable.rowCount = n + 1;
      } else {
        changeRow(static_cast<int>(pick(static_cast<size_t>(n))));
      }
    }
    // The transaction and line indexes follow the transactions with one
    // look for both, or one look each: what one builder's look found
    // waits for the other, whichever comes first and however often.
    if (step % 3 == 0) {
      SortTransactionsAndLines();
    } else if (step % 3 == 1) {
      SortTransactions();
      SortTransactions();
      SortSupportLines();
    } else {
      SortSupportLines();
      SortTransactions();
    }
    SortMembers();
    SortFriends();
    SortEquipment();
    SortAccounts();

    auto trans = [](int r) -> const TransKey& { return TransTable.keys[static_cast<size_t>(r)]; };
    auto number = [&](int r) {
      char k[9];
      TransNumberKey(trans(r).number, k);
      return std::string(k);
    };
    EXPECT_EQ(Order(TransTable.byAcctNumberDate, n), OracleOrder(n, [&](int r) {
                return Printed(37, "%.3d%s%8s", static_cast<int>(trans(r).account), number(r).c_str(), trans(r).date);
              })) << step;
    EXPECT_EQ(Order(TransTable.byDateAcctNumber, n), OracleOrder(n, [&](int r) {
                return Printed(37, "%8s%.3d%s", trans(r).date, static_cast<int>(trans(r).account), number(r).c_str());
              })) << step;
    EXPECT_EQ(Order(TransTable.byAcctPayeeDate, n), OracleOrder(n, [&](int r) {
                return Printed(37, "%.3d%-25s%8s", static_cast<int>(trans(r).account), trans(r).payee, trans(r).date);
              })) << step;
    EXPECT_EQ(Order(SupportTable.byTransDate, n), OracleOrder(n, [&](int r) {
                LONG id = SupportTable.keys[static_cast<size_t>(r)].id;
                for (int t = 0; t < n; ++t)
                  if (trans(t).id == id) return Printed(9, "%s", trans(t).date);
                return std::string();
              })) << step;
    std::vector<int> lineKeys;
    for (int r = 0; r < n; ++r)
      lineKeys.push_back(LineKey(SupportTable.keys[static_cast<size_t>(r)].id, SupportTable.keys[static_cast<size_t>(r)].line));
    std::vector<int> byLine(static_cast<size_t>(n));
    SortIntKeys(n, lineKeys.data(), byLine.data());
    EXPECT_EQ(Order(SupportTable.byLineKey, n), byLine) << step;

    auto member = [](int r) -> const MemberKey& { return MemberTable.keys[static_cast<size_t>(r)]; };
    auto letter = [&](int r) { return 'a' + ((member(r).type >= 0 && member(r).type <= 2) ? member(r).type : 0); };
    EXPECT_EQ(Order(MemberTable.byTypeName, n), OracleOrder(n, [&](int r) {
                const MemberKey& k = member(r);
                return k.type == 2 ? Printed(64, "%c%-29s", letter(r), k.subunit)
                                   : Printed(64, "%c%-15s%-11s", letter(r), k.lastName, k.firstName);
              })) << step;
    EXPECT_EQ(Order(MemberTable.byTypeSubunitName, n), OracleOrder(n, [&](int r) {
                const MemberKey& k = member(r);
                return Printed(64, "%c%-29s%-15s%-11s", letter(r), k.type == 1 ? "Adults" : k.subunit, k.lastName,
                               k.firstName);
              })) << step;
    auto friendKey = [](int r) -> const FriendKey& { return FriendTable.keys[static_cast<size_t>(r)]; };
    EXPECT_EQ(Order(FriendTable.byName, n), OracleOrder(n, [&](int r) {
                return Printed(37, "%-15.15s%-11.11s", friendKey(r).lastName, friendKey(r).firstName);
              })) << step;
    EXPECT_EQ(Order(FriendTable.byContribution, n), OracleOrder(n, [&](int r) {
                return Printed(37, "%010ld%-15.15s%-11.11s", 1000000000L - static_cast<long>(friendKey(r).total),
                               friendKey(r).lastName, friendKey(r).firstName);
              })) << step;
    auto equip = [](int r) -> const EquipKey& { return EquipTable.keys[static_cast<size_t>(r)]; };
    EXPECT_EQ(Order(EquipTable.byDateDescription, n), OracleOrder(n, [&](int r) {
                return Printed(29, "%s%s", equip(r).purchaseDate, equip(r).description);
              })) << step;
    EXPECT_EQ(Order(EquipTable.byInventory, n), OracleOrder(n, [&](int r) {
                return Printed(29, "%06.6ld", std::atol(equip(r).inventoryId));
              })) << step;
    auto acct = [](int r) -> const AcctKey& { return AcctTable.keys[static_cast<size_t>(r)]; };
    EXPECT_EQ(Order(AcctTable.byName, n), OracleOrder(n, [&](int r) {
                return Printed(29, "%-25s%d", acct(r).name, static_cast<int>(acct(r).number));
              })) << step;
    if (HasFailure()) break;
  }
  // An index changed behind the builder's back is built afresh.
  int n = TransTable.rowCount;
  std::vector<int> kept = Order(TransTable.byAcctNumberDate, n);
  std::swap(TransTable.byAcctNumberDate[0], TransTable.byAcctNumberDate[1]);
  SortTransactions();
  EXPECT_EQ(Order(TransTable.byAcctNumberDate, n), kept);
}

// A change of a transaction keeps the indexes of the transactions and
// their lines up for the rows it wrote alone. After each change of random
// books (postings of one line or many, with splits and reserves, edits
// that add, change, move and drop lines, re-dates, deletions whose rows
// later postings take again, equipment sold and taken out of service, and
// changes refused and undone) they stand as a build from the key rows
// would order them.
TEST(SortedIndexes, KeptUpChangeByChangeTheyStandAsABuildFromTheKeys) {
  for (const unsigned seed : {11u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    automation::ClearResponder();
    books::Year year(0);
    books::Books b(seed, 0);
    for (int step = 0; step < 250; ++step) {
      ASSERT_TRUE(b.Step()) << "step " << step;
      ASSERT_EQ(TransactionIndexesUnlikeTheirKeys(), std::vector<std::string>{}) << "step " << step;
    }
  }
}

// The rows a change noted are followed alone only while they are every row
// that changed since the indexes last looked: rows added behind the notes,
// rows taken away, or more rows noted than are followed one by one, and
// the next change of a transaction looks at every row. After each, a
// transaction re-dated leaves the indexes as a build from the key rows
// would.
TEST(SortedIndexes, RowsChangedPastTheNotesAreLookedAtWhole) {
  const struct {
    const char* name;
    std::function<void()> behind;
  } cases[] = {
      {"a row added behind the notes",
       [] {
         TransKey k = TransTable.keys[0];
         k.id = 9999;
         SetText(k.date, "20080102");
         TransTable.keys[static_cast<size_t>(TransTable.rowCount++)] = k;
       }},
      {"the last two rows taken away", [] { TransTable.rowCount -= 2; }},
      {"more rows noted than are followed, another re-dated behind them",
       [] {
         for (int i = 0; i < 300; ++i) NoteKeyRowWritten(TransTable, 0);
         SetText(TransTable.keys[1].date, "20081231");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FiscalYear fy;
    ASSERT_GE(TransTable.rowCount, 3);
    ASSERT_EQ(TransTable.keys[0].status, kStatusLive);
    c.behind();
    auto d = std::make_unique<TransactionDetail>();
    ASSERT_EQ(LoadTransaction(0, &d->transaction, d->lines, d->splits, d->shares, nullptr, 0), 1);
    SetText(d->transaction.date, "20080615");
    d->transaction.month = 5;
    ASSERT_EQ(ModifyTransaction(0, &d->transaction, d->lines, d->splits, d->shares), 1);
    EXPECT_EQ(TransactionIndexesUnlikeTheirKeys(), std::vector<std::string>{});
  }
}

// Rows whose keys tie, or differ only in case, keep their row order; the
// orders are written out so that a comparison that decides ties by
// anything but the row shows.
TEST(SortedIndexes, TiesAndCaseKeepRowOrder) {
  fixture::FiscalYear fy(false);
  struct Trans {
    const char *number, *payee, *date;
  };
  const Trans trans[] = {{"100", "Camp Store", "20080301"}, {"ATM", "camp store", "20080301"},
                         {"100", "CAMP STORE", "20080215"}, {"95", "Troop", "20080301"},
                         {"100", "camp store", "20080301"}, {"atm", "Troop", "20080215"}};
  const int n = static_cast<int>(std::size(trans));
  TransTable.keys.assign(static_cast<size_t>(n), {});
  for (auto* ix : {&TransTable.byAcctNumberDate, &TransTable.byDateAcctNumber, &TransTable.byAcctPayeeDate})
    ix->assign(static_cast<size_t>(n), 0);
  for (int r = 0; r < n; ++r) {
    TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    k.id = r + 1;
    k.account = 101;
    SetText(k.number, trans[r].number);
    SetText(k.payee, trans[r].payee);
    SetText(k.date, trans[r].date);
  }
  TransTable.rowCount = n;
  SortTransactions();
  EXPECT_EQ(Order(TransTable.byAcctNumberDate, n), (std::vector<int>{3, 2, 0, 4, 5, 1}));
  EXPECT_EQ(Order(TransTable.byDateAcctNumber, n), (std::vector<int>{2, 5, 3, 0, 4, 1}));
  EXPECT_EQ(Order(TransTable.byAcctPayeeDate, n), (std::vector<int>{2, 0, 1, 4, 5, 3}));

  struct Member {
    LONG type;
    const char *last, *first, *subunit;
  };
  const Member members[] = {{0, "Smith", "Ann", "Eagles"}, {0, "smith", "ann", "Bears"}, {1, "Jones", "Bob", ""},
                            {0, "Adams", "Zed", "Eagles"}, {2, "", "", "Bears"},        {0, "SMITH", "Ann", "Bears"}};
  const int m = static_cast<int>(std::size(members));
  MemberTable.keys.assign(static_cast<size_t>(m), {});
  for (auto* ix : {&MemberTable.byTypeName, &MemberTable.byTypeSubunitName}) ix->assign(static_cast<size_t>(m), 0);
  for (int r = 0; r < m; ++r) {
    MemberKey& k = MemberTable.keys[static_cast<size_t>(r)];
    k.type = members[r].type;
    SetText(k.lastName, members[r].last);
    SetText(k.firstName, members[r].first);
    SetText(k.subunit, members[r].subunit);
  }
  MemberTable.rowCount = m;
  SortMembers();
  EXPECT_EQ(Order(MemberTable.byTypeName, m), (std::vector<int>{3, 0, 1, 5, 2, 4}));
  EXPECT_EQ(Order(MemberTable.byTypeSubunitName, m), (std::vector<int>{1, 5, 3, 0, 2, 4}));
}

namespace {

// The boxes an open shows, each question answered `answer`: the
// questions, and every text.
struct OpenBoxes {
  std::vector<std::string> asked, shown;
};
int OpenAnswering(fixture::FiscalYear& fy, int answer, OpenBoxes* boxes) {
  automation::SetResponder([&](const automation::ModalInfo& info) {
    boxes->shown.push_back(info.text);
    if (info.caption != "Question") return IDOK;
    boxes->asked.push_back(info.text);
    return answer;
  });
  const int opened = fy.Reopen();
  automation::ClearResponder();
  return opened;
}

}  // namespace

// A unit file that dates the books otherwise than they are the year they
// are opened as (one copied from the next year's folder, a "Fiscal Date"
// edited by hand) is told at the open, which takes nothing by its dates:
// where the books' own dates tell their months, on Yes it is mended to
// date them so, first month and year together, and the year opens by those
// dates; on No the year is not opened, nothing of it changed; where they do
// not tell, or are another year's, nothing is asked and nothing changed.
TEST(OpenYear, AUnitFileDatingTheBooksOtherwiseIsToldAndMendedOnlyOnYesWhereTheirDatesTell) {
  fixture::FiscalYear fy;
  // Postings from January to December besides the fixture's, as a year's
  // books hold them at its end.
  auto d = std::make_unique<TransactionDetail>();
  for (const char* date : {"20080105", "20081220"}) {
    fixture::StartTransaction(*d, NextTransId++, std::atoi(date + 4) / 100 - 1, date, 1, 1500, "DEP7", "Dues");
    d->lines[0].account = 520;
    d->lines[0].amount = 1500;
    d->lines[0].factor = SignedAmountByType('A', 1, 520);
    ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  }
  const std::string unit = fixture::FilePath(fy, "unit"), trans = fixture::FilePath(fy, "trans");
  CloseDataFiles();
  const std::string own = ReadBytes(unit), postings = ReadBytes(trans);
  const auto dated = [&](const char* date) {
    std::string text = own;
    text.replace(text.find("Fiscal Date = 002008"), 20, std::string("Fiscal Date = ") + date);
    return text;
  };
  const struct {
    const char* what;
    const char* date;  // the unit file's "Fiscal Date"
    std::vector<std::pair<std::string, std::string>> redated;  // in the transactions' bytes
    int answer;        // to the question, when one is asked
    bool asked, opened;
    const char* said;       // in the question, or in the refusal
    const char* unitAfter;  // the unit file's "Fiscal Date" after
  } rows[] = {
      {"copied from the next year from September, answered Yes", "082009", {}, ANSWER_YES, true, true,
       "its folder holds the books of fiscal year 2008 as Jan 2008 to Dec 2008, but its unit file unit408.dat "
       "dates them Sep 2009 to Aug 2010, not as fiscal year 2008",
       "002008"},
      {"copied from the year before, answered No", "002007", {}, ANSWER_NO, true, false,
       "Nothing of it was changed: File > Open opens it again and asks to have the unit file mended", "002007"},
      {"copied, the postings over part of the year", "002009",
       {{"20080105", "20080301"}, {"20081220", "20080302"}}, ANSWER_YES, false, false,
       "does not tell which months of fiscal year 2008 its books are", "002009"},
      {"copied with the next year's transactions", "002009", {{"2008", "2009"}}, ANSWER_YES, false, false,
       "These are not fiscal year 2008's books", "002009"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    CloseDataFiles();
    WriteBytes(unit, dated(r.date));
    std::string moved = postings;
    for (const auto& [from, to] : r.redated)
      for (std::size_t at = 0; (at = moved.find(from, at)) != std::string::npos; at += to.size())
        moved.replace(at, from.size(), to);
    WriteBytes(trans, moved);
    OpenBoxes boxes;
    EXPECT_EQ(OpenAnswering(fy, r.answer, &boxes), r.opened ? 1 : 0);
    ASSERT_EQ(boxes.asked.size(), r.asked ? 1u : 0u) << testing::PrintToString(boxes.shown);
    std::string all;
    for (const std::string& t : boxes.shown) all += t + "\n";
    EXPECT_NE(all.find(r.said), std::string::npos) << all;
    EXPECT_NE(ReadBytes(unit).find(std::string("Fiscal Date = ") + r.unitAfter), std::string::npos) << ReadBytes(unit);
    EXPECT_EQ(ReadBytes(trans), moved);
    if (r.opened) {
      EXPECT_STREQ(FiscalStartDate, "20080101");
      EXPECT_STREQ(FiscalEndDate, "20081231");
      // Opened again, it is asked nothing more.
      OpenBoxes again;
      EXPECT_EQ(OpenAnswering(fy, ANSWER_NO, &again), 1);
      EXPECT_TRUE(again.asked.empty()) << testing::PrintToString(again.shown);
    }
  }
  CloseDataFiles();
  WriteBytes(unit, own);
  WriteBytes(trans, postings);
}

// Books whose unit file dates them in months the year may run (Feb 2007 to
// Jan 2008, a year named by its end) while every transaction lies in other
// months of it that they tell to the month (Feb 2008 to Jan 2009): both
// readings are fiscal year 2008's, and the open asks which, naming each.
// Yes mends the unit file and opens by the transactions' months; Cancel
// opens nothing and changes nothing; No opens as dated, the unit file
// kept, and is kept: the next open asks nothing.
TEST(OpenYear, BooksThatReadEitherWayAreOpenedAsTheTreasurerChooses) {
  fixture::FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  for (const char* date : {"20080105", "20081220"}) {
    fixture::StartTransaction(*d, NextTransId++, std::atoi(date + 4) / 100 - 1, date, 1, 1500, "DEP7", "Dues");
    d->lines[0].account = 520;
    d->lines[0].amount = 1500;
    d->lines[0].factor = SignedAmountByType('A', 1, 520);
    ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  }
  const std::string unit = fixture::FilePath(fy, "unit"), trans = fixture::FilePath(fy, "trans");
  CloseDataFiles();
  const std::string own = ReadBytes(unit), postings = ReadBytes(trans);
  std::string moved = postings;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"20080105", "20080205"}, {"20081220", "20090120"}})
    moved.replace(moved.find(from), from.size(), to);
  std::string early = own;
  early.replace(early.find("Fiscal Date = 002008"), 20, "Fiscal Date = 012007");
  const struct {
    int answer;
    bool opened;
    const char* unitAfter;
    const char* startDate;
  } rows[] = {{ANSWER_YES, true, "012008", "20080201"},
              {ANSWER_CANCEL, false, "012007", nullptr},
              {ANSWER_NO, true, "012007", "20070201"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.answer);
    CloseDataFiles();
    WriteBytes(unit, early);
    WriteBytes(trans, moved);
    OpenBoxes boxes;
    EXPECT_EQ(OpenAnswering(fy, r.answer, &boxes), r.opened ? 1 : 0);
    ASSERT_EQ(boxes.asked.size(), 1u) << testing::PrintToString(boxes.shown);
    EXPECT_NE(boxes.asked[0].find("its unit file unit408.dat dates them Feb 2007 to Jan 2008, where none of its 5 "
                                  "transactions"),
              std::string::npos)
        << boxes.asked[0];
    EXPECT_NE(boxes.asked[0].find("Yes mends the unit file unit408.dat to date them Feb 2008 to Jan 2009, as fiscal "
                                  "year 2008, and opens them; No opens them as the unit file dates them, Feb 2007 to "
                                  "Jan 2008"),
              std::string::npos)
        << boxes.asked[0];
    EXPECT_NE(ReadBytes(unit).find(std::string("Fiscal Date = ") + r.unitAfter), std::string::npos) << ReadBytes(unit);
    EXPECT_EQ(ReadBytes(trans), moved);
    if (r.startDate) {
      EXPECT_STREQ(FiscalStartDate, r.startDate);
    }
    if (r.answer == ANSWER_CANCEL) {
      EXPECT_EQ(LastYearRefusal(), YearRefusal::kDeclined);
    }
  }
  // The No is kept while the books read so: opened again, as dated,
  // nothing asked.
  OpenBoxes again;
  EXPECT_EQ(OpenAnswering(fy, ANSWER_CANCEL, &again), 1);
  EXPECT_TRUE(again.asked.empty()) << testing::PrintToString(again.shown);
  EXPECT_STREQ(FiscalStartDate, "20070201");
  CloseDataFiles();
  WriteBytes(unit, own);
  WriteBytes(trans, postings);
}
