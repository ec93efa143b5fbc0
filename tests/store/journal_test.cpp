// The journal of compound operations: a change of the books is made at one
// point, the flushed commit mark of its journal. A failed write or a
// refusal before it leaves every record file, key row, index and counter
// as it was and nothing to finish; a failure after it never undoes: the
// change is kept, said saved, read over its files and written whole by the
// next open. Each write is in the committed journal on the disk before it
// reaches its file, for a process that stops part-way, and the next open
// finishes a committed journal where it lies, naming its change.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Automation.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "platform/dialogs/MessageBox.h"
#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/DataFiles.h"
#include "store/DiskFlush.h"
#include "store/BoxesShown.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OperationRecord.h"
#include "common/OwnedFolder.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/WriteFailures.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/PowerCut.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "common/ConfigFile.h"
#include "store/HeldBytes.h"
#include "store/JournalBytes.h"
#include "store/OldUndoJournal.h"
#include "store/OtherStores.h"
#include "store/ReconState.h"
#include "store/ReconStore.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "support/WrittenApart.h"

namespace {

using fixture::FiscalYear;
using fixture::kAnna;
using fixture::kBen;

// Key rows, the used part of every index and the counters of one table.
template <class T>
std::string Describe(const T& t, std::initializer_list<const std::vector<int>*> indexes) {
  std::ostringstream out;
  out << "rows " << t.rowCount << " live " << t.liveCount << " free " << t.freeCount << "\n";
  for (const std::vector<int>* ix : indexes) {
    out << "index";
    for (int p = 0; p < t.rowCount; ++p) out << ' ' << (*ix)[static_cast<size_t>(p)];
    out << "\n";
  }
  return out.str();
}

// Everything a compound operation may change.
struct State {
  std::vector<std::string> tables;
  std::vector<AcctKey> acct;
  std::vector<TransKey> trans;
  std::vector<SupportKey> support;
  std::vector<LONG> splits, shares;
  std::vector<EquipKey> equip;
  std::vector<MemberKey> members;
  std::vector<int> counters;
  std::map<std::string, std::string> files;

  static State Take(const FiscalYear& fy) {
    State s;
    s.tables = {Describe(AcctTable, {&AcctTable.byNumber, &AcctTable.byName}),
                Describe(TransTable, {&TransTable.byAcctNumberDate, &TransTable.byDateAcctNumber,
                                      &TransTable.byAcctPayeeDate}),
                Describe(SupportTable, {&SupportTable.byLineKey, &SupportTable.byTransDate}),
                Describe(SplitTable, {}),
                Describe(SubAcctTable, {}),
                Describe(EquipTable, {&EquipTable.byDescription, &EquipTable.byDateDescription,
                                      &EquipTable.byInventory}),
                Describe(MemberTable, {&MemberTable.byTypeName, &MemberTable.byTypeSubunitName})};
    s.acct = AcctTable.keys;
    s.trans = TransTable.keys;
    s.support = SupportTable.keys;
    s.splits = SplitTable.keys;
    s.shares = SubAcctTable.keys;
    s.equip = EquipTable.keys;
    s.members = MemberTable.keys;
    s.counters = {NextTransId, ScoutCount, AdultCount, SubunitCount, PassbookCount[0], PassbookCount[1],
                  PassbookCount[2]};
    for (int i = 0; i < 9; ++i) s.counters.push_back(AcctClassTable[i].nextFree);
    for (const auto& entry : std::filesystem::directory_iterator(fy.folder())) {
      std::ifstream in(entry.path(), std::ios::binary);
      s.files[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return s;
  }
  bool operator==(const State&) const = default;
};

// A deposit with a split expense line on a reserve and a canoe bought on
// 399 (which brings an equipment item along).
std::unique_ptr<TransactionDetail> Purchase() {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId, 5, "20080601", 1, 10000, "DEP9", "Camp").multiLine = 1;
  d->lines[2].account = 399;
  d->lines[2].amount = 6000;
  d->lines[2].factor = 1;
  SetText(d->lines[2].remarks, "Paddles");
  fixture::SplitCampLine(*d, 5);
  return d;
}

// Runs `op` with its first write failing, then its second, ... until it
// goes through; each failed run must leave the state as it was. Returns
// the number of failed runs.
int FailEachWriteInTurn(const FiscalYear& fy, const std::function<int()>& op) {
  State before = State::Take(fy);
  int writes = 0;
  for (;; ++writes) {
    automation::AlwaysAnswer("", "", IDOK);
    write_failures::FailAfter(writes);
    int ok = op();
    write_failures::Reset();
    if (ok) break;
    EXPECT_TRUE(State::Take(fy) == before) << "failing write " << writes;
    if (writes > 200) break;
  }
  return writes;
}

TEST(Journal, EveryFailedWriteOfAnOperationRestoresFilesAndTables) {
  FiscalYear fy;
  LONG id = NextTransId;
  EXPECT_GT(FailEachWriteInTurn(fy,
                                [] {
                                  auto d = Purchase();
                                  return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
                                }),
            8);
  NextTransId = id + 1;
  // A change that moves the split among the members, the purchase's price
  // and the transaction's date (which reorders both transaction and
  // support-line indexes).
  EXPECT_GT(FailEachWriteInTurn(fy,
                                [id] {
                                  int row = -1;
                                  if (!FindTransaction(id, &row)) return 0;
                                  auto d = std::make_unique<TransactionDetail>();
                                  char message[256];
                                  if (!LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message))
                                    return 0;
                                  SetText(d->transaction.date, "20080102");
                                  d->lines[2].amount = 5000;
                                  d->lines[5].amount = 5000;
                                  d->transaction.amount = 10000;
                                  d->lines[5].reserveAmount = 5000;
                                  d->shares[5][kBen].cash = 2500;
                                  return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
                                }),
            5);
  EXPECT_GT(FailEachWriteInTurn(fy, [id] { return DeleteTransaction(id, 0); }), 5);
  // A reserve account with initial member reserves (the reserve file has
  // no key table: its bytes alone must come back).
  EXPECT_GT(FailEachWriteInTurn(fy,
                                [] {
                                  AccountRecord a;
                                  a.number = 720;
                                  SetText(a.name, "Trip Reserve");
                                  a.openingBalance = a.currentBalance = 3000;
                                  a.classRow = GetAcctClassRow(720);
                                  a.memberReserves = 1;
                                  int rows[] = {kAnna, kBen};
                                  int shares[] = {1000, 2000};
                                  return AddAcct(&a, rows, 2, shares, nullptr);
                                }),
            1);
  EXPECT_GT(FailEachWriteInTurn(fy,
                                [] {
                                  MemberRow m{};
                                  SetText(m.lastName, "Young");
                                  SetText(m.firstName, "Dora");
                                  SetText(m.subunit, "Eagles");
                                  m.passbook = 1;
                                  return AddMember(&m, nullptr);
                                }),
            0);
}

// Every key row of `table` is the one its record on disk gives, and the
// counters are those of the disk's records.
template <class Table, class Rec>
void ExpectTableAsOnDisk(const Table& table, FILE* file, Rec rec, const char* name) {
  std::fseek(file, 0, SEEK_END);
  long records = std::ftell(file) / RecordSize<Rec>::value;
  EXPECT_EQ(table.rowCount, records) << name;
  int live = 0;
  for (int r = 0; r < table.rowCount; ++r) {
    ASSERT_EQ(ReadRecord(file, rec, r), 1) << name;
    EXPECT_TRUE(table.keys[static_cast<size_t>(r)] == KeyOf(rec)) << name << " row " << r;
    live += rec.status != kStatusDeleted;
  }
  EXPECT_EQ(table.liveCount, live) << name;
}

// Once the journal is committed the records reach their files; then the
// flush of the first file fails.
void FailAfterTheCommit() {
  SetRecordCommitHook([](int) {
    errno = EIO;
    return false;
  });
}

void StopFailing() { SetRecordCommitHook(nullptr); }

// The posting's journal on the disk, beside the year's files.
std::string DiskJournal(const FiscalYear& fy) { return fy.folder() + "/post408.jnl"; }

PostingJournalEntry Entry(const std::string& name, long long offset, const std::string& bytes) {
  return {name, offset, std::vector<unsigned char>(bytes.begin(), bytes.end())};
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the journal at `path` carries an operation the next open would
// write.
bool Committed(const std::string& path) {
  std::vector<PostingJournalEntry> entries;
  return ParsePostingJournal(Bytes(path), &entries) && !entries.empty();
}

// The year's record files, by name.
std::map<std::string, std::string> RecordFiles(const FiscalYear& fy) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(fy.folder()))
    if (entry.is_regular_file() && entry.path().extension() == ".dat")
      files[entry.path().filename().string()] = Bytes(entry.path().string());
  return files;
}

TEST(Journal, EveryRecordWriteIsInTheCommittedJournalBeforeAnyReachesItsFileAndTheJournalIsCutAfter) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  int writes = 0, reached = 0;
  write_failures::Set([&](FILE*, int) { return ++writes > 0; });
  // When the first record is about to reach its file, the journal on the
  // disk carries every write of the operation and no file has changed.
  std::string whole;
  SetStopPointHook([&](const char* what) {
    if (std::string(what) != "record write" || reached++ > 0) return;
    whole = Bytes(DiskJournal(fy));
    EXPECT_TRUE(RecordFiles(fy) == before);
  });
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  SetStopPointHook(nullptr);
  write_failures::Reset();
  EXPECT_GT(writes, 8);
  EXPECT_FALSE(Committed(DiskJournal(fy))) << "cut once the records are on the disk";

  // Written over the files as they were, the journal gives the files as the
  // operation left them.
  std::vector<PostingJournalEntry> entries;
  ASSERT_TRUE(ParsePostingJournal(whole, &entries));
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(writes));
  // The records go file by file, each file's after a stop point of its own.
  std::set<std::string> files;
  for (const PostingJournalEntry& e : entries) files.insert(e.name);
  EXPECT_EQ(reached, static_cast<int>(files.size()));
  std::map<std::string, std::string> replayed = before;
  for (const PostingJournalEntry& e : entries) {
    ASSERT_TRUE(replayed.count(e.name)) << e.name;
    std::string& file = replayed[e.name];
    const auto end = static_cast<std::size_t>(e.offset) + e.bytes.size();
    if (file.size() < end) file.resize(end, '\0');
    std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(e.offset));
  }
  EXPECT_TRUE(replayed == RecordFiles(fy));

  // A journal cut anywhere short of its end, or with any byte changed, was
  // never committed: nothing of it is written back.
  std::vector<PostingJournalEntry> got;
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_FALSE(ParsePostingJournal(whole.substr(0, cut), &got)) << cut;
    EXPECT_TRUE(got.empty());
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::string damaged = whole;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    EXPECT_FALSE(ParsePostingJournal(damaged, &got)) << at;
  }
}

// The mark is looked for only in the folder the program holds, through what
// it opened, and made there only while its path still leads to it: a
// folder put under the year's name after its own was moved away holds no
// books of the program's for a check to mend, and takes nothing.
TEST(Journal, TheMarkIsLookedForAndMadeOnlyInTheFolderHeld) {
  FiscalYear fy;
  const std::string moved = fy.home() + "/moved";
  std::filesystem::rename(fy.folder(), moved);
  std::filesystem::create_directories(fy.folder());
  std::ofstream(fy.folder() + "/integrity.chk").put('\n');
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 0);
  // Nor is a mark made there, or in the folder held: the one in memory
  // stands for it, and the refusal is told.
  std::filesystem::remove(fy.folder() + "/integrity.chk");
  bool marked = true;
  const std::string shown = ShownWhile([&] { marked = static_cast<bool>(MarkYearForIntegrityCheck()); });
  EXPECT_FALSE(marked) << "refused, the mark is not on the disk";
  EXPECT_NE(shown.find("is not the one the year was opened from"), std::string::npos) << shown;
  EXPECT_FALSE(std::filesystem::exists(fy.folder() + "/integrity.chk"));
  EXPECT_FALSE(std::filesystem::exists(moved + "/integrity.chk"));
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 1);
  ForgetIntegrityMark(DataFolder);
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 0);
  // Back under its name, it takes the mark.
  std::filesystem::remove(fy.folder());
  std::filesystem::rename(moved, fy.folder());
  EXPECT_TRUE(MarkYearForIntegrityCheck());
  ForgetIntegrityMark(DataFolder);
  EXPECT_TRUE(std::filesystem::exists(fy.folder() + "/integrity.chk"));
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 1);
}

