// Every look the owners answer, failed in turn, for every year operation
// and its recovery: a restore, a rollover over a year, a deletion and a
// conversion over the books (at the year's journal's states), each stopped
// at its steps; then the next start (the recovery, the start's put-back
// and tidy, the open) with one look failing (each errno, once or always)
// or with what the program never makes standing under the name looked at
// (a link, a folder, a file), then a start with the looks answering again.
// Nothing is removed, replaced or converted from a look that did not
// answer: the year is, right after the start that could not look and in
// the end, as the stop left it, as before the operation or as after it,
// never a mix nor lost; nothing of the operation is left once the looks
// answer; and a start that left the operation waiting said so.
//
// A CI run stops each operation at two of its steps and fails each look the
// recovery makes below the installation with a sample of the ways, in turn
// from one look to the next (every way meets every kind of look);
// KESTROVA_FAILED_LOOKS_ALL=1 runs every way on every look, and
// KESTROVA_FAILED_LOOKS_STEPS=1 stops each operation at every step.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/ParkedYearJournals.h"
#include "app/SetAsideRecovery.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

// One way a look fails to answer "there" or "not there".
struct Way {
  const char* name;
  int error;        // the look fails with it (0: a thing in the way instead)
  bool always;      // every look at the name, or only the first
  char inTheWay;    // 'l' a link, 'd' a folder, 'f' a file under the name (0: none)
};
constexpr Way kWays[] = {
    {"EIO, always", EIO, true, 0},       {"ENOENT, always", ENOENT, true, 0}, {"EACCES, once", EACCES, false, 0},
    {"ELOOP, always", ELOOP, true, 0},   {"EIO, once", EIO, false, 0},        {"ENOENT, once", ENOENT, false, 0},
    {"EACCES, always", EACCES, true, 0}, {"ELOOP, once", ELOOP, false, 0},    {"a link in its place", 0, true, 'l'},
    {"a folder in its place", 0, true, 'd'}, {"a file in its place", 0, true, 'f'},
};

class FailedLooksTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    years = home + "/years";
    next = years + "/fy2009";
    backup09 = home + "/backup09";
    journal = YearJournalPath(home.c_str());
    ASSERT_NO_FATAL_FAILURE(RollOverAndBackUp2009(next, backup09));
    // 2009 posted to since its backup: its books differ from the set's.
    NextStart();
    ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
    ASSERT_EQ(AddPurchase(), 1);
    CloseDataFiles();
    NextStart();
    start = TreeOf(home);
    books08 = Books(fy.folder());
    books09 = Books(next);
  }
  void TearDown() override {
    SetLookFailureHook(nullptr);
    SetStopPointHook(nullptr);
    FreeYearList();
  }

  // The year's record files (names and bytes) in `folder`; none when it is
  // not there.
  static Tree Books(const std::string& folder) {
    Tree books;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      const std::string name = e.path().filename().string();
      if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".dat") != 0) continue;
      // A link or anything else under a record file's name is told apart.
      books[name] = e.is_symlink(ec) ? "<a link>" : e.is_regular_file(ec) ? FileBytes(e.path().string()) : "<other>";
    }
    return books;
  }
  // What an operation left of itself, once settled there is none.
  std::vector<std::string> Left() const {
    std::vector<std::string> left;
    if (fs::exists(journal)) left.push_back(journal);
    for (const ParkedYearJournal& p : ParkedYearJournals(home.c_str())) left.push_back(p.path);
    std::error_code ec;
    for (const std::string& folder : {home, next})
      for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".rollover-", 0) == 0 || name.rfind(".restore-", 0) == 0 || name.ends_with(".part~") ||
            name.ends_with(".kept") || name.ends_with(".old~") || name.rfind("yearop409", 0) == 0)
          left.push_back(e.path().string());
      }
    return left;
  }

  // What `body` returns when run in a child process, so that each start
  // begins from the same state of the process.
  static std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const std::string out = body();
      (void)!::write(fds[1], out.data(), out.size());
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string all;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the start crashed";
    return all;
  }

  // The paths below the installation the next start looks at, in the
  // order of their first look.
  std::vector<std::string> LooksOfTheStart() {
    const std::string all = InChild([&] {
      std::string asked;
      SetLookFailureHook([&](const std::string& path) {
        if (path.rfind(home + "/", 0) == 0) asked += path + "\n";
        return 0;
      });
      NextStart();
      SetLookFailureHook(nullptr);
      return asked;
    });
    std::vector<std::string> looks;
    std::set<std::string> seen;
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t end = all.find('\n', at);
      std::string path = all.substr(at, end - at);
      at = end + 1;
      // A listing is asked as the folder's path with "/" at its end.
      if (seen.insert(path).second) looks.push_back(path);
    }
    return looks;
  }

  // The next start in a child process, `way` failing the look at `path`;
  // its boxes' texts come back.
  std::string StartWith(const std::string& path, const Way& way) {
    return InChild([&] {
      texts->clear();
      int seen = 0;
      if (way.error)
        SetLookFailureHook([&](const std::string& looked) {
          if (looked != path) return 0;
          return way.always || seen++ == 0 ? way.error : 0;
        });
      NextStart();
      // The treasurer opens the year (File > Open): its own recovery.
      if (FindYearNode("2009", 0, &YearList) && OpenDatabase(next.c_str(), "09", 0)) CloseDataFiles();
      return JoinedBoxTexts(*texts);
    });
  }

  // Puts what the program never makes under `path` (a link, a folder, a
  // file), keeping what lay there aside; `on` false puts it back.
  static bool InTheWay(const std::string& path, char what, bool on) {
    const std::string kept = path + ".test-aside";
    std::error_code ec;
    if (!on) {
      fs::remove(path, ec);
      if (fs::exists(fs::symlink_status(kept, ec))) fs::rename(kept, path, ec);
      return true;
    }
    const bool there = fs::exists(fs::symlink_status(path, ec));
    if (what == 'l' && !there) return false;  // a link to what is there
    if (what == 'd' && there) return false;   // a folder where nothing is
    if (what == 'f' && !(there && fs::is_directory(fs::symlink_status(path, ec)))) return false;
    if (there) fs::rename(path, kept, ec);
    if (what == 'l') fs::create_symlink(kept, path, ec);
    if (what == 'd') fs::create_directory(path, ec);
    if (what == 'f') WriteBytes(path, "not the folder");
    return !ec;
  }

  // The sweep for one stopped operation: `stopped` lays its state down;
  // `after` is 2009's books once it went through whole (empty: deleted).
  void Sweep(const char* what, const std::function<void()>& stopped, const Tree& after) {
    const bool all = std::getenv("KESTROVA_FAILED_LOOKS_ALL") != nullptr;
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_NO_FATAL_FAILURE(stopped());
    const Tree state = TreeOf(home);
    const Tree stopped09 = Books(next);
    const std::vector<std::string> looks = LooksOfTheStart();
    ASSERT_FALSE(looks.empty()) << what;
    int runs = 0, waited = 0;
    for (std::size_t i = 0; i < looks.size(); ++i) {
      for (std::size_t w = 0; w < std::size(kWays); ++w) {
        // In CI each look meets one way in turn, and each way every kind
        // of look across the looks of the start.
        if (!all && w != i % std::size(kWays)) continue;
        const Way& way = kWays[w];
        const std::string& path = looks[i];
        const bool listing = !path.empty() && path.back() == '/';
        // Something in the way under the year's names only: what stands
        // under the program folder's journal has the way out, which sets it
        // aside for good.
        // (Anything under the integrity mark's name asks for the check, which
        // mends the books it finds wanting: not the books as before or after
        // the operation, which the judgement compares.)
        if (way.inTheWay && (listing || path.rfind(next + "/", 0) != 0 ||
                             path.find("integrity.chk") != std::string::npos))
          continue;
        if (const char* only = std::getenv("KESTROVA_FAILED_LOOKS_ONLY");
            only && (std::string(what) + ": " + way.name + " at " + path).find(only) == std::string::npos)
          continue;
        SCOPED_TRACE(std::string(what) + ": " + way.name + " at " + path);
        file_tree::LayTree(home, state);
        if (way.inTheWay && !InTheWay(path, way.inTheWay, true)) continue;
        ++runs;
        const std::string told = StartWith(path, way);
        if (way.inTheWay) InTheWay(path, way.inTheWay, false);
        // Right after it: each of 2009's files as the stop left it, as
        // before or as after (a recovery that waits part-way, on a journal
        // that says what is left, goes on at the next start), never one of
        // other bytes, nor one gone that the stop left there.
        const Tree now09 = Books(next);
        EXPECT_EQ(Strays(now09, {&stopped09, &books09, &after}), std::vector<std::string>{}) << told;
        EXPECT_EQ(Books(fy.folder()), books08);
        // Left waiting: said so.
        if (!Left().empty()) {
          ++waited;
          EXPECT_FALSE(told.empty()) << "left waiting, told nothing";
        }
        // The looks answering again: settled, whole (what a start settled
        // while the year's journal was still there goes at the next).
        texts->clear();
        NextStart();
        NextStart();
        const Tree end09 = Books(next);
        EXPECT_TRUE(end09 == books09 || end09 == after) << "2009 in the end a mix: " << All();
        EXPECT_EQ(Books(fy.folder()), books08);
        EXPECT_EQ(Left(), std::vector<std::string>{}) << All();
        const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
        if (!end09.empty()) {
          EXPECT_TRUE(node != nullptr || All().find(next) != std::string::npos) << All();
        }
        if (!end09.empty() && node) {
          EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1) << All();
          CloseDataFiles();
        }
      }
    }
    std::printf("[ looks   ] %s: %zu looks, %d starts with one failed, %d left it waiting\n", what, looks.size(),
                runs, waited);
    // (A stop at an operation's last steps leaves little to look at.)
    if (!std::getenv("KESTROVA_FAILED_LOOKS_STEPS") && !std::getenv("KESTROVA_FAILED_LOOKS_ONLY")) {
      EXPECT_GT(runs, 5) << what;
    }
  }

  std::string All() const { return JoinedBoxTexts(*texts); }

  // The files of `now` (and the names gone from it) that none of `states`
  // holds so.
  static std::vector<std::string> Strays(const Tree& now, const std::vector<const Tree*>& states) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : now) names.insert(name);
    for (const Tree* state : states)
      for (const auto& [name, bytes] : *state) names.insert(name);
    std::vector<std::string> strays;
    for (const std::string& name : names) {
      const auto it = now.find(name);
      bool known = false;
      for (const Tree* state : states) {
        const auto was = state->find(name);
        known = known || (it == now.end() ? was == state->end() : was != state->end() && was->second == it->second);
      }
      if (!known) strays.push_back(name + (it == now.end() ? " (gone)" : ""));
    }
    return strays;
  }

  fixture::FiscalYear fy;
  std::string home, years, next, backup09, journal;
  std::vector<std::string>* texts = nullptr;
  Tree start, books08, books09;
};

