#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/Fixture.h"
#include "store/StoreUndo.h"
#include "support/WrittenApart.h"

namespace {

// A record only partly there. In a file of another program's (a buffered
// stream, as the member import reads) its read fails, with no error of a
// call, so that no reader takes the records before the cut for the whole
// file. In the year's own files, opened once or kept open, read from the
// disk or from a read copy, the whole records are the file, as the year's
// open takes them: the cut record ends it, and the next record written at
// its row replaces the cut bytes.
TEST(RecIO, APartialRecordFailsInAnotherFileAndEndsTheYearsOwn) {
  FILE* f = std::tmpfile();
  SplitRecord s;
  s.lineKey = 570;
  ASSERT_TRUE(WriteRecord(Apart(), f, s, 0));
  ASSERT_TRUE(WriteRecord(Apart(), f, s, 1));
  SplitRecord back;
  EXPECT_EQ(ReadRecord(f, back, 1), 1);
  EXPECT_EQ(back.lineKey, 570);
  EXPECT_EQ(ReadRecord(f, back, 2), -1);
  std::fseek(f, 0, SEEK_END);
  std::fputs("abc", f);  // a partial third record
  errno = EIO;
  EXPECT_EQ(ReadRecord(f, back, 2), 0);
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(ReadRecord(f, back, 3), -1);
  EXPECT_EQ(ReadRecord(f, back, 1), 1);
  BYTE buf[24];
  EXPECT_EQ(RecIO(f, buf, 24, 1, 0), 0);  // no read: a write goes with its change
  std::fclose(f);

  fixture::FiscalYear fy;
  ASSERT_EQ(OpenScheduleFiles(), 1);
  const struct {
    const char* label;
    FILE** file;
    const char* path;
    int size;
    bool copied;
  } cases[] = {{"participants, opened for one use", &ParticipantFile, ParticipantPath, kParticipantRecordSize, false},
               {"splits, kept open", &SplitFile, SplitPath, kSplitRecordSize, false},
               {"splits, from a read copy", &SplitFile, SplitPath, kSplitRecordSize, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(*c.file, nullptr);
    const long whole = fixture::FileSize(c.path);
    ASSERT_EQ(whole % c.size, 0);
    const int rows = static_cast<int>(whole / c.size);
    std::FILE* append = std::fopen(c.path, "ab");
    ASSERT_NE(append, nullptr);
    std::fputs("abc", append);
    std::fclose(append);
    std::vector<BYTE> record(static_cast<size_t>(c.size), 0x5A);
    {
      std::unique_ptr<RecordReadCache> cache(c.copied ? new RecordReadCache : nullptr);
      EXPECT_EQ(RecIO(*c.file, record.data(), c.size, 0, rows), -1);
      EXPECT_EQ(RecIO(*c.file, record.data(), c.size, 0, rows - 1), 1);
    }
    std::fill(record.begin(), record.end(), BYTE{0x5A});
    ASSERT_TRUE(WriteRecordBytes(Apart(), *c.file, record.data(), c.size, rows));
    EXPECT_EQ(fixture::FileSize(c.path), whole + c.size);
    std::vector<BYTE> back(record.size());
    ASSERT_EQ(RecIO(*c.file, back.data(), c.size, 0, rows), 1);
    EXPECT_EQ(back, record);
    ASSERT_EQ(::ftruncate(fileno(*c.file), static_cast<off_t>(whole)), 0);
  }
  CloseScheduleFiles();
}

TEST(RecIO, ARecordBlockStopsAtTheLastWholeRecord) {
  // A buffered stream, then the year's kept-open sub-account file.
  FILE* f = std::tmpfile();
  for (int i = 0; i < 3; ++i) {
    SplitRecord s;
    s.lineKey = 10 * i;
    ASSERT_TRUE(WriteRecord(Apart(), f, s, i));
  }
  std::fseek(f, 0, SEEK_END);
  std::fputs("abc", f);  // a partial fourth record
  std::vector<SplitRecord> block;
  EXPECT_EQ(ReadRecords(f, block, 1, 10), 2);
  ASSERT_EQ(block.size(), 2u);
  EXPECT_EQ(block[0].lineKey, 10);
  EXPECT_EQ(block[1].lineKey, 20);
  EXPECT_EQ(ReadRecords(f, block, 5, 2), 0);
  std::fclose(f);

  fixture::FiscalYear fy;
  std::vector<SubAccountRecord> shares;
  ASSERT_EQ(ReadRecords(SubAcctFile, shares, 0, SubAcctTable.rowCount), SubAcctTable.rowCount);
  for (int r = 0; r < SubAcctTable.rowCount; ++r) {
    SubAccountRecord one;
    ASSERT_EQ(ReadRecord(SubAcctFile, one, r), 1);
    EXPECT_EQ(shares[static_cast<size_t>(r)].lineKey, one.lineKey);
    EXPECT_EQ(shares[static_cast<size_t>(r)].cash, one.cash);
  }
}

// Reads served from the read copies see every write made meanwhile, an
// appended record, the end of the file, and the bytes an undo put back.
TEST(RecIO, ReadCopiesFollowWritesAppendsAndUndo) {
  fixture::FiscalYear fy;
  const int rows = SplitTable.rowCount;
  RecordReadCache cache;
  SplitRecord s;
  ASSERT_EQ(ReadRecord(SplitFile, s, 0), 1);  // the copy is taken here
  const LONG first = s.lineKey;
  s.lineKey = 4242;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, 0));
  s.lineKey = 4343;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, rows));
  SplitRecord back;
  ASSERT_EQ(ReadRecord(SplitFile, back, 0), 1);
  EXPECT_EQ(back.lineKey, 4242);
  ASSERT_EQ(ReadRecord(SplitFile, back, rows), 1);
  EXPECT_EQ(back.lineKey, 4343);
  EXPECT_EQ(ReadRecord(SplitFile, back, rows + 1), -1);
  {
    StoreUndo undo;
    s.lineKey = 4444;
    ASSERT_TRUE(WriteRecord(undo, SplitFile, s, 0));
    ASSERT_EQ(ReadRecord(SplitFile, back, 0), 1);
    EXPECT_EQ(back.lineKey, 4444);
  }
  ASSERT_EQ(ReadRecord(SplitFile, back, 0), 1);
  EXPECT_EQ(back.lineKey, 4242);
  s.lineKey = first;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, 0));
}

