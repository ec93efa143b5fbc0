#include "app/YearRelisting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/BooksApart.h"
#include "app/PostingsApart.h"
#include "app/RenamedFolder.h"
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
#include "store/DayCounted.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearAsListed.h"
#include "store/YearBooks.h"
#include "store/YearOperationFolder.h"
#include "store/YearOperationText.h"
#include "store/YearsBeside.h"

namespace {

// Why the list's entry for `node` gives no books now (its folder not there,
// empty, a link, unreadable: the start's words, but the way to list it
// elsewhere, which is being taken), or empty when it does.
std::string ListedFolderUnreachable(const FiscalYearNode* node) {
  return node ? YearFolderUnreachableText(node->year, node->folder, false) : std::string();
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
// says and names another. A copy that is damaged (cut, garbage) says no
// unit, as none does, and is named so.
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
    return Outcome();
  }
  const std::string noCopy = unit.own.damaged ? "its copy of the unit settings, " + unit.ownFile +
                                                    ", is damaged (cut short, or no copy the program writes) and says "
                                                    "no unit"
                                              : "it holds no copy of the unit settings";
  if (unit.place.known) {
    *words = "Nothing in the folder says which unit's books these are (" + noCopy + "): only " + placeSays +
             " is of " + whose + ", and a year copied in there from another unit would lie there the same way. ";
  } else if (unit.place.damaged) {
    *words = "Nothing says which unit's books these are: " + noCopy + ", and the unit settings of " + placeSays +
             " are damaged too. ";
  } else {
    *words = "The folder does not say which unit it is of: " + noCopy + ", and it lies in no program folder. ";
  }
  return Outcome();
}

// Who may write in the open folder `folder` or its file `name` ("" for the
// folder itself), by its look: 0 only its owner, 1 its group too, 2
// anyone; -1 no one. `mode` gets its mode ("0755"); `uid` its owner.
int WhoMayWrite(const OwnedFolder& folder, const std::string& name, std::string* mode, uid_t* uid) {
  struct stat st {};
  if (name.empty() ? ::fstat(folder.Descriptor(), &st) != 0 : !folder.LookAt(name, LookFor::kFile, &st).There())
    return -1;
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  *mode = text;
  *uid = st.st_uid;
  return (st.st_mode & S_IWOTH) ? 2 : (st.st_mode & S_IWGRP) ? 1 : (st.st_mode & S_IWUSR) ? 0 : -1;
}