TEST_F(FailedLooksTest, NothingIsActedOnFromALookThatDidNotAnswer) {
  const auto restore = [&] {
    RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  };
  const auto rollover = [&] {
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0);
  };
  const auto deletion = [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); };
  // 2009 as each operation leaves it when it goes through whole.
  file_tree::LayTree(home, start);
  NextStart();
  restore();
  const Tree restored = Books(next);
  file_tree::LayTree(home, start);
  NextStart();
  rollover();
  CloseDataFiles();
  const Tree rolled = Books(next);
  ASSERT_NE(restored, books09);
  ASSERT_NE(rolled, books09);
  const std::string config = home + "/config4.sl", yearJournal = YearOperationPath(next, "09");
  // Every step of each (KESTROVA_FAILED_LOOKS_STEPS=1: long), else the
  // states below.
  if (std::getenv("KESTROVA_FAILED_LOOKS_STEPS")) {
    const struct {
      const char* what;
      std::function<void()> run;
      const Tree* after;
    } ops[] = {{"a restore", restore, &restored}, {"a rollover", rollover, &rolled}};
    const Tree none;
    for (const auto& op : ops)
      for (int n = 0;; ++n) {
        bool stopped = false;
        Sweep((std::string(op.what) + " stopped at its step " + std::to_string(n)).c_str(),
              [&] { stopped = StoppedWhere(AtPoint(n), op.run); }, *op.after);
        if (!stopped) break;
      }
    for (int n = 0;; ++n) {
      bool stopped = false;
      Sweep(("a deletion stopped at its step " + std::to_string(n)).c_str(),
            [&] { stopped = StoppedWhere(AtPoint(n), deletion); }, none);
      if (!stopped) break;
    }
    return;
  }
  Sweep("a restore before its commit", [&] { ASSERT_TRUE(StoppedWhere(Past({".part~"}, 1), restore)); }, restored);
  Sweep("a restore at its year's Commit",
        [&] { ASSERT_TRUE(StoppedWhere(Past({yearJournal, journal}), restore)); }, restored);
  Sweep("a rollover at Move", [&] { ASSERT_TRUE(StoppedWhere(Past({"moving-in.mark"}, 2), rollover)); }, rolled);
  Sweep("a rollover at Commit", [&] { ASSERT_TRUE(StoppedWhere(Past({config}), rollover)); }, rolled);
  Sweep("a deletion at Build", [&] { ASSERT_TRUE(StoppedWhere(Past({config}), deletion)); }, Tree{});
  Sweep("a deletion at its first removal",
        [&] { ASSERT_TRUE(StoppedWhere(Past({config, yearJournal}, 1), deletion)); }, Tree{});
  // A conversion over 2009's books, stopped after its set-aside ("PutBack":
  // put back) and once its journal said "Drop" (the converted year stays).
  Tree converted = books09;
  for (auto& [name, bytes] : converted) bytes = "converted " + name;
  const auto convert = [&](YearOperationState to) {
    YearOperation op;
    op.operation = YearOperationKind::kConversion;
    op.state = YearOperationState::kPutBack;
    op.year = "2009";
    ASSERT_TRUE(BeginYearOperation(next, "09", op));
    for (const auto& [name, bytes] : converted) WriteBytes(next + "/" + name, bytes);
    WriteBytes(next + "/movrane409.run", "");
    if (to == YearOperationState::kDrop) {
      op.state = to;
      ASSERT_TRUE(WriteYearOperation(next, "09", op));
    }
  };
  Sweep("a conversion stopped after its set-aside", [&] { convert(YearOperationState::kPutBack); }, books09);
}

}  // namespace

// A deletion stopped at its first removal whose year's folder is then
// replaced by a copy of it: the copy's journal is the deletion's own,
// committed, and the start carries it out where it lies, as it would in
// the folder itself: the books go, and the start says so once, never that
// the folder holds nothing of the deletion.
TEST_F(FailedLooksTest, ADeletionsJournalInACopyOfItsFolderIsCarriedOutWhereItLies) {
  file_tree::LayTree(home, start);
  NextStart();
  ASSERT_TRUE(StoppedWhere(Past({home + "/config4.sl", YearOperationPath(next, "09")}, 1),
                           [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }));
  fs::rename(next, next + ".old");
  fs::copy(next + ".old", next, fs::copy_options::recursive);
  fs::remove_all(next + ".old");
  ASSERT_NE(FileBytes(YearOperationPath(next, "09")).find("State = Commit"), std::string::npos);
  texts->clear();
  NextStart();
  const std::string told = All();
  EXPECT_NE(told.find("has been finished"), std::string::npos) << told;
  for (const char* untrue : {"holds neither its journal", "another folder", "not known"})
    EXPECT_EQ(told.find(untrue), std::string::npos) << untrue << " in " << told;
  EXPECT_FALSE(fs::exists(next)) << "the deletion's books are left";
}
