// The reports in the program: Help > README (report 91) and an FAQ answer
// (report 92) through the start-up's registrations, and the answer's lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FaqDlg.h"
#include "app/FaqList.h"
#include "app/ReportCommands.h"
#include "app/ReportMenu.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "records/AccountRegisterSeam.h"
#include "records/Recon.h"
#include "reports/RptDriver.h"
#include "reports/RptSelection.h"

namespace {

// One previewed report: its number and the lines its temporary file held at the moment of the
// preview.
struct Shown {
  int reportId;
  std::vector<std::string> lines;
};
// Filled by RecordPreview, a free function that has no fixture to write to, and emptied in SetUp
// so that each test counts its own previews.
std::vector<Shown> shown;

// Reads the report's temporary file as fixed records of 256 bytes. A file that cannot be opened
// gives an empty list, and a short record at the end is dropped, because fread then returns 0.
std::vector<std::string> Records(const RptContext* c) {
  std::vector<std::string> lines;
  std::FILE* f = std::fopen(c->tempName, "rb");
  char record[256];
  while (f && std::fread(record, 256, 1, f) == 1) {
    // The read may fill all 256 bytes, and emplace_back takes the record as a C string, so it has
    // to be cut to its text first.
    CutRptRecord(record);
    lines.emplace_back(record);
  }
  if (f) std::fclose(f);
  return lines;
}

// Stands in for the preview window. It copies the lines during the call, so the tests do not
// depend on the temporary file afterwards.
int RecordPreview(RptContext* c, int*) {
  shown.push_back({c->reportId, Records(c)});
  return 1;
}

// Runs each test on the start-up's registrations, with every folder the reports use pointing at
// one new directory. The registries are global, so both ends of a test clear them; otherwise a
// stub launcher or builder would carry over into the next test.
class ReportCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose into this array, so it cannot be a string literal.
    char tmpl[] = "/tmp/kestrova-rptcmd-XXXXXX";
    home_ = ::mkdtemp(tmpl);
    std::snprintf(::TempFolder, sizeof ::TempFolder, "%s", home_.c_str());
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home_.c_str());
    std::snprintf(FaqFolder, sizeof FaqFolder, "%s", home_.c_str());
    std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", home_.c_str());
    std::snprintf(TodayDate, sizeof TodayDate, "20261211");
    shown.clear();
    ClearRptRegistry();
    InstallReportCommands();  // as the program's start does
    // Set after the installation, so that this previewer is the one in force when a test runs a
    // report.
    SetRptPreviewer(RecordPreview);
  }
  void TearDown() override {
    SetRptPreviewer(nullptr);
    ClearRptRegistry();
    ClearCommands();
    SetFaqAnswerViewer(nullptr);
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen((home_ + "/" + name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Writes an answer file as an encoded header followed by the answer's bytes, and returns the
  // entry that describes it. The length is set before the header is encoded, so that entry and
  // header agree. The braces in the question let a test see them escaped.
  FaqEntry WriteFaq(const std::string& answer) {
    FaqEntry e;
    e.answerLength = static_cast<int>(answer.size());
    std::snprintf(e.number, sizeof e.number, "17");
    std::snprintf(e.path, sizeof e.path, "Reports/Printing");
    std::snprintf(e.question, sizeof e.question, "How do I print {everything}?");
    std::snprintf(e.answerFile, sizeof e.answerFile, "Q17.FAQ");
    unsigned char header[kFaqHeaderSize];
    EncodeFaqHeader(e, header);
    Write("Q17.FAQ", std::string(reinterpret_cast<char*>(header), sizeof header) + answer);
    return e;
  }
  std::string home_;
};

TEST_F(ReportCommandsTest, HelpReadmeShowsTheProgramFoldersReadme) {
  // The second line holds text that looks like a page break code, and the third is longer than one
  // 256-byte record.
  Write("readme.txt", "Welcome\n{ff}Not a page break\n" + std::string(300, 'x') + "\n");
  CommandHandler readme = FindCommand(ID_HELP_README);
  ASSERT_NE(readme, nullptr);  // the menu command is enabled
  readme();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].reportId, 91);
  const auto& lines = shown[0].lines;
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "{F3}{77=}" + home_ + "/readme.txt");
  EXPECT_EQ(lines[3], "{77}Welcome ");
  EXPECT_EQ(lines[4], "{77}{{ff}Not a page break ");
  // The readme's own {ff} must come out as {{ff}; a record of exactly {ff} would be a real page
  // break.
  for (const auto& line : lines) EXPECT_NE(line, "{ff}");  // one page
}

