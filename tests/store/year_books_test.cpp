// A year's books asked whether the accounts file lying in their folder is
// the one of a given identity (as an earlier version's journal names the
// books it brought in): told by the file under the accounts file's name
// as the folder lists it, never by another file that took its place;
// and whether any accounts file lies there, by the same look. The books
// read through a committed journal are those the folder's next open
// leaves, whether it writes the journal or keeps it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "store/BoxesShown.h"
#include "store/DataFiles.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/JournalRecovery.h"
#include "store/OpenYear.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

TEST(YearBooksTest, TheAccountsFileIsTheOneAskedOfOnlyWhileThatVeryFileLiesThere) {
  fixture::FiscalYear fy;
  const std::string folder = fy.home() + "/books", accounts = folder + "/acct409.dat";
  const struct {
    const char* what;
    std::function<void()> change;  // after the identity is taken
    LookAnswer answer;
    LookAnswer lies;  // whether an accounts file lies there at all
    std::string looked;  // "" : the folder's path, as the caller gave it
  } rows[] = {
      {"the file itself", [] {}, LookAnswer::kFile, LookAnswer::kFile, accounts},
      {"the same file under its name in another case", [&] { fs::rename(accounts, folder + "/ACCT409.DAT"); },
       LookAnswer::kFile, LookAnswer::kFile, folder + "/ACCT409.DAT"},
      // A copy holds the same bytes, but is not the file brought in.
      {"a copy in its place",
       [&] {
         fs::copy_file(accounts, folder + "/copy");
         fs::rename(folder + "/copy", accounts);
       },
       LookAnswer::kNotThere, LookAnswer::kFile, accounts},
      {"no accounts file", [&] { fs::remove(accounts); }, LookAnswer::kNotThere, LookAnswer::kNotThere, accounts},
      {"no folder", [&] { fs::remove_all(folder); }, LookAnswer::kNotThere, LookAnswer::kNotThere, ""},
      // What the program never makes there cannot tell.
      {"a link in its place",
       [&] {
         fs::rename(accounts, folder + "/elsewhere");
         fs::create_symlink(folder + "/elsewhere", accounts);
       },
       LookAnswer::kNotItsKind, LookAnswer::kNotItsKind, accounts},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(accounts) << "accounts";
    const std::string identity = YearBooks(YearFolder(folder, "09")).AccountsFileIdentity();
    ASSERT_FALSE(identity.empty());
    r.change();
    const YearFolder year(folder, "09");
    std::string looked = folder;
    EXPECT_EQ(YearBooks(year).AccountsFileIs(identity, &looked).answer, r.answer);
    EXPECT_EQ(looked, r.looked.empty() ? folder : r.looked);
    EXPECT_EQ(YearBooks(year).AccountsFile().answer, r.lies);
  }
  // No folder held at all.
  EXPECT_TRUE(YearBooks(HeldYearFolder()).AccountsFileIs("1.2").NotThere());
}

