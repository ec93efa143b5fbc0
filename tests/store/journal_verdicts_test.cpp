// What the year's open makes of a journal it finds is judged by one rule
// (store/JournalRecovery.h): a journal is written, dropped or kept. Every
// refusal of that rule (an entry that is no whole records of one of the
// year's record files, past the most that file holds, a file the folder
// lacks, a journal that cannot be read) must take whatever the programs
// themselves leave: this version's posting journal at every step a stop
// can cut its change at, and an earlier version's undo journal at any
// length a stop left it. And a journal that carries no change is told as
// none: never as a change finished or undone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "platform/testing/Automation.h"
#include "store/AcctGroup.h"
#include "store/BoxesShown.h"
#include "store/Fixture.h"
#include "store/JournalRecovery.h"
#include "store/KeyTable.h"
#include "store/OldUndoJournal.h"
#include "store/PostingJournal.h"
#include "store/TransStore.h"
#include "store/UndoJournal.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record files of the year in `folder`, by name.
std::map<std::string, std::string> RecordFilesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".dat")
      files[entry.path().filename().string()] = Bytes(entry.path().string());
  return files;
}

const char* FateName(JournalFate fate) {
  switch (fate) {
    case JournalFate::kNone: return "none";
    case JournalFate::kDropped: return "dropped";
    case JournalFate::kWritten: return "written";
    case JournalFate::kKept: return "kept";
  }
  return "?";
}

// A change as the store makes it, each writing other record files: a
// posting with a split and an item bought (accounts, transactions,
// support lines, splits, shares, equipment), an account group made and
// one changed (the account groups' two files).
struct Operation {
  const char* name;
  std::function<int()> run;
};
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> all = {
      {"a posting",
       [] {
         auto d = std::make_unique<TransactionDetail>();
         fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 10000, "DEP9", "Camp").multiLine = 1;
         d->lines[2].account = 399;
         d->lines[2].amount = 6000;
         d->lines[2].factor = 1;
         fixture::SplitCampLine(*d, 5);
         return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
       }},
      {"an account group made",
       [] {
         CAcctGroup g;
         g.SetName("Trips");
         g.AddAccount(620);
         return TheAcctGroupDBase().Add(g);
       }},
      {"an account group changed",
       [] {
         CAcctGroup camp, renamed;
         if (TheAcctGroupDBase().Get("Camp", &camp) != 1) return 0;
         renamed = camp;
         renamed.SetName("Summer camp");
         renamed.AddAccount(520);
         return TheAcctGroupDBase().Update(camp, renamed);
       }},
  };
  return all;
}

// The folder as a stop at each step of `op` would leave it: a copy taken
// there (below `into`), each named with its step.
std::vector<std::pair<std::string, std::string>> CopiesAtEachStep(const fixture::FiscalYear& fy, const Operation& op) {
  std::vector<std::pair<std::string, std::string>> copies;
  SetStopPointHook([&](const char* step) {
    const std::string folder = fy.home() + "/copy" + std::to_string(copies.size()) + "/fy2008";
    fs::create_directories(fs::path(folder).parent_path());
    const std::string command = "cp -a '" + fy.folder() + "' '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    copies.emplace_back(step, folder);
  });
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(op.run(), 1) << op.name;
  automation::ClearResponder();
  SetStopPointHook(nullptr);
  return copies;
}

TEST(JournalVerdict, WhatEveryChangeLeavesAtEveryStepIsTakenAsItsWriterMeantIt) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    fixture::FiscalYear fy;
    const std::map<std::string, std::string> before = RecordFilesIn(fy.folder());
    const auto copies = CopiesAtEachStep(fy, op);
    const std::map<std::string, std::string> after = RecordFilesIn(fy.folder());
    ASSERT_NE(before, after);
    ASSERT_GE(copies.size(), 3u);
    int written = 0;
    for (const auto& copy : copies) {
      const std::string& folder = copy.second;
      SCOPED_TRACE(copy.first);
      FoundPostingJournal found;
      {
        const OwnedFolder held = OwnedFolder::Open(folder);
        ASSERT_TRUE(FindPostingJournal(held, "08", &found));
        FoundUndoJournal undo;
        ASSERT_TRUE(FindUndoJournal(held, "08", &undo));
        EXPECT_EQ(undo.fate, JournalFate::kNone);
      }
      EXPECT_NE(found.fate, JournalFate::kKept) << found.why;
      written += found.fate == JournalFate::kWritten;
      // A stop after the last record reached its file leaves the change
      // whole already, only its journal left.
      const bool wholeAlready = RecordFilesIn(folder) == after;
      CloseDataFiles();
      std::string shown;
      shown = ShownWhile([&] { EXPECT_EQ(OpenDatabase(folder.c_str(), "08", 0), 1); });
      CloseDataFiles();
      const std::map<std::string, std::string> held = RecordFilesIn(folder);
      EXPECT_TRUE(held == before || held == after);
      // Told finished only when it was, the files lacking some of it, told
      // whole already when they held it, and then the books hold it whole.
      const bool told = shown.find("has been finished from its journal") != std::string::npos;
      const bool toldWhole = shown.find("was whole in the books' files already") != std::string::npos;
      EXPECT_EQ(told, found.fate == JournalFate::kWritten && !wholeAlready) << FateName(found.fate) << ": " << shown;
      EXPECT_EQ(toldWhole, found.fate == JournalFate::kWritten && wholeAlready) << FateName(found.fate) << ": " << shown;
      if (found.fate == JournalFate::kWritten) {
        EXPECT_TRUE(held == after);
      }
      EXPECT_EQ(shown.find("could not be finished"), std::string::npos) << shown;
    }
    EXPECT_GT(written, 0) << "a stop after the commit leaves a journal the open writes";
  }
}

