// The record steps of the rollover: the old year's record files copied
// under the new year's names, then each step rewrites one kind of record of
// the new year (still a copy of the old one) so that it starts where the old
// year ended.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Rollover.h"
#include "app/RolloverRules.h"
#include "common/ErrorText.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"
#include "common/Money.h"
#include "common/Question.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/EquipmentAccount.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

bool Fail(const char* text) {
  DispMessage(text, MSG_FATAL);
  return false;
}

bool FailTemplate(ErrorTextIndex index, const char* item) {
  char text[256];
  FormatErrorText(text, index, item);
  return Fail(text);
}

int DateYear(const char* d) { return (d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0'); }
int DateMonth(const char* d) { return (d[4] - '0') * 10 + (d[5] - '0'); }
int DateDay(const char* d) { return (d[6] - '0') * 10 + (d[7] - '0'); }

bool IsDate(const char* d) {
  if (std::strlen(d) != 8) return false;
  for (int i = 0; i < 8; ++i)
    if (d[i] < '0' || d[i] > '9') return false;
  return DateMonth(d) >= 1 && DateMonth(d) <= 12 && DateDay(d) >= 1 && DateDay(d) <= 31;
}

void PutDate(char (&out)[9], int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d", year, month, day);
  CopyText(out, sizeof out, text);
}

// Every record of a file not kept open (participants, reserves), read in
// one go: the steps look through them once per schedule or member. False
// after the message when the file cannot be read.
template <class Rec>
bool ReadWhole(FILE* file, const char* word, std::vector<Rec>& out) {
  out.clear();
  constexpr int size = RecordSize<Rec>::value;
  std::vector<BYTE> bytes;
  if (file && std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<size_t>(length / size) * size);
      if (bytes.empty() || std::fread(bytes.data(), bytes.size(), 1, file) == 1) {
        out.resize(bytes.size() / size);
        for (size_t i = 0; i < out.size(); ++i) Unpack(bytes.data() + i * size, out[i]);
        return true;
      }
    }
  }
  return FailTemplate(ERR_READ, word);
}

// Copies `name` of the open folder `from` whole into the open folder `to`,
// synced, and checks the copy's size. Neither is opened through a symbolic
// link (only a regular file is opened at all, looked at first), and the
// copy is a file made afresh in the working folder, never one that was
// there under its name (another file's second name would be written too).
bool CopyOneFile(const OwnedFolder& from, const OwnedFolder& to, const std::string& name) {
  FILE* in = StreamOfFile(from.OpenToRead(name), "rb", nullptr);
  if (!in) return false;
  FILE* out = StreamOfFile(to.OpenFile(name, O_WRONLY | O_CREAT | O_EXCL, 0600), "wb", nullptr);
  bool ok = out != nullptr;
  long copied = 0;
  char buf[10240];
  while (ok) {
    const size_t got = std::fread(buf, 1, sizeof buf, in);
    if (got > 0 && std::fwrite(buf, 1, got, out) != got) ok = false;
    copied += static_cast<long>(got);
    if (got < sizeof buf) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  // The sizes of the two files as opened (fstat): a source that changed
  // while it was copied, or a copy the disk cut, is no copy.
  struct stat read {}, written {};
  const bool sourceWhole = ::fstat(fileno(in), &read) == 0 && read.st_size == copied;
  std::fclose(in);
  if (out) {
    ok = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0 && ok;
    ok = ::fstat(fileno(out), &written) == 0 && written.st_size == copied && ok;
    ok = std::fclose(out) == 0 && ok;
  }
  return ok && sourceWhole;
}

}  // namespace

int MonthAbbrIndex(const char* abbr) {
  for (int m = 0; m < 12 && abbr; ++m)
    if (CompareNoCaseN(abbr, MonthAbbrs[m], 3) == 0 && std::strlen(abbr) >= 3) return m;
  return -1;
}

