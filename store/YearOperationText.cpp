// The journal's and the outcome record's texts (see YearOperation.h): the
// operations' table, the names, the writer, the reader and its checks.
#include "store/YearOperationText.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "common/JournalLines.h"
#include "common/TextFileMark.h"
#include "common/KeyValueLines.h"
#include "store/DataFiles.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// A plain name of the year's folder: a path would let a damaged journal
// move files elsewhere.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// The operations a journal records and the states they pass through, with
// their names in the journal: one table, which the reader, the writer, the
// writer's check and the carrying out all go by.
using Operation = YearOperationKind;
using State = YearOperationState;

// In the order of YearOperationState.
constexpr const char* kStateNames[] = {"Commit", "Move", "Undo", "PutBack", "Drop", "Build"};

struct OperationKind {
  Operation operation;
  const char* name;
  State states[3];
  int stateCount;
  bool worksAside;     // in a working folder of its own inside the year's
  const char* before;  // the words that tell of it, before the year ...
  const char* after;   // ... and after it
};

constexpr OperationKind kOperations[] = {
    {Operation::kRestore, "Restore", {State::kCommit}, 1, true, "a restore of fiscal year ", ""},
    {Operation::kRollover, "Rollover", {State::kMove, State::kUndo, State::kCommit}, 3, true,
     "a rollover into fiscal year ", ""},
    {Operation::kConversion, "Conversion", {State::kPutBack, State::kDrop}, 2, false, "a conversion of fiscal year ",
     " over its books"},
    {Operation::kDelete, "Delete", {State::kBuild, State::kCommit}, 2, false, "a deletion of fiscal year ", ""},
};

// Each operation's line lies at its place in YearOperationKind.
constexpr bool TableInOrder() {
  for (std::size_t i = 0; i < std::size(kOperations); ++i)
    if (static_cast<std::size_t>(kOperations[i].operation) != i) return false;
  return true;
}
static_assert(TableInOrder(), "kOperations follows YearOperationKind");
static_assert(std::size(kStateNames) == static_cast<std::size_t>(State::kBuild) + 1, "a name for each state");

const OperationKind& KindOf(Operation operation) { return kOperations[static_cast<std::size_t>(operation)]; }

// Whether the journal's operation passes through its state.
bool Known(const YearOperation& op) {
  const OperationKind& k = KindOf(op.operation);
  for (int i = 0; i < k.stateCount; ++i)
    if (k.states[i] == op.state) return true;
  return false;
}

// A flag's value ("Made Folder", "End"): "1", the only one written.
bool FitsOne(const std::string& value, bool whole) {
  static const char* const kOne[] = {"1"};
  return FitsOneOf(value, whole, kOne, 1);
}

// The "Folder" line an earlier version wrote (what it knew the folder it
// began in by): read whole, its value is ignored, since a journal acts on
// the folder it lies in. A journal cut inside that line is cut short only
// when what is left has the shape that version wrote: one of its words
// ("none ", "uuid=", "fs=", "fat="), then only what its numbers and their
// names were written with.
bool FitsEarlierFolderLine(const std::string& value, bool whole) {
  if (value.size() >= 128) return false;
  for (const std::string word : {"none ", "uuid=", "fs=", "fat="}) {
    if (!whole && value.size() <= word.size() && word.compare(0, value.size(), value) == 0) return true;
    if (value.compare(0, word.size(), word) == 0)
      return value.size() > word.size() &&
             value.find_first_not_of("abcdefinor0123456789=. -", word.size()) == std::string::npos;
  }
  return false;
}

}  // namespace

std::string YearOperationWords(const YearOperation& op) {
  const OperationKind& k = KindOf(op.operation);
  return k.before + op.year + k.after;
}

bool YearOperationWorksAside(YearOperationKind kind) { return KindOf(kind).worksAside; }

bool YearOperationFinishes(const YearOperation& op) {
  return op.operation == Operation::kRestore || (op.operation == Operation::kRollover && op.state == State::kCommit) ||
         (op.operation == Operation::kDelete && op.state == State::kCommit) ||
         (op.operation == Operation::kConversion && op.state == State::kDrop);
}

