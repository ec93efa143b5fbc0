#include "registers/AccountField.h"

#include "common/ErrorText.h"
#include "common/Messages.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

BOOL CAccountField::Attach(UINT id, CWnd* parent, const char* name) {
  if (parent == nullptr || !SubclassDlgItem(id, parent)) return FALSE;
  m_name = name;
  // Only an editable list has a field of its own to type into.
  const HWND edit = ::GetDlgItem(m_hWnd, IDC_COMBOEDIT);
  if (edit == nullptr || !m_edit.SubclassWindow(edit)) return FALSE;
  m_edit.m_pField = this;
  return TRUE;
}

CString CAccountField::ItemText(int index) const {
  CString text;
  if (index >= 0 && index < GetCount()) GetLBText(index, text);
  return text;
}

std::vector<CString> CAccountField::Keys() const {
  std::vector<CString> keys;
  for (int i = 0; i < GetCount(); ++i) {
    const CString key = AccountKeyOfChoice(ItemText(i));
    if (!key.IsEmpty()) keys.push_back(key);
  }
  return keys;
}

void CAccountField::TypeKey(AccountKey key, char ch) {
  AccountFieldText now;
  m_edit.GetWindowText(now.text);
  m_edit.GetSel(now.start, now.end);
  const AccountFieldText after = TypeIntoAccountField(now, key, ch, Keys());
  // The edit tells the list (and the list its dialog) of the new text.
  if (after.text != now.text) m_edit.SetWindowText(after.text);
  m_edit.SetSel(after.start, after.end);
}

bool CAccountField::TakeTyped() {
  if (m_hWnd == nullptr || m_edit.GetSafeHwnd() == nullptr) return true;
  CString text;
  m_edit.GetWindowText(text);
  const int chosen = GetCurSel();
  // The focus only passing through, or a choice made in the list, leaves
  // the text the choice's own.
  if (text == ItemText(chosen)) return true;
  CString named;
  if (!AccountNamedBy(text, Keys(), named)) {
    char problem[128];
    FormatErrorText(problem, ERR_NOT_IN_LIST, "account");
    DispMessage(m_name + ":  " + problem, MSG_WARNING);
    if (::GetFocus() != m_edit.GetSafeHwnd()) m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    return false;
  }
  // An empty text is the blank item where the list has one (no reserve),
  // else no choice.
  int index = -1;
  for (int i = 0; i < GetCount() && index < 0; ++i)
    if (AccountKeyOfChoice(ItemText(i)) == named) index = i;
  SetCurSel(index);
  if (index != chosen)
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(m_hWnd));
  return true;
}

LRESULT CAccountFieldEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pField != nullptr && ::GetKeyState(VK_CONTROL) >= 0) {
    if (message == WM_CHAR && wParam == VK_BACK) {
      m_pField->TypeKey(AccountKey::kBackSpace, 0);
      return 0;
    }
    if (message == WM_CHAR && wParam >= 32 && wParam != 127) {
      m_pField->TypeKey(AccountKey::kCharacter, static_cast<char>(wParam));
      return 0;
    }
    // Shift+Delete is the cut of the selection, as in every field.
    if (message == WM_KEYDOWN && wParam == VK_DELETE && ::GetKeyState(VK_SHIFT) >= 0) {
      m_pField->TypeKey(AccountKey::kDelete, 0);
      return 0;
    }
    // Enter in the dropped list takes the keys typed as leaving the field
    // does, never the item the list shows nearest to them; an item the
    // arrows or the mouse chose is what the field already holds.
    if (message == WM_KEYDOWN && wParam == VK_RETURN && m_pField->GetDroppedState()) {
      m_pField->ShowDropDown(FALSE);
      m_pField->TakeTyped();
      return 0;
    }
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

void CAccountFieldEdit::OnSetFocus(CWnd* oldWnd) {
  m_click.FocusTaken();
  CEdit::OnSetFocus(oldWnd);
}

void CAccountFieldEdit::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_click.Click(*this)) CEdit::OnLButtonDown(nFlags, point);
}

void CAccountFieldEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // Only a focus moving on inside the screen leaves the field: one taken
  // by another window (a dialog opening over the screen) comes back, and
  // the keys wait for then or for the save.
  const HWND to = newWnd != nullptr ? newWnd->GetSafeHwnd() : nullptr;
  const HWND own = GetSafeHwnd();
  if (m_pField == nullptr || to == nullptr || ::GetAncestor(to, GA_ROOT) != ::GetAncestor(own, GA_ROOT)) return;
  if (to == m_pField->GetSafeHwnd()) return;
  m_pField->TakeTyped();
}
