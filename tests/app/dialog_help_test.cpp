// F1 in every dialog of the program asks for help as the dialog's other way
// to it does: its Help button where it shows one (a sheet's, or its page's),
// else the help topic of its template; never nothing. Each dialog is opened
// as the program opens it (its menu command, the button of the dialog it
// lies behind, the entry the program calls), F1 is pressed in it and its
// Help button clicked, and the topic asked for is read from what the
// desktop's opener is handed: the manual's address at the topic's named
// destination, which the manual the build made holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BuiltManual.h"
#include "YearTestUtil.h"
#include "app/AboutDlg.h"
#include "app/FaqDlg.h"
#include "app/FiscalYearDlg.h"
#include "app/MainFrame.h"
#include "app/ReportMenu.h"
#include "app/Password.h"
#include "app/ShellDialogs.h"
#include "app/Startup.h"
#include "app/TipDlg.h"
#include "app/TornelApp.h"
#include "common/AmountEdit.h"
#include "common/CalendarDlg.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "common/DialogHelp.h"
#include "common/FolderDialog.h"
#include "common/OptWarnDlg.h"
#include "common/Question.h"
#include "common/QuestionDlg.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXGridCore.h"
#include "common/TempFolder.h"
#include "common/TextViewDlg.h"
#include "common/UnitVocab.h"
#include "platform/base/HelpDefs.h"
#include "platform/base/Resources.h"
#include "platform/commctrl/ListView.h"
#include "platform/commctrl/ToolTipDefs.h"
#include "platform/dialogs/DlgResourceText.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/propsheet/PropSheet.h"
#include "platform/shell/Help.h"
#include "platform/testing/Automation.h"
#include "records/RecordsTestUtil.h"
#include "support/MenuCommands.h"
#include "support/WholeLines.h"
#include "registers/ItemSoldDlg.h"
#include "registers/SplitDlg.h"
#include "registers/SuppGridDlg.h"
#include "registers/SuppSplitDlg.h"
#include "registers/TransDlg.h"
#include "registers/TransGDlg.h"
#include "reports/FirstLabelDlg.h"
#include "reports/MailLabel.h"
#include "reports/PrevDlg.h"
#include "reports/RptAddress.h"
#include "reports/RptDriver.h"
#include "reports/RptSelection.h"
#include "reports/Worksheet.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/OpenYear.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "tools/usermanual/ManualSource.h"

namespace {

namespace fs = std::filesystem;

// What the test does in a dialog once it shows.
using InDialog = std::function<void(HWND)>;
// Opens a dialog as the program does, handing it to `in` once it shows.
using Opener = std::function<void(const InDialog& in)>;

// A dialog, named in the words of a failure, and how it is opened.
struct NamedOpener {
  const char* name;
  Opener open;
};

// A dialog the menu command `id` opens, captioned `caption`.
Opener ByCommand(UINT id, const char* caption) {
  return [=](const InDialog& in) {
    automation::OnDialog(caption, in, IDCANCEL);
    const CommandHandler command = FindCommand(id);
    ASSERT_NE(command, nullptr) << id;
    command();
  };
}

// A dialog that the entry `open` of the program shows, captioned `caption`.
Opener ByEntry(const char* caption, const std::function<void()>& open) {
  return [=](const InDialog& in) {
    automation::OnDialog(caption, in, IDCANCEL);
    open();
  };
}

// A dialog that `act` (a button pressed, say) opens in the dialog `parent`
// opens, captioned `caption`.
Opener Behind(const Opener& parent, const char* caption, const std::function<void(HWND)>& act) {
  return [=](const InDialog& in) {
    parent([=](HWND p) {
      automation::OnDialog(caption, in, IDCANCEL);
      act(p);
    });
  };
}

// The button `id` pressed, as its access key or a click presses it.
std::function<void(HWND)> Pressing(int id) {
  return [id](HWND p) { Press(p, id); };
}

// The row of the list view `id` of `dialog` whose text begins with `start`
// chosen, then the button `button` pressed.
std::function<void(HWND)> OnRow(int id, const std::string& start, int button) {
  return [=](HWND p) {
    HWND list = GetDlgItem(p, id);
    const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
      if (ListCell(list, row, 0).rfind(start, 0) == 0) {
        ClickListViewRow(list, row);
        Press(p, button);
        return;
      }
    ADD_FAILURE() << "no row " << start;
  };
}

// The shown, enabled control `id` anywhere in `root`; null when none is.
HWND Shown(HWND root, int id) {
  for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    if (GetDlgCtrlID(c) == id && IsWindowEnabled(c)) return c;
    if (HWND inner = Shown(c, id)) return inner;
  }
  return nullptr;
}

