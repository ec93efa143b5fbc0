// The one look a year operation and its recovery decide from: every kind
// of thing under a name gets its own answer, and a look that fails is
// never taken for "not there".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "store/FailingCalls.h"
#include "store/PathLook.h"

namespace fs = std::filesystem;

namespace {

TEST(PathLook, EachKindOfNameHasItsAnswer) {
  char base[] = "/tmp/path-look-XXXXXX";
  ASSERT_NE(::mkdtemp(base), nullptr);
  const std::string home = base, years = home + "/years", name = years + "/fy2026";
  using A = LookAnswer;
  const auto file = [](const std::string& path) { std::ofstream(path) << "x"; };
  const struct {
    const char* row;
    std::function<void()> lay;  // what lies under `name`
    int refused;                // an error the folder above it answers every look with (0: none)
    LookAnswer asFolder, asFile;
    const char* call;  // the failed call, for kCannotLook
  } rows[] = {
      {"nothing", [] {}, 0, A::kNotThere, A::kNotThere, ""},
      {"a folder", [&] { fs::create_directory(name); }, 0, A::kFolder, A::kNotItsKind, ""},
      {"a file", [&] { file(name); }, 0, A::kNotItsKind, A::kFile, ""},
      {"a file with a second name", [&] { file(name); fs::create_hard_link(name, home + "/second"); }, 0,
       A::kNotItsKind, A::kNotItsKind, ""},
      {"a link to a folder", [&] { fs::create_directory(home + "/elsewhere"); fs::create_symlink(home + "/elsewhere", name); },
       0, A::kNotItsKind, A::kNotItsKind, ""},
      {"a link to a file", [&] { file(home + "/target"); fs::create_symlink(home + "/target", name); }, 0,
       A::kNotItsKind, A::kNotItsKind, ""},
      {"a link to nothing", [&] { fs::create_symlink(home + "/none", name); }, 0, A::kNotItsKind, A::kNotItsKind, ""},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, 0, A::kNotItsKind, A::kNotItsKind, ""},
      {"a file where its parent belongs", [&] { fs::remove(years); file(years); }, 0, A::kNotThere, A::kNotThere, ""},
      {"a folder, its parent unsearchable", [&] { fs::create_directory(name); }, EACCES, A::kCannotLook,
       A::kCannotLook, "lstat"},
      {"a folder, the look failing on the disk", [&] { fs::create_directory(name); }, EIO, A::kCannotLook,
       A::kCannotLook, "lstat"},
      {"nothing, its parent unsearchable", [] {}, EACCES, A::kCannotLook, A::kCannotLook, "lstat"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    fs::remove_all(years);
    fs::remove_all(home + "/elsewhere");
    fs::remove(home + "/target");
    fs::remove(home + "/second");
    fs::create_directory(years);
    r.lay();
    if (r.refused) failing_calls::RefuseFolder(years, r.refused);
    for (const LookFor asked : {LookFor::kFolder, LookFor::kFile}) {
      const Look look = LookAt(name, asked);
      const LookAnswer expected = asked == LookFor::kFolder ? r.asFolder : r.asFile;
      EXPECT_EQ(look.answer, expected) << (asked == LookFor::kFolder ? "as a folder" : "as a file");
      EXPECT_EQ(look.Known(), expected == A::kNotThere || expected == A::kFolder || expected == A::kFile);
      // Only what is neither "not there" nor "there" has words, naming the
      // name and, for a failed look, the call and its reason.
      const std::string text = LookText(name, look);
      EXPECT_EQ(text.empty(), look.Known()) << text;
      if (!look.Known()) {
        EXPECT_NE(text.find(name), std::string::npos) << text;
      }
      if (expected == A::kCannotLook) {
        EXPECT_EQ(std::string(look.call), r.call);
        EXPECT_EQ(look.error, r.refused);
        EXPECT_NE(text.find(std::string(r.call) + ": "), std::string::npos) << text;
        EXPECT_NE(LookMend(look).find(r.refused == EACCES ? "permissions" : "mend the disk"), std::string::npos);
      }
    }
    failing_calls::RefuseFolder("");
  }
  // A folder that can be looked at but not listed: what it holds cannot
  // be told.
  fs::remove_all(years);
  fs::create_directories(name);
  failing_calls::RefuseFolder(name, EACCES);
  EXPECT_EQ(LookAt(name, LookFor::kFolder).answer, A::kFolder);
  const Look into = LookInto(name);
  EXPECT_EQ(into.answer, A::kCannotLook);
  EXPECT_EQ(std::string(into.call), "opendir");
  EXPECT_NE(LookText(name, into).find("the folder " + name + " cannot be read"), std::string::npos);
  failing_calls::RefuseFolder("");
  EXPECT_EQ(LookInto(name).answer, A::kFolder);
  EXPECT_EQ(LookInto(home + "/none").answer, A::kNotThere);
  fs::remove_all(home);
}

}  // namespace