bool RolloverBudgets(int mode) {
  if (mode == 1 || mode == 2) {
    if (BudgetFile) std::fclose(BudgetFile);
    BudgetFile = nullptr;
    // Emptied in the new year's folder as held, as its other files are:
    // never by a path that may lead elsewhere by now.
    const std::string path = BudgetPath;
    if (!EmptyOwnFile(BooksFolderHeld(), path.substr(path.find_last_of('/') + 1))) {
      DispMessage("Could not initialize budgets", MSG_WARNING);
      return true;
    }
    // What kept the budgets from reading again is told in the one box
    // that says so.
    const KeyLoadFailureKept kept;
    if (!LoadBudgetKeys(0)) {
      LoadFailureAnd(kept.Failure(), "Could not re-open budgets").Show(MSG_FAILURE);
      return true;
    }
  }
  // Each record of the new year a change of its own, written and flushed
  // at once, under the rollover's journal.
  RecordWritesNow now;
  if (mode == 2) {
    for (int r = 0; r < AcctTable.rowCount; ++r) {
      AccountRecord a;
      if (ReadRecord(AcctFile, a, r) != 1) return Fail("Read acct budge rollover");
      if (a.budgetRow == -1) continue;
      a.budgetRow = -1;
      if (!WriteRecord(now, AcctFile, a, r)) return Fail("Write acct budge rollover");
    }
  } else if (mode == 1) {
    // The year's activity is summed once for every account and month.
    RecordReadCache cache;
    std::map<int, std::array<int, 12>> activity;
    if (!SumActivityByMonth(&activity)) return Fail("Read monthly activity");
    int next = 0;
    for (int r = 0; r < AcctTable.rowCount; ++r) {
      AccountRecord a;
      if (ReadRecord(AcctFile, a, r) != 1) return Fail("Read acct budge rollover");
      if (a.status != kStatusLive) continue;
      BudgetRecord b;
      b.number = a.number;
      // Budget amounts are kept by calendar month, as the transactions' months are.
      const auto found = activity.find(a.number);
      for (int m = 0; m < 12; ++m) b.months[m] = found == activity.end() ? 0 : found->second[static_cast<size_t>(m)];
      if (!WriteRecord(now, BudgetFile, b, next)) return Fail("Write budge rollover");
      if (next < static_cast<int>(BudgetTable.keys.size())) {
        BudgetTable.keys[static_cast<size_t>(next)] = KeyOf(b);
        BudgetTable.rowCount = std::max(BudgetTable.rowCount, next + 1);
      }
      a.budgetRow = next++;
      if (!WriteRecord(now, AcctFile, a, r)) return Fail("Write budget acct rollover");
    }
  }
  return true;
}

void ShiftDateMonths(int months, char (&date)[9]) {
  if (!IsDate(date)) return;
  int month = DateMonth(date), day = DateDay(date);
  // The date's month as it lies in the loaded fiscal year.
  int year = GetFiscalYearOfMonth(month - 1);
  const int week = (day + 6) / 7;
  for (int i = 0; i < months; ++i) NextScheduleDate('M', week, &day, &month, &year);
  PutDate(date, year, month, day);
}

void RolloverScheduleDates(ScheduleRecord& s, const char* oldStart, const char* newStart) {
  if (!IsDate(oldStart) || !IsDate(newStart)) return;
  const int months = 12 * (DateYear(newStart) - DateYear(oldStart)) + (DateMonth(newStart) - DateMonth(oldStart));
  if (months <= 0) return;
  if ((s.frequency == 'M' || s.frequency == 'W') && IsDate(s.firstDate) && IsDate(s.secondDate)) {
    ShiftDateMonths(months, s.firstDate);
    ShiftDateMonths(months, s.secondDate);
    int year = DateYear(s.firstDate), month = DateMonth(s.firstDate), day = DateDay(s.firstDate);
    const int week = (day + 6) / 7;
    int slot = 0;
    for (; slot < 60; ++slot) {
      char date[9];
      PutDate(date, year, month, day);
      if (std::strcmp(date, s.secondDate) > 0) break;
      std::memcpy(s.dueDates[slot], date, sizeof date);
      if (s.amounts[slot] == 0) s.amounts[slot] = slot > 0 ? s.amounts[slot - 1] : 0;
      NextScheduleDate(s.frequency, week, &day, &month, &year);
    }
    for (; slot < 60; ++slot) {
      std::memset(s.dueDates[slot], 0, sizeof s.dueDates[slot]);
      s.amounts[slot] = 0;
    }
    return;
  }
  for (int slot = 0; slot < 60 && s.dueDates[slot][0]; ++slot) ShiftDateMonths(months, s.dueDates[slot]);
}

namespace {

bool RolloverParticipants(BooksChange& now, int scheduleRow, LONG scheduleAccount, const char* newStart) {
  std::vector<ParticipantRecord> all;
  if (!ReadWhole(ParticipantFile, "participant", all)) return false;
  for (int row = 0; row < static_cast<int>(all.size()); ++row) {
    ParticipantRecord p = all[static_cast<size_t>(row)];
    bool carried = false;
    if (!RollParticipant(p, row, scheduleRow, scheduleAccount, newStart, &carried)) return false;
    if (carried && !WriteRecord(now, ParticipantFile, p, row)) return FailTemplate(ERR_WRITE, "participant");
  }
  return true;
}

}  // namespace

