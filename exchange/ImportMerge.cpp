#include "exchange/ImportMerge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "reports/ImportLog.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TableQueries.h"
#include "store/TextCompare.h"

namespace {

std::string Name(const char* last, const char* first) {
  char text[64];
  std::snprintf(text, sizeof text, "%s, %s", last, first);
  return text;
}

void ShowFailure(ErrorTextIndex index, const char* item) {
  char text[128];
  FormatErrorText(text, index, item);
  DispMessage(text, MSG_FATAL);
}

const char* Word() { return SubunitWord ? SubunitWord : "subunit"; }

// A field taken over from the imported member: only a value that says
// something, and only when it differs by more than case.
template <size_t N>
bool TakeOver(char (&local)[N], const char (&imported)[N]) {
  if (imported[0] == '\0' || CompareNoCase(local, imported) == 0) return false;
  std::memcpy(local, imported, N);
  return true;
}

struct Change {
  char* (*local)(MemberRow&);
  const char* (*imported)(const MemberRow&);
  std::size_t size;
  const char* text;
};
#define FIELD(member, text)                                                        \
  Change {                                                                         \
    [](MemberRow& m) -> char* { return m.member; },                                \
        [](const MemberRow& m) -> const char* { return m.member; }, sizeof(MemberRow::member), text \
  }
const Change kScoutChanges[] = {
    FIELD(city, "Updated city"),
    FIELD(state, "Updated state"),
    FIELD(zip, "Updated zip"),
    FIELD(homePhone, "Updated phone"),
    FIELD(cellPhone, "Updated cell phone"),
    FIELD(email, "Updated email address"),
    FIELD(dateJoined, "Updated join date"),
    FIELD(motherFirst, "Updated mother's first name"),
    FIELD(motherLast, "Updated mother's last name"),
    FIELD(fatherFirst, "Updated father's first name"),
    FIELD(fatherLast, "Updated father's last name"),
};
const Change kAdultChanges[] = {
    FIELD(city, "Updated city"),
    FIELD(state, "Updated state"),
    FIELD(zip, "Updated zip"),
    FIELD(homePhone, "Updated home phone"),
    FIELD(cellPhone, "Updated cell phone"),
    FIELD(fax, "Updated fax number"),
    FIELD(email, "Updated email address"),
    FIELD(dateJoined, "Updated join date"),
    FIELD(workPhone, "Updated work phone"),
    FIELD(workExt, "Updated work phone extension"),
    FIELD(spouse, "Updated spouse name"),
};
#undef FIELD

bool TakeOverText(const Change& c, MemberRow& local, const MemberRow& imported) {
  char* to = c.local(local);
  const char* from = c.imported(imported);
  if (from[0] == '\0' || CompareNoCase(to, from) == 0) return false;
  std::memset(to, 0, c.size);
  std::strncpy(to, from, c.size - 1);
  return true;
}

// The member of `type` named so (case ignored), deleted ones left out,
// among the rows that were there when the pass began; -1 when there is none.
int FindImported(int type, const char* last, const char* first, const ImportRun& run) {
  for (const int row : MembersNamed(type, last, first))
    if (!run.addedThisPass[static_cast<std::size_t>(row)]) return row;
  return -1;
}

int Merge(MemberRow* imported, ImportRun& run, int type) {
  const bool scout = type == 0;
  const char* word = scout ? "local scout" : "local adult";
  const std::string name = Name(imported->lastName, imported->firstName);
  const int found = FindImported(type, imported->lastName, imported->firstName, run);
  if (found >= 0) {
    run.checklist[static_cast<std::size_t>(found)] = 1;
    // The member and a subunit it brings go in together or not at all.
    StoreUndo undo;
    MemberRow local;
    if (ReadMemberRecord(MemberFile, &local, 4, 0, found) != 1) {
      ShowFailure(ERR_READ, word);
      return 1;
    }
    const bool line1 = TakeOver(local.address1, imported->address1);
    const bool line2 = TakeOver(local.address2, imported->address2);
    if (line1 || line2) LogImportChange(type, IMPORT_MODIFIED, name.c_str(), "Updated address");
    for (const Change& c : scout ? kScoutChanges : kAdultChanges)
      if (TakeOverText(c, local, *imported)) LogImportChange(type, IMPORT_MODIFIED, name.c_str(), c.text);
    if (scout && imported->subunit[0] && CompareNoCase(local.subunit, imported->subunit) != 0) {
      char text[64];
      const int made = EnsureImportSubunit(imported->subunit, run);
      if (made < 0) return 1;
      if (made != 0) {
        std::snprintf(text, sizeof text, "NOTE: Could not add new %s", Word());
      } else {
        std::snprintf(local.subunit, sizeof local.subunit, "%s", imported->subunit);
        std::snprintf(text, sizeof text, "Updated %s", Word());
      }
      LogImportChange(type, IMPORT_MODIFIED, name.c_str(), text);
    }
    // The store writes the record and brings its key row up to date.
    if (!ModifyMemberKeyed(&local, found, word, false)) return 1;
    // Keep ends the member's writes on the disk; when that fails they are
    // undone and the failure has been shown.
    return undo.Keep(1) ? 0 : 1;
  }
  const auto full = [&, scout] {
    if (MemberSlotFree()) return false;
    DispMessage(scout ? "Cannot add scout; system has max # of members" : "Cannot add adult; system has max # of members",
                MSG_INFORMATION);
    return true;
  };
  if (full()) return 0;
  // The member, a subunit it brings and (for a scout) its place in the dues
  // schedule go in together or not at all.
  StoreUndo undo;
  MemberRow added = *imported;
  added.type = type;
  added.status = 0;
  added.passbook = 1;
  added.selected = 0;
  if (run.newJoinsToday && added.dateJoined[0] == '\0')
    std::snprintf(added.dateJoined, sizeof added.dateJoined, "%s", TodayDate);
  if (scout) {
    const int made = EnsureImportSubunit(added.subunit, run);
    if (made < 0) return 1;
    if (made != 0) added.subunit[0] = '\0';
  }
  // The row is taken after the subunit, which may have used the free one;
  // the subunit made stays.
  if (full()) return undo.Keep(1) ? 0 : 1;
  int row = -1;
  if (!(scout ? AddScoutRecord(&added, &row, word) : AddMemberRecord(&added, &row, word))) return 1;
  if (!undo.Keep(1)) return 1;
  run.checklist[static_cast<std::size_t>(row)] = 1;
  run.addedThisPass[static_cast<std::size_t>(row)] = 1;
  LogImportChange(type, IMPORT_ADDED, name.c_str(), nullptr);
  return 0;
}

}  // namespace

