/*
 * Builds the files of an old installation byte by byte in a temporary folder, so that a conversion
 * can be run on known books. Records start zero-filled, take their fields at fixed offsets, and go
 * to disk one after another without a header. The standard year joins its files by row numbers and
 * keys, and its balances are sums of its transactions, so a changed amount or row order must be
 * followed through accounts, members, lines and shares. The version chosen at construction decides
 * record sizes, offsets, money format and file names. The readers at the end take converted files
 * apart again.
 */
#include "OldInstall.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "store/AcctClass.h"

namespace oldinst {

// Low byte first, whatever the machine's own order: 710 (0x02C6) is stored as C6 02, and -1 as FF
// FF. Offsets are not checked against the record's size, so the caller must keep both bytes inside
// it.
OldRec& OldRec::I16(int off, int v) {
  bytes_[static_cast<std::size_t>(off)] = static_cast<BYTE>(v & 0xFF);
  bytes_[static_cast<std::size_t>(off) + 1] = static_cast<BYTE>((v >> 8) & 0xFF);
  return *this;
}

// Only the low 32 bits are stored, low byte first, however wide long is: 5000 (0x1388) becomes 88
// 13 00 00. The offset needs no alignment.
OldRec& OldRec::I32(int off, long v) {
  for (int i = 0; i < 4; ++i) bytes_[static_cast<std::size_t>(off + i)] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
  return *this;
}

// The float's bit pattern is copied, not its value converted, and then stored like an integer:
// 12.5 is 0x41480000 and becomes 00 00 48 41.
OldRec& OldRec::F32(int off, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return I32(off, static_cast<long>(bits));
}

// At most width - 1 characters are copied, so the field's last byte keeps the zero the record was
// created with. A field of 7 thus holds "080210" and its end. Shorter text does not clear what an
// earlier call wrote behind it.
OldRec& OldRec::Text(int off, int width, const std::string& text) {
  for (int i = 0; i < width - 1 && i < static_cast<int>(text.size()); ++i)
    bytes_[static_cast<std::size_t>(off + i)] = static_cast<BYTE>(text[static_cast<std::size_t>(i)]);
  return *this;
}

OldRec& OldRec::Byte(int off, int v) {
  bytes_[static_cast<std::size_t>(off)] = static_cast<BYTE>(v);
  return *this;
}

// Both folders exist before anything is written, and KESTROVA_HOME names the new one for the whole
// process. The variable outlives this object, and a second object redirects it to its own folder.
OldInstall::OldInstall(int version) : version_(version) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-wizard-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  base_ = made ? made : "/tmp";
  old_ = base_ + "/OldTroop";
  new_ = base_ + "/new";
  std::filesystem::create_directories(old_);
  std::filesystem::create_directories(new_);
  ::setenv("KESTROVA_HOME", new_.c_str(), 1);
}

