#include "app/RestoreQuestion.h"

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/BackupManifest.h"
#include "app/BooksApart.h"
#include "common/OwnedFolder.h"
#include "store/DayCounted.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"
#include "store/YearsBeside.h"

namespace {

// "2 postings (a; b; c; and 4 more)": at most five named.
std::string Counted(const std::vector<std::string>& named, const char* one, const char* many) {
  constexpr std::size_t kMostNamed = 5;
  std::string text = std::to_string(named.size()) + " " + (named.size() == 1 ? one : many) + " (";
  for (std::size_t i = 0; i < named.size() && i < kMostNamed; ++i) text += (i == 0 ? "" : "; ") + named[i];
  if (named.size() > kMostNamed) text += "; and " + std::to_string(named.size() - kMostNamed) + " more";
  return text + ")";
}

// When the set was made, as its manifest says.
std::string MadeWords(const OwnedFolder& set) {
  std::vector<OwnedFolder::Entry> entries;
  (void)set.List(&entries);
  std::string text;
  BackupManifest manifest;
  if (ReadBackupManifestText(set, YearFolder::NameAsListed(entries, BackupManifestName()), &text) &&
      ParseBackupManifest(text, &manifest))
    if (const std::string made = BackupMadeText(manifest.made); !made.empty()) return ", made on " + made;
  return ", which does not record when it was made (a backup of an earlier version)";
}

}  // namespace

std::string RestoreReplacesText(const char* year, const YearFolder& books, const OwnedFolder& set) {
  const YearFolder setYear(&set, books.YY());
  const YearBooks held(books), copies(setYear, YearBooks::Read::kCopies);
  std::string text = "Restoring replaces the books of fiscal year " + std::string(year) + " in " + books.Folder() +
                     " with the backup in " + set.Path() + MadeWords(set) + ". ";
  const std::string others = "every other change made since the backup (accounts, budgets, schedules, friends, "
                             "equipment) goes back to the backup's";
  PostingsApart apart;
  if (const Outcome read = BooksHeldApart(held, copies, &apart); !read) {
    text += "What the books there hold that the backup lacks could not be read (" + read.Text() +
            "): whatever they hold is replaced. ";
  } else {
    // A posting changed since the backup is one each holds that the other
    // lacks: where the backup holds postings the books do not, theirs may
    // be changed ones rather than new.
    const bool backupHolds = !apart.onlySecond.empty();
    if (apart.onlyFirst.empty() && apart.membersOnlyFirst.empty()) {
      text += "The books there hold no posting and no member the backup lacks; ";
    } else {
      std::string lost;
      if (!apart.onlyFirst.empty())
        lost = Counted(apart.onlyFirst, "posting", "postings") +
               (backupHolds ? " that the backup does not hold as they are (each made or changed since it)" : "");
      if (!apart.membersOnlyFirst.empty())
        lost += (lost.empty() ? "" : " and ") + Counted(apart.membersOnlyFirst, "member", "members");
      const bool members = !apart.membersOnlyFirst.empty();
      text += "The books there hold " + lost + (backupHolds && !members ? "" : " that the backup lacks") +
              ": restoring loses them as they stand, and ";
    }
    if (backupHolds)
      text += "the backup puts back its " + Counted(apart.onlySecond, "posting", "postings") +
              " that the books no longer hold as the backup does (each changed or deleted since); ";
    text += others + ". ";
  }
  // A change called saved that is not yet in the files is the books' all
  // the same, and goes with them.
  if (std::string waiting; held.Waiting(&waiting) && !waiting.empty())
    text += "Among what they hold is a change saved last that still waits in their journal to be written into "
            "their files (" + waiting + "): it is lost too. ";
  BooksYear of;
  const Outcome ofYear = copies.OfYear(year, "The backup", &of, YearsListedBeside(std::atoi(year)));
  if (ofYear && of.outside > 0)
    text += "The backup holds " + std::to_string(of.outside) + " of its " + std::to_string(of.transactions) +
            " transactions dated outside fiscal year " + year + " (" + of.months + "): " + of.outsideWords +
            "; " + OutsideDatesCountText() + ". ";
  // Its unit file dates its books otherwise than they are: restored only
  // mended, which the treasurer agrees to with the rest.
  if (of.verdict == BooksVerdict::kMend)
    text += ofYear.Text() + ". The restore " + UnitFileMendWords(of, year) + ". ";
  // Books that read either way: the restored year's open asks which.
  if (of.otherReading)
    text += "Its books may be fiscal year " + std::string(year) + " as " + of.months + " or as " + of.mendMonths +
            ": the year's open after the restore asks which. ";
  return text;
}
