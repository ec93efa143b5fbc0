/*
 * Runs a window that shows one sheet at a time above a bottom row holding a tab strip, a draggable
 * divider and a shared horizontal scroll bar, with a vertical bar at the right. The strip posts or
 * sends its GX_TAB messages here; WindowProc turns them into switching, renaming or replacing a
 * removed sheet. Switching asks both sheets, saves the old scroll state, then shows and lays out
 * the new one. Layout depends on CreateParts having made the children, which happens in Create or,
 * for a dialog control, at its first layout. Live tab windows are kept in a set that the interface
 * functions search by sheet.
 */
#include "grid/features/GXTabWnd.h"

#include <algorithm>
#include <set>

#include "grid/core/GXAppData.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Frame.h"
#include "platform/framework/View.h"
#include "platform/framework/WindowDc.h"

namespace {

// The name a dialog template can use: a window of this class makes its own object in TabWndProc.
constexpr LPCTSTR kTabWndClass = "CGXTabWnd";
// The class of tab windows made by Create: a plain window class, the object
// being bound at creation.
constexpr LPCTSTR kFrameClass = "GxMdiFrame";

// Does nothing when the class is already known, so each Create may call it. Messages go to
// DefWindowProc until the object is bound to the window.
void RegisterFrameClass(HINSTANCE instance) {
  WNDCLASS existing{};
  if (::GetClassInfo(instance, kFrameClass, &existing)) return;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &::DefWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kFrameClass;
  ::RegisterClass(&wc);
}

// Constructed on first use, so a tab window may be created at any time during startup. The
// constructor adds each object and the destructor takes it out, so a pointer in the set refers to
// an existing object, though its window or strip may not exist.
std::set<CGXTabWnd*>& LiveTabWnds() {
  static std::set<CGXTabWnd*> windows;
  return windows;
}

// Places a child one pixel larger on every side than its rectangle, and
// only when its place changes.
void Place(CWnd& child, CRect rect) {
  if (child.GetSafeHwnd() == nullptr) return;
  // The overlap hides the outer border line of neighbouring parts. A rectangle of 0, 0, 100, 20 is
  // placed as -1, -1, 101, 21, and callers that need the exact size deflate by one first.
  rect.InflateRect(1, 1);
  CRect now;
  child.GetWindowRect(&now);
  // GetWindowRect answers in screen coordinates, while MoveWindow and the wanted rectangle use the
  // parent's; without the conversion the comparison below would not match.
  if (CWnd* parent = child.GetParent()) parent->ScreenToClient(&now);
  if (!::EqualRect(&now, &rect)) child.MoveWindow(&rect, TRUE);
}

}  // namespace

// ------------------------------------------------------------ rename edit

BOOL CGXEditLabelPopup::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CEdit::Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, parent, id);
}

// The answers are posted: the tab window destroys this edit in reply.
void CGXEditLabelPopup::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Enter and Escape end here and don't reach the edit control.
  if (key == VK_RETURN) {
    GetParent()->PostMessage(GX_TAB_ACCEPTNAME);
    return;
  }
  if (key == VK_ESCAPE) {
    GetParent()->PostMessage(GX_TAB_CANCELNAME);
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}

void CGXEditLabelPopup::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // The key's release is swallowed as its press was, so the control doesn't see half a keystroke.
  if (key == VK_RETURN || key == VK_ESCAPE) return;
  CEdit::OnKeyUp(key, repeat, flags);
}

void CGXEditLabelPopup::OnChar(UINT key, UINT repeat, UINT flags) {
  // Enter and Escape also arrive as characters, '\r' and 27, which a single-line edit would answer
  // with a beep.
  if (key == '\r' || key == 27) return;
  CEdit::OnChar(key, repeat, flags);
}

// Leaving the edit cancels the rename. Destroying the edit after Enter also takes its focus and
// posts this message, but CancelRename has cleared its pointer by then and returns at once.
void CGXEditLabelPopup::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  if (CWnd* parent = GetParent()) parent->PostMessage(GX_TAB_CANCELNAME);
}

// Inside a dialog, Enter and Escape would otherwise be taken for the default and cancel buttons
// before OnKeyDown sees them.
UINT CGXEditLabelPopup::OnGetDlgCode() { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }

// ------------------------------------------------------------ tab window

IMPLEMENT_DYNCREATE(CGXTabWnd, CWnd)

CGXTabWnd::CGXTabWnd() {
  LoadMetrics();
  LiveTabWnds().insert(this);
  // Called for its side effect: it puts the interface into the application data, so that it is
  // there as soon as a tab window exists.
  GXGetTabWndInterface();
}