OldInstall::~OldInstall() {
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

std::string OldInstall::YearFolder(const std::string& yy) const { return old_ + "/FY" + yy; }

// The version number stands between stem and year: "acct" of "08" is FY08/acct108.dat in version 1
// and FY08/ACCT208.DAT in version 2. An empty year gives the program folder, as in config3.sl.
std::string OldInstall::OldPath(const std::string& stem, const std::string& yy) const {
  // Version 2 installations hold their names in upper case, as an old
  // system often wrote them.
  std::string name = stem + std::to_string(version_) + yy + (stem == "config" ? ".sl" : ".dat");
  // Only the file name is raised to upper case; the folder keeps its spelling, so YearFolder still
  // finds it.
  if (version_ == 2)
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return (yy.empty() ? old_ : YearFolder(yy)) + "/" + name;
}

// Binary mode keeps the \r\n line ends exactly as given.
void OldInstall::WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The last year listed becomes the current fiscal year, or 08 when the list is empty. Year "08" in
// version 1 gives the line "Data Directory = 08/C:\OLDTROOP\FY08".
void OldInstall::WriteConfig(const std::vector<std::string>& years, const std::string& extra) {
  std::string text = "Fiscal Year = " + (years.empty() ? std::string("08") : years.back()) + "\r\n";
  for (const std::string& y : years) {
    // Each year needs at least two characters, as substr throws on a shorter one. "2008" and "08"
    // both lead to folder FY08.
    std::string yy = y.substr(y.size() - 2);
    text += std::string(version_ == 1 ? "Data Directory" : "Data Folder") + " = " + y + "/C:\\OLDTROOP\\FY" + yy + "\r\n";
    std::filesystem::create_directories(YearFolder(yy));
  }
  text += "Import Directory = C:\\Import\r\n" + extra;
  WriteText(OldPath("config", ""), text);
}

// Records are written without header or separator, so record n starts at n times the record size,
// which RedateTransaction relies on. An empty list leaves an empty file.
void OldInstall::WriteRecords(const std::string& stem, const std::string& yy, const std::vector<OldRec>& recs) {
  std::string path = OldPath(stem, yy);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const OldRec& r : recs)
    out.write(reinterpret_cast<const char*>(r.Bytes().data()), static_cast<std::streamsize>(r.Bytes().size()));
}

namespace {

// Dates in the version's layout: yymmdd before version 3.
std::string D(int version, const std::string& yyyymmdd) {
  // "20080210" becomes "080210" in versions 1 and 2. There substr throws on an empty date, so
  // callers must test for one first.
  return version == 3 ? yyyymmdd : yyyymmdd.substr(2);
}

}  // namespace

void OldInstall::WriteStandardYear(const std::string& yy, bool tentSold, const std::vector<OldItem>& moreItems) {
  Shape shape;
  shape.tentSold = tentSold;
  shape.moreItems = moreItems;
  WriteStandardYear(yy, shape);
}

