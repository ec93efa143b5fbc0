// The folders of the desktop's data and settings that the program's own
// lookups of the desktop read: the applications it knows
// (platform/shell/DesktopApplications.h) and its lists of default
// applications (platform/shell/PdfViewer.h). The user's first, as the
// desktop reads them: XDG_DATA_HOME (else ~/.local/share), then
// XDG_DATA_DIRS (else /usr/local/share and /usr/share); XDG_CONFIG_HOME
// (else ~/.config), then XDG_CONFIG_DIRS (else /etc/xdg). Entries that are
// no full path are left out, as the desktop leaves them out.
//
// The one place those lookups take their folders from, so that a process
// can be given folders of its own for them alone (a test program holds to
// the entries it lays there, whatever viewers and editors the machine has)
// while the programs it starts, which read the same variables (a window
// manager its themes), still see the machine's.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct DesktopFolders {
  std::vector<std::string> data;    // "applications" lies in each
  std::vector<std::string> config;  // the lists of default applications lie in each
};

// The folders the lookups read: those given to UseDesktopFolders, else the
// environment's, as the header says.
DesktopFolders DesktopFoldersOfLookups();
// The folders of the desktop's data and of its settings, as above.
std::vector<std::string> DesktopDataFolders();
std::vector<std::string> DesktopConfigFolders();

// The lookups of this process (and of the processes it forks) read
// `folders` from now on, in place of the environment's; none gives them the
// environment's again. What was given before comes back (none: the
// environment's), to be given again after.
std::optional<DesktopFolders> UseDesktopFolders(std::optional<DesktopFolders> folders);

}  // namespace shell
