// Opening documents and links with the desktop's opener (xdg-open), as an
// argument vector: no shell sees a name, so blanks, quotes and "$" in names
// need no quoting. Nothing opened is ever run (a program the user chose is
// started through platform/shell/ProgramToRun.h), and the opener itself is
// looked at as such a program is.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// Results at or below 32 are errors.
#define SE_ERR_FNF          2
#define SE_ERR_PNF          3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM          8
#define SE_ERR_NOASSOC      31

// "open" (or null) a document, folder or link: handed to the desktop's
// opener, never run, whatever its mode bits, links or contents (a file
// that is neither a document nor a folder, a pipe or a device, gives
// SE_ERR_ACCESSDENIED; `parameters` are a program's and are not used).
// `directory` is the folder a relative name is taken in (the opener runs
// in the user's home folder all the same). Other verbs give
// SE_ERR_NOASSOC. > 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCmd);
inline HINSTANCE ShellExecute(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                              int showCmd) {
  return ShellExecuteA(owner, operation, file, parameters, directory, showCmd);
}

namespace shell {
// Hands `target` to the desktop's opener (xdg-open), started in the user's
// home folder as every program started here is
// (platform/shell/ProgramToRun.h), without waiting for it: 0, or an errno
// value (ENOENT: no opener that may be run).
int StartOpener(const std::string& target);
// Whether the document (or, with `folders`, the folder) at `path` is one
// the opener is handed, looked at as the user sees it (links followed): 0
// when it is; else SE_ERR_FNF (not there), SE_ERR_PNF (a folder on its way
// missing or no folder) or SE_ERR_ACCESSDENIED (it cannot be looked at, or
// it is no regular file nor such a folder: a pipe or a device, which no
// opener shows).
long DocumentRefusal(const std::string& path, bool folders);
// The result of a ShellExecute handle as a number.
inline long ShellResult(HINSTANCE h) { return static_cast<long>(reinterpret_cast<std::intptr_t>(h)); }
}  // namespace shell
