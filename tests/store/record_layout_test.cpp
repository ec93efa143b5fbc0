// Record layouts: sizes by the bytes a write puts in a file, and field
// offsets by the bytes of packed records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "support/WrittenApart.h"

namespace {

// The length is taken from the file and not from sizeof, so padding the compiler puts into a
// struct in memory does not count. The record goes to row 0 of an empty file, which makes the end
// of the file the size of one record.
template <class Rec>
long WrittenSize() {
  FILE* f = std::tmpfile();
  Rec rec{};
  EXPECT_TRUE(WriteRecord(Apart(), f, rec, 0));
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// The expected sizes are plain numbers and not the constants the store packs with, so a changed
// constant fails here instead of moving the expectation along with it. A size that changes would
// shift every later row in the files already written.
TEST(RecordLayout, EveryRecordWritesItsSize) {
  struct Case {
    const char* name;
    long written;
    long size;
  } cases[] = {
      {"account", WrittenSize<AccountRecord>(), 72},         {"budget", WrittenSize<BudgetRecord>(), 56},
      {"equipment", WrittenSize<EquipmentRecord>(), 344},    {"friend", WrittenSize<FriendRecord>(), 312},
      {"schedule", WrittenSize<ScheduleRecord>(), 832},      {"participant", WrittenSize<ParticipantRecord>(), 16},
      {"reserve", WrittenSize<ReserveRecord>(), 12},         {"member", WrittenSize<MemberRecord>(), 512},
      {"transaction", WrittenSize<TransactionRecord>(), 120}, {"support", WrittenSize<SupportLineRecord>(), 96},
      {"split", WrittenSize<SplitRecord>(), 24},             {"sub-account", WrittenSize<SubAccountRecord>(), 24},
      {"group", WrittenSize<AcctGroupRecord>(), 48},         {"group link", WrittenSize<AcctGroupLinkRecord>(), 8},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.size) << c.name;
}

// Each record gets values only in the fields under test, and the packed bytes are read at fixed
// offsets. The id 0x01020304 shows the byte order: its low byte 04 comes first and its high byte
// 01 sits at offset 3.
TEST(RecordLayout, FieldsSitAtTheirOffsetsLittleEndian) {
  BYTE b[kTransactionRecordSize];
  TransactionRecord t;
  t.id = 0x01020304;
  SetText(t.number, "1001");
  SetText(t.date, "20080305");
  t.status = 2;
  t.factor = -1;
  t.amount = 12345;
  t.multiLine = 1;
  Pack(t, b);
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  // Five bytes for four characters: the comparison takes in the terminator, as does the one of
  // nine bytes for the date.
  EXPECT_EQ(std::memcmp(b + 12, "1001", 5), 0);
  EXPECT_EQ(std::memcmp(b + 21, "20080305", 9), 0);
  EXPECT_EQ(b[97], 2);
  EXPECT_EQ(GetI32(b + 104), -1);
  // Byte 107 is the last of the four that begin at 104, so 0xFF here shows that the sign of -1
  // fills the whole field.
  EXPECT_EQ(b[107], 0xFF);
  EXPECT_EQ(GetI32(b + 108), 12345);
  EXPECT_EQ(GetI32(b + 116), 1);

  BYTE a[kAccountRecordSize];
  AccountRecord acct;
  acct.number = 710;
  SetText(acct.name, "Camp Reserve");
  acct.status = 2;
  acct.currentBalance = -300;
  acct.classRow = 7;
  acct.memberReserves = 1;
  Pack(acct, a);
  EXPECT_EQ(GetI32(a + 0), 710);
  EXPECT_STREQ(reinterpret_cast<char*>(a + 8), "Camp Reserve");
  EXPECT_EQ(a[34], 2);
  EXPECT_EQ(GetI32(a + 44), -300);
  // No assignment above reaches this field; -1 is what a record holds here when nothing was set.
  EXPECT_EQ(GetI32(a + 52), -1);
  EXPECT_EQ(GetI32(a + 56), 7);
  EXPECT_EQ(GetI32(a + 60), 1);

  BYTE e[kEquipmentRecordSize];
  EquipmentRecord item;
  item.lineKey = 570;
  item.condition = 'E';
  SetText(item.category2, "Water");
  Pack(item, e);
  EXPECT_EQ(GetI32(e + 56), 570);
  EXPECT_EQ(e[68], 'E');
  EXPECT_STREQ(reinterpret_cast<char*>(e + 311), "Water");

  BYTE s[kScheduleRecordSize];
  ScheduleRecord sched;
  sched.amounts[59] = 77;
  sched.frequency = 'W';
  SetText(sched.dueDates[59], "20081231");
  Pack(sched, s);
  // The last of 60 amounts: 32 + 59 * 4 = 268, so the array ends right where the frequency byte at
  // 272 begins. The last due date starts at 291 + 59 * 9 = 822 and its nine bytes end at 830,
  // within the 832 of the record.
  EXPECT_EQ(GetI32(s + 32 + 59 * 4), 77);
  EXPECT_EQ(s[272], 'W');
  EXPECT_EQ(std::memcmp(s + 291 + 59 * 9, "20081231", 9), 0);

  BYTE fr[kFriendRecordSize];
  FriendRecord fos;
  fos.phones[3].type = 5;
  SetText(fos.phones[3].extension, "123");
  Pack(fos, fr);
  // The phones start at 216 and take 24 bytes each, so the fourth is 72 bytes on, at 288, and ends
  // with the record at 312. Checking the last entry catches a wrong entry size that the first
  // would hide.
  EXPECT_EQ(GetI32(fr + 216 + 72), 5);
  EXPECT_STREQ(reinterpret_cast<char*>(fr + 216 + 72 + 18), "123");

  BYTE l[kSupportLineRecordSize];
  SupportLineRecord line;
  line.split = 1;
  line.reserveFactor = -1;
  SetText(line.remarks, "x");
  Pack(line, l);
  EXPECT_EQ(GetI32(l + 36), -1);
  EXPECT_EQ(GetI32(l + 44), 1);
  EXPECT_EQ(l[48], 'x');
}

// The bytes run from 1 to 72, each one different, so a byte that is dropped, cleared or moved
// between Unpack and Pack shows in the comparison, even where no named field covers it.
TEST(RecordLayout, PaddingAndReservedBytesSurviveAReadAndWrite) {
  BYTE in[kAccountRecordSize];
  for (int i = 0; i < kAccountRecordSize; ++i) in[i] = static_cast<BYTE>(i + 1);
  // The name fills bytes 8 to 33, just before the status at 34. Text read without a terminator is
  // cut, so another value here would not come back as it went in.
  in[33] = 0;  // the name's terminator
  AccountRecord rec;
  Unpack(in, rec);
  BYTE out[kAccountRecordSize];
  Pack(rec, out);
  EXPECT_EQ(std::memcmp(in, out, kAccountRecordSize), 0);
}

// With 'A' in every byte no text has an end of its own. Unpack has to set one inside each field,
// or strlen would run on into whatever follows.
TEST(RecordLayout, UnterminatedTextIsCutWithinItsField) {
  BYTE in[kFriendRecordSize];
  std::memset(in, 'A', sizeof in);
  FriendRecord rec;
  Unpack(in, rec);
  EXPECT_EQ(std::strlen(rec.firstName), 11u);
  EXPECT_EQ(std::strlen(rec.remarks), 50u);
}

TEST(MemberRecord, AdultRoundTripAndMarker) {
  MemberRow adult;
  std::memset(&adult, 0, sizeof adult);
  adult.type = 1;
  SetText(adult.lastName, "Brown");
  SetText(adult.firstName, "Bartholomewx");  // 12 characters do not fit
  SetText(adult.fax, "555-1234");
  adult.currentBalance = -250;
  MemberRecord rec;
  // The last argument is the direction: 0 writes the row into the record, 1 reads the record into
  // the row. When reading, a second argument of 4 goes by the type stored at 336, while 1 forces
  // the adult layout.
  ConvertMemberRecord(&adult, 0, 0, &rec, 0);
  EXPECT_EQ(GetI16(rec.bytes + 212), 1);
  EXPECT_EQ(GetI32(rec.bytes + 336), 1);
  EXPECT_EQ(GetI32(rec.bytes + 324), -250);
  MemberRow back;
  ConvertMemberRecord(&back, 4, 1, &rec, 1);
  EXPECT_EQ(back.type, 1);
  EXPECT_STREQ(back.subunit, "Adults");
  EXPECT_STREQ(back.firstName, "Bartholomew");
  EXPECT_STREQ(back.fax, "555-1234");

  // Without its marker an adult record reads as nothing unless forced.
  PutI16(rec.bytes + 212, 0);
  ConvertMemberRecord(&back, 4, 1, &rec, 1);
  EXPECT_EQ(back.type, 0);
  EXPECT_STREQ(back.lastName, "");
  // Forcing the adult layout brings the name back, which shows that the missing marker only
  // stopped the reading and the bytes were still there.
  ConvertMemberRecord(&back, 1, 1, &rec, 1);
  EXPECT_STREQ(back.lastName, "Brown");
}

// The key read straight from a record is the one the whole conversion
// gives, for every layout, a missing adult marker, an unknown type and
// texts that fill their fields without a terminator.
TEST(MemberRecord, KeyOfRecordIsTheKeyOfTheConvertedRow) {
  // A fixed seed gives the same 400 records on every run, so the index printed by a failure is
  // enough to find the record again.
  unsigned seed = 7;
  for (int i = 0; i < 400; ++i) {
    MemberRecord rec;
    for (BYTE& byte : rec.bytes) {
      seed = seed * 1103515245u + 12345u;
      // Mostly letters, now and then a terminator or a high byte.
      int pick = static_cast<int>((seed >> 16) % 40);
      // A pick of 2 to 39 gives a capital letter, 27 for example 'B'. About one byte in forty is a
      // terminator, so many texts fill their fields.
      byte = static_cast<BYTE>(pick == 0 ? 0 : pick == 1 ? 0xBB : 'A' + pick % 26);
    }
    // The type, marker and status are put in after the random fill, which would otherwise
    // overwrite them.
    PutI32(rec.bytes + 336, i % 5 - 1);  // -1 .. 3
    PutI16(rec.bytes + 212, static_cast<SHORT>(i % 3 == 0 ? 0 : i));
    rec.bytes[353] = static_cast<BYTE>(i % 3);
    MemberRow form;
    ConvertMemberRecord(&form, 4, 1, &rec, 1);
    EXPECT_TRUE(KeyOfRecord(rec) == KeyOf(form)) << i;
  }
}

// A posting changes a member's record without the form: what it writes is,
// byte for byte, what reading the record into the form in its own layout
// and writing the form back (with the figures the posting moves, and as a
// member who comes back) writes. Every layout, an adult without its
// marker, unknown types, texts cut anywhere or filling their fields.
TEST(MemberRecord, APostingWritesWhatTheFormWrittenBackWrites) {
  unsigned seed = 11;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int i = 0; i < 2000; ++i) {
    SCOPED_TRACE(i);
    MemberRecord found;
    // In every fourth record a terminator comes about once in 200 bytes, which leaves most fields
    // full; in the others it comes about once in 12, which leaves short texts with stray bytes
    // behind them.
    for (BYTE& byte : found.bytes) {
      // Terminators now and then, or none for a long way.
      const unsigned pick = next() % (i % 4 == 0 ? 200 : 12);
      byte = static_cast<BYTE>(pick == 0 ? 0 : pick == 1 ? 0xBB : 'a' + pick % 26);
    }
    const LONG types[] = {0, 1, 2, 3, -1, static_cast<LONG>(next() * 65599u)};
    PutI32(found.bytes + 336, types[i % 6]);
    PutI16(found.bytes + 212, static_cast<SHORT>(i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : static_cast<int>(next())));
    found.bytes[353] = static_cast<BYTE>(next() % 4);
    MemberRow form;
    ConvertMemberRecord(&form, 4, 0, &found, 1);
    MemberRecord written;
    ConvertMemberRecord(&form, 0, 0, &written, 0);
    BYTE repacked[kMemberRecordSize];
    // The repacked bytes are held against the form written back and not against the record found,
    // since the conversion cuts texts that fill their fields.
    RepackMemberRecord(found.bytes, repacked);
    ASSERT_EQ(std::memcmp(repacked, written.bytes, kMemberRecordSize), 0);
    EXPECT_EQ(MemberRecordNumber(repacked, &MemberRow::currentBalance), form.currentBalance);
    EXPECT_EQ(MemberRecordNumber(repacked, &MemberRow::transCount), form.transCount);
    EXPECT_EQ(MemberRecordStatus(repacked), form.status);
    // The figures moved, and the member back.
    form.currentBalance = static_cast<LONG>(next() * 7919u);
    form.transCount = static_cast<LONG>(next());
    // The same figures go into the repacked bytes in place and into the form. Comparing the whole
    // record afterwards also catches a number put at a wrong offset or over its neighbour.
    PutMemberRecordNumber(repacked, &MemberRow::currentBalance, form.currentBalance);
    PutMemberRecordNumber(repacked, &MemberRow::transCount, form.transCount);
    ConvertMemberRecord(&form, 0, 0, &written, 0);
    ASSERT_EQ(std::memcmp(repacked, written.bytes, kMemberRecordSize), 0);
    form.status = 0;
    form.dateLeft[0] = 0;
    // Coming back means status 0 and an empty leaving date. It is applied on top of the figures
    // already moved, so the three changes have to work together on the same bytes.
    MarkMemberRecordActive(repacked);
    ConvertMemberRecord(&form, 0, 0, &written, 0);
    ASSERT_EQ(std::memcmp(repacked, written.bytes, kMemberRecordSize), 0);
  }
}

TEST(MemberRecord, ScoutFieldsSitAtTheirOffsetsAndReadBack) {
  MemberRow scout;
  // The zero fill makes type 0, the scout layout, and gives every byte not set below a known
  // value, which the comparison of the whole structs at the end relies on.
  std::memset(&scout, 0, sizeof scout);
  SetText(scout.address2, "Apt 4");
  SetText(scout.email, "ann@example.org");
  SetText(scout.subunit, "Eagles");
  SetText(scout.fatherFirst, "Maximilianus");  // read back with 11
  SetText(scout.motherLast, "Smith");
  SetText(scout.zip, "62701-1234");
  SetText(scout.dateLeft, "20080301");
  SetText(scout.remarks, "Allergic to nuts");
  scout.status = 1;
  scout.passbook = 1;
  scout.selected = 7;
  scout.openingBalance = 1250;
  scout.transCount = 3;
  MemberRecord rec;
  ConvertMemberRecord(&scout, 0, 0, &rec, 0);
  const BYTE* b = rec.bytes;
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 56), "Apt 4");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 112), "ann@example.org");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 160), "Eagles");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 226), "Smith");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 275), "62701-1234");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 344), "20080301");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 354), "Allergic to nuts");
  EXPECT_EQ(GetI32(b + 320), 1250);
  EXPECT_EQ(GetI32(b + 328), 3);
  EXPECT_EQ(GetI32(b + 332), 1);
  EXPECT_EQ(GetI32(b + 336), 0);
  EXPECT_EQ(GetI32(b + 340), 7);
  EXPECT_EQ(b[353], 1);
  MemberRow back;
  ConvertMemberRecord(&back, 4, 1, &rec, 1);
  EXPECT_STREQ(back.fatherFirst, "Maximilianu");
  // The cut to eleven letters was just checked. Copying the original name over it leaves the last
  // comparison to judge all the other fields.
  std::memcpy(back.fatherFirst, scout.fatherFirst, sizeof back.fatherFirst);
  EXPECT_EQ(std::memcmp(&back, &scout, sizeof back), 0);
}

// The last name is set on purpose: the zeros in the first 150 bytes show that a row of type 2 does
// not let it into the record.
TEST(MemberRecord, SubunitHeadHoldsOnlyNameAndDate) {
  MemberRow sub;
  std::memset(&sub, 0, sizeof sub);
  sub.type = 2;
  SetText(sub.subunit, "Eagles");
  SetText(sub.dateJoined, "20070901");
  SetText(sub.lastName, "ignored");
  MemberRecord rec;
  ConvertMemberRecord(&sub, 0, 0, &rec, 0);
  for (int i = 0; i < 150; ++i) ASSERT_EQ(rec.bytes[i], 0) << i;
  EXPECT_STREQ(reinterpret_cast<char*>(rec.bytes + 150), "20070901");
  EXPECT_STREQ(reinterpret_cast<char*>(rec.bytes + 160), "Eagles");
}

}  // namespace
