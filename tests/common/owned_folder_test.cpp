// The owner of a folder: opened once, no link followed in any part of its
// path, every look four answers (never "not there" for a look that failed,
// nor for what the program never makes), every change relative to the
// folder it opened.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/FileCalls.h"
#include "common/MakeFolders.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"

namespace fs = std::filesystem;

namespace {

// One look at one name by its path, as a caller that holds no folder makes
// it: the folder above opened as an owner, then the name looked at there;
// a folder above that does not open answers for the name, naming itself.
Look LookAt(const std::string& path, LookFor expected) {
  const std::string folder = FolderHolding(path);
  const OwnedFolder above = OwnedFolder::Open(folder);
  if (above.IsOpen()) return above.LookAt(NameIn(path), expected);
  Look look = above.Opened();
  if (look.answer == LookAnswer::kNotItsKind) {
    if (look.where.empty() && std::string(look.what) == "a link") look.where = folder;
    else if (look.where.empty()) return Look{};
  } else if (look.answer == LookAnswer::kCannotLook && look.where.empty()) {
    look.where = folder;
  }
  return look;
}

using A = LookAnswer;

// Fails, while it lives, every look at a path for which `fails` answers an
// errno.
class FailedLooks {
 public:
  explicit FailedLooks(std::function<int(const std::string&)> fails) { SetLookFailureHook(std::move(fails)); }
  ~FailedLooks() { SetLookFailureHook(nullptr); }
};

void Write(const std::string& path, const std::string& bytes = "x") { std::ofstream(path, std::ios::binary) << bytes; }

TEST(OwnedFolder, EachKindOfNameHasItsAnswer) {
  TempFolder home;
  const std::string years = home / "years", name = years + "/fy2026";
  const struct {
    const char* row;
    std::function<void()> lay;  // what lies under `name`
    int failed;                 // an errno the look at `years` fails with (0: none)
    LookAnswer asFolder, asFile;
    const char* call;  // the failed call, for kCannotLook
  } rows[] = {
      {"nothing", [] {}, 0, A::kNotThere, A::kNotThere, ""},
      {"a folder", [&] { fs::create_directory(name); }, 0, A::kFolder, A::kNotItsKind, ""},
      {"a file", [&] { Write(name); }, 0, A::kNotItsKind, A::kFile, ""},
      {"a file with a second name", [&] { Write(name); fs::create_hard_link(name, home / "second"); }, 0,
       A::kNotItsKind, A::kNotItsKind, ""},
      {"a link to a folder", [&] { fs::create_directory(home / "elsewhere"); fs::create_symlink(home / "elsewhere", name); },
       0, A::kNotItsKind, A::kNotItsKind, ""},
      {"a link to a file", [&] { Write(home / "target"); fs::create_symlink(home / "target", name); }, 0, A::kNotItsKind,
       A::kNotItsKind, ""},
      {"a link to nothing", [&] { fs::create_symlink(home / "none", name); }, 0, A::kNotItsKind, A::kNotItsKind, ""},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, 0, A::kNotItsKind, A::kNotItsKind, ""},
      {"a file where its folder belongs", [&] { fs::remove(years); Write(years); }, 0, A::kNotThere, A::kNotThere, ""},
      {"a folder, its folder unsearchable", [&] { fs::create_directory(name); }, EACCES, A::kCannotLook,
       A::kCannotLook, "open"},
      {"a folder, the look failing on the disk", [&] { fs::create_directory(name); }, EIO, A::kCannotLook,
       A::kCannotLook, "open"},
      // The listing of the folder above still names it: a failing disk, no
      // answer.
      {"a folder, the look saying it is not there", [&] { fs::create_directory(name); }, ENOENT, A::kCannotLook,
       A::kCannotLook, "open"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    for (const char* gone : {"years", "elsewhere", "target", "second"}) fs::remove_all(home / gone);
    fs::create_directory(years);
    r.lay();
    FailedLooks looks([&](const std::string& path) { return path == years ? r.failed : 0; });
    for (const LookFor asked : {LookFor::kFolder, LookFor::kFile}) {
      const Look look = LookAt(name, asked);
      const LookAnswer expected = asked == LookFor::kFolder ? r.asFolder : r.asFile;
      EXPECT_EQ(look.answer, expected) << (asked == LookFor::kFolder ? "as a folder" : "as a file");
      // Only what is neither "not there" nor "there" has words, naming the
      // name and, for a failed look, the call, its reason and the folder
      // that blocks.
      const std::string text = LookText(name, look);
      EXPECT_EQ(text.empty(), look.Known()) << text;
      if (!look.Known()) {
        EXPECT_NE(text.find(name), std::string::npos) << text;
      }
      if (expected == A::kCannotLook) {
        EXPECT_EQ(std::string(look.call), r.call);
        EXPECT_EQ(look.error, r.failed);
        EXPECT_EQ(look.where, years);
        EXPECT_NE(text.find(std::string(r.call) + ": "), std::string::npos) << text;
        const std::string mend = LookMend(look);
        if (r.failed == EACCES) {
          // The folder that blocks is named, never the one looked at.
          EXPECT_NE(text.find("the folder " + years + " above it cannot be searched"), std::string::npos) << text;
          EXPECT_NE(mend.find("give the folder " + years + " back its permissions"), std::string::npos) << mend;
        } else {
          EXPECT_NE(mend.find("mend the disk"), std::string::npos) << mend;
        }
      }
    }
  }
}

// The look at the name itself, made in a folder opened as its owner: a look
// that fails there (or says "not there" of a name the folder lists) is no
// answer, and what is neither a folder nor a file is told as what it is,
// never as one of them.
TEST(OwnedFolder, TheLookAtTheNameItselfInAnOpenedFolderHasItsAnswer) {
  TempFolder home;
  const std::string years = home / "years", name = years + "/fy2026";
  const struct {
    const char* row;
    std::function<void()> lay;  // what lies under `name`
    int failed;                 // an errno the look at `name` itself fails with (0: none)
    LookAnswer asFolder, asFile;
    const char* words;  // in its words
  } rows[] = {
      {"a file, its look failing on the disk", [&] { Write(name); }, EIO, A::kCannotLook, A::kCannotLook,
       "cannot be looked at (fstatat: input/output error)"},
      {"a folder, its look refused", [&] { fs::create_directory(name); }, EACCES, A::kCannotLook, A::kCannotLook,
       "cannot be looked at (fstatat: permission denied)"},
      {"a file, its look saying it is not there", [&] { Write(name); }, ENOENT, A::kCannotLook, A::kCannotLook,
       "cannot be looked at (fstatat: no such file or directory)"},
      {"nothing, its look saying so", [] {}, ENOENT, A::kNotThere, A::kNotThere, ""},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }, 0, A::kNotItsKind, A::kNotItsKind,
       "is a pipe (FIFO), which the program never makes there"},
      {"a link", [&] { fs::create_symlink(home / "none", name); }, 0, A::kNotItsKind, A::kNotItsKind,
       "is a link, which the program never makes there"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    fs::remove_all(years);
    fs::create_directory(years);
    r.lay();
    const OwnedFolder folder = OwnedFolder::Open(years);
    ASSERT_TRUE(folder.IsOpen());
    FailedLooks looks([&](const std::string& path) { return path == name ? r.failed : 0; });
    for (const LookFor asked : {LookFor::kFolder, LookFor::kFile}) {
      const Look look = folder.LookAt("fy2026", asked);
      EXPECT_EQ(look.answer, asked == LookFor::kFolder ? r.asFolder : r.asFile);
      // The name itself is what failed: no folder above is blamed.
      EXPECT_EQ(look.where, "");
      const std::string text = LookText(name, look);
      EXPECT_NE(text.find(r.words), std::string::npos) << text;
      EXPECT_EQ(text.find("folder"), std::string::npos) << text;
    }
  }
}

