// Every kind of change of the books made once the year's folder is no
// longer the one the program opened: moved, replaced by a copy, removed,
// on a disk unmounted, or swapped for a link. Each change is refused and
// told once, in the words the start says, nothing of it is written
// anywhere, and nothing is reported done. The table runs here, in the
// lowest test program that makes every kind of change: the store's, a
// record dialog's save, the integrity check's repairs and the import.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ImportTest.h"
#include "platform/base/NoLinkOpen.h"
#include "common/FileCalls.h"
#include "common/StopPoint.h"
#include "store/AccountStore.h"
#include "store/AcctGroup.h"
#include "store/DiskFlush.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"
#include "store/Xfer.h"
#include "store/YearFolder.h"
#include "support/ChangesOfTheBooks.h"
#include "support/HeldElsewhere.h"
#include "support/WrittenApart.h"

namespace fs = std::filesystem;

namespace {

// A way the year's folder stops being the one opened, between the open and
// a change.
struct Way {
  const char* what;
  const char* said;  // in the words the treasurer is told
  bool disk;         // the year lies on a disk of its own, which goes
  bool held;         // the books opened still lie in a folder (held by this program)
  // Takes the folder at `folder` away; gives the folder whose files are
  // the books the program opened (their bytes are watched through it).
  std::function<std::string(const std::string& folder, const std::string& base, int disk)> go;
};

// Every file of `folder` given a second name in `witness`: the same
// files, watched after their folder is removed.
void Witness(const std::string& folder, const std::string& witness) {
  fs::create_directories(witness);
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) fs::create_hard_link(e.path(), witness + "/" + e.path().filename().string());
}

const Way kWays[] = {
    {"moved", "is not there", false, true,
     [](const std::string& folder, const std::string&, int) {
       fs::rename(folder, folder + ".moved");
       return folder + ".moved";
     }},
    {"replaced by a copy of itself", "is not the one the year was opened from", false, true,
     [](const std::string& folder, const std::string&, int) {
       fs::rename(folder, folder + ".old");
       fs::copy(folder + ".old", folder, fs::copy_options::recursive);
       return folder + ".old";
     }},
    {"removed", "is not there", false, false,
     [](const std::string& folder, const std::string& base, int) {
       Witness(folder, base + "/witness");
       fs::remove_all(folder);
       return base + "/witness";
     }},
    {"on a disk unmounted", "is not there", true, true,
     [](const std::string& folder, const std::string& base, int disk) {
       EXPECT_EQ(::umount2((base + "/disk").c_str(), MNT_DETACH), 0) << std::strerror(errno);
       return "/proc/self/fd/" + std::to_string(disk) + "/" + fs::path(folder).filename().string();
     }},
    {"swapped for a link", "is a link", false, true,
     [](const std::string& folder, const std::string&, int) {
       fs::rename(folder, folder + ".real");
       fs::create_directory_symlink(folder + ".real", folder);
       return folder + ".real";
     }},
};

