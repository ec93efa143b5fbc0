// The push-button cell.
#include "grid/cells/GXPushbutton.h"

const GXControlClass CGXPushbutton::CGXPushbuttonRecord = {"CGXPushbutton", &CGXControl::CGXControlRecord};

CGXPushbutton::CGXPushbutton(CGXGridCore* grid) : CGXControl(grid), m_pButton(new CGXButton(this)) {
  AddChild(m_pButton);
}

// The base class's Init runs first; then just the face's rectangle is invalidated, without
// erasing. A grid that has no window yet has nothing to repaint, hence the handle test.
void CGXPushbutton::Init(ROWCOL row, ROWCOL col) {
  CGXControl::Init(row, col);
  if (CWnd* wnd = GetGridWnd(); wnd != nullptr && wnd->GetSafeHwnd() != nullptr) {
    const CRect r = m_pButton->GetRect();
    wnd->InvalidateRect(&r, FALSE);
  }
}

// Draw calls this for the cell it paints, so the one button moves and takes a new label each time.
// The cell the control is initialized on uses the control's own style; another cell's style is
// composed from the grid. Without a choice list the label is empty.
void CGXPushbutton::OnInitChildren(ROWCOL row, ROWCOL col, const CRect& cellRect) {
  SetCapturedChild(m_pButton);
  m_pButton->SetRect(cellRect);
  CGXStyle composed;
  const CGXStyle* style = &composed;
  if (IsInitializedFor(row, col)) style = &GetStyle();
  else m_pGrid->ComposeStyleRowCol(row, col, composed);
  m_pButton->SetText(style->GetIncludeChoiceList() ? static_cast<LPCTSTR>(style->GetChoiceList()) : "");
}

void CGXPushbutton::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                         const CGXStyle* baseStyle) {
  if (rect.Width() <= 1 || rect.Height() <= 1) return;
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  Draw3dFrame(dc, rect, style);
  dc->SetTextColor(style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0));
  // The face keeps inside the cell's borders and grid lines, where Init
  // placed it for the mouse too.
  OnInitChildren(row, col, GetCellRect(row, col, &rect, &style));
  // Active means the current cell while the grid window itself has the focus.
  const BOOL active = IsCurrentCell() && m_pGrid->m_pGridWnd != nullptr &&
                      ::GetFocus() == m_pGrid->m_pGridWnd->GetSafeHwnd();
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->Draw(dc, active, style);
  (void)baseStyle;
  if (old != nullptr) dc->SelectObject(old);
}

CSize CGXPushbutton::CalcContentSize(CDC* dc, ROWCOL, ROWCOL, const CGXStyle& style, BOOL, BOOL) {
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  const CSize extent = dc->GetTextExtent(style.GetChoiceList());
  if (old != nullptr) dc->SelectObject(old);
  // The margins are 8 pixels across and 4 down: a text of 40 by 13 asks CalcSize for 48 by 17.
  return CalcSize(extent.cx + 8, extent.cy + 4, style);
}