// A journal the open cannot apply leaves the books with half a change
// perhaps: the data integrity check looks them over at this open, and its
// mark on the disk brings it back at the next one should it not finish.
// The words say so only when the mark is on the disk.
TEST(Journal, TheWordsOfACheckAskedForFollowWhatTheMarksWriteCameTo) {
  for (const bool markable : {true, false}) {
    SCOPED_TRACE(markable ? "the folder takes the mark" : "the folder takes no mark");
    FiscalYear fy;
    CloseDataFiles();
    // The journal of a stopped change, whose record the disk does not take
    // at the open.
    const std::string record = Bytes(fy.folder() + "/trans408.dat").substr(0, kTransactionRecordSize);
    std::ofstream(DiskJournal(fy), std::ios::binary) << MakePostingJournal({Entry("trans408.dat", 0, record)});
    failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
    failing_calls::ArmOn("pwrite", "trans408.dat", EIO);
    // The mark's making refused, as a disk turned read-only refuses it.
    if (!markable) failing_calls::AlsoOn("openat", "integrity.chk", EROFS);
    std::string shown;
    std::vector<bool> markedAtTheWords;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      shown += info.text + "|";
      if (info.text.find("now looks the fiscal year over") != std::string::npos)
        markedAtTheWords.push_back(std::filesystem::exists(fy.folder() + "/integrity.chk"));
      return ANSWER_YESTOALL;
    });
    ASSERT_EQ(fy.Reopen(), 1);
    automation::ClearResponder();
    EXPECT_EQ(markedAtTheWords, std::vector<bool>{markable});
    if (!markable) {
      EXPECT_TRUE(failing_calls::Failed());
    }
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_NE(shown.find("The data integrity check now looks the fiscal year over"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("could not be marked for it in its folder") != std::string::npos, !markable) << shown;
  }
}

TEST(Journal, APostingFlushesTheDiskOncePerFileItTouchesNotPerRecord) {
  FiscalYear fy;
  const struct {
    const char* what;
    std::function<std::unique_ptr<TransactionDetail>()> make;
  } postings[] = {
      {"one line",
       [] {
         auto d = std::make_unique<TransactionDetail>();
         fixture::StartTransaction(*d, NextTransId, 5, "20080601", 1, 6000, "DEP10").multiLine = 1;
         d->lines[2].account = 520;
         d->lines[2].amount = 6000;
         d->lines[2].factor = 1;
         return d;
       }},
      {"split among members, a reserve and a purchase", [] { return Purchase(); }},
  };
  for (const auto& p : postings) {
    SCOPED_TRACE(p.what);
    auto d = p.make();
    ++NextTransId;
    int writes = 0;
    std::set<std::pair<dev_t, ino_t>> files;
    write_failures::Set([&](FILE* file, int) {
      struct stat st;
      if (::fstat(fileno(file), &st) == 0) files.emplace(st.st_dev, st.st_ino);
      ++writes;
      return true;
    });
    const bool made = !std::filesystem::exists(DiskJournal(fy));
    const long long before = DiskFlushCount();
    EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
    const long long flushes = DiskFlushCount() - before;
    write_failures::Reset();
    // The journal once before the first record (with its name in the folder
    // when the posting made it), each file once after the last.
    EXPECT_EQ(flushes, static_cast<long long>(files.size()) + 1 + (made ? 1 : 0)) << writes << " writes";
    EXPECT_GE(writes, static_cast<int>(files.size()));
  }
}

// Only the operation's commit reaches the disk: a write handed the kept
// operation's change is refused, nothing of it written; a record written
// then in a change of its own reaches its file.
TEST(Journal, AWriteInAnOperationAlreadyKeptIsRefused) {
  FiscalYear fy;
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
  const LONG was = a.currentBalance;
  const auto onDisk = [] {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(AcctPath, "rb"), std::fclose);
    AccountRecord back;
    return file && ReadRecord(file.get(), back, 0) == 1 ? back.currentBalance : -1;
  };
  {
    StoreUndo undo;
    a.currentBalance = was + 1;
    ASSERT_TRUE(WriteRecord(undo, AcctFile, a, 0));
    ASSERT_EQ(undo.Keep(1), 1);
    a.currentBalance = was + 2;
    EXPECT_FALSE(WriteRecord(undo, AcctFile, a, 0));
    EXPECT_EQ(onDisk(), was + 1);
    a.currentBalance = was + 3;
    ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, 0));
  }
  EXPECT_EQ(onDisk(), was + 3);
  EXPECT_FALSE(Committed(DiskJournal(fy)));
}

// The look asks the folder held, never a path's text: with the year's folder
// moved away, a write is refused whatever text names the year's folder
// (the same folder with a slash at its end, or a folder never held).
TEST(Journal, TheLookAsksTheFolderHeldWhateverTextNamesIt) {
  FiscalYear fy;
  const std::string held = DataFolder, moved = fy.home() + "/moved";
  std::filesystem::rename(fy.folder(), moved);
  for (const std::string& text : {held + "/", fy.home() + "/never-held"}) {
    SCOPED_TRACE(text);
    std::snprintf(DataFolder, sizeof DataFolder, "%s", text.c_str());
    const std::string accounts = Bytes(moved + "/acct408.dat");
    AccountRecord a;
    ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
    a.currentBalance += 1;
    int written = -1;
    const std::string shown = ShownWhile([&] { written = WriteRecord(Apart(), AcctFile, a, 0) ? 1 : 0; });
    EXPECT_EQ(written, 0);
    EXPECT_NE(shown.find(held + " is not there: it was moved"), std::string::npos) << shown;
    EXPECT_EQ(Bytes(moved + "/acct408.dat"), accounts);
  }
  std::snprintf(DataFolder, sizeof DataFolder, "%s", held.c_str());
  std::filesystem::rename(moved, fy.folder());
}

// A journal whose cut a stop lost would write its operation again over a
// later change: before the first record write outside any operation, the
// cut reaches the disk (once), and it stays cut.
TEST(Journal, ARecordWriteOutsideAnOperationFlushesTheJournalsCutFirst) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  std::vector<long long> flushesAtWrite;
  SetStopPointHook([&](const char* what) {
    if (std::string(what) == "record write") flushesAtWrite.push_back(DiskFlushCount());
  });
  const long long before = DiskFlushCount();
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
  for (int n = 0; n < 2; ++n) {
    a.currentBalance += 1;
    EXPECT_TRUE(WriteRecord(Apart(), AcctFile, a, 0));
  }
  SetStopPointHook(nullptr);
  // The cut's flush before the first write; each write's own after it.
  EXPECT_EQ(flushesAtWrite, (std::vector<long long>{before + 1, before + 2}));
  EXPECT_FALSE(Committed(DiskJournal(fy)));
}

// A deposit of `amount` from fundraising (520) into 101, as its own
// transaction.
int Deposit(TransactionDetail& d, int amount) {
  TransactionRecord& t = fixture::StartTransaction(d, NextTransId, 5, "20080601", 1, amount, "DEP1", "Car wash");
  d.lines[0].account = 520;
  d.lines[0].amount = amount;
  d.lines[0].factor = 1;
  return AddTransaction(&t, d.lines, d.splits, d.shares);
}

// The journal knows each record file's size from one posting to the next;
// a record written outside any operation grows the file behind its back.
// The next posting takes that row, and its commit fails (its journal's
// flush): nothing of it reaches a file, and the outside record stays.
TEST(Journal, ARecordWrittenBetweenPostingsSurvivesTheNextPostingsFailedCommit) {
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(Deposit(*d, 500), 1);
  TransactionRecord extra = d->transaction;
  extra.id = 9999;
  SetText(extra.payee, "Written apart");
  ASSERT_TRUE(WriteRecord(Apart(), TransFile, extra, TransTable.rowCount));
  const State before = State::Take(fy);
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("fdatasync", "post408.jnl", EIO);
  int posted = -1;
  const std::string shown = ShownWhile([&] { posted = Deposit(*d, 700); });
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(posted, 0);
  EXPECT_NE(shown.find("it has been undone"), std::string::npos) << shown;
  EXPECT_TRUE(State::Take(fy) == before);
}

// How many deposits a fresh fixture year takes, one after another, until
// one's records reach past the last block of a file: the first to take
// room on the disk.
int DepositsUntilOneTakesRoom() {
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("fallocate", ".dat", EOPNOTSUPP, 0);
  int n = 0;
  automation::AlwaysAnswer("", "", IDOK);
  while (!failing_calls::Failed() && n < 500) {
    EXPECT_EQ(Deposit(*d, 100 + n), 1);
    ++n;
  }
  automation::ClearResponder();
  failing_calls::Disarm();
  failing_calls::Watch("");
  return n;
}

