// The year an open takes books for is the one the list names them: a
// year's books are read by their own dates (store/DayCounted.h), which
// their unit file gives. A unit file that dates them otherwise than the
// books are (one copied from another year's folder, a "Fiscal Date" edited
// by hand) would have every figure taken by date, the data integrity check
// and every later backup go by the wrong months, while the list, the file
// names and the transactions' dates say otherwise. So the open judges the
// books as every look does (store/BooksYear.h) and, where they are not the
// year listed as their unit file dates them, does nothing by those dates:
// it offers to mend the unit file where the books' own dates tell their
// months (the first month and the year together), and otherwise refuses,
// saying why and what gives them their months.
#pragma once

#include <string>

#include "common/Outcome.h"

class OwnedFolder;
struct BooksYear;

// For the books of `yy` just loaded from the held `folder` (the unit file
// read into the loaded year's dates), opened as the listed fiscal year of
// those two digits, judged beside the years the configuration lists
// (store/YearsBeside.h): done when they are that year as their unit file
// dates them, or once it is mended on Yes (written and read again); failed
// with the words that refuse the year otherwise, cancelled where the
// treasurer declined what was asked (File > Open asks again).
Outcome BooksDatedAsListed(const OwnedFolder& folder, const char* yy);

// Mends the unit file of the books loaded (in the year's folder held) to
// date them as `judged` says they are (BooksVerdict::kMend): the first
// month and the year its months start in, every other line as the file
// holds it now; the loaded year's dates read from it again. Failed, told
// by the unit file's writer, when it could not be written or read back.
Outcome MendUnitFileOfBooksLoaded(const BooksYear& judged);

// While one lives, the open is the restore's of its copy of a set, in its
// working folder inside the year's folder `yearFolder`: a question of the
// open names the year's folder, and says that Cancel restores nothing.
class OpensRestoredCopy {
 public:
  explicit OpensRestoredCopy(const std::string& yearFolder);
  ~OpensRestoredCopy();
  OpensRestoredCopy(const OpensRestoredCopy&) = delete;
  OpensRestoredCopy& operator=(const OpensRestoredCopy&) = delete;

 private:
  const std::string* before_;
  std::string folder_;
};

// While one lives, the open takes the unit file's dates as they stand: the
// rollover opens its copy of the year it rolls over as the new year, which
// is dated anew by its last step (the new year's unit file), and reads the
// old year's dates until then.
class OpensCopyAsNewYear {
 public:
  OpensCopyAsNewYear();
  ~OpensCopyAsNewYear();
  OpensCopyAsNewYear(const OpensCopyAsNewYear&) = delete;
  OpensCopyAsNewYear& operator=(const OpensCopyAsNewYear&) = delete;
  static bool Active();

 private:
  bool before_;
};

// While one lives, the open mends unasked a unit file it judges to need
// the mend `agreed` names (the same months): the treasurer agreed to it in
// the question of the act that opens the books (the relisting's of a
// year's own folder, the restore's of a set), asked of the same books. A
// mend to other months is asked about as ever; an `agreed` that is no
// mend agrees to none.
class UnitFileMendAgreed {
 public:
  explicit UnitFileMendAgreed(const BooksYear& agreed);
  ~UnitFileMendAgreed();
  UnitFileMendAgreed(const UnitFileMendAgreed&) = delete;
  UnitFileMendAgreed& operator=(const UnitFileMendAgreed&) = delete;
  // Whether the mend `judged` needs is the one agreed to.
  static bool Covers(const BooksYear& judged);

 private:
  int before_;
};
