/*
 * Turns list notifications and shared button clicks into calls on the handlers a derived screen
 * supplies, and lets that screen ask whether its fields are being taken for a post.
 */
#include "registers/TransEntryForm.h"

#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "registers/AccountChoices.h"
#include "res/resource.h"

BOOL CTransEntryForm::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && static_cast<int>(hdr->idFrom) == IDC_TRN_LIST) {
    if (hdr->code == NM_DBLCLK) {
      OnListDblClk();
      return TRUE;
    }
    // The item change also covers arrow keys and selections set in code, so one mouse click can
    // run OnListClick more than once.
    if (hdr->code == NM_CLICK || hdr->code == LVN_ITEMCHANGED) {
      OnListClick();
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

bool CTransEntryForm::RunSharedButton(int id) {
  CWnd* button = GetDlgItem(id);
  // Tested before the switch, so a disabled control's id counts as taken even when no case names
  // it.
  if (button && !button->IsWindowEnabled() && id != IDCANCEL) return true;
  switch (id) {
    case IDC_TRN_RESET: OnReset(); return true;
    case IDC_TRN_DELETE: OnDelete(); return true;
    case IDC_TRN_EDIT: OnEdit(); return true;
    case IDC_TRN_PBSPLIT: OnPassbookSplit(); return true;
    case IDC_TRN_POST: OnPost(); return true;
    case IDC_TRN_PBCHECK: OnPassbookCheck(); return true;
    case IDC_TRN_ADDSUPPORT: OnAddSupportAccount(); return true;
    case IDC_TRN_ADDRESERVE: OnAddReserveAccount(); return true;
    default: return false;
  }
}

bool CTransEntryForm::TakenForPost() const {
  // Without the window test, a missing focus and a missing button would both be null and compare
  // equal.
  return m_posting || (m_hWnd != nullptr && ::GetFocus() == ::GetDlgItem(m_hWnd, IDC_TRN_POST));
}

void CTransEntryForm::AddAccount(bool forSupport) {
  AddAccountToTransLists(
      this, forSupport, [this](int flags) { FillAccountCombos(flags); },
      [this](bool support) { support ? OnSupportAccount() : OnReserveAccount(); },
      [this](bool support) { RestoreChoice(support); });
}
