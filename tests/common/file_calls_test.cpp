// The steps that must reach the disk whole: a file written aside and renamed
// into place, a folder synced, a file of unknown origin read only when it is
// a regular file of a known greatest size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/ProgramFolderLock.h"
#include "common/RegularFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/gfx/GdiObject.h"
#include "support/OpenWatch.h"
#include "support/FailingCalls.h"

namespace {

namespace fs = std::filesystem;

// The file at `path` written whole through its folder's owner.
int WriteWhole(const std::string& path, const char* bytes) {
  return WriteFileWhole(OwnedFolder::Open(FolderHolding(path)), NameIn(path), bytes, std::strlen(bytes));
}

TEST(FileCalls, AWholeWriteFailingAtAnyCallIsToldAndLeavesTheOldFile) {
  TempFolder dir;
  const std::string path = dir / "config4.sl";
  WriteBytes(path, "old");
  FailingCalls calls;
  ASSERT_EQ(WriteWhole(path, "new"), 0);
  const int count = calls.Count();
  const std::vector<std::string> steps = calls.Log();
  // The copy made, written, synced and closed; the old file linked aside;
  // the rename; the folder (opened once, before all of them) synced.
  ASSERT_EQ(count, 7) << ::testing::PrintToString(calls.Log());
  for (const int error : {EIO, ENOSPC, EROFS}) {
    for (int n = 0; n < count; ++n) {
      SCOPED_TRACE(std::to_string(error) + " at " + steps[n]);
      WriteBytes(path, "old");
      calls.Reset();
      calls.Fail(n, error);
      // Without the link aside (as on a file system without links) the
      // new file is still put in place whole.
      const bool harmless = n == 4;
      EXPECT_EQ(WriteWhole(path, "new") == 0, harmless);
      EXPECT_EQ(ReadBytes(path), harmless ? "new" : "old");
      int files = 0;
      for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
      EXPECT_EQ(files, 1) << "a copy was left beside the file";
    }
  }
  // Nothing there before: a flush that fails is told as a failure and
  // leaves nothing under the name, as before, and no temporary beside it.
  fs::remove(path);
  calls.Reset();
  calls.Fail(count - 2, EIO);  // the folder's flush (no link aside: one call fewer)
  EXPECT_NE(WriteWhole(path, "new"), 0);
  EXPECT_EQ(calls.Log()[count - 2], "Sync " + dir.path());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(dir.path())) << "a temporary was left beside the name";
}

// A rename that must not replace works on every drive: one that takes
// renameat2's RENAME_NOREPLACE, one that does not but makes hard links, and
// one with neither (exFAT through its FUSE driver: EINVAL, then EPERM),
// where the lock its callers hold keeps every other program of ours out
// between the look and the rename. Whatever stands under the new name
// stays, and the rename is refused with EEXIST.
TEST(FileCalls, ARenameThatMustNotReplaceWorksOnEveryDrive) {
  const struct {
    const char* drive;
    std::vector<std::pair<filecalls::Call, int>> lacks;
  } drives[] = {
      {"a drive that takes it", {}},
      {"no RENAME_NOREPLACE", {{filecalls::Call::Rename, EINVAL}}},
      {"neither RENAME_NOREPLACE nor hard links", {{filecalls::Call::Rename, EINVAL}, {filecalls::Call::Link, EPERM}}},
  };
  const struct {
    const char* what;
    std::function<void(const std::string& to)> lay;  // what stands under the new name (nothing: none)
  } targets[] = {
      {"nothing", [](const std::string&) {}},
      {"a file", [](const std::string& to) { WriteBytes(to, "theirs"); }},
      {"a folder", [](const std::string& to) { fs::create_directory(to); }},
      {"a link to nothing", [](const std::string& to) { fs::create_symlink("/nonexistent", to); }},
  };
  for (const auto& d : drives) {
    for (const auto& t : targets) {
      SCOPED_TRACE(std::string(d.drive) + ", " + t.what + " under the new name");
      TempFolder dir;
      WriteBytes(dir / "mine", "mine");
      t.lay(dir / "taken");
      const bool free = std::string(t.what) == "nothing";
      FailingCalls calls;
      for (const auto& [call, error] : d.lacks) calls.Lacks(call, error);
      const OwnedFolder folder = OwnedFolder::Open(dir.path());
      errno = 0;
      EXPECT_EQ(folder.Rename("mine", "taken", false), free);
      if (free) {
        EXPECT_EQ(ReadBytes(dir / "taken"), "mine");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "mine")));
        struct stat st {};
        ASSERT_EQ(::stat((dir / "taken").c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u) << "a second name left";
        continue;
      }
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(ReadBytes(dir / "mine"), "mine");
      const fs::file_status there = fs::symlink_status(dir / "taken");
      const std::string what = t.what;
      EXPECT_TRUE(what == "a file" ? ReadBytes(dir / "taken") == "theirs"
                  : what == "a folder" ? fs::is_directory(there)
                                       : fs::is_symlink(there))
          << "what stood there changed";
    }
  }
  // A failure that is no "not taken" is the rename's own, told as it is.
  TempFolder dir;
  WriteBytes(dir / "mine", "mine");
  FailingCalls calls;
  calls.Lacks(filecalls::Call::Rename, EINVAL);
  calls.Lacks(filecalls::Call::Link, EIO);
  errno = 0;
  EXPECT_FALSE(OwnedFolder::Open(dir.path()).Rename("mine", "taken", false));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(ReadBytes(dir / "mine"), "mine");
  EXPECT_FALSE(fs::exists(dir / "taken"));
}

