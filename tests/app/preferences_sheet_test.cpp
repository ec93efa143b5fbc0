#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "app/AppTestUtil.h"
#include "app/ConfirmedTools.h"
#include "app/PrefDlg.h"
#include "app/ToolPrograms.h"
#include "registers/TransGrid.h"
#include "app/Preferences.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/PrintSettings.h"
#include "platform/base/Resources.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "app/TornelApp.h"
#include "platform/commdlg/CommDlgDefs.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/propsheet/PropSheetDefs.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"
#include "support/TextEditorDesktop.h"

namespace {

class PreferencesSheetTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (dir / "udata4.dat").c_str());
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", dir.path().c_str());
    std::snprintf(TodayDate, sizeof TodayDate, "20260615");
    SetMailLabelNameAccess({nullptr, nullptr});
    XferConfig(0);
  }
  void TearDown() override { automation::ResetWindows(); }

  // Runs the sheet with `script` inside it; the sheet ends with Cancel
  // unless the script closed it.
  void Run(CPrefDlg& sheet, const std::function<void(HWND)>& script) {
    automation::OnDialog(
        "Preferences",
        [&](HWND h) {
          automation::PumpUntilIdle();
          script(h);
        },
        IDCANCEL);
    sheet.DoModal();
  }

  static HWND Item(CPrefPage& page, int id) { return GetDlgItem(page.GetSafeHwnd(), id); }
  // A command from a page's control, as the control sends it.
  static void Notify(CPrefPage& page, int id, int code) {
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(page, id)));
    automation::PumpUntilIdle();
  }
  static void ChooseName(CPrefPage& page, const char* name) {
    HWND combo = Item(page, IDC_PREF_COLOUR_NAME);
    const LRESULT index = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Notify(page, IDC_PREF_COLOUR_NAME, CBN_SELCHANGE);
  }
  static std::string Text(CPrefPage& page, int id) { return FieldText(page.GetSafeHwnd(), id); }
  // A program the user installed, outside the program folder.
  std::string Program(const char* name) {
    const std::string path = tools / name;
    WriteBytes(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0700);
    return path;
  }

  class TempFolder dir;  // the class, not the start-up's folder name
  class TempFolder tools;
};

