/*
 * Shows a row of date and time fields in a child window and turns window messages into calls on
 * the field editor it inherits from. Create builds the row, LayoutGadgets places it, and painting
 * and hit testing then work from the stored rectangles. Fixed gadgets are stored in client
 * coordinates at the right edge; the others are stored unscrolled and shifted by scroll_ on use.
 * Keys and clicks go to the editor, which answers through the overridden hooks that repaint,
 * scroll and notify the parent. The pop-up calendar is owned through calendar_ and reports back by
 * window message.
 */
#include "grid/controls/GXDateTimeCtrl.h"

#include <algorithm>
#include <cstdint>

#include "grid/controls/GXDateTimeGadgets.h"
#include "grid/controls/GXPopupCalendar.h"
#include "grid/core/GXAppData.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiApi.h"
#include "platform/gfx/SysColors.h"
#include "platform/host/Keys.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

CGXBDateTimeCtrl::CGXBDateTimeCtrl() {
  m_clrLiteralText = GXGetSysColor(COLOR_WINDOWTEXT);
  m_clrLiteralBack = GXGetSysColor(COLOR_WINDOW);
}

// The window has to go here, while the gadgets still exist: OnDestroy can reach them through
// ResetGadgetState, and the field editor base deletes them after this body has run.
CGXBDateTimeCtrl::~CGXBDateTimeCtrl() {
  DeleteCalendar();
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CGXBDateTimeCtrl::Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id, void* param) {
  static constexpr const char* kClass = "CGXBDateTimeCtrl";
  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), kClass, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    ::RegisterClass(&wc);
  }
  // Only the low 16 bits are kept for the field editor. They must be set before CreateGadgets,
  // which reads the calendar and spin bits from them.
  m_dwStyle = style & 0xFFFF;
  const CRect r(rect);
  if (!CreateEx(exStyle, kClass, "", style | WS_CHILD, r.left, r.top, r.Width(), r.Height(),
                parent != nullptr ? parent->m_hWnd : nullptr,
                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param))
    return FALSE;
  // The font handle is borrowed from the parent or from stock, so nothing here deletes it.
  CFont* parentFont = parent != nullptr ? parent->GetFont() : nullptr;
  font_ = parentFont != nullptr ? static_cast<HFONT>(parentFont->m_hObject)
                                : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  CreateGadgets();
  // CreateGadgets lays the row out only when it builds it. On a second Create the gadgets already
  // exist, and this call fits them to the new window.
  LayoutGadgets();
  Invalidate();
  return TRUE;
}

void CGXBDateTimeCtrl::NotifyChanged() {
  if (m_hWnd == nullptr || (GetExStyle() & WS_EX_NOPARENTNOTIFY)) return;
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  // The parent has handled the change by the time SendMessage returns. With control id 5 the
  // wParam is 0x01000005: the code 0x100 in the high word, the id in the low word.
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), GXDTN_CHANGED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CGXBDateTimeCtrl::InvalidateGadget(CGXBDTGadget* gadget, BOOL update) {
  if (m_hWnd == nullptr) return;
  CRect r = gadget->GetRect();
  // Scrolled gadgets keep their unscrolled place: one stored at x 120 with scroll_ 30 is on screen
  // at 90. ToGadget makes the opposite shift for mouse points.
  if (!(gadget->GetStyle() & CGXBDTGadget::kFixed)) r.OffsetRect(-scroll_, 0);
  InvalidateRect(&r, TRUE);
  if (update) UpdateWindow();
}

// The base lets go of a captured gadget first, then the calendar closes. The scroll offset belongs
// to the old row, so a rebuilt one starts at its left end.
void CGXBDateTimeCtrl::ResetGadgetState() {
  CGXBDateTimeFields::ResetGadgetState();
  DeleteCalendar();
  scroll_ = 0;
}