// The room a change's records take beyond the ends of their files is taken
// before its commit: a full disk (or a quota used up) refuses the change
// there, told, with nothing of it anywhere. On a drive that reserves no
// room in a file, zeros after the journal's mark hold it, a whole number of
// the drive's blocks, until the commit is made, and are cut off before the
// records go; a drive without room for them refuses the change the same
// way.
TEST(Journal, TheRoomAChangeTakesInItsFilesIsTakenBeforeItsCommit) {
  const int deposits = DepositsUntilOneTakesRoom();
  ASSERT_LT(deposits, 500) << "no deposit took room";
  const struct {
    const char* what;
    int reserve;  // the reservation's failure (0: none)
    int zeros;    // the zeros' failure (0: none)
    bool made;
    const char* words;  // what a refusal says of the room
    int flush = 0;      // the reserved room's flush fails so
  } cases[] = {
      {"a disk without room", ENOSPC, 0, false, "no room for the change in"},
      {"a quota used up", EDQUOT, 0, false, "no room for the change in"},
      {"a drive that reserves no room", EOPNOTSUPP, 0, true, ""},
      {"a drive that reserves no room and has none for the zeros", ENOSYS, ENOSPC, false, "no room for the change in"},
      // Any other cause is named as the system gave it, never "no room".
      {"a reservation refused", EPERM, 0, false, "could not take room for the change in"},
      {"a disk failing", EIO, 0, false, "could not take room for the change in"},
      {"a drive that reserves no room and fails the zeros", ENOSYS, EIO, false, "could not take room for the change in"},
      // The room is on the disk before the commit.
      {"the reserved room's flush failing", 0, 0, false, "cannot flush", EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    auto d = std::make_unique<TransactionDetail>();
    automation::AlwaysAnswer("", "", IDOK);
    for (int n = 0; n + 1 < deposits; ++n) ASSERT_EQ(Deposit(*d, 100 + n), 1);
    automation::ClearResponder();
    const std::map<std::string, std::string> before = RecordFiles(fy);
    long long atFlush = -1, atRecords = -1;
    SetStopPointHook([&](const char* what) {
      if (std::strcmp(what, "journal flush") == 0)
        atFlush = static_cast<long long>(std::filesystem::file_size(DiskJournal(fy)));
      if (std::strcmp(what, "record write") == 0 && atRecords < 0)
        atRecords = static_cast<long long>(std::filesystem::file_size(DiskJournal(fy)));
    });
    failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
    if (c.reserve != 0) failing_calls::ArmOn("fallocate", ".dat", c.reserve, 0);
    if (c.flush != 0) failing_calls::ArmOn("fsync", ".dat", c.flush, 0);
    if (c.zeros != 0) failing_calls::AlsoOn("pwrite", ".jnl", c.zeros);
    int posted = -1;
    const std::string shown = ShownWhile([&] { posted = Deposit(*d, 100 + deposits); });
    SetStopPointHook(nullptr);
    EXPECT_TRUE(failing_calls::Failed()) << "the deposit took no room";
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_EQ(posted, c.made ? 1 : 0);
    if (c.made) {
      // Zeros after the journal at its flush, up to a block's end; cut off
      // before the records.
      EXPECT_GT(atFlush, atRecords);
      EXPECT_GT(atRecords, 0);
      EXPECT_EQ(atFlush % 512, 0) << atFlush;
      EXPECT_TRUE(RecordFiles(fy) != before);
    } else {
      EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
      if (std::string(c.words) != "no room for the change in") {
        EXPECT_EQ(shown.find("no room"), std::string::npos) << shown;
      }
      const int cause = c.flush != 0 ? c.flush : c.zeros != 0 ? c.zeros : c.reserve;
      EXPECT_NE(shown.find(std::strerror(cause)), std::string::npos) << shown;
      EXPECT_NE(shown.find("it has been undone"), std::string::npos) << shown;
      EXPECT_EQ(atFlush, -1) << "its journal's bytes were written";
      EXPECT_TRUE(RecordFiles(fy) == before);
      EXPECT_FALSE(Committed(DiskJournal(fy)));
    }
  }
}

// The room an operation takes is counted from each file's size before the
// operation, whatever write of it is left out: a record written past the
// end and then written again (the first write replaced by the second) takes
// room all the same, and a full disk refuses it.
TEST(Journal, ARecordWrittenPastTheEndTwiceTakesItsRoomBeforeTheCommit) {
  FiscalYear fy;
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
  const int row = AcctTable.rowCount + 100;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("fallocate", "acct408.dat", ENOSPC, 0);
  int kept = -1;
  const std::string shown = ShownWhile([&] {
    StoreUndo undo;
    a.currentBalance = 1;
    bool ok = static_cast<bool>(WriteRecord(undo, AcctFile, a, row));
    a.currentBalance = 2;
    ok = ok && WriteRecord(undo, AcctFile, a, row);
    kept = undo.Keep(ok ? 1 : 0);
  });
  EXPECT_TRUE(failing_calls::Failed()) << "no room asked for";
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(kept, 0);
  EXPECT_NE(shown.find("no room for the change in"), std::string::npos) << shown;
  EXPECT_TRUE(RecordFiles(fy) == before);
}

// A record file replaced under its name and loaded again (a copy of it
// renamed over it): its stream may get the closed one's address and
// descriptor, and the next posting goes to the file under the name, not
// to the one the journal knew before.
TEST(Journal, APostingAfterARecordFileIsLoadedAgainGoesToTheFileLoaded) {
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(Deposit(*d, 500), 1);
  const std::string path = fixture::FilePath(fy, "trans");
  std::ofstream(path + ".new", std::ios::binary) << Bytes(path);
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  ASSERT_EQ(LoadTransactionKeys(0), 1);
  const int row = TransTable.rowCount;
  ASSERT_EQ(Deposit(*d, 700), 1);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  ASSERT_NE(file, nullptr);
  TransactionRecord back;
  ASSERT_EQ(ReadRecord(file.get(), back, row), 1);
  EXPECT_EQ(back.id, d->transaction.id);
  EXPECT_EQ(back.amount, 700);
}

TEST(Journal, AnEarlierVersionsUndoJournalIsRolledBackAtTheOpenBeforeTheYearIsRead) {
  FiscalYear fy;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  auto d = Purchase();
  ++NextTransId;
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  const std::map<std::string, std::string> after = RecordFiles(fy);
  CloseDataFiles();
  // An earlier version stopped part-way through the same posting: its
  // journal holds the old bytes of each file it changed, then those of a
  // record written again (put back first, so the older bytes win), then an
  // entry for a file no longer there and one cut short by the stop.
  std::vector<OldEntry> entries;
  for (const auto& [name, bytes] : after)
    if (bytes != before.at(name))
      entries.push_back({name, 0, static_cast<long long>(before.at(name).size()), before.at(name)});
  ASSERT_GE(entries.size(), 2u);
  for (const auto& [name, bytes] : before)
    if (!bytes.empty() && bytes != after.at(name))
      entries.push_back({name, 0, static_cast<long long>(bytes.size()), std::string(bytes.size(), 'X')});
  std::map<std::string, std::string> left = before;
  left.erase("part408.dat");
  std::filesystem::remove(fy.folder() + "/part408.dat");
  entries.push_back({"part408.dat", 0, 4, "abcd"});
  const std::string cut = OldUndoJournal({{entries[0].name, 0, 4, "wxyz"}}).substr(8);
  const std::string undo = fy.folder() + "/undo408.jnl";
  std::ofstream(undo, std::ios::binary) << OldUndoJournal(entries) + cut.substr(0, cut.size() - 3);

  const std::string shown = ShownWhile([&] { ASSERT_EQ(fy.Reopen(), 1); });
  EXPECT_NE(shown.find("it has been undone"), std::string::npos) << shown;
  EXPECT_TRUE(RecordFiles(fy) == left);
  EXPECT_FALSE(std::filesystem::exists(undo));
  EXPECT_FALSE(std::filesystem::exists(fy.folder() + "/part408.dat"));
  CloseDataFiles();
  std::ofstream(fy.folder() + "/part408.dat", std::ios::binary) << before.at("part408.dat");
  int row = -1;
  EXPECT_EQ(FindTransaction(d->transaction.id, &row), 0);

  // A folder under its name carries no change (the program writes its
  // journals as files of their own): the open names what is there and
  // where, leaves it in place and goes on, the year taking changes.
  CloseDataFiles();
  ASSERT_EQ(::mkdir(undo.c_str(), 0700), 0);
  const std::string named = ShownWhile([&] {
    ASSERT_EQ(fy.Reopen(), 1);
    auto again = Purchase();
    ++NextTransId;
    EXPECT_EQ(AddTransaction(&again->transaction, again->lines, again->splits, again->shares), 1);
  });
  EXPECT_NE(named.find(undo + " (a folder)"), std::string::npos) << named;
  EXPECT_NE(named.find("left in place"), std::string::npos) << named;
  EXPECT_EQ(named.find("could not be finished"), std::string::npos) << named;
  EXPECT_TRUE(std::filesystem::is_directory(undo));
  ASSERT_EQ(::rmdir(undo.c_str()), 0);
  // The same under the posting journal's name: the open names it, and a
  // posting is refused saying what stands in the journal's way and where,
  // never that a change waits in it; once it is moved out, postings go.
  CloseDataFiles();
  const std::string post = DiskJournal(fy);
  std::filesystem::remove(post);
  ASSERT_EQ(::mkdir(post.c_str(), 0700), 0);
  std::string refused;
  const std::string opened = ShownWhile([&] {
    ASSERT_EQ(fy.Reopen(), 1);
    auto again = Purchase();
    ++NextTransId;
    refused = ShownWhile(
        [&] { EXPECT_EQ(AddTransaction(&again->transaction, again->lines, again->splits, again->shares), 0); });
  });
  EXPECT_NE(opened.find(post + " (a folder)"), std::string::npos) << opened;
  EXPECT_NE(refused.find(post + " is a folder"), std::string::npos) << refused;
  EXPECT_EQ(refused.find("for the next open to write"), std::string::npos) << refused;
  ASSERT_EQ(::rmdir(post.c_str()), 0);
  auto last = Purchase();
  ++NextTransId;
  EXPECT_EQ(AddTransaction(&last->transaction, last->lines, last->splits, last->shares), 1);
  automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
  ASSERT_EQ(fy.Reopen(), 1);
  automation::ClearResponder();
}

// An entry of an earlier version's undo journal that cannot be one it
// wrote ends the journal: nothing of it, nor of what follows, is put back.
TEST(Journal, AnEarlierVersionsUndoEntryOutsideItsFileEndsTheJournal) {
  FiscalYear fy;
  CloseDataFiles();
  const std::map<std::string, std::string> before = RecordFiles(fy);
  const std::string trans = "trans408.dat";
  const long long size = static_cast<long long>(before.at(trans).size());
  ASSERT_GT(size, 16);
  const struct {
    const char* what;
    OldEntry entry;
  } cases[] = {
      {"old bytes reaching past the file's size before", {trans, 0, 4, "BADBYTES"}},
      {"old bytes before the file's start", {trans, -4, size, "BADBYTES"}},
      {"a size before past any record file's", {trans, 0, 1LL << 40, "BADBYTES"}},
      {"a path for a name", {"../" + trans, 0, size, "BADBYTES"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Whatever follows the entry is not read either.
    std::ofstream(fy.folder() + "/undo408.jnl", std::ios::binary)
        << OldUndoJournal({c.entry, {trans, 8, size, "LATER..."}});
    automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
    EXPECT_EQ(fy.Reopen(), 1);
    automation::ClearResponder();
    CloseDataFiles();
    EXPECT_TRUE(RecordFiles(fy) == before);
    EXPECT_FALSE(std::filesystem::exists(fy.folder() + "/undo408.jnl"));
  }
}

TEST(Journal, AJournalLeftAfterItsCommitStaysWholeThroughTheSessionsLaterPostings) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  FailAfterTheCommit();
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  StopFailing();
  const std::string left = Bytes(DiskJournal(fy));
  ASSERT_TRUE(Committed(DiskJournal(fy)));
  // The year takes no change while the disk does not take the one left: a
  // posting would start its journal over the one left, and drop it once it
  // went through.
  auto next = Purchase();
  ++NextTransId;
  int posted = -1;
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO, 0);
  const std::string shown =
      ShownWhile([&] { posted = AddTransaction(&next->transaction, next->lines, next->splits, next->shares); });
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(posted, 0);
  EXPECT_NE(shown.find("was not saved: the change saved before it"), std::string::npos) << shown;
  EXPECT_EQ(Bytes(DiskJournal(fy)), left);

  // The next open finishes the first posting whole (its journal was
  // committed); the second never was.
  automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
  ASSERT_EQ(fy.Reopen(), 1);
  automation::ClearResponder();
  EXPECT_FALSE(std::filesystem::exists(DiskJournal(fy)));
  int row = -1;
  EXPECT_EQ(FindTransaction(d->transaction.id, &row), 1);
  EXPECT_EQ(FindTransaction(next->transaction.id, &row), 0);
  ExpectTableAsOnDisk(TransTable, TransFile, TransactionRecord{}, "transactions");
  ExpectTableAsOnDisk(SupportTable, SupportFile, SupportLineRecord{}, "support lines");
}

TEST(Journal, AJournalTheOpenCouldNotApplyStaysWholeThroughTheSessionsPostings) {
  FiscalYear fy;
  // The journal of a stopped change names a record file the open cannot
  // write back (a folder stands in its place).
  CloseDataFiles();
  std::filesystem::create_directory(fy.folder() + "/stuck408.dat");
  const std::string journal = MakePostingJournal({Entry("stuck408.dat", 0, "new!")});
  std::ofstream(DiskJournal(fy), std::ios::binary) << journal;
  automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
  ASSERT_EQ(fy.Reopen(), 1);
  automation::ClearResponder();
  ASSERT_EQ(Bytes(DiskJournal(fy)), journal);
  auto d = Purchase();
  ++NextTransId;
  int posted = -1;
  const std::string shown = ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
  EXPECT_EQ(posted, 0);
  EXPECT_NE(shown.find("could not be finished when the fiscal year was opened"), std::string::npos) << shown;
  EXPECT_EQ(Bytes(DiskJournal(fy)), journal);
  int row = -1;
  EXPECT_EQ(FindTransaction(d->transaction.id, &row), 0);
}

// The record files' bytes a posting leaves, the posting run on the
// fixture as it stands and then taken back by laying the files down again.
std::map<std::string, std::string> FilesAfterPurchase(FiscalYear& fy) {
  const std::map<std::string, std::string> before = RecordFiles(fy);
  auto d = Purchase();
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  CloseDataFiles();
  const std::map<std::string, std::string> after = RecordFiles(fy);
  for (const auto& [name, bytes] : before) std::ofstream(fy.folder() + "/" + name, std::ios::binary) << bytes;
  std::filesystem::remove(DiskJournal(fy));
  EXPECT_EQ(fy.Reopen(), 1);
  return after;
}

TEST(Journal, TheOpenWritesACommittedJournalIntoItsFilesAndRemovesIt) {
  FiscalYear fy;
  const LONG id = NextTransId;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
  // A stop after the commit: the journal carries the posting, its files
  // hold none of it.
  std::vector<PostingJournalEntry> entries;
  for (const auto& [name, bytes] : after)
    if (bytes != before.at(name)) entries.push_back(Entry(name, 0, bytes));
  ASSERT_GE(entries.size(), 3u);
  CloseDataFiles();
  std::ofstream(DiskJournal(fy), std::ios::binary) << MakePostingJournal(entries);
  const std::string shown = ShownWhile([&] { ASSERT_EQ(fy.Reopen(), 1); });
  EXPECT_NE(shown.find("has been finished"), std::string::npos) << shown;
  EXPECT_TRUE(RecordFiles(fy) == after);
  EXPECT_FALSE(std::filesystem::exists(DiskJournal(fy)));
  int row = -1;
  EXPECT_EQ(FindTransaction(id, &row), 1);
}

// The year's first posting makes the journal. The year's folder moved away
// while the posting is held after its look, before its journal's bytes:
// the posting is refused and the journal it made leaves the folder again,
// so that neither folder holds anything of it. Moved after the journal's
// flush: the change is made (no look comes after its commit), its records
// written into the folder where its journal lies, wherever that is now.
TEST(Journal, AFolderMovedBeforeACommitTakesNothingAndAfterItTheChangeIsMadeWhereItsJournalLies) {
  const struct {
    const char* at;
    bool made;
  } cases[] = {{".jnl", false}, {"record write", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    FiscalYear fy;
    const std::map<std::string, std::string> before = RecordFiles(fy);
    const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
    auto d = Purchase();
    const std::string moved = fy.home() + "/moved";
    bool held = false;
    SetStopPointHook([&](const char* what) {
      if (held || std::strstr(what, c.at) == nullptr) return;
      held = true;
      std::filesystem::rename(fy.folder(), moved);
    });
    int posted = -1;
    const std::string shown = ShownWhile(
        [&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
    SetStopPointHook(nullptr);
    ASSERT_TRUE(held);
    EXPECT_EQ(posted, c.made ? 1 : 0);
    EXPECT_EQ(shown.find("is not there: it was moved") != std::string::npos, !c.made) << shown;
    EXPECT_EQ(shown.find("could not be made final"), std::string::npos) << shown;
    EXPECT_FALSE(std::filesystem::exists(fy.folder()));
    EXPECT_FALSE(Committed(moved + "/post408.jnl"));
    EXPECT_EQ(std::filesystem::exists(moved + "/post408.jnl"), c.made) << "kept open for the next change";
    CloseDataFiles();
    std::filesystem::rename(moved, fy.folder());
    EXPECT_TRUE(RecordFiles(fy) == (c.made ? after : before));
  }
}

// A record file a journal names that lies in the folder only under another
// case (an older file's name) is found from the folder's listing. A listing
// that cannot be read is no answer that the file is not there: the journal
// is not finished without it and waits, to be written whole by the next
// open whose listing reads.
TEST(Journal, AJournalsFileNotFoundWhileTheListingFailsIsNeverTakenForOneNotThere) {
  FiscalYear fy;
  // Nothing for the integrity check to mend but what the test does.
  automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
  ASSERT_EQ(CheckDataIntegrity(0), 1);
  automation::ClearResponder();
  std::string committed;
  SetStopPointHook([&](const char* what) {
    if (committed.empty() && std::strcmp(what, "record write") == 0) committed = Bytes(DiskJournal(fy));
  });
  (void)FilesAfterPurchase(fy);
  SetStopPointHook(nullptr);
  CloseDataFiles();
  ASSERT_FALSE(committed.empty());
  std::filesystem::rename(fy.folder() + "/trans408.dat", fy.folder() + "/TRANS408.DAT");
  // Every file of the books, whatever the case of its name.
  const auto books = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(fy.folder()))
      if (e.path().filename() != "post408.jnl" && e.path().filename() != "integrity.chk")
        files[e.path().filename().string()] = Bytes(e.path().string());
    return files;
  };
  const std::map<std::string, std::string> before = books();
  std::ofstream(DiskJournal(fy), std::ios::binary) << committed;
  // The open's own listing reads, and so do the looks for linked record
  // files; the listing that finds a record file's older name does not.
  int listings = 0;
  SetLookFailureHook([&](const std::string& path) { return path == fy.folder() + "/" && listings++ == 3 ? EIO : 0; });
  std::string shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown += info.text + "|";
    return ANSWER_YESTOALL;
  });
  EXPECT_EQ(fy.Reopen(), 1) << shown;
  SetLookFailureHook(nullptr);
  EXPECT_GT(listings, 3);
  EXPECT_NE(shown.find("could not be finished"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("finished from its journal"), std::string::npos) << shown;
  EXPECT_TRUE(Committed(DiskJournal(fy)));
  shown.clear();
  ASSERT_EQ(fy.Reopen(), 1);
  automation::ClearResponder();
  EXPECT_NE(shown.find("finished from its journal"), std::string::npos) << shown;
  // Written whole: the older name holds the transaction.
  std::vector<PostingJournalEntry> entries;
  ASSERT_TRUE(ParsePostingJournal(committed, &entries));
  std::map<std::string, std::string> written = before;
  for (const PostingJournalEntry& e : entries) {
    std::string& file = written[e.name == "trans408.dat" ? "TRANS408.DAT" : e.name];
    const std::size_t end = static_cast<std::size_t>(e.offset) + e.bytes.size();
    if (file.size() < end) file.resize(end, '\0');
    std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(e.offset));
  }
  EXPECT_TRUE(books() == written);
  EXPECT_NE(books().at("TRANS408.DAT"), before.at("TRANS408.DAT"));
}