TEST_F(PreferencesSheetTest, OkChecksOnlyThePagesThatWereOpened) {
  // Values no page check would pass.
  BackgroundMode = 1;
  std::snprintf(UserPictureFile, sizeof UserPictureFile, "%s", (dir / "missing.bmp").c_str());
  {
    CPrefDlg sheet;
    Run(sheet, [&](HWND h) {
      Press(h, IDOK);
    });
    EXPECT_EQ(sheet.m_bSaved, 1);
  }
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    sheet.SetActivePage(&sheet.m_background);
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("Warning", "Display Another Image:  File does not exist", IDOK);
    Press(h, IDOK);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_background);
  });
  EXPECT_EQ(sheet.m_bSaved, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// The Tools page tells at OK a program the Tools menu would not run, and
// why: one that came with the program folder.
TEST_F(PreferencesSheetTest, TheToolsPageTellsAProgramTheToolsMenuWouldNotRun) {
  const std::string handed = dir / "calendar.exe";
  WriteBytes(handed, "#!/bin/sh\n");
  ::chmod(handed.c_str(), 0755);
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    sheet.SetActivePage(&sheet.m_tools);
    automation::PumpUntilIdle();
    SetWindowText(Item(sheet.m_tools, IDC_PREF_CALENDAR), handed.c_str());
    automation::ExpectMessageBox("Warning",
                                 "Calendar: " + handed + " is not run as a tool: it lies in the program folder", IDOK);
    Press(h, IDOK);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(sheet.GetActivePage(), &sheet.m_tools);
  });
  EXPECT_EQ(sheet.m_bSaved, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// A program typed or browsed to on the Tools page is the treasurer's
// choice on this computer, kept as chosen, even when it is the very path
// the page showed; one the settings file named, which the page only
// showed, is not; nor is Notepad a program that runs what it is given, or
// any other than an editor of text the desktop knows.
TEST_F(PreferencesSheetTest, AProgramTypedOrBrowsedToOnTheToolsPageIsChosenHereOneItOnlyShowedIsNot) {
  const std::string shown = Program("shown calc"), typed = Program("typed calendar"), again = Program("notes");
  const TextEditorDesktop desktop;
  desktop.Declare("notes", again);
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", shown.c_str());
  std::snprintf(NotepadPath, sizeof NotepadPath, "%s", again.c_str());
  CalendarPath[0] = '\0';
  const auto chosen = [](const std::string& path) {
    bool confirmed = false;
    EXPECT_TRUE(ToolConfirmed(path, &confirmed));
    return confirmed;
  };
  {
    CPrefDlg sheet;
    Run(sheet, [&](HWND h) {
      sheet.SetActivePage(&sheet.m_tools);
      automation::PumpUntilIdle();
      Press(h, IDOK);
    });
    EXPECT_EQ(sheet.m_bSaved, 1);
    EXPECT_FALSE(chosen(shown)) << "a path the page only showed counts as chosen";
    EXPECT_FALSE(chosen(again));
  }
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    sheet.SetActivePage(&sheet.m_tools);
    automation::PumpUntilIdle();
    SetWindowText(Item(sheet.m_tools, IDC_PREF_NOTEPAD), "/bin/sh");
    automation::ExpectMessageBox("Warning", "Notepad: /bin/sh is not run as a tool: it is a program that runs the "
                                            "files it is given (sh)",
                                 IDOK);
    Press(h, IDOK);
    EXPECT_TRUE(IsWindow(h));
    // Nor a program the desktop does not know as an editor of text.
    SetWindowText(Item(sheet.m_tools, IDC_PREF_NOTEPAD), typed.c_str());
    automation::ExpectMessageBox("Warning",
                                 "Notepad: " + typed + " is not run as a tool: it is not an editor of text as this "
                                 "computer's desktop knows one: no desktop entry of this computer says that it opens "
                                 "text files (text/plain).",
                                 IDOK);
    Press(h, IDOK);
    EXPECT_TRUE(IsWindow(h));
    // The path it showed, typed again; the calendar browsed to.
    SetWindowText(Item(sheet.m_tools, IDC_PREF_NOTEPAD), again.c_str());
    automation::OnDialog(
        "Calendar Tool",
        [&](HWND d) {
          SetDlgItemText(d, edt1, typed.c_str());
          SendMessage(d, WM_COMMAND, IDOK, 0);
          automation::PumpUntilIdle();
        },
        IDCANCEL);
    Notify(sheet.m_tools, IDC_PREF_CALENDAR_BROWSE, BN_CLICKED);
    EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALENDAR), typed);
    Press(h, IDOK);
  });
  EXPECT_EQ(sheet.m_bSaved, 1);
  EXPECT_TRUE(chosen(typed));
  EXPECT_TRUE(chosen(again));
  EXPECT_FALSE(chosen(shown));
  EXPECT_FALSE(chosen("/bin/sh"));
  EXPECT_TRUE(automation::PendingExpectations().empty());
  CalculatorPath[0] = CalendarPath[0] = NotepadPath[0] = '\0';
}