void OldInstall::WriteStandardYear(const std::string& yy, const Shape& shape) {
  const int v = version_;
  const bool tentSold = shape.tentSold;
  const std::vector<OldItem>& moreItems = shape.moreItems;
  // Version 1 has no reserves, so the shape's amounts for them are dropped here and the later sums
  // need no case of their own.
  const long keeps = v == 1 ? 0 : shape.troopKeeps;
  const bool lineReserve = keeps != 0 && !shape.lineWithoutReserve;
  // With troopKeeps 2000 and lineReserves -1 the deposit is 7000 and 5000 of it goes to the
  // reserve; lineReserves 0 is a real amount, not the default. The account list and the support
  // line both use this value, which keeps them in step.
  const long reserved = !lineReserve ? 0 : shape.lineReserves >= 0 ? shape.lineReserves : 5000;
  // Amounts are passed in cents throughout: 1250 is stored as the float 12.5 in version 1 and as
  // the integer 1250 in the others.
  auto money = [v](OldRec& r, int off, long cents) -> OldRec& {
    return v == 1 ? r.F32(off, static_cast<float>(cents) / 100.0f) : r.I32(off, cents);
  };

  // Accounts: number, name, opening, current, usage, budget row.
  struct A {
    int number;
    const char* name;
    long opening, current;
    int usage, budget, reserves;
  };
  // Checking is 100000 + 5000 - 3000 = 102000, and 108000 with the tent's 6000. Account 399 holds
  // the tent's 12000, or 0 - 6000 once it is sold. Usage counts the entries on an account, so a
  // new transaction, line or item must raise it. The budget column is a row of the budget file, -1
  // for none.
  std::vector<A> accounts = {{101, "Checking", 100000, (tentSold ? 108000 : 102000) + keeps, tentSold ? 3 : 2, -1, 0},
                             {399, "Equipment", 0, tentSold ? -6000 : 12000,
                              (tentSold ? 2 : 1) + static_cast<int>(moreItems.size()), -1, 0},
                             {520, "Fundraising", 0, 5000 + keeps, 1, -1, 0},     {599, "Dues", 0, 0, 0, -1, 0},
                             {620, "Camping", 0, 3000, 1, 0, 0}};
  if (v != 1) {
    // The opening 1500 is the amount of Anna's reserve record below. The current amount adds what
    // the deposit's line reserves, such as 1500 + 5000 = 6500.
    accounts.push_back({710, "Camp Reserve", 1500, 1500 + reserved, lineReserve ? 1 : 0, -1, 1});
    accounts.push_back({900, "Reserve Allocation", 0, 0, 0, -1, 0});
  }
  std::vector<OldRec> recs;
  for (const A& a : accounts) {
    OldRec r(46);
    r.I16(0, a.number).Text(2, 26, a.name).Byte(28, 0);
    money(r, 30, a.opening);
    money(r, 34, a.current);
    r.I16(38, a.usage);
    // Versions 2 and 3 put the reserve mark in the last two bytes, which moves the budget row and
    // the class row two bytes forward.
    if (v == 1) r.I16(42, a.budget).I16(44, GetAcctClassRow(a.number));
    else r.I16(40, a.budget).I16(42, GetAcctClassRow(a.number)).I16(44, a.reserves);
    recs.push_back(r);
  }
  WriteRecords("acct", yy, recs);

  OldRec budget(52);
  budget.I16(0, 620).Byte(2, 0);
  // The months differ by one cent, 1000 to 1011, so a month read from the wrong place shows. The
  // last one fills bytes 48 to 51 of the 52.
  for (int m = 0; m < 12; ++m) money(budget, 4 + 4 * m, 1000 + m);
  WriteRecords("budge", yy, {budget});

  // Equipment: a tent bought before the year, entered by hand; with
  // `tentSold` taken out of service on 1 July at no value.
  std::vector<OldItem> items = {{"T-1", "Tent", "20070510", tentSold ? "20080701" : "", 13000, 15000,
                                 tentSold ? 0 : 12000}};
  // The tent stays row 0, with the caller's items behind it.
  items.insert(items.end(), moreItems.begin(), moreItems.end());
  WriteEquipment(yy, items);

  OldRec fos(v == 3 ? 226 : 220);
  fos.Text(0, 12, "Dana").Text(12, 16, "Miller").Byte(32, 0).Text(34, 27, "12 Oak St");
  // Version 3 splits city, state and zip code into fields of their own; the earlier versions keep
  // them in one text.
  if (v == 3) {
    fos.I32(28, 7500).Text(88, 18, "Springfield").Text(106, 3, "IL").Text(109, 11, "62701");
    fos.Text(120, 14, "555-1234").Text(134, 5, "12").Text(139, 51, "Regular").Text(190, 5, "2007");
    fos.I32(210, 2500).I32(214, 5000);
  } else {
    fos.Text(88, 27, "Springfield, IL 62701").Text(115, 13, "555-1234").Text(128, 5, "12");
    fos.Text(133, 51, "Regular").Text(184, 5, "2007");
    money(fos, 204, 2500);
    money(fos, 208, 5000);
  }
  WriteRecords("fos", yy, {fos});

  // Members: rows 0 Anna, 1 Ben (scouts of Eagle), 2 Carl (adult), 3 Dan
  // (deleted), 4 the dummy member "Patrol Eagle".
  struct M {
    const char* first;
    const char* last;
    bool youth;
    int status;
    long opening, current, count;
    float owed;
  };
  // Anna's rise of 2000 and Ben's of 3000 are their shares of the 5000 deposit, and the count of 1
  // is that one share. Shares, reserves and participants name members by their row here, so the
  // order must stay.
  const M members[] = {{"Anna", "Smith", true, 0, 1000, 3000, 1, 12.5f},
                       {"Ben", "Jones", true, 0, 0, 3000, 1, 0.0f},
                       {"Carl", "Brown", false, 0, 500, 500, 0, 7.0f},
                       {"Dan", "Gone", true, 2, 0, 0, 0, 5.0f},
                       {"Patrol", "Eagle", true, 0, 0, 0, 0, 0.0f}};
  recs.clear();
  for (const M& m : members) {
    // Version 3 puts the last name first and lays out the bytes from 28 up to 320 differently for
    // youths and adults; the number at 330 is 1 for a youth and 0 for an adult.
    if (v == 3) {
      OldRec r(512);
      r.Text(0, 16, m.last).Text(16, 12, m.first);
      if (m.youth) r.Text(28, 27, "1 Elm St").Text(150, 9, "20070901").Text(160, 30, "Eagle").Text(190, 16, "Smith");
      else r.Text(34, 27, "2 Elm St").Text(156, 9, "20070801").Text(166, 12, "Jane").I16(212, 1);
      r.I32(320, m.opening).I32(324, m.current).I16(328, static_cast<int>(m.count)).I16(330, m.youth ? 1 : 0);
      r.Byte(341, m.status).Text(342, 170, "Note");
      recs.push_back(r);
      continue;
    }
    OldRec r(v == 1 ? 216 : 224);
    r.Text(0, 12, m.first).Text(12, 16, m.last);
    // In version 1 an adult is known only by the sub-unit "Adults", while version 2 leaves the
    // sub-unit empty and writes 0 at byte 52. The amount owed is a field of version 1 alone.
    if (v == 1) {
      r.Text(28, 14, m.youth ? "Eagle" : "Adults").Byte(42, m.status).Text(44, 27, "1 Elm St");
      r.Text(71, 27, "Springfield, IL 62701").Text(98, 13, "555-0001").Text(111, 7, "070901");
      r.Text(125, 19, "Frederick Jr").Text(144, 16, "Smith");
      money(r, 160, m.opening);
      money(r, 164, m.current);
      r.I16(168, static_cast<int>(m.count)).Text(170, 42, "Note").F32(212, m.owed);
    } else {
      r.Text(28, 24, m.youth ? "Eagle" : "").I16(52, m.youth ? 1 : 0).Byte(54, m.status).Text(56, 27, "1 Elm St");
      r.Text(83, 27, "Springfield, IL 62701").Text(110, 13, "555-0001").Text(123, 7, "070901");
      r.Text(137, 13, "555-9999").Text(150, 6, "42").Text(156, 16, "Smith");
      r.I32(172, m.opening).I32(176, m.current).I16(180, static_cast<int>(m.count)).Text(182, 42, "Note");
    }
    recs.push_back(r);
  }
  WriteRecords("scout", yy, recs);

  // Transactions 1 (a deposit from fundraising, split among Anna and Ben)
  // and 2 (a camping expense).
  const int d = v == 3 ? 2 : 0;
  // The amount is positive and the factor carries the direction: 1 for money into account 101, -1
  // for money out of it.
  auto trans = [&](int id, long number, const std::string& date, const char* payee, int factor, long amount) {
    OldRec r(v == 3 ? 78 : 76);
    r.I16(0, id).I16(2, 101).I32(4, number).Text(8, v == 3 ? 9 : 7, D(v, date)).Text(15 + d, 26, payee);
    r.Text(41 + d, 21, "Remark").I16(62 + d, 1).Byte(64 + d, 0).I16(66 + d, factor);
    money(r, 68 + d, amount);
    r.I16(72 + d, 0).I16(74 + d, 0);
    return r;
  };
  std::vector<OldRec> transactions = {trans(1, shape.popcornNumber, "20080210", "Popcorn sale", 1, 5000 + keeps),
                                      trans(2, 1002, "20080305", "Camp fee", -1, 3000)};
  // The sale must stay the third record, because its date is changed by index 2 at the end.
  if (tentSold) transactions.push_back(trans(3, 1003, "20080601", "Tent sale", 1, 6000));
  WriteRecords("trans", yy, transactions);

  // The id is that of the transaction the line belongs to. Version 1 has no room for a reserve and
  // ignores the last two arguments.
  auto line = [&](int id, int account, long amount, int split, int factor, int reserve = 0, long reserveAmount = 0) {
    OldRec r(v == 1 ? 40 : 48);
    r.I16(0, id).I16(2, 0).I16(4, account);
    if (v == 1) {
      r.Byte(6, 0);
      money(r, 8, amount);
      r.Text(12, 22, "Line").I16(34, factor).I16(36, 0).I16(38, split);
    } else {
      r.I16(6, reserve).Byte(8, 0).I32(10, amount).I16(14, factor).I32(16, reserveAmount).I16(20, reserve ? 1 : 0);
      r.I16(22, 0).I16(24, split).Text(26, 22, "Line");
    }
    return r;
  };
  // Here the factor works on the line's own account: 520 and 620 grow by their amounts, while the
  // tent's sale lowers 399 with -1.
  std::vector<OldRec> lines = {line(1, 520, 5000 + keeps, 1, 1, lineReserve ? 710 : 0, reserved),
                               line(2, 620, 3000, 0, 1)};
  if (tentSold) lines.push_back(line(3, 399, 6000, 0, -1));
  WriteRecords("suppt", yy, lines);

  auto split = [&](int key, long unitShare) {
    OldRec r(v == 3 ? 18 : 16);
    if (v == 3) r.I32(0, key).I32(4, 0).I32(8, 0).I32(12, unitShare).I16(16, 1);
    else r.I16(0, key).I16(14, 1);
    if (v == 2) r.I32(10, unitShare);
    return r;
  };
  // The first row, with key -1, is a free slot. Key 10 is the one the shares below carry, so both
  // must change together.
  WriteRecords("split", yy, {split(-1, 0), split(10, keeps != 0 ? shape.storedTroopShare : 0)});

  auto share = [&](int key, long cash, int member, long accountAmount = 0) {
    OldRec r(v == 1 ? 10 : v == 2 ? 14 : 16);
    if (v == 1) {
      r.I16(0, key).I16(2, 1).I16(8, member);
      money(r, 4, cash);
    } else if (v == 2) {
      r.I16(0, key).I16(2, 1).I32(4, cash).I32(8, accountAmount).I16(12, member);
    } else {
      r.I32(0, key).I16(4, 1).I32(6, cash).I32(10, accountAmount).I16(14, member);
    }
    return r;
  };
  // The free slot lies between the two shares, so reading that stops at the first free row would
  // lose Ben's 3000.
  WriteRecords("subac", yy,
               {share(10, 2000, 0, v == 1 ? 0 : shape.annaReservePart), share(-1, 0, 0), share(10, 3000, 1)});

  std::string unit;
  if (v == 3) {
    unit = "UNIT NUMBER = 123\r\nADDRESS = 12 Oak Lane\r\nADDRESS = \r\nCITY = Springfield\r\nSTATE = IL\r\n"
           "ZIP = 62701\r\nFISCAL DATE = 002008\r\nSUBUNIT = Eagle\r\nSUBUNIT = Hawk\r\n";
  } else {
    unit = "UNIT TYPE = 0\r\nUNIT NUMBER = 123\r\nCONFIGURATION = 7\r\nADDRESS = 12 Oak Lane\r\n"
           "ADDRESS = Springfield, IL 62701\r\nFISCAL DATE = 002008\r\nCHARTER = First Church\r\n"
           "SUBUNIT = Eagle\r\nSUBUNIT = Hawk\r\n";
    if (v == 1) unit += "SUBUNIT = Adults\r\nDUES = 080115 12.50\r\nDUES = 080215 12.50\r\n";
  }
  WriteText(OldPath("unit", yy), unit);

  if (v != 1) {
    // The first number is the member's row: 0 is Anna, 3 the deleted Dan, whose record comes after
    // the free slot.
    OldRec reserve(8), free(8), dans(8);
    reserve.I16(0, 0).I16(2, 710).I32(4, 1500);
    free.I16(0, -1).I16(2, -1);
    dans.I16(0, 3).I16(2, 710).I32(4, 10000);
    WriteRecords("resrv", yy, shape.deletedKeepsRecords ? std::vector<OldRec>{reserve, free, dans}
                                                        : std::vector<OldRec>{reserve, free});

    const bool v3 = v == 3;
    OldRec s(v3 ? 822 : 702);
    s.Text(0, 26, "Monthly Dues").I16(26, 599).Byte(28, 0).Byte(30, 'M').Text(31, 5, "0915").Text(36, 5, "1015");
    // Dates and amounts are two separate tables, paired by position: date i is at 41 + w * i, its
    // amount at amounts + 4 * i. In version 2 the second date is at 48 and its 5.00 at 466.
    const int w = v3 ? 9 : 7, amounts = v3 ? 582 : 462;
    s.Text(41, w, D(v, "20080115")).I32(amounts, 500).Text(41 + w, w, D(v, "20080215")).I32(amounts + 4, 500);
    WriteRecords("sched", yy, {s});
    OldRec p0(12), p1(12), p3(12);
    // Byte 2 holds the member's row, and 1000 is the sum of the schedule's two dues of 500.
    p0.I16(0, 0).I16(2, 0).I32(4, 1000);
    p1.I16(0, 0).I16(2, 1).I32(4, 1000).I32(8, 500);
    p3.I16(0, 0).I16(2, 3).I32(4, 500);
    WriteRecords("part", yy, shape.deletedKeepsRecords ? std::vector<OldRec>{p0, p1, p3} : std::vector<OldRec>{p0, p1});
  }
  if (v == 3) {
    OldRec sheet(122);
    sheet.Text(0, 32, "Budget Sheet");
    // Ten titles of 9 bytes after the 32 of the name make up the 122 bytes. The file lies in the
    // program folder, so writing another year replaces it.
    for (int c = 0; c < 10; ++c) sheet.Text(32 + 9 * c, 9, "Col" + std::to_string(c));
    std::ofstream out(OldPath("worksht", ""), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(sheet.Bytes().data()), 122);
  }
  // Another year than 2008 is dated as its own number, as the old program
  // kept its books: its unit file's first month and its transactions.
  const int number = std::atoi(yy.c_str());
  // Two digits below 50 are of this century: "07" is 2007 and "99" is 1999. A four-digit year is
  // taken as it is.
  const int year = yy.size() == 2 ? (number < 50 ? 2000 + number : 1900 + number) : number;
  // This changes files already written, so it has to come last. The tent's sale is the third
  // transaction and exists only when the tent is sold.
  if (year != 2008 && DateStandardYearAs(yy, year) && tentSold)
    (void)RedateTransaction(yy, 2, std::to_string(year) + "0601");
}

