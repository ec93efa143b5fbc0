// Converters of accounts, budgets, reserves, equipment and friends.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/Address.h"
#include "common/PhoneTypes.h"
#include "store/Records.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"

using wiz::OldFloat;
using wiz::OldI16;
using wiz::OldI32;
using wiz::Cleared;
using wiz::OldMoney;
using wiz::OldText;

namespace {

// Stores a date from an old record in a field of the new one: version 3 text goes in as it stands,
// earlier versions' text is first widened by ExpandOldDate.
template <int N>
void SetDate(char (&field)[N], int version, const std::string& text) {
  SetText(field, version == 3 ? text.c_str() : wiz::ExpandOldDate(text.c_str()).c_str());
}

}  // namespace

// Hands ConvertRecords a mapper, called once for each old record, and for version 1 a tail, called
// after the last. Besides the new file it leaves the year's live account numbers in yearAccounts_,
// and the row and contents of account 399, which SettleEquipmentAccount needs later.
int CConversion::ConvertAccounts(int y) {
  const int version = oldVersion_;
  // Version 1 gains the Reserve Allocation account, which counts against
  // the main program's limit.
  const int limit = version == 1 ? kCapAccounts - 1 : kCapAccounts;
  int read = 0, badNumbers = 0;
  yearAccounts_.clear();
  equipmentAcctRow_ = -1;
  // Account 900 is written by the tail and never passes through the mapper, so its number is
  // listed here.
  if (version == 1) yearAccounts_.push_back(900);
  auto map = [&](const BYTE* o, BYTE* out) {
    // Returning 0 makes ConvertRecords write nothing for this record, but it is still counted, so
    // that read - limit gives the number dropped.
    if (++read > limit) return 0;
    AccountRecord a = Cleared<AccountRecord>();
    a.number = OldI16(o, 0);
    // Only live accounts are listed and checked; a deleted one with an odd number converts without
    // complaint.
    if (o[28] == kStatusLive) {
      // The main program numbers accounts from 1 to 999.
      if (a.number < 1 || a.number > 999) ++badNumbers;
      yearAccounts_.push_back(a.number);
    }
    SetText(a.name, OldText(o, 2, 26).c_str());
    a.status = static_cast<char>(o[28]);
    a.openingBalance = OldMoney(version, o, 30);
    a.currentBalance = OldMoney(version, o, 34);
    a.usageCount = OldI16(o, 38);
    // Offset 44 holds the class row in version 1 but the member reserves in later versions, so the
    // two layouts must not be mixed.
    if (version == 1) {
      a.budgetRow = OldI16(o, 42);
      a.classRow = OldI16(o, 44);
    } else {
      a.budgetRow = OldI16(o, 40);
      a.classRow = OldI16(o, 42);
      a.memberReserves = OldI16(o, 44);
    }
    // The store keeps the first live 399 as the equipment account.
    if (equipmentAcctRow_ < 0 && a.status == kStatusLive && a.number == 399) {
      // The old position serves as the new row because every record up to the limit is written:
      // 399 read as the fifth record is row 4. Skipping a record in the mapper would break this.
      equipmentAcctRow_ = read - 1;
      equipmentAcct_ = a;
    }
    Pack(a, out);
    return 1;
  };
  RecordTail tail = nullptr;
  if (version == 1) {
    // Runs after the old records, so 900 takes the last row and moves no other. A tail also keeps
    // ConvertRecords from stopping at an empty file when there are no old accounts.
    tail = [this](NewFile& out) {
      AccountRecord a = Cleared<AccountRecord>();
      a.number = 900;
      SetText(a.name, "Reserve Allocation");
      a.budgetRow = -1;
      a.classRow = 8;
      BYTE bytes[kAccountRecordSize];
      Pack(a, bytes);
      if (!out.Write(bytes, sizeof bytes)) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, out.Name()));
    };
  }
  int ok = ConvertRecords(y, kFileAcct, OldAccountRecord::kSize, kAccountRecordSize, map, tail);
  NoteCut(y, "accounts", read - limit, std::to_string(kCapAccounts));
  // Asked only after success: with no bad numbers FailDamaged returns 1, which would hide an
  // earlier failure.
  if (ok) ok = FailDamaged(y, kFileAcct, badNumbers, "account numbers are outside 1 to 999");
  return ok;
}