// A cache scope reads the file as it is at its start, whatever an earlier
// scope read or wrote: a file cut short between two scopes ends where it
// now ends, and a record written past that end leaves zeros before it.
TEST(RecIO, EachReadCacheScopeReadsTheFileAsItNowIs) {
  fixture::FiscalYear fy;
  const int rows = SplitTable.rowCount;
  SplitRecord s, back;
  {
    RecordReadCache cache;
    ASSERT_EQ(ReadRecord(SplitFile, s, 0), 1);
    s.lineKey = 4545;
    ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, rows));
    ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, rows + 1));
  }
  ASSERT_EQ(::ftruncate(fileno(SplitFile), static_cast<off_t>(rows) * kSplitRecordSize), 0);
  s.lineKey = 4646;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, 0));
  RecordReadCache cache;
  ASSERT_EQ(ReadRecord(SplitFile, back, 0), 1);
  EXPECT_EQ(back.lineKey, 4646);
  EXPECT_EQ(ReadRecord(SplitFile, back, rows), -1);
  s.lineKey = 4747;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, s, rows + 2));
  ASSERT_EQ(ReadRecord(SplitFile, back, rows), 1);
  EXPECT_EQ(back.lineKey, 0);
  ASSERT_EQ(ReadRecord(SplitFile, back, rows + 2), 1);
  EXPECT_EQ(back.lineKey, 4747);
}