// The help context of the template a dialog window was made from (named,
// or "#" and its number); 0 when it was made from none.
unsigned TemplateContext(HWND dialog) {
  const char* name = static_cast<const char*>(GetProp(dialog, "DialogTemplate"));
  int id = 0;
  if (name == nullptr) return 0;
  if (name[0] == '#') id = std::atoi(name + 1);
  else if (!LookupResourceSymbol(name, &id)) return 0;
  return id > 0 ? HID_BASE_RESOURCE + static_cast<unsigned>(id) : 0;
}

class DialogHelpTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    // The manual describes a troop: its screens and menus in a troop's
    // words, whatever unit another test left.
    SetUnitType(0);
    MakeYearCurrent(fy_);
    WireProgram();
    GXInitLibrary(new CGXControlFactory);
    // Reports show in their preview window, as the program shows them.
    SetRptPreviewer(ShowRptPreview);
    // The manual the build made: the opener is handed its address at the
    // topic's named destination. The opener lies outside the program
    // folder, where nobody else may put a program.
    manual_ = tools_ + "/UserManual.pdf";
    fs::copy_file(BuiltManual(), manual_);
    // Read back while the PATH still leads to the PDF tools.
    sections_ = ManualDestinations(manual_);
    fs::create_directories(tools_ + "/bin");
    ::chmod(tools_.c_str(), 0700);
    ::chmod((tools_ + "/bin").c_str(), 0700);
    const std::string opener = tools_ + "/bin/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << tools_ << "/opened'\n";
    ::chmod(opener.c_str(), 0700);
    const char* path = std::getenv("PATH");
    path_ = path ? path : "";
    ::setenv("PATH", (tools_ + "/bin").c_str(), 1);
    app_.m_pszHelpFilePath = manual_.c_str();
    // The worksheets the worksheet report offers, the labels file and the
    // reports' temporary files in the program folder; the program's names
    // of them are given back after, for the tests run after this one.
    kept_ = {WorksheetFileName, MailLabelFileName, MailLabelStore.GetFileName(), TempFolder};
    std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", fy_.home().c_str());
    WriteBytes(WorksheetFileName, "worksheets");
    std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", fy_.home().c_str());
    MailLabelStore.SetFileName(MailLabelFileName);
    std::snprintf(TempFolder, sizeof TempFolder, "%s", fy_.home().c_str());
  }
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s", kept_.worksheets.c_str());
    std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s", kept_.labels.c_str());
    MailLabelStore.SetFileName(kept_.labelStore.c_str());
    std::snprintf(TempFolder, sizeof TempFolder, "%s", kept_.temp.c_str());
    automation::ClearResponder();
    // The program's wiring undone where it reaches past the dialogs: a year
    // opened by a later test reads no report dates from this test's unit.
    ClearCommands();
    TheShellDialogs() = ShellDialogs{};
    SetFiscalYearOpenedHook(nullptr);
    SetAmountCalculatorOpener(nullptr);
    SetRptPreviewer(nullptr);
    automation::ResetWindows();
    std::error_code ec;
    fs::remove_all(tools_, ec);
  }

  // The topic the opener was handed by what `act` does: the named
  // destination after the manual's "#nameddest=", the whole address when
  // it names none; empty when nothing was asked for in a while. Only a
  // line the opener ended counts: it may still be writing the address.
  // Once one act of a test asked for nothing, the test fails: the acts
  // after it are given a moment each, so that a run that fails for every
  // act ends soon rather than waiting out each in full.
  std::string TopicAsked(const std::function<void()>& act) {
    const std::string opened = tools_ + "/opened";
    const std::size_t before = WholeLinesOf(opened).size();
    act();
    const std::vector<std::string> lines = WholeLinesWritten(opened, before + 1, missed_ ? 300 : 5000);
    missed_ = missed_ || lines.size() <= before;
    if (lines.size() <= before) return "";
    const std::string& address = lines.back();
    const std::size_t at = address.find("#nameddest=");
    return at == std::string::npos ? address : address.substr(at + 11);
  }

  // F1 in `dialog`, and what its other way to help asks.
  struct Asked {
    bool shown = false;
    std::string f1, other;
  };
  Asked Ask(HWND dialog) {
    Asked asked;
    asked.shown = true;
    automation::PumpUntilIdle();
    asked.f1 = TopicAsked([] {
      automation::PressKey(VK_F1);
      automation::PumpUntilIdle();
    });
    HWND button = Shown(dialog, IDC_SHELL_HELP);
    if (button == nullptr) button = Shown(dialog, IDHELP);
    if (button != nullptr) {
      asked.other = TopicAsked([button] {
        SendMessage(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
        automation::PumpUntilIdle();
      });
      return asked;
    }
    // A sheet without a Help button of its own has its page's topic.
    HWND holder = dialog;
    if (auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog)); sheet && sheet->GetActivePage())
      holder = sheet->GetActivePage()->m_hWnd;
    asked.other = shell::TopicName(TemplateContext(holder));
    return asked;
  }

  // Every dialog of the program, opened as the program opens it.
  std::vector<NamedOpener> EveryDialog() {
    const AccountRecord checking = fixture::FiscalYear::Account(101);
    const Opener accounts = ByCommand(ID_EDIT_ACCOUNTS, "Account Management");
    const Opener accountInfo = Behind(accounts, "Account Information", Pressing(IDC_REC_ADD));
    const Opener grid = ByEntry("Account Register", [checking] { RunRegisterGrid(checking); });
    const Opener form = ByEntry("/ Checking", [checking] { RunTransactionForm(checking); });
    const Opener schedules = ByCommand(ID_EDIT_SCHEDULES, "Schedule Management");
    const Opener scouts = ByCommand(ID_EDIT_SCOUTS, "Scout");
    const Opener adults = ByCommand(ID_EDIT_ADULTS, "Adult Management");
    const Opener patrols = ByCommand(ID_EDIT_SUBUNITS, "Patrol Management");
    const Opener equipment = ByCommand(ID_EDIT_EQUIPMENT, "Equipment Management");
    const Opener friends = ByCommand(ID_EDIT_FRIENDS, "Friend Management");
    const Opener centers = ByCommand(ID_EDIT_PROFIT_CENTERS, "Profit Center Management");
    const Opener preferences = ByCommand(ID_OPTIONS_PREFERENCES, "Preferences");
    // The program folder's readme, a report without a dialog of its own.
    WriteBytes(fy_.home() + "/readme.txt", "Read me.\n");
    const Opener preview = ByEntry("Preview", [] { FindCommand(ID_HELP_README)(); });
    return {
        {"Account Management", accounts},
        {"Account Information", accountInfo},
        {"Account Types", Behind(accountInfo, "Account Types", Pressing(IDC_ACCT_BROWSE))},
        {"Account Balancing", Behind(accounts, "/ Checking", OnRow(IDC_REC_LIST, "101", IDC_ACCT_BALANCE))},
        {"Account Budget", Behind(accounts, "Account Budget", OnRow(IDC_REC_LIST, "620", IDC_ACCT_BUDGET))},
        {"Reserve Clearance", Behind(accounts, "Reserve Clearance", OnRow(IDC_REC_LIST, "710", IDC_ACCT_AUTOCLEAR))},
        {"Initial Passbook Reserves",
         Behind(Behind(accounts, "Account Information", OnRow(IDC_REC_LIST, "710", IDC_REC_EDIT)),
                "Initial Passbook Reserves", Pressing(IDC_ACCT_SPLIT))},
        {"the register grid", grid},
        {"the register grid's support accounts", Behind(grid, "Support Account Splits",
                                                        [](HWND p) {
                                                          Press(p, IDC_TRG_INSERT);
                                                          Press(p, IDC_TRG_SPLIT);
                                                        })},
        {"the transaction form", form},
        {"the transaction form's support split", Behind(form, "Support Account Split", Pressing(IDC_TRN_SPLIT))},
        {"a passbook split", ByEntry("PassBook Split",
                                     [] {
                                       LONG amount = 1000;
                                       SplitRecord split;
                                       auto detail = std::make_unique<TransactionDetail>();
                                       ResetSplitBuffers(&split, detail->shares[0]);
                                       CSplitDlg dlg;
                                       dlg.m_nFactor = 1;
                                       dlg.m_nTransAccount = 101;
                                       dlg.m_nSupportAccount = 520;
                                       dlg.m_pAmount = &amount;
                                       dlg.m_pSplit = &split;
                                       dlg.m_pShares = detail->shares[0];
                                       dlg.DoModal();
                                     })},
        {"Equipment Sold", ByEntry("Equipment Sold",
                                   [] {
                                     LONG chosen = 0;
                                     AskItemSoldInList("Which item was sold?", {{"Tent", 1}}, 0, &chosen);
                                   })},
        {"Schedule Management", schedules},
        {"a schedule's sheet", Behind(schedules, "Schedule", Pressing(IDC_REC_ADD))},
        {"Scout Management", scouts},
        {"Scout Information", Behind(scouts, "Scout Information", Pressing(IDC_REC_ADD))},
        {"Adult Management", adults},
        {"Adult Information", Behind(adults, "Adult Information", Pressing(IDC_REC_ADD))},
        {"Patrol Management", patrols},
        {"Patrol Information", Behind(patrols, "Patrol Information", Pressing(IDC_REC_ADD))},
        {"Equipment Management", equipment},
        {"Equipment Information", Behind(equipment, "Equipment Information", Pressing(IDC_REC_ADD))},
        {"Friend Management", friends},
        {"Friend-of-Scouting Information", Behind(friends, "Friend-of-Scouting Information", Pressing(IDC_REC_ADD))},
        {"Profit Center Management", centers},
        {"Profit Center Information", Behind(centers, "Profit Center Information", Pressing(IDC_REC_ADD))},
        {"Backup", ByCommand(ID_FILE_BACKUP, "Backup")},
        {"Restore", ByCommand(ID_FILE_RESTORE, "Restore")},
        {"Import", ByCommand(ID_FILE_IMPORT, "Import Parameters")},
        {"Export", ByCommand(ID_FILE_EXPORT, "Export Parameters")},
        {"Transfer", ByCommand(ID_FILE_TRANSFER, "Transfer Parameters")},
        {"Fiscal Year Rollover", ByCommand(ID_FILE_ROLLOVER, "Fiscal Year Rollover")},
        {"Fiscal Year Selection", ByEntry("Fiscal Year Selection",
                                          [] {
                                            CFiscalYearDlg dlg;
                                            dlg.DoModal();
                                          })},
        {"Preferences", preferences},
        {"About", ByEntry("About", [] { TheShellDialogs().about(); })},
        {"Tip of the Day", ByEntry("Tip of the Day", [] { TheShellDialogs().tipOfTheDay(false); })},
        {"Unit Information", ByEntry("Information", [] { TheShellDialogs().unitInformation(); })},
        {"FAQs", ByEntry("Frequently Asked Questions",
                         [] {
                           CFaqDlg dlg;
                           dlg.DoModal();
                         })},
        {"Enter Password", ByEntry("Enter Password",
                                   [] {
                                     CPasswordDlg dlg;
                                     dlg.m_strHash = "a password's hash";
                                     dlg.m_strCaption = "Enter Password";
                                     dlg.DoModal();
                                   })},
        {"New Password", ByEntry("New Password",
                                 [] {
                                   CNewPasswordDlg dlg;
                                   dlg.DoModal();
                                 })},
        {"Calendar", ByEntry("Calendar",
                             [] {
                               CCalendarDlg dlg(-1, -1, -1, nullptr);
                               dlg.DoModal();
                             })},
        {"a text shown", ByEntry("Shown",
                                 [this] {
                                   const std::string text = tools_ + "/shown.txt";
                                   std::ofstream(text) << "A line shown.\n";
                                   CTextViewDlg dlg;
                                   dlg.m_strFile = text.c_str();
                                   dlg.m_strCaption = "Shown";
                                   dlg.DoModal();
                                 })},
        {"a caution", ByEntry("One Moment",
                              [] {
                                COptWarnDlg dlg(nullptr, 'Z', "Mind the step.", DialogHelpContext(IDD_OPTWARN));
                                dlg.DoModal();
                              })},
        {"a report's return addresses", ByEntry("Addresses", [] { EditLabelAddresses(); })},
        {"a report's preview", preview},
        {"its page setup", Behind(preview, "Page Setup", Pressing(IDC_PRV_SETUP))},
        {"the page setup's font",
         Behind(Behind(preview, "Page Setup", Pressing(IDC_PRV_SETUP)), "Font", Pressing(IDC_PSU_CHOOSE_FONT))},
        {"its file dialog", Behind(preview, "Save", Pressing(IDC_PRV_EXPORT))},
        {"its print dialog", Behind(preview, "Print", Pressing(IDC_PRV_PRINT))},
        {"First Label", ByEntry("First Label",
                                [] {
                                  CMailLabel label;
                                  label.SetName("Avery 5160 - Address");
                                  MailLabelDef sheet = label.Definition();
                                  sheet.across = 3;
                                  sheet.down = 10;
                                  sheet.labelWidth = 2.625f;
                                  sheet.labelHeight = 1.0f;
                                  sheet.leftMargin = sheet.rightMargin = 0.1875f;
                                  sheet.topMargin = sheet.bottomMargin = 0.5f;
                                  sheet.hPitch = 2.75f;
                                  sheet.vPitch = 1.0f;
                                  label.SetDefinition(&sheet);
                                  CFirstLabelDlg dlg;
                                  dlg.SetLabel(&label);
                                  dlg.SetFirstLabel(1);
                                  dlg.DoModal();
                                })},
        {"a folder picker", Behind(ByCommand(ID_FILE_BACKUP, "Backup"), "Select Folder", Pressing(IDC_BACKUP_BROWSE))},
        {"a question", ByEntry("Question",
                               [] {
                                 CQuestionDlg dlg(MakeQuestionLayout("Is it a question", ANSWER_YES, 0));
                                 dlg.DoModal();
                               })},
    };
  }

  fixture::FiscalYear fy_;
  CWinApp app_{"Kestrova"};
  std::string tools_ = [] {
    std::string pattern = (fs::temp_directory_path() / "kestrova-help-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
  }();
  std::string manual_, path_;
  bool missed_ = false;                                // an act of this test asked for nothing
  std::map<std::string, ManualDestination> sections_;  // the manual's named destinations
  struct {
    std::string worksheets, labels, labelStore, temp;
  } kept_;
};

