#include "store/JournalRecovery.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "common/StopPoint.h"
#include "platform/base/OwnFile.h"
#include "store/DiskFlush.h"
#include "store/JournalBytes.h"
#include "store/JournalChangeWords.h"
#include "store/OperationRecord.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// Journals an earlier version wrote named the folder they were made in, by
// its device and inode (KSREDO2) or its identity (KSREDO3); they are read,
// the folder passed over.
constexpr char kHeaderWithNumbers[] = "KSREDO2\n";
constexpr char kHeaderWithIdentity[] = "KSREDO3\n";
constexpr std::size_t kHeaderSize = sizeof kPostingJournalHeader - 1;
static_assert(sizeof kHeaderWithNumbers - 1 == kHeaderSize && sizeof kHeaderWithIdentity - 1 == kHeaderSize);
constexpr std::uint32_t kMaxIdentityText = 255;
constexpr std::uint32_t kMaxBytes = 1u << 20;

// ParsePostingJournal, with where the commit mark ends (`end`): bytes after
// it are not the journal's.
bool ParseJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries, std::size_t* end) {
  entries->clear();
  if (bytes.size() < kHeaderSize) return false;
  const bool withIdentity = bytes.compare(0, kHeaderSize, kHeaderWithIdentity) == 0;
  const bool withNumbers = bytes.compare(0, kHeaderSize, kHeaderWithNumbers) == 0;
  if (!withIdentity && !withNumbers && bytes.compare(0, kHeaderSize, kPostingJournalHeader) != 0) return false;
  JournalReader r{bytes, kHeaderSize};
  std::uint32_t serial = 0;
  if (!r.Get32(&serial)) return false;
  // The folder an earlier version's journal names is passed over (the
  // commit mark checks its bytes with the rest).
  if (withIdentity) {
    std::uint32_t length = 0;
    if (!r.Get32(&length) || length > kMaxIdentityText || !r.Has(length)) return false;
    r.at += length;
  } else if (withNumbers) {
    long long dev = 0, ino = 0;
    if (!r.Get64(&dev) || !r.Get64(&ino)) return false;
  }
  std::vector<PostingJournalEntry> got;
  for (;;) {
    std::uint32_t nameLength = 0, length = 0;
    if (!r.Get32(&nameLength)) return false;
    if (nameLength == 0) break;
    if (nameLength > kMaxJournalName || !r.Has(nameLength)) return false;
    PostingJournalEntry e;
    e.name = bytes.substr(r.at, nameLength);
    r.at += nameLength;
    if (!r.Get64(&e.offset) || !r.Get32(&length) || length > kMaxBytes || !r.Has(length)) return false;
    if (!IsJournaledFileName(e.name) || e.offset < 0 || e.offset > kMaxJournalOffset) return false;
    e.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(r.at + length));
    r.at += length;
    got.push_back(std::move(e));
  }
  std::uint32_t count = 0, crc = 0;
  if (!r.Get32(&count)) return false;
  const std::size_t checked = r.at;
  if (!r.Get32(&crc) || count != got.size() ||
      crc != Crc32(reinterpret_cast<const unsigned char*>(bytes.data()), checked))
    return false;
  *entries = std::move(got);
  *end = r.at;
  return true;
}

// What a write of `length` bytes at `offset` of `name`, found in a journal
// of year `yy`, is when it is none the program makes into that year's
// books; empty when it is one: into one of the year's record files (the
// account groups' too), inside the most that file holds, and, with
// `wholeRecords`, whole records at a record's place. A journal handed over
// with anything else (a stick, a copy) would have the open write it where
// the books never reach: a file of its choosing, or one grown to
// gigabytes.
std::string NotTheProgramsWrite(const std::string& name, long long offset, long long length, const std::string& yy,
                                bool wholeRecords) {
  for (const YearFileKind& kind : kYearFiles) {
    if (kind.recordSize <= 0 || strcasecmp(name.c_str(), YearFileName(kind, yy).c_str()) != 0) continue;
    const long long size = kind.recordSize, most = YearFileMostBytes(kind);
    if (wholeRecords && (length == 0 || length % size != 0 || offset % size != 0))
      return std::to_string(length) + " bytes at byte " + std::to_string(offset) + " of " + name +
             ", which are no whole records of it";
    if (offset + length > most)
      return "a record at byte " + std::to_string(offset) + " of " + name + ", past the " + std::to_string(most) +
             " bytes that file ever holds";
    return std::string();
  }
  return "a write into " + name + ", which is no record file of the fiscal year";
}