// Whose the open folder is and who may write in it, as a sentence, read
// from the folder and from every file of year `yy` the question speaks
// for: its record files, and the copy of the unit settings it names the
// unit by. A folder only its owner may write in still holds books others
// may change when one of those files is open to them.
std::string WhoseAndWhoWrites(const OwnedFolder& folder, const std::string& yy) {
  std::string mode;
  uid_t owner = 0;
  if (!folder.IsOpen()) return std::string();
  const int inFolder = WhoMayWrite(folder, "", &mode, &owner);
  if (mode.empty()) return std::string();
  const bool yours = owner == ::geteuid();
  const std::string text = yours ? std::string("It is yours") : "It belongs to " + WhoseWords(owner);
  // The file the widest write is open to, beyond the folder's own.
  std::vector<OwnedFolder::Entry> entries;
  (void)folder.List(&entries);
  std::string widestFile, widestMode;
  int widest = inFolder;
  for (const OwnedFolder::Entry& entry : entries) {
    if (!IsYearFileName(entry.name, yy) && strcasecmp(entry.name.c_str(), UnitSettingsCopyName().c_str()) != 0)
      continue;
    std::string fileMode;
    uid_t fileOwner = 0;
    const int who = WhoMayWrite(folder, entry.name, &fileMode, &fileOwner);
    if (who > widest && who > 0) {
      widest = who;
      widestFile = folder.PathOf(entry.name);
      widestMode = fileMode;
    }
  }
  const std::string others = ": whoever can write there can change or replace the books";
  const auto whom = [](int who) { return who == 2 ? std::string("anyone") : "the members of its group"; };
  if (!widestFile.empty())
    return text + ", and " + (inFolder <= 0 ? std::string("only ") + (yours ? "you" : "that user") + " may write in "
                                                  "the folder itself, but "
                                            : whom(inFolder) + " may write in it (mode " + mode + "), and ") +
           whom(widest) + " may write in its file " + widestFile + " (mode " + widestMode + ")" + others;
  if (inFolder == 2) return text + ", and anyone may write in it (mode " + mode + ")" + others;
  if (inFolder == 1) return text + ", and the members of its group may write in it too (mode " + mode + ")" + others;
  if (inFolder == 0) return text + (yours ? ", and only you may write in it" : ", and only that user may write in it");
  return text + ", and no one may write in it (mode " + mode + ")";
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
           WhoseAndWhoWrites(folder, yy) + copy;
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

// Which postings the books of the folder given and those of the one
// listed hold apart, each read as the next open of its folder holds them
// (a change waiting in its journal laid over its files, what an operation
// stopped there leaves): never from a file's time (a copy, a touch or a
// change of an address sets that as a posting does).
std::string PostingsApartWords(const YearBooks& given, const std::string& givenPath, const std::string& listed) {
  const std::string yy = given.Year().YY();
  if (const std::string settled = given.NotForeseen(); !settled.empty())
    return "Which postings the books in " + givenPath + " hold is known only once " + settled + ". ";
  const OwnedFolder listedFolder = OwnedFolder::Open(listed);
  const YearFolder listedYear(&listedFolder, yy);
  PostingsApart apart;
  if (const Outcome read = BooksHeldApart(given, YearBooks(listedYear), &apart); !read)
    return "Which postings each holds could not be read: " + read.Text() + ". ";
  return PostingsApartText(givenPath, listed, apart);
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
  if (found == JournalFound::kWhole && op.operation == YearOperationKind::kDelete &&
      op.state == YearOperationState::kCommit)
    return what + " stopped part-way there after it had taken effect: its journal " +
           year.Owner().PathOf(YearOperationName(year.YY())) + " removes these books when it is finished, as the "
           "year's next opener would finish it.";
  if (found == JournalFound::kWhole)
    return what + " stopped part-way there " + (YearOperationFinishes(op) ? "after" : "before") + " it took effect: on "
           "Yes it is " + (YearOperationFinishes(op) ? "finished" : "undone") + " first, as the year's next opener "
           "would" + (YearOperationFinishes(op) ? "" : ", and its journal " + year.Owner().PathOf(YearOperationName(year.YY())) + " goes") + ".";
  return what + " stopped part-way there: on Yes it is finished or undone first, as the year's next opener would.";
}

// Whether what an operation stopped part-way left in the year's folder is
// a deletion that had taken effect: settling it removes the books, which
// only a Yes to a question naming it does.
bool DeletionTookEffectThere(const YearFolder& year) {
  YearOperation op;
  JournalFound found = JournalFound::kNone;
  (void)ReadYearOperation(year, &op, &found);
  return found == JournalFound::kWhole && op.operation == YearOperationKind::kDelete &&
         op.state == YearOperationState::kCommit;
}

// What the looks at a year's folder given to be listed found, each a part
// of the question: judged before it is asked, and again after Yes before
// anything of the folder changes, when every part must read as it did.
struct Judged {
  std::string halfDone;   // an operation stopped part-way there, settled once agreed to: its words
  bool deletes = false;   // that operation is a deletion that took effect: settling it removes the books
  std::string dates;      // the months the books are, as their unit file dates them or once mended (none read yet: empty)
  std::string mend;       // their unit file dates them otherwise: what the listing mends ("": nothing)
  BooksYear mended;       // that mend, for the open after Yes
  std::string outside;    // its transactions dated outside those months, named
  std::string waiting;    // a change waiting in its journal, part of the books, as the open tells it
  std::string unitWords;  // what says which unit they are of
  std::string whoWrites;  // whose the folder is and who may write in it
  std::string listed;     // the folder the list has the year in ("": none)
  std::string listedWhy;  // why that folder gives no books now ("": it does)
  std::string apart;      // the postings each of the two holds that the other lacks, when both give books
  bool loaded = false;    // the year listed is the one open now
  bool operator==(const Judged&) const = default;
  // The same but for what an operation stopped there left: what settling
  // it may change is judged again once it is settled.
  bool SameBooksAs(const Judged& other) const {
    Judged a = *this, b = other;
    a.halfDone = b.halfDone = std::string();
    a.deletes = b.deletes = false;
    return a == b;
  }
};

// A year's folder given to be listed: the folder held from the first look
// to the configuration's write, and what the question said of it.
struct Candidate {
  std::string year;  // four digits
  std::string folder;
  OfferFrom from = OfferFrom::kRestore;
  HeldYearFolder held;
  Judged said;
};

std::string Refused(const Candidate& c) {
  std::string text = "Fiscal year " + c.year + " was not listed in " + c.folder;
  if (!c.said.listed.empty()) text += " (it stays listed in " + c.said.listed + ")";
  return text;
}

// What an operation stopped part-way in the held folder left, settled as
// the year's next opener would (`told`: the words that say what became of
// it). The record of its outcome that carrying it out keeps there is for
// the program folder that began it: one this program folder does not wait
// for is kept for nobody, and goes with it (a folder listed again and
// deleted later would be left holding it alone).
Outcome SettleStoppedThere(const Candidate& c, std::string* told) {
  told->clear();
  YearOperation op;
  const JournalFound found = YearBooks(c.held.Year()).Stopped(&op);
  const Outcome whole = FinishOrUndoHalfDoneOperation(c.held, told);
  if (!whole || found != JournalFound::kWhole || op.id.empty() ||
      OutcomeAwaitedBy(OwnedFolder::Open(ProgramFolder), op.id))
    return whole;
  if (const Outcome removed = RemoveYearOperationOutcome(c.held.Year(), op.id); !removed)
    *told += (told->empty() ? "" : ". ") + ("The record of what became of it, " + c.held.Owner().PathOf(
                                               YearOperationOutcomeName(c.held.YY(), op.id)) + ", which no program "
                                           "folder waits for, could not be removed: " + removed.TextWithReason());
  return whole;
}

// Every refusal that needs no change of the held folder (a drive that
// cannot be written, a record file not the treasurer's to write, another
// unit's books, an operation stopped there that cannot be settled, books
// dated as another year), and what the question names, into `judged`.
// `settled`: what an operation left half done there is settled first (a
// rollover agreed to replace the folder whole); else it is named, the
// books' dates judged once it is settled. Failed with the refusal's words.
Outcome Judge(const Candidate& c, bool settle, Judged* judged) {
  *judged = Judged{};
  const std::string yy = c.year.substr(2);
  const FiscalYearNode* node = FindYearNode(c.year.c_str(), 0, &YearList);
  if (node) judged->listed = node->folder;
  // Books the program cannot write, or another unit's, are never listed:
  // this installation's deletion, backup and restore would work on them.
  if (const std::string readOnly = NotWritableText(c.held.Owner(), yy); !readOnly.empty())
    return Outcome::Failed(readOnly);
  if (const Outcome unit = JudgeUnit(UnitOfYearFolder(c.held), InstallationUnit(OwnedFolder::Open(ProgramFolder)),
                                     c.folder, &judged->unitWords);
      !unit)
    return unit;
  // What cannot be settled is refused before any question, never promised.
  const bool halfDone = HalfDoneOperationLeft(c.held.Year());
  if (halfDone && settle) {
    std::string told;
    if (const Outcome whole = SettleStoppedThere(c, &told); !whole) return whole;
    if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  } else if (halfDone) {
    if (const Outcome settles = HalfDoneOperationSettles(c.held.Year()); !settles) return settles;
    judged->halfDone = StoppedThereText(c.held.Year(), c.year);
    judged->deletes = DeletionTookEffectThere(c.held.Year());
  }
  // The books as the folder's next open holds them: what a change
  // waiting in their journal writes, what an operation stopped there
  // leaves (when that can be told before it is settled; else judged once
  // it is).
  const YearBooks books(c.held.Year());
  if (books.NotForeseen().empty() && !judged->deletes) {
    BooksYear of;
    if (const Outcome ofYear =
            books.OfYear(c.year.c_str(), "The folder " + c.folder, &of, YearsListedBeside(std::atoi(c.year.c_str())));
        !ofYear) {
      // A unit file the books' own dates mend is mended by the listing,
      // as the question says; any other is refused, with the way.
      if (of.verdict != BooksVerdict::kMend) {
        if (of.verdict == BooksVerdict::kUndated) return ofYear;
        return ofYear.As(ofYear.Text() + ". Nothing of it was changed. " +
                         BooksYearWay(of, c.year, c.held.Owner().PathOf(of.unitFile),
                                      "give the folder to File > Restore again"));
      }
      const std::string why = UnitFileAgainstBooksText(of, c.year);
      judged->mend = "I" + why.substr(1) + ": listed there, the program " + UnitFileMendWords(of, c.year) + ". ";
      judged->mended = of;
    }
    judged->dates = of.verdict == BooksVerdict::kMend ? of.mendMonths : of.months;
    // Once mended, every transaction lies within the months.
    if (of.verdict == BooksVerdict::kAsDated && of.outside > 0)
      judged->outside = std::to_string(of.outside) + " of their " + std::to_string(of.transactions) +
                        " transactions " + (of.outside == 1 ? "is" : "are") + " dated outside those months (" +
                        of.outsideWords + "): " + OutsideDatesCountText() + ". ";
    if (const Outcome waits = books.Waiting(&judged->waiting); !waits) return waits;
  }
  judged->whoWrites = WhoseAndWhoWrites(c.held.Owner(), yy);
  if (node) {
    judged->listedWhy = ListedFolderUnreachable(node);
    judged->loaded = node == CurrentYearNode && YearLoaded();
    if (judged->listedWhy.empty()) judged->apart = PostingsApartWords(books, c.folder, judged->listed);
  }
  return Outcome();
}

// May the folder be listed: opened and held, then judged (Judge). Failed
// with the refusal's words; `error`: the failed call's.
Outcome MayBeListed(Candidate* c, bool settle) {
  const std::string yy = c->year.substr(2);
  if (const FiscalYearNode* node = FindYearNode(c->year.c_str(), 0, &YearList)) c->said.listed = node->folder;
  c->held = HeldYearFolder::Open(c->folder, yy);
  if (!c->held.IsOpen())
    return Outcome::Failed(c->held.Opened().NotThere() ? "its folder " + c->folder + " is not there"
                                                       : LookText(c->folder, c->held.Opened()) + ". " +
                                                             LookMendSentence(c->held.Opened()));
  if (const Outcome taken = c->held.Hold(); !taken)
    return Outcome::Failed(taken.Text(), taken.Error() == EWOULDBLOCK ? 0 : taken.Error());
  return Judge(*c, settle, &c->said);
}

// The question that offers to list the year in the folder given: its year
// and months, its unit, whose it is and who may write in it, where the list
// has the year now, and what will be settled there first.
std::string ListQuestion(const Candidate& c) {
  const Judged& j = c.said;
  std::string text = c.folder + " holds the books of fiscal year " + c.year +
                     (j.dates.empty() ? std::string() : " (" + j.dates + ")") +
                     " as a year's own folder does, not a backup set. " + j.mend + j.outside + j.unitWords +
                     j.whoWrites + ". ";
  // A change committed to their journal is part of the books, which the
  // comparison below reads it into: told, so that nothing the question
  // names comes as a surprise once their open writes it.
  if (!j.waiting.empty())
    text += "A change of these books waits in their journal, and is part of them: " + j.waiting +
            ". Opening them writes it into their files. ";
  if (j.listed.empty())
    text += "Fiscal year " + c.year + " is not in the list.";
  else if (!j.listedWhy.empty())
    text += "Fiscal year " + c.year + " is listed in " + j.listed + ", but it cannot be opened there now (" +
            j.listedWhy + ").";
  else
    text += "Fiscal year " + c.year + " is listed in " + j.listed + ", whose books open there" +
            (j.loaded ? " and are open now" : "") + ". " + j.apart + "Listed in " + c.folder + ", the books in " +
            j.listed + " stay as they are, no longer listed.";
  if (!j.halfDone.empty()) text += " " + j.halfDone;
  // Yes finishes that deletion, and nothing is left to list: the question
  // is the deletion's, and No leaves the folder as it is, unlisted (listed,
  // its next open would finish the deletion unasked).
  if (j.deletes)
    return text + "\n\nDo you want the deletion of fiscal year " + c.year + " finished, removing the books in " +
           c.folder + "? No leaves the folder as it is, and fiscal year " + c.year + " is not listed there";
  text += "\n\nDo you want fiscal year " + c.year + " listed where these books lie, in " + c.folder;
  if (!j.listed.empty()) text += " instead of " + j.listed;
  return text + " (nothing of them is copied or replaced)";
}

// The folder under the name no longer the one agreed to, as the system
// tells folders apart (no more is known); `changed`: what the open and the
// check wrote into its books before (ChangedByOpenAndCheck), in the folder
// held, wherever it lies now.
std::string MovedWhileCheckedText(const Candidate& c, const std::string& changed) {
  return NotTheFolderOpenedText(c.folder, "whose books were asked about or checked") + ", so nothing was listed; " +
         (changed.empty() ? std::string("its books were not changed by the check")
                          : "before that, " + changed + ", in the folder the program had open, wherever it lies "
                            "now") +
         ". Give the folder to File > Restore again";
}

// Whether the folder asked about is still the one under its name, looked
// at now: done; or why nothing is listed: moved or replaced, or the look
// failed (said as such, never as a folder moved). `changed`: what the open
// and the check changed in the books held, when they ran.
Outcome StillTheFolderAsked(const Candidate& c, const std::string& changed = std::string()) {
  const FolderLead lead = c.held.StillAt();
  if (lead.Held()) return Outcome();
  if (lead.CannotLook())
    return Outcome::Failed(YearFolderNotLookedAtText("", c.folder, lead));
  return Outcome::Failed(MovedWhileCheckedText(c, changed));
}

// What the question said of the folder that no longer holds once it was
// answered: its words, naming what changed.
std::string ChangedWhileAskedText(const Candidate& c, const Judged& now) {
  const Judged& was = c.said;
  std::string what = was.unitWords != now.unitWords     ? "which unit's books these are"
                     : was.whoWrites != now.whoWrites   ? "who may write in the folder or its files"
                     : was.halfDone != now.halfDone     ? "what an operation stopped part-way left there"
                     : was.dates != now.dates || was.mend != now.mend ? "the months its unit file dates the books in"
                     : was.outside != now.outside       ? "which of its transactions are dated outside those months"
                     : was.waiting != now.waiting       ? "the change waiting in its journal"
                     : was.apart != now.apart           ? "which postings it and " + was.listed + " hold"
                                                        : "where the list has fiscal year " + c.year + " and whether "
                                                          "its books open there";
  return "what the question said of " + c.folder + " changed while it waited (" + what + "), so nothing was listed "
         "and nothing of it was changed. Give the folder to File > Restore again to be asked about it as it is now";
}

// What opening and checking the books in the held folder did to them, in
// words after "but": what the open wrote (a change waiting in their journal
// finished or undone, a check a mark there asked for) and the data
// integrity check's repairs, each told by them as made, naming the files
// each changed (read from their bytes before and after, `before`, `opened`
// and `checked`); empty when neither changed a byte.
std::string ChangedByOpenAndCheck(const Candidate& c, const BooksAsFound& before, const BooksAsFound& opened,
                                  const BooksAsFound& checked) {
  const auto named = [](const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
      text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
  };
  std::vector<std::string> atOpen, repaired;
  for (const std::string& name : before.Differing(opened))
    if (IsYearFileName(name, c.year.substr(2))) atOpen.push_back(name);
  for (const std::string& name : opened.Differing(checked))
    if (IsYearFileName(name, c.year.substr(2))) repaired.push_back(name);
  std::string text;
  if (!atOpen.empty()) text = "opening them changed " + named(atOpen) + ", as it told";
  if (!repaired.empty())
    text += (text.empty() ? "" : ", and ") + std::string("the data integrity check repaired them, as it told, in ") +
            named(repaired);
  return text;
}

// After Yes: everything judged before the question judged again, every
// part of it as the question said; what an operation left half done there
// settled, as the year's next opener would; then every part of the
// question judged again on the books as the settle left them (`now`),
// every refusal among them. Failed with why.
Outcome Settle(Candidate& c, Judged* now) {
  // The question waited: the folder asked about is still the one under
  // its name, and still as the question said, before anything of it
  // changes.
  if (const Outcome still = StillTheFolderAsked(c); !still) return still;
  Judged asked;
  if (const Outcome again = Judge(c, false, &asked); !again) return again;
  if (!(asked == c.said)) return Outcome::Failed(ChangedWhileAskedText(c, asked));
  if (!c.said.halfDone.empty()) {
    std::string told;
    const Outcome whole = SettleStoppedThere(c, &told);
    // The deletion agreed to, finished: nothing is left to list, which is
    // all there is to say.
    if (c.said.deletes && !told.empty()) return Outcome::Failed(told, whole ? 0 : whole.Error());
    if (!whole) return whole;
    if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  }
  std::string looked;
  if (const Look accounts = YearBooks(c.held.Year()).AccountsFile(&looked); accounts.NotThere())
    return Outcome::Failed("it holds none of the year's books now");
  else if (!accounts.There())
    return Outcome::Failed(LookText(looked.empty() ? c.folder : looked, accounts), accounts.error);
  // The books as the settle left them: every refusal and every part of
  // the question judged again.
  if (const Outcome again = Judge(c, false, now); !again) return again;
  if (!now->halfDone.empty()) return Outcome::Failed(ChangedWhileAskedText(c, *now));
  return Outcome();
}

// The books judged again, as the question said them, then checked as the
// year: opening and passing the data integrity check in the folder held,
// whose path still leads to it. Failed with why; the loaded year is open
// again after (unless `keepClosed`: the year checked is the loaded one,
// which opens from the folder given once it is listed). `changed` gets
// what the open and the check changed in the books (ChangedByOpenAndCheck).
Outcome Check(Candidate& c, bool keepClosed, std::string* changed) {
  const std::string yy = c.year.substr(2);
  if (const Outcome still = StillTheFolderAsked(c); !still) return still;
  Judged now;
  if (const Outcome again = Judge(c, false, &now); !again) return again;
  if (!(now == c.said)) return Outcome::Failed(ChangedWhileAskedText(c, now));
  const bool yearWasLoaded = YearLoaded();
  CloseLoadedYearFiles();
  bool whole = false;
  // The books' bytes before the open, after it and after the check: what
  // each wrote into them is told with the listing.
  const YearBooks books(c.held.Year());
  const BooksAsFound before = books.AsFound();
  BooksAsFound opened = before;
  {
    // Refused part-way (the folder moved meanwhile), the open and the
    // check name no way to open a year the list does not name here: the
    // words below say what follows.
    const NotListedYet notListed;
    // The mend of its unit file the question named is made by the open.
    const UnitFileMendAgreed mend(c.said.mended);
    whole = OpenDatabase(c.folder.c_str(), yy.c_str(), yearWasLoaded ? 0 : 1);
    opened = books.AsFound();
    whole = whole && CheckDataIntegrity(0) == 1;
  }
  CloseLoadedYearFiles();
  *changed = ChangedByOpenAndCheck(c, before, opened, books.AsFound());
  const Outcome still = StillTheFolderAsked(c, *changed);
  if (yearWasLoaded && !(keepClosed && whole && still) &&
      !ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program"))
    return Outcome::Failed("the year open before could not be opened again");
  if (!still) return still;
  if (!whole) return Outcome::Failed("its books in " + c.folder + " do not open or do not pass the data integrity check");
  return Outcome();
}

// The parts of the question that settling what an operation stopped there
// left changed (`now` against what was said), in words.
std::string ChangedBySettling(const Judged& was, const Judged& now) {
  std::vector<std::string> parts;
  if (was.dates != now.dates || was.mend != now.mend) parts.push_back("the months its unit file dates the books in");
  if (was.outside != now.outside) parts.push_back("its transactions dated outside those months");
  if (was.waiting != now.waiting) parts.push_back("the change waiting in its journal");
  if (was.apart != now.apart) parts.push_back("which postings it holds");
  if (was.unitWords != now.unitWords) parts.push_back("which unit's books these are");
  if (was.whoWrites != now.whoWrites) parts.push_back("who may write in it");
  if (was.listed != now.listed || was.listedWhy != now.listedWhy || was.loaded != now.loaded)
    parts.push_back("where the list has the year");
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// The configuration names the year in the folder given, the list's entry
// being the one the treasurer was asked about: an entry made or changed
// since, or one whose books open again since the question said they do
// not, is kept, and the treasurer asked again. `changed`: what the open
// and the check changed in the books, for the words of a folder moved.
Outcome ListInConfiguration(const Candidate& c, const std::string& changed) {
  const FiscalYearNode* now = FindYearNode(c.year.c_str(), 0, &YearList);
  const std::string before = now ? now->folder : "";
  if (before != c.said.listed)
    return Outcome::Failed("the list changed meanwhile: fiscal year " + c.year +
                           (before.empty() ? " is no longer listed" : " is listed in " + before + " now") +
                           ". Give the folder to File > Restore again");
  if (now && !c.said.listedWhy.empty() && ListedFolderUnreachable(now).empty())
    return Outcome::Failed("its books in " + before + " open again now. Give the folder to File > Restore again to "
                           "choose between the two");
  FiscalYearNode* node = FindYearNode(c.year.c_str(), 1, &YearList);
  if (!node || c.folder.size() >= sizeof node->folder) return Outcome::Failed("Could not add the fiscal year to the list");
  std::snprintf(node->folder, sizeof node->folder, "%s", c.folder.c_str());
  SortYearList();
  StopPoint(ConfigFileName);
  // The path listed leads to the folder checked, at the last moment.
  const Outcome still = StillTheFolderAsked(c, changed);
  if (still && ReadWriteConfig(1) == 1) {
    // Listed again at its name renamed to its letters: what the program
    // remembers in the renamed folder follows it.
    FollowRenamedFolder(before, c.folder);
    return Outcome();
  }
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
  const bool wasLoaded = c.said.loaded && YearLoaded() && CurrentYearNode &&
                         std::strcmp(CurrentYearNode->year, c.year.c_str()) == 0;
  Judged now;
  if (const Outcome settled = Settle(c, &now); !settled) return tell(settled);
  // What the settle changed of what the question said is asked about
  // again, as it is now: the answer was given for the books as it said
  // them.
  if (!now.SameBooksAs(c.said)) {
    const std::string what = ChangedBySettling(c.said, now);
    c.said = now;
    const std::string question = "Now that what an operation stopped part-way left in " + c.folder +
                                 " is settled, what the question said of " + what + " is no longer so. " +
                                 ListQuestion(c);
    if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) {
      DispMessage((Refused(c) + ". What an operation stopped part-way left there is settled; the books stay there "
                               "as that left them").c_str(),
                  MSG_INFORMATION);
      return OwnFolderOffer::kDone;
    }
  }
  c.said = now;
  std::string changed;
  if (const Outcome checked = Check(c, wasLoaded, &changed); !checked) return tell(checked);
  if (const Outcome written = ListInConfiguration(c, changed); !written) {
    if (wasLoaded && !ReopenLoadedYearOrQuit("Init failed... Exit and re-enter program")) return OwnFolderOffer::kDone;
    return tell(written);
  }
  const bool anotherLoaded = YearLoaded() && !wasLoaded;
  // What was done to the books: nothing copied or replaced, but what the
  // open and the check wrote into them where they lie.
  std::string text = "Fiscal year " + c.year + " is listed" + (c.said.listed.empty() ? std::string() : " again") +
                     ", where its books lie: " + c.folder + ". Nothing of them was copied or replaced" +
                     (changed.empty() ? std::string() : ", but before they were listed " + changed);
  if (!c.said.listed.empty() && c.said.listedWhy.empty())
    text += "; the books in " + c.said.listed + " stay as they are, no longer listed";
  if (anotherLoaded) text += ". Open it with File > Open";
  DispMessage(text.c_str(), MSG_INFORMATION);
  if (wasLoaded) SetYearLoaded(false);
  if (!anotherLoaded) LoadListedYear(FindYearNode(c.year.c_str(), 0, &YearList), true);
  return OwnFolderOffer::kDone;
}

// The words a rollover's question gives books of the year in a folder
// that are not offered to be listed where they lie: the folder named as
// the year's own, and why.
std::string NotOfferedWords(const Candidate& c, const std::string& why) {
  return c.folder + " holds the books of fiscal year " + c.year + " as a year's own folder does, not a backup set, "
         "but they are not offered to be listed where they lie: " + why + ".";
}

// Whether a journal of an operation on the year stays in the held folder
// that cannot be settled: the rollover itself refuses to replace the
// folder then (its own check says why), and is never offered to.
bool JournalStaysUnsettled(const Candidate& c) {
  return c.held.IsOpen() &&
         !c.held.Owner().LookAt(YearOperationName(c.year.substr(2)), LookFor::kFile).NotThere() &&
         !HalfDoneOperationSettles(c.held.Year());
}

// The rollover's question before it replaces a year's own books it named
// so in `words` (`changed`: why it asks again, when it does): kNone on Yes
// (it goes on), `agreed` (when given) then holding what the answer was
// given for, the folder held as it was when asked; kDone on No (nothing
// made).
OwnFolderOffer AskToReplace(const Candidate& c, const std::string& words, RolloverAgreement* agreed,
                            const std::string& changed = std::string()) {
  const BooksAsFound asked = YearBooks(c.held.Year()).AsFound();
  const std::string question = (changed.empty() ? std::string() : changed + ". ") + words +
                               " The rollover replaces them with a new fiscal year " + c.year +
                               ", and what they hold is lost.\n\nDo you want the rollover to replace them";
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return OwnFolderOffer::kDone;
  if (agreed) {
    *agreed = RolloverAgreement{};
    agreed->words = words;
    agreed->books = asked;
  }
  return OwnFolderOffer::kNone;
}

// Whether what the rollover's dialog agreed to (`agreed`: none when the run
// was started without it) holds for the books of the held folder named in
// `words`: the same words, said of the same folder holding the same. Else
// why it is asked again (`changed`: empty when nothing was agreed to, or
// other words were).
bool AgreedTo(const Candidate& c, const std::string& words, const RolloverAgreement* agreed, std::string* changed) {
  changed->clear();
  if (!agreed || words != agreed->words) return false;
  const BooksAsFound now = YearBooks(c.held.Year()).AsFound();
  if (agreed->books.SameAs(now)) return true;
  *changed = "Since you agreed to the rollover's replacing them, " + agreed->books.ChangedText(now, c.folder);
  return false;
}

// The words a rollover's question gives books of the year in a folder that
// are offered to be listed where they lie.
std::string OfferedWords(const std::string& year, const std::string& folder) {
  return folder + " holds the books of fiscal year " + year + " as a year's own folder does, not a backup set: "
         "before anything is replaced, the rollover asks whether to list them where they lie instead.";
}

// What the rollover says of books of the year in the replaced folder
// before it replaces them, and, told before anything (`agreed`: what its
// dialog's question said of them, and of which folder holding what),
// whether to go on.
OwnFolderOffer RolloverOverRefused(const Candidate& c, const std::string& words, RolloverAgreement* agreed) {
  if (JournalStaysUnsettled(c)) return OwnFolderOffer::kNone;
  std::string changed;
  if (AgreedTo(c, words, agreed, &changed)) return OwnFolderOffer::kNone;
  return AskToReplace(c, words, agreed, changed);
}

// Lists the year in its own folder, asked first (OfferToListOwnFolder):
// may it be listed, then the question, then the listing.
OwnFolderOffer ListYearFolderAgain(const char* year, const std::string& folder, OfferFrom from,
                                   RolloverAgreement* agreed) {
  Candidate c;
  c.year = year;
  c.folder = folder;
  c.from = from;
  if (from == OfferFrom::kRollover)
    if (Outcome waiting = SettleWaitingYearOperation(Refused(c)); !waiting) return OwnFolderOffer::kNone;
  // A folder found not to be listed, before the question: the restore's
  // told, nothing of it changed; the rollover's named as a year's own books
  // and why, and replaced only as the treasurer agrees.
  if (const Outcome may = MayBeListed(&c, from == OfferFrom::kRollover); !may) {
    if (from == OfferFrom::kRollover) return RolloverOverRefused(c, NotOfferedWords(c, may.Text()), agreed);
    Outcome::Failed(Refused(c) + ": " + may.Text(), may.Error()).Show(may.Error() ? MSG_FATAL : MSG_WARNING);
    return OwnFolderOffer::kDone;
  }
  if (AskQuestion(ListQuestion(c).c_str(), ANSWER_NO, 0) == ANSWER_YES) return ListIt(c);
  // Not listed: the rollover replaces the books only as the treasurer
  // agreed, knowing them a year's own, of this folder holding these.
  if (from == OfferFrom::kRollover) {
    std::string changed;
    if (!AgreedTo(c, OfferedWords(c.year, c.folder), agreed, &changed) &&
        AskToReplace(c, c.folder + " holds the books of fiscal year " + c.year + " as a year's own folder does, not a "
                                   "backup set, and they were not listed where they lie.",
                     agreed, changed) == OwnFolderOffer::kDone)
      return OwnFolderOffer::kDone;
  }
  return OwnFolderOffer::kDeclined;
}

// What `folder` is to the relisting of fiscal year `year` asked from
// `from`, by looks alone: no year's own folder of it (kNotOwn); one the
// list has the year in, or another listed year's (kNotOwn); one a
// rollover does not offer, the year being listed where its books open
// (kListedElsewhere, `listed` its folder); or one offered (kOwn).
enum class OwnFolderIs { kNotOwn, kListedElsewhere, kOwn };
OwnFolderIs WhatFolderIs(const char* year, const std::string& folder, OfferFrom from, std::string* listedFolder) {
  if (std::strlen(year) != 4) return OwnFolderIs::kNotOwn;
  // Never the folder the year is listed in, nor another listed year's.
  for (const FiscalYearNode* node = YearList; node; node = node->next)
    if (SameFolderPath(node->folder, folder)) return OwnFolderIs::kNotOwn;
  const FiscalYearNode* listed = FindYearNode(year, 0, &YearList);
  // The folder the treasurer gave, opened once for the looks: no set, and
  // the year's books there, or what an operation on the year stopped
  // part-way left (its books may wait in its working folder).
  const OwnedFolder picked = OwnedFolder::OpenPicked(folder);
  std::vector<OwnedFolder::Entry> entries;
  if (picked.List(&entries).answer != LookAnswer::kFolder) return OwnFolderIs::kNotOwn;
  if (!picked.LookAt(YearFolder::NameAsListed(entries, BackupManifestName()), LookFor::kFile).NotThere())
    return OwnFolderIs::kNotOwn;
  const bool listedOpens = listed && ListedFolderUnreachable(listed).empty();
  // A backup's copy of the configuration and no manifest: a backup that did
  // not finish, never offered in the place of books that open (the
  // restore's own words say what it is).
  if (listedOpens &&
      !picked.LookAt(YearFolder::NameAsListed(entries, std::string("cnfg") + DataFormatMajor() + ".bu"), LookFor::kFile).NotThere())
    return OwnFolderIs::kNotOwn;
  if (const YearFolder books(&picked, year + 2); !YearBooks(books).AccountsFile().There() && !HalfDoneOperationLeft(books))
    return OwnFolderIs::kNotOwn;
  // A rollover only for a year the list does not name, or names where its
  // books are not now (never the loaded year).
  if (from == OfferFrom::kRollover && listed && ((listed == CurrentYearNode && YearLoaded()) || listedOpens)) {
    *listedFolder = listed->folder;
    return OwnFolderIs::kListedElsewhere;
  }
  return OwnFolderIs::kOwn;
}

}  // namespace

OwnFolderOffer OfferToListOwnFolder(const char* year, const std::string& folder, OfferFrom from,
                                    RolloverAgreement* agreed) {
  std::string listed;
  if (WhatFolderIs(year, folder, from, &listed) != OwnFolderIs::kOwn) return OwnFolderOffer::kNone;
  return ListYearFolderAgain(year, folder, from, agreed);
}

std::string RolloverOwnBooksWords(const char* year, const std::string& folder, bool* refuses) {
  *refuses = false;
  std::string listed;
  switch (WhatFolderIs(year, folder, OfferFrom::kRollover, &listed)) {
    case OwnFolderIs::kNotOwn: return std::string();
    case OwnFolderIs::kListedElsewhere:
      return folder + " holds the books of fiscal year " + year + " as a year's own folder does, not a backup set, "
             "but they are not offered to be listed where they lie: fiscal year " + year + " is listed in " + listed +
             ", whose books open there (given this folder, File > Restore offers to list the year here instead).";
    case OwnFolderIs::kOwn: break;
  }
  // Judged as the rollover's run will judge it, nothing of it changed: an
  // operation stopped part-way there is only named (the run settles it,
  // then judges the books again, and asks again when they are refused).
  Candidate c;
  c.year = year;
  c.folder = folder;
  c.from = OfferFrom::kRollover;
  if (const Outcome may = MayBeListed(&c, false); !may) {
    // A journal there that cannot be settled refuses the rollover itself:
    // no question is asked that it would then refuse.
    *refuses = JournalStaysUnsettled(c);
    return *refuses ? may.Text() : NotOfferedWords(c, may.Text());
  }
  return OfferedWords(year, folder);
}
