/*
 * Edits named groups of accounts in two dialogs that work on one shared store, TheAcctGroupDBase.
 * The list dialog shows the names, deletes groups and opens the information dialog through
 * RunInfo, which afterwards looks up the name that dialog ended on and refills the list. The
 * information dialog loads its group into m_loaded, divides the offered accounts between two list
 * boxes, and in Validate rebuilds m_edited from those boxes and m_loaded before saving. A group is
 * found by its name and not by a position, so m_loaded must hold the name now stored when a rename
 * is saved.
 */
#include "records/ProfitCenterDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "res/resource.h"
#include "store/Queries.h"
#include "store/Xfer.h"
#include "store/YearFolder.h"

namespace {

// With selectedOnly false, an index into the result is also the index in the list box for as long
// as the box is not changed; ShowFields relies on this.
std::vector<CString> Items(HWND list, bool selectedOnly) {
  std::vector<CString> out;
  const int n = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    // LB_GETSEL gives a positive number for a selected item, 0 for an unselected one and -1 for an
    // error, so errors are passed over too.
    if (selectedOnly && ::SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
    char text[64] = "";
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

}  // namespace

// ---- Profit Center Information ----

CProfitCenterDlg::CProfitCenterDlg(CWnd* parent) : CRecordInfoDlg(IDD_PCINFO, parent) {
  // X and Y hold the window's width and height, not its place on the screen: OnInitDialog
  // refreshes them from the window's rectangle and OnDestroy writes them back.
  m_pSection = OpenSettingsSection(SettingsFileName, "PLCDLG");
  m_cx = GetSettingInt(m_pSection, 'X', 0);
  m_cy = GetSettingInt(m_pSection, 'Y', 0);
}

CProfitCenterDlg::~CProfitCenterDlg() {
  // OnDestroy has normally closed the section and cleared the pointer; this covers a dialog whose
  // window was never created.
  if (m_pSection) CloseSettingsSection(m_pSection);
}

BOOL CProfitCenterDlg::OnInitDialog() {
  // Loading comes before the base call, because that call runs ShowFields, which needs the name
  // and the accounts. After a failure the dialog is still set up, then ended below.
  m_loadFailed = !LoadFields();
  CRecordInfoDlg::OnInitDialog();
  m_sizer.SetFixedWidth();
  m_sizer.Start(this, m_cx, m_cy);
  RECT r{};
  GetWindowRect(&r);
  m_cx = r.right - r.left;
  m_cy = r.bottom - r.top;
  // The base class centred the window before the sizer was started with the saved size, so it is
  // centred again.
  CenterWindow();
  GotoDlgCtrl(GetDlgItem(IDC_PC_NAME));
  if (m_loadFailed) EndDialog(IDCANCEL);
  // FALSE tells Windows that the focus has been set here and is not to go to the first control.
  return FALSE;
}

void CProfitCenterDlg::SetupFields() {
  // The limit is asked of the store, so the edit takes no more characters than the width it
  // reports for names.
  SendDlgItemMessage(IDC_PC_NAME, EM_LIMITTEXT, static_cast<WPARAM>(TheAcctGroupDBase().GetNameWidth()), 0);
}

int CProfitCenterDlg::LoadFields() {
  if (!XferAccountGroup(0, m_bNew, &m_name, &m_loaded, nullptr)) return 0;
  // m_loaded stays as the group was stored, for the name check and the accounts in Validate;
  // m_edited is the copy that gets rebuilt.
  m_edited = m_loaded;
  m_name = m_loaded.GetName();
  return 1;
}

void CProfitCenterDlg::ShowFields() {
  SetDlgItemText(IDC_PC_NAME, m_name);
  HWND avail = ::GetDlgItem(GetSafeHwnd(), IDC_PC_AVAIL);
  HWND incl = ::GetDlgItem(GetSafeHwnd(), IDC_PC_INCL);
  ::SendMessage(avail, LB_RESETCONTENT, 0, 0);
  ::SendMessage(incl, LB_RESETCONTENT, 0, 0);
  ListOfValues values;
  GetListOfValues("IE-ACCT", 1, &values);
  char dues[48];
  // The dues line is left out by its exact text, "599 / Dues"; account 599 under another name
  // remains on offer.
  std::snprintf(dues, sizeof dues, "%d / Dues", 599);
  for (int i = 0; i < values.Count(); ++i) {
    const char* text = values.texts[static_cast<size_t>(i)].data();
    if (std::strcmp(text, dues) == 0) continue;
    ::SendMessage(avail, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  AcctNumberList accounts;
  m_edited.CopyAccounts(&accounts);
  // Read back from the box and not taken from values, because the selection needs the box's own
  // indexes, and those differ once a line is left out or the box sorts.
  const std::vector<CString> texts = Items(avail, false);
  for (UINT account : accounts) {
    char prefix[16];
    // The slash closes the number: account 50 looks for "50 /" and so does not match a line
    // starting "501 /". An account without a line is not shown, but Validate keeps it.
    std::snprintf(prefix, sizeof prefix, "%u /", account);
    for (size_t i = 0; i < texts.size(); ++i) {
      if (std::strncmp(texts[i], prefix, std::strlen(prefix)) != 0) continue;
      // A line already marked is passed over, so that a number occurring again can mark another
      // line that has the same number.
      if (::SendMessage(avail, LB_GETSEL, i, 0) > 0) continue;
      ::SendMessage(avail, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
      break;
    }
  }
  Move(IDC_PC_AVAIL, IDC_PC_INCL, false);
  // Move has just marked the record as changed, though the lists were only being filled.
  m_bChanged = 0;
  GotoDlgCtrl(GetDlgItem(IDC_PC_NAME));
}

int CProfitCenterDlg::LiveCount() const { return TheAcctGroupDBase().CountNames(); }

void CProfitCenterDlg::UpdateCaptions() {
  const int avail = static_cast<int>(SendDlgItemMessage(IDC_PC_AVAIL, LB_GETCOUNT, 0, 0));
  const int incl = static_cast<int>(SendDlgItemMessage(IDC_PC_INCL, LB_GETCOUNT, 0, 0));
  CString text;
  // The label is replaced whole, so the text has to bring along the & that marks its shortcut
  // letter.
  text.Format("A&vailable Accounts (%d):", avail);
  SetDlgItemText(IDC_PC_AVAIL_LABEL, text);
  text.Format("&Included Accounts (%d):", incl);
  SetDlgItemText(IDC_PC_INCL_LABEL, text);
}

// Runs after each move and each change of selection, so that a button is enabled only while its
// list has something for it to act on.
void CProfitCenterDlg::UpdateEntityControls() {
  auto count = [this](int id, UINT msg) { return static_cast<int>(SendDlgItemMessage(id, msg, 0, 0)); };
  EnableItem(IDC_PC_ADD, count(IDC_PC_AVAIL, LB_GETSELCOUNT) > 0);
  EnableItem(IDC_PC_ADDALL, count(IDC_PC_AVAIL, LB_GETCOUNT) > 0);
  EnableItem(IDC_PC_REMOVE, count(IDC_PC_INCL, LB_GETSELCOUNT) > 0);
  EnableItem(IDC_PC_REMOVEALL, count(IDC_PC_INCL, LB_GETCOUNT) > 0);
  const bool stepping = !m_bNew && LiveCount() >= 2;
  EnableItem(IDC_REC_PREV, stepping);
  EnableItem(IDC_REC_NEXT, stepping);
}

void CProfitCenterDlg::Move(int fromId, int toId, bool all) {
  HWND from = ::GetDlgItem(GetSafeHwnd(), fromId);
  HWND to = ::GetDlgItem(GetSafeHwnd(), toId);
  const int n = static_cast<int>(::SendMessage(from, LB_GETCOUNT, 0, 0));
  // The indexes are gathered before anything is deleted, since a deletion would shift the items
  // after it.
  std::vector<int> moved;
  for (int i = 0; i < n; ++i)
    if (all || ::SendMessage(from, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) moved.push_back(i);
  for (int i : moved) {
    char text[64] = "";
    ::SendMessage(from, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    ::SendMessage(to, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // Deletes from the highest index down: with 1 and 3 to go, taking 1 first would turn 3 into 2
  // and the wrong item would be lost.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) ::SendMessage(from, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
  m_bChanged = 1;
  UpdateCaptions();
  UpdateControls();
}

BOOL CProfitCenterDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_PC_ADD: Move(IDC_PC_AVAIL, IDC_PC_INCL, false); return TRUE;
      case IDC_PC_ADDALL: Move(IDC_PC_AVAIL, IDC_PC_INCL, true); return TRUE;
      case IDC_PC_REMOVE: Move(IDC_PC_INCL, IDC_PC_AVAIL, false); return TRUE;
      case IDC_PC_REMOVEALL: Move(IDC_PC_INCL, IDC_PC_AVAIL, true); return TRUE;
      default: break;
    }
  }
  if ((id == IDC_PC_AVAIL || id == IDC_PC_INCL) && !Loading()) {
    if (code == LBN_DBLCLK) {
      // A click toggles an account's mark, so the double click's second
      // press took back the mark its first one set: the account double
      // clicked is the one meant, and it goes with the others chosen.
      HWND list = ::GetDlgItem(GetSafeHwnd(), id);
      // The click has moved the caret as well, so the caret's index is that of the item double
      // clicked.
      const LRESULT clicked = ::SendMessage(list, LB_GETCARETINDEX, 0, 0);
      if (clicked >= 0) ::SendMessage(list, LB_SETSEL, TRUE, clicked);
      if (id == IDC_PC_AVAIL)
        Move(IDC_PC_AVAIL, IDC_PC_INCL, false);
      else
        Move(IDC_PC_INCL, IDC_PC_AVAIL, false);
      return TRUE;
    }
    if (code == LBN_SELCHANGE) {
      UpdateControls();
      return TRUE;
    }
  }
  return CRecordInfoDlg::OnCommand(wParam, lParam);
}

int CProfitCenterDlg::Validate() {
  CString name;
  GetDlgItemText(IDC_PC_NAME, name);
  // Rebuilt from nothing on each attempt, so that a refused save leaves no accounts behind for the
  // next one.
  m_edited.Clear();
  m_edited.SetName(name);
  // The centre keeps what the lists cannot show (a reserve account, the
  // dues account added under another name): they offer income and expense
  // accounts only, so an account of the centre that neither list holds is
  // none the treasurer took out. Its accounts keep their order, the ones
  // included now following.
  std::vector<UINT> included, offered;
  // atoi stops at the blank after the number, so a line starting "410 /" gives 410.
  for (const CString& text : Items(::GetDlgItem(GetSafeHwnd(), IDC_PC_INCL), false))
    included.push_back(static_cast<UINT>(std::atoi(text)));
  // Both lists together make up what the user could have moved.
  offered = included;
  for (const CString& text : Items(::GetDlgItem(GetSafeHwnd(), IDC_PC_AVAIL), false))
    offered.push_back(static_cast<UINT>(std::atoi(text)));
  const auto holds = [](const std::vector<UINT>& list, UINT a) {
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  AcctNumberList held;
  m_loaded.CopyAccounts(&held);
  AcctNumberList kept;
  // Say the group held 300, 410, 420, the included list has 420 and 500, and 410 is back among the
  // available. 300 stays because it was not on offer, 410 goes because it was offered and not
  // included, 420 stays, and the next loop appends 500: the result is 300, 420, 500. The test
  // against kept also drops repeated numbers.
  for (UINT account : held)
    if (!holds(kept, account) && (holds(included, account) || !holds(offered, account))) kept.push_back(account);
  for (UINT account : included)
    if (!holds(kept, account)) kept.push_back(account);
  for (UINT account : kept) m_edited.AddAccount(account);
  CString message;
  // The store is asked about the name only when it differs from the loaded one; otherwise a group
  // would clash with itself.
  if (!m_edited.Validate())
    message = m_edited.GetErrorText();
  else if (name.str() != m_loaded.GetName().str() && !TheAcctGroupDBase().IsNameUnused(name))
    message = "Name:  A Profit Center already exists with this name";
  if (!message.IsEmpty()) {
    SetFocusHwnd(::GetDlgItem(GetSafeHwnd(), IDC_PC_NAME));
    DispMessage(message, MSG_WARNING);
    return 0;
  }
  // The transfer gets the address of a copy, so name is still the typed one when m_name takes it
  // over.
  CString stored = name;
  if (!XferAccountGroup(1, m_bNew, &stored, &m_loaded, &m_edited)) return 0;
  // Taken only after the save has succeeded, because RunInfo looks for this name in the store once
  // the dialog closes.
  m_name = name;
  // A later save of the same run replaces the group as it now is, not as
  // it was loaded (its old name is gone after a rename).
  if (!m_bNew) m_loaded = m_edited;
  return 1;
}

void CProfitCenterDlg::OnApply() {
  const int changed = m_bChanged;
  if (!Validate()) return;
  // Adding goes on with the next group: the name is cleared and the fields are loaded again.
  // Editing stays on the saved group without a reload, as Validate has already brought m_loaded up
  // to date.
  if (m_bNew) {
    m_name.Empty();
    LoadRecord(0);
    return;
  }
  m_bChanged = changed;
}

// Steps from name to name in the store, so the base class's walk by position, with IndexSize and
// IsLiveAt, is not used here. GetAdjacentName changes m_name in place, and its result tells that
// the step went round the end.
void CProfitCenterDlg::Step(int direction) {
  if (TheAcctGroupDBase().GetAdjacentName(direction > 0 ? 1 : 0, &m_name))
    DispMessage(direction > 0 ? WrapToFirstText() : WrapToLastText(), MSG_INFORMATION);
  LoadRecord(0);
}

void CProfitCenterDlg::OnSize(UINT type, int cx, int cy) {
  CRecordInfoDlg::OnSize(type, cx, cy);
  // Size messages can come before OnInitDialog has started the sizer; the controls must not be
  // shifted then.
  if (!m_sizer.Started()) return;
  int dx = 0, dy = 0;
  m_sizer.Step(this, &m_cx, &m_cy, &dx, &dy);
  // Only the change in height is passed on, since the width is fixed.
  for (int id : {IDC_PC_AVAIL, IDC_PC_INCL})
    if (CWnd* list = GetDlgItem(id)) MoveControlBy(list, 0, dy, FALSE);
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), IDC_REC_APPLY, IDC_REC_PREV, IDC_REC_NEXT,
                 IDC_SHELL_HELP})
    if (CWnd* button = GetDlgItem(id)) MoveControlBy(button, 0, dy, TRUE);
  m_sizer.Finish(this);
}

void CProfitCenterDlg::OnDestroy() {
  if (m_pSection) {
    PutSettingInt(m_pSection, 'X', m_cx);
    PutSettingInt(m_pSection, 'Y', m_cy);
    CloseSettingsSection(m_pSection);
    // Cleared so that the destructor does not close the section a second time.
    m_pSection = nullptr;
  }
  CRecordInfoDlg::OnDestroy();
}

// ---- Profit Center Management ----

CProfitCenterListDlg::CProfitCenterListDlg(CWnd* parent) : CRecordListDlg(IDD_PCLIST, "PLCKEY", parent) {
  SetFixedWidth();
}

BOOL CProfitCenterListDlg::OnInitDialog() {
  CRecordListDlg::OnInitDialog();
  // Enter then opens the selected center for editing.
  SetDefID(IDC_REC_EDIT);
  return TRUE;
}

bool CProfitCenterListDlg::FillRows() {
  GroupNameList names;
  TheAcctGroupDBase().GetNames(&names);
  int index = 0;
  for (const CString& name : names) {
    // Empty names take no index. RunInfo counts in the same way, and the two must agree for the
    // right row to be selected.
    if (name.IsEmpty()) continue;
    AddRow(name, index++);
  }
  return true;
}

CString CProfitCenterListDlg::CaptionText() {
  CString s;
  const int n = TheAcctGroupDBase().CountNames();
  s.Format("Profit Center Management (%d center%s)", n, n == 1 ? "" : "s");
  return s;
}

void CProfitCenterListDlg::UpdateEntityButtons() {
  EnableItem(IDC_PC_RESET, false);
  ShowItem(IDC_PC_RESET, false);
}

CString CProfitCenterListDlg::SelectedName() {
  const int row = List().Selected();
  if (row < 0) return CString();
  // The name is the part of the row's text before the first tab, or the whole text when there is
  // none.
  CString text = List().Text(row);
  const int tab = text.Find('\t');
  return tab >= 0 ? text.Left(tab) : text;
}

void CProfitCenterListDlg::RunInfo(bool isNew, const CString& name) {
  CProfitCenterDlg dlg;
  dlg.m_bNew = isNew ? 1 : 0;
  dlg.m_name = name;
  dlg.DoModal();
  // Stays -1 when the dialog ended on a name that the store does not have, as after an add given
  // up with nothing saved. It is settled before Refill rebuilds the list.
  m_nCurPos = -1;
  GroupNameList names;
  TheAcctGroupDBase().GetNames(&names);
  int index = 0;
  for (const CString& n : names) {
    if (n.IsEmpty()) continue;
    if (n.str() == dlg.m_name.str()) m_nCurPos = index;
    ++index;
  }
  Refill();
}

bool CProfitCenterListDlg::OpenInfo(bool isNew) {
  RunInfo(isNew, isNew ? CString() : SelectedName());
  return true;
}

void CProfitCenterListDlg::OnAdd() { RunInfo(true, CString()); }

void CProfitCenterListDlg::OnEdit() {
  if (List().Selected() < 0) return;
  RunInfo(false, SelectedName());
}

// False means either that the user declined or that the store failed, and only the failure shows
// an error here. OnDelete takes the row out only after true, so the list keeps a group that is
// still stored.
bool CProfitCenterListDlg::DeleteSelected() {
  const CString name = SelectedName();
  if (!ConfirmDelete(name)) return false;
  CAcctGroupDBase& db = TheAcctGroupDBase();
  if (!db.Delete(name)) {
    ShowAcctGroupError(db, MSG_ERROR);
    return false;
  }
  return true;
}

void CProfitCenterListDlg::OnDelete() {
  const int row = List().Selected();
  if (row < 0 || !DeleteSelected()) return;
  // The row goes; the rest of the list stays as it is.
  List().Remove(row);
  UpdateCaption();
  UpdateButtons();
}

void CProfitCenterListDlg::OnLog() {
  CAcctGroupDBase& db = TheAcctGroupDBase();
  if (!db.Review()) ShowAcctGroupError(db, MSG_ERROR);
}

BOOL CProfitCenterListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PC_RESET) {
    if (AskQuestion("Do you really want to drop the Profit Center database", ANSWER_NO, 0) == ANSWER_YES) {
      // A named object, so that it lasts to the end of the block and its words hold while Create
      // runs.
      const RefusedActWords act("The profit center database was not dropped");
      if (!TheAcctGroupDBase().Create()) ShowAcctGroupError(TheAcctGroupDBase(), MSG_ERROR);
      m_nCurPos = -1;
      Refill();
    }
    return TRUE;
  }
  return CRecordListDlg::OnCommand(wParam, lParam);
}

// The horizontal change is ignored, because the constructor fixed the width.
void CProfitCenterListDlg::MoveControls(int, int dy) {
  MoveItem(IDC_REC_LIST, 0, dy, false);
  MoveItem(IDCANCEL, 0, dy, true);
  MoveItem(IDC_SHELL_HELP, 0, dy, true);
}
