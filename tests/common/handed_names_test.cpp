// What stands under a name the program reads or writes in a folder someone
// else handed over: the program writes only a regular file of the user's
// with one name (never through a link, never truncating before it looked),
// reads only a regular file within its size, never waits on a pipe, and
// makes its scratch files new in a temp folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/FileUtil.h"
#include "common/FolderTrust.h"
#include "common/LabelStocks.h"
#include "common/LoadedYear.h"
#include "common/ProgramFolderLock.h"
#include "common/RegularFile.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "common/UnitSettings.h"
#include "platform/base/NoLinkOpen.h"
#include "platform/base/OwnFile.h"
#include "platform/testing/Automation.h"
#include "support/HandedFolder.h"

namespace fs = std::filesystem;

namespace {

// What a name holds before a writer runs.
enum class Stands { kNothing, kOwnFile, kOpenToOthers, kLinkOutside, kDanglingLink, kLinkDevNull, kFifo, kDevice,
                    kFolder, kSecondName, kOtherUsers };

const char* Named(Stands s) {
  switch (s) {
    case Stands::kNothing: return "nothing";
    case Stands::kOwnFile: return "a file of the user's";
    case Stands::kOpenToOthers: return "a file of the user's that others may read";
    case Stands::kLinkOutside: return "a link to a file outside";
    case Stands::kDanglingLink: return "a link to a name not there";
    case Stands::kLinkDevNull: return "a link to /dev/null";
    case Stands::kFifo: return "a FIFO";
    case Stands::kDevice: return "a device";
    case Stands::kFolder: return "a folder";
    case Stands::kSecondName: return "a second name of a file outside";
    case Stands::kOtherUsers: return "another user's file";
  }
  return "";
}

class HandedNames : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = ::umask(022);
    fs::create_directories(dir / "folder");
    fs::create_directories(dir / "outside");
    ::chmod((dir / "folder").c_str(), 0700);
  }
  void TearDown() override {
    ::umask(saved_);
    automation::ClearResponder();
  }

  // Lays `s` under `name` in the folder; false when this machine cannot
  // (another user's file needs root).
  bool Lay(Stands s, const std::string& name) {
    const std::string path = dir / ("folder/" + name), victim = dir / "outside/victim";
    WriteBytes(victim, "the user's own file outside");
    // What a faulty write made through an earlier case's dangling link goes,
    // so that each case is judged by its own writes alone.
    fs::remove(dir / "outside/made");
    switch (s) {
      case Stands::kNothing: return true;
      case Stands::kOwnFile: WriteBytes(path, "old text"); return ::chmod(path.c_str(), 0600) == 0;
      case Stands::kOpenToOthers: WriteBytes(path, "old text"); return ::chmod(path.c_str(), 0644) == 0;
      case Stands::kLinkOutside: return handed::PutUnder(handed::Put::kLinkOutside, path, dir / "outside");
      case Stands::kDanglingLink: return ::symlink((dir / "outside/made").c_str(), path.c_str()) == 0;
      case Stands::kLinkDevNull: return handed::PutUnder(handed::Put::kLinkDevNull, path, "");
      case Stands::kFifo: return handed::PutUnder(handed::Put::kFifo, path, "");
      case Stands::kDevice: return handed::PutUnder(handed::Put::kDevice, path, "");
      case Stands::kFolder: return fs::create_directory(path);
      case Stands::kSecondName: return ::link(victim.c_str(), path.c_str()) == 0;
      case Stands::kOtherUsers:
        if (::geteuid() != 0) return false;
        WriteBytes(path, "another user's");
        return ::chown(path.c_str(), 65534, 65534) == 0;
    }
    return false;
  }
  // The folder outside as it was laid.
  bool OutsideUntouched() const {
    return ReadBytes(dir / "outside/victim") == "the user's own file outside" && !fs::exists(dir / "outside/made");
  }

  class TempFolder dir;  // the class, not the program's folder name

 private:
  mode_t saved_ = 0;
};

// The kernels a write may meet: the folder on a file's way is opened with
// no link on it by openat2 where there is one, part by part where the
// kernel has none or a container's filter refuses it.
const struct Kernel {
  const char* what;
  int openat2Fails;  // the errno openat2 fails with (0: it is made)
} kKernels[] = {{"with openat2", 0}, {"without openat2", ENOSYS}, {"openat2 refused by a filter", EPERM}};

