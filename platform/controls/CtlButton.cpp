// The "Button" control: push buttons (default or not), check boxes with two
// or three states, radio buttons, their automatic variants, group boxes and
// owner-drawn buttons (WM_DRAWITEM to the parent), in the classic 3-D look.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/CtlCommon.h"
#include "platform/window/Dispatch.h"

using namespace ctl;

namespace {

// Keeps one record per button window in g_buttons, made at WM_NCCREATE and dropped at
// WM_NCDESTROY, and routes messages to small handlers through a table. The mouse, the space bar
// and BM_CLICK end in click, which first moves the state of an automatic button and then sends
// BN_CLICKED. setPushed and setCheck store a new state and hand it to changed, which repaints or
// has the parent draw. Taking the focus or releasing the capture runs other windows' code that may
// destroy the button, so handlers look the record up again before they go on.
struct Button {
  HWND hwnd = nullptr;
  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (0, 1, 2); click relies on these values
  // following one another.
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focus = false;
  // True from a left press until its release, or until the capture or the focus is lost; mouse
  // moves and releases count only while it is set.
  bool tracking = false;
  // Set by a space press seen here, so a release whose press went to another window makes no
  // click.
  bool spaceDown = false;
  // Null stands for DefaultFont(). The handle is borrowed from the sender of WM_SETFONT and is not
  // deleted here.
  HFONT font = nullptr;
  // Borrowed as well: bmSetImage returns the previous handle to its caller and deletes nothing.
  HANDLE image = nullptr;
  int imageType = IMAGE_BITMAP;
};

StateMap<Button> g_buttons;

DWORD styleOf(Button* b) { return StyleOf(b->hwnd); }
// The type is a number in the low style bits and not a set of flags, so it is compared with ==
// after masking. It is read from the window each time, so BM_SETSTYLE takes effect at once.
UINT type(Button* b) { return styleOf(b) & BS_TYPEMASK; }
bool isPush(UINT t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON; }
bool isCheck(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool isRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// Describes the whole client area as one item for the parent to draw. The DC stays the caller's
// and must outlive the message that carries the structure.
DRAWITEMSTRUCT drawItemOf(Button* b, HDC hdc, UINT action) {
  DRAWITEMSTRUCT di{};
  di.CtlType = ODT_BUTTON;
  di.CtlID = static_cast<UINT>(GetDlgCtrlID(b->hwnd));
  di.itemID = 0;
  di.itemAction = action;
  // A pressed, enabled button with the focus gives ODS_SELECTED | ODS_FOCUS, which is 0x0001 |
  // 0x0010 = 0x0011.
  di.itemState = (b->pushed ? ODS_SELECTED : 0) | (b->focus ? ODS_FOCUS : 0) |
                 (IsWindowEnabled(b->hwnd) ? 0 : ODS_DISABLED);
  di.hwndItem = b->hwnd;
  di.hDC = hdc;
  GetClientRect(b->hwnd, &di.rcItem);
  return di;
}

// A change of state: an owner-drawn button asks its parent at once to draw
// just that change (ODA_SELECT or ODA_FOCUS); the others repaint.
void changed(Button* b, UINT action) {
  // A hidden owner-drawn button is only invalidated, so its parent is not asked to draw something
  // that cannot be seen.
  if (type(b) != BS_OWNERDRAW || !IsWindowVisible(b->hwnd)) {
    InvalidateRect(b->hwnd, nullptr, FALSE);
    return;
  }
  HDC hdc = GetDC(b->hwnd);
  if (!hdc) return;
  // A DC fresh from GetDC carries the system's font, so the button's own is selected before the
  // parent draws text with it.
  if (CDC* dc = CDC::FromHandle(hdc)) dc->SelectObject(b->font ? b->font : DefaultFont());
  DRAWITEMSTRUCT di = drawItemOf(b, hdc, action);
  // SendMessage returns after the parent has drawn, so the local structure and the DC are still
  // valid while it works.
  if (HWND p = GetParent(b->hwnd)) SendMessage(p, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
  ReleaseDC(b->hwnd, hdc);
}

void setPushed(Button* b, bool on) {
  // Mouse moves call this over and over during a press; without the test each one would draw the
  // button again.
  if (b->pushed == on) return;
  b->pushed = on;
  changed(b, ODA_SELECT);
}

void setCheck(Button* b, UINT v) {
  // A checked radio button is its group's tab stop.
  if (type(b) == BS_RADIOBUTTON || type(b) == BS_AUTORADIOBUTTON) {
    DWORD st = StyleOf(b->hwnd);
    DWORD ns = v ? (st | WS_TABSTOP) : (st & ~WS_TABSTOP);
    // The tab stop is set before the check state is compared, so checking a radio button that is
    // already checked still restores its WS_TABSTOP.
    if (ns != st) SetWindowLong(b->hwnd, GWL_STYLE, static_cast<LONG>(ns));
  }
  if (b->check == v) return;
  b->check = v;
  changed(b, ODA_SELECT);
}

// Unchecks the other automatic radio buttons of the button's group.
void uncheckGroup(Button* b) {
  HWND parent = GetParent(b->hwnd);
  if (!parent) return;
  // The group starts at the last WS_GROUP window at or before this one.
  HWND first = b->hwnd;
  // The walk begins with the button itself, so one that carries WS_GROUP is its own group's start.
  // When no earlier sibling has the style, first ends up as the first sibling.
  for (HWND h = b->hwnd; h; h = GetWindow(h, GW_HWNDPREV)) {
    first = h;
    if (StyleOf(h) & WS_GROUP) break;
  }
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    // The starting window may carry WS_GROUP; the next one that does begins another group. With
    // siblings A (group), B, C, D (group) and a click on C, the loop unchecks A and B and stops at
    // D.
    if (h != first && (StyleOf(h) & WS_GROUP)) break;
    if (h == b->hwnd) continue;
    // Windows of other classes have no record here and are passed over. Unchecking also takes
    // WS_TABSTOP off the button, through setCheck.
    if (Button* o = g_buttons.Get(h); o && type(o) == BS_AUTORADIOBUTTON) setCheck(o, BST_UNCHECKED);
  }
}

// The state moves before BN_CLICKED goes out, so a parent that asks for the check state in its
// handler gets the new one. The parent may destroy the button there, so nothing uses the record
// after Notify.
void click(Button* b) {
  switch (type(b)) {
    case BS_AUTOCHECKBOX: setCheck(b, b->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Steps through unchecked, checked and indeterminate: 0, 1, 2, then (2 + 1) % 3 = 0 again.
    case BS_AUTO3STATE: setCheck(b, (b->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      setCheck(b, BST_CHECKED);
      uncheckGroup(b);
      break;
    default: break;
  }
  Notify(b->hwnd, BN_CLICKED);
}

// Measures the text first and then places a rectangle of exactly that size, because DrawText
// centres vertically only for a single line. The rectangle goes back through textOut for the focus
// frame.
void drawText(Button* b, CDC* dc, RECT r, UINT align, bool enabled, RECT* textOut) {
  const std::string text = TextOf(b->hwnd);
  const char* buf = text.c_str();
  const int n = static_cast<int>(text.size());
  DWORD st = styleOf(b);
  UINT fmt = align | ((st & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
  RECT calc = r;
  dc->DrawText(buf, n, &calc, fmt | DT_CALCRECT);
  int w = calc.right - calc.left, h = calc.bottom - calc.top;
  RECT t = r;
  // Text 40 wide in a rectangle from 0 to 100 starts at (100 - 40) / 2 = 30 and ends at 70.
  if (align & DT_CENTER) t.left = r.left + ((r.right - r.left) - w) / 2;
  else if (align & DT_RIGHT) t.left = r.right - w;
  t.right = t.left + w;
  // BS_VCENTER is BS_TOP and BS_BOTTOM together, so it serves as the mask; neither bit or both
  // bits mean centred.
  UINT v = st & BS_VCENTER;
  if (v == BS_TOP) t.top = r.top;
  else if (v == BS_BOTTOM) t.top = r.bottom - h;
  else t.top = r.top + ((r.bottom - r.top) - h) / 2;
  t.bottom = t.top + h;
  dc->SetBkMode(TRANSPARENT);
  // The rectangle already holds the alignment, so the text is drawn from its top left corner.
  UINT drawFmt = (fmt & ~(DT_VCENTER | DT_CENTER | DT_RIGHT)) | DT_LEFT;
  // Disabled text is engraved: a highlight copy one pixel down and to the right, then the grey
  // text over it.
  if (!enabled) {
    RECT e = t;
    OffsetRect(&e, 1, 1);
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(buf, n, &e, drawFmt);
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  }
  dc->DrawText(buf, n, &t, drawFmt);
  if (textOut) *textOut = t;
}

UINT hAlign(Button* b, UINT deflt) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together and works as the mask. With neither bit set the
  // caller's default holds, which differs between push buttons and check boxes.
  UINT h = styleOf(b) & BS_CENTER;
  if (h == BS_LEFT) return DT_LEFT;
  if (h == BS_RIGHT) return DT_RIGHT;
  if (h == BS_CENTER) return DT_CENTER;
  return deflt;
}

void drawImage(CDC* dc, HANDLE image, const RECT& r) {
  BITMAP bm;
  auto bmp = static_cast<HBITMAP>(image);
  // A handle that GetObject does not describe as a bitmap draws nothing.
  if (!bmp || GetObject(bmp, sizeof bm, &bm) != static_cast<int>(sizeof bm)) return;
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return;
  CBitmap* old = mem.SelectObject(CBitmap::FromHandle(bmp));
  // An image larger than the rectangle is centred too: 24 pixels in a width of 20 start 2 pixels
  // left of it.
  int x = r.left + ((r.right - r.left) - bm.bmWidth) / 2, y = r.top + ((r.bottom - r.top) - bm.bmHeight) / 2;
  dc->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  // The button's bitmap must leave the memory DC before that goes away, since a bitmap can be
  // selected into only one DC at a time.
  mem.SelectObject(old);
}

void drawCheckBox(CDC* dc, const RECT& box, UINT check, bool pushed, bool enabled) {
  RECT r = box;
  // BF_ADJUST shrinks r by the two-pixel edge, so a 13 x 13 box leaves 9 x 9 inside, the area the
  // tick below is laid out for.
  dc->DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  dc->FillSolidRect(&r, GetSysColor((pushed || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW));
  if (check == BST_UNCHECKED) return;
  COLORREF c = GetSysColor(check == BST_INDETERMINATE || !enabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  // The classic tick: seven columns, three pixels high, falling then rising.
  static const int dy[7] = {2, 3, 4, 3, 2, 1, 0};
  // Inside the 9 x 9 area the tick covers columns 1 to 7 and rows 2 to 8; its lowest column has dy
  // 4 and fills rows 6 to 8.
  for (int i = 0; i < 7; ++i) dc->FillSolidRect(r.left + 1 + i, r.top + 2 + dy[i], 1, 3, c);
}

void drawRadio(CDC* dc, const RECT& box, bool checked, bool pushed, bool enabled) {
  // A 12 x 12 circle: shadow and dark shadow on the upper left, highlight
  // and light on the lower right, white inside, a 4 x 4 dot when checked.
  static const char* const rows[12] = {
      "....SSSS....", "..SSDDDDSS..", ".SDDWWWWDDH.", ".SDWWWWWWLH.", "SDWWWWWWWWLH", "SDWWWWWWWWLH",
      "SDWWWWWWWWLH", "SDWWWWWWWWLH", ".SDWWWWWWLH.", ".SLLWWWWLLH.", "..HHLLLLHH..", "....HHHH....",
  };
  // A pressed or disabled circle is filled with the face colour, the same sign drawCheckBox uses.
  COLORREF inside = GetSysColor((pushed || !enabled) ? COLOR_BTNFACE : COLOR_WINDOW);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      COLORREF c;
      switch (rows[y][x]) {
        case 'S': c = GetSysColor(COLOR_BTNSHADOW); break;
        case 'D': c = GetSysColor(COLOR_3DDKSHADOW); break;
        case 'W': c = inside; break;
        case 'L': c = GetSysColor(COLOR_3DLIGHT); break;
        case 'H': c = GetSysColor(COLOR_BTNHIGHLIGHT); break;
        // The dots in the pattern are left alone, so the background already painted shows around
        // the circle.
        default: continue;
      }
      dc->SetPixelV(box.left + x, box.top + y, c);
    }
  }
  if (checked) {
    COLORREF c = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // Two crossing bars, 4 x 2 and 2 x 4, make a dot over columns and rows 4 to 7 without its
    // corners.
    dc->FillSolidRect(box.left + 4, box.top + 5, 4, 2, c);
    dc->FillSolidRect(box.left + 5, box.top + 4, 2, 4, c);
  }
}

// Handles owner-drawn buttons, push buttons and group boxes in turn, each ending with its own
// return; what remains is a check box or a radio button.
void paint(Button* b) {
  PaintScope painting(b->hwnd);
  HDC hdc = painting.hdc;
  CDC* dc = painting.dc;
  if (!dc) return;
  UINT t = type(b);
  DWORD st = styleOf(b);
  bool enabled = IsWindowEnabled(b->hwnd) != FALSE;
  RECT client;
  GetClientRect(b->hwnd, &client);
  dc->SelectObject(b->font ? b->font : DefaultFont());
  if (t == BS_OWNERDRAW) {
    DRAWITEMSTRUCT di = drawItemOf(b, hdc, ODA_DRAWENTIRE);
    // The parent may set colours in the DC when asked, so it is asked before WM_DRAWITEM uses the
    // same DC.
    CtlColor(b->hwnd, hdc, WM_CTLCOLORBTN);
    if (HWND p = GetParent(b->hwnd)) SendMessage(p, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  bool push = isPush(t) || ((st & BS_PUSHLIKE) && (isCheck(t) || isRadio(t)));
  HBRUSH brush = CtlColor(b->hwnd, hdc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  if (push) {
    bool def = t == BS_DEFPUSHBUTTON;
    // A check box or radio button with BS_PUSHLIKE shows its checked state by staying down after
    // the mouse is released.
    bool down = b->pushed || ((st & BS_PUSHLIKE) && b->check == BST_CHECKED);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    RECT in = DrawButtonFace(dc, client, down, def);
    if (down) OffsetRect(&in, 1, 1);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    if ((st & (BS_BITMAP | BS_ICON)) && b->image) drawImage(dc, b->image, in);
    else drawText(b, dc, in, hAlign(b, DT_CENTER), enabled, nullptr);
    if (b->focus) {
      RECT f = client;
      InflateRect(&f, def ? -4 : -3, def ? -4 : -3);
      dc->DrawFocusRect(&f);
    }
    return;
  }
  // The colour the parent may have chosen while CtlColor asked it; it is kept because later steps
  // set others.
  COLORREF textColor = dc->GetTextColor();
  if (t == BS_GROUPBOX) {
    // Only the frame and the caption: the interior belongs to the parent's
    // background and to the controls the box surrounds, which may lie below it.
    const std::string text = TextOf(b->hwnd);
    const char* buf = text.c_str();
    const int n = static_cast<int>(text.size());
    FontInfo fi = Measure(b->font);
    RECT frame = client;
    // The frame's top line runs through the middle of the caption: a font 13 high moves it down by
    // 6.
    frame.top += fi.height / 2;
    dc->DrawEdge(&frame, EDGE_ETCHED, BF_RECT);
    if (n > 0) {
      RECT tr{client.left + 8, client.top, client.right - 8, client.top + fi.height};
      RECT calc = tr;
      dc->DrawText(buf, n, &calc, DT_SINGLELINE | DT_CALCRECT);
      // Only a strip behind the caption is filled, to interrupt the frame. With the client
      // starting at 0 and text 40 wide, the strip runs from 6 to 50 and the text starts at 8.
      tr.right = std::min(tr.right, calc.right + 2);
      tr.left -= 2;
      FillBrush(dc, tr, brush);
      tr.left += 2;
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(enabled ? textColor : GetSysColor(COLOR_GRAYTEXT));
      dc->DrawText(buf, n, &tr, DT_SINGLELINE | DT_LEFT);
    }
    return;
  }
  // WM_ERASEBKGND paints nothing for this class, so the background has to be filled here.
  FillBrush(dc, client, brush);
  // Check box and radio button: the glyph at one side, the text beside it.
  bool leftText = (st & BS_LEFTTEXT) != 0;
  // These sizes belong to the drawing code: drawRadio has a 12 x 12 pattern, and the tick of
  // drawCheckBox fits a box of 13.
  const int box = isRadio(t) ? 12 : 13;
  int y = client.top + ((client.bottom - client.top) - box) / 2;
  RECT glyph = leftText ? RECT{client.right - box, y, client.right, y + box} : RECT{client.left, y, client.left + box, y + box};
  if (isRadio(t)) drawRadio(dc, glyph, b->check == BST_CHECKED, b->pushed, enabled);
  else drawCheckBox(dc, glyph, b->check, b->pushed, enabled);
  RECT tr = client;
  if (leftText) tr.right = glyph.left - 4;
  else tr.left = glyph.right + 4;
  dc->SetTextColor(textColor);
  RECT drawn{0, 0, 0, 0};
  drawText(b, dc, tr, hAlign(b, leftText ? DT_RIGHT : DT_LEFT), enabled, &drawn);
  // The focus frame surrounds the drawn text, so a button without text shows none. It is clipped
  // because the extra pixel around the text may pass the client edge.
  if (b->focus && GetWindowTextLength(b->hwnd) > 0) {
    InflateRect(&drawn, 1, 1);
    IntersectRect(&drawn, &drawn, &client);
    dc->DrawFocusRect(&drawn);
  }
}

// A group box paints no background, so the old caption goes when the
// parent repaints the band it lies in (and with it the controls there).
void invalidate(Button* b) {
  HWND parent = GetParent(b->hwnd);
  if (type(b) != BS_GROUPBOX || !parent || (GetWindowLong(b->hwnd, GWL_STYLE) & WS_CHILD) == 0) {
    InvalidateRect(b->hwnd, nullptr, TRUE);
    return;
  }
  RECT band;
  GetWindowRect(b->hwnd, &band);
  // Treats the rectangle as two points and turns screen coordinates into the parent's, which
  // InvalidateRect expects.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&band), 2);
  band.bottom = std::min<LONG>(band.bottom, band.top + Measure(b->font).height + 2);
  InvalidateRect(parent, &band, TRUE);
}

LRESULT onNcDestroy(Button*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The record ends here; b must not be used after this line, and later messages to the window
  // find no record.
  g_buttons.Drop(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Tells the dialog manager how to treat the button: which one is the default, which may become it,
// and which belong to a radio group for the arrow keys. A group box answers as static text does.
LRESULT onGetDlgCode(Button* b, HWND, UINT, WPARAM, LPARAM) {
  UINT t = type(b);
  switch (t) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT onNcHitTest(Button* b, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UINT t = type(b);
  // Lets the mouse through to the controls that the box surrounds.
  if (t == BS_GROUPBOX) return HTTRANSPARENT;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT onSetText(Button* b, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The new text has to be stored before the repaint is asked for, since painting reads it from
  // the window.
  LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
  invalidate(b);
  return r;
}

LRESULT onSetFont(Button* b, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  b->font = reinterpret_cast<HFONT>(wParam);
  if (LOWORD(static_cast<std::uintptr_t>(lParam))) invalidate(b);
  return 0;
}

LRESULT onGetFont(Button* b, HWND, UINT, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(b->font ? b->font : DefaultFont());
}

// Serves WM_STYLECHANGED as well, because a new style can change the look just as enabling does.
LRESULT onEnable(Button* b, HWND, UINT, WPARAM, LPARAM) {
  invalidate(b);
  return 0;
}

LRESULT onEraseBkgnd(Button*, HWND, UINT, WPARAM, LPARAM) {
  return 1;
}

LRESULT onPaint(Button* b, HWND, UINT, WPARAM, LPARAM) {
  paint(b);
  return 0;
}

LRESULT onSetFocus(Button* b, HWND hwnd, UINT, WPARAM, LPARAM) {
  b->focus = true;
  changed(b, ODA_FOCUS);
  if (StyleOf(hwnd) & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
  return 0;
}

LRESULT onKillFocus(Button* b, HWND hwnd, UINT, WPARAM, LPARAM) {
  b->focus = false;
  b->spaceDown = false;
  // tracking is cleared before the capture is released, because ReleaseCapture sends
  // WM_CAPTURECHANGED back here and onCaptureChanged acts only while it is set.
  if (b->tracking) {
    b->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  if (!g_buttons.Get(hwnd)) return 0;
  // Losing the focus in the middle of a press raises the button without a click.
  setPushed(b, false);
  changed(b, ODA_FOCUS);
  if (StyleOf(hwnd) & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
  return 0;
}

LRESULT onLButtonDown(Button* b, HWND hwnd, UINT, WPARAM, LPARAM) {
  UINT t = type(b);
  if (t == BS_GROUPBOX) return 0;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!g_buttons.Get(hwnd)) return 0;
  // The focus moving here runs the leaving step of the field it leaves,
  // which may show a box: the box's loop takes the release. With the focus
  // still here the press was a whole click, made now that the box is
  // answered, as it would have been had no box come; a field that took the
  // focus back (it refused what it holds) spends the press on telling so.
  if (GetAsyncKeyState(VK_LBUTTON) >= 0) {
    // Code that ran during the focus change may have disabled or hidden the button, and then the
    // press must not count.
    if (GetFocus() == hwnd && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) click(b);
    return 0;
  }
  // With the capture, moves and the release arrive even when the mouse is outside the button.
  SetCapture(hwnd);
  b->tracking = true;
  setPushed(b, true);
  return 0;
}

LRESULT onLButtonDblClk(Button* b, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UINT t = type(b);
  // These kinds report the double click in place of a second press. For the others it is a press
  // like the first, so quick clicking on a check box toggles it each time.
  if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON || t == BS_OWNERDRAW || (StyleOf(hwnd) & BS_NOTIFY)) {
    Notify(hwnd, BN_DOUBLECLICKED);
    return 0;
  }
  return onLButtonDown(b, hwnd, msg, wParam, lParam);
}

LRESULT onMouseMove(Button* b, HWND hwnd, UINT, WPARAM, LPARAM lParam) {
  if (b->tracking) {
    RECT r;
    GetClientRect(hwnd, &r);
    // With the capture held, coordinates left of or above the button are negative, so they must be
    // read as signed.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    setPushed(b, PtInRect(&r, p) != FALSE);
  }
  return 0;
}

LRESULT onLButtonUp(Button* b, HWND hwnd, UINT, WPARAM, LPARAM) {
  if (b->tracking) {
    b->tracking = false;
    // Read before setPushed clears it: the button is still pushed only if the last move was inside
    // it, and only then is it a click.
    bool inside = b->pushed;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!g_buttons.Get(hwnd)) return 0;
    setPushed(b, false);
    if (inside) click(b);
  }
  return 0;
}

LRESULT onCaptureChanged(Button* b, HWND, UINT, WPARAM, LPARAM) {
  // Another window took the mouse during the press: the button comes up and no click follows.
  if (b->tracking) {
    b->tracking = false;
    setPushed(b, false);
  }
  return 0;
}

LRESULT onKeyDown(Button* b, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  UINT t = type(b);
  // Bit 30 of lParam is set when the key was already down, so a held space bar presses the button
  // once.
  if (wParam == VK_SPACE && t != BS_GROUPBOX && !b->spaceDown && !(lParam & (1 << 30))) {
    b->spaceDown = true;
    setPushed(b, true);
  }
  return 0;
}

LRESULT onKeyUp(Button* b, HWND, UINT, WPARAM wParam, LPARAM) {
  if (wParam == VK_SPACE && b->spaceDown) {
    b->spaceDown = false;
    // The button is raised before click, so the parent's BN_CLICKED handler finds it up.
    setPushed(b, false);
    click(b);
  }
  return 0;
}

LRESULT onChar(Button*, HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

LRESULT bmGetCheck(Button* b, HWND, UINT, WPARAM, LPARAM) {
  UINT t = type(b);
  return (isCheck(t) || isRadio(t)) ? b->check : 0;
}

LRESULT bmSetCheck(Button* b, HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  UINT t = type(b);
  UINT v = static_cast<UINT>(wParam);
  // Only three-state boxes hold the third state: a value of 2 sent to a two-state box is stored as
  // 1.
  if (v == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE) v = BST_CHECKED;
  if (v > BST_INDETERMINATE) v = BST_CHECKED;
  if (isCheck(t) || isRadio(t) || (StyleOf(hwnd) & BS_PUSHLIKE)) setCheck(b, v);
  return 0;
}

LRESULT bmGetState(Button* b, HWND, UINT, WPARAM, LPARAM) {
  // The check state fills the low two bits, BST_PUSHED is 4 and BST_FOCUS 8: a checked box with
  // the focus gives 1 | 8 = 9.
  return static_cast<LRESULT>(b->check | (b->pushed ? BST_PUSHED : 0u) | (b->focus ? BST_FOCUS : 0u));
}

LRESULT bmSetState(Button* b, HWND, UINT, WPARAM wParam, LPARAM) {
  // Changes the look only; neither the check state nor the parent hears of it as a click.
  setPushed(b, wParam != 0);
  return 0;
}

LRESULT bmSetStyle(Button*, HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  DWORD st = StyleOf(hwnd);
  // Keeps the window styles in the high word and replaces the button styles in the low one:
  // 0x50010000 with a wParam of 1 becomes 0x50010001.
  DWORD ns = (st & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu);
  if (ns != st) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(ns));
  if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT bmClick(Button* b, HWND hwnd, UINT, WPARAM, LPARAM) {
  if (!IsWindowEnabled(hwnd)) return 0;
  click(b);
  return 0;
}

LRESULT bmSetImage(Button* b, HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  // The old image is returned so that its owner can free it.
  HANDLE old = b->image;
  b->imageType = static_cast<int>(wParam);
  b->image = reinterpret_cast<HANDLE>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT bmGetImage(Button* b, HWND, UINT, WPARAM wParam, LPARAM) {
  return static_cast<int>(wParam) == b->imageType ? reinterpret_cast<LRESULT>(b->image) : 0;
}

// The handler of each message the procedure answers itself.
const wnd::HandlerTable<Button>& buttonProcHandlers() {
  static const wnd::HandlerTable<Button> table = {
      {WM_NCDESTROY, &onNcDestroy},
      {WM_GETDLGCODE, &onGetDlgCode},
      {WM_NCHITTEST, &onNcHitTest},
      {WM_SETTEXT, &onSetText},
      {WM_SETFONT, &onSetFont},
      {WM_GETFONT, &onGetFont},
      {WM_ENABLE, &onEnable},
      {WM_STYLECHANGED, &onEnable},
      {WM_ERASEBKGND, &onEraseBkgnd},
      {WM_PAINT, &onPaint},
      {WM_SETFOCUS, &onSetFocus},
      {WM_KILLFOCUS, &onKillFocus},
      {WM_LBUTTONDBLCLK, &onLButtonDblClk},
      {WM_LBUTTONDOWN, &onLButtonDown},
      {WM_MOUSEMOVE, &onMouseMove},
      {WM_LBUTTONUP, &onLButtonUp},
      {WM_CAPTURECHANGED, &onCaptureChanged},
      {WM_KEYDOWN, &onKeyDown},
      {WM_KEYUP, &onKeyUp},
      {WM_CHAR, &onChar},
      {BM_GETCHECK, &bmGetCheck},
      {BM_SETCHECK, &bmSetCheck},
      {BM_GETSTATE, &bmGetState},
      {BM_SETSTATE, &bmSetState},
      {BM_SETSTYLE, &bmSetStyle},
      {BM_CLICK, &bmClick},
      {BM_SETIMAGE, &bmSetImage},
      {BM_GETIMAGE, &bmGetImage},
  };
  return table;
}

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Button* b = g_buttons.Get(hwnd);
  if (msg == WM_NCCREATE) {
    b = g_buttons.Make(hwnd);
    b->hwnd = hwnd;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Messages that come before WM_NCCREATE or after WM_NCDESTROY have no record and get the default
  // treatment.
  if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (LRESULT r = 0; wnd::Dispatch(buttonProcHandlers(), b, hwnd, msg, wParam, lParam, &r)) return r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC ButtonWindowProc() { return &buttonProc; }

// Lets code outside draw the same check box; the whole state comes in the arguments, so no button
// window is needed.
void ctl::DrawCheckBox(CDC* dc, const RECT& box, UINT check, bool pushed, bool enabled) {
  drawCheckBox(dc, box, check, pushed, enabled);
}
