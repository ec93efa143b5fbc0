/*
 * Builds dialogs and their controls from templates, runs them modally, and supplies their default
 * message handling and keyboard navigation. A map from window handle to DlgData holds each
 * dialog's state: dlg::Create fills it once the window exists, and WM_NCDESTROY erases it.
 * IsDialogMessage turns keys into focus moves or WM_COMMAND messages, and focus moves go through
 * DlgSetFocus so that the default-button look follows. EndDialog only records the result, stops
 * the loop and hides the window; RunModal then destroys it. The item functions at the end address
 * controls by id.
 */
#include "platform/dialogs/DlgManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/window/CtlDefs.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/GdiObject.h"
#include "platform/host/Host.h"
#include "platform/base/Kernel.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/BoxPlace.h"
#include "platform/window/WindowImpl.h"

namespace {

// State kept per dialog window. `ended` is separate from `result` because any code, 0 and -1
// included, is a valid result. A defId of 0 means no default button, and the initial units of 4 by
// 8 would map dialog units to pixels one to one.
struct DlgData {
  DLGPROC proc = nullptr;
  LPARAM param = 0;
  INT_PTR result = 0;
  bool ended = false;
  bool modal = false;
  int defId = 0;
  HFONT font = nullptr;
  SIZE units{4, 8};
  HWND owner = nullptr;
  // True only while this dialog still owes its owner an EnableWindow(TRUE).
  bool ownerWasEnabled = false;
  std::string name;  // the template's name, or "#id"
};

// Map nodes do not move when other dialogs are added, so a DlgData pointer stays good while nested
// dialogs open. It dies with WM_NCDESTROY, so look it up again after anything that may destroy the
// window.
std::map<HWND, DlgData>& dialogs() {
  static std::map<HWND, DlgData> d;
  return d;
}

DlgData* find(HWND h) {
  auto it = dialogs().find(h);
  return it == dialogs().end() ? nullptr : &it->second;
}

LOGFONT dialogLogFont(const char* face, int pointSize, int weight) {
  LOGFONT lf{};
  // A negative height asks for the character height without internal leading. At 96 DPI, 8 points
  // give MulDiv(8, 96, 72) = 11, so lfHeight is -11.
  lf.lfHeight = -MulDiv(pointSize, platform::GetHost().Dpi(), 72);
  lf.lfWeight = weight;
  // The structure starts zeroed and one byte is left over, so a long face name is cut but still
  // terminated.
  std::strncpy(lf.lfFaceName, face ? face : "MS Sans Serif", LF_FACESIZE - 1);
  return lf;
}

// The fonts are shared between dialogs and stay in the cache, so a dialog must not delete the one
// it gets.
HFONT cachedFont(const char* face, int pointSize, int weight) {
  static std::map<std::string, HFONT> fonts;
  std::string key = std::string(face ? face : "") + "/" + std::to_string(pointSize) + "/" + std::to_string(weight);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONT lf = dialogLogFont(face, pointSize, weight);
  HFONT f = CreateFontIndirect(&lf);
  fonts[key] = f;
  return f;
}

void registerDialogClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc;
  wc.lpfnWndProc = DefDlgProc;
  // A class background may be a system colour index plus one; the offset keeps index 0 distinct
  // from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);
}

