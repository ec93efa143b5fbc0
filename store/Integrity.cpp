// The data integrity check: its order of passes and its progress display.
#include "store/Integrity.h"
#include "common/OwnedFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string>

#include "common/BoxCount.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "store/IntegrityPending.h"
#include "store/IntegrityUtil.h"
#include "store/KeyTable.h"
#include "store/LaterYearNotice.h"
#include "store/OperationRecord.h"
#include "store/RecIO.h"
#include "store/YearChange.h"
#include "store/YearFolder.h"

int IntegrityProgressTotal() {
  // An estimate of the steps the passes take; the steps themselves stop
  // short of it, so that only the check's last step closes the window.
  // The reserve file's size, looked at in the year's folder as held.
  const long long reserveBytes = BooksFolderHeld().LookAt(NameIn(ReservePath), LookFor::kFile).size;
  return static_cast<int>(reserveBytes / kReserveRecordSize) + 5 * SplitTable.rowCount +
         4 * SupportTable.rowCount + 3 * SubAcctTable.rowCount + ScheduleTable.rowCount + FriendTable.rowCount +
         AcctTable.rowCount + MemberTable.rowCount + 8;
}

int CheckDataIntegrity(int ask) {
  if (ask && AskQuestion("Do you wish to perform a data integrity check", ANSWER_NO, 0) != ANSWER_YES) return 1;
  // A later year is told once of what the repairs moved of its openings,
  // once the check is done.
  LaterYearNoticeGathered notice;
  // Its repairs are one change of the books: none while the year's folder
  // is no longer the one its path leads to (told once, as every change is).
  // It looks now, and again before each repair that follows a wait (the
  // treasurer's answer to a question, the last repair's flush): a folder
  // that goes while a question waits takes no repair, and the check ends
  // there, not done.
  YearChange change;
  if (!change.Look()) return 0;
  // Whether the check said anything: a check asked for that finds nothing
  // says so, rather than ending without a word.
  const unsigned boxesBefore = BoxesShown();

  // The passes read every record of most files one at a time.
  RecordReadCache cache;
  // What one run notes for its questions, and the indexes its passes
  // share, are not carried to the next.
  integrity::Pending().Clear();
  integrity::ForgetRowsByKey();
  struct ForgetPending {
    ~ForgetPending() {
      integrity::Pending().Clear();
      integrity::ForgetRowsByKey();
    }
  } forget;
  const int total = IntegrityProgressTotal();
  int position = 0;
  auto show = [&](const char* caption) {
    integrity::SetCaption(caption);
    ReportProgress(caption, position < total ? position : total - 1, total);
  };
  // Its repairs of one record, each written and flushed before it is told:
  // the first that cannot be written ends them, told once.
  RecordWritesNow repairs;
  // A pass runs only while the change stands: once refused, or once a
  // repair could not be written, no further question is asked and nothing
  // more is repaired.
  auto pass = [&](const char* caption) {
    if (change.Refused() || repairs.Failed()) return false;
    show(caption);
    return true;
  };
  if (pass("Transaction Validation")) ValidateTransactions(repairs, total, &position);
  if (pass("Passbook Validation")) ValidatePassbooks(repairs, total, &position);
  if (pass("Passbook Split Validation")) ValidatePassbookSplits(repairs, total, &position);
  if (pass("Passbook Validation 2")) ValidatePassbooks2(repairs, total, &position);
  if (pass("Passbook Split Validation 2")) ValidatePassbookSplits2(repairs, total, &position);
  if (pass("Support Transaction Validation")) ValidateSupportLines(repairs, total, &position);
  if (pass("Initial Reserve Validation")) ValidateInitialReserves(repairs, total, &position);
  if (pass("Schedule Validation")) ValidateSchedules(repairs, total, &position);

  int ok = pass("Recalculating Equipment Balances") && RecalcEquipmentBalances(repairs, total, &position);
  if (ok) ok = pass("Recalculating Account Balances") && RecalcAccountBalances(repairs, total, &position);
  if (ok) ok = pass("Recalculating Member Balances") && RecalcMemberBalances(repairs, total, &position);
  if (ok) ok = pass("Recalculating Friend Contributions") && RecalcFriendContributions(repairs, total, &position);
  // The indexes are rebuilt whatever happened before.
  show("Rebuilding Indexes");
  RebuildIndexes(total, &position);
  ReportProgress("Complete", total, total);
  // A change refused part-way, or a repair not written, is no check done.
  const int done = ok && !change.Refused() && !repairs.Failed();
  if (done && ask && BoxesShown() == boxesBefore)
    DispMessage("The data integrity check found nothing to mend", MSG_INFORMATION);
  return done;
}

namespace {

// Years marked while their folder could not take the mark (a disk turned
// read-only): the mark is kept for the rest of the run.
std::set<std::string>& MarkedInMemory() {
  static std::set<std::string> folders;
  return folders;
}

}  // namespace

std::string IntegrityMarkName() { return "integrity.chk"; }

void ForgetIntegrityMark(const char* folder) { MarkedInMemory().erase(folder); }

bool MarkFolderForIntegrityCheck(const std::string& folder) {
  // Made afresh, synced with its name so that it outlasts a stop, and
  // never through a link a folder copied in holds under its name.
  return static_cast<bool>(WriteOperationRecordInPlace(JoinPath(folder, IntegrityMarkName()), std::string()));
}

void KeepIntegrityMarkInMemory(const std::string& folder) { MarkedInMemory().insert(folder); }

Outcome MarkYearForIntegrityCheck() {
  // The mark in memory holds for the rest of the run, whatever comes of
  // the one on the disk.
  MarkedInMemory().insert(DataFolder);
  // Into the year's folder as the program holds it, never through its path,
  // and only while it is still the folder listed (a change of its own, or
  // of the change that failed; refused, the mark in memory is all there
  // is).
  YearChange mark;
  const OwnedFolder* held = mark.Writable();
  if (held == nullptr) return mark.Refused() ? mark.Refusal() : Outcome::Failed(DataFolder, ENOENT);
  return WriteOperationRecordInPlace(*held, IntegrityMarkName(), std::string());
}

int YearMarkedForIntegrityCheck() {
  // Anything under its name asks for the check, which is never harmful; a
  // link there is not followed to learn whether it leads anywhere, and a
  // look that cannot tell asks for it too.
  if (MarkedInMemory().count(DataFolder) != 0) return 1;
  // In the year's folder as the program holds it, never through its path:
  // with no folder held there, no year's books are open to be checked.
  const OwnedFolder& held = BooksFolderHeld();
  if (!held.IsOpen()) return 0;
  return !held.LookAt(IntegrityMarkName(), LookFor::kFile).NotThere() ? 1 : 0;
}

int RunPendingIntegrityCheck() {
  if (!YearMarkedForIntegrityCheck()) return 1;
  // The check and the removal of its mark are one change.
  YearChange change;
  if (!CheckDataIntegrity(0)) return 0;
  // Gone for good with its folder flushed; a removal that failed leaves the
  // mark, and the check runs again at the next open.
  const OwnedFolder* held = change.Writable();
  if (held == nullptr) return 0;
  (void)RemoveOperationRecord(*held, IntegrityMarkName());
  MarkedInMemory().erase(DataFolder);
  return 1;
}
