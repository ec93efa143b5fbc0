/*
 * Edits one schedule in memory and writes it back as a whole. LoadRecord fills m_loaded, m_edited
 * and m_slots; the pages work on m_edited and m_slots through their sheet pointer, while m_loaded
 * keeps the record as read, for the name check. Saving goes through Validate, whether it starts
 * from OK, Apply or the question on Prev and Next. After a save or a step LoadRecord has to run
 * before ReloadPages, because the pages show what lies in the shared record and slots. Change
 * flags are cleared last, since filling controls can raise them.
 */
#include "records/SchDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/UnitIcon.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "platform/commctrl/TabCtrl.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/CancelQuestion.h"
#include "records/ScheduleDates.h"
#include "records/ScheduleParticipants.h"
#include "res/resource.h"
#include "store/OtherStores.h"
#include "store/Xfer.h"
#include "store/TableQueries.h"

namespace {

// Takes client pixels, not dialog units. For a child window the menu argument carries the control
// id, by which GetDlgItem finds it later. A control made by hand starts with the system font, so
// it is given the parent's.
HWND MakeControl(CWnd* parent, const char* cls, const char* text, DWORD style, const RECT& r, int id) {
  HWND h = ::CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent->GetSafeHwnd(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  ::SendMessage(h, WM_SETFONT, static_cast<WPARAM>(parent->SendMessage(WM_GETFONT)), FALSE);
  return h;
}

}  // namespace

// The order of the pages fixes their tab indexes: RefreshTabCaptions writes to tab 1 for the dates
// and tab 2 for the participants.
CSchDlg::CSchDlg(CWnd* parent) : CPropertySheet("Schedule Information", parent) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  AddPage(&m_gen);
  AddPage(&m_dates);
  AddPage(&m_part);
}

// m_pPos holds a place in the name order, not a row, so RowAt translates it. The participants page
// passes the row on to its conflict check.
int CSchDlg::EditedRow() const {
  return m_bNew || !m_pPos ? -1 : RowAt(KeyOrder::kSchedulesByName, *m_pPos);
}

// The header is built once the pages exist, so that they move down with everything else, and the
// buttons follow because they are placed by the shifted OK button. Only then can LoadRecord fill
// the name and account and set the buttons. A new schedule stays on "Generate Dates", an existing
// one opens on "Dates".
BOOL CSchDlg::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // Every page once, so that its controls exist and hold the record.
  SetActivePage(&m_part);
  SetActivePage(&m_dates);
  SetActivePage(&m_gen);
  BuildHeader();
  LayOutButtons();
  LoadRecord(1);
  // The pages were created before anything was loaded, with m_nHolders still 0, so they are filled
  // again now.
  m_part.LoadRecord(0);
  m_dates.LoadRecord(0);
  m_gen.Load();
  if (!m_bNew) SetActivePage(&m_dates);
  RefreshTabCaptions();
  ClearChanged();
  PostMessage(kFocusName);
  return FALSE;
}