bool RolloverSchedules(const char* firstMonth, int year) {
  const std::string start = NewYearStart(firstMonth, year);
  const char* newStart = start.c_str();
  if (!OpenScheduleFiles()) return false;
  RecordWritesNow now;
  bool ok = true;
  for (int row = 0; ok && row < ScheduleTable.rowCount; ++row) {
    if (ScheduleTable.keys[static_cast<size_t>(row)].status != kStatusLive) continue;
    ScheduleRecord s;
    if (ReadRecord(ScheduleFile, s, row) != 1) {
      ok = FailTemplate(ERR_READ, "schedule");
      break;
    }
    if (!RolloverParticipants(now, row, s.account, newStart)) {
      ok = false;
      break;
    }
    RolloverScheduleDates(s, FiscalStartDate, newStart);
    if (!WriteRecord(now, ScheduleFile, s, row)) ok = FailTemplate(ERR_WRITE, "schedule");
  }
  CloseScheduleFiles();
  return ok;
}

namespace {

bool DropAccountParts(BooksChange& now, const AccountRecord& a) {
  if (!TheAcctGroupDBase().RemoveAccount(a.number)) {
    ShowAcctGroupError(TheAcctGroupDBase(), MSG_FATAL);
    return false;
  }
  if (a.budgetRow != -1) {
    BudgetRecord b;
    if (ReadRecord(BudgetFile, b, a.budgetRow) != 1) return FailTemplate(ERR_READ, "budget");
    b.status = kStatusDeleted;
    if (!WriteRecord(now, BudgetFile, b, a.budgetRow)) return FailTemplate(ERR_WRITE, "budget");
    if (a.budgetRow >= 0 && a.budgetRow < BudgetTable.rowCount)
      BudgetTable.keys[static_cast<size_t>(a.budgetRow)].status = kStatusDeleted;
  }
  if (GetAcctClass(a.number) == 'R') {
    if (!OpenReserveFile()) return false;
    bool ok = true;
    for (int row = 0; ok; ++row) {
      ReserveRecord rec;
      const int r = ReadRecord(ReserveFile, rec, row);
      if (r == -1) break;
      if (r == 0) ok = FailTemplate(ERR_READ, "reserve");
      else if (rec.account == a.number) {
        rec.account = -1;
        if (!WriteRecord(now, ReserveFile, rec, row)) ok = FailTemplate(ERR_WRITE, "reserve");
      }
    }
    CloseReserveFile();
    if (!ok) return false;
  }
  if (!OpenScheduleFiles()) return false;
  const bool deleted = DeleteSchedule(nullptr, a.number, 1) == 1;
  bool left = false;
  for (int r = 0; r < ScheduleTable.rowCount; ++r) {
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(r)];
    if (k.account == a.number && k.status == kStatusLive) left = true;
  }
  CloseScheduleFiles();
  // A schedule that could not be deleted has shown its message.
  return deleted && !left;
}

}  // namespace

namespace {

// The sales an untie left naming no item go into the new year as sales of
// no item: the treasurer, told which and how to name them, may stop the
// rollover to name them first. False when stopped (or after a failure).
bool CarryUntiedSales() {
  std::vector<EquipmentSettle::Posting> untied;
  if (!SalesUntiedSince(&untied)) return false;
  if (untied.empty()) return true;
  const std::string question = SalesUntiedSinceText(untied) +
                               "\n\nRoll over now, carrying them into the new year as sales of no item";
  return AskQuestion(question.c_str(), ANSWER_NO, 0) == ANSWER_YES;
}

}  // namespace

bool RolloverAccounts(int keepAll) {
  if (!CarryUntiedSales()) return false;
  int liveItems = 0;
  for (int r = 0; r < EquipTable.rowCount; ++r)
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusLive) ++liveItems;
  RecordWritesNow now;
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    AccountRecord a;
    if (ReadRecord(AcctFile, a, r) != 1) return FailTemplate(ERR_READ, "account");
    // A deleted account's budget slot may serve another account by now.
    if (a.status == kStatusDeleted) continue;
    const bool drop = RollAccount(a, keepAll, liveItems);
    if (drop) AcctTable.keys[static_cast<size_t>(r)].status = kStatusDeleted;
    if (!WriteRecord(now, AcctFile, a, r)) return FailTemplate(ERR_WRITE, "account");
    if (drop && !DropAccountParts(now, a)) return false;
  }
  return true;
}

