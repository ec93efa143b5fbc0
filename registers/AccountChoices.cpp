/*
 * Builds the support and reserve account choices of the transaction screens, both as combo box
 * items and as text lists for grid cells. An account is recognised by the number its text starts
 * with, so selecting it, or leaving out the register's own, works on that prefix. Where a new
 * account is made, the dialog runs first, then the screen's refill callback, and only then is the
 * number selected or stored, since the old lists do not hold it. The lists belong to the caller;
 * no state is kept here between calls.
 */
#include "registers/AccountChoices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Settings.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "records/AcctDlg.h"
#include "registers/ZanthGrid.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/TableQueries.h"

void ComboClear(HWND combo) { ::SendMessage(combo, CB_RESETCONTENT, 0, 0); }

void ComboAdd(HWND combo, const char* text) {
  ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

CString ComboText(HWND combo) {
  const int sel = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
  if (sel < 0) return CString();
  char text[256] = "";
  const int len = static_cast<int>(::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0));
  // CB_GETLBTEXT takes no buffer size, so the length is checked first. It leaves out the
  // terminating zero: 255 characters still fit, while 256 give an empty text.
  if (len < 0 || len >= static_cast<int>(sizeof text)) return CString();
  ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  return CString(text);
}

bool ComboSelectPrefix(HWND combo, const char* prefix) {
  int found = -1;
  if (prefix && prefix[0]) {
    const size_t n = std::strlen(prefix);
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    // The loop ends at the first match. With no match found stays -1, which CB_SETCURSEL takes as
    // clearing the selection.
    for (int i = 0; i < count && found < 0; ++i) {
      char text[256] = "";
      const int len = static_cast<int>(::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
      if (len < 0 || len >= static_cast<int>(sizeof text)) continue;
      ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      if (std::strncmp(text, prefix, n) == 0) found = i;
    }
  }
  ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  return found >= 0;
}

bool ComboSelectAccount(HWND combo, int number) {
  if (number == 0) return ComboSelectPrefix(combo, nullptr);
  char prefix[24];
  // The " /" closes the number: account 62 looks for "62 /" and so does not stop at "620 /
  // Camping".
  std::snprintf(prefix, sizeof prefix, "%d /", number);
  return ComboSelectPrefix(combo, prefix);
}

bool AccountSlotFree() { return FreeRecordCounts().accounts > 0; }

void FillSupportChoices(HWND combo, const ListOfValues& nonReserve, const ListOfValues& reserve,
                        int registerAccount, bool withSplit) {
  ComboClear(combo);
  const bool allocation = registerAccount == kReserveAllocationAccount;
  if (allocation) ComboAdd(combo, " ");
  const ListOfValues& list = allocation ? reserve : nonReserve;
  for (int i = 0; i < list.Count(); ++i) {
    const char* text = list.texts[static_cast<size_t>(i)].data();
    // Keeps a register from being offered as its own counterpart, which also drops the allocation
    // account from its reserve list.
    if (LeadingNumber(text) == registerAccount) continue;
    ComboAdd(combo, text);
  }
  if (withSplit) ComboAdd(combo, "Split");
  if (AccountSlotFree()) ComboAdd(combo, "New");
}

void FillReserveChoices(HWND combo, const ListOfValues& reserve) {
  ComboClear(combo);
  ComboAdd(combo, " ");
  for (int i = 0; i < reserve.Count(); ++i) ComboAdd(combo, reserve.texts[static_cast<size_t>(i)].data());
  if (AccountSlotFree()) ComboAdd(combo, "New");
}

int CreateAccountByDialog(CWnd* parent) {
  int pos = -1;
  CAcctDlg dlg(parent);
  dlg.m_bNew = 1;
  dlg.m_pPos = &pos;
  if (!dlg.LoadRecord(1)) return 0;
  dlg.DoModal();
  // DoModal's result is not looked at: whether an account was added rests on a key being found at
  // the position the dialog reported through m_pPos.
  const AcctKey* added = AccountKeyAt(pos);
  return added ? added->number : 0;
}

int LeadingNumber(const char* text) { return text ? std::atoi(text) : 0; }

int RememberedReserve(SettingsSection* section, char key, int account) {
  char item[16], value[32] = "";
  std::snprintf(item, sizeof item, "%d", account);
  GetSettingString(section, key, item, "", "%s", value);
  int pos = -1;
  const int reserve = LeadingNumber(value);
  // The remembered number may outlive its account, so it counts only while the account index still
  // finds it.
  return reserve != 0 && FindAcctIndex(reserve, &pos) ? reserve : 0;
}

int CreateAccountFromChoice(CWnd* parent, HWND target, HWND other, bool forSupport,
                            const std::function<void(int flags)>& refill) {
  const int number = CreateAccountByDialog(parent);
  if (number == 0) return 0;
  // Asked after the dialog, so the answer already counts the new account. With a slot left only
  // the target's list has changed, and the other one need not be touched.
  if (AccountSlotFree()) {
    refill(forSupport ? 1 : 2);
  } else {
    // Read before the refill, which rebuilds the other list and loses its selection. The whole
    // item text then serves as the prefix to find it again.
    const CString kept = ComboText(other);
    refill(3);
    ComboSelectPrefix(other, kept);
  }
  ComboSelectAccount(target, number);
  return number;
}

void AddAccountToTransLists(CWnd* screen, bool forSupport, const std::function<void(int flags)>& refill,
                            const std::function<void(bool forSupport)>& chosen,
                            const std::function<void(bool forSupport)>& restore) {
  const HWND support = ::GetDlgItem(screen->GetSafeHwnd(), IDC_TRN_SUPPORT);
  const HWND reserve = ::GetDlgItem(screen->GetSafeHwnd(), IDC_TRN_RESERVE);
  const HWND target = forSupport ? support : reserve;
  const HWND other = forSupport ? reserve : support;
  if (CreateAccountFromChoice(screen, target, other, forSupport, refill) != 0) chosen(forSupport);
  else restore(forSupport);
}

bool CurrentCellInColumn(CZanthGrid& grid, ROWCOL column) {
  ROWCOL row = 0, col = 0;
  grid.GetCurrentCell(row, col);
  return col == column;
}

void AddAccountInGridCell(CWnd* screen, CZanthGrid& grid, bool supportList,
                          const std::function<void(int flags)>& refill) {
  ROWCOL row = 0, col = 0;
  // The cell is noted before the dialog opens, so the number goes to the cell the request came
  // from.
  grid.GetCurrentCell(row, col);
  const int number = CreateAccountByDialog(screen);
  if (number == 0) return;
  refill(supportList ? 1 : 2);
  CString text;
  text.Format("%d", number);
  grid.StoreShownCell(row, col, text);
}

namespace {

// The texts of a list, the account `skip` left out.
std::vector<CString> ChoiceTexts(const ListOfValues& list, int skip) {
  std::vector<CString> out;
  for (int i = 0; i < list.Count(); ++i) {
    const char* text = list.texts[static_cast<size_t>(i)].data();
    if (LeadingNumber(text) == skip) continue;
    out.emplace_back(text);
  }
  return out;
}

}  // namespace

void ReadReserveAccounts(int flags, int registerAccount, ListOfValues& reserve) {
  const bool allocation = (flags & 1) && registerAccount == kReserveAllocationAccount;
  // Flag 1 alone reads the reserve accounts only for the allocation account, whose support list is
  // made of them.
  if (allocation || (flags & 2)) GetListOfValues("R-ACCT", allocation ? 1 : 0, &reserve);
}

void LoadGridChoices(int flags, int registerAccount, ListOfValues& nonReserve, ListOfValues& reserve,
                     std::vector<CString>& supportChoices, std::vector<CString>& reserveChoices) {
  if (flags & 1) GetListOfValues("NR-ACCT", 1, &nonReserve);
  ReadReserveAccounts(flags, registerAccount, reserve);
  if (flags & 1)
    supportChoices = ChoiceTexts(registerAccount == kReserveAllocationAccount ? reserve : nonReserve, registerAccount);
  if (flags & 2) {
    // A blank first, as in the form's reserve list: choosing it takes the
    // reserve off the line.
    reserveChoices = ChoiceTexts(reserve, -1);
    // Put in after the list is built, so the blank stands first whatever the store returned.
    reserveChoices.insert(reserveChoices.begin(), CString(" "));
  }
}
