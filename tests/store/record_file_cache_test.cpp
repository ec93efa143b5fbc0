// The record files the store operations write, known from one operation to
// the next: what is asked of the system, when, and what is given instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/Outcome.h"
#include "store/Fixture.h"
#include "store/RecordFileCache.h"

namespace fs = std::filesystem;

namespace {

int namesAsked = 0;
std::string NameOf(int) {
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

}  // namespace