// Asks a control which keys it wants. Passing the message lets the control answer for that
// particular key; a window that is gone wants nothing.
UINT dlgCode(HWND h, const MSG* msg = nullptr) {
  if (!IsWindow(h)) return 0;
  return static_cast<UINT>(
      SendMessage(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool isPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The direct child of the dialog that holds `h` (h itself when it is one).
HWND dialogChildOf(HWND dialog, HWND h) {
  // Climbs the parents, so the edit inside a combo box resolves to the combo box. Reaching the top
  // without meeting the dialog gives null.
  while (h && GetParent(h) != dialog) {
    HWND p = GetParent(h);
    if (!p || p == h) return nullptr;
    h = p;
  }
  return h;
}

// Copies the list in window order, which serves as the order for tabs, groups and access keys.
// Being a copy, it can be walked while messages to the controls change the real one.
std::vector<HWND> children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

bool usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

bool focusInside(HWND dialog) {
  HWND f = GetFocus();
  return f && IsChild(dialog, f);
}

// Gives the default-button look to the push button that has the focus, or
// else to the dialog's default button; every other push button loses it.
void checkDefButton(HWND dialog, HWND focus) {
  DlgData* d = find(dialog);
  if (!d) return;
  HWND target = nullptr;
  HWND f = dialogChildOf(dialog, focus);
  // With OK as the default id, focus on Cancel moves the look to Cancel; focus on an edit gives it
  // back to OK. The default id itself does not change.
  if (f && isPushButton(dlgCode(f))) target = f;
  else if (d->defId) target = GetDlgItem(dialog, d->defId);
  for (HWND c : children(dialog)) {
    UINT code = dlgCode(c);
    if (!isPushButton(code)) continue;
    bool want = c == target;
    bool has = (code & DLGC_DEFPUSHBUTTON) != 0;
    // Only buttons whose look differs get a message, which spares the others a redraw.
    if (want != has) SendMessage(c, BM_SETSTYLE, want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// Back to the control that had the focus last while the dialog had it, or
// else to the first tab stop.
void restoreFocus(HWND dialog) {
  WindowImpl* w = wnd::Get(dialog);
  HWND last = w ? w->lastFocus : nullptr;
  // The remembered control may since have been destroyed, moved elsewhere, hidden or disabled, so
  // each is checked before it is used.
  HWND target = IsWindow(last) && IsChild(dialog, last) && usable(last) ? last : nullptr;
  if (!target) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) DlgSetFocus(dialog, target);
}

// Sends the command straight to the dialog without moving the focus. A missing button still sends
// it, with a null handle, so Escape works in a dialog without a Cancel button; a disabled button
// beeps and blocks it.
void pressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The access key of a text: the character after a single "&", or 0.
unsigned char accessKey(const std::string& text) {
  // "Save && &Exit" gives 'E': the doubled ampersand is a literal one and both characters are
  // skipped. An ampersand at the very end has nothing after it and is ignored.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<unsigned char>(Cp1252ToUpper(text[i + 1]));
  }
  return 0;
}

// Access keys: buttons (visible or hidden, but enabled) and the labels in
// front of other controls. TRUE when one took the key.
bool mnemonic(HWND dialog, HWND from, unsigned char ch) {
  unsigned char key = static_cast<unsigned char>(Cp1252ToUpper(static_cast<char>(ch)));
  // accessKey returns 0 for a text without a key, so a 0 let through here would match each such
  // control.
  if (key == 0 || key == ' ') return false;
  std::vector<HWND> list = children(dialog);
  if (list.empty()) return false;
  HWND start = dialogChildOf(dialog, from);
  // The search starts after the focused control and wraps round to it last, so repeated presses
  // step through controls that share a key. Without a focused child it starts at the first one.
  size_t begin = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == start) begin = i + 1;
  for (size_t n = 0; n < list.size(); ++n) {
    HWND c = list[(begin + n) % list.size()];
    if (!IsWindowEnabled(c)) continue;
    UINT code = dlgCode(c);
    bool label = (code & DLGC_STATIC) != 0;
    if (!label && !(code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON))) continue;
    // SS_NOPREFIX labels show their ampersands literally and so have no access key. The bit is a
    // static style, so it is not applied to a control that also reports itself as a button.
    if (label && (styleOf(c) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    if (accessKey(wnd::WindowText(c)) != key) continue;
    if (label) {
      // A label hands the focus to the control that follows it.
      size_t at = 0;
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c) at = i;
      // Further labels and controls that are hidden or disabled are passed over. If nothing can
      // take the focus, the key still counts as used.
      for (size_t k = 1; k < list.size(); ++k) {
        HWND t = list[(at + k) % list.size()];
        if (!usable(t) || (dlgCode(t) & DLGC_STATIC)) continue;
        DlgSetFocus(dialog, t);
        if (dlgCode(t) & DLGC_RADIOBUTTON) SendMessage(t, BM_CLICK, 0, 0);
        return true;
      }
      return true;
    }
    if (isPushButton(code)) {
      pressButton(dialog, GetDlgCtrlID(c));
      return true;
    }
    // Check boxes and radio buttons take the focus and are clicked.
    if (IsWindowVisible(c)) DlgSetFocus(dialog, c);
    SendMessage(c, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

}  // namespace

// ---- Units and fonts ------------------------------------------------------

SIZE DialogBaseUnits(const char* face, int pointSize) {
  static std::map<std::string, SIZE> cache;
  std::string key = std::string(face ? face : "") + "/" + std::to_string(pointSize);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  LOGFONT lf = dialogLogFont(face, pointSize, FW_NORMAL);
  const fonts::RealizedFont& f = fonts::Realize(lf);
  int total = 0;
  // Upper and lower case are summed together. A total of 338 gives 338 / 26 = 13 and (13 + 1) / 2
  // = 7, which is the average of 6.5 rounded up.
  for (int c = 'A'; c <= 'Z'; ++c) total += f.advance[c] + f.advance[c + ('a' - 'A')];
  // The average width of the 52 letters, rounded.
  SIZE s{(total / 26 + 1) / 2, f.height};
  // A zero unit would collapse each mapped size and position to 0, so a font without measurements
  // gets a fixed cell.
  if (s.cx <= 0) s.cx = 6;
  if (s.cy <= 0) s.cy = 13;
  cache[key] = s;
  return s;
}

HFONT DialogFont(const char* face, int pointSize) { return cachedFont(face, pointSize, FW_NORMAL); }

LONG GetDialogBaseUnits() {
  SIZE s = DialogBaseUnits("MS Sans Serif", 8);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

// A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
// font height. With a 6 by 13 font, x = 50 becomes 75 and y = 14 becomes 23 (22.75 rounded). A
// window that is not a dialog is mapped with the default font, but the result is FALSE.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  DlgData* d = find(dialog);
  SIZE u = d ? d->units : DialogBaseUnits("MS Sans Serif", 8);
  rect->left = MulDiv(rect->left, u.cx, 4);
  rect->right = MulDiv(rect->right, u.cx, 4);
  rect->top = MulDiv(rect->top, u.cy, 8);
  rect->bottom = MulDiv(rect->bottom, u.cy, 8);
  return d != nullptr;
}

// ---- Creation ---------------------------------------------------------------

namespace dlg {

bool IsDialog(HWND hwnd) { return find(hwnd) != nullptr; }

// An owner has to be a top-level window, so a child stands for its root. Where the window layer
// names a window served by that root, that one is used instead.
HWND OwnerFor(HWND from) {
  HWND top = from ? GetAncestor(from, GA_ROOT) : nullptr;
  if (HWND served = wnd::ServedBy(top)) top = served;
  return top;
}

HWND DefaultOwner() {
  if (HWND active = GetActiveWindow()) {
    HWND top = OwnerFor(active);
    // A disabled active window is not used as owner; the dialog then goes without one.
    return top && IsWindowEnabled(top) ? top : nullptr;
  }
  // No window of the program has the keys: at the start, before the window
  // manager hands them over, or once the window that had them has gone. A
  // box then belongs to the main window while it is seen, so that it stands
  // over it rather than alone in the middle of the screen, and the main
  // window waits for its answer.
  CWnd* main = AfxGetMainWnd();
  HWND h = main ? main->GetSafeHwnd() : nullptr;
  return h && IsWindowVisible(h) && !IsIconic(h) ? h : nullptr;
}

HWND Create(const DlgTemplate& t, HWND owner, DLGPROC proc, LPARAM param, CWnd* object, bool modal) {
  registerDialogClass();
  RegisterControlClasses();
  SIZE u = DialogBaseUnits(t.face.c_str(), t.pointSize);
  HFONT font = DialogFont(t.face.c_str(), t.pointSize);
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  bool child = (style & WS_CHILD) != 0;
  RECT r{0, 0, MulDiv(t.cx, u.cx, 4), MulDiv(t.cy, u.cy, 8)};
  // The template gives the client size; this grows it by the frame and caption to the outer size
  // that CreateWindowEx expects.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  int width = r.right - r.left, height = r.bottom - r.top;
  POINT at{MulDiv(t.x, u.cx, 4), MulDiv(t.y, u.cy, 8)};
  // Template positions of pop-ups count from the owner's client area, unless DS_ABSALIGN makes
  // them screen coordinates. A child's position is already relative to its parent.
  if (!child && owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &at);
  if (!child && (style & DS_CENTER))
    at = boxplace::Centred(SIZE{width, height}, boxplace::OwnerOf(owner), boxplace::WorkArea(), false);
  const char* cls = t.className.empty() ? WC_DIALOG : t.className.c_str();
  // Set only around this one call, so that the controls created below are not made with the
  // dialog's C++ object.
  wnd::S().creating = object;
  // WS_VISIBLE is held back so that the dialog does not appear half built; it is shown after
  // WM_INITDIALOG, here or in RunModal.
  HWND h = CreateWindowEx(exStyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, at.x, at.y, width, height, owner,
                          nullptr, nullptr, reinterpret_cast<LPVOID>(param));
  wnd::S().creating = nullptr;
  if (!h) {
    std::fprintf(stderr, "dialog %s: the window could not be made\n", t.name.c_str());
    return nullptr;
  }
  // The record exists only from here on, so messages sent during CreateWindowEx do not reach the
  // DLGPROC through DefDlgProc.
  DlgData& d = dialogs()[h];
  d.proc = proc;
  d.param = param;
  d.modal = modal;
  d.font = font;
  d.units = u;
  d.owner = owner;
  d.name = t.name.empty() ? '#' + std::to_string(t.id) : t.name;
  // The automation names a dialog by its template.
  SetProp(h, "DialogTemplate", const_cast<char*>(d.name.c_str()));
  SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const DlgItemTemplate& item : t.items) {
    // Edges are mapped rather than sizes, so two items that share an edge in the template share it
    // in pixels too, whatever the rounding.
    RECT ir{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(h, &ir);
    // In the 3-D look a bordered edit or list box has the sunken client edge
    // instead of a flat black line.
    DWORD itemStyle = item.style, itemEx = item.exStyle;
    const char* itemClass = item.className.c_str();
    if ((itemStyle & WS_BORDER) && (lstrcmpi(itemClass, WC_EDIT) == 0 || lstrcmpi(itemClass, WC_LISTBOX) == 0)) {
      itemStyle &= ~WS_BORDER;
      itemEx |= WS_EX_CLIENTEDGE;
    }
    HWND c = CreateWindowEx(itemEx, item.className.c_str(), item.text.c_str(), itemStyle, ir.left, ir.top,
                            ir.right - ir.left, ir.bottom - ir.top, h,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
    if (!c) {
      std::fprintf(stderr, "dialog %s: control %d of class \"%s\" could not be made\n", d.name.c_str(), item.id,
                   item.className.c_str());
      // With DS_NOFAILCREATE the dialog goes on without the control; otherwise the whole dialog is
      // given up.
      if (t.style & DS_NOFAILCREATE) continue;
      DestroyWindow(h);
      return nullptr;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The first button with the default style sets the default id; later ones do not replace it.
    if (DlgData* dd = find(h); dd && dd->defId == 0 && std::strcmp(item.className.c_str(), WC_BUTTON) == 0 &&
                                   (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      dd->defId = item.id;
  }
  HWND first = GetNextDlgTabItem(h, nullptr, FALSE);
  // Sent once the controls exist, so the handler can use them. Nonzero asks for the default focus
  // below; zero means the handler has dealt with the focus.
  LRESULT focusDefault = SendMessage(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(h)) return nullptr;
  if (focusDefault && !focusInside(h)) {
    // Looked up again because the handler may have hidden, disabled or added controls.
    first = GetNextDlgTabItem(h, nullptr, FALSE);
    if (first) DlgSetFocus(h, first);
  }
  // A dialog ended during WM_INITDIALOG stays hidden. Modal ones are left for RunModal to show.
  if (!modal && (t.style & WS_VISIBLE) && !find(h)->ended) ShowWindow(h, SW_SHOW);
  return h;
}

namespace {
// The C++ object a dialog made without one borrows for its modal loop: it
// gives the dialog's input to the dialog manager.
class LoopWnd : public CWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                 (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    return input && ::IsDialogMessage(m_hWnd, msg);
  }
};
}  // namespace

// Expects a window made by dlg::Create; any other handle gives -1. Disables the owner, runs the
// loop until EndDialog or the window's destruction, then restores the owner and destroys the
// window.
INT_PTR RunModal(HWND h, HWND owner) {
  DlgData* d = find(h);
  if (!d) return -1;
  d->owner = owner;
  // Read before the owner is disabled: an owner that an outer modal dialog had already disabled
  // must stay so when this one ends.
  d->ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (owner) EnableWindow(owner, FALSE);
  // The loop is the window layer's modal loop, run by the dialog's C++
  // object; a dialog made without one borrows an object for the loop.
  CWnd* obj = CWnd::FromHandlePermanent(h);
  LoopWnd borrowed;
  if (!obj) {
    borrowed.SubclassWindow(h);
    obj = &borrowed;
  }
  // Stands as the result if the loop stops without a code being set.
  obj->m_nModalResult = -1;
  // Already ended in WM_INITDIALOG: the loop is skipped, since nothing would be left to stop it.
  if (!d->ended) {
    ShowWindow(h, SW_SHOW);
    if (!focusInside(h)) restoreFocus(h);
    UpdateWindow(h);
    obj->RunModalLoop(0);
  }
  // The loop may have destroyed the window and erased its record, so the earlier pointer cannot be
  // used.
  d = find(h);
  INT_PTR result = d && d->ended ? d->result : obj->m_nModalResult;
  if (d && owner && d->ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(h)) {
    // An owner still disabled (by a modal loop of its own) takes no keys:
    // the window layer then hands them to the window over it.
    if (owner && IsWindowEnabled(owner) && GetActiveWindow() == h) SetActiveWindow(owner);
    DestroyWindow(h);
  }
  return result;
}

}  // namespace dlg

HWND CreateDialogIndirectParam(HINSTANCE, const DlgTemplate* templ, HWND owner, DLGPROC proc, LPARAM param) {
  if (!templ) return nullptr;
  return dlg::Create(*templ, owner, proc, param, nullptr, false);
}

// An unknown template arrives as null in the indirect form, which refuses it. The instance is not
// used to find templates.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templ, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogIndirectParam(instance, FindDialogTemplate(templ), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templ, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, templ, owner, proc, 0);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE, const DlgTemplate* templ, HWND owner, DLGPROC proc, LPARAM param) {
  if (!templ) return -1;
  // The top-level window is disabled, not just the child that was passed. A null owner stays null
  // here; no default is looked for.
  if (owner) owner = dlg::OwnerFor(owner);
  HWND h = dlg::Create(*templ, owner, proc, param, nullptr, true);
  if (!h) return -1;
  return dlg::RunModal(h, owner);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templ, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParam(instance, FindDialogTemplate(templ), owner, proc, param);
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR templ, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templ, owner, proc, 0);
}

// Leaves the window alive, because it is usually called from one of the dialog's own handlers.
// Called during WM_INITDIALOG, there is no loop to stop yet, and `ended` tells RunModal not to
// start one.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DlgData* d = find(dialog);
  if (!d) return FALSE;
  d->result = result;
  d->ended = true;
  if (CWnd* obj = CWnd::FromHandlePermanent(dialog); obj && (obj->m_nFlags & WF_MODALLOOP))
    obj->EndModalLoop(static_cast<int>(result));
  if (d->modal) {
    // The owner comes back before the dialog goes, so that it is the one
    // activated.
    if (d->owner && d->ownerWasEnabled) EnableWindow(d->owner, TRUE);
    // Tells RunModal that the owner has been dealt with, so it does not enable it a second time.
    d->ownerWasEnabled = false;
    if (d->owner && IsWindowEnabled(d->owner) && GetActiveWindow() == dialog) SetActiveWindow(d->owner);
  }
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// ---- The default dialog procedure ----------------------------------------

LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The DLGPROC comes first and a nonzero answer is final, returned as the message's result. Zero
  // means not handled, so a procedure cannot use it to suppress the default.
  if (DlgData* d = find(h); d && d->proc) {
    INT_PTR r = d->proc(h, msg, wp, lp);
    if (r) return r;
  }
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      if (!dc) return 0;
      // The brush is asked for by message so that the DLGPROC or the dialog's C++ object can
      // choose the colour. Without a brush nothing is filled, yet the erase is reported as done.
      auto br = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(h)));
      RECT r;
      GetClientRect(h, &r);
      if (br) CDC::FromHandle(dc)->FillRect(&r, CBrush::FromHandle(br));
      return 1;
    }
    case WM_SETFOCUS: {
      // From a control just disabled, the focus moves on in the tab order.
      HWND lost = reinterpret_cast<HWND>(wp);
      HWND next = lost && IsChild(h, lost) && !IsWindowEnabled(lost) ? GetNextDlgTabItem(h, lost, FALSE) : nullptr;
      // GetNextDlgTabItem falls back to its starting control when no other qualifies, and focusing
      // the disabled one again would get nowhere.
      if (next && next != lost) DlgSetFocus(h, next);
      else restoreFocus(h);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE && !focusInside(h)) restoreFocus(h);
      return 0;
    // Closing is treated as Cancel and destroys nothing by itself. A disabled Cancel button
    // therefore blocks the close box too.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(h, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID: {
      DlgData* d = find(h);
      return d && d->defId ? MAKELRESULT(static_cast<WORD>(d->defId), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      DlgData* d = find(h);
      if (!d) return FALSE;
      d->defId = static_cast<int>(wp);
      checkDefButton(h, GetFocus());
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // Two forms: a nonzero low word of lParam makes wParam the control's handle; otherwise
      // wParam is 0 for the next tab stop and nonzero for the previous one.
      if (LOWORD(static_cast<std::uintptr_t>(lp))) target = reinterpret_cast<HWND>(wp);
      else target = GetNextDlgTabItem(h, focusInside(h) ? GetFocus() : nullptr, wp != 0);
      if (target) DlgSetFocus(h, target);
      return 0;
    }
    case WM_GETFONT: {
      DlgData* d = find(h);
      return d ? reinterpret_cast<LRESULT>(d->font) : DefWindowProc(h, msg, wp, lp);
    }
    // Erased on the window's last message, so the earlier ones of its destruction still find the
    // DLGPROC.
    case WM_NCDESTROY:
      dialogs().erase(h);
      return DefWindowProc(h, msg, wp, lp);
    default: return DefWindowProc(h, msg, wp, lp);
  }
}

// ---- Focus and navigation ---------------------------------------------------

void DlgSetFocus(HWND dialog, HWND control) {
  if (!control || !IsWindow(control)) return;
  // An edit reached this way has its whole text selected, so typing replaces it.
  if (dlgCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  // Focus handlers may have moved the focus again or destroyed the dialog, so the real focus is
  // read back instead of assuming `control`.
  if (IsWindow(dialog)) checkDefButton(dialog, GetFocus());
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = children(dialog);
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  HWND start = control ? dialogChildOf(dialog, control) : nullptr;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (list[i] == start) at = i;
  // With five children and no start, going forward sets 4 and the first step gives (4 + 1) % 5 =
  // 0; going back sets 0 and gives 4.
  if (at < 0) at = previous ? 0 : n - 1;  // so that the first step lands on the first (last) one
  for (int k = 1; k <= n; ++k) {
    // C++ keeps the sign in %, so n is added before the second one to bring a negative index into
    // range. The starting control is tried last, at k = n.
    int i = ((at + (previous ? -k : k)) % n + n) % n;
    HWND c = list[i];
    if ((styleOf(c) & WS_TABSTOP) && usable(c)) return c;
  }
  return start;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = children(dialog);
  HWND start = dialogChildOf(dialog, control);
  int n = static_cast<int>(list.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (list[i] == start) at = i;
  if (at < 0) return nullptr;
  // The group runs from the last WS_GROUP control at or before this one to
  // the control before the next WS_GROUP control.
  int first = at;
  while (first > 0 && !(styleOf(list[first]) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(styleOf(list[last + 1]) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int k = 1; k < size; ++k) {
    // Wraps inside the group: in a group at 3 to 5, going back from 3 gives offset (0 - 1 + 3) % 3
    // = 2, that is control 5.
    int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
    if (usable(list[i])) return list[i];
  }
  return start;
}

// ---- The keyboard interface -------------------------------------------------

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND focusBefore = GetFocus();
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg->message) {
    case WM_KEYDOWN: {
      UINT code = dlgCode(msg->hwnd, msg);
      // A control that wants this key gets it through the normal dispatch below.
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, msg->hwnd == dialog ? nullptr : msg->hwnd, shift))
            DlgSetFocus(dialog, next);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          if (msg->hwnd == dialog) return TRUE;
          bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, back);
          // A group without another usable control returns the starting one, and then nothing
          // moves or is clicked.
          if (next && next != dialogChildOf(dialog, msg->hwnd)) {
            DlgSetFocus(dialog, next);
            if (dlgCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN: {
          HWND f = dialogChildOf(dialog, GetFocus());
          int id;
          // Enter presses the focused push button if there is one, then the dialog's default
          // button, then IDOK. The default is asked for by message, so a dialog procedure may
          // answer for it.
          if (f && isPushButton(dlgCode(f)) && IsWindowEnabled(f)) id = GetDlgCtrlID(f);
          else {
            LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def))
                                                                         : IDOK;
          }
          pressButton(dialog, id);
          return TRUE;
        }
        case VK_ESCAPE:
          pressButton(dialog, IDCANCEL);
          return TRUE;
        default: break;
      }
      break;
    }
    case WM_CHAR: {
      UINT code = dlgCode(msg->hwnd, msg);
      // An edit normally claims characters, so plain letters are typed there; on a button the same
      // letter works as an access key without Alt.
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
      unsigned char ch = static_cast<unsigned char>(msg->wParam);
      if (ch == '\t' && !(code & DLGC_WANTTAB)) return TRUE;
      if (ch == '\r' || ch == 0x1B) return TRUE;
      if (mnemonic(dialog, msg->hwnd, ch)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      // Alt with a letter is tried even when the focused control wants characters. Without a match
      // it is dispatched as usual.
      if (mnemonic(dialog, msg->hwnd, static_cast<unsigned char>(msg->wParam))) return TRUE;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  // A click may have moved the focus onto or off a push button.
  if (IsWindow(dialog) && GetFocus() != focusBefore && focusInside(dialog)) checkDefButton(dialog, GetFocus());
  return TRUE;
}

// ---- Items --------------------------------------------------------------------

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  BOOL any = FALSE;
  for (int id = firstId; id <= lastId; ++id) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) continue;
    SendMessage(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    any = TRUE;
  }
  return any;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  // A missing control reads the same as an unchecked one.
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowText(c, text ? text : "") : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    // Leaves an empty string, so the caller does not read old buffer contents.
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char buf[24];
  // The same bits 0xFFFFFFFF print as -1 when signed and as 4294967295 when not.
  if (isSigned) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else std::snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemText(dialog, id, buf);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first, so each early return below reports failure. It is the only way to tell a real 0
  // from text that is no number.
  if (translated) *translated = FALSE;
  HWND c = GetDlgItem(dialog, id);
  if (!c) return 0;
  std::string s = wnd::WindowText(c);
  size_t i = 0, e = s.size();
  while (i < e && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (e > i && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  bool neg = false;
  if (i < e && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-' && !isSigned) return 0;
    neg = s[i] == '-';
    ++i;
  }
  if (i == e) return 0;
  unsigned long long v = 0;
  for (; i < e; ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + static_cast<unsigned>(s[i] - '0');
    // Checked after each digit, so v cannot overflow however long the text is.
    if (v > 0xFFFFFFFFull) return 0;
  }
  if (isSigned) {
    long long sv = neg ? -static_cast<long long>(v) : static_cast<long long>(v);
    // "-2147483648" passes here while "2147483648" is refused; read as unsigned, the latter is
    // accepted.
    if (sv < INT32_MIN || sv > INT32_MAX) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(static_cast<int>(sv));
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}