int CConversion::ConvertBudgets(int y) {
  const int version = oldVersion_;
  return ConvertRecords(y, kFileBudge, OldBudgetRecord::kSize, kBudgetRecordSize, [&](const BYTE* o, BYTE* out) {
    BudgetRecord b = Cleared<BudgetRecord>();
    b.number = OldI16(o, 0);
    b.status = static_cast<char>(o[2]);
    // Twelve four-byte amounts follow the number and status, the first at offset 4 and the last at
    // 48.
    for (int m = 0; m < 12; ++m) b.months[m] = OldMoney(version, o, 4 + 4 * m);
    Pack(b, out);
    return 1;
  });
}

int CConversion::ConvertReserves(int y) {
  if (oldVersion_ == 1) {
    // This path does not go through ConvertRecords, which clears last_ itself, so it is cleared
    // here before Finish reports on it.
    last_ = Outcome();
    CreateEmpty(NewFilePath(y, kFileResrv));
    return Finish();
  }
  return ConvertRecords(y, kFileResrv, OldReserveRecord::kSize, kReserveRecordSize, [](const BYTE* o, BYTE* out) {
    ReserveRecord r = Cleared<ReserveRecord>();
    r.memberRow = OldI16(o, 0);
    r.account = OldI16(o, 2);
    r.amount = wiz::CheckedCents(OldI32(o, 4));
    Pack(r, out);
    return 1;
  });
}

// Writes the items and also gathers those not deleted in yearEquipment_, from which
// SettleEquipmentAccount works out account 399. Items past the cap reach neither the file nor the
// book.
int CConversion::ConvertEquipment(int y) {
  const int version = oldVersion_;
  int read = 0;
  yearEquipment_ = EquipmentBook{};
  auto map = [&](const BYTE* o, BYTE* out) {
    if (++read > kCapEquipment) return 0;
    EquipmentRecord e = Cleared<EquipmentRecord>();
    if (version == 1) {
      // The version 1 item gets its position in the file as its ID, deleted items counted too: the
      // third record becomes "3".
      SetText(e.inventoryId, std::to_string(read).c_str());
      SetText(e.description, OldText(o, 0, 21).c_str());
      SetDate(e.purchaseDate, 1, OldText(o, 21, 7));
      e.status = static_cast<char>(o[28]);
      SetDate(e.dateRemoved, 1, OldText(o, 30, 7));
      e.openingValue = OldMoney(1, o, 38);
      e.price = OldMoney(1, o, 42);
      e.replacementCost = e.price;
      e.quantity = 1;
      SetText(e.remarks, OldText(o, 46, 42).c_str());
      e.lineKey = OldI16(o, 88);
      e.currentValue = OldMoney(1, o, 90);
      e.fiscalYear = OldI16(o, 94);
      float v = OldFloat(o, 90), p = OldFloat(o, 42);
      // Condition is graded by current value against price. With a price of 10000, 10000 gives E,
      // 4999 P, 5000 to 7499 F, and 7500 G. The products are taken in 64 bits because large
      // amounts would overflow 32.
      if (std::isnan(v) || std::isnan(p) || e.currentValue == e.price) e.condition = 'E';
      else if (2 * static_cast<long long>(e.currentValue) < e.price) e.condition = 'P';
      else if (4 * static_cast<long long>(e.currentValue) < 3 * static_cast<long long>(e.price)) e.condition = 'F';
      else e.condition = 'G';
    } else {
      // Version 3 dates take 9 bytes instead of 7 and its line key 4 instead of 2, so its offsets
      // run 2 ahead after the first date, 4 after the second and 6 after the key.
      const bool v3 = version == 3;
      SetText(e.inventoryId, OldText(o, 0, 7).c_str());
      SetText(e.description, OldText(o, 7, 21).c_str());
      SetDate(e.purchaseDate, version, OldText(o, 28, v3 ? 9 : 7));
      e.status = static_cast<char>(o[v3 ? 37 : 35]);
      e.condition = static_cast<char>(o[v3 ? 38 : 36]);
      SetDate(e.dateRemoved, version, OldText(o, v3 ? 39 : 37, v3 ? 9 : 7));
      e.openingValue = wiz::CheckedCents(OldI32(o, v3 ? 48 : 44));
      e.price = wiz::CheckedCents(OldI32(o, v3 ? 52 : 48));
      e.quantity = OldI16(o, v3 ? 56 : 52);
      std::string remarks;
      for (int i = 0; i < 4; ++i) remarks += OldText(o, (v3 ? 58 : 54) + 51 * i, 51);
      SetText(e.remarks, remarks.c_str());
      e.replacementCost = wiz::CheckedCents(OldI32(o, v3 ? 262 : 258));
      e.lineKey = v3 ? OldI32(o, 266) : OldI16(o, 262);
      e.currentValue = wiz::CheckedCents(OldI32(o, v3 ? 270 : 264));
      e.fiscalYear = OldI16(o, v3 ? 274 : 268);
    }
    if (e.status != kStatusDeleted)
      yearEquipment_.items.push_back({e.purchaseDate, e.dateRemoved, e.openingValue, e.price, e.currentValue});
    Pack(e, out);
    return 1;
  };
  int ok = ConvertRecords(y, kFileEquip, OldEquipmentRecord::Size(version), kEquipmentRecordSize, map);
  NoteCut(y, "equipment items", read - kCapEquipment, std::to_string(kCapEquipment));
  return ok;
}

