// PrintDlg: the default printer without showing, or the drawn dialog; the
// chosen printer goes back as DEVMODE and DEVNAMES blocks and, on request, a
// printer DC.
#include "platform/commdlg/PrintDlg.h"

#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/controls/ClickSelectsField.h"
#include "platform/controls/CtlEdit.h"
#include "platform/window/CtlDefs.h"
#include "platform/dialogs/Dialog.h"
#include "platform/print/PrinterDc.h"
#include "platform/print/Printers.h"
#include "platform/window/Messages.h"

namespace {

// Records the code for CommDlgExtendedError and yields FALSE, so a failing path can report and
// leave in a single return statement.
BOOL Fail(DWORD code) {
  commdlg::SetExtendedError(code);
  return FALSE;
}

struct PaperName {
  short paper;
  const char* name;
};
// The position in this table is also the index in the paper combo: OnInitDialog adds the names in
// this order and TakeSetup turns the selected index back into a paper. A4, for example, is index 2
// in both, so the two loops must not filter or reorder it.
constexpr PaperName kPapers[] = {
    {DMPAPER_LETTER, "Letter 8 1/2 x 11 in"},
    {DMPAPER_LEGAL, "Legal 8 1/2 x 14 in"},
    {DMPAPER_A4, "A4 210 x 297 mm"},
    {DMPAPER_A5, "A5 148 x 210 mm"},
};

// The name of the file printed into. The dialog keeps the last one, so a
// click that gives the field the focus selects it whole, as the date and
// amount fields do: a name typed next replaces it rather than landing in
// its middle (a second PDF went to the kept path with the new one typed
// inside it). A later click places the caret, to mend the name.
class FileNameEdit : public CEdit {
 protected:
  void OnSetFocus(CWnd* oldWnd) override {
    click_.FocusTaken();
    CEdit::OnSetFocus(oldWnd);
  }
  void OnLButtonDown(UINT flags, CPoint point) override {
    // A true result from Click means the click has been used up, so CEdit must not see it; its own
    // handling would place the caret and drop the selection.
    if (!click_.Click(*this)) CEdit::OnLButtonDown(flags, point);
  }

