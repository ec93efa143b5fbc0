// A change's journal carries only what the change changes: a change that
// rewrites records it leaves as they were (an edit its lines and splits,
// the report pickers every account, a schedule's edit its participants, an
// edit that takes a member's record down and back up) writes none of them.
// A copy of the year's folder put in its place while the journal is
// flushed holds the change whole once opened, finished unasked where its
// journal lies, as does the folder it was made in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/StopPoint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/WriteFailures.h"
#include "support/ChangesOfTheBooks.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Files RecordFiles(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".dat")
      files[entry.path().filename().string()] = Bytes(entry.path().string());
  return files;
}

// `files` with the entries written into them.
Files Written(Files files, const std::vector<PostingJournalEntry>& entries) {
  for (const PostingJournalEntry& e : entries) {
    std::string& file = files[e.name];
    const std::size_t end = static_cast<std::size_t>(e.offset) + e.bytes.size();
    if (file.size() < end) file.resize(end, '\0');
    std::memcpy(file.data() + e.offset, e.bytes.data(), e.bytes.size());
  }
  return files;
}

struct Change {
  const char* what;
  std::function<void()> prepare;  // on the open year, before (null: nothing)
  std::function<int()> run;
  const char* rewritten;  // a file it writes and leaves as it was (null: none to name)
};

// A schedule with its participants, made before its edit.
struct Schedule {
  ScheduleRecord rec;
  std::unique_ptr<ParticipantRecord[]> slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  int row = -1;
};

// A deposit of the camp's fees split among Anna and Ben.
void AddCampDeposit() {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId, 5, "20080601", 1, 10000, "DEP9", "Camp");
  fixture::SplitCampLine(*d, 5);
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
}

// The last transaction edited by `edit`.
int EditLast(const std::function<void(TransactionDetail&)>& edit) {
  int row = -1;
  if (!FindTransaction(NextTransId - 1, &row)) return 0;
  auto d = std::make_unique<TransactionDetail>();
  char why[256] = "";
  if (LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, why) != 1) return 0;
  edit(*d);
  return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
}

std::vector<Change> Changes() {
  static Schedule schedule;
  const BookChange pickers = [] {
    for (const BookChange& c : ChangesOfTheBooks())
      if (std::strstr(c.what, "chosen for a report") != nullptr) return c;
    return BookChange{};
  }();
  return {
      {"an edit of a transaction's payee", AddCampDeposit,
       [] { return EditLast([](TransactionDetail& d) { SetText(d.transaction.payee, "Edited"); }); }, nullptr},
      // Taken out and added anew on the other side: the members' shares go
      // down with it and come back up as they were.
      {"an edit that turns a deposit into a withdrawal", AddCampDeposit,
       [] { return EditLast([](TransactionDetail& d) { d.transaction.factor = -d.transaction.factor; }); },
       "scout408.dat"},
      {"the accounts and passbooks chosen for a report", pickers.prepare, pickers.run, nullptr},
      {"a schedule's edit",
       [] {
         ASSERT_EQ(OpenScheduleFiles(), 1);
         schedule.rec = ScheduleRecord{};
         schedule.rec.account = 620;
         SetText(schedule.rec.name, "Summer Camp");
         schedule.rec.frequency = 'O';
         schedule.rec.amounts[0] = 2000;
         SetText(schedule.rec.dueDates[0], "20080601");
         for (int m = 0; m < kMemberSlots; ++m) schedule.slots[m] = ParticipantRecord{};
         for (const int m : {fixture::kAnna, fixture::kBen}) {
           schedule.slots[m].scheduleRow = 0;
           schedule.slots[m].memberRow = m;
           schedule.slots[m].initialOwed = 2000;
         }
         ASSERT_EQ(AddSchedule(&schedule.rec, schedule.slots.get(), &schedule.row), 1);
         CloseScheduleFiles();
       },
       [] {
         if (OpenScheduleFiles() != 1) return 0;
         schedule.rec.amounts[0] = 2500;
         schedule.slots[fixture::kAnna].initialOwed = 2500;
         const int done = ModifySchedule(&schedule.rec, schedule.slots.get(), schedule.row);
         CloseScheduleFiles();
         return done;
       },
       nullptr},
  };
}

TEST(JournalCarries, OnlyWhatTheChangeChangesAndACopyTakenAtItsFlushHoldsItWhole) {
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.what);
    fixture::FiscalYear fy;
    if (change.prepare) change.prepare();
    const Files before = RecordFiles(fy.folder());
    // A copy put in the folder's place while the change's journal is
    // flushed: the change goes on in the folder it was made in, where its
    // journal lies, and the copy carries the journal.
    const std::string old = fy.folder() + ".old";
    bool copied = false;
    fixture::CopyFolderInPlaceAt(fy, "journal flush", &copied);
    std::set<std::string> writes;
    write_failures::Set([&](FILE* file, int) {
      writes.insert(PostingJournalName(file));
      return true;
    });
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") asked.push_back(info.text);
      return IDOK;
    });
    EXPECT_EQ(change.run(), 1);
    write_failures::Reset();
    SetStopPointHook(nullptr);
    ASSERT_TRUE(copied);
    CloseDataFiles();
    const std::string journal = fy.folder() + "/post408.jnl";
    std::vector<PostingJournalEntry> entries;
    ASSERT_TRUE(ParsePostingJournal(Bytes(journal), &entries));
    ASSERT_FALSE(entries.empty());
    ASSERT_TRUE(RecordFiles(fy.folder()) == before);
    // Every entry changes the books; a file written and left as it was is
    // in none.
    for (const PostingJournalEntry& e : entries)
      EXPECT_NE(Written(before, {e}), before) << e.name << " at " << e.offset << " changes nothing";
    if (change.rewritten) {
      EXPECT_EQ(writes.count(change.rewritten), 1u) << change.rewritten << " is written";
      for (const PostingJournalEntry& e : entries) EXPECT_NE(e.name, change.rewritten);
    }
    const Files after = Written(before, entries);
    EXPECT_TRUE(RecordFiles(old) == after) << "the folder it was made in";
    ASSERT_EQ(fy.Reopen(), 1);
    automation::ClearResponder();
    EXPECT_EQ(asked, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_TRUE(RecordFiles(fy.folder()) == after) << "the copy";
    CloseDataFiles();
    fs::remove_all(old);
  }
}

}  // namespace
