// The amount edit: accepts digits, "." and "-", clamps to its limits and
// shows a whole number, a fixed-decimals number or a dollar amount
// (negatives in parentheses) while it does not have the focus; the bare
// number while it has it. L recalls the last amount entered anywhere; the
// right button opens the pop-up calculator over the field.
//
// What is typed becomes the field's amount when the field is left, or when
// its dialog takes the amount while the keys are still in it (Enter, or the
// save question of Escape and the close box): both go through one step,
// so that however a dialog is saved it stores the amount the field then
// shows.
#pragma once

#include "platform/controls/ClickSelectsField.h"
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/controls/CtlEdit.h"

class CDataExchange;

// The message through which the pop-up calculator reports its result text
// (the second parameter, a const char*) to its owner.
constexpr UINT WM_CALCULATOR_RESULT = 0x7E3;

// The last amount typed into any amount edit or received from the calculator.
extern double LastAmount;

// Opens the pop-up calculator over `rect` (screen coordinates) with `owner`
// as its parent and notification window and `start` as its number; false when
// it cannot be created. The calculator is installed by the grid library;
// with none installed the right button opens nothing.
// Opens the pop-up calculator over `rect`; returns its window, or null when
// none could be opened.
using AmountCalculatorOpener = CWnd* (*)(CWnd* owner, const RECT& rect, double start);
void SetAmountCalculatorOpener(AmountCalculatorOpener opener);
AmountCalculatorOpener GetAmountCalculatorOpener();

// The message that a typed amount of the field `field` lies beyond the
// limits `minimum` to `maximum` (texts as the field was given them).
CString AmountRangeMessage(const char* field, const char* minimum, const char* maximum);

class CAmountEdit : public CEdit {
 public:
  CAmountEdit() = default;
  ~CAmountEdit() override = default;

  enum { kWhole = 0, kDecimals = 1, kDollars = 2 };
  // Null limit texts leave that limit as it is.
  void SetFormat(int mode, const char* minimum, const char* maximum, int decimals);
  void SetChangeFlag(int* changed) { m_pbChanged = changed; }
  // Names the field for the message that a typed amount beyond the limits
  // is taken as the nearest limit; a field without a name clamps silently.
  void SetFieldName(const char* name) { m_strField = name != nullptr ? name : ""; }

  CString ParseText(const CString& text) const;
  void FormatValue();
  void ShowText(bool takeFocus);

  double GetValue() const { return m_dValue; }
  void SetValue(double value) { m_dValue = value; }
  const CString& GetFormatted() const { return m_strText; }

  // The text as typed, without the dollar form (what the field holds
  // before it is left: beyond the limits, perhaps).
  void GetText(CString& out) const;

  // Whether the treasurer changed the amount in this visit of the field
  // (a key, L, the calculator) since it last took the focus: what a
  // dialog does on leaving the field is done only then. The focus coming
  // and going changes nothing, though the field shows its amount another
  // way while it has it.
  bool TypedThisVisit() const { return m_bTyped != 0; }

  // The dialog exchange's two directions. Saving takes the amount as
  // leaving the field takes it: the number typed, held to the limits (a
  // named field tells the treasurer first) and shown so in the field,
  // which keeps its focus and its form; an empty field gives an empty text.
  // A dialog takes an amount it stores through it, not through GetText.
  void SaveValue(CString& value);
  void LoadValue(const CString& value);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnKillFocus(CWnd* newWnd) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  LRESULT OnCalculatorResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnTakeFocusBack(WPARAM wParam, LPARAM lParam);

 private:
  void MarkChanged() {
    if (m_pbChanged) *m_pbChanged = 1;
  }
  static constexpr UINT kTakeFocusBack = WM_USER + 0x3E4;
  bool HasFocus() const;
  void FormatValueAs(bool focused);
  // The step of leaving the field and of saving it: the typed text's
  // number held to the limits and shown in the form given; the amount's
  // text (empty for an empty field).
  CString TakeTyped(bool focused);
  void OpenCalculator();

  ClickSelectsField m_click;
  int* m_pbChanged = nullptr;
  // The calculator opened last. It deletes itself when its window closes,
  // so the pointer is only set, never used afterwards.
  CWnd* m_pCalculator = nullptr;
  int m_nMode = kWhole;
  double m_dMax = 0;
  double m_dMin = 0;
  double m_dValue = 0;
  CString m_strText;
  int m_nDecimals = 0;
  int m_bTyped = 0;
  bool m_bCalculated = false;  // a calculator's result waits for the focus to come back
  CString m_strField, m_strMin, m_strMax;

  DECLARE_MESSAGE_MAP()
};

void DDX_Amount(CDataExchange* pDX, CAmountEdit& control, CString& value);