 private:
  ClickSelectsField click_;
};

// What the dialog edits: the printer, its settings and the page range.
struct Choice {
  std::vector<printing::PrinterInfo> printers;
  int printer = 0;
  DEVMODE devMode;
  std::string file;
};

// One class drives both templates: setup_ picks the template, which controls are touched and which
// Take method runs on OK. Edits to the printer go straight into the Choice, while the PRINTDLG is
// written by TakePrint once its input has passed.
class PrintDlgWindow : public CDialog {
 public:
  PrintDlgWindow(PRINTDLG* pd, Choice* choice, CWnd* parent)
      : CDialog((pd->Flags & PD_PRINTSETUP) ? IDD_PRINTSETUPDLG : IDD_PRINTDLG, parent),
        pd_(pd),
        choice_(choice),
        setup_((pd->Flags & PD_PRINTSETUP) != 0) {
    // Each hook counts only with its own enable flag and its own kind of dialog; a pointer set
    // without the flag is ignored.
    if (setup_ && (pd->Flags & PD_ENABLESETUPHOOK)) hook_ = pd->lpfnSetupHook;
    if (!setup_ && (pd->Flags & PD_ENABLEPRINTHOOK)) hook_ = pd->lpfnPrintHook;
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const auto& p : choice_->printers) Combo(IDC_PD_PRINTER, CB_ADDSTRING, 0, p.name.c_str());
    // The combo index serves as the index into choice_->printers, here and in OnCommand.
    Combo(IDC_PD_PRINTER, CB_SETCURSEL, static_cast<WPARAM>(choice_->printer));
    const DEVMODE& dm = choice_->devMode;
    if (setup_) {
      // A paper size that is not in the table shows as the first entry, Letter, and OK then stores
      // Letter.
      int sel = 0;
      for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
        Combo(IDC_PD_PAPER, CB_ADDSTRING, 0, kPapers[i].name);
        if (kPapers[i].paper == dm.dmPaperSize) sel = i;
      }
      Combo(IDC_PD_PAPER, CB_SETCURSEL, static_cast<WPARAM>(sel));
      CheckRadioButton(IDC_PD_PORTRAIT, IDC_PD_LANDSCAPE,
                       dm.dmOrientation == DMORIENT_LANDSCAPE ? IDC_PD_LANDSCAPE : IDC_PD_PORTRAIT);
    } else {
      const DWORD f = pd_->Flags;
      const bool useDevMode = (f & PD_USEDEVMODECOPIESANDCOLLATE) != 0;
      // A count of 0 in nCopies is shown as 1, since TakePrint would refuse 0.
      SetDlgItemInt(IDC_PD_COPIES, useDevMode ? dm.dmCopies : (pd_->nCopies ? pd_->nCopies : 1), FALSE);
      CheckDlgButton(IDC_PD_COLLATE, useDevMode ? dm.dmCollate == DMCOLLATE_TRUE : (f & PD_COLLATE) != 0);
      if (!(f & PD_NOPAGENUMS)) {
        SetDlgItemInt(IDC_PD_FROM, pd_->nFromPage, FALSE);
        SetDlgItemInt(IDC_PD_TO, pd_->nToPage, FALSE);
      }
      GetDlgItem(IDC_PD_PAGES)->EnableWindow(!(f & PD_NOPAGENUMS));
      GetDlgItem(IDC_PD_SELECTION)->EnableWindow(!(f & PD_NOSELECTION));
      // Page numbers win when the caller sets both PD_PAGENUMS and PD_SELECTION.
      const int range = (f & PD_PAGENUMS) ? IDC_PD_PAGES : (f & PD_SELECTION) ? IDC_PD_SELECTION : IDC_PD_ALL;
      CheckRadioButton(IDC_PD_ALL, IDC_PD_PAGES, range);
      CheckDlgButton(IDC_PD_TOFILE, (f & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
      if (f & PD_HIDEPRINTTOFILE) GetDlgItem(IDC_PD_TOFILE)->ShowWindow(SW_HIDE);
      if (f & PD_DISABLEPRINTTOFILE) GetDlgItem(IDC_PD_TOFILE)->EnableWindow(FALSE);
      SetDlgItemText(IDC_PD_FILE, choice_->file.c_str());
      file_.SubclassDlgItem(IDC_PD_FILE, this);
    }
    ShowPrinter();
    // The hook runs last so that it finds the controls filled and can change them; its lParam is
    // the caller's PRINTDLG.
    if (hook_) hook_(m_hWnd, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(pd_));
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // WM_INITDIALOG is held back here because OnInitDialog passes it on itself, after the controls
    // are filled. For other messages a nonzero result from the hook ends the handling and becomes
    // the message's result.
    if (hook_ && message != WM_INITDIALOG) {
      if (const UINT_PTR handled = hook_(m_hWnd, message, wParam, lParam)) return static_cast<LRESULT>(handled);
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_PD_PRINTER && code == CBN_SELCHANGE) {
      const int sel = Combo(IDC_PD_PRINTER, CB_GETCURSEL);
      // Picking the same printer again keeps its settings; -1, no selection, is ignored.
      if (sel >= 0 && sel != choice_->printer) {
        choice_->printer = sel;
        const printing::PrinterInfo& p = choice_->printers[static_cast<std::size_t>(sel)];
        // A new printer brings its own default settings, but the copies and collation carry over.
        // In setup, the paper and orientation on show still win, because TakeSetup reads them from
        // the controls.
        const DEVMODE old = choice_->devMode;
        choice_->devMode = printing::DefaultDevMode(p);
        choice_->devMode.dmCopies = old.dmCopies;
        choice_->devMode.dmCollate = old.dmCollate;
      }
      ShowPrinter();
      return TRUE;
    }
    if (id == IDC_PD_TOFILE || ((id == IDC_PD_FROM || id == IDC_PD_TO) && code == EN_CHANGE)) {
      // Typing a page number selects the Pages button. The focus test keeps out the EN_CHANGE that
      // OnInitDialog causes by filling the fields, which would otherwise override the range the
      // caller asked for.
      if (id != IDC_PD_TOFILE && GetFocus() == GetDlgItem(id)) CheckRadioButton(IDC_PD_ALL, IDC_PD_PAGES, IDC_PD_PAGES);
      ShowPrinter();
    }
    return CDialog::OnCommand(wParam, lParam);
  }

  void OnOK() override {
    // A refused value leaves the dialog open, with the focus on the field to mend.
    if (setup_ ? !TakeSetup() : !TakePrint()) return;
    CDialog::OnOK();
  }

 private:
  int Combo(int id, UINT message, WPARAM wParam = 0, const char* text = nullptr) {
    return static_cast<int>(::SendDlgItemMessage(m_hWnd, id, message, wParam, reinterpret_cast<LPARAM>(text)));
  }

  const printing::PrinterInfo& Printer() const {
    return choice_->printers[static_cast<std::size_t>(choice_->printer)];
  }
  // A PDF printer prints into a file whatever the check box says, so the name field is enabled and
  // required for it.
  bool ToFile() const { return Printer().pdf || IsDlgButtonChecked(IDC_PD_TOFILE) == BST_CHECKED; }

  void ShowPrinter() {
    const printing::PrinterInfo& p = Printer();
    SetDlgItemText(IDC_PD_WHERE, p.pdf ? "A PDF file" : "CUPS printer queue");
    if (!setup_) {
      GetDlgItem(IDC_PD_FILE)->EnableWindow(ToFile());
      GetDlgItem(IDC_PD_TOFILE)->EnableWindow(!p.pdf && !(pd_->Flags & PD_DISABLEPRINTTOFILE));
    }
  }

  // Returns false so that TakePrint can refuse and leave in one statement; the focus moves after
  // the message box has closed.
  bool Refuse(int control, const char* text) {
    MessageBox(text, setup_ ? "Print Setup" : "Print", MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(control));
    return false;
  }

  bool TakeSetup() {
    const int paper = Combo(IDC_PD_PAPER, CB_GETCURSEL);
    DEVMODE& dm = choice_->devMode;
    if (paper >= 0) dm.dmPaperSize = kPapers[paper].paper;
    // A custom length or width still marked as valid would compete with the paper size just
    // chosen.
    dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    dm.dmOrientation = IsDlgButtonChecked(IDC_PD_LANDSCAPE) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return true;
  }

  // Checks every field before it writes anything, so a refused OK leaves the PRINTDLG and the
  // Choice as they were.
  bool TakePrint() {
    BOOL ok = FALSE;
    const UINT copies = GetDlgItemInt(IDC_PD_COPIES, &ok, FALSE);
    if (!ok || copies < 1 || copies > 9999)
      return Refuse(IDC_PD_COPIES, "The number of copies must be between 1 and 9999.");
    // Without the Pages button the caller's own page numbers go back unchanged.
    WORD from = pd_->nFromPage, to = pd_->nToPage;
    const bool pages = IsDlgButtonChecked(IDC_PD_PAGES) == BST_CHECKED;
    if (pages) {
      BOOL okFrom = FALSE, okTo = FALSE;
      const UINT f = GetDlgItemInt(IDC_PD_FROM, &okFrom, FALSE);
      const UINT t = GetDlgItemInt(IDC_PD_TO, &okTo, FALSE);
      if (!okFrom || !okTo || f < pd_->nMinPage || t > pd_->nMaxPage || f > t || t < pd_->nMinPage) {
        const CString text = CString("This value is not within the page range.\nEnter a number between ") +
                             CString(std::to_string(pd_->nMinPage).c_str()) + " and " +
                             CString(std::to_string(pd_->nMaxPage).c_str()) + ".";
        // Points at the field to blame. With pages 1 to 10, 5 to 12 goes to the To field, 0 to 4
        // goes to From, and 8 to 3 goes to To because 8 alone is in range.
        return Refuse(okFrom && f >= pd_->nMinPage && f <= pd_->nMaxPage ? IDC_PD_TO : IDC_PD_FROM, text);
      }
      from = static_cast<WORD>(f);
      to = static_cast<WORD>(t);
    }
    CString file;
    GetDlgItemText(IDC_PD_FILE, file);
    // Trimmed first, so a name of blanks counts as empty.
    file.Trim();
    if (ToFile() && file.IsEmpty()) return Refuse(IDC_PD_FILE, "Enter the name of the file to print into.");
    const bool collate = IsDlgButtonChecked(IDC_PD_COLLATE) == BST_CHECKED;
    DWORD& f = pd_->Flags;
    // Cleared first so that choices from an earlier call do not linger; with none set again the
    // range is all pages.
    f &= ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
    if (pages) f |= PD_PAGENUMS;
    else if (IsDlgButtonChecked(IDC_PD_SELECTION) == BST_CHECKED) f |= PD_SELECTION;
    // The flag is for a queue printed into a file; a PDF printer carries its file name in
    // choice_->file alone.
    if (!Printer().pdf && ToFile()) f |= PD_PRINTTOFILE;
    pd_->nFromPage = from;
    pd_->nToPage = to;
    DEVMODE& dm = choice_->devMode;
    // The count goes to one side only, or it would be multiplied: for 3 copies either dmCopies is
    // 3 and nCopies 1, or the reverse.
    if (f & PD_USEDEVMODECOPIESANDCOLLATE) {
      dm.dmCopies = static_cast<short>(copies);
      dm.dmCollate = collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
      pd_->nCopies = 1;
    } else {
      // The program makes the copies itself; the printer prints each once.
      dm.dmCopies = 1;
      dm.dmCollate = DMCOLLATE_FALSE;
      pd_->nCopies = static_cast<WORD>(copies);
      if (collate) f |= PD_COLLATE;
    }
    choice_->file = ToFile() ? std::string(file.GetString()) : std::string();
    return true;
  }

  PRINTDLG* pd_;
  Choice* choice_;
  bool setup_;
  LPPRINTHOOKPROC hook_ = nullptr;
  FileNameEdit file_;
};

// Replaces a block handle of the caller's with a new one.
void Replace(HGLOBAL& slot, HGLOBAL block) {
  // The old handle is dead after this, so the caller must read the new one from its PRINTDLG.
  if (slot) GlobalFree(slot);
  slot = block;
}

BOOL Deliver(PRINTDLG* pd, const Choice& c) {
  const printing::PrinterInfo& p = c.printers[static_cast<std::size_t>(c.printer)];
  // Both blocks are made before either handle is replaced, so a failure here leaves the caller's
  // old blocks in place.
  HGLOBAL mode = printing::NewDevModeBlock(c.devMode);
  HGLOBAL names = printing::NewDevNamesBlock(p, c.file);
  if (!mode || !names) {
    if (mode) GlobalFree(mode);
    if (names) GlobalFree(names);
    return Fail(CDERR_INITIALIZATION);
  }
  Replace(pd->hDevMode, mode);
  Replace(pd->hDevNames, names);
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    // PD_RETURNDC wins when both flags are set. The blocks are already delivered by now, even if
    // no DC can be made.
    pd->hDC = (pd->Flags & PD_RETURNDC)
                  ? CreateDC(printing::kDriverName, p.name.c_str(), c.file.c_str(), &c.devMode)
                  : CreateIC(printing::kDriverName, p.name.c_str(), c.file.c_str(), &c.devMode);
    if (!pd->hDC) return Fail(PDERR_CREATEICFAILURE);
  }
  return TRUE;
}

}  // namespace

