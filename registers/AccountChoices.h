// The account choices of the transaction screens: the support and reserve
// drop lists filled from the store's account lists, selection by account
// number, and a new account made through Account Information.
#pragma once

#include <functional>
#include <vector>

#include "grid/core/GXRange.h"
#include "platform/base/CString.h"
#include "platform/base/types.h"
#include "store/Queries.h"

class CWnd;
class CZanthGrid;
struct SettingsSection;

// Items of a drop list (window `combo`).
void ComboClear(HWND combo);
void ComboAdd(HWND combo, const char* text);
CString ComboText(HWND combo);
// Selects the first item that begins with `prefix`; clears the selection
// when none does (or the prefix is empty). True when one was selected.
bool ComboSelectPrefix(HWND combo, const char* prefix);
// Selects the account whose item begins with its number ("%d / ...").
bool ComboSelectAccount(HWND combo, int number);

// Whether Account Information may add another account.
bool AccountSlotFree();

// The support list: for the reserve allocation account (900) " " and the
// reserve accounts but 900, otherwise every non-reserve account but the
// register's own; then "Split" when asked and "New" while an account slot
// is free.
void FillSupportChoices(HWND combo, const ListOfValues& nonReserve, const ListOfValues& reserve,
                        int registerAccount, bool withSplit);
// The reserve list: " ", every reserve account and "New" while a slot is free.
void FillReserveChoices(HWND combo, const ListOfValues& reserve);

// The reserve accounts a refill by `flags` (1 support, 2 reserve) of a
// screen of register `registerAccount` needs, into `reserve` (left as it is
// when the refill needs none). A unit without reserve accounts is normal:
// the reserve choices are then simply empty, without a word. Only the
// support list of the reserve allocation account, which offers nothing but
// reserve accounts, says that none is defined yet.
void ReadReserveAccounts(int flags, int registerAccount, ListOfValues& reserve);

// The grids' choice lists, refilled from the store by `flags` (1 support,
// 2 reserve) with the account lists they come from: the support choices
// are every non-reserve account but the register's own (for the reserve
// allocation account, every reserve account but itself), the reserve
// choices " " (no reserve) and every reserve account.
void LoadGridChoices(int flags, int registerAccount, ListOfValues& nonReserve, ListOfValues& reserve,
                     std::vector<CString>& supportChoices, std::vector<CString>& reserveChoices);

// Opens Account Information for a new account; the new account's number,
// 0 when none was added.
int CreateAccountByDialog(CWnd* parent);

// "New" chosen in the support list (`forSupport`) or the reserve list: opens
// Account Information; with an account added, refills the lists through
// `refill` (flags 1 support, 2 reserve) and selects the new account in
// `target`. When the new account took the last free slot both lists lose
// "New", so both are refilled and `other` keeps its choice. Returns the new
// number; 0 when none was added (the target is left for the screen to show
// its choice again).
int CreateAccountFromChoice(CWnd* parent, HWND target, HWND other, bool forSupport,
                            const std::function<void(int flags)>& refill);

// A new support (`forSupport`) or reserve account asked for on a transaction
// screen (its Add button or its list's "New"): CreateAccountFromChoice on the
// screen's lists (IDC_TRN_SUPPORT, IDC_TRN_RESERVE of `screen`); with an
// account added, `chosen(forSupport)` takes the list's new choice as a
// selection in the list would; with none, `restore(forSupport)` shows the
// list's choice as it was before "New" (a cancelled Account Information
// changes nothing the screen holds).
void AddAccountToTransLists(CWnd* screen, bool forSupport, const std::function<void(int flags)>& refill,
                            const std::function<void(bool forSupport)>& chosen,
                            const std::function<void(bool forSupport)>& restore);

// Whether the grid's current cell lies in `column`.
bool CurrentCellInColumn(CZanthGrid& grid, ROWCOL column);
// "Create New Account" in a grid's account cell (a support cell when
// `supportList`, else a reserve cell): opens Account Information; with an
// account added, refills that list through `refill` (flags 1 support, 2
// reserve) and stores the number into the current cell, whose control takes
// the refilled list with it (a number only typed into the editor is not in
// the list the cell checks).
void AddAccountInGridCell(CWnd* screen, CZanthGrid& grid, bool supportList,
                          const std::function<void(int flags)>& refill);

// The number an account text starts with (0 for " " or text without one).
int LeadingNumber(const char* text);

// The reserve a screen remembered in `section` under `key` for the support
// account `account` (the one last saved with it), when it still names an
// account; 0 otherwise.
int RememberedReserve(SettingsSection* section, char key, int account);
