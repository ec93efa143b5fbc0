// Linked into every test program: what the programs keep in the user's
// configuration folder ($XDG_CONFIG_HOME, the tools confirmed on this
// computer) goes to a folder of the test program's own, made at its start
// and gone at its end, never to the home of whoever runs the tests.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct PrivateConfigHome {
  PrivateConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    owner = ::getpid();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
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
