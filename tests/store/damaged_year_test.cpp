// Robustness against damaged files: every file of the fixture year is
// truncated, extended, filled with garbage, byte-flipped at seeded places
// and given impossible field values; then the year is opened and, when the
// open succeeds, checked with recalculation and worked on. The run must not
// crash, trip a sanitizer, hang, write outside a file's records or fail an
// open without a message. Which message a case shows is not asserted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/FiltSplits.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/ReserveAudit.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "store/WriteFailures.h"
#include "store/Xfer.h"

namespace {

namespace fs = std::filesystem;

// A file of the year and the size of its records (text files: a nominal
// line length, used only to place the cuts).
struct FileKind {
  const char* name;
  // GenericDamages takes its cuts and the length of its partial record from this size. Damages to
  // single fields bring their own record size with them.
  int recordSize;
};
// Each name must exist in the fixture year, or the cut-and-flip test stops there. The name is also
// the key looked up in FieldDamages, so the spelling must agree in both places; a key there that
// matches no name here would simply not be run.
constexpr FileKind kFiles[] = {
    {"acct408.dat", kAccountRecordSize},     {"budge408.dat", kBudgetRecordSize},
    {"equip408.dat", kEquipmentRecordSize},  {"fos408.dat", kFriendRecordSize},
    {"scout408.dat", kMemberRecordSize},     {"split408.dat", kSplitRecordSize},
    {"subac408.dat", kSubAccountRecordSize}, {"suppt408.dat", kSupportLineRecordSize},
    {"trans408.dat", kTransactionRecordSize}, {"sched408.dat", kScheduleRecordSize},
    {"part408.dat", kParticipantRecordSize}, {"resrv408.dat", kReserveRecordSize},
    {"ag408_g.dat", kAcctGroupRecordSize},   {"ag408_a.dat", kAcctGroupLinkRecordSize},
    {"unit408.dat", 24},
};
// Every seed costs a full open, check and work session for each file. With the two garbage seeds
// and the five cuts and extensions that makes 27 generic cases a file, 405 over the fifteen files,
// before the field damages are added.
constexpr unsigned kFlipSeeds = 20;
constexpr unsigned kGarbageSeeds = 2;
// The limit is for one case, not for the test: the alarm is set anew before each opening and
// cleared after it.
constexpr unsigned kCaseSeconds = 20;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncating matters for the damages that shorten a file: without it the old tail would stay
// behind the new bytes.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One damage: a label and what it does to the file's bytes.
struct Damage {
  std::string label;
  // Gets the whole file in memory and may change its length as well as its bytes; Lay writes back
  // whatever is left in the string.
  std::function<void(std::string&)> apply;
};

// A field value put at a record's byte offset.
Damage Poke(const char* what, int recordSize, int row, int offset, LONG value) {
  // The numbers are captured by value because the damage is applied long after Poke has returned.
  return {what, [=](std::string& b) {
            size_t at = static_cast<size_t>(row) * recordSize + offset;
            // A field that would end past the file is left alone, so the poke changes nothing
            // rather than making the file longer.
            if (at + 4 > b.size()) return;
            // Stored lowest byte first, as the records hold their numbers: -7 becomes F9 FF FF FF.
            // The shift is made on the unsigned value so that a negative one gives plain bytes.
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((static_cast<ULONG>(value) >> (8 * i)) & 0xFF);
          }};
}
Damage PokeText(const char* what, int recordSize, int row, int offset, const char* text) {
  // The text pointer itself is captured, not a copy of the text, so callers must pass something
  // that outlives the damage; the string literals used here do.
  return {what, [=](std::string& b) {
            size_t at = static_cast<size_t>(row) * recordSize + offset;
            // The closing zero is written too: "zz01" covers five bytes, and what followed the old
            // text in the field stays after it.
            size_t n = std::strlen(text) + 1;
            if (at + n > b.size()) return;
            std::memcpy(&b[at], text, n);
          }};
}

// The size is that of the undamaged file and only places the cuts. The seed is part of each random
// label, so a failing case can be run again with the same bytes.
std::vector<Damage> GenericDamages(const FileKind& kind, size_t size) {
  const size_t rec = static_cast<size_t>(kind.recordSize);
  std::vector<Damage> out;
  // The minimum keeps a cut from growing the file, since resize would otherwise pad a shorter one
  // with zeros.
  auto cut = [](size_t n) { return [n](std::string& b) { b.resize(std::min(n, b.size())); }; };
  out.push_back({"truncated to 0", cut(0)});
  out.push_back({"truncated to 1", cut(1)});
  // Aims at the middle of the second record, so that one whole record stays readable before the
  // break. With 24-byte records the cut falls at byte 36; a file no longer than that is halved
  // instead, 30 bytes to 15.
  out.push_back({"cut mid-record", cut(rec + rec / 2 < size ? rec + rec / 2 : size / 2)});
  // Size is unsigned, so an empty file needs its own case: 0 - 1 would become a huge length.
  out.push_back({"one byte short", cut(size ? size - 1 : 0)});
  // Half a record and one byte more, 13 bytes for a record of 24, so the addition does not fill a
  // record of its own. The fixed seed gives the same bytes on every run.
  out.push_back({"extended by a partial record", [rec](std::string& b) {
                   std::mt19937 rng(7);
                   for (size_t i = 0; i < rec / 2 + 1; ++i) b.push_back(static_cast<char>(rng()));
                 }});
  // The length stays as it was and only the contents are replaced, so the record count still looks
  // right and the damage shows only when the fields are read.
  for (unsigned seed = 1; seed <= kGarbageSeeds; ++seed)
    out.push_back({"garbage seed " + std::to_string(seed), [seed](std::string& b) {
                     std::mt19937 rng(seed);
                     for (char& c : b) c = static_cast<char>(rng());
                   }});
  for (unsigned seed = 1; seed <= kFlipSeeds; ++seed)
    out.push_back({"flips seed " + std::to_string(seed), [seed](std::string& b) {
                     // The position is taken modulo the size, which would be a division by zero
                     // for an empty file.
                     if (b.empty()) return;
                     // The multiplier gives these runs other starting points than the garbage
                     // runs, which seed with 1 and 2 directly.
                     std::mt19937 rng(seed * 7919u);
                     int flips = 1 + static_cast<int>(rng() % 4);
                     // The mask runs from 1 to 255 and so is never 0: each flip really changes the
                     // byte it lands on.
                     for (int i = 0; i < flips; ++i) b[rng() % b.size()] ^= static_cast<char>(1 + rng() % 255);
                   }});
  return out;
}

// Impossible values in the fields the key tables and the integrity check
// use as indexes, counts and keys.
std::map<std::string, std::vector<Damage>> FieldDamages() {
  // Keyed by file name. The budget, account group and unit files have no entry and get the generic
  // damages alone. Rows and offsets count from 0 and must follow the packed record layout; if a
  // record's layout changes, these offsets have to change with it.
  std::map<std::string, std::vector<Damage>> d;
  const int acct = kAccountRecordSize, trans = kTransactionRecordSize, line = kSupportLineRecordSize;
  d["acct408.dat"] = {Poke("account number outside every class", acct, 0, 0, 5000),
                      Poke("negative account number", acct, 1, 0, -7),
                      Poke("budget row beyond the table", acct, 7, 52, 99999),
                      Poke("class row beyond the class table", acct, 1, 56, 1234),
                      Poke("huge balance", acct, 1, 44, 0x7FFFFFFF)};
  // The bad date has eight characters like a real one such as 20080520, so its length gives
  // nothing away; only a look at the digits does.
  d["trans408.dat"] = {Poke("transaction id at the top of the range", trans, 0, 0, 0x7FFFFFFF),
                       Poke("negative transaction id", trans, 1, 0, -5),
                       Poke("month beyond the year", trans, 0, 8, 99),
                       Poke("negative month", trans, 1, 8, -3),
                       Poke("factor of zero", trans, 0, 104, 0),
                       Poke("huge factor and amount", trans, 1, 104, 0x40000000),
                       PokeText("a date that is no date", trans, 2, 21, "2008x3y9"),
                       Poke("account outside every class", trans, 2, 4, 4242)};
  // A line's key is ten times the transaction's id plus the line number. For 0x7FFFFFF0 the
  // product does not fit 32 bits and wraps to -160, so the key no longer leads back to the id it
  // was made from.
  d["suppt408.dat"] = {Poke("line of a missing transaction", line, 0, 0, 77),
                       Poke("line id beyond the key range", line, 1, 0, 0x7FFFFFF0),
                       Poke("line number beyond ten", line, 0, 4, 55),
                       Poke("negative line number", line, 1, 4, -2),
                       Poke("split flag without a split", line, 1, 44, 1),
                       Poke("reserve account outside every class", line, 1, 12, 8888),
                       Poke("huge reserve amount", line, 1, 32, 0x7FFFFFFF)};
  d["split408.dat"] = {Poke("split factor of zero", kSplitRecordSize, 0, 16, 0),
                       Poke("split of a missing line", kSplitRecordSize, 0, 0, 12345),
                       Poke("huge unit share", kSplitRecordSize, 0, 12, -0x7FFFFFFF)};
  // Three ways for an index to be wrong: far past the table, below zero, and exactly at
  // kMemberSlots, where a bound check that is off by one would show.
  d["subac408.dat"] = {Poke("member row beyond the table", kSubAccountRecordSize, 0, 16, 9999),
                       Poke("negative member row", kSubAccountRecordSize, 1, 16, -4),
                       Poke("member row at the slot bound", kSubAccountRecordSize, 0, 16, kMemberSlots),
                       Poke("huge cash share", kSubAccountRecordSize, 0, 8, 0x7FFFFFFF)};
  d["scout408.dat"] = {Poke("member type beyond subunit", kMemberRecordSize, 0, 336, 7),
                       Poke("negative member type", kMemberRecordSize, 1, 336, -1),
                       Poke("huge member balance", kMemberRecordSize, 0, 324, 0x7FFFFFFF)};
  // The two due dates lie nine bytes apart. One has letters where the month belongs, the other
  // digits that form no month, so both a digit check and a range check are put to work.
  d["sched408.dat"] = {PokeText("due date of four letters", kScheduleRecordSize, 0, 291, "zz01"),
                       PokeText("due date of month 99", kScheduleRecordSize, 0, 291 + 9, "9901"),
                       Poke("schedule account outside every class", kScheduleRecordSize, 0, 0, 31337)};
  d["part408.dat"] = {Poke("participant of a schedule beyond the table", kParticipantRecordSize, 0, 0, 4000),
                      Poke("participant member beyond the table", kParticipantRecordSize, 1, 4, -9)};
  d["resrv408.dat"] = {Poke("reserve of a member beyond the table", kReserveRecordSize, 0, 0, 7777),
                       Poke("reserve of a missing account", kReserveRecordSize, 1, 4, 777)};
  d["equip408.dat"] = {Poke("equipment line key of a missing line", kEquipmentRecordSize, 0, 56, 0x7FFFFFFF),
                       PokeText("purchase date that is no date", kEquipmentRecordSize, 0, 28, "99999999")};
  d["fos408.dat"] = {Poke("contributions that overflow", kFriendRecordSize, 0, 40, 0x7FFFFFFF)};
  d["ag408_a.dat"] = {Poke("group link to a missing group", kAcctGroupLinkRecordSize, 0, 0, -1)};
  return d;
}

// Amounts at the ends of the 32-bit range in the records that the sums of
// money read, and a call that reaches each sum. Every total leaves the
// 32-bit range (some leave the 64-bit range too): the call must refuse with
// a message instead of wrapping or tripping a sanitizer.
struct HugeField {
  // One field of one record. The sums test turns each into a Poke, so the value is written as four
  // bytes at the row's offset.
  const char* file;
  int recordSize;
  int row;
  int offset;
  LONG value;
};
// All the fields of a case are laid together, because many totals pass the range only when two or
// more amounts or factors are huge at once.
struct HugeCase {
  const char* label;
  std::vector<HugeField> fields;
  // Runs after the damaged year is open, and 0 means it was refused as expected. A lambda that
  // checks more than one thing therefore returns non-zero for every wrong outcome, a failed
  // preparation included.
  std::function<int()> call;  // the call's result
  // Rows that leave it out expect a message box with the parse failure. The three filtered split
  // cases set it to false and look into the error text themselves.
  bool showsMessage = true;   // false: the failure is left in an error text
};

constexpr LONG kTop = 0x7FFFFFFF;
// Written as a subtraction because 0x80000000 is an unsigned literal in C++, and negating that
// would not give a negative number.
constexpr LONG kBottom = -0x7FFFFFFF - 1;
constexpr int kTrans = kTransactionRecordSize, kLine = kSupportLineRecordSize, kSplit = kSplitRecordSize,
              kShare = kSubAccountRecordSize, kEquip = kEquipmentRecordSize, kAcct = kAccountRecordSize;
// Record offsets of the amounts, factors and keys.
constexpr int kTransFactor = 104, kTransAmount = 108, kLineReserveAccount = 12, kLineAmount = 24, kLineFactor = 28,
              kLineReserveAmount = 32, kLineReserveFactor = 36, kSplitUnitShare = 12, kSplitFactor = 16,
              kShareCash = 8, kShareAmount = 12, kEquipPrice = 44, kEquipLineKey = 56, kEquipCurrent = 60,
              kAcctOpening = 40, kAcctCurrent = 44, kMemberOpening = 320, kMemberCurrent = 324;
// Fixture rows: transactions 1-3 on 101; their lines on 520 (split 40/60
// between Anna and Ben), 620 (reserve 710) and 399; the tent and the canoe;
// accounts 101, 399 and 710.
constexpr int kRow101 = 1, kRow399 = 3, kRow710 = 9;

// A list of accounts for the filtered splits (the arrays do not copy).
struct Accounts {
  // As the array does not copy, the callers build a temporary in the call's own argument list; it
  // lives until that full expression ends, which is as long as the call needs it.
  CUIntArray list;
  Accounts(std::initializer_list<UINT> numbers) {
    for (UINT n : numbers) list.Add(n);
  }
};

// Only builds the table. The folder must be the one the test lays its copies into, since the
// filtered splits are given the path and not the open files.
std::vector<HugeCase> HugeCases(const std::string& folder) {
  // Factor times amount is 2^62 for each posting, the two minus signs cancelling. Two of them make
  // 2^63, already one more than a signed 64-bit total can hold, and the third goes further; so a
  // sum merely widened to 64 bits would still wrap.
  const std::vector<HugeField> threeHugePostings = {
      {"trans408.dat", kTrans, 0, kTransFactor, kBottom}, {"trans408.dat", kTrans, 0, kTransAmount, kBottom},
      {"trans408.dat", kTrans, 1, kTransFactor, kBottom}, {"trans408.dat", kTrans, 1, kTransAmount, kBottom},
      {"trans408.dat", kTrans, 2, kTransFactor, kBottom}, {"trans408.dat", kTrans, 2, kTransAmount, kBottom}};
  // The product of the two is a little under 2^62: it fits 64 bits but not the 32-bit result.
  const std::vector<HugeField> hugeShare = {{"split408.dat", kSplit, 0, kSplitFactor, kTop},
                                            {"subac408.dat", kShare, 0, kShareCash, kTop}};
  auto withReserve = [](std::vector<HugeField> f) {
    f.push_back({"suppt408.dat", kLine, 0, kLineReserveAccount, 710});
    return f;
  };
  // The lambdas take these by copy and are mutable, so each call writes into its own pair.
  // Captured by reference they would be gone by the time the test makes the calls, after this
  // function has returned.
  int month = 0, total = 0;
  return {
      {"account activity beyond 64 bits", threeHugePostings,
       [=]() mutable { return SumAcctActivity(101, 'A', 11, nullptr, &month, &total); }},
      {"support-line activity",
       {{"suppt408.dat", kLine, 1, kLineAmount, kTop}, {"suppt408.dat", kLine, 1, kLineFactor, kTop}},
       [=]() mutable { return SumAcctActivity(620, 'E', 11, nullptr, &month, &total); }},
      {"reserve-line activity",
       {{"suppt408.dat", kLine, 1, kLineReserveAmount, kTop}, {"suppt408.dat", kLine, 1, kLineReserveFactor, kTop}},
       [=]() mutable { return SumAcctActivity(710, 'R', 0, "20081231", nullptr, &total); }},
      {"equipment activity",
       {{"equip408.dat", kEquip, 0, kEquipCurrent, kTop}, {"equip408.dat", kEquip, 1, kEquipCurrent, kTop}},
       [=]() mutable { return SumAcctActivity(399, 'A', 0, "20081231", nullptr, &total); }},
      {"member shares", hugeShare,
       [=]() mutable { return SumSplitsForAcct(520, fixture::kAnna, "20080101", "20081231", &total); }},
      {"member reserves",
       withReserve({{"resrv408.dat", kReserveRecordSize, 0, 8, kTop},
                    {"resrv408.dat", kReserveRecordSize, 1, 8, kTop}}),
       [=]() mutable {
         // The reserve file is not among those the year's opening leaves ready for this sum, so
         // the call opens it; the test closes it after every case.
         OpenReserveFile();
         return SumMemberReserves(710, fixture::kAnna, &month, nullptr, &total);
       }},
      {"passbook", {{"scout408.dat", kMemberRecordSize, fixture::kAnna, kMemberOpening, kTop}},
       [=]() mutable {
         OpenReserveFile();
         return SumPassbook(fixture::kAnna, -1, "20080101", "20081231", &month, &total, nullptr);
       }},
      {"reserve audit", withReserve({{"split408.dat", kSplit, 0, kSplitFactor, kTop},
                                     {"subac408.dat", kShare, 0, kShareCash, kTop},
                                     {"subac408.dat", kShare, 0, kShareAmount, kTop}}),
       [] {
         CResAudit audit;
         return audit.IsNegative(fixture::kAnna);
       }},
      {"filtered split rows",
       {{"suppt408.dat", kLine, 0, kLineAmount, kTop}, {"split408.dat", kSplit, 0, kSplitFactor, kBottom}},
       [folder]() -> int {
         // Here the loading itself must fail. Find gives a negative number when the word is
         // absent, so the result is 0 only if Initialize refused and its error text says that an
         // amount lies beyond the range.
         CFiltSplits fs;
         return fs.Initialize(folder.c_str(), "20080101", "20081231", Accounts({520}).list) ||
                fs.GetErrorText().Find("beyond") < 0;
       },
       false},
      {"filtered split totals",
       {{"suppt408.dat", kLine, 0, kLineAmount, kTop}, {"subac408.dat", kShare, 0, kShareCash, kTop},
        {"subac408.dat", kShare, 1, kShareCash, kTop}},
       [folder]() -> int {
         // Unlike the case before, loading has to succeed and the totalling has to refuse: each
         // cash share fits 32 bits by itself, but the two together come to 4294967294.
         CFiltSplits fs;
         if (!fs.Initialize(folder.c_str(), "20080101", "20081231", Accounts({520}).list)) return 1;
         // Started at -1 so that a member total of 0 afterwards shows that Sum set it, and did not
         // just leave it untouched.
         int unit = -1, member = -1;
         return fs.Sum(1, Accounts({520}).list, CUIntArray(), &unit, &member) || fs.GetErrorText().Find("beyond") < 0 ||
                member != 0;
       },
       false},
      {"filtered passbook group",
       {{"suppt408.dat", kLine, 1, kLineAmount, kTop}, {"suppt408.dat", kLine, 1, kLineFactor, 1},
        {"suppt408.dat", kLine, 2, kLineAmount, kBottom}},
       [folder]() -> int {
         CFiltSplits fs;
         if (!fs.Initialize(folder.c_str(), "20080101", "20081231", Accounts({620, 399}).list)) return 1;
         // The last figure starts at -1 for the same reason as above: the refusal must leave it at
         // 0.
         int passbook = 0, income = 0, other = -1;
         return fs.GetNextPass(1, 1, Accounts({620, 399}).list, &passbook, &income, &other) ||
                fs.GetErrorText().Find("beyond") < 0 || other != 0;
       },
       false},
      {"participant dues",
       {{"sched408.dat", kScheduleRecordSize, 0, 32, kTop}, {"sched408.dat", kScheduleRecordSize, 0, 36, kTop}},
       [] {
         // The dues are read from the schedule and participant files, which have to be open first;
         // the test closes them after the case. The two poked schedule amounts fit 32 bits singly
         // and together do not.
         OpenScheduleFiles();
         MemberRow anna;
         ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna);
         int owed = 0, paid = 0;
         return GetParticipantDues(0, 0, fixture::kAnna, "20081231", 1, 1, &anna, nullptr, &owed, nullptr, &paid,
                                   nullptr);
       }},
      {"equipment value change",
       {{"equip408.dat", kEquip, 0, kEquipCurrent, kTop}, {"equip408.dat", kEquip, 1, kEquipCurrent, kTop}},
       [=]() mutable { return GetEquipValueChange("20080101", "20081231", &total); }},
      {"equipment value at",
       {{"equip408.dat", kEquip, 0, kEquipPrice, kTop}, {"equip408.dat", kEquip, 1, kEquipPrice, kTop},
        {"equip408.dat", kEquip, 1, kEquipLineKey, -1}},
       [=]() mutable { return GetEquipValueAt("20070101", "20081231", &total); }},
      {"equipment original value",
       {{"equip408.dat", kEquip, 0, kEquipCurrent, kTop}, {"equip408.dat", kEquip, 1, kEquipCurrent, kTop}},
       [=]() mutable { return GetEquipOriginalValue("20081231", &total); }},
      {"equipment posting", {{"acct408.dat", kAcct, kRow399, kAcctCurrent, kTop}},
       [] {
         EquipmentRecord item;
         SetText(item.description, "Stove");
         SetText(item.purchaseDate, "20080601");
         // A small, ordinary price: only the balance of 399, already at the top of the range,
         // makes the posting impossible.
         item.price = item.currentValue = 100;
         item.quantity = 1;
         item.lineKey = -1;
         item.fiscalYear = 8;
         return AddEquipItem(&item, 0, nullptr);
       }},
      {"account opening balance edit", {{"acct408.dat", kAcct, kRow101, kAcctCurrent, kTop}},
       [] {
         int pos = -1;
         AccountRecord edited, stored;
         // The first call reads the account into the stored copy, the later one saves. A failure
         // to find or read it returns 1, which the test counts as an error and not as the refusal
         // it waits for.
         if (!FindAcctIndex(101, &pos) || !XferAccount(0, 0, &pos, &edited, &stored, nullptr, nullptr, nullptr))
           return 1;
         edited = stored;
         // One cent more on the opening is enough, because the current balance that follows it
         // already stands at the top.
         edited.openingBalance += 1;
         return XferAccount(1, 0, &pos, &edited, &stored, nullptr, nullptr, nullptr);
       }},
      {"scout opening balance edit", {{"scout408.dat", kMemberRecordSize, fixture::kAnna, kMemberCurrent, kTop}},
       [] {
         int pos = -1;
         // XferScout takes a position in the list ordered by type and name, not a member row, so
         // the position that holds Anna's row is searched for first.
         for (int p = 0; p < MemberTable.rowCount; ++p)
           if (MemberTable.byTypeName[static_cast<size_t>(p)] == fixture::kAnna) pos = p;
         MemberRow form, stored;
         if (!XferScout(0, 0, &pos, &form, &stored)) return 1;
         form = stored;
         form.openingBalance += 1;
         return XferScout(1, 0, &pos, &form, &stored);
       }},
      {"reserve close-out", {{"acct408.dat", kAcct, kRow710, kAcctOpening, kBottom}},
       [] {
         char message[256];
         return AutoCloseReserves(710, "20081231", message);
       }},
      {"account recalculation beyond 64 bits", threeHugePostings,
       [] {
         int position = 0;
         RecordWritesNow repairs;
         return RecalcAccountBalances(repairs, IntegrityProgressTotal(), &position);
       }},
      {"member recalculation", hugeShare,
       [] {
         int position = 0;
         RecordWritesNow repairs;
         return RecalcMemberBalances(repairs, IntegrityProgressTotal(), &position);
       }},
  };
}

