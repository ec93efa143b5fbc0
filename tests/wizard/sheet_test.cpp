// The wizard sheet's windows driven headless through their pages to Finish
// with the installer's switch combinations, the browse buttons with and
// without a folder picker, and pictures of two pages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "../support/GoldenImage.h"
#include "../support/WholeLines.h"
#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/DialogHelp.h"
#include "common/UserManual.h"
#include "platform/shell/Help.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"
#include "wizard/Conversion.h"
#include "wizard/FolderDialog.h"
#include "wizard/FolderPicker.h"
#include "wizard/MovraneApp.h"
#include "wizard/WizardSheet.h"

namespace {

using oldinst::OldInstall;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FakePicker : public FolderPicker {
 public:
  bool PickFolder(CWnd*, const std::string& title, std::string& folder) override {
    titles.push_back(title);
    starts.push_back(folder);
    folder = "/picked";
    return true;
  }
  std::vector<std::string> titles, starts;
};

class SheetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetFileCallHook(nullptr);
    sheet_.reset();
    automation::ResetWindows();
  }
  // An old installation of `version` with the years 2007 and 2008.
  void Install(int version, int years = 2) {
    inst_ = std::make_unique<OldInstall>(version);
    std::vector<std::string> yy;
    for (int y = 0; y < years; ++y) {
      char two[3];
      std::snprintf(two, sizeof two, "%02d", 7 + y);
      yy.push_back(two);
      inst_->WriteStandardYear(two);
    }
    inst_->WriteConfig(yy);
  }
  std::string Switches(const std::string& which) const {
    std::string line;
    for (char c : which) {
      switch (c) {
        case 't': line += " -t 0"; break;
        case 'o': line += " -o " + inst_->OldFolder(); break;
        case 'n': line += " -n " + inst_->NewFolder(); break;
        case 'i': line += " -i /imp"; break;
        case 'a': line += " -a Adults"; break;
        case 's': line += " -s " + StatusFile(); break;
        default: break;
      }
    }
    return line;
  }
  std::string StatusFile() const { return inst_->Base() + "/status.txt"; }
  void Open(const std::string& switches, FolderPicker* picker = nullptr) {
    job_.ParseCommandLine(switches);
    sheet_ = std::make_unique<CMovraneDlg>(job_, picker);
    ASSERT_TRUE(sheet_->Create());
    automation::PumpUntilIdle();
  }
  HWND Item(int id) const { return automation::FindById(sheet_->m_hWnd, id); }
  void Press(int id) {
    ::SendMessage(sheet_->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(sheet_->m_hWnd, id)));
    automation::PumpUntilIdle();
  }
  std::string Text(int id) const {
    char text[256] = "";
    ::GetDlgItemText(Page(), id, text, sizeof text);
    return text;
  }
  HWND Page() const { return sheet_->Page(sheet_->ActiveSlot())->m_hWnd; }
  void Send(int id, UINT message, WPARAM w, LPARAM l) { ::SendDlgItemMessage(Page(), id, message, w, l); }
  // The answers a treasurer gives on each page.
  void Answer(int slot) {
    switch (slot) {
      case kSlotMode:
        Send(IDC_WIZ_TYPE, CB_SETCURSEL, 0, 0);
        ::SetDlgItemText(Page(), IDC_WIZ_FOLDER, inst_->NewFolder().c_str());
        break;
      case kSlotSource: ::SetDlgItemText(Page(), IDC_WIZ_SOURCE_FOLDER, inst_->OldFolder().c_str()); break;
      case kSlotAdult:
        Send(IDC_WIZ_ADULT_LIST, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Adults"));
        break;
      case kSlotSubunitQuestion: ::CheckRadioButton(Page(), IDC_WIZ_YES, IDC_WIZ_NO, IDC_WIZ_YES); break;
      case kSlotIdentification: {
        LRESULT i = ::SendDlgItemMessage(Page(), IDC_WIZ_MEMBERS, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(" Eagle"));
        ASSERT_GE(i, 0);
        Send(IDC_WIZ_MEMBERS, LB_SETSEL, TRUE, i);
        break;
      }
      default: break;
    }
  }
  // Answers and presses Next on every page up to the status page, then
  // Finish; the slots shown.
  std::vector<int> WalkToFinish() {
    std::vector<int> shown;
    for (int guard = 0; guard < kSlotCount + 1; ++guard) {
      const int slot = sheet_->ActiveSlot();
      shown.push_back(slot);
      if (slot == kSlotStatus) {
        EXPECT_FALSE(::IsWindowVisible(Item(IDCANCEL)));
        EXPECT_TRUE(::IsWindowVisible(Item(ID_WIZFINISH)));
        Press(ID_WIZFINISH);
        break;
      }
      Answer(slot);
      Press(ID_WIZNEXT);
      if (sheet_->ActiveSlot() == slot) {
        ADD_FAILURE() << "stuck on slot " << slot << ": " << job_.GetErrorText();
        break;
      }
    }
    return shown;
  }

  std::unique_ptr<OldInstall> inst_;
  CConversion job_;
  std::unique_ptr<CMovraneDlg> sheet_;
};