ImportRun::ImportRun()
    : checklist(std::max<std::size_t>(MemberTable.keys.size(), kMemberSlots), 0),
      addedThisPass(checklist.size(), 0),
      deletionAnswer(ANSWER_YES) {}

void ImportRun::StartPass() { std::fill(addedThisPass.begin(), addedThisPass.end(), 0); }

int MergeImportScout(MemberRow* imported, ImportRun& run) { return Merge(imported, run, 0); }
int MergeImportAdult(MemberRow* imported, ImportRun& run) { return Merge(imported, run, 1); }

int EnsureImportSubunit(const char* name, ImportRun& run) {
  if (run.firstSubunitCall) {
    run.firstSubunitCall = false;
    run.limitShown = false;
    run.notAdded.clear();
  }
  if (name == nullptr || name[0] == '\0' || SubunitNamed(name)) return 0;
  if (MemberSlotFree() && SubunitCount < SubunitCapacity) {
    run.limitShown = false;
    MemberRow subunit;
    std::memset(&subunit, 0, sizeof subunit);
    subunit.type = 2;
    std::snprintf(subunit.subunit, sizeof subunit.subunit, "%s", name);
    int row = -1;
    // A subunit that cannot be written stops the import: its member would
    // name a subunit the year does not have.
    if (!AddSubunit(&subunit, &row)) return -1;
    LogImportChange(IMPORT_SUBUNIT, IMPORT_ADDED, name, nullptr);
    return 0;
  }
  if (!run.limitShown) {
    char text[64];
    std::snprintf(text, sizeof text, "Max # of %ss reached", Word());
    DispMessage(text, MSG_INFORMATION);
  }
  run.limitShown = true;
  const int result = 1;
  for (const std::string& listed : run.notAdded)
    if (listed == name) return result;
  // The list holds 25 names; one more is still logged.
  if (static_cast<int>(run.notAdded.size()) < kImportNotAddedNames) run.notAdded.emplace_back(name);
  LogImportChange(IMPORT_SUBUNIT, IMPORT_DELETED, name, nullptr);
  return result;
}

bool ImportDeleteMember(int row, int kind, ImportRun& run) {
  const MemberKey* k = KeyAt<MemberKey>(row);
  if (!k || run.deletionAnswer == ANSWER_NOTOALL) return true;
  if (k->status != 0 || k->type != kind || run.checklist[static_cast<std::size_t>(row)]) return true;
  const std::string name = Name(k->lastName, k->firstName);
  if (run.deletionAnswer != ANSWER_YESTOALL) {
    // The question says why: the member is not in the roster just read.
    const std::string question =
        "Confirm delete of:  \"" + name + "\", " + (kind == 0 ? "a scout" : "an adult") + " not in the imported roster";
    run.deletionAnswer = AskQuestion(question.c_str(), ANSWER_NO, ANSWER_YESTOALL | ANSWER_NOTOALL);
  }
  if (run.deletionAnswer != ANSWER_YES && run.deletionAnswer != ANSWER_YESTOALL) return true;
  MemberRow m;
  if (ReadMemberRecord(MemberFile, &m, 4, 0, row) != 1) {
    ShowFailure(ERR_READ, "import delete");
    return false;
  }
  if (m.currentBalance != 0) {
    LogImportChange(kind, IMPORT_DELETED, name.c_str(), "Not deleted (has outstanding balance)");
    return true;
  }
  if (m.transCount != 0) {
    m.status = 1;
    std::snprintf(m.dateLeft, sizeof m.dateLeft, "%s", TodayDate);
    // The store changes the key row only once the record holds the change.
    if (!ModifyMemberKeyed(&m, row, "import delete", false)) return false;
    LogImportChange(kind, IMPORT_DELETED, name.c_str(), "Quit Date set to today's date");
    return true;
  }
  // A deleted member's row is reused by the next addition, so a member
  // whose reserves would pass to that newcomer stays, as the store's own
  // delete refuses it.
  bool reserved = false;
  if (!MemberHoldsReserves(row, &reserved)) return false;
  if (reserved) {
    LogImportChange(kind, IMPORT_DELETED, name.c_str(), "Not deleted (has reserved funds)");
    return true;
  }
  // The store's delete also frees the member's reserve and participant
  // records, all or nothing.
  if (!MarkMemberDeleted(&m, row, "import delete", kind == 0 ? &ScoutCount : &AdultCount)) return false;
  LogImportChange(kind, IMPORT_DELETED, name.c_str(), "Removed from database");
  return true;
}
