// The record files the store operations write, known from one operation to
// the next: what is asked of the system, when, and what is given instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "store/Fixture.h"
#include "store/RecIO.h"
#include "store/RecordFileCache.h"
#include "store/StoreUndo.h"

namespace fs = std::filesystem;

namespace {

int namesAsked = 0;
std::string NameOf(std::FILE*) {
  ++namesAsked;
  return "acct408.dat";
}

// The file behind `stream` as the cache finds it; the test fails when the
// system cannot tell.
RecordFileCache::Found FoundIn(RecordFileCache& cache, std::FILE* stream, bool keptOpen, const std::string& folder) {
  RecordFileCache::Found found;
  const Outcome asked = cache.Find(stream, keptOpen, folder, &found);
  EXPECT_TRUE(asked) << asked.TextWithReason();
  return found;
}

class RecordFileCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    namesAsked = 0;
    path = fy.home() + "/acct408.dat";
    std::FILE* made = std::fopen(path.c_str(), "wb");
    std::fputs("0123456789", made);
    std::fclose(made);
    stream = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(stream, nullptr);
  }
  void TearDown() override {
    if (stream) std::fclose(stream);
  }
  // The file grows behind the cache's back, as nothing but an operation
  // may make it grow.
  void Grow() const {
    std::FILE* other = std::fopen(path.c_str(), "ab");
    std::fputs("more", other);
    std::fclose(other);
  }

  fixture::FiscalYear fy;
  std::string path;
  std::FILE* stream = nullptr;
};

TEST_F(RecordFileCacheTest, AKeptOpenWritableStreamIsAskedOnceUntilItsStreamsAreForgotten) {
  RecordFileCache cache(NameOf);
  RecordFileCache::Found found = FoundIn(cache, stream, true, "/books");
  ASSERT_NE(found.file, nullptr);
  EXPECT_TRUE(found.writable);
  EXPECT_EQ(found.file->size, 10);
  EXPECT_EQ(found.file->name, "acct408.dat");
  // The kept operations leave the file at the size they wrote.
  found.file->size = 12;
  Grow();
  found = FoundIn(cache, stream, true, "/books");
  EXPECT_EQ(found.file->size, 12) << "asked again";
  EXPECT_TRUE(found.writable);
  // Forgotten (a record file opened, a write outside an operation, an
  // undo): asked again.
  cache.ForgetStreams();
  EXPECT_EQ(FoundIn(cache, stream, true, "/books").file->size, 14);
  // Another year's folder: known no more, and named again there.
  EXPECT_EQ(FoundIn(cache, stream, true, "/other").file->size, 14);
  EXPECT_EQ(namesAsked, 2);
}

TEST_F(RecordFileCacheTest, AStreamNotKeptOpenOrThatCannotWriteIsAskedEachTime) {
  RecordFileCache cache(NameOf);
  ASSERT_NE(FoundIn(cache, stream, false, "/books").file, nullptr);
  Grow();
  EXPECT_EQ(FoundIn(cache, stream, false, "/books").file->size, 14);
  std::FILE* reader = std::fopen(path.c_str(), "rb");
  RecordFileCache::Found found = FoundIn(cache, reader, true, "/books");
  EXPECT_FALSE(found.writable);
  Grow();
  EXPECT_EQ(FoundIn(cache, reader, true, "/books").file->size, 18);
  std::fclose(reader);
}

TEST_F(RecordFileCacheTest, StreamsOfOneFileShareOneDescriptorThatOutlivesThemUntilAllClose) {
  RecordFileCache cache(NameOf);
  std::FILE* second = std::fopen(path.c_str(), "r+b");
  const RecordFileCache::Found a = FoundIn(cache, stream, true, "/books");
  const RecordFileCache::Found b = FoundIn(cache, second, true, "/books");
  EXPECT_EQ(a.file, b.file);
  EXPECT_EQ(namesAsked, 1);
  EXPECT_EQ(cache.DescriptorOf(fileno(second)), a.file->fd);
  const int kept = a.file->fd;
  std::fclose(second);
  std::fclose(stream);
  stream = nullptr;
  EXPECT_NE(::fcntl(kept, F_GETFD), -1) << "the kept descriptor went with the streams";
  cache.CloseAll();
  EXPECT_EQ(::fcntl(kept, F_GETFD), -1);
}

// A stream whose descriptor the system no longer knows: the failure names
// the call's error, and nothing is kept of it.
TEST_F(RecordFileCacheTest, AStreamTheSystemCannotTellOfFailsWithTheErrorOfTheCall) {
  RecordFileCache cache(NameOf);
  std::FILE* lost = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(lost, nullptr);
  const int number = fileno(lost);
  ::close(number);
  RecordFileCache::Found found;
  const Outcome asked = cache.Find(lost, true, "/books", &found);
  EXPECT_FALSE(asked);
  EXPECT_EQ(asked.Error(), EBADF);
  EXPECT_EQ(asked.Text().rfind("cannot examine", 0), 0u) << asked.Text();
  EXPECT_EQ(found.file, nullptr);
  EXPECT_EQ(namesAsked, 0);
  // The stream closes a descriptor of its number, not another's.
  const int stand = ::open("/dev/null", O_RDONLY);
  if (stand != number) {
    ::dup2(stand, number);
    ::close(stand);
  }
  std::fclose(lost);
}

// Within one operation a file opened for one use is closed and another
// opened, which the system gives the closed one's descriptor: each write
// goes to its own file. Only the streams the open keeps (the table of a
// year's files says which) are known by their descriptor through an
// operation.
TEST(StreamsOpenedForOneUse, AStreamOnAClosedOnesDescriptorWritesItsOwnFile) {
  fixture::FiscalYear fy;
  const std::string reservePath = ReservePath, schedulePath = SchedulePath;
  const auto reserveSize = fs::file_size(reservePath), scheduleSize = fs::file_size(schedulePath);
  const std::vector<BYTE> reserve(kReserveRecordSize, 0x11), schedule(kScheduleRecordSize, 0x22);
  {
    StoreUndo undo;
    ASSERT_EQ(OpenReserveFile(), 1);
    const int fd = fileno(ReserveFile);
    ASSERT_TRUE(WriteRecordBytes(undo, ReserveFile, reserve.data(), kReserveRecordSize,
                                 static_cast<int>(reserveSize / kReserveRecordSize)));
    CloseReserveFile();
    ASSERT_EQ(OpenScheduleFiles(), 1);
    ASSERT_EQ(fileno(ScheduleFile), fd);
    ASSERT_TRUE(WriteRecordBytes(undo, ScheduleFile, schedule.data(), kScheduleRecordSize,
                                 static_cast<int>(scheduleSize / kScheduleRecordSize)));
    CloseScheduleFiles();
    ASSERT_EQ(undo.Keep(1), 1);
  }
  EXPECT_EQ(fs::file_size(reservePath), reserveSize + kReserveRecordSize);
  EXPECT_EQ(fs::file_size(schedulePath), scheduleSize + kScheduleRecordSize);
  std::FILE* in = std::fopen(schedulePath.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::vector<BYTE> last(kScheduleRecordSize);
  ASSERT_EQ(std::fseek(in, static_cast<long>(scheduleSize), SEEK_SET), 0);
  EXPECT_EQ(std::fread(last.data(), 1, last.size(), in), last.size());
  std::fclose(in);
  EXPECT_EQ(last, schedule);
}

}  // namespace