TEST_F(SheetTest, InstallerSwitchesWalkThroughTheRemainingPagesToFinish) {
  const struct {
    int version;
    const char* switches;
    const char* shown;  // the slots shown, in order
  } kCases[] = {
      {2, "tonias", "145678"},
      {1, "tonias", "145678"},
      {1, "tonis", "1345678"},
      {3, "tnias", "1245678"},
      {1, "s", "012345678"},
      {2, "s", "01245678"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("version ") + std::to_string(c.version) + " switches " + c.switches);
    job_ = CConversion();
    Install(c.version);
    Open(Switches(c.switches));
    EXPECT_FALSE(::IsWindowEnabled(Item(ID_WIZBACK)));  // nothing before the first page
    EXPECT_FALSE(::IsWindowVisible(Item(IDHELP)));
    std::vector<int> shown;
    for (const char* slot = c.shown; *slot; ++slot) shown.push_back(*slot - '0');
    EXPECT_EQ(WalkToFinish(), shown);
    EXPECT_FALSE(sheet_->IsWindowVisible());
    EXPECT_EQ(job_.GetResult(), kStatusSuccessful);
    const bool adult = std::string(c.switches).find('a') != std::string::npos || c.version == 1;
    EXPECT_EQ(job_.GetAdultSubunit(), adult ? "Adults" : "");
    EXPECT_EQ(job_.GetSubunitMembers(), std::vector<std::string>{" Eagle, Patrol"});
    job_.WriteStatusFile();
    EXPECT_EQ(ReadFile(StatusFile()), "0\n");
    sheet_.reset();
    automation::ResetWindows();
  }
}

TEST_F(SheetTest, BackSkipsDisabledPagesAndNoHidesIdentification) {
  Install(2);
  Open(Switches("tonias"));
  Press(ID_WIZNEXT);
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotSubunitQuestion);
  EXPECT_EQ(::IsDlgButtonChecked(Page(), IDC_WIZ_NO), BST_CHECKED);
  CString caption;
  sheet_->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Patrol Question"));
  Press(ID_WIZNEXT);  // No: the identification page is skipped
  EXPECT_EQ(sheet_->ActiveSlot(), kSlotFiscalYears);
  Press(ID_WIZBACK);
  EXPECT_EQ(sheet_->ActiveSlot(), kSlotSubunitQuestion);
  Press(ID_WIZBACK);
  EXPECT_EQ(sheet_->ActiveSlot(), kSlotWelcome);
}

TEST_F(SheetTest, RefusedAnswersKeepThePageAndAFailedYearEndsOnTheStatusPage) {
  Install(3, 1);
  Open(Switches("s"));
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotMode);
  Send(IDC_WIZ_TYPE, CB_SETCURSEL, 0, 0);
  automation::ExpectMessageBox("", "An installation folder must be supplied", IDOK);
  Press(ID_WIZNEXT);
  EXPECT_EQ(sheet_->ActiveSlot(), kSlotMode);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  Answer(kSlotMode);
  Press(ID_WIZNEXT);
  Press(ID_WIZNEXT);
  Answer(kSlotSource);
  Press(ID_WIZNEXT);
  Press(ID_WIZNEXT);
  Press(ID_WIZNEXT);
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotStart);
  std::filesystem::remove(inst_->OldPath("unit", "07"));
  // One box for the failure: a second one would find no answer and fail.
  automation::ExpectMessageBox("Error", "Failed open: ", IDOK);
  Press(ID_WIZNEXT);
  EXPECT_EQ(sheet_->ActiveSlot(), kSlotStatus);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(SheetTest, CancelledRunWritesMinusOne) {
  Install(2);
  job_.ParseCommandLine(Switches("tonias"));
  automation::OnDialog("Welcome", [](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); }, -1);
  RunWizard(job_, nullptr);
  EXPECT_EQ(ReadFile(StatusFile()), "-1\n");
}

