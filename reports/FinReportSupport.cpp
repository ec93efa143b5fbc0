/*
 * Helpers for report builders: a progress count that reaches its total however the build ends,
 * lookups that go from a key-table row to the stored account, and formatting of mark-up lines.
 */
#include "reports/FinReportSupport.h"

#include <cstdarg>
#include <cstdio>

#include "common/Question.h"
#include "reports/RptMarkup.h"
#include "reports/RptPaging.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/RecIO.h"

// A total of zero or less becomes 1, so an empty year still leaves the destructor a bar to
// complete.
RptProgress::RptProgress(int total) : total_(total > 0 ? total : 1) { ReportProgress(nullptr, 0, total_); }

RptProgress::~RptProgress() {
  if (done_ < total_) ReportProgress(nullptr, total_, total_);
}

void RptProgress::Step() {
  // Surplus steps are ignored, which keeps the count within the total.
  if (done_ >= total_) return;
  ReportProgress(nullptr, ++done_, total_);
}

std::vector<int> AccountRowsInOrder(char order) {
  return RowsInOrder(order == 'A' ? KeyOrder::kAccountsByName : KeyOrder::kAccountsByNumber);
}

int ReadAccountByNumber(int number, AccountRecord* record) {
  const int row = AccountRowOf(number);
  return row >= 0 && ReadRecord(AcctFile, *record, row) == 1 ? 1 : 0;
}

const char* ClassRowName(LONG classRow) {
  return classRow >= 0 && classRow < 9 ? AcctClassTable[classRow].name : "";
}

std::string RptData(const char* text) { return RptEscape(text ? text : ""); }

std::string RptPrintf(const char* format, ...) {
  // Text beyond 1023 characters is cut off.
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return line;
}

int WriteHeadersWithRoom(RptContext* c, int n) {
  return RptPageFull(c, n) ? NeedRptLines(c, n) : WriteRptBlock(c, RPT_BLOCK_HEADERS);
}
