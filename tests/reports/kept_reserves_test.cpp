// A member deleted while the books keep the member's reserve (converted
// books keep so Ben's 50.00 in the camp reserve 710): every report that
// parts a reserve account among its members and the unit's share (the
// account summary, the income/expense comparisons), and the report of the
// members' reserves, names that reserve as the deleted member's, never as
// the unit's own; a report of some members only names no one else's money.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FinReportTestSupport.h"
#include "reports/ComparisonsReport.h"
#include "reports/MemberStatements.h"
#include "reports/RptMembers.h"
#include "store/AccountStore.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "support/WrittenApart.h"

namespace {

const char* const kKeptNote = "Kept as the deleted member's: held for the member, not the Troop's Share.";

class KeptReservesTest : public FinReportTest {
 protected:
  void SetUp() override {
    FinReportTest::SetUp();
    Dates();
  }
  static void Dates() {
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  }
  // Ben's record as `status` holds it (deleted, left on June 1st, or a
  // member), the year opened again.
  void SetBen(char status) {
    MemberRow ben;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
    ben.status = status;
    SetText(ben.dateLeft, status == kStatusMarked ? "20080601" : "");
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
    Reopen();
  }
  void DeleteAccount(int number) {
    int pos = -1;
    ASSERT_EQ(FindAcctIndex(number, &pos), 1);
    const int row = AcctTable.byNumber[static_cast<size_t>(pos)];
    AccountRecord rec;
    ASSERT_EQ(ReadRecord(AcctFile, rec, row), 1);
    rec.status = kStatusDeleted;
    ASSERT_TRUE(WriteRecord(Apart(), AcctFile, rec, row));
    Reopen();
  }
  void Reopen() {
    ASSERT_EQ(year_->Reopen(), 1);
    ASSERT_EQ(AllocRptTables(1), 1);
    Dates();
  }
  // Every member the passbook lists offer chosen, or Anna alone; the
  // member types of those chosen, as the comparisons' dialog gives them.
  static void ChooseMembers(bool every) {
    ScoutListCount = 0;
    RptOptionD = 0;
    for (int row : MemberIndex(false)) {
      const MemberKey& k = *KeyAt<MemberKey>(row);
      if (every ? !PassbookHolderListed(k) : row != fixture::kAnna) continue;
      ScoutList[static_cast<size_t>(ScoutListCount++)] = row;
      RptOptionD |= 1 << k.type;
    }
  }
  // The three reports of reserve account `reserve`, for every member or
  // Anna alone (the account summary covers the account whole).
  void Summary(int reserve) {
    Choose({reserve});
    RptOptionE = 'Y';
    Build(30, BuildAccountSummaryReport);
  }
  void ReserveTotals(bool every) {
    RptContext* c = Run(29);
    ChooseMembers(every);
    RptOptionG = 3;
    RptOptionB = 1;
    ASSERT_EQ(BuildMemberStatements(c), 1);
  }
  void Comparisons(int reserve, bool every) {
    Choose({reserve});
    ChooseMembers(every);
    RptOrder = 'N';
    RptOptionE = 'N';
    RptOptionG = 0;
    Dates();
    Build(11, BuildIncExpComparisonsReport);
  }
};

std::string Figures(long long opening, long long net) {
  return "{3} {9r}" + FormatRptAmount(opening, 9) + "{3} {9r}" + FormatRptAmount(net, 9) + "{3} {9r}" +
         FormatRptAmount(opening + net, 9);
}

std::string Figures8(long long opening, long long net) {
  return "{3} {8r}" + FormatRptAmount(opening, 8) + "{3} {8r}" + FormatRptAmount(net, 8) + "{3} {8r}" +
         FormatRptAmount(opening + net, 8);
}

TEST_F(KeptReservesTest, EveryReportOfEveryMemberNamesTheDeletedMembersOwn) {
  SetBen(kStatusDeleted);
  const struct {
    const char* report;
    std::function<void()> build;
    std::vector<std::string> lines;  // each printed once
  } rows[] = {
      {"the account summary with the passbook reserve details", [this] { Summary(710); },
       // The unit's share is what is left of 710's 80.00 and its 20.00
       // spent once Anna's and Ben's are taken.
       {"{3} {27} Smith, Anna" + Figures(3000, 0) + "{1} ", "{3} {27}Jones, Ben (deleted)" + Figures(5000, 0) + "{1} ",
        "{3} {27}Troop Share" + Figures(0, -2000)}},
      {"the member reserve totals of every member", [this] { ReserveTotals(true); },
       {"{F1}Jones, Ben (deleted){F4}", "{4}710{26}Camp Reserve" + Figures8(5000, 0) + "{1} ", kKeptNote}},
      {"the income/expense comparisons of the camp reserve, every member's", [this] { Comparisons(710, true); },
       // The unit's net is 710's 20.00 spent less Anna's and Ben's
       // reserves, as it was while Ben was a member.
       {kKeptNote, "{28}Jones, Ben (deleted) {2} {8r}" + FormatRptAmount(5000, 8) + "{1} ",
        "{28r}Passbook Totals: {2} {8r}" + FormatRptAmount(8000, 8) + "{1} ",
        "{28r}Net Troop Activity:{2} {8r}" + FormatRptAmount(-10000, 8) + "{1} "}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.report);
    r.build();
    for (const std::string& line : r.lines) EXPECT_EQ(RecordsWith(line).size(), 1u) << line << "\n"
                                                                                  << testing::PrintToString(Records());
  }
}

// A report of Anna alone prints the same whether Ben, not chosen, is a
// member or deleted with his reserve kept: no page or line of his, and no
// figure of it in the totals or the unit's net.
TEST_F(KeptReservesTest, AReportOfSomeMembersPrintsAsIfTheDeletedMemberWereOneNotChosen) {
  const struct {
    const char* report;
    std::function<void()> build;
  } rows[] = {
      {"the member reserve totals", [this] { ReserveTotals(false); }},
      {"the income/expense comparisons of the camp reserve", [this] { Comparisons(710, false); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.report);
    SetBen(kStatusLive);
    r.build();
    const std::vector<std::string> asMember = Records();
    SetBen(kStatusDeleted);
    r.build();
    EXPECT_EQ(Records(), asMember);
    EXPECT_TRUE(RecordsWith("Jones, Ben").empty());
  }
}

// Only a deleted member whose reserve a live reserve account keeps is
// named "(deleted)": not a member who left, whose reserve is his as a
// member's, nor a deleted member whose reserve lies on a deleted account.
TEST_F(KeptReservesTest, NoOneElseIsNamedAsADeletedMember) {
  const struct {
    const char* books;
    std::function<void()> make;
    int reserve;
    std::vector<std::string> lines;  // each printed once
  } cases[] = {
      {"Ben left, his 50.00 still in 710", [this] { SetBen(kStatusMarked); }, 710,
       {"{3} {27} Jones, Ben" + Figures(5000, 0) + "{1} ", "{28}Jones, Ben {2} {8r}" + FormatRptAmount(5000, 8) + "{1} "}},
      {"Ben deleted, his one reserve record on the deleted 710",
       [this] {
         SetBen(kStatusDeleted);
         fixture::AddReserveAccount(720, "Trip Reserve");
         DeleteAccount(710);
       },
       720, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.books);
    year_.reset();  // its books closed before the next are opened
    year_ = std::make_unique<fixture::FiscalYear>();
    Reopen();
    c.make();
    std::vector<std::string> printed;
    for (const std::function<void()>& build : std::vector<std::function<void()>>{
             [&] { Summary(c.reserve); }, [&] { ReserveTotals(true); }, [&] { Comparisons(c.reserve, true); }}) {
      build();
      const std::vector<std::string> records = Records();
      printed.insert(printed.end(), records.begin(), records.end());
    }
    for (const std::string& record : printed) {
      EXPECT_EQ(record.find("(deleted)"), std::string::npos) << record;
      EXPECT_EQ(record.find("Kept as the deleted member's"), std::string::npos) << record;
    }
    for (const std::string& line : c.lines)
      EXPECT_EQ(std::count(printed.begin(), printed.end(), line), 1) << line;
  }
}

}  // namespace