void OldInstall::WriteEquipment(const std::string& yy, const std::vector<OldItem>& items) {
  const int v = version_;
  std::vector<OldRec> recs;
  for (const OldItem& item : items) {
    OldRec r(v == 1 ? 96 : v == 2 ? 270 : 276);
    // An empty removal date means the item is still held; the date is then never passed to D,
    // which would throw on it in versions 1 and 2.
    const int removed = item.removed.empty() ? 0 : 1;
    if (v == 1) {
      // Version 1 keeps no inventory number.
      r.Text(0, 21, item.description).Text(21, 7, D(v, item.purchased)).Byte(28, removed);
      if (removed) r.Text(30, 7, D(v, item.removed));
      r.F32(38, static_cast<float>(item.opening) / 100.0f).F32(42, static_cast<float>(item.price) / 100.0f);
      r.Text(46, 42, "Four person").I16(88, -1);
      r.F32(90, static_cast<float>(item.current) / 100.0f).I16(94, 7);
    } else {
      // Version 3 shifts the offsets in steps: each of the two dates adds 2 bytes, and the -1 near
      // the end is 4 bytes wide instead of 2. The last field so moves by 6, from 268 to 274.
      const bool v3 = v == 3;
      r.Text(0, 7, item.inventory).Text(7, 21, item.description).Text(28, v3 ? 9 : 7, D(v, item.purchased));
      r.Byte(v3 ? 37 : 35, removed).Byte(v3 ? 38 : 36, 'G');
      if (removed) r.Text(v3 ? 39 : 37, v3 ? 9 : 7, D(v, item.removed));
      r.I32(v3 ? 48 : 44, item.opening).I32(v3 ? 52 : 48, item.price).I16(v3 ? 56 : 52, 1);
      // The description is stored in two halves of 51 bytes; the space ending the first makes them
      // join to "Four person".
      r.Text(v3 ? 58 : 54, 51, "Four ").Text((v3 ? 58 : 54) + 51, 51, "person");
      r.I32(v3 ? 262 : 258, 16000);
      if (v3) r.I32(266, -1);
      else r.I16(262, -1);
      r.I32(v3 ? 270 : 264, item.current).I16(v3 ? 274 : 268, 7);
    }
    recs.push_back(r);
  }
  WriteRecords("equip", yy, recs);
}

