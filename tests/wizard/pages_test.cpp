// The wizard's pages and their order, driven without windows through the
// switch combinations the installer uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "OldInstall.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/Records.h"
#include "wizard/Conversion.h"
#include "wizard/WizardFlow.h"
#include "wizard/WizardPages.h"

namespace {

using oldinst::OldInstall;

std::vector<int> EnabledSlots(const WizardFlow& flow) {
  std::vector<int> slots;
  for (int s = flow.GetFirstPage(); s < kSlotCount; s = flow.GetNextPage(s)) {
    slots.push_back(s);
    if (flow.GetNextPage(s) == s) break;
  }
  return slots;
}

TEST(Pages, AllSwitchesShowOnlyTheQuestionsLeft) {
  OldInstall inst(2);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  CConversion job;
  job.ParseCommandLine("-t 0 -o " + inst.OldFolder() + " -n " + inst.NewFolder() + " -i /imp -a Adults -s " +
                       inst.Base() + "/status.txt");
  WizardFlow flow;
  flow.InitFromJob(job);
  EXPECT_EQ(EnabledSlots(flow), (std::vector<int>{kSlotWelcome, kSlotSubunitQuestion, kSlotIdentification,
                                                  kSlotFiscalYears, kSlotStart, kSlotStatus}));
  EXPECT_FALSE(flow.ButtonsFor(kSlotWelcome).back);
  EXPECT_TRUE(flow.ButtonsFor(kSlotWelcome).next);

  WelcomePage welcome;
  welcome.Activate(job);
  EXPECT_EQ(welcome.text.substr(0, 45), "Welcome to the TroopTallyo Conversion Wizard.");

  SubunitQuestionPage question;
  question.Activate(job);
  EXPECT_EQ(question.title, "Patrol Question");
  question.Next(job, flow, true);
  EXPECT_TRUE(flow.IsEnabled(kSlotIdentification));

  IdentificationPage ident;
  ident.Activate(job);
  EXPECT_EQ(ident.title, "Patrol Selection");
  EXPECT_EQ(ident.items.front(), " Eagle, Patrol");  // sorted
  ident.Next(job, {" Eagle, Patrol"});

  FiscalYearPage years;
  years.Activate(job);
  EXPECT_FALSE(years.ScrollEnabled());
  auto rows = years.Rows();
  EXPECT_EQ(rows[0].caption, "2007:");
  EXPECT_EQ(rows[1].folder, inst.NewFolder() + "/fy2008");
  EXPECT_FALSE(rows[2].visible);
  ASSERT_TRUE(years.Next(job));

  StartPage start;
  start.Activate(job);
  ASSERT_TRUE(start.Next(job)) << job.GetErrorText();
  StatusPage status;
  status.Activate(job);
  EXPECT_EQ(status.text, "Here are the results of the database conversion.  As you can see, all selected years "
                         "converted properly, so it's ready for use.\n\nHappy Scouting!");
  // Every page speaks in its own words, never inside quotes, and names a
  // button by its word, as the manual does ("press Next"), not as a label
  // quoted with its arrow ('Next>').
  ModePage mode;
  mode.Activate(job);
  SourcePage source;
  source.Activate(job);
  AdultPage adult;
  adult.Activate(job);
  for (const std::string* text : {&mode.text, &welcome.text, &source.text, &adult.text, &question.text, &ident.text,
                                  &years.text, &start.text, &status.text}) {
    EXPECT_FALSE(text->empty());
    EXPECT_EQ(text->find('"'), std::string::npos) << *text;
    EXPECT_EQ(text->find_first_of("<>"), std::string::npos) << *text;
  }
  // Preferences, worksheets, the two years, unit settings, labels, the
  // configuration and the user manual.
  EXPECT_EQ(status.lines.size(), 8u);
  WizardButtons last = flow.ButtonsFor(kSlotStatus);
  EXPECT_TRUE(last.back && last.finish && !last.next && !last.cancel);
  job.WriteStatusFile();
  EXPECT_TRUE(std::filesystem::exists(inst.Base() + "/status.txt"));
}

TEST(Pages, WithoutSwitchesTheModePageComesFirst) {
  OldInstall inst(1);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion job;
  job.ParseCommandLine("");
  WizardFlow flow;
  flow.InitFromJob(job);
  EXPECT_EQ(flow.GetFirstPage(), kSlotMode);
  EXPECT_FALSE(flow.ButtonsFor(kSlotMode).back);
  EXPECT_FALSE(flow.IsEnabled(kSlotAdult));

  ModePage mode;
  mode.Activate(job);
  EXPECT_EQ(mode.types, (std::vector<std::string>{"TroopTallyo", "PackTallyo", "CrewTallyo", "TeamTallyo"}));
  EXPECT_EQ(mode.selected, -1);
  automation::ExpectMessageBox("Error", "A database type must be selected.", IDOK);
  EXPECT_FALSE(mode.Next(job, -1, inst.NewFolder()));
  automation::ExpectMessageBox("Error", "An installation folder must be supplied.", IDOK);
  EXPECT_FALSE(mode.Next(job, 1, ""));
  ASSERT_TRUE(mode.Next(job, 1, inst.NewFolder()));
  EXPECT_EQ(flow.GetNextPage(kSlotWelcome), kSlotSource);

  SourcePage source;
  source.Activate(job);
  EXPECT_EQ(source.label, "Previous PackTallyo Location:");
  EXPECT_EQ(source.BrowseTitle(), "Previous PackTallyo Location");
  ASSERT_TRUE(source.Next(job, flow, inst.OldFolder(), ""));
  EXPECT_TRUE(flow.IsEnabled(kSlotAdult));
  // The same folder again is not read again.
  std::filesystem::remove(inst.OldPath("config", ""));
  EXPECT_TRUE(source.Next(job, flow, inst.OldFolder(), ""));

  AdultPage adult;
  adult.Activate(job);
  EXPECT_EQ(adult.label, "Adult Den:");
  EXPECT_EQ(adult.items, (std::vector<std::string>{"Adults", "Eagle", "Hawk"}));
  EXPECT_TRUE(adult.Next(job, flow, "Adults"));
  EXPECT_EQ(job.GetAdultSubunit(), "Adults");

  SubunitQuestionPage question;
  question.Next(job, flow, false);
  EXPECT_FALSE(flow.IsEnabled(kSlotIdentification));
  EXPECT_EQ(flow.GetNextPage(kSlotSubunitQuestion), kSlotFiscalYears);
  EXPECT_EQ(flow.GetPrevPage(kSlotFiscalYears), kSlotSubunitQuestion);
}

// Version 1 kept adults in a sub-unit of their own, so the identification
// page can only mark them as adults once that sub-unit has been chosen.
TEST(Pages, AdultDummyMemberChosenAfterTheAdultPageBecomesASubunit) {
  OldInstall inst(1);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion job;
  job.ParseCommandLine("-t 0 -o " + inst.OldFolder() + " -n " + inst.NewFolder());
  WizardFlow flow;
  flow.InitFromJob(job);
  ASSERT_TRUE(flow.IsEnabled(kSlotAdult));

  // First pass: no adults-only sub-unit; Carl is picked as a dummy member.
  AdultPage adult;
  adult.Activate(job);
  EXPECT_TRUE(adult.Next(job, flow, ""));
  IdentificationPage ident;
  ident.Activate(job);
  EXPECT_NE(std::find(ident.items.begin(), ident.items.end(), " Brown, Carl"), ident.items.end());
  ident.Next(job, {" Brown, Carl"});

  // Back to the adult page: "Adults" chosen; Carl is listed as an adult and
  // stays picked.
  adult.Activate(job);
  EXPECT_TRUE(adult.Next(job, flow, "Adults"));
  ident.Activate(job);
  auto carl = std::find(ident.items.begin(), ident.items.end(), "*Brown, Carl");
  ASSERT_NE(carl, ident.items.end());
  EXPECT_EQ(ident.selected, std::vector<int>{static_cast<int>(carl - ident.items.begin())});
  ident.Next(job, {"*Brown, Carl"});

  FiscalYearPage years;
  years.Activate(job);
  ASSERT_TRUE(years.Next(job));
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  auto members = oldinst::ReadFile(inst.NewFolder() + "/fy2008/scout408.dat");
  ASSERT_GE(members.size(), 3u * kMemberRecordSize);
  EXPECT_EQ(oldinst::I32At(members, 2 * kMemberRecordSize + 336), 2);
  EXPECT_EQ(oldinst::TextAt(members, 2 * kMemberRecordSize + 160, 30), "*Brown, Carl");
}

// A year whose member file is gone cannot be read whole: the source page is
// offered again, also when the installer named the folder.
TEST(Pages, MissingMemberFileOffersTheSourcePageAgain) {
  OldInstall inst(2);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  std::filesystem::remove(inst.OldPath("scout", "08"));
  CConversion job;
  automation::ExpectMessageBox("Error", "Failed Open:  " + inst.YearFolder("08") + "/scout208.dat.", IDOK);
  job.ParseCommandLine("-t 0 -o " + inst.OldFolder() + " -n " + inst.NewFolder());
  WizardFlow flow;
  flow.InitFromJob(job);
  EXPECT_TRUE(flow.IsEnabled(kSlotSource));
  EXPECT_EQ(flow.GetNextPage(kSlotWelcome), kSlotSource);

  SourcePage source;
  source.Activate(job);
  EXPECT_EQ(source.folder, "");
  automation::ExpectMessageBox("Error", "Failed Open:  " + inst.YearFolder("08") + "/scout208.dat.", IDOK);
  EXPECT_FALSE(source.Next(job, flow, inst.OldFolder(), ""));
  inst.WriteStandardYear("08");
  EXPECT_TRUE(source.Next(job, flow, inst.OldFolder(), "")) << job.GetErrorText();
}

TEST(Pages, FiscalYearRowsScrollAndFolders) {
  OldInstall inst(2);
  inst.WriteConfig({"01", "02", "03", "04", "05", "06", "07"});
  CConversion job;
  ASSERT_EQ(job.SetInstallFolder(inst.NewFolder()), 1);
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  ASSERT_EQ(job.ReadOldConfig(), 1);
  FiscalYearPage page;
  page.Activate(job);
  EXPECT_TRUE(page.ScrollEnabled());
  EXPECT_EQ(page.RangeMax(), 6);
  page.Scroll(FiscalYearPage::kPageDown);
  EXPECT_EQ(page.Position(), 6);
  EXPECT_EQ(page.Rows()[0].caption, "2007:");
  EXPECT_FALSE(page.Rows()[1].visible);
  page.Scroll(FiscalYearPage::kThumb, 99);
  EXPECT_EQ(page.Position(), 6);
  EXPECT_EQ(page.BrowseTitle(0), "2007 Data Folder");
  page.Scroll(FiscalYearPage::kTop);
  page.EditRow(1, false, "ignored");
  EXPECT_FALSE(page.Rows()[1].editEnabled);
  // A changed root edit without Reset Folders changes nothing.
  page.rootEdit = inst.Base() + "/elsewhere";
  ASSERT_TRUE(page.Next(job));
  EXPECT_EQ(job.GetRootFolder(), inst.NewFolder());
  EXPECT_EQ(job.GetNewFolders()[1], "");
  EXPECT_EQ(job.GetNewFolders()[0], inst.NewFolder() + "/fy2001");
  EXPECT_EQ(job.GetYearSelection()[1], 0u);
  // Coming back selects every year again, the year left out with its
  // folder under the root.
  page.Activate(job);
  EXPECT_TRUE(page.Rows()[1].checked);
  EXPECT_EQ(page.Rows()[1].folder, inst.NewFolder() + "/fy2002");

  std::filesystem::create_directories(inst.Base() + "/root2");
  page.rootEdit = inst.Base() + "/root2";
  page.ResetFolders(job);
  EXPECT_EQ(page.Rows()[0].folder, inst.Base() + "/root2/fy2001");

  OldInstall six(2);
  six.WriteConfig({"01", "02", "03", "04", "05", "06"});
  CConversion other;
  ASSERT_EQ(other.SetOldFolder(six.OldFolder()), 1);
  ASSERT_EQ(other.ReadOldConfig(), 1);
  page.Activate(other);
  EXPECT_FALSE(page.ScrollEnabled());
  EXPECT_EQ(page.RangeMax(), 0);
}

// A year the new installation already holds is unticked; Reset Folders to
// a root that does not hold it ticks it again, and a year the user
// unticked stays unticked.
TEST(Pages, AYearConvertedBeforeIsUntickedUntilItsFolderChanges) {
  OldInstall inst(2);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  CConversion job;
  job.ParseCommandLine("-t 0 -o " + inst.OldFolder() + " -n " + inst.NewFolder());
  job.SetYearSelection({1, 0});
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  const auto ticks = [](const FiscalYearPage& page) {
    std::vector<bool> checked;
    for (const FiscalYearPage::Row& row : page.Rows())
      if (row.visible) checked.push_back(row.checked);
    return checked;
  };
  FiscalYearPage page;
  page.Activate(job);
  EXPECT_EQ(ticks(page), (std::vector<bool>{false, true}));
  EXPECT_FALSE(page.Rows()[0].editEnabled);
  // What a failed run left of 2008 carries the wizard's mark and is ticked
  // to convert; books of 2008 without it are the treasurer's, listed or not.
  std::filesystem::create_directories(inst.NewFolder() + "/fy2008");
  inst.WriteText(inst.NewFolder() + "/fy2008/acct408.dat", "half");
  inst.WriteText(inst.NewFolder() + "/fy2008/movrane408.run", "");
  page.Activate(job);
  EXPECT_EQ(ticks(page), (std::vector<bool>{false, true}));
  std::filesystem::remove(inst.NewFolder() + "/fy2008/movrane408.run");
  page.Activate(job);
  EXPECT_EQ(ticks(page), (std::vector<bool>{false, false}));
  std::filesystem::remove(inst.NewFolder() + "/fy2008/acct408.dat");
  page.Activate(job);
  EXPECT_EQ(ticks(page), (std::vector<bool>{false, true}));
  page.EditRow(1, false, inst.NewFolder() + "/fy2008");
  const std::string root2 = inst.Base() + "/root2";
  std::filesystem::create_directories(root2);
  for (const std::string& root : {root2, inst.NewFolder()}) {
    SCOPED_TRACE(root);
    page.rootEdit = root;
    page.ResetFolders(job);
    EXPECT_EQ(page.Rows()[0].folder, root + "/fy2007");
    EXPECT_EQ(ticks(page), (std::vector<bool>{root == root2, false}));
  }
}

TEST(Pages, AFailedYearGoesOnToTheStatusPageAndCancelWritesMinusOne) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion job;
  job.ParseCommandLine("-t 0 -o " + inst.OldFolder() + " -n " + inst.NewFolder() + " -s " + inst.Base() + "/st.txt");
  std::filesystem::remove(inst.OldPath("unit", "08"));
  // The failure is shown once, by the run, not again by the page.
  automation::ExpectMessageBox("Error", "Failed open: ", IDOK);
  StartPage start;
  EXPECT_TRUE(start.Next(job));
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(job.GetYearStatus(), (std::vector<unsigned>{kStatusError}));
  // Nothing written that could be opened: a serious failure.
  EXPECT_EQ(job.GetResult(), kStatusFailed);
  job.SetStatus(kStatusCancelled);
  job.WriteStatusFile();
  auto bytes = oldinst::ReadFile(inst.Base() + "/st.txt");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "-1\n");
  StatusPage status;
  status.Activate(job);
  EXPECT_EQ(status.text, "Since you cancelled the conversion, there are no results to report.");
}

