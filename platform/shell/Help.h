// Help: no help engine exists here. Every request for help (F1, Help >
// Help Topics, a dialog's Help button, Help > View User Manual) is WinHelp
// on the application's help file, which opens the one manual that stands
// for it with the desktop's opener, or says why not in one box whose words
// are the same whichever request it was:
// - a help file named by its full path as a document (".pdf", ".html":
//   the application's own manual, "<program folder>/UserManual.pdf") is
//   the manual itself, there or not;
// - any other help file's name stands for res/manual/<its name>.html,
//   else .pdf (the name tried as given, then in lower case).
// A context number names the manual's topic "context-<n>": the anchor of an
// HTML manual, the named destination of a PDF one, handed to the opener as
// the manual's address with "#nameddest=" (the PDF open parameter that the
// PDF viewers which read an address's fragment take). An opener that takes
// the address as a file and drops the fragment shows the manual at its
// start, whose contents lead to every section.
#pragma once

#include <string>

#include "platform/base/HelpDefs.h"
#include "platform/base/types.h"

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);

namespace shell {
// The name of the manual's topic for a help context ("context-131347").
std::string TopicName(ULONG_PTR context);
// The manual of a help file, as above; empty when none is installed.
std::string ManualFor(const std::string& helpFile);
// The address of the file at the full path `path` ("file:///res/manual/a%20b.html"),
// its bytes on the disk escaped.
std::string FileAddress(const std::string& path);
// What the opener is handed for a help command: the manual's path, or the
// manual's address at a context's topic ("file://...html#context-7",
// "file://...pdf#nameddest=context-7").
std::string HelpTarget(const std::string& manual, UINT command, ULONG_PTR data);
// Opens `manual` (empty: none installed) for a help command: empty when it
// was handed to the opener, else the words of why not.
std::string OpenManual(const std::string& manual, UINT command, ULONG_PTR data);
// The words for a manual not opened, by the ShellExecute result `code`
// (SE_ERR_FNF, SE_ERR_NOASSOC, ...): what every request for help shows.
std::string ManualWords(const std::string& manual, long code);
}  // namespace shell