// A copy of the year's folder taken while a deposit's records were being
// written (its journal committed, its records not yet in their files), as
// a treasurer's copy or a sync tool takes it: whole, without one file the
// journal writes into, and with an entry that is no whole records put in
// its journal. Each record file the copy's books are read with is, byte
// for byte, the file the copy's next open leaves: the journal's change
// where the open writes it, the file as it lies where the open keeps the
// journal; and the change is said to wait only where the open writes it.
TEST(YearBooksTest, TheBooksReadThroughAJournalAreThoseTheNextOpenLeaves) {
  fixture::FiscalYear fy;
  const std::string copy = fy.home() + "/copy";
  file_tree::Tree taken;
  SetStopPointHook([&](const char* what) {
    if (taken.empty() && std::strcmp(what, "record write") == 0) taken = file_tree::TreeOf(fy.folder());
  });
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId, 5, "20080601", 1, 1250, "DEP1", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = 1250;
  d->lines[0].factor = 1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  SetStopPointHook(nullptr);
  const std::string journal = PostingJournalFileName("08");
  ASSERT_TRUE(taken.count(journal)) << "the copy holds the committed journal";
  std::vector<PostingJournalEntry> entries;
  ASSERT_TRUE(ParsePostingJournal(taken.at(journal), &entries));
  // Part of a transaction record, beside the deposit's own entries.
  std::vector<PostingJournalEntry> partial = entries;
  partial.push_back({"trans408.dat", 3, std::vector<unsigned char>(7, 'X')});
  const struct {
    const char* what;
    const char* without;        // the file the copy lacks (null: none)
    bool partOfARecord;         // the entry that is no whole records put in
    bool written;               // whether the open writes the journal
    int opens;                  // what the open answers (a file it loads missing: 0)
  } rows[] = {
      {"the whole folder", nullptr, false, true, 1},
      {"a copy without the support lines' file", "suppt408.dat", false, false, 0},
      {"a journal holding part of a record", nullptr, true, false, 1},
  };
  const YearFileKind* kinds[] = {YearFileOfPath(TransPath), YearFileOfPath(SupportPath), &kAccountsFile};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    file_tree::Tree laid = taken;
    if (r.without) laid.erase(r.without);
    if (r.partOfARecord) laid[journal] = MakePostingJournal(partial);
    file_tree::LayTree(copy, laid);
    std::vector<std::string> read;
    std::string waiting;
    {
      const YearFolder year(copy, "08");
      const YearBooks books(year);
      for (const YearFileKind* kind : kinds) {
        std::string bytes;
        ASSERT_TRUE(books.ReadFile(*kind, &bytes));
        read.push_back(bytes);
      }
      ASSERT_TRUE(books.Waiting(&waiting));
    }
    EXPECT_EQ(!waiting.empty(), r.written) << waiting;
    // What the look said against what the open leaves.
    int answered = -1;
    const std::string shown = ShownWhile([&] { answered = OpenDatabase(copy.c_str(), "08", 0); }, ANSWER_YESTOALL);
    EXPECT_EQ(answered, r.opens) << shown;
    CloseDataFiles();
    EXPECT_EQ(fs::exists(copy + "/" + journal), !r.written);
    const file_tree::Tree opened = file_tree::TreeOf(copy);
    for (std::size_t i = 0; i < read.size(); ++i) {
      const std::string name = YearFileName(*kinds[i], "08");
      EXPECT_EQ(read[i], opened.count(name) ? opened.at(name) : std::string()) << name;
      if (laid.count(name) && !r.written) {
        EXPECT_EQ(read[i], laid.at(name)) << name << " as it lies";
      }
    }
    if (r.written) {
      EXPECT_NE(read[0], laid.at("trans408.dat")) << "the deposit is read";
    }
  }
  ASSERT_EQ(fy.Reopen(), 1);
}

// A restore stopped after its commit is finished by the year's next open
// from its working folder, and its books are read from there; one that
// cannot be finished (a restored file in neither folder: a copy of the
// year's folder taken without it) has its year refused by that open, so
// the look reads no books for it but says they are known only once that
// is settled, and the relisting's look refuses it as the open would.
TEST(YearBooksTest, TheBooksOfARestoreThatCannotBeFinishedAreNotTold) {
  fixture::FiscalYear fy;
  CloseDataFiles();
  const std::string folder = fy.folder(), work = ".restore-test-1";
  file_tree::Tree books;
  for (const auto& [name, bytes] : file_tree::TreeOf(folder))
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) books[name] = bytes;
  file_tree::Tree restored = books;
  restored["trans408.dat"] = books.at("trans408.dat").substr(0, kTransactionRecordSize);
  const struct {
    const char* what;
    bool finishes;
  } rows[] = {{"every restored file in its working folder", true},
              {"a restored file in neither folder", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    file_tree::LayTree(folder, books);
    file_tree::LayTree(folder + "/" + work, restored);
    YearOperation op;
    op.operation = YearOperationKind::kRestore;
    op.state = YearOperationState::kCommit;
    op.year = "2008";
    op.work = work;
    for (const auto& [name, bytes] : restored) op.names.push_back(name);
    ASSERT_TRUE(WriteYearOperation(folder, "08", op));
    if (!r.finishes) {
      fs::remove(folder + "/" + work + "/trans408.dat");
      fs::remove(folder + "/trans408.dat");
    }
    std::string read;
    {
      const YearFolder year(folder, "08");
      const Outcome told = YearBooks(year).ReadFile(*YearFileOfPath(TransPath), &read);
      EXPECT_EQ(static_cast<bool>(told), r.finishes) << told.Text();
      if (!r.finishes) {
        EXPECT_NE(told.Text().find("known only once"), std::string::npos) << told.Text();
      }
      EXPECT_EQ(static_cast<bool>(HalfDoneOperationSettles(year)), r.finishes);
    }
    int opened = -1;
    ShownWhile([&] { opened = fy.Reopen(); }, ANSWER_YESTOALL);
    EXPECT_EQ(opened, r.finishes ? 1 : 0);
    CloseDataFiles();
    if (r.finishes) {
      EXPECT_EQ(read, restored.at("trans408.dat"));
      EXPECT_EQ(file_tree::TreeOf(folder).at("trans408.dat"), read);
    }
  }
  file_tree::LayTree(folder, books);
  ASSERT_EQ(fy.Reopen(), 1);
}

}  // namespace