// Keeps the journal `found` (`name` in its folder) for holding `what`,
// which the program never writes into the books.
void KeptAsNoneOfTheProgramsChanges(FoundJournal* found, const std::string& name, const std::string& what) {
  found->fate = JournalFate::kKept;
  found->why = "the journal " + found->path + " holds what the program never writes into the books (" + what +
               "): nothing of it was written, and the journal is kept";
  found->way = "It is no change this program made (the folder may have come from elsewhere, or another program "
               "changed it): to open the books as they are, move " +
               name + " out of the fiscal year's folder, then start the program again";
}

// Keeps the journal `found` for a change of `target`, a file not in the
// folder (a copy of it taken without that file): the books cannot hold
// the change whole.
void KeptForAFileNotThere(FoundJournal* found, const std::string& target) {
  found->fate = JournalFate::kKept;
  found->why = "the journal " + found->path + " holds a change of " + target +
               ", which is not in the folder: nothing of the change was written, and the journal is kept";
  found->way = "Put that file back into the folder (from where the folder was copied), then start the program "
               "again; or restore the fiscal year from a backup (File > Restore)";
}

// Whether the record file `name` a journal writes into lies in `folder`,
// under its name or an older one of another case (`listed`, when given,
// the folder's listing): kFile when something does (whatever it is: what
// a journal may not write through is refused by the write), kNotThere when
// nothing does, kCannotLook when a look or the listing cannot tell (`text`
// and `error` then say why).
LookAnswer RecordFileLies(const OwnedFolder& folder, const std::string& name,
                          const std::vector<OwnedFolder::Entry>* listed, std::string* text, int* error) {
  const Look look = folder.LookAt(name, LookFor::kFile);
  if (look.answer == LookAnswer::kCannotLook) {
    *text = LookText(folder.PathOf(name), look);
    *error = look.error;
    return LookAnswer::kCannotLook;
  }
  if (!look.NotThere()) return LookAnswer::kFile;
  // A listing that cannot be read tells nothing of another case: the file
  // may be there, and is never taken for none.
  std::vector<OwnedFolder::Entry> entries;
  if (!listed) {
    if (const Look read = folder.List(&entries); read.answer != LookAnswer::kFolder) {
      *text = LookText(folder.Path(), read);
      *error = read.answer == LookAnswer::kCannotLook && read.error != 0 ? read.error : EIO;
      return LookAnswer::kCannotLook;
    }
    listed = &entries;
  }
  const std::string other = YearFolder::NameAsListed(*listed, name);
  const bool there = std::any_of(listed->begin(), listed->end(),
                                 [&](const OwnedFolder::Entry& e) { return e.name == other; });
  return there ? LookAnswer::kFile : LookAnswer::kNotThere;
}

// The bytes of the journal `name` of `folder`, when there is one
// (`there`). A journal there but unreadable (a link's target, a FIFO, too
// large, a failed read) is not taken for none: the operation it finishes or
// undoes would stay half made. What stands under its name that the program
// never writes there sets `notAJournal`.
Outcome ReadJournal(const OwnedFolder& folder, const std::string& name, bool* there, std::string* bytes,
                    bool* notAJournal, const std::vector<OwnedFolder::Entry>* listed) {
  *there = false;
  const std::string path = folder.PathOf(name);
  // Not among the names the folder just listed: not there.
  if (listed && std::none_of(listed->begin(), listed->end(), [&](const OwnedFolder::Entry& e) { return e.name == name; }))
    return Outcome();
  const Look look = folder.LookAt(name, LookFor::kFile);
  // A folder, a link or anything but a file under the journal's name is
  // none the program wrote (its journals are files of their own): it
  // carries no change, stays where it is, and is named as what to move
  // out of the folder, with where it lies.
  if (look.answer == LookAnswer::kNotItsKind && std::strcmp(look.what, "a file with a second name") != 0 &&
      look.where.empty()) {
    *notAJournal = true;
    return Outcome();
  }
  *there = !look.NotThere();
  if (look.answer == LookAnswer::kCannotLook)
    return Outcome::Failed("the journal " + path + " cannot be read (" + LookText(path, look) + ")", look.error);
  if (!*there) return Outcome();
  std::string why;
  const int error = folder.ReadFile(
      name, static_cast<long long>(kMaxJournalFileBytes),
      [](const struct stat& st, int* stands) {
        if (S_ISREG(st.st_mode)) return std::string();
        *stands = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return NotRegularFileWords(st);
      },
      [bytes](const unsigned char* data, std::size_t size) { bytes->append(reinterpret_cast<const char*>(data), size); },
      &why);
  if (!why.empty()) return Outcome::Failed("the journal " + path + " cannot be read (" + why + ")", error);
  return Outcome();
}

