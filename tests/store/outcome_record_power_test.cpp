// The record of a named operation's outcome is on the disk, whole, before
// the year's journal that it replaces can leave it: a power cut at any step
// of carrying the journal out leaves the journal, or the record, never
// neither (the program folder that began the operation would then not know
// what became of it).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "store/FileTree.h"
#include "store/PowerCut.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(OutcomeRecordPowerCut, ThePowerCutLeavesTheJournalOrTheWholeRecord) {
  char base[] = "/tmp/outcome-power-XXXXXX";
  ASSERT_NE(::mkdtemp(base), nullptr);
  const std::string home = base, folder = home + "/fy2008";
  const std::string id = "abcdefgh12345678", work = ".restore-1.2-" + id;
  fs::create_directories(folder + "/" + work);
  for (const char* name : {"acct408.dat", "trans408.dat"}) {
    Write(folder + "/" + name, std::string("old ") + name);
    Write(folder + "/" + work + "/" + name, std::string("restored ") + name);
  }
  const YearOperation restore{YearOperationKind::kRestore, YearOperationState::kCommit, "2008", work, false,
                              {"acct408.dat", "trans408.dat"}, {}, id};
  ASSERT_TRUE(WriteYearOperation(folder, "08", restore));
  power_cut::Record(home);
  ASSERT_TRUE(CarryOutYearOperation(folder, "08", restore));
  const int steps = power_cut::Stop();
  ASSERT_EQ(power_cut::Unknown(), 0);
  const std::string journal = "fy2008/" + YearOperationName("08");
  const std::string record = "fy2008/" + YearOperationOutcomeName("08", id);
  // A folder's changes since its last flush may reach the disk in any order.
  const bool ordered = power_cut::Unordered(true);
  std::mt19937 rng(7);
  int withoutJournal = 0;
  for (int k = 0; k <= steps; ++k) {
    for (const file_tree::Tree& disk : power_cut::Disks(k, 6, rng)) {
      if (disk.count(journal)) continue;
      ++withoutJournal;
      ASSERT_TRUE(disk.count(record)) << "a power cut after " << power_cut::Describe(k - 1);
      EXPECT_NE(disk.at(record).find("Outcome = Finished\r\nEnd = 1\r\n"), std::string::npos)
          << "a power cut after " << power_cut::Describe(k - 1);
    }
  }
  power_cut::Unordered(ordered);
  EXPECT_GT(withoutJournal, 0);
  fs::remove_all(home);
}

}  // namespace
