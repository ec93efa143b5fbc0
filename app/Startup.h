// The program's wiring: everything tornel installs before its application
// object starts (the windows behind questions and messages, the command
// strings, the shell's dialogs, the command handlers of the record screens,
// registers and fiscal-year operations, the preference commands, the
// amount fields' calculator, the grids' print preview, the date edits'
// "today", the report dates' reset at a year open, and the global trace
// log). main() calls it,
// and so does the start-up test, which checks that every seam is filled.
#pragma once

void WireProgram();
