/*
 * Holds the date, the modes and the flags in members, between the globals and the settings file on
 * one side and the controls on the other. LoadValues must run before the page opens, since the
 * first exchange shows what it fetched; StoreValues writes the members back once the sheet is
 * accepted. A changed date has to pass CheckDate before that. The password stands apart: it goes
 * into the unit settings at once, whatever later becomes of the sheet.
 */
#include "app/PrefGeneral.h"

#include <cstdio>
#include <string>

#include "common/DialogHelp.h"
#include "app/Password.h"
#include "app/Preferences.h"
#include "app/TornelApp.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "reports/PageSetupDlg.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {

// `def` is handed to GetSettingFlag as the default. The rows of kFlags pair by position with the
// flag arrays in LoadValues and StoreValues, so all three must keep one order.
struct FlagKey {
  const char* section;
  char key;
  int def;
};
// In the order of the page's members.
const FlagKey kFlags[5] = {{"OPTWARN", 'A', 1}, {"OPTWARN", 'B', 1}, {"OPTWARN", 'C', 0}, {"OPTWARN", 'D', 1},
                           {"TIPOFDAY", 'C', 1}};

}  // namespace

CPrefGen::CPrefGen() : CPrefPage(IDD_PREF_GENERAL) {}

void CPrefGen::LoadValues() {
  m_strDate = TodayDate;
  // A mode outside 0 to 2 becomes 2, so that the radio group has a button to select: 1 stays 1,
  // while -1 and 3 both turn into 2.
  m_nCheckMode = IntegrityCheckMode >= 0 && IntegrityCheckMode <= 2 ? IntegrityCheckMode : 2;
  m_nBackupMode = BackupMode >= 0 && BackupMode <= 2 ? BackupMode : 2;
  int* flags[5] = {&m_bSplitCaution, &m_bScheduleCaution, &m_bCarryBack, &m_bSplash, &m_bTip};
  for (int i = 0; i < 5; ++i) {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, kFlags[i].section);
    *flags[i] = GetSettingFlag(s, kFlags[i].key, kFlags[i].def) ? 1 : 0;
    CloseSettingsSection(s);
  }
  m_bChanged = 0;
}

// The flags reach the settings file here, while the modes only reach their globals, which
// RunPreferences saves afterwards with XferConfig(1).
void CPrefGen::StoreValues() {
  std::snprintf(TodayDate, sizeof TodayDate, "%s", static_cast<const char*>(m_strDate));
  IntegrityCheckMode = m_nCheckMode;
  BackupMode = m_nBackupMode;
  const int flags[5] = {m_bSplitCaution, m_bScheduleCaution, m_bCarryBack, m_bSplash, m_bTip};
  for (int i = 0; i < 5; ++i) {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, kFlags[i].section);
    PutSettingFlag(s, kFlags[i].key, flags[i]);
    CloseSettingsSection(s);
  }
}

void CPrefGen::Refresh() {
  if (Opened()) {
    // The exchange raises EN_CHANGE from the date edit; while loading_ is above zero, OnCommand
    // does not count it as a change.
    ++loading_;
    UpdateData(FALSE);
    --loading_;
  }
  m_bChanged = 0;
}

BOOL CPrefGen::OnInitDialog() {
  // The edit is attached first, since the base class's start runs the first exchange, and that
  // needs m_date.
  m_date.SubclassEdit(IDC_PREF_DATE, this, "", 0);
  ++loading_;
  CPrefPage::OnInitDialog();
  --loading_;
  m_bChanged = 0;
  return TRUE;
}

void CPrefGen::DoDataExchange(CDataExchange* pDX) {
  CPrefPage::DoDataExchange(pDX);
  DDX_Date(pDX, m_date, m_strDate);
  // DDX_Radio names the first button of a group and transfers the index of the chosen one, counted
  // from 0.
  DDX_Radio(pDX, IDC_PREF_CHECK_ALWAYS, m_nCheckMode);
  DDX_Radio(pDX, IDC_PREF_BACKUP_ALWAYS, m_nBackupMode);
  DDX_Check(pDX, IDC_PREF_SPLIT_CAUTION, m_bSplitCaution);
  DDX_Check(pDX, IDC_PREF_SCHEDULE_CAUTION, m_bScheduleCaution);
  DDX_Check(pDX, IDC_PREF_CARRY_BACK, m_bCarryBack);
  DDX_Check(pDX, IDC_PREF_TIP, m_bTip);
  DDX_Check(pDX, IDC_PREF_SPLASH, m_bSplash);
}

bool CPrefGen::CheckDate(CString& error) {
  // This also lets through a page that was never opened, whose date is still the one loaded.
  if (m_strDate == TodayDate) return true;
  // Left empty when the date control has shown its own message, so that CheckPages does not show a
  // second one.
  error.Empty();
  if (Opened() && !m_date.Validate("Date")) return false;  // it has shown why
  char text[16], message[128] = "";
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(m_strDate));
  HWND focus = Opened() ? m_date.GetSafeHwnd() : nullptr;
  if (ValidateDlgField("Date", text, 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, focus, message)) return true;
  error = message;
  return false;
}

void CPrefGen::SetPassword() {
  CPassword password;
  password.SetPassword(DataPassword.c_str());
  password.SetPrompt(PasswordPrompt.c_str());
  // Change is reached only after Verify succeeds, and nothing is written unless both do.
  if (!password.Verify() || !password.Change()) return;
  // The password and its prompt replace those of the unit settings as they
  // stand on the disk, read whole; the unit's type and number stay as the
  // file holds them (a restore may have brought others since the start,
  // and the number in memory is cut to its shown length).
  const std::string path = UnitSettingsPath(ProgramFolder);
  UnitSettings unit;
  std::string why;
  if (ReadUnitSettings(path, &unit, &why)) {
    unit.passwordHash = static_cast<const char*>(password.GetPassword());
    unit.prompt = static_cast<const char*>(password.GetPrompt());
    // A failed write always leaves text in `why`, as the path is put in front. A failed read must
    // fill it by itself, because the test below knows a failure only by this text.
    if (!WriteUnitSettings(path, unit, &why)) why = path + ": " + why;
  }
  if (!why.empty()) {
    DispMessage(("Saving the new password failed.  Old password is still in effect (" + why + ").").c_str(),
                MSG_ERROR);
    return;
  }
  // Memory follows only after the file has been written, so both hold the same password and
  // prompt.
  DataPassword = unit.passwordHash;
  PasswordPrompt = unit.prompt;
}

BOOL CPrefGen::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_PREF_GENERAL))) return TRUE;
  // This button and the next return before the change test below, so using them does not make
  // Cancel ask about saving.
  if (id == IDC_PREF_PASSWORD && code == BN_CLICKED) {
    SetPassword();
    return TRUE;
  }
  if (id == IDC_PREF_PAGE_SETUP && code == BN_CLICKED) {
    // The settings of all reports.
    CPageSetupDlg setup(this);
    setup.SetReportNumber(0);
    setup.DoModal();
    return TRUE;
  }
  if (!loading_ && ((code == BN_CLICKED && id != IDC_PREF_PAGE_SETUP) || (id == IDC_PREF_DATE && code == EN_CHANGE)))
    m_bChanged = 1;
  return CPrefPage::OnCommand(wParam, lParam);
}
