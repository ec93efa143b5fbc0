// The "Help" buttons of the shell's dialogs: the framework's help command,
// opening the manual at the dialog's help context.
#pragma once

#include "platform/base/HelpDefs.h"
#include "platform/base/types.h"

// True when `wParam` is the Help button's command (F1 in the dialog sends it
// too); the manual was then asked for `helpContext`.
bool DialogHelpCommand(WPARAM wParam, DWORD helpContext);
// The help context of a dialog template, as the framework numbers them: a
// dialog without a handler of its own asks the same (CDialog::OnHelp).
constexpr DWORD DialogHelpContext(UINT templateId) { return HID_BASE_RESOURCE + templateId; }
