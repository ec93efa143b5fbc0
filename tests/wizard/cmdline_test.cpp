// The installer's switches: splitting the command line, and applying the
// switches to the job.
#include <gtest/gtest.h>

#include <filesystem>

#include "OldInstall.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "wizard/CmdLine.h"
#include "wizard/Conversion.h"
#include "wizard/WizardFlow.h"
#include "wizard/WizardPages.h"

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::pair<std::string, std::string>> entries;  // name, value
};

TEST(CmdLine, SplitsIntoSwitchesAndValues) {
  const SplitCase cases[] = {
      {"", {}},
      {"-t 1", {{"t", "1"}}},
      {"/t 1 -o old", {{"t", "1"}, {"o", "old"}}},
      {"-t", {{"t", ""}}},
      {"-o \"C:\\My Troop\" -n x", {{"o", "C:\\My Troop"}, {"n", "x"}}},
      {"-o 'a \"b\" c'", {{"o", "a \"b\" c"}}},
      {"-o \"it's\"", {{"o", "it's"}}},
      {"-s \"\" -t 2", {{"s", ""}, {"t", "2"}}},
      {"plain -t 1 extra", {{"", "plain"}, {"t", "1"}, {"", "extra"}}},
      {"  -a\tAdults  ", {{"a", "Adults"}}},
      {"-T 3 -t 1", {{"T", "3"}, {"t", "1"}}},
  };
  for (const SplitCase& c : cases) {
    CCmdLine cmd;
    cmd.Parse(c.line);
    std::vector<std::pair<std::string, std::string>> got;
    for (std::size_t i = 0; i < cmd.Names().size(); ++i) got.emplace_back(cmd.Names()[i], cmd.Values()[i]);
    EXPECT_EQ(got, c.entries) << c.line;
  }
}

TEST(CmdLine, FindTakesTheFirstOfASwitchGivenTwice) {
  CCmdLine cmd;
  cmd.Parse("-t 1 -t 3");
  std::string value = "stale";
  EXPECT_EQ(cmd.Find("t", value), 2);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(cmd.Find("x", value), 2);
  EXPECT_EQ(value, "");
}

TEST(CmdLine, EveryArgumentReachesItsSwitchUnchanged) {
  // Quotes, apostrophes and blanks are the folder's or the name's own: an
  // argument is never read for quotes again.
  const char* const values[] = {"o'brien", "a\"b", "x y", "it's a \"b\"", "/tmp/My Troop", "The \"Old\" Ones",
                                "'", "\"", " lead", "tab\there"};
  for (const char* v : values) {
    CCmdLine cmd;
    cmd.Parse(std::vector<std::string>{"-a", v, "-s", std::string("/st/") + v, "plain", "-t"});
    std::string value;
    EXPECT_EQ(cmd.Find("a", value), 4) << v;
    EXPECT_EQ(value, v);
    cmd.Find("s", value);
    EXPECT_EQ(value, std::string("/st/") + v);
    EXPECT_EQ(cmd.Values()[2], "plain") << v;
    EXPECT_EQ(cmd.Names()[3], "t") << v;
  }
  // A switch written with "/" stays one; an absolute path stays a value.
  CCmdLine cmd;
  cmd.Parse(std::vector<std::string>{"/t", "1", "-o", "/old"});
  EXPECT_EQ(cmd.Names(), (std::vector<std::string>{"t", "o"}));
  EXPECT_EQ(cmd.Values(), (std::vector<std::string>{"1", "/old"}));
}

TEST(CmdLine, AppliesEverySwitchAndReadsTheOldInstallation) {
  oldinst::OldInstall inst(2);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  CConversion job;
  job.ParseCommandLine("-t 1 -o \"" + inst.OldFolder() + "\" -n " + inst.NewFolder() +
                       " -i /imports -a Adults -s /tmp/status.txt");
  EXPECT_EQ(job.GetAppType(), 1);
  EXPECT_EQ(job.GetOldFolder(), inst.OldFolder());
  EXPECT_EQ(job.GetInstallFolder(), inst.NewFolder());
  EXPECT_EQ(job.GetRootFolder(), inst.NewFolder());
  EXPECT_EQ(job.GetImportFolder(), "C:\\IMPORT");  // the old configuration names its own
  EXPECT_EQ(job.GetAdultSubunit(), "Adults");
  EXPECT_EQ(job.GetStatusFile(), "/tmp/status.txt");
  EXPECT_EQ(job.GetOldVersion(), 2);
  EXPECT_EQ(job.GetYears(), (std::vector<std::string>{"2007", "2008"}));
  EXPECT_EQ(job.GetNewFolders(), (std::vector<std::string>{inst.NewFolder() + "/fy2007", inst.NewFolder() + "/fy2008"}));
  EXPECT_FALSE(job.GetMembers().empty());
}

TEST(CmdLine, RefusedValuesAreShownAndLeaveTheFieldAsItWas) {
  CConversion job;
  automation::ExpectMessageBox("Error", "Invalid application type - 7.", IDOK);
  automation::ExpectMessageBox("Error", "The previous installation folder does not exist:  \"/no/such/folder\".", IDOK);
  job.ParseCommandLine("-t 7 -o /no/such/folder -t 2");
  EXPECT_EQ(job.GetAppType(), 5);
  EXPECT_EQ(job.GetOldFolder(), "");
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// The installer names a new installation folder that does not exist yet:
// the treasurer is asked to create it, as the root folder's page asks. Yes
// takes it, leaves the mode page out and the run makes it; No asks
// nothing more and the mode page is offered, where No again needs no
// further word.
TEST(CmdLine, AMissingInstallationFolderIsOfferedForCreation) {
  oldinst::OldInstall inst(2);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string missing = inst.Base() + "/made/troop";
  const std::string question = "Folder does not exist:  \"" + missing + "\".\n\nDo you wish to create it?";
  {
    CConversion job;
    automation::ExpectMessageBox("Question", question, IDYES);
    job.ParseCommandLine("-t 0 -o " + inst.OldFolder() + " -n " + missing + " -a Adults");
    EXPECT_TRUE(automation::PendingExpectations().empty());
    ASSERT_EQ(job.GetInstallFolder(), missing);
    WizardFlow flow;
    flow.InitFromJob(job);
    EXPECT_NE(flow.GetFirstPage(), kSlotMode);
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    EXPECT_TRUE(std::filesystem::is_directory(missing + "/fy2008"));
  }
  std::filesystem::remove_all(inst.Base() + "/made");
  CConversion job;
  automation::ExpectMessageBox("Question", question, IDNO);
  job.ParseCommandLine("-t 0 -n " + missing);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(job.GetInstallFolder(), "");
  WizardFlow flow;
  flow.InitFromJob(job);
  EXPECT_EQ(flow.GetFirstPage(), kSlotMode);
  ModePage mode;
  mode.Activate(job);
  automation::ExpectMessageBox("Question", question, IDNO);
  EXPECT_FALSE(mode.Next(job, 0, missing));
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CmdLine, EmptyLineOrSwitchWithoutValueSetsNothing) {
  CConversion job;
  job.ParseCommandLine("");
  job.ParseCommandLine("/t");
  EXPECT_EQ(job.GetAppType(), 5);
  EXPECT_EQ(job.GetRootFolder(), "");
}

}  // namespace