// The files of the folder at `folder` by name (bytes): the books, which lie
// in one folder, read also where only a descriptor still reaches them (a
// disk unmounted, through /proc).
file_tree::Tree BooksIn(const std::string& folder) {
  file_tree::Tree books;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    books[e.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return books;
}

// Where a change is held between its look and its writes while its year's
// folder goes: at a stop point the store passes (its name holding `part`),
// after a record file's flush (the record commit's seam), before the flush
// of a whole file's temporary (the file calls' seam), or while a question
// to the treasurer waits. `nth` counts such places of the change from 0.
enum class At { kStop, kRecordFlush, kTemporaryFlush, kQuestion };
struct Hold {
  unsigned bit;
  const char* what;
  At at;
  const char* part;
  int nth;
};
enum : unsigned {
  kJournal = 1u << 0,
  kFirstRecord = 1u << 1,
  kRecordFlushed = 1u << 3,
  kTemporary = 1u << 4,
  kFirstQuestion = 1u << 5,
  kSecondQuestion = 1u << 6,
};
const Hold kHolds[] = {
    {kJournal, "after its look, before its journal's bytes", At::kStop, ".jnl", 0},
    {kFirstRecord, "before its record's bytes, after its own look", At::kStop, "record write", 0},
    {kRecordFlushed, "after its first record's flush, before its next record", At::kRecordFlush, "", 0},
    {kTemporary, "while a whole file's temporary is flushed, before it takes the name", At::kTemporaryFlush, "", 0},
    {kFirstQuestion, "while its first question waits", At::kQuestion, "", 0},
    {kSecondQuestion, "while its second question waits", At::kQuestion, "", 1},
};

// A kind of change: true when it was reported done (`shown`: the boxes
// shown so far). `holds`: the places between its look and its writes it
// passes (kHolds). `committed`: one store operation, made at the commit of
// its journal, after which it writes its records with no look between.
struct Change {
  const char* what;
  std::function<bool(const std::string& sibling, const std::vector<std::string>& shown)> make;
  unsigned holds;
  bool committed = false;
  // Run on the books once they are open, before the folder goes (null:
  // nothing), for what the change needs there.
  std::function<void()> prepare = nullptr;
};

// The first live transaction's row.
int FirstTransactionRow() {
  for (int r = 0; r < TransTable.rowCount; ++r)
    if (TransTable.keys[static_cast<std::size_t>(r)].status != kStatusDeleted) return r;
  return -1;
}

const Change kChanges[] = {
    {"a posting",
     [](const std::string&, const std::vector<std::string>&) {
       auto d = std::make_unique<TransactionDetail>();
       fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 2500, "D1", "Dues");
       d->lines[0].account = 520;
       d->lines[0].amount = 2500;
       d->lines[0].factor = 1;
       return AddTransaction(&d->transaction, d->lines, d->splits, d->shares) == 1;
     },
     kJournal, true},
    {"an edit",
     [](const std::string&, const std::vector<std::string>&) {
       auto d = std::make_unique<TransactionDetail>();
       const int row = FirstTransactionRow();
       char why[256] = "";
       if (row < 0 || LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, why) != 1) return false;
       // Its payee and a line's remarks: two records it changes (one it
       // rewrites as it was writes nothing).
       SetText(d->transaction.payee, "Edited");
       SetText(d->lines[0].remarks, "Edited");
       return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares) == 1;
     },
     kJournal, true},
    {"a deletion",
     [](const std::string&, const std::vector<std::string>&) {
       const int row = FirstTransactionRow();
       return row >= 0 && DeleteTransaction(TransTable.keys[static_cast<std::size_t>(row)].id, 0) == 1;
     },
     kJournal, true},
    {"a schedule",
     [](const std::string&, const std::vector<std::string>&) {
       if (OpenScheduleFiles() != 1) return false;
       ScheduleRecord s;
       s.account = 620;
       SetText(s.name, "Summer Camp");
       s.frequency = 'O';
       s.amounts[0] = 2000;
       SetText(s.dueDates[0], "20080601");
       auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
       int row = -1;
       const bool added = AddSchedule(&s, slots.get(), &row) == 1;
       CloseScheduleFiles();
       return added;
     },
     kJournal, true},
    {"a budget",
     [](const std::string&, const std::vector<std::string>&) {
       int pos = -1;
       AccountRecord acct;
       BudgetRecord budget;
       if (FindAcctIndex(620, &pos) != 1 || XferBudget(0, 0, &pos, &acct, &budget) != 1) return false;
       budget.months[3] = 1234;
       return XferBudget(1, 0, &pos, &acct, &budget) == 1;
     },
     kJournal, true},
    {"the unit's information",
     [](const std::string&, const std::vector<std::string>&) {
       SetText(UnitAddress1, "1 Elm Street");
       return XferUnitInfo(1) == 1;
     },
     kTemporary},
    {"an import",
     [](const std::string& sibling, const std::vector<std::string>& shown) {
       ImportMembers(sibling.c_str(), 1);
       for (const std::string& text : shown)
         if (text.find("Import complete") == 0) return true;
       return false;
     },
     kJournal | kFirstQuestion},
    {"the integrity check's repairs",
     [](const std::string&, const std::vector<std::string>&) { return CheckDataIntegrity(0) == 1; },
     kFirstRecord | kRecordFlushed | kFirstQuestion | kSecondQuestion},
    {"a record written outside any operation",
     [](const std::string&, const std::vector<std::string>&) {
       AccountRecord a;
       if (ReadRecord(AcctFile, a, 0) != 1) return false;
       a.currentBalance += 1;
       return static_cast<bool>(WriteRecord(Apart(), AcctFile, a, 0));
     },
     kFirstRecord},
};

