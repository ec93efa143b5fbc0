// Account balancing on the fixture year: the items of an account, the
// previous year's files swapped in and always back (also after a failure
// halfway), the totals and variance, toggling, the cleared marks written
// back on OK, the remembered closing date and ending balance, the
// previous-year box, and the dialog's picture. The previous year is reached
// as its open would reach it: refused while another program holds it or an
// operation left it half-done, held for this program while the balancing
// shows its lines, its marks written whole or not at all, and none of them
// written into a year that changed after the load.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/ConfigFile.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "platform/window/CommCtrlDefs.h"
#include "records/AccountRegisterSeam.h"
#include "records/BalanceDlg.h"
#include "records/Recon.h"
#include "res/resource.h"
#include "store/BoxesShown.h"
#include "store/DataFiles.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/TransStore.h"
#include "store/HalfDoneMark.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/YearFolder.h"
#include "store/RecIO.h"
#include "store/WriteFailures.h"
#include "support/GoldenImage.h"
#include "support/HeldElsewhere.h"
#include "support/WrittenApart.h"

namespace {

void DoubleClickRow(HWND list, int row) {
  RECT item{};
  item.left = LVIR_BOUNDS;
  SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  automation::DoubleClick(list, POINT{item.left + 20, (item.top + item.bottom) / 2});
  automation::PumpUntilIdle();
}

class BalanceTest : public RecordDialogTest {
 protected:
  void SetUp() override {
    RecordDialogTest::SetUp();
    FreeYearList();
    FindYearNode("2008", 1, &YearList);
    std::snprintf(YearList->folder, sizeof YearList->folder, "%s", fy.folder().c_str());
  }
  void TearDown() override {
    write_failures::Reset();
    FreeYearList();
    RecordDialogTest::TearDown();
  }
  // A previous year 2007 whose files hold a deposit to 101 of 25.00 and a
  // payment of a loan with a support line of 7.00 on 101; `withTrans`
  // false leaves its transaction file out.
  FiscalYearNode* MakePreviousYear(bool withTrans = true) {
    const std::string folder = fy.home() + "/fy2007";
    std::filesystem::create_directories(folder);
    FILE* t = std::fopen((folder + "/trans407.dat").c_str(), "wb");
    FILE* s = std::fopen((folder + "/suppt407.dat").c_str(), "wb");
    TransactionRecord dep;
    dep.id = 1;
    dep.account = 101;
    SetText(dep.number, "D7");
    SetText(dep.date, "20071220");
    SetText(dep.payee, "Wreath sale");
    dep.factor = 1;
    dep.amount = 2500;
    TransactionRecord loan = dep;
    loan.id = 2;
    loan.account = 401;
    SetText(loan.payee, "Loan payment");
    SupportLineRecord line;
    line.id = 2;
    line.account = 101;
    line.amount = 700;
    line.factor = -1;
    EXPECT_TRUE(WriteRecord(Apart(), t, dep, 0));
    EXPECT_TRUE(WriteRecord(Apart(), t, loan, 1));
    EXPECT_TRUE(WriteRecord(Apart(), s, line, 0));
    std::fclose(t);
    std::fclose(s);
    if (!withTrans) std::filesystem::remove(folder + "/trans407.dat");
    FiscalYearNode* node = FindYearNode("2007", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
    return node;
  }
  // The previous year's two items of 101 as loaded, both marked cleared.
  static void LoadBothMarked(FiscalYearNode* prev, ReconList* list) {
    ASSERT_EQ(LoadReconItems(101, prev->folder, prev, 0, list), 1);
    ASSERT_EQ(ReconCount(*list), 2);
    (*list)[0].cleared = (*list)[1].cleared = 1;
  }
  // The loaded year's files and tables are the loaded year's.
  void ExpectLoadedYear(int transRows, const std::string& transPath) {
    EXPECT_EQ(std::string(TransPath), transPath);
    EXPECT_EQ(TransTable.rowCount, transRows);
    TransactionRecord t;
    ASSERT_NE(TransFile, nullptr);
    ASSERT_EQ(ReadRecord(TransFile, t, 0), 1);
    EXPECT_STREQ(t.payee, "Popcorn sale");
    EXPECT_NE(SupportFile, nullptr);
  }
  // The bytes of a file of the previous year ("" when it is not there).
  static std::string Bytes(const FiscalYearNode* prev, const std::string& name) {
    std::ifstream in(std::string(prev->folder) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The marks of the previous year's deposit and support line on the disk.
  static std::vector<LONG> PreviousMarks(const FiscalYearNode* prev) {
    TransactionRecord t;
    SupportLineRecord l;
    FILE* tf = std::fopen((std::string(prev->folder) + "/trans407.dat").c_str(), "rb");
    FILE* sf = std::fopen((std::string(prev->folder) + "/suppt407.dat").c_str(), "rb");
    EXPECT_TRUE(tf && sf);
    if (!tf || !sf) return {};
    EXPECT_EQ(ReadRecord(tf, t, 0), 1);
    EXPECT_EQ(ReadRecord(sf, l, 0), 1);
    std::fclose(tf);
    std::fclose(sf);
    return {t.cleared, l.cleared};
  }
  // Whether this program holds the lock of `folder`.
  static bool HeldHere(const std::string& folder) {
    const HeldElsewhere attempt(folder);
    return !attempt.Held();
  }
  // `ended`, when given, runs once the dialog has ended, before it goes.
  void Run(int number, std::function<void(HWND)> script, const std::function<void()>& ended = nullptr) {
    Drive(std::to_string(number) + " / ", std::move(script), [&] {
      CBalanceDlg dlg;
      dlg.m_account = fixture::FiscalYear::Account(number);
      dlg.DoModal();
      if (ended) ended();
    });
  }
  fixture::FiscalYear fy;
};

TEST_F(BalanceTest, ItemsOfAYearAreTheAccountsTransactionsAndOtherTransactionsSupportLines) {
  ReconList list;
  ASSERT_EQ(LoadReconItems(101, fy.folder().c_str(), YearList, 1, &list), 1);
  ASSERT_EQ(ReconCount(list), 3);
  EXPECT_EQ(list.back().row, -1);
  EXPECT_STREQ(list[0].number, "DEP1");
  EXPECT_STREQ(list[0].date, "02/10/08");
  EXPECT_EQ(list[0].factor, 1);
  EXPECT_EQ(list[0].isTransaction, 1);
  EXPECT_EQ(list[0].thisYear, 1);

  ASSERT_EQ(LoadReconItems(620, fy.folder().c_str(), YearList, 1, &list), 1);
  ASSERT_EQ(ReconCount(list), 1);
  EXPECT_STREQ(list[0].description, "[Camp store]");
  EXPECT_EQ(list[0].amount, 5000);
  EXPECT_EQ(list[0].isTransaction, 0);
  EXPECT_STREQ(list[0].number, "");
}

TEST_F(BalanceTest, ThePreviousYearIsSwappedInAndAlwaysBack) {
  const int rows = TransTable.rowCount;
  const std::string path = TransPath;
  FiscalYearNode* prev = MakePreviousYear();
  ReconList list;
  ASSERT_EQ(LoadReconItems(101, prev->folder, prev, 0, &list), 1);
  ASSERT_EQ(ReconCount(list), 2);
  EXPECT_STREQ(list[0].description, "Wreath sale");
  EXPECT_STREQ(list[1].description, "[Loan payment]");
  EXPECT_EQ(list[1].thisYear, 0);
  ExpectLoadedYear(rows, path);

  // A failure halfway (the support lines loaded, the transactions missing)
  // still brings the loaded year back.
  std::filesystem::remove(std::string(prev->folder) + "/trans407.dat");
  automation::ExpectMessageBox("Error", "Failed open: transaction", IDOK);
  EXPECT_EQ(LoadReconItems(101, prev->folder, prev, 0, &list), 0);
  EXPECT_TRUE(list.empty());
  ExpectLoadedYear(rows, path);

  // Saving marks into the previous year fails on a refused write and still
  // swaps back.
  MakePreviousYear();
  ASSERT_EQ(LoadReconItems(101, prev->folder, prev, 0, &list), 1);
  list[0].cleared = 1;
  write_failures::FailAfter(0);
  automation::ExpectMessageBox("Error", "Failed write: transaction", IDOK);
  EXPECT_EQ(SaveClearedFlags(prev->folder, prev, 0, list), 0);
  write_failures::Reset();
  ExpectLoadedYear(rows, path);
  ASSERT_EQ(SaveClearedFlags(prev->folder, prev, 0, list), 1);
  ExpectLoadedYear(rows, path);
  FILE* t = std::fopen((std::string(prev->folder) + "/trans407.dat").c_str(), "rb");
  TransactionRecord written;
  ASSERT_EQ(ReadRecord(t, written, 0), 1);
  std::fclose(t);
  EXPECT_EQ(written.cleared, 1);
}

// The previous year's books are read and written only as its open would
// have them: while another program holds its folder, or an operation another
// program folder ran on it stopped half-done, balancing neither loads nor
// writes it and says why in the open's words; the loaded year stays locked
// throughout, and the previous year's folder is let go after each access.
TEST_F(BalanceTest, ThePreviousYearIsRefusedAsItsOpenWouldBe) {
  const int rows = TransTable.rowCount;
  const std::string path = TransPath;
  FiscalYearNode* prev = MakePreviousYear();
  const std::string folder = prev->folder;
  ReconList loaded;
  ASSERT_EQ(LoadReconItems(101, folder.c_str(), prev, 0, &loaded), 1);
  EXPECT_TRUE(HeldHere(fy.folder()));
  EXPECT_FALSE(HeldHere(folder)) << "the previous year's folder is let go after the load";
  loaded[0].cleared = loaded[1].cleared = 1;
  const std::string trans = Bytes(prev, "trans407.dat"), support = Bytes(prev, "suppt407.dat");
  const struct {
    const char* name;
    bool heldElsewhere, halfDone;
    std::string words;
  } cases[] = {
      {"held by another program", true, false, "The fiscal year folder " + folder + " is in use by another copy"},
      {"half-done by another program folder", false, true,
       "Fiscal year 2007 in " + folder +
           " is not opened: a restore of fiscal year 2007 made by the program "
           "started from the program folder /elsewhere/tornel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<HeldElsewhere> other;
    if (c.heldElsewhere) {
      other = std::make_unique<HeldElsewhere>(folder);
      ASSERT_TRUE(other->Held());
    }
    if (c.halfDone) {
      ASSERT_TRUE(WriteHalfDoneMark(folder, "07", {"Restore", "2007", "/elsewhere/tornel", "1.2"}));
    }
    ReconList list;
    int result = -1;
    std::string shown = ShownWhile([&] { result = LoadReconItems(101, folder.c_str(), prev, 0, &list); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(list.empty());
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
    shown = ShownWhile([&] { result = SaveClearedFlags(folder.c_str(), prev, 0, loaded); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
    EXPECT_EQ(Bytes(prev, "trans407.dat"), trans) << "nothing written into the refused year";
    EXPECT_EQ(Bytes(prev, "suppt407.dat"), support);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + PostingJournalFileName("07")));
    ExpectLoadedYear(rows, path);
    EXPECT_TRUE(HeldHere(fy.folder())) << "the loaded year stays locked";
    other.reset();
    std::filesystem::remove(HalfDoneMarkPath(folder, "07"));
    EXPECT_FALSE(HeldHere(folder));
  }
  // Free and whole again, the year is read and written.
  ASSERT_EQ(SaveClearedFlags(folder.c_str(), prev, 0, loaded), 1);
  EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{1, 1}));
  EXPECT_FALSE(HeldHere(folder)) << "the previous year's folder is let go after the save";
  EXPECT_TRUE(HeldHere(fy.folder()));
}

// The save of the previous year's marks held after its look, before its
// journal's bytes, while that year's folder is moved away or replaced by a
// copy: the save is refused and told in the words every change uses,
// naming the year, and neither folder takes a mark (nor the journal's).
// Held after its journal's flush instead, the save is made: its marks go
// into the folder where its journal lies, and nothing under the name.
TEST_F(BalanceTest, ThePreviousYearsMarksHeldBetweenTheLookAndTheCommitGoNowhereWhenItsFolderGoes) {
  const struct {
    const char* how;
    std::function<std::string(const std::string& folder)> away;  // where the books opened lie now
    const char* said;
  } ways[] = {
      {"moved away",
       [](const std::string& folder) {
         std::filesystem::rename(folder, folder + ".away");
         return folder + ".away";
       },
       "is not there: it was moved"},
      {"replaced by a copy",
       [](const std::string& folder) {
         std::filesystem::rename(folder, folder + ".old");
         std::filesystem::copy(folder + ".old", folder, std::filesystem::copy_options::recursive);
         return folder + ".old";
       },
       "is not the one the year was opened from"},
  };
  const struct {
    const char* at;
    bool made;
  } holds[] = {{".jnl", false}, {"record write", true}};
  for (const auto& way : ways) {
    for (const auto& hold : holds) {
      SCOPED_TRACE(std::string(way.how) + " at " + hold.at);
      FiscalYearNode* prev = MakePreviousYear();
      const std::string folder = prev->folder;
      ReconList list;
      ASSERT_EQ(LoadReconItems(101, folder.c_str(), prev, 0, &list), 1);
      list[0].cleared = list[1].cleared = 1;
      const std::string trans = Bytes(prev, "trans407.dat"), support = Bytes(prev, "suppt407.dat");
      std::string books;
      file_tree::Tree underTheName;
      SetStopPointHook([&](const char* what) {
        if (!books.empty() || std::strstr(what, hold.at) == nullptr) return;
        books = way.away(folder);
        underTheName = file_tree::TreeOf(folder);
      });
      int result = -1;
      const std::string shown = ShownWhile([&] { result = SaveClearedFlags(folder.c_str(), prev, 0, list); });
      SetStopPointHook(nullptr);
      ASSERT_FALSE(books.empty()) << "the save never came there";
      EXPECT_EQ(result, hold.made ? 1 : 0);
      EXPECT_EQ(shown.find("The books were not changed in fiscal year 2007: its folder " + folder + " " + way.said) !=
                    std::string::npos,
                !hold.made)
          << shown;
      EXPECT_EQ(shown.find("could not be made final"), std::string::npos) << shown;
      // Under the name, as it was then; in the folder opened, the marks as
      // before and no journal that would write them, or the marks saved.
      EXPECT_TRUE(file_tree::TreeOf(folder) == underTheName)
          << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(folder), underTheName));
      std::ifstream t(books + "/trans407.dat", std::ios::binary), l(books + "/suppt407.dat", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(t), std::istreambuf_iterator<char>()) != trans, hold.made);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(l), std::istreambuf_iterator<char>()) != support, hold.made);
      const std::string journal = books + "/" + PostingJournalFileName("07");
      EXPECT_FALSE(std::filesystem::exists(journal)) << "the previous year's journal is closed and gone";
      std::filesystem::remove_all(folder);
      std::filesystem::remove_all(books);
    }
  }
}

