/*
 * Supplies the measures a box needs to lay out its text and creates the child window that shows
 * it, as a plain label or a scrolling read-only edit.
 */
#include "platform/dialogs/BoxText.h"

#include <cstdint>

#include "platform/window/BoxPlace.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace boxtext {

namespace {
constexpr int kEditMargins = 2;  // the edit's one pixel on each side of its lines
}  // namespace

int TallestBox() {
  const RECT work = boxplace::WorkArea();
  return work.bottom - work.top;
}

int ScrollRoom() { return GetSystemMetrics(SM_CXVSCROLL) + kEditMargins; }

HWND Create(HWND box, int id, const std::string& text, const RECT& rect, HFONT font, bool scrolls) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  const char* cls = WC_STATIC;
  std::string shown = text;
  if (scrolls) {
    cls = WC_EDIT;
    style |= ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP;
    // The edit breaks its lines at CR LF alone.
    shown.clear();
    // An LF without a CR before it gains one and an existing CR LF stays as it is: "a\nb\r\nc"
    // becomes "a\r\nb\r\nc".
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) shown += '\r';
      shown += text[i];
    }
  } else {
    // SS_NOPREFIX shows an ampersand in the text as itself; a static control would otherwise take
    // it as the mark to underline the next letter.
    style |= SS_LEFT | SS_NOPREFIX;
  }
  HWND h = CreateWindowEx(0, cls, shown.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, box, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                          nullptr);
  if (h) SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return h;
}

}  // namespace boxtext
