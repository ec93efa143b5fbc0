// A posting cut short: its program killed at every step from its journal's
// flush on, or its flushes failing (each one, and the second posting of a
// run failing at its journal's flushes); then the next start, the drive
// plugged in again first where the year lies on one. The start asks
// nothing, finishes a committed journal where it lies, once, naming the
// change, and every word said then and before is what the books hold; a
// later posting and a backup then go through, and the integrity check finds
// nothing to mend. Run on the test's own temporary folder, and on each kind
// of drive a treasurer carries (tests/support/LoopDrive.h), whatever
// identity it gives its folders.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "common/ConfigFile.h"
#include "common/StopPoint.h"
#include "common/TempFolder.h"
#include "store/DiskFlush.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "common/FileUtil.h"
#include "support/LoopDrive.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// How a try of the posting ended, as its words said.
enum class Said {
  kMade,      // made: at once, or saved and written whole at the next open
  kUndone,    // not made
  kNotKnown,  // whether it is made is known at the next open
  kKilled,    // the program was killed at a stop point from its journal's flush on
};

// One way the posting is cut short.
struct Try {
  std::string what;
  int stop = -1;               // killed at the stop point this many after the journal's flush's (-1: not killed)
  std::function<void()> fail;  // arms the failures in the program (null: none)
  bool second = false;         // the run's second posting (its first went through)
};

// The year's record files in `folder`, by name.
Files RecordFiles(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".dat")
      files[entry.path().filename().string()] = FileBytes(entry.path().string());
  return files;
}

// How many live transactions the loaded year holds of id `id`.
int Held(LONG id) {
  int held = 0;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<std::size_t>(r)];
    held += k.id == id && k.status != kStatusDeleted;
  }
  return held;
}

class PostingStops {
 public:
  // The installation in a program folder below `base`, with its year.
  explicit PostingStops(const std::string& base, loop_drive::Drive* drive = nullptr) : drive_(drive) {
    fy_ = std::make_unique<fixture::FiscalYear>(true, base.c_str());
    MakeYearCurrent(*fy_);
    home_ = fy_->home();
    MakeProgramFiles(home_);
    EXPECT_EQ(TakeTempFolder(home_), "");
    texts_ = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
    // The fixture year holds what the integrity check mends: mended once,
    // it has nothing to say.
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    CloseDataFiles();
    start_ = file_tree::TreeOf(home_);
    std::string aside = fs::temp_directory_path().string() + "/posting-stops-XXXXXX";
    EXPECT_NE(::mkdtemp(aside.data()), nullptr);
    aside_ = aside;
    // The books one and two postings leave.
    Lay();
    first_ = NextTransId;
    EXPECT_EQ(AddPurchase(), 1);
    second_ = NextTransId;
    afterOne_ = RecordFiles(fy_->folder());
    EXPECT_EQ(AddPurchase(), 1);
    afterTwo_ = RecordFiles(fy_->folder());
    CloseDataFiles();
    file_tree::LayTree(home_, start_);
    before_ = RecordFiles(fy_->folder());
  }
  ~PostingStops() {
    CloseDataFiles();
    automation::ClearResponder();
    FreeYearList();
    fy_.reset();
    // The year's folder let go: nothing of the drive is held any more.
    (void)LockYearFolder(aside_);
    fs::remove_all(aside_);
  }

  // The tries: killed at every stop point from the journal's flush on, each
  // flush failing, the second posting's journal flushes failing. `stops`
  // is how many stop points follow the journal's flush's, counted first.
  static std::vector<Try> Tries(int stops, int recordFiles) {
    std::vector<Try> tries;
    for (int k = 0; k < stops; ++k)
      tries.push_back({"killed at the stop point " + std::to_string(k) + " after the journal's flush's", k, nullptr});
    tries.push_back({"the journal's flush failing", -1, [] { failing_calls::ArmOn("fdatasync", ".jnl", EIO); }});
    tries.push_back({"the journal's folder's flush failing", -1,
                     [] { posting_journal_test::SetFolderSyncHook([] { return false; }); }});
    for (int n = 0; n < recordFiles; ++n)
      tries.push_back({"record file " + std::to_string(n) + "'s flush failing", -1, [n] {
                         SetRecordCommitHook([n, seen = 0](int fd) mutable {
                           if (seen++ != n) return static_cast<bool>(FlushToDisk(fd));
                           errno = EIO;
                           return false;
                         });
                       }});
    tries.push_back({"the run's second posting, the 2nd, 3rd and 4th journal flushes failing", -1,
                     [] { failing_calls::ArmOn("fdatasync", ".jnl", EIO, 3); }, true});
    return tries;
  }

