#include "app/MenuCommands.h"

#include "common/CommandIds.h"

namespace {

struct ShellCommand {
  UINT id;
  bool servedByView;
  bool needsYear;
};

// The commands the shell knows of; any other command of the program's own
// menus is a subsystem's and needs a year.
constexpr ShellCommand kShellCommands[] = {
    {ID_FILE_OPEN_YEAR, true, false}, {ID_FILE_DELETE_YEAR, true, false}, {ID_FILE_RESTORE, false, false},
    {ID_EDIT_INTEGRITY, true, true},  {ID_EDIT_UNIT_INFO, true, true},    {ID_OPTIONS_PREFERENCES, false, false},
    {ID_TOOLS_NOTEPAD, true, false},  {ID_TOOLS_CALCULATOR, true, false}, {ID_TOOLS_CALENDAR, true, false},
    {ID_HELP_TOPICS, true, false},    {ID_HELP_TIP, true, false},         {ID_HELP_FAQS, true, false},
    {ID_HELP_MANUAL, true, false},    {ID_HELP_README, false, false},
};

const ShellCommand* Find(UINT id) {
  for (const ShellCommand& c : kShellCommands)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace

bool NeedsLoadedYear(UINT id) {
  if (id < 0x8000 || id >= 0xE000) return false;
  const ShellCommand* c = Find(id);
  return c == nullptr || c->needsYear;
}

bool ServedByView(UINT id) {
  const ShellCommand* c = Find(id);
  return c != nullptr && c->servedByView;
}