// A commit mark that carries no entry, a journal cut inside its header, an
// earlier version's undo journal cut before (or right after) its header:
// no change in them, so nothing is written, the journal goes, and the open
// tells no change finished or undone.
TEST(JournalVerdict, AJournalThatCarriesNoChangeIsDroppedAndToldAsNone) {
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
  };
  const std::string empty = MakePostingJournal({});
  const std::vector<Case> cases = {
      {"a commit mark of no entry", "post408.jnl", empty},
      {"a commit mark of no entry, zeros after it", "post408.jnl", empty + std::string(64, '\0')},
      {"a posting journal cut inside its header", "post408.jnl", std::string(kPostingJournalHeader).substr(0, 5)},
      {"an undo journal cut before its header", "undo408.jnl", "KSUND"},
      {"an undo journal of its header alone", "undo408.jnl", "KSUNDO1\n"},
      {"an undo journal of nothing", "undo408.jnl", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    const std::map<std::string, std::string> before = RecordFilesIn(fy.folder());
    CloseDataFiles();
    const std::string path = fy.folder() + "/" + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    {
      const OwnedFolder held = OwnedFolder::Open(fy.folder());
      FoundPostingJournal posting;
      FoundUndoJournal undo;
      ASSERT_TRUE(FindPostingJournal(held, "08", &posting));
      ASSERT_TRUE(FindUndoJournal(held, "08", &undo));
      const JournalFate fate = std::string(c.name).starts_with("post") ? posting.fate : undo.fate;
      EXPECT_EQ(fate, JournalFate::kDropped) << FateName(fate);
      EXPECT_TRUE(posting.entries.empty() && undo.entries.empty());
    }
    const std::string shown = ShownWhile([&] { EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1); });
    EXPECT_EQ(shown, "");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(RecordFilesIn(fy.folder()), before);
    // And the year takes its next change.
    EXPECT_EQ(Operations()[1].run(), 1);
  }
}

// An earlier version's undo journal of a real change, cut by a stop at any
// length: whole entries are put back, a cut or damaged one ends it, and
// it is never kept as none of the program's. What it puts back is the
// books as they were before the change, however much of it was written.
TEST(JournalVerdict, AnEarlierVersionsUndoJournalCutAnywhereIsRolledBackAsFarAsItGoes) {
  fixture::FiscalYear fy;
  const std::map<std::string, std::string> before = RecordFilesIn(fy.folder());
  ASSERT_EQ(Operations()[0].run(), 1);
  const std::map<std::string, std::string> after = RecordFilesIn(fy.folder());
  CloseDataFiles();
  // As those versions wrote it: before each record write, the bytes it
  // covers and the file's size before the change.
  std::vector<OldEntry> entries;
  for (const auto& [name, bytes] : after) {
    const std::string& was = before.at(name);
    if (bytes == was) continue;
    std::size_t from = 0;
    while (from < was.size() && from < bytes.size() && was[from] == bytes[from]) ++from;
    entries.push_back({name, static_cast<long long>(from), static_cast<long long>(was.size()), was.substr(from)});
  }
  ASSERT_GE(entries.size(), 3u);
  const std::string whole = OldUndoJournal(entries);

  const OwnedFolder held = OwnedFolder::Open(fy.folder());
  const std::string path = fy.folder() + "/undo408.jnl";
  // Every length about the header and each entry's end (its fields, its
  // check), and others between.
  std::set<std::size_t> lengths;
  for (std::size_t at = 0; at <= whole.size(); at += 53) lengths.insert(at);
  std::vector<OldEntry> upTo;
  for (std::size_t i = 0; i <= entries.size(); ++i) {
    const std::size_t end = OldUndoJournal(upTo).size();
    for (std::size_t at = end > 40 ? end - 40 : 0; at <= end + 40 && at <= whole.size(); ++at) lengths.insert(at);
    if (i < entries.size()) upTo.push_back(entries[i]);
  }
  std::size_t lastCount = 0;
  for (const std::size_t length : lengths) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, length);
    FoundUndoJournal found;
    ASSERT_TRUE(FindUndoJournal(held, "08", &found)) << length;
    ASSERT_NE(found.fate, JournalFate::kKept) << length << ": " << found.why;
    EXPECT_EQ(found.fate, found.entries.empty() ? JournalFate::kDropped : JournalFate::kWritten) << length;
    EXPECT_GE(found.entries.size(), lastCount) << length;
    lastCount = found.entries.size();
  }
  EXPECT_EQ(lastCount, entries.size());
  // Cut after its first entry: that file put back, the others as they lie.
  const std::string first = OldUndoJournal({entries[0]});
  std::ofstream(path, std::ios::binary | std::ios::trunc) << first + whole.substr(first.size(), 7);
  const std::string shown = ShownWhile([&] { EXPECT_EQ(fy.Reopen(), 1); });
  EXPECT_NE(shown.find("it has been undone"), std::string::npos) << shown;
  std::map<std::string, std::string> expected = after;
  expected[entries[0].name] = before.at(entries[0].name);
  EXPECT_EQ(RecordFilesIn(fy.folder()), expected);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