  // How many stop points follow the journal's flush's in a whole posting,
  // and how many record files it flushes.
  void Count(int* stops, int* recordFiles) {
    Lay();
    *stops = 0;
    *recordFiles = 0;
    bool flushed = false;
    SetStopPointHook([&](const char* what) {
      flushed = flushed || std::strcmp(what, "journal flush") == 0;
      if (flushed) ++*stops;
      if (std::strcmp(what, "record flush") == 0) ++*recordFiles;
    });
    EXPECT_EQ(AddPurchase(), 1);
    SetStopPointHook(nullptr);
    CloseDataFiles();
  }

  // Runs `t` and the next start; the problems found.
  std::vector<std::string> Run(const Try& t) {
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& p) { problems.push_back(t.what + ": " + p); };
    Lay();
    const LONG id = t.second ? second_ : first_;
    std::string words;
    const Said said = Post(t, &words);
    // The next start, the drive (where there is one) plugged in again.
    CloseDataFiles();
    if (!LockYearFolder(aside_)) problem("the year's folder not let go");
    if (drive_ && !drive_->Replug()) return {t.what + ": the drive not plugged in again: " + drive_->Why()};
    // The books as the stop left them: a change whose records all reached
    // their files is whole already, only its journal left.
    const bool wholeAlready = RecordFiles(fy_->folder()) == (t.second ? afterTwo_ : afterOne_);
    std::vector<std::string> asked, told;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") {
        asked.push_back(info.text);
        return static_cast<int>(ANSWER_CANCEL);  // not offered: the default stands
      }
      told.push_back(info.text);
      return IDOK;
    });
    FreeYearList();
    if (ReadWriteConfig(0) != 1 || OpenDatabase(fy_->folder().c_str(), "08", 0) != 1) {
      automation::ClearResponder();
      problem("the year does not open: " + ::testing::PrintToString(told));
      return problems;
    }
    automation::ClearResponder();
    if (!asked.empty()) problem("the start asked " + ::testing::PrintToString(asked));
    const Files books = RecordFiles(fy_->folder());
    const Files& whole = t.second ? afterTwo_ : afterOne_;
    const Files& none = t.second ? afterOne_ : before_;
    const bool made = books == whole;
    if (!made && books != none) problem("half a posting in the books");
    if (Held(id) != (made ? 1 : 0)) problem("the posting held " + std::to_string(Held(id)) + " times");
    if ((said == Said::kMade || said == Said::kKilled) && !made) problem("said made, not in the books: " + words);
    if (said == Said::kUndone && made) problem("said undone, in the books: " + words);
    // The start names the change a stop left in its journal: finished from
    // it where the files lacked some of it, whole in them already where
    // they held it (the stop came after its records' writes), never the
    // one for the other.
    bool finished = false, saidWhole = false;
    for (const std::string& text : told) {
      const bool says = text.find("finished from its journal") != std::string::npos;
      const bool saysWhole = text.find("was whole in the books' files already") != std::string::npos;
      finished = finished || says;
      saidWhole = saidWhole || saysWhole;
      if ((says || saysWhole) &&
          text.find("a deposit on account 101 dated 06/01/08, number DEP9, $100.00, \"Camp\"") == std::string::npos)
        problem("the start does not name the change: " + text);
    }
    if (said == Said::kKilled && !finished && !saidWhole)
      problem("the start did not say what became of the change: " + ::testing::PrintToString(told));
    if ((finished || saidWhole) && !made) problem("said in the books, not there");
    if (finished && wholeAlready) problem("said finished, whole in the books already: " + ::testing::PrintToString(told));
    if (saidWhole && !wholeAlready) problem("said whole already, its files lacked it: " + ::testing::PrintToString(told));
    // A later posting and a backup.
    texts_ = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
    if (AddPurchase() != 1) problem("a later posting was refused: " + ::testing::PrintToString(*texts_));
    BackupData((home_ + "/backup").c_str());
    if (!fs::exists(home_ + "/backup/" + YearFileName(kAccountsFile, "08"))) problem("the backup was not made");
    if (!texts_->empty()) problem("the later posting and backup said " + ::testing::PrintToString(*texts_));
    if (OpenDatabase(fy_->folder().c_str(), "08", 0) != 1) problem("the year does not open after its backup");
    texts_->clear();
    if (CheckDataIntegrity(0) != 1 || !texts_->empty())
      problem("the integrity check found " + ::testing::PrintToString(*texts_));
    CloseDataFiles();
    return problems;
  }

 private:
  // The installation as each try starts, the year open.
  void Lay() {
    CloseDataFiles();
    CloseScheduleFiles();
    CloseReserveFile();
    file_tree::LayTree(home_, start_);
    FreeYearList();
    EXPECT_EQ(ReadWriteConfig(0), 1);
    EXPECT_EQ(OpenDatabase(fy_->folder().c_str(), "08", 0), 1);
  }

  // The try's posting, in a program of its own (a child process); what it
  // said in `words`.
  Said Post(const Try& t, std::string* words) {
    int pipe[2];
    if (::pipe(pipe) != 0) return Said::kUndone;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipe[0]);
      const int out = pipe[1];
      automation::SetResponder([out](const automation::ModalInfo& info) {
        const std::string text = info.text + "\n";
        if (::write(out, text.data(), text.size()) < 0) ::_exit(3);
        return info.caption == "Question" ? static_cast<int>(ANSWER_YES) : IDOK;
      });
      if (t.second && AddPurchase() != 1) ::_exit(4);
      failing_calls::Watch(fs::canonical(fy_->folder()).string());
      if (t.fail) t.fail();
      int reached = -1;
      SetStopPointHook([&](const char* what) {
        if (reached < 0 && std::strcmp(what, "journal flush") == 0) reached = 0;
        if (reached >= 0 && reached++ == t.stop) ::kill(::getpid(), SIGKILL);
      });
      const int made = AddPurchase();
      const char result[] = {static_cast<char>('0' + made)};
      if (::write(out, result, 1) < 0) ::_exit(3);
      ::_exit(0);
    }
    ::close(pipe[1]);
    std::string got;
    char bytes[512];
    for (ssize_t n; (n = ::read(pipe[0], bytes, sizeof bytes)) > 0;) got.append(bytes, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    *words = got;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Said::kKilled;
    if (got.empty() || got.back() == '0') {
      if (got.find("written whole from it if the journal reached the disk whole") != std::string::npos)
        return Said::kNotKnown;
      return Said::kUndone;
    }
    return Said::kMade;
  }

  loop_drive::Drive* drive_;
  std::unique_ptr<fixture::FiscalYear> fy_;
  std::string home_, aside_;
  std::vector<std::string>* texts_ = nullptr;
  file_tree::Tree start_;
  LONG first_ = 0, second_ = 0;
  Files before_, afterOne_, afterTwo_;
};

