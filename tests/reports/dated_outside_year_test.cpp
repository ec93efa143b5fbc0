// The reports of a year whose books hold transactions dated outside it (a
// year converted from the previous version may): each report shows them as
// the same transactions dated on the year's nearest day, but for the dates
// it prints, so that every report counts them as the balances do
// (store/DayCounted.h).
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FinReportTestSupport.h"
#include "reports/MemberStatements.h"
#include "reports/RegisterExport.h"
#include "store/TransStore.h"

namespace {

class DatedOutsideYearTest : public FinReportTest {
 protected:
  // The fixture year with dues (AddDuesYear), a camp check of 40.00 split
  // among Anna and Ben into the camp reserve dated `before`, and a dues
  // deposit of 20.00 of theirs dated `after`; then every report that reads
  // the transactions' dates: the financial statement with its attachment
  // as of January 31 and the year's end, the account detail of the
  // accounts they post to over January and over the year, Anna's and Ben's
  // statements (income and expense, transaction details, payments,
  // reserves), and the register's export over the year.
  std::vector<std::string> Reports(const char* before, const char* after) {
    year_.reset();
    year_ = std::make_unique<fixture::FiscalYear>();
    AddDuesYear();
    auto d = std::make_unique<TransactionDetail>();
    fixture::StartTransaction(*d, NextTransId++, 2, before, -1, 4000, "1010", "Camp fee");
    fixture::SplitCampLine(*d, 0);
    EXPECT_EQ(fixture::AddLettingReservesGo(*d), 1);
    fixture::StartTransaction(*d, NextTransId++, 11, after, 1, 2000, "DEP8", "Dues");
    d->lines[0].account = 599;
    d->lines[0].amount = 2000;
    d->lines[0].factor = SignedAmountByType('A', 1, 599);
    d->lines[0].split = 1;
    d->splits[0].factor = 1;
    d->shares[0][fixture::kAnna].cash = 1200;
    d->shares[0][fixture::kBen].cash = 800;
    EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);

    std::vector<std::string> out;
    const auto add = [&out](const std::string& what, const std::vector<std::string>& lines) {
      out.push_back("== " + what);
      out.insert(out.end(), lines.begin(), lines.end());
    };
    // Each report starts from the options as the fixture leaves them.
    const auto reset = [] {
      RptOrder = 'N';
      RptTransOrder = 'D';
      RptOptionA = RptOptionB = RptOptionC = RptOptionD = 0;
      RptOptionG = RptOptionH = 0;
      RptOptionE = RptOptionF = 'N';
    };
    for (const char* asOf : {"20080131", "20081231"}) {
      reset();
      EXPECT_EQ(AllocRptTables(2), 1);
      SelectByClass(2);
      std::snprintf(RptSecondDate, sizeof RptSecondDate, "%s", asOf);
      RptOptionD = 1;
      add(std::string("statement as of ") + asOf, Build(2, BuildFinancialStatement));
    }
    for (const char* to : {"20080131", "20081231"}) {
      reset();
      EXPECT_EQ(AllocRptTables(4), 1);
      std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
      std::snprintf(RptSecondDate, sizeof RptSecondDate, "%s", to);
      RptOptionE = 'A';
      RptOptionF = 'B';
      RptTransOrder = 'C';
      Choose({101, 599, 620, 710});
      add(std::string("account detail to ") + to, Build(4, BuildAccountDetailReport, kRptLandscapeWidth));
    }
    for (const int id : {9, 17, 20, 29}) {
      reset();
      RptContext* c = Run(id);
      ScoutListCount = 0;
      for (int row : {fixture::kAnna, fixture::kBen}) ScoutList[static_cast<std::size_t>(ScoutListCount++)] = row;
      if (id == 20) ChooseAccounts({599});
      else ChooseAccounts({520, 599, 620, 710});
      RptOptionG = 3;
      RptOrder = 'N';
      RptOptionA = 0;
      RptOptionB = 1;
      RptOptionH = 0;
      std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
      std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
      EXPECT_EQ(BuildMemberStatements(c), 1) << id;
      add("member statements " + std::to_string(id), Body());
      FreeRptTables();
    }
    const std::string path = home_ + "/register.txt";
    EXPECT_GT(ExportRegister({.path = path.c_str(),
                              .accounts = {101, 599, 620, 710},
                              .order = 'D',
                              .qualifier = "",
                              .namesRow = 0,
                              .idleAccounts = 0,
                              .startDate = "20080101",
                              .endDate = "20081231"}),
              0);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    add("register export", lines);
    return out;
  }
};

std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& from, const std::string& to) {
  for (std::string& line : lines)
    for (std::size_t at = 0; (at = line.find(from, at)) != std::string::npos; at += to.size()) line.replace(at, from.size(), to);
  return lines;
}

TEST_F(DatedOutsideYearTest, EveryReportCountsThemAsOnTheYearsNearestDay) {
  const std::vector<std::string> nearest = Reports("20080101", "20081231");
  const std::vector<std::string> outside =
      Replaced(Replaced(Reports("20071230", "20090105"), "12/30/07", "01/01/08"), "01/05/09", "12/31/08");
  const auto joined = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  };
  EXPECT_EQ(joined(outside), joined(nearest));
}

}  // namespace
