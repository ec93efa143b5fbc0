#include "store/PostingJournal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "common/DiskGone.h"
#include "common/FileUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/JournalChangeWords.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournalParts.h"
#include "store/YearFolder.h"

using namespace postingjournal;

namespace {

// Whether the disk the journal's folder `held` lay on went from under it
// (a drive pulled, or pulled and mounted again): the folder held answers
// no more, or the path `path` of the journal now leads to another folder,
// to none, or through a disk that answers no more. A disk still there that
// fails (an error of the disk, a folder that cannot be searched) is no disk
// gone: its failure is told as it is.
bool JournalsDiskGone(const OwnedFolder& held, const std::string& path) {
  struct stat was {}, now {};
  if (!held.IsOpen()) return true;
  const bool heldAnswers = ::fstat(held.Descriptor(), &was) == 0;
  if (!heldAnswers && DiskAnswersNoMore(errno)) return true;
  const OwnedFolder there = OwnedFolder::Open(FolderHolding(path));
  if (!there.IsOpen()) {
    const Look& look = there.Opened();
    return look.NotThere() || (look.answer == LookAnswer::kCannotLook && DiskAnswersNoMore(look.error));
  }
  if (!heldAnswers || ::fstat(there.Descriptor(), &now) != 0) return false;
  return was.st_dev != now.st_dev || was.st_ino != now.st_ino;
}

// What a close told of a journal whose disk went (its path, and the change
// still held as the register shows it; empty where the close could not
// read the journal, or said nothing inside a screen's save that opens the
// year again: the change was written into the books' files before the
// disk went all the same): the year's next open in this run writes it and
// says nothing more of it (PostingJournalToldAtTheClose).
struct ToldOfAJournal {
  std::string path, change;
};
ToldOfAJournal toldAtTheClose;

// Whether each of `entries` lies in its file in `folder` as the journal
// writes it, as read now: false when one differs or cannot be read.
bool FilesHold(const OwnedFolder& folder, const std::vector<PostingJournalEntry>& entries) {
  std::vector<std::string> looked;
  for (const PostingJournalEntry& e : entries) {
    if (std::find(looked.begin(), looked.end(), e.name) != looked.end()) continue;
    looked.push_back(e.name);
    const int fd = folder.OpenToRead(e.name);
    if (fd < 0) return false;
    const bool holds = FileHoldsJournalEntries(fd, entries, e.name);
    ::close(fd);
    if (!holds) return false;
  }
  return true;
}

// Why what the disk holds under the journal's path `path` cannot be read
// now (empty: it was read, `found` says what lies there and `filesHold`
// whether the books' files hold a change it carries).
std::string WhyNotRead(const std::string& path, const std::string& yy, FoundPostingJournal* found,
                       bool* filesHold) {
  const std::string folder = FolderHolding(path);
  const OwnedFolder now = OwnedFolder::Open(folder);
  if (!now.IsOpen()) {
    if (now.Opened().NotThere()) return "nothing is under " + folder + " now";
    const std::string look = LookText(folder, now.Opened());
    return look.empty() ? folder + " cannot be looked at" : look;
  }
  const Outcome read = FindPostingJournal(now, yy, found);
  if (!read) return read.TextWithReason();
  *filesHold = found->fate == JournalFate::kWritten && FilesHold(now, found->entries);
  return std::string();
}

// The journal at `path` could not be emptied before its disk went: what
// the disk holds under that path is told once it can be read, never a
// guess made while it cannot. Its records were written into the books'
// files before the journal was cut, so a change still in it is written
// again by the year's next open (the same bytes, or those the disk lost).
// Said, once: the change still held, and whether the files hold it as
// read now (the next open then writes it without a word more); that it
// is not known, with what the next open does, while the disk cannot be
// read; nothing when the journal there holds no change. Failed when
// something was said.
Outcome TellWhatTheDiskHolds(const std::string& path, const std::string& yy) {
  FoundPostingJournal found;
  bool filesHold = false;
  const std::string why = WhyNotRead(path, yy, &found, &filesHold);
  std::string text;
  if (!why.empty()) {
    text = "Whether the journal " + path +
           " still holds the last change of the books is not known: its disk went before the journal was emptied, "
           "and " + why +
           ". That change was written into the books' files before the disk went. The next open of this fiscal "
           "year reads the journal: what of a change still in it the books' files lack then is written into them "
           "from it, and the open says so";
    toldAtTheClose = ToldOfAJournal{path, std::string()};
  } else if (found.fate == JournalFate::kWritten) {
    const std::string change = JournalChangeWords(found.entries);
    text = "The journal " + path + " still holds the last change of the books (" + change +
           "): its disk went before it was emptied. " +
           (filesHold ? "The books' files hold that change already, and the next open of this fiscal year writes it "
                        "into them again"
                      : "The books' files on the disk do not all hold that change now; the next open of this fiscal "
                        "year writes it into them");
    toldAtTheClose = ToldOfAJournal{path, change};
  } else {
    return Outcome();
  }
  DispMessage(text.c_str(), MSG_INFORMATION);
  return Outcome::Failed(text).MarkShown();
}

}  // namespace

