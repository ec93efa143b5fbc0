/*
 * Turns a text and MB_ flags into a finished layout, then into a dialog window that only applies
 * that layout. ComputeLayout does all the measuring before a window exists; its result travels in
 * a State, whose address reaches proc as the WM_INITDIALOG parameter and is then kept as a window
 * property. Run and Create share this path and differ in who owns the State: Run keeps it on its
 * stack while the modal loop runs, Create allocates it and leaves proc to free it.
 */
#include "platform/dialogs/MessageBoxDlg.h"

#include <algorithm>
#include <cstring>

#include "platform/window/CtlDefs.h"
#include "platform/gfx/Dc.h"
#include "platform/dialogs/BoxPlacement.h"
#include "platform/dialogs/BoxText.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/gfx/GdiObject.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/window/Painting.h"
#include "platform/gfx/SysColors.h"

namespace msgbox {
namespace {

constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kIconGap = 12;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextW = 420;
// Equal to no button's id, so a WM_COMMAND from the text control never ends the box.
constexpr int kTextId = 0xFFFF;
constexpr const char* kStateProp = "Kestrova.MessageBox";
// DT_NOPREFIX keeps an "&" in the text as a character; only button labels use it for access keys.
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Used only to measure the frame in ComputeLayout. The template sets no extended style, and proc
// reads the real one from the window.
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME;

struct State {
  std::string text;
  UINT type = 0;
  Layout layout;
  bool owned = false;  // freed with the window (modeless boxes)
};

// A template without controls: proc creates them from the layout. The size is provisional too,
// since WM_INITDIALOG replaces it.
DlgTemplate emptyTemplate(const char* caption) {
  DlgTemplate t;
  t.name = "MessageBox";
  t.caption = caption ? caption : "Error";
  t.style = kBoxStyle;
  t.cx = 100;
  t.cy = 40;
  return t;
}

bool hasButton(const Layout& l, int id) {
  return std::any_of(l.buttons.begin(), l.buttons.end(), [&](const Button& b) { return b.id == id; });
}

void drawIcon(CDC* dc, const RECT& r, UINT kind) {
  // The layout leaves this rectangle empty when no icon was asked for.
  if (IsRectEmpty(&r)) return;
  CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&outline);
  CBrush* oldBrush = nullptr;
  COLORREF mark = RGB(255, 255, 255);
  const char* glyph = "";
  if (kind == MB_ICONEXCLAMATION) {
    CBrush yellow(RGB(255, 255, 0));
    oldBrush = dc->SelectObject(&yellow);
    // For an icon at (12,12)-(44,44) the corners are (28,13), (43,42) and (12,42).
    POINT tri[3] = {{(r.left + r.right) / 2, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left, r.bottom - 2}};
    dc->Polygon(tri, 3);
    // The brush lives only in this block, so it must leave the DC before it is destroyed.
    dc->SelectObject(oldBrush);
    mark = RGB(0, 0, 0);
    glyph = "!";
  } else {
    COLORREF fill = kind == MB_ICONHAND ? RGB(255, 0, 0) : kind == MB_ICONQUESTION ? RGB(0, 0, 255) : RGB(255, 255, 255);
    CBrush brush(fill);
    oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(r.left, r.top, r.right - 1, r.bottom - 1);
    dc->SelectObject(oldBrush);
    if (kind == MB_ICONHAND) glyph = "X";
    if (kind == MB_ICONQUESTION) glyph = "?";
    if (kind == MB_ICONASTERISK) {
      glyph = "i";
      mark = RGB(0, 0, 255);
    }
  }
  dc->SelectObject(oldPen);
  LOGFONT lf{};
  // A negative height asks for the character height, without the font's internal leading.
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  // The copy stops one short of the array; the zeroed LOGFONT supplies the terminator.
  std::strncpy(lf.lfFaceName, kind == MB_ICONASTERISK ? "Times New Roman" : "Arial", LF_FACESIZE - 1);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(mark);
  RECT tr = r;
  // Moving the top by 6 lowers the centred mark by 3, into the wider part of the triangle.
  if (kind == MB_ICONEXCLAMATION) tr.top += 6;
  dc->DrawText(glyph, 1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SelectObject(oldFont);
}

INT_PTR proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Until WM_INITDIALOG stores the property, and after WM_NCDESTROY removes it, there is no state
  // and messages get the default handling.
  auto* st = reinterpret_cast<State*>(msg == WM_INITDIALOG ? lp : reinterpret_cast<LPARAM>(GetProp(h, kStateProp)));
  if (!st) return FALSE;
  switch (msg) {
    case WM_INITDIALOG: {
      SetProp(h, kStateProp, reinterpret_cast<HANDLE>(st));
      const Layout& l = st->layout;
      // The layout gives the client size; the window must be larger by its frame, taken from the
      // styles it really has. Sizing comes before PlaceBox so that the box is placed at its final
      // size.
      RECT wr{0, 0, l.client.cx, l.client.cy};
      AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)));
      SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      boxplace::PlaceBox(h, GetWindow(h, GW_OWNER));
      HFONT font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0));
      boxtext::Create(h, kTextId, st->text, l.text, font, l.textScrolls);
      HWND def = nullptr;
      for (size_t i = 0; i < l.buttons.size(); ++i) {
        const Button& b = l.buttons[i];
        bool isDef = b.id == l.defaultId;
        // WS_GROUP on the first button alone makes the row one group, which the arrow keys move
        // through.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (isDef ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND c = CreateWindowEx(0, WC_BUTTON, b.label.c_str(), style, b.rect.left, b.rect.top,
                                b.rect.right - b.rect.left, b.rect.bottom - b.rect.top, h,
                                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(b.id)), nullptr, nullptr);
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (isDef) def = c;
      }
      SendMessage(h, DM_SETDEFID, static_cast<WPARAM>(l.defaultId), 0);
      if (def) DlgSetFocus(h, def);
      MessageBeep(st->type & MB_ICONMASK);
      return FALSE;  // the focus is set
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      drawIcon(CDC::FromHandle(hdc), st->layout.icon, st->type & MB_ICONMASK);
      EndPaint(h, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id == IDCANCEL && !hasButton(st->layout, IDCANCEL)) {
        // Esc and the close box answer a lone OK; a question without
        // Cancel must be answered.
        if (st->layout.buttons.size() == 1 && st->layout.buttons[0].id == IDOK) EndDialog(h, IDOK);
        return TRUE;
      }
      // Ids that belong to no button of this box are swallowed without closing it.
      if (hasButton(st->layout, id)) EndDialog(h, id);
      return TRUE;
    }
    case WM_NCDESTROY:
      // The property goes first, so no later message can find a freed state.
      RemoveProp(h, kStateProp);
      if (st->owned) delete st;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

