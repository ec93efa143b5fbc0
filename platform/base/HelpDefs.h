// Help's commands and numbers, which every layer may ask with (a dialog's
// F1 among them): the help command's id, the help contexts of commands and
// of dialog templates, and WinHelp's commands (platform/shell/Help.h).
#pragma once

// The help command: the frame's F1 and, in a dialog, F1 and its Help button.
#define ID_HELP           0xE146

// Help contexts: of a command, HID_BASE_COMMAND + its id; of a dialog
// template, HID_BASE_RESOURCE + its id.
#define HID_BASE_COMMAND  0x00010000u
#define HID_BASE_RESOURCE 0x00020000u

// WinHelp's commands.
#define HELP_CONTEXT      0x0001
#define HELP_QUIT         0x0002
#define HELP_INDEX        0x0003
#define HELP_CONTENTS     0x0003
#define HELP_HELPONHELP   0x0004
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FINDER       0x000B