CGXTabWnd::~CGXTabWnd() {
  LiveTabWnds().erase(this);
  // An auto-deleting object gets here from PostNcDestroy, when its window is already going away,
  // so only the other kind destroys its window itself.
  if (m_hWnd != nullptr && !m_bAutoDelete) DestroyWindow();
}

// Read again when system settings change. The bottom row is two pixels higher than the system's
// scroll bar, an amount InsideRect subtracts again.
void CGXTabWnd::LoadMetrics() {
  m_nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  m_nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  m_nBottomBarHeight = m_nHorzBarHeight + 2;
}

// The scroll styles in `style` are wishes for the child scroll bars. They are taken out before the
// window is made, as it would otherwise get bars of its own in its non-client area. The window
// starts at one pixel, and the caller gives it its size.
BOOL CGXTabWnd::Create(CWnd* parent, DWORD style, UINT id) {
  m_bShowHorzBar = (style & WS_HSCROLL) != 0;
  m_bShowVertBar = (style & WS_VSCROLL) != 0;
  GXRegisterTabWndClass(AfxGetInstanceHandle());
  RegisterFrameClass(AfxGetInstanceHandle());
  const DWORD own = (style & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CLIPCHILDREN;
  // Creating the window can already send WM_SIZE. The flag keeps RecalcLayout from taking this
  // window for a dialog control and making the parts too early, with both bars shown.
  m_bMakingFrame = TRUE;
  const BOOL made = CWnd::Create(kFrameClass, nullptr, own, CRect(0, 0, 1, 1), parent, id);
  m_bMakingFrame = FALSE;
  if (!made) return FALSE;
  if (!CreateParts(parent)) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

BOOL CGXTabWnd::CreateParts(CWnd* parent) {
  // Grids placed inside find their shared scroll bars through the class.
  GXGetAppData()->AddWindowOnce(m_hWnd);
  const CRect tiny(0, 0, 1, 1);
  // Both bars are made even when not wanted and are then hidden, so code that looks for a shared
  // bar finds a window.
  if (!m_horzBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, tiny, this, kHorzScrollId) ||
      !m_vertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, tiny, this, kVertScrollId))
    return FALSE;
  if (!m_bShowHorzBar) m_horzBar.ShowWindow(SW_HIDE);
  if (!m_bShowVertBar) m_vertBar.ShowWindow(SW_HIDE);
  // The corner between the bars; the layout shows it when both bars are.
  if ((m_bShowHorzBar || m_bShowVertBar) && parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) &&
      !m_sizeBox.Create(WS_CHILD | SBS_SIZEBOX, tiny, this, kSizeBoxId))
    return FALSE;
  // The class is a run-time choice, which lets a derived strip be used; the cast requires that it
  // derives from CGXTabBeam.
  auto* beam = static_cast<CGXTabBeam*>(m_pBeamClass->CreateObject());
  if (beam == nullptr || !beam->Create(WS_VISIBLE, tiny, this, kBeamId)) {
    delete beam;
    return FALSE;
  }
  // The pointer is set once the strip has its window. From here the tab window owns the strip and
  // deletes it in OnDestroy.
  m_pBeam = beam;
  m_bCreated = TRUE;
  return TRUE;
}

// The area for the sheet, in client coordinates: the client area without the bottom row and, when
// shown, the vertical bar. With a client of 400 by 300 and system bars of 17, it ends at 385 and
// 285 minus 2, that is 283, because the bottom row height is already 19.
CRect CGXTabWnd::InsideRect() const {
  CRect inside;
  GetClientRect(&inside);
  inside.bottom -= m_nBottomBarHeight - 1 - 1;
  if (m_bShowVertBar) inside.right -= m_nVertBarWidth - 1 - 1;
  return inside;
}

// Starts one pixel right of m_nDividerX because Place extends the strip by that pixel: at 200 the
// strip ends at 201 and the divider begins there.
CRect CGXTabWnd::DividerRect() const {
  const CRect inside = InsideRect();
  return CRect(m_nDividerX + 1, inside.bottom, m_nDividerX + kDividerWidth + 1, inside.bottom + m_nBottomBarHeight);
}

