// The print dialog: the default printer without showing, the drawn dialog
// driven through the automation (printer, page range, copies, file), its
// range checks, setup mode, the hook and the extended errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/base/Kernel.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiApi.h"
#include "platform/print/Printers.h"
#include "print_support.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

using printtest::Pick;

// The tests fill a PRINTDLG or a CPrintDialog and, where the dialog is to show, queue a responder
// with OnDialog first; it works the controls while PrintDlg or DoModal is still running, and the
// results are read from the structure afterwards. The hDevMode and hDevNames blocks that come back
// are the caller's: a second call on the same structure starts from them, and they are freed once,
// after their last use. The printer switch is an environment variable of the whole process, so the
// fixture clears it before and after each test, and it drops responders and windows so none reach
// the next one.
class PrintDialog : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("KESTROVA_NO_PRINTERS"); }
  void TearDown() override {
    unsetenv("KESTROVA_NO_PRINTERS");
    automation::ClearResponder();
    automation::ResetWindows();
  }
};


// The message is sent, not posted, so the dialog has handled the click, with any message box it
// raised, by the time this returns. The tests rely on that when they ask right afterwards whether
// the dialog is still there.
void Press(HWND dlg, int id) { SendDlgItemMessage(dlg, id, BM_CLICK, 0, 0); }

// `which` is 0 for the driver, 1 for the device and 2 for the output. A failed read is reported
// with EXPECT because ASSERT cannot be used in a function that returns a value.
std::string Names(HGLOBAL names, int which) {
  std::string n[3];
  EXPECT_TRUE(printing::ReadDevNames(names, &n[0], &n[1], &n[2]));
  return n[which];
}

TEST_F(PrintDialog, ReturnDefaultGivesTheDefaultPrinterWithoutShowing) {
  printing::PrinterInfo def;
  ASSERT_TRUE(printing::DefaultPrinter(&def));
  PRINTDLG pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_TRUE(automation::ModalLog().empty());
  EXPECT_EQ(Names(pd.hDevNames, 0), "winspool");
  EXPECT_EQ(Names(pd.hDevNames, 1), def.name);
  DEVMODE dm;
  ASSERT_TRUE(printing::ReadDevMode(pd.hDevMode, &dm));
  EXPECT_EQ(dm.dmOrientation, def.orientation);
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
  DeleteDC(pd.hDC);

  // Blocks already there would be lost: refused.
  pd.hDC = nullptr;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
  // The refused call needed both blocks still in place, so they are freed only after it.
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);

  PRINTDLG bad;
  bad.lStructSize = 66;
  EXPECT_FALSE(PrintDlg(&bad));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

  // The framework's dialog gives the default printer with a DC that
  // outlives the dialog object.
  HDC kept = nullptr;
  {
    CPrintDialog defaults(FALSE);
    ASSERT_TRUE(defaults.GetDefaults());
    // The DC is copied out before the scope ends, and the blocks are freed inside it because only
    // m_pd holds their handles.
    kept = defaults.GetPrinterDC();
    GlobalFree(defaults.m_pd.hDevMode);
    GlobalFree(defaults.m_pd.hDevNames);
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(GetDeviceCaps(kept, TECHNOLOGY), DT_RASPRINTER);
  DeleteDC(kept);

  // Set last, since it hides the printers from everything after it; TearDown clears it even when
  // an assertion fails.
  setenv("KESTROVA_NO_PRINTERS", "1", 1);
  CPrintDialog none(FALSE);
  EXPECT_FALSE(none.GetDefaults());
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
  EXPECT_EQ(none.GetPrinterDC(), nullptr);
}

TEST_F(PrintDialog, PagesCopiesAndFileComeBackFromTheDialog) {
  // PD_PAGENUMS opens the dialog on the page range, so the responder types the pages without
  // choosing a radio button. PD_NOSELECTION is what greys the Selection choice checked below.
  CPrintDialog dlg(FALSE, PD_PAGENUMS | PD_RETURNDC | PD_NOSELECTION);
  dlg.m_pd.nMinPage = 1;
  dlg.m_pd.nMaxPage = 5;
  dlg.m_pd.nFromPage = 1;
  dlg.m_pd.nToPage = 5;
  automation::OnDialog("Print", [](HWND d) {
    Pick(d, IDC_PD_PRINTER, "PDF file");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_PD_FILE)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PD_SELECTION)));
    SetDlgItemText(d, IDC_PD_FROM, "2");
    SetDlgItemText(d, IDC_PD_TO, "3");
    SetDlgItemText(d, IDC_PD_COPIES, "2");
    CheckDlgButton(d, IDC_PD_COLLATE, BST_CHECKED);
    SetDlgItemText(d, IDC_PD_FILE, "/tmp/kestrova dues.pdf");
    Press(d, IDOK);
  }, IDCANCEL);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.PrintRange());
  EXPECT_EQ(dlg.GetFromPage(), 2);
  EXPECT_EQ(dlg.GetToPage(), 3);
  EXPECT_EQ(dlg.GetCopies(), 2);
  EXPECT_TRUE(dlg.PrintCollate());
  EXPECT_EQ(std::string(dlg.GetDeviceName()), "PDF file");
  // For the PDF printer the port name carries the path of the file typed in the dialog.
  EXPECT_EQ(std::string(dlg.GetPortName()), "/tmp/kestrova dues.pdf");
  // The program makes the copies; the printer's settings print each once.
  ASSERT_NE(dlg.GetDevMode(), nullptr);
  // The dialog was given 2 copies: GetCopies says 2 and dmCopies 1. If both said 2, a program
  // looping over its copies would get 2 x 2 = 4.
  EXPECT_EQ(dlg.GetDevMode()->dmCopies, 1);
  ASSERT_NE(dlg.GetPrinterDC(), nullptr);
  DeleteDC(dlg.GetPrinterDC());
  GlobalFree(dlg.m_pd.hDevMode);
  GlobalFree(dlg.m_pd.hDevNames);
}

