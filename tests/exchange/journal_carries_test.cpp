// A change refused while a copy of the year's folder was taken (its
// journal flushed into the copy) is asked about at the copy's open, by how
// much of what it changes the copy's books hold: a change that rewrites
// records it leaves as they were (an edit its lines and splits, the report
// pickers every account, a schedule's edit its participants) is never
// taken for one the books hold in part. The answers Yes, No and the
// default each leave the books as the question said.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Question.h"
#include "common/StopPoint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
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

void Lay(const std::string& folder, const Files& files) {
  for (const auto& [name, bytes] : files) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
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
};

// A schedule with its participants, made before its edit.
struct Schedule {
  ScheduleRecord rec;
  std::unique_ptr<ParticipantRecord[]> slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  int row = -1;
};

std::vector<Change> Changes() {
  static Schedule schedule;
  const BookChange pickers = [] {
    for (const BookChange& c : ChangesOfTheBooks())
      if (std::strstr(c.what, "chosen for a report") != nullptr) return c;
    return BookChange{};
  }();
  return {
      {"an edit of a transaction's payee",
       [] {
         auto d = std::make_unique<TransactionDetail>();
         fixture::StartTransaction(*d, NextTransId, 5, "20080601", 1, 10000, "DEP9", "Camp");
         fixture::SplitCampLine(*d, 5);
         ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
       },
       [] {
         int row = -1;
         if (!FindTransaction(NextTransId - 1, &row)) return 0;
         auto d = std::make_unique<TransactionDetail>();
         char why[256] = "";
         if (LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, why) != 1) return 0;
         SetText(d->transaction.payee, "Edited");
         return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
       }},
      {"the accounts and passbooks chosen for a report", pickers.prepare, pickers.run},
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
       }},
  };
}

TEST(JournalMadeElsewhere, ItsQuestionAndItsAnswersGoByWhatTheChangeChangesNeverByWhatItRewritesAsItWas) {
  enum Held { kNone, kPart };
  const struct {
    Held held;
    int answer;  // 0: the question's default
    bool written;
  } cases[] = {
      {kNone, ANSWER_YES, true}, {kNone, ANSWER_NO, false}, {kNone, 0, false},
      {kPart, ANSWER_YES, true}, {kPart, ANSWER_NO, false}, {kPart, 0, true},
  };
  int partly = 0;
  for (const Change& change : Changes()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(change.what) + (c.held == kPart ? ", part of it in the books" : ", none of it") +
                   (c.answer == ANSWER_YES ? ", answered Yes" : c.answer == ANSWER_NO ? ", answered No" : ", by default"));
      fixture::FiscalYear fy;
      if (change.prepare) change.prepare();
      const Files before = RecordFiles(fy.folder());
      // A copy put in the folder's place while the change's journal is
      // flushed: the change is refused where it was made, and the copy
      // carries its journal.
      const std::string old = fy.folder() + ".old";
      bool copied = false;
      fixture::CopyFolderInPlaceAt(fy, "journal flush", &copied);
      automation::AlwaysAnswer("", "", IDOK);
      EXPECT_EQ(change.run(), 0);
      SetStopPointHook(nullptr);
      automation::ClearResponder();
      ASSERT_TRUE(copied);
      CloseDataFiles();
      const std::string journal = fy.folder() + "/post408.jnl";
      std::vector<PostingJournalEntry> entries;
      ASSERT_TRUE(ParsePostingJournal(Bytes(journal), &entries));
      ASSERT_FALSE(entries.empty());
      ASSERT_TRUE(RecordFiles(fy.folder()) == before);
      // Every entry changes the books: none of them holds it already.
      for (const PostingJournalEntry& e : entries)
        EXPECT_NE(Written(before, {e}), before) << e.name << " at " << e.offset << " changes nothing";
      // Part of a change that writes a single record is all of it.
      if (c.held == kPart && entries.size() < 2) {
        CloseDataFiles();
        fs::remove_all(old);
        continue;
      }
      if (c.held == kPart) {
        Lay(fy.folder(), Written(before, {entries.front()}));
        ++partly;
      }

      std::vector<std::string> asked;
      std::string told;
      automation::SetResponder([&](const automation::ModalInfo& info) -> int {
        if (info.caption != "Question") {
          told += info.text + "|";
          return IDOK;
        }
        if (info.text.find("holds a change of the books that was not finished") == std::string::npos)
          return ANSWER_YES;  // the data integrity check's
        asked.push_back(info.text);
        return c.answer != 0 ? c.answer : ANSWER_CANCEL;  // Cancel is not offered: the default stands
      });
      ASSERT_EQ(fy.Reopen(), 1);
      automation::ClearResponder();
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_NE(asked[0].find(c.held == kPart ? "Part of it is in these books already" : "None of it is in these books"),
                std::string::npos)
          << asked[0];
      EXPECT_FALSE(fs::exists(journal));
      if (c.written) {
        EXPECT_TRUE(RecordFiles(fy.folder()) == Written(before, entries));
      } else if (c.held == kNone) {
        EXPECT_TRUE(RecordFiles(fy.folder()) == before);
      } else {
        // Half a change stays: the data integrity check looks it over, and
        // the words say what the books hold.
        EXPECT_NE(told.find("hold only the part of it"), std::string::npos) << told;
        EXPECT_NE(told.find("the data integrity check now looks the fiscal year over"), std::string::npos) << told;
      }
      EXPECT_EQ(fs::exists(journal + ".declined"), !c.written);
      CloseDataFiles();
      fs::remove_all(old);
    }
  }
  EXPECT_GE(partly, 6) << "changes of more than one record, in part in the books";
}

}  // namespace
