/*
 * Weighs a posting journal against the record files of a folder, words its change for the
 * treasurer, asks whether to write it and renames it when it is declined. The entries feed two
 * results, how much of them the files hold already and a phrase for the change, and both go into
 * the question. Asking only returns the answer: no code here writes into a record file, and the
 * rename is a separate step for the caller. Nothing is kept between calls, so the books' state has
 * to be read before the question is put.
 */
#include "store/JournalElsewhere.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "store/AcctClass.h"
#include "store/DiskFlush.h"
#include "store/Records.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// The year's file kind a journaled name stands for, by its stem.
const YearFileKind* KindOfName(const std::string& name) {
  const YearFileKind* found = nullptr;
  for (const YearFileKind& kind : kYearFiles) {
    const std::string stem = kind.stem;
    const bool suffixed = kind.suffix[0] != '\0';
    // The name must go on past the stem, so one that is the bare stem matches no kind. The stem is
    // compared without regard to case.
    if (name.size() <= stem.size() || strncasecmp(name.c_str(), stem.c_str(), stem.size()) != 0) continue;
    // "ag4nn_g.dat" against "ag4nn_a.dat": the suffix decides.
    if (suffixed && name.find(kind.suffix) == std::string::npos) continue;
    // The longest stem that fits wins, so a short one such as "ag" cannot claim a name that a
    // longer stem also begins. Between equal stems the earlier table row stays.
    if (!found || stem.size() > std::strlen(found->stem)) found = &kind;
  }
  return found;
}

// What the records of a year's file hold, for words.
const char* WhatItHolds(const YearFileKind& kind) {
  static const struct {
    const char* stem;
    const char* suffix;
    const char* words;
  } kWords[] = {
      {"acct", "", "the accounts"},         {"budge", "", "the budget"},
      {"equip", "", "the equipment"},       {"fos", "", "the friends of scouting"},
      {"scout", "", "the members"},         {"split", "", "the splits"},
      {"subac", "", "the members' shares"}, {"trans", "", "the transactions"},
      {"suppt", "", "the transactions' lines"}, {"sched", "", "the schedules"},
      {"part", "", "the schedules' participants"}, {"resrv", "", "the reserves"},
      {"ag", "_g", "the profit centers"},   {"ag", "_a", "the profit centers' accounts"},
  };
  // Stem and suffix must both match, since two rows share the stem "ag" and differ only by suffix.
  for (const auto& w : kWords)
    if (std::strcmp(w.stem, kind.stem) == 0 && std::strcmp(w.suffix, kind.suffix) == 0) return w.words;
  return "the records";
}

// The kind of a transaction as the register's type column names it.
std::string KindOfTransaction(const TransactionRecord& t) {
  // The account's class decides before the sign does: 'S' is an allocation whatever the factor,
  // while a factor of -1 makes a payment in class 'L' and a withdrawal in the remaining classes.
  const char letter = GetAcctClass(t.account);
  if (letter == 'S') return "allocation";
  if (letter == 'L') return t.factor == -1 ? "payment" : "charge";
  return t.factor == -1 ? "withdrawal" : "deposit";
}

std::string TransactionWords(const TransactionRecord& t) {
  std::string words = (t.status == kStatusDeleted ? "the deletion of a " : "a ") + KindOfTransaction(t) +
                      " on account " + std::to_string(t.account) + " dated " + FormatDateShort(t.date, DF_YYYYMMDD);
  // Number and payee are left out when empty, so the phrase never shows a bare ", number" or a
  // pair of empty quotes.
  if (t.number[0]) words += std::string(", number ") + t.number;
  words += std::string(", ") + static_cast<const char*>(FormatDollars(t.amount, 0));
  if (t.payee[0]) words += std::string(", \"") + t.payee + "\"";
  return words;
}

}  // namespace

JournalInBooks HowTheBooksHoldJournal(const OwnedFolder& folder, const std::vector<PostingJournalEntry>& entries) {
  std::size_t held = 0;
  for (const PostingJournalEntry& e : entries) {
    std::string opened, why;
    const int fd = YearFolder::OpenOwnFileAsListed(folder, e.name, O_RDONLY, &opened, &why);
    // A file that cannot be opened counts as not holding its entry; it does not end the
    // comparison.
    if (fd < 0) continue;
    std::string there(e.bytes.size(), '\0');
    const ssize_t n = ::pread(fd, there.data(), there.size(), static_cast<off_t>(e.offset));
    ::close(fd);
    // An entry counts only when all its bytes are there and equal. A file ending inside the entry
    // gives a short read, which counts as not held.
    if (n == static_cast<ssize_t>(there.size()) && std::memcmp(there.data(), e.bytes.data(), there.size()) == 0)
      ++held;
  }
  // Of three entries, two found give kPart and three give kAll. This test comes first, so an empty
  // list is kAll, with nothing left to write.
  if (held == entries.size()) return JournalInBooks::kAll;
  return held == 0 ? JournalInBooks::kNone : JournalInBooks::kPart;
}

