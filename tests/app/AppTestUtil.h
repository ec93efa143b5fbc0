// Small helpers of the shell's dialog tests: typing into a field, pressing
// a button and reading a control's text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

inline void SetField(HWND dlg, int id, const std::string& text) { SetWindowText(GetDlgItem(dlg, id), text.c_str()); }

inline std::string FieldText(HWND dlg, int id) {
  char buf[1024] = "";
  GetWindowText(GetDlgItem(dlg, id), buf, sizeof buf);
  return buf;
}

inline void Press(HWND dlg, int id) {
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  automation::PumpUntilIdle();
}

// Clicks the dialog's control `id` with the mouse, as a person would: the
// click goes through the input queue to what lies there, and the focus
// moves as the click moves it. Fails the test when no such control shows.
inline void ClickOn(HWND dlg, int id) {
  if (!automation::ClickControl(dlg, id)) ADD_FAILURE() << "no control " << id << " shows to be clicked";
  automation::PumpUntilIdle();
}

// The text of a list view's cell.
inline std::string ListCell(HWND list, int row, int column) {
  char text[128] = "";
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}