// Places the children from the client size and m_nDividerX. With skipSheet, used while the divider
// is dragged, the sheet and the vertical bar stay untouched, as only the bottom row changes.
void CGXTabWnd::RecalcLayout(BOOL skipSheet) {
  if (m_hWnd == nullptr) return;
  if (!m_bCreated) {
    if (m_bMakingFrame) return;
    // A window of the registered class (a dialog's control) has only its
    // frame: its parts come now, both scroll bars shown.
    m_bShowHorzBar = m_bShowVertBar = TRUE;
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (!CreateParts(GetParent())) return;
  }
  CRect client;
  GetClientRect(&client);
  const CRect inside = InsideRect();
  // The first layout puts the divider in the middle. The position is also kept in hundredths of a
  // pixel for OnSize: a width of 401 gives 200 and 20000.
  if (!m_bLaidOut) {
    m_bLaidOut = TRUE;
    m_nDividerX = client.Width() / 2;
    m_nDividerHundredths = m_nDividerX * 100;
  }
  const int barTop = inside.bottom, barBottom = inside.bottom + m_nBottomBarHeight;
  if (m_bShowHorzBar)
    Place(m_horzBar, CRect(m_nDividerX + kDividerWidth, barTop, inside.right, barBottom));
  if (m_bShowVertBar && !skipSheet) Place(m_vertBar, CRect(inside.right, 0, client.right, inside.bottom));
  if (m_sizeBox.GetSafeHwnd() != nullptr) {
    if (m_bShowHorzBar && m_bShowVertBar) {
      // A grip only where dragging it would size the frame: the frame has a
      // sizing border and its client corner is this corner.
      const bool grip = SizesFrameFromCorner();
      m_sizeBox.ModifyStyle(SBS_SIZEGRIP, grip ? SBS_SIZEGRIP : 0);
      m_sizeBox.EnableWindow(grip);
      Place(m_sizeBox, CRect(inside.right, barTop, client.right, barBottom));
      m_sizeBox.ShowWindow(SW_SHOW);
      m_sizeBox.Invalidate(FALSE);
    } else {
      m_sizeBox.ShowWindow(SW_HIDE);
    }
  }
  // Without a horizontal bar there is no divider to stop at, and the strip gets the whole width.
  if (m_pBeam != nullptr) Place(*m_pBeam, CRect(0, barTop, m_bShowHorzBar ? m_nDividerX : client.right, barBottom));
  if (m_pActiveSheet != nullptr && !skipSheet) {
    // Deflating cancels the pixel that Place adds, so the sheet covers the inside area exactly.
    CRect sheet = inside;
    sheet.DeflateRect(1, 1);
    Place(*m_pActiveSheet, sheet);
    // The sheet lays itself out as a window that fills its frame.
    m_pActiveSheet->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(sheet.Width() - 3, sheet.Height() - 3));
  }
}

// Climbs to the nearest CFrameWnd above this window and compares the bottom right client corners
// in screen coordinates. The answer can change with each layout, for example when a status bar
// takes room below.
bool CGXTabWnd::SizesFrameFromCorner() const {
  CWnd* frame = GetParent();
  while (frame != nullptr && !frame->IsKindOf(RUNTIME_CLASS(CFrameWnd))) frame = frame->GetParent();
  if (frame == nullptr || (frame->GetStyle() & WS_THICKFRAME) == 0) return false;
  CRect ours, theirs;
  GetClientRect(&ours);
  ClientToScreen(&ours);
  frame->GetClientRect(&theirs);
  frame->ClientToScreen(&theirs);
  return ours.right == theirs.right && ours.bottom == theirs.bottom;
}

// Appends a tab for the sheet and returns the sheet in any case, even when no tab could be added.
// The tab doesn't own the sheet. A sheet without a window is accepted, and the steps that need one
// are skipped.
CWnd* CGXTabWnd::InsertSheet(CWnd* sheet, LPCTSTR name) {
  if (sheet == nullptr) return sheet;
  // For a dialog control this call creates the strip, so it has to come before the test of
  // m_pBeam.
  RecalcLayout();
  if (m_pBeam == nullptr) return sheet;
  CRect inside = InsideRect();
  inside.DeflateRect(1, 1);
  inside.InflateRect(1, 1);
  if (sheet->GetSafeHwnd() != nullptr) sheet->MoveWindow(&inside, FALSE);
  m_pBeam->InsertTab(FALSE, name, sheet, FALSE, -1, 0);
  const int index = m_pBeam->GetCount() - 1;
  if (sheet->GetSafeHwnd() != nullptr) sheet->ShowScrollBar(SB_BOTH, FALSE);
  // The first sheet is shown at once without asking anybody; later ones are hidden until
  // ActivateTab picks them.
  if (m_pActiveSheet == nullptr) {
    m_pActiveSheet = sheet;
    if (sheet->GetSafeHwnd() != nullptr) sheet->ShowWindow(SW_SHOW);
  } else if (sheet->GetSafeHwnd() != nullptr) {
    sheet->ShowWindow(SW_HIDE);
  }
  if (sheet->GetSafeHwnd() != nullptr) sheet->SendMessage(GX_TAB_SHEETINDEX, static_cast<WPARAM>(index));
  // Gives the tab a defined scroll state before it is ever switched away from.
  SaveScrollState(index);
  return sheet;
}