// Starts finding the journal `name` of `folder`: `found` named, and its
// bytes read when one lies there (`there`).
Outcome StartFinding(const OwnedFolder& folder, const std::string& name, FoundJournal* found, bool* there,
                     std::string* bytes, const std::vector<OwnedFolder::Entry>* listed) {
  found->path = folder.PathOf(name);
  return ReadJournal(folder, name, there, bytes, &found->notAJournal, listed);
}

// Keeps the journal `found` (`name` in its folder) when a write of one of
// its `entries` (`write` gives its name, offset and length) is none the
// program makes into year `yy`'s books. True when it was kept.
template <class Entry, class Write>
bool KeptForAWriteNotTheProgramsOwn(FoundJournal* found, const std::string& name, const std::vector<Entry>& entries,
                                    const std::string& yy, bool wholeRecords, const Write& write) {
  for (const Entry& e : entries) {
    const auto [file, offset, length] = write(e);
    if (const std::string what = NotTheProgramsWrite(file, offset, length, yy, wholeRecords); !what.empty()) {
      KeptAsNoneOfTheProgramsChanges(found, name, what);
      return true;
    }
  }
  return false;
}

// Writes the entries of a posting journal, found to be written (kWritten),
// into their files of `folder` and flushes them; nothing is written
// unless every file opens. `held` tells whether the files held every
// entry's bytes already, as read before a byte was written. Failed when a
// step fails (`found` kept, with its way, for a file gone since it was
// found).
Outcome WriteBack(FoundPostingJournal* found, const OwnedFolder& folder, bool* held) {
  std::map<std::string, int> files;
  const auto closeAll = [&] {
    for (auto& [name, fd] : files) ::close(fd);
  };
  for (const PostingJournalEntry& e : found->entries) {
    if (files.count(e.name)) continue;
    // Only the year's own record file, in the folder held: never through a
    // link, nor into a pipe, a device or a second name of another file. An
    // older file whose name differs only in case is found in its place.
    std::string why, name;
    const int fd = YearFolder::OpenOwnFileAsListed(folder, e.name, O_RDWR, &name, &why);
    if (fd >= 0) {
      files.emplace(e.name, fd);
      continue;
    }
    const int error = errno;
    closeAll();
    const std::string target = folder.PathOf(name.empty() ? e.name : name);
    if (error == ENOENT) {
      KeptForAFileNotThere(found, target);
      return Outcome::Failed(found->why);
    }
    return error != 0 ? Outcome::Failed("cannot open " + target, error)
                      : Outcome::Failed("cannot open " + target + ": " + why);
  }
  *held = true;
  for (const auto& [name, fd] : files)
    if (*held && !FileHoldsJournalEntries(fd, found->entries, name)) *held = false;
  Outcome ok;
  for (const PostingJournalEntry& e : found->entries) {
    ok = WriteAllAt(files.at(e.name), e.bytes.data(), e.bytes.size(), static_cast<off_t>(e.offset));
    if (!ok) {
      ok = ok.As("cannot write " + folder.PathOf(e.name));
      break;
    }
  }
  for (auto& [name, fd] : files) {
    if (ok) {
      if (Outcome flushed = FlushToDisk(fd); !flushed) ok = flushed.As("cannot write " + folder.PathOf(name));
    }
  }
  closeAll();
  return ok;
}

// Removes the journal `name` of `folder` once it was applied and flushes
// the folder.
Outcome RemoveApplied(const OwnedFolder& folder, const std::string& name) {
  const std::string path = folder.PathOf(name);
  StopPoint(path.c_str());
  if (!folder.RemovePlain(name)) return Outcome::FailedCall("cannot remove the journal " + path);
  // A journal that came back after a later change would write over it.
  return FlushPostingJournalFolder(folder);
}

// Before a journal of `found` writes anything: `beforeWriting` asked, and
// one kept refused with its way (`way`), as it was found.
Outcome MayWrite(const FoundJournal& found, const std::function<Outcome()>& beforeWriting, std::string* way) {
  if (beforeWriting) {
    if (Outcome may = beforeWriting(); !may) return may;
  }
  if (found.fate != JournalFate::kKept) return Outcome();
  *way = found.way;
  return Outcome::Failed(found.why);
}

