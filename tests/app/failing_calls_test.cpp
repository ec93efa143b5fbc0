// Every operation that writes the books, run again and again with one of its
// file-system calls failing (call 0, 1, 2, ... in turn, with EIO; ENOSPC and
// EROFS on a sample; and a disk that turns read-only at call N): the user is
// told, or the operation succeeded whole; the next start finds every year
// whole with nothing to repair; and nothing outside the program folder (which
// holds the backup folder) changed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Installation.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/Preferences.h"
#include "app/Rollover.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "exchange/ImportMembers.h"
#include "exchange/SiblingFiles.h"
#include "common/ConfigFile.h"
#include "common/PrefValues.h"
#include "common/Question.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/gfx/Dc.h"
#include "platform/print/PrinterDc.h"
#include "platform/testing/Automation.h"
#include "reports/MailLabel.h"
#include "store/OpenYear.h"
#include "Purchase.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "support/ChangesOfTheBooks.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Differing;
using file_tree::LayTree;
using file_tree::Tree;
using file_tree::TreeOf;

// How the failures are laid on an operation's calls.
struct Failure {
  const char* name;
  int error;
  bool onward;
  int stride;  // every how many calls one is failed (1: every call)
};

// How the runs of one operation ended.
struct Tally {
  int tried = 0;
  int told = 0;
  int whole = 0;
  int finishedAtStart = 0;
};

struct Operation {
  std::string what;
  std::function<int()> run;  // 1 when it says it succeeded
  std::vector<Failure> failures;
  const char* done = nullptr;  // the words of the box that tells of its success
  bool toldByResult = false;   // a writer whose 0 its callers tell
  // Files that may differ from the whole result when the user was told
  // (a backup's empty stand-in for an optional file it could not copy).
  std::vector<std::string> toldMayDiffer{};
  // Puts what may differ between two whole runs (a date a file holds) in a
  // form that does not.
  std::function<void(Tree&)> normalise{};
  // A change of the books in a store operation: told it failed (its result
  // 0) only with the books as before, or kept to be written whole at the
  // year's next open and told so (one failed call; a disk that turns
  // read-only may keep a journal the undo could not cut).
  bool failedOnlyUndone = false;
};

class FailingCallsTest : public InstallationTest {
 protected:
  // Runs `op` with each failure in turn over the calls it makes, from the
  // installation as it is now, and tells how the runs ended.
  void Loop(const Operation& op) {
    Tally tally;
    const Tree laid = TreeOf(home);
    Tree before = laid;
    if (op.normalise) op.normalise(before);
    const Tree outside = Outside();
    const auto told = [&](int result) {
      for (const std::string& t : *texts)
        if (op.done == nullptr || t.find(op.done) == std::string::npos) return true;
      return op.toldByResult && result == 0;
    };
    Lay(laid);
    failing_calls::Arm(INT_MAX, EIO);
    texts->clear();
    ASSERT_EQ(op.run(), 1);
    const int calls = failing_calls::Disarm();
    ASSERT_FALSE(told(1)) << testing::PrintToString(*texts);
    CloseDataFiles();
    const auto treeNow = [&] {
      Tree tree = TreeOf(home);
      if (op.normalise) op.normalise(tree);
      return tree;
    };
    const Tree after = treeNow();
    ASSERT_GT(calls, 0);
    for (const Failure& f : op.failures) {
      for (int n = 0; n < calls; n += f.stride) {
        Lay(laid);
        texts->clear();
        failing_calls::Arm(n, f.error, f.onward);
        const int said = op.run();
        failing_calls::Disarm();
        const std::string call = failing_calls::FailedCall();
        ++tally.tried;
        const bool wasTold = told(said);
        const bool toldKept = std::any_of(texts->begin(), texts->end(), [](const std::string& t) {
          return t.find("is written whole when") != std::string::npos;
        });
        CloseDataFiles();
        texts->clear();
        NextStart();
        bool startSaid = !texts->empty();
        std::vector<std::string> problems;
        CheckEveryYear(&problems, &startSaid);
        // Told: the books are as they were, or as the operation makes them.
        // Not told: it did its work whole (perhaps finished at this start).
        const Tree now = treeNow();
        if (wasTold) {
          if (now != before) {
            Tree mayDiffer = now, whole = after;
            for (const std::string& name : op.toldMayDiffer) mayDiffer.erase(name), whole.erase(name);
            AddDiffering(&problems, "neither as before nor after", mayDiffer, whole);
          }
        } else {
          if (said != 1) problems.push_back("not told, and it did not succeed");
          AddDiffering(&problems, "not told, and not whole", now, after);
        }
        if (op.failedOnlyUndone && !f.onward && said != 1 && now != before && !toldKept)
          problems.push_back("told it failed, but it is in the books");
        AddDiffering(&problems, "changed outside the program folder", Outside(), outside);
        if (std::getenv("KESTROVA_FAILING_CALLS_SHOW"))
          std::printf("  %s at %d: %s -> %s%s%s\n", f.name, n, call.c_str(), wasTold ? "told" : "not told",
                      startSaid ? ", the start said something" : "",
                      problems.empty() ? "" : (", WRONG " + testing::PrintToString(problems)).c_str());
        if (problems.empty()) {
          ++(wasTold ? tally.told : startSaid ? tally.finishedAtStart : tally.whole);
          continue;
        }
        ADD_FAILURE() << op.what << ", " << f.name << " at call " << n << " (" << call
                      << "): " << testing::PrintToString(problems);
        Report(op.what, tally);
        return;
      }
    }
    Report(op.what, tally);
  }