// The Tools page marks under each path where it came from: chosen on this
// computer (its box ticked and greyed), or come with the settings and not
// started until its box is ticked; one typed here is chosen once OK is
// pressed. Browse never offers a path that came with the settings for a
// second OK, and with the record of the chosen tools not read, no path
// counts as chosen.
TEST_F(PreferencesSheetTest, TheToolsPageMarksWhichPathsCameWithTheSettingsAndWhichWereChosenHere) {
  const std::string handed = Program("handed editor"), mine = Program("my calc");
  KeepToolChosenHere(mine.c_str());
  std::snprintf(NotepadPath, sizeof NotepadPath, "%s", handed.c_str());
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", mine.c_str());
  CalendarPath[0] = '\0';
  const std::string fromSettings =
      "Came with the settings, never chosen on this computer: it is not started until you tick Chosen on this "
      "computer.";
  const std::string chosenHere = "Chosen on this computer.";
  const std::string chosenAtOk = "Chosen on this computer once you press OK.";
  {
    CPrefDlg sheet;
    Run(sheet, [&](HWND) {
      sheet.SetActivePage(&sheet.m_tools);
      automation::PumpUntilIdle();
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_NOTEPAD_MARK), fromSettings);
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR_MARK), chosenHere);
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALENDAR_MARK), "");
      // Each box: ticked when chosen, and open to a tick while it may be.
      const auto box = [&](int id) {
        HWND b = Item(sheet.m_tools, id);
        return std::string(IsDlgButtonChecked(sheet.m_tools.GetSafeHwnd(), id) ? "ticked" : "clear") +
               (IsWindowEnabled(b) ? "" : ", greyed");
      };
      EXPECT_EQ(box(IDC_PREF_NOTEPAD_CHOSEN), "clear");
      EXPECT_EQ(box(IDC_PREF_CALCULATOR_CHOSEN), "ticked, greyed");
      EXPECT_EQ(box(IDC_PREF_CALENDAR_CHOSEN), "clear, greyed");
      // What each browse dialog offers first.
      std::string offered;
      for (const auto& [title, button] : {std::pair<const char*, int>{"Notes Tool", IDC_PREF_NOTEPAD_BROWSE},
                                          {"Calculator Tool", IDC_PREF_CALCULATOR_BROWSE}}) {
        automation::OnDialog(title, [&](HWND d) { offered += FieldText(d, edt1) + "|"; }, IDCANCEL);
        Notify(sheet.m_tools, button, BN_CLICKED);
      }
      EXPECT_EQ(offered.find("handed editor"), std::string::npos) << offered;
      EXPECT_NE(offered.find("my calc"), std::string::npos) << offered;
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_NOTEPAD_MARK), fromSettings) << "a browse let go chose it";
      SetWindowText(Item(sheet.m_tools, IDC_PREF_NOTEPAD), handed.c_str());
      automation::PumpUntilIdle();
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_NOTEPAD_MARK), chosenAtOk);
      EXPECT_EQ(box(IDC_PREF_NOTEPAD_CHOSEN), "ticked");
      // A path chosen here before, typed again, is chosen already.
      SetWindowText(Item(sheet.m_tools, IDC_PREF_CALENDAR), mine.c_str());
      automation::PumpUntilIdle();
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALENDAR_MARK), chosenHere);
      EXPECT_EQ(box(IDC_PREF_CALENDAR_CHOSEN), "ticked, greyed");
    });
  }
  const std::string record = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kestrova/tools4.txt";
  ASSERT_EQ(::chmod(record.c_str(), 0666), 0);
  CPrefDlg sheet;
  Run(sheet, [&](HWND) {
    sheet.SetActivePage(&sheet.m_tools);
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR_MARK),
              "Not started: the record of the programs chosen on this computer cannot be read (the Tools menu says "
              "why).");
  });
  ::chmod(record.c_str(), 0600);
  CalculatorPath[0] = NotepadPath[0] = '\0';
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// At a hand-over the Tools page shows each tool the settings name as come
// with the settings and says how to choose it: its box "Chosen on this
// computer", ticked with the mouse, chooses the path shown once OK is
// pressed, and the Tools menu offers the tool from then on; a box ticked
// and cleared again chooses nothing.
TEST_F(PreferencesSheetTest, APathThatCameWithTheSettingsIsChosenByTickingItsBox) {
  const std::string calc = Program("handed calc"), calendar = Program("handed calendar");
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", calc.c_str());
  std::snprintf(CalendarPath, sizeof CalendarPath, "%s", calendar.c_str());
  NotepadPath[0] = '\0';
  EXPECT_FALSE(ToolOffered(CalculatorPath));
  EXPECT_FALSE(ToolOffered(CalendarPath));
  const std::string fromSettings =
      "Came with the settings, never chosen on this computer: it is not started until you tick Chosen on this "
      "computer.";
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    sheet.SetActivePage(&sheet.m_tools);
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR_MARK), fromSettings);
    EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR_CHOSEN), "Chosen on this computer");
    ClickOn(h, IDC_PREF_CALCULATOR_CHOSEN);
    EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR_MARK), "Chosen on this computer once you press OK.");
    ClickOn(h, IDC_PREF_CALENDAR_CHOSEN);
    ClickOn(h, IDC_PREF_CALENDAR_CHOSEN);
    EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALENDAR_MARK), fromSettings);
    Press(h, IDOK);
  });
  EXPECT_EQ(sheet.m_bSaved, 1);
  EXPECT_TRUE(ToolOffered(CalculatorPath));
  EXPECT_FALSE(ToolOffered(CalendarPath));
  EXPECT_EQ(CalculatorPath, calc);
  CalculatorPath[0] = CalendarPath[0] = '\0';
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(PreferencesSheetTest, SetupPageEditsTheSettingsOfAllReports) {
  CPrefDlg sheet;
  bool currentEnabled = true;
  Run(sheet, [&](HWND h) {
    ASSERT_TRUE(IsWindowEnabled(Item(sheet.m_general, IDC_PREF_PAGE_SETUP)));
    automation::OnDialog("Page Setup", [&](HWND s) {
      currentEnabled = IsWindowEnabled(GetDlgItem(s, IDC_PSU_CURRENT)) != 0;
      SetDlgItemText(s, IDC_PSU_TOP, "1.50");
      Press(s, IDOK);
    }, IDCANCEL);
    Press(sheet.m_general.GetSafeHwnd(), IDC_PREF_PAGE_SETUP);
    Press(h, IDCANCEL);  // the page setup is no change of the sheet
  });
  EXPECT_FALSE(currentEnabled);
  float top = 0;
  GetPrintSettings(0, 1, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &top, nullptr);
  EXPECT_FLOAT_EQ(top, 1.5f);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(PreferencesSheetTest, CancelAfterAChangeAsksWhetherToSave) {
  const struct {
    int answer;
    bool closes, saved;
  } cases[] = {{ANSWER_YES, true, true}, {ANSWER_NO, true, false}, {ANSWER_CANCEL, false, false}};
  const std::string calc = Program("calc");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    CalculatorPath[0] = '\0';
    CPrefDlg sheet;
    Run(sheet, [&](HWND h) {
      sheet.SetActivePage(&sheet.m_tools);
      automation::PumpUntilIdle();
      SetWindowText(Item(sheet.m_tools, IDC_PREF_CALCULATOR), calc.c_str());
      automation::ExpectMessageBox("", "Do you wish to save your changes", c.answer);
      Press(h, IDCANCEL);
      EXPECT_EQ(IsWindowVisible(h) != FALSE, !c.closes);
    });
    EXPECT_EQ(sheet.m_bSaved, c.saved ? 1 : 0);
    EXPECT_EQ(std::string(CalculatorPath), c.saved ? calc : "");
  }
  // Without a change the sheet closes at once.
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) { Press(h, IDCANCEL); });
  EXPECT_EQ(sheet.m_bSaved, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// The command reloads the preferences first and writes "CONFIG" when the
// sheet stored its pages, through OK or through Yes to Cancel's question.
TEST_F(PreferencesSheetTest, TheCommandSavesWhatCancelsYesStored) {
  const std::string calc = Program("calc");
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", "not stored");
  automation::OnDialog(
      "Preferences",
      [&](HWND h) {
        automation::PumpUntilIdle();
        SendMessage(h, PSM_SETCURSEL, 4, 0);
        automation::PumpUntilIdle();
        HWND page = reinterpret_cast<HWND>(SendMessage(h, PSM_GETCURRENTPAGEHWND, 0, 0));
        EXPECT_EQ(FieldText(page, IDC_PREF_CALCULATOR), "");  // reloaded, not the value in memory
        SetWindowText(GetDlgItem(page, IDC_PREF_CALCULATOR), calc.c_str());
        automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_YES);
        Press(h, IDCANCEL);
      },
      IDCANCEL);
  RunPreferences();
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "CONFIG");
  char stored[MAX_PATH];
  GetSettingText(s, 'A', "", stored);
  CloseSettingsSection(s);
  EXPECT_EQ(stored, calc);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(PreferencesSheetTest, ResetEmptiesEveryRememberedSettingAndReloadsThePages) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "RPT12");
  PutSettingText(s, 'A', "remembered");
  CloseSettingsSection(s);
  s = OpenSettingsSection(SettingsFileName, "CONFIG");
  PutSettingInt(s, 'D', 2);
  CloseSettingsSection(s);
  XferConfig(0);
  ASSERT_EQ(BackupMode, 2);
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    automation::ExpectMessageBox("", "This option will reset all dialog preferences to their defaults", ANSWER_YES);
    automation::ExpectMessageBox("Information", "Reset complete", IDOK);
    Press(h, IDC_PREF_RESET);
    // The General page shows the defaults again, unchanged.
    EXPECT_EQ(IsDlgButtonChecked(sheet.m_general.GetSafeHwnd(), IDC_PREF_BACKUP_ALWAYS), BST_CHECKED);
    EXPECT_FALSE(sheet.m_general.Changed());
  });
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(ReadBytes(SettingsFileName), "");
  EXPECT_EQ(BackupMode, 0);
  char today[9];
  GetTimestamp(DF_YYYYMMDD, today);
  EXPECT_STREQ(TodayDate, today);
}