// A posting saved in its journal whose records are not all in their files
// (its support line's write failed after its commit) is part of the books
// balancing shows: the loaded year's lines, loaded again as the balancing
// lets the previous year go, still hold it, as every read of the year's
// records sees it until the year is opened next.
TEST_F(BalanceTest, APostingWaitingInItsJournalIsInTheLinesLoadedAgainAfterThePreviousYear) {
  FiscalYearNode* prev = MakePreviousYear();
  int posted = -1;
  LONG id = 0;
  const std::string shown = ShownWhile([&] { posted = fixture::PostDuesTheDiskDoesNotTake(fy, true, &id); });
  EXPECT_TRUE(failing_calls::Failed());
  failing_calls::Disarm();
  failing_calls::Watch("");
  ASSERT_EQ(posted, 1);
  ASSERT_NE(shown.find("The change is saved in the journal"), std::string::npos) << shown;
  const auto lines = [id] {
    int held = 0;
    for (int r = 0; r < SupportTable.rowCount; ++r) held += SupportTable.keys[static_cast<std::size_t>(r)].id == id;
    return held;
  };
  ASSERT_GT(lines(), 0);
  const int rows = SupportTable.rowCount, held = lines();
  ReconList list;
  ASSERT_EQ(LoadReconItems(101, prev->folder, prev, 0, &list), 1);
  EXPECT_EQ(SupportTable.rowCount, rows);
  EXPECT_EQ(lines(), held);
  int row = -1;
  EXPECT_EQ(FindTransaction(id, &row), 1);
}

