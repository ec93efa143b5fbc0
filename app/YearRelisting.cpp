#include "app/YearRelisting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/BooksDates.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Outcome.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/base/OwnFile.h"
#include "store/DataFiles.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

namespace {

// Why the list's entry for `node` gives no books now (its folder not there,
// empty, a link, unreadable: the start's words, but the way to list it
// elsewhere, which is being taken), or empty when it does.
std::string ListedFolderUnreachable(const FiscalYearNode* node) {
  return node ? YearFolderUnreachableText(node->year, node->folder, false) : std::string();
}

// What a year's folder given to be listed is, as its first looks found it
// before anything of it changed: the folder held from the first look to
// the configuration's write, what its files say, and the list's entry for
// its year as the question names it.
struct Candidate {
  std::string year;  // four digits
  std::string folder;
  OfferFrom from = OfferFrom::kRestore;
  HeldYearFolder held;
  std::string halfDone;       // an operation stopped part-way there, settled once agreed to: its words
  std::string dates;          // the months its unit file dates the books in (none read yet: empty)
  std::string unitWords;      // what says which unit they are of
  std::string listed;         // the folder the list has the year in ("": none)
  std::string listedWhy;      // why that folder gives no books now ("": it does)
  std::string later;          // which of the two holds the later postings, when both give books
  bool loaded = false;        // the year listed is the one open now
};

std::string Refused(const Candidate& c) {
  std::string text = "Fiscal year " + c.year + " was not listed in " + c.folder;
  if (!c.listed.empty()) text += " (it stays listed in " + c.listed + ")";
  return text;
}

// The unit a year's folder is of, as what says it says: the copy of the
// unit settings in the folder (its own: a backup of it left one), and the
// stored unit settings of the program folder it lies in (its place, which a
// folder copied in from elsewhere shares). Each known only when it reads.
struct FolderUnit {
  BackupSetUnit own, place;
  std::string ownFile, placeFolder;
};

FolderUnit UnitOfYearFolder(const HeldYearFolder& year) {
  FolderUnit found;
  std::vector<OwnedFolder::Entry> entries;
  if (year.Owner().List(&entries).answer == LookAnswer::kFolder) {
    const std::string copy = YearFolder::NameAsListed(entries, UnitSettingsCopyName());
    found.own = UnitSettingsIn(year.Owner(), copy);
    found.ownFile = year.Owner().PathOf(copy);
  }
  entries.clear();
  const OwnedFolder& above = year.Above();
  if (above.IsOpen() && above.List(&entries).answer == LookAnswer::kFolder) {
    found.place = UnitSettingsIn(above, YearFolder::NameAsListed(entries, NameIn(UnitSettingsPath(above.Path()))));
    found.placeFolder = above.Path();
  }
  return found;
}

// The question's words on the folder's unit (`words`), or why it is never
// listed by this installation: its own copy of the unit settings names
// another unit, its copy and its place name two units, or only its place
// says and names another.
Outcome JudgeUnit(const FolderUnit& unit, const BackupSetUnit& ours, const std::string& folder, std::string* words) {
  const auto name = [](const BackupSetUnit& u) { return UnitNameOf(u.type, u.number); };
  const std::string ownSays = "the copy of the unit settings in it, " + unit.ownFile + ",";
  const std::string placeSays = "the program folder it lies in, " + unit.placeFolder + ",";
  const std::string elsewhere = ". Another unit's year is opened with that unit's own program folder";
  if (unit.own.known && ours.known && !SameUnit(unit.own, ours))
    return Outcome::Failed(folder + " is a fiscal year of " + name(unit.own) + ", as " + ownSays + " says, not of " +
                           name(ours) + ", whose books these are" + elsewhere);
  if (unit.own.known && unit.place.known && !SameUnit(unit.own, unit.place))
    return Outcome::Failed(folder + " does not say one unit: " + ownSays + " names " + name(unit.own) + ", but " +
                           placeSays + " is " + name(unit.place) + "'s, so whose books these are is not sure. A year "
                           "is listed only where what it carries and where it lies agree: if they are " +
                           name(unit.own) + "'s, copy the folder out of " + unit.placeFolder +
                           " and give the copy to File > Restore");
  if (!unit.own.known && unit.place.known && ours.known && !SameUnit(unit.place, ours))
    return Outcome::Failed(folder + " is a fiscal year of " + name(unit.place) + ", as " + placeSays + " says, not of " +
                           name(ours) + ", whose books these are" + elsewhere);
  const std::string whose = ours.known ? name(ours) + ", this installation's unit" : "this installation's unit";
  if (unit.own.known) {
    *words = "They are the books of " + whose + ", as " + ownSays + " says" +
             (unit.place.known ? ", and so does " + placeSays.substr(0, placeSays.size() - 1) : std::string()) + ". ";
  } else if (unit.place.known) {
    *words = "Nothing in the folder says which unit's books these are (it holds no copy of the unit settings): only " +
             placeSays + " is of " + whose + ", and a year copied in there from another unit would lie there the same "
             "way. ";
  } else {
    *words = "The folder does not say which unit it is of: it holds no copy of the unit settings, and lies in no "
             "program folder. ";
  }
  return Outcome();
}

// Whose the open folder is and who may write in it, as a sentence.
std::string WhoseAndWhoWrites(const OwnedFolder& folder) {
  struct stat st {};
  if (!folder.IsOpen() || ::fstat(folder.Descriptor(), &st) != 0) return std::string();
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  const bool yours = st.st_uid == ::geteuid();
  std::string text = yours ? std::string("It is yours") : "It belongs to " + WhoseWords(st.st_uid);
  const std::string others = ": whoever can write there can change or replace the books";
  if (st.st_mode & S_IWOTH) return text + ", and anyone may write in it (mode " + mode + ")" + others;
  if (st.st_mode & S_IWGRP) return text + ", and the members of its group may write in it too (mode " + mode + ")" + others;
  if (st.st_mode & S_IWUSR) return text + (yours ? ", and only you may write in it" : ", and only that user may write in it");
  return text + ", and no one may write in it (mode " + std::string(mode) + ")";
}

// Why the treasurer cannot work on books in the open folder `folder`: a
// drive that cannot be written, a folder not theirs to change, or a record
// file of year `yy` there that is not theirs or that they may not write
// (the open would refuse the books); empty when they can.
std::string NotWritableText(const OwnedFolder& folder, const std::string& yy) {
  const int error = folder.CannotChange();
  if (error == EROFS)
    return "its folder " + folder.Path() + " lies on a drive that is read-only, and the program keeps a year's books "
           "only where it can write them. Copy the folder onto a drive that can be written (or mount this one for "
           "writing), then give that folder to File > Restore";
  const std::string copy = ". Have it handed over to you, or copy it into a folder of your own, then give that "
                           "folder to File > Restore";
  if (error != 0)
    return "its folder " + folder.Path() + " cannot be changed by you (" + std::strerror(error) + "). " +
           WhoseAndWhoWrites(folder) + copy;
  std::vector<OwnedFolder::Entry> entries;
  (void)folder.List(&entries);
  for (const OwnedFolder::Entry& entry : entries) {
    struct stat st {};
    if (!IsYearFileName(entry.name, yy) || !folder.LookAt(entry.name, LookFor::kFile, &st).There()) continue;
    if (st.st_uid != ::geteuid())
      return "its record file " + folder.PathOf(entry.name) + " belongs to " + WhoseWords(st.st_uid) +
             ", and the program opens only books whose files are yours" + copy;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    if (!(st.st_mode & S_IWUSR))
      return "its record file " + folder.PathOf(entry.name) + " cannot be written (mode " + mode +
             "), and the program opens only books it can write. Give the file back its write permission, then give "
             "the folder to File > Restore again";
  }
  return std::string();
}

// When the year's record files in the folder `folder` were last written
// (0 when none can be looked at).
std::time_t LastWritten(const OwnedFolder& folder, const std::string& yy) {
  std::vector<OwnedFolder::Entry> entries;
  std::time_t last = 0;
  if (folder.List(&entries).answer != LookAnswer::kFolder) return last;
  for (const OwnedFolder::Entry& entry : entries) {
    struct stat st {};
    if (IsYearFileName(entry.name, yy) && folder.LookAt(entry.name, LookFor::kFile, &st).There() && st.st_mtime > last)
      last = st.st_mtime;
  }
  return last;
}

std::string WhenText(std::time_t when) {
  char text[64] = "";
  struct tm local {};
  if (when != 0 && ::localtime_r(&when, &local)) std::strftime(text, sizeof text, "%B %d, %Y at %H:%M", &local);
  return text;
}

// Which of the folder given and the one listed, both giving books, holds
// the later postings: the one whose record files were last written later.
std::string LaterPostingsText(const Candidate& c) {
  const std::string yy = c.year.substr(2);
  const std::time_t given = LastWritten(c.held.Owner(), yy);
  const std::time_t listed = LastWritten(OwnedFolder::Open(c.listed), yy);
  std::string text = "The books in " + c.folder + " were last written on " + WhenText(given) + ", those in " +
                     c.listed + " on " + WhenText(listed) + ": ";
  if (given == listed) return text + "neither holds later postings than the other. ";
  return text + (given > listed ? c.folder : c.listed) + " holds the later postings. ";
}

// The question that offers to list the year in the folder given: its year
// and months, its unit, whose it is and who may write in it, where the list
// has the year now, and what will be settled there first.
std::string ListQuestion(const Candidate& c) {
  std::string text = c.folder + " holds the books of fiscal year " + c.year +
                     (c.dates.empty() ? std::string() : " (" + c.dates + ")") +
                     " as a year's own folder does, not a backup set. " + c.unitWords +
                     WhoseAndWhoWrites(c.held.Owner()) + ". ";
  if (c.listed.empty())
    text += "Fiscal year " + c.year + " is not in the list.";
  else if (!c.listedWhy.empty())
    text += "Fiscal year " + c.year + " is listed in " + c.listed + ", but it cannot be opened there now (" +
            c.listedWhy + ").";
  else
    text += "Fiscal year " + c.year + " is listed in " + c.listed + ", whose books open there" +
            (c.loaded ? " and are open now" : "") + ". " + c.later + "Listed in " + c.folder + ", the books in " +
            c.listed + " stay as they are, no longer listed.";
  if (!c.halfDone.empty()) text += " " + c.halfDone;
  text += "\n\nDo you want fiscal year " + c.year + " listed where these books lie, in " + c.folder;
  if (!c.listed.empty()) text += " instead of " + c.listed;
  return text + " (nothing of them is copied or replaced)";
}

// The question's words for an operation stopped part-way in the year's
// folder, which the listing finishes or undoes first, as the year's next
// opener would: which operation, when its journal says.
std::string StoppedThereText(const YearFolder& year, const std::string& fiscalYear) {
  YearOperation op;
  JournalFound found = JournalFound::kNone;
  (void)ReadYearOperation(year, &op, &found);
  std::string what = "An operation on fiscal year " + fiscalYear;
  if (found == JournalFound::kWhole) {
    switch (op.operation) {
      case YearOperationKind::kRestore: what = "A restore of fiscal year " + fiscalYear; break;
      case YearOperationKind::kRollover: what = "A rollover into fiscal year " + fiscalYear; break;
      case YearOperationKind::kConversion: what = "A conversion of fiscal year " + fiscalYear; break;
      case YearOperationKind::kDelete: what = "A deletion of fiscal year " + fiscalYear; break;
    }
  }
  std::string text = what + " stopped part-way there: on Yes it is finished or undone first, as the year's next "
                     "opener would";
  if (found == JournalFound::kWhole && op.operation == YearOperationKind::kDelete &&
      op.state == YearOperationState::kCommit)
    text += " (it had taken effect: finishing it removes these books, and then nothing is listed)";
  return text + ".";
}

// May the folder be listed: opened and held, every refusal that needs no
// change of it told before any question (a drive that cannot be written,
// a folder or record file not the treasurer's, another unit's books, books
// dated as another year), and what the question names found. Failed with
// the refusal's words; `error`: the failed call's.
Outcome MayBeListed(Candidate* c) {
  const std::string yy = c->year.substr(2);
  const FiscalYearNode* node = FindYearNode(c->year.c_str(), 0, &YearList);
  if (node) c->listed = node->folder;
  c->held = HeldYearFolder::Open(c->folder, yy);
  if (!c->held.IsOpen())
    return Outcome::Failed(c->held.Opened().NotThere() ? "its folder " + c->folder + " is not there"
                                                       : LookText(c->folder, c->held.Opened()) + ". " +
                                                             LookMendSentence(c->held.Opened()));
  if (const Outcome taken = c->held.Hold(); !taken)
    return Outcome::Failed(taken.Text(), taken.Error() == EWOULDBLOCK ? 0 : taken.Error());
  // Books the program cannot write, or another unit's, are never listed:
  // this installation's deletion, backup and restore would work on them.
  if (const std::string readOnly = NotWritableText(c->held.Owner(), yy); !readOnly.empty())
    return Outcome::Failed(readOnly);
  if (const Outcome unit = JudgeUnit(UnitOfYearFolder(c->held), InstallationUnit(OwnedFolder::Open(ProgramFolder)),
                                     c->folder, &c->unitWords);
      !unit)
    return unit;
  // Its own files date the books as that year; where an operation stopped
  // part-way, once it is settled. A rollover into the folder was agreed to
  // replace it whole: what an operation left half done there is settled
  // first, as the rollover's own open of it would; from File > Restore only
  // once the treasurer agrees.
  const bool halfDone = HalfDoneOperationLeft(c->held.Year());
  if (halfDone && c->from == OfferFrom::kRollover) {
    std::string told;
    if (const Outcome whole = FinishOrUndoHalfDoneOperation(c->held, &told); !whole) return whole;
    if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  } else if (halfDone) {
    c->halfDone = StoppedThereText(c->held.Year(), c->year);
  }
  if (c->halfDone.empty()) {
    std::vector<OwnedFolder::Entry> entries;
    (void)c->held.Owner().List(&entries);
    bool dated = false;
    if (const Outcome ofYear = BooksOfYear(c->held.Owner(), entries, c->year.c_str(), "The folder " + c->folder,
                                           &dated, &c->dates);
        !ofYear)
      return ofYear;
    if (!dated)
      return Outcome::Failed("its unit file in " + c->folder + " gives no fiscal year that reads: nothing tells "
                             "which year its books are");
  }
  if (node) {
    c->listedWhy = ListedFolderUnreachable(node);
    c->loaded = node == CurrentYearNode && YearLoaded();
    if (c->listedWhy.empty()) c->later = LaterPostingsText(*c);
  }
  return Outcome();
}

// A folder moved or replaced (a copy put in its place, say) once agreed to.
std::string MovedWhileCheckedText(const Candidate& c) {
  return c.folder + " was moved or replaced while its books were asked about or checked, so nothing was listed; its "
                    "books were not changed by the check. Give the folder to File > Restore again";
}

// Whether the folder asked about is still the one under its name, looked
// at now: done; or why nothing is listed: moved or replaced, or the look
// failed (said as such, never as a folder moved).
Outcome StillTheFolderAsked(const Candidate& c) {
  const FolderLead lead = c.held.StillAt();
  if (lead.Held()) return Outcome();
  if (lead.CannotLook())
    return Outcome::Failed(YearFolderNotLookedAtText("", c.folder, lead));
  return Outcome::Failed(MovedWhileCheckedText(c));
}

// After Yes: what an operation left half done there is settled, as the
// year's next opener would; then the books are checked as that year: dated
// so by their own files, opening and passing the data integrity check in
// the folder held, whose path still leads to it. Failed with why; the
// loaded year is open again after (unless `keepClosed`: the year checked
// is the loaded one, which opens from the folder given once it is listed).
Outcome SettleAndCheck(Candidate& c, bool keepClosed) {
  const std::string yy = c.year.substr(2);
  // The question waited: the folder asked about is still the one under
  // its name before anything of it changes.
  if (const Outcome still = StillTheFolderAsked(c); !still) return still;
  if (!c.halfDone.empty()) {
    std::string told;
    if (const Outcome whole = FinishOrUndoHalfDoneOperation(c.held, &told); !whole) return whole;
    if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  }
  std::vector<OwnedFolder::Entry> entries;
  (void)c.held.Owner().List(&entries);
  if (!c.held.Owner().LookAt(YearFolder::NameAsListed(entries, YearFileName(kAccountsFile, yy)), LookFor::kFile).There())
    return Outcome::Failed("it holds none of the year's books now");
  bool dated = false;
  if (const Outcome ofYear =
          BooksOfYear(c.held.Owner(), entries, c.year.c_str(), "The folder " + c.folder, &dated, &c.dates);
      !ofYear)
    return ofYear;
  if (!dated) return Outcome::Failed("its unit file in " + c.folder + " gives no fiscal year that reads");
  if (const Outcome still = StillTheFolderAsked(c); !still) return still;
  const bool yearWasLoaded = YearLoaded();
  CloseLoadedYearFiles();
  bool whole = false;
  {
    // Refused part-way (the folder moved meanwhile), the open and the
    // check name no way to open a year the list does not name here: the
    // words below say what follows.
    const NotListedYet notListed;
    whole = OpenDatabase(c.folder.c_str(), yy.c_str(), yearWasLoaded ? 0 : 1) && CheckDataIntegrity(0) == 1;
  }
  CloseLoadedYearFiles();
  const Outcome still = StillTheFolderAsked(c);
  if (yearWasLoaded && !(keepClosed && whole && still) &&
      !ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program"))
    return Outcome::Failed("the year open before could not be opened again");
  if (!still) return still;
  if (!whole) return Outcome::Failed("its books in " + c.folder + " do not open or do not pass the data integrity check");
  return Outcome();
}

// The configuration names the year in the folder given, the list's entry
// being the one the treasurer was asked about: an entry made or changed
// since, or one whose books open again since the question said they do
// not, is kept, and the treasurer asked again.
Outcome ListInConfiguration(const Candidate& c) {
  const FiscalYearNode* now = FindYearNode(c.year.c_str(), 0, &YearList);
  const std::string before = now ? now->folder : "";
  if (before != c.listed)
    return Outcome::Failed("the list changed meanwhile: fiscal year " + c.year +
                           (before.empty() ? " is no longer listed" : " is listed in " + before + " now") +
                           ". Give the folder to File > Restore again");
  if (now && !c.listedWhy.empty() && ListedFolderUnreachable(now).empty())
    return Outcome::Failed("its books in " + before + " open again now. Give the folder to File > Restore again to "
                           "choose between the two");
  FiscalYearNode* node = FindYearNode(c.year.c_str(), 1, &YearList);
  if (!node || c.folder.size() >= sizeof node->folder) return Outcome::Failed("Could not add the fiscal year to the list");
  std::snprintf(node->folder, sizeof node->folder, "%s", c.folder.c_str());
  SortYearList();
  StopPoint(ConfigFileName);
  // The path listed leads to the folder checked, at the last moment.
  const Outcome still = StillTheFolderAsked(c);
  if (still && ReadWriteConfig(1) == 1) return Outcome();
  if (before.empty()) RemoveYearNode(c.year.c_str());
  else std::snprintf(node->folder, sizeof node->folder, "%s", before.c_str());
  SortYearList();
  return still ? Outcome::Failed("the configuration could not be written") : still;
}

// Lists the year in the folder given, as agreed: settled, checked, written
// into the configuration, told; the year opens where no other is loaded,
// or where it was the one loaded.
OwnFolderOffer ListIt(Candidate& c) {
  const auto tell = [&](const Outcome& why) {
    Outcome::Failed(Refused(c) + ": " + why.Text(), why.Error()).Show(why.Error() ? MSG_FATAL : MSG_WARNING);
    return OwnFolderOffer::kDone;
  };
  if (Outcome waiting = SettleWaitingYearOperation(Refused(c)); !waiting) {
    waiting.Show(MSG_WARNING);
    return OwnFolderOffer::kDone;
  }
  const bool wasLoaded = c.loaded && YearLoaded() && CurrentYearNode &&
                         std::strcmp(CurrentYearNode->year, c.year.c_str()) == 0;
  if (const Outcome checked = SettleAndCheck(c, wasLoaded); !checked) return tell(checked);
  if (const Outcome written = ListInConfiguration(c); !written) {
    if (wasLoaded && !ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program")) return OwnFolderOffer::kDone;
    return tell(written);
  }
  const bool anotherLoaded = YearLoaded() && !wasLoaded;
  std::string text = "Fiscal year " + c.year + " is listed" + (c.listed.empty() ? std::string() : " again") +
                     ", where its books lie: " + c.folder +
                     ". Nothing of them was copied or replaced";
  if (!c.listed.empty() && c.listedWhy.empty())
    text += "; the books in " + c.listed + " stay as they are, no longer listed";
  if (anotherLoaded) text += ". Open it with File > Open";
  DispMessage(text.c_str(), MSG_INFORMATION);
  if (wasLoaded) SetYearLoaded(false);
  if (!anotherLoaded) LoadListedYear(FindYearNode(c.year.c_str(), 0, &YearList), true);
  return OwnFolderOffer::kDone;
}

// Lists the year in its own folder, asked first (OfferToListOwnFolder):
// may it be listed, then the question, then the listing.
OwnFolderOffer ListYearFolderAgain(const char* year, const std::string& folder, OfferFrom from) {
  Candidate c;
  c.year = year;
  c.folder = folder;
  c.from = from;
  if (from == OfferFrom::kRollover)
    if (Outcome waiting = SettleWaitingYearOperation(Refused(c)); !waiting) return OwnFolderOffer::kNone;
  // A folder found not to be listed, before the question: the rollover's
  // to replace, as the treasurer agreed, with nothing told; the restore's
  // told, nothing of it changed.
  if (const Outcome may = MayBeListed(&c); !may) {
    if (from == OfferFrom::kRollover) return OwnFolderOffer::kNone;
    Outcome::Failed(Refused(c) + ": " + may.Text(), may.Error()).Show(may.Error() ? MSG_FATAL : MSG_WARNING);
    return OwnFolderOffer::kDone;
  }
  if (AskQuestion(ListQuestion(c).c_str(), ANSWER_NO, 0) != ANSWER_YES) return OwnFolderOffer::kDeclined;
  return ListIt(c);
}

}  // namespace

OwnFolderOffer OfferToListOwnFolder(const char* year, const std::string& folder, OfferFrom from) {
  if (std::strlen(year) != 4) return OwnFolderOffer::kNone;
  // Never the folder the year is listed in, nor another listed year's; a
  // rollover only for a year the list does not name, or names where its
  // books are not now (never the loaded year).
  for (const FiscalYearNode* node = YearList; node; node = node->next)
    if (SameFolderPath(node->folder, folder)) return OwnFolderOffer::kNone;
  const FiscalYearNode* listed = FindYearNode(year, 0, &YearList);
  if (from == OfferFrom::kRollover && listed &&
      ((listed == CurrentYearNode && YearLoaded()) || ListedFolderUnreachable(listed).empty()))
    return OwnFolderOffer::kNone;
  // The folder the treasurer gave, opened once for the looks: no set, and
  // the year's books there, or what an operation on the year stopped
  // part-way left (its books may wait in its working folder).
  const OwnedFolder picked = OwnedFolder::OpenPicked(folder);
  std::vector<OwnedFolder::Entry> entries;
  if (picked.List(&entries).answer != LookAnswer::kFolder) return OwnFolderOffer::kNone;
  if (!picked.LookAt(YearFolder::NameAsListed(entries, BackupManifestName()), LookFor::kFile).NotThere())
    return OwnFolderOffer::kNone;
  // A backup's copy of the configuration and no manifest: a backup that did
  // not finish, never offered in the place of books that open (the
  // restore's own words say what it is).
  if (listed && ListedFolderUnreachable(listed).empty() &&
      !picked.LookAt(YearFolder::NameAsListed(entries, std::string("cnfg") + DataFormatMajor() + ".bu"), LookFor::kFile).NotThere())
    return OwnFolderOffer::kNone;
  if (!picked.LookAt(YearFolder::NameAsListed(entries, YearFileName(kAccountsFile, year + 2)), LookFor::kFile).There() &&
      !HalfDoneOperationLeft(YearFolder(&picked, year + 2)))
    return OwnFolderOffer::kNone;
  return ListYearFolderAgain(year, folder, from);
}
