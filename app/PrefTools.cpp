/*
 * Lets the user set the programs for three tools and tracks which paths were chosen on this page.
 * LoadValues copies the global paths into the members, DoDataExchange moves them to and from the
 * fields, Check tests them, and StoreValues writes them back and records the chosen ones. Typing,
 * browsing or ticking a box sets chosen_, and ShowMark then brings the words and the box up to
 * date. While loading_ is above zero, field changes come from the page itself and do not count as
 * a choice.
 */
#include "app/PrefTools.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/DialogHelp.h"
#include "app/Preferences.h"
#include "app/ToolPrograms.h"
#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {

struct ToolField {
  Tool tool;
  int editId, browseId, markId, chosenId;
  const char* title;  // the browse dialog's title
};
// A tool's position here is the index shared by fields_, chosen_, loaded_, m_browse and the local
// value arrays, so a new order must be made in all of them.
const ToolField kTools[3] = {{Tool::kNotepad, IDC_PREF_NOTEPAD, IDC_PREF_NOTEPAD_BROWSE, IDC_PREF_NOTEPAD_MARK,
                              IDC_PREF_NOTEPAD_CHOSEN, "Notes Tool"},
                             {Tool::kCalculator, IDC_PREF_CALCULATOR, IDC_PREF_CALCULATOR_BROWSE,
                              IDC_PREF_CALCULATOR_MARK, IDC_PREF_CALCULATOR_CHOSEN, "Calculator Tool"},
                             {Tool::kCalendar, IDC_PREF_CALENDAR, IDC_PREF_CALENDAR_BROWSE, IDC_PREF_CALENDAR_MARK,
                              IDC_PREF_CALENDAR_CHOSEN, "Calendar Tool"}};

}  // namespace

CPrefTool::CPrefTool() : CPrefPage(IDD_PREF_TOOLS) {}

void CPrefTool::LoadValues() {
  m_strNotepad = NotepadPath;
  m_strCalculator = CalculatorPath;
  m_strCalendar = CalendarPath;
  m_bChanged = 0;
  for (bool& chosen : chosen_) chosen = false;
  const char* loaded[3] = {NotepadPath, CalculatorPath, CalendarPath};
  // ShowMark compares against this copy to tell a path the settings brought from one entered
  // since.
  for (int i = 0; i < 3; ++i) loaded_[i] = loaded[i];
}

void CPrefTool::StoreValues() {
  const CString* values[3] = {&m_strNotepad, &m_strCalculator, &m_strCalendar};
  for (int i = 0; i < 3; ++i)
    if (chosen_[i]) KeepToolChosenHere(*values[i]);
  std::snprintf(NotepadPath, sizeof NotepadPath, "%s", static_cast<const char*>(m_strNotepad));
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", static_cast<const char*>(m_strCalculator));
  std::snprintf(CalendarPath, sizeof CalendarPath, "%s", static_cast<const char*>(m_strCalendar));
}

// Works on the members, so the fields must have been exchanged into them first. It stops at the
// first failing tool; the paths before it have already been written back from the buffer,
// including any change the check made there.
bool CPrefTool::Check(CString& error) {
  CString* values[3] = {&m_strNotepad, &m_strCalculator, &m_strCalendar};
  for (int i = 0; i < 3; ++i) {
    char path[kPathTextRoom], message[kFieldMessageRoom] = "";
    std::snprintf(path, sizeof path, "%s", static_cast<const char*>(*values[i]));
    CWnd* edit = GetDlgItem(kTools[i].editId);
    if (!ValidateDlgField(ToolName(kTools[i].tool), path, 0, FIELD_PATH, VP_FILE | VP_FOLDER | VP_MUST_EXIST, nullptr,
                          nullptr, edit ? edit->GetSafeHwnd() : nullptr, message)) {
      error = message;
      return false;
    }
    // A program that would not be run is told here, naming why.
    if (path[0]) {
      // An empty path skips this test, since a tool may be left without a program.
      if (const std::string why = ToolRefusal(kTools[i].tool, path); !why.empty()) {
        error = ToolRefusalText(kTools[i].tool, path, why).c_str();
        if (edit) edit->SetFocus();
        return false;
      }
    }
    *values[i] = path;
  }
  return true;
}

void CPrefTool::Refresh() {
  if (Opened()) {
    // Filling a field can send EN_CHANGE, which would otherwise mark each loaded path as chosen.
    // That branch also calls ShowMark, so the marks are refreshed separately afterwards.
    ++loading_;
    UpdateData(FALSE);
    --loading_;
    for (int i = 0; i < 3; ++i) ShowMark(i);
  }
  m_bChanged = 0;
}