// A file read through its folder's owner is never read through a link, and
// a pipe under its name neither waits for a writer nor is taken for a file.
TEST(OwnedFolder, AFileIsReadOnlyAsTheRegularFileItIs) {
  TempFolder home;
  Write(home / "target", "secret");
  fs::create_symlink(home / "target", home / "link");
  ASSERT_EQ(::mkfifo((home / "fifo").c_str(), 0600), 0);
  Write(home / "file", "bytes");
  const OwnedFolder folder = OwnedFolder::Open(home.path());
  const auto regular = [](const struct stat& st, int* error) {
    if (S_ISREG(st.st_mode)) return std::string();
    *error = EINVAL;
    return std::string("it is not a regular file");
  };
  const struct {
    const char* name;
    int error;
    const char* read;
  } rows[] = {{"file", 0, "bytes"}, {"link", ELOOP, ""}, {"fifo", EINVAL, ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string bytes, why;
    const int error = folder.ReadFile(
        r.name, 1 << 20, regular,
        [&](const unsigned char* data, std::size_t size) { bytes.append(reinterpret_cast<const char*>(data), size); },
        &why);
    EXPECT_EQ(error, r.error);
    EXPECT_EQ(bytes, r.read);
    EXPECT_EQ(why.empty(), r.error == 0) << why;
  }
}

// A link anywhere in a folder's path is never followed: the folder it
// leads to may be another installation's. The link is named. A folder the
// treasurer picked in a dialog is the one exception: followed, as seen.
TEST(OwnedFolder, NoLinkIsFollowedInAnyPartOfAFoldersPath) {
  TempFolder home;
  fs::create_directories(home / "real/fy2026");
  Write(home / "real/fy2026/acct426.dat");
  fs::create_symlink(home / "real", home / "years");
  fs::create_symlink(home / "real/fy2026", home / "fy2026");
  const struct {
    std::string path;
    std::string link;  // the link named
  } rows[] = {{home / "fy2026", home / "fy2026"}, {home / "years/fy2026", home / "years"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    const OwnedFolder folder = OwnedFolder::Open(r.path);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(folder.Opened().answer, A::kNotItsKind);
    const Look file = LookAt(r.path + "/acct426.dat", LookFor::kFile);
    EXPECT_EQ(file.answer, A::kNotItsKind);
    const std::string text = LookText(r.path + "/acct426.dat", file);
    EXPECT_NE(text.find(r.link), std::string::npos) << text;
    EXPECT_NE(LookMend(file).find(r.link), std::string::npos) << LookMend(file);
    // Nothing is read or written through it.
    EXPECT_FALSE(folder.Remove("acct426.dat"));
    EXPECT_TRUE(fs::exists(home / "real/fy2026/acct426.dat"));
    EXPECT_TRUE(OwnedFolder::OpenPicked(r.path).IsOpen());
  }
}

// Opened once, a folder is the same folder to every look and change, even
// when its path leads elsewhere since (a link put in its place).
TEST(OwnedFolder, EveryLookAndChangeIsOfTheFolderItOpened) {
  TempFolder home;
  fs::create_directories(home / "fy2026");
  fs::create_directories(home / "other");
  Write(home / "fy2026/trans426.dat", "ours");
  Write(home / "other/trans426.dat", "theirs");
  const OwnedFolder folder = OwnedFolder::Open(home / "fy2026");
  ASSERT_TRUE(folder.IsOpen());
  fs::rename(home / "fy2026", home / "moved");
  fs::create_symlink(home / "other", home / "fy2026");
  EXPECT_EQ(folder.LookAt("trans426.dat", LookFor::kFile).size, 4);
  ASSERT_TRUE(folder.Rename("trans426.dat", "trans426.dat.kept", false));
  EXPECT_TRUE(fs::exists(home / "moved/trans426.dat.kept"));
  EXPECT_EQ(ReadBytes(home / "other/trans426.dat"), "theirs");
  // A rename that must not replace needs no look: a name taken fails it,
  // a name not there is told as such by the rename itself.
  Write(home / "moved/trans426.dat", "new");
  EXPECT_FALSE(folder.Rename("trans426.dat.kept", "trans426.dat", false));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(folder.Rename("acct426.dat", "acct426.dat.kept", false));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(folder.Remove("none"));
  EXPECT_EQ(ReadBytes(home / "moved/trans426.dat"), "new");
}

// Whether a path still leads to the folder held is one of three answers:
// held; moved (moved away, replaced by a copy, removed, swapped for a
// link); or a look that failed (at the folder itself or one above it),
// which is never taken for a folder moved.
TEST(OwnedFolder, WhetherAPathLeadsToTheFolderHeldIsOneOfThreeAnswers) {
  const struct {
    const char* what;
    std::function<void(const fs::path& home)> change;
    int fails;            // the look at the folder's path fails with it (0: none)
    const char* failsAt;  // below home: the part of the path whose look fails
    LeadAnswer answer;
  } rows[] = {
      {"as held", [](const fs::path&) {}, 0, "", LeadAnswer::kHeld},
      {"moved away", [](const fs::path& h) { fs::rename(h / "years/fy2026", h / "away"); }, 0, "", LeadAnswer::kMoved},
      {"replaced by a copy",
       [](const fs::path& h) {
         fs::rename(h / "years/fy2026", h / "away");
         fs::copy(h / "away", h / "years/fy2026", fs::copy_options::recursive);
       },
       0, "", LeadAnswer::kMoved},
      {"swapped for a link to itself",
       [](const fs::path& h) {
         fs::rename(h / "years/fy2026", h / "away");
         fs::create_directory_symlink(h / "away", h / "years/fy2026");
       },
       0, "", LeadAnswer::kMoved},
      {"the folder above swapped for a link",
       [](const fs::path& h) {
         fs::rename(h / "years", h / "away");
         fs::create_directory_symlink(h / "away", h / "years");
       },
       0, "", LeadAnswer::kMoved},
      {"its look failing on the disk", [](const fs::path&) {}, EIO, "years/fy2026", LeadAnswer::kCannotLook},
      {"the look above it failing", [](const fs::path&) {}, EIO, "years", LeadAnswer::kCannotLook},
      {"out of memory", [](const fs::path&) {}, ENOMEM, "years/fy2026", LeadAnswer::kCannotLook},
      {"out of descriptors", [](const fs::path&) {}, EMFILE, "years/fy2026", LeadAnswer::kCannotLook},
      {"its permissions gone", [](const fs::path&) {}, EACCES, "years/fy2026", LeadAnswer::kCannotLook},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TempFolder home;
    fs::create_directories(home / "years/fy2026");
    const OwnedFolder folder = OwnedFolder::Open(home / "years/fy2026");
    ASSERT_TRUE(folder.IsOpen());
    r.change(home.path());
    const std::string failing = home / r.failsAt;
    FailedLooks looks([&](const std::string& path) { return r.fails != 0 && path == failing ? r.fails : 0; });
    const FolderLead lead = folder.Leads(home / "years/fy2026");
    EXPECT_EQ(lead.answer, r.answer);
    if (r.answer == LeadAnswer::kCannotLook) {
      EXPECT_EQ(lead.look.answer, A::kCannotLook);
      EXPECT_EQ(lead.look.error, r.fails);
    }
  }
  // A folder that never opened answers what its open answered.
  TempFolder home;
  {
    FailedLooks looks([&](const std::string& path) { return path == home / "fy2026" ? EIO : 0; });
    fs::create_directories(home / "fy2026");
    const OwnedFolder none = OwnedFolder::Open(home / "fy2026");
    EXPECT_TRUE(none.Leads(home / "fy2026").CannotLook());
  }
  EXPECT_TRUE(OwnedFolder::Open(home / "none").Leads(home / "none").Moved());
}

// A listing that fails, or fails part-way, has not said what the folder
// holds: it answers "cannot be looked at" and names nothing.
TEST(OwnedFolder, AListingThatFailedNamesNothing) {
  TempFolder home;
  fs::create_directories(home / "fy2026");
  Write(home / "fy2026/acct426.dat");
  const OwnedFolder folder = OwnedFolder::Open(home / "fy2026");
  std::vector<OwnedFolder::Entry> entries;
  ASSERT_EQ(folder.List(&entries).answer, A::kFolder);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "acct426.dat");
  EXPECT_EQ(entries[0].kind, OwnedFolder::EntryKind::kFile);
  for (const int error : {EIO, EACCES, ENOENT}) {
    FailedLooks looks([&](const std::string& path) { return path == home / "fy2026/" ? error : 0; });
    const Look listed = folder.List(&entries);
    EXPECT_EQ(listed.answer, A::kCannotLook) << error;
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(LookText(folder.Path(), listed).find("cannot be read"), std::string::npos);
  }
}

// What a tree holds, by relative path: a file's bytes, a link's target,
// "/" for a folder.
std::map<std::string, std::string> TreeOf(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string at = fs::relative(e.path(), root).string();
    tree[at] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string()
               : e.is_directory() ? "/"
                                  : ReadBytes(e.path());
  }
  return tree;
}

