/*
 * Fills, follows and saves the fields of one account. LoadFields reads the record and keeps it in
 * m_loaded as the baseline for working out the current balance, while m_edited gathers what is to
 * be written. In the open dialog OnCommand turns leaving the number or the opening balance, and
 * the Browse and split buttons, into calls that keep class, balances and split in step. Validate
 * settles a field still being typed in, checks the texts and writes the record through
 * XferAccount, which also loaded it. Amounts are held in cents.
 */
#include "records/AcctDlg.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "common/UnitVocab.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/AcctTypesDlg.h"
#include "records/InitResDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Xfer.h"
#include "store/TableQueries.h"

namespace {

// The three fixed accounts are accepted before the table is consulted. Both ends of a class's
// range count as inside, and a row whose low is not below its userLimit admits no number.
bool NumberInAnyClass(int number) {
  if (number == kEquipmentAccount || number == kDuesAccount || number == kReserveAllocationAccount) return true;
  for (const AcctClassRow& c : AcctClassTable)
    if (c.low < c.userLimit && number >= c.low && number <= c.userLimit) return true;
  return false;
}

}  // namespace

CAcctDlg::CAcctDlg(CWnd* parent) : CRecordInfoDlg(IDD_ACCTINFO, parent) {}

void CAcctDlg::DoDataExchange(CDataExchange* pDX) {
  CRecordInfoDlg::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ACCT_NUMBER, m_strNumber);
  DDX_Text(pDX, IDC_ACCT_CLASS, m_strClass);
  DDX_Text(pDX, IDC_ACCT_NAME, m_strName);
  DDX_Amount(pDX, m_opening, m_strOpening);
  DDX_Text(pDX, IDC_ACCT_CURRENT, m_strCurrent);
  DDX_Check(pDX, IDC_ACCT_SPLIT_CHECK, m_bSplit);
}

