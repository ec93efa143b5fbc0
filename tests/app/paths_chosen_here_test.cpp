// A path a dialog offers again (the backup and restore folder, the import,
// transfer and export ones) is offered only on the computer that chose it.
// The settings file travels with the program folder: one handed over, or
// copied onto a laptop, names the old computer's paths, which the dialogs
// leave out rather than fill in as though the treasurer had typed them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/Backup.h"
#include "app/Preferences.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/PrefValues.h"
#include "common/Settings.h"
#include "common/ThisComputer.h"
#include "exchange/ExportDlg.h"
#include "exchange/ImportDlg.h"
#include "exchange/TransferDlg.h"
#include "platform/testing/Automation.h"

namespace {

constexpr char kOldPath[] = "/media/olduser/KINGSTON/scouts";

class PathsChosenHereTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (dir / "udata4.dat").c_str());
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", dir.path().c_str());
  }
  void TearDown() override { automation::ResetWindows(); }
  // `path` kept under `section`/`key`/`item`: chosen on this computer, or
  // kept by another (the record of its computer naming that one).
  static void Keep(const char* section, char key, const char* item, const char* path, bool here) {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, section);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PutSettingPathChosenHere(s, key, item, path), 1);
    if (!here) {
      const std::string computerItem = std::string(item ? item : "") + "(computer)";
      EXPECT_EQ(PutSettingString(s, key, computerItem.c_str(), "0123456789abcdef0123456789abcdef"), 1);
    }
    CloseSettingsSection(s);
  }
  TempFolder dir;
};

TEST_F(PathsChosenHereTest, ADialogOffersAPathOnlyOnTheComputerThatChoseIt) {
  ASSERT_NE(ThisComputer(), "0123456789abcdef0123456789abcdef");
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const struct {
    const char* what;
    const char* section;
    char key;
    const char* item;
    std::function<std::string()> offered;  // what the dialog's field is filled with
    std::string otherwise;                 // ... when the path is not offered
  } dialogs[] = {
      {"File > Backup", "BACKUP", 'A', nullptr,
       [] {
         char folder[MAX_PATH] = "";
         XferBackup(0, folder);
         return std::string(folder);
       },
       ""},
      {"File > Restore", "BACKUP", 'A', nullptr,
       [] {
         char year[5] = "", folder[MAX_PATH] = "";
         int system = 0;
         XferRestore(0, year, folder, &system);
         return std::string(folder);
       },
       ""},
      {"File > Import", "IMPORT", 'A', nullptr,
       [] {
         ImportFolder[0] = '\0';
         CImportDlg dlg;
         XferImport(0, dlg);
         return std::string(dlg.m_szFolder);
       },
       home},
      {"File > Transfer", "TRANSFER", 'A', "1",
       [] {
         SettingsSection* s = OpenSettingsSection(SettingsFileName, "TRANSFER");
         char folder[MAX_PATH] = "";
         TransferFolder(s, 1, folder, sizeof folder);
         CloseSettingsSection(s);
         return std::string(folder);
       },
       home},
      {"File > Export", "EXPORT", 'D', "Accounts",
       [] {
         ExportChoices choices;
         XferExport(0, choices);
         return std::string(choices.file);
       },
       ""},
      {"the preferences' import folder", "CONFIG", 'F', nullptr,
       [] {
         XferConfig(0);
         return std::string(ImportFolder);
       },
       "A:\\"},
  };
  for (const auto& d : dialogs)
    for (bool here : {true, false}) {
      SCOPED_TRACE(std::string(d.what) + (here ? ", chosen here" : ", from another computer"));
      std::remove(SettingsFileName);
      Keep(d.section, d.key, d.item, kOldPath, here);
      EXPECT_EQ(d.offered(), here ? std::string(kOldPath) : d.otherwise);
    }
}

}  // namespace