// Every kind of change: the table above, then the changes made outside the
// postings that a store operation holds (the profit centers', the report
// choices', a subunit's rename, a record dialog's save of a friend), which
// pass the places a posting does (the records of one file pass no second:
// they go to it one after the other).
std::vector<Change> EveryChange() {
  std::vector<Change> all(std::begin(kChanges), std::end(kChanges));
  for (const BookChange& change : ChangesOfTheBooks())
    all.push_back({change.what,
                   [run = change.run](const std::string&, const std::vector<std::string>&) { return run() == 1; },
                   kJournal, true, change.prepare});
  return all;
}

class YearFolderGoneTest : public ImportTest {
 protected:
  // A copy of the fixture's year at `folder`, opened, with two accounts'
  // balances wrong on the disk for the integrity check to repair (a
  // question each).
  void OpenCopy(const std::string& folder) {
    CloseDataFiles();
    fs::copy(year_->folder(), folder, fs::copy_options::recursive);
    {
      FILE* acct = std::fopen((folder + "/acct408.dat").c_str(), "r+b");
      ASSERT_NE(acct, nullptr);
      for (const int row : {1, 2}) {
        AccountRecord a;
        ASSERT_EQ(ReadRecord(acct, a, row), 1);
        a.currentBalance += 777;
        ASSERT_TRUE(WriteRecord(Apart(), acct, a, row));
      }
      std::fclose(acct);
    }
    ASSERT_EQ(OpenDatabase(folder.c_str(), "08", 0), 1);
  }
};