  static void Report(const std::string& what, const Tally& t) {
    std::printf("[ failed   ] %s: %d calls failed; told %d, whole %d, finished at the next start %d\n", what.c_str(),
                t.tried, t.told, t.whole, t.finishedAtStart);
  }

};

// EIO on every call, the others on a sample.
std::vector<Failure> Failures(int stride) {
  return {{"EIO", EIO, false, stride},
          {"ENOSPC", ENOSPC, false, stride * 5},
          {"EROFS", EROFS, false, stride * 7},
          {"read-only from", EROFS, true, stride * 3}};
}

TEST_F(FailingCallsTest, APostingAddedChangedOrDeletedIsToldOrWhole) {
  ASSERT_EQ(AddPurchase(), 1);
  const LONG purchase = NextTransId - 1;
  CloseDataFiles();
  const LONG nextId = NextTransId;
  const auto change = [purchase] { return ChangePurchase(purchase); };
  const Operation postings[] = {
      {"a posting, adding",
       [nextId] {
         NextTransId = nextId;
         return AddPurchase();
       },
       Failures(1)},
      {"a posting, changing", change, Failures(1)},
      {"a posting, deleting", [purchase] { return DeleteTransaction(purchase, 0); }, Failures(1)},
  };
  for (const Operation& op : postings) Loop(op);
}

// The profit centers' changes, the report choices, a subunit's rename and
// a friend's save: a failed call anywhere in one leaves it whole or not
// made, told once as its caller tells it, and told failed only when it is
// not in the books.
TEST_F(FailingCallsTest, EveryOtherChangeOfTheBooksIsToldOrWhole) {
  const Tree start = TreeOf(home);
  for (const BookChange& change : ChangesOfTheBooks()) {
    Lay(start);
    if (change.prepare) change.prepare();
    CloseDataFiles();
    Operation op{change.what, change.run, Failures(1)};
    op.failedOnlyUndone = true;
    Loop(op);
  }
}

TEST_F(FailingCallsTest, ABackupOverASetIsToldOrWhole) {
  // The books move on after that set, so that the new one differs from it.
  const std::string backup = BackUpAndMoveOn();
  // Made (its result) only once it is whole; a set not made is told.
  Loop({"a backup over a set",
        [&] { return BackupData(backup.c_str()) ? 1 : 0; },
        Failures(2),
        nullptr,
        false,
        {"backup/manifest4.bu", "backup/udata4.bu", "backup/worksht4.bu", "backup/labels4.bu"}});
}