// The record file behind a handle, for the write check.
struct Watched {
  // Points to the handle variable and not to the handle, because every opening of a year puts a
  // new one there while this table stays the same.
  FILE* const* file;
  int recordSize;
  // Also read through a pointer at the moment of the write, so the check uses the capacity in
  // force for the year then open.
  const int* capacity;  // null: no table bounds the file
};
// The schedule table's limit is a constant, and the table below wants an address; this variable
// supplies one.
int ScheduleCap = kScheduleCapacity;
// The participant and reserve files have no capacity here, so for them only a negative row counts
// as a wrong write.
const Watched kWatched[] = {
    {&AcctFile, kAccountRecordSize, &AcctCapacity},      {&BudgetFile, kBudgetRecordSize, &AcctCapacity},
    {&EquipFile, kEquipmentRecordSize, &EquipCapacity},  {&FriendFile, kFriendRecordSize, &FriendCapacity},
    {&MemberFile, kMemberRecordSize, &MemberCapacity},   {&SplitFile, kSplitRecordSize, &SplitCapacity},
    {&SubAcctFile, kSubAccountRecordSize, &SubAcctCapacity},
    {&SupportFile, kSupportLineRecordSize, &SupportCapacity},
    {&TransFile, kTransactionRecordSize, &TransCapacity}, {&ScheduleFile, kScheduleRecordSize, &ScheduleCap},
    {&ParticipantFile, kParticipantRecordSize, nullptr}, {&ReserveFile, kReserveRecordSize, nullptr},
};