// The kernel `k` for the scope of a case.
class OnKernel {
 public:
  explicit OnKernel(const Kernel& k) : trace_(__FILE__, __LINE__, k.what) { SetNoLinkOpenFailure(k.openat2Fails); }
  ~OnKernel() { SetNoLinkOpenFailure(0); }

 private:
  testing::ScopedTrace trace_;
};

// Every way the program writes a file in place.
struct Writer {
  const char* name;
  bool words;  // it says why it refused
  std::function<bool(const std::string& path, std::string* why)> write;
};
const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"an update in place (O_RDWR|O_CREAT)", true,
       [](const std::string& path, std::string* why) {
         const int fd = OpenOwnFile(path, O_RDWR | O_CREAT, why);
         if (fd < 0) return false;
         const bool ok = ::pwrite(fd, "new", 3, 0) == 3;
         ::close(fd);
         return ok;
       }},
      {"a file written anew (\"wb\")", true,
       [](const std::string& path, std::string* why) {
         std::FILE* f = OpenOwnStream(path, "wb", why);
         if (!f) return false;
         std::fputs("new", f);
         return std::fclose(f) == 0;
       }},
      {"OpenPrivateFile's append", false,
       [](const std::string& path, std::string*) {
         std::FILE* f = OpenPrivateFile(path.c_str(), "ab");
         if (!f) return false;
         std::fputs("new", f);
         return std::fclose(f) == 0;
       }},
      {"EmptyFile", false, [](const std::string& path, std::string*) { return EmptyFile(path.c_str()); }},
      {"the settings store", false,
       [](const std::string& path, std::string*) {
         SettingsSection* s = OpenSettingsSection(path.c_str(), "HANDED");
         if (!s) return false;
         PutSettingInt(s, 'A', 7);
         return CloseSettingsSection(s) == 1;
       }},
  };
  return writers;
}

// Each writer over each thing under its name, on each kernel (openat2 or
// none), in a child with a time limit: only nothing or a regular file of the user's with one name is
// written (made private), nothing outside changes, and the rest is refused
// with words saying what stands there.
TEST_F(HandedNames, AFileIsWrittenOnlyWhenItIsARegularFileOfTheUsersWithOneName) {
  const auto& writers = Writers();
  const struct {
    Stands stands;
    bool written;
    const char* why;  // a part of the words of a refusal
  } cases[] = {
      {Stands::kNothing, true, ""},
      {Stands::kOwnFile, true, ""},
      {Stands::kOpenToOthers, true, ""},
      {Stands::kLinkOutside, false, "symbolic link"},
      {Stands::kDanglingLink, false, "symbolic link"},
      {Stands::kLinkDevNull, false, "symbolic link"},
      {Stands::kFifo, false, "not a regular file"},
      {Stands::kDevice, false, ::geteuid() == 0 ? "not a regular file (a device)" : "symbolic link"},
      {Stands::kFolder, false, ""},
      {Stands::kSecondName, false, "second name"},
      {Stands::kOtherUsers, false, "another user"},
  };
  int n = 0;
  for (const Kernel& kernel : kKernels) {
    const OnKernel on(kernel);
    for (const auto& w : writers) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(w.name) + " over " + Named(c.stands));
        const std::string name = "file" + std::to_string(n++);
        if (!Lay(c.stands, name)) continue;
        const std::string path = dir / ("folder/" + name);
        const handed::Ran ran = handed::RunLimited(
            [&] {
              std::string why;
              const bool written = w.write(path, &why);
              const bool said = !w.words || why.find(c.why) != std::string::npos;
              ::_exit(written == c.written && (c.written || said) ? 0 : 1);
            },
            10);
        EXPECT_FALSE(ran.hung) << "the write waits for ever";
        EXPECT_EQ(ran.exitCode, 0) << "written or refused other than expected";
        EXPECT_TRUE(OutsideUntouched());
        struct stat st {};
        if (c.written) {
          ASSERT_EQ(::lstat(path.c_str(), &st), 0);
          EXPECT_TRUE(S_ISREG(st.st_mode));
          EXPECT_EQ(st.st_mode & 0777, 0600u) << "the books' files are the user's alone";
        }
      }
    }
  }
}

// Nothing is truncated before it is looked at: a second name of another
// file opened "wb" keeps that file whole.
TEST_F(HandedNames, ARefusedFileIsNeverEmptiedFirst) {
  ASSERT_TRUE(Lay(Stands::kSecondName, "udata4.dat"));
  std::string why;
  EXPECT_EQ(OpenOwnFile(dir / "folder/udata4.dat", O_WRONLY | O_CREAT | O_TRUNC, &why), -1);
  EXPECT_EQ(errno, 0) << "a refusal is no failed call";
  EXPECT_TRUE(OutsideUntouched());
}

