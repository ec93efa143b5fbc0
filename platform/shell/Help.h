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
// HTML manual, the named destination of a PDF one. The manual is handed on
// only as the notes file is, by the one rule of the files handed by their
// path (platform/shell/HandedFile.h). A PDF manual goes to the desktop's
// PDF viewer, started by its desktop entry and told the destination (or
// its page) where it takes one on its command line
// (platform/shell/PdfViewer.h); else to the desktop's opener as the
// manual's address with "#nameddest=" (the PDF open parameter that the
// viewers which read an address's fragment take). Where the viewer can be
// told neither the destination nor its page and opens the manual at its
// start, the box says which section, on which page, holds the help asked
// for.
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
// Opens `manual` (empty: none installed) for a help command, as the header
// says: `opened` (when given) tells whether a program was started to show
// it. The words for the one box: why it was not opened; or, opened at its
// start where a section was asked for, where that section is (its title
// and page, by the application's index of its manual,
// platform/shell/ManualIndex.h); empty when there is nothing to say.
std::string OpenManual(const std::string& manual, UINT command, ULONG_PTR data, bool* opened = nullptr);
// The words for a manual not opened, by the ShellExecute result `code`
// (SE_ERR_FNF, SE_ERR_NOASSOC, ...): what every request for help shows.
std::string ManualWords(const std::string& manual, long code);
// The words for a manual not opened because neither a viewer the desktop
// names nor the desktop's opener is there: what is missing, and why the
// opener was not found (none on PATH, or the one found refused).
std::string NoOpenerWords(const std::string& manual);
}  // namespace shell