// An undo journal left by a stop of an earlier version: its operation is
// undone (`undone` when it changed a record).
Outcome RollBack(const OwnedFolder& folder, const std::string& yy, bool* undone, std::string* way,
                 const std::function<Outcome()>& beforeWriting, const std::vector<OwnedFolder::Entry>* listed) {
  *undone = false;
  FoundUndoJournal found;
  if (Outcome read = FindUndoJournal(folder, yy, &found, listed); !read) return read;
  const std::string name = UndoJournalName(yy.c_str());
  if (found.notAJournal) (void)RemoveOwnFile(folder, name);
  if (found.fate == JournalFate::kNone) return Outcome();
  if (found.fate != JournalFate::kDropped) {
    if (Outcome may = MayWrite(found, beforeWriting, way); !may) return may;
    if (Outcome back = RollBackUndoJournal(found.entries, folder); !back) return back;
  }
  if (Outcome removed = RemoveApplied(folder, name); !removed) return removed;
  *undone = found.fate == JournalFate::kWritten;
  return Outcome();
}

// This version's journal, or an earlier version's redo journal: the
// operation it carries is written whole where it lies (`what`: finished,
// naming its change, when it carried one).
Outcome Recover(const OwnedFolder& folder, const std::string& yy, JournalRecovered* what,
                const std::function<Outcome()>& beforeWriting, const std::vector<OwnedFolder::Entry>* listed) {
  FoundPostingJournal found;
  if (Outcome read = FindPostingJournal(folder, yy, &found, listed); !read) return read;
  const std::string name = PostingJournalFileName(yy.c_str());
  if (found.notAJournal) (void)RemoveOwnFile(folder, name);
  if (found.fate == JournalFate::kNone) return Outcome();
  if (found.fate != JournalFate::kDropped) {
    if (Outcome may = MayWrite(found, beforeWriting, &what->way); !may) return may;
    // Zeros after the mark held the room the records take on a drive that
    // reserves none (a stop before the commit's cut of them): cut off
    // first, so that the records find that room on a full disk.
    if (found.size > found.end) {
      const int fd = folder.OpenFile(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
      const bool cut = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(found.end)) == 0;
      const Outcome failed = cut ? Outcome() : Outcome::FailedCall("cannot cut " + folder.PathOf(name));
      if (fd >= 0) ::close(fd);
      if (!failed) return failed;
    }
    if (Outcome written = WriteBack(&found, folder, &what->alreadyHeld); !written) {
      what->way = found.way;
      return written;
    }
  }
  if (Outcome removed = RemoveApplied(folder, name); !removed) return removed;
  if (found.fate == JournalFate::kWritten) {
    what->how = JournalRecovery::kFinished;
    what->change = JournalChangeWords(found.entries);
  }
  return Outcome();
}

// Why the books take no change while the journal at `path`, which the
// year's open could not apply (`failed`), waits.
std::string UnfinishedAtTheOpen(const std::string& path, const Outcome& failed) {
  return "the journal " + path + " holds a change that could not be finished when the fiscal year was opened (" +
         failed.TextWithReason() + ")";
}

}  // namespace

bool FileHoldsJournalEntries(int fd, const std::vector<PostingJournalEntry>& entries, const std::string& name) {
  for (const PostingJournalEntry& e : entries) {
    if (e.name != name) continue;
    std::vector<unsigned char> bytes(e.bytes.size());
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(e.offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != bytes.size()) return false;
    // What the journal leaves there: every entry of the file laid over
    // what is read, in its order (a later entry overlapping this one in
    // part wins where they meet).
    std::vector<unsigned char> left = bytes;
    (void)LayJournalEntries(entries, name, e.offset, left.data(), left.size());
    if (left != bytes) return false;
  }
  return true;
}

bool ParsePostingJournal(const std::string& bytes, std::vector<PostingJournalEntry>* entries) {
  std::size_t end = 0;
  return ParseJournal(bytes, entries, &end);
}

