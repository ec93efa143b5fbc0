// The one reader and writer of a year operation's records: what a read
// answers for each thing that may lie under a record's name, and a write
// that never reaches through a name to another file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "store/FailingCalls.h"
#include "store/OperationRecord.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

namespace {

// The program's own file at `path` removed through the owner of the folder
// holding it.
RemovalDone RemoveOwnFileAt(const std::string& path) {
  return RemoveOwnFile(OwnedFolder::Open(FolderHolding(path)), NameIn(path));
}

class RecordFolder : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/op-record-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    fs::create_directories(home + "/fy2025");
    fs::create_directories(home + "/fy2026");
    other = home + "/fy2025/trans425.dat";
    record = home + "/fy2026/yearop426.jnl";
    Put(other, "2025's transactions");
  }
  void TearDown() override {
    failing_calls::Unreadable("", 0);
    fs::remove_all(home);
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string home;
  std::string other;   // another year's books, which no record's name may reach
  std::string record;  // a record's name in the year's folder
};

TEST_F(RecordFolder, EachThingUnderARecordsNameReadsAsNoneReadOrCannotBeRead) {
  const std::string whole = "Operation = Restore\r\nEnd = 1\r\n";
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;  // puts it under the name
    RecordRead answer;
    int error;
    std::string text;
  } cases[] = {
      {"nothing", [](const std::string&) {}, RecordRead::kNone, 0, ""},
      {"a record", [&](const std::string& p) { Put(p, whole); }, RecordRead::kRead, 0, whole},
      // Cut short, it reads as the bytes it has: its parser tells it.
      {"a record cut short", [&](const std::string& p) { Put(p, whole.substr(0, 9)); }, RecordRead::kRead, 0,
       whole.substr(0, 9)},
      {"an empty file", [&](const std::string& p) { Put(p, ""); }, RecordRead::kRead, 0, ""},
      {"a record whose reads fail",
       [&](const std::string& p) {
         Put(p, whole);
         failing_calls::Unreadable(p, EIO, failing_calls::ReadFails::kAtRead);
       },
       RecordRead::kUnreadable, EIO, ""},
      {"a record whose open is refused",
       [&](const std::string& p) {
         Put(p, whole);
         failing_calls::Unreadable(p, EACCES, failing_calls::ReadFails::kAtOpen);
       },
       RecordRead::kUnreadable, EACCES, ""},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, RecordRead::kUnreadable, EISDIR, ""},
      {"a symbolic link to another year's books", [&](const std::string& p) { fs::create_symlink(other, p); },
       RecordRead::kUnreadable, ELOOP, ""},
      {"a dangling symbolic link", [&](const std::string& p) { fs::create_symlink(home + "/nowhere", p); },
       RecordRead::kUnreadable, ELOOP, ""},
      {"a hard link of another year's books", [&](const std::string& p) { fs::create_hard_link(other, p); },
       RecordRead::kUnreadable, EMLINK, ""},
      // The second name its writer keeps while it replaces it, left by a
      // step that failed: the same record.
      {"a record with its writer's second name beside it",
       [&](const std::string& p) {
         Put(p, whole);
         fs::create_hard_link(p, p + ".Ab3x9K");
       },
       RecordRead::kRead, 0, whole},
      {"a record with a second name of another kind beside it",
       [&](const std::string& p) {
         Put(p, whole);
         fs::create_hard_link(p, p + ".copy");
       },
       RecordRead::kUnreadable, EMLINK, ""},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, RecordRead::kUnreadable, EINVAL, ""},
      {"a file larger than any record",
       [](const std::string& p) { Put(p, std::string(static_cast<std::size_t>(kOperationRecordLimit) + 1, 'x')); },
       RecordRead::kUnreadable, EFBIG, ""},
  };
  for (const auto& c : cases) {
    c.make(record);
    const RecordText read = ReadOperationRecord(record);
    failing_calls::Unreadable("", 0);
    EXPECT_EQ(read.answer, c.answer) << c.what;
    EXPECT_EQ(read.error, c.error) << c.what;
    EXPECT_EQ(read.text, c.text) << c.what;
    if (c.answer == RecordRead::kUnreadable) {
      EXPECT_EQ(read.why.rfind(record, 0), 0U) << c.what << ": " << read.why;
    }
    EXPECT_EQ(Bytes(other), "2025's transactions") << c.what;
    fs::remove_all(home + "/fy2026");
    fs::create_directory(home + "/fy2026");
  }
  // Nor is a record under a name whose folder is a file.
  EXPECT_EQ(ReadOperationRecord(other + "/yearop426.jnl").answer, RecordRead::kNone);
}

