// File/Export...: the dialog's offers and checks, its settings, and the
// export it runs.
#include "ExchangeTest.h"
#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "exchange/ExportDlg.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {

// Drives the export dialog through scripted callbacks and checks what it offers, refuses, stores
// and finally writes. Each callback is registered before RunExportCommand opens the dialog, and
// each expected box is queued before the click that raises it. Once the command returns, the tests
// read the stored choices back from the EXPORT settings section and the lines from the exported
// file. The last test opens no dialog and calls the helpers that turn choices into account
// numbers, a set letter and a delimiter.
class ExportDialogTest : public ExchangeDialogTest {
 protected:
  static std::string Key(char key, const char* item = nullptr) { return SettingText("EXPORT", key, item); }
  // Entries come back in the box's own order, so callers can check sorting too. CB_GETLBTEXT is
  // given no buffer size, so an entry must fit in 63 characters plus its terminator.
  static std::vector<std::string> ComboEntries(HWND dlg, int id) {
    std::vector<std::string> out;
    HWND box = GetDlgItem(dlg, id);
    const int n = static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = "";
      SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.emplace_back(text);
    }
    return out;
  }
  // The -1 starts the search at the top of the list, and only a whole-text match counts. A failed
  // ASSERT leaves just this helper; the calling callback carries on.
  static void Choose(HWND dlg, int id, const char* text) {
    HWND box = GetDlgItem(dlg, id);
    const LRESULT at = SendMessage(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_TRUE(automation::ChooseItem(box, static_cast<int>(at))) << text;
  }
};

TEST_F(ExportDialogTest, OffersSetsAndAssetLiabilityAccounts) {
  automation::OnDialog(
      "Export Parameters",
      [](HWND h) {
        EXPECT_EQ(ComboEntries(h, IDC_EXP_DATA),
                  (std::vector<std::string>{"Accounts", "Adults", "Equipment", "Friends", "Register", "Scouts"}));
        const auto accounts = ComboEntries(h, IDC_EXP_ACCOUNT);
        EXPECT_NE(std::find(accounts.begin(), accounts.end(), "<all>"), accounts.end());
        for (const auto& a : accounts) EXPECT_EQ(a.find("Fundraising"), std::string::npos);
        EXPECT_NE(std::find(accounts.begin(), accounts.end(), "101 / Checking"), accounts.end());
        EXPECT_NE(std::find(accounts.begin(), accounts.end(), "401 / Loan"), accounts.end());
        // The account is chosen only for the register.
        EXPECT_EQ(FieldText(h, IDC_EXP_DELIMITER), ",");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_EXP_ACCOUNT)));
        Choose(h, IDC_EXP_DATA, "Register");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_EXP_ACCOUNT)));
        // The stored comma counts as a change: Cancel asks.
        automation::ExpectMessageBox("", "Do you wish to cancel the export process", ANSWER_NO);
        // The answer No must leave the dialog open, or the second Cancel below would have nothing
        // to click.
        ClickOn(h, IDCANCEL);
        automation::ExpectMessageBox("", "Do you wish to cancel the export process", ANSWER_YES);
        ClickOn(h, IDCANCEL);
      },
      IDABORT);
  RunExportCommand();
  EXPECT_EQ(Key('A'), "") << "Cancel stores nothing";
}

TEST_F(ExportDialogTest, ChecksItsFields) {
  const std::string file = home_ + "/new/scouts.txt";
  automation::OnDialog(
      "Export Parameters",
      [&](HWND h) {
        Choose(h, IDC_EXP_DATA, "Scouts");
        // A lone space counts as no delimiter. The file is still unset here, yet only the
        // delimiter's box is expected: fields are checked one at a time.
        SetField(h, IDC_EXP_DELIMITER, " ");
        automation::ExpectMessageBox("Warning", "Field Delimiter:  A value must be supplied", IDOK);
        ClickOn(h, IDOK);
        SetField(h, IDC_EXP_DELIMITER, "t");
        automation::ExpectMessageBox("Warning", "Export File:  A value must be supplied", IDOK);
        ClickOn(h, IDOK);
        SetField(h, IDC_EXP_FILE, home_ + "/bad|name.txt");
        automation::ExpectMessageBox("Warning", "Export File:  Invalid characters found", IDOK);
        ClickOn(h, IDOK);
        // A missing folder: declining leaves the dialog open without a word.
        SetField(h, IDC_EXP_FILE, file);
        automation::ExpectMessageBox("", "Folder does not exist", ANSWER_NO);
        ClickOn(h, IDOK);
        SetField(h, IDC_EXP_QUALIFIER, "");
        // Yes lets the same click go on to the export, so both boxes are queued before it.
        automation::ExpectMessageBox("", "Folder does not exist", ANSWER_YES);
        automation::ExpectMessageBox("", "Export complete.", ANSWER_NO);
        ClickOn(h, IDOK);
      },
      IDABORT);
  RunExportCommand();
  EXPECT_EQ(Key('A'), "Scouts");
  // The typed "t" is stored in upper case.
  EXPECT_EQ(Key('B'), "T");
  EXPECT_EQ(Key('F'), "");
  // The file name is kept under the data set's name as item, unlike the other choices read here.
  EXPECT_EQ(Key('D', "Scouts"), file);
  EXPECT_EQ(Key('E'), "Y");
  const auto lines = Lines(file);
  // The names row, then Anna and Ben.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 12), "Smith\tAnna\tE") << "tab delimiter, bare text";
}

TEST_F(ExportDialogTest, RegisterOfOneAccountOrAll) {
  ExportChoices c;
  XferExport(0, c);
  std::snprintf(c.dataSet, sizeof c.dataSet, "Register");
  EXPECT_EQ(ExportAccounts(c).size(), static_cast<std::size_t>(c.accounts.Count()));
  EXPECT_EQ(ExportAccounts(c).front(), 1);
  // The number before the slash selects the account: "101 / Checking" gives 101.
  std::snprintf(c.account, sizeof c.account, "101 / Checking");
  EXPECT_EQ(ExportAccounts(c), std::vector<int>{101});
  c.account[0] = '\0';  // a stored entry no longer offered
  EXPECT_TRUE(ExportAccounts(c).empty());
  std::snprintf(c.dataSet, sizeof c.dataSet, "Accounts");
  EXPECT_TRUE(ExportAccounts(c).empty());
  // Adults cannot use their first letter, since 'A' is the writer's letter for accounts.
  EXPECT_EQ(ExportSetLetter("Adults"), 'D');
  EXPECT_EQ(ExportSetLetter("Equipment"), 'E');
  // A lone "t" means the tab character; the semicolon stands for itself.
  EXPECT_EQ(ExportDelimiter("t"), '\t');
  EXPECT_EQ(ExportDelimiter(";"), ';');
}

}  // namespace