// A change whose records fail after its commit (a record file's write, on a
// drive going bad) is made all the same: kept, its rows listed, every read
// of the year's records seeing it laid over the files, and the words say
// it is saved and written into the books' files as soon as the disk takes
// it. While the disk still fails, the next change is refused, led by what
// was not saved, in one box; once the disk answers, the next change writes
// the waiting one first and is saved, with nothing left for the next open.
TEST(Journal, AChangeWhoseRecordsFailAfterItsCommitIsWrittenByTheNextChangeOnceTheDiskTakesIt) {
  FiscalYear fy;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
  auto d = Purchase();
  const std::string folder = std::filesystem::canonical(fy.folder()).string();
  failing_calls::Watch(folder);
  // The support lines' records never reach their file.
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO);
  bool committedAtTheBox = false;
  std::string shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown += info.text + "|";
    committedAtTheBox = committedAtTheBox || Committed(DiskJournal(fy));
    return IDOK;
  });
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  automation::ClearResponder();
  ASSERT_TRUE(failing_calls::Failed());
  failing_calls::Disarm();
  for (const std::string& words :
       {"The change is saved in the journal " + DiskJournal(fy) + ", but it could not all be written",
        std::string("It is written into them as soon as the disk takes it: before the next change of the books is "
                    "saved"),
        std::string("Until then the books take no other change")})
    EXPECT_NE(shown.find(words), std::string::npos) << words << " in " << shown;
  EXPECT_EQ(shown.find("undone"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\"Input/output error\""), std::string::npos) << "the reason told twice: " << shown;
  EXPECT_TRUE(committedAtTheBox) << "told before its journal was on the disk";
  EXPECT_NE(RecordFiles(fy).at("suppt408.dat"), after.at("suppt408.dat")) << "the support lines were written";
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 0);
  // Kept: its rows are listed, and its records read as it wrote them,
  // those its file lacks too.
  int row = -1;
  ASSERT_EQ(FindTransaction(d->transaction.id, &row), 1);
  auto back = std::make_unique<TransactionDetail>();
  char why[256] = "";
  ASSERT_EQ(LoadTransaction(row, &back->transaction, back->lines, back->splits, back->shares, why), 1) << why;
  EXPECT_EQ(back->transaction.amount, d->transaction.amount);
  EXPECT_EQ(back->lines[2].account, 399);
  EXPECT_EQ(back->lines[5].amount, d->lines[5].amount);
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    SupportLineRecord line;
    ASSERT_EQ(ReadRecord(SupportFile, line, r), 1) << "row " << r;
    EXPECT_TRUE(SupportTable.keys[static_cast<size_t>(r)] == KeyOf(line)) << "row " << r;
  }
  // The disk still failing: the next change is refused, told once, led by
  // what was not saved, naming the change that waits and the way on.
  auto next = Purchase();
  ++NextTransId;
  int posted = -1;
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO, 0);
  std::vector<std::string> refused;
  {
    const RefusedActWords act("The transaction was not saved");
    automation::SetResponder([&](const automation::ModalInfo& info) {
      refused.push_back(info.text);
      return IDOK;
    });
    posted = AddTransaction(&next->transaction, next->lines, next->splits, next->shares);
    automation::ClearResponder();
  }
  failing_calls::Disarm();
  EXPECT_EQ(posted, 0);
  ASSERT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
  EXPECT_EQ(refused[0].rfind("The transaction was not saved: the change saved before it (a deposit on account 101 "
                             "dated 06/01/08, number DEP9, $100.00, \"Camp\") is kept in the journal " +
                                 DiskJournal(fy),
                             0),
            0u)
      << refused[0];
  EXPECT_NE(refused[0].find("Input/output error"), std::string::npos) << refused[0];
  EXPECT_NE(refused[0].find("save again: that change is written into the books first"), std::string::npos)
      << refused[0];
  EXPECT_NE(RecordFiles(fy).at("suppt408.dat"), after.at("suppt408.dat"));
  // The disk answers: the next change writes the waiting one first, and is
  // saved.
  EXPECT_EQ(ShownWhile([&] { posted = AddTransaction(&next->transaction, next->lines, next->splits, next->shares); }),
            "");
  failing_calls::Watch("");
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(RecordFiles(fy).at("suppt408.dat").substr(0, after.at("suppt408.dat").size()), after.at("suppt408.dat"));
  const std::map<std::string, std::string> both = RecordFiles(fy);
  // Nothing waits for the next open, which finds the books as they are.
  int reopened = 0;
  const std::string opened = ShownWhile([&] { reopened = fy.Reopen(); }, ANSWER_YESTOALL);
  ASSERT_EQ(reopened, 1);
  EXPECT_EQ(opened.find("has been finished"), std::string::npos) << opened;
  EXPECT_TRUE(RecordFiles(fy) == both);
  EXPECT_EQ(FindTransaction(d->transaction.id, &row), 1);
  EXPECT_EQ(FindTransaction(next->transaction.id, &row), 1);
  EXPECT_TRUE(before != after);
}

// A change waiting in its journal (its records not all in their files)
// whose journal is gone from the folder when the next change comes (moved
// out by hand, say) was never written by it: the books lack that change,
// so the next change is refused, saying why, at every try, with nothing
// written, until the year's next open reads the books as they are.
TEST(Journal, AWaitingChangeWhoseJournalIsGoneIsNeverTakenForWritten) {
  FiscalYear fy;
  auto d = Purchase();
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO);
  ShownWhile([&] { EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1); });
  ASSERT_TRUE(failing_calls::Failed());
  failing_calls::Disarm();
  failing_calls::Watch("");
  ASSERT_TRUE(Committed(DiskJournal(fy)));
  std::filesystem::remove(DiskJournal(fy));
  const std::map<std::string, std::string> files = RecordFiles(fy);
  ++NextTransId;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    auto next = std::make_unique<TransactionDetail>();
    int posted = -1;
    const std::string told = ShownWhile([&] { posted = Deposit(*next, 500); });
    EXPECT_EQ(posted, 0);
    EXPECT_NE(told.find("its journal is no longer in the fiscal year's folder"), std::string::npos) << told;
    EXPECT_TRUE(RecordFiles(fy) == files) << "nothing written";
  }
}

// A journal already in the folder when the year's first posting makes its
// own is not this session's (another copy's, or one waiting for the year's
// next open): it is kept as it is, and the posting refused.
TEST(Journal, TheYearsFirstPostingNeverWritesOverAJournalAlreadyThere) {
  FiscalYear fy;
  ASSERT_EQ(fy.Reopen(), 1);
  ASSERT_FALSE(std::filesystem::exists(DiskJournal(fy)));
  const std::string theirs = MakePostingJournal({Entry("trans408.dat", 0, std::string(4, '\0'))});
  std::ofstream(DiskJournal(fy), std::ios::binary) << theirs;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  auto d = Purchase();
  ++NextTransId;
  int posted = -1;
  const std::string shown =
      ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
  EXPECT_EQ(posted, 0);
  EXPECT_NE(shown.find(DiskJournal(fy)), std::string::npos) << shown;
  EXPECT_EQ(Bytes(DiskJournal(fy)), theirs);
  EXPECT_TRUE(RecordFiles(fy) == before);
}

// The year's close removes only the journal it made, through the folder it
// made it in, and only while that very file is under the journal's name:
// the year's folder replaced by a copy that a second program folder works
// in (its live journal under the name there), or the name in the folder
// itself taken by another file, keep what is theirs.
TEST(Journal, TheClosesRemovalTakesOnlyItsOwnJournalThroughTheFolderItMadeItIn) {
  const std::string theirs = MakePostingJournal({Entry("trans408.dat", 0, "theirs!!")});
  const struct {
    const char* how;
    // After the posting: where the other journal lies, and where this
    // program's own is left (empty: gone from under its name).
    std::function<void(const FiscalYear& fy, std::string* other, std::string* own)> swap;
  } cases[] = {
      {"the year's folder replaced by a copy a second program works in",
       [&](const FiscalYear& fy, std::string* other, std::string* own) {
         std::filesystem::rename(fy.folder(), fy.folder() + ".old");
         std::filesystem::copy(fy.folder() + ".old", fy.folder(), std::filesystem::copy_options::recursive);
         std::ofstream(DiskJournal(fy), std::ios::binary | std::ios::trunc) << theirs;
         *other = DiskJournal(fy);
         *own = fy.folder() + ".old/post408.jnl";
       }},
      {"the journal's name taken by another file",
       [&](const FiscalYear& fy, std::string* other, std::string* own) {
         std::filesystem::rename(DiskJournal(fy), fy.folder() + "/moved.jnl");
         std::ofstream(DiskJournal(fy), std::ios::binary) << theirs;
         *other = DiskJournal(fy);
         own->clear();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FiscalYear fy;
    auto d = Purchase();
    ++NextTransId;
    ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
    ASSERT_TRUE(std::filesystem::exists(DiskJournal(fy)));
    std::string other, own;
    c.swap(fy, &other, &own);
    automation::AlwaysAnswer("", "", IDOK);
    CloseDataFiles();
    automation::ClearResponder();
    EXPECT_EQ(Bytes(other), theirs) << "another program's journal";
    if (!own.empty()) {
      EXPECT_FALSE(std::filesystem::exists(own)) << "its own journal, where it made it";
    }
    std::error_code ec;
    std::filesystem::remove_all(fy.folder() + ".old", ec);
  }
}

// The year's close removes its journal; should that fail, the journal left
// carries no operation: the cut after the last posting is flushed first.
TEST(Journal, AJournalWhoseRemovalAtTheYearsCloseFailsIsLeftEmpty) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  failing_calls::Watch(fy.folder());
  failing_calls::ArmOn("unlinkat", "post408.jnl", EIO);
  CloseDataFiles();
  EXPECT_TRUE(failing_calls::Failed());
  failing_calls::Disarm();
  failing_calls::Watch("");
  ASSERT_TRUE(std::filesystem::exists(DiskJournal(fy)));
  EXPECT_EQ(Bytes(DiskJournal(fy)).size(), 0u);
}

// The first record file's flush failing after the commit keeps the
// posting, said saved: whatever a power cut at any later state keeps of
// the files' writes, the next open finds it whole; before the commit, as
// before or whole (a journal not flushed may reach the disk all the same).
TEST(Journal, APostingKeptAfterAFailureBehindItsCommitIsWholeAfterAPowerCut) {
  FiscalYear fy;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
  auto d = Purchase();
  FailAfterTheCommit();
  std::string shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown += info.text + "|";
    return IDOK;
  });
  power_cut::Record(fy.folder());
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  const int steps = power_cut::Stop();
  StopFailing();
  failing_calls::Watch("");
  automation::ClearResponder();
  ASSERT_EQ(power_cut::Unknown(), 0);
  EXPECT_NE(shown.find("The change is saved in the journal"), std::string::npos) << shown;
  // The commit: the journal's flush, and its folder's when the posting made
  // it.
  int commit = -1;
  for (int k = 0; k < steps && commit < 0; ++k)
    if (power_cut::Describe(k).rfind("flush ", 0) == 0 &&
        power_cut::Describe(k).find("post408.jnl") != std::string::npos)
      commit = k;
  ASSERT_GE(commit, 0);
  if (commit + 1 < steps && power_cut::Describe(commit + 1).rfind("flush ", 0) == 0 &&
      power_cut::Describe(commit + 1).find(".dat") == std::string::npos)
    ++commit;
  CloseDataFiles();
  std::mt19937 rng(7);
  int disks = 0;
  for (int k = 0; k <= steps; ++k) {
    for (const file_tree::Tree& disk : power_cut::Disks(k, 3, rng)) {
      ++disks;
      CloseDataFiles();
      file_tree::LayTree(fy.folder(), disk);
      automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
      ASSERT_EQ(fy.Reopen(), 1);
      const std::map<std::string, std::string> now = RecordFiles(fy);
      if (k > commit) {
        EXPECT_TRUE(now == after) << "a power cut after " << power_cut::Describe(k - 1);
      } else {
        EXPECT_TRUE(now == before || now == after) << "a power cut after " << power_cut::Describe(k - 1);
      }
    }
  }
  automation::ClearResponder();
  EXPECT_GT(disks, steps);
  std::printf("[ power cut] a posting kept after its commit: %d steps, %d disks\n", steps, disks);
}