void CAcctDlg::SetupFields() {
  m_opening.SubclassDlgItem(IDC_ACCT_OPENING, this);
  m_opening.SetFormat(CAmountEdit::kDecimals, "-9999.99", "99999.99", 2);
  m_opening.SetChangeFlag(&m_bChanged);
  m_browse.SubclassDlgItem(IDC_ACCT_BROWSE, this);
  m_browse.SetBitmapNames("BROWSEU", "BROWSED", "BROWSEF", "BROWSEX");
  SendDlgItemMessage(IDC_ACCT_NUMBER, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessage(IDC_ACCT_NAME, EM_LIMITTEXT, 25, 0);
  // Eight characters hold either limit given to SetFormat: "-9999.99" and "99999.99" are both that
  // long.
  m_opening.SetLimitText(8);
  m_lastNumber = m_strNumber;
}

// The first argument of XferAccount chooses the direction: 0 loads here, 1 saves in Validate. On
// failure the field texts stay as they were.
int CAcctDlg::LoadFields() {
  const int ok = XferAccount(0, m_bNew, m_pPos, nullptr, &m_loaded, m_holders, &m_holderCount, m_shares);
  if (!ok) return 0;
  m_edited = m_loaded;
  // A number below 1 shows as an empty field rather than as a 0 to be typed over.
  if (m_loaded.number < 1)
    m_strNumber.Empty();
  else
    m_strNumber.Format("%d", static_cast<int>(m_loaded.number));
  char className[16];
  GetAcctClassName(m_loaded.number, className);
  m_strClass.Format("(%s)", className);
  m_strName = m_loaded.name;
  m_strOpening = FormatCents(m_loaded.openingBalance);
  m_strCurrent = FormatDollars(m_loaded.currentBalance, 0);
  m_bSplit = m_loaded.memberReserves ? 1 : 0;
  m_lastOpening = m_loaded.openingBalance;
  m_lastNumber = m_strNumber;
  return 1;
}

bool CAcctDlg::TableFull() const { return FreeRecordCounts().accounts <= 0; }
// The :: is needed: inside the class the member of the same name hides the store's function.
int CAcctDlg::LiveCount() const { return ::LiveCount(StoreTable::kAccounts); }
int CAcctDlg::IndexSize() const { return RowCount(StoreTable::kAccounts); }
bool CAcctDlg::IsLiveAt(int pos) const { return ListedRowAt(KeyOrder::kAccountsByNumber, pos) >= 0; }

std::vector<int> CAcctDlg::IdentityControls() const {
  return {IDC_ACCT_NUMBER, IDC_ACCT_NUMBER_LABEL, IDC_ACCT_BROWSE};
}

bool CAcctDlg::IsEditableField(int id) const {
  // The amount edit reports its own changes (typing, the calculator).
  return id == IDC_ACCT_NUMBER || id == IDC_ACCT_NAME;
}

// Before the window exists the number comes from the member that LoadFields filled. An empty or
// non-numeric text gives 0, which the callers treat as no number.
int CAcctDlg::NumberOfText() const {
  CString text;
  if (GetSafeHwnd())
    GetDlgItemText(IDC_ACCT_NUMBER, text);
  else
    text = m_strNumber;
  return std::atoi(text);
}

void CAcctDlg::UpdateEntityControls() {
  const int number = NumberOfText();
  const char letter = GetAcctClass(number);
  // A split needs a reserve account and at least one live member to share it among.
  const bool split = letter == 'R' && ::LiveCount(StoreTable::kMembers) > 0;
  EnableItem(IDC_ACCT_SPLIT, split);
  EnableItem(IDC_ACCT_SPLIT_CHECK, split);
  const bool opening = !(letter == 'I' || letter == 'E' || number == kEquipmentAccount);
  EnableItem(IDC_ACCT_OPENING, opening);
  EnableItem(IDC_ACCT_OPENING_LABEL, opening);
}

// Keeps the account's movement since its opening and puts the new opening under it. Loaded with an
// opening of 10000 and a current balance of 25000, an opening of 15000 gives 25000 - 10000 + 15000
// = 30000, or $300.00.
void CAcctDlg::ShowCurrent(long opening) {
  const long current = static_cast<long>(m_loaded.currentBalance) - m_loaded.openingBalance + opening;
  m_strCurrent = FormatDollars(current, 0);
  SetDlgItemText(IDC_ACCT_CURRENT, m_strCurrent);
}

void CAcctDlg::NumberLeft() {
  CString text;
  GetDlgItemText(IDC_ACCT_NUMBER, text);
  const int number = std::atoi(text);
  FollowNumber(number);
  // A new number leads on to the name; leaving an unchanged one does not
  // pull the focus back from where the user went.
  if (number != 0 && text != m_lastNumber) GotoDlgCtrl(GetDlgItem(IDC_ACCT_NAME));
  // Updated last, because the test above compares the new text with the number the field held
  // before.
  m_lastNumber = text;
}

// A number of 0 leaves class, opening and split as they stand; the controls are still brought up
// to date.
void CAcctDlg::FollowNumber(int number) {
  if (number != 0) {
    char className[16];
    GetAcctClassName(number, className);
    m_strClass.Format("(%s)", className);
    SetDlgItemText(IDC_ACCT_CLASS, m_strClass);
    const char letter = GetAcctClass(number);
    if (letter == 'I' || letter == 'E') {
      m_opening.LoadValue(FormatCents(0));
      // The remembered opening goes to 0 with the field, so that a later OpeningLeft compares
      // against what is really shown.
      m_lastOpening = 0;
      ShowCurrent(0);
    }
    if (letter != 'R') CheckDlgButton(IDC_ACCT_SPLIT_CHECK, 0);
  }
  UpdateControls();
}

void CAcctDlg::OpeningLeft() {
  // Only an opening balance typed in this visit of the field moves the
  // Current Balance and the split: the focus passing through moves nothing.
  if (!m_opening.TypedThisVisit()) return;
  CString text;
  m_opening.SaveValue(text);
  const long opening = ParseDollars(text);
  ShowCurrent(opening);
  // The old value is kept aside before m_lastOpening is overwritten, to tell a real change from
  // the same amount typed again. Going from 10000 to 15000 with the split checked reopens the
  // split; retyping 100.00 does not.
  const long last = m_lastOpening;
  m_lastOpening = static_cast<int>(opening);
  if (opening != last && IsDlgButtonChecked(IDC_ACCT_SPLIT_CHECK)) {
    char message[96];
    std::snprintf(message, sizeof message, "%s's initial share has changed", UnitNoun);
    DispMessage(message, MSG_INFORMATION);
    RunPassbookSplit();
  }
}

void CAcctDlg::Browse() {
  CAcctTypesDlg types;
  types.m_pClassRow = &m_classRow;
  if (types.DoModal() != IDOK) return;
  // OK without a chosen line leaves the number as it is.
  if (m_classRow < 0 || m_classRow >= 9) return;
  const LONG next = AcctClassTable[m_classRow].nextFree;
  // A class whose nextFree is not positive has no number to offer, and the field keeps its text.
  if (next <= 0) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(next));
  SetDlgItemText(IDC_ACCT_NUMBER, text);
  m_bChanged = 1;
  // Setting the text from code causes no EN_KILLFOCUS, so the work of leaving the field is called
  // directly. m_lastNumber still holds the earlier number, so a different one moves the focus on
  // to the name.
  NumberLeft();
}