TEST_F(SheetTest, ApplicationRunsTheSheetOnceAndNamesItselfByTheUnitType) {
  Install(2);
  const std::string line = Switches("onias") + " -t 1";
  CMovraneApp app(job_, nullptr, line.c_str());
  CWnd* shown = nullptr;
  automation::OnDialog("Welcome", [&shown](HWND h) {
    shown = AfxGetMainWnd();
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  }, -1);
  EXPECT_FALSE(app.InitInstance());
  EXPECT_NE(shown, nullptr);
  EXPECT_STREQ(AfxGetAppName(), "PackTallyo Conversion");
  EXPECT_EQ(ReadFile(StatusFile()), "-1\n");
  // A refused type leaves the name as it was.
  EXPECT_EQ(job_.SetAppType(9), 0);
  EXPECT_STREQ(AfxGetAppName(), "PackTallyo Conversion");
}

// F1 in a page of the wizard opens the manual that ships beside the
// program, at the page's section: the installation has none yet.
TEST_F(SheetTest, FOneInAPageOpensTheManualBesideTheProgramAtThePagesSection) {
  Install(2);
  // The desktop's opener, recording what it is handed; alone on the PATH.
  const std::string bin = inst_->Base() + "/bin", opened = inst_->Base() + "/opened";
  std::filesystem::create_directories(bin);
  ::chmod(bin.c_str(), 0700);
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
  ::chmod((bin + "/xdg-open").c_str(), 0700);
  const char* path = std::getenv("PATH");
  const std::string kept = path ? path : "";
  ::setenv("PATH", bin.c_str(), 1);
  CMovraneApp app(job_, nullptr, Switches("tonias").c_str());
  automation::OnDialog("Welcome", [](HWND h) {
    automation::PressKey(VK_F1);
    automation::PumpUntilIdle();
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  }, -1);
  EXPECT_FALSE(app.InitInstance());
  ::setenv("PATH", kept.c_str(), 1);
  EXPECT_EQ(WholeLinesWritten(opened, 1),
            std::vector<std::string>{shell::FileAddress(ShippedUserManual()) + "#nameddest=" +
                                     shell::TopicName(DialogHelpContext(IDD_WIZ_WELCOME))});
}

TEST_F(SheetTest, AnOldFolderWithAnApostropheIsTakenAndTheStatusFileWritten) {
  Install(2);
  // The previous installation in a folder whose name holds an apostrophe.
  const std::string folder = inst_->Base() + "/o'brien";
  std::filesystem::create_directory_symlink(inst_->OldFolder(), folder);
  CMovraneApp app(job_, nullptr, std::vector<std::string>{"-o", folder, "-a", "Den \"A\" Mom's group", "-s",
                                                          StatusFile()});
  automation::OnDialog("Mode Selection", [](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); }, -1);
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(job_.GetOldFolder(), folder);
  EXPECT_EQ(job_.GetAdultSubunit(), "Den \"A\" Mom's group");
  EXPECT_EQ(job_.GetYears(), (std::vector<std::string>{"2007", "2008"}));
  EXPECT_EQ(ReadFile(StatusFile()), "-1\n");
}