// Every call that takes a name in a folder held takes one name of it: a
// path (absolute, through a link in the folder, up and out of it), "", "."
// or ".." is refused before anything is made of it (EINVAL), whichever
// layer is asked: the owner's members, the seam below them, the opens and
// writers of the platform layer. Nothing in the folder or outside it
// changes, and nothing outside is read.
TEST(OwnedFolder, EveryCallInAFolderRefusesANameThatIsNotOneOfIt) {
  TempFolder home;
  for (const char* made : {"folder", "outside"}) fs::create_directories(home / made);
  Write(home / "folder/mine", "ours");
  Write(home / "outside/victim", "theirs");
  fs::create_directory_symlink(home / "outside", home / "folder/away");
  const OwnedFolder folder = OwnedFolder::Open(home / "folder");
  ASSERT_TRUE(folder.IsOpen());
  const int dir = folder.Descriptor();
  const std::string abs = home / "outside/victim";
  const std::vector<std::string> names = {"", ".", "..", "away/victim", "../outside/victim", abs, "mine/",
                                          std::string("mine\0away", 9)};
  const auto regular = [](const struct stat&, int*) { return std::string(); };
  const auto ignore = [](const unsigned char*, std::size_t) {};
  struct stat st {};
  ASSERT_EQ(::stat(abs.c_str(), &st), 0);
  // Each call given `name`: whether it was refused as no single name
  // (failed, errno EINVAL). A call given a C string is never given a NUL
  // byte; a prefix of names made new ("<prefix>XXXXXX") is refused when it
  // would make a path.
  enum Takes { kName, kCString, kPrefix };
  const struct {
    const char* call;
    std::function<bool(const std::string& name)> refused;
    Takes takes = kName;
  } calls[] = {
      {"LookAt", [&](const std::string& n) { const Look l = folder.LookAt(n, LookFor::kFile);
                                              return l.answer == A::kCannotLook && l.error == EINVAL; }},
      {"Sub", [&](const std::string& n) { const OwnedFolder f = folder.Sub(n);
                                          return !f.IsOpen() && f.Opened().error == EINVAL; }},
      {"OpenToRead", [&](const std::string& n) { return folder.OpenToRead(n) < 0 && errno == EINVAL; }},
      {"OpenFile", [&](const std::string& n) { return folder.OpenFile(n, O_RDWR | O_CREAT) < 0 && errno == EINVAL; }},
      {"ReadFile", [&](const std::string& n) { std::string why;
                                               return folder.ReadFile(n, 1 << 20, regular, ignore, &why) == EINVAL; }},
      {"MakeTemporary", [&](const std::string& n) { std::string made;
                                                    return folder.MakeTemporary(n, &made) < 0 && errno == EINVAL; }},
      {"WriteWhole", [&](const std::string& n) { return !folder.WriteWhole(n, "x", 1) && errno == EINVAL; }},
      {"Replace, the copy", [&](const std::string& n) { return !folder.Replace(n, "mine") && errno == EINVAL; }},
      {"Replace, the name", [&](const std::string& n) { return !folder.Replace("mine", n) && errno == EINVAL; }},
      {"Remove", [&](const std::string& n) { return !folder.Remove(n) && errno == EINVAL; }},
      {"RemoveFolder", [&](const std::string& n) { return !folder.RemoveFolder(n) && errno == EINVAL; }},
      {"Rename, from", [&](const std::string& n) { return !folder.Rename(n, "taken") && errno == EINVAL; }},
      {"Rename, to", [&](const std::string& n) { return !folder.Rename("mine", n) && errno == EINVAL; }},
      {"MoveTo", [&](const std::string& n) { return !folder.MoveTo("mine", folder, n) && errno == EINVAL; }},
      {"RemovePlain", [&](const std::string& n) { return !folder.RemovePlain(n) && errno == EINVAL; }},
      {"RenamePlain", [&](const std::string& n) { return !folder.RenamePlain("mine", n) && errno == EINVAL; }},
      {"MakeFolder", [&](const std::string& n) { return !folder.MakeFolder(n) && errno == EINVAL; }},
      {"ReadRegularFile", [&](const std::string& n) { std::string text, why;
                                                      return !ReadRegularFile(folder, n, 1 << 20, &text, &why) &&
                                                             errno == EINVAL; }},
      {"filecalls::OpenIn", [&](const std::string& n) { return filecalls::OpenIn(dir, n, n, O_RDWR | O_CREAT) < 0 &&
                                                               errno == EINVAL; }},
      {"filecalls::UnlinkInAtStop", [&](const std::string& n) { return !filecalls::UnlinkInAtStop(dir, n, n) &&
                                                                       errno == EINVAL; }},
      {"filecalls::RenameAtStop", [&](const std::string& n) { return !filecalls::RenameAtStop(dir, "mine", dir, n, n, true) &&
                                                                     errno == EINVAL; }},
      {"filecalls::RenameIn", [&](const std::string& n) { return !filecalls::RenameIn(dir, n, dir, "taken", n) &&
                                                                 errno == EINVAL; }},
      {"filecalls::LinkIn", [&](const std::string& n) { return !filecalls::LinkIn(dir, n, dir, "taken", n) &&
                                                               errno == EINVAL; }},
      {"filecalls::MakeFolderIn", [&](const std::string& n) { return !filecalls::MakeFolderIn(dir, n, n) &&
                                                                     errno == EINVAL; }},
      {"OpenAt", [&](const std::string& n) { return OpenAt(dir, n.c_str(), O_RDONLY) < 0 && errno == EINVAL; },
       kCString},
      {"OpenAt of a string", [&](const std::string& n) { return OpenAt(dir, n, O_RDONLY) < 0 && errno == EINVAL; }},
      {"OpenRegularToRead", [&](const std::string& n) { std::string why;
                                                        return OpenRegularToRead(dir, n, true, nullptr, &why) < 0 &&
                                                               errno == EINVAL; }},
      {"LookInFolder", [&](const std::string& n) { struct stat seen {};
                                                   return !LookInFolder(dir, n, false, &seen) && errno == EINVAL; }},
      {"OpenOwnFileIn", [&](const std::string& n) { return OpenOwnFileIn(dir, n, O_RDWR | O_CREAT, nullptr) < 0 &&
                                                           errno == EINVAL; }},
      {"MakeOwnFileIn", [&](const std::string& n) { std::string made;
                                                    return MakeOwnFileIn(dir, n, &made) < 0 && errno == EINVAL; },
       kPrefix},
      {"OpenPrivateFolderIn", [&](const std::string& n) { return OpenPrivateFolderIn(dir, n) < 0 && errno == EINVAL; }},
      {"RemoveOwnFileIn", [&](const std::string& n) { return !RemoveOwnFileIn(dir, n, st) && errno == EINVAL; }},
  };
  const auto before = TreeOf(home.path());
  for (const auto& call : calls) {
    for (const std::string& name : names) {
      if ((call.takes == kCString && name.find('\0') != std::string::npos) ||
          (call.takes == kPrefix && name.find('/') == std::string::npos))
        continue;
      SCOPED_TRACE(std::string(call.call) + " given \"" + name + "\"");
      EXPECT_TRUE(call.refused(name)) << std::strerror(errno);
      EXPECT_TRUE(TreeOf(home.path()) == before);
    }
  }
}