TEST_F(PrintDialog, PageRangesOutsideMinAndMaxAreRefusedAndTheDialogStays) {
  struct Case { const char* from; const char* to; };
  // Each pair breaks one rule for the limits 1 to 5: 0 is below the minimum, 6 is above the
  // maximum, 4 to 2 runs backwards, and an empty field holds no number.
  const Case bad[] = {{"0", "3"}, {"2", "6"}, {"4", "2"}, {"", "3"}};
  for (const Case& c : bad) {
    PRINTDLG pd;
    pd.Flags = PD_PAGENUMS;
    pd.nMinPage = 1;
    pd.nMaxPage = 5;
    pd.nFromPage = 1;
    pd.nToPage = 5;
    // The box comes up inside the first Press, while PrintDlg is running, so its answer has to be
    // queued beforehand.
    automation::ExpectMessageBox("Print", "Enter a number between 1 and 5", IDOK);
    automation::OnDialog("Print", [&c](HWND d) {
      Pick(d, IDC_PD_PRINTER, "PDF file");
      SetDlgItemText(d, IDC_PD_FILE, "/tmp/x.pdf");
      SetDlgItemText(d, IDC_PD_FROM, c.from);
      SetDlgItemText(d, IDC_PD_TO, c.to);
      Press(d, IDOK);
      EXPECT_TRUE(IsWindow(d)) << c.from << "-" << c.to;
      // 5 to 5 is a valid range of one page at the upper limit. The structure started with 1 to 5,
      // so a from page of 5 afterwards can only come from this second try.
      SetDlgItemText(d, IDC_PD_FROM, "5");
      SetDlgItemText(d, IDC_PD_TO, "5");
      Press(d, IDOK);
    }, IDCANCEL);
    ASSERT_TRUE(PrintDlg(&pd)) << c.from << "-" << c.to;
    // An expectation still pending would mean the bad range was accepted without its message.
    EXPECT_TRUE(automation::PendingExpectations().empty()) << c.from << "-" << c.to;
    EXPECT_EQ(pd.nFromPage, 5);
    EXPECT_EQ(pd.nToPage, 5);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
  }
  // A range the caller gives outside its own limits fails at the start.
  PRINTDLG pd;
  pd.Flags = PD_PAGENUMS;
  pd.nMinPage = 3;
  pd.nMaxPage = 5;
  // Page 1 lies below the minimum of 3. No responder is queued, as the call has to fail before a
  // dialog shows.
  pd.nFromPage = 1;
  pd.nToPage = 5;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_INITFAILURE);
}

TEST_F(PrintDialog, ThePdfPrinterNeedsAFileAndCancelChangesNothing) {
  PRINTDLG pd;
  automation::ExpectMessageBox("Print", "name of the file", IDOK);
  automation::OnDialog("Print", [](HWND d) {
    Pick(d, IDC_PD_PRINTER, "PDF file");
    // A name of blanks alone counts as no name.
    SetDlgItemText(d, IDC_PD_FILE, "  ");
    Press(d, IDOK);
    EXPECT_TRUE(IsWindow(d));
  }, IDCANCEL);
  // The responder leaves the dialog open, and the IDCANCEL given to OnDialog then closes it. FALSE
  // with an extended error of 0 is how a cancel differs from a failure.
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDevMode, nullptr);
  EXPECT_EQ(pd.hDevNames, nullptr);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// The dialog keeps the file of the last print into one. What the
