// The steps that must reach the disk whole: a file written aside and renamed
// into place, a folder synced, a file of unknown origin read only when it is
// a regular file of a known greatest size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/RegularFile.h"
#include "support/FailingCalls.h"

namespace {

namespace fs = std::filesystem;

TEST(FileCalls, AWholeWriteFailingAtAnyCallIsToldAndLeavesTheOldFile) {
  TempFolder dir;
  const std::string path = dir / "config4.sl";
  WriteBytes(path, "old");
  FailingCalls calls;
  ASSERT_EQ(WriteFileAtomic(path.c_str(), "new", 3), 0);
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
      EXPECT_EQ(WriteFileAtomic(path.c_str(), "new", 3) == 0, harmless);
      EXPECT_EQ(ReadBytes(path), harmless ? "new" : "old");
      int files = 0;
      for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
      EXPECT_EQ(files, 1) << "a copy was left beside the file";
    }
  }
  // Nothing there before: a flush that fails leaves the new file whole in
  // its place (not known to last, and told), never nothing.
  fs::remove(path);
  calls.Reset();
  calls.Fail(count - 2, EIO);  // the folder's flush (no link aside: one call fewer)
  EXPECT_NE(WriteFileAtomic(path.c_str(), "new", 3), 0);
  EXPECT_EQ(calls.Log()[count - 2], "Sync " + dir.path());
  EXPECT_EQ(ReadBytes(path), "new");
}

TEST(FileCalls, AFolderSyncTellsWhenItCannotBeDone) {
  TempFolder dir;
  EXPECT_TRUE(SyncFolder(dir.path()));
  EXPECT_TRUE(SyncFolderOf(dir / "any"));
  EXPECT_FALSE(SyncFolder(dir / "missing"));
  EXPECT_EQ(errno, ENOENT);
  FailingCalls calls;
  calls.Fail(1, EIO);  // the sync, after the folder's open
  EXPECT_FALSE(SyncFolder(dir.path()));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(calls.Log(), (std::vector<std::string>{"Open " + dir.path(), "Sync " + dir.path()}));
}

// Reads in a child process, so that a read that never ends fails the test
// after a few seconds instead of hanging it.
TEST(FileCalls, AFolderPathIsMadePrivateWithEachFolderFlushedIntoItsParentBeforeTheNext) {
  TempFolder dir;
  const std::string a = dir / "a", b = a + "/b";
  FailingCalls calls;
  ASSERT_TRUE(MakeFolderPath(b));
  EXPECT_EQ(calls.Log(), (std::vector<std::string>{"MakeFolder " + a, "Open " + dir.path(), "Sync " + dir.path(),
                                                   "MakeFolder " + b, "Open " + a, "Sync " + a}));
  EXPECT_EQ(fs::status(b).permissions() & fs::perms::all, fs::perms::owner_all);
  // There already: nothing to make or flush.
  calls.Reset();
  EXPECT_TRUE(MakeFolderPath(b));
  EXPECT_TRUE(calls.Log().empty());
  // A flush that fails is a failure.
  fs::remove_all(a);
  calls.FailOn(filecalls::Call::Sync, a);
  EXPECT_FALSE(MakeFolderPath(b));
}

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

}  // namespace