// The order matters beyond appearance: ComputeLayout picks the default button by its position
// here. Icon and default bits are masked off first, so MB_YESNO | MB_ICONQUESTION still gives Yes
// and No.
std::vector<std::pair<int, std::string>> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {{IDOK, "OK"}};
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

Layout ComputeLayout(const std::string& text, UINT type, HWND owner) {
  Layout l;
  const bool icon = (type & MB_ICONMASK) != 0;
  const auto buttons = ButtonsOf(type);
  // Three buttons take 3 * 75 + 2 * 6 = 237.
  const int rowW = static_cast<int>(buttons.size()) * kButtonW + static_cast<int>(buttons.size() - 1) * kButtonGap;
  // The text wraps at its limit, or where the box would grow wider than
  // the main window it belongs over.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, kBoxStyle, FALSE, kBoxExStyle);
  const int beside = (frame.right - frame.left) + 2 * kMargin + (icon ? kIcon + kIconGap : 0);
  const int limit =
      std::max(1, std::min(kMaxTextW, boxplace::WidestBox(owner, rowW + 2 * kMargin + frame.right - frame.left) - beside));
  // A memory DC is enough to measure with, so the box needs no window yet. The wrapping holds only
  // if the text is later shown in this same font.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(CFont::FromHandle(DialogFont("MS Sans Serif", 8)));
  // Natural width first; a text wider than the limit wraps at the limit.
  RECT tr{0, 0, limit, 0};
  dc.DrawText(text.c_str(), static_cast<int>(text.size()), &tr, (kTextFormat & ~DT_WORDBREAK) | DT_CALCRECT);
  if (tr.right > limit) {
    // The first call changed the rectangle to the natural width, so it is reset: DrawText wraps at
    // the width it is given.
    tr = RECT{0, 0, limit, 0};
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &tr, kTextFormat | DT_CALCRECT);
  }
  dc.SelectObject(old);
  int textW = tr.right - tr.left, textH = std::max<int>(tr.bottom - tr.top, 1);
  int x = kMargin;
  int top = kMargin;
  // The box no taller than the screen: a text that would make it so
  // scrolls in the height left, its lines kept as wide.
  const int tallestText = boxtext::TallestBox() - (frame.bottom - frame.top) - (top + 2 * kMargin + 4 + kButtonH);
  if (textH > tallestText) {
    l.textScrolls = true;
    textH = std::max(tallestText, kIcon);
    // Room for the scroll bar is added only up to the limit, unless an unbreakable word has
    // already made the text wider than that.
    textW = std::max(1, std::min(textW + boxtext::ScrollRoom(), std::max(limit, textW)));
  }
  int bodyH = std::max(textH, icon ? kIcon : 0);
  if (icon) {
    l.icon = RECT{x, top, x + kIcon, top + kIcon};
    x += kIcon + kIconGap;
  }
  // The shorter of icon and text sets no height: a text 13 high beside an icon gets textTop = 12 +
  // (32 - 13) / 2 = 21.
  int textTop = top + (bodyH - textH) / 2;
  l.text = RECT{x, textTop, x + textW, textTop + textH};
  int width = std::max(x + textW + kMargin, rowW + 2 * kMargin);
  width = std::max(width, 160);  // room for a caption
  int rowY = top + bodyH + kMargin + 4;
  // A lone OK in a box 160 wide starts at (160 - 75) / 2 = 42.
  int bx = (width - rowW) / 2;
  for (auto& [id, label] : buttons) {
    l.buttons.push_back(Button{id, label, RECT{bx, rowY, bx + kButtonW, rowY + kButtonH}});
    bx += kButtonW + kButtonGap;
  }
  l.client = SIZE{width, rowY + kButtonH + kMargin};
  size_t def = (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : 0;
  // A default beyond the set falls back to the first button: MB_YESNO with MB_DEFBUTTON3 gives
  // index 2 of 2 buttons, so Yes.
  if (def >= l.buttons.size()) def = 0;
  l.defaultId = l.buttons[def].id;
  return l;
}