// A link anywhere on the way to the name, not only under it, refuses the
// write: a folder above swapped for a link (to a folder outside, or to
// the very folder it stood for) leads no write through it, and the words
// say a folder on the way is the link, on each kernel alike.
TEST_F(HandedNames, AFileIsNeverWrittenThroughALinkAboveItsName) {
  ASSERT_TRUE(Lay(Stands::kNothing, "unused"));  // the file outside
  automation::AlwaysAnswer("", "is not used: a folder on its way is a symbolic link", IDOK);  // the settings store's
  fs::create_directories(dir / "folder/real");
  fs::create_symlink(dir / "outside", dir / "folder/away");
  fs::create_symlink(dir / "folder", dir / "same");
  const struct {
    const char* what;
    std::string path;
  } ways[] = {
      {"the folder holding it a link to a folder outside", dir / "folder/away/made"},
      {"a folder two above it a link to the folder itself", dir / "same/real/made"},
  };
  for (const Kernel& kernel : kKernels) {
    const OnKernel on(kernel);
    for (const Writer& w : Writers()) {
      for (const auto& way : ways) {
        SCOPED_TRACE(std::string(w.name) + ", " + way.what);
        std::string why;
        EXPECT_FALSE(w.write(way.path, &why));
        if (w.words) {
          EXPECT_NE(why.find("a folder on its way is a symbolic link"), std::string::npos) << why;
        }
        EXPECT_TRUE(OutsideUntouched());
        EXPECT_FALSE(fs::exists(dir / "folder/real/made"));
      }
    }
  }
}

// Where the kernel has no openat2 the path is walked a part at a time: on
// every shape of path (empty and "." parts, a trailing slash, a relative
// one, a link at the end or on the way, a part too long for a name) it
// opens what openat2 opens, or fails with the same error.
TEST_F(HandedNames, APathWalkedPartByPartOpensWhatOpenat2Opens) {
  fs::create_directories(dir / "folder/real");
  WriteBytes(dir / "folder/real/file", "x");
  fs::create_symlink(dir / "folder/real", dir / "folder/away");
  const std::string root = dir.path(), tooLong(NAME_MAX + 1, 'n');
  const struct {
    std::string path;
    int flags;
  } paths[] = {
      {root + "/folder/real", O_PATH | O_DIRECTORY},
      {root + "//folder/./real/", O_PATH | O_DIRECTORY},
      {root + "/folder/real/file", O_RDONLY},
      {root + "/folder/real/file/", O_RDONLY},
      {root + "/folder/away", O_PATH | O_DIRECTORY},
      {root + "/folder/away/file", O_RDONLY},
      {root + "/folder/" + tooLong + "/file", O_RDONLY},
      {root + "/folder/none/file", O_RDONLY},
      {"folder/real/file", O_RDONLY},
      {".", O_PATH | O_DIRECTORY},
      {"/", O_PATH | O_DIRECTORY},
  };
  // A relative path is opened in the test's folder.
  const int at = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(at, 0);
  const auto open = [&](const Kernel& kernel, const std::string& path, int flags, struct stat* st) {
    const OnKernel on(kernel);
    const int fd = OpenWithNoLink(at, path, flags);
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
      EXPECT_EQ(::fstat(fd, st), 0);
      ::close(fd);
    }
    return error;
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.path.size() > 80 ? p.path.substr(0, 80) + "..." : p.path);
    struct stat whole {}, walked {};
    const int error = open(kKernels[0], p.path, p.flags, &whole);
    EXPECT_EQ(open(kKernels[1], p.path, p.flags, &walked), error) << std::strerror(error);
    if (error == 0) {
      EXPECT_TRUE(walked.st_dev == whole.st_dev && walked.st_ino == whole.st_ino);
    }
  }
  ::close(at);
}