TEST_F(FailingCallsTest, ARestoreIsToldOrWhole) {
  const std::string backup = BackUpAndMoveOn();
  Loop({"a restore",
        [&] {
          RestoreData(fy->folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
          return 1;
        },
        Failures(2), "has been restored"});
}

TEST_F(FailingCallsTest, ARolloverIsToldOrWhole) {
  // The rollover alone: no hook an earlier test wired into the year's open
  // (the report dates' reset, whose own file is the preferences') counts
  // its calls or its files.
  SetFiscalYearOpenedHook(nullptr);
  const std::string next = home + "/fy2009";
  Loop({"a rollover", [&] { return DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, Failures(4)});
}

TEST_F(FailingCallsTest, AYearDeletionIsToldOrWhole) {
  MakeNextYear(home);
  Loop({"a year deletion", [&] { return DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }, Failures(1)});
}

TEST_F(FailingCallsTest, SavingTheUnitInformationOrThePasswordIsToldOrWhole) {
  UnitSettings unit;
  unit.unitNumber = "456";
  Loop({"saving the unit information", [&] { return WriteUnitSettings(UnitSettingsPath(home), unit); }, Failures(1),
        nullptr, true});
  unit.passwordHash = HashPassword("password");
  Loop({"saving the password", [&] { return WriteUnitSettings(UnitSettingsPath(home), unit); }, Failures(1), nullptr,
        true});
}

TEST_F(FailingCallsTest, SavingThePreferencesIsToldOrWhole) {
  XferConfig(0);
  BackupMode = 2;
  StretchPicture = 1;
  std::snprintf(BackgroundColourName, sizeof BackgroundColourName, "Grey - Deep");
  TransGridColors[9] = RGB(9, 9, 9);
  Loop({"saving the preferences", [] { return XferConfig(1); }, Failures(1)});
}

TEST_F(FailingCallsTest, SavingALabelDefinitionIsToldOrWhole) {
  MailLabelStore.SetFileName((home + "/labels4.dat").c_str());
  // A definition of the user's own, whatever label an earlier start made
  // current (a predefined one is never saved over).
  CMailLabel label = CurrentMailLabel;
  label.SetDefaults();
  label.SetName("*Troop");
  ASSERT_TRUE(MailLabelStore.Store(label)) << static_cast<const char*>(MailLabelStore.GetErrorText());
  label.SetName("*Crew");
  Loop({"saving a label definition", [&] { return MailLabelStore.Store(label) ? 1 : 0; }, Failures(1), nullptr, true});
}

TEST_F(FailingCallsTest, AMemberImportIsToldOrWhole) {
  UnitType = 0;  // a troop: the sibling program's troop files
  sibling::Folder folder(home + "/sibling");
  MemberRow anna{};
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
  std::snprintf(anna.homePhone, sizeof anna.homePhone, "555-0111");
  MemberRow ben{};
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
  folder.Current(true, "COMMON\r\n", {anna, ben, sibling::Person(0, "New", "Nick", "Eagles")}, {});
  CloseDataFiles();
  std::snprintf(TodayDate, sizeof TodayDate, "20080610");
  automation::AlwaysAnswer("", "Import complete", ANSWER_NO);
  // An import stopped by a failure keeps the members merged before it,
  // each whole (the next start's check holds that, and the import's own
  // test that the next import brings in the rest).
  Loop({"a member import",
        [&] {
          ImportMembers(folder.Path().c_str(), 0);
          return 1;
        },
        Failures(2),
        nullptr,
        false,
        {"fy2008/part408.dat", "fy2008/scout408.dat", "fy2008/unit408.dat"},
        // The import's log is a scratch file of the temp folder, no part of
        // the books: a failed removal leaves it for the next import to
        // replace.
        [](Tree& tree) { tree.erase("temp/IMPORT.TMP"); }});
}

// A PDF file holds the time it was made: two whole ones compare alike.
void WholePdfs(Tree& tree) {
  for (auto& [name, bytes] : tree)
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
      bytes = bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos ? "<whole PDF>" : "<broken PDF>";
}

TEST_F(FailingCallsTest, PrintingToAPdfFileIsToldOrWhole) {
  const std::string out = home + "/ledger.pdf";
  const auto print = [&] {
    CDC dc;
    if (!dc.CreateDC(nullptr, "PDF file", nullptr, nullptr)) return 0;
    DOCINFO info;
    info.lpszDocName = "Ledger Report";
    info.lpszOutput = out.c_str();
    if (dc.StartDoc(&info) <= 0) return 0;
    for (int page = 1; page <= 2; ++page) {
      if (dc.StartPage() <= 0) return 0;
      dc.TextOut(300, 300, CString("Troop dues collected"));
      dc.Rectangle(300, 500, 900, 800);
      if (dc.EndPage() <= 0) return 0;
    }
    return dc.EndDoc() > 0 ? 1 : 0;
  };
  // A disk gone read-only cannot lose the cut file either: the user is
  // told, and a single failed call's cut file is removed (the printer's own
  // test holds that).
  Loop({"printing to a PDF file", print, Failures(1), nullptr, true, {"ledger.pdf"}, WholePdfs});
}

}  // namespace