CString CGXTabWnd::GetSheetName(const CWnd* sheet) {
  const int index = m_pBeam != nullptr ? m_pBeam->FindTab(sheet) : -1;
  return index >= 0 ? m_pBeam->GetTab(index).sLabel : CString();
}

// An index out of range is ignored. With notify, the message goes to this window first, and
// WindowProc passes it on to the sheet.
void CGXTabWnd::SetSheetName(int index, LPCTSTR name, BOOL notify) {
  if (m_pBeam == nullptr || index < 0 || index >= m_pBeam->GetCount()) return;
  m_pBeam->GetTab(index).sLabel = name;
  m_pBeam->RecalcTabWidth(index);
  if (notify) SendMessage(GX_TAB_RENAMED, static_cast<WPARAM>(index));
}

void CGXTabWnd::SetSheetName(const CWnd* sheet, LPCTSTR name, BOOL notify) {
  // A sheet without a tab gives a negative index, which the other overload rejects.
  if (m_pBeam != nullptr) SetSheetName(m_pBeam->FindTab(sheet), name, notify);
}

// ------------------------------------------------------------ switching

BOOL CGXTabWnd::CanSwitchTo(int index) {
  // The sheet in front is asked first whether it may be left, then the next whether it may be
  // entered; the first refusal ends it. A sheet that leaves the message to the default handling
  // answers 0 and so agrees. Staying on the same sheet needs no question.
  if (m_pBeam == nullptr || index < 0 || index >= m_pBeam->GetCount()) return FALSE;
  CWnd* next = m_pBeam->GetTab(index).pSheet;
  if (next == m_pActiveSheet) return TRUE;
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr &&
      m_pActiveSheet->SendMessage(GX_TAB_CANDEACTIVATE, 0) != 0)
    return FALSE;
  if (next != nullptr && next->GetSafeHwnd() != nullptr && next->SendMessage(GX_TAB_CANDEACTIVATE, 1) != 0)
    return FALSE;
  return TRUE;
}

// Copies the sheet's scroll ranges and positions into its tab. The caller must ensure that the
// strip exists and the index is valid.
void CGXTabWnd::SaveScrollState(int index) {
  CGXTabInfo& tab = m_pBeam->GetTab(index);
  CWnd* sheet = tab.pSheet;
  if (sheet == nullptr || sheet->GetSafeHwnd() == nullptr) return;
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCROLLINFO& info = bar == SB_VERT ? tab.scrollVert : tab.scrollHorz;
    // Cleared first, so a bar that is missing leaves nMax at 0, the sign by which
    // RestoreScrollState skips it.
    info = SCROLLINFO{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // A sheet without that scroll bar, its own or a shared one, has no
    // state to keep.
    const DWORD style = sheet->GetStyle();
    const bool hasBar = (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0 || sheet->GetScrollBarCtrl(bar) != nullptr;
    if (!hasBar) {
      info.fMask = 0;
      continue;
    }
    if (!sheet->GetScrollInfo(bar, &info, SIF_ALL)) {
      int low = 0, high = 0;
      sheet->GetScrollRange(bar, &low, &high);
      info.nMin = low;
      info.nMax = high;
    }
    // RestoreScrollState sets the position from nTrackPos, so it has to hold the resting position
    // and not that of a drag.
    info.nTrackPos = info.nPos;
  }
}

void CGXTabWnd::RestoreScrollState(int index) {
  CGXTabInfo& tab = m_pBeam->GetTab(index);
  CWnd* sheet = tab.pSheet;
  if (sheet == nullptr || sheet->GetSafeHwnd() == nullptr) return;
  for (int bar : {SB_VERT, SB_HORZ}) {
    // A copy, so changing the mask and size leaves the saved state as it was.
    SCROLLINFO info = bar == SB_VERT ? tab.scrollVert : tab.scrollHorz;
    if (info.nMax == 0) continue;
    info.cbSize = sizeof info;
    // A bar with nothing to scroll is shown disabled; without this flag Windows would hide it and
    // leave a gap in the row.
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    sheet->SetScrollInfo(bar, &info, TRUE);
    sheet->SetScrollPos(bar, info.nTrackPos, TRUE);
  }
}

namespace {

// A sheet that is a view becomes its frame's active view when it gets the
// focus, so that the frame's commands reach it.
void FocusSheet(CWnd* sheet) {
  sheet->SetFocus();
  // Other windows just get the focus; the active view and the titles stay as they are.
  if (!sheet->IsKindOf(RUNTIME_CLASS(CView))) return;
  auto* view = static_cast<CView*>(sheet);
  CFrameWnd* frame = view->GetParentFrame();
  if (frame != nullptr) frame->SetActiveView(view);
  // The titles name the document of the sheet in front: the view's frame
  // and, when that is a child of it, the main window.
  if (frame != nullptr) frame->OnUpdateFrameTitle(TRUE);
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != frame && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    static_cast<CFrameWnd*>(main)->OnUpdateFrameTitle(TRUE);
}

}  // namespace

void CGXTabWnd::ActivateTab(int index) {
  if (m_pBeam == nullptr || index < 0 || index >= m_pBeam->GetCount()) return;
  CWnd* next = m_pBeam->GetTab(index).pSheet;
  if (next == m_pActiveSheet) {
    // A double click on the current tab posts a rename. When one is waiting, the focus is left
    // alone, since StartRename is about to give it to the edit.
    MSG waiting;
    if (!::PeekMessage(&waiting, m_hWnd, GX_TAB_RENAME, GX_TAB_RENAME, PM_NOREMOVE) && next != nullptr &&
        next->GetSafeHwnd() != nullptr) {
      FocusSheet(next);
      next->Invalidate(FALSE);
    }
    return;
  }
  if (!CanSwitchTo(index)) {
    // The strip keeps the tab of the sheet that stays.
    const int stays = m_pBeam->FindTab(m_pActiveSheet);
    if (stays >= 0) m_pBeam->SetCurrentTab(stays);
    return;
  }
  // The old state must be read before the next sheet writes its own into the shared scroll bars.
  const int old = m_pBeam->FindTab(m_pActiveSheet);
  if (old >= 0) SaveScrollState(old);
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr) m_pActiveSheet->ShowWindow(SW_HIDE);
  m_pBeam->SetCurrentTab(index);
  // Set before RecalcLayout, which places the active sheet; the new sheet thus has its final size
  // before it is shown.
  m_pActiveSheet = next;
  if (next != nullptr && next->GetSafeHwnd() != nullptr) {
    RecalcLayout();
    next->ShowWindow(SW_SHOW);
    FocusSheet(next);
    // Comes after layout and focus, both of which may make the sheet set its scroll bars anew.
    RestoreScrollState(index);
    next->Invalidate(FALSE);
  }
  RecalcLayout();
}