// The program folder's own files written whole or kept locked (the label
// stocks, the unit settings, the lock file, a scratch file of the temp
// folder, a file whole in a folder held open) go through the owner of
// their folder: a folder on their way that is a link is never passed, and
// nothing is written where it leads.
TEST_F(HandedNames, TheProgramFoldersOwnFilesAreNeverReachedThroughALinkAbove) {
  ASSERT_TRUE(Lay(Stands::kNothing, "unused"));  // the file outside
  fs::create_directories(dir / "outside/temp");
  fs::create_symlink(dir / "outside", dir / "folder/away");
  const std::string away = dir / "folder/away";
  const struct {
    const char* what;
    std::function<bool()> write;
  } writers[] = {
      {"the label stocks", [&] { return SupplyLabelStocks(away + "/labels4.dat"); }},
      {"the unit settings", [&] { return WriteUnitSettings(away + "/unitset4.txt", UnitSettings{}) == 1; }},
      {"the lock file", [&] { return ProgramFolderHold().Take(away) == ProgramFolderHold::Result::kHeld; }},
      {"a scratch file",
       [&] {
         std::snprintf(TempFolder, sizeof TempFolder, "%s", (away + "/temp").c_str());
         std::string path, why;
         const int fd = MakeTempFile("rpt_1.txt", &path, &why);
         TempFolder[0] = '\0';
         if (fd >= 0) ::close(fd);
         return fd >= 0;
       }},
      {"a file whole in the folder made for it",
       [&] {
         OwnedFolder made;
         return MakeFolders(away + "/made", false, &made, nullptr).answer == LookAnswer::kFolder &&
                WriteFileWhole(made, "file", "x", 1) == 0;
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    EXPECT_FALSE(w.write());
    EXPECT_TRUE(OutsideUntouched());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "outside"), fs::directory_iterator()), 2)
        << "only the file and the folder laid there";
    EXPECT_TRUE(fs::is_empty(dir / "outside/temp"));
  }
}

// Reading: a regular file within its limit only, opened without waiting;
// the descriptor reads as a plain one afterwards.
TEST_F(HandedNames, AFileIsReadOnlyWhenItIsARegularFileWithinItsSize) {
  const std::string folder = dir / "folder";
  WriteBytes(folder + "/whole", "0123456789");
  ASSERT_TRUE(handed::PutUnder(handed::Put::kFifo, folder + "/fifo", ""));
  ASSERT_TRUE(handed::PutUnder(handed::Put::kDevice, folder + "/device", ""));
  ASSERT_TRUE(handed::PutUnder(handed::Put::kSparse, folder + "/sparse", ""));
  const struct {
    const char* name;
    long long limit;
    const char* why;  // empty: read
  } cases[] = {
      {"whole", 10, ""},
      {"whole", 9, "larger than 9 bytes"},
      {"fifo", 10, "not a regular file (a pipe)"},
      {"device", 10, ::geteuid() == 0 ? "not a regular file (a device)" : "symbolic link"},
      {"sparse", 1 << 20, "larger than 1048576 bytes"},
      {"missing", 10, "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const handed::Ran ran = handed::RunLimited(
        [&] {
          std::string why;
          std::FILE* f = OpenRegularStream(folder + "/" + c.name, c.limit, &why);
          char text[16] = {};
          const bool read = f && std::fread(text, 1, sizeof text, f) == 10 && std::string(text) == "0123456789";
          if (f) std::fclose(f);
          ::_exit(*c.why ? (!f && why.find(c.why) != std::string::npos ? 0 : 1) : (read ? 0 : 2));
        },
        10);
    EXPECT_FALSE(ran.hung);
    EXPECT_EQ(ran.exitCode, 0);
  }
}