TEST(Journal, APostingWhoseJournalsNameCannotBeFlushedToTheFolderIsUndoneAndSaysSo) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  // The year's first posting makes the journal.
  ASSERT_EQ(fy.Reopen(), 1);
  const State before = State::Take(fy);
  // The folder's flush at the journal's making fails: a stop could lose the
  // journal while the records were written, leaving half a posting.
  posting_journal_test::SetFolderSyncHook([] { return false; });
  int posted = -1;
  const std::string shown =
      ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
  posting_journal_test::SetFolderSyncHook(nullptr);
  EXPECT_EQ(posted, 0);
  EXPECT_NE(shown.find("could not be made final"), std::string::npos) << shown;
  EXPECT_TRUE(State::Take(fy) == before);
}

TEST(Journal, AFailedWriteOnAFullDiskTellsThatAndNoEarlierError) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  SetFreeSpaceQuery([](const char*, unsigned long long* free) {
    *free = 0;
    return true;
  });
  std::vector<std::string> shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown.push_back(info.text);
    return IDOK;
  });
  errno = ENOENT;  // left over from an earlier call that was fine to fail
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 0);
  SetFreeSpaceQuery(nullptr);
  automation::ClearResponder();
  std::string all;
  for (const std::string& t : shown) all += t + "|";
  EXPECT_NE(all.find("Failed write"), std::string::npos) << all;
  EXPECT_NE(all.find(std::strerror(ENOSPC)), std::string::npos) << all;
  EXPECT_EQ(all.find(std::strerror(ENOENT)), std::string::npos) << all;
}

// A journal is read whole, or not at all when anything of it cannot be one
// the journal wrote, its check sound or not.
TEST(Journal, AJournalIsReadWholeOrNotAtAll) {
  const std::vector<PostingJournalEntry> sound = {Entry("trans408.dat", 0, "abcd"), Entry("supp408.dat", 32, "1234"),
                                                  Entry("acct408.dat", 64, "")};
  const std::string journal = MakePostingJournal(sound);
  // The mark's check over every byte before it.
  const auto checked = [](std::string bytes) {
    bytes.resize(bytes.size() - 4);
    const std::uint32_t crc = Crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return bytes;
  };
  // The count of entries in the mark, one more.
  std::string counted = journal;
  ++counted[counted.size() - 8];
  const struct {
    const char* what;
    std::string bytes;
    bool read;
    std::size_t entries;
  } cases[] = {
      {"sound", journal, true, 3},
      {"with bytes after its mark", journal + "left from an earlier one", true, 3},
      {"without entries", MakePostingJournal({}), true, 0},
      {"without its mark", journal.substr(0, journal.size() - 12), false, 0},
      {"with another count", checked(counted), false, 0},
      {"naming a path", MakePostingJournal({Entry("../acct408.dat", 0, "abcd")}), false, 0},
      {"naming a file that is no record file", MakePostingJournal({Entry("tornel.ini", 0, "abcd")}), false, 0},
      {"before a file's start", MakePostingJournal({Entry("acct408.dat", -4, "abcd")}), false, 0},
      {"far past a file's end", MakePostingJournal({Entry("acct408.dat", 1LL << 40, "abcd")}), false, 0},
      {"of an older kind", "KSUNDO1\n" + journal.substr(8), false, 0},
      {"without its header", std::string(8, '\0') + journal.substr(8), false, 0},
  };
  for (const auto& c : cases) {
    std::vector<PostingJournalEntry> got;
    EXPECT_EQ(ParsePostingJournal(c.bytes, &got), c.read) << c.what;
    ASSERT_EQ(got.size(), c.entries) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, sound[i].name);
      EXPECT_EQ(got[i].offset, sound[i].offset);
      EXPECT_EQ(got[i].bytes, sound[i].bytes);
    }
  }
}

// The journal reaches the disk after its last entry and before any record
// of the operation reaches its file, whether the record's bytes wait for
// the operation's end or its writer writes them at once.
TEST(Journal, TheJournalIsFlushedAfterItsLastEntryBeforeAnyRecordIsWritten) {
  FiscalYear fy;
  const struct {
    const char* what;
    std::function<int()> op;
  } ops[] = {
      {"a posting",
       [] {
         auto d = Purchase();
         ++NextTransId;
         return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
       }},
      {"a writer on a stream of its own",
       [] {
         std::unique_ptr<FILE, int (*)(FILE*)> other(std::fopen(AcctPath, "r+b"), std::fclose);
         if (!other) return 0;
         StoreUndo undo;
         AccountRecord a;
         int ok = ReadRecord(AcctFile, a, 0) == 1;
         for (int row = 0; ok && row < 3; ++row) {
           ok = ReadRecord(AcctFile, a, row) == 1;
           a.currentBalance += 1;
           ok = ok && WriteRecord(undo, other.get(), a, row);
         }
         return undo.Keep(ok);
       }},
  };
  for (const auto& o : ops) {
    SCOPED_TRACE(o.what);
    long long flushesAtEntry = -1;
    int entries = 0, records = 0;
    SetStopPointHook([&](const char* what) {
      const std::string step = what;
      if (step.size() > 4 && step.compare(step.size() - 4, 4, ".jnl") == 0) {
        ++entries;
        flushesAtEntry = DiskFlushCount();
      } else if (step == "record write") {
        ++records;
        EXPECT_GT(DiskFlushCount(), flushesAtEntry) << "record " << records;
      }
    });
    const int ok = o.op();
    SetStopPointHook(nullptr);
    EXPECT_EQ(ok, 1);
    EXPECT_GT(entries, 0);
    EXPECT_GT(records, 0);
    EXPECT_FALSE(Committed(DiskJournal(fy)));
  }
}

// Writes records of the year outside any store operation: the accounts'
// first one, and the first transaction through the year's stream and
// through a stream of its own. What each write returned; `told` gets how
// often the boxes shown said the year must be opened again.
std::vector<int> WriteOutsideAnOperation(int* told) {
  std::unique_ptr<FILE, int (*)(FILE*)> other(std::fopen(TransPath, "r+b"), std::fclose);
  std::vector<int> written;
  if (!other) return written;
  const std::string shown = ShownWhile([&] {
    AccountRecord a;
    TransactionRecord t;
    if (ReadRecord(AcctFile, a, 0) != 1 || ReadRecord(TransFile, t, 0) != 1) return;
    a.currentBalance += 1;
    written.push_back(WriteRecord(Apart(), AcctFile, a, 0) ? 1 : 0);
    SetText(t.payee, "Mixed");
    written.push_back(WriteRecord(Apart(), TransFile, t, 0) ? 1 : 0);
    written.push_back(WriteRecord(Apart(), other.get(), t, 0) ? 1 : 0);
  });
  *told = 0;
  for (std::size_t at = shown.find("was not saved:"); at != std::string::npos; at = shown.find("was not saved:", at + 1))
    ++*told;
  return written;
}

// While a journal left after its commit waits for the year's next open, no
// record write goes through, also outside a store operation (the integrity
// check's repairs): the open writes the journal's bytes, and what was
// written meanwhile would be left mixed with them. The refusal is told
// once, and the next open finds the posting whole and nothing else.
TEST(Journal, AJournalLeftAfterItsCommitRefusesEveryRecordWriteUntilTheNextOpen) {
  FiscalYear fy;
  auto d = Purchase();
  ++NextTransId;
  FailAfterTheCommit();
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  StopFailing();
  automation::ClearResponder();
  ASSERT_TRUE(std::filesystem::exists(DiskJournal(fy)));
  const State left = State::Take(fy);
  // The files the open writes, and those written below.
  std::vector<PostingJournalEntry> journaled;
  ASSERT_TRUE(ParsePostingJournal(Bytes(DiskJournal(fy)), &journaled));
  ASSERT_FALSE(journaled.empty());
  std::set<std::string> putBack = {"acct408.dat", "trans408.dat"};
  for (const PostingJournalEntry& e : journaled) putBack.insert(e.name);

  // The disk still does not take it.
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO, 0);
  int told = 0;
  EXPECT_EQ(WriteOutsideAnOperation(&told), std::vector<int>(3, 0));
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(State::Take(fy).files == left.files);

  automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
  ASSERT_EQ(fy.Reopen(), 1);
  automation::ClearResponder();
  const State after = State::Take(fy);
  for (const std::string& name : putBack) EXPECT_TRUE(after.files.at(name) == left.files.at(name)) << name;
  int row = -1;
  EXPECT_EQ(FindTransaction(d->transaction.id, &row), 1);
  // The year takes changes again.
  EXPECT_EQ(WriteOutsideAnOperation(&told), std::vector<int>(3, 1));
  EXPECT_EQ(told, 0);
}

// A journal the open could not apply waits on the disk as well: the
// integrity check that open runs repairs nothing, told once, and no later
// write of the year's record files goes through, while a record file of
// another folder (a year being made) takes its writes.
TEST(Journal, AJournalTheOpenCouldNotApplyRefusesTheYearsRecordWritesOnly) {
  FiscalYear fy;
  CloseDataFiles();
  // The journal's record, which the disk does not take at the open.
  const std::string record = Bytes(fy.folder() + "/trans408.dat").substr(0, kTransactionRecordSize);
  std::ofstream(DiskJournal(fy), std::ios::binary) << MakePostingJournal({Entry("trans408.dat", 0, record)});
  const std::map<std::string, std::string> files = RecordFiles(fy);
  std::string shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown += info.text + "|";
    return ANSWER_YESTOALL;
  });
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("pwrite", "trans408.dat", EIO);
  ASSERT_EQ(fy.Reopen(), 1);
  failing_calls::Disarm();
  failing_calls::Watch("");
  automation::ClearResponder();
  ASSERT_TRUE(std::filesystem::exists(DiskJournal(fy)));
  const std::size_t first = shown.find("could not be finished when the fiscal year was opened");
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_EQ(shown.find("could not be finished when the fiscal year was opened", first + 1), std::string::npos) << shown;
  EXPECT_TRUE(RecordFiles(fy) == files);
  int told = -1;
  EXPECT_EQ(WriteOutsideAnOperation(&told), std::vector<int>(3, 0));
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(RecordFiles(fy) == files);

  const std::string elsewhere = fy.home() + "/made408.dat";
  ASSERT_NE(std::filesystem::path(elsewhere).parent_path(), std::filesystem::path(fy.folder()));
  std::filesystem::copy_file(AcctPath, elsewhere);
  std::unique_ptr<FILE, int (*)(FILE*)> made(std::fopen(elsewhere.c_str(), "r+b"), std::fclose);
  ASSERT_NE(made, nullptr);
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
  EXPECT_TRUE(WriteRecord(Apart(), made.get(), a, 0));
}

}  // namespace

TEST(Journal, WhatIsNoJournalUnderAJournalsNameIsNamedLeftInPlaceAndCarriesNoChange) {
  char made[] = "/tmp/kestrova-journal-XXXXXX";
  ASSERT_NE(::mkdtemp(made), nullptr);
  const std::string folder = made;
  const std::string journal = folder + "/post" + DataFormatMajor() + "09.jnl";
  // A sound journal that changes nothing, reached only through a link.
  const std::string elsewhere = folder + "/elsewhere.jnl";
  std::ofstream(elsewhere, std::ios::binary) << MakePostingJournal({});
  struct Case {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"a link to a journal", [&] { return ::symlink(elsewhere.c_str(), journal.c_str()) == 0; }},
      {"a folder", [&] { return ::mkdir(journal.c_str(), 0700) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.make());
    JournalRecovered what;
    what.how = JournalRecovery::kFinished;
    const Outcome recovered = RecoverPostingJournal(OwnedFolder::Open(folder), "09", &what);
    EXPECT_TRUE(recovered) << recovered.Text();
    EXPECT_EQ(what.how, JournalRecovery::kNone);
    const std::string left = YearNamesLeftInPlace("Opening the fiscal year");
    EXPECT_NE(left.find(journal), std::string::npos) << left;
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(journal, ec)));
    EXPECT_EQ(Bytes(elsewhere), MakePostingJournal({}));
    std::filesystem::remove(journal, ec);
  }
  JournalRecovered what;
  what.how = JournalRecovery::kFinished;
  EXPECT_TRUE(RecoverPostingJournal(OwnedFolder::Open(folder), "09", &what));
  EXPECT_EQ(what.how, JournalRecovery::kNone) << "no journal at all is none";
  std::filesystem::remove_all(folder);
}

