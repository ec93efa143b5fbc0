// The "Static" control: text labels, icons and bitmaps, frames and filled
// rectangles, etched lines. Only a static with SS_NOTIFY takes mouse input
// (STN_CLICKED, STN_DBLCLK); others let clicks through to what lies below.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/CtlCommon.h"

using namespace ctl;

namespace {

// Runs the window procedure behind static controls and paints them. Each window has one Static
// record, made at WM_NCCREATE and dropped at WM_NCDESTROY, and staticProc looks it up for every
// message. Messages that change text, font, image, style or enabled state update the record or the
// window and invalidate it; the drawing itself happens in paint on WM_PAINT, which reads the style
// and text afresh. Font and image handles are borrowed, and the record frees neither.
struct Static {
  HWND hwnd = nullptr;
  // Null until WM_SETFONT supplies one; painting and WM_GETFONT then fall back to DefaultFont().
  HFONT font = nullptr;
  HANDLE image = nullptr;
  // Kind of the handle in image. STM_GETIMAGE and STM_GETICON compare against it, so asking for an
  // icon while a bitmap is set gives 0.
  int imageType = IMAGE_BITMAP;
};

StateMap<Static> g_statics;

void paint(Static* s) {
  PaintScope painting(s->hwnd);
  HDC hdc = painting.hdc;
  CDC* dc = painting.dc;
  if (!dc) return;
  DWORD st = StyleOf(s->hwnd);
  // The low style bits are one number naming a single type, so they are compared whole in the
  // switch; the modifiers such as SS_NOPREFIX are separate bits tested on st.
  UINT t = st & SS_TYPEMASK;
  bool enabled = IsWindowEnabled(s->hwnd) != FALSE;
  RECT r;
  GetClientRect(s->hwnd, &r);
  dc->SelectObject(s->font ? s->font : DefaultFont());
  switch (t) {
    case SS_BLACKRECT: dc->FillSolidRect(&r, GetSysColor(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: dc->FillSolidRect(&r, GetSysColor(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: dc->FillSolidRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT)); break;
    case SS_BLACKFRAME: dc->Draw3dRect(&r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: dc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT)); break;
    case SS_ETCHEDHORZ: {
      // An etched edge is two pixels thick, so the rectangle is cut to that height and only its
      // top side is drawn: a 100 by 20 client area uses {0, 0, 100, 2}.
      RECT e{r.left, r.top, r.right, r.top + 2};
      dc->DrawEdge(&e, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT e{r.left, r.top, r.left + 2, r.bottom};
      dc->DrawEdge(&e, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_ETCHEDFRAME: dc->DrawEdge(&r, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT di{};
      di.CtlType = ODT_STATIC;
      di.CtlID = static_cast<UINT>(GetDlgCtrlID(s->hwnd));
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = enabled ? 0 : ODS_DISABLED;
      di.hwndItem = s->hwnd;
      di.hDC = hdc;
      di.rcItem = r;
      // The parent does the drawing, within this call, while the device context is still open.
      // Without a parent nothing is drawn.
      if (HWND p = GetParent(s->hwnd)) SendMessage(p, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      break;
    }
    case SS_ICON:
    case SS_BITMAP: {
      HBRUSH brush = CtlColor(s->hwnd, hdc, WM_CTLCOLORSTATIC);
      FillBrush(dc, r, brush);
      BITMAP bm;
      auto bmp = static_cast<HBITMAP>(s->image);
      // GetObject returns the number of bytes it filled in, so a handle that is null, stale or not
      // a bitmap fails this test and only the background shows.
      if (t == SS_BITMAP && bmp && GetObject(bmp, sizeof bm, &bm) == static_cast<int>(sizeof bm)) {
        CDC mem;
        if (mem.CreateCompatibleDC(dc)) {
          CBitmap* old = mem.SelectObject(CBitmap::FromHandle(bmp));
          int x = r.left, y = r.top;
          if (st & SS_CENTERIMAGE) {
            // Centring may give a negative offset: in a client area 100 wide, a bitmap 40 wide
            // starts at 30 and one 140 wide at -20, losing 20 pixels on each side.
            x = r.left + ((r.right - r.left) - bm.bmWidth) / 2;
            y = r.top + ((r.bottom - r.top) - bm.bmHeight) / 2;
          }
          dc->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
          // The caller's bitmap must leave the memory context before that is destroyed, since a
          // bitmap can be selected into only one context at a time.
          mem.SelectObject(old);
        }
      }
      break;
    }
    default: {
      HBRUSH brush = CtlColor(s->hwnd, hdc, WM_CTLCOLORSTATIC);
      FillBrush(dc, r, brush);
      const std::string text = TextOf(s->hwnd);
      UINT fmt = DT_EXPANDTABS;
      switch (t) {
        case SS_CENTER: fmt |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: fmt |= DT_RIGHT | DT_WORDBREAK; break;
        case SS_SIMPLE: fmt |= DT_SINGLELINE; break;
        case SS_LEFTNOWORDWRAP: break;
        default: fmt |= DT_WORDBREAK; break;
      }
      if (st & SS_NOPREFIX) fmt |= DT_NOPREFIX;
      // DT_VCENTER works only together with DT_SINGLELINE, so wrapping is taken out: DT_CENTER |
      // DT_WORDBREAK becomes DT_CENTER | DT_SINGLELINE | DT_VCENTER.
      if (st & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (st & SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS;
      // A path too long for its label loses its middle, keeping the last folder.
      if (st & SS_PATHELLIPSIS) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS;
      dc->SetBkMode(TRANSPARENT);
      // Comes after the WM_CTLCOLORSTATIC step so that grey wins over a text colour set there.
      if (!enabled) dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
      dc->DrawText(text.c_str(), static_cast<int>(text.size()), &r, fmt);
      break;
    }
  }
  // Drawn last, so the edge lies on top of whatever the type has painted.
  if (st & SS_SUNKEN) {
    RECT e;
    GetClientRect(s->hwnd, &e);
    dc->DrawEdge(&e, BDR_SUNKENOUTER, BF_RECT);
  }
}

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Static* s = g_statics.Get(hwnd);
  if (msg == WM_NCCREATE) {
    s = g_statics.Make(hwnd);
    s->hwnd = hwnd;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Messages can arrive before WM_NCCREATE, when no record exists yet.
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      // The record is gone after this, so s must not be used again.
      g_statics.Drop(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: {
      // The default procedure stores the new text first; the repaint then reads it back through
      // TextOf.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font ? s->font : DefaultFont());
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      if (StyleOf(hwnd) & SS_NOTIFY) Notify(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_STYLECHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Reports the background as erased, leaving paint to fill it and so avoiding flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(s); return 0;
    case WM_LBUTTONDOWN:
      if (StyleOf(hwnd) & SS_NOTIFY) Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & SS_NOTIFY) Notify(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = s->image;
      // The two messages pack their arguments differently: STM_SETICON carries the handle in
      // wParam, STM_SETIMAGE the kind in wParam and the handle in lParam.
      s->imageType = msg == STM_SETICON ? IMAGE_ICON : static_cast<int>(wParam);
      s->image = msg == STM_SETICON ? reinterpret_cast<HANDLE>(wParam) : reinterpret_cast<HANDLE>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous handle goes back to the sender, who decides whether to delete it.
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return static_cast<int>(wParam) == s->imageType ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_GETICON: return s->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

WNDPROC StaticWindowProc() { return &staticProc; }
