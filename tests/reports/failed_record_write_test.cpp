// The writers of several records that went on past a record they could not
// write, each taken with its first, second, ... write failing: the writer
// stops there (nothing more is written), says so once, and the change is
// not made, the books as they were. The report pickers' choices are one of
// them, so the table lies with the reports, which reach every store writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/AccountStore.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/WriteFailures.h"
#include "support/ChangesOfTheBooks.h"

namespace {

struct Writer {
  std::string what;
  std::function<void()> prepare;  // on the fixture year, before the change (null: nothing)
  std::function<int()> run;       // the change as its screen makes it; 1 when made
};

// The deletions here; the subunit's rename and the report pickers' choices
// as the sweeps of every change of the books make them.
std::vector<Writer> Writers() {
  std::vector<Writer> all = {
      {"a subunit deleted, its scouts taken out of it",
       // Scouts whose subunit differs from its name in case only.
       [] { ASSERT_EQ(RenameMembersSubunit("Eagles", "eagles"), 1); }, [] { return DeleteSubunit("Eagles"); }},
      {"an account deleted with its schedule",
       [] {
         AccountRecord tours;
         tours.number = 630;
         SetText(tours.name, "Tours");
         ASSERT_EQ(AddAcct(&tours, nullptr, 0, nullptr, nullptr), 1);
         ASSERT_EQ(OpenScheduleFiles(), 1);
         ScheduleRecord s;
         s.account = 630;
         SetText(s.name, "Tour fees");
         auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
         for (int member : {fixture::kAnna, fixture::kBen}) {
           slots[member].scheduleRow = 0;
           slots[member].memberRow = member;
         }
         ASSERT_EQ(AddSchedule(&s, slots.get(), nullptr), 1);
         CloseScheduleFiles();
       },
       [] { return DeleteAcct(630); }},
  };
  for (const BookChange& change : ChangesOfTheBooks()) {
    const std::string what = change.what;
    if (what == "a subunit renamed with its scouts" || what == "the accounts and passbooks chosen for a report")
      all.push_back({what, change.prepare, change.run});
  }
  return all;
}

// How one run of a writer went: its result, the record writes asked of the
// store after the failed one, and the boxes shown but its question (each
// answered Yes).
struct WriterRun {
  int result = -1;
  int writes = 0;
  int writesAfterTheFailure = 0;
  std::vector<std::string> told;
};

// Runs `w` on the fixture year with record write number `failing` (from
// 0; -1: none) refused as an error of the disk refuses it.
WriterRun RunWith(const Writer& w, int failing) {
  WriterRun run;
  write_failures::Set([&run, failing](FILE*, int) {
    const int n = run.writes++;
    if (failing >= 0 && n > failing) ++run.writesAfterTheFailure;
    return n != failing;
  });
  automation::SetResponder([&run](const automation::ModalInfo& info) {
    if (info.caption == "Question") return static_cast<int>(ANSWER_YES);
    run.told.push_back(info.text);
    return IDOK;
  });
  run.result = w.run();
  automation::ClearResponder();
  write_failures::Reset();
  return run;
}

TEST(FailedRecordWrite, AWriterStopsAtItsFirstFailedWriteTellsItOnceAndLeavesTheBooksAsTheyWere) {
  const std::vector<Writer> writers = Writers();
  ASSERT_EQ(writers.size(), 4u);
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    int writes = 0;
    {
      fixture::FiscalYear fy;
      if (w.prepare) w.prepare();
      const WriterRun whole = RunWith(w, -1);
      ASSERT_EQ(whole.result, 1) << testing::PrintToString(whole.told);
      writes = whole.writes;
    }
    ASSERT_GE(writes, 2);
    for (int failing = 0; failing < writes; ++failing) {
      SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(writes) + " failing");
      fixture::FiscalYear fy;
      if (w.prepare) w.prepare();
      const file_tree::Tree before = file_tree::TreeOf(fy.folder());
      const int members = MemberTable.liveCount, subunits = SubunitCount, accounts = AcctTable.liveCount,
                schedules = ScheduleTable.liveCount;
      const WriterRun run = RunWith(w, failing);
      EXPECT_EQ(run.result, 0);
      EXPECT_EQ(run.writesAfterTheFailure, 0);
      EXPECT_EQ(run.told.size(), 1u) << testing::PrintToString(run.told);
      EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == before);
      EXPECT_EQ(MemberTable.liveCount, members);
      EXPECT_EQ(SubunitCount, subunits);
      EXPECT_EQ(AcctTable.liveCount, accounts);
      EXPECT_EQ(ScheduleTable.liveCount, schedules);
    }
  }
}

}  // namespace