// Hands the split dialog the opening balance as now typed and pointers to this dialog's holders,
// count, shares and change flag. The result of DoModal is not looked at: whatever these hold
// afterwards is taken over and shown.
void CAcctDlg::RunPassbookSplit() {
  CString text;
  m_opening.SaveValue(text);
  m_edited.openingBalance = static_cast<LONG>(ParseDollars(text));
  CInitResDlg split;
  int opening = m_edited.openingBalance;
  split.m_pOpening = &opening;
  split.m_pOwnerChanged = &m_bChanged;
  split.m_pHolderCount = &m_holderCount;
  split.m_pHolders = m_holders;
  split.m_pSharesOut = m_shares;
  // The split dialog works on its own copy of the shares; m_pSharesOut is its way to give them
  // back.
  std::memcpy(split.m_shares, m_shares, sizeof m_shares);
  split.DoModal();
  m_edited.openingBalance = opening;
  m_opening.LoadValue(FormatCents(m_edited.openingBalance));
  m_lastOpening = m_edited.openingBalance;
  ShowCurrent(m_edited.openingBalance);
  // The check box follows the shares, not the click that led here: shares of 0, 0 and 500 check
  // it, all zeros clear it. The bound on kMemberSlots keeps the loop inside the array whatever the
  // count says.
  bool any = false;
  for (int i = 0; i < m_holderCount && i < kMemberSlots; ++i) any = any || m_shares[i] != 0;
  CheckDlgButton(IDC_ACCT_SPLIT_CHECK, any ? 1 : 0);
}

BOOL CAcctDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Notifications that arrive while the fields are being loaded are not the user's doing and must
  // not trigger these reactions.
  if (!Loading()) {
    if (id == IDC_ACCT_NUMBER && code == EN_KILLFOCUS) NumberLeft();
    if (id == IDC_ACCT_OPENING && code == EN_KILLFOCUS) OpeningLeft();
    if (code == BN_CLICKED) {
      switch (id) {
        case IDC_ACCT_BROWSE:
          Browse();
          return TRUE;
        case IDC_ACCT_SPLIT:
          RunPassbookSplit();
          return TRUE;
        case IDC_ACCT_SPLIT_CHECK:
          // This click returns TRUE without reaching the base class, so the change is recorded
          // here. Unchecking drops nothing yet; Validate asks about that when saving.
          m_bChanged = 1;
          if (IsDlgButtonChecked(IDC_ACCT_SPLIT_CHECK)) RunPassbookSplit();
          return TRUE;
        default:
          break;
      }
    }
  }
  return CRecordInfoDlg::OnCommand(wParam, lParam);
}

void CAcctDlg::Warn(const char* message, int focusId) {
  // The focus moves before the message is shown; a focusId of 0 leaves it where it is.
  if (focusId) SetFocusHwnd(::GetDlgItem(GetSafeHwnd(), focusId));
  DispMessage(message, MSG_WARNING);
}

