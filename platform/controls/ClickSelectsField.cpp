#include "platform/controls/ClickSelectsField.h"

#include "platform/controls/CtlEdit.h"
#include "platform/window/Window.h"

bool ClickSelectsField::Click(CEdit& field) {
  const HWND own = field.GetSafeHwnd();
  if (own == nullptr) return false;
  // The second and third clicks of a run select the word and the line, as
  // the edit does.
  if (::GetMessageClickCount() >= 2) {
    m_clicked = true;
    return false;
  }
  if (::GetFocus() != own) {
    field.SetFocus();
    // A field left behind may have kept the focus (a message it showed):
    // nothing is selected then.
    if (::GetFocus() == own) field.SetSel(0, -1);
    m_clicked = true;
    return true;
  }
  if (m_clicked) return false;
  m_clicked = true;
  int start = 0, end = 0;
  field.GetSel(start, end);
  return start == 0 && end > 0 && end == field.GetWindowTextLength();
}
