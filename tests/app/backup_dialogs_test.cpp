#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "platform/window/CtlDefs.h"
#include "app/BackupDlg.h"
#include "app/BackupManifest.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "app/PreferenceCommands.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Question.h"
#include "platform/dialogs/MessageBox.h"
#include "res/resource.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"

namespace fs = std::filesystem;

namespace {

class BackupDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", year.home().c_str());
    FreeYearList();
    FiscalYearNode* node = FindYearNode("2008", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", year.folder().c_str());
    SortYearList();
  }
  void TearDown() override {
    FreeYearList();
    automation::ResetWindows();
  }
  std::string Folder(const std::string& name, const char* file = nullptr) {
    const std::string path = year.home() + "/" + name;
    fs::create_directories(path);
    if (file) WriteBytes(path + "/" + file, "");
    return path;
  }
  // A whole set of 2008 in the folder `name`: its accounts file (empty) and
  // its unit file dating it as 2008, with their manifest.
  std::string SetOf2008(const std::string& name) {
    const std::string path = Folder(name, "acct408.dat");
    WriteBytes(path + "/unit408.dat", "Fiscal Date = 002008\r\n");
    EXPECT_TRUE(WriteBackupManifest(path, "2008", {"acct408.dat", "unit408.dat"}));
    return path;
  }

  fixture::FiscalYear year;
};