// Each year's journal is its own while balancing writes the previous
// year's marks: the loaded year's, open after a posting or holding a
// posting its disk did not take, is neither written through nor carried
// into the previous year, whose change goes through a journal in its own
// folder; after, the loaded year's next change goes through its own again,
// the waiting posting first, as soon as its disk takes it.
TEST_F(BalanceTest, TheLoadedYearsJournalStaysItsOwnWhileThePreviousYearsMarksAreWritten) {
  const std::string loadedJournal = fy.folder() + "/" + PostingJournalFileName("08");
  const struct {
    const char* what;
    bool waits;  // a posting of the loaded year waits in its journal
  } rows[] = {{"the loaded year's journal open after a posting", false},
              {"a posting of the loaded year waiting in its journal", true}};
  std::vector<std::string> journals;
  SetStopPointHook([&](const char* at) {
    if (std::strstr(at, ".jnl") != nullptr) journals.push_back(at);
  });
  const std::shared_ptr<void> unhook(nullptr, [](void*) { SetStopPointHook(nullptr); });
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    LONG id = 0;
    int posted = -1;
    ShownWhile([&] {
      if (r.waits) {
        posted = fixture::PostDuesTheDiskDoesNotTake(fy, false, &id);
        return;
      }
      auto d = std::make_unique<TransactionDetail>();
      fixture::StartTransaction(*d, NextTransId, 5, "20080602", 1, 1000, "D10", "Dues");
      posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
    });
    ASSERT_EQ(posted, 1);
    FiscalYearNode* prev = MakePreviousYear();
    const std::string prevJournal = std::string(prev->folder) + "/" + PostingJournalFileName("07");
    ReconList list;
    ASSERT_NO_FATAL_FAILURE(LoadBothMarked(prev, &list));
    journals.clear();
    int saved = -1;
    const std::string shown = ShownWhile([&] { saved = SaveClearedFlags(prev->folder, prev, 0, list); });
    EXPECT_EQ(saved, 1) << shown;
    EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{1, 1}));
    EXPECT_NE(std::find(journals.begin(), journals.end(), prevJournal), journals.end())
        << ::testing::PrintToString(journals);
    EXPECT_EQ(std::find(journals.begin(), journals.end(), loadedJournal), journals.end())
        << ::testing::PrintToString(journals);
    EXPECT_FALSE(std::filesystem::exists(prevJournal));
    journals.clear();
    if (r.waits) {
      // Still refused while its disk fails, then written from its own
      // journal once the disk takes it.
      Outcome admits;
      std::string told = ShownWhile([&] { admits = PostingJournalAdmits(); });
      EXPECT_FALSE(admits);
      EXPECT_NE(told.find("the change saved before it"), std::string::npos) << told;
      failing_calls::Disarm();
      failing_calls::Watch("");
      told = ShownWhile([&] { admits = PostingJournalAdmits(); });
      EXPECT_TRUE(admits) << told;
      int row = -1;
      EXPECT_EQ(FindTransaction(id, &row), 1);
    } else {
      auto d = std::make_unique<TransactionDetail>();
      fixture::StartTransaction(*d, NextTransId, 5, "20080603", 1, 1100, "D11", "Dues");
      posted = -1;
      const std::string again =
          ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
      EXPECT_EQ(posted, 1) << again;
      EXPECT_NE(std::find(journals.begin(), journals.end(), loadedJournal), journals.end())
          << ::testing::PrintToString(journals);
    }
  }
}

