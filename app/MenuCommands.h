// What the shell itself knows of the commands of its menu bar: which the
// main view answers on its own, and which need a loaded year. One table for
// the frame (which disables what needs a year while none is loaded) and the
// view (which enables what it answers); every other command comes through
// the command registry from the subsystem that builds it.
#pragma once

#include "platform/base/types.h"

// Whether command `id` needs a loaded year: every command of the program's
// own menus (0x8000 to 0xDFFF) but opening or restoring a year, deleting
// one not loaded, the settings, the tools and help. The window's own
// commands (the bars, exit, about) need none.
bool NeedsLoadedYear(UINT id);

// Whether the main view answers command `id` with a handler of its own.
bool ServedByView(UINT id);
