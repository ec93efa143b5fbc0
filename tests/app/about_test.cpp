// The About box: its texts for the unit and the two links, opened through
// the desktop opener's seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "app/AboutDlg.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "platform/framework/CWinApp.h"
#include "res/resource.h"

namespace {

// Shared between the tests and the opener below, which has no other way to reach a test's data.
// They outlive each test, so SetUp has to reset both.
std::vector<std::string> opened;
// 33 counts as a successful open, after which a clicked link turns visited; the later tests set 0
// and 2, which leave it unvisited.
int openerResult = 33;
int RecordingOpener(const char* target) {
  // Recorded before the result is returned, so a refused open is listed too.
  opened.push_back(target);
  return openerResult;
}

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    opened.clear();
    openerResult = 33;
    SetShellOpener(RecordingOpener);
    SetUnitType(1);
    // The two parts are joined with a dot, which the first test reads back as "Version 2.11".
    ProgramVersion.SetVersion("2", "11");
    ProgramVersion.WebSite().SetLink("https://kestrova.org/");
    ProgramVersion.PatchLink().SetLink("https://kestrova.org/release");
  }
  void TearDown() override {
    // Takes the recorder out again, so that nothing run after this fixture adds to `opened`.
    SetShellOpener(nullptr);
    automation::ClearResponder();
    automation::ResetWindows();
  }
  static CStaticLink* Link(HWND dlg, int id) {
    // Null unless a CStaticLink is attached to the control; the tests read m_color straight
    // through the result, so `id` must be one of the two links.
    return dynamic_cast<CStaticLink*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, id)));
  }
  // Whether some pixel of the control shows `color`.
  static bool Shows(HWND dlg, int id, COLORREF color) {
    // A click only asks for a repaint; the pixels are current once the queue is empty.
    automation::PumpUntilIdle();
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // PixelAt is given points in the dialog's client area, so the screen corners are converted
    // first. Right and bottom are exclusive: a control from x 10 to 60 is scanned from 10 to 59.
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dlg, &a);
    ScreenToClient(dlg, &b);
    for (int y = a.y; y < b.y; ++y)
      for (int x = a.x; x < b.x; ++x)
        if (automation::PixelAt(dlg, x, y) == color) return true;
    return false;
  }
  static void ClickLink(HWND dlg, int id) {
    automation::Click(GetDlgItem(dlg, id), POINT{3, 3});
    automation::PumpUntilIdle();
  }
  void Run(std::function<void(HWND)> act) {
    // Registered before DoModal, which does not return until the box closes. `act` runs while the
    // box is up, so lambdas may capture the caller's locals by reference.
    automation::OnDialog("About", std::move(act), IDOK);
    CAboutDlg dlg;
    dlg.DoModal();
  }
};

TEST_F(AboutTest, ShowsTheProgramForTheUnitAndOpensItsLinks) {
  std::string caption, version, description, title;
  COLORREF before = 0, after = 0, update = 0;
  Run([&](HWND h) {
    char text[128] = "";
    GetWindowText(h, text, sizeof text);
    caption = text;
    title = FieldText(h, IDC_SHELL_TITLE);
    version = FieldText(h, IDC_ABOUT_VERSION);
    description = FieldText(h, IDC_ABOUT_DESCRIPTION);
    before = Link(h, IDC_ABOUT_WEBSITE)->m_color;
    EXPECT_TRUE(Shows(h, IDC_ABOUT_WEBSITE, CStaticLink::kUnvisited));
    ClickLink(h, IDC_ABOUT_WEBSITE);
    after = Link(h, IDC_ABOUT_WEBSITE)->m_color;
    EXPECT_TRUE(Shows(h, IDC_ABOUT_WEBSITE, CStaticLink::kVisited));
    EXPECT_FALSE(Shows(h, IDC_ABOUT_WEBSITE, CStaticLink::kUnvisited));
    // Read after the website link was clicked, to show that visiting one link leaves the other's
    // color alone.
    update = Link(h, IDC_ABOUT_UPDATE)->m_color;
    // The links show the hand.
    automation::MouseMove(GetDlgItem(h, IDC_ABOUT_UPDATE), POINT{3, 3});
    automation::PumpUntilIdle();
    EXPECT_EQ(automation::CurrentCursor(), LoadCursor(nullptr, IDC_HAND));
    ClickLink(h, IDC_ABOUT_UPDATE);
  });
  EXPECT_EQ(caption, std::string("About ") + ProgramName + " (tm)");
  EXPECT_EQ(title, ProgramTitle);
  EXPECT_EQ(version, "Version 2.11");
  EXPECT_EQ(description, "Comprehensive financial management system\nfor Cub Scout Packs");
  EXPECT_EQ(before, CStaticLink::kUnvisited);
  EXPECT_EQ(after, CStaticLink::kVisited);
  EXPECT_EQ(update, CStaticLink::kUnvisited);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://kestrova.org/", "https://kestrova.org/release"}));

  // A new box starts with blue links again.
  Run([&](HWND h) { before = Link(h, IDC_ABOUT_WEBSITE)->m_color; });
  EXPECT_EQ(before, CStaticLink::kUnvisited);
}

TEST_F(AboutTest, AFailedOpenBeepsAndAnEmptyAddressOpensTheText) {
  openerResult = 0;
  ProgramVersion.WebSite().SetLink("");
  COLORREF color = 0;
  size_t beeps = 0;
  Run([&](HWND h) {
    // Earlier beeps may already be in the list, so only the growth counts: 2 before and 3 after
    // gives 1.
    const size_t start = automation::Beeps().size();
    ClickLink(h, IDC_ABOUT_WEBSITE);
    beeps = automation::Beeps().size() - start;
    color = Link(h, IDC_ABOUT_WEBSITE)->m_color;
  });
  EXPECT_EQ(beeps, 1u);
  EXPECT_EQ(color, CStaticLink::kUnvisited);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://kestrova.org/"}));
}

// Without a program that opens links the box says so and names the address.
TEST_F(AboutTest, WithoutAnOpenerTheLinkSaysSo) {
  // Unlike 0, which only beeps, this result brings up the message box expected below.
  openerResult = 2;
  automation::ExpectMessageBox("Information", "https://kestrova.org/release", IDOK);
  COLORREF color = 0;
  Run([&](HWND h) {
    ClickLink(h, IDC_ABOUT_UPDATE);
    color = Link(h, IDC_ABOUT_UPDATE)->m_color;
  });
  // An expectation still pending would mean the box never appeared.
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(color, CStaticLink::kUnvisited);
}

}  // namespace

namespace {

// The Help buttons of the shell's dialogs ask the application's manual.
TEST_F(AboutTest, HelpButtonAsksForTheManual) {
  // Has to outlive Run, since the Help button looks for the manual while the box is open.
  CWinApp app("Kestrova");
  app.m_pszHelpFilePath = "nosuchmanual.hlp";
  automation::ExpectMessageBox("Information", "manual is not installed", IDOK);
  Run([](HWND h) { Press(h, IDC_SHELL_HELP); });
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

}  // namespace