// ------------------------------------------------------------ renaming

void CGXTabWnd::StartRename(int index) {
  // One rename at a time. The sheet has to allow it with a nonzero answer, so one that leaves
  // GX_TAB_CANRENAME to the default handling can't be renamed.
  if (m_pRenameEdit != nullptr || m_pBeam == nullptr || index < 0 || index >= m_pBeam->GetCount()) return;
  CWnd* sheet = m_pBeam->GetTab(index).pSheet;
  if (sheet == nullptr || sheet->GetSafeHwnd() == nullptr || sheet->SendMessage(GX_TAB_CANRENAME, index) == 0)
    return;
  CClientDC dc(m_pBeam);
  CFont* old = dc.SelectObject(&m_pBeam->m_fontNormal);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  const int charWidth = dc.GetTextExtent("W", 1).cx;
  // The strip's font must not stay selected when the device context is released.
  dc.SelectObject(old);
  CRect client;
  GetClientRect(&client);
  const int frame = ::GetSystemMetrics(SM_CYDLGFRAME);
  const int height = tm.tmHeight + 4 * frame;
  int x = m_pBeam->GetTabX(index);
  // Room for 15 wide letters, moved left where it would stick out. With a 'W' of 11 pixels and a
  // client width of 400, the edit is 165 wide, and a tab at 300 gets it at 235.
  const int width = std::min(15 * charWidth, client.Width());
  x = std::max(0, std::min(x, client.Width() - width));
  // Puts the edit just above the strip: with an inside bottom of 283, a text height of 13 and a
  // frame of 3 it runs from 251 to 276.
  const int top = std::max(0, static_cast<int>(InsideRect().bottom) - 2 * (static_cast<int>(tm.tmHeight) + frame));
  auto* edit = new CGXEditLabelPopup;
  if (!edit->Create(CRect(x, top, x + width, top + height), this, kRenameEditId)) {
    delete edit;
    return;
  }
  m_pRenameEdit = edit;
  edit->SetFont(&m_pBeam->m_fontNormal);
  edit->SetWindowText(m_pBeam->GetTab(index).sLabel);
  // The whole name is selected, so typing replaces it.
  edit->SetSel(0, -1);
  edit->SetFocus();
}

