// The desktop's viewer of PDF files, picked as the desktop's opener picks
// it, and how it is told where to open the manual. A window manager
// without a desktop session leaves the opener (xdg-open) to start the
// viewer with the file alone, dropping the address's "#nameddest=": so the
// manual's viewer is started here, by its desktop entry, told the section
// where it takes one on its command line.
//
// The viewer is the first application named for "application/pdf":
// - in the [Default Applications] of the lists of default applications,
//   "mimeapps.list" of each folder of the desktop's settings, then of each
//   "applications" folder of its data, the current desktop's own list
//   ("<desktop>-mimeapps.list", XDG_CURRENT_DESKTOP) before each;
// - else in the desktop's cache of what opens what, "mimeinfo.cache" of
//   each "applications" folder;
// - else the first of the desktop's applications that says it opens PDF
//   files (its MimeType), in the order of their folders and names;
// a list read only when it and its folder are the user's or the system's,
// writable by no one else, and every folder above too (a sticky one
// passes), as the desktop's entries are (platform/shell/DesktopApplications.h),
// and the application named only when its entry counts there.
//
// A viewer is told where to open by the program that runs, as its name
// says (the file an alternatives link leads to included):
// - evince, atril, xreader: "--named-dest=<destination>" before the file;
// - xpdf: "+<destination>" after the file;
// - mupdf: the page after the file; zathura: "--page=<page>" before it;
//   qpdfview: "<file>#<page>";
// - any other: its Exec line with the file (its path, or its address for a
//   program that takes addresses), at the manual's start.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/DesktopApplications.h"

namespace shell {

// The desktop's PDF viewer, as the header says; false when there is none.
bool DesktopPdfViewer(const std::vector<BooksFolder>& books, DesktopApplication* viewer);

// Where a viewer started with ViewerArguments opens the manual.
enum class ViewerPlace {
  kSection,  // at the named destination
  kPage,     // at the page
  kStart,    // at its start
};

// The arguments `viewer` is started with to show the PDF at `path` at the
// named destination `destination` (empty: none asked for), whose page is
// `page` (0: not known); `place` says where that opens.
std::vector<std::string> ViewerArguments(const DesktopApplication& viewer, const std::string& path,
                                         const std::string& destination, int page, ViewerPlace* place);

}  // namespace shell
