#include "exchange/ImportMembers.h"

#include <cstdio>
#include <string>

#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/TempFolder.h"
#include "common/UnitVocab.h"
#include "exchange/ImportFiles.h"
#include "exchange/ImportMerge.h"
#include "reports/ImportLog.h"
#include "reports/RptDriver.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"

namespace {

std::string ErrorText(ErrorTextIndex index, const char* item) {
  char text[128];
  FormatErrorText(text, index, item);
  return text;
}

// One pass: every record of the file merged, then the local members of the
// kind that the file did not bring offered for deletion. False when the
// import stopped at a failure it has shown: a record of the file that
// cannot be read stops it too, before its local member could be taken for
// one the file no longer has.
bool RunPass(int kind, bool troop, const ImportFileSet& set, const ImportSubunitTable& table, std::FILE* file,
             ImportRun& run) {
  run.StartPass();
  MemberRow row;
  bool stopped = false;
  for (int n = 0; !stopped; ++n) {
    ImportRecord got = ImportRecord::End;
    const Outcome read = kind == 0 ? ReadImportScout(troop, set.tag, file, n, table, &row, &got)
                                   : ReadImportAdult(troop, set.tag, file, n, &row, &got);
    if (!read) stopped = true;
    if (!read || got == ImportRecord::End) break;
    if (got == ImportRecord::Member)
      stopped = (kind == 0 ? MergeImportScout(&row, run) : MergeImportAdult(&row, run)) != 0;
  }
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
  std::string error;
  bool stopped = false;
  // Only participants change during the import; a scout it adds must join
  // the dues schedule, so without the participant file nothing is imported.
  if (OpenScheduleFiles() != 1) {
    CloseScheduleFiles();
    return;
  }
  std::fclose(ScheduleFile);
  ScheduleFile = nullptr;
  ShowWaitCursor(1);
  const std::string logPath = JoinPath(TempFolder, "IMPORT.TMP");
  ImportLogFile = OpenPrivateFile(logPath.c_str(), "w+b");
  ImportLogCount = 0;
  if (ImportLogFile == nullptr) DispMessage(ErrorText(ERR_OPEN, "import trans file").c_str(), MSG_FATAL);

  ImportRun run;
  const bool troop = UnitType != 1;
  ImportFileSet set;
  ImportSubunitTable table;
  stopped = !DetectImportVersion(troop, folder, &set) || !ImportSubunits(troop, set, &table);
  run.newJoinsToday = !IsCurrentSet(set.tag);
  bool merging = false;
  if (!stopped) {
    if (std::FILE* scouts = std::fopen(set.scouts.c_str(), "rb")) {
      merging = true;
      stopped = !RunPass(0, troop, set, table, scouts, run);
      if (!stopped) stopped = ReadWriteUnitInfo(1) != 1;
      std::fclose(scouts);
    } else {
      error = ErrorText(ERR_OPEN, "import scout");
    }
  }
  if (importAdults && error.empty() && !stopped) {
    if (std::FILE* adults = std::fopen(set.adults.c_str(), "rb")) {
      stopped = !RunPass(1, troop, set, table, adults, run);
      std::fclose(adults);
    } else {
      error = ErrorText(ERR_OPEN, "import adult");
    }
  }

  if (!error.empty()) {
    DispMessage(error.c_str(), MSG_FATAL);
  } else if (stopped && merging) {
    DispMessage(kImportStopped, MSG_WARNING);
  } else if (ImportLogFile && ImportLogCount > 0 && !stopped) {
    if (AskQuestion("Import complete.\n\nDo you wish to generate a report", ANSWER_YES, 0) == ANSWER_YES)
      ReportDriver(27, nullptr);
  }
  if (ImportLogFile) std::fclose(ImportLogFile);
  ImportLogFile = nullptr;
  std::remove(logPath.c_str());
  ShowWaitCursor(0);
  CloseScheduleFiles();
}
