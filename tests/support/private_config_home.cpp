// Linked into every test program: what the programs keep in the user's
// configuration folder ($XDG_CONFIG_HOME, the tools confirmed on this
// computer) goes to a folder of the test program's own, made at its start
// and gone at its end, never to the home of whoever runs the tests. The
// desktop the program's lookups see (its applications, its lists of
// default applications) is that folder's too, empty until a test lays
// entries there: no PDF viewer or editor installed on the machine is
// started, or judged by, a test that did not lay it. The environment stays
// as it is, for the programs the tests start (a window manager reads its
// themes from the machine's data folders).
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/shell/DesktopFolders.h"

namespace {

struct PrivateConfigHome {
  PrivateConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    owner = ::getpid();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    shell::UseDesktopFolders(shell::DesktopFolders{{folder + "/desktop-data"}, {folder + "/desktop-settings"}});
  }
  ~PrivateConfigHome() {
    std::error_code ec;
    // A child the tests forked that ends through exit() leaves it to them.
    if (!folder.empty() && ::getpid() == owner) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  pid_t owner = 0;
};

const PrivateConfigHome privateConfigHome;

}  // namespace
