/*
 * Connects the FAQ viewer, Help's README and the record reports to the report driver. Each entry
 * point passes the driver a report number and a data pointer; for an FAQ answer that pointer comes
 * back to the builder as the context's owner. Installation registers the report builders first,
 * because later steps look them up to decide what to enable.
 */
#include "app/ReportCommands.h"
#include "common/OwnedFolder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/FaqDlg.h"
#include "app/FaqList.h"
#include "app/ReportMenu.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "common/ConfigFile.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/UnitVocab.h"
#include "platform/base/Resources.h"
#include "reports/ReadmeReport.h"
#include "reports/RptDriver.h"
#include "reports/RptInstall.h"
#include "reports/RptMarkup.h"
#include "reports/RptPaging.h"
#include "records/AccountRegisterSeam.h"
#include "records/Recon.h"

int PrintFaqAnswer(RptContext* c) {
  const auto* entry = static_cast<const FaqEntry*>(c->owner);
  if (entry == nullptr) return 0;
  SetRptTitle(c, "Frequently Asked Question", 0);
  // The answer as the browser reads it: one reader, the same checks.
  CString answer, failure;
  // Read before the report is opened, so a failure here leaves nothing to close.
  if (!ReadFaqAnswer(FaqFolder, *entry, &answer, &failure)) {
    DispMessage(failure, MSG_FATAL);
    return 0;
  }
  // Doubles as the failure flag: while it is empty every write has succeeded, and the first
  // failure fills it and ends the loop below.
  char error[320] = "";
  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) {
    CloseRpt(c);
    return 0;
  }
  char rule[64], answerRule[64];
  // With a line width of 80 and number 12 this gives "{80-}Question #12".
  std::snprintf(rule, sizeof rule, "{%d-}Question #%s", c->lineWidth, RptEscape(entry->number).c_str());
  std::snprintf(answerRule, sizeof answerRule, "{%d-}Answer", c->lineWidth);
  const std::string question = RptEscape(entry->question);
  if (!WriteRptLines(c, {rule, " ", question.c_str(), " ", answerRule, " "})) {
    FormatErrorText(error, sizeof error, ERR_WRITE, "FAQ question");
  } else {
    // Each line ended by a line feed; text after the last one is not shown.
    const char* text = answer;
    // "a\r\nb\nc" prints "a" and "b".
    for (const char* end = std::strchr(text, '\n'); end && !error[0]; end = std::strchr(text, '\n')) {
      std::string line(text, static_cast<std::size_t>(end - text));
      // The empty test comes first because back() is undefined on an empty string, which a blank
      // line gives.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!WritePlainTextLine(c, line)) FormatErrorText(error, sizeof error, ERR_WRITE, "FAQ answer");
      text = end + 1;
    }
  }
  // Reached after a failed write too, so the report is closed before the message is shown.
  CloseRpt(c);
  if (error[0]) {
    DispMessage(error, MSG_FATAL);
    return 0;
  }
  return 1;
}

int ShowFaqAnswerReport(const FaqEntry& entry) {
  FaqEntry copy = entry;  // the run borrows it
  ReportDriver(92, &copy);
  return 1;
}

void ShowReadme() {
  static char path[MAX_PATH + 16];
  std::string file = JoinPath(ProgramFolder, "readme.txt");
  // Only a definite "not there" turns to the shipped copy; a look that failed otherwise keeps the
  // program folder's path, as does a missing shipped copy.
  if (LookAtPicked(file, LookFor::kFile).NotThere()) {
    const std::string shipped = ResourcePath("readme.txt");
    if (!shipped.empty() && !LookAtPicked(shipped, LookFor::kFile).NotThere()) file = shipped;
  }
  std::snprintf(path, sizeof path, "%s", file.c_str());
  ReportDriver(91, path);
}

namespace {

// The balancing dialog's Report button: the reconciliation statement reads
// the state the dialog just filled.
int RunRecordReport(int reportId, void* data) {
  ReportDriver(reportId, reportId == 16 ? static_cast<void*>(&TheReconContext) : data);
  return 1;
}

}  // namespace

void InstallReportCommands() {
  InstallReports();
  // Without a builder for report 16 no runner is set, for any record report.
  SetRecordReportRunner(FindRptBuilder(16) ? RunRecordReport : nullptr);
  RegisterRptBuilder(92, PrintFaqAnswer);
  SetFaqAnswerViewer(ShowFaqAnswerReport);
  RegisterCommand(ID_HELP_README, ShowReadme);
  InstallReportMenuCommands();
}
