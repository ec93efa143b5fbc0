/*
 * Shows, checks and saves one inventory item. XferEquipment fills m_stored and the two category
 * lists; m_stored keeps the values as loaded for comparison, while m_rec is the working copy that
 * Validate rebuilds from the fields and writes back. Leaving the price or the removal date acts at
 * once on other fields, and Validate repeats that step when a save comes before the field is left.
 * Items that came from a posting are told apart by a lineKey other than -1 and have some fields
 * disabled.
 */
#include "records/EquipDlg.h"

#include <cstdio>
#include <cstdlib>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "records/FieldChange.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/Xfer.h"
#include "store/TableQueries.h"

namespace {

// The record stores just the first letter of the word, so the four initials must stay different.
// Ten bytes hold the longest word, "Excellent", with its ending NUL.
const char kConditions[4][10] = {"Excellent", "Good", "Fair", "Poor"};

// A text "reads 0" when its number is 0, as an empty text's is.
bool ReadsZero(const CString& text) { return std::atof(text) == 0; }

}  // namespace

CEquipDlg::CEquipDlg(CWnd* parent) : CRecordInfoDlg(IDD_EQUIP, parent) {}

void CEquipDlg::DoDataExchange(CDataExchange* pDX) {
  CRecordInfoDlg::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EQ_DESCRIPTION, m_strDescription);
  DDX_Text(pDX, IDC_EQ_INVENTORY, m_strInventory);
  DDX_Text(pDX, IDC_EQ_QUANTITY, m_strQuantity);
  DDX_Date(pDX, m_purchase, m_strPurchase);
  DDX_CBString(pDX, IDC_EQ_CONDITION, m_strCondition);
  DDX_Amount(pDX, m_price, m_strPrice);
  DDX_Amount(pDX, m_value, m_strValue);
  DDX_Amount(pDX, m_replace, m_strReplace);
  DDX_Date(pDX, m_removed, m_strRemoved);
  DDX_Text(pDX, IDC_EQ_REMARKS, m_strRemarks);
  DDX_Text(pDX, IDC_EQ_CAT1, m_strCat1);
  DDX_Text(pDX, IDC_EQ_CAT2, m_strCat2);
}

// Needs the category lists already loaded, since the combos are filled from them here; the caller
// therefore runs LoadRecord before DoModal.
void CEquipDlg::SetupFields() {
  LimitEdits({{IDC_EQ_DESCRIPTION, 20}, {IDC_EQ_INVENTORY, 6}, {IDC_EQ_QUANTITY, 3}, {IDC_EQ_REMARKS, 200}});
  m_purchase.SubclassEdit(IDC_EQ_PURCHASE, this, CString(), 0);
  m_removed.SubclassEdit(IDC_EQ_REMOVED, this, CString(), 0);
  const struct {
    CAmountEdit* edit;
    int id;
  } amounts[] = {{&m_price, IDC_EQ_PRICE}, {&m_value, IDC_EQ_VALUE}, {&m_replace, IDC_EQ_REPLACE}};
  for (const auto& a : amounts) {
    a.edit->SubclassDlgItem(a.id, this);
    // The bounds match the largest amount Validate accepts, 999999 cents, and seven characters fit
    // either bound. The change flag lets typing in an amount mark the dialog as changed without
    // going through IsEditableField.
    a.edit->SetFormat(CAmountEdit::kDollars, "-999.99", "9999.99", 2);
    a.edit->LimitText(7);
    a.edit->SetChangeFlag(&m_bChanged);
  }
  for (const char* word : kConditions) SendDlgItemMessage(IDC_EQ_CONDITION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word));
  m_cat1Label.SubclassDlgItem(IDC_EQ_CAT1_LABEL, this, IDC_EQ_CAT1, "Category &1:", 'A');
  m_cat2Label.SubclassDlgItem(IDC_EQ_CAT2_LABEL, this, IDC_EQ_CAT2, "Category &2:", 'B');
  m_cat1.SubclassDlgItem(IDC_EQ_CAT1, this);
  m_cat2.SubclassDlgItem(IDC_EQ_CAT2, this);
  for (auto [combo, list] : {std::pair{&m_cat1, m_pCat1List.get()}, std::pair{&m_cat2, m_pCat2List.get()}}) {
    combo->LimitText(31);
    for (const auto& text : list->texts) {
      // The first empty text marks the end of the list.
      if (!text[0]) break;
      combo->AddString(text.data());
    }
  }
}