// The watchdog: a case that runs too long is an endless loop.
char g_case[256];
// Runs as a signal handler, possibly in the middle of an allocation or a stream write, so it keeps
// to write and strlen on a buffer filled beforehand and uses no formatting and no test macros.
void OnAlarm(int) {
  const char head[] = "\nrobustness case hung: ";
  ssize_t ignored = ::write(2, head, sizeof head - 1);
  ignored = ::write(2, g_case, std::strlen(g_case));
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  // Leaves at once without destructors or exit handlers, which could wait on whatever the
  // interrupted code holds. The whole test program ends here with status 3, and the temporary
  // folder stays on the disk.
  _exit(3);
}

// Questions: Yes To All where offered, else Yes; every box: OK.
int Answer(const automation::ModalInfo& info) {
  // The offered buttons are bits in the type. Yes To All is preferred because a damaged file can
  // raise the same question for record after record.
  if (info.kind == "dialog" && info.caption == "Question")
    return (info.type & ANSWER_YESTOALL) ? ANSWER_YESTOALL : ANSWER_YES;
  if (info.kind == "messagebox") return IDOK;
  return 0;
}

// Counts message boxes alone; a question that was answered does not pass for a message.
int MessagesShown() {
  int n = 0;
  for (const auto& m : automation::ModalLog()) n += m.kind == "messagebox";
  return n;
}