// While a change saved in the journal waits (its records not all in the
// books' files, the disk still failing), balancing's OK is refused in one
// box led by what it did not save, the cleared marks, and why; the
// balancing stays open on them.
TEST_F(BalanceTest, WhileAChangeWaitsOkIsRefusedAsTheClearedMarksNotSaved) {
  int posted = -1;
  ShownWhile([&] { posted = fixture::PostDuesTheDiskDoesNotTake(fy, false); });
  ASSERT_EQ(posted, 1);
  std::vector<std::string> boxes;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.caption == "Question") return static_cast<int>(ANSWER_NO);
    if (info.kind == "messagebox") boxes.push_back(info.text);
    return IDOK;
  });
  bool openAfterOk = false;
  Run(101, [&](HWND h) {
    DoubleClickRow(GetDlgItem(h, IDC_BAL_LIST), 0);
    Click(h, IDOK);
    openAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
    Click(h, IDCANCEL);
  });
  automation::ClearResponder();
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_TRUE(openAfterOk) << "the balancing closed as if saved";
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0].rfind("The cleared marks were not saved: the change saved before it", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[0].find("Failed"), std::string::npos) << boxes[0];
}

// The save of the previous year's marks into the folder the load kept,
// whose look at its path fails on the disk: refused as a look that failed
// (never as a folder moved), nothing written; the look answering again, it
// is saved.
TEST_F(BalanceTest, ThePreviousYearsMarksAreNotSavedWhileTheLookAtItsFolderFails) {
  FiscalYearNode* prev = MakePreviousYear();
  const std::string folder = prev->folder;
  std::optional<HeldYearFolder> held;
  ReconList list;
  ASSERT_EQ(LoadReconItems(101, folder.c_str(), prev, 0, &list, &held), 1);
  list[0].cleared = list[1].cleared = 1;
  const std::string trans = Bytes(prev, "trans407.dat");
  for (const int error : {EIO, ENOMEM, EMFILE}) {
    SCOPED_TRACE(std::strerror(error));
    SetLookFailureHook([&](const std::string& path) { return path == folder ? error : 0; });
    int result = -1;
    const std::string shown = ShownWhile([&] { result = SaveClearedFlags(folder.c_str(), prev, 0, list, &held); });
    SetLookFailureHook(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_NE(shown.find("The fiscal year in " + folder + " is not opened: its folder " + folder +
                         " could not be looked at: " + std::strerror(error) + ". Nothing was written"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("moved"), std::string::npos) << shown;
    EXPECT_EQ(Bytes(prev, "trans407.dat"), trans);
  }
  ASSERT_EQ(SaveClearedFlags(folder.c_str(), prev, 0, list, &held), 1);
  EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{1, 1}));
}