// Whatever lies under the name, a write replaces the name and never
// reaches through it; a folder there is never replaced. Both writers.
TEST_F(RecordFolder, AWriteReplacesTheNameAndNeverWritesThroughALinkOrIntoAFolder) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    bool written;
  } cases[] = {
      {"nothing", [](const std::string&) {}, true},
      {"an older record", [](const std::string& p) { Put(p, "Operation = Rollover\r\n"); }, true},
      {"a symbolic link to another year's books", [&](const std::string& p) { fs::create_symlink(other, p); }, true},
      {"a dangling symbolic link", [&](const std::string& p) { fs::create_symlink(home + "/made-there", p); }, true},
      {"a hard link of another year's books", [&](const std::string& p) { fs::create_hard_link(other, p); }, true},
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, false},
  };
  const std::string bytes = "Operation = Delete\r\nEnd = 1\r\n";
  for (const bool inPlace : {false, true}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.what) + (inPlace ? " (in place)" : "");
      c.make(record);
      const Outcome written = inPlace ? WriteOperationRecordInPlace(record, bytes) : WriteOperationRecord(record, bytes);
      EXPECT_EQ(static_cast<bool>(written), c.written) << what << ": " << written.TextWithReason();
      EXPECT_EQ(Bytes(other), "2025's transactions") << what;
      EXPECT_FALSE(fs::exists(home + "/made-there")) << what;
      struct stat st {};
      ASSERT_EQ(::lstat(record.c_str(), &st), 0) << what;
      if (c.written) {
        EXPECT_TRUE(S_ISREG(st.st_mode)) << what;
        EXPECT_EQ(st.st_nlink, 1U) << what;
        EXPECT_EQ(st.st_mode & 0777, 0600U) << what;
        EXPECT_EQ(ReadOperationRecord(record).text, bytes) << what;
      } else {
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << what;
        EXPECT_EQ(written.Error(), EISDIR) << what;
        EXPECT_NE(written.Text().find(record), std::string::npos) << written.Text();
        EXPECT_TRUE(fs::exists(record + "/inside")) << what;
      }
      fs::remove_all(record);
      // No temporary copy is left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(home + "/fy2026"), fs::directory_iterator()), 0) << what;
    }
  }
}

