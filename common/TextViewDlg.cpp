#include "common/TextViewDlg.h"

#include <algorithm>
#include <string>

#include "common/DialogSizer.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/RegularFile.h"
#include "common/Settings.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/gfx/GdiObject.h"
#include "res/resource.h"

namespace {

// The most the viewer shows: its edit control's room.
constexpr long long kViewedFileLimit = 32768;

// The viewer's font, made by the first viewer and kept for the run.
CFont& ViewerFont() {
  static CFont font;
  return font;
}

}  // namespace

CTextViewDlg::CTextViewDlg(CWnd* parent) : CDialog(IDD_TEXTVIEW, parent) {
  m_pSection = OpenSettingsSection(SettingsFileName, "SCAN");
  m_cx = ReadDialogSize(m_pSection, 'X');
  m_cy = ReadDialogSize(m_pSection, 'Y');
}

CTextViewDlg::~CTextViewDlg() {
  WriteDialogSize(m_pSection, 'X', m_cx);
  WriteDialogSize(m_pSection, 'Y', m_cy);
  CloseSettingsSection(m_pSection);
}

void CTextViewDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_TEXTVIEW_TEXT, m_strText);
}

BOOL CTextViewDlg::OnInitDialog() {
  // Only a regular file within what the viewer holds, looked at before it
  // is opened: a name that stands for a link, a device or a FIFO is
  // refused, told with what stands there.
  std::string text, why;
  const char* failure = nullptr;
  if (!ReadRegularFile(static_cast<const char*>(m_strFile), kViewedFileLimit, &text, &why)) failure = "Could not open file";
  else if (text.empty()) failure = "Could not read from file";
  if (failure) {
    std::string shown = std::string(static_cast<const char*>(m_strFile)) + ": " + failure;
    if (!why.empty()) shown += " (" + why + ")";
    DispMessage(shown.c_str(), 0);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  m_strText = text.c_str();
  SetWindowText(m_strCaption);
  CFont& font = ViewerFont();
  if (font.GetSafeHandle() == nullptr) font.CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "courier");
  if (CWnd* edit = GetDlgItem(IDC_TEXTVIEW_TEXT)) edit->SetFont(&font);
  CDialog::OnInitDialog();

  m_sizer.Start(this, m_cx, m_cy);
  CenterWindow();
  return TRUE;
}

// Enter does not close the viewer; only Close, Esc and the close box do.
void CTextViewDlg::OnOK() {}

void CTextViewDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size events before the viewer has taken its template size (the one sent
  // while the window is created) are not the user's.
  if (!m_sizer.Started()) {
    m_bFirstSize = 0;
    return;
  }
  int dx = 0, dy = 0;
  m_sizer.Step(this, &m_cx, &m_cy, &dx, &dy);
  if (CWnd* edit = GetDlgItem(IDC_TEXTVIEW_TEXT)) MoveControlBy(edit, dx, dy, FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) MoveControlBy(close, dx, dy, TRUE);
  m_sizer.Finish(this);
  m_bFirstSize = 0;
}

bool ShowTextFile(const char* fileName, const char* caption) {
  CTextViewDlg viewer;
  viewer.m_strFile = fileName ? fileName : "";
  viewer.m_strCaption = caption ? caption : "";
  return viewer.DoModal() == IDOK;
}
