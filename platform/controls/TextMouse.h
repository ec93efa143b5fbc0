// What the two text controls (edit and rich edit) do alike with the mouse:
// a drag that selects text ends when the button comes up or the capture is
// lost, and over the client area the pointer is the I-beam. Internal to the
// controls; `State` is a control's state record with its `tracking` flag.
#pragma once

#include <cstdint>

#include "platform/window/Window.h"

namespace ctl {

template <class State>
LRESULT OnTextLButtonUp(State* s, HWND hwnd, UINT, WPARAM, LPARAM) {
  if (s->tracking) {
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  return 0;
}

template <class State>
LRESULT OnTextCaptureChanged(State* s, HWND, UINT, WPARAM, LPARAM) {
  s->tracking = false;
  return 0;
}

template <class State>
LRESULT OnTextSetCursor(State*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace ctl
