// Every command of a menu and of the menus below it, with its text as the
// menu holds it: what the tests that go through the whole menu walk.
#pragma once

#include <string>
#include <vector>

#include "platform/menus/Menu.h"

struct MenuCommand {
  UINT id = 0;
  std::string text;  // as the menu holds it, access key's "&" and shortcut too
};

// The commands of `menu` and its submenus, separators left out.
inline std::vector<MenuCommand> MenuCommandsOf(HMENU menu) {
  std::vector<MenuCommand> commands;
  std::vector<HMENU> menus{menu};
  for (std::size_t m = 0; m < menus.size(); ++m)
    for (int i = 0; i < ::GetMenuItemCount(menus[m]); ++i) {
      if (HMENU popup = ::GetSubMenu(menus[m], i)) {
        menus.push_back(popup);
        continue;
      }
      const UINT id = ::GetMenuItemID(menus[m], i);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;  // a separator
      char text[256] = {};
      ::GetMenuString(menus[m], static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      commands.push_back({id, text});
    }
  return commands;
}