Outcome FindPostingJournal(const OwnedFolder& folder, const std::string& yy, FoundPostingJournal* found,
                           const std::vector<OwnedFolder::Entry>* listed) {
  *found = FoundPostingJournal{};
  const std::string name = PostingJournalFileName(yy.c_str());
  bool there = false;
  std::string bytes;
  if (Outcome read = StartFinding(folder, name, found, &there, &bytes, listed); !read || !there) return read;
  found->size = bytes.size();
  // Without its commit mark the operation never reached a record file.
  if (!ParseJournal(bytes, &found->entries, &found->end) || found->entries.empty()) {
    found->fate = JournalFate::kDropped;
    return Outcome();
  }
  if (KeptForAWriteNotTheProgramsOwn(found, name, found->entries, yy, true, [](const PostingJournalEntry& e) {
        return std::tuple(e.name, e.offset, static_cast<long long>(e.bytes.size()));
      }))
    return Outcome();
  // Every file it writes into is there: a copy of the folder taken without
  // one cannot hold the change whole.
  std::vector<std::string> looked;
  for (const PostingJournalEntry& e : found->entries) {
    if (std::find(looked.begin(), looked.end(), e.name) != looked.end()) continue;
    looked.push_back(e.name);
    std::string text;
    int error = 0;
    const LookAnswer lies = RecordFileLies(folder, e.name, listed, &text, &error);
    if (lies == LookAnswer::kCannotLook)
      return Outcome::Failed("the journal " + found->path + " writes into " + folder.PathOf(e.name) +
                                 ", which cannot be looked at (" + text + ")",
                             error);
    if (lies == LookAnswer::kNotThere) {
      KeptForAFileNotThere(found, folder.PathOf(e.name));
      return Outcome();
    }
  }
  found->fate = JournalFate::kWritten;
  return Outcome();
}

Outcome FindUndoJournal(const OwnedFolder& folder, const std::string& yy, FoundUndoJournal* found,
                        const std::vector<OwnedFolder::Entry>* listed) {
  *found = FoundUndoJournal{};
  const std::string name = UndoJournalName(yy.c_str());
  bool there = false;
  std::string bytes;
  if (Outcome read = StartFinding(folder, name, found, &there, &bytes, listed); !read || !there) return read;
  // Without its header nothing was written yet: no record changed.
  if (!ParseUndoJournal(bytes, &found->entries) || found->entries.empty()) {
    found->entries.clear();
    found->fate = JournalFate::kDropped;
    return Outcome();
  }
  // Old bytes put back need not be whole records: a write past a file's
  // end covered only what the file held.
  if (!KeptForAWriteNotTheProgramsOwn(found, name, found->entries, yy, false, [](const UndoJournalEntry& e) {
        return std::tuple(e.name, e.offset, static_cast<long long>(e.old.size()));
      }))
    found->fate = JournalFate::kWritten;
  return Outcome();
}

Outcome FinishPostingJournal(const OwnedFolder& folder, const std::string& yy, JournalRecovered* what) {
  *what = JournalRecovered{};
  return Recover(folder, yy, what, nullptr, nullptr);
}

Outcome RecoverPostingJournal(const OwnedFolder& folder, const char* yy, JournalRecovered* what,
                              const std::function<Outcome()>& beforeWriting,
                              const std::vector<OwnedFolder::Entry>* listed) {
  *what = JournalRecovered{};
  // The year opened before lets its journal go; what waited for this open
  // is applied here or waits on.
  PostingJournalAtTheOpen();
  if (!yy) return Outcome();
  // An earlier version's operation cut short is undone first: a journal
  // of this version was written after it, over the books as it left them.
  // The open says why it could not apply a journal; a write's refusal
  // tells once more.
  const std::string undo = UndoJournalName(yy);
  bool undone = false;
  if (Outcome back = RollBack(folder, yy, &undone, &what->way, beforeWriting, listed); !back) {
    if (!folder.LookAt(undo, LookFor::kFile).NotThere())
      PostingJournalWaitsForTheNextOpen(folder.PathOf(undo), UnfinishedAtTheOpen(folder.PathOf(undo), back),
                                        what->way);
    return back;
  }
  const std::string name = PostingJournalFileName(yy);
  Outcome recovered = Recover(folder, yy, what, beforeWriting, listed);
  // A journal that could not be read or applied waits for the next open.
  if (!recovered && !folder.LookAt(name, LookFor::kFile).NotThere())
    PostingJournalWaitsForTheNextOpen(folder.PathOf(name), UnfinishedAtTheOpen(folder.PathOf(name), recovered),
                                      what->way);
  if (what->how == JournalRecovery::kNone && undone) what->how = JournalRecovery::kUndone;
  return recovered;
}
