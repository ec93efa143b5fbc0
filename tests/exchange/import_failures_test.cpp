// The member import with its calls made to fail one at a time: each record
// write refused, each commit failing after its bytes reached the file, and
// the schedule files that cannot be opened. Whatever fails, every member is
// whole (on the disk as in the tables, a new scout in the dues schedule), a
// failure is never followed by "Import complete.", and the next import
// leaves the books exactly as an import that never failed.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ImportTest.h"
#include "SiblingFiles.h"
#include "common/Dates.h"
#include "exchange/ImportMembers.h"
#include "platform/base/MessageBoxDefs.h"
#include "reports/RptDriver.h"
#include "store/DiskFlush.h"
#include "store/WriteFailures.h"
#include "support/WrittenApart.h"

namespace {

using sibling::Folder;
using sibling::Person;

using Box = automation::ModalInfo;

class ImportFailuresTest : public ImportTest {
 protected:
  void TearDown() override {
    write_failures::Reset();
    SetRecordCommitHook(nullptr);
    ImportTest::TearDown();
  }

  static int Row(const char* last, const char* first) {
    for (int r = 0; r < MemberTable.rowCount; ++r) {
      const MemberKey& k = MemberTable.keys[static_cast<std::size_t>(r)];
      if (k.status != kStatusDeleted && std::string(k.lastName) == last && std::string(k.firstName) == first) return r;
    }
    return -1;
  }

  // A fresh year with a scout the import deletes (Dan, in the dues
  // schedule) and one it marks as quit (Quinn), and a sibling folder that
  // changes Anna and Carl, brings the scouts Dana (of the new patrol Hawks)
  // and Eli and the adult Olga.
  void FreshYear() {
    write_failures::Reset();
    SetRecordCommitHook(nullptr);
    year_.reset();
    year_ = std::make_unique<fixture::FiscalYear>();
    std::snprintf(TempFolder, sizeof TempFolder, "%s", home_.c_str());
    std::snprintf(TodayDate, sizeof TodayDate, "20080610");
    AddPerson(0, "Doe", "Dan", "Eagles", "20080101");
    const int quinn = AddPerson(0, "Quill", "Quinn", "Eagles", "20080101");
    MemberRow q = Local(quinn);
    q.transCount = 1;
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &q, quinn));
    MemberRow anna = Local(fixture::kAnna), carl = Local(fixture::kCarl);
    std::snprintf(anna.city, sizeof anna.city, "Riverton");
    std::snprintf(carl.workPhone, sizeof carl.workPhone, "555-0222");
    folder_.Current(true, "COMMON\r\n",
                    {anna, Local(fixture::kBen), Person(0, "Lee", "Dana", "Hawks"), Person(0, "Eng", "Eli")},
                    {carl, Person(1, "Ode", "Olga")});
  }

  // Every member whole: each key row is what its record reads back, the
  // counts are the table's, and every participation names a live member;
  // the new scouts are each in the dues schedule once.
  static void ExpectWhole() {
    EXPECT_EQ(fixture::FileSize(MemberPath), 512L * MemberTable.rowCount);
    int counts[3] = {};
    for (int r = 0; r < MemberTable.rowCount; ++r) {
      SCOPED_TRACE("member row " + std::to_string(r));
      MemberRecord rec;
      ASSERT_EQ(ReadRecord(MemberFile, rec, r), 1);
      const MemberKey disk = KeyOfRecord(rec), &key = MemberTable.keys[static_cast<std::size_t>(r)];
      EXPECT_EQ(key.status, disk.status);
      EXPECT_EQ(key.type, disk.type);
      EXPECT_STREQ(key.lastName, disk.lastName);
      EXPECT_STREQ(key.subunit, disk.subunit);
      if (key.status != kStatusDeleted && key.type >= 0 && key.type <= 2) ++counts[key.type];
    }
    EXPECT_EQ(ScoutCount, counts[0]);
    EXPECT_EQ(AdultCount, counts[1]);
    EXPECT_EQ(SubunitCount, counts[2]);
    std::map<int, int> joined;
    std::FILE* parts = std::fopen(ParticipantPath, "rb");
    ASSERT_NE(parts, nullptr);
    ParticipantRecord p;
    for (int r = 0; ReadRecord(parts, p, r) == 1; ++r) {
      if (p.scheduleRow == -1) continue;
      ASSERT_TRUE(p.memberRow >= 0 && p.memberRow < MemberTable.rowCount) << "participant " << r;
      EXPECT_NE(MemberTable.keys[static_cast<std::size_t>(p.memberRow)].status, kStatusDeleted) << "participant " << r;
      ++joined[p.memberRow];
    }
    std::fclose(parts);
    for (auto [last, first] : {std::pair{"Lee", "Dana"}, std::pair{"Eng", "Eli"}}) {
      const int row = Row(last, first);
      if (row >= 0) {
        EXPECT_EQ(joined[row], 1) << first << " is in the dues schedule once";
      }
    }
  }

  // Two files' bytes, told apart by their first difference.
  static testing::AssertionResult Same(const std::string& now, const std::string& expected) {
    if (now == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < now.size() && at < expected.size() && now[at] == expected[at]) ++at;
    return testing::AssertionFailure() << now.size() << " bytes where " << expected.size()
                                       << " were expected, first differing at byte " << at;
  }

  // The run with one failed call: told (a box naming the failed call's
  // error, then the stop, never "Import complete.") or finished whole; then
  // the next import (after the year's next open, when a change saved in its
  // journal waits for it) ends where an import that never failed ends.
  // True when the failure was met.
  bool FailedRunEndsWell(const std::vector<Box>& boxes, const std::string& members, const std::string& parts) {
    bool fatal = false, complete = false, stopped = false, waits = false;
    for (const Box& b : boxes) {
      // A change saved in its journal, though not all written, is made: its
      // box stops nothing.
      if (b.text.find("The change is saved in the journal") != std::string::npos) {
        waits = true;
        continue;
      }
      fatal = fatal || b.caption == "Fatal Error" || (b.caption == "Error" && (b.type & MB_ICONMASK) == MB_ICONSTOP);
      complete = complete || b.text.find("Import complete.") == 0;
      stopped = stopped || b.text.find("Import stopped") == 0;
      if (complete) {
        EXPECT_FALSE(fatal) << "\"Import complete.\" after a failure";
      }
    }
    EXPECT_NE(fatal, complete) << "told or finished";
    EXPECT_EQ(fatal, stopped);
    ExpectWhole();
    write_failures::Reset();
    SetRecordCommitHook(nullptr);
    if (waits) {
      automation::AlwaysAnswer("", "", IDOK);
      EXPECT_EQ(year_->Reopen(), 1);
      automation::ClearResponder();
      ExpectWhole();
    }
    Import();
    ExpectWhole();
    EXPECT_TRUE(Same(ReadAll(MemberPath), members)) << "member file";
    EXPECT_TRUE(Same(ReadAll(ParticipantPath), parts)) << "participant file";
    return fatal || waits;
  }
};

