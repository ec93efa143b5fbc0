#include "app/TipDlg.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "common/RegularFile.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"

namespace {

constexpr int kBulbBitmap = 102;
constexpr char kReadError[] = "Read error on Tip-of-the-Day file";
// The most a tips file is taken to hold: many times the tips shipped.
constexpr long long kTipsFileLimit = 1 << 20;
// A line is read in pieces of at most this many characters, each a line of
// its own.
constexpr std::size_t kPieceSize = 511;

// A modification time as the standard library's time text.
CString ModificationText(const struct stat& st) {
  char text[64] = "";
  const time_t t = st.st_mtime;
  if (ctime_r(&t, text) == nullptr) return CString();
  return CString(text);
}

bool SkippedLine(char first) { return first == '\t' || first == '\n' || first == '\r' || first == ' ' || first == ';'; }

}  // namespace

CTipDlg::CTipDlg(const char* tipsFile, CWnd* parent)
    : CBandDialog(IDD_TIPOFDAY, parent, IDC_TIP_FRAME, IDC_TIP_TEXT, kBulbBitmap, "Did you know...") {
  m_pSection = OpenSettingsSection(SettingsFileName, "TIPOFDAY");
  m_bStartup = GetSettingFlag(m_pSection, 'C', 1);
  long position = GetSettingInt(m_pSection, 'A', 0);
  // Read whole, only when it is a regular file within its bound, looked at
  // before it is opened: a FIFO under its name is never waited on, a
  // device never opened, a link never followed. Only a file not there is
  // "missing"; anything else says what stands there.
  struct stat st {};
  std::string why;
  const int error = ReadFileLooked(
      tipsFile ? tipsFile : "", kTipsFileLimit,
      [&st](const struct stat& looked, int*) -> std::string {
        st = looked;
        if (!S_ISREG(looked.st_mode)) return NotRegularFileWords(looked);
        if (looked.st_size > kTipsFileLimit) return "it is larger than " + std::to_string(kTipsFileLimit) + " bytes";
        return std::string();
      },
      [this](const unsigned char* bytes, std::size_t size) { m_text.append(reinterpret_cast<const char*>(bytes), size); },
      &why);
  if (!why.empty()) {
    m_text.clear();
    m_strTip = error == ENOENT ? CString("Tip-of-the-Day file is missing: ") + tipsFile
                               : CString("Tip-of-the-Day file cannot be read: ") + tipsFile + " (" + why.c_str() + ")";
    m_bNextEnabled = FALSE;
    return;
  }
  m_bRead = true;
  const CString stamp = ModificationText(st);
  char stored[64] = "";
  GetSettingText(m_pSection, 'B', "", stored);
  if (stamp != stored) {
    position = 0;
    PutSettingText(m_pSection, 'B', stamp);
  }
  if (position < 0) {
    m_strTip = kReadError;
    m_bNextEnabled = FALSE;
    return;
  }
  m_position = position;
  ReadNextTip();
}

CTipDlg::~CTipDlg() {
  if (m_bRead) PutSettingInt(m_pSection, 'A', static_cast<int>(m_position));
  CloseSettingsSection(m_pSection);
}

void CTipDlg::ReadNextTip() {
  // The room beyond a piece is for the macros.
  char line[1024];
  bool wrapped = false;
  for (;;) {
    if (m_position >= static_cast<long>(m_text.size())) {
      if (wrapped) {
        m_strTip = "Empty Tip-of-the-Day file";
        m_bNextEnabled = FALSE;
        return;
      }
      wrapped = true;
      m_position = 0;
      continue;
    }
    // A piece ends after its line feed, or at its greatest length.
    const std::size_t at = static_cast<std::size_t>(m_position);
    const std::size_t end = m_text.find('\n', at);
    std::size_t length = end == std::string::npos ? m_text.size() - at : end + 1 - at;
    if (length > kPieceSize) length = kPieceSize;
    std::memcpy(line, m_text.data() + at, length);
    line[length] = '\0';
    m_position += static_cast<long>(length);
    if (!SkippedLine(line[0])) break;
  }
  line[std::strcspn(line, "\r\n")] = '\0';
  ExpandTextMacros(line, sizeof line);
  CString tip;
  for (const char* p = line; *p; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      tip += '\n';
      ++p;
    } else {
      tip += *p;
    }
  }
  m_strTip = tip;
}

void CTipDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_TIP_STARTUP, m_bStartup);
  DDX_Text(pDX, IDC_TIP_TEXT, m_strTip);
}

BOOL CTipDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* next = GetDlgItem(IDC_TIP_NEXT)) next->EnableWindow(m_bNextEnabled);
  return TRUE;
}

BOOL CTipDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TIP_NEXT) {
    if (m_bRead && m_bNextEnabled) ReadNextTip();
    SetDlgItemText(IDC_TIP_TEXT, m_strTip);
    if (CWnd* next = GetDlgItem(IDC_TIP_NEXT)) next->EnableWindow(m_bNextEnabled);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTipDlg::OnOK() {
  // Only Close keeps the check box; Escape and the close box do not.
  m_bStartup = IsDlgButtonChecked(IDC_TIP_STARTUP) ? TRUE : FALSE;
  PutSettingFlag(m_pSection, 'C', m_bStartup);
  EndDialog(IDOK);
}