// The open year is global state, so only one can be worked on at a time. The fixture's year is
// closed and copied once to the pristine folder; every case then gets a fresh copy in the work
// folder, damaged and opened there, and the fixture's own files are not touched by it.
class Robustness : public ::testing::Test {
 protected:
  void SetUp() override {
    // The damaged copies live in memory-backed storage when there is one:
    // every record write is committed to the disk.
    std::string base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/kestrova-robust-XXXXXX";
    // Replaces the six X's in place, hence the writable string.
    char* made = ::mkdtemp(tmpl.data());
    ASSERT_NE(made, nullptr);
    root_ = made;
    pristine_ = root_ + "/pristine";
    work_ = root_ + "/fy2008";
    // Closed before the copy, so that the files are read with no handle of the store still open on
    // them.
    CloseDataFiles();
    fs::create_directories(pristine_);
    // Expects plain files only: copy_file throws when it meets a folder.
    for (const auto& f : fs::directory_iterator(fy_.folder()))
      fs::copy_file(f.path(), fs::path(pristine_) / f.path().filename());
    ::signal(SIGALRM, OnAlarm);
  }
  void TearDown() override {
    ::alarm(0);
    // The write check is taken off before the files are closed, so it no longer applies to
    // anything written from here on.
    write_failures::Reset();
    CloseDataFiles();
    CloseReserveFile();
    CloseScheduleFiles();
    std::error_code ec;
    // With an error code the removal cannot throw, so the fixture's year is reopened even when
    // something could not be deleted.
    fs::remove_all(root_, ec);
    fy_.Reopen();
  }

