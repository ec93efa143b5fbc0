// The year an open takes books for is the one the list names them: a
// year's books are read by their own dates (store/DayCounted.h), which
// their unit file gives. A unit file that dates them as another year (one
// copied from the next year's folder, a "Fiscal Date" edited by hand) would
// have every figure taken by date, the data integrity check and every later
// backup go by the wrong year, and the list, the file names and the
// transactions' dates say otherwise. So the open reads the year the unit
// file says and, where it is not the year listed, does nothing by those
// dates: it says so, and, where the transactions do not tell against it,
// offers to mend the unit file to date the books as the year listed (only
// the year moves, the first month stays), else refuses, naming both.
#pragma once

#include "common/Outcome.h"
#include "store/YearNaming.h"

class OwnedFolder;

// For the books of `yy` just loaded from the held `folder` (the unit file
// read into the loaded year's dates), opened as the listed fiscal year of
// those two digits: done when the unit file dates them as that year, or
// once it is mended on Yes (written and read again); failed with the words
// that refuse the year otherwise. `naming` is the installation's naming of
// its years as it stood before this open read anything.
Outcome BooksDatedAsListed(const OwnedFolder& folder, const char* yy, YearNaming naming);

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