TEST_F(DialogHelpTest, FOneInEveryDialogAsksForItsHelpAsItsHelpButtonDoes) {
  const std::map<std::string, ManualDestination>& sections = sections_;
  ASSERT_FALSE(sections.empty()) << "the manual's sections cannot be read (pdfinfo)";
  std::vector<std::string> none;
  for (const NamedOpener& d : EveryDialog()) {
    SCOPED_TRACE(d.name);
    Asked asked;
    d.open([&](HWND h) { asked = Ask(h); });
    automation::ClearDialogRules();
    EXPECT_TRUE(asked.shown) << "not shown";
    if (!asked.shown) continue;
    if (asked.f1.empty()) none.push_back(d.name);
    EXPECT_EQ(asked.f1, asked.other) << "F1 and its Help";
    EXPECT_NE(asked.other, "");
    EXPECT_EQ(sections.count(asked.f1), 1u) << asked.f1 << " is no section of the manual";
  }
  EXPECT_EQ(none, std::vector<std::string>{}) << "dialogs whose F1 shows nothing";
}

// Each page of a schedule's sheet asks for its own section, by F1 and by
// the sheet's Help button alike: the sheet holds three sections' screens.
TEST_F(DialogHelpTest, EachPageOfAScheduleAsksForItsOwnSection) {
  const Opener sheet = Behind(ByCommand(ID_EDIT_SCHEDULES, "Schedule Management"), "Schedule", Pressing(IDC_REC_ADD));
  const struct {
    const char* page;
    UINT templateId;
  } pages[] = {{"Generate Dates", IDD_SCHED_GEN}, {"Dates", IDD_SCHED_DATES}, {"Participants", IDD_SCHED_PART}};
  for (std::size_t p = 0; p < std::size(pages); ++p) {
    SCOPED_TRACE(pages[p].page);
    Asked asked;
    sheet([&](HWND h) {
      auto* schedule = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(h));
      ASSERT_NE(schedule, nullptr);
      schedule->SetActivePage(static_cast<int>(p));
      asked = Ask(h);
    });
    automation::ClearDialogRules();
    const std::string topic = shell::TopicName(DialogHelpContext(pages[p].templateId));
    EXPECT_EQ(asked.f1, topic) << "F1";
    EXPECT_EQ(asked.other, topic) << "its Help button";
    EXPECT_EQ(sections_.count(topic), 1u) << topic << " is no section of the manual";
  }
}