void CGXTabWnd::AcceptRename() {
  if (m_pRenameEdit == nullptr || m_pBeam == nullptr) return;
  CString text;
  m_pRenameEdit->GetWindowText(text);
  // Both the text and the index are taken before CancelRename destroys the edit. The name goes to
  // the strip's current tab, and an empty text is accepted as it is.
  const int index = m_pBeam->m_nCurrent;
  CancelRename();
  if (index < 0) return;
  m_pBeam->GetTab(index).sLabel = text;
  m_pBeam->RecalcTabWidth(index);
  CWnd* sheet = m_pBeam->GetTab(index).pSheet;
  if (sheet != nullptr && sheet->GetSafeHwnd() != nullptr) sheet->SendMessage(GX_TAB_RENAMED, index);
}

void CGXTabWnd::CancelRename() {
  CGXEditLabelPopup* edit = m_pRenameEdit;
  // With no rename running this does nothing, not even to the focus, so resizing and scrolling can
  // call it freely.
  if (edit == nullptr) return;
  // Cleared before the edit is destroyed, since losing the focus makes it post another cancel;
  // that one then finds nothing to do.
  m_pRenameEdit = nullptr;
  edit->DestroyWindow();  // deletes itself
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr) m_pActiveSheet->SetFocus();
}

// ------------------------------------------------------------ messages

LRESULT CGXTabWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GX_TAB_ACTIVATE:
      ActivateTab(static_cast<int>(wParam));
      return 0;
    case GX_TAB_RENAME:
      StartRename(static_cast<int>(wParam));
      return 0;
    case GX_TAB_CANACTIVATE:
      // The message counts the other way round: nonzero refuses.
      return CanSwitchTo(static_cast<int>(wParam)) ? 0 : 1;
    case GX_TAB_ACCEPTNAME:
      AcceptRename();
      return 0;
    case GX_TAB_CANCELNAME:
      CancelRename();
      return 0;
    case GX_TAB_SHEETREMOVED:
      // The shown sheet lost its tab: the strip's current tab is shown
      // instead, without asking the sheet that is gone.
      if (reinterpret_cast<const CWnd*>(lParam) == m_pActiveSheet && m_pBeam != nullptr) {
        // The removed sheet gets no further call: its scroll state isn't saved and it isn't
        // hidden. If the strip has no current tab left, the window stays without an active sheet.
        m_pActiveSheet = nullptr;
        const int current = m_pBeam->m_nCurrent;
        if (current >= 0) {
          CWnd* next = m_pBeam->GetTab(current).pSheet;
          m_pActiveSheet = next;
          if (next != nullptr && next->GetSafeHwnd() != nullptr) {
            next->ShowWindow(SW_SHOW);
            RestoreScrollState(current);
          }
        }
        RecalcLayout();
      }
      return 0;
    case GX_TAB_RENAMED:
      // SetSheetName with notify tells the sheet.
      if (m_pBeam != nullptr && static_cast<int>(wParam) < m_pBeam->GetCount()) {
        CWnd* sheet = m_pBeam->GetTab(static_cast<int>(wParam)).pSheet;
        if (sheet != nullptr && sheet->GetSafeHwnd() != nullptr) sheet->SendMessage(GX_TAB_RENAMED, wParam);
      }
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CGXTabWnd::OnNcPaint() {
  // The default painting comes first, then the frame around it.
  Default();
  CWnd* parent = GetParent();
  if (parent == nullptr || (!m_bFrameBorder && (GetExStyle() & WS_EX_CLIENTEDGE) == 0)) return;
  // The sunken frame lies just around the window, on the parent.
  CRect frame;
  GetWindowRect(&frame);
  parent->ScreenToClient(&frame);
  // A sunken edge is two pixels thick, so it lies fully outside the window and takes no room from
  // the sheet.
  frame.InflateRect(2, 2);
  CDC* dc = parent->GetDC();
  if (dc == nullptr) return;
  dc->DrawEdge(&frame, EDGE_SUNKEN, BF_RECT);
  parent->ReleaseDC(dc);
}