// New gadgets have no place yet: without a layout nothing would be drawn
// and every click would land on the last field.
void CGXBDateTimeCtrl::OnGadgetsRebuilt() {
  if (m_hWnd == nullptr) return;
  LayoutGadgets();
  Invalidate();
}

void CGXBDateTimeCtrl::CaptureGadget(CGXBDTGadget* gadget) {
  CGXBDateTimeFields::CaptureGadget(gadget);
  // Window capture keeps moves and the button release coming here when the pointer leaves the
  // control; OnMouseMove and OnLButtonUp pass them to capture_.
  if (m_hWnd != nullptr) SetCapture();
}

void CGXBDateTimeCtrl::ReleaseGadget() {
  CGXBDateTimeFields::ReleaseGadget();
  // The test keeps this control from ending a capture that another window has taken meanwhile.
  if (m_hWnd != nullptr && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CGXBDateTimeCtrl::UpdateNow() {
  if (m_hWnd != nullptr) UpdateWindow();
}

void CGXBDateTimeCtrl::LayoutGadgets() {
  if (m_hWnd == nullptr) return;
  CClientDC dc(this);
  // The font must be selected before CalcSize, because text widths are measured with whatever font
  // the DC holds.
  HGDIOBJ old = font_ != nullptr ? dc.SelectObject(font_) : nullptr;
  CRect client;
  GetClientRect(&client);
  int x = 1;
  int right = client.right;
  fixedWidth_ = 0;
  for (CGXBDTGadget* g : gadgets_) {
    g->CalcSize(&dc);
    CRect r = g->GetRect();
    const int w = r.Width();
    // A bottom of -1 after CalcSize marks a gadget that takes the full client height; the others
    // keep their own height and sit one pixel down.
    if (r.bottom == -1) {
      r.SetRect(0, 0, w, client.Height());
    } else {
      r.OffsetRect(0, 1);
    }
    if (g->GetStyle() & CGXBDTGadget::kFixed) {
      // Fixed gadgets pack leftwards from the right edge in row order. In a client 200 wide, a 16
      // wide first one gets 184-200, a 12 wide second one 172-184, and fixedWidth_ ends at 28.
      right -= w;
      r.OffsetRect(right - r.left, 0);
      fixedWidth_ += w;
    } else {
      r.OffsetRect(x - r.left, 0);
      x += w;
    }
    g->SetRect(r);
  }
  if (old != nullptr) dc.SelectObject(old);
}

void CGXBDateTimeCtrl::EnsureVisible(int index) {
  if (m_hWnd == nullptr || index < 0 || index >= static_cast<int>(gadgets_.size())) return;
  const CGXBDTGadget* g = gadgets_[static_cast<size_t>(index)];
  if (g->GetStyle() & CGXBDTGadget::kFixed) return;
  CRect client;
  GetClientRect(&client);
  // The visible strip in unscrolled coordinates: the client less a one pixel margin on both sides
  // and less the fixed gadgets.
  const int left = 1 + scroll_;
  const int right = client.right - 1 - fixedWidth_ + scroll_;
  const CRect& r = g->GetRect();
  if (r.left >= left && r.right <= right) return;
  if (r.left < left) {
    scroll_ = r.left - 1;
  } else {
    const int overlap = r.right - right;
    // Scrolls just far enough to show the right edge. With a strip of 1-79 and a field at 70-95
    // the overlap is 16, so scroll_ goes from 0 to 16. If that would push the field's left edge
    // out of view, the left edge is aligned instead.
    scroll_ = r.left < left + overlap ? r.left - 1 : scroll_ + overlap;
  }
  scroll_ = std::max(scroll_, 0);
  Invalidate();
}

// Fixed gadgets need an exact hit and are tested first, since scrolled fields may lie beneath
// them. Returns -1 only if no gadget qualifies.
int CGXBDateTimeCtrl::GadgetFromPoint(int x, int y) const {
  const int n = static_cast<int>(gadgets_.size());
  for (int i = 0; i < fixedCount_; ++i) {
    const CGXBDTGadget* g = gadgets_[static_cast<size_t>(i)];
    if ((g->GetStyle() & (CGXBDTGadget::kEditable | CGXBDTGadget::kTakesMouse)) && g->GetRect().PtInRect(CPoint(x, y)))
      return i;
  }
  for (int i = fixedCount_; i < n; ++i) {
    const CGXBDTGadget* g = gadgets_[static_cast<size_t>(i)];
    // Only the right edge counts, so a click on a literal goes to the next field: with fields at
    // 1-20 and 26-40, x 22 picks the second. Clicks past the last field fall through to the loop
    // below.
    if ((g->GetStyle() & (CGXBDTGadget::kEditable | CGXBDTGadget::kTakesMouse)) && g->GetRect().right >= x + scroll_)
      return i;
  }
  for (int i = n - 1; i >= fixedCount_; --i)
    if (gadgets_[static_cast<size_t>(i)]->GetStyle() & (CGXBDTGadget::kEditable | CGXBDTGadget::kTakesMouse)) return i;
  return -1;
}

void CGXBDateTimeCtrl::DrawGadgets(CDC* dc) {
  HGDIOBJ old = font_ != nullptr ? dc->SelectObject(font_) : nullptr;
  for (int i = 0; i < fixedCount_; ++i) gadgets_[static_cast<size_t>(i)]->Draw(dc);
  CRect client;
  GetClientRect(&client);
  const int save = dc->SaveDC();
  // The clip rectangle is given in logical units, so it must be set before the origin moves; it
  // then keeps scrolled fields off the fixed gadgets.
  dc->IntersectClipRect(0, 0, client.right - fixedWidth_, client.bottom);
  dc->SetViewportOrg(-scroll_, 0);
  for (size_t i = static_cast<size_t>(fixedCount_); i < gadgets_.size(); ++i) {
    // Set anew for each gadget, so that colours one Draw leaves in the DC do not carry over to the
    // next.
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(m_clrLiteralBack);
    dc->SetTextColor(m_clrLiteralText);
    gadgets_[i]->Draw(dc);
  }
  // Undoes the clip and the shifted origin together. The font was selected before SaveDC, so it
  // needs its own restore below.
  dc->RestoreDC(save);
  if (old != nullptr) dc->SelectObject(old);
}

void CGXBDateTimeCtrl::OnPaint() {
  CPaintDC paint(this);
  m_clrBack = IsWindowEnabled() ? GXGetSysColor(COLOR_WINDOW) : ::GetSysColor(m_nDisabledColor);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  CBitmap bitmap;
  if (mem.CreateCompatibleDC(&paint) && bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height())) {
    CBitmap* old = mem.SelectObject(&bitmap);
    // What lies behind the gadgets is the window's own erase.
    mem.BitBlt(0, 0, client.Width(), client.Height(), &paint, 0, 0, SRCCOPY);
    DrawGadgets(&mem);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a DC, and bitmap is destroyed
    // before mem.
    mem.SelectObject(old);
  } else {
    DrawGadgets(&paint);
  }
}

void CGXBDateTimeCtrl::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  if (gadgets_.empty()) return;
  // A Tab key still held means the focus came by tabbing, so entry is at the first field, or at
  // the last with Shift. Otherwise the field that was current gets the focus back.
  if (KeyDown(VK_TAB)) {
    if (current_ >= 0 && current_ < static_cast<int>(gadgets_.size()))
      gadgets_[static_cast<size_t>(current_)]->SetFocus(FALSE);
    const int target = KeyDown(VK_SHIFT) ? LastEditable() : FirstEditable();
    if (target >= 0) MoveToGadget(target);
    return;
  }
  if (current_ >= 0 && current_ < static_cast<int>(gadgets_.size()))
    gadgets_[static_cast<size_t>(current_)]->SetFocus(TRUE);
}