// A case's folder `base` with its "disk" folder in it: a disk of its own (a
// tmpfs) when `way` takes the disk away, whose descriptor `disk` gets (the
// books stay reachable through /proc once it is unmounted). False, said,
// when no disk can be mounted here or held.
bool MakeCaseFolder(const std::string& base, const Way& way, int* disk) {
  fs::create_directories(base + "/disk");
  *disk = -1;
  if (!way.disk) return true;
  if (::mount("kestrova-test", (base + "/disk").c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0) {
    std::printf("[ skipped  ] %s: no tmpfs can be mounted here (%s)\n", way.what, std::strerror(errno));
    return false;
  }
  *disk = ::open((base + "/disk").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  EXPECT_GE(*disk, 0) << std::strerror(errno);
  return *disk >= 0;
}

// Whether no file of `after` holds anything written since `atHold`: each
// is as it was then, or as it was `before` (what the change wrote before it
// was held, put back by its undo); "" stands for a file not there.
bool NothingWrittenSince(const file_tree::Tree& before, const file_tree::Tree& atHold, const file_tree::Tree& after,
                         std::vector<std::string>* written) {
  auto bytes = [](const file_tree::Tree& tree, const std::string& name) {
    const auto found = tree.find(name);
    return found == tree.end() ? std::string() : found->second;
  };
  written->clear();
  for (const file_tree::Tree* tree : {&before, &atHold, &after})
    for (const auto& [name, unused] : *tree)
      if (bytes(after, name) != bytes(atHold, name) && bytes(after, name) != bytes(before, name) &&
          std::find(written->begin(), written->end(), name) == written->end())
        written->push_back(name);
  return written->empty();
}

// The files of `tree` outside the folder `books` (a path below `base`, or
// elsewhere), by their paths below `base`.
file_tree::Tree Outside(const file_tree::Tree& tree, const std::string& base, const std::string& books) {
  if (books.rfind(base + "/", 0) != 0) return tree;
  const std::string below = books.substr(base.size() + 1);
  file_tree::Tree outside;
  for (const auto& [name, bytes] : tree)
    if (name != below && name.rfind(below + "/", 0) != 0) outside[name] = bytes;
  return outside;
}

// The answers a treasurer gives: every deletion of the import confirmed,
// its report declined, every other question Yes, every box OK.
int Answer(const automation::ModalInfo& info) {
  if (info.caption != "Question") return IDOK;
  return info.text.find("Confirm delete") == 0   ? ANSWER_YESTOALL
         : info.text.find("Import complete.") == 0 ? ANSWER_NO
                                                   : ANSWER_YES;
}

TEST_F(YearFolderGoneTest, EveryChangeIsRefusedAndToldOnceAndWritesNothingAnywhere) {
  int n = 0;
  for (const Way& way : kWays) {
    for (const Change& change : EveryChange()) {
      SCOPED_TRACE(std::string(change.what) + ", the year's folder " + way.what);
      const std::string base = home_ + "/case" + std::to_string(n++);
      int disk = -1;
      if (!MakeCaseFolder(base, way, &disk)) break;
      const std::string folder = base + "/disk/fy2008";
      ASSERT_NO_FATAL_FAILURE(OpenCopy(folder));
      if (change.prepare) change.prepare();
      const std::string books = way.go(folder, base, disk);
      const file_tree::Tree everywhere = file_tree::TreeOf(base), opened = BooksIn(books);
      ASSERT_FALSE(opened.empty());
      if (way.held) {
        // A second program is refused the books this one holds, where they
        // lie now.
        const HeldElsewhere second(books);
        EXPECT_FALSE(second.Held());
      }
      std::vector<std::string> shown;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        shown.push_back(info.text);
        return info.text.find("Confirm delete") == 0   ? ANSWER_YESTOALL
               : info.text.find("Import complete.") == 0 ? ANSWER_NO
                                                         : IDOK;
      });
      const bool done = change.make(folder_.Path(), shown);
      automation::ClearResponder();
      EXPECT_FALSE(done) << "reported done";
      // Told once, naming the folder and what became of it.
      ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
      EXPECT_NE(shown[0].find(folder), std::string::npos) << shown[0];
      EXPECT_NE(shown[0].find(way.said), std::string::npos) << shown[0];
      // File > Restore is named only as the way to the books the year was
      // opened from: where they lie now when the system can tell, else as
      // the way for a folder moved elsewhere (onto another drive, which
      // takes it off this one); never to a backup.
      if (shown[0].find("File > Restore") != std::string::npos) {
        EXPECT_TRUE(shown[0].find("give " + books + " to File > Restore") != std::string::npos ||
                    shown[0].find(MovedYearFolderWay()) != std::string::npos)
            << shown[0];
        EXPECT_EQ(shown[0].find("backup"), std::string::npos) << shown[0];
      }
      // Nothing written anywhere: not under the name, not in the folder
      // the program opened, wherever it lies now.
      EXPECT_TRUE(file_tree::TreeOf(base) == everywhere)
          << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(base), everywhere));
      EXPECT_TRUE(BooksIn(books) == opened) << testing::PrintToString(file_tree::Differing(BooksIn(books), opened));
      CloseDataFiles();
      if (disk >= 0) ::close(disk);
    }
  }
  ASSERT_EQ(year_->Reopen(), 1);
}