// Rewrites account 399 in place from the items and sales gathered earlier, so it must run after
// the accounts, equipment and transactions are converted. Without a live 399 it succeeds and
// changes nothing.
int CConversion::SettleEquipmentAccount(int y) {
  last_ = Outcome();
  if (equipmentAcctRow_ < 0) return Finish();
  EquipmentBook& book = yearEquipment_;
  char start[32];
  // The month is held from zero: year 2004 with month 8 gives "20040901".
  std::snprintf(start, sizeof start, "%4.4d%2.2d01", fiscalStartYear_, fiscalStartMonth_ + 1);
  book.start = start;
  for (const auto& [id, amount] : equipmentLineSales_) {
    const auto date = yearTransDates_.find(id);
    // A sale whose transaction has no known date counts as made on the year's first day.
    book.sales.push_back({date == yearTransDates_.end() ? book.start : date->second, amount});
  }
  // The previous version read 399 as the current values of its items, the
  // removed ones too, less the sales posted on it, and opened every year at
  // its items' values, whatever 399's opening balance said: the converted
  // year carries no sales, and 399 moves from the old reading to the rule's.
  // A balance the old reading did not explain (the items' file lost) keeps
  // its difference for the integrity check to ask about.
  long long oldReading = 0;
  for (const EquipmentBook::Item& item : book.items) oldReading += item.current;
  for (const EquipmentBook::Sale& sale : book.sales) oldReading -= sale.amount;
  book.openingBalance = book.OpeningValues();
  // Only the difference between the two readings is applied. A balance of 50000 with an old
  // reading of 48000 and a new one of 45000 becomes 47000, keeping the unexplained 2000.
  const long long current = equipmentAcct_.currentBalance + (book.BalanceNow() - oldReading);
  if (book.openingBalance == equipmentAcct_.openingBalance && current == equipmentAcct_.currentBalance)
    return Finish();
  const std::string name = NewFilePath(y, kFileAcct);
  auto fits = [](long long v) { return v >= -2147483647LL && v <= 2147483647LL; };
  if (!fits(book.openingBalance) || !fits(current)) {
    Fail(OldFilePath(y, kFileEquip) + " is damaged: account 399 cannot hold its items' values");
    return Finish();
  }
  equipmentAcct_.openingBalance = static_cast<LONG>(book.openingBalance);
  equipmentAcct_.currentBalance = static_cast<LONG>(current);
  BYTE bytes[kAccountRecordSize];
  Pack(equipmentAcct_, bytes);
  NewFile out;
  OwnedFolder alone;
  // Opened for update without truncating, since the other accounts are already in the file.
  if (!out.Open(FolderOfNew(name, &alone), NameIn(name), "rb+")) last_ = out.OpenFailure(wiz::kErrOpen);
  else if (!out.Seek(static_cast<long>(equipmentAcctRow_) * kAccountRecordSize) || !out.Write(bytes, sizeof bytes))
    Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
  // Closed even after a failure, but a close error is reported only if nothing failed before it.
  if (!out.Close() && Ok()) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
  return Finish();
}