Outcome ClosePostingJournal() {
  Open& running = writingJournal->running;
  Waiting& waiting = writingJournal->waiting;
  ForgetGathered();
  // What the year's reads saw of a waiting change goes with its files.
  waiting.entries.clear();
  waiting.folder = OwnedFolder();
  UpdateWriteCheck();
  if (running.fd < 0) return Outcome();
  // Cut and flushed first: should the name come back after a stop, the
  // journal carries no operation.
  const Outcome cut = running.cutPending ? CutAndFlush() : Outcome();
  const std::string path = running.path, yy = running.yy;
  // Only its own journal, through the folder it was made in: the year's
  // folder may have been moved or replaced since, and the name there may
  // be another program's live journal now.
  StopPoint(path.c_str());
  const bool gone = RemoveOwnJournal(running.fd) && FlushPostingJournalFolder(running.folder);
  const bool diskGone = !cut && !gone && JournalsDiskGone(running.folder, path);
  LetJournalGo();
  if (cut || gone) return Outcome();
  // A disk that went: what it holds is told once it can be read, never a
  // guess made while it cannot.
  // Inside a screen's save that opens the year again, the open that
  // follows at once reads it, and says only what the books' files lack.
  if (diskGone && YearReopensForAScreen()) {
    toldAtTheClose = ToldOfAJournal{path, std::string()};
    return Outcome();
  }
  if (diskGone) return TellWhatTheDiskHolds(path, yy);
  // Neither cut nor removed for good: after a power cut the journal may
  // come back carrying the last operation, and write it again.
  Outcome failed = Outcome::Failed("The journal " + path +
                                       " could not be emptied or removed for good when the fiscal year's files were "
                                       "closed; the last change of the books may be written again when this fiscal "
                                       "year is opened next",
                                   cut.Error());
  errno = cut.Error();
  DispMessage(failed.TextWithReason().c_str(), MSG_ERROR);
  return failed.MarkShown();
}

ToldAtTheClose PostingJournalToldAtTheClose(const std::string& path, const std::string& change) {
  const ToldOfAJournal told = toldAtTheClose;
  toldAtTheClose = ToldOfAJournal{};
  if (told.path.empty() || told.path != path) return ToldAtTheClose::kNothing;
  if (told.change.empty()) return ToldAtTheClose::kWrittenBeforeTheDiskWent;
  return told.change == change ? ToldAtTheClose::kTheChange : ToldAtTheClose::kNothing;
}

struct OtherYearPostingJournal::Journal {
  JournalOfYear year;
  JournalOfYear* before;  // the one the store wrote through until this one
};

OtherYearPostingJournal::OtherYearPostingJournal(std::string yy, const OwnedFolder& folder)
    : books_(folder, yy), journal_(new Journal{JournalOfYear{}, writingJournal}) {
  journal_->year.yy = std::move(yy);
  writingJournal = &journal_->year;
  UpdateWriteCheck();
}

OtherYearPostingJournal::~OtherYearPostingJournal() {
  // A journal that would not go has told so, and carries only what its
  // record files already hold.
  static_cast<void>(ClosePostingJournal());
  writingJournal = journal_->before;
  UpdateWriteCheck();
}