// F1 over a highlighted command of the main menu asks for that command's
// help, reached as the keyboard reaches it (F10, then the arrows).
TEST_F(DialogHelpTest, FOneOverAMenuCommandAsksForItsHelp) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Kestrova"));
  HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(kMainResourceId));
  ASSERT_NE(bar, nullptr);
  ::SetMenu(frame->m_hWnd, bar);
  frame->ShowWindow(SW_SHOW);
  ::SetFocus(frame->m_hWnd);
  automation::PumpUntilIdle();
  // The keys that highlight each command: the pop-up's place on the bar,
  // then each item's place among those that are not separators.
  struct Reached {
    UINT id;
    std::string text;
    std::vector<UINT> keys;
  };
  std::vector<Reached> commands;
  std::function<void(HMENU, std::vector<UINT>)> walk = [&](HMENU menu, std::vector<UINT> keys) {
    int shown = 0;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      const UINT id = ::GetMenuItemID(menu, i);
      HMENU popup = ::GetSubMenu(menu, i);
      if (!popup && (id == 0 || id == static_cast<UINT>(-1))) continue;
      std::vector<UINT> here = keys;
      here.insert(here.end(), static_cast<std::size_t>(shown++), VK_DOWN);
      char text[256] = {};
      ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      if (popup) {
        here.push_back(VK_RIGHT);
        walk(popup, here);
      } else {
        commands.push_back({id, text, here});
      }
    }
  };
  for (int top = 0; top < ::GetMenuItemCount(bar); ++top) {
    std::vector<UINT> keys{VK_F10};
    keys.insert(keys.end(), static_cast<std::size_t>(top), VK_RIGHT);
    keys.push_back(VK_DOWN);
    walk(::GetSubMenu(bar, top), keys);
  }
  ASSERT_GT(commands.size(), 50u);
  for (const Reached& command : commands) {
    SCOPED_TRACE(command.text);
    const std::string asked = TopicAsked([&] {
      for (const UINT key : command.keys) automation::PressKey(key);
      automation::PressKey(VK_F1);
      automation::PumpUntilIdle();
    });
    EXPECT_EQ(asked, shell::TopicName(HID_BASE_COMMAND + command.id));
    EXPECT_EQ(automation::FindByClass("#32768"), nullptr) << "the menu stays open";
  }
  frame->DestroyWindow();
}