int CConversion::ConvertFriends(int y) {
  const int version = oldVersion_;
  const CPhoneTypes phoneTypes;
  const int home = phoneTypes.GetCodeByName("Home");
  const int other = phoneTypes.GetCodeByName("Other");
  int read = 0;
  auto map = [&](const BYTE* o, BYTE* out) {
    if (++read > kCapFriends) return 0;
    const bool v3 = version == 3;
    FriendRecord f = Cleared<FriendRecord>();
    SetText(f.firstName, OldText(o, 0, 12).c_str());
    SetText(f.lastName, OldText(o, 12, 16).c_str());
    f.status = static_cast<char>(o[32]);
    char line1[32], line2[32];
    CopyText(line1, 28, OldText(o, 34, 27).c_str());
    CopyText(line2, 28, OldText(o, 61, 27).c_str());
    if (v3) {
      SetText(f.city, OldText(o, 88, 18).c_str());
      SetText(f.state, OldText(o, 106, 3).c_str());
      SetText(f.zip, OldText(o, 109, 11).c_str());
    } else {
      char cityLine[32];
      CopyText(cityLine, 28, OldText(o, 88, 27).c_str());
      // Before version 3 the city, state and zip share one line: the last address line that holds
      // text is split.
      char* source = cityLine[0] ? cityLine : line2[0] ? line2 : line1;
      char city[32] = {}, state[3] = {}, zip[11] = {};
      SplitCityStateZip(source, city, state, zip);
      SetText(f.city, city);
      SetText(f.state, state);
      SetText(f.zip, zip);
    }
    // Stored after the split, which empties the line it took the city from.
    SetText(f.address1, line1);
    SetText(f.address2, line2);
    SetText(f.phones[0].number, OldText(o, v3 ? 120 : 115, v3 ? 14 : 13).c_str());
    SetText(f.phones[0].extension, OldText(o, v3 ? 134 : 128, 5).c_str());
    f.phones[0].type = home;
    for (int i = 1; i < 4; ++i) f.phones[i].type = other;
    SetText(f.remarks, OldText(o, v3 ? 139 : 133, 51).c_str());
    for (int i = 0; i < 4; ++i) SetText(f.yearLabels[i], OldText(o, (v3 ? 190 : 184) + 5 * i, 5).c_str());
    // Summed in 64 bits: four amounts near the limit overflow 32.
    long long sum = 0;
    for (int i = 0; i < 4; ++i) {
      f.yearAmounts[i] = OldMoney(version, o, (v3 ? 210 : 204) + 4 * i);
      sum += f.yearAmounts[i];
    }
    // A total out of range is counted as a bad amount, which makes ConvertRecords fail the file:
    // four amounts of 600000000 sum to 2400000000. Zeroing it keeps the cast below in range.
    if (!v3 && (sum > 2147483647LL || sum < -2147483647LL)) {
      wiz::CountBadAmount();
      sum = 0;
    }
    f.total = v3 ? wiz::CheckedCents(OldI32(o, 28)) : static_cast<LONG>(sum);
    Pack(f, out);
    return 1;
  };
  int ok = ConvertRecords(y, kFileFos, OldFriendRecord::Size(version), kFriendRecordSize, map);
  NoteCut(y, "friends", read - kCapFriends, std::to_string(kCapFriends));
  return ok;
}