// The previous year's marks are one change of its books: a call that fails
// part-way leaves none of them written and says so, and a stop at any step
// leaves them all written or none once the year is next reached (its journal
// finished there, as its open finishes it).
TEST_F(BalanceTest, ThePreviousYearsMarksAreWrittenWholeOrNotAtAll) {
  FiscalYearNode* prev = MakePreviousYear();
  const std::string folder = prev->folder;
  ReconList list;
  ASSERT_NO_FATAL_FAILURE(LoadBothMarked(prev, &list));

  const struct {
    const char* name;
    std::function<void()> fail;
    const char* told;
  } failures[] = {
      {"the second mark's write refused", [] { write_failures::FailAfter(1); }, "Failed write: support account"},
      {"its journal's flush failing", [] { failing_calls::ArmOn("fdatasync", ".jnl", EIO); },
       "could not be made final on the disk"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    failing_calls::Watch(std::filesystem::canonical(folder).string());
    f.fail();
    int result = -1;
    const std::string shown = ShownWhile([&] { result = SaveClearedFlags(folder.c_str(), prev, 0, list); });
    write_failures::Reset();
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_EQ(result, 0);
    EXPECT_NE(shown.find(f.told), std::string::npos) << shown;
    EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{0, 0}));
  }

  // A stop at each step in turn, in a process of its own.
  int none = 0, finished = 0;
  for (int stop = 0;; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    ASSERT_LT(stop, 50);
    MakePreviousYear();
    const pid_t child = ::fork();
    if (child == 0) {
      int reached = 0;
      SetStopPointHook([&](const char*) {
        if (reached++ == stop) ::_exit(0);
      });
      automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
      static_cast<void>(SaveClearedFlags(folder.c_str(), prev, 0, list));
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ReconList again;
    int loadedAgain = 0;
    ShownWhile([&] { loadedAgain = LoadReconItems(101, folder.c_str(), prev, 0, &again); });
    ASSERT_EQ(loadedAgain, 1);
    ASSERT_EQ(ReconCount(again), 2);
    EXPECT_EQ(again[0].cleared, again[1].cleared) << "half the marks written";
    EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{again[0].cleared, again[1].cleared}));
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + PostingJournalFileName("07")))
        << "the journal left after the next load";
    if (WEXITSTATUS(status) == 1) {
      EXPECT_EQ(again[0].cleared, 1);
      break;
    }
    ++(again[0].cleared ? finished : none);
  }
  // Stopped before its journal was whole, the save left nothing; after, the
  // next load finished it.
  EXPECT_GT(none, 0);
  EXPECT_GT(finished, 0);
}

// A previous year whose folder is a copy of the one a change of its marks
// stopped in (half of it written) holds its journal: balancing's load of
// that year finishes it there, unasked, naming it, and the marks are all
// in the books.
TEST_F(BalanceTest, AChangeOfThePreviousYearStoppedPartWayIsFinishedUnaskedWhereItsJournalLies) {
  FiscalYearNode* prev = MakePreviousYear();
  const std::string folder = prev->folder;
  ReconList list;
  ASSERT_NO_FATAL_FAILURE(LoadBothMarked(prev, &list));
  const pid_t child = ::fork();
  if (child == 0) {
    int writes = 0;
    SetStopPointHook([&](const char* at) {
      if (std::strcmp(at, "record write") == 0 && writes++ == 1) ::_exit(0);
    });
    automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
    (void)SaveClearedFlags(folder.c_str(), prev, 0, list);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "no second record write";
  // The folder copied in its own place, its journal with it.
  std::filesystem::rename(folder, folder + ".old");
  std::filesystem::copy(folder + ".old", folder, std::filesystem::copy_options::recursive);
  const std::vector<LONG> half = PreviousMarks(prev);
  ASSERT_NE(half[0], half[1]) << "half the change in the books";

  std::string told;
  int asked = 0;
  automation::SetResponder([&](const automation::ModalInfo& info) -> int {
    asked += info.caption == "Question";
    told += info.text + "|";
    return IDOK;
  });
  ReconList again;
  EXPECT_EQ(LoadReconItems(101, folder.c_str(), prev, 0, &again), 1);
  automation::ClearResponder();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{1, 1}));
  EXPECT_NE(told.find("finished from its journal, and the books hold it whole: a deposit on account 101"),
            std::string::npos)
      << told;
  EXPECT_FALSE(std::filesystem::exists(folder + "/" + IntegrityMarkName()));
  std::filesystem::remove_all(folder + ".old");
}