// Every report's parameter dialog, opened from its menu command, and the
// preview a report shows.
TEST_F(DialogHelpTest, FOneInEveryReportsDialogAsksForItsHelpAsItsHelpButtonDoes) {
  const std::map<std::string, ManualDestination>& sections = sections_;
  ASSERT_FALSE(sections.empty()) << "the manual's sections cannot be read (pdfinfo)";
  HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(kMainResourceId));
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> none;
  int reports = 0;
  for (const MenuCommand& command : MenuCommandsOf(bar)) {
    const UINT id = command.id;
    if (ReportOfCommand(id) == 0) continue;
    SCOPED_TRACE(ReportOfCommand(id));
    ++reports;
    Asked asked;
    ByCommand(id, "")([&](HWND h) { asked = Ask(h); });
    automation::ClearDialogRules();
    EXPECT_TRUE(asked.shown) << "not shown";
    if (asked.shown && asked.f1.empty()) none.push_back(std::to_string(ReportOfCommand(id)));
    EXPECT_EQ(asked.f1, asked.other) << "F1 and its Help";
    EXPECT_EQ(sections.count(asked.f1), 1u) << asked.f1 << " is no section of the manual";
  }
  ::DestroyMenu(bar);
  EXPECT_GT(reports, 25);
  EXPECT_EQ(none, std::vector<std::string>{}) << "reports whose dialog's F1 shows nothing";
}

}  // namespace

