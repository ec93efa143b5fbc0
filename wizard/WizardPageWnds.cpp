// The nine page windows of the wizard: each moves the window-free page logic
// (wizard/WizardPages.h) into its controls on activation and the controls'
// answers back on Next.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/framework/WindowDc.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "res/resource.h"
#include "wizard/Conversion.h"
#include "wizard/WizardPages.h"
#include "wizard/WizardSheet.h"

namespace {

// The selected item's text of a drop-down list; empty without a selection.
std::string ComboSelection(const CWnd& page, int id) {
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected.
  int sel = static_cast<int>(page.SendDlgItemMessage(id, CB_GETCURSEL));
  if (sel < 0) return {};
  // The extra character is room for the terminator that CB_GETLBTEXT writes. The text is then cut
  // at the first terminator, because the reported length may exceed the real one.
  std::string text(static_cast<std::size_t>(page.SendDlgItemMessage(id, CB_GETLBTEXTLEN, sel)) + 1, '\0');
  page.SendDlgItemMessage(id, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.find('\0'));
  return text;
}

void FillCombo(CWnd& page, int id, const std::vector<std::string>& items, int selected) {
  page.SendDlgItemMessage(id, CB_RESETCONTENT);
  for (const std::string& item : items)
    page.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // A selected value of -1 makes CB_SETCURSEL clear the selection, which is how a page shows that
  // nothing is chosen yet.
  page.SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

class CModDlg : public CWizPage {
 public:
  CModDlg() : CWizPage(IDD_WIZ_MODE, kSlotMode) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    SetMessage(logic_.text);
    FillCombo(*this, IDC_WIZ_TYPE, logic_.types, logic_.selected);
    SetText(IDC_WIZ_FOLDER, logic_.folder);
    EnableBrowse(IDC_WIZ_BROWSE, true);
  }
  bool Save() override {
    // The list position is passed as the application type itself. That holds because
    // ModePage::Activate lists the types 0 to 3 in that order, so the drop-down must not sort its
    // items.
    return logic_.Next(Job(), static_cast<int>(SendDlgItemMessage(IDC_WIZ_TYPE, CB_GETCURSEL)),
                       GetText(IDC_WIZ_FOLDER));
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_WIZ_BROWSE && HIWORD(wParam) == BN_CLICKED) {
      Browse("Installation Folder", IDC_WIZ_FOLDER);
      return TRUE;
    }
    return CWizPage::OnCommand(wParam, lParam);
  }

 private:
  ModePage logic_;
};

// The welcome and start pages show only their text.
template <class Logic>
class TextWnd : public CWizPage {
 public:
  TextWnd(UINT id, int slot) : CWizPage(id, slot) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    DoDataExchangeText();
  }
  // The message text is all these pages exchange.
  void DoDataExchangeText() { SetMessage(logic_.text); }
  Logic logic_;
};

class CWelDlg : public TextWnd<WelcomePage> {
 public:
  CWelDlg() : TextWnd(IDD_WIZ_WELCOME, kSlotWelcome) {}
};

class CStaDlg : public TextWnd<StartPage> {
 public:
  CStaDlg() : TextWnd(IDD_WIZ_START, kSlotStart) {}

 protected:
  // Pressing Next here runs the whole conversion inside Save, so the sheet moves on to the status
  // page only after it has returned.
  bool Save() override { return logic_.Next(Job()); }
};

class CSrcDlg : public CWizPage {
 public:
  CSrcDlg() : CWizPage(IDD_WIZ_SOURCE, kSlotSource) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    SetMessage(logic_.text);
    SetText(IDC_WIZ_SOURCE_LABEL, logic_.label);
    SetText(IDC_WIZ_SOURCE_FOLDER, logic_.folder);
    SetText(IDC_WIZ_DRIVE_ROOT, logic_.driveRoot);
    EnableBrowse(IDC_WIZ_BROWSE, true);
  }
  bool Save() override {
    // The flow goes along because reading the old installation decides whether the adult page
    // comes next. That must be settled before the sheet asks for the next page.
    return logic_.Next(Job(), Sheet().Flow(), GetText(IDC_WIZ_SOURCE_FOLDER), GetText(IDC_WIZ_DRIVE_ROOT));
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_WIZ_BROWSE && HIWORD(wParam) == BN_CLICKED) {
      Browse(logic_.BrowseTitle(), IDC_WIZ_SOURCE_FOLDER);
      return TRUE;
    }
    return CWizPage::OnCommand(wParam, lParam);
  }

 private:
  SourcePage logic_;
};