// On a drive without RENAME_NOREPLACE the rename is a second name, then the
// first removed: when that removal fails, the second name goes again, so
// that the file keeps its one name and nothing stands under the new one.
TEST(FileCalls, ARenameByASecondNameWhoseFirstCannotGoTakesTheSecondBack) {
  TempFolder dir;
  WriteBytes(dir / "mine", "mine");
  FailingCalls calls;
  calls.Lacks(filecalls::Call::Rename, EINVAL);
  calls.FailOn(filecalls::Call::Unlink, "taken", EIO);
  errno = 0;
  EXPECT_FALSE(OwnedFolder::Open(dir.path()).Rename("mine", "taken", false));
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "taken"))) << "the second name was left";
  EXPECT_EQ(ReadBytes(dir / "mine"), "mine");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "mine").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

TEST(FileCalls, AFolderPathIsMadePrivateWithEachFolderFlushedIntoItsParentBeforeTheNext) {
  TempFolder dir;
  const std::string a = dir / "a", b = a + "/b";
  FailingCalls calls;
  ASSERT_TRUE(MakeFolders(b, false).IsOpen());
  EXPECT_EQ(calls.Log(),
            (std::vector<std::string>{"MakeFolder " + a, "Sync " + dir.path(), "MakeFolder " + b, "Sync " + a}));
  EXPECT_EQ(fs::status(b).permissions() & fs::perms::all, fs::perms::owner_all);
  // There already: nothing to make or flush.
  calls.Reset();
  EXPECT_TRUE(MakeFolders(b, false).IsOpen());
  EXPECT_TRUE(calls.Log().empty());
  // A flush that fails is a failure.
  fs::remove_all(a);
  calls.FailOn(filecalls::Call::Sync, a);
  EXPECT_FALSE(MakeFolders(b, false).IsOpen());
}

// Reads in a child process, so that a read that never ends fails the test
// after a few seconds instead of hanging it.
struct ReadOutcome {
  bool ended = false;
  bool read = false;
};
ReadOutcome ReadInChild(const std::string& path, long long limit, const std::string& expected) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    std::string text, reason;
    const bool read = ReadRegularFile(path, limit, &text, &reason);
    ::_exit(read ? (text == expected ? 0 : 2) : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ReadOutcome out;
  out.ended = WIFEXITED(status);
  out.read = out.ended && WEXITSTATUS(status) == 0;
  return out;
}

TEST(RegularFiles, OnlyARegularFileWithinItsLimitIsReadAndNeverPastIt) {
  TempFolder dir;
  WriteBytes(dir / "whole", "0123456789");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink(dir / "whole", dir / "link");
  fs::create_directory(dir / "folder");
  const struct {
    const char* name;
    long long limit;
    bool read;
  } cases[] = {
      {"whole", 10, true},    // exactly its limit
      {"whole", 1 << 20, true},
      {"whole", 9, false},    // larger than its limit
      {"fifo", 10, false},    // would wait for a writer for ever
      {"zero", 10, false},    // a link to a device that never ends
      {"link", 10, false},    // a link, even to a good file
      {"folder", 10, false},
      {"missing", 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.limit));
    const ReadOutcome out = ReadInChild(dir / c.name, c.limit, "0123456789");
    EXPECT_TRUE(out.ended) << "the read never ended";
    EXPECT_EQ(out.read, c.read);
  }
  // The pieces given add up to the file, and a reason comes with a refusal.
  long long total = 0;
  std::string reason;
  EXPECT_TRUE(ReadRegularFile(dir / "whole", 10, [&](const unsigned char*, std::size_t n) { total += n; }, &reason));
  EXPECT_EQ(total, 10);
  EXPECT_FALSE(ReadRegularFile(dir / "zero", 10, [&](const unsigned char*, std::size_t n) { total += n; }, &reason));
  EXPECT_EQ(reason, "it is a symbolic link");
  EXPECT_EQ(total, 10);
}

