// The year's journal when the disk under its folder goes while the year is
// open (a stick pulled, then mounted again, another folder to the system):
// its cut and its removal at the year's close fail (ENOTCONN), and what
// the close tells is what the disk holds once it can be read again, once:
// nothing when the journal there carries no change (the books hold every
// change once), the change it still carries when it does (its files hold
// it already), and nothing yet while the disk cannot be read (the year's
// next open reads it and says what it finds).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "store/BoxesShown.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/TransStore.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Deposit() {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 1000, "DEP5", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = 1000;
  d->lines[0].factor = 1;
  return AddTransaction(&t, d->lines, d->splits, d->shares);
}

TEST(JournalDiskGone, TheCloseTellsWhatTheDiskHoldsOnceItCanBeReadAgain) {
  enum class Back { kJournalEmpty, kJournalHoldsTheChange, kNotYet };
  for (const Back back : {Back::kJournalEmpty, Back::kJournalHoldsTheChange, Back::kNotYet}) {
    SCOPED_TRACE(back == Back::kJournalEmpty            ? "mounted again, its journal empty"
                 : back == Back::kJournalHoldsTheChange ? "mounted again, its journal still holding the change"
                                                        : "not mounted again yet");
    fixture::FiscalYear fy;
    const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
    failing_calls::Watch(fy.home());
    ShownWhile([] { ASSERT_EQ(Deposit(), 1); });
    const int rows = TransTable.rowCount;
    const std::string trans = Bytes(fixture::FilePath(fy, "trans"));
    ASSERT_TRUE(fs::exists(journal));
    // Pulled: the folder the year holds answers no more under its path,
    // and every call on the journal fails as on a drive gone.
    const std::string pulled = fy.home() + "/pulled";
    fs::rename(fy.folder(), pulled);
    failing_calls::ArmOn("ftruncate", "post408.jnl", ENOTCONN, 0);
    failing_calls::AlsoOn("unlinkat", "post408.jnl", ENOTCONN, 0);
    if (back != Back::kNotYet) {
      // Mounted again: the same files, another folder to the system.
      fs::copy(pulled, fy.folder(), fs::copy_options::recursive);
      if (back == Back::kJournalHoldsTheChange) {
        const std::vector<PostingJournalEntry> entries = {
            {"trans408.dat", 0, std::vector<unsigned char>(trans.begin(), trans.begin() + kTransactionRecordSize)}};
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << MakePostingJournal(entries);
      }
    }
    const std::string shown = ShownWhile([] { CloseDataFiles(); });
    EXPECT_TRUE(failing_calls::Failed());
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_EQ(shown.find("may be written again"), std::string::npos) << shown;
    if (back == Back::kJournalHoldsTheChange) {
      EXPECT_NE(shown.find("The journal " + journal + " still holds the last change of the books"), std::string::npos)
          << shown;
      EXPECT_NE(shown.find("the next open of this fiscal year writes it into them again"), std::string::npos) << shown;
      EXPECT_EQ(shown.find('|'), shown.size() - 1) << "told once: " << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    if (back == Back::kNotYet) fs::rename(pulled, fy.folder());
    // The year's next open: every posting there once.
    const std::string opened = ShownWhile([&] { EXPECT_EQ(fy.Reopen(), 1); });
    EXPECT_EQ(opened.find("has been finished") != std::string::npos, back == Back::kJournalHoldsTheChange) << opened;
    EXPECT_EQ(TransTable.rowCount, rows);
    EXPECT_EQ(Bytes(fixture::FilePath(fy, "trans")), trans);
    EXPECT_FALSE(fs::exists(journal));
  }
}

}  // namespace