// Every try on the installation below `base`.
void SweepBelow(const std::string& base, loop_drive::Drive* drive) {
  PostingStops sweep(base, drive);
  int stops = 0, recordFiles = 0;
  sweep.Count(&stops, &recordFiles);
  ASSERT_GT(stops, 3);
  ASSERT_GT(recordFiles, 2);
  const auto started = std::chrono::steady_clock::now();
  int tries = 0;
  for (const Try& t : PostingStops::Tries(stops, recordFiles)) {
    ++tries;
    for (const std::string& p : sweep.Run(t)) ADD_FAILURE() << p;
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("[ stops ] %s: %d tries, %lld ms\n", drive ? loop_drive::Name(drive->kind()) : base.c_str(), tries,
              static_cast<long long>(took.count()));
}

TEST(PostingStops, APostingCutShortIsWhatItsWordsSaidAtTheNextStartOnceAndNamed) {
  SweepBelow(fs::temp_directory_path().string(), nullptr);
}

// The same on each kind of drive, plugged in again under another device
// number before each next start: what the journal's truth rests on is the
// folder it lies in, never what the drive gives the folder to be known by.
TEST(PostingStops, OnEveryDriveATreasurerCarriesPluggedInAgainBeforeTheNextStart) {
  for (const loop_drive::Kind kind : loop_drive::kEveryKind) {
    SCOPED_TRACE(loop_drive::Name(kind));
    loop_drive::Drive drive(kind);
    LOOP_DRIVE_READY(drive);
    SweepBelow(drive.Path(), &drive);
  }
}

// On a drive filled to its last block, a posting whose records need room
// is refused before its commit, told, with nothing of it anywhere (at its
// first write, by the disk's free space, or at its commit's room, reserved
// in the files on ext4 and held by zeros after the journal's mark on
// exFAT, which reserves none); one that needs none is made. None is ever
// made at its commit and then left unwritten for want of room. With room
// again, the year opens with nothing to finish and takes a posting.
TEST(PostingStops, OnAFullDriveAPostingIsRefusedBeforeItsCommitOrMadeWhole) {
  // The disk's free space asked as the program asks it.
  SetFreeSpaceQuery(nullptr);
  for (const loop_drive::Kind kind : {loop_drive::Kind::kExt4, loop_drive::Kind::kExfat}) {
    SCOPED_TRACE(loop_drive::Name(kind));
    loop_drive::Drive drive(kind);
    LOOP_DRIVE_READY(drive);
    std::string aside = fs::temp_directory_path().string() + "/posting-full-XXXXXX";
    ASSERT_NE(::mkdtemp(aside.data()), nullptr);
    {
      fixture::FiscalYear fy(true, drive.Path().c_str());
      std::vector<std::string> shown;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        shown.push_back(info.text);
        return info.caption == "Question" ? static_cast<int>(ANSWER_YES) : IDOK;
      });
      ASSERT_EQ(AddPurchase(), 1);
      // The drive filled to its last block.
      const std::string fill = drive.Path() + "/fill";
      {
        const int fd = ::open(fill.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        static const std::vector<char> zeros(1 << 16, '\0');
        while (::write(fd, zeros.data(), zeros.size()) > 0) {
        }
        for (std::size_t part = 4096; part > 0; part /= 2)
          while (::write(fd, zeros.data(), part) > 0) {
          }
        // A few blocks left free: the postings' own records fit, the room
        // their files grow into soon does not.
        struct stat st {};
        ::fstat(fd, &st);
        EXPECT_EQ(::ftruncate(fd, st.st_size > 3 * 4096 ? st.st_size - 3 * 4096 : 0), 0);
        ::fsync(fd);
        ::close(fd);
      }
      int made = 0, refused = 0;
      for (int n = 0; n < 300 && refused == 0; ++n) {
        const Files before = RecordFiles(fy.folder());
        shown.clear();
        const LONG id = NextTransId;
        if (AddPurchase() == 1) {
          ++made;
          for (const std::string& text : shown) EXPECT_EQ(text.rfind("You're low on disk space", 0), 0u) << text;
          continue;
        }
        ++refused;
        std::string words;
        for (const std::string& text : shown) words += text + "|";
        // Refused at its first write (the disk's free space asked) or at
        // its commit's room, never after.
        const bool atWrite = words.find("Not enough disk space") != std::string::npos;
        const bool atRoom = words.find("no room for the change in") != std::string::npos &&
                            words.find("it has been undone") != std::string::npos;
        EXPECT_TRUE(atWrite || atRoom) << words;
        std::printf("[ full  ] %s: %d made, then refused %s\n", loop_drive::Name(kind), made,
                    atRoom ? "at its commit's room" : "at its first write");
        EXPECT_EQ(words.find("The change is saved in the journal"), std::string::npos) << words;
        EXPECT_TRUE(RecordFiles(fy.folder()) == before);
        EXPECT_EQ(Held(id), 0);
      }
      EXPECT_EQ(refused, 1) << made << " made";
      // Room again.
      fs::remove(fill);
      shown.clear();
      ASSERT_EQ(fy.Reopen(), 1);
      for (const std::string& text : shown) EXPECT_EQ(text.find("finished"), std::string::npos) << text;
      EXPECT_EQ(AddPurchase(), 1);
      automation::ClearResponder();
      CloseDataFiles();
      (void)LockYearFolder(aside);
    }
    fs::remove_all(aside);
  }
}

}  // namespace