TEST_F(ReportCommandsTest, AnFaqAnswerIsReport92) {
  // The three lines end in CR LF, in LF alone and in nothing. The first is expected as "{77}Open
  // the report. ", its CR gone and a space added.
  const FaqEntry entry = WriteFaq("Open the report.\r\nThen {77=} press Print.\nA tail without a line feed");
  ShowFaqAnswer(entry);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].reportId, 92);
  // Leaves out three lines at the top and three at the bottom, so only the question and answer are
  // compared.
  const std::vector<std::string> body(shown[0].lines.begin() + 3, shown[0].lines.end() - 3);
  const std::vector<std::string> expected = {"{77-}Question #17", " ", "How do I print {{everything}?", " ",
                                             "{77-}Answer",       " ", "{77}Open the report. ",
                                             "{77}Then {{77=} press Print. "};
  EXPECT_EQ(body, expected);
  EXPECT_EQ(shown[0].lines[0], "{F3}{77=}Frequently Asked Question");
}

TEST_F(ReportCommandsTest, AMissingAnswerFileIsShownAndNothingPreviews) {
  FaqEntry entry = WriteFaq("text\n");
  // Only the name in the entry changes; the file written above stays, so the failure comes from
  // opening the name.
  std::snprintf(entry.answerFile, sizeof entry.answerFile, "GONE.FAQ");
  automation::ExpectMessageBox("Fatal Error", "Failed open: FAQ input file", IDOK);
  ShowFaqAnswer(entry);
  EXPECT_TRUE(shown.empty());
  // An expectation still pending would mean that the message box never appeared.
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(ReportCommandsTest, TheFinancialReportsOpenFromTheReportsMenu) {
  // Monthly and annual income/expense, financial statement, detail,
  // budgets, account list and summary: dialog and builder both installed.
  for (UINT command : {32964u, 32973u, 32965u, 32963u, 32970u, 32971u, 32967u, 32969u})
    EXPECT_NE(FindCommand(command), nullptr) << command;
}

TEST_F(ReportCommandsTest, TheBalancingReportButtonPrintsTheReconciliationStatement) {
  RecordReportRunner run = GetRecordReportRunner();
  ASSERT_NE(run, nullptr);  // the balancing dialog's Report button is enabled
  AccountRecord checking;
  checking.number = 101;
  std::snprintf(checking.name, sizeof checking.name, "Checking");
  checking.classRow = 1;
  // Amounts are in cents. The statement's 525.00 less the outstanding 25.00 (2500 times the factor
  // -1) is 500.00, the account's balance, so the report must show 0.00 out of balance.
  checking.currentBalance = 50000;
  ReconList items(2);
  items[0].amount = 2500;
  items[0].factor = -1;
  items[0].row = 3;
  std::snprintf(items[0].number, sizeof items[0].number, "1001");
  std::snprintf(items[0].date, sizeof items[0].date, "03/05/08");
  std::snprintf(items[0].description, sizeof items[0].description, "Camp store");
  ResetReconContext();
  TheReconContext.BalanceAccount = &checking;
  std::snprintf(TheReconContext.BalanceStatementDate, sizeof TheReconContext.BalanceStatementDate, "033108");
  TheReconContext.BalanceStatementBalance = 52500;
  TheReconContext.BalanceItems = &items;
  run(16, nullptr);
  // The context points at the local account and items, so it is reset before the assertions, which
  // may leave the test early.
  ResetReconContext();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].reportId, 16);
  const auto& lines = shown[0].lines;
  EXPECT_EQ(lines[0], "{F3}{77=}Reconciliation Statement");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "{33.}Out-of-Balance Amount{1} {8r}     0.00 "), lines.end());
}

int seenOptionB = -1;
int seenOrder = -1;
// Notes the options as they stand at launch; the initial -1 differs from every value the test
// expects, so a launcher that never ran is noticed.
int LaunchNothing(RptContext*) {
  seenOptionB = RptOptionB;
  seenOrder = RptOrder;
  return 0;
}
int BuildNothing(RptContext*) { return 1; }