TEST_F(BackupDialogsTest, BackupRefusesTheDataFolderAnotherYearsBackupAndYearFolderNames) {
  const struct {
    std::string folder;
    const char* message;  // null: accepted
  } cases[] = {
      {year.folder(), "Backup Path:  May not be the same as the original data path"},
      {Folder("older", "acct407.dat"), "Backup folder contains a different fiscal year"},
      {Folder("FY2009"), "Backup Path:  This folder name is reserved"},
      {Folder("same", "ACCT408.DAT"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    CBackupDlg dlg;
    automation::OnDialog(
        "Backup",
        [&](HWND h) {
          SetField(h, IDC_BACKUP_FOLDER, c.folder + "/");
          if (c.message) automation::ExpectMessageBox("Warning", c.message, IDOK);
          Press(h, IDOK);
          EXPECT_EQ(FieldText(h, IDC_BACKUP_FOLDER), c.folder);  // shown in its normal form
        },
        IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), c.message ? IDCANCEL : IDOK);
    if (!c.message) {
      EXPECT_EQ(std::string(dlg.m_szFolder), c.folder);
    }
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

TEST_F(BackupDialogsTest, RestoreChecksTheYearAndThatTheFolderHoldsItsBackup) {
  const std::string empty = Folder("empty");
  const std::string backup = SetOf2008("backup");
  const struct {
    const char* year;
    std::string folder;
    int answer;           // to the unknown-year question; 0: none asked
    const char* message;  // null: accepted
    int replace;          // to the question before a known year is replaced; 0: none asked
  } cases[] = {
      {"2008", empty, 0, "There are no backup files for fiscal year 2008 \nin folder ", 0},
      {"2008", year.folder(), 0, "Restore Path:  May not be the same as the original data path", 0},
      {"2007", backup, ANSWER_NO, nullptr, 0},
      {"8", backup, 0, nullptr, ANSWER_YES},
      {"2008", backup, 0, nullptr, ANSWER_NO},  // No keeps the dialog open
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    CRestoreDlg dlg;
    const bool accepted = !c.message && !c.answer && c.replace != ANSWER_NO;
    automation::OnDialog(
        "Restore",
        [&](HWND h) {
          SetField(h, IDC_RESTORE_YEAR, c.year);
          SetField(h, IDC_RESTORE_FOLDER, c.folder);
          if (c.answer) automation::ExpectMessageBox("", "Unknown fiscal year", c.answer);
          if (c.message) automation::ExpectMessageBox("Warning", c.message, IDOK);
          if (c.replace) automation::ExpectMessageBox("", "Fiscal year 2008 exists.", c.replace);
          Press(h, IDOK);
        },
        IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), accepted ? IDOK : IDCANCEL);
    if (accepted) {
      EXPECT_STREQ(dlg.m_szYear, "2008");  // a two-digit year is expanded
    }
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

// A field showing "?" for a name the program cannot show, changed on both
// sides of it: its text does not say the "?" was left, so the check says
// what "?" stands for, and the field keeps what it was filled with: put
// back beside the "?", it reaches the folder by its bytes.
TEST_F(BackupDialogsTest, ARefusedFieldStillStandsForTheNameItShowedWithAQuestionMark) {
  const std::string stick = Folder("Stick \xDC");                 // the disk's bytes
  const std::string carried = year.home() + "/Stick \x81" "DC";  // as the program holds it
  CBackupDlg dlg;
  std::snprintf(dlg.m_szFolder, sizeof dlg.m_szFolder, "%s", (carried + "/backup").c_str());
  automation::OnDialog(
      "Backup",
      [&](HWND h) {
        const std::string shown = FieldText(h, IDC_BACKUP_FOLDER);
        EXPECT_EQ(shown, year.home() + "/Stick ?/backup");
        SetField(h, IDC_BACKUP_FOLDER, "/" + shown + "2");
        automation::ExpectMessageBox("Warning", "Backup Path:  \"?\" stands for a character the program cannot show of "
                                     "the name \"Stick ?\" in " + year.home(), IDOK);
        Press(h, IDOK);
        EXPECT_EQ(FieldText(h, IDC_BACKUP_FOLDER), "/" + shown + "2");
        SetField(h, IDC_BACKUP_FOLDER, shown + "2");
        automation::ExpectMessageBox("Question", "Folder does not exist:  \"" + year.home() + "/Stick ?/backup2\"",
                                     ANSWER_YES);
        Press(h, IDOK);
      },
      IDCANCEL);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(std::string(dlg.m_szFolder), carried + "/backup2");
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_FALSE(fs::exists(year.home() + "/Stick ?"));
}

// The year list offers the listed years, each once, and nothing else:
// no empty entry that would leave the dialog without a year.
TEST_F(BackupDialogsTest, RestoreOffersTheListedYearsOnly) {
  FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
  std::snprintf(node->folder, sizeof node->folder, "%s", Folder("fy2009").c_str());
  SortYearList();
  std::vector<std::string> offered;
  CRestoreDlg dlg;
  automation::OnDialog(
      "Restore",
      [&](HWND h) {
        const int count = static_cast<int>(SendDlgItemMessage(h, IDC_RESTORE_YEAR, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char text[16] = "";
          SendDlgItemMessage(h, IDC_RESTORE_YEAR, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
          offered.push_back(text);
        }
      },
      IDCANCEL);
  dlg.DoModal();
  EXPECT_EQ(offered, (std::vector<std::string>{"2008", "2009"}));
}

// A year's folder the restore could not change is told before the
// question that offers to replace the year, and the dialog stays open.
TEST_F(BackupDialogsTest, RestoreIntoAFolderThatCannotBeReadRefusesBeforeAsking) {
  const std::string backup = SetOf2008("backup");
  failing_calls::RefuseFolder(year.folder());
  CRestoreDlg dlg;
  automation::OnDialog(
      "Restore",
      [&](HWND h) {
        SetField(h, IDC_RESTORE_YEAR, "2008");
        SetField(h, IDC_RESTORE_FOLDER, backup);
        automation::ExpectMessageBox("Warning", "The restore of fiscal year 2008 was not done; the year is unchanged",
                                     IDOK);
        Press(h, IDOK);
      },
      IDCANCEL);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  failing_calls::RefuseFolder("");
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// A folder that is no whole backup set of the year is refused in the box,
// which stays open with the folder field focused, for the treasurer to
// choose another: a year's own folder (a copy of one; the year's books,
// without the manifest a backup ends with) is said to be one, not a
// backup; a set one of whose files changed says so.
TEST_F(BackupDialogsTest, RestoreRefusesAFolderThatIsNoBackupKeepingTheBoxOpenOnIt) {
  const std::string own = year.home() + "/fy2008 copy";
  fs::copy(year.folder(), own, fs::copy_options::recursive);
  const std::string changed = Folder("changed", "acct408.dat");
  ASSERT_TRUE(WriteBackupManifest(changed, "2008", {"acct408.dat"}));
  WriteBytes(changed + "/acct408.dat", "changed since");
  // A copy of the loaded year's own folder is asked about, in the place
  // of the one listed (No keeps the box open on it); a damaged set refused.
  const struct {
    std::string folder;
    const char* caption;
    std::string message;
    int answer;
  } cases[] = {
      {own, "Question", own + " holds the books of fiscal year 2008 (Jan 2008 to Dec 2008) as a year's own folder does, "
                        "not a backup set", ANSWER_NO},
      {changed, "Warning", "Restore Path:  The backup in folder " + changed + " is damaged", IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    CRestoreDlg dlg;
    automation::OnDialog(
        "Restore",
        [&](HWND h) {
          SetField(h, IDC_RESTORE_YEAR, "2008");
          SetField(h, IDC_RESTORE_FOLDER, c.folder);
          automation::ExpectMessageBox(c.caption, c.message, c.answer);
          Press(h, IDOK);
          EXPECT_TRUE(::IsWindow(h)) << "the box stays open";
          EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, IDC_RESTORE_FOLDER));
        },
        IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

TEST(PreferenceCommands, BackupRestoreAndPreferencesAreServed) {
  ClearCommands();
  InstallPreferenceCommands();
  for (UINT id : {ID_FILE_BACKUP, ID_FILE_RESTORE, ID_OPTIONS_PREFERENCES}) EXPECT_NE(FindCommand(id), nullptr) << id;
  ClearCommands();
}

}  // namespace

// A backup folder of another user's, whose permissions let only that user
// read it (as run by the treasurer, not its owner): the refusal names whose
// it is, never asks to give the folder back permissions it has, and offers
// nothing that would replace the books.
TEST_F(BackupDialogsTest, RestoreFromAnotherUsersFolderNamesWhoseItIs) {
  const std::string theirs = Folder("theirs", "acct408.dat");
  if (::chown(theirs.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs to give a folder to another user";
  fs::permissions(theirs, fs::perms::owner_all);
  // Read by the treasurer, the folder's permissions refuse it.
  failing_calls::RefuseFolder(theirs);
  std::string told;
  CRestoreDlg dlg;
  automation::OnDialog(
      "Restore",
      [&](HWND h) {
        SetField(h, IDC_RESTORE_YEAR, "2008");
        SetField(h, IDC_RESTORE_FOLDER, theirs);
        automation::SetResponder([&](const automation::ModalInfo& info) {
          told += info.text + "\n";
          return IDOK;
        });
        Press(h, IDOK);
        automation::ClearResponder();
      },
      IDCANCEL);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  failing_calls::RefuseFolder("");
  EXPECT_NE(told.find("The folder " + theirs + " belongs to another user ("), std::string::npos) << told;
  EXPECT_NE(told.find("it is not yours to read"), std::string::npos) << told;
  EXPECT_EQ(told.find("back its permissions"), std::string::npos) << told;
  EXPECT_EQ(told.find("estore the year"), std::string::npos) << told;
}