// A settings file that cannot be emptied (here a link, which the program
// never writes through) is told, and nothing is reset or said to be.
TEST_F(PreferencesSheetTest, AResetThatCouldNotEmptyTheSettingsSaysSoAndResetsNothing) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "CONFIG");
  PutSettingInt(s, 'D', 2);
  CloseSettingsSection(s);
  XferConfig(0);
  const std::string kept = ReadBytes(SettingsFileName), aside = std::string(SettingsFileName) + ".real";
  ASSERT_EQ(std::rename(SettingsFileName, aside.c_str()), 0);
  ASSERT_EQ(::symlink(aside.c_str(), SettingsFileName), 0);
  automation::ExpectMessageBox("", "is not used: it is a symbolic link", IDOK);
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    automation::ExpectMessageBox("", "This option will reset all dialog preferences to their defaults", ANSWER_YES);
    automation::ExpectMessageBox("", "The preferences were not reset", IDOK);
    Press(h, IDC_PREF_RESET);
    EXPECT_EQ(IsDlgButtonChecked(sheet.m_general.GetSafeHwnd(), IDC_PREF_BACKUP_ALWAYS), BST_UNCHECKED);
  });
  EXPECT_TRUE(automation::PendingExpectations().empty()) << "told \"Reset complete\"";
  EXPECT_EQ(ReadBytes(aside), kept);
  EXPECT_EQ(BackupMode, 2);
  ::unlink(SettingsFileName);
  std::rename(aside.c_str(), SettingsFileName);
}