class CAQDlg : public CWizPage {
 public:
  CAQDlg() : CWizPage(IDD_WIZ_ADULT, kSlotAdult) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    SetText(IDC_WIZ_ADULT_LABEL, logic_.label);
    SetTitle(logic_.title);
    SetMessage(logic_.text);
    FillCombo(*this, IDC_WIZ_ADULT_LIST, logic_.items, logic_.selected);
  }
  bool Save() override {
    // The text is passed rather than the position, since the list is a sorted copy of the job's
    // order. Without a selection the text is empty, which AdultPage::Next accepts as no choice.
    return logic_.Next(Job(), Sheet().Flow(), ComboSelection(*this, IDC_WIZ_ADULT_LIST));
  }

 private:
  AdultPage logic_;
};

class CSQDlg : public CWizPage {
 public:
  CSQDlg() : CWizPage(IDD_WIZ_SUBUNIT_QUESTION, kSlotSubunitQuestion) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    SetTitle(logic_.title);
    SetMessage(logic_.text);
    // The answer starts at No; a later visit shows the last answer.
    CheckRadioButton(IDC_WIZ_YES, IDC_WIZ_NO, logic_.yes ? IDC_WIZ_YES : IDC_WIZ_NO);
  }
  bool Save() override {
    logic_.Next(Job(), Sheet().Flow(), IsDlgButtonChecked(IDC_WIZ_YES) == BST_CHECKED);
    return true;
  }

 private:
  SubunitQuestionPage logic_;
};

class CSIDDlg : public CWizPage {
 public:
  CSIDDlg() : CWizPage(IDD_WIZ_IDENTIFICATION, kSlotIdentification) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    SetTitle(logic_.title);
    SetMessage(logic_.text);
    SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_RESETCONTENT);
    for (const std::string& item : logic_.items)
      SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // LB_SETSEL takes the state first and the position second. The positions count within
    // logic_.items, so the list box must keep the order in which the items were added.
    for (int index : logic_.selected) SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_SETSEL, TRUE, index);
  }
  bool Save() override {
    int count = static_cast<int>(SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_GETSELCOUNT));
    // LB_GETSELCOUNT can return LB_ERR, which is negative, so the count is held at zero before it
    // becomes a size. With nothing selected, an empty list goes to the job and replaces the
    // earlier marks.
    std::vector<int> indexes(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0)
      SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_GETSELITEMS, static_cast<WPARAM>(count),
                         reinterpret_cast<LPARAM>(indexes.data()));
    std::vector<std::string> texts;
    for (int index : indexes) {
      std::string text(static_cast<std::size_t>(SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_GETTEXTLEN, index)) + 1, '\0');
      SendDlgItemMessage(IDC_WIZ_MEMBERS, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
      text.resize(text.find('\0'));
      texts.push_back(text);
    }
    logic_.Next(Job(), texts);
    return true;
  }

 private:
  IdentificationPage logic_;
};

class CFYSDlg : public CWizPage {
 public:
  CFYSDlg() : CWizPage(IDD_WIZ_FISCAL_YEARS, kSlotFiscalYears) {}

 protected:
  // The three tables run in parallel: entry i of each is the check box, edit field and browse
  // button of row i. The ids are listed because they are not evenly spaced, so a new row needs an
  // entry in all three and a larger kRows.
  static constexpr int kChecks[FiscalYearPage::kRows] = {1026, 1027, 1034, 1037, 1040, 1043};
  static constexpr int kEdits[FiscalYearPage::kRows] = {1028, 1032, 1035, 1038, 1041, 1044};
  static constexpr int kBrowses[FiscalYearPage::kRows] = {1029, 1033, 1036, 1039, 1042, 1045};

