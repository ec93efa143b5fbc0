// The shell's one table of its menu commands, read over the menu bar's
// resource: which commands work without a loaded year, and which the main
// view answers itself. A changed line of the table changes what the walk
// finds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/MenuCommands.h"
#include "platform/base/types.h"
#include "platform/menus/Menu.h"

namespace {

// Each command of `menu` as "Pop-up/Item", without the mnemonic marks and
// the accelerator's text, with its id.
void Walk(HMENU menu, const std::string& path, std::set<std::pair<std::string, UINT>>* commands) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = "";
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    std::string name;
    for (const char* p = text; *p && *p != '\t'; ++p)
      if (*p != '&') name += *p;
    if (HMENU popup = ::GetSubMenu(menu, i)) {
      Walk(popup, path + name + "/", commands);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    if (id != 0 && id != static_cast<UINT>(-1)) commands->insert({path + name, id});
  }
}

TEST(MenuCommands, TheMenuBarsCommandsWithoutAYearAndThoseTheViewAnswers) {
  HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(92));
  ASSERT_NE(bar, nullptr);
  std::set<std::pair<std::string, UINT>> commands;
  Walk(bar, "", &commands);
  ::DestroyMenu(bar);
  ASSERT_GT(commands.size(), 50u);
  std::set<std::string> withoutYear, byView;
  for (const auto& [name, id] : commands) {
    if (!NeedsLoadedYear(id)) withoutYear.insert(name);
    if (ServedByView(id)) byView.insert(name);
  }
  EXPECT_EQ(withoutYear, (std::set<std::string>{
                             "File/Open...", "File/Delete...", "File/Restore...", "File/Exit", "Options/Preferences...",
                             "Options/Tool Bar", "Options/Status Bar", "Tools/Notepad", "Tools/Calculator",
                             "Tools/Calendar", "Help/Help Topics...", "Help/Tip of the Day...", "Help/FAQs...",
                             "Help/View User Manual...", "Help/View README File...", "Help/About..."}));
  EXPECT_EQ(byView, (std::set<std::string>{"File/Open...", "File/Delete...", "Edit/Unit Information...",
                                           "Edit/Data Integrity Check...", "Tools/Notepad", "Tools/Calculator",
                                           "Tools/Calendar", "Help/Help Topics...", "Help/Tip of the Day...",
                                           "Help/FAQs...", "Help/View User Manual..."}));
}

}  // namespace