// The commit's own flush failing is the one case where the disk may or may
// not hold the journal's mark: the journal is voided first, and the answer
// says what the disk then holds: "undone" only once the void is on the
// disk; where that cannot be made sure, that, and the year takes no change
// until its next open, which finds out. Whatever a power cut after the
// answer keeps, the next open agrees with it, and never finds half.
TEST(Journal, ACommitWhoseFlushFailsIsUndoneOnlyOnceItsVoidIsOnTheDisk) {
  enum class Said { kUndone, kNotKnown };
  const struct {
    const char* what;
    int earlier;       // postings made before it in the run
    int failing;       // the journal's flushes that fail, from the posting's first
    bool folderFails;  // the folder's flushes fail (a journal made for the posting)
    Said said;
  } cases[] = {
      {"the journal's flush fails, its blanked header is flushed", 1, 1, false, Said::kUndone},
      {"the journal's flush and the blank's fail, its cut is flushed", 1, 2, false, Said::kUndone},
      {"the 2nd, 3rd and 4th of the run's journal flushes fail", 1, 3, false, Said::kNotKnown},
      {"a journal made for it: the folder's flushes fail, its blanked header is flushed", 0, 0, true, Said::kUndone},
      {"a journal made for it: every flush of the journal fails", 0, 3, false, Said::kNotKnown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    for (int n = 0; n < c.earlier; ++n) {
      auto earlier = Purchase();
      ++NextTransId;
      ASSERT_EQ(AddTransaction(&earlier->transaction, earlier->lines, earlier->splits, earlier->shares), 1);
    }
    ASSERT_EQ(std::filesystem::exists(DiskJournal(fy)), c.earlier > 0);
    const std::map<std::string, std::string> before = RecordFiles(fy);
    auto d = Purchase();
    ++NextTransId;
    power_cut::Record(std::filesystem::canonical(fy.folder()).string());
    if (c.failing > 0) failing_calls::ArmOn("fdatasync", "post408.jnl", EIO, c.failing);
    if (c.folderFails) posting_journal_test::SetFolderSyncHook([] { return false; });
    int posted = -1;
    const std::string shown =
        ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
    posting_journal_test::SetFolderSyncHook(nullptr);
    const int steps = power_cut::Stop();
    failing_calls::Disarm();
    failing_calls::Watch("");
    ASSERT_EQ(power_cut::Unknown(), 0);
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(RecordFiles(fy) == before) << "nothing of it reached a record file";
    if (c.said == Said::kUndone) {
      EXPECT_NE(shown.find("could not be made final on the disk"), std::string::npos) << shown;
      EXPECT_NE(shown.find("it has been undone"), std::string::npos) << shown;
      EXPECT_FALSE(Committed(DiskJournal(fy)));
    } else {
      EXPECT_EQ(shown.find("undone"), std::string::npos) << shown;
      EXPECT_NE(shown.find("the change is written whole from it if the journal reached the disk whole, else the "
                           "books stay as they were"),
                std::string::npos)
          << shown;
      // No change meanwhile: it could land under one the next open finishes.
      auto next = Purchase();
      ++NextTransId;
      int refused = -1;
      const std::string told = ShownWhile(
          [&] { refused = AddTransaction(&next->transaction, next->lines, next->splits, next->shares); });
      EXPECT_EQ(refused, 0);
      EXPECT_NE(told.find("is known only when the fiscal year is opened again"), std::string::npos) << told;
    }
    // The next open, on the disk as it stands and on every disk a power cut
    // after the answer could leave.
    std::vector<file_tree::Tree> disks = {file_tree::TreeOf(fy.folder())};
    std::mt19937 rng(11);
    for (const file_tree::Tree& disk : power_cut::Disks(steps, 16, rng)) disks.push_back(disk);
    CloseDataFiles();
    int found = 0;
    for (const file_tree::Tree& disk : disks) {
      CloseDataFiles();
      file_tree::LayTree(fy.folder(), disk);
      automation::AlwaysAnswer("", "", ANSWER_YESTOALL);
      ASSERT_EQ(fy.Reopen(), 1);
      automation::ClearResponder();
      int row = -1;
      const int there = FindTransaction(d->transaction.id, &row);
      found += there;
      if (c.said == Said::kUndone) {
        EXPECT_EQ(there, 0) << "told undone, finished at the next open";
        EXPECT_TRUE(RecordFiles(fy) == before);
      } else {
        EXPECT_TRUE(RecordFiles(fy) == before || there == 1) << "half a posting";
      }
    }
    std::printf("[ power cut] %s: %d steps, %zu disks, the posting on %d\n", c.what, steps, disks.size(), found);
  }
}

// Closing the year's files after a posting: a journal neither cut nor
// removed for good may come back after a power cut with that posting, and
// the user is told.
TEST(Journal, ClosingTheYearTellsWhenItsJournalMayComeBackWithTheLastPosting) {
  const struct {
    bool cutFails, folderFlushFails, told;
  } cases[] = {{true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cut fails " << c.cutFails << ", folder flush fails " << c.folderFlushFails);
    FiscalYear fy;
    auto d = Purchase();
    ++NextTransId;
    ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
    posting_journal_test::SetCutHook([&] { return !c.cutFails; });
    posting_journal_test::SetFolderSyncHook([&] { return !c.folderFlushFails; });
    const std::string shown = ShownWhile([] { CloseDataFiles(); });
    posting_journal_test::SetCutHook(nullptr);
    posting_journal_test::SetFolderSyncHook(nullptr);
    EXPECT_EQ(shown.find("could not be emptied or removed for good") != std::string::npos, c.told) << shown;
  }
}

// Two program folders whose configurations name one year folder: while one
// program has the year open, the other's open is refused, naming the
// folder, and the first one's live journal stays where it is.
TEST(Journal, AYearFolderAnotherProgramHasOpenIsRefusedAndItsJournalLeftAlone) {
  FiscalYear fy;
  const int other = ::open(fy.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the open year's folder is not locked";
  // This program moves on to another folder; the other one opens the year
  // and its first posting makes its journal.
  CloseDataFiles();
  const std::string elsewhere = fy.home() + "/elsewhere";
  std::filesystem::create_directories(elsewhere);
  ASSERT_TRUE(LockYearFolder(elsewhere));
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  std::ofstream(DiskJournal(fy)).close();
  int opened = -1;
  const std::string shown = ShownWhile([&] { opened = OpenDatabase(fy.folder().c_str(), "08", 0); });
  EXPECT_EQ(opened, 0);
  EXPECT_NE(shown.find("The fiscal year folder " + fy.folder() + " is in use by another copy"), std::string::npos)
      << shown;
  EXPECT_TRUE(std::filesystem::exists(DiskJournal(fy)));
  // Once the other program closed it, the year opens here.
  ::close(other);
  EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
}

namespace {

namespace fs = std::filesystem;

// The record files of the year in `folder`, by name.
std::map<std::string, std::string> RecordFilesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".dat")
      files[entry.path().filename().string()] = Bytes(entry.path().string());
  return files;
}

// A copy of the year's folder taken at any step of a posting, as a
// treasurer's copy or sync tool takes it (cp -a, and rsync -a where it is
// installed), opened as a year of its own: it holds none of the posting or
// all of it, finished from its journal where it lies, and the open asks
// nothing.
TEST(Journal, ACopyTakenAtAnyStepOfAPostingHoldsNoneOfItOrAllOfIt) {
  FiscalYear fy;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
  const bool rsync = std::system("command -v rsync >/dev/null 2>&1") == 0;
  struct Copy {
    std::string step, how, folder;
  };
  std::vector<Copy> copies;
  SetStopPointHook([&](const char* what) {
    for (const char* how : {"cp", "rsync"}) {
      if (std::strcmp(how, "rsync") == 0 && !rsync) continue;
      const std::string into = fy.home() + "/copy" + std::to_string(copies.size());
      fs::create_directories(into);
      const std::string folder = into + "/fy2008";
      const std::string command = std::strcmp(how, "cp") == 0 ? "cp -a '" + fy.folder() + "' '" + folder + "'"
                                                              : "rsync -a '" + fy.folder() + "/' '" + folder + "/'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      copies.push_back({what, how, folder});
    }
  });
  auto d = Purchase();
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  SetStopPointHook(nullptr);
  ASSERT_GE(copies.size(), 6u);
  EXPECT_TRUE(RecordFiles(fy) == after);
  int none = 0, all = 0;
  bool flushed = false;
  for (const Copy& copy : copies) {
    SCOPED_TRACE(copy.how + " at " + copy.step);
    flushed = flushed || copy.step == "journal flush";
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") asked.push_back(info.text);
      return IDOK;
    });
    EXPECT_EQ(OpenDatabase(copy.folder.c_str(), "08", 0), 1);
    automation::ClearResponder();
    EXPECT_EQ(asked, std::vector<std::string>{});
    const std::map<std::string, std::string> held = RecordFilesIn(copy.folder);
    EXPECT_TRUE(held == before || held == after);
    none += held == before;
    all += held == after;
    // From the commit on, the copy holds it whole.
    if (flushed && copy.step != "journal flush") {
      EXPECT_TRUE(held == after);
    }
    EXPECT_FALSE(fs::exists(copy.folder + "/post408.jnl"));
  }
  EXPECT_GT(none, 0);
  EXPECT_GT(all, 0);
  CloseDataFiles();
}

// The bytes of a journal an earlier version wrote: its header, the
// commit's number, the folder it named (`folder`, as that version wrote
// it), the entries and the commit mark.
std::string EarlierJournal(const char* header, const std::string& folder,
                           const std::vector<PostingJournalEntry>& entries) {
  const auto put = [](std::string& out, unsigned long long v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string bytes = header;
  put(bytes, 1, 4);
  bytes += folder;
  for (const PostingJournalEntry& e : entries) {
    put(bytes, e.name.size(), 4);
    bytes += e.name;
    put(bytes, static_cast<unsigned long long>(e.offset), 8);
    put(bytes, e.bytes.size(), 4);
    bytes.append(e.bytes.begin(), e.bytes.end());
  }
  put(bytes, 0, 4);
  put(bytes, entries.size(), 4);
  put(bytes, Crc32(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), 4);
  return bytes;
}

// A committed journal is finished where it lies, unasked, whoever wrote it
// and whatever folder it names: this version's names none, an earlier
// version's the folder it was made in (its device and inode, or its
// identity), which says nothing a copy or a drive plugged in again could
// not change. The books then hold the change whole, whatever part of it
// they held, and the open names it.
TEST(Journal, ACommittedJournalOfAnyVersionIsFinishedWhereItLiesUnasked) {
  const auto numbers = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    std::string bytes;
    for (unsigned long long v :
         {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)})
      for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return bytes;
  };
  const auto identity = [](const std::string& text) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((text.size() >> (8 * i)) & 0xFF));
    return bytes + text;
  };
  for (const bool part : {false, true}) {
    FiscalYear fy;
    const std::map<std::string, std::string> before = RecordFiles(fy);
    // A posting's own journal, as its commit left it.
    std::string committed;
    SetStopPointHook([&](const char* what) {
      if (committed.empty() && std::strcmp(what, "record write") == 0) committed = Bytes(DiskJournal(fy));
    });
    const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
    SetStopPointHook(nullptr);
    std::vector<PostingJournalEntry> entries;
    ASSERT_TRUE(ParsePostingJournal(committed, &entries));
    ASSERT_GE(entries.size(), 2u);
    const struct {
      const char* what;
      std::string journal;
    } cases[] = {
        {"this version's", MakePostingJournal(entries)},
        {"the second version's, of this folder", EarlierJournal("KSREDO2\n", numbers(fy.folder()), entries)},
        {"the second version's, of another folder", EarlierJournal("KSREDO2\n", numbers(fy.home()), entries)},
        {"the third version's, of a folder on a volume",
         EarlierJournal("KSREDO3\n", identity("uuid=0123456789abcdef0123456789abcdef born=1797376601.5 inode=13"),
                        entries)},
        {"the third version's, of a folder that could not be told",
         EarlierJournal("KSREDO3\n", identity("none born=- inode=13"), entries)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (part ? ", part of it in the books" : ", none of it"));
      CloseDataFiles();
      std::map<std::string, std::string> books = before;
      if (part) books[entries.front().name] = after.at(entries.front().name);
      ASSERT_TRUE(books != after);
      for (const auto& [name, bytes] : books) std::ofstream(fy.folder() + "/" + name, std::ios::binary) << bytes;
      std::ofstream(DiskJournal(fy), std::ios::binary) << c.journal;
      ASSERT_TRUE(Committed(DiskJournal(fy)));
      std::vector<std::string> asked;
      std::string told;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        if (info.caption == "Question") asked.push_back(info.text);
        told += info.text + "|";
        return IDOK;
      });
      ASSERT_EQ(fy.Reopen(), 1);
      automation::ClearResponder();
      EXPECT_EQ(asked, std::vector<std::string>{});
      EXPECT_TRUE(RecordFiles(fy) == after);
      EXPECT_FALSE(fs::exists(DiskJournal(fy)));
      EXPECT_NE(told.find("has been finished from its journal, and the books hold it whole: a deposit on account 101"),
                std::string::npos)
          << told;
    }
  }
}

}  // namespace

namespace {

// What the words of a change that failed say the books hold once the year
// is opened next: the change made (at once, or kept for that open), the
// change perhaps written, or not.
enum class Said { kDone, kKept, kMaybe, kNotMade };

Said WhatWasSaid(int result, const std::string& shown) {
  if (result == 1)
    return shown.find("The change is saved in the journal") != std::string::npos ? Said::kKept : Said::kDone;
  if (shown.find("written whole from it if the journal reached the disk whole") != std::string::npos)
    return Said::kMaybe;
  return Said::kNotMade;
}

}  // namespace