// Every kind of change held at each place between its look and its writes
// (after its look, before its journal's bytes; before a record written on
// its own; after a record's flush; while a whole file's temporary is
// flushed; while a question to the treasurer waits) while its year's
// folder goes there, in every way: the change is refused from that place
// on and told once, nothing more of it is written anywhere, and it is
// never reported done.
TEST_F(YearFolderGoneTest, EveryChangeHeldBetweenItsLookAndItsWritesIsRefusedThereAndWritesNothingMore) {
  // The import brings a scout and asks to delete the members it does not
  // list.
  folder_.Current(true, "COMMON\r\n", {sibling::Person(0, "Lee", "Dana", "Hawks")}, {});
  int n = 0;
  for (const Way& way : kWays) {
    for (const Change& change : EveryChange()) {
      for (const Hold& hold : kHolds) {
        if (!(change.holds & hold.bit)) continue;
        SCOPED_TRACE(std::string(change.what) + " held " + hold.what + ", the year's folder " + way.what);
        const std::string base = home_ + "/held" + std::to_string(n++);
        int disk = -1;
        if (!MakeCaseFolder(base, way, &disk)) break;
        const std::string folder = base + "/disk/fy2008";
        ASSERT_NO_FATAL_FAILURE(OpenCopy(folder));
        if (change.prepare) change.prepare();
        std::vector<std::string> shown;
        automation::SetResponder([&](const automation::ModalInfo& info) {
          shown.push_back(info.text);
          return Answer(info);
        });
        // The journal is made by the year's first change: it is there
        // before the change held, as after any posting.
        ASSERT_TRUE(kChanges[0].make(folder_.Path(), shown));
        const file_tree::Tree before = BooksIn(folder);
        // The place reached: the folder goes, and what every folder holds
        // then is what it must hold after.
        bool reached = false;
        std::size_t shownThen = 0;
        std::string books;
        file_tree::Tree everywhere, opened;
        // What every folder holds while the refusal's box waits: a stop
        // then leaves it so, and the next open finishes nothing of it.
        bool snapped = false;
        file_tree::Tree everywhereAtTell, booksAtTell;
        const auto see = [&](const automation::ModalInfo& info) {
          if (reached && !snapped && info.text.find(folder) != std::string::npos) {
            snapped = true;
            everywhereAtTell = file_tree::TreeOf(base);
            booksAtTell = BooksIn(books);
          }
          shown.push_back(info.text);
          return Answer(info);
        };
        automation::SetResponder(see);
        int count = 0;
        auto place = [&] {
          if (reached || count++ != hold.nth) return;
          reached = true;
          books = way.go(folder, base, disk);
          everywhere = file_tree::TreeOf(base);
          opened = BooksIn(books);
          shownThen = shown.size();
        };
        switch (hold.at) {
          case At::kStop:
            SetStopPointHook([&](const char* what) {
              if (std::strstr(what, hold.part) != nullptr) place();
            });
            break;
          case At::kRecordFlush:
            SetRecordCommitHook([&](int fd) {
              const bool flushed = static_cast<bool>(FlushToDisk(fd));
              place();
              return flushed;
            });
            break;
          case At::kTemporaryFlush:
            filecalls::SetFailureHook([&](filecalls::Call call, const std::string&) {
              if (call == filecalls::Call::Sync) place();
              return 0;
            });
            break;
          case At::kQuestion:
            automation::SetResponder([&](const automation::ModalInfo& info) {
              if (info.caption == "Question") place();
              return see(info);
            });
            break;
        }
        shown.clear();
        const bool done = change.make(folder_.Path(), shown);
        SetStopPointHook(nullptr);
        SetRecordCommitHook(nullptr);
        filecalls::SetFailureHook(nullptr);
        automation::ClearResponder();
        ASSERT_TRUE(reached) << "the change never came there";
        EXPECT_FALSE(done) << "reported done";
        // Told once from there, naming the folder and what became of it;
        // no other word names the folder.
        const std::vector<std::string> after(shown.begin() + static_cast<std::ptrdiff_t>(shownThen), shown.end());
        std::vector<std::string> told;
        for (const std::string& text : after)
          if (text.find(folder) != std::string::npos) told.push_back(text);
        EXPECT_EQ(told.size(), 1u) << testing::PrintToString(after);
        for (const std::string& text : told) EXPECT_NE(text.find(way.said), std::string::npos) << text;
        // Nothing more written anywhere: not under the name or elsewhere,
        // and in the folder the program opened, wherever it lies now, each
        // file as it was then, or put back as it was before the change.
        const file_tree::Tree now = file_tree::TreeOf(base);
        EXPECT_TRUE(Outside(now, base, books) == Outside(everywhere, base, books))
            << testing::PrintToString(file_tree::Differing(Outside(now, base, books), Outside(everywhere, base, books)));
        std::vector<std::string> written;
        EXPECT_TRUE(NothingWrittenSince(before, opened, BooksIn(books), &written)) << testing::PrintToString(written);
        // Told only once that was so on the disk.
        ASSERT_TRUE(snapped);
        EXPECT_TRUE(file_tree::TreeOf(base) == everywhereAtTell)
            << "changed after the refusal was told: "
            << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(base), everywhereAtTell));
        EXPECT_TRUE(BooksIn(books) == booksAtTell)
            << "changed after the refusal was told: "
            << testing::PrintToString(file_tree::Differing(BooksIn(books), booksAtTell));
        CloseDataFiles();
        if (disk >= 0) ::close(disk);
      }
    }
  }
  ASSERT_EQ(year_->Reopen(), 1);
}

