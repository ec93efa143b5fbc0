// Writers of old installations of versions 1, 2 and 3: the configuration,
// the unit file and every record file in the old layouts, in a temporary
// folder that also holds the new installation's folder.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace oldinst {

// One old record built field by field.
class OldRec {
 public:
  explicit OldRec(int size) : bytes_(static_cast<std::size_t>(size), 0) {}
  OldRec& I16(int off, int v);
  OldRec& I32(int off, long v);
  OldRec& F32(int off, float v);
  OldRec& Text(int off, int width, const std::string& text);
  OldRec& Byte(int off, int v);
  const std::vector<BYTE>& Bytes() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

// An equipment item of an old year, entered by hand, in good condition
// (version 1 keeps no inventory number).
struct OldItem {
  std::string inventory, description;
  std::string purchased, removed;  // yyyymmdd; removed empty while held
  long opening = 0, price = 0, current = 0;
};

class OldInstall {
 public:
  explicit OldInstall(int version);
  ~OldInstall();
  OldInstall(const OldInstall&) = delete;
  OldInstall& operator=(const OldInstall&) = delete;

  int Version() const { return version_; }
  const std::string& Base() const { return base_; }
  // The previous installation's folder and the new installation's.
  const std::string& OldFolder() const { return old_; }
  const std::string& NewFolder() const { return new_; }
  // The old folder of a year ("FY08" below the old folder).
  std::string YearFolder(const std::string& yy) const;
  // Path of an old file of a year ("acct", "08") or of the program folder
  // (yy empty).
  std::string OldPath(const std::string& stem, const std::string& yy) const;

  // The old configuration naming the years (two or four digits) with
  // backslashed drive paths, as "C:\TROOP\FY08".
  void WriteConfig(const std::vector<std::string>& years, const std::string& extra = std::string());
  void WriteText(const std::string& path, const std::string& text);
  void WriteRecords(const std::string& stem, const std::string& yy, const std::vector<OldRec>& recs);

  // A small, consistent year: accounts, a budget, equipment, a friend,
  // scouts, an adult, a deleted member and a dummy member standing for the
  // sub-unit Eagle, two transactions (one split among two scouts), support
  // lines, splits and sub-accounts with free slots, reserves, a schedule
  // and participants (version 1: DUES lines and amounts owed), and for
  // version 3 a worksheet. With `tentSold` the tent is sold for 60.00 on
  // 1 June by a deposit whose line is account 399, and taken out of service
  // on 1 July at no value: the old program then held 399 at the items'
  // current values less that sale, ($60.00). `moreItems` follow the tent in
  // the equipment file, each a use of 399. A year of another number than 08
  // has its unit file and transactions dated as its own, as the old program
  // kept them (every other date as 2008's).
  void WriteStandardYear(const std::string& yy, bool tentSold = false, const std::vector<OldItem>& moreItems = {});
  // The standard year in another shape, each as the previous version's
  // books may hold it (versions 2 and 3, which keep reserves).
  struct Shape {
    bool tentSold = false;
    // The popcorn sale's number (0: the old program's deposit without one).
    long popcornNumber = 1001;
    // With an amount, the popcorn sale brings in that much more, kept by
    // the troop, while its line puts `lineReserves` into the camp reserve
    // (710; -1: only the members' 50.00) and its split keeps a troop's
    // share of `storedTroopShare`: the old program counted 520 by the
    // line's amount and 710 by its reserve.
    long troopKeeps = 0;
    long storedTroopShare = 0;
    long lineReserves = -1;
    // With an amount, the popcorn sale's line puts nothing into a reserve
    // (it names none), `lineReserves` aside.
    bool lineWithoutReserve = false;
    // Anna's share of the popcorn sale puts this much more into the
    // reserve than the cash she brought (the share's account amount).
    long annaReservePart = 0;
    // The deleted member Dan (row 3) still holds a reserve of 100.00 in 710
    // and a participation in the dues schedule.
    bool deletedKeepsRecords = false;
    std::vector<OldItem> moreItems;
  };
  void WriteStandardYear(const std::string& yy, const Shape& shape);
  // Dates the transaction at `index` (0 for the first) of the year's old
  // transactions file `yyyymmdd`, in the version's layout; false when the
  // file holds no such transaction or could not be written. (No test
  // assertion here: the fault drivers build this file without the test
  // library.)
  [[nodiscard]] bool RedateTransaction(const std::string& yy, int index, const std::string& yyyymmdd);
  // Makes the standard year `yy` (written by WriteStandardYear, which dates
  // the books of 08, and of every number as that year's own) the books of
  // fiscal year `year`: its unit file's fiscal date, and its two
  // transactions on the same days of that year. False when a file could
  // not be read or written.
  [[nodiscard]] bool DateStandardYearAs(const std::string& yy, int year);

 private:
  // The year's old equipment file holding `items`, in file order.
  void WriteEquipment(const std::string& yy, const std::vector<OldItem>& items);

  int version_;
  std::string base_, old_, new_;
};

// Byte-level reading of a converted file.
std::vector<BYTE> ReadFile(const std::string& path);
long I32At(const std::vector<BYTE>& b, std::size_t off);
int I16At(const std::vector<BYTE>& b, std::size_t off);
std::string TextAt(const std::vector<BYTE>& b, std::size_t off, std::size_t width);

}  // namespace oldinst