// A drive pulled in the middle of a change (every call failing from the
// Nth on), put back, and the year opened again: what the books hold then is
// what the words said, at every N. A change told undone never comes back
// from a journal left whole with its commit mark.
TEST(Journal, AChangeWhoseDriveIsPulledPartWayIsWhatItsWordsSaidOnceTheDriveIsBack) {
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::function<int()> run;
  } changes[] = {
      {"a posting with a split", nullptr,
       [] {
         auto d = Purchase();
         return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
       }},
      {"an edit",
       [] {
         auto d = Purchase();
         ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
       },
       [] {
         int row = -1;
         if (!FindTransaction(NextTransId - 1, &row)) return 0;
         auto d = std::make_unique<TransactionDetail>();
         char message[256];
         if (!LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message)) return 0;
         SetText(d->transaction.payee, "Edited");
         return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
       }},
      {"a deletion",
       [] {
         auto d = Purchase();
         ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
       },
       [] { return DeleteTransaction(NextTransId - 1, 0); }},
      {"a profit center's edit", nullptr,
       [] {
         CString name = "Camp";
         CAcctGroup stored, edited;
         edited.SetName("Camp");
         for (UINT a : {101u, 520u, 620u, 710u}) edited.AddAccount(a);
         if (XferAccountGroup(0, 0, &name, &stored, nullptr) != 1) return 0;
         return XferAccountGroup(1, 0, &name, &stored, &edited);
       }},
  };
  for (const auto& change : changes) {
    int calls = 0;
    for (int n = 0; n == 0 || n <= calls; ++n) {
      SCOPED_TRACE(std::string(change.what) + ", the drive gone from call " + std::to_string(n));
      FiscalYear fy;
      if (change.prepare) change.prepare();
      const std::map<std::string, std::string> before = RecordFiles(fy);
      failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
      failing_calls::Arm(n == 0 ? INT_MAX : n - 1, EIO, true);
      int result = -1;
      const std::string shown = ShownWhile([&] { result = change.run(); });
      const int counted = failing_calls::Disarm();
      failing_calls::Watch("");
      if (n == 0) {
        // The count of the change's calls, none failing.
        ASSERT_EQ(result, 1) << shown;
        calls = counted;
        continue;
      }
      const Said said = WhatWasSaid(result, shown);
      // The drive back, the next start.
      CloseDataFiles();
      ShownWhile([&] { ASSERT_EQ(fy.Reopen(), 1); });
      const bool inBooks = RecordFiles(fy) != before;
      if (said == Said::kDone || said == Said::kKept) {
        EXPECT_TRUE(inBooks) << shown;
      } else if (said == Said::kNotMade) {
        EXPECT_FALSE(inBooks) << shown;
      }
    }
    EXPECT_GT(calls, 3) << change.what;
  }
}

namespace {

// The step after which a change is made: its journal's flush, and its
// folder's when the change made the journal.
int CommitStep(int steps) {
  int commit = -1;
  for (int k = 0; k < steps && commit < 0; ++k)
    if (power_cut::Describe(k).rfind("flush ", 0) == 0 && power_cut::Describe(k).find("post408.jnl") != std::string::npos)
      commit = k;
  if (commit >= 0 && commit + 1 < steps && power_cut::Describe(commit + 1).rfind("flush ", 0) == 0 &&
      power_cut::Describe(commit + 1).find(".") == std::string::npos)
    ++commit;
  return commit;
}

// The accounts of the profit center `name` in the loaded year, empty when
// there is none.
AcctNumberList CenterAccounts(const char* name) {
  CAcctGroup group;
  AcctNumberList accounts;
  if (TheAcctGroupDBase().Get(name, &group)) group.CopyAccounts(&accounts);
  return accounts;
}

}  // namespace

// A file a change makes while the year is open (the profit centers' files,
// made when the database is dropped where they are gone) is in the folder
// by name before any change writes into it: a power cut at any state after
// the commit of the first profit center written there leaves the books with
// it whole, never a journal told finished over files that are not there.
// The year's journal was made by an earlier posting, so that this commit
// flushes no folder of its own.
TEST(Journal, AFileMadeWhileTheYearIsOpenIsThereByNameBeforeAnyCommitWritesIntoIt) {
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(Deposit(*d, 500), 1);
  ASSERT_TRUE(fs::exists(DiskJournal(fy)));
  CAcctGroupDBase& db = TheAcctGroupDBase();
  for (const char* name : {"ag408_g.dat", "ag408_a.dat"}) fs::remove(fy.folder() + "/" + name);
  power_cut::Record(fy.folder());
  ASSERT_EQ(db.Create(), 1) << db.GetErrorText().GetString();
  CAcctGroup hike;
  hike.SetName("Hike");
  hike.AddAccount(520);
  hike.AddAccount(401);
  ASSERT_EQ(db.Add(hike), 1) << db.GetErrorText().GetString();
  const int steps = power_cut::Stop();
  ASSERT_EQ(power_cut::Unknown(), 0);
  const std::map<std::string, std::string> whole = RecordFiles(fy);
  const int commit = CommitStep(steps);
  ASSERT_GE(commit, 0);
  CloseDataFiles();
  std::mt19937 rng(5);
  int disks = 0;
  for (int k = commit + 1; k <= steps; ++k) {
    for (const file_tree::Tree& disk : power_cut::Disks(k, 4, rng)) {
      SCOPED_TRACE("a power cut after " + power_cut::Describe(k - 1));
      ++disks;
      CloseDataFiles();
      file_tree::LayTree(fy.folder(), disk);
      int opened = -1;
      const std::string shown = ShownWhile([&] { opened = fy.Reopen(); });
      ASSERT_EQ(opened, 1) << shown;
      EXPECT_TRUE(RecordFiles(fy) == whole) << shown;
      EXPECT_EQ(CenterAccounts("Hike"), (AcctNumberList{520, 401})) << shown;
    }
  }
  EXPECT_GT(disks, 0);
}

// The open that finishes a committed journal removes it only once every
// record it wrote is on the disk, and the removal is on the disk before
// anything else of the year is written: a power cut at any state of that
// open, and of a record written at once after it, leaves the change
// whole, and never brings the journal back over that record.
TEST(Journal, AJournalFinishedAtTheOpenGoesOnlyOnceItsRecordsAreOnTheDiskAndForGood) {
  FiscalYear fy;
  const std::map<std::string, std::string> before = RecordFiles(fy);
  const std::map<std::string, std::string> after = FilesAfterPurchase(fy);
  std::vector<PostingJournalEntry> entries;
  for (const auto& [name, bytes] : after)
    if (bytes != before.at(name)) entries.push_back(Entry(name, 0, bytes));
  ASSERT_NE(std::find_if(entries.begin(), entries.end(), [](const PostingJournalEntry& e) { return e.name == "acct408.dat"; }),
            entries.end());
  CloseDataFiles();
  std::ofstream(DiskJournal(fy), std::ios::binary) << MakePostingJournal(entries);
  power_cut::Record(fy.folder());
  ShownWhile([&] { ASSERT_EQ(fy.Reopen(), 1); });
  ASSERT_FALSE(fs::exists(DiskJournal(fy)));
  // A record of the change written again at once, outside any operation.
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
  a.selected = a.selected ? 0 : 1;
  ASSERT_EQ(WriteRecord(AcctFile, a, 0), 1);
  const std::map<std::string, std::string> later = RecordFiles(fy);
  const int steps = power_cut::Stop();
  ASSERT_EQ(power_cut::Unknown(), 0);
  CloseDataFiles();
  std::mt19937 rng(9);
  for (int k = 0; k <= steps; ++k) {
    for (const file_tree::Tree& disk : power_cut::Disks(k, 4, rng)) {
      SCOPED_TRACE("a power cut after " + (k == 0 ? std::string("nothing") : power_cut::Describe(k - 1)));
      CloseDataFiles();
      file_tree::LayTree(fy.folder(), disk);
      ShownWhile([&] { ASSERT_EQ(fy.Reopen(), 1); });
      const std::map<std::string, std::string> now = RecordFiles(fy);
      if (k == steps) {
        EXPECT_TRUE(now == later) << "the record written after the open was lost";
      } else {
        EXPECT_TRUE(now == after || now == later);
      }
    }
  }
}

// The record file `name` of the fixture's folder as a look at its books
// reads it (store/YearBooks.h): as the folder's next open leaves it.
std::string WhatTheLookReads(const FiscalYear& fy, const std::string& name) {
  const YearFolder year(fy.folder(), "08");
  std::string bytes;
  for (const YearFileKind& kind : kYearFiles)
    if (YearFileName(kind, "08") == name) {
      EXPECT_TRUE(YearBooks(year).ReadFile(kind, &bytes));
    }
  return bytes;
}