TEST_F(PreferencesSheetTest, ColourPartsAreClampedMatchedByNameAndSpun) {
  BackgroundMode = 2;
  BackgroundColour = RGB(0, 128, 128);
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    CPrefBack& page = sheet.m_background;
    sheet.SetActivePage(&page);
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(page, IDC_PREF_COLOUR_NAME), "");
    const struct {
      int id;
      const char* typed;
      const char* shown;
    } parts[] = {{IDC_PREF_RED, "300", "255"}, {IDC_PREF_GREEN, "-5", "0"}, {IDC_PREF_BLUE, "0", "0"}};
    for (const auto& p : parts) {
      SetWindowText(Item(page, p.id), p.typed);
      Notify(page, p.id, EN_KILLFOCUS);
      EXPECT_EQ(Text(page, p.id), p.shown) << p.typed;
    }
    EXPECT_EQ(Text(page, IDC_PREF_COLOUR_NAME), "Red");
    // Black typed by hand is the empty name's row, which comes first.
    SetWindowText(Item(page, IDC_PREF_RED), "0");
    Notify(page, IDC_PREF_RED, EN_KILLFOCUS);
    EXPECT_EQ(Text(page, IDC_PREF_COLOUR_NAME), "");
    ChooseName(page, "Black");
    EXPECT_EQ(Text(page, IDC_PREF_COLOUR_NAME), "Black");
    ChooseName(page, "Yellow");
    EXPECT_EQ(Text(page, IDC_PREF_RED), "255");
    EXPECT_EQ(Text(page, IDC_PREF_GREEN), "255");
    // The spinner steps the part from the buddy's number.
    SetWindowText(Item(page, IDC_PREF_BLUE), "10");
    Notify(page, IDC_PREF_BLUE, EN_KILLFOCUS);
    HWND spin = Item(page, IDC_PREF_BLUE_SPIN);
    RECT r;
    GetClientRect(spin, &r);
    automation::Click(spin, POINT{(r.right - r.left) / 2, 2});
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(page, IDC_PREF_BLUE), "11");
    EXPECT_EQ(Text(page, IDC_PREF_COLOUR_NAME), "");
    Press(h, IDOK);
  });
  EXPECT_EQ(sheet.m_bSaved, 1);
  EXPECT_EQ(BackgroundColour, RGB(255, 255, 11));
  EXPECT_STREQ(BackgroundColourName, "");
}