int CAcctDlg::Validate() {
  // Enter and the save question save with the keys still in a field: what
  // leaving the number or the opening balance does is done first, so that
  // the account is saved as the fields show it once left (an income or
  // expense account opening at 0, a split only on a reserve, the split
  // brought to a changed opening).
  if (KeysIn(IDC_ACCT_NUMBER)) FollowNumber(NumberOfText());
  if (KeysIn(IDC_ACCT_OPENING)) OpeningLeft();
  // The texts are fetched after the two steps above, which may have altered the controls; fetched
  // earlier, the save would use the old values.
  if (!UpdateData(TRUE)) return 0;
  char message[300];
  char number[16];
  std::snprintf(number, sizeof number, "%s", static_cast<const char*>(m_strNumber));
  HWND numberField = ::GetDlgItem(GetSafeHwnd(), IDC_ACCT_NUMBER);
  if (!ValidateDlgField("Number", number, 1, FIELD_NUMBER, VN_WHOLE, nullptr, nullptr, numberField, message)) {
    DispMessage(message, MSG_WARNING);
    return 0;
  }
  const int n = std::atoi(number);
  if (!NumberInAnyClass(n)) {
    Warn("Number:  Invalid account", IDC_ACCT_NUMBER);
    return 0;
  }
  // Tested for an add alone, since an existing account being edited would find its own number in
  // the index.
  if (m_bNew && FindAcctIndex(n, nullptr)) {
    Warn("Number:  An account already exists with this number", IDC_ACCT_NUMBER);
    return 0;
  }
  char name[64];
  std::snprintf(name, sizeof name, "%s", static_cast<const char*>(m_strName));
  TrimString(name, 3);
  if (!ValidateDlgField("Name", name, 1, FIELD_TEXT, 0, nullptr, nullptr, ::GetDlgItem(GetSafeHwnd(), IDC_ACCT_NAME),
                        message)) {
    DispMessage(message, MSG_WARNING);
    return 0;
  }
  const long opening = ParseDollars(m_strOpening);
  // The limits are in cents: 9999999 is $99999.99. The lower one has a digit less because the
  // minus sign takes one of the eight places.
  if (opening > 9999999) {
    Warn("Opening Balance:  Exceeds capacity ($99999.99)", IDC_ACCT_OPENING);
    return 0;
  }
  if (opening < -999999) {
    Warn("Opening Balance:  Exceeds capacity ($-9999.99)", IDC_ACCT_OPENING);
    return 0;
  }
  // Reached when a stored split has been unchecked. Yes goes on to save without it, No restores
  // the check and still saves, and any other answer restores the check and stops the save.
  if (m_loaded.memberReserves && !m_bSplit) {
    switch (AskQuestion("Do you really wish to discard the passbook split", ANSWER_NO, ANSWER_CANCEL)) {
      case ANSWER_YES:
        break;
      case ANSWER_NO:
        m_bSplit = 1;
        CheckDlgButton(IDC_ACCT_SPLIT_CHECK, 1);
        break;
      default:
        m_bSplit = 1;
        CheckDlgButton(IDC_ACCT_SPLIT_CHECK, 1);
        return 0;
    }
  }
  m_edited.number = n;
  // Clearing the whole name first leaves no remains of a longer old name behind a shorter new one,
  // and copying at most size - 1 bytes keeps the final zero.
  std::memset(m_edited.name, 0, sizeof m_edited.name);
  std::memcpy(m_edited.name, name, std::min(std::strlen(name), sizeof m_edited.name - 1));
  m_edited.openingBalance = static_cast<LONG>(opening);
  // The same shift as in ShowCurrent, so the saved balance agrees with the one on display.
  m_edited.currentBalance = static_cast<LONG>(m_loaded.currentBalance - m_loaded.openingBalance + opening);
  m_edited.memberReserves = m_bSplit ? 1 : 0;
  return XferAccount(1, m_bNew, m_pPos, &m_edited, &m_loaded, m_holders, &m_holderCount, m_shares);
}