// The old installation's folder named by the disk in bytes that are no
// UTF-8 (a version before this one made it from letters typed in
// Windows-1252), as the picker gives it: the field shows it with "?",
// never the byte that carries it, and Next takes the folder itself, also
// once the treasurer cut the part after it.
TEST_F(SheetTest, AFolderTheProgramCannotShowIsShownWithAQuestionMarkAndTaken) {
  Install(2);
  std::filesystem::create_directory_symlink(inst_->OldFolder(), inst_->Base() + "/Alt \xDC");
  const std::string carried = inst_->Base() + "/Alt \x81" "DC";  // as the program holds it
  class Picking : public FolderPicker {
   public:
    explicit Picking(std::string folder) : folder_(std::move(folder)) {}
    bool PickFolder(CWnd*, const std::string&, std::string& folder) override {
      folder = folder_;
      return true;
    }

   private:
    std::string folder_;
  } picker(carried + "/Daten");
  Open(Switches("tnias"), &picker);
  for (int guard = 0; guard < kSlotCount && sheet_->ActiveSlot() != kSlotSource; ++guard) {
    Answer(sheet_->ActiveSlot());
    Press(ID_WIZNEXT);
  }
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotSource);
  ::SendMessage(Item(IDC_WIZ_BROWSE), BM_CLICK, 0, 0);
  automation::PumpUntilIdle();
  EXPECT_EQ(Text(IDC_WIZ_SOURCE_FOLDER), inst_->Base() + "/Alt ?/Daten");
  ::SetWindowText(Item(IDC_WIZ_SOURCE_FOLDER), (inst_->Base() + "/Alt ?").c_str());
  Press(ID_WIZNEXT);
  EXPECT_NE(sheet_->ActiveSlot(), kSlotSource) << job_.GetErrorText();
  EXPECT_EQ(job_.GetOldFolder(), carried);
}

TEST_F(SheetTest, BrowseButtonsShowTheFolderPictureOfTheirState) {
  Install(2);
  FakePicker picker;
  Open(Switches("s"), &picker);
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotMode);
  HWND button = Item(IDC_WIZ_BROWSE);
  ASSERT_NE(button, nullptr);
  // The 16 x 13 picture sits centred in the button.
  auto pixel = [button](int x, int y) {
    RECT r{};
    ::GetClientRect(button, &r);
    return automation::PixelAt(button, 2 + (r.right - 4 - 16) / 2 + x, 2 + (r.bottom - 4 - 13) / 2 + y);
  };
  const COLORREF yellow = RGB(255, 255, 0), white = RGB(255, 255, 255);
  EXPECT_EQ(pixel(8, 8), yellow);
  EXPECT_EQ(pixel(5, 6), white);
  ::SetFocus(button);
  automation::PumpUntilIdle();
  EXPECT_EQ(pixel(5, 6), RGB(0, 0, 128));
  ::EnableWindow(button, FALSE);
  automation::PumpUntilIdle();
  EXPECT_EQ(pixel(8, 8), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(2, 1), GetSysColor(COLOR_3DSHADOW));
  ::EnableWindow(button, TRUE);
  automation::Click(button, POINT{4, 4});
  automation::PumpUntilIdle();
  EXPECT_EQ(picker.titles, std::vector<std::string>{"Installation Folder"});
}