LRESULT CSchDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFocusName) {
    if (CWnd* name = GetDlgItem(IDC_SCH_NAME)) SetFocusHwnd(name->GetSafeHwnd());
    return 0;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

// Room above the tabs for the icon, the bold label, a line, the name and the
// account; everything the sheet made moves down by that much.
void CSchDlg::BuildHeader() {
  // Four by eight dialog units in pixels give the scale of the sheet's font. If that is 6 by 13
  // pixels, 7 units across become 7 * 6 / 4 = 10 pixels and the header's 64 units down become 64 *
  // 13 / 8 = 104.
  CRect unit(0, 0, 4, 8);
  MapDialogRect(&unit);
  // Right and bottom come from the summed units, not from a rounded size, so that edges at the
  // same unit land on the same pixel.
  auto du = [&](int x, int y, int w, int h) {
    return RECT{x * unit.right / 4, y * unit.bottom / 8, (x + w) * unit.right / 4, (y + h) * unit.bottom / 8};
  };
  m_headerHeight = 64 * unit.bottom / 8;
  // This has to run before the header's own controls are made, or they would be moved down as
  // well.
  for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    ::GetWindowRect(child, &r);
    ScreenToClient(&r);
    ::SetWindowPos(child, nullptr, r.left, r.top + m_headerHeight, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CRect client;
  GetClientRect(&client);
  MakeControl(this, "Static", "", SS_ICON, du(7, 4, 20, 20), IDC_SCH_HEADER_ICON);
  ShowUnitIcon(this, IDC_SCH_HEADER_ICON);
  MakeControl(this, "Static", "Schedule Information", SS_LEFT | SS_NOPREFIX, du(34, 8, 160, 14),
              IDC_SCH_HEADER_TITLE);
  if (CWnd* title = GetDlgItem(IDC_SCH_HEADER_TITLE)) SetBoldFont(title->GetSafeHwnd());
  // The zero width is replaced below: the line ends as far from the right edge as it starts from
  // the left.
  RECT line = du(7, 28, 0, 1);
  line.right = client.right - line.left;
  line.bottom = line.top + 2;
  MakeControl(this, "Static", "", SS_ETCHEDHORZ, line, IDC_SCH_HEADER_LINE);
  MakeControl(this, "Static", "&Schedule Name:", SS_LEFT, du(7, 36, 58, 8), IDC_SCH_NAME_LABEL);
  HWND name = MakeControl(this, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, du(68, 34, 110, 12),
                          IDC_SCH_NAME);
  ::SendMessage(name, EM_LIMITTEXT, 25, 0);
  MakeControl(this, "Static", "A&ccount:", SS_LEFT, du(7, 50, 58, 8), IDC_SCH_ACCOUNT_LABEL);
  // The height of a drop-down list includes its opened part, hence 90 units against 12 for the
  // edit.
  HWND account = MakeControl(this, "ComboBox", "", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                             du(68, 48, 150, 90), IDC_SCH_ACCOUNT);
  // The box sorts by text, so the zeros in front keep numbers of up to three digits in numeric
  // order: 005 comes before 012.
  for (const int row : AccountsOfClass("IE")) {
    const AcctKey& k = *KeyAt<AcctKey>(row);
    char text[48];
    std::snprintf(text, sizeof text, "%03d (%s)", static_cast<int>(k.number), k.name);
    ::SendMessage(account, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  // The header comes first in the tab order.
  ::SetWindowPos(account, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(name, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The children have moved down, so the sheet grows by the same height and is centred again.
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_headerHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
}

// OK, Cancel, Apply, Prev, Next and Help in six equal widths under the
// pages; the sheet's own OK, Cancel and Help take their places.
void CSchDlg::LayOutButtons() {
  // OK gives the top and bottom for the whole row; without it no button is placed or made.
  CWnd* ok = GetDlgItem(IDOK);
  if (!ok) return;
  CRect okRect;
  ok->GetWindowRect(&okRect);
  ScreenToClient(&okRect);
  CRect client;
  GetClientRect(&client);
  CRect unit(0, 0, 4, 8);
  MapDialogRect(&unit);
  const int margin = 7 * unit.right / 4, gap = 3 * unit.right / 4;
  // Five gaps lie between six buttons. With a client width of 600, a margin of 10 and a gap of 4
  // this gives (600 - 20 - 20) / 6 = 93 pixels, and the few left over stay at the right.
  const int width = (client.Width() - 2 * margin - 5 * gap) / 6;
  const struct {
    int id;
    const char* text;
  } buttons[] = {{IDOK, "OK"},
                 {IDCANCEL, "Cancel"},
                 {IDC_SCH_APPLY, "&Apply"},
                 {IDC_SCH_PREV, "<< &Prev"},
                 {IDC_SCH_NEXT, "&Next >>"},
                 {IDHELP, "&Help"}};
  for (int i = 0; i < 6; ++i) {
    RECT r{margin + i * (width + gap), okRect.top, margin + i * (width + gap) + width, okRect.bottom};
    CWnd* b = GetDlgItem(buttons[i].id);
    // Apply, Prev and Next do not exist yet and are created; a button the sheet already has is
    // moved, shown and enabled. UpdateButtons decides later what stays enabled.
    if (!b) {
      MakeControl(this, "Button", buttons[i].text, WS_TABSTOP, r, buttons[i].id);
      continue;
    }
    b->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    b->ShowWindow(SW_SHOW);
    b->EnableWindow(TRUE);
  }
  // MoveWindow was told not to repaint, so the sheet is redrawn once at the end.
  Invalidate();
}

int CSchDlg::LoadRecord(int rebuildHolders) {
  // The holder list goes into m_slots before XferSchedule is given the same array. Later loads
  // reuse the list.
  if (rebuildHolders) m_nHolders = BuildHolderList(m_slots);
  SetWaitCursor(1);
  const int ok = XferSchedule(0, m_bNew, m_pPos, &m_account, &m_loaded, m_slots);
  SetWaitCursor(0);
  // A failed load has shown why. What it read is not shown: saving a
  // schedule with part of its participants would free the others. The
  // sheet stays blank and cannot save until a load succeeds.
  m_bLoadFailed = ok == 0;
  if (m_bLoadFailed) {
    m_loaded = ScheduleRecord{};
    m_account = AccountRecord{};
    // memberRow is left alone, so the page can still list the holders by name; -1 marks a slot as
    // not taking part.
    for (ParticipantRecord& slot : m_slots) {
      slot.scheduleRow = -1;
      slot.initialOwed = 0;
      slot.initialPaid = 0;
    }
  }
  m_edited = m_loaded;
  m_bHasDates = 0;
  if (GetSafeHwnd()) {
    SetDlgItemText(IDC_SCH_NAME, m_edited.name);
    if (CWnd* account = GetDlgItem(IDC_SCH_ACCOUNT)) {
      // Clears the choice of the schedule shown before, so that account 0 leaves the box empty.
      account->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      if (m_edited.account != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_edited.account));
        account->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
      }
    }
    UpdateButtons();
    // Setting the name sends EN_CHANGE, which OnCommand takes for an edit, so the flags are
    // cleared after the controls are filled.
    ClearChanged();
    RefreshTabCaptions();
  }
  return ok;
}

void CSchDlg::RefreshTabCaptions() {
  CTabCtrl* tabs = GetTabControl();
  if (!tabs || !tabs->GetSafeHwnd()) return;
  char text[32];
  auto set = [&](int index) {
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    tabs->SetItem(index, &item);
  };
  std::snprintf(text, sizeof text, "Dates (%d)", CountDueDates(m_edited));
  set(1);
  // The smaller of the two counts keeps the scan inside m_slots.
  std::snprintf(text, sizeof text, "Participants (%d)",
                CountTakingPart(m_slots, std::min(LiveCount(StoreTable::kMembers), kMemberSlots)));
  set(2);
  // The tab control repaints its whole pane, over the page: the page and
  // its controls paint again on top of it.
  tabs->UpdateWindow();
  if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd())
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSchDlg::ShowPage(CPropertyPage* page) {
  if (GetActivePage() != page) SetActivePage(page);
}

void CSchDlg::UpdateButtons() {
  // Adding needs a free schedule record; changing an existing one does not. A failed load blocks
  // both.
  const bool save = !(m_bNew && FreeRecordCounts().schedules <= 0) && !m_bLoadFailed;
  if (CWnd* b = GetDlgItem(IDOK)) b->EnableWindow(save);
  if (CWnd* b = GetDlgItem(IDC_SCH_APPLY)) b->EnableWindow(save);
  // Stepping needs a second live schedule to go to, and a new schedule has no place in the list to
  // step from.
  const bool stepping = !m_bNew && LiveCount(StoreTable::kSchedules) >= 2;
  if (CWnd* b = GetDlgItem(IDC_SCH_PREV)) b->EnableWindow(stepping);
  if (CWnd* b = GetDlgItem(IDC_SCH_NEXT)) b->EnableWindow(stepping);
}

void CSchDlg::ClearChanged() { m_bChanged = m_gen.m_bChanged = m_dates.m_bChanged = m_part.m_bChanged = 0; }

bool CSchDlg::Changed() const {
  // After a failed load the sheet is blank, so there is nothing worth asking about.
  if (m_bLoadFailed) return false;
  return m_bChanged || m_gen.m_bChanged || m_dates.m_bChanged || m_part.m_bChanged;
}

// Amounts and dates typed on the shown page may still be only in its controls; this brings them
// into the shared record and slots before anything reads those.
void CSchDlg::StoreShownPage() {
  if (GetActivePage() == &m_dates) m_dates.StoreRows();
  if (GetActivePage() == &m_part) m_part.StoreRows();
}

// The header goes into m_edited before it is checked, so a refused name or account stays there,
// while m_loaded is untouched. The first failed check ends the method with 0 and nothing is saved.
int CSchDlg::Validate() {
  StoreShownPage();
  CString name, accountText;
  GetDlgItemText(IDC_SCH_NAME, name);
  GetDlgItemText(IDC_SCH_ACCOUNT, accountText);
  std::snprintf(m_edited.name, sizeof m_edited.name, "%s", static_cast<const char*>(name));
  TrimString(m_edited.name, 3);
  // atoi stops at the first character that is not a digit: "012 (Dues)" gives 12, and an empty box
  // gives 0, which leaves check empty for the field test below.
  m_edited.account = std::atoi(accountText);
  char check[16] = "";
  if (m_edited.account != 0) std::snprintf(check, sizeof check, "%d", static_cast<int>(m_edited.account));

  char message[512] = "";
  CWnd* nameEdit = GetDlgItem(IDC_SCH_NAME);
  CWnd* accountList = GetDlgItem(IDC_SCH_ACCOUNT);
  int found = -1;
  bool ok = ValidateDlgField("Schedule Name", m_edited.name, 1, FIELD_TEXT, 0, nullptr, nullptr,
                             nameEdit ? nameEdit->GetSafeHwnd() : nullptr, message);
  // The loaded name is not looked up, in whatever letter case, because the search would find this
  // very schedule: "Dues" may become "DUES".
  if (ok && CompareNoCase(m_edited.name, m_loaded.name) != 0 && FindScheduleByName(0, m_edited.name, &found)) {
    std::snprintf(message, sizeof message, "Schedule Name:  A schedule already exists with this name");
    if (nameEdit) SetFocusHwnd(nameEdit->GetSafeHwnd());
    ok = false;
  }
  if (ok)
    ok = ValidateDlgField("Account", check, 1, FIELD_TEXT, 0, nullptr, nullptr,
                          accountList ? accountList->GetSafeHwnd() : nullptr, message);
  if (!ok) {
    DispMessage(message, MSG_WARNING);
    return 0;
  }
  if (!m_gen.Validate() || !m_dates.Validate() || !m_part.Validate()) return 0;
  // The store's result is handed on, so a save that fails also keeps the sheet open.
  return XferSchedule(1, m_bNew, m_pPos, &m_account, &m_edited, m_slots);
}

void CSchDlg::ReloadPages() {
  m_gen.Load();
  m_dates.LoadRecord(0);
  m_part.LoadRecord(0);
  RefreshTabCaptions();
  ClearChanged();
}

void CSchDlg::OnOK() {
  CWnd* ok = GetDlgItem(IDOK);
  if (!ok || !ok->IsWindowEnabled() || m_bLoadFailed) return;
  // While adding, Enter elsewhere saves and clears the sheet for the next
  // schedule; only OK itself closes it.
  if (m_bNew && ::GetFocus() != ok->GetSafeHwnd()) {
    OnApply();
    return;
  }
  if (Validate()) EndDialog(IDOK);
}

// Saves without closing. Validate leaves m_loaded as it was, so both branches load again to start
// from the stored state.
void CSchDlg::OnApply() {
  CWnd* apply = GetDlgItem(IDC_SCH_APPLY);
  if ((apply && !apply->IsWindowEnabled()) || m_bLoadFailed) return;
  if (!Validate()) return;
  if (m_bNew) {
    // The save may have used the last free record; with no room for another schedule the sheet
    // closes.
    if (FreeRecordCounts().schedules <= 0) {
      EndDialog(IDCANCEL);
      return;
    }
    LoadRecord(0);
    ReloadPages();
    ShowPage(&m_dates);
    if (CWnd* name = GetDlgItem(IDC_SCH_NAME)) SetFocusHwnd(name->GetSafeHwnd());
  } else {
    // The sheet goes on from what was saved (a rename re-sorted the list;
    // the name check must not find the schedule itself).
    LoadRecord(0);
    ReloadPages();
  }
  ClearChanged();
}

void CSchDlg::OnCancel() {
  StoreShownPage();
  // A yes to the question runs OnOK, with the same checks as the button.
  CancelAskingToSave(*this, Changed(), "Do you wish to save your changes", [this] { OnOK(); });
}

// Steps through the schedules in name order, with -1 for back and 1 for forward. Yes saves first
// and stays here if that fails, No drops the edits because the load below replaces them, and
// another answer stays on the schedule.
void CSchDlg::OnPrevNext(int direction) {
  if (!m_pPos) return;
  StoreShownPage();
  if (Changed()) {
    switch (AskSaveChanges("Do you wish to save your changes")) {
      case ANSWER_YES:
        if (!Validate()) return;
        break;
      case ANSWER_NO:
        break;
      default:
        return;
    }
  }
  const int size = RowCount(StoreTable::kSchedules);
  if (size <= 0) return;
  const bool announce = LiveCount(StoreTable::kSchedules) > 1;
  // Read only after the save above, which is given m_pPos itself.
  int pos = *m_pPos;
  // Places without a listed schedule are passed over and the ends wrap: with size 5, going forward
  // from 4 gives 5 and so 0. The limit on tries ends the loop even if no place is listed.
  for (int tries = 0; tries <= size; ++tries) {
    pos += direction;
    if (pos < 0) {
      pos = size - 1;
      if (announce) DispMessage("Going to last schedule", MSG_INFORMATION);
    } else if (pos >= size) {
      pos = 0;
      if (announce) DispMessage("Starting at first schedule", MSG_INFORMATION);
    }
    if (ListedRowAt(KeyOrder::kSchedulesByName, pos) >= 0) break;
  }
  const int from = *m_pPos;
  *m_pPos = pos;
  // A schedule that cannot be read does not become the current one.
  if (!LoadRecord(0)) *m_pPos = from;
  ReloadPages();
}

BOOL CSchDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Text set by LoadRecord arrives here too, which is why it clears the flags afterwards.
  if ((id == IDC_SCH_NAME && code == EN_CHANGE) || (id == IDC_SCH_ACCOUNT && code == CBN_SELCHANGE)) {
    m_bChanged = 1;
    return TRUE;
  }
  if (code == BN_CLICKED) {
    CWnd* button = GetDlgItem(id);
    // A click command for a disabled button is swallowed without acting.
    const bool enabled = !button || button->IsWindowEnabled();
    switch (id) {
      case IDC_SCH_APPLY:
        if (enabled) OnApply();
        return TRUE;
      case IDC_SCH_PREV:
        if (enabled) OnPrevNext(-1);
        return TRUE;
      case IDC_SCH_NEXT:
        if (enabled) OnPrevNext(1);
        return TRUE;
      default:
        break;
    }
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}
