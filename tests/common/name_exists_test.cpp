// The one look of whether a name is taken: a link is looked at as the name
// it is, never followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/FileUtil.h"

namespace fs = std::filesystem;

namespace {

TEST(NameExists, AnythingUnderTheNameIsThereAndALinkIsNeverFollowed) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // literal.
  char base[] = "/tmp/name-exists-XXXXXX";
  ASSERT_NE(::mkdtemp(base), nullptr);
  const std::string home = base, name = home + "/trans426.dat";
  std::ofstream(home + "/file", std::ios::binary) << "x";
  fs::create_directory(home + "/folder");
  // The link targets lie beside the name, not under it. The link that leads nowhere is the telling
  // row: a look that followed it would report nothing there.
  const struct {
    const char* what;
    std::function<void()> make;
    bool there;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a file", [&] { std::ofstream(name) << "x"; }, true},
      {"a folder", [&] { fs::create_directory(name); }, true},
      {"a link to a file", [&] { fs::create_symlink(home + "/file", name); }, true},
      {"a link to a folder", [&] { fs::create_symlink(home + "/folder", name); }, true},
      {"a link that leads nowhere", [&] { fs::create_symlink(home + "/nowhere", name); }, true},
  };
  for (const auto& c : cases) {
    c.make();
    EXPECT_EQ(NameExists(name), c.there) << c.what;
    EXPECT_EQ(FileExists(name.c_str()), c.there) << c.what;
    // Removes a link itself and not its target, so the shared file and folder survive and the next
    // row starts with the name free.
    fs::remove_all(name);
  }
  fs::remove_all(home);
}

}  // namespace