TEST_F(SheetTest, MinimisedSheetShowsTheProgramIconCentred) {
  Install(2);
  Open(Switches("tonias"));
  HWND h = sheet_->m_hWnd;
  const LRESULT icon = ::SendMessage(h, WM_QUERYDRAGICON, 0, 0);
  EXPECT_EQ(icon, reinterpret_cast<LRESULT>(::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_WIZ_PROGRAM))));
  ::ShowWindow(h, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(h));
  // Only the sheet's own painting: the host shows no children of a
  // minimised window.
  for (HWND child = ::GetWindow(h, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::ShowWindow(child, SW_HIDE);
  ::InvalidateRect(h, nullptr, TRUE);
  automation::PumpUntilIdle();
  RECT r{};
  ::GetClientRect(h, &r);
  const int x = (r.right - 32 + 1) / 2, y = (r.bottom - 32 + 1) / 2;
  // The icon's see-through corner shows the erased face; its books do not.
  EXPECT_EQ(automation::PixelAt(h, x + 31, y), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(automation::PixelAt(h, x + 1, y + 1), RGB(0, 0, 0));
  EXPECT_EQ(automation::PixelAt(h, x + 5, y + 10), RGB(128, 128, 128));
  EXPECT_EQ(automation::PixelAt(h, x + 22, y + 22), RGB(0, 128, 0));
  ::ShowWindow(h, SW_RESTORE);
}

TEST_F(SheetTest, FiscalYearRowsScrollAndBrowseThroughThePicker) {
  Install(3, 7);
  FakePicker picker;
  Open(Switches("tonias"), &picker);
  Press(ID_WIZNEXT);
  Press(ID_WIZNEXT);
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotFiscalYears);
  HWND bar = Item(IDC_WIZ_YEAR_SCROLL);
  EXPECT_TRUE(::IsWindowEnabled(bar));
  ::SendMessage(Page(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(Text(1026), "2013:");
  EXPECT_FALSE(::IsWindowVisible(Item(1027)));
  // Unchecking a year disables its folder and browse button.
  ::SendMessage(Item(1026), BM_CLICK, 0, 0);
  automation::PumpUntilIdle();
  EXPECT_FALSE(::IsWindowEnabled(Item(1028)));
  EXPECT_FALSE(::IsWindowEnabled(Item(1029)));
  ::SendMessage(Item(1026), BM_CLICK, 0, 0);
  ::SendMessage(Item(1029), BM_CLICK, 0, 0);
  automation::PumpUntilIdle();
  ASSERT_EQ(picker.titles, std::vector<std::string>{"2013 Data Folder"});
  EXPECT_EQ(picker.starts[0], inst_->NewFolder() + "/fy2013");
  EXPECT_EQ(Text(1028), "/picked");
}

// The treasurer runs the wizard again after a run that failed on 2008 and
// left 2007 converted and listed: the fiscal-year page leaves 2007
// unticked, also after Back from the start page, and a 2007 ticked again
// is reported converted before; the run converts what was left and ends
// Successful, with 0 in the status file, 2007 kept as it is.
TEST_F(SheetTest, ARunAgainAfterAFailedYearConvertsWhatWasLeftAndEndsSuccessful) {
  const struct {
    const char* what;
    bool back;       // Back from the start page and Next again
    bool tickAgain;  // 2007 ticked again
    const char* line2007;
  } kCases[] = {
      {"as the page leaves it", false, false, "2007:\t\tSkipped"},
      {"back from the start page", true, false, "2007:\t\tSkipped"},
      {"2007 ticked again, the question's default keeping it", false, true, "2007:\t\tSkipped (converted before)"},
  };
  namespace fs = std::filesystem;
  using Files = std::map<std::string, std::string>;
  auto years = [this] {
    Files files;
    for (const auto& e : fs::recursive_directory_iterator(inst_->NewFolder()))
      if (e.is_regular_file() && e.path().parent_path() != inst_->NewFolder())
        files[fs::relative(e.path(), inst_->NewFolder()).string()] = ReadFile(e.path().string());
    return files;
  };
  auto again = [this] {
    sheet_.reset();
    automation::ResetWindows();
    job_ = CConversion();
    Open(Switches("tonias"));
  };
  auto untilSlot = [this](int wanted) {
    for (int guard = 0; guard < kSlotCount && sheet_->ActiveSlot() != wanted; ++guard) {
      Answer(sheet_->ActiveSlot());
      Press(ID_WIZNEXT);
    }
    ASSERT_EQ(sheet_->ActiveSlot(), wanted);
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Install(2);
    // The years as a run without failures converts them.
    again();
    WalkToFinish();
    ASSERT_EQ(job_.GetResult(), kStatusSuccessful);
    const Files clean = years();
    fs::remove_all(inst_->NewFolder());
    fs::create_directory(inst_->NewFolder());

    // The first run: a write of 2008's transactions fails.
    again();
    SetFileCallHook([](FileCall call, const std::string& path) {
      return call == FileCall::kWrite && fs::path(path).filename() == "trans408.dat";
    });
    automation::ExpectMessageBox("Error", "Failed write: ", IDOK);
    WalkToFinish();
    SetFileCallHook(nullptr);
    ASSERT_TRUE(automation::PendingExpectations().empty());
    ASSERT_EQ(job_.GetYearStatus(), (std::vector<unsigned>{kStatusSuccessful, kStatusError}));
    // An entry made in 2007 since, which no run may convert over.
    const std::string trans = inst_->NewFolder() + "/fy2007/trans407.dat";
    AppendEntries(trans, 40);
    Files expected = clean;
    expected["fy2007/trans407.dat"] = ReadFile(trans);

    // The run again: no box but the question about 2007, when it is ticked
    // again, is answered, so any other box fails the test.
    again();
    std::vector<std::string> asked;
    if (c.tickAgain) AnswerQuestionsByKeys({{VK_RETURN, false}}, &asked);
    untilSlot(kSlotFiscalYears);
    EXPECT_EQ(::IsDlgButtonChecked(Page(), 1026), BST_UNCHECKED);
    EXPECT_FALSE(::IsWindowEnabled(Item(1028)));
    EXPECT_EQ(::IsDlgButtonChecked(Page(), 1027), BST_CHECKED);
    if (c.back) {
      Press(ID_WIZNEXT);
      ASSERT_EQ(sheet_->ActiveSlot(), kSlotStart);
      Press(ID_WIZBACK);
      ASSERT_EQ(sheet_->ActiveSlot(), kSlotFiscalYears);
      EXPECT_EQ(::IsDlgButtonChecked(Page(), 1026), BST_UNCHECKED);
      EXPECT_EQ(Text(1028), inst_->NewFolder() + "/fy2007");
    }
    if (c.tickAgain) ::SendMessage(Item(1026), BM_CLICK, 0, 0);
    EXPECT_EQ(WalkToFinish().back(), kSlotStatus);
    EXPECT_EQ(asked.size(), c.tickAgain ? 1u : 0u);
    EXPECT_EQ(job_.GetResult(), kStatusSuccessful);
    const std::vector<std::string>& lines = job_.GetStatusLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line2007), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2008:\t\tSuccessful"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Configuration:\tSuccessful"), lines.end());
    job_.WriteStatusFile();
    EXPECT_EQ(ReadFile(StatusFile()), "0\n");
    // 2007 with its entry, 2008 as a run without failures converts it, and
    // both listed.
    EXPECT_EQ(years(), expected);
    const std::string config = ReadFile(inst_->NewFolder() + "/config4.sl");
    for (const char* year : {"2007", "2008"})
      EXPECT_NE(config.find(std::string("Data Folder\t= ") + year + "/" + inst_->NewFolder() + "/fy" + year + "\n"),
                std::string::npos)
          << config;
  }
}

