#include "store/JournalChangeWords.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "store/AcctClass.h"
#include "store/Records.h"
#include "store/YearFiles.h"

namespace {

// The year's file kind a journaled name stands for, by its stem.
const YearFileKind* KindOfName(const std::string& name) {
  const YearFileKind* found = nullptr;
  for (const YearFileKind& kind : kYearFiles) {
    const std::string stem = kind.stem;
    const bool suffixed = kind.suffix[0] != '\0';
    if (name.size() <= stem.size() || strncasecmp(name.c_str(), stem.c_str(), stem.size()) != 0) continue;
    // "ag4nn_g.dat" against "ag4nn_a.dat": the suffix decides.
    if (suffixed && name.find(kind.suffix) == std::string::npos) continue;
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
  for (const auto& w : kWords)
    if (std::strcmp(w.stem, kind.stem) == 0 && std::strcmp(w.suffix, kind.suffix) == 0) return w.words;
  return "the records";
}

// The kind of a transaction as the register's type column names it.
std::string KindOfTransaction(const TransactionRecord& t) {
  const char letter = GetAcctClass(t.account);
  if (letter == 'S') return "allocation";
  if (letter == 'L') return t.factor == -1 ? "payment" : "charge";
  return t.factor == -1 ? "withdrawal" : "deposit";
}

std::string TransactionWords(const TransactionRecord& t) {
  std::string words = (t.status == kStatusDeleted ? "the deletion of a " : "a ") + KindOfTransaction(t) +
                      " on account " + std::to_string(t.account) + " dated " + FormatDateShort(t.date, DF_YYYYMMDD);
  if (t.number[0]) words += std::string(", number ") + t.number;
  words += std::string(", ") + static_cast<const char*>(FormatDollars(t.amount, 0));
  if (t.payee[0]) words += std::string(", \"") + t.payee + "\"";
  return words;
}

}  // namespace

std::string JournalChangeWords(const std::vector<PostingJournalEntry>& entries) {
  // A transaction's own record names the change as the register shows it:
  // the one it leaves in the books, else the one it deletes (an edit that
  // takes its transaction out and adds it anew is named by what it adds).
  std::string deleted;
  for (const PostingJournalEntry& e : entries) {
    const YearFileKind* kind = KindOfName(e.name);
    if (!kind || kind->handle != &TransFile || e.bytes.size() != static_cast<std::size_t>(kTransactionRecordSize) ||
        e.offset % kTransactionRecordSize != 0)
      continue;
    TransactionRecord t;
    Unpack(e.bytes.data(), t);
    if (t.status != kStatusDeleted) return TransactionWords(t);
    if (deleted.empty()) deleted = TransactionWords(t);
  }
  if (!deleted.empty()) return deleted;
  std::vector<const char*> holds;
  for (const PostingJournalEntry& e : entries) {
    const YearFileKind* kind = KindOfName(e.name);
    const char* what = kind ? WhatItHolds(*kind) : "the records";
    bool known = false;
    for (const char* h : holds) known = known || std::strcmp(h, what) == 0;
    if (!known) holds.push_back(what);
  }
  std::string words = "a change of ";
  for (std::size_t i = 0; i < holds.size(); ++i)
    words += std::string(i == 0 ? "" : i + 1 == holds.size() ? " and " : ", ") + holds[i];
  return holds.empty() ? "a change of the books" : words;
}
