// An optional warning: a caution shown before the user edits a field that
// needs explaining, until the user ticks "Do not Display this Message
// Again". The choice is remembered per message in settings "OPTWARN".
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "common/HeadingBand.h"

struct SettingsSection;

class COptWarnDlg : public CBandDialog {
 public:
  COptWarnDlg(CWnd* parent, char key, const char* text, DWORD helpContext);
  ~COptWarnDlg() override;

  // A caution raised while the user types into `field` (or just before):
  // the field is given back as the typing left it, and the keys that reach
  // the caution before it is answered go on to the field, in the order
  // typed (Tab too, which moves on from there). Enter, Escape, Space, F1
  // and Alt keys still answer the caution.
  void KeepTypingFor(HWND field) { m_hKeysTo = field; }
  INT_PTR DoModal() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  // Stores the check box under the key and ends with OK, however closed.
  void Finish();
  void CloseSection();
  // One kept key through the pre-translation, translation and dispatch.
  static void Deliver(MSG& msg);

  char m_cKey;
  SettingsSection* m_pSection = nullptr;
  DWORD m_dwHelpContext;
  BOOL m_bDontShow = FALSE;
  CString m_strText;
  HWND m_hKeysTo = nullptr;
  std::vector<MSG> m_kept;
};