// The installation converted and used since, its program folder moved and
// its configuration gone: a year whose folder holds its books is never
// converted over unless the treasurer says so. (A program folder reached
// through a link is refused: the program never works on the books through
// one.)
TEST_F(SheetTest, ARunAgainOverAnInstallationInUseKeepsItsBooksUnlessTheTreasurerSaysOtherwise) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::vector<std::pair<UINT, bool>> keys;  // key, with Alt
    bool replaced;
  } kCases[] = {
      {"Enter takes the default, which keeps the books", {{VK_RETURN, false}}, false},
      {"Esc does not answer; N keeps them", {{VK_ESCAPE, false}, {'N', false}}, false},
      {"Alt+Y converts over them", {{'Y', true}}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    sheet_.reset();
    automation::ResetWindows();
    job_ = CConversion();
    Install(2);
    Open(Switches("tonias"));
    WalkToFinish();
    ASSERT_EQ(job_.GetResult(), kStatusSuccessful);
    // A month of entries in 2008 since.
    const std::string moved = inst_->Base() + "/troop";
    const std::string trans = moved + "/fy2008/trans408.dat";
    const std::string converted = ReadFile(inst_->NewFolder() + "/fy2008/trans408.dat");
    AppendEntries(inst_->NewFolder() + "/fy2008/trans408.dat", 120);
    fs::remove(inst_->NewFolder() + "/config4.sl");
    fs::rename(inst_->NewFolder(), moved);
    const std::string used = ReadFile(trans);
    // The same folder reached through a link is refused, nothing written.
    const std::string link = inst_->Base() + "/linked";
    fs::create_directory_symlink(moved, link);
    EXPECT_EQ(job_.SetInstallFolder(link), 0);
    EXPECT_NE(job_.GetErrorText().find("never works on the books through a link"), std::string::npos)
        << job_.GetErrorText();

    sheet_.reset();
    automation::ResetWindows();
    job_ = CConversion();
    Open(" -t 0 -o " + inst_->OldFolder() + " -n " + moved + " -i /imp -a Adults -s " + StatusFile());
    for (int guard = 0; guard < kSlotCount && sheet_->ActiveSlot() != kSlotFiscalYears; ++guard) {
      Answer(sheet_->ActiveSlot());
      Press(ID_WIZNEXT);
    }
    ASSERT_EQ(sheet_->ActiveSlot(), kSlotFiscalYears);
    // Both years hold their books: neither is ticked to convert.
    EXPECT_EQ(::IsDlgButtonChecked(Page(), 1026), BST_UNCHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(Page(), 1027), BST_UNCHECKED);
    // The treasurer ticks 2008 anyway, and is asked.
    ASSERT_TRUE(automation::ClickControl(Page(), 1027));
    automation::PumpUntilIdle();
    EXPECT_EQ(::IsDlgButtonChecked(Page(), 1027), BST_CHECKED);
    std::vector<std::string> asked;
    AnswerQuestionsByKeys(c.keys, &asked);
    EXPECT_EQ(WalkToFinish().back(), kSlotStatus);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("FY2008"), std::string::npos) << asked[0];
    EXPECT_EQ(ReadFile(trans), c.replaced ? converted : used);
    const std::vector<std::string>& lines = job_.GetStatusLines();
    const char* line2008 = c.replaced ? "2008:\t\tSuccessful" : "2008:\t\tSkipped (converted before)";
    EXPECT_NE(std::find(lines.begin(), lines.end(), line2008), lines.end());
    // The configuration is written again and lists both years.
    const std::string config = ReadFile(moved + "/config4.sl");
    EXPECT_EQ(config.rfind("Fiscal Year\t= 2008\n", 0), 0u) << config;
    for (const char* year : {"2007", "2008"})
      EXPECT_NE(config.find(std::string("Data Folder\t= ") + year + "/" + moved + "/fy" + year + "\n"),
                std::string::npos)
          << config;
    EXPECT_EQ(job_.GetResult(), kStatusSuccessful);
    job_.WriteStatusFile();
    EXPECT_EQ(ReadFile(StatusFile()), "0\n");
    fs::remove(link);
  }
}

