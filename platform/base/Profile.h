// The application profile, the stand-in for the registry: named values in
// sections, kept in memory for the run (the grid library's and the
// framework's own settings). Nothing of it is read from or written to a
// file: the program's settings live in its own files (common/Settings.h).
//
// Names and sections ignore letter case; blanks around names are dropped;
// a value in matching double or single quotes is read without them.
#pragma once

#include "platform/base/types.h"

// Without a name, the value is looked up; with a null name, the result is
// the names of the section's values, with a null section the section names,
// each ended by a zero byte, plus a final zero byte. A value that does not
// fit is cut to maxCount - 1 bytes (a list to maxCount - 2, ending in two
// zero bytes). The result is the count of bytes copied, final zero excluded.
// A missing value gives the default (trailing blanks removed; null: "").
DWORD GetProfileString(LPCSTR section, LPCSTR name, LPCSTR defaultValue, LPSTR buffer, DWORD maxCount);
// A null value deletes the value, a null name the whole section; all three
// null does nothing (TRUE).
BOOL WriteProfileString(LPCSTR section, LPCSTR name, LPCSTR value);
// The leading decimal number of the value (an optional minus sign, then
// digits; none gives 0); the default when the value is missing.
UINT GetProfileInt(LPCSTR section, LPCSTR name, int defaultValue);
