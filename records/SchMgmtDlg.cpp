/*
 * Lists the schedules by name and opens, adds, deletes or logs them while the schedule files are
 * open. FillRows builds each row as name, tab and account; the selected row is turned back into a
 * place in the name order by looking its name up. That place lives in m_nCurPos, which the
 * schedule sheet gets by address, so stepping in the sheet moves it here too.
 */
#include "records/SchMgmtDlg.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/ErrorText.h"
#include "common/Messages.h"
#include "platform/window/CtlDefs.h"
#include "records/SchDlg.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"

CSchMgmtDlg::CSchMgmtDlg() : CRecordListDlg(IDD_SCHED_MGMT, "SCHK") {}

// One tab stop, in dialog units, lines up the account numbers that FillRows puts after the tab.
void CSchMgmtDlg::SetupList() {
  int stop = 136;
  SendDlgItemMessage(IDC_REC_LIST, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

bool CSchMgmtDlg::FillRows() {
  for (const IndexPlace& place : SchedulesByName()) {
    const ScheduleKey& k = *KeyAt<ScheduleKey>(place.row);
    char text[64];
    std::snprintf(text, sizeof text, "%-s\t%-d", k.name, static_cast<int>(k.account));
    // The row carries its place in the name order, not its row in the file.
    AddRow(text, place.pos);
  }
  return true;
}

CString CSchMgmtDlg::CaptionText() {
  char text[96];
  const int n = LiveCount(StoreTable::kSchedules);
  std::snprintf(text, sizeof text, "Schedule Management (%d schedule%s)", n, n == 1 ? "" : "s");
  return text;
}

bool CSchMgmtDlg::CanAdd() { return FreeRecordCounts().schedules > 0; }

// Cuts the row's text at the tab: "Dues\t101" gives "Dues". Without a selection the name is empty.
CString CSchMgmtDlg::SelectedName() {
  const int row = List().Selected();
  if (row < 0) return CString();
  CString text = List().Text(row);
  const int tab = text.Find('\t');
  return tab >= 0 ? text.Left(tab) : text;
}

int CSchMgmtDlg::LookupSelected() {
  int pos = -1;
  return FindScheduleByName(0, SelectedName(), &pos) ? pos : -1;
}

// m_bNew and m_pPos have to be set before DoModal, because the sheet loads its record while it
// initialises. The result is true however the sheet was closed.
bool CSchMgmtDlg::OpenInfo(bool isNew) {
  auto sheet = std::make_unique<CSchDlg>();
  sheet->m_bNew = isNew ? 1 : 0;
  sheet->m_pPos = &m_nCurPos;
  sheet->DoModal();
  return true;
}

void CSchMgmtDlg::OnDelete() {
  const int row = List().Selected();
  if (row < 0) return;
  // The row goes only after the store reports the deletion with 1; otherwise list and selection
  // stay as they are.
  if (DeleteSchedule(SelectedName(), 0, 0) != 1) return;
  List().Remove(row);
  List().Select(-1);
  // The old place no longer stands for the deleted schedule.
  m_nCurPos = -1;
  UpdateCaption();
  UpdateButtons();
}

void CSchMgmtDlg::MoveControls(int dx, int dy) {
  CRecordListDlg::MoveControls(dx, dy);
  MoveItem(IDC_REC_LOG, -dx, 0, true);
}

// Writes each schedule row, its dates and its participants. A record that cannot be read ends the
// log there with a message.
void CSchMgmtDlg::WriteLog(FILE* out) {
  std::fputs("Row Del AcctID Name                      Freq  Date1    Date2    Date     Amount\r\n", out);
  for (int row = 0; row < RowCount(StoreTable::kSchedules); ++row) {
    ScheduleRecord s;
    if (ReadRecord(ScheduleFile, s, row) != 1) {
      char text[128];
      FormatErrorText(text, ERR_READ, "schedule");
      DispMessage(text, MSG_FAILURE);
      return;
    }
    std::fprintf(out, "%3d %3d   %3d  %-25.25s   %c  %8s %8s\r\n", row, s.status, static_cast<int>(s.account), s.name,
                 s.frequency ? s.frequency : ' ', s.firstDate, s.secondDate);
    // The dates end at the first empty date or zero amount, or after 60.
    for (int i = 0; i < 60 && s.dueDates[i][0] && s.amounts[i] != 0; ++i)
      std::fprintf(out, "%64s %8s %ld\r\n", " ", s.dueDates[i], static_cast<long>(s.amounts[i]));
    std::fputs("Row Sched Mem InitOwed  InitPaid\r\n", out);
    for (int r = 0;; ++r) {
      ParticipantRecord p;
      // Here -1 means the end of the file and 1 a record read. The file is read from the start for
      // each schedule, so 10 schedules and 40 participants take 400 reads.
      const int got = ReadRecord(ParticipantFile, p, r);
      if (got == -1) break;
      if (got != 1) {
        char text[128];
        FormatErrorText(text, ERR_READ, "participant");
        DispMessage(text, MSG_FAILURE);
        return;
      }
      if (p.scheduleRow == row)
        std::fprintf(out, "%3d  %3d  %3d %9ld %9ld\r\n", r, static_cast<int>(p.scheduleRow),
                     static_cast<int>(p.memberRow), static_cast<long>(p.initialOwed),
                     static_cast<long>(p.initialPaid));
    }
  }
}

void RunScheduleManagement() {
  // The files are closed only if they were opened, and the inner block destroys the dialog before
  // that happens.
  if (OpenScheduleFiles() != 1) return;
  {
    CSchMgmtDlg dlg;
    dlg.DoModal();
  }
  CloseScheduleFiles();
}