void CGXBDateTimeCtrl::OnKillFocus(CWnd* newWnd) {
  CWnd::OnKillFocus(newWnd);
  if (current_ >= 0 && current_ < static_cast<int>(gadgets_.size()))
    gadgets_[static_cast<size_t>(current_)]->SetFocus(FALSE);
}

void CGXBDateTimeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (gadgets_.empty()) {
    CWnd::OnKeyDown(key, repeat, flags);
    return;
  }
  FieldKeyDown(key, KeyDown(VK_SHIFT));
}

void CGXBDateTimeCtrl::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
  // Alt+Down arrives as a system key. Other system keys must reach the base, or Alt+F4 and the
  // menu keys would stop working here.
  if (gadgets_.empty() || key != VK_DOWN) {
    CWnd::OnSysKeyDown(key, repeat, flags);
    return;
  }
  if (m_dwStyle & kStyleCalendarButton) OpenCalendar();
}

void CGXBDateTimeCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (gadgets_.empty()) {
    CWnd::OnChar(ch, repeat, flags);
    return;
  }
  FieldChar(ch);
}

CPoint CGXBDateTimeCtrl::ToGadget(const CGXBDTGadget* gadget, CPoint point) const {
  if (!(gadget->GetStyle() & CGXBDTGadget::kFixed)) point.x += scroll_;
  return point;
}

