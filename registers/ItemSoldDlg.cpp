#include "registers/ItemSoldDlg.h"

#include "platform/dialogs/Dialog.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "res/resource.h"

namespace {

class CItemSoldDlg : public CDialog {
 public:
  CItemSoldDlg(const std::string& question, const std::vector<ItemSoldChoice>& choices, LONG current)
      : CDialog(IDD_ITEMSOLD), question_(question), choices_(choices), current_(current) {}
  LONG chosen = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ITS_QUESTION, question_.c_str());
    HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_ITS_LIST);
    // Under the headings of the template: the description, the inventory
    // number, when it was bought and for what, and what it is held at on
    // the sale's date or when it was removed.
    const int stops[] = {88, 124, 164, 212};
    ::SendMessage(list, LB_SETTABSTOPS, 4, reinterpret_cast<LPARAM>(stops));
    for (const ItemSoldChoice& c : choices_) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.text.c_str()));
    // The answer the sale holds is chosen; with none, nothing is taken
    // before the treasurer chooses a line.
    for (size_t i = 0; current_ != 0 && i < choices_.size(); ++i)
      if (choices_[i].code == current_) ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDOK), Chosen() >= 0);
    ::SetFocus(list);
    CenterWindow();
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_ITS_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
      ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDOK), Chosen() >= 0);
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_ITS_LIST && HIWORD(wParam) == LBN_DBLCLK) {
      OnOK();
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    const int line = Chosen();
    if (line < 0) return;
    chosen = choices_[static_cast<size_t>(line)].code;
    EndDialog(IDOK);
  }

 private:
  // The line chosen, -1 for none.
  int Chosen() {
    const LRESULT line = ::SendMessage(::GetDlgItem(GetSafeHwnd(), IDC_ITS_LIST), LB_GETCURSEL, 0, 0);
    return line >= 0 && static_cast<size_t>(line) < choices_.size() ? static_cast<int>(line) : -1;
  }
  const std::string& question_;
  const std::vector<ItemSoldChoice>& choices_;
  const LONG current_;
};

}  // namespace

bool AskItemSoldInList(const std::string& question, const std::vector<ItemSoldChoice>& choices, LONG current,
                       LONG* chosen) {
  CItemSoldDlg dlg(question, choices, current);
  if (dlg.DoModal() != IDOK) return false;
  *chosen = dlg.chosen;
  return true;
}