bool RolloverEquipment() {
  // A held item goes into the new year at what account 399 holds for it:
  // its value less the sales tied to it, which the new year does not hold.
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return false;
  RecordWritesNow now;
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    EquipmentRecord e;
    if (ReadRecord(EquipFile, e, r) != 1) return Fail("Read equip rollover");
    const bool leaving = EquipTable.keys[static_cast<size_t>(r)].status == kStatusMarked;
    const long long carried = book.ItemNow(r);
    if (!leaving && e.status == kStatusLive && (carried < INT_MIN || carried > INT_MAX))
      return Fail("Equipment value beyond the amount range");
    RollItem(e, leaving, carried);
    if (leaving) EquipTable.keys[static_cast<size_t>(r)].status = kStatusDeleted;
    if (!WriteRecord(now, EquipFile, e, r)) return Fail("Write equip rollover");
  }
  // Account 399 opens where the old year closed it (the accounts' step
  // carried it): its items' values less the sales of no item, which the
  // new year carries as such.
  return true;
}

bool RolloverFriends(int years, const char* newYearText) {
  RecordWritesNow now;
  for (int r = 0; r < FriendTable.rowCount; ++r) {
    FriendRecord f;
    if (ReadRecord(FriendFile, f, r) != 1) return Fail("Read friend rollover");
    FriendKey& key = FriendTable.keys[static_cast<size_t>(r)];
    if (RollFriend(f, years, newYearText)) key.status = kStatusDeleted;
    key.total = f.total;
    if (!WriteRecord(now, FriendFile, f, r)) return Fail("Write friend rollover");
  }
  return true;
}

namespace {

// The member's name as the words name a member: a subunit's own, a
// person's "Last, First".
std::string MemberName(int row) {
  const MemberKey& k = MemberTable.keys[static_cast<size_t>(row)];
  return k.type == 2 ? std::string(k.subunit) : std::string(k.lastName) + ", " + k.firstName;
}

// The reserves of `account` (its opening in the new year already its
// closing) that the new year holds for no member (`unheld`, by member
// row), each with what of it stays in the account: what the account
// holds beyond the members' reserves it opens with (`amounts`), taken in
// row order.
void FreedOfAccount(const AccountRecord& account, const std::vector<long long>& amounts,
                    const std::vector<long long>& unheld, std::vector<FreedReserve>* freed) {
  long long held = 0;
  for (long long amount : amounts) held += amount;
  long long beyond = std::max<long long>(static_cast<long long>(account.openingBalance) - held, 0);
  for (std::size_t m = 0; m < unheld.size(); ++m) {
    const long long amount = unheld[m];
    if (amount == 0) continue;
    const long long stays = amount < 0 ? amount : std::min(amount, beyond);
    if (stays > 0) beyond -= stays;
    freed->push_back({account.number, MemberName(static_cast<int>(m)), amount, stays, account.openingBalance, held});
  }
}

bool RolloverReserveAccount(BooksChange& now, int acctRow, const AccountRecord& account,
                            std::vector<FreedReserve>* freed) {
  const int members = MemberTable.rowCount;
  std::vector<ReserveRecord> records;
  if (!ReadWhole(ReserveFile, "reserve", records)) return false;
  std::vector<long long> amounts, unheld;
  if (!MemberReservesCarried(account.number, records, &amounts, &unheld)) return false;
  if (freed) FreedOfAccount(account, amounts, unheld, freed);
  bool any = false;
  int cursor = 0;
  for (int m = 0; m < members; ++m) {
    const long long amount = amounts[static_cast<size_t>(m)];
    if (amount == 0) continue;
    for (;; ++cursor) {
      ReserveRecord rec;
      const int r = ReadRecord(ReserveFile, rec, cursor);
      if (r == -1) break;
      if (r == 0) return FailTemplate(ERR_READ, "reserve");
      if (rec.account == -1 || rec.account == account.number) break;
    }
    ReserveRecord rec;
    rec.memberRow = m;
    rec.account = account.number;
    rec.amount = static_cast<LONG>(amount);
    if (!WriteRecord(now, ReserveFile, rec, cursor)) return FailTemplate(ERR_WRITE, "reserve");
    ++cursor;
    any = true;
  }
  for (int row = cursor;; ++row) {
    ReserveRecord rec;
    const int r = ReadRecord(ReserveFile, rec, row);
    if (r == -1) break;
    if (r == 0) return FailTemplate(ERR_READ, "reserve");
    if (rec.account != account.number) continue;
    rec.account = -1;
    if (!WriteRecord(now, ReserveFile, rec, row)) return FailTemplate(ERR_WRITE, "reserve");
  }
  AccountRecord a = account;
  a.memberReserves = any ? 1 : 0;
  if (!WriteRecord(now, AcctFile, a, acctRow)) return FailTemplate(ERR_WRITE, "reserve account");
  return true;
}

}  // namespace