void CGXBDateTimeCtrl::OnLButtonDown(UINT flags, CPoint point) {
  if (gadgets_.empty()) {
    CWnd::OnLButtonDown(flags, point);
    return;
  }
  const int index = GadgetFromPoint(point.x, point.y);
  if (index < 0) return;
  CGXBDTGadget* g = gadgets_[static_cast<size_t>(index)];
  if (::GetFocus() != m_hWnd) {
    // current_ is set before SetFocus because OnSetFocus gives the focus to whatever field is
    // current at that moment.
    if (g->IsEditable()) current_ = index;
    SetFocus();
  } else if (g->IsEditable() && index != current_) {
    MoveToGadget(index);
  }
  // The press is handed on after the focus has settled. A gadget that is not editable, such as the
  // spin, leaves current_ alone and so acts on the field that was already current.
  if (g->GetStyle() & CGXBDTGadget::kTakesMouse) g->OnLButtonDown(flags, ToGadget(g, point));
}

void CGXBDateTimeCtrl::OnLButtonUp(UINT flags, CPoint point) {
  if (CGXBDTGadget* g = capture_) {
    g->OnLButtonUp(flags, ToGadget(g, point));
    return;
  }
  CWnd::OnLButtonUp(flags, point);
}

void CGXBDateTimeCtrl::OnMouseMove(UINT flags, CPoint point) {
  if (CGXBDTGadget* g = capture_) {
    g->OnMouseMove(flags, ToGadget(g, point));
    return;
  }
  CWnd::OnMouseMove(flags, point);
}

void CGXBDateTimeCtrl::OnCancelMode() {
  if (CGXBDTGadget* g = capture_) {
    g->CancelMode();
    return;
  }
  CWnd::OnCancelMode();
}

void CGXBDateTimeCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  LayoutGadgets();
  Invalidate();
}

void CGXBDateTimeCtrl::OnEnable(BOOL) { Invalidate(); }

void CGXBDateTimeCtrl::OnSysColorChange() {
  // The shared cache is refreshed first, so that gadgets reading their colours from it get the new
  // ones.
  GXGetSysColorCache().Refresh();
  for (CGXBDTGadget* g : gadgets_) g->OnSysColorChange();
  CWnd::OnSysColorChange();
}

void CGXBDateTimeCtrl::OnDestroy() {
  // Runs while the window handle is still valid, so capture and calendar can be released properly.
  // The gadgets themselves stay.
  ResetGadgetState();
  CWnd::OnDestroy();
}

