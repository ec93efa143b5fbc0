// A year's books read as their next open holds them (store/YearBooks.h):
// the bytes are the journal of a small year folder holding two record
// files (an earlier version's undo journal when they carry its header).
// Whatever the bytes, each record file read through the journal is, byte
// for byte, the file the open's own recovery of that journal leaves,
// whether it writes the journal or keeps it (an entry that is no whole
// records, a file it writes into that the folder lacks), or its read says
// why it cannot be told; and the unit file's year and the change waiting
// are told without a fault, as are the openings the books hold
// (store/CarriedFigures.h).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "fuzz/FuzzTargets.h"
#include "store/CarriedFigures.h"
#include "store/DataFiles.h"
#include "store/JournalRecovery.h"
#include "store/UndoJournal.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace fuzz {

void YearBooksRead(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string major = DataFormatMajor();
  const bool old = size >= 8 && std::string(reinterpret_cast<const char*>(data), 8) == "KSUNDO1\n";
  const std::string journal = old ? UndoJournalName("09") : "post" + major + "09.jnl";
  const std::string folder = WorkFolder() + "/yearbooks";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::vector<std::uint8_t> record(64, 0x5A);
  for (const char* stem : {"acct", "trans"})
    WriteWhole(folder + "/" + stem + major + "09.dat", record.data(), record.size());
  const std::string unit = "Fiscal Date = 002009\r\n";
  WriteWhole(folder + "/unit" + major + "09.dat", reinterpret_cast<const std::uint8_t*>(unit.data()), unit.size());
  WriteWhole(folder + "/" + journal, data, size);

  const YearFileKind* kinds[] = {&kAccountsFile, YearFileOfPath(TransPath)};
  std::vector<std::string> read(2);
  std::vector<bool> told(2);
  {
    const OwnedFolder owner = OwnedFolder::Open(folder);
    const YearFolder year(&owner, "09");
    const YearBooks books(year);
    ReachedReader();
    for (int i = 0; i < 2; ++i) {
      const Outcome got = books.ReadFile(*kinds[i], &read[i]);
      FuzzCheck(got || !got.Text().empty(), "a read that cannot tell says why");
      told[i] = static_cast<bool>(got);
      // Entries that would make files of gigabytes are sound but too slow
      // to act on here.
      if (got && read[i].size() > (1u << 20)) return;
    }
    std::string change;
    const Outcome waits = books.Waiting(&change);
    FuzzCheck(waits || !waits.Text().empty(), "a journal that cannot be read says why");
    BooksYear of;
    (void)books.OfYear("2009", "The folder", &of);
    // What the books opened with, read from the same files by the
    // comparison with the year they were made from.
    CarriedFiguresOf openings;
    std::string start;
    const Outcome opened = OpeningsOf(books, &openings, &start);
    FuzzCheck(opened || !opened.Text().empty(), "openings that cannot be read say why");
  }
  // Applied or kept, the files are what the look said.
  JournalRecovered what;
  (void)RecoverPostingJournal(OwnedFolder::Open(folder), "09", &what);
  for (int i = 0; i < 2; ++i) {
    if (!told[i]) continue;
    std::string now;
    std::string why;
    FuzzCheck(ReadRegularFile(OwnedFolder::Open(folder), YearFileName(*kinds[i], "09"), 1 << 30, &now, &why),
              "the recovered file reads");
    FuzzCheck(now == read[i], "the books read through the journal are those its recovery leaves");
  }
}

}  // namespace fuzz