bool OldInstall::RedateTransaction(const std::string& yy, int index, const std::string& yyyymmdd) {
  const std::string path = OldPath("trans", yy);
  std::vector<BYTE> bytes = ReadFile(path);
  const std::size_t size = version_ == 3 ? 78 : 76, width = version_ == 3 ? 9 : 7;
  // The date lies 8 bytes into its record, so in version 2 index 1 is at 76 + 8 = 84. The sizes
  // must match those in WriteStandardYear.
  const std::size_t at = size * static_cast<std::size_t>(index) + 8;
  // A missing file reads as no bytes and ends here too, before anything is written.
  if (at + width > bytes.size()) return false;
  const std::string date = D(version_, yyyymmdd);
  // Bytes behind the date are set to zero, so nothing of the old date remains.
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = i < date.size() ? static_cast<BYTE>(date[i]) : 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing first lets a failed write show in the result.
  return static_cast<bool>(out.flush());
}

bool OldInstall::DateStandardYearAs(const std::string& yy, int year) {
  const std::string path = OldPath("unit", yy);
  const std::vector<BYTE> bytes = ReadFile(path);
  std::string unit(bytes.begin(), bytes.end());
  const std::size_t at = unit.find("FISCAL DATE = 00");
  if (at == std::string::npos) return false;
  const std::string y = std::to_string(year);
  // The mark is 16 characters long and ends with the month, so exactly the four digits of the year
  // are replaced: 002008 becomes 002009. The year must have four digits, or the dates built from
  // it below have the wrong length.
  unit.replace(at + 16, 4, y);
  WriteText(path, unit);
  return RedateTransaction(yy, 0, y + "0210") && RedateTransaction(yy, 1, y + "0305");
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<BYTE> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long I32At(const std::vector<BYTE>& b, std::size_t off) {
  // An offset past the end gives 0x7ead instead of a read outside the data. A file can hold that
  // number too, so check the size where the difference matters.
  if (off + 4 > b.size()) return 0x7ead;
  // The bytes are widened to unsigned before shifting, and the last cast restores the sign: four
  // FF bytes give -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
                                   (static_cast<std::uint32_t>(b[off + 2]) << 16) |
                                   (static_cast<std::uint32_t>(b[off + 3]) << 24));
}

int I16At(const std::vector<BYTE>& b, std::size_t off) {
  if (off + 2 > b.size()) return 0x7ead;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8)));
}

// Reading stops at a zero byte, at the width or at the end of the data, so an offset past the end
// gives an empty text.
std::string TextAt(const std::vector<BYTE>& b, std::size_t off, std::size_t width) {
  std::string s;
  for (std::size_t i = 0; i < width && off + i < b.size() && b[off + i]; ++i) s += static_cast<char>(b[off + i]);
  return s;
}

}  // namespace oldinst