TEST(RecIO, NullHandleShowsItsMessage) {
  automation::ExpectMessageBox("Error", "NULL RecIO file pointer", IDOK);
  automation::ExpectMessageBox("Error", "NULL RecIO file pointer", IDOK);
  BYTE buf[12] = {};
  EXPECT_EQ(RecIO(nullptr, buf, 12, 0, 0), 0);
  EXPECT_FALSE(WriteRecordBytes(Apart(), nullptr, buf, 12, 0));
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST(RecIO, FullDiskRefusesTheWriteAndLeavesTheFile) {
  fixture::FiscalYear fy(false);
  SetFreeSpaceQuery([](const char*, unsigned long long* free) {
    *free = 5;
    return true;
  });
  automation::ExpectMessageBox("Error", "Not enough disk space for operation", IDOK);
  ReserveRecord r{1, 710, 500};
  ASSERT_EQ(OpenReserveFile(), 1);
  EXPECT_FALSE(WriteRecord(Apart(), ReserveFile, r, 0));
  CloseReserveFile();
  SetFreeSpaceQuery(nullptr);
  EXPECT_EQ(fixture::FileSize(fixture::FilePath(fy, "resrv")), 0);
}

TEST(RecIO, DataFileNames) {
  BuildDataFileNames("/data/fy2008", "08");
  EXPECT_STREQ(SupportPath, "/data/fy2008/suppt408.dat");
  EXPECT_STREQ(AcctPath, "/data/fy2008/acct408.dat");
  EXPECT_STREQ(UnitPath, "/data/fy2008/unit408.dat");
  EXPECT_STREQ(AcctGroupBase, "/data/fy2008/ag408");
}

TEST(RecIO, OlderFileInOtherCaseIsFound) {
  fixture::FiscalYear fy(false);
  CloseDataFiles();
  std::string lower = fixture::FilePath(fy, "trans");
  ASSERT_EQ(std::rename(lower.c_str(), (fy.folder() + "/TRANS408.DAT").c_str()), 0);
  BuildDataFileNames(fy.folder().c_str(), "08");
  EXPECT_EQ(std::string(TransPath), fy.folder() + "/TRANS408.DAT");
}

// A posting writes a dozen records; the volume is asked for its free space
// once for all of them, and again only when they would not fit what it had.
TEST(RecIO, APostingAsksForFreeSpaceOnceAndStillStopsAtAFullDisk) {
  fixture::FiscalYear fy;
  int queries = 0;
  unsigned long long free = 1 << 20;
  SetFreeSpaceQuery([&](const char*, unsigned long long* out) {
    ++queries;
    *out = free;
    return true;
  });
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId, 5, "20080510", 1, 10000, "D9", "Car wash");
  fixture::SplitFundraisingLine(*d, 4000, 6000);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(queries, 1);

  // Room for only part of the next posting: it is refused whole.
  const long trans = fixture::FileSize(fixture::FilePath(fy, "trans"));
  free = 200;
  queries = 0;
  automation::AlwaysAnswer("", "", IDOK);
  TransactionRecord& u = fixture::StartTransaction(*d, NextTransId, 5, "20080511", 1, 10000, "D10", "Car wash");
  fixture::SplitFundraisingLine(*d, 4000, 6000);
  EXPECT_EQ(AddTransaction(&u, d->lines, d->splits, d->shares), 0);
  automation::ClearResponder();
  SetFreeSpaceQuery(nullptr);
  EXPECT_GE(queries, 2);
  EXPECT_EQ(fixture::FileSize(fixture::FilePath(fy, "trans")), trans);
}

// A posting reaches the year's folder only through what the open holds:
// no owner opens it again by its path (its free space, a file of it), so a
// folder put in its place is never the one asked or written.
TEST(RecIO, APostingOpensNothingOfTheYearByItsPath) {
  fixture::FiscalYear fy;
  std::vector<std::string> looked;
  SetLookFailureHook([&](const std::string& path) {
    if (path.rfind(fy.folder(), 0) == 0) looked.push_back(path);
    return 0;
  });
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId, 5, "20080510", 1, 10000, "D9", "Car wash");
  fixture::SplitFundraisingLine(*d, 4000, 6000);
  const int added = AddTransaction(&t, d->lines, d->splits, d->shares);
  SetLookFailureHook(nullptr);
  ASSERT_EQ(added, 1);
  EXPECT_TRUE(looked.empty()) << ::testing::PrintToString(looked);
}

}  // namespace