std::string YearOperationOutcomeText(const std::string& id, YearOperationKind kind, const std::string& year,
                                     bool finished) {
  return "Id = " + id + "\r\nOperation = " + KindOf(kind).name + "\r\nYear = " + year +
         "\r\nOutcome = " + (finished ? "Finished" : "Undone") + "\r\nEnd = 1\r\n";
}

std::string YearOperationOutcomeName(const std::string& yy, const std::string& id) {
  return "yearop" + std::string(DataFormatMajor()) + yy + "." + id + ".done";
}

bool IsYearOperationOutcomeName(const std::string& name, std::string* id) {
  const std::string head = "yearop" + std::string(DataFormatMajor()), tail = ".done";
  if (name.size() <= head.size() + 3 + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string yy = name.substr(head.size(), 2);
  const std::string named = name.substr(head.size() + 3, name.size() - head.size() - 3 - tail.size());
  if (!FitsDigits(yy, true, 2) || name[head.size() + 2] != '.' || !FitsOperationId(named, true)) return false;
  if (id) *id = named;
  return true;
}

std::string YearOperationName(const std::string& yy) { return "yearop" + std::string(DataFormatMajor()) + yy + ".jnl"; }

std::string YearOperationPath(const std::string& folder, const std::string& yy) {
  return JoinPath(folder, YearOperationName(yy));
}

const char* YearOperationKindName(YearOperationKind kind) { return KindOf(kind).name; }

const char* YearOperationStateName(YearOperationState state) {
  return kStateNames[static_cast<std::size_t>(state)];
}

bool YearOperationKindNamed(const std::string& name, YearOperationKind* kind) {
  for (const OperationKind& k : kOperations) {
    if (name != k.name) continue;
    *kind = k.operation;
    return true;
  }
  return false;
}

bool YearOperationStateNamed(const std::string& name, YearOperationState* state) {
  for (std::size_t i = 0; i < std::size(kStateNames); ++i) {
    if (name != kStateNames[i]) continue;
    *state = static_cast<State>(i);
    return true;
  }
  return false;
}

std::string FormatYearOperation(const YearOperation& op) {
  std::string text = std::string("Operation = ") + YearOperationKindName(op.operation) +
                     "\r\nState = " + YearOperationStateName(op.state) + "\r\nYear = " + op.year + "\r\n";
  if (!op.id.empty()) text += "Id = " + op.id + "\r\n";
  if (!op.work.empty()) text += "Work = " + op.work + "\r\n";
  if (op.madeFolder) text += "Made Folder = 1\r\n";
  for (const std::string& n : op.names) text += "Name = " + n + "\r\n";
  for (const std::string& r : op.replaced) text += "Replaced = " + r + "\r\n";
  // Its names as the disk names them, as every file of names of the
  // program's is written (ParseYearOperation reads them so).
  return PathFileBytes(text + "End = 1\r\n");
}

Outcome ParseYearOperation(const std::string& text, YearOperation* op) {
  *op = YearOperation{};
  bool ended = false;
  std::string operation, state, earlierFolder;
  const Outcome read = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    const char* k = key.c_str();
    // Nothing follows the last line.
    if (ended) return Outcome::Failed("a line after its end");
    std::string* single = strcasecmp(k, "Operation") == 0 ? &operation
                          : strcasecmp(k, "State") == 0   ? &state
                          : strcasecmp(k, "Year") == 0    ? &op->year
                          : strcasecmp(k, "Work") == 0    ? &op->work
                          : strcasecmp(k, "Id") == 0      ? &op->id
                          : strcasecmp(k, "Folder") == 0  ? &earlierFolder
                                                          : nullptr;
    if (single) {
      // A value given twice is a damaged journal, not the last of two.
      if (!single->empty()) return Outcome::Failed("\"" + key + "\" given twice");
      *single = value;
    } else if (strcasecmp(k, "Made Folder") == 0 && value == "1" && !op->madeFolder) {
      op->madeFolder = true;
    } else if (strcasecmp(k, "Name") == 0) {
      op->names.push_back(value);
    } else if (strcasecmp(k, "Replaced") == 0) {
      op->replaced.push_back(value);
    } else if (strcasecmp(k, "End") == 0 && value == "1") {
      ended = true;
    } else {
      return Outcome::Failed("a line it does not know, \"" + key + " = " + value + "\"");
    }
    return Outcome();
  });
  if (!read) return read;
  // A write cut short never reads as a whole journal naming fewer files.
  if (!ended || text.empty() || text.back() != '\n') return Outcome::Failed("it is not whole");
  const bool yearOk = op->year.size() == 4 && std::strspn(op->year.c_str(), "0123456789") == 4;
  if (!yearOk) return Outcome::Failed("its year \"" + op->year + "\" is not of four digits");
  if (!YearOperationKindNamed(operation, &op->operation) || !YearOperationStateNamed(state, &op->state))
    return Outcome::Failed("\"" + operation + "\" at \"" + state + "\" is no operation it knows");
  return CheckYearOperation(*op, op->year.substr(2));
}

