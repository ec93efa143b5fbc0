#include "app/UnusableJournal.h"


#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "app/Backup.h"
#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/KeyValueLines.h"
#include "common/Messages.h"
#include "common/Outcome.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "store/Integrity.h"
#include "store/OperationRecord.h"

namespace {

// Not six letters long: "<journal>.XXXXXX" is a whole write's temporary,
// which the start's tidy removes.
constexpr const char* kKeptAsideSuffix = ".unreadable";

// A journal of the program folder: that folder, opened once for every look
// and change the way out makes, and the journal's name in it.
struct JournalIn {
  OwnedFolder folder;
  std::string name;
  std::string path;  // for the words
};

JournalIn OpenJournalFolder(const std::string& journal) {
  return JournalIn{OwnedFolder::Open(FolderHolding(journal)), NameIn(journal), journal};
}

// The `n`th name beside the journal it may be set aside under.
std::string KeptAsideName(const std::string& journal, int n) {
  return journal + kKeptAsideSuffix + (n < 2 ? std::string() : "-" + std::to_string(n));
}

// A name beside the journal that nothing holds yet, for the words: an
// earlier journal kept aside stays as it is.
std::string KeptAsideName(const JournalIn& j) {
  int n = 1;
  // Only for the words: the move itself never replaces what a name holds.
  while (n < 1000 && !j.folder.LookAt(KeptAsideName(j.name, n), LookFor::kFile).NotThere()) ++n;
  return KeptAsideName(j.path, n);
}

// Moves the journal to the first of its names aside that is free when the
// move is made (`aside` gets its path): the move itself never replaces what
// stands under a name, so one taken since the look is passed over.
Outcome MoveAside(const JournalIn& j, std::string* aside) {
  for (int n = 1;; ++n) {
    *aside = KeptAsideName(j.path, n);
    const Outcome moved = RenameOperationRecord(j.folder, j.name, KeptAsideName(j.name, n));
    if (moved || moved.Error() != EEXIST || n >= 1000) return moved;
  }
}

// Every listed year is checked at its next open: the operation may have
// changed any of them part-way. The marks are on the disk before the
// journal goes aside, so that a stop in between only asks again. A year
// that cannot take the mark never holds the way out back (it would at
// every start, and the deletion of a year whose folder is gone with it):
// its mark is kept for this run, and the words (empty when every year took
// it) say which year and why, and how its check is run later.
std::string MarkEveryYearForTheCheck() {
  std::string notMarked;
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    const std::string year = std::string("FY") + node->year, folder = node->folder;
    const std::string mark = JoinPath(folder, IntegrityMarkName());
    const OwnedFolder owner = OwnedFolder::Open(folder);
    if (const Look under = owner.IsOpen() ? owner.LookAt(IntegrityMarkName(), LookFor::kFile) : Look();
        under.answer == LookAnswer::kNotItsKind && std::strcmp(under.what, "a folder where a file belongs") == 0) {
      // Anything under the mark's name asks for the check at every open.
      notMarked += "\n" + year + ": a folder stands under " + mark + ", which has the check run at each open of the "
                   "year; move it out of the year's folder";
      continue;
    }
    if (MarkFolderForIntegrityCheck(folder)) continue;
    const int error = errno;
    KeepIntegrityMarkInMemory(folder);
    // As the folder was when the mark was first looked for.
    const Look& there = owner.Opened();
    const bool gone = there.NotThere() || (there.answer == LookAnswer::kNotItsKind && there.where.empty() &&
                                           std::strcmp(there.what, "a link") != 0);
    const std::string later =
        "; it is checked if it is opened before the program ends, else run the Data Integrity Check from the Edit "
        "menu when it is next opened";
    if (gone)
      notMarked += "\n" + year + ": its folder " + folder + " is not there now (a drive not connected, or the "
                   "folder moved)" + later;
    else
      notMarked += "\n" + year + ": the mark could not be left in " + folder + " (" + std::strerror(error) +
                   (error == EROFS || error == EACCES || error == EPERM ? ": it cannot be written" : "") + ")" +
                   later;
  }
  return notMarked.empty() ? std::string()
                           : "\n\nThe data integrity check could not be asked for in every fiscal year:" + notMarked;
}

// `aside` gets the name the journal was moved to (or, failed, the last one
// tried): one taken since the question named the first free one is passed
// over, and the words name the one used.
Outcome KeepAside(const JournalIn& j, std::string* aside, std::string* notMarked) {
  *notMarked = MarkEveryYearForTheCheck();
  if (const Outcome moved = MoveAside(j, aside); !moved)
    return moved.As("The journal " + j.path + " could not be kept aside as " + *aside);
  return Outcome();
}

