// The unit information file of a year: read, and when it reads, written and
// read back to the same fiscal dates. A set's check of the same file (a
// backup set's, a year's folder given to be listed) takes the date the
// open gives the year, and refuses every file the open does not take.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "fuzz/FuzzTargets.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

namespace fuzz {

void UnitFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  std::string path = WorkFolder() + "/unit408.dat";
  std::snprintf(UnitPath, sizeof UnitPath, "%s", path.c_str());
  WriteWhole(path, data, size);
  // The open reads the unit file only in the year's folder it holds.
  FuzzCheck(static_cast<bool>(LockYearFolder(WorkFolder(), "08")), "the year's folder is held");
  ReachedReader();
  const int opened = ReadWriteUnitInfo(0);
  // The check of a set holding this file, asked for the year the open
  // dates it as (no year listed: named by its start), and for the year
  // before it.
  FreeYearList();
  const OwnedFolder folder = OwnedFolder::Open(WorkFolder());
  const YearFolder books(&folder, "08");
  char asked[16];
  std::snprintf(asked, sizeof asked, "%d", opened == 1 ? FiscalStartYear : 2008);
  BooksYear of;
  const Outcome check = YearBooks(books, YearBooks::Read::kCopies).OfYear(asked, "The set", &of);
  FuzzCheck(of.dated == (opened == 1), "the set's check dates the books exactly when the open takes the file");
  if (opened != 1) {
    FuzzCheck(!check, "a file that dates nothing refuses the set, saying nothing tells its year");
    FuzzCheck(FiscalStartDate[0] == 0 && FiscalEndDate[0] == 0, "a refused file leaves no fiscal dates");
    return;
  }
  FuzzCheck(static_cast<bool>(check), "the set's check takes the year the open dates");
  std::snprintf(asked, sizeof asked, "%d", FiscalStartYear - 1);
  FuzzCheck(!YearBooks(books, YearBooks::Read::kCopies).OfYear(asked, "The set", &of),
            "the set's check refuses the year before the one the open dates");
  FuzzCheck(std::strlen(FiscalStartDate) == 8 && std::strlen(FiscalEndDate) == 8, "fiscal dates of eight digits");
  FuzzCheck(std::strcmp(FiscalStartDate, FiscalEndDate) < 0, "the year ends after it starts");
  std::string start = FiscalStartDate, end = FiscalEndDate;
  FuzzCheck(ReadWriteUnitInfo(1) == 1, "the unit file is written");
  FuzzCheck(ReadWriteUnitInfo(0) == 1, "the written unit file reads");
  FuzzCheck(start == FiscalStartDate && end == FiscalEndDate, "unit file round trip");
}

}  // namespace fuzz