  // Lays the pristine year into the work folder with one file damaged.
  void Lay(const char* name, const Damage& damage) { Lay({{name, damage}}); }
  // The same with damages to several files.
  void Lay(const std::vector<std::pair<std::string, Damage>>& damages) {
    // The reserve and schedule files are closed by calls of their own. All must be closed before
    // the folder goes, or a handle would go on pointing to a deleted file of the case before.
    CloseDataFiles();
    CloseReserveFile();
    CloseScheduleFiles();
    std::error_code ec;
    // The whole folder is removed, not just overwritten, so nothing that the previous case
    // repaired or created is carried into this one.
    fs::remove_all(work_, ec);
    fs::create_directories(work_);
    for (const auto& f : fs::directory_iterator(pristine_)) {
      std::string bytes = ReadAll(f.path().string());
      // Damages are applied in the order given, so several may name the same file and add up; a
      // name that matches no file has no effect.
      for (const auto& [name, damage] : damages)
        if (f.path().filename() == name) damage.apply(bytes);
      WriteAll(work_ + "/" + f.path().filename().string(), bytes);
    }
  }

  // Runs one case; true when the year opened.
  bool Run(const char* name, const Damage& damage) {
    // Kept in a fixed global buffer because the alarm handler can take no argument; a longer label
    // is cut to fit.
    std::snprintf(g_case, sizeof g_case, "%s: %s", name, damage.label.c_str());
    SCOPED_TRACE(g_case);
    Lay(name, damage);
    automation::ClearResponder();
    automation::SetResponder(Answer);
    // Watches the store's record writes and answers true on every path: it is used here to look at
    // the row, not to make a write fail.
    write_failures::Set([](FILE* file, int row) {
      for (const Watched& w : kWatched) {
        if (*w.file != file) continue;
        struct stat st;
        // Counts whole records only, so a file of one and a half records has one row, and a write
        // to row 1 closes up the broken tail instead of leaving a hole.
        long rows = ::fstat(fileno(file), &st) == 0 ? static_cast<long>(st.st_size / w.recordSize) : 0;
        // A store operation holds its writes until it ends: the record
        // before this one is on the disk or among them, as reads see it.
        std::vector<unsigned char> before(static_cast<size_t>(w.recordSize));
        // Lets a run of appends through before any has reached the disk. With three records on
        // disk and row 3 still held, a write to row 4 finds row 3 readable and passes; a write to
        // row 5 without row 4 is still reported as a hole.
        if (row > rows && RecIO(file, before.data(), w.recordSize, 0, row - 1) == 1) rows = row;
        EXPECT_GE(row, 0) << g_case;
        if (w.capacity) {
          EXPECT_LT(row, *w.capacity) << g_case << ": write beyond the table";
          // Equal is allowed: a row equal to the count is an append directly behind the last
          // record.
          EXPECT_LE(row, rows) << g_case << ": write leaves a hole in the file";
        }
        return true;
      }
      return true;
    });
    ::alarm(kCaseSeconds);
    // Either result is acceptable for a damaged year. What is asserted is that a refusal was
    // explained in at least one message box.
    const int opened = OpenDatabase(work_.c_str(), "08", 1);
    if (!opened) {
      EXPECT_GT(MessagesShown(), 0) << g_case << ": a failing open shows a message";
    } else {
      // The check comes first, so the work afterwards meets the records as its repairs left them,
      // and not only as the damage did.
      CheckDataIntegrity(0);
      WorkOnTheYear();
    }
    ::alarm(0);
    // Taken off before the next case lays its files, together with the responder.
    write_failures::Reset();
    automation::ClearResponder();
    return opened != 0;
  }