// A path that goes up and down again ("..", ".") names the folder it leads
// to: opened there through no link (the way up is no name in a folder,
// which the calls in a folder refuse), and made there with only the
// folders it names, by both makers.
TEST(OwnedFolder, APathThatGoesUpAndDownAgainIsTheFolderItLeadsTo) {
  TempFolder home;
  fs::create_directories(home / "a/b");
  const auto same = [](const OwnedFolder& f, const fs::path& p) {
    struct stat held {}, there {};
    return f.IsOpen() && ::fstat(f.Descriptor(), &held) == 0 && ::stat(p.c_str(), &there) == 0 &&
           held.st_ino == there.st_ino;
  };
  const struct {
    std::string path;
    fs::path is;
  } opened[] = {{home / "a/../a/b", home / "a/b"}, {home / "a/./b/..", home / "a"}, {home / "a/b/../..", home.path()}};
  for (const auto& o : opened) {
    SCOPED_TRACE(o.path);
    EXPECT_TRUE(same(OwnedFolder::Open(o.path), o.is));
    EXPECT_TRUE(same(OwnedFolder::OpenWhole(o.path), o.is));
  }
  const struct {
    const char* path;  // under home
    const char* made;  // the folder it names
    const char* none;  // a folder it passes that is not made
  } made[] = {{"a/c/../d", "a/d", "a/c"}, {"a/./e/./f", "a/e/f", "a/."}, {"g/h/../../i", "i", "g"}};
  for (const bool picked : {false, true}) {
    for (const auto& m : made) {
      SCOPED_TRACE(std::string(m.path) + (picked ? ", picked" : ""));
      EXPECT_TRUE(same(MakeFolders(home / m.path, picked), home / m.made));
      fs::remove_all(home / m.made);
      OwnedFolder folder;
      EXPECT_EQ(MakeFolders(home / m.path, picked, &folder, nullptr).answer, LookAnswer::kFolder);
      EXPECT_TRUE(same(folder, home / m.made));
      EXPECT_TRUE(std::string(m.none) == "a/." || !fs::exists(home / m.none));
      fs::remove_all(home / m.made);
    }
  }
}

}  // namespace