TEST_F(PreferencesSheetTest, TheThreeImageChoicesAreOneGroupAndEachSticks) {
  for (int mode : {2, 1, 0, 2}) {
    SCOPED_TRACE(mode);
    const int ids[3] = {IDC_PREF_DEFAULT_IMAGE, IDC_PREF_OTHER_IMAGE, IDC_PREF_NO_IMAGE};
    std::snprintf(UserPictureFile, sizeof UserPictureFile, "%s", ResourcePath("bitmaps/265.bmp").c_str());
    CPrefDlg sheet;
    Run(sheet, [&](HWND h) {
      CPrefBack& page = sheet.m_background;
      sheet.SetActivePage(&page);
      automation::PumpUntilIdle();
      SendMessage(Item(page, ids[mode]), BM_CLICK, 0, 0);
      automation::PumpUntilIdle();
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IsDlgButtonChecked(page.GetSafeHwnd(), ids[i]), i == mode ? BST_CHECKED : BST_UNCHECKED) << i;
      Press(h, IDOK);
    });
    EXPECT_EQ(sheet.m_bSaved, 1);
    EXPECT_EQ(BackgroundMode, mode);
  }
}

TEST_F(PreferencesSheetTest, YesToCancelsQuestionChecksTheDateAsOkDoes) {
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    automation::PumpUntilIdle();
    SetWindowText(Item(sheet.m_general, IDC_PREF_DATE), "02/30/2026");
    Notify(sheet.m_general, IDC_PREF_DATE, EN_CHANGE);
    automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_YES);
    automation::ExpectMessageBox("", "Invalid date", IDOK);
    Press(h, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(h));  // the sheet stays for the date to be mended
    EXPECT_EQ(sheet.m_bSaved, 0);
    automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
    Press(h, IDCANCEL);
  });
  EXPECT_EQ(sheet.m_bSaved, 0);
  EXPECT_STREQ(TodayDate, "20260615");
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(PreferencesSheetTest, ThePreviewShowsTheColourAndNoPictureInMode2) {
  BackgroundMode = 0;
  BackgroundColour = RGB(0, 0, 255);
  CPrefDlg sheet;
  Run(sheet, [&](HWND) {
    CPrefBack& page = sheet.m_background;
    sheet.SetActivePage(&page);
    automation::PumpUntilIdle();
    EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_PREF_STRETCH)));
    EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_PREF_PICTURE)));
    SendMessage(Item(page, IDC_PREF_NO_IMAGE), BM_CLICK, 0, 0);
    automation::PumpUntilIdle();
    EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_PREF_STRETCH)));
    EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_BACKUP_BROWSE)));
    ChooseName(page, "Red");
    automation::PumpUntilIdle();
    HWND preview = Item(page, IDC_PREF_PREVIEW);
    RECT r;
    GetClientRect(preview, &r);
    EXPECT_EQ(automation::PixelAt(preview, r.right / 2, r.bottom / 2), RGB(255, 0, 0));
    EXPECT_EQ(automation::PixelAt(preview, 3, 3), RGB(255, 0, 0));
  });
}