LRESULT CGXBDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      LayoutGadgets();
      Invalidate();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_WININICHANGE:
      // The locale's pictures and names may have changed, so the row is built again from them;
      // value_ is kept.
      RebuildGadgets();
      return 0;
    case 0x7D7: return OnCalendarChosen();
    case 0x7D8: return OnCalendarCancelled();
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Calendar ---------------------------------------------------------------

CGXBPopupCalendar* CGXBDateTimeCtrl::CreateCalendar() {
  // An override must store its calendar in calendar_ as well, since DeleteCalendar and
  // OnCalendarChosen work from that member.
  calendar_ = new CGXBPopupCalendar;
  return calendar_;
}

void CGXBDateTimeCtrl::DeleteCalendar() {
  CGXBPopupCalendar* calendar = calendar_;
  if (calendar == nullptr) return;
  // Cleared before the delete, so a message that arrives here while the pop-up is torn down finds
  // no calendar and returns.
  calendar_ = nullptr;
  // Read before the delete, which may itself move the focus.
  const HWND focus = ::GetFocus();
  // Hiding the focused pop-up hands the focus to the top-level window.
  CWnd* top = m_hWnd != nullptr ? GetTopLevelParent() : nullptr;
  const bool hadFocus = focus == nullptr || (calendar->m_hWnd != nullptr && focus == calendar->m_hWnd) ||
                        (top != nullptr && focus == top->m_hWnd);
  delete calendar;
  // The field takes the keyboard back from its closed calendar, unless the
  // user clicked into another window.
  if (hadFocus && m_hWnd != nullptr && ::IsWindowVisible(m_hWnd)) SetFocus();
}

BOOL CGXBDateTimeCtrl::OpenCalendar() {
  if (m_hWnd == nullptr) return TRUE;
  if (current_ >= 0 && current_ < static_cast<int>(gadgets_.size()))
    gadgets_[static_cast<size_t>(current_)]->CancelMode();
  // An earlier calendar must go first: CreateCalendar overwrites calendar_, and the old object
  // would leak.
  DeleteCalendar();
  GXSetInDropDown(TRUE);
  CGXBPopupCalendar* calendar = CreateCalendar();
  calendar->SetChooseOnDeactivate(2);
  calendar->SetStyle(calendar->GetStyle() | 0x1000200);
  calendar->SetOutOfMonthLook(calendar->GetOutOfMonthLook() | 0x102);
  calendar->SetDisplayDate(value_, FALSE);
  calendar->SelectDate(value_, TRUE);
  CRect r;
  GetWindowRect(&r);
  // On failure this clears calendar_, hence the test on the next line. The function returns TRUE
  // in that case too; GetCalendar tells whether a calendar exists.
  if (!calendar->CreatePopup(0x90040001, r, this, 0)) DeleteCalendar();
  if (calendar_ != nullptr) calendar_->SetOwnerWindow(m_hWnd);
  GXSetInDropDown(FALSE);
  return TRUE;
}

LRESULT CGXBDateTimeCtrl::OnCalendarChosen() {
  if (calendar_ == nullptr) return 0;
  const COleDateTime chosen = calendar_->GetCurrentDate();
  GXDateTimeParts day;
  GXDateTimeParts now;
  if (GXDateTimeToParts(chosen, day) && GXDateTimeToParts(value_, now)) {
    // The day comes from the calendar and the time of day from the old value: 5 March 14:30 with
    // 10 April chosen gives 10 April 14:30.
    const COleDateTime value(day.year, day.month, day.day, now.hour, now.minute, now.second);
    // Unlike an edited field, a picked date is not pulled to the nearest bound; one outside the
    // range is dropped and the calendar closes.
    if (value.GetStatus() == COleDateTime::valid && IsInRange(value) && CanAcceptDateTime(value)) {
      SetModified(TRUE);
      ApplyDateTime(value);
      NotifyChanged();
      Invalidate();
    }
  }
  DeleteCalendar();
  return 0;
}

LRESULT CGXBDateTimeCtrl::OnCalendarCancelled() {
  DeleteCalendar();
  return 0;
}