// The temp folder: made private when missing or open to others, refused
// when it is a link or another user's; its files are made new, a leftover
// of an earlier run emptied, anything else under a name left and refused.
TEST_F(HandedNames, TheTempFolderIsTheProgramsOwnAndItsFilesAreMadeNew) {
  const std::string program = dir / "program";
  fs::create_directories(program);
  EXPECT_EQ(TakeTempFolder(program), "");
  EXPECT_EQ(std::string(TempFolder), program + "/temp");
  struct stat st {};
  ASSERT_EQ(::stat(TempFolder, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::chmod(TempFolder, 0755);
  EXPECT_EQ(TakeTempFolder(program), "");
  ASSERT_EQ(::stat(TempFolder, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a folder of the user's is made private";

  // Under the names of the files it makes.
  WriteBytes(handed::OutsideFile(dir / "outside"), "the user's own file outside");
  const auto outside = handed::Snapshot(dir / "outside");
  std::string path, why;
  WriteBytes(program + "/temp/rpt_1.txt", "an earlier run's lines");
  int fd = MakeTempFile("rpt_1.txt", &path, &why);
  ASSERT_GE(fd, 0) << why;
  ::close(fd);
  EXPECT_EQ(ReadBytes(path), "") << "a leftover of an earlier run is emptied";
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the lines of a report, a log of amounts: the user's alone";
  for (const handed::Put put : {handed::Put::kLinkOutside, handed::Put::kLinkDevNull, handed::Put::kFifo}) {
    SCOPED_TRACE(handed::Named(put));
    ASSERT_TRUE(handed::PutUnder(put, program + "/temp/IMPORT.TMP", dir / "outside"));
    const handed::Ran ran = handed::RunLimited(
        [&] {
          std::string p, w;
          ::_exit(MakeTempFile("IMPORT.TMP", &p, &w) < 0 && w.find("move it away") != std::string::npos ? 0 : 1);
        },
        10);
    EXPECT_FALSE(ran.hung);
    EXPECT_EQ(ran.exitCode, 0) << "made over what it did not make";
    EXPECT_TRUE(fs::is_symlink(program + "/temp/IMPORT.TMP") || fs::is_fifo(program + "/temp/IMPORT.TMP"))
        << "what it did not make stays";
  }
  EXPECT_EQ(handed::Changed(outside, handed::Snapshot(dir / "outside")), "");

  // A temp folder that is a link, or another user's, is not used.
  fs::remove_all(program + "/temp");
  fs::create_symlink(dir / "outside", program + "/temp");
  EXPECT_NE(TakeTempFolder(program).find("is not used: it is a symbolic link"), std::string::npos);
  EXPECT_LT(MakeTempFile("rpt_2.txt", &path, &why), 0);
  EXPECT_FALSE(fs::exists(dir / "outside/rpt_2.txt"));
  if (::geteuid() == 0) {
    fs::remove(program + "/temp");
    fs::create_directory(program + "/temp");
    ASSERT_EQ(::chown((program + "/temp").c_str(), 65534, 65534), 0);
    EXPECT_NE(TakeTempFolder(program).find("it belongs to another user"), std::string::npos);
    EXPECT_LT(MakeTempFile("rpt_2.txt", &path, &why), 0);
    EXPECT_FALSE(fs::exists(program + "/temp/rpt_2.txt"));
  }
  TempFolder[0] = '\0';
}

// A folder the books live in that another user owns, or others may write
// in, is told; one of the user's own that others may only read is not.
TEST_F(HandedNames, AFolderOthersMayWriteInIsTold) {
  const std::string folder = dir / "folder";
  const struct {
    mode_t mode;
    bool told;
  } cases[] = {{0700, false}, {0755, false}, {0775, true}, {0777, true}, {01777, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    const std::string words = FolderOpenToOthersWords(folder, "The program folder");
    EXPECT_EQ(!words.empty(), c.told) << words;
    if (c.told) {
      EXPECT_NE(words.find("The program folder, " + folder + ", can be written by other users"), std::string::npos);
    }
  }
  ::chmod(folder.c_str(), 0700);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_NE(FolderOpenToOthersWords(folder, "The folder of fiscal year 2026").find("belongs to another user"),
              std::string::npos);
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
  }
}

// Told once while the words stand: not again for the same facts, again
// once they changed; never inside a screen's save that opens the year
// again: held back, and told once as that save ends.
TEST_F(HandedNames, AFolderOthersMayWriteInIsToldOnceWhileItsWordsStand) {
  const std::string folder = dir / "told once";
  ASSERT_TRUE(fs::create_directory(folder));
  static std::string where;
  where = folder;
  std::vector<std::string> shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown.push_back(info.text);
    return IDOK;
  });
  const auto tell = [&] {
    shown.clear();
    TellFolderOpenToOthersOnce(folder, "The program folder");
    return shown.size();
  };
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  // Inside a screen's save that opens the year again: nothing.
  SetYearReopener([] {
    TellFolderOpenToOthersOnce(where, "The program folder");
    return true;
  });
  shown.clear();
  EXPECT_TRUE(ReopenLoadedYear());
  EXPECT_TRUE(ReopenLoadedYear());
  EXPECT_EQ(shown, std::vector<std::string>{});
  SetYearReopener(nullptr);
  TellFolderWordsHeldBack();
  EXPECT_EQ(shown.size(), 1u) << "not said, once, as the save that opened the year again ended";
  EXPECT_EQ(tell(), 0u) << "said again, nothing changed";
  TellFolderWordsHeldBack();
  EXPECT_EQ(shown, std::vector<std::string>{});
  ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
  EXPECT_EQ(tell(), 1u) << "not said once its modes changed";
  EXPECT_EQ(tell(), 0u);
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(tell(), 0u);
  automation::ClearResponder();
}

}  // namespace