// The new password and its prompt replace those of the unit settings as
// they stand on the disk, the unit's type and number kept as the file holds
// them (a number longer than the one shown too); settings that cannot be
// written, or do not read whole, are left as they are and the old password
// stays in effect, told naming the file.
TEST_F(PreferencesSheetTest, SetPasswordStoresTheNewPasswordWithTheStoredSettingsOrKeepsTheOld) {
  UnitSettings held;
  held.unitType = 1;
  held.unitNumber = "4211 of Springfield";
  const struct {
    const char* what;
    bool folder;       // the program folder is there
    bool cut;          // its unit settings cut short
    const char* said;  // in the refusal; null: stored
  } rows[] = {
      {"whole settings", true, false, nullptr},
      {"no program folder", false, false, "Saving the new password failed.  Old password is still in effect"},
      {"settings cut short", true, true, " holds no \"Password\" and \"Password Prompt\" line"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    DataPassword.clear();
    PasswordPrompt = "Password:";
    const std::string folder = r.folder ? dir.path() : dir / "missing";
    const std::string path = UnitSettingsPath(folder);
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", folder.c_str());
    std::string before;
    if (r.folder) {
      ASSERT_EQ(WriteUnitSettings(path, held), 1);
      before = ReadBytes(path);
      if (r.cut) WriteBytes(path, before = before.substr(0, before.find("Password")));
    }
    std::vector<std::string> told;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.kind != "messagebox") return 0;
      told.push_back(info.text);
      return IDOK;
    });
    automation::OnDialog(
        "New Password",
        [](HWND h) {
          SetField(h, IDC_PASSWORD_PROMPT, "Camp site?");
          SetField(h, IDC_PASSWORD_NEW, "Badger42");
          SetField(h, IDC_PASSWORD_CONFIRM, "Badger42");
          Press(h, IDOK);
        },
        IDCANCEL);
    CPrefDlg sheet;
    Run(sheet, [&](HWND) { Press(sheet.m_general.GetSafeHwnd(), IDC_PREF_PASSWORD); });
    automation::ClearResponder();
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(DataPassword.empty(), r.said != nullptr);
    EXPECT_EQ(PasswordPrompt, r.said ? "Password:" : "Camp site?");
    if (r.said) {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].rfind("Saving the new password failed.  Old password is still in effect (", 0), 0u) << told[0];
      EXPECT_NE(told[0].find(r.said), std::string::npos) << told[0];
      EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
      if (r.folder) {
        EXPECT_EQ(ReadBytes(path), before);
      }
      continue;
    }
    EXPECT_TRUE(told.empty()) << told.front();
    UnitSettings stored;
    std::string error;
    ASSERT_TRUE(ReadUnitSettings(path, &stored, &error)) << error;
    EXPECT_TRUE(PasswordMatches("Badger42", stored.passwordHash));
    EXPECT_EQ(stored.prompt, "Camp site?");
    EXPECT_EQ(stored.unitType, held.unitType);
    EXPECT_EQ(stored.unitNumber, held.unitNumber);
  }
  DataPassword.clear();
}

TEST_F(PreferencesSheetTest, GridColoursAreEditedPerElementAndDefaultRestoresOneGrid) {
  for (COLORREF& c : TransGridColors) c = RGB(1, 2, 3);
  CPrefDlg sheet;
  Run(sheet, [&](HWND h) {
    CPrefGrid& page = sheet.m_grids;
    sheet.SetActivePage(&page);
    automation::PumpUntilIdle();
    SendMessage(Item(page, IDC_PREF_SUPPORT_GRID), BM_CLICK, 0, 0);
    automation::PumpUntilIdle();
    Press(page.GetSafeHwnd(), IDC_PREF_GRID_DEFAULT);
    EXPECT_EQ(Text(page, IDC_PREF_COLOUR_NAME), "Blue - Deep");  // the support grid's column headers
    SendMessage(Item(page, IDC_PREF_EDITED_ROW), BM_CLICK, 0, 0);
    automation::PumpUntilIdle();
    ChooseName(page, "White");
    // The sample register shows the working colours; its row 5 is an edited row.
    auto* sample = dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(Item(page, IDC_PREF_SAMPLE_GRID)));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetRowCount(), 6u);
    automation::PumpUntilIdle();
    const CRect edited = sample->CalcCellRect(5, kColMonth), odd = sample->CalcCellRect(3, kColMonth);
    EXPECT_EQ(automation::PixelAt(sample->m_hWnd, edited.left + 4, edited.top + 4), RGB(255, 255, 255));
    EXPECT_EQ(automation::PixelAt(sample->m_hWnd, odd.left + 4, odd.top + 4), page.m_working[6]);
    SendMessage(Item(page, IDC_PREF_USE_GRIDS), BM_CLICK, 0, 0);
    Press(h, IDOK);
  });
  EXPECT_EQ(sheet.m_bSaved, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TransGridColors[i], RGB(1, 2, 3)) << i;
  for (int i = 5; i < 9; ++i) EXPECT_EQ(TransGridColors[i], DefaultGridColours[i]) << i;
  EXPECT_EQ(TransGridColors[9], RGB(255, 255, 255));
  EXPECT_EQ(UseGridEntry, 0);
}

}  // namespace