HWND Create(HWND owner, const char* text, const char* caption, UINT type) {
  // The state lives as long as the window: it goes with WM_NCDESTROY.
  auto* st = new State{text ? text : "", type, ComputeLayout(text ? text : "", type, owner), true};
  DlgTemplate t = emptyTemplate(caption);
  HWND h = dlg::Create(t, owner, proc, reinterpret_cast<LPARAM>(st), nullptr, false);
  if (!h) {
    delete st;
    return nullptr;
  }
  ShowWindow(h, SW_SHOW);
  return h;
}

int Run(HWND owner, const char* text, const char* caption, UINT type) {
  // The owner is settled before the layout, because ComputeLayout limits the width by it.
  if (owner) owner = dlg::OwnerFor(owner);
  if (!owner) owner = dlg::DefaultOwner();
  // Left with owned false, so WM_NCDESTROY does not delete this stack object. It must outlive the
  // window, which holds its address.
  State st{text ? text : "", type, ComputeLayout(text ? text : "", type, owner)};
  DlgTemplate t = emptyTemplate(caption);
  HWND h = dlg::Create(t, owner, proc, reinterpret_cast<LPARAM>(&st), nullptr, true);
  // 0 is no button's id, so callers can tell a box that could not be created from an answer.
  if (!h) return 0;
  return static_cast<int>(dlg::RunModal(h, owner));
}

}  // namespace msgbox