bool RolloverReserves(std::vector<FreedReserve>* freed) {
  if (!OpenReserveFile()) return false;
  RecordWritesNow now;
  bool ok = true;
  for (int r = 0; ok && r < AcctTable.rowCount; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusLive || GetAcctClass(k.number) != 'R') continue;
    AccountRecord a;
    if (ReadRecord(AcctFile, a, r) != 1) ok = FailTemplate(ERR_READ, "reserve account");
    else ok = RolloverReserveAccount(now, r, a, freed);
  }
  CloseReserveFile();
  return ok;
}

bool RolloverMembers() {
  // Members dropped leave their schedules; the participants are gone through
  // once for all of them.
  std::vector<char> dropped(static_cast<size_t>(std::max(MemberTable.rowCount, 0)), 0);
  bool anyDropped = false;
  RecordWritesNow now;
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    MemberKey& key = MemberTable.keys[static_cast<size_t>(r)];
    if (key.status == kStatusDeleted) continue;
    auto m = std::make_unique<MemberRow>();
    std::memset(m.get(), 0, sizeof *m);
    if (ReadMemberRecord(MemberFile, m.get(), 4, 0, r) != 1) return Fail("Read scout rollover");
    const bool drop = RollMember(*m, key.status);
    if (drop) key.status = kStatusDeleted;
    if (!WriteMemberRecord(now, MemberFile, m.get(), r)) return Fail("Write scout rollover");
    if (drop) dropped[static_cast<size_t>(r)] = anyDropped = true;
  }
  if (!anyDropped) return true;
  if (!OpenScheduleFiles()) return false;
  std::vector<ParticipantRecord> all;
  bool ok = ReadWhole(ParticipantFile, "participant", all);
  for (int row = 0; ok && row < static_cast<int>(all.size()); ++row) {
    ParticipantRecord& p = all[static_cast<size_t>(row)];
    if (p.scheduleRow == -1 || p.memberRow < 0 || p.memberRow >= static_cast<LONG>(dropped.size()) ||
        !dropped[static_cast<size_t>(p.memberRow)])
      continue;
    p.scheduleRow = -1;
    p.memberRow = -1;
    if (!WriteRecord(now, ParticipantFile, p, row)) ok = FailTemplate(ERR_WRITE, "participant");
  }
  CloseScheduleFiles();
  return ok;
}

int SetFiscalFirstMonth(const char* firstMonth, int year) {
  const int month = MonthAbbrIndex(firstMonth);
  FiscalFirstMonth = month < 0 ? 0 : month;
  FiscalStartYear = year;
  if (FiscalFirstMonth == 0) {
    FiscalLastMonth = 11;
    FiscalEndYear = year;
  } else {
    FiscalLastMonth = FiscalFirstMonth - 1;
    FiscalEndYear = year + 1;
  }
  return ReadWriteUnitInfo(1);
}

bool CopyYearFiles(const YearFolder& from, const OwnedFolder& to) {
  std::vector<std::string> names;
  if (const Look listed = from.RecordFiles(&names); listed.answer != LookAnswer::kFolder) {
    DispMessage(("Could not copy the data files: " + LookText(from.Folder(), listed)).c_str(), MSG_FATAL);
    return false;
  }
  for (const std::string& name : names) {
    if (!CopyOneFile(from.Owner(), to, name)) {
      char text[MAX_PATH + 64];
      std::snprintf(text, sizeof text, "Could not copy %s", from.Owner().PathOf(name).c_str());
      DispMessage(text, MSG_FATAL);
      return false;
    }
  }
  return true;
}

bool RenameCopies(const OwnedFolder& work, const char* oldYY, const char* newYY) {
  std::vector<OwnedFolder::Entry> entries;
  if (work.List(&entries).answer != LookAnswer::kFolder) return false;
  for (const YearFileKind& kind : kYearFiles) {
    const std::string from = YearFolder::NameAsListed(entries, YearFileName(kind, oldYY));
    if (!work.Rename(from, YearFileName(kind, newYY))) return false;
  }
  return true;
}

std::vector<std::string> RolloverEmptiedFiles(const std::string& yy) {
  std::vector<std::string> names;
  for (const YearFileKind& kind : kYearFiles)
    if (kind.rollover == RolloverUse::kEmptied) names.push_back(YearFileName(kind, yy));
  return names;
}

bool EmptyOwnFile(const OwnedFolder& folder, const std::string& name) {
  if (!folder.IsOpen()) return false;
  const int fd = OpenOwnFileIn(folder.Descriptor(), name, O_RDWR | O_CREAT | O_TRUNC, nullptr);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}