// A tool whose folder the disk names in bytes that are no UTF-8 (the last
// version took it typed in Windows-1252): its field shows it with "?",
// never the byte that carries it; its mark is read for the program itself,
// and OK keeps that program, not the text shown, also with the program's
// name edited beside the "?".
TEST_F(PreferencesSheetTest, AToolAtANameTheProgramCannotShowIsShownWithAQuestionMarkAndKept) {
  const std::string folder = tools / "Outils \xE9";  // the disk's bytes: 0xE9
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  for (const char* name : {"/calc", "/calc2"}) {
    WriteBytes(folder + name, "#!/bin/sh\n");
    ::chmod((folder + name).c_str(), 0700);
  }
  const std::string program = tools / "Outils \x81" "E9/calc";  // as the program holds it
  KeepToolChosenHere(program.c_str());
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", program.c_str());
  for (const char* added : {"", "2"}) {
    SCOPED_TRACE(added);
    CPrefDlg sheet;
    Run(sheet, [&](HWND h) {
      sheet.SetActivePage(&sheet.m_tools);
      automation::PumpUntilIdle();
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR), tools / "Outils ?/calc");
      EXPECT_EQ(Text(sheet.m_tools, IDC_PREF_CALCULATOR_MARK), "Chosen on this computer.");
      if (*added) SetWindowText(Item(sheet.m_tools, IDC_PREF_CALCULATOR), (tools / "Outils ?/calc" + added).c_str());
      Press(h, IDOK);
    });
    EXPECT_EQ(sheet.m_bSaved, 1);
    EXPECT_EQ(std::string(CalculatorPath), program + added);
    std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", program.c_str());
  }
  EXPECT_EQ(ToolChoiceOf((program + "2").c_str()), ToolChoice::kChosenHere);
}

// A picture whose folder the disk names in bytes that are no UTF-8: the
// Background page's field shows it with "?", never the byte that carries
// it, and OK keeps the picture there, not the text shown, also with the
// picture's name edited beside the "?".
TEST_F(PreferencesSheetTest, APictureAtANameTheProgramCannotShowIsShownWithAQuestionMarkAndKept) {
  const std::string folder = tools / "Bilder \xDC";  // the disk's bytes: 0xDC
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  WriteBytes(folder + "/logo.bmp", "BM");
  WriteBytes(folder + "/logo2.bmp", "BM");
  const std::string picture = tools / "Bilder \x81" "DC/logo.bmp";  // as the program holds it
  const std::string edited = tools / "Bilder \x81" "DC/logo2.bmp";
  BackgroundMode = 1;
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit);
    std::snprintf(UserPictureFile, sizeof UserPictureFile, "%s", picture.c_str());
    CPrefDlg sheet;
    Run(sheet, [&](HWND h) {
      sheet.SetActivePage(&sheet.m_background);
      automation::PumpUntilIdle();
      EXPECT_EQ(Text(sheet.m_background, IDC_PREF_PICTURE), tools / "Bilder ?/logo.bmp");
      if (edit) SetWindowText(Item(sheet.m_background, IDC_PREF_PICTURE), (tools / "Bilder ?/logo2.bmp").c_str());
      // The field's leaving keeps the picture it stands for.
      Notify(sheet.m_background, IDC_PREF_PICTURE, EN_KILLFOCUS);
      EXPECT_EQ(std::string(sheet.m_background.m_strPicture), edit ? edited : picture);
      Press(h, IDOK);
    });
    EXPECT_EQ(sheet.m_bSaved, 1);
    EXPECT_EQ(std::string(UserPictureFile), edit ? edited : picture);
  }
}