TEST_F(ReportCommandsTest, AMenuCommandIsEnabledOnceItsReportCanRun) {
  // Launchers are installed; a report whose builder is missing stays off.
  ASSERT_NE(FindRptLauncher(1), nullptr);
  if (FindRptBuilder(1) == nullptr) {
    EXPECT_EQ(FindCommand(32964), nullptr);
  }
  struct Case {
    UINT command;
    int report;
  } cases[] = {{32964, 1}, {32968, 31}, {32820, 24}, {32929, 15}, {32952, 14}};
  // Each round starts from empty registries and installs the menu again after each registration,
  // since a command appears only through an installation that finds what its report needs.
  for (const Case& c : cases) {
    ClearRptRegistry();
    ClearCommands();
    InstallReportMenuCommands();
    EXPECT_EQ(FindCommand(c.command), nullptr) << c.command;
    // Report 15 is the exception in numbering: its builder is registered as 150, its launcher as
    // 15.
    RegisterRptBuilder(c.report == 15 ? 150 : c.report, BuildNothing);
    InstallReportMenuCommands();
    // Report 24 needs no launcher, so its builder alone must enable the command.
    if (c.report != 24) {
      EXPECT_EQ(FindCommand(c.command), nullptr) << c.command << ": a builder alone";
      RegisterRptLauncher(c.report, LaunchNothing);
      InstallReportMenuCommands();
    }
    EXPECT_NE(FindCommand(c.command), nullptr) << c.command;
    EXPECT_EQ(ReportOfCommand(c.command), c.report);
  }
}

TEST_F(ReportCommandsTest, TheRegisterReportFromTheMenuStartsWithoutARegistersPreset) {
  RegisterRptBuilder(31, BuildNothing);
  RegisterRptLauncher(31, LaunchNothing);
  InstallReportMenuCommands();
  RptOptionB = 1;  // what an accepted report 31 leaves: an include flag
  RptOrder = 'N';
  // The menu's handler clears both options before the launch, while the direct ReportDriver call
  // below leaves them as set.
  FindCommand(32968)();
  EXPECT_EQ(seenOptionB, 0);
  EXPECT_EQ(seenOrder, 0);
  // A register screen's own call keeps its preset.
  RptOptionB = 101;
  RptOrder = '2';
  ReportDriver(31, nullptr);
  EXPECT_EQ(seenOptionB, 101);
  EXPECT_EQ(seenOrder, '2');
}

}  // namespace

namespace {

int registerLaunches = 0;
// The checks sit in the launcher because the options matter at launch. The counter shows that it
// ran; without it, checks never reached would pass unnoticed.
int RecordRegisterLaunch(RptContext* c) {
  ++registerLaunches;
  EXPECT_EQ(c->reportId, 31);
  EXPECT_EQ(RptOptionB, 0);  // no register screen's preset from the menu
  return 0;
}

TEST_F(ReportCommandsTest, AReportMenuCommandNeedsBothBuilderAndDialog) {
  ASSERT_NE(FindRptBuilder(31), nullptr);
  if (FindRptLauncher(31) == nullptr) {
    EXPECT_EQ(FindCommand(ID_REPORT_ACCOUNT_REGISTER), nullptr);
  }
  // Takes the place of any launcher the start-up installed, so that no real dialog opens.
  RegisterRptLauncher(31, RecordRegisterLaunch);
  InstallReportMenuCommands();
  CommandHandler run = FindCommand(ID_REPORT_ACCOUNT_REGISTER);
  ASSERT_NE(run, nullptr);
  RptOptionB = 101;  // left by a register screen
  registerLaunches = 0;
  run();
  EXPECT_EQ(registerLaunches, 1);
}

TEST_F(ReportCommandsTest, EveryReportWithADialogHasItsLauncherAfterStartUp) {
  // Reports 16 and 24 are not listed: the first is run by the balancing dialog's button, the
  // second needs only a builder.
  for (int report : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21, 22, 23, 25, 28, 29, 30, 31, 32,
                     33, 34})
    EXPECT_NE(FindRptLauncher(report), nullptr) << report;
  // A menu command is served exactly when its report can be built.
  for (UINT command : {32964u, 32944u, 32929u, 32821u, 32972u}) {
    const int report = ReportOfCommand(command);
    // Compares two yes-or-no answers, so a command missing along with its builder passes too.
    // Report 15 is again looked up under 150.
    EXPECT_EQ(FindCommand(command) != nullptr, FindRptBuilder(report == 15 ? 150 : report) != nullptr) << command;
  }
}

}  // namespace
