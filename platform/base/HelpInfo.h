// What WM_HELP carries (lParam points to it): F1 pressed over a highlighted
// menu item is sent to the window the menu belongs to, once the menu has
// closed, naming the item.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/types.h"

#define HELPINFO_WINDOW   0x0001
#define HELPINFO_MENUITEM 0x0002

struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = 0;  // HELPINFO_MENUITEM, HELPINFO_WINDOW
  int iCtrlId = 0;       // the menu item's command (0: a pop-up item, which has none)
  HANDLE hItemHandle = nullptr;  // the menu holding it
  DWORD_PTR dwContextId = 0;
  POINT MousePos{0, 0};
};
using LPHELPINFO = HELPINFO*;
