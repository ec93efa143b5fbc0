#include "common/OptWarnDlg.h"

#include "common/DialogHelp.h"
#include "common/Settings.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/framework/CWinApp.h"
#include "platform/host/Keys.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "res/resource.h"

namespace {
constexpr int kCautionBitmap = 301;

// The keys that answer the caution (Enter, Escape, Space on its buttons,
// F1 for its help, Alt with its access keys); every other key was typed for
// the field.
bool AnswersTheCaution(const MSG& msg) {
  if (msg.message == WM_CHAR) return msg.wParam == '\r' || msg.wParam == 0x1B || msg.wParam == ' ';
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return true;  // Alt keys come as WM_SYS*
  return msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE || msg.wParam == VK_SPACE || msg.wParam == VK_F1;
}

}  // namespace

COptWarnDlg::COptWarnDlg(CWnd* parent, char key, const char* text, DWORD helpContext)
    : CBandDialog(IDD_OPTWARN, parent, IDC_OPTWARN_FRAME, IDC_OPTWARN_TEXT, kCautionBitmap, "One moment, please..."),
      m_cKey(key),
      m_dwHelpContext(helpContext),
      m_strText(text) {
  m_pSection = OpenSettingsSection(SettingsFileName, "OPTWARN");
  // A message the user never switched off is shown, as the Preferences
  // page shows it switched on.
  m_bDontShow = !GetSettingFlag(m_pSection, m_cKey, 1);
}

COptWarnDlg::~COptWarnDlg() { CloseSection(); }

void COptWarnDlg::CloseSection() {
  if (m_pSection) CloseSettingsSection(m_pSection);
  m_pSection = nullptr;
}

void COptWarnDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_OPTWARN_DONTSHOW, m_bDontShow);
  DDX_Text(pDX, IDC_OPTWARN_TEXT, m_strText);
}

BOOL COptWarnDlg::OnInitDialog() {
  if (m_bDontShow) {
    CloseSection();
    EndDialog(IDOK);
    return TRUE;
  }
  CDialog::OnInitDialog();
  ::MessageBeep(MB_ICONEXCLAMATION);
  return TRUE;
}

void COptWarnDlg::Finish() {
  UpdateData(TRUE);
  PutSettingFlag(m_pSection, m_cKey, !m_bDontShow);
  CloseSection();
  EndDialog(IDOK);
}

INT_PTR COptWarnDlg::DoModal() {
  m_kept.clear();
  // The field as the typing left it: losing the focus to the caution may
  // reformat it, and taking it back may select it all.
  CString text;
  DWORD start = 0, end = 0;
  char kind[16] = "";
  if (::IsWindow(m_hKeysTo)) ::GetClassName(m_hKeysTo, kind, sizeof kind);
  const bool edit = CString(kind).CompareNoCase("Edit") == 0;
  if (edit) {
    char buffer[256] = "";
    ::GetWindowText(m_hKeysTo, buffer, sizeof buffer);
    text = buffer;
    ::SendMessage(m_hKeysTo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  }
  const INT_PTR result = CBandDialog::DoModal();
  if (::IsWindow(m_hKeysTo)) {
    ::SetFocus(m_hKeysTo);
    if (edit) {
      char now[256] = "";
      ::GetWindowText(m_hKeysTo, now, sizeof now);
      if (text != now) ::SetWindowText(m_hKeysTo, text);
      ::SendMessage(m_hKeysTo, EM_SETSEL, start, end);
    }
    // The kept keys are played now, ahead of anything typed after the
    // answer, each to the window that has the focus when it comes (a Tab
    // among them moves on to the next field), as the loop would.
    for (MSG m : m_kept) {
      m.hwnd = ::GetFocus();
      if (m.hwnd == nullptr) break;
      Deliver(m);
      MSG typed;
      while (::PeekMessage(&typed, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE | PM_QS_POSTMESSAGE)) Deliver(typed);
    }
  }
  m_kept.clear();
  return result;
}

void COptWarnDlg::Deliver(MSG& msg) {
  CWinThread* thread = AfxGetThread();
  const BOOL taken = thread ? thread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
  if (taken) return;
  ::TranslateMessage(&msg);
  ::DispatchMessage(&msg);
}

BOOL COptWarnDlg::PreTranslateMessage(MSG* msg) {
  if (m_hKeysTo && msg && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) &&
      msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && !AnswersTheCaution(*msg)) {
    m_kept.push_back(*msg);
    return TRUE;
  }
  return CBandDialog::PreTranslateMessage(msg);
}

void COptWarnDlg::OnOK() { Finish(); }
void COptWarnDlg::OnCancel() { Finish(); }

BOOL COptWarnDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, m_dwHelpContext)) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}
