// An installation in a temporary folder of its own, for the tests that take
// an operation through every way it can be cut short (a failed file call, a
// power cut): the fixture year current in its program folder, with a
// worksheet file, a labels file and unit settings beside it, laid down again
// as it was before each try; and the check that every listed year opens
// with nothing for its integrity check to say.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/TempFolder.h"
#include "common/UnitSettings.h"
#include "platform/testing/Automation.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/RecIO.h"
#include "store/TransStore.h"

class InstallationTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/kestrova-failing-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    fy = std::make_unique<fixture::FiscalYear>(true, root.c_str());
    MakeYearCurrent(*fy);
    home = fy->home();
    std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", home.c_str());
    std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
    WriteBytes(WorksheetFileName, "worksheets");
    UnitSettings unit;
    unit.unitNumber = "123";
    ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(home), unit), 1);
    // The program's temp folder, as the start takes it (the import's log).
    ASSERT_EQ(TakeTempFolder(home), "");
    texts = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
    // The fixture year holds what the integrity check mends (an unfinished
    // schedule, contributions to reset): mended once, it has nothing to say.
    ASSERT_EQ(CheckDataIntegrity(0), 1);
    texts->clear();
    ASSERT_EQ(CheckDataIntegrity(0), 1);
    ASSERT_EQ(*texts, std::vector<std::string>{});
    failing_calls::Watch(root);
  }

  void TearDown() override {
    failing_calls::Disarm();
    failing_calls::Watch("");
    CloseDataFiles();
    FreeYearList();
    fy.reset();
    std::filesystem::remove_all(root);
  }

  // A backup in the folder "backup" of the program folder, after which the
  // books, the worksheets and the unit settings move on. Answers its folder.
  std::string BackUpAndMoveOn() {
    const std::string backup = home + "/backup";
    BackupData(backup.c_str());
    EXPECT_EQ(*texts, std::vector<std::string>{});
    EXPECT_EQ(fy->Reopen(), 1);
    EXPECT_EQ(AddPurchase(), 1);
    CloseDataFiles();
    WriteBytes(WorksheetFileName, "worksheets of today");
    return backup;
  }

  // The program as it was before the operation, with the current year open.
  void Lay(const file_tree::Tree& installation) {
    CloseDataFiles();
    CloseScheduleFiles();
    CloseReserveFile();
    file_tree::LayTree(home, installation);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy->folder().c_str(), "08", 0), 1);
  }

  // Every listed year opens (which may finish or undo what a journal
  // holds, and say so: `said`) and its integrity check has nothing to say.
  void CheckEveryYear(std::vector<std::string>* problems, bool* said) {
    for (FiscalYearNode* node = YearList; node != nullptr; node = node->next) {
      texts->clear();
      if (OpenDatabase(node->folder, node->year + 2, 0) != 1) {
        problems->push_back(std::string("the year ") + node->year + " does not open");
        continue;
      }
      *said = *said || !texts->empty();
      texts->clear();
      if (CheckDataIntegrity(0) != 1) problems->push_back(std::string("the check of ") + node->year + " failed");
      for (const std::string& t : *texts) problems->push_back(std::string("the check of ") + node->year + ": " + t);
      CloseDataFiles();
    }
  }

  static void AddDiffering(std::vector<std::string>* problems, const char* what, const file_tree::Tree& a,
                           const file_tree::Tree& b) {
    for (const std::string& name : file_tree::Differing(a, b)) problems->push_back(std::string(what) + ": " + name);
  }

  // What lies in the temporary folder beside the program folder.
  file_tree::Tree Outside() const {
    file_tree::Tree tree = file_tree::TreeOf(root);
    const std::string mine = std::filesystem::relative(home, root).string();
    for (auto it = tree.begin(); it != tree.end();)
      it = it->first == mine || it->first.rfind(mine + "/", 0) == 0 ? tree.erase(it) : std::next(it);
    return tree;
  }

  std::string root;
  std::unique_ptr<fixture::FiscalYear> fy;
  std::string home;
  std::vector<std::string>* texts = nullptr;
};