// Returns 0 when the item can't be read, before a field text is touched. The dates are also kept
// in m_shownPurchase and m_shownRemoved, against which OnCommand later decides whether a date was
// really changed.
int CEquipDlg::LoadFields() {
  if (!XferEquipment(0, m_bNew, m_pPos, m_pCat1List.get(), m_pCat2List.get(), &m_stored)) return 0;
  m_rec = m_stored;
  char text[32];
  m_strDescription = m_rec.description;
  m_strInventory = m_rec.inventoryId;
  std::snprintf(text, sizeof text, "%d", static_cast<int>(m_rec.quantity));
  m_strQuantity = text;
  m_strPurchase = m_shownPurchase = m_rec.purchaseDate;
  // The stored letter picks the word: 'G' shows "Good".
  for (const char* word : kConditions)
    if (word[0] == m_rec.condition) m_strCondition = word;
  m_strCat1 = m_rec.category1;
  m_strCat2 = m_rec.category2;
  m_strPrice = FormatCents(m_rec.price);
  m_strValue = FormatCents(m_rec.currentValue);
  m_strReplace = FormatCents(m_rec.replacementCost);
  m_strRemoved = m_shownRemoved = m_rec.dateRemoved;
  m_strRemarks = m_rec.remarks;
  return 1;
}

void CEquipDlg::ShowFields() {
  CRecordInfoDlg::ShowFields();
  // A posted item has its description disabled, so the focus starts on the inventory ID, which
  // stays open.
  const int first = m_rec.lineKey == -1 ? IDC_EQ_DESCRIPTION : IDC_EQ_INVENTORY;
  if (CWnd* field = GetDlgItem(first)) SetFocusHwnd(field->GetSafeHwnd());
}

bool CEquipDlg::TableFull() const { return FreeRecordCounts().equipment <= 0; }
int CEquipDlg::LiveCount() const { return ::LiveCount(StoreTable::kEquipment); }
int CEquipDlg::IndexSize() const { return RowCount(StoreTable::kEquipment); }

// Positions are those of the description order, the same order the management list uses for the
// position it hands over.
bool CEquipDlg::IsLiveAt(int pos) const { return ListedRowAt(KeyOrder::kEquipmentByDescription, pos) >= 0; }

// Reads m_rec and not the controls, so a newly typed removal date has to be copied there first, as
// OnRemovalKillFocus does. With a removal date set, the current value can no longer be edited.
void CEquipDlg::UpdateEntityControls() {
  // What a posting fixed stays as the posting left it.
  const bool byHand = m_rec.lineKey == -1;
  for (int id : {IDC_EQ_DESCRIPTION_LABEL, IDC_EQ_DESCRIPTION, IDC_EQ_PURCHASE_LABEL, IDC_EQ_PURCHASE,
                 IDC_EQ_PRICE_LABEL, IDC_EQ_PRICE})
    EnableItem(id, byHand);
  const bool removed = m_rec.dateRemoved[0] != '\0';
  EnableItem(IDC_EQ_VALUE_LABEL, !removed);
  EnableItem(IDC_EQ_VALUE, !removed);
}

// A typed price of 120.00 with a value of 0 and a replacement cost of 95.00 sets the value to
// 120.00 and leaves the 95.00 alone. An item with a removal date gets no new value, but a
// replacement cost of 0 is still filled.
void CEquipDlg::OnPriceKillFocus() {
  // Only a price typed in this visit of the field fills the others: the
  // focus passing through leaves them as they are.
  if (!m_price.TypedThisVisit()) return;
  CString price, value, replace, removed;
  m_price.SaveValue(price);
  m_value.SaveValue(value);
  m_replace.SaveValue(replace);
  m_removed.SaveValue(removed);
  if (ReadsZero(value) && removed.IsEmpty()) m_value.LoadValue(price);
  if (ReadsZero(replace)) m_replace.LoadValue(price);
}

void CEquipDlg::OnRemovalKillFocus() {
  CString removed;
  m_removed.SaveValue(removed);
  std::snprintf(m_rec.dateRemoved, sizeof m_rec.dateRemoved, "%.8s", static_cast<const char*>(removed));
  // The item keeps the value it had until its removal: account 399 counts
  // it at that value through the day before, and its removal writes it off.
  UpdateControls();
}