// The first write in place makes the record under its own name (cut
// short, a start of its bytes lies there, never a stray copy); a failed
// step is told with its errno, naming the file, and leaves the name as it
// was.
TEST_F(RecordFolder, TheFirstWriteInPlaceMakesTheNameItselfAndAFailedWriteLeavesTheNameAsItWas) {
  {
    FailingCalls calls;
    ASSERT_TRUE(WriteOperationRecordInPlace(record, "whole\r\n"));
    EXPECT_EQ(calls.Log().front(), "Open " + record);
    EXPECT_EQ(calls.Log().back(), "Sync " + home + "/fy2026");
    // Its own file there is cut and written again where it lies.
    struct stat first {}, st {};
    ASSERT_EQ(::lstat(record.c_str(), &first), 0);
    calls.Reset();
    ASSERT_TRUE(WriteOperationRecordInPlace(record, "again\r\n"));
    EXPECT_EQ(calls.Log().front(), "Open " + record);
    ASSERT_EQ(::lstat(record.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, first.st_ino);
    EXPECT_EQ(Bytes(record), "again\r\n");
    fs::remove(record);
  }
  for (const bool there : {false, true}) {
    for (const filecalls::Call call : {filecalls::Call::Open, filecalls::Call::Write, filecalls::Call::Sync,
                                       filecalls::Call::Close, filecalls::Call::Rename}) {
      if (there) Put(record, "before");
      FailingCalls calls;
      calls.FailOn(call, "fy2026", ENOSPC);
      const Outcome written = WriteOperationRecord(record, "after");
      EXPECT_FALSE(written) << FailingCalls::Name(call);
      EXPECT_EQ(written.Error(), ENOSPC) << FailingCalls::Name(call);
      EXPECT_NE(written.Text().find(record), std::string::npos) << written.Text();
      EXPECT_EQ(fs::exists(record), there) << FailingCalls::Name(call);
      if (there) {
        EXPECT_EQ(Bytes(record), "before") << FailingCalls::Name(call);
      }
      calls.Reset();
      fs::remove_all(record);
      EXPECT_EQ(std::distance(fs::directory_iterator(home + "/fy2026"), fs::directory_iterator()), 0);
    }
  }
}

TEST_F(RecordFolder, ARemovalTakesTheNameAloneAndNeverAFolder) {
  EXPECT_TRUE(RemoveOperationRecord(record));  // none there
  Put(record, "x");
  FailingCalls calls;
  ASSERT_TRUE(RemoveOperationRecord(record));
  EXPECT_FALSE(fs::exists(record));
  EXPECT_EQ(calls.Log().back(), "Sync " + home + "/fy2026");
  // A link goes as the name it is; what it names stays.
  for (const bool hard : {false, true}) {
    if (hard) fs::create_hard_link(other, record);
    else fs::create_symlink(other, record);
    ASSERT_TRUE(RemoveOperationRecord(record));
    EXPECT_FALSE(fs::symlink_status(record).type() != fs::file_type::not_found);
    EXPECT_EQ(Bytes(other), "2025's transactions");
  }
  fs::create_directories(record + "/inside");
  const Outcome removed = RemoveOperationRecord(record);
  EXPECT_FALSE(removed);
  EXPECT_EQ(removed.Error(), EISDIR);
  EXPECT_TRUE(fs::exists(record + "/inside"));
  calls.Reset();
  fs::remove_all(record);
  Put(record, "x");
  calls.FailOn(filecalls::Call::Unlink, record, EIO);
  EXPECT_EQ(RemoveOperationRecord(record).Error(), EIO);
  EXPECT_TRUE(fs::exists(record));
}

// The temporary copy of a whole write reaches the disk before it takes the
// record's name: a cut after the rename would otherwise leave an empty
// record where a whole one stood.
TEST_F(RecordFolder, AWholeWritesTemporaryIsSyncedBeforeItTakesTheName) {
  Put(record, "before");
  FailingCalls calls;
  ASSERT_TRUE(WriteOperationRecord(record, "after"));
  const std::vector<std::string>& log = calls.Log();
  long synced = -1, renamed = -1;
  for (long i = 0; i < static_cast<long>(log.size()); ++i) {
    if (synced < 0 && log[i].rfind("Sync " + record + ".", 0) == 0) synced = i;
    if (renamed < 0 && log[i].rfind("Rename ", 0) == 0) renamed = i;
  }
  ASSERT_GE(renamed, 0) << ::testing::PrintToString(log);
  EXPECT_GE(synced, 0) << ::testing::PrintToString(log);
  EXPECT_LT(synced, renamed) << ::testing::PrintToString(log);
  EXPECT_EQ(Bytes(record), "after");
}

// A write in place never reaches another file through what is put under
// the record's name between its look and its open (another program, a
// copy run): a symbolic link to the record's own file moved aside, a second
// name given to the record, a second name of another file where none was.
TEST_F(RecordFolder, AWriteInPlaceNeverReachesAnotherFileThroughANamePlantedBeforeItsOpen) {
  const std::string aside = home + "/fy2025/moved-aside";
  const struct {
    const char* what;
    bool there;  // the record there at the look
    std::function<void()> plant;
  } cases[] = {
      {"a symbolic link to the record moved aside", true,
       [&] {
         fs::rename(record, aside);
         fs::create_symlink(aside, record);
       }},
      {"a second name of the record", true, [&] { fs::create_hard_link(record, aside); }},
      {"a second name of another file where none was", false, [&] { fs::create_hard_link(other, record); }},
  };
  for (const auto& c : cases) {
    fs::remove(aside);
    fs::remove(record);
    Put(other, "2025's transactions");
    if (c.there) Put(record, "before");
    bool planted = false;
    filecalls::SetFailureHook([&](filecalls::Call call, const std::string& path) {
      if (call == filecalls::Call::Open && path == record && !planted) {
        planted = true;
        c.plant();
      }
      return 0;
    });
    const Outcome written = WriteOperationRecordInPlace(record, "after");
    filecalls::SetFailureHook(nullptr);
    ASSERT_TRUE(planted) << c.what;
    EXPECT_EQ(Bytes(other), "2025's transactions") << c.what;
    if (c.there) {
      EXPECT_EQ(Bytes(aside), "before") << c.what;
    }
    // Refused, or written into a file of the record's own under its name.
    if (written) {
      EXPECT_EQ(fs::symlink_status(record).type(), fs::file_type::regular) << c.what;
      EXPECT_EQ(fs::hard_link_count(record), 1u) << c.what;
      EXPECT_EQ(Bytes(record), "after") << c.what;
    }
  }
}

// Only nothing under the name is a record that is gone: a look that failed
// otherwise (a name too long, a folder that cannot be searched) may hide
// one, and the removal fails, told.
TEST_F(RecordFolder, ARemovalWhoseLookFailedOtherwiseThanNotThereFails) {
  const std::string tooLong = home + "/fy2026/" + std::string(300, 'a');
  const Outcome removed = RemoveOperationRecord(tooLong);
  EXPECT_FALSE(removed);
  EXPECT_EQ(removed.Error(), ENAMETOOLONG);
  EXPECT_NE(removed.Text().find(tooLong), std::string::npos) << removed.Text();
  const RemovalDone own = RemoveOwnFileAt(tooLong);
  EXPECT_EQ(own.answer, Removal::kFailed);
  EXPECT_EQ(own.failure.Error(), ENAMETOOLONG);
}

// The removal of a file of the program's own in a year's folder answers
// which of four things happened; only a failed call stops an operation.
TEST_F(RecordFolder, ARemovalOfTheProgramsOwnFileAnswersRemovedNotThereLeftInPlaceOrFailed) {
  (void)YearNamesLeftInPlace();
  EXPECT_EQ(RemoveOwnFileAt(record).answer, Removal::kNotThere);
  Put(record, "x");
  EXPECT_EQ(RemoveOwnFileAt(record).answer, Removal::kRemoved);
  EXPECT_FALSE(fs::exists(record));
  const struct {
    const char* what;
    std::function<void()> make;
    const char* named;
  } cases[] = {
      {"a folder", [&] { fs::create_directories(record + "/inside"); }, "(a folder)"},
      {"a symbolic link", [&] { fs::create_symlink(other, record); }, "(a symbolic link)"},
      {"a second name", [&] { fs::create_hard_link(other, record); }, "(a second name of another file"},
  };
  for (const auto& c : cases) {
    c.make();
    const fs::file_type type = fs::symlink_status(record).type();
    EXPECT_EQ(RemoveOwnFileAt(record).answer, Removal::kLeftInPlace) << c.what;
    EXPECT_EQ(RemoveOwnFileAt(record).answer, Removal::kLeftInPlace) << c.what;
    EXPECT_EQ(fs::symlink_status(record).type(), type) << c.what;
    EXPECT_EQ(Bytes(other), "2025's transactions") << c.what;
    const std::string told = YearNamesLeftInPlace();
    EXPECT_NE(told.find(record + " " + c.named), std::string::npos) << told;
    EXPECT_EQ(told.find(record), told.rfind(record)) << "named once: " << told;
    EXPECT_EQ(YearNamesLeftInPlace(), "") << "told once";
    fs::remove_all(record);
  }
  // The second name a whole write keeps of the record it replaces, left by
  // a stop before its rename, is the program's own in both directions.
  Put(record, "x");
  const std::string kept = record + ".a1b2c3";
  fs::create_hard_link(record, kept);
  EXPECT_EQ(RemoveOwnFileAt(kept).answer, Removal::kRemoved);
  EXPECT_EQ(YearNamesLeftInPlace(), "");
  EXPECT_EQ(Bytes(record), "x");
  fs::create_hard_link(record, kept);
  EXPECT_EQ(RemoveOwnFileAt(record).answer, Removal::kRemoved);
  EXPECT_EQ(YearNamesLeftInPlace(), "");
  fs::remove(kept);
  Put(record, "x");
  FailingCalls calls;
  calls.FailOn(filecalls::Call::Unlink, record, EIO);
  const RemovalDone failed = RemoveOwnFileAt(record);
  EXPECT_EQ(failed.answer, Removal::kFailed);
  EXPECT_EQ(failed.failure.Error(), EIO);
  EXPECT_NE(failed.failure.Text().find(record), std::string::npos);
  EXPECT_TRUE(fs::exists(record));
}

}  // namespace