TEST_F(ImportFailuresTest, EachFailedCallLeavesEveryMemberWholeAndTheNextImportFinishes) {
  // The import that never fails, and how many record writes it makes.
  FreshYear();
  int writes = 0;
  int commits = 0;
  write_failures::Set([&writes](FILE*, int) { return ++writes > 0; });
  SetRecordCommitHook([&commits](int fd) { return ++commits > 0 && FlushToDisk(fd); });
  const std::vector<Box> clean = Import();
  write_failures::Reset();
  SetRecordCommitHook(nullptr);
  ASSERT_FALSE(clean.empty());
  EXPECT_EQ(clean.back().text.find("Import complete."), 0u);
  ExpectWhole();
  ASSERT_GT(Row("Lee", "Dana"), 0);
  EXPECT_EQ(MemberTable.keys[static_cast<std::size_t>(Row("Quill", "Quinn"))].status, 1);
  const std::string members = ReadAll(MemberPath), parts = ReadAll(ParticipantPath);
  ASSERT_GT(writes, 10);

  int told = 0;
  for (int failing = 1; failing <= writes; ++failing) {
    SCOPED_TRACE("record write " + std::to_string(failing) + " refused");
    FreshYear();
    write_failures::Set([n = 0, failing](FILE*, int) mutable { return ++n != failing; });
    told += FailedRunEndsWell(Import(), members, parts);
  }
  EXPECT_EQ(told, writes) << "every write of the import is one the import cannot do without";
  ASSERT_GT(commits, 0);
  for (int failing = 1; failing <= commits; ++failing) {
    SCOPED_TRACE("commit " + std::to_string(failing) + " failed after its write");
    FreshYear();
    SetRecordCommitHook([n = 0, failing](int fd) mutable { return FlushToDisk(fd) && ++n != failing; });
    told += FailedRunEndsWell(Import(), members, parts);
  }
  EXPECT_EQ(told, writes + commits);
  std::printf("import: %d record writes and %d commits failed in turn, each told and whole\n", writes, commits);
}

TEST_F(ImportFailuresTest, WithoutTheScheduleFilesNothingIsImported) {
  FreshYear();
  const std::string members = ReadAll(MemberPath);
  for (char* path : {SchedulePath, ParticipantPath}) {
    SCOPED_TRACE(path);
    const std::string kept = path;
    std::snprintf(path, MAX_PATH, "%s", (home_ + "/nowhere/sched.dat").c_str());
    const std::vector<Box> boxes = Import();
    std::snprintf(path, MAX_PATH, "%s", kept.c_str());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text.find("Failed open: sched"), 0u);
    EXPECT_EQ(ReadAll(MemberPath), members);
  }
  // Once the files open again the new scouts are added and join.
  Import();
  ExpectWhole();
  EXPECT_GT(Row("Eng", "Eli"), 0);
}

}  // namespace