namespace {

// A caption as the screen shows it: its access key's "&" left out ("&&"
// is one "&"), and the shortcut after a tab.
std::string Shown(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The ways the manual may quote a caption: whole, or without its end a
// label or a command has ("Balance:", "Report...", "Patrols (P)..." with
// its access key in brackets), or its first line or what stands before
// its colon ("Reserve Account: (optional)").
void AddQuotable(const std::string& raw, std::set<std::string>* captions) {
  std::string shown = Shown(raw);
  const std::size_t key = raw.find("(&");
  if (key != std::string::npos && key + 4 <= raw.size() && raw[key + 3] == ')')
    shown = Shown(raw.substr(0, key > 0 && raw[key - 1] == ' ' ? key - 1 : key) + raw.substr(key + 4));
  // Its lines as one, as a line break between two words reads.
  std::string joined;
  for (const char c : shown)
    if (!((c == '\n' || c == ' ') && (joined.empty() || joined.back() == ' '))) joined += c == '\n' ? ' ' : c;
  for (std::string q : {shown, joined, shown.substr(0, shown.find('\n')), shown.substr(0, shown.find(':'))}) {
    while (!q.empty() && q.back() == ' ') q.pop_back();
    if (q.empty()) continue;
    captions->insert(q);
    for (const char* end : {":", "..."})
      if (q.size() > std::strlen(end) && q.compare(q.size() - std::strlen(end), std::strlen(end), end) == 0)
        q = q.substr(0, q.size() - std::strlen(end)), captions->insert(q);
    // A count the screen keeps beside a name ("Available Accounts (2)").
    const std::size_t open = q.rfind(" (");
    if (open != std::string::npos && q.back() == ')' && q.find_first_not_of("0123456789", open + 2) == q.size() - 1 &&
        q.size() > open + 3)
      captions->insert(q.substr(0, open));
  }
}

// What the screens show, by the template each window was made from: the
// captions of its shown controls, the columns of its lists and grids.
using ScreenCaptions = std::map<const DlgTemplate*, std::set<std::string>>;

// The template `w` was made from, or the nearest window's above it that
// was made from one; null for none (a sheet's own buttons).
const DlgTemplate* TemplateOf(HWND w) {
  for (; w; w = GetParent(w))
    if (const char* name = static_cast<const char*>(GetProp(w, "DialogTemplate")))
      return name[0] == '#' ? FindDialogTemplate(MAKEINTRESOURCE(std::atoi(name + 1))) : FindDialogTemplate(name);
  return nullptr;
}

// The tips the tool tips of the program give the control `c`.
std::vector<std::string> TipsOf(HWND c) {
  std::vector<HWND> tips;
  EnumWindows(
      [](HWND w, LPARAM into) {
        char kind[64] = "";
        GetClassName(w, kind, sizeof kind);
        if (std::strcmp(kind, TOOLTIPS_CLASS) == 0) reinterpret_cast<std::vector<HWND>*>(into)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  std::vector<std::string> texts;
  for (HWND tip : tips) {
    TOOLINFO info;
    info.hwnd = GetParent(c);
    info.uId = reinterpret_cast<UINT_PTR>(c);
    info.uFlags = TTF_IDISHWND;
    char text[80] = "";
    info.lpszText = text;
    SendMessage(tip, TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
    if (text[0]) texts.emplace_back(text);
  }
  return texts;
}

// The captions shown in `w` and the windows below it, by their template;
// those of windows of no template (a sheet's buttons) in `loose`.
void CollectShown(HWND w, ScreenCaptions* shown, std::set<std::string>* loose) {
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    const DlgTemplate* from = TemplateOf(c);
    std::set<std::string>& into = from ? (*shown)[from] : *loose;
    char kind[64] = "";
    GetClassName(c, kind, sizeof kind);
    // A picture button shows its picture, and names itself by its tip.
    const bool picture = std::strcmp(kind, "Button") == 0 && (GetWindowLong(c, GWL_STYLE) & 0xF) == BS_OWNERDRAW;
    char text[512] = "";
    GetWindowText(c, text, sizeof text);
    if (!picture) AddQuotable(text, &into);
    for (const std::string& tip : TipsOf(c)) {
      // A tip's shortcut follows its name after two blanks ("Notepad  (Ctrl-N)").
      AddQuotable(tip, &into);
      AddQuotable(tip.substr(0, tip.find("  (")), &into);
    }
    if (std::strcmp(kind, "SysListView32") == 0) {
      for (int i = 0;; ++i) {
        char heading[128] = "";
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        if (!SendMessage(c, LVM_GETCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column))) break;
        if (column.cx > 0) AddQuotable(heading, &into);
      }
    }
    if (auto* grid = dynamic_cast<CGXGridCore*>(CWnd::FromHandlePermanent(c)))
      for (ROWCOL col = 0; col <= grid->GetColCount(); ++col)
        if (!grid->IsColHidden(col) && grid->GetColWidth(col) > 0)
          AddQuotable(static_cast<const char*>(grid->GetCellValue(0, col)), &into);
    CollectShown(c, shown, &into == loose ? loose : &into);
  }
}

// Everything a dialog shows, each page of a sheet in turn; a sheet's own
// buttons count for each of its pages.
void CollectDialog(HWND dialog, ScreenCaptions* shown) {
  automation::PumpUntilIdle();
  std::set<std::string> loose;
  std::set<const DlgTemplate*> pages;
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
  const int count = sheet ? sheet->GetPageCount() : 1;
  for (int p = 0; p < count; ++p) {
    if (sheet) {
      sheet->SetActivePage(p);
      automation::PumpUntilIdle();
      pages.insert(TemplateOf(sheet->GetActivePage()->m_hWnd));
    }
    CollectShown(dialog, shown, &loose);
  }
  if (!sheet) pages.insert(TemplateOf(dialog));
  for (const DlgTemplate* page : pages)
    if (page) (*shown)[page].insert(loose.begin(), loose.end());
}

// The main menu as the main window shows it: each item's shown text and
// what lies below it.
struct MenuItem {
  std::set<std::string> names;  // as the screen shows it, and as it may be quoted
  std::vector<MenuItem> items;
};
MenuItem MenuOf(HMENU menu) {
  MenuItem node;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[256] = "";
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (!text[0]) continue;
    MenuItem item = ::GetSubMenu(menu, i) ? MenuOf(::GetSubMenu(menu, i)) : MenuItem{};
    AddQuotable(text, &item.names);
    node.items.push_back(item);
  }
  return node;
}

bool WordEnds(const std::string& text, std::size_t at) {
  return at >= text.size() || !std::isalnum(static_cast<unsigned char>(text[at]));
}

// The menu commands `text` names as "File > Backup", each followed
// through the menu as far as the text goes: the words of each that the
// menu has not.
std::vector<std::string> MenuPathFaults(const std::string& text, const MenuItem& bar) {
  std::vector<std::string> faults;
  for (std::size_t at = text.find(" > "); at != std::string::npos; at = text.find(" > ", at + 3)) {
    // Where the path begins: a name of the bar just before the first " > ".
    const MenuItem* node = nullptr;
    std::size_t from = at;
    for (const MenuItem& top : bar.items)
      for (const std::string& name : top.names)
        if (at >= name.size() && text.compare(at - name.size(), name.size(), name) == 0 &&
            (at == name.size() || WordEnds(text, at - name.size() - 1)))
          node = &top, from = at - name.size();
    if (node == nullptr) {
      faults.push_back("\"" + text.substr(at > 20 ? at - 20 : 0, 40) + "\" names no menu of the bar");
      continue;
    }
    std::size_t pos = at + 3;
    for (;;) {
      const MenuItem* next = nullptr;
      std::size_t length = 0;
      for (const MenuItem& item : node->items)
        for (const std::string& name : item.names)
          if (name.size() > length && text.compare(pos, name.size(), name) == 0 && WordEnds(text, pos + name.size()))
            next = &item, length = name.size();
      if (next == nullptr) {
        faults.push_back("\"" + text.substr(from, pos - from + 24) + "\" names a command the menu has not");
        break;
      }
      pos += length;
      if (next->items.empty() || text.compare(pos, 3, " > ") != 0) break;
      node = next;
      at = pos;
      pos += 3;
    }
  }
  return faults;
}

}  // namespace

namespace {

// Every caption the manual quotes ("[OK]", a column, a box, a menu's
// "File > Backup") is one its screens show: a section's captions are its
// own dialogs' (a sheet's buttons counted for each page), a text of no
// dialog's may name any screen's. What a screen shows is read from it,
// opened as the program opens it (hidden controls are not shown; lists and
// grids show their columns); a dialog not opened here shows what its
// template shows. Menu commands are followed through the main window's
// menu as it shows it (a troop's words, as the manual's).
TEST_F(DialogHelpTest, EveryCaptionTheManualQuotesIsOneItsScreensShow) {
  ScreenCaptions shown;
  for (const NamedOpener& d : EveryDialog()) {
    SCOPED_TRACE(d.name);
    d.open([&](HWND h) { CollectDialog(h, &shown); });
    automation::ClearDialogRules();
  }
  HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(kMainResourceId));
  for (const MenuCommand& command : MenuCommandsOf(bar))
    if (ReportOfCommand(command.id) != 0) {
      ByCommand(command.id, "")([&](HWND h) { CollectDialog(h, &shown); });
      automation::ClearDialogRules();
    }
  ::DestroyMenu(bar);
  // The conversion wizard's pages, in a wizard's sheet.
  {
    CPropertySheet wizard("Kestrova Conversion");
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    for (const UINT id : {IDD_WIZ_WELCOME, IDD_WIZ_MODE, IDD_WIZ_SOURCE, IDD_WIZ_ADULT, IDD_WIZ_SUBUNIT_QUESTION,
                          IDD_WIZ_IDENTIFICATION, IDD_WIZ_FISCAL_YEARS, IDD_WIZ_START, IDD_WIZ_STATUS}) {
      pages.push_back(std::make_unique<CPropertyPage>(id));
      wizard.AddPage(pages.back().get());
    }
    wizard.SetWizardMode();
    automation::OnDialog(
        "", [&](HWND h) { CollectDialog(h, &shown); }, IDCANCEL);
    wizard.DoModal();
    automation::ClearDialogRules();
  }
  // The templates of dialogs not opened: their shown controls.
  std::set<std::string> everywhere;
  for (const platform::EmbeddedText& text : platform::EmbeddedResourceTexts()) {
    const std::string path = text.path;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".dlg") != 0) continue;
    std::vector<DlgTemplate> templates;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplates(text.text(), path, &templates, &error)) << error;
    for (const DlgTemplate& t : templates) {
      const DlgTemplate* known = FindDialogTemplate(t.name.empty() ? MAKEINTRESOURCE(t.id) : t.name.c_str());
      if (known == nullptr || shown.count(known)) continue;
      for (const DlgItemTemplate& item : t.items)
        if (item.style & WS_VISIBLE) AddQuotable(item.text, &shown[known]);
    }
  }
  for (const auto& [from, captions] : shown) everywhere.insert(captions.begin(), captions.end());
  // The main window's menu, in its words.
  auto* frame = new CMainFrame;
  ASSERT_TRUE(frame->LoadFrame(kMainResourceId, WS_OVERLAPPEDWINDOW));
  const MenuItem menu = MenuOf(::GetMenu(frame->m_hWnd));
  for (const MenuItem& top : menu.items) {
    std::function<void(const MenuItem&)> add = [&](const MenuItem& item) {
      everywhere.insert(item.names.begin(), item.names.end());
      for (const MenuItem& below : item.items) add(below);
    };
    add(top);
  }
  frame->DestroyWindow();

  // The manual, as the build reads it.
  manual::Source source;
  std::vector<std::string> texts;
  for (const auto& entry : fs::directory_iterator(ResourcePath("manual")))
    if (entry.path().extension() == ".txt") texts.push_back(entry.path().string());
  std::sort(texts.begin(), texts.end());
  ASSERT_FALSE(texts.empty());
  for (const std::string& path : texts) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    ASSERT_TRUE(manual::ReadManualText(text, path, &source, &problem)) << problem;
  }
  std::vector<std::string> faults;
  int quoted = 0;
  const auto check = [&](const std::vector<manual::Block>& blocks, const std::set<std::string>& screens,
                         const std::string& where) {
    for (const manual::Block& block : blocks) {
      for (const std::string& caption : manual::CaptionsOf(block)) {
        ++quoted;
        if (!screens.count(caption)) faults.push_back(where + ": [" + caption + "] is not on its screens");
      }
      for (const std::string& fault : MenuPathFaults(block.text, menu)) faults.push_back(where + ": " + fault);
    }
  };
  for (const manual::Chapter& chapter : source.chapters) {
    check(chapter.intro, everywhere, chapter.title);
    for (const manual::Section& section : chapter.sections) {
      std::set<std::string> screens;
      for (const std::string& dialog : section.dialogs) {
        const DlgTemplate* t = FindDialogTemplate(dialog.c_str());
        if (t == nullptr && dialog.find_first_not_of("0123456789") == std::string::npos)
          t = FindDialogTemplate(MAKEINTRESOURCE(std::atoi(dialog.c_str())));
        if (t && shown.count(t)) screens.insert(shown.at(t).begin(), shown.at(t).end());
      }
      check(section.blocks, section.dialogs.empty() ? everywhere : screens, section.origin + " " + section.title);
    }
  }
  EXPECT_GT(quoted, 100) << "the manual's captions were not read as marked";
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