// The three amounts report typing through their change flag, and the two dates are compared in
// OnCommand. Were they left to the base class, the text they rewrite on gaining or losing the
// focus could count as an edit.
bool CEquipDlg::IsEditableField(int id) const {
  if (id == IDC_EQ_PRICE || id == IDC_EQ_VALUE || id == IDC_EQ_REPLACE || id == IDC_EQ_PURCHASE ||
      id == IDC_EQ_REMOVED)
    return false;
  return CRecordInfoDlg::IsEditableField(id);
}

BOOL CEquipDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // While a record is being loaded the controls send change notifications too; acting on them
  // would mark an untouched item as changed.
  if (GetSafeHwnd() && !Loading()) {
    if (code == EN_CHANGE && ((id == IDC_EQ_PURCHASE && DateFieldDiffers(m_purchase, m_shownPurchase)) ||
                              (id == IDC_EQ_REMOVED && DateFieldDiffers(m_removed, m_shownRemoved))))
      m_bChanged = 1;
    if (id == IDC_EQ_PRICE && code == EN_KILLFOCUS) OnPriceKillFocus();
    if (id == IDC_EQ_VALUE && code == EN_SETFOCUS) m_value.SetSel(0, -1);
    if (id == IDC_EQ_REMOVED && code == EN_KILLFOCUS) OnRemovalKillFocus();
    // Picking from the list sends CBN_SELCHANGE and typing sends CBN_EDITCHANGE, so both are
    // needed to catch a change.
    if ((id == IDC_EQ_CONDITION || id == IDC_EQ_CAT1 || id == IDC_EQ_CAT2) &&
        (code == CBN_SELCHANGE || code == CBN_EDITCHANGE))
      m_bChanged = 1;
  }
  return CRecordInfoDlg::OnCommand(wParam, lParam);
}

// Returns 0 so that Validate can warn and refuse in one statement. A focusId of 0 leaves the focus
// alone, for checks that were given the field's window themselves.
int CEquipDlg::Warn(const char* text, int focusId) {
  if (focusId)
    if (CWnd* item = GetDlgItem(focusId)) SetFocusHwnd(item->GetSafeHwnd());
  DispMessage(text, MSG_WARNING);
  return 0;
}

