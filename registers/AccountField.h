// An account list the treasurer may type into: the support and reserve
// fields of the transaction form and of the support splits. Its items are
// the accounts ("620 / Camping") and the list's own entries ("Split",
// "New", the blank one for none). Keys typed into it follow the account
// fields' rule (registers/AccountKeys.h): a character completes to the
// first item whose number begins with the text, BackSpace and Delete only
// take away. When the field is left, or its screen saves while the keys
// are still in it, the text is taken: an item it names becomes the choice,
// as a choice in the dropped list would (the screen's handler and its
// questions run), and a text that names no item is refused with a box
// naming the field, the keys kept and the focus back in the field.
#pragma once

#include <vector>

#include "platform/controls/ClickSelectsField.h"
#include "platform/base/CString.h"
#include "platform/controls/CtlComboBox.h"
#include "platform/controls/CtlEdit.h"
#include "registers/AccountKeys.h"

class CAccountField;

// The field's edit window, which takes the keys.
class CAccountFieldEdit : public CEdit {
 public:
  CAccountField* m_pField = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnKillFocus(CWnd* newWnd) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;

 private:
  ClickSelectsField m_click;
};

class CAccountField : public CComboBox {
 public:
  // Attaches to the dialog's editable combo box `id`; `name` names the
  // field in the box of a refusal ("Support Account").
  BOOL Attach(UINT id, CWnd* parent, const char* name);

  // Takes what was typed: true when the field holds a choice of its list
  // (or none) as its text shows it; false, the box shown and the focus in
  // the field, when the text names nothing of the list.
  bool TakeTyped();

  // The keys of the list's items, in the list's order.
  std::vector<CString> Keys() const;

 private:
  friend class CAccountFieldEdit;
  // A key over the edit's text and selection, as the rule takes it.
  void TypeKey(AccountKey key, char ch);
  CString ItemText(int index) const;

  CAccountFieldEdit m_edit;
  CString m_name;
};