// treasurer types for the next replaces it whole when a click (or Tab,
// then a click) gave the field the focus; a later click places the caret,
// to mend the name kept.
TEST_F(PrintDialog, ANameTypedAfterAClickIntoTheKeptFileNameReplacesIt) {
  const std::string kept = "/tmp/kestrova first.pdf";
  // Inside the field, past the end of its text, and in its middle.
  const POINT end{240, 6}, middle{40, 6};
  const struct {
    const char* what;
    // `reach` brings the focus or caret to the field, `typed` is then keyed in, and `used` is the
    // output name expected in the DEVNAMES block.
    std::function<void(HWND dlg, HWND file)> reach;
    std::string typed, used;
  } cases[] = {
      {"a click into it", [&](HWND, HWND file) { automation::Click(file, middle); }, "/tmp/kestrova second.pdf",
       "/tmp/kestrova second.pdf"},
      {"Tab to it, then a click", [&](HWND d, HWND file) {
         ::SetFocus(::GetDlgItem(d, IDC_PD_PRINTER));
         // Tab has to lead from the printer list straight to the file field, so this case also
         // depends on the dialog's tab order.
         automation::PressKey(VK_TAB);
         automation::PumpUntilIdle();
         automation::Click(file, middle);
       }, "/tmp/kestrova second.pdf", "/tmp/kestrova second.pdf"},
      {"a second click", [&](HWND, HWND file) {
         automation::Click(file, middle);
         automation::PumpUntilIdle();
         // The first click selects the whole name; this one, past the end of the text, drops the
         // selection and puts the caret last. Typing ".old" then gives "/tmp/kestrova
         // first.pdf.old".
         automation::Click(file, end);
       }, ".old", kept + ".old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first print, into the file kept; its choice goes to the next.
    PRINTDLG next;
    automation::OnDialog("Print", [&](HWND d) {
      Pick(d, IDC_PD_PRINTER, "PDF file");
      SetDlgItemText(d, IDC_PD_FILE, kept.c_str());
      Press(d, IDOK);
    }, IDCANCEL);
    ASSERT_TRUE(PrintDlg(&next));
    std::string shown;
    automation::OnDialog("Print", [&](HWND d) {
      HWND file = GetDlgItem(d, IDC_PD_FILE);
      char text[MAX_PATH] = "";
      GetWindowText(file, text, sizeof text);
      // Copied before anything is typed, so the check below sees the name the dialog opened with.
      shown = text;
      c.reach(d, file);
      // The click must be fully handled before the keys arrive, or they could reach the field
      // ahead of its focus and selection.
      automation::PumpUntilIdle();
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      Press(d, IDOK);
    }, IDCANCEL);
    ASSERT_TRUE(PrintDlg(&next));
    EXPECT_EQ(shown, kept);
    EXPECT_EQ(Names(next.hDevNames, 2), c.used);
    GlobalFree(next.hDevMode);
    GlobalFree(next.hDevNames);
  }
}

// A hook is a plain function pointer and can capture nothing, so what it saw goes through a
// global.
UINT_PTR g_hookInit = 0;
UINT_PTR Hook(HWND, UINT msg, WPARAM, LPARAM lp) {
  // With WM_INITDIALOG the hook's lParam points to the caller's PRINTDLG, which is how lCustData,
  // 77 in the test, gets here.
  if (msg == WM_INITDIALOG) g_hookInit = static_cast<UINT_PTR>(reinterpret_cast<PRINTDLG*>(lp)->lCustData);
  // Zero leaves the message to the dialog's own handling.
  return 0;
}

TEST_F(PrintDialog, SetupModeTakesPaperAndOrientationAndCallsItsHook) {
  PRINTDLG pd;
  pd.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK;
  pd.lpfnSetupHook = Hook;
  pd.lCustData = 77;
  automation::OnDialog("Print Setup", [](HWND d) {
    Pick(d, IDC_PD_PRINTER, "PDF file");
    Pick(d, IDC_PD_PAPER, "A4 210 x 297 mm");
    // Clears the buttons from portrait to landscape and checks the last one given.
    CheckRadioButton(d, IDC_PD_PORTRAIT, IDC_PD_LANDSCAPE, IDC_PD_LANDSCAPE);
    Press(d, IDOK);
  }, IDCANCEL);
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(g_hookInit, 77u);
  DEVMODE dm;
  ASSERT_TRUE(printing::ReadDevMode(pd.hDevMode, &dm));
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  // Shown again with those blocks, it starts from them.
  automation::OnDialog("Print Setup", [](HWND d) {
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_PD_LANDSCAPE), static_cast<UINT>(BST_CHECKED));
    char paper[64] = {};
    GetDlgItemText(d, IDC_PD_PAPER, paper, sizeof paper);
    EXPECT_STREQ(paper, "A4 210 x 297 mm");
    Press(d, IDOK);
  }, IDCANCEL);
  // The hook flag is dropped for the second showing, while hDevMode and hDevNames stay in the
  // structure to supply the paper and orientation.
  pd.Flags = PD_PRINTSETUP;
  ASSERT_TRUE(PrintDlg(&pd));
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

}  // namespace
