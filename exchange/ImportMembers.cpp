#include "exchange/ImportMembers.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/TempFolder.h"
#include "common/UnitVocab.h"
#include "platform/base/OwnFile.h"
#include "exchange/ImportFiles.h"
#include "exchange/ImportMerge.h"
#include "exchange/ImportRoster.h"
#include "reports/ImportLog.h"
#include "reports/RptDriver.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/YearChange.h"
#include "store/UnitInfo.h"

namespace {

// The import's log, made in the temp folder and removed when the import ends.
constexpr const char* kImportLogTemp = "IMPORT.TMP";

std::string ErrorText(ErrorTextIndex index, const char* item) {
  char text[128];
  FormatErrorText(text, index, item);
  return text;
}

// One pass: every member of the file merged, then the local members of
// the kind that the file did not bring offered for deletion. False when the
// import stopped at a failure it has shown.
bool RunPass(int kind, std::vector<MemberRow>& members, ImportRun& run) {
  run.StartPass();
  bool stopped = false;
  for (std::size_t n = 0; n < members.size() && !stopped; ++n)
    stopped = (kind == 0 ? MergeImportScout(&members[n], run) : MergeImportAdult(&members[n], run)) != 0;
  for (int r = 0; r < MemberTable.rowCount && !stopped; ++r) stopped = !ImportDeleteMember(r, kind, run);
  SortMembers();
  CountPassbookMembers();
  return !stopped;
}

// Said when an import stopped at a failure after it began to change the
// members: what it did is kept, member by member, and a second import
// brings the rest.
constexpr const char* kImportStopped =
    "Import stopped by the failure shown: the members merged before it are kept, each whole. "
    "Import again once the cause is mended to bring in the rest.";

}  // namespace

void ImportMembers(const char* folder, int importAdults) {
  bool stopped = false;
  // The import changes the books: a year's folder that is no longer the
  // one its path leads to is told at its start, once, before the other
  // program's files are read (each member's change looks again as it is
  // written).
  {
    YearChange start(YearChange::Told::kInABox, HeldUse::kOpen);
    if (!start.Look()) return;
  }
  // Only participants change during the import; a scout it adds must join
  // the dues schedule, so without the participant file nothing is imported.
  if (OpenScheduleFiles() != 1) {
    CloseScheduleFiles();
    return;
  }
  std::fclose(ScheduleFile);
  ScheduleFile = nullptr;
  ShowWaitCursor(1);
  // The log names members and their money: made new in the temp folder,
  // never a file someone put under its name.
  std::string logPath, why;
  ImportLogFile = StreamOfFile(MakeTempFile(kImportLogTemp, &logPath, &why), "w+b", &why);
  ImportLogCount = 0;
  if (ImportLogFile == nullptr) {
    DispMessage((ErrorText(ERR_OPEN, "import trans file") + " (" + logPath + ": " + why + ")").c_str(), MSG_FATAL);
  }

  ImportRun run;
  const bool troop = UnitType != 1;
  ImportFileSet set;
  ImportSubunitTable table;
  stopped = !DetectImportVersion(troop, folder, &set) || !ImportSubunits(troop, set, &table);
  run.newJoinsToday = !IsCurrentSet(set.tag);
  // Both files are read whole before anything changes: a file that is no
  // roster (damaged, cut, of another program) is refused with nothing
  // changed, and never leads to members offered for deletion.
  std::vector<MemberRow> scouts, adults;
  if (!stopped) stopped = !ReadImportRoster(0, troop, set, table, &scouts);
  if (!stopped && importAdults) stopped = !ReadImportRoster(1, troop, set, table, &adults);
  // A disk nearly full is told once, not at each member written.
  LowDiskSpaceNoteOnce lowSpaceOnce;
  bool merging = false;
  if (!stopped) {
    merging = true;
    stopped = !RunPass(0, scouts, run);
    if (!stopped) stopped = ReadWriteUnitInfo(1) != 1;
  }
  if (importAdults && !stopped) stopped = !RunPass(1, adults, run);

  if (stopped && merging) {
    DispMessage(kImportStopped, MSG_WARNING);
  } else if (ImportLogFile && ImportLogCount > 0 && !stopped) {
    if (AskQuestion("Import complete.\n\nDo you wish to generate a report", ANSWER_YES, 0) == ANSWER_YES)
      ReportDriver(27, nullptr);
  }
  if (ImportLogFile) {
    std::fclose(ImportLogFile);
    RemoveTempFile(kImportLogTemp);
  }
  ImportLogFile = nullptr;
  ShowWaitCursor(0);
  CloseScheduleFiles();
}
