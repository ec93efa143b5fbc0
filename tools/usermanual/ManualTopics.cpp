/*
 * Turns what a manual section names into topic names, one for each dialog, menu command and help
 * context, in that order. Dialogs and commands are looked up in the program's own templates and
 * main menu, so a name the program lacks stops the work with a message giving the section's place
 * in the text. Names appended before a failure stay in the list.
 */
#include "tools/usermanual/ManualTopics.h"

#include <cstdlib>

#include "common/CommandIds.h"
#include "platform/base/HelpDefs.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/menus/Menu.h"
#include "platform/shell/Help.h"

namespace manual {

namespace {

// A menu item's text as the menu shows it: its access key's "&" and its
// shortcut after the tab left out ("E&xit\tCtrl-X" is "Exit").
std::string Shown(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    // Skips the mark and takes the character after it as it is, so "R&&D" gives "R&D"; a lone "&"
    // at the end stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The command of the main menu at `path` ("File > Backup..."); 0 when the
// menu has no such item.
UINT CommandAt(const std::string& path) {
  // "File > Backup..." becomes the steps "File" and "Backup...", one for each menu level.
  std::vector<std::string> steps;
  for (std::size_t from = 0;;) {
    const std::size_t at = path.find(" > ", from);
    steps.push_back(path.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 3;
  }
  HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(kMainResourceId));
  HMENU menu = bar;
  UINT command = 0;
  for (std::size_t s = 0; menu && s < steps.size(); ++s) {
    HMENU next = nullptr;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      char text[256] = {};
      ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      if (Shown(text) != steps[s]) continue;
      // A popup leads down a level and a plain item counts only at the last step, so a path that
      // ends on a popup, or goes on past a plain item, gives 0.
      if (HMENU popup = ::GetSubMenu(menu, i)) next = popup;
      else if (s + 1 == steps.size()) command = ::GetMenuItemID(menu, i);
      break;
    }
    menu = next;
  }
  // Destroying the bar frees its popups too.
  if (bar) ::DestroyMenu(bar);
  return command;
}

}  // namespace

bool TopicsOfSection(const Section& section, std::vector<std::string>* names, std::string* problem) {
  for (const std::string& dialog : section.dialogs) {
    const DlgTemplate* found = FindDialogTemplate(dialog.c_str());
    if (found == nullptr && !dialog.empty() && dialog.find_first_not_of("0123456789") == std::string::npos)
      found = FindDialogTemplate(MAKEINTRESOURCE(std::atoi(dialog.c_str())));
    if (found == nullptr || found->id == 0) {
      *problem = section.origin + ": \"" + section.title + "\" names the dialog " + dialog + ", which the program has not";
      return false;
    }
    names->push_back(shell::TopicName(HID_BASE_RESOURCE + static_cast<unsigned>(found->id)));
  }
  for (const std::string& item : section.menus) {
    const UINT command = CommandAt(item);
    if (command == 0) {
      *problem = section.origin + ": \"" + section.title + "\" names the menu command " + item +
                 ", which the main menu has not";
      return false;
    }
    names->push_back(shell::TopicName(HID_BASE_COMMAND + command));
  }
  for (const std::string& context : section.contexts) {
    char* end = nullptr;
    // Base 0 reads "0x600C9" as hexadecimal, 393417, and plain digits as decimal; a leading 0
    // means octal.
    const unsigned long n = std::strtoul(context.c_str(), &end, 0);
    if (context.empty() || *end != '\0' || n == 0) {
      *problem = section.origin + ": \"" + section.title + "\" names the help context " + context + ", which is no number";
      return false;
    }
    names->push_back(shell::TopicName(n));
  }
  return true;
}

}  // namespace manual
