// A year's books in a folder, as the next open of that folder would hold
// them: the one object every look at a year's books asks, whoever looks
// (the open, File > Restore and the folder it replaces, the relisting of
// a year's own folder, the deletion, the start's recovery).
//
// What it answers, each read through the folder held (a YearFolder, lent by
// whoever holds it and outliving this):
// - which of the year's record files lie there;
// - each record file's bytes as the year's next open leaves them: a year
//   operation stopped there is settled first by whoever opens the year
//   (store/YearOperation.h), so a restore that took effect brings in its
//   working folder's files in the place of the year's (their journals
//   dropped with them), and a deletion that took effect leaves none; then
//   an earlier version's undo journal is rolled back and a change committed
//   to the posting journal laid over the files, each as the open's recovery
//   decides before it writes (store/JournalRecovery.h): a journal it keeps
//   (none of the program's changes, or one of a file the folder lacks) is
//   laid over nothing. An operation whose outcome rests on what only
//   carrying it out tells (a rollover undone, a conversion's books put
//   back, an earlier version's mark), or that the open cannot carry out,
//   is not foreseen: its books are read once it is settled, and the words
//   say so;
// - the fiscal year they are, judged from their unit file, read the same
//   way, and their transactions' dates (store/BooksYear.h);
// - a change waiting in the posting journal, and a year operation stopped
//   there;
// - what the folder holds, byte for byte (store/BooksAsFound.h), which an
//   answer given about the books holds for.
//
// A backup set's folder (kCopies) is read as the restore copies it: the
// files alone, nothing beside them acted on (a journal there is no file
// of the set).
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/BooksAsFound.h"
#include "store/BooksYear.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

struct PostingJournalEntry;
struct stat;
struct UndoJournalEntry;
struct YearFileKind;
struct UnitFileLines;

class YearBooks {
 public:
  enum class Read { kNextOpen, kCopies };
  explicit YearBooks(const YearFolder& year, Read read = Read::kNextOpen);
  // The books of the folder an operation holds; none when it holds no
  // folder of the year (an operation that has none of its kind).
  explicit YearBooks(const HeldYearFolder& held);

  // Whether there is a year's folder at all (else every look answers
  // "not there").
  bool Exists() const { return year_ != nullptr; }
  const YearFolder& Year() const { return *year_; }

  // The year's record files in the folder: kFile, some lie there; kNotThere,
  // none (or no folder); else the folder's own answer (not known).
  Look RecordFiles() const;
  bool There() const { return RecordFiles().There(); }

  // The year operation stopped there, as its journal reads (kNone: none,
  // or none left half done at all; `op` gets it when whole).
  JournalFound Stopped(YearOperation* op = nullptr) const;
  // Empty when the books the next open holds can be told now; else the
  // words after "which postings ... hold is known only once": that an
  // operation stopped there is settled first.
  std::string NotForeseen() const;
  // A change committed to the posting journal there and not yet written
  // into the files (or an earlier version's change to be undone), that the
  // next open writes, in the words it tells it with ("" when none waits: a
  // journal it keeps is no part of the books); failed, saying why, when a
  // journal there cannot be read.
  Outcome Waiting(std::string* change) const;

  // The bytes of the record file of `kind` as the next open leaves them
  // (empty when none lies there). Failed, naming the file or journal and
  // why, when one cannot be read or the books are not foreseen.
  Outcome ReadFile(const YearFileKind& kind, std::string* bytes) const;
  // Its unit file's lines read the same way, as the open reads them.
  Outcome Unit(UnitFileLines* lines) const;
  // The fiscal year the books are, judged for fiscal year `year` (four
  // digits) asked of them (store/BooksYear.h): `found` gets what their unit
  // file and their transactions say and the verdict. Done when they are
  // that year as their unit file dates them (kAsDated); failed otherwise,
  // with the words that say why after `where` ("The backup in folder ..."):
  // a unit file that dates no year the open takes, or that the books say
  // otherwise than it dates them (kMend, kNotTold, kAnotherYears: the
  // caller judges what each is to it).
  // Judged beside the years listed (`beside`, store/YearsBeside.h) where
  // given.
  Outcome OfYear(const char* year, const std::string& where, BooksYear* found,
                 const std::vector<ListedYearMonths>& beside = {}) const;

  // The device and inode of the accounts file ("" when none lies there).
  std::string AccountsFileIdentity() const;
  // Whether the accounts file lying there is the one of `identity` (device
  // and inode, "<dev>.<ino>" in hex, as an earlier version's journal names
  // the books it brought in): kFile, it is; not there, no folder, no such
  // file, or another file under its name; else the folder's or the file's
  // look as it answered (cannot be looked at, or what the program never
  // makes there), when it cannot be told. `looked` (when given) gets the
  // path of the file looked at, once the folder could be listed.
  Look AccountsFileIs(const std::string& identity, std::string* looked = nullptr) const;
  // The accounts file under its name as the folder lists it: kFile, the
  // year's books lie there; not there; else the folder's or the file's look
  // as it answered. `looked` as above.
  Look AccountsFile(std::string* looked = nullptr) const;
  // What the folder holds now, byte for byte, but `leaveOut`.
  BooksAsFound AsFound(const std::string& leaveOut = std::string()) const;

 private:
  std::string NameOf(const YearFileKind& kind) const;
  Look LookAtAccountsFile(std::string* looked, struct stat* st) const;
  Outcome Journals(std::vector<UndoJournalEntry>* undone, std::vector<PostingJournalEntry>* redone) const;
  Outcome Overlaid(const std::string& name, std::string* bytes) const;

  const YearFolder* year_;
  Read read_;
};