namespace {

// Whether the disk holds `disk` (its bytes as the system names it) in the
// folder `folder`.
bool DiskHolds(const std::string& folder, const std::string& disk) {
  struct stat st {};
  return ::lstat((folder + "/" + disk).c_str(), &st) == 0;
}

}  // namespace

// A path's text names the folder the disk names by the same letters, typed
// ("\xC9"), listed or made, a blank in it or not; a name the disk holds
// that the text cannot show is listed as what it is and reached by those
// very bytes, never by other bytes.
TEST(OwnedFolder, AFolderIsNamedByItsLettersAsTheDiskNamesIt) {
  TempFolder dir;
  const std::string tresor = "Tr\xC3\xA9sor", stick = "Stick \xC3\x9Cmlaut", raw = "Stick \xDCmlaut";
  ASSERT_EQ(::mkdir((dir / tresor).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir / raw).c_str(), 0700), 0);
  // Typed: opened, and a folder made inside it, by its letters.
  const OwnedFolder opened = OwnedFolder::Open(dir / "Tr\xE9sor");
  ASSERT_TRUE(opened.IsOpen());
  ASSERT_TRUE(opened.MakeFolder("fy2026"));
  EXPECT_TRUE(DiskHolds(dir / tresor, "fy2026"));
  OwnedFolder made;
  std::string blocked;
  ASSERT_EQ(MakeFolders(dir / "Stick \xDCmlaut/backup26", false, &made, &blocked).answer, A::kFolder);
  ASSERT_TRUE(made.WriteWhole("R\xE9sum\xE9 \xDC.txt", "x", 1));
  EXPECT_TRUE(DiskHolds(dir / stick, "backup26/R\xC3\xA9sum\xC3\xA9 \xC3\x9C.txt"));
  EXPECT_FALSE(DiskHolds(dir / raw, "backup26"));
  // Listed as text; the name of another code page carried whole.
  std::vector<OwnedFolder::Entry> entries;
  ASSERT_EQ(OwnedFolder::Open(dir.path()).List(&entries).answer, A::kFolder);
  std::vector<std::string> names;
  for (const OwnedFolder::Entry& e : entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Stick \x81" "DCmlaut", "Stick \xDCmlaut", "Tr\xE9sor"}));
  // That one is reached by the bytes the disk gave: opened, listed and a
  // file made in it under that name, never under another.
  const OwnedFolder top = OwnedFolder::Open(dir.path());
  EXPECT_EQ(top.LookAt("Stick \x81" "DCmlaut", LookFor::kFolder).answer, A::kFolder);
  const OwnedFolder carried = top.Sub("Stick \x81" "DCmlaut");
  ASSERT_TRUE(carried.IsOpen());
  ASSERT_TRUE(carried.WriteWhole("config4.sl", "x", 1));
  EXPECT_TRUE(DiskHolds(dir / raw, "config4.sl"));
  EXPECT_TRUE(OwnedFolder::Open(dir / "Stick \x81" "DCmlaut").IsOpen());
  // A mark that stands for an ASCII byte names nothing: refused at every
  // call, with its words, and nothing made.
  const std::string stray = "Stick \x81" "2Fetc";
  const Look look = top.LookAt(stray, LookFor::kFolder);
  EXPECT_EQ(look.answer, A::kCannotLook);
  EXPECT_EQ(look.error, EILSEQ);
  EXPECT_EQ(LookText(top.PathOf(stray), look),
            dir / "Stick ?2Fetc cannot be used: its text holds the byte 0x81, which names no letter in the program's "
                  "text (Windows-1252) and no name on the disk");
  EXPECT_FALSE(top.MakeFolder(stray));
  EXPECT_EQ(errno, EILSEQ);
  EXPECT_FALSE(OwnedFolder::Open(dir / stray).IsOpen());
  EXPECT_TRUE(DiskHolds(dir.path(), raw));
}