bool YearOperationCutShort(const std::string& text) {
  // The lines FormatYearOperation writes, in its order.
  static const std::vector<JournalLine> kLines = {
      {"Operation", false, false,
       [](const std::string& v, bool whole) {
         for (const OperationKind& k : kOperations)
           if (FitsOneOf(v, whole, &k.name, 1)) return true;
         return false;
       }},
      {"State", false, false,
       [](const std::string& v, bool whole) { return FitsOneOf(v, whole, kStateNames, std::size(kStateNames)); }},
      {"Year", false, false, [](const std::string& v, bool whole) { return FitsDigits(v, whole, 4); }},
      {"Id", true, false, FitsOperationId},
      {"Work", true, false, FitsPlainName},
      {"Made Folder", true, false, FitsOne},
      {"Folder", true, false, FitsEarlierFolderLine},
      {"Name", true, true, FitsPlainName},
      {"Replaced", true, true, FitsPlainName},
      {"End", false, false, FitsOne},
  };
  return JournalCutBeforeEnd(text, kLines);
}

Outcome CheckYearOperation(const YearOperation& op, const std::string& yy) {
  const auto refused = [](const std::string& why) { return Outcome::Failed(why); };
  if (op.year.size() != 4 || std::strspn(op.year.c_str(), "0123456789") != 4 || op.year.compare(2, 2, yy) != 0)
    return refused("its year \"" + op.year + "\" is not fiscal year " + yy + "'s, which its name gives");
  if (!op.id.empty() && !FitsOperationId(op.id, true))
    return refused("its operation's name \"" + op.id + "\" is not one the program gives");
  if (!Known(op))
    return refused(std::string("\"") + YearOperationKindName(op.operation) + "\" at \"" +
                   YearOperationStateName(op.state) + "\" is no operation it knows");
  const OperationKind* kind = &KindOf(op.operation);
  // A restore and a rollover work in a folder of the program's own inside
  // the year's (without one, a restore's finish would act on the year's
  // folder itself); the others in none.
  if (kind->worksAside != !op.work.empty() ||
      (kind->worksAside && (!IsPlainName(op.work) || !YearFolder::IsWorkFolderName(op.work))))
    return refused("its working folder \"" + op.work + "\" is not one its operation makes");
  // The names are those of the year's files, for a deletion also the
  // copies a backup left: plain names in the year's folder.
  for (const std::string& n : op.names)
    if (!IsPlainName(n) ||
        !(kind->operation == Operation::kDelete ? IsDeletionFileName(n, yy) : IsYearFileName(n, yy)))
      return refused("it names \"" + n + "\", which is not one of fiscal year " + op.year + "'s files");
  for (const std::string& n : op.replaced)
    if (!IsPlainName(n) || !IsYearFileName(n, yy))
      return refused("it names \"" + n + "\", which is not one of fiscal year " + op.year + "'s files");
  return Outcome();
}