// Every reader of a file someone may have handed over looks at the name
// before it opens it: a FIFO or a device under the name (or, for a reader
// that follows links, reached through one) is refused without ever being
// opened, since an open alone may act or wait. A regular file is read.
TEST(RegularFiles, EveryReaderLooksBeforeItOpensAndOpensOnlyARegularFile) {
  TempFolder dir;
  WriteBytes(dir / "whole", "0123456789");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "to fifo");
  // A device of the user's own folder, as root can make one.
  const bool device = ::geteuid() == 0 && ::mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  const OwnedFolder folder = OwnedFolder::Open(dir.path());
  const auto any = [](const struct stat&, int*) { return std::string(); };
  const auto ignore = [](const unsigned char*, std::size_t) {};
  const auto closed = [](int fd) {
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  };
  const struct {
    const char* reader;
    bool followsLinks;
    std::function<bool(const std::string& name)> read;  // true when it read (or opened) the file
  } readers[] = {
      {"OpenRegularFile", false, [&](const std::string& n) { return closed(OpenRegularFile(dir / n, 100, nullptr)); }},
      {"OpenRegularStream", false,
       [&](const std::string& n) {
         std::FILE* f = OpenRegularStream(dir / n, 100, nullptr);
         if (f) std::fclose(f);
         return f != nullptr;
       }},
      {"ReadRegularFile", false,
       [&](const std::string& n) {
         std::string text;
         return ReadRegularFile(dir / n, 100, &text, nullptr);
       }},
      {"ReadRegularFileAt", false,
       [&](const std::string& n) {
         std::string text;
         return ReadRegularFileAt(folder.Descriptor(), n, 100, &text, nullptr);
       }},
      {"ReadFileLooked", false,
       [&](const std::string& n) {
         std::string why;
         return ReadFileLooked(dir / n, 100, any, ignore, &why) == 0 && why.empty();
       }},
      {"OwnedFolder::ReadFile", false,
       [&](const std::string& n) {
         std::string why;
         return folder.ReadFile(n, 100, any, ignore, &why) == 0 && why.empty();
       }},
      {"OwnedFolder::OpenToRead", false, [&](const std::string& n) { return closed(folder.OpenToRead(n)); }},
      {"OpenRegularToRead following links", true,
       [&](const std::string& n) { return closed(OpenRegularToRead(AT_FDCWD, dir / n, true, nullptr, nullptr)); }},
      {"LoadBitmapFile", true,
       [&](const std::string& n) {
         HBITMAP b = LoadBitmapFile((dir / n).c_str());
         if (b) ::DeleteObject(b);
         return b != nullptr;
       }},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.reader);
    std::vector<std::string> names = {"fifo", "to fifo"};
    if (device) names.push_back("device");
    for (const std::string& name : names) {
      testsupport::OpenWatch watch(dir / (name == "to fifo" ? "fifo" : name));
      ASSERT_TRUE(watch.Watching());
      EXPECT_FALSE(r.read(name)) << name << " was read";
      EXPECT_FALSE(watch.Opened()) << name << " was opened";
    }
    // A regular file is read (the picture loader reads only pictures).
    if (std::string(r.reader) != "LoadBitmapFile") {
      EXPECT_TRUE(r.read("whole"));
    }
  }
  // The words a running copy left in its program folder's lock file.
  fs::create_directory(dir / "program");
  ASSERT_EQ(::mkfifo((dir / "program/tornel.lock").c_str(), 0600), 0);
  testsupport::OpenWatch lock(dir / "program/tornel.lock");
  EXPECT_EQ(ProgramFolderLockWords(OwnedFolder::Open(dir / "program")), "");
  EXPECT_FALSE(lock.Opened()) << "the lock file was opened";
}

}  // namespace