TEST_F(SheetTest, BrowseButtonsAreDisabledWithoutAPicker) {
  Install(2);
  Open(Switches("s"));
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotMode);
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_WIZ_BROWSE)));
}

TEST_F(SheetTest, PagesMatchTheirPictures) {
  Install(2);
  Open(Switches("tonias"));
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotWelcome);
  EXPECT_TRUE(golden::Matches("wizard/welcome_page.png",
                              [&](const std::string& path) { return automation::RenderToPng(sheet_->m_hWnd, path); }));
  Press(ID_WIZNEXT);
  Press(ID_WIZNEXT);
  Press(ID_WIZNEXT);
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotStart);
  Press(ID_WIZNEXT);
  ASSERT_EQ(sheet_->ActiveSlot(), kSlotStatus);
  EXPECT_TRUE(golden::Matches("wizard/status_page.png",
                              [&](const std::string& path) { return automation::RenderToPng(sheet_->m_hWnd, path); }));
}

}  // namespace

namespace {

// The picker opens in the folder given, shows only folders, and OK returns
// the folder shown without the dummy file name.
TEST(FolderDialog, ReturnsTheFolderShownWithOnlyTheFoldersVisible) {
  automation::ResetWindows();
  oldinst::OldInstall inst(2);
  std::filesystem::create_directories(inst.NewFolder() + "/fy2008");
  bool seen = false;
  automation::OnDialog("2008 Data Folder", [&](HWND h) {
    seen = true;
    for (int hidden : {stc2, stc3, edt1, lst1, cmb1}) EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, hidden))) << hidden;
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, lst2)));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, lst2));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDHELP)));
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  }, -1);
  DialogFolderPicker picker;
  std::string folder = inst.NewFolder() + "/fy2008";
  EXPECT_TRUE(picker.PickFolder(nullptr, "2008 Data Folder", folder));
  EXPECT_TRUE(seen);
  EXPECT_EQ(folder, inst.NewFolder() + "/fy2008");
  automation::OnDialog("Root Folder", [](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); }, -1);
  EXPECT_FALSE(picker.PickFolder(nullptr, "Root Folder", folder));
  EXPECT_EQ(folder, inst.NewFolder() + "/fy2008");
  automation::ResetWindows();
}

}  // namespace