// While the balancing has the previous year's lines, that year's folder
// stays locked for this program: another program (a second holder of the
// lock, as another program folder's copy takes it to post, restore or
// delete there) is refused until the balancing ends, whichever way it ends,
// and the loaded year's own lock is untouched. A load that fails lets the
// folder go at once.
TEST_F(BalanceTest, ThePreviousYearIsHeldFromItsLoadUntilTheBalancingEnds) {
  FiscalYearNode* prev = MakePreviousYear();
  const std::string folder = prev->folder;
  auto declineToSave = [] { automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO); };
  const struct {
    const char* name;
    std::function<void(HWND)> leave;
    LONG marked;  // the deposit's mark on the disk afterwards
  } ways[] = {
      {"OK", [](HWND h) { Click(h, IDOK); }, 1},
      {"Cancel",
       [&](HWND h) {
         declineToSave();
         Click(h, IDCANCEL);
       },
       0},
      {"Esc",
       [&](HWND) {
         declineToSave();
         automation::PressKey(VK_ESCAPE);
         automation::PumpUntilIdle();
       },
       0},
      {"the window closed",
       [&](HWND h) {
         declineToSave();
         SendMessage(h, WM_CLOSE, 0, 0);
         automation::PumpUntilIdle();
       },
       0},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    MakePreviousYear();
    bool freeBefore = false, refusedWhileOpen = false, loadedHeld = false, freeAtTheEnd = false;
    Run(
        101,
        [&](HWND h) {
          freeBefore = !HeldHere(folder);
          Click(h, IDC_BAL_PREVYEAR);
          DoubleClickRow(GetDlgItem(h, IDC_BAL_LIST), 0);  // the previous year's deposit
          refusedWhileOpen = !HeldElsewhere(folder).Held();
          loadedHeld = HeldHere(fy.folder());
          way.leave(h);
        },
        [&] { freeAtTheEnd = !HeldHere(folder); });
    EXPECT_TRUE(freeBefore) << "nothing is held before the previous year is asked for";
    EXPECT_TRUE(refusedWhileOpen) << "another program took the previous year while its lines were shown";
    EXPECT_TRUE(loadedHeld);
    EXPECT_TRUE(freeAtTheEnd) << "the previous year is let go when the balancing ends";
    EXPECT_TRUE(HeldHere(fy.folder())) << "the loaded year stays locked";
    EXPECT_EQ(PreviousMarks(prev), (std::vector<LONG>{way.marked, 0}));
  }

  // A load that fails holds nothing while the balancing stays open.
  std::filesystem::remove(folder + "/trans407.dat");
  bool freeAfterFailure = false;
  Run(101, [&](HWND h) {
    automation::ExpectMessageBox("Error", "Failed open: transaction", IDOK);
    Click(h, IDC_BAL_PREVYEAR);
    freeAfterFailure = !HeldHere(folder);
    Click(h, IDCANCEL);
  });
  EXPECT_TRUE(freeAfterFailure);
  EXPECT_TRUE(HeldHere(fy.folder()));
}