  void Load() override {
    logic_.Activate(Job());
    SetMessage(logic_.text);
    SetText(IDC_WIZ_FOLDER, logic_.rootEdit);
    EnableBrowse(IDC_WIZ_ROOT_BROWSE, true);
    SendDlgItemMessage(IDC_WIZ_YEAR_SCROLL, SBM_SETRANGE, 0, logic_.RangeMax());
    if (CWnd* bar = GetDlgItem(IDC_WIZ_YEAR_SCROLL)) bar->EnableWindow(logic_.ScrollEnabled());
    ShowRows();
  }
  bool Save() override {
    // The page logic learns of ticks and typed folders only through SaveRows, so it must run
    // before Next judges them.
    SaveRows();
    return logic_.Next(Job());
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
      if (id == IDC_WIZ_RESET) {
        // ResetFolders reads the root from rootEdit, not from the control, so the typed text is
        // copied first. ShowRows then redraws from the first year, as the reset also moves the
        // position back to 0.
        logic_.rootEdit = GetText(IDC_WIZ_FOLDER);
        logic_.ResetFolders(Job());
        ShowRows();
        return TRUE;
      }
      if (id == IDC_WIZ_ROOT_BROWSE) {
        Browse(logic_.BrowseTitle(-1), IDC_WIZ_FOLDER);
        return TRUE;
      }
      for (int row = 0; row < FiscalYearPage::kRows; ++row) {
        if (id == kChecks[row]) {
          // This only enables or greys the row's folder controls. The tick itself stays in the
          // check box until SaveRows reads it.
          EnableRow(row, IsDlgButtonChecked(id) == BST_CHECKED);
          return TRUE;
        }
        if (id == kBrowses[row]) {
          Browse(logic_.BrowseTitle(row), kEdits[row]);
          return TRUE;
        }
      }
    }
    if (code == EN_KILLFOCUS)
      for (int edit : kEdits)
        if (id == edit) SendDlgItemMessage(id, EM_SETSEL, 0, -1);
    return CWizPage::OnCommand(wParam, lParam);
  }
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override {
    // Translates the scroll bar's codes to the page logic's own. Both thumb codes map to kThumb,
    // so the rows follow while the thumb is dragged; codes not listed go to the base class.
    static const struct {
      UINT bar;
      int page;
    } kCodes[] = {{SB_LINEUP, FiscalYearPage::kLineUp},   {SB_LINEDOWN, FiscalYearPage::kLineDown},
                  {SB_PAGEUP, FiscalYearPage::kPageUp},   {SB_PAGEDOWN, FiscalYearPage::kPageDown},
                  {SB_TOP, FiscalYearPage::kTop},         {SB_BOTTOM, FiscalYearPage::kBottom},
                  {SB_THUMBPOSITION, FiscalYearPage::kThumb}, {SB_THUMBTRACK, FiscalYearPage::kThumb}};
    for (const auto& c : kCodes) {
      if (c.bar != code) continue;
      const int before = logic_.Position();
      // The rows must be saved before the position moves, because EditRow finds the year from the
      // current position. Saved after moving from 0 to 1, the first row's folder would land on the
      // second year.
      SaveRows();
      logic_.Scroll(c.page, static_cast<int>(pos));
      // At either end of the range the position stays as it was, and the rows are not redrawn.
      if (logic_.Position() != before) ShowRows();
      return;
    }
    CWizPage::OnVScroll(code, pos, bar);
  }

 private:
  FiscalYearPage logic_;

  void ShowRows() {
    // Rows returns kRows entries even when fewer years exist, so each index below is valid. Rows
    // past the last year come back blank and hidden.
    const std::vector<FiscalYearPage::Row> rows = logic_.Rows();
    for (int i = 0; i < FiscalYearPage::kRows; ++i) {
      const FiscalYearPage::Row& row = rows[static_cast<std::size_t>(i)];
      for (int id : {kChecks[i], kEdits[i], kBrowses[i]})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(row.visible ? SW_SHOW : SW_HIDE);
      SetText(kChecks[i], row.caption);
      CheckDlgButton(kChecks[i], row.checked ? BST_CHECKED : BST_UNCHECKED);
      SetText(kEdits[i], row.folder);
      EnableRow(i, row.editEnabled);
    }
    // The bar is set from the logic's position, which Scroll may have clamped to something other
    // than the position the user asked for.
    SendDlgItemMessage(IDC_WIZ_YEAR_SCROLL, SBM_SETPOS, static_cast<WPARAM>(logic_.Position()), TRUE);
  }
  void SaveRows() {
    const std::vector<FiscalYearPage::Row> rows = logic_.Rows();
    // Hidden rows stand for no year, so their controls are not read.
    for (int i = 0; i < FiscalYearPage::kRows; ++i)
      if (rows[static_cast<std::size_t>(i)].visible)
        logic_.EditRow(i, IsDlgButtonChecked(kChecks[i]) == BST_CHECKED, GetText(kEdits[i]));
  }
  void EnableRow(int row, bool enable) {
    if (CWnd* edit = GetDlgItem(kEdits[row])) edit->EnableWindow(enable);
    // The browse button follows the tick only when the sheet has a folder picker; without one
    // EnableBrowse keeps it grey.
    EnableBrowse(kBrowses[row], enable);
  }
};

