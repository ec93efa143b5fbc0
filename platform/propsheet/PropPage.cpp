// CPropertyPage: a child dialog that answers its sheet's PSN_ notifications.
#include "platform/propsheet/PropPage.h"

#include "platform/base/HelpDefs.h"

#include "platform/window/CtlDefs.h"

// Gives a page its window from a restyled copy of its template and turns the sheet's PSN_ codes
// into calls of virtual members, whose answers become the numbers the sheet tests. The window has
// to exist before a notification can arrive, because OnNotify compares the sender with the page's
// parent. Towards the sheet the page only sends messages, so it needs none of the sheet's members.
// By default, data goes from controls to variables on leaving and back again on later activations.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {

// The page's template as a child: no caption, frame or pop-up style, hidden,
// its controls part of the sheet's keyboard interface.
std::unique_ptr<DlgTemplate> asChild(const DlgTemplate& t) {
  auto c = std::make_unique<DlgTemplate>(t);
  c->style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_THICKFRAME | DS_MODALFRAME | DS_CENTER |
                DS_ABSALIGN | WS_BORDER | WS_DLGFRAME);
  c->style |= WS_CHILD | DS_CONTROL;
  c->exStyle = (c->exStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE)) | WS_EX_CONTROLPARENT;
  // The sheet moves the window into its page area right after making it, so the template's
  // position is dropped.
  c->x = c->y = 0;
  return c;
}

}  // namespace

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
  if (nIDCaption) m_strCaption.LoadString(nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName) {
  if (nIDCaption) m_strCaption.LoadString(nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

const DlgTemplate* CPropertyPage::PageTemplate() const { return FindDialogTemplate(m_lpszTemplateName); }

int CPropertyPage::TemplateId() const {
  const DlgTemplate* t = PageTemplate();
  return t ? t->id : 0;
}

// A second call with the window in place succeeds and does nothing. The restyled copy is a member,
// so the pointer given to CreateIndirect stays valid after the return.
BOOL CPropertyPage::CreatePage(CWnd* sheet) {
  if (m_hWnd) return TRUE;
  const DlgTemplate* t = PageTemplate();
  if (!t) return FALSE;
  childTemplate_ = asChild(*t);
  return CreateIndirect(childTemplate_.get(), sheet);
}

CWnd* CPropertyPage::sheet() const { return m_hWnd ? GetParent() : m_pParentWnd; }

void CPropertyPage::SetModified(BOOL changed) {
  if (CWnd* s = sheet()) s->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose() {
  if (CWnd* s = sheet()) s->SendMessage(PSM_CANCELTOCLOSE);
}

// The sheet passes the query to the made pages in order, this one included, and stops at the first
// nonzero answer.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  CWnd* s = sheet();
  return s ? s->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnSetActive() {
  if (firstActive_) {
    firstActive_ = false;
    return TRUE;
  }
  return UpdateData(FALSE);
}

// The sheet also asks this of the active page before it applies, so that page's OnApply finds its
// variables already filled.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
// Goes through the virtual OnOK, so a page that overrides only OnOK still takes part in Apply. To
// refuse, a page overrides OnApply itself.
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
// A page does not end anything itself: the sheet closes.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

// To the sheet, nonzero means refusal, so several answers are inverted: OnKillActive returning
// FALSE becomes TRUE, and the sheet stays on the page. OnSetActive refuses with -1 instead.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  CWnd* s = sheet();
  if (!nm || !s || nm->hwndFrom != s->m_hWnd) return CDialog::OnNotify(wParam, lParam, pResult);
  LRESULT r = 0;
  switch (nm->code) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = OnQueryCancel() ? FALSE : TRUE; break;
    case PSN_WIZBACK: r = OnWizardBack(); break;
    case PSN_WIZNEXT: r = OnWizardNext(); break;
    case PSN_WIZFINISH: r = OnWizardFinish() ? FALSE : TRUE; break;
    // The sheet's Help is the page's help command, as its own F1 is.
    case PSN_HELP: SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, BN_CLICKED), 0); break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
  }
  if (pResult) *pResult = r;
  return TRUE;
}

// Enter and Esc in a page are the sheet's: its default button or Cancel.
BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // A page with an OK or Cancel button of its own keeps that click.
  bool fromControl = lParam && ::GetParent(reinterpret_cast<HWND>(lParam)) == m_hWnd;
  CWnd* s = sheet();
  if (s && !fromControl && (id == IDOK || id == IDCANCEL)) {
    UINT target = IDCANCEL;
    if (id == IDOK) {
      DWORD def = static_cast<DWORD>(s->SendMessage(DM_GETDEFID));
      // The id is in the low word, the flag in the high one. In a wizard whose default is Next,
      // Enter therefore sends ID_WIZNEXT.
      target = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    }
    s->SendMessage(WM_COMMAND, MAKEWPARAM(target, BN_CLICKED), 0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The sheet runs the keyboard interface of its pages.
BOOL CPropertyPage::PreTranslateMessage(MSG*) { return FALSE; }