  // A budget read and saved, a split deposit added, a transaction deleted,
  // a member deleted. In a damaged year each may be refused (told): only
  // that it ends, whole or not made, counts here.
  static void WorkOnTheYear() {
    int pos = -1;
    // A damaged account file may no longer have 620; the budget step is then passed over and the
    // rest still runs.
    if (FindAcctIndex(620, &pos)) {
      AccountRecord acct;
      BudgetRecord budget;
      if (XferBudget(0, 0, &pos, &acct, &budget)) {
        budget.months[3] += 100;
        static_cast<void>(XferBudget(1, 0, &pos, &acct, &budget));
      }
    }
    auto d = std::make_unique<TransactionDetail>();
    // The next id comes from the opened year, so a damaged transaction id can reach this deposit
    // too. The two shares of 10.00 and 20.00 make up its 30.00.
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId, 4, "20080520", 1, 3000, "DEP9");
    fixture::SplitFundraisingLine(*d, 1000, 2000);
    static_cast<void>(AddTransaction(&t, d->lines, d->splits, d->shares));
    // Transaction 2 is the one whose line on 620 draws on reserve 710, so deleting it touches the
    // reserve as well as the accounts.
    static_cast<void>(DeleteTransaction(2, 0));
    // Anna has shares in the split deposit, so her deletion reaches the share records beyond her
    // own.
    static_cast<void>(DeleteScout("Smith", "Anna"));
  }

  fixture::FiscalYear fy_;
  std::string root_, pristine_, work_;
};