// Should the lock not be honoured (another machine over a network folder),
// the save knows each line again by the record now in its row (the
// transaction's own key, number, date and amount as loaded, a support
// line's with its transaction's) and, when the year changed after the load,
// refuses, says why and writes nothing: no mark lands in another program's
// transaction.
TEST_F(BalanceTest, AYearChangedBehindTheLockIsRefusedAtTheSaveAndNothingIsWritten) {
  FiscalYearNode* prev = MakePreviousYear();
  const std::string folder = prev->folder;
  const std::string told = "fiscal year 2007 were not saved: its lines changed after the balancing read them";
  // The deposit as another program leaves row 0 of the transactions.
  auto deposit = [&] {
    TransactionRecord t;
    FILE* f = std::fopen((folder + "/trans407.dat").c_str(), "rb");
    EXPECT_EQ(ReadRecord(f, t, 0), 1);
    std::fclose(f);
    return t;
  };
  // Its line, row 0 of the support lines.
  auto supportLine = [&] {
    SupportLineRecord l;
    FILE* f = std::fopen((folder + "/suppt407.dat").c_str(), "rb");
    EXPECT_EQ(ReadRecord(f, l, 0), 1);
    std::fclose(f);
    return l;
  };
  auto rewrite = [&](const char* name, const auto& record, int row) {
    FILE* f = std::fopen((folder + "/" + name).c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteRecord(Apart(), f, record, row));
    std::fclose(f);
  };
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"the deposit deleted and another transaction posted in its row",
       [&] {
         TransactionRecord posted = deposit();
         posted.id = 3;
         SetText(posted.number, "D9");
         SetText(posted.payee, "Popcorn order");
         posted.amount = 4000;
         rewrite("trans407.dat", posted, 0);
       }},
      {"the deposit deleted",
       [&] {
         TransactionRecord gone = deposit();
         gone.status = kStatusDeleted;
         rewrite("trans407.dat", gone, 0);
       }},
      {"the deposit's date changed",
       [&] {
         TransactionRecord moved = deposit();
         SetText(moved.date, "20071221");
         rewrite("trans407.dat", moved, 0);
       }},
      {"the support line's row holding another line",
       [&] {
         SupportLineRecord other;
         other.id = 2;
         other.line = 1;
         other.account = 101;
         other.amount = 900;
         other.factor = -1;
         rewrite("suppt407.dat", other, 0);
       }},
      {"the support line deleted",
       [&] {
         SupportLineRecord gone = supportLine();
         gone.status = kStatusDeleted;
         rewrite("suppt407.dat", gone, 0);
       }},
      {"the support line's amount changed",
       [&] {
         SupportLineRecord repriced = supportLine();
         repriced.amount += 100;
         rewrite("suppt407.dat", repriced, 0);
       }},
      {"the year restored from a set without the deposit",
       [&] {
         TransactionRecord loan;
         FILE* f = std::fopen((folder + "/trans407.dat").c_str(), "rb");
         EXPECT_EQ(ReadRecord(f, loan, 1), 1);
         std::fclose(f);
         rewrite("trans407.dat", loan, 0);
         std::filesystem::resize_file(folder + "/trans407.dat", RecordSize<TransactionRecord>::value);
       }},
      {"the year restored from a set without transactions",
       [&] { std::filesystem::resize_file(folder + "/trans407.dat", 0); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    MakePreviousYear();
    ReconList list;
    ASSERT_EQ(LoadReconItems(101, folder.c_str(), prev, 0, &list), 1);
    list[0].cleared = list[1].cleared = 1;
    c.change();
    const std::string trans = Bytes(prev, "trans407.dat"), support = Bytes(prev, "suppt407.dat");
    int result = -1;
    const std::string shown = ShownWhile([&] { result = SaveClearedFlags(folder.c_str(), prev, 0, list); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(shown.find(told), std::string::npos) << shown;
    EXPECT_EQ(Bytes(prev, "trans407.dat"), trans) << "nothing written into the changed year";
    EXPECT_EQ(Bytes(prev, "suppt407.dat"), support);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + PostingJournalFileName("07")));
  }

  // The balancing, its lock gone around: OK says why and stays open, with
  // nothing written.
  MakePreviousYear();
  bool stayedOpen = false;
  Run(101, [&](HWND h) {
    Click(h, IDC_BAL_PREVYEAR);
    DoubleClickRow(GetDlgItem(h, IDC_BAL_LIST), 0);
    changes[0].change();
    automation::ExpectMessageBox("", told, IDOK);
    Click(h, IDOK);
    stayedOpen = IsWindow(h) != 0;
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_TRUE(stayedOpen) << "the balancing ended as if saved";
  EXPECT_EQ(deposit().cleared, 0);
  EXPECT_EQ(deposit().id, 3);
}

TEST_F(BalanceTest, TogglingComputesTheTotalsAndOkWritesTheMarksAndRemembersTheStatement) {
  struct Totals {
    std::string deposits, withdrawals, adjusted, current, variance;
  };
  std::vector<Totals> seen;
  std::string caption, depLabel, box, clr;
  bool boxEnabled = true;
  int rows = 0;
  auto look = [&](HWND h) {
    seen.push_back({FieldText(h, IDC_BAL_DEP), FieldText(h, IDC_BAL_WD), FieldText(h, IDC_BAL_ADJUSTED),
                    FieldText(h, IDC_BAL_CURRENT), FieldText(h, IDC_BAL_VARIANCE)});
  };
  Run(101, [&](HWND h) {
    caption = Caption(h);
    depLabel = FieldText(h, IDC_BAL_DEP_LABEL);
    box = FieldText(h, IDC_BAL_PREVYEAR);
    boxEnabled = Enabled(h, IDC_BAL_PREVYEAR);
    HWND list = GetDlgItem(h, IDC_BAL_LIST);
    rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    look(h);
    SetField(h, IDC_BAL_DATE, "03/31/08");
    SetField(h, IDC_BAL_ENDING, "1050.00");
    FocusThrough(h, IDC_BAL_ENDING, IDC_BAL_DATE);
    look(h);
    DoubleClickRow(list, 0);  // DEP1 cleared
    clr = ListCell(list, 0, 6);
    look(h);
    DoubleClickRow(list, 1);
    DoubleClickRow(list, 1);  // twice: as before
    look(h);
    Click(h, IDOK);
  });
  EXPECT_EQ(caption, "101 / Checking");
  EXPECT_EQ(depLabel, "Uncl Deposits:");
  EXPECT_EQ(box, "&Display FY07 Trans");
  EXPECT_FALSE(boxEnabled);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(clr, "x");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].deposits, "$100.00");
  EXPECT_EQ(seen[0].withdrawals, "$130.00");
  EXPECT_EQ(seen[0].adjusted, "($30.00)");
  EXPECT_EQ(seen[0].variance, "($1000.00)");
  EXPECT_EQ(seen[1].adjusted, "$1020.00");
  EXPECT_EQ(seen[1].current, "$970.00");
  EXPECT_EQ(seen[1].variance, "$50.00");
  EXPECT_EQ(seen[2].deposits, "$0.00");
  EXPECT_EQ(seen[2].variance, "($50.00)");
  EXPECT_EQ(seen[3].variance, seen[2].variance);
  // DEP1's mark is written; the line toggled twice is not.
  TransactionRecord t;
  ASSERT_EQ(ReadRecord(TransFile, t, 0), 1);
  EXPECT_EQ(t.cleared, 1);
  ASSERT_EQ(ReadRecord(TransFile, t, 1), 1);
  EXPECT_EQ(t.cleared, 0);

  std::string date, ending;
  Run(101, [&](HWND h) {
    date = FieldText(h, IDC_BAL_DATE);
    ending = FieldText(h, IDC_BAL_ENDING);
    EXPECT_EQ(ListCell(GetDlgItem(h, IDC_BAL_LIST), 0, 6), "x");
    Click(h, IDCANCEL);  // nothing toggled: no question
  });
  EXPECT_EQ(date, "03/31/08");
  EXPECT_EQ(ending, "1050.00");
}