// A journal is written only whole into the year's own records: an entry
// the program never writes (a file that is no record file of the year, a
// place that is no record's, past the most the file holds: a journal handed
// over with a stick or a copy), or a file it names that is not in the
// folder (a copy taken without it), and nothing of it is written, the
// journal is kept, nothing is said finished, and the open names what
// stands in its way and what the treasurer can do. Put right, the next open
// finishes it. A look at the books reads them as each open leaves them.
TEST(Journal, AJournalIsWrittenOnlyWholeIntoTheYearsOwnRecordsElseKeptAndTold) {
  // Records as the program writes them: the fixture's first transaction
  // and profit center, each with a letter of its own changed.
  std::string trans, group;
  {
    FiscalYear fy;
    trans = Bytes(fy.folder() + "/trans408.dat").substr(0, kTransactionRecordSize);
    group = Bytes(fy.folder() + "/ag408_g.dat").substr(0, kAcctGroupRecordSize);
  }
  ASSERT_EQ(trans.size(), static_cast<std::size_t>(kTransactionRecordSize));
  ASSERT_EQ(group.size(), static_cast<std::size_t>(kAcctGroupRecordSize));
  group[8] = 'K';
  const struct {
    const char* what;
    PostingJournalEntry odd;  // besides a whole record of trans408.dat
    const char* words;
    const char* missing;  // the file taken away (null: none)
  } cases[] = {
      {"a file that is no record file", Entry("notes408.dat", 0, trans), "no record file of the fiscal year", nullptr},
      {"another year's records", Entry("trans407.dat", 0, trans), "no record file of the fiscal year", nullptr},
      {"the unit's text file", Entry("unit408.dat", 0, "Troop"), "no record file of the fiscal year", nullptr},
      {"part of a record", Entry("trans408.dat", 3, trans), "no whole records", nullptr},
      {"a record cut short", Entry("trans408.dat", 0, trans.substr(1)), "no whole records", nullptr},
      {"a record near 4 GiB",
       Entry("trans408.dat", (kMaxJournalOffset / kTransactionRecordSize - 1) * kTransactionRecordSize, trans),
       "past the", nullptr},
      {"a record past the transactions' capacity",
       Entry("trans408.dat", static_cast<long long>(TransCapacity) * kTransactionRecordSize, trans), "past the",
       nullptr},
      {"a file the folder lacks", Entry("ag408_g.dat", 0, group), "which is not in the folder", "ag408_g.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    CloseDataFiles();
    if (c.missing) fs::rename(fy.folder() + "/" + c.missing, fy.home() + "/" + c.missing);
    const std::string journal = MakePostingJournal({Entry("trans408.dat", 0, trans), c.odd});
    std::ofstream(DiskJournal(fy), std::ios::binary) << journal;
    const file_tree::Tree laid = file_tree::TreeOf(fy.folder());
    EXPECT_EQ(WhatTheLookReads(fy, "trans408.dat"), laid.at("trans408.dat"));
    std::string shown = ShownWhile([&] { (void)fy.Reopen(); }, ANSWER_YESTOALL);
    EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == laid) << "the folder changed: " << shown;
    EXPECT_EQ(Bytes(DiskJournal(fy)), journal);
    EXPECT_EQ(shown.find("has been finished"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
    EXPECT_NE(shown.find("nothing of"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.missing ? "Put that file back" : "move post408.jnl out of the fiscal year's folder"),
              std::string::npos)
        << shown;
    if (!c.missing) continue;
    // The file put back: the next open finishes the journal.
    CloseDataFiles();
    fs::rename(fy.home() + "/" + c.missing, fy.folder() + "/" + c.missing);
    const std::string looked = WhatTheLookReads(fy, c.missing);
    EXPECT_NE(looked, laid.count(c.missing) ? laid.at(c.missing) : std::string());
    int opened = 0;
    shown = ShownWhile([&] { opened = fy.Reopen(); }, ANSWER_YESTOALL);
    ASSERT_EQ(opened, 1);
    EXPECT_NE(shown.find("has been finished"), std::string::npos) << shown;
    EXPECT_FALSE(fs::exists(DiskJournal(fy)));
    EXPECT_EQ(Bytes(fy.folder() + "/trans408.dat").substr(0, trans.size()), trans);
    EXPECT_EQ(Bytes(fy.folder() + "/ag408_g.dat").substr(0, kAcctGroupRecordSize), group);
    EXPECT_EQ(Bytes(fy.folder() + "/" + c.missing), looked);
  }
}

// An earlier version's undo journal is held to the same: it puts back only
// bytes of the year's own record files inside the most each holds. One
// with anything else is none of that version's changes: nothing of it is
// put back, nor is the posting journal after it written, both are kept,
// the open names what stands in the way, and a look at the books reads
// them as they lie.
TEST(Journal, AnEarlierVersionsUndoJournalPutsBackOnlyTheYearsOwnRecords) {
  const struct {
    const char* what;
    OldEntry odd;  // besides old bytes of trans408.dat
    const char* words;
  } cases[] = {
      {"a file that is no record file", {"notes408.dat", 0, 4, "abcd"}, "no record file of the fiscal year"},
      {"another year's records", {"trans407.dat", 0, 4, "abcd"}, "no record file of the fiscal year"},
      {"bytes past the most the file holds",
       {"trans408.dat", static_cast<long long>(TransCapacity) * kTransactionRecordSize,
        static_cast<long long>(TransCapacity + 1) * kTransactionRecordSize, "abcd"},
       "past the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    CloseDataFiles();
    const std::string trans = Bytes(fy.folder() + "/trans408.dat");
    ASSERT_GE(trans.size(), 8u);
    std::ofstream(fy.folder() + "/undo408.jnl", std::ios::binary)
        << OldUndoJournal({{"trans408.dat", 0, static_cast<long long>(trans.size()), "XXXXXXXX"}, c.odd});
    std::ofstream(DiskJournal(fy), std::ios::binary)
        << MakePostingJournal({Entry("trans408.dat", 0, trans.substr(0, kTransactionRecordSize))});
    const file_tree::Tree laid = file_tree::TreeOf(fy.folder());
    EXPECT_EQ(WhatTheLookReads(fy, "trans408.dat"), trans);
    const std::string shown = ShownWhile([&] { (void)fy.Reopen(); }, ANSWER_YESTOALL);
    EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == laid) << "the folder changed: " << shown;
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
    EXPECT_NE(shown.find("move undo408.jnl out of the fiscal year's folder"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("has been undone"), std::string::npos) << shown;
  }
}

// Two writes of one change of which the later leaves its bytes as the disk
// has them while the earlier changed part of them: the later stays in the
// journal and goes to the file after the earlier, so that the file holds
// what the change wrote last.
TEST(Journal, AnUnchangedWriteThatAnotherWriteOfTheChangePartlyOverlapsIsWrittenAfterIt) {
  FiscalYear fy;
  std::string record(kAccountRecordSize, '\0');
  ASSERT_EQ(RecIO(AcctFile, record.data(), kAccountRecordSize, 0, 0), 1);
  const std::string part(8, 'Z');
  ASSERT_NE(record.substr(8, 8), part);
  int kept = -1;
  {
    StoreUndo undo;
    ASSERT_TRUE(undo.Before(AcctFile, 8, 8));
    undo.Hold(AcctFile, 8, part.data(), 8);
    ASSERT_TRUE(undo.Before(AcctFile, 0, kAccountRecordSize));
    undo.Hold(AcctFile, 0, record.data(), kAccountRecordSize);
    kept = undo.Keep(1);
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(Bytes(AcctPath).substr(0, kAccountRecordSize), record);
}

// While a change waits in the journal (saved, its records not all in the
// books' files, the disk still failing), every change asked for is
// refused in one box led by what was not saved, as the screen that asked
// names it, then why and the way on: never a "Failed write", never the
// program's own marker of a refusal. A record written outside any
// operation (a repair of the integrity check) is refused too, told once.
TEST(Journal, WhileAChangeWaitsEveryChangeIsRefusedInOneBoxLedByWhatWasNotSaved) {
  const auto withSchedule = [](const std::function<int()>& op) {
    if (!OpenScheduleFiles()) return 0;
    const int done = op();
    CloseScheduleFiles();
    return done;
  };
  const struct {
    const char* act;  // as the screen names it (none: an act no screen named)
    std::function<int()> change;
  } changes[] = {
      // A record written outside any operation, first: told once.
      {nullptr,
       [] {
         AccountRecord a;
         if (ReadRecord(AcctFile, a, 0) != 1) return 0;
         a.selected = a.selected ? 0 : 1;
         return WriteRecord(AcctFile, a, 0);
       }},
      {"The transaction was not saved",
       [] {
         auto d = std::make_unique<TransactionDetail>();
         TransactionRecord& t = fixture::StartTransaction(*d, NextTransId, 5, "20080602", 1, 900, "DEP2", "Bake");
         d->lines[0].account = 520;
         d->lines[0].amount = 900;
         d->lines[0].factor = 1;
         return AddTransaction(&t, d->lines, d->splits, d->shares);
       }},
      {"The transaction was not deleted", [] { return DeleteTransaction(2, 0); }},
      {"The cleared marks were not saved",
       [] {
         ReconList list;
         if (!LoadReconItems(101, DataFolder, CurrentYearNode, 1, &list)) return 0;
         for (ReconItem& item : list)
           if (item.row >= 0) item.cleared = item.cleared ? 0 : 1;
         return SaveClearedFlags(DataFolder, CurrentYearNode, 1, list);
       }},
      {"The friend's changes were not saved",
       [] {
         FriendRecord f;
         if (ReadRecord(FriendFile, f, 0) != 1) return 0;
         f.total += 100;
         return ModifyFriend(&f, 0);
       }},
      {"The account's changes were not saved", [] { return fixture::RaiseOpeningBalanceAsTheDialogSaves(101); }},
      {"The budget's changes were not saved",
       [] {
         int pos = -1;
         AccountRecord acct;
         BudgetRecord budget;
         if (!FindAcctIndex(620, &pos) || !XferBudget(0, 0, &pos, &acct, &budget)) return 0;
         budget.months[3] += 100;
         return XferBudget(1, 0, &pos, &acct, &budget);
       }},
      {"The friend was not deleted", [] { return DeleteFriend("Miller", "Dana"); }},
      {"The schedule's changes were not saved",
       [&] {
         return withSchedule([] {
           ScheduleRecord s;
           ParticipantRecord slots[kMemberSlots] = {};
           if (ReadRecord(ScheduleFile, s, 0) != 1) return 0;
           s.amounts[0] += 100;
           return ModifySchedule(&s, slots, 0);
         });
       }},
      {"The profit center's changes were not saved",
       [] {
         CString name = "Camp";
         CAcctGroup stored, edited;
         edited.SetName("Camp");
         for (UINT a : {101u, 520u}) edited.AddAccount(a);
         if (XferAccountGroup(0, 0, &name, &stored, nullptr) != 1) return 0;
         return XferAccountGroup(1, 0, &name, &stored, &edited);
       }},
      {"The profit centers chosen were not kept for the next report",
       [] { return TheAcctGroupDBase().SelectGroups(GroupNameList{"Camp"}); }},
  };
  FiscalYear fy;
  const std::string folder = std::filesystem::canonical(fy.folder()).string();
  failing_calls::Watch(folder);
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO, 0);
  auto d = Purchase();
  int posted = -1;
  ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
  ASSERT_EQ(posted, 1);
  const std::map<std::string, std::string> waiting = RecordFiles(fy);
  const std::string why = ": the change saved before it (a deposit on account 101 dated 06/01/08, number DEP9, "
                          "$100.00, \"Camp\") is kept in the journal " + DiskJournal(fy);
  for (const auto& c : changes) {
    const std::string lead = c.act ? c.act : "The change was not saved";
    SCOPED_TRACE(lead);
    std::optional<RefusedActWords> act;
    if (c.act) act.emplace(c.act);
    std::vector<std::string> boxes;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") return static_cast<int>(ANSWER_YES);
      boxes.push_back(info.text);
      return IDOK;
    });
    const int done = c.change();
    automation::ClearResponder();
    act.reset();
    EXPECT_EQ(done, 0);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind(lead + why, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("save again: that change is written into the books first"), std::string::npos) << boxes[0];
    for (const char* never : {"Failed", "busy", "\n"}) EXPECT_EQ(boxes[0].find(never), std::string::npos) << boxes[0];
    EXPECT_TRUE(RecordFiles(fy) == waiting);
  }
  // Told once already, a record written outside an operation is refused
  // without a word more.
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, 0), 1);
  int written = -1;
  EXPECT_EQ(ShownWhile([&] { written = WriteRecord(AcctFile, a, 0); }), "");
  EXPECT_EQ(written, 0);
  failing_calls::Disarm();
  failing_calls::Watch("");
}

// Held bytes laid over a read, whoever holds them: each piece over the
// part of the read it covers, in the order written, and how far the last
// of them reaches.
TEST(HeldBytes, EachPieceLiesOverThePartOfTheReadItCoversInTheOrderWritten) {
  const struct {
    const char* what;
    std::vector<std::pair<long long, std::string>> pieces;
    std::string read;  // 8 bytes read at 10, over "........"
    std::size_t reached;
  } cases[] = {
      {"none", {}, "........", 0},
      {"before the read", {{2, "abcd"}}, "........", 0},
      {"after the read", {{18, "abcd"}}, "........", 0},
      {"inside", {{12, "ab"}}, "..ab....", 4},
      {"over its start", {{8, "abcd"}}, "cd......", 2},
      {"over its end", {{16, "abcd"}}, "......ab", 8},
      {"over all of it", {{0, std::string(30, 'x')}}, "xxxxxxxx", 8},
      {"a later one wins", {{10, "aaaa"}, {12, "bb"}}, "aabb....", 4},
      {"an earlier one reaching further", {{10, "aaaaaa"}, {10, "bb"}}, "bbaaaa..", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string buffer(8, '.');
    HeldBytesOverRead read(10, buffer.data(), buffer.size());
    for (const auto& [at, bytes] : c.pieces)
      read.Lay(at, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(buffer, c.read);
    EXPECT_EQ(read.Reached(), c.reached);
  }
  // A journal's entries for one file, over a read of it.
  const std::vector<PostingJournalEntry> entries = {Entry("acct408.dat", 12, "ab"), Entry("trans408.dat", 10, "zz"),
                                                    Entry("acct408.dat", 13, "c")};
  std::string buffer(8, '.');
  EXPECT_EQ(LayJournalEntries(entries, "acct408.dat", 10, buffer.data(), buffer.size()), 4u);
  EXPECT_EQ(buffer, "..ac....");
}

// Whether a file holds what a journal leaves in it, as the open and the
// close judge a change made whole already: over each entry's place, what
// all the file's entries leave there in their order, a later entry
// overlapping an earlier one in part winning where they meet.
TEST(HeldBytes, AFileHoldsAJournalsChangeWhenItHoldsWhatAllItsEntriesLeave) {
  const std::vector<PostingJournalEntry> entries = {Entry("acct408.dat", 2, "aaaa"), Entry("trans408.dat", 0, "zz"),
                                                    Entry("acct408.dat", 4, "bb")};
  const struct {
    const char* what;
    std::string file;
    bool holds;
  } cases[] = {
      {"what they leave, the later entry over the earlier", "..aabb..", true},
      {"the earlier entry alone where the later overlaps it", "..aaaa..", false},
      {"the later entry alone", "....bb..", false},
      {"what they leave, ending with them", "..aabb", true},
      {"ending inside the last entry", "..aab", false},
      {"empty", "", false},
  };
  std::string dir = (std::filesystem::temp_directory_path() / "held-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/acct408.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(FileHoldsJournalEntries(fd, entries, "acct408.dat"), c.holds);
    // Another file's entries ask nothing of this one.
    EXPECT_TRUE(FileHoldsJournalEntries(fd, entries, "budg408.dat"));
    ::close(fd);
  }
  // A file that cannot be read holds nothing.
  EXPECT_FALSE(FileHoldsJournalEntries(-1, entries, "acct408.dat"));
  std::filesystem::remove_all(dir);
}

// Zeros after a journal's commit mark held the room its records take on a
// drive that reserves none; a stop before they were cut leaves them. The
// open cuts them off before it writes a record, so that on a full disk the
// records find that room: were the records' writes to fail, the journal
// is kept, whole and without them; the disk answering, the next open
// finishes it.
TEST(Journal, TheZerosAfterAJournalsMarkAreCutBeforeTheOpenWritesItsRecords) {
  FiscalYear fy;
  const std::string trans = Bytes(fy.folder() + "/trans408.dat").substr(0, kTransactionRecordSize);
  const std::string journal = MakePostingJournal({Entry("trans408.dat", 0, trans)});
  CloseDataFiles();
  std::ofstream(DiskJournal(fy), std::ios::binary) << journal << std::string(8192, '\0');
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  failing_calls::ArmOn("pwrite", "trans408.dat", ENOSPC);
  std::string shown = ShownWhile([&] { (void)fy.Reopen(); });
  EXPECT_TRUE(failing_calls::Failed()) << shown;
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(Bytes(DiskJournal(fy)), journal) << "the zeros were not cut before the records";
  EXPECT_EQ(shown.find("has been finished"), std::string::npos) << shown;
  CloseDataFiles();
  shown = ShownWhile([&] { ASSERT_EQ(fy.Reopen(), 1); });
  // The file held the record already: named as whole there, never as
  // finished now.
  EXPECT_EQ(shown.find("has been finished"), std::string::npos) << shown;
  EXPECT_NE(shown.find("was whole in the books' files already"), std::string::npos) << shown;
  EXPECT_FALSE(std::filesystem::exists(DiskJournal(fy)));
  EXPECT_EQ(Bytes(fy.folder() + "/trans408.dat").substr(0, trans.size()), trans);
}