TEST_F(Robustness, EveryFileOfTheYearSurvivesCutsGarbageAndFlips) {
  const auto fields = FieldDamages();
  for (const FileKind& kind : kFiles) {
    const std::string path = pristine_ + "/" + kind.name;
    ASSERT_TRUE(fs::exists(path)) << kind.name;
    std::vector<Damage> damages = GenericDamages(kind, static_cast<size_t>(fixture::FileSize(path)));
    // Field damages follow the generic ones, and a file without any just runs the generic list.
    if (auto it = fields.find(kind.name); it != fields.end())
      damages.insert(damages.end(), it->second.begin(), it->second.end());
    int opened = 0;
    // The number of openings is printed for the reader and not asserted, as a year may rightly be
    // refused.
    for (const Damage& d : damages) opened += Run(kind.name, d);
    std::printf("[ robust   ] %-13s %2zu cases, %2d opened\n", kind.name, damages.size(), opened);
  }
}

// Transaction 3 and its line (on 399) damaged to an id beyond kMaxTransId:
// the line's key wraps onto the key of transaction 1's split line. The
// check removes the line like a line without its transaction; the split
// and the shares of the real line stay.
TEST_F(Robustness, LineOfAnIdBeyondTheKeyRangeIsRemovedAsDangling) {
  // 10 x 429496730 + 6 wraps to 10, the key of transaction 1's line 0.
  constexpr LONG kBeyond = 429496730;
  // These two lines hold the test to its premise: should the id limit or the key formula change,
  // it stops here instead of passing without meeting a wrapped key.
  static_assert(kBeyond > kMaxTransId);
  ASSERT_EQ(LineKey(kBeyond, 6), LineKey(1, 0));
  // The transaction and its line get the same id, so the line still matches a record by id; what
  // sets it apart is only that the id lies beyond the range.
  Lay({{"trans408.dat", Poke("id", kTransactionRecordSize, 2, 0, kBeyond)},
       {"suppt408.dat", Poke("id", kSupportLineRecordSize, 2, 0, kBeyond)},
       {"suppt408.dat", Poke("line", kSupportLineRecordSize, 2, 4, 6)}});
  automation::ClearResponder();
  automation::SetResponder(Answer);
  ASSERT_EQ(OpenDatabase(work_.c_str(), "08", 1), 1);
  // Opening leaves the line alone, so the deletion seen further down is the work of the integrity
  // check.
  ASSERT_EQ(SupportTable.keys[2].status, kStatusLive);
  CheckDataIntegrity(0);

  int removed = 0;
  for (const auto& m : automation::ModalLog())
    removed += m.text.find("Removed dangling support account: 399") != std::string::npos;
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(SupportTable.keys[2].status, kStatusDeleted);
  EXPECT_NE(SupportTable.keys[0].status, kStatusDeleted);
  int splits = 0, shares = 0;
  // Splits and shares are found by key, and the bad line has the same key as the real one. Had the
  // check cleared them by that key when it removed the bad line, both counts would be 0.
  for (int r = 0; r < SplitTable.rowCount; ++r) splits += SplitTable.keys[static_cast<size_t>(r)] == LineKey(1, 0);
  for (int r = 0; r < SubAcctTable.rowCount; ++r) shares += SubAcctTable.keys[static_cast<size_t>(r)] == LineKey(1, 0);
  EXPECT_EQ(splits, 1);
  EXPECT_EQ(shares, 2);
  // Their shares of the deposit of 100.00, as the fixture posted them.
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kAnna), 4000);
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kBen), 6000);
  automation::ClearResponder();
}