void CGXTabWnd::OnSize(UINT type, int cx, int cy) {
  // The edit was placed for the old size. The sheet is then told before and after the change, and
  // it gets both messages even when the size is one that leads to no new layout.
  CancelRename();
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr)
    m_pActiveSheet->SendMessage(GX_TAB_RESIZING, 1);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && cx < 0x7FFE && cy < 0x7FFE) {
    // After a drag the pixel position is the true one, and the hundredths are taken from it again.
    if (m_bDividerMoved) {
      m_nDividerHundredths = m_nDividerX * 100;
      m_bDividerMoved = FALSE;
    }
    if (m_pBeam != nullptr && m_nLayoutWidth > 0 && m_nDividerX > 0) {
      // The divider keeps its share of the room right of the strip's buttons.
      const int c = m_pBeam->ButtonAreaWidth() * 100 - 2000;
      // With a button area of 40, c is 2000. A divider at 200 in a width of 400 has 18000 above
      // it; at width 800 that becomes 36000, and with c added the divider stands at 380.
      // Hundredths keep small resizes from adding up rounding errors, and the product needs 64
      // bits on large windows.
      m_nDividerHundredths = static_cast<int>(static_cast<long long>(cx) * (m_nDividerHundredths - c) / m_nLayoutWidth + c);
      m_nDividerX = m_nDividerHundredths / 100;
    }
    m_nLayoutWidth = cx;
    RecalcLayout();
  }
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr) {
    m_pActiveSheet->SendMessage(GX_TAB_RESIZING, 0);
    // RecalcLayout reported a size three pixels smaller than the one it placed; this message gives
    // the sheet its real client size.
    CRect sheet;
    m_pActiveSheet->GetClientRect(&sheet);
    m_pActiveSheet->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(sheet.Width(), sheet.Height()));
  }
}

void CGXTabWnd::OnPaint() {
  CPaintDC dc(this);
  // The divider separates the strip from the horizontal bar, so without that bar there is none to
  // draw.
  if (!m_bShowHorzBar) return;
  const CRect divider = DividerRect();
  const COLORREF lines[5] = {RGB(0, 0, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNFACE),
                             ::GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0)};
  for (int i = 0; i < 5; ++i) dc.FillSolidRect(divider.left + i, divider.top, 1, divider.Height(), lines[i]);
}

BOOL CGXTabWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const CRect inside = InsideRect();
  // Fills just the corner where the two bars meet; the children cover their own areas, and erasing
  // below them would flicker. Without a vertical bar the width is 0.
  dc->FillSolidRect(inside.right, inside.bottom, client.right - inside.right, client.bottom - inside.bottom,
                    ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CGXTabWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (m_bShowHorzBar && DividerRect().PtInRect(point)) {
    m_bDragging = TRUE;
    // Capture keeps the moves coming when the mouse leaves the narrow divider.
    SetCapture();
    return;
  }
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr) m_pActiveSheet->SetFocus();
  CWnd::OnLButtonDown(flags, point);
}

void CGXTabWnd::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bDragging || point.x == m_nDividerX) {
    CWnd::OnMouseMove(flags, point);
    return;
  }
  CRect client;
  GetClientRect(&client);
  // Keeps 20 pixels of tabs beside the buttons and some room for the bar. With a button area of
  // 40, a width of 400 and a row height of 19, the divider can go from 60 to 362; a move beyond
  // that is ignored and leaves it at its last place.
  const int low = (m_pBeam != nullptr ? m_pBeam->ButtonAreaWidth() : 0) + 20;
  const int high = client.Width() - 2 * m_nBottomBarHeight;
  if (point.x < low || point.x > high) return;
  const CRect oldDivider = DividerRect();
  InvalidateRect(&oldDivider, TRUE);
  if (m_pBeam != nullptr) {
    // The strip changes only from the smaller of the old and new positions on, so the tabs left of
    // it need no erasing during the drag.
    m_pBeam->m_nRepaintFrom = std::min(m_nDividerX, static_cast<int>(point.x));
    m_pBeam->Invalidate(TRUE);
  }
  // The old divider was invalidated above with the old value, the new one is below with this
  // value; the order matters because DividerRect reads it.
  m_nDividerX = point.x;
  m_bDividerMoved = TRUE;
  RecalcLayout(TRUE);
  const CRect newDivider = DividerRect();
  InvalidateRect(&newDivider, TRUE);
}

void CGXTabWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bDragging) {
    m_bDragging = FALSE;
    ::ReleaseCapture();
    if (m_pBeam != nullptr) {
      // Once the drag ends the whole strip is repainted.
      m_pBeam->m_nRepaintFrom = -2;
      m_pBeam->Invalidate(TRUE);
    }
    return;
  }
  CWnd::OnLButtonUp(flags, point);
}

BOOL CGXTabWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT cursor;
  ::GetCursorPos(&cursor);
  // The cursor position comes in screen coordinates, the divider in client ones.
  ScreenToClient(&cursor);
  if (m_bShowHorzBar && (m_bDragging || DividerRect().PtInRect(cursor))) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// The window doesn't keep the focus: keys belong to the sheet in front.
void CGXTabWnd::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr) m_pActiveSheet->SetFocus();
}

// The shared bars serve the visible sheet.
void CGXTabWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Scrolling ends a rename; the message then goes on with its bar's handle, so the sheet can tell
  // a shared bar from its own.
  CancelRename();
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr)
    m_pActiveSheet->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos),
                                reinterpret_cast<LPARAM>(bar != nullptr ? bar->GetSafeHwnd() : nullptr));
}

void CGXTabWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  CancelRename();
  if (m_pActiveSheet != nullptr && m_pActiveSheet->GetSafeHwnd() != nullptr)
    m_pActiveSheet->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos),
                                reinterpret_cast<LPARAM>(bar != nullptr ? bar->GetSafeHwnd() : nullptr));
}

void CGXTabWnd::OnSysColorChange() {
  CWnd::OnSysColorChange();
  Invalidate(TRUE);
}

void CGXTabWnd::OnSettingChange(UINT flags, LPCTSTR section) {
  CWnd::OnSettingChange(flags, section);
  // The user may have changed the scroll bar sizes, on which the whole layout rests.
  LoadMetrics();
  RecalcLayout();
}

void CGXTabWnd::OnDestroy() {
  CancelRename();
  GXGetAppData()->RemoveWindow(m_hWnd);
  // The strip (and with it every owned sheet) goes with the window.
  if (m_pBeam != nullptr) {
    // Both members are cleared before the strip goes. Messages that arrive while it removes its
    // tabs then find no strip and no sheet and are ignored.
    CGXTabBeam* beam = m_pBeam;
    m_pBeam = nullptr;
    m_pActiveSheet = nullptr;
    if (beam->GetSafeHwnd() != nullptr) beam->DestroyWindow();
    delete beam;
  }
  CWnd::OnDestroy();
}

void CGXTabWnd::PostNcDestroy() {
  // Otherwise the object belongs to whoever made it and outlives its window.
  if (m_bAutoDelete) delete this;
}

// ------------------------------------------------------------ interface

BOOL CGXTabWndInterface::GetSetSheetName(CWnd* sheet, CString& name, BOOL set) {
  // Looks for the tab window that holds the sheet. Setting a name also tells the sheet; when no
  // tab window has it, the result is FALSE and `name` is unchanged.
  for (CGXTabWnd* tabWnd : LiveTabWnds()) {
    CGXTabBeam* beam = tabWnd->GetBeam();
    if (beam == nullptr) continue;
    const int index = beam->FindTab(sheet);
    if (index < 0) continue;
    if (set) {
      tabWnd->SetSheetName(index, name, TRUE);
    } else {
      name = beam->GetTab(index).sLabel;
    }
    return TRUE;
  }
  return FALSE;
}

// The sheet serves to find the tab window, while the index picks the tab, so the name may be that
// of a neighbour. An index out of range gives an empty string.
CString CGXTabWndInterface::GetSheetName(CWnd* sheet, int index) {
  for (CGXTabWnd* tabWnd : LiveTabWnds()) {
    CGXTabBeam* beam = tabWnd->GetBeam();
    if (beam == nullptr || beam->FindTab(sheet) < 0) continue;
    return index >= 0 && index < beam->GetCount() ? beam->GetTab(index).sLabel : CString();
  }
  return CString();
}

CGXTabWndInterface* GXGetTabWndInterface() {
  // One shared object for the whole program; callers must not delete it.
  static CGXTabWndInterface theInterface;
  GXGetAppData()->m_pTabWndInt = &theInterface;
  return &theInterface;
}

// ------------------------------------------------------------ window class

namespace {

LRESULT TabWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs for the first message of a window of the class. It binds a new object and puts AfxWndProc
  // in its own place, so later messages go straight there, and then hands on the message at hand
  // so that it isn't lost.
  auto* tabWnd = new CGXTabWnd;
  if (!tabWnd->Attach(hwnd)) {
    delete tabWnd;
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
  // Nobody else holds this object, so it deletes itself in PostNcDestroy.
  tabWnd->m_bAutoDelete = TRUE;
  ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  return AfxWndProc(hwnd, message, wParam, lParam);
}

}  // namespace

BOOL GXRegisterTabWndClass(HINSTANCE instance) {
  // The strip's class comes along, so one call prepares both. A class that is already registered
  // counts as success.
  GXRegisterTabBeamClass(instance);
  WNDCLASS existing{};
  if (::GetClassInfo(instance, kTabWndClass, &existing)) return TRUE;
  WNDCLASS wc{};
  // A global class can be found by dialog templates of other modules in the process; without
  // CS_DBLCLKS the window would get no double clicks.
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = &TabWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kTabWndClass;
  return ::RegisterClass(&wc) != 0;
}

void GXUnregisterTabWndClass(HINSTANCE instance) {
  ::UnregisterClass(kTabWndClass, instance);
  // Windows refuses to unregister a class that still has windows, so tab windows must be destroyed
  // before this call.
  GXUnregisterTabBeamClass(instance);
}
