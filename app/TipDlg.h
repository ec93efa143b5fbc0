// Tip of the Day: one tip at a time from the plain-text tips file, in file
// order and round again, the position remembered in settings "TIPOFDAY"
// and restarted whenever the file changes.
#pragma once

#include <string>

#include "platform/base/CString.h"
#include "common/HeadingBand.h"

struct SettingsSection;

class CTipDlg : public CBandDialog {
 public:
  explicit CTipDlg(const char* tipsFile, CWnd* parent = nullptr);
  ~CTipDlg() override;

  BOOL GetStartupFlag() const { return m_bStartup; }
  CString GetTipText() const { return m_strTip; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  // The next tip into m_strTip; on an error its text, and Next is disabled.
  void ReadNextTip();

  // The tips file, read whole when the dialog was made (m_bRead false when
  // it could not be), and where the next tip is searched in it.
  bool m_bRead = false;
  std::string m_text;
  long m_position = 0;
  BOOL m_bStartup = TRUE;
  BOOL m_bNextEnabled = TRUE;
  CString m_strTip;
  SettingsSection* m_pSection = nullptr;
};