// What the journal still tells of its operation, and where what it never
// placed waits: never that the operation was finished, which it cannot say.
std::string WhatItHolds(const JournalIn& j) {
  std::string operation, year, folder;
  JournalOperation kind = JournalOperation::kNone;
  if (const RecordText read = ReadOperationRecord(j.folder, j.name); read.answer == RecordRead::kRead)
    (void)ForEachKeyValueLine(read.text, [&](const std::string& key, const std::string& value) {
      std::string* to = key == "Operation" ? &operation : key == "Year" ? &year : key == "Folder" ? &folder : nullptr;
      if (to && to->empty()) *to = value;
      return Outcome();
    });
  std::string holds = operation.empty() || year.empty()
                          ? "Which operation it was cannot be read from it. "
                          : "It was a " +
                                std::string(JournalOperationWords(
                                    JournalOperationNamed(operation, &kind) ? kind : JournalOperation::kNone)) +
                                " fiscal year " + year + (folder.empty() ? "" : " (" + folder + ")") + ". ";
  holds += "Each fiscal year's books are as its own folder holds them: whatever of such an operation is kept there "
           "is finished or undone when the year is next opened.";
  std::string waiting;
  // The journal's folder is the program folder.
  for (const ProgramFileCopy& copy : ProgramFileCopies(ProgramFolder)) {
    if (!j.folder.LookAt(NameIn(copy.file) + ".part~", LookFor::kFile).NotThere()) waiting += "\n" + copy.file + ".part~";
  }
  if (!waiting.empty())
    holds += " The program files a restore brought were not put in place (those in use are the ones from before "
             "it); its copies of them wait beside them:" + waiting;
  return holds;
}

// The way out both journals that cannot be used get: asked; on No told
// what stays; on Yes kept aside under its new name, the years marked for
// the check, and told.
void OfferToKeepAside(const JournalIn& j, const std::string& question, const std::string& stays,
                      const std::function<std::string(const std::string& aside)>& done) {
  if (AskQuestion(question.c_str(), ANSWER_YES, 0) != ANSWER_YES) {
    DispMessage(stays.c_str(), MSG_WARNING);
    return;
  }
  std::string aside, notMarked;
  if (Outcome kept = KeepAside(j, &aside, &notMarked); !kept) {
    kept.As(kept.Text() + "; the journal stays, and the next start asks again" + notMarked).Show(MSG_ERROR);
    return;
  }
  DispMessage((done(aside) + notMarked).c_str(), notMarked.empty() ? MSG_INFORMATION : MSG_WARNING);
}

}  // namespace

void OfferWayOutOfUnusableJournal(const std::string& why) {
  const std::string journal = YearJournalPath(ProgramFolder);
  const JournalIn j = OpenJournalFolder(journal);
  const std::string aside = KeptAsideName(j);
  const std::string holds = WhatItHolds(j);
  const std::string question =
      "The journal " + journal + " of a year operation (a backup, restore, rollover or deletion) that was stopped "
      "part-way cannot be used (" + why + "): what that operation did cannot be finished or undone from it. " + holds +
      "\n\nWhile it is there no backup, restore, rollover or deletion can be done.\n\nThe program can have the data "
      "integrity check run on each fiscal year when it is next opened (the current year's now), keep the journal "
      "aside as " + aside + " and allow those operations again. Make a backup of each year once it has been "
      "checked.\n\nDo you wish to do so now";
  OfferToKeepAside(j, question,
                   "The journal " + journal + " stays: no backup, restore, rollover or deletion can be done while "
                   "it is there. The next start asks again. " + holds,
                   [&](const std::string& as) {
                     return "The journal was kept aside as " + as + ". Backup, restore, rollover and deletion can "
                            "be done again. The data integrity check runs on each fiscal year when it is next "
                            "opened: make a backup of each year once it has been checked.\n\nWhat stopped "
                            "operations left in the program folder and the year folders (working folders named "
                            ".rollover-... or .restore-..., files ending in .part~) is kept while " + as + " is "
                            "there: it may hold the only copy of files the operation replaced. " + holds;
                   });
}

Look HoldsKeptAsideYearJournal(const char* programFolder) {
  const std::string journal = YearJournalPath(programFolder);
  const std::string prefix = journal.substr(journal.rfind('/') + 1) + kKeptAsideSuffix;
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = OwnedFolder::Open(programFolder).List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  // A folder under such a name was never a journal set aside, and names
  // nothing the tidy must keep.
  Look found;
  for (const OwnedFolder::Entry& e : entries)
    if (e.name.rfind(prefix, 0) == 0 && e.kind != OwnedFolder::EntryKind::kFolder) found.answer = LookAnswer::kFile;
  return found;
}

void OfferWayOutOfUnusableParkedJournal(const std::string& journal, const std::string& why) {
  const JournalIn j = OpenJournalFolder(journal);
  const std::string aside = KeptAsideName(j);
  const std::string holds = WhatItHolds(j);
  const std::string question =
      "The journal " + journal + " of a year operation that was stopped part-way, kept aside to wait for its "
      "year, cannot be used (" + why + "): what that operation did cannot be finished or undone from it. " + holds +
      "\n\nIt holds back no other operation, but it stays and is told at every start.\n\nThe program can have the "
      "data integrity check run on each fiscal year when it is next opened (the current year's now) and set the "
      "journal aside for good as " + aside + ". Make a backup of each year once it has been checked.\n\nDo you "
      "wish to do so now";
  OfferToKeepAside(j, question,
                   "The journal " + journal + " stays; nothing it names is touched, and the next start asks "
                   "again. " + holds,
                   [&](const std::string& as) {
                     return "The journal was set aside as " + as + ". The data integrity check runs on each fiscal "
                            "year when it is next opened: make a backup of each year once it has been checked.\n\n"
                            "What its stopped operation may have left (working folders named .rollover-... or "
                            ".restore-... that carry its name, program files ending in .part~) is kept while " + as +
                            " is there: it may hold the only copy of files the operation replaced. " + holds;
                   });
}

Outcome SetParkedJournalAside(const std::string& journal) {
  std::string aside;
  if (const Outcome moved = MoveAside(OpenJournalFolder(journal), &aside); !moved)
    return moved.As("The journal " + journal + " could not be set aside as " + aside);
  return Outcome();
}