// Returns 0 as soon as a check fails, with nothing stored; otherwise the result is that of
// XferEquipment. m_rec is already overwritten by then, so comparisons with the old values must use
// m_stored.
int CEquipDlg::Validate() {
  // Saved with the keys still in the price or the removal date (Enter, the
  // save question): what leaving them does is done first, so that a new
  // price is the value and the replacement cost that read 0, as it is once
  // the price is left.
  if (KeysIn(IDC_EQ_PRICE)) OnPriceKillFocus();
  if (KeysIn(IDC_EQ_REMOVED)) OnRemovalKillFocus();
  // Has to follow the two calls above, because they may put new amounts into the edits that are
  // read here.
  if (!UpdateData(TRUE)) return 0;
  Trimmed(m_rec.description, m_strDescription);
  Trimmed(m_rec.inventoryId, m_strInventory);
  m_rec.quantity = std::atoi(m_strQuantity);
  std::snprintf(m_rec.purchaseDate, sizeof m_rec.purchaseDate, "%.8s", static_cast<const char*>(m_strPurchase));
  // An empty condition keeps the letter the record already has.
  m_rec.condition = m_strCondition.IsEmpty() ? m_rec.condition : m_strCondition[0];
  std::snprintf(m_rec.category1, sizeof m_rec.category1, "%s", static_cast<const char*>(m_strCat1));
  std::snprintf(m_rec.category2, sizeof m_rec.category2, "%s", static_cast<const char*>(m_strCat2));
  m_rec.price = ParseDollars(m_strPrice);
  m_rec.currentValue = ParseDollars(m_strValue);
  m_rec.replacementCost = ParseDollars(m_strReplace);
  std::snprintf(m_rec.dateRemoved, sizeof m_rec.dateRemoved, "%.8s", static_cast<const char*>(m_strRemoved));
  std::snprintf(m_rec.remarks, sizeof m_rec.remarks, "%s", static_cast<const char*>(m_strRemarks));

  char message[512] = "";
  auto field = [this](int id) { return GetDlgItem(id) ? GetDlgItem(id)->GetSafeHwnd() : nullptr; };
  if (!ValidateDlgField("Description", m_rec.description, 1, FIELD_TEXT, 0, nullptr, nullptr,
                        field(IDC_EQ_DESCRIPTION), message))
    return Warn(message, 0);
  // An unchanged ID is not looked up, since the search would find this very item. An empty ID is
  // accepted and skips both checks.
  if (m_rec.inventoryId[0] && CompareNoCase(m_rec.inventoryId, m_stored.inventoryId) != 0) {
    if (!ValidateDlgField("Inventory ID", m_rec.inventoryId, 0, FIELD_NUMBER, VN_WHOLE, "1", "999999",
                          field(IDC_EQ_INVENTORY), message))
      return Warn(message, 0);
    int pos = -1;
    if (FindEquipItem(0, m_rec.inventoryId, 0, &pos))
      return Warn("Inventory ID:  An item already exists with this control ID", IDC_EQ_INVENTORY);
  }
  // The typed text is checked instead of m_rec.quantity, because atoi has already turned a text
  // such as "12a" into 12.
  char quantity[16];
  Trimmed(quantity, m_strQuantity);
  if (!ValidateDlgField("Quantity", quantity, 1, FIELD_NUMBER, VN_WHOLE, "1", "999", field(IDC_EQ_QUANTITY),
                        message))
    return Warn(message, 0);
  if (!m_purchase.Validate("Purchase Date")) return 0;
  if (!ValidateDlgField("Purchase Date", m_rec.purchaseDate, 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                        field(IDC_EQ_PURCHASE), message))
    return Warn(message, 0);
  if (CompareDates(m_rec.purchaseDate, TodayDate, DF_YYYYMMDD) > 0)
    return Warn("Purchase Date:  May not be a future date", IDC_EQ_PURCHASE);
  // Asked for new items only, and also when the date is the first day of the fiscal year. Any
  // answer but yes stops the save.
  if (m_bNew && CompareDates(m_rec.purchaseDate, FiscalStartDate, DF_YYYYMMDD) >= 0 &&
      AskQuestion("Purchase Date:  This date should be prior to the start of the\nfiscal year.  New equipment should "
                  "be added via transactions.\n\nDo you wish to save the item anyway",
                  ANSWER_NO, 0) != ANSWER_YES)
    return 0;
  const struct {
    LONG value;
    const char* name;
    int id;
  } amounts[] = {{m_rec.price, "Purchase Price", IDC_EQ_PRICE},
                 {m_rec.currentValue, "Current Value", IDC_EQ_VALUE},
                 {m_rec.replacementCost, "Replacement Cost", IDC_EQ_REPLACE}};
  // Amounts are in cents: 999999 is $9999.99 and passes, 1000000 is refused. The first bad amount
  // ends the loop.
  for (const auto& a : amounts) {
    if (a.value < 0) std::snprintf(message, sizeof message, "%s:  May not be less than zero", a.name);
    else if (a.value > 999999) std::snprintf(message, sizeof message, "%s:  Exceeds capacity ($9999.99)", a.name);
    else continue;
    return Warn(message, a.id);
  }
  if (m_rec.dateRemoved[0]) {
    if (!m_removed.Validate("Removal Date")) return 0;
    if (!ValidateDlgField("Removal Date", m_rec.dateRemoved, 0, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                          field(IDC_EQ_REMOVED), message))
      return Warn(message, 0);
    if (CompareDates(m_rec.dateRemoved, TodayDate, DF_YYYYMMDD) > 0)
      return Warn("Removal Date:  May not be a future date", IDC_EQ_REMOVED);
    // Tests the stored date, not the one in the field, so that entering a removal for the first
    // time isn't taken for a change to an item already removed.
    if (m_bChanged && m_stored.dateRemoved[0]) return Warn("Equipment may not be modified after removal", IDC_EQ_REMOVED);
    if (CompareDates(m_rec.dateRemoved, m_rec.purchaseDate, DF_YYYYMMDD) < 0)
      return Warn("Removal Date:  Must follow Purchase Date", IDC_EQ_REMOVED);
  }
  // Comes after the last check, so a category typed in a refused save is not added to the combos.
  m_cat1.AddCurrentText();
  m_cat2.AddCurrentText();
  return XferEquipment(1, m_bNew, m_pPos, m_pCat1List.get(), m_pCat2List.get(), &m_rec);
}