std::string JournalChangeWords(const std::vector<PostingJournalEntry>& entries) {
  // A transaction's own record names the change as the register shows it.
  for (const PostingJournalEntry& e : entries) {
    const YearFileKind* kind = KindOfName(e.name);
    // Unpack takes a whole record, so the entry must be exactly one record long and start at a
    // multiple of the record size; other entries are left to the general wording below.
    if (!kind || kind->handle != &TransFile || e.bytes.size() != static_cast<std::size_t>(kTransactionRecordSize) ||
        e.offset % kTransactionRecordSize != 0)
      continue;
    TransactionRecord t;
    Unpack(e.bytes.data(), t);
    return TransactionWords(t);
  }
  std::vector<const char*> holds;
  for (const PostingJournalEntry& e : entries) {
    const YearFileKind* kind = KindOfName(e.name);
    const char* what = kind ? WhatItHolds(*kind) : "the records";
    bool known = false;
    for (const char* h : holds) known = known || std::strcmp(h, what) == 0;
    // Several entries for one kind of file add its words once, in the order the journal first
    // names them.
    if (!known) holds.push_back(what);
  }
  std::string words = "a change of ";
  // Three kinds read "a change of the accounts, the splits and the members": a comma before the
  // middle one, "and" before the last.
  for (std::size_t i = 0; i < holds.size(); ++i)
    words += std::string(i == 0 ? "" : i + 1 == holds.size() ? " and " : ", ") + holds[i];
  return holds.empty() ? "a change of the books" : words;
}

std::string FinishJournalMadeElsewhereQuestion(const std::string& path, const std::string& change, JournalInBooks held,
                                              bool folderNotKnown) {
  const std::string where =
      folderNotKnown
          ? "Whether it was made in this folder cannot be told (the drive gives its folders nothing the program "
            "can know them by), so it may come from a copy of this fiscal year's folder, or a folder moved to "
            "another drive and back, taken while the change was being made. "
          : "It was made in another folder: this fiscal year's folder is a copy of the one it was made in (a copy "
            "taken, or the folder moved to another drive and back, while the change was being made). ";
  // Only kPart is told apart here; any other value gets the wording for books that hold none of
  // the change.
  const std::string books =
      held == JournalInBooks::kPart
          ? "Part of it is in these books already: Yes writes the rest, so that the books hold it whole; No leaves "
            "that part in the books without the rest, and the data integrity check then looks the fiscal year over. "
          : "None of it is in these books: Yes writes it into the books whole; No leaves the books as they are. ";
  return "The journal " + path + " holds a change of the books that was not finished: " + change + ". " + where +
         "The program may have refused that change there and said it was not written. " + books +
         "Answer Yes if the program said this change was saved and it is missing from these books; answer No if "
         "the program said it was not written, or it was entered again since. No is final: the journal is kept "
         "aside in the folder and never written.\n\nWrite this change into the books";
}

bool AskToFinishJournalMadeElsewhere(const std::string& path, const std::string& change, JournalInBooks held,
                                     bool folderNotKnown) {
  const std::string text = FinishJournalMadeElsewhereQuestion(path, change, held, folderNotKnown);
  // The default leaves the books whole: as they were, or, once part of
  // the change is in them, with all of it.
  const int whole = held == JournalInBooks::kPart ? ANSWER_YES : ANSWER_NO;
  // Any result other than ANSWER_YES counts as No.
  return AskQuestion(text.c_str(), whole, 0) == ANSWER_YES;
}

Outcome SetJournalAside(const OwnedFolder& folder, const std::string& name, std::string* aside) {
  // The next number after the highest one taken: journals set aside before
  // never use up the names (the listing failing, the numbers are tried
  // from the first).
  const std::string stem = name + ".declined";
  long long next = 1;
  std::vector<OwnedFolder::Entry> entries;
  if (folder.List(&entries).answer == LookAnswer::kFolder) {
    for (const OwnedFolder::Entry& e : entries) {
      // The plain ".declined" name stands for number 1, so finding it makes 2 the lowest number to
      // try.
      if (e.name == stem) next = std::max(next, 2LL);
      if (e.name.size() <= stem.size() + 1 || e.name.compare(0, stem.size() + 1, stem + ".") != 0) continue;
      const std::string digits = e.name.substr(stem.size() + 1);
      // Endings that are not plain digits are passed over. At most nine digits keep the conversion
      // within range: ".declined.7" makes 8 the next number.
      if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      next = std::max(next, std::stoll(digits) + 1);
    }
  }
  for (int tries = 0; tries < 1000; ++tries, ++next) {
    *aside = stem + (next == 1 ? std::string() : "." + std::to_string(next));
    // Once the rename succeeds the flush's outcome is returned, so a failure from it leaves the
    // journal already under its new name.
    if (folder.Rename(name, *aside, false)) return FlushFolderToDisk(folder);
    // Only a name already taken is worth another number; a different error would meet the next
    // name too, and its errno goes into the outcome below.
    if (errno != EEXIST) break;
  }
  return Outcome::FailedCall("cannot set the journal " + folder.PathOf(name) + " aside");
}