// A store operation held after its journal's commit (before its first
// file's records, between its files' records) while its year's folder goes,
// in every way: it is made, its records written into the folder where its
// journal lies, wherever that is now, as they would have been had nothing
// moved; nothing is written under the name or anywhere else. It is never
// reported done alone: once made it is told where it lies and how to list
// the folder that holds it, in one box, and nothing is refused.
TEST_F(YearFolderGoneTest, EveryStoreOperationHeldAfterItsCommitIsMadeWhereItsJournalLies) {
  const struct {
    const char* what;
    int nth;  // of the record writes' stop points
  } holds[] = {{"before its first file's records", 0}, {"between its first and its second file's records", 1}};
  int n = 0;
  for (const Change& change : EveryChange()) {
    if (!change.committed) continue;
    // What the change makes where nothing moves.
    const std::string reference = home_ + "/made" + std::to_string(n++) + "/fy2008";
    fs::create_directories(fs::path(reference).parent_path());
    ASSERT_NO_FATAL_FAILURE(OpenCopy(reference));
    if (change.prepare) change.prepare();
    std::vector<std::string> shown;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      shown.push_back(info.text);
      return Answer(info);
    });
    ASSERT_TRUE(kChanges[0].make(folder_.Path(), shown));
    // Each file's records go after a stop point of its own.
    int files = 0;
    SetStopPointHook([&](const char* what) { files += std::strcmp(what, "record write") == 0; });
    ASSERT_TRUE(change.make(folder_.Path(), shown)) << change.what;
    SetStopPointHook(nullptr);
    automation::ClearResponder();
    const file_tree::Tree made = BooksIn(reference);
    CloseDataFiles();
    for (const Way& way : kWays) {
      for (const auto& hold : holds) {
        if (hold.nth >= files) continue;
        SCOPED_TRACE(std::string(change.what) + " held " + hold.what + ", the year's folder " + way.what);
        const std::string base = home_ + "/committed" + std::to_string(n++);
        int disk = -1;
        if (!MakeCaseFolder(base, way, &disk)) break;
        const std::string folder = base + "/disk/fy2008";
        ASSERT_NO_FATAL_FAILURE(OpenCopy(folder));
        if (change.prepare) change.prepare();
        shown.clear();
        automation::SetResponder([&](const automation::ModalInfo& info) {
          shown.push_back(info.text);
          return Answer(info);
        });
        ASSERT_TRUE(kChanges[0].make(folder_.Path(), shown));
        bool reached = false;
        int count = 0;
        std::string books;
        file_tree::Tree everywhere;
        SetStopPointHook([&](const char* what) {
          if (reached || std::strcmp(what, "record write") != 0 || count++ != hold.nth) return;
          reached = true;
          books = way.go(folder, base, disk);
          everywhere = file_tree::TreeOf(base);
        });
        const bool done = change.make(folder_.Path(), shown);
        SetStopPointHook(nullptr);
        automation::ClearResponder();
        ASSERT_TRUE(reached) << "the change never came there";
        EXPECT_TRUE(done) << testing::PrintToString(shown);
        std::vector<std::string> told;
        for (const std::string& text : shown)
          if (text.find(folder) != std::string::npos) told.push_back(text);
        ASSERT_EQ(told.size(), 1u) << testing::PrintToString(shown);
        EXPECT_NE(told[0].find(" was saved in the folder the year was opened from"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(folder + ", where fiscal year 2008 is listed,"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("File > Restore"), std::string::npos) << told[0];
        EXPECT_EQ(told[0].find("not saved"), std::string::npos) << told[0];
        EXPECT_TRUE(Outside(file_tree::TreeOf(base), base, books) == Outside(everywhere, base, books))
            << testing::PrintToString(file_tree::Differing(Outside(file_tree::TreeOf(base), base, books),
                                                           Outside(everywhere, base, books)));
        file_tree::Tree expected;
        const file_tree::Tree there = BooksIn(books);
        // The witness of a folder removed holds the files that were there.
        for (const auto& [name, bytes] : made)
          if (way.held || there.count(name)) expected[name] = bytes;
        EXPECT_TRUE(there == expected) << books << ": "
                                       << testing::PrintToString(file_tree::Differing(there, expected));
        CloseDataFiles();
        if (disk >= 0) ::close(disk);
      }
    }
  }
  ASSERT_EQ(year_->Reopen(), 1);
}