// A status line wider than the list goes on in rows below it, each within
// the list's width and beginning at the second tab stop, with every word
// of it there to read; a shorter line is one row as it is.
TEST(Pages, AStatusLineWiderThanTheListIsReadWholeInRowsOfItsOwn) {
  // Six pixels a character, tab stops every eight characters.
  const auto width = [](const std::string& text) {
    int column = 0;
    for (const char c : text) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
    return column * 6;
  };
  const auto without = [](std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }), text.end());
    return text;
  };
  const struct {
    const char* what;
    std::string line;
    int room;
    std::size_t rows;
  } cases[] = {
      {"a line that fits", "Configuration:\tSuccessful", 240, 1},
      {"a transaction dated outside its year",
       "\t\ttransaction \"1209\" (Late reimbursement), account 101, $25.00, dated 01/05/2027", 240, 4},
      {"a word wider than the list", "2026:\t" + std::string(70, 'x'), 240, 3},
      {"a list narrower than its tab stops", "2026:\tconverted", 30, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> rows = StatusRows({c.line}, c.room, width);
    EXPECT_EQ(rows.size(), c.rows) << testing::PrintToString(rows);
    std::string read;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(rows[i].rfind("\t\t", 0), 0u) << rows[i];
      }
      const bool oneCharacter = without(rows[i]).size() <= 1;
      EXPECT_TRUE(width(rows[i]) <= c.room || oneCharacter) << rows[i];
      read += rows[i];
    }
    EXPECT_EQ(without(read), without(c.line));
  }
  EXPECT_EQ(StatusRows({"a", "b"}, 240, width), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
