/*
 * Runs the parameter dialogs of five reports and turns an accepted dialog into the Rpt... globals
 * that a report builder such as BuildFriendsReport reads. Each GetRpt...Params function checks
 * that the needed records exist, loads remembered settings into the dialog's public members, runs
 * the dialog, and stores the settings again only after it was accepted. Within a dialog,
 * OnInitDialog moves the members to the controls and OnOK moves the controls back to members and
 * globals, ending with Accept. The globals are shared by the reports, and the same one can mean
 * different things in each.
 */
#include "reports/FormParams.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/FillCombo.h"
#include "common/Messages.h"
#include "common/UnitVocab.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"
#include "reports/RptDates.h"
#include "reports/RptDlg.h"
#include "reports/RptDriver.h"
#include "reports/RptParams.h"
#include "reports/RptPickers.h"
#include "reports/RptSelection.h"
#include "reports/Worksheet.h"
#include "store/AcctClass.h"
#include "store/Queries.h"
#include "store/TableQueries.h"
#include "store/TextCompare.h"

namespace {

const char* const kNoAccounts = "Accounts:  No accounts were selected";
const char* const kNoMembers = "Members:  No members were selected";

// The precision cuts the text at eight characters, so a YYYYMMDD date and its terminator exactly
// fill the nine-byte slot; an empty date leaves an empty string.
void CopyDate(char (&slot)[9], const CString& date) { std::snprintf(slot, sizeof slot, "%.8s", static_cast<const char*>(date)); }

// The account numbers of the entries selected in a list box ("%d/...").
std::vector<int> SelectedNumbers(CWnd* dlg, int id) {
  std::vector<int> out;
  const int count = static_cast<int>(dlg->SendDlgItemMessage(id, LB_GETCOUNT, 0, 0));
  // LB_GETSEL gives a positive value for a selected entry, zero for an unselected one and the
  // negative LB_ERR on failure, so the test has to be "> 0" and not "!= 0".
  for (int i = 0; i < count; ++i)
    if (dlg->SendDlgItemMessage(id, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
      char text[64] = "";
      dlg->SendDlgItemMessage(id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      // atoi stops at the slash, so an entry "120/Dues" yields 120.
      out.push_back(std::atoi(text));
    }
  return out;
}

// Lists the scheduled accounts in place of a picker's own entries and shows
// the stored selection with the cycle where a fresh list starts.
void AttachScheduleAccounts(CAcctPicker& picker, CWnd* dlg, int id, const ListOfValues& accounts) {
  // Attach has to run before the reset: entries it put in the box would otherwise stand beside the
  // scheduled accounts added below.
  picker.Attach(dlg->GetDlgItem(id), "X");
  dlg->SendDlgItemMessage(id, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < accounts.Count(); ++i)
    dlg->SendDlgItemMessage(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(accounts.texts[static_cast<size_t>(i)].data()));
  // Fill is also what a click on the accounts button runs, so this leaves the picker where three
  // clicks would.
  for (int i = 0; i < 3; ++i) picker.Fill();
}

// Up to two accounts keep the portrait width, three or more take landscape. The argument counts
// accounts, not printed columns, so total columns do not enter into it.
int WidthForAccounts(int count) { return count <= 2 ? kRptPortraitWidth : kRptLandscapeWidth; }

}  // namespace

// Dialog of report 11: members, accounts, a pair of dates and three switches. GetRpt11Params fills
// the public members before the run and reads them back after it. OnOK makes all its checks before
// it changes a member or a global, so a refused OK leaves both as they were.
class CRpt11 : public CRptDlg {
 public:
  explicit CRpt11(RptContext* c) : CRptDlg(IDD_RPT11, c) {}
  CAcctPicker m_accounts;
  CPassbookList m_members;
  // Both dates are YYYYMMDD text, the format the launcher asks RptDates for and hands back to it.
  CString m_first, m_second;
  bool m_zero = false, m_group = false, m_perPage = false;

 protected:
  BOOL OnInitDialog() override {
    CRptDlg::OnInitDialog();
    SetCheck(IDC_RPT_ZERO_NET, m_zero);
    SetCheck(IDC_RPT_GROUP_BY, m_group);
    SetCheck(IDC_RPT_PAGE, m_perPage);
    SetItemFormat(IDC_RPT_GROUP_BY, "&Group Members by %s:", SubunitNoun);
    SetItemFormat(IDC_RPT_PAGE, "Display one %s per &Page:", SubunitNoun);
    m_accounts.Attach(GetDlgItem(IDC_RPT_STMT_ACCTS), "IER");
    m_members.Attach(GetDlgItem(IDC_RPT_MEMBERS));
    m_from.SubclassEdit(IDC_RPT_FROM, this, CString(), 0);
    m_to.SubclassEdit(IDC_RPT_TO, this, CString(), 0);
    m_from.LoadValue(m_first);
    m_to.LoadValue(m_second);
    // One subunit per page only makes sense while members are grouped, so this control follows the
    // group box, here at the start and in OnControl after each click on it.
    Enable(IDC_RPT_PAGE, Checked(IDC_RPT_GROUP_BY));
    SetupSizing({IDC_RPT_MEMBERS, IDC_RPT_STMT_ACCTS}, true, m_nWidth, m_nHeight);
    CenterWindow();
    return TRUE;
  }
  bool OnControl(int id, int code) override {
    if (code != BN_CLICKED) return false;
    if (id == IDC_RPT_HOLDERS) m_members.Fill();
    else if (id == IDC_RPT_ACCOUNTS) m_accounts.Fill();
    else if (id == IDC_RPT_GROUP_BY) Enable(IDC_RPT_PAGE, Checked(IDC_RPT_GROUP_BY));
    else return false;
    return true;
  }
  void OnOK() override {
    if (m_members.SelectedEntries() == 0) {
      Warn(kNoMembers);
      return;
    }
    // Reads the list box directly, because the column check needs the account numbers before the
    // picker's selection is taken over further down.
    const std::vector<int> chosen = SelectedNumbers(this, IDC_RPT_STMT_ACCTS);
    if (chosen.empty()) {
      Warn(kNoAccounts);
      return;
    }
    // Nine columns at most: each group of more than one account takes a
    // total column of its own.
    int reserves = 0, others = 0;
    for (int number : chosen) (GetAcctClass(number) == 'R' ? reserves : others)++;
    // Five class 'R' accounts and two others need 5 + 1 + 2 + 1 = 9 columns and pass; a third
    // other account makes 10 and is refused. A group of one account adds no total column.
    const int columns = reserves + (reserves > 1 ? 1 : 0) + others + (others > 1 ? 1 : 0);
    if (columns > 9) {
      // With two total columns, 9 - 2 = 7 accounts fit; with a single total column 8 do. The
      // message therefore depends on whether both groups have more than one account.
      Warn(reserves > 1 && others > 1 ? "Accounts:  No more than 7 accounts may be selected"
                                      : "Accounts:  No more than 8 accounts may be selected");
      return;
    }
    // Read into locals, so that a refused pair does not disturb the dates held in the members.
    CString first, second;
    if (!ReadDatePair(m_from, m_to, first, second)) return;
    m_first = first;
    m_second = second;
    m_zero = Checked(IDC_RPT_ZERO_NET);
    m_group = Checked(IDC_RPT_GROUP_BY);
    m_perPage = Checked(IDC_RPT_PAGE);
    CopyDate(RptFirstDate, first);
    CopyDate(RptSecondDate, second);
    // Here RptOrder carries the grouping answer as 'Y' or 'N'; the dialog of report 12 puts a sort
    // order into the same global.
    RptOrder = m_group ? 'Y' : 'N';
    RptOptionG = m_perPage;
    RptOptionE = m_zero ? 'Y' : 'N';
    m_accounts.ReadSelection();
    AcctCount = m_accounts.GetSelectedIds(AcctList);
    m_members.ReadSelection();
    ScoutListCount = m_members.GetSelectedRows(ScoutList);
    // The member types of the members chosen.
    RptOptionD = 0;
    // Builds a bit mask with one bit per type: members of types 0 and 2 give 1 | 4 = 5. Rows
    // without a key and types outside 0 to 2 are passed over, which also keeps the shift count in
    // range.
    for (int i = 0; i < ScoutListCount; ++i)
      if (const MemberKey* k = KeyAt<MemberKey>(ScoutList[static_cast<size_t>(i)]); k && k->type >= 0 && k->type <= 2)
        RptOptionD |= 1 << k->type;
    // AcctCount must already hold the new count at this point. Without a context no width is set.
    if (m_pContext) m_pContext->lineWidth = WidthForAccounts(AcctCount);
    Accept();
  }
  CDate8 m_from, m_to;
};

int GetRpt11Params(RptContext* c) {
  CRpt11 dlg(c);
  // Every way out below goes through launch.Missing or launch.Done, and their result is what the
  // function returns.
  RptLaunch launch(11);
  if (!AnyMember()) return launch.Missing("member");
  RptDates.GetDates(dlg.m_first, dlg.m_second, DF_YYYYMMDD);
  dlg.m_zero = RptFlag('F', false);
  dlg.m_group = RptFlag('C', false);
  // m_group must be loaded first, since it chooses the "Y" or "N" passed as the third argument.
  // The write after the run passes the same kind of choice, taken from the accepted m_group; the
  // two calls have to stay alike.
  dlg.m_perPage = RptFlag('E', false, dlg.m_group ? "Y" : "N");
  GetRptSize(dlg);
  if (!dlg.RunAccepted()) return launch.Done(false);
  SavePickerSelections(&dlg.m_accounts, &dlg.m_members);
  RptDates.SetDates(dlg.m_first, dlg.m_second, DF_YYYYMMDD);
  PutRptFlag('F', dlg.m_zero);
  PutRptFlag('C', dlg.m_group);
  PutRptFlag('E', dlg.m_perPage, dlg.m_group ? "Y" : "N");
  PutRptSize(dlg);
  return launch.Done(true);
}

// Dialog of report 12: sort order, line spacing and the remarks switch. Order and spacing are held
// as single characters, the form in which the launcher reads and stores them, and OnOK converts
// the spacing to a number for the builder.
class CRpt12 : public CRptDlg {
 public:
  explicit CRpt12(RptContext* c) : CRptDlg(IDD_RPT12, c) {}
  char m_order = 'A', m_spacing = '1';
  bool m_remarks = false;

 protected:
  BOOL OnInitDialog() override {
    CRptDlg::OnInitDialog();
    if (m_order == 'A') SetCheck(IDC_RPT_BY_NAME, true);
    else if (m_order == 'D') SetCheck(IDC_RPT_BY_NUMBER, true);
    // Relies on the three spacing buttons having consecutive ids: '3' - '1' = 2 reaches the third.
    // A stored character outside '1' to '3' checks no button.
    if (m_spacing >= '1' && m_spacing <= '3') SetCheck(IDC_RPT_SINGLE + (m_spacing - '1'), true);
    SetCheck(IDC_RPT_REMARKS, m_remarks);
    CenterWindow();
    return TRUE;
  }
  void OnOK() override {
    // 'A' makes BuildFriendsReport list the friends by name; with another value it follows the
    // contribution order.
    m_order = Checked(IDC_RPT_BY_NAME) ? 'A' : 'D';
    // The third spacing is the fallback, so '3' also results when no button is checked.
    m_spacing = Checked(IDC_RPT_SINGLE) ? '1' : Checked(IDC_RPT_DOUBLE) ? '2' : '3';
    m_remarks = Checked(IDC_RPT_REMARKS);
    RptOrder = m_order;
    // '2' - '0' = 2: the builder wants a number, which it uses as the count of blank lines after
    // each friend.
    RptOptionC = m_spacing - '0';
    RptOptionH = m_remarks;
    Accept();
  }
};

int GetRpt12Params(RptContext* c) {
  CRpt12 dlg(c);
  RptLaunch launch(12);
  if (!AnyFriend()) return launch.Missing("friend");
  // Only the first character of the stored text counts. One that is neither 'A' nor 'D' leaves
  // both order buttons unchecked in OnInitDialog.
  dlg.m_order = RptText('A', "A")[0];
  dlg.m_remarks = RptFlag('B', false);
  dlg.m_spacing = RptText('C', "1")[0];
  if (!dlg.RunAccepted()) return launch.Done(false);
  PutRptText('A', std::string(1, dlg.m_order));
  PutRptFlag('B', dlg.m_remarks);
  PutRptText('C', std::string(1, dlg.m_spacing));
  return launch.Done(true);
}

// Dialog of report 13, which also keeps a file of worksheets, each a title with ten column
// headings. m_buffer holds the record being looked up or written, while the combo box and m_titles
// both list the titles on file. SaveWorksheet and DeleteWorksheet write the file first and change
// the two lists only when that worked, so the three stay in step. UpdateControls reads the title
// and the check boxes and has to run after they change.
class CRpt13 : public CRptDlg {
 public:
  CRpt13(RptContext* c, std::vector<std::string>& titles) : CRptDlg(IDD_RPT13, c), m_titles(titles) {}
  std::FILE* m_file = nullptr;  // none: the worksheet operations are off
  WorksheetRecord m_buffer;
  bool m_scouts = true, m_adults = false, m_subunits = false, m_group = false, m_perPage = false;

  // False covers three cases: no open file, a failed search, which has already been shown, and a
  // title that is not on file. On success m_buffer holds the stored record. LoadWorksheet passes a
  // null slot because it has no use for the position.
  bool FindWorksheet(const std::string& title, int* slot) {
    CString error;
    bool found = false;
    if (!m_file) return false;
    // The :: is needed, as the plain name would refer to this method and not to the file function.
    if (!::FindWorksheet(m_file, title, &found, slot, &m_buffer, &error)) {
      DispMessage(error, MSG_FATAL);
      return false;
    }
    return found;
  }
  bool SaveWorksheet(bool confirm) {
    if (!m_file) return false;
    // The typed values are collected in a record of their own, because the search is handed
    // m_buffer and can overwrite it with the stored version. The assignment after the search puts
    // the typed values back.
    WorksheetRecord rec;
    rec.SetTitle(TitleText());
    for (int i = 0; i < 10; ++i) rec.SetHeading(i, static_cast<const char*>(Text(kHeadings[i])));
    m_buffer = rec;
    int slot = 0;
    CString error;
    bool found = false;
    // found is not consulted: the slot the search sets is used for a new title as well as for one
    // already on file.
    bool ok = ::FindWorksheet(m_file, rec.Title(), &found, &slot, &m_buffer, &error);
    m_buffer = rec;
    // The write is skipped after a failed search, so error still holds the message of the step
    // that failed.
    ok = ok && WriteWorksheet(m_file, slot, rec, &error);
    if (!ok) {
      DispMessage(error, MSG_FATAL);
      return false;
    }
    // The exact comparison lets "Camp" join the list although "CAMP" is there. A worksheet without
    // a title is written but gets no entry.
    if (!rec.Title().empty() && ListIndex(rec.Title(), true) < 0) {
      m_titles.push_back(rec.Title());
      SendDlgItemMessage(IDC_WKS_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rec.Title().c_str()));
    }
    UpdateControls();
    if (confirm) DispMessage("Worksheet has been saved", MSG_INFORMATION);
    return true;
  }
  void DeleteWorksheet() {
    const std::string title = TitleText();
    m_buffer.SetTitle(title);
    int slot = 0;
    // The search comes first, so the user is asked to confirm only for a title that is on file,
    // and slot is set before the write below uses it.
    if (!FindWorksheet(title, &slot) || !ConfirmDelete(title.c_str())) return;
    // The file holds titles that differ only in case apart: so does the list.
    const int entry = ListIndex(title, true);
    m_buffer = WorksheetRecord{};
    CString error;
    // Deleting means overwriting the slot with a default record. If that fails, the lists are left
    // alone.
    if (!WriteWorksheet(m_file, slot, m_buffer, &error)) {
      DispMessage(error, MSG_FATAL);
      return;
    }
    ResetWorksheet();
    if (entry >= 0) {
      char text[64] = "";
      // The text is fetched before the entry goes, since the index no longer names it afterwards.
      // It then finds the title in m_titles, whose order need not match that of the combo box.
      SendDlgItemMessage(IDC_WKS_TITLE, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(text));
      SendDlgItemMessage(IDC_WKS_TITLE, CB_DELETESTRING, static_cast<WPARAM>(entry), 0);
      for (auto it = m_titles.begin(); it != m_titles.end(); ++it)
        if (*it == text) {
          // erase invalidates the iterator, so the loop has to end here.
          m_titles.erase(it);
          break;
        }
    }
    UpdateControls();
  }
  void LoadWorksheet() {
    // Callers put the wanted title into m_buffer first; the search then fills in the headings
    // copied below.
    if (!FindWorksheet(m_buffer.Title(), nullptr)) return;
    for (int i = 0; i < 10; ++i) SetDlgItemText(kHeadings[i], m_buffer.Heading(i).c_str());
  }
  void ResetWorksheet() {
    SetDlgItemText(IDC_WKS_TITLE, "");
    for (int id : kHeadings) SetDlgItemText(id, "");
    ::SetFocus(Item(IDC_WKS_TITLE));
    // Runs after the title was cleared, so Save and Delete end up disabled.
    UpdateControls();
  }
  void UpdateControls() {
    // Grouping applies to people, so with subunits alone both the group and the page box are off;
    // the page box needs the group box checked as well.
    const bool people = Checked(IDC_RPT_SCOUTS) || Checked(IDC_RPT_ADULTS);
    Enable(IDC_RPT_GROUP_BY, people);
    Enable(IDC_RPT_PAGE, people && Checked(IDC_RPT_GROUP_BY));
    const std::string title = TitleText();
    // Saving needs only a title, deleting one that is listed, and without an open file both are
    // off. The list test ignores case; DeleteWorksheet does its own search in the file.
    Enable(IDC_WKS_SAVE, m_file && !title.empty());
    Enable(IDC_WKS_DELETE, m_file && !title.empty() && ListIndex(title) >= 0);
  }

 protected:
  static constexpr int kHeadings[10] = {IDC_WKS_HEAD1, IDC_WKS_HEAD2, IDC_WKS_HEAD3, IDC_WKS_HEAD4, IDC_WKS_HEAD5,
                                        IDC_WKS_HEAD6, IDC_WKS_HEAD7, IDC_WKS_HEAD8, IDC_WKS_HEAD9, IDC_WKS_HEAD10};

  std::string TitleText() const { return static_cast<const char*>(Text(IDC_WKS_TITLE)); }
  // The list entry equal to `title` without regard to case, or exactly as
  // the worksheet file compares titles; -1 for none.
  int ListIndex(const std::string& title, bool exact = false) const {
    const int count = static_cast<int>(SendDlgItemMessage(IDC_WKS_TITLE, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = "";
      SendDlgItemMessage(IDC_WKS_TITLE, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      if (exact ? title == text : CompareNoCase(text, title.c_str()) == 0) return i;
    }
    return -1;
  }

  BOOL OnInitDialog() override {
    CRptDlg::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_WKS_TITLE, this);
    // The limits match what OnOK copies, 31 characters of the title and 8 of each heading, so
    // typed text is not cut there.
    SendDlgItemMessage(IDC_WKS_TITLE, CB_LIMITTEXT, 31, 0);
    for (int id : kHeadings) SendDlgItemMessage(id, EM_LIMITTEXT, 8, 0);
    for (const std::string& t : m_titles)
      SendDlgItemMessage(IDC_WKS_TITLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    const std::string remembered = m_buffer.Title();
    SetDlgItemText(IDC_WKS_TITLE, remembered.c_str());
    if (!remembered.empty()) {
      // With -1 the search starts at the top of the list. CB_FINDSTRING compares only the
      // beginning of an entry and ignores case; ChooseEntry then takes over the full text of the
      // entry found.
      const LRESULT at = SendDlgItemMessage(IDC_WKS_TITLE, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(remembered.c_str()));
      if (at >= 0) {
        // CB_SETCURSEL sends no CBN_SELCHANGE, so ChooseEntry has to be called by hand.
        SendDlgItemMessage(IDC_WKS_TITLE, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        ChooseEntry();
      }
    }
    SetCheck(IDC_RPT_SCOUTS, m_scouts);
    SetCheck(IDC_RPT_ADULTS, m_adults);
    SetCheck(IDC_RPT_SUBUNITS, m_subunits);
    SetCheck(IDC_RPT_GROUP_BY, m_group);
    SetCheck(IDC_RPT_PAGE, m_perPage);
    // Has to follow the SetCheck calls, because it reads those boxes; the call made inside
    // ChooseEntry came too early for them.
    UpdateControls();
    SetItemFormat(IDC_RPT_SUBUNITS, "%ss", SubunitMenuWord);
    SetItemFormat(IDC_RPT_GROUP_BY, "&Group Members by %s", SubunitNoun);
    SetItemFormat(IDC_RPT_PAGE, "Display one %s per &Page", SubunitNoun);
    CenterWindow();
    return TRUE;
  }
  void ChooseEntry() {
    m_buffer = WorksheetRecord{};
    const LRESULT at = SendDlgItemMessage(IDC_WKS_TITLE, CB_GETCURSEL, 0, 0);
    if (at < 0) return;
    char text[64] = "";
    SendDlgItemMessage(IDC_WKS_TITLE, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    m_buffer.SetTitle(text);
    // While CBN_SELCHANGE is handled the edit part can still show the old text. Setting it here
    // lets UpdateControls see the chosen title.
    SetDlgItemText(IDC_WKS_TITLE, text);
    UpdateControls();
    LoadWorksheet();
  }
  bool OnControl(int id, int code) override {
    if (id == IDC_WKS_TITLE) {
      if (code == CBN_SELCHANGE) ChooseEntry();
      else if (code == CBN_EDITCHANGE) UpdateControls();
      else if (code == CBN_KILLFOCUS) {
        // Leaving the title box calls up a saved worksheet of that title;
        // the headings typed so far stay when there is none.
        const std::string title = TitleText();
        if (!title.empty()) {
          m_buffer.SetTitle(title);
          LoadWorksheet();
        }
        UpdateControls();
      } else {
        return false;
      }
      return true;
    }
    // The title box had to be dealt with above, since its notification codes would not pass this
    // test.
    if (code != BN_CLICKED) return false;
    switch (id) {
      case IDC_WKS_SAVE: SaveWorksheet(true); break;
      case IDC_WKS_DELETE: DeleteWorksheet(); break;
      case IDC_WKS_RESET: ResetWorksheet(); break;
      case IDC_RPT_SCOUTS:
      case IDC_RPT_ADULTS:
      case IDC_RPT_GROUP_BY: UpdateControls(); break;
      default: return false;
    }
    return true;
  }
  void OnOK() override {
    m_scouts = Checked(IDC_RPT_SCOUTS);
    m_adults = Checked(IDC_RPT_ADULTS);
    m_subunits = Checked(IDC_RPT_SUBUNITS);
    if (!m_scouts && !m_adults && !m_subunits) {
      Warn("At least one Group must be included");
      return;
    }
    // The worksheet last used is always on file; a failed save is shown
    // and the report is built all the same.
    if (m_file) SaveWorksheet(false);
    m_group = Checked(IDC_RPT_GROUP_BY);
    m_perPage = Checked(IDC_RPT_PAGE);
    // Scouts count 1, adults 2 and subunits 4, so scouts with subunits give 5.
    RptOptionD = (m_scouts ? 1 : 0) + (m_adults ? 2 : 0) + (m_subunits ? 4 : 0);
    const std::string title = TitleText();
    std::snprintf(RptUserTitle, sizeof RptUserTitle, "%.31s", title.c_str());
    bool wide = false;
    for (int i = 0; i < 10; ++i) {
      const CString heading = Text(kHeadings[i]);
      std::snprintf(RptColumnHeads[i], sizeof RptColumnHeads[i], "%.8s", static_cast<const char*>(heading));
      // Index 5 is the sixth heading: one filled heading from there on asks for landscape, while
      // the first five alone fit portrait.
      if (i >= 5 && !heading.IsEmpty()) wide = true;
    }
    if (m_pContext) m_pContext->lineWidth = wide ? kRptLandscapeWidth : kRptPortraitWidth;
    // A disabled box keeps its check mark, so the enabled state is tested too. With only subunits
    // included the order is 'N' even if the box is still checked.
    RptOrder = IsEnabled(IDC_RPT_GROUP_BY) && m_group ? 'Y' : 'N';
    RptOptionG = m_group && m_perPage ? 1 : 0;
    // The launcher remembers m_buffer's title, and without an open file SaveWorksheet has not set
    // it.
    m_buffer.SetTitle(title);
    Accept();
  }
  // Refers to the launcher's vector, which must outlive the dialog and receives the titles added
  // and removed here.
  std::vector<std::string>& m_titles;
  CFillCombo m_combo;
};

int GetRpt13Params(RptContext* c) {
  std::vector<std::string> titles;
  RptLaunch launch(13);
  if (!AnyMember()) return launch.Missing("member");
  CString error;
  // Failing to read the titles ends the launch, whereas failing to open the file further down only
  // switches the worksheet operations off.
  if (!ReadWorksheetTitles(WorksheetFileName, &titles, &error)) {
    DispMessage(error, MSG_FATAL);
    return launch.Done(false);
  }
  CRpt13 dlg(c, titles);
  dlg.m_buffer.SetTitle(RptText('A', ""));
  dlg.m_scouts = RptFlag('B', true);
  dlg.m_adults = RptFlag('C', false);
  dlg.m_subunits = RptFlag('D', false);
  dlg.m_group = RptFlag('E', false);
  dlg.m_perPage = RptFlag('F', false, dlg.m_group ? "Y" : "N");
  std::string why;
  dlg.m_file = OpenWorksheetFile(WorksheetFileName, &why);
  if (dlg.m_file == nullptr) {
    // The dialog still runs; saving, deleting and loading worksheets stay
    // off, and OK builds the report without touching the file.
    FormatErrorTextStr(error, ERR_OPEN, WorksheetFileName);
    if (errno == 0) error += (": " + why).c_str();
    DispMessage(error, MSG_FATAL);
  }
  const bool accepted = dlg.RunAccepted();
  // The file stays open for the whole run of the dialog and is closed here whether or not it was
  // accepted.
  if (dlg.m_file) std::fclose(dlg.m_file);
  if (!accepted) return launch.Done(false);
  PutRptText('A', dlg.m_buffer.Title());
  PutRptFlag('B', dlg.m_scouts);
  PutRptFlag('C', dlg.m_adults);
  PutRptFlag('D', dlg.m_subunits);
  PutRptFlag('E', dlg.m_group);
  PutRptFlag('F', dlg.m_perPage, dlg.m_group ? "Y" : "N");
  return launch.Done(true);
}

// Dialog of report 22: one to five scheduled accounts, a collection date and three switches.
// m_list refers to the launcher's list, which therefore has to be declared before the dialog and
// outlive it.
class CRpt22 : public CRptDlg {
 public:
  CRpt22(RptContext* c, const ListOfValues& accounts) : CRptDlg(IDD_RPT22, c), m_list(accounts) {}
  CAcctPicker m_accounts;
  CString m_date;
  bool m_owesNothing = false, m_group = true, m_perPage = false;

 protected:
  BOOL OnInitDialog() override {
    CRptDlg::OnInitDialog();
    SetCheck(IDC_RPT_ZERO_NET, m_owesNothing);
    SetCheck(IDC_RPT_GROUP_BY, m_group);
    SetCheck(IDC_RPT_PAGE, m_perPage);
    AttachScheduleAccounts(m_accounts, this, IDC_RPT_SCHED_LIST, m_list);
    m_dateEdit.SubclassEdit(IDC_RPT_ASOF, this, CString(), 0);
    m_dateEdit.LoadValue(m_date);
    SetItemFormat(IDC_RPT_GROUP_BY, "&Group Members by %s", SubunitNoun);
    SetItemFormat(IDC_RPT_PAGE, "Display one %s per &Page", SubunitNoun);
    Enable(IDC_RPT_PAGE, Checked(IDC_RPT_GROUP_BY));
    SetupSizing({IDC_RPT_SCHED_LIST}, true, m_nWidth, m_nHeight);
    CenterWindow();
    return TRUE;
  }
  bool OnControl(int id, int code) override {
    if (code != BN_CLICKED) return false;
    if (id == IDC_RPT_ACCOUNTS) m_accounts.Fill();
    else if (id == IDC_RPT_GROUP_BY) Enable(IDC_RPT_PAGE, Checked(IDC_RPT_GROUP_BY));
    else return false;
    return true;
  }
  void OnOK() override {
    const int chosen = m_accounts.SelectedEntries();
    if (chosen == 0) {
      Warn(kNoAccounts);
      return;
    }
    if (chosen > 5) {
      Warn("Accounts:  No more than 5 accounts may be selected");
      return;
    }
    CString date;
    m_dateEdit.SaveValue(date);
    if (!m_dateEdit.Validate("Collection Date")) return;
    char text[16];
    std::snprintf(text, sizeof text, "%s", static_cast<const char*>(date));
    char message[300] = "";
    // A second check after the control's own, with the fiscal year's start and end passed as
    // limits. m_date is then taken from text, the buffer that went through this check.
    if (!ValidateDlgField("Collection Date", text, 1, FIELD_DATE, DF_YYYYMMDD, FiscalStartDate, FiscalEndDate,
                          Item(IDC_RPT_ASOF), message)) {
      Warn(message);
      return;
    }
    m_date = text;
    m_owesNothing = Checked(IDC_RPT_ZERO_NET);
    m_group = Checked(IDC_RPT_GROUP_BY);
    m_perPage = Checked(IDC_RPT_PAGE);
    m_accounts.ReadSelection();
    AcctCount = m_accounts.GetSelectedIds(AcctList);
    // 7 is 1 | 2 | 4, the value report 11 arrives at when members of all three types are chosen;
    // this dialog offers no choice of members.
    RptOptionD = 7;
    // The single date goes into the second slot, in line with the launcher's GetSecondDate and
    // SetSecondDate.
    CopyDate(RptSecondDate, m_date);
    RptOptionB = m_owesNothing;
    RptOrder = m_group ? 'Y' : 'N';
    // Checked again here, because the page box can keep its mark after grouping was turned off.
    RptOptionG = m_group && m_perPage ? 1 : 0;
    if (m_pContext) m_pContext->lineWidth = WidthForAccounts(AcctCount);
    Accept();
  }
  const ListOfValues& m_list;
  CDate8 m_dateEdit;
};

int GetRpt22Params(RptContext* c) {
  ListOfValues accounts;
  RptLaunch launch(22);
  if (!AnyMember()) return launch.Missing("member");
  if (!AnySchedule()) return launch.Missing("schedule");
  if (!GetListOfValues("SCH-ACCT", 1, &accounts)) return launch.Done(false);
  CRpt22 dlg(c, accounts);
  dlg.m_date = RptDates.GetSecondDate(DF_YYYYMMDD);
  dlg.m_owesNothing = RptFlag('H', false);
  dlg.m_group = RptFlag('E', true);
  dlg.m_perPage = RptFlag('G', false, dlg.m_group ? "Y" : "N");
  GetRptSize(dlg);
  if (!dlg.RunAccepted()) return launch.Done(false);
  RptDates.SetSecondDate(dlg.m_date, DF_YYYYMMDD);
  SavePickerSelections(&dlg.m_accounts, nullptr);
  PutRptFlag('H', dlg.m_owesNothing);
  PutRptFlag('E', dlg.m_group);
  PutRptFlag('G', dlg.m_perPage, dlg.m_group ? "Y" : "N");
  PutRptSize(dlg);
  return launch.Done(true);
}

// Dialog of report 33: members, scheduled accounts, a card style and a switch for unit cards. It
// holds the launcher's account list by reference, as CRpt22 does.
class CRpt33 : public CRptDlg {
 public:
  CRpt33(RptContext* c, const ListOfValues& accounts) : CRptDlg(IDD_RPT33, c), m_list(accounts) {}
  CAcctPicker m_accounts;
  CPassbookList m_members;
  bool m_unitCards = false;
  int m_style = -1;  // 0 dated, 1 classic

 protected:
  BOOL OnInitDialog() override {
    CRptDlg::OnInitDialog();
    SetCheck(IDC_RPT_UNIT_CARDS, m_unitCards);
    if (m_style == 0) SetCheck(IDC_RPT_DATED, true);
    else if (m_style == 1) SetCheck(IDC_RPT_CLASSIC, true);
    AttachScheduleAccounts(m_accounts, this, IDC_RPT_STMT_ACCTS, m_list);
    m_members.Attach(GetDlgItem(IDC_RPT_MEMBERS));
    SetItemFormat(IDC_RPT_UNIT_CARDS, "&Generate %s Cards", UnitNoun);
    SetupSizing({IDC_RPT_MEMBERS, IDC_RPT_STMT_ACCTS}, true, m_nWidth, m_nHeight);
    CenterWindow();
    return TRUE;
  }
  bool OnControl(int id, int code) override {
    if (code != BN_CLICKED) return false;
    if (id == IDC_RPT_HOLDERS) m_members.Fill();
    else if (id == IDC_RPT_ACCOUNTS) m_accounts.Fill();
    else return false;
    return true;
  }
  void OnOK() override {
    if (m_members.SelectedEntries() == 0) {
      Warn(kNoMembers);
      return;
    }
    if (m_accounts.SelectedEntries() == 0) {
      Warn(kNoAccounts);
      return;
    }
    m_unitCards = Checked(IDC_RPT_UNIT_CARDS);
    // With neither button checked the earlier style stays, so a stored value other than 0 or 1
    // survives an OK.
    m_style = Checked(IDC_RPT_CLASSIC) ? 1 : Checked(IDC_RPT_DATED) ? 0 : m_style;
    RptOptionB = m_unitCards;
    RptOrder = 'N';
    // In this report RptOptionG carries the card style, 1 for classic, and not the page switch.
    RptOptionG = Checked(IDC_RPT_CLASSIC) ? 1 : 0;
    m_accounts.ReadSelection();
    AcctCount = m_accounts.GetSelectedIds(AcctList);
    m_members.ReadSelection();
    ScoutListCount = m_members.GetSelectedRows(ScoutList);
    Accept();
  }
  const ListOfValues& m_list;
};

int GetRpt33Params(RptContext* c) {
  ListOfValues accounts;
  RptLaunch launch(33);
  if (!SelectAcctsByClass(1)) return launch.Missing("income/expense account");
  if (!AnyMember()) return launch.Missing("member");
  if (!GetListOfValues("SCH-ACCT", 1, &accounts)) return launch.Done(false);
  // The nothrow form returns null when memory is short, so that case can be shown as an ordinary
  // error; the unique_ptr frees the dialog on each return.
  std::unique_ptr<CRpt33> dlg(new (std::nothrow) CRpt33(c, accounts));
  if (!dlg) {
    char text[160];
    FormatErrorText(text, sizeof text, ERR_ALLOC, "Personal Savings Cards dialog");
    DispMessage(text, MSG_FATAL);
    return launch.Done(false);
  }
  // These settings go straight to the section under their letters, the window size included, so
  // each letter here must match the one used for writing below.
  dlg->m_unitCards = GetSettingFlag(RptParamSection, 'A', 0);
  dlg->m_style = GetSettingInt(RptParamSection, 'B', 0);
  dlg->m_nWidth = GetSettingInt(RptParamSection, 'X', 0);
  dlg->m_nHeight = GetSettingInt(RptParamSection, 'Y', 0);
  if (!dlg->RunAccepted()) return launch.Done(false);
  SavePickerSelections(&dlg->m_accounts, &dlg->m_members);
  PutSettingFlag(RptParamSection, 'A', dlg->m_unitCards);
  PutSettingInt(RptParamSection, 'B', dlg->m_style);
  PutSettingInt(RptParamSection, 'X', dlg->m_nWidth);
  PutSettingInt(RptParamSection, 'Y', dlg->m_nHeight);
  return launch.Done(true);
}

// The numbers have to agree with those each function gives to its RptLaunch.
void InstallFormLaunchers() {
  RegisterRptLauncher(11, GetRpt11Params);
  RegisterRptLauncher(12, GetRpt12Params);
  RegisterRptLauncher(13, GetRpt13Params);
  RegisterRptLauncher(22, GetRpt22Params);
  RegisterRptLauncher(33, GetRpt33Params);
}