// Without openat2 (a kernel or a container without it, or a filter that
// refuses it) the look before each change goes part by part: every kind of
// change is made while the folder stays, and each way the folder stops
// being the one opened still refuses a change, told as it is with openat2.
TEST_F(YearFolderGoneTest, WithoutOpenat2EveryChangeIsMadeAndEveryWayAwayStillRefused) {
  struct Reset {
    ~Reset() { SetNoLinkOpenFailure(0); }
  } reset;
  // Members for the import to bring.
  folder_.Current(true, "COMMON\r\n", {sibling::Person(0, "Lee", "Dana", "Hawks")}, {});
  int n = 0;
  for (const int openat2Fails : {ENOSYS, EPERM}) {
    SetNoLinkOpenFailure(openat2Fails);
    SCOPED_TRACE(std::string("openat2 failing with ") + std::strerror(openat2Fails));
    for (const Change& change : EveryChange()) {
      SCOPED_TRACE(change.what);
      const std::string base = home_ + "/case" + std::to_string(n++), folder = base + "/fy2008";
      fs::create_directories(base);
      ASSERT_NO_FATAL_FAILURE(OpenCopy(folder));
      if (change.prepare) change.prepare();
      std::vector<std::string> shown;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        shown.push_back(info.text);
        return info.text.find("Import complete.") == 0 ? ANSWER_NO : IDYES;
      });
      EXPECT_TRUE(change.make(folder_.Path(), shown)) << testing::PrintToString(shown);
      automation::ClearResponder();
      for (const std::string& text : shown) EXPECT_EQ(text.find("were not changed"), std::string::npos) << text;
      CloseDataFiles();
    }
    for (const Way& way : kWays) {
      if (way.disk) continue;  // the same look as a folder moved; the sweep above mounts one
      SCOPED_TRACE(std::string("a posting, the year's folder ") + way.what);
      const std::string base = home_ + "/case" + std::to_string(n++);
      const std::string folder = base + "/fy2008";
      fs::create_directories(base);
      ASSERT_NO_FATAL_FAILURE(OpenCopy(folder));
      const std::string books = way.go(folder, base, -1);
      const file_tree::Tree everywhere = file_tree::TreeOf(base);
      std::vector<std::string> shown;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        shown.push_back(info.text);
        return IDOK;
      });
      EXPECT_FALSE(kChanges[0].make(folder_.Path(), shown));
      automation::ClearResponder();
      ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
      EXPECT_NE(shown[0].find(way.said), std::string::npos) << shown[0];
      EXPECT_TRUE(file_tree::TreeOf(base) == everywhere);
      CloseDataFiles();
    }
  }
  ASSERT_EQ(year_->Reopen(), 1);
}

}  // namespace