BOOL PrintDlg(PRINTDLG* pd) {
  // Reset first so that a Cancel, which returns FALSE without a code, reads as 0 and not as an
  // older error.
  commdlg::SetExtendedError(0);
  if (!pd) return Fail(CDERR_INITIALIZATION);
  if (pd->lStructSize != sizeof(PRINTDLG)) return Fail(CDERR_STRUCTSIZE);
  Choice c;
  c.printers = printing::ListPrinters();
  if (c.printers.empty()) return Fail(PDERR_NODEFAULTPRN);
  // With no printer marked as default, the first in the list stays chosen.
  for (std::size_t i = 0; i < c.printers.size(); ++i)
    if (c.printers[i].isDefault) c.printer = static_cast<int>(i);

  if (pd->Flags & PD_RETURNDEFAULT) {
    // The caller's blocks would be lost: they must be empty.
    if (pd->hDevMode || pd->hDevNames) return Fail(PDERR_RETDEFFAILURE);
    c.devMode = printing::DefaultDevMode(c.printers[static_cast<std::size_t>(c.printer)]);
    return Deliver(pd, c);
  }

  // Start from the caller's printer and settings when it gives them.
  std::string driver, device, output;
  // A device name that is no longer in the list leaves the default printer chosen.
  if (pd->hDevNames && printing::ReadDevNames(pd->hDevNames, &driver, &device, &output)) {
    for (std::size_t i = 0; i < c.printers.size(); ++i)
      if (c.printers[i].name == device) c.printer = static_cast<int>(i);
    // An output other than the two port names is a file from an earlier run, and fills the name
    // field again.
    if (output != printing::kPdfPort && output != printing::kCupsPort) c.file = output;
  }
  // The printer must be settled first, as the defaults are its own; a readable block from the
  // caller then replaces them whole.
  c.devMode = printing::DefaultDevMode(c.printers[static_cast<std::size_t>(c.printer)]);
  DEVMODE given;
  if (pd->hDevMode && printing::ReadDevMode(pd->hDevMode, &given)) c.devMode = given;

  const bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
  // Setup shows no pages, so its range is not checked. For printing, pages 1 to 12 with a maximum
  // of 10 fail before the dialog appears.
  if (!setup && (pd->Flags & PD_PAGENUMS) &&
      (pd->nMinPage > pd->nMaxPage || pd->nFromPage < pd->nMinPage || pd->nToPage > pd->nMaxPage ||
       pd->nFromPage > pd->nToPage))
    return Fail(PDERR_INITFAILURE);

  PrintDlgWindow dlg(pd, &c, CWnd::FromHandle(pd->hwndOwner));
  // On Cancel the Choice is simply dropped, and the caller keeps the blocks it passed in.
  if (dlg.DoModal() != IDOK) return FALSE;
  return Deliver(pd, c);
}