void CPrefTool::ShowMark(int i) {
  const std::string path = FieldPath(i);
  // Read at each change: a path typed may be one chosen here before.
  const ToolChoice choice = ToolChoiceOf(path.c_str());
  // The order decides. An empty field has no mark even if chosen_ is set. Next comes a path chosen
  // on the page but not yet recorded. The last case is a path that differs from the loaded one and
  // was let go: type a new path, then untick its box. Unticking the loaded path instead shows the
  // ordinary mark for its state.
  const char* mark = choice == ToolChoice::kNone                                         ? ""
                     : chosen_[i] && choice != ToolChoice::kChosenHere                   ? kToolChosenOnPageMark
                     : choice != ToolChoice::kFromSettings || loaded_[i] == path.c_str() ? ToolChoiceMark(choice)
                                                                                         : kToolNotChosenMark;
  SetDlgItemText(kTools[i].markId, mark);
  // Ticked when chosen; greyed when there is nothing to choose, or it is
  // chosen already (the record keeps what was chosen).
  CheckDlgButton(kTools[i].chosenId, chosen_[i] || choice == ToolChoice::kChosenHere ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* box = GetDlgItem(kTools[i].chosenId))
    box->EnableWindow(choice != ToolChoice::kNone && choice != ToolChoice::kChosenHere);
}

BOOL CPrefTool::OnInitDialog() {
  ++loading_;
  CPrefPage::OnInitDialog();
  --loading_;
  for (int i = 0; i < 3; ++i) {
    // Leaves room for the terminator in a MAX_PATH buffer.
    SendDlgItemMessage(kTools[i].editId, EM_LIMITTEXT, MAX_PATH - 1, 0);
    m_browse[i].SubclassDlgItem(kTools[i].browseId, this);
    m_browse[i].SetBitmaps(325, 0, 0);
    ShowMark(i);
  }
  m_bChanged = 0;
  return TRUE;
}

void CPrefTool::DoDataExchange(CDataExchange* pDX) {
  CPrefPage::DoDataExchange(pDX);
  CString* values[3] = {&m_strNotepad, &m_strCalculator, &m_strCalendar};
  for (int i = 0; i < 3; ++i) {
    // Read through FieldPath because the text on screen may hold "?" for characters that cannot be
    // shown, and would then name another file.
    if (pDX->m_bSaveAndValidate) *values[i] = FieldPath(i).c_str();
    else fields_[i].Fill(this, kTools[i].editId, static_cast<const char*>(*values[i]));
  }
}

std::string CPrefTool::FieldPath(int i) const { return fields_[i].Read(this, kTools[i].editId); }

void CPrefTool::Browse(int i) {
  // A path that came with the settings is never offered for a second OK:
  // the dialog starts as for an empty field, and picking it is going to it.
  char current[kPathTextRoom] = "";
  std::snprintf(current, sizeof current, "%s", FieldPath(i).c_str());
  if (!chosen_[i] && ToolChoiceOf(current) != ToolChoice::kChosenHere) current[0] = '\0';
  CFileDialog dialog(TRUE, nullptr, current[0] ? current : "*.txt", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                     "Programs | *.exe;*.com | All Files (*.*) | *.* ||", this);
  dialog.m_ofn.lpstrTitle = kTools[i].title;
  if (!current[0]) dialog.m_ofn.lpstrInitialDir = ProgramFolder;
  if (dialog.DoModal() != IDOK) return;
  // Browsed to, it is chosen here, also when it is the path the page
  // showed: the treasurer went to it.
  fields_[i].Fill(this, kTools[i].editId, std::string(dialog.GetPathName()));
  // The fill above runs with loading_ at zero, so an EN_CHANGE from it has already marked the path
  // through OnCommand. This covers a fill that sent none.
  if (!chosen_[i]) {
    chosen_[i] = true;
    m_bChanged = 1;
    ShowMark(i);
  }
}

BOOL CPrefTool::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_PREF_TOOLS))) return TRUE;
  for (int i = 0; i < 3; ++i) {
    if (id == kTools[i].browseId && code == BN_CLICKED) {
      Browse(i);
      return TRUE;
    }
    // Every keystroke counts as a choice, and so does emptying the field. Unlike the two clicks,
    // this message still goes on to the base class.
    if (id == kTools[i].editId && code == EN_CHANGE && !loading_) {
      m_bChanged = 1;
      chosen_[i] = true;
      ShowMark(i);
    }
    // The path shown, chosen (or let go again) as it stands.
    if (id == kTools[i].chosenId && code == BN_CLICKED) {
      m_bChanged = 1;
      chosen_[i] = IsDlgButtonChecked(kTools[i].chosenId) == BST_CHECKED;
      ShowMark(i);
      return TRUE;
    }
  }
  return CPrefPage::OnCommand(wParam, lParam);
}