// A record file cut inside a record opens with what is whole, and says so
// naming the file; a file of whole records says nothing.
TEST_F(Robustness, AFileCutInsideARecordOpensWhatIsWholeAndSaysSo) {
  // These are the files whose broken ends the opening reports. The others of the year are not
  // listed because this test does not ask for a message about them.
  const FileKind loaded[] = {
      {"acct408.dat", kAccountRecordSize},     {"budge408.dat", kBudgetRecordSize},
      {"equip408.dat", kEquipmentRecordSize},  {"fos408.dat", kFriendRecordSize},
      {"scout408.dat", kMemberRecordSize},     {"split408.dat", kSplitRecordSize},
      {"subac408.dat", kSubAccountRecordSize}, {"suppt408.dat", kSupportLineRecordSize},
      {"trans408.dat", kTransactionRecordSize}, {"sched408.dat", kScheduleRecordSize}};
  for (const FileKind& kind : loaded) {
    const size_t size = static_cast<size_t>(fixture::FileSize(pristine_ + "/" + kind.name));
    const size_t rec = static_cast<size_t>(kind.recordSize);
    // Guards the subtractions below: the sizes are unsigned, and a file shorter than one record
    // would give a huge length.
    ASSERT_GE(size, rec) << kind.name;
    // For three records of 100 bytes the lengths kept are 250, 299 and 200. The first two end
    // inside a record and must be told; the last ends between two records, so nothing in the file
    // shows that one is gone.
    const struct {
      const char* label;
      size_t keep;
      bool cut;
    } cases[] = {{"cut mid-record", size - rec / 2, true}, {"one byte short", size - 1, true},
                 {"a whole record short", size - rec, false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.label);
      const size_t keep = c.keep;
      Lay(kind.name, Damage{c.label, [keep](std::string& b) { b.resize(keep); }});
      automation::ClearResponder();
      automation::SetResponder(Answer);
      ::alarm(kCaseSeconds);
      EXPECT_EQ(OpenDatabase(work_.c_str(), "08", 1), 1);
      ::alarm(0);
      bool told = false;
      // The path and the phrase must stand in the same message, so a notice about another file
      // does not count.
      for (const auto& m : automation::ModalLog())
        told = told || (m.text.find(work_ + "/" + kind.name) != std::string::npos &&
                        m.text.find("ends in a record cut short") != std::string::npos);
      // Compared both ways: a missing notice fails, and so does one for a file that ends on a
      // whole record.
      EXPECT_EQ(told, c.cut);
      automation::ClearResponder();
    }
  }
}

TEST_F(Robustness, SumsOfHugeAmountsRefuseInsteadOfWrapping) {
  for (const HugeCase& c : HugeCases(work_)) {
    std::snprintf(g_case, sizeof g_case, "huge amounts: %s", c.label);
    SCOPED_TRACE(g_case);
    std::vector<std::pair<std::string, Damage>> damages;
    for (const HugeField& f : c.fields)
      damages.push_back({f.file, Poke(c.label, f.recordSize, f.row, f.offset, f.value)});
    Lay(damages);
    automation::ClearResponder();
    automation::SetResponder(Answer);
    ::alarm(kCaseSeconds);
    // The year must open despite the huge amounts, for each case is about the sum called next; a
    // refusal here would leave that sum untried.
    ASSERT_EQ(OpenDatabase(work_.c_str(), "08", 1), 1);
    // Messages from the opening are counted first, so that only a new one is taken for the
    // refusal.
    const int shownAtOpen = MessagesShown();
    EXPECT_EQ(c.call(), 0);
    if (c.showsMessage) {
      bool parse = false;
      for (const auto& m : automation::ModalLog()) parse = parse || m.text.find("Failed parse") != std::string::npos;
      EXPECT_GT(MessagesShown(), shownAtOpen);
      EXPECT_TRUE(parse) << "the refusal is the parse failure";
    }
    ::alarm(0);
    // Some of the calls open these files themselves, so they are closed here before the next case
    // replaces the folder.
    CloseReserveFile();
    CloseScheduleFiles();
    automation::ClearResponder();
  }
}

}  // namespace