// The statement's date and ending balance, filled as the last balancing
// left them, clicked once and typed over take what is typed.
TEST_F(BalanceTest, AFilledDateOrEndingClickedOnceTakesWhatIsTypedOverIt) {
  Run(101, [&](HWND h) {
    SetField(h, IDC_BAL_DATE, "03/31/08");
    SetField(h, IDC_BAL_ENDING, "1050.00");
    Click(h, IDOK);
  });
  const struct {
    int field;
    const char* typed;
    const char* shown;
  } cases[] = {{IDC_BAL_DATE, "4/30/2008", "04/30/08"}, {IDC_BAL_ENDING, "1100", "1100.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string filled, shown;
    Run(101, [&](HWND h) {
      filled = FieldText(h, c.field);
      Click(h, c.field);
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      Click(h, IDOK);
    });
    Run(101, [&](HWND h) {
      shown = FieldText(h, c.field);
      Click(h, IDCANCEL);
    });
    EXPECT_FALSE(filled.empty());
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(BalanceTest, ThePreviousYearsItemsComeFirstToggleTheirOwnMarksAndLoadOnce) {
  FiscalYearNode* prev = MakePreviousYear();
  std::vector<std::string> firstRows, deposits;
  int shownRows = 0, hiddenRows = 0;
  Run(101, [&](HWND h) {
    HWND list = GetDlgItem(h, IDC_BAL_LIST);
    EXPECT_TRUE(Enabled(h, IDC_BAL_PREVYEAR));
    Click(h, IDC_BAL_PREVYEAR);
    shownRows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    firstRows.push_back(ListCell(list, 0, 3));
    deposits.push_back(FieldText(h, IDC_BAL_DEP));
    DoubleClickRow(list, 0);
    firstRows.push_back(ListCell(list, 0, 6));
    firstRows.push_back(ListCell(list, 2, 6));
    Click(h, IDC_BAL_PREVYEAR);
    hiddenRows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    deposits.push_back(FieldText(h, IDC_BAL_WD));
    // Checked again, the year is not read again: its file is gone.
    std::filesystem::remove(std::string(prev->folder) + "/suppt407.dat");
    Click(h, IDC_BAL_PREVYEAR);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), shownRows);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(shownRows, 5);
  EXPECT_EQ(hiddenRows, 3);
  EXPECT_EQ(firstRows, (std::vector<std::string>{"Wreath sale", "x", ""}));
  EXPECT_EQ(deposits[0], "$125.00");
  EXPECT_EQ(deposits[1], "$137.00");  // hidden, still counted
}

TEST_F(BalanceTest, Picture) {
  Run(101, [&](HWND h) {
    SetField(h, IDC_BAL_DATE, "03/31/08");
    SetField(h, IDC_BAL_ENDING, "1050.00");
    DoubleClickRow(GetDlgItem(h, IDC_BAL_LIST), 0);
    EXPECT_TRUE(golden::Matches("records/account_balancing.png",
                                [&](const std::string& path) { return automation::RenderToPng(h, path); }));
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
}

}  // namespace

namespace {

int reportRuns = 0;
ReconContext seenContext;
int RecordReport(int id, void*) {
  if (id == 16) ++reportRuns;
  seenContext = TheReconContext;
  return 1;
}

TEST_F(BalanceTest, AnAccountWithoutLinesAndTheReportOnceItsDriverIsInstalled) {
  std::string adjusted, variance;
  bool reportOff = false;
  int rows = -1;
  Run(201, [&](HWND h) {
    rows = static_cast<int>(SendMessage(GetDlgItem(h, IDC_BAL_LIST), LVM_GETITEMCOUNT, 0, 0));
    reportOff = !Enabled(h, IDC_BAL_REPORT);
    SetField(h, IDC_BAL_ENDING, "150.00");
    FocusThrough(h, IDC_BAL_ENDING, IDC_BAL_DATE);
    adjusted = FieldText(h, IDC_BAL_ADJUSTED);
    variance = FieldText(h, IDC_BAL_VARIANCE);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(reportOff);
  EXPECT_EQ(adjusted, "$150.00");
  EXPECT_EQ(variance, "($50.00)");  // the savings account holds 200.00

  SetRecordReportRunner(RecordReport);
  reportRuns = 0;
  Run(101, [&](HWND h) {
    EXPECT_TRUE(Enabled(h, IDC_BAL_REPORT));
    SetField(h, IDC_BAL_DATE, "03/31/08");
    SetField(h, IDC_BAL_ENDING, "1000.00");
    Click(h, IDC_BAL_REPORT);
    Click(h, IDCANCEL);
  });
  SetRecordReportRunner(nullptr);
  EXPECT_EQ(reportRuns, 1);
  EXPECT_STREQ(seenContext.BalanceStatementDate, "033108");
  EXPECT_EQ(seenContext.BalanceStatementBalance, 100000);
  EXPECT_EQ(seenContext.BalanceUnclearedPlus, 10000);
  EXPECT_EQ(seenContext.BalanceUnclearedMinus, 13000);
  EXPECT_EQ(seenContext.BalancePriorItems, nullptr);
  // The statement's lists went with the dialog.
  EXPECT_EQ(TheReconContext.BalanceItems, nullptr);
}

}  // namespace