class CCSDlg : public CWizPage {
 public:
  CCSDlg() : CWizPage(IDD_WIZ_STATUS, kSlotStatus) {}

 protected:
  void Load() override {
    logic_.Activate(Job());
    SetMessage(logic_.text);
    SendDlgItemMessage(IDC_WIZ_STATUS_LIST, LB_RESETCONTENT);
    for (const std::string& row : Rows())
      SendDlgItemMessage(IDC_WIZ_STATUS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }

 private:
  // The status lines as rows the list shows whole: measured in its font,
  // with its tab stops (every 32 dialog units of that font), within its
  // width less a scroll bar.
  std::vector<std::string> Rows() {
    CWnd* list = GetDlgItem(IDC_WIZ_STATUS_LIST);
    if (!list) return logic_.lines;
    CClientDC dc(list);
    CFont* font = list->GetFont();
    // The list's font must be in the device context before anything is measured, or the widths
    // would not match what the list draws.
    CFont* before = font ? dc.SelectObject(font) : nullptr;
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The average letter width, rounded to the nearest pixel. If the 52 letters measure 340
    // pixels, 340 / 26 is 13, and (13 + 1) / 2 gives 7, where the true average is about 6.5.
    const int letter = (static_cast<int>(dc.GetTextExtent(letters.c_str(), static_cast<int>(letters.size())).cx) / 26 + 1) / 2;
    // A horizontal dialog unit is a quarter of the average width, so 32 units are 8 letters: a
    // letter of 7 pixels puts the tab stops 56 pixels apart. The floor of 1 keeps the distance
    // above zero.
    const int tab = std::max(letter, 1) * 8;
    RECT client{};
    list->GetClientRect(&client);
    // Room for the scroll bar is taken off whether or not it shows, so rows stay whole once the
    // list grows long enough to need one.
    const int room = client.right - client.left - 4 - ::GetSystemMetrics(SM_CXVSCROLL);
    std::vector<std::string> rows = StatusRows(logic_.lines, room, [&](const std::string& text) {
      // With a single tab position given, GetTabbedTextExtent repeats it as the distance between
      // stops, so one value serves for all tabs of a line.
      return static_cast<int>(dc.GetTabbedTextExtent(text.c_str(), static_cast<int>(text.size()), 1, &tab).cx);
    });
    // The former font goes back in before the device context is released, since the list still
    // owns the one selected here.
    if (before) dc.SelectObject(before);
    return rows;
  }

  StatusPage logic_;
};

}  // namespace

// Makes the window for a slot and hands its ownership to the caller. The status page is the
// default case, so a newly added slot needs its own case or it would show a second status page.
std::unique_ptr<CWizPage> MakeWizardPage(int slot) {
  switch (slot) {
    case kSlotMode: return std::make_unique<CModDlg>();
    case kSlotWelcome: return std::make_unique<CWelDlg>();
    case kSlotSource: return std::make_unique<CSrcDlg>();
    case kSlotAdult: return std::make_unique<CAQDlg>();
    case kSlotSubunitQuestion: return std::make_unique<CSQDlg>();
    case kSlotIdentification: return std::make_unique<CSIDDlg>();
    case kSlotFiscalYears: return std::make_unique<CFYSDlg>();
    case kSlotStart: return std::make_unique<CStaDlg>();
    default: return std::make_unique<CCSDlg>();
  }
}
