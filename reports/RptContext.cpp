/*
 * Carries one report from its making to its removal. InitRpt allocates the context, OpenRpt makes
 * the temporary file, WriteRptLine fills it and CloseRpt ends the last page. Reading then goes
 * through OpenRptForReading, SeekRptPage and ReadRptLine, with CutRptRecord turning a record into
 * a string, until FreeRpt removes the file. Writing and reading share the one stream in c->file,
 * where null means closed. The fixed record size lets a page be found by multiplication alone.
 */
#include "reports/RptContext.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <new>

#include "common/ConfigFile.h"
#include "common/TempFolder.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "reports/RptPaging.h"

namespace {

int nextFileNumber = 1;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

void ShowFailure(ErrorTextIndex index, const char* item) {
  char text[300];
  FormatErrorText(text, sizeof text, index, item);
  DispMessage(text, MSG_FATAL);
}

}  // namespace

int NextRptFileNumber() { return nextFileNumber; }

std::string RptLineFile(const char* folder, int number) {
  return JoinPath(folder && folder[0] ? folder : ".", "rpt_" + std::to_string(number) + ".txt");
}

// "20260305" becomes "March 5, 2026", the day losing its leading zero. A null date, one under
// eight characters or a month outside 1 to 12 leaves the output empty.
void FormatRptDateText(const char* date, char* out, std::size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  if (date == nullptr || std::strlen(date) < 8) return;
  const int month = (date[4] - '0') * 10 + (date[5] - '0');
  const int day = (date[6] - '0') * 10 + (date[7] - '0');
  if (month < 1 || month > 12) return;
  std::snprintf(out, size, "%s %d, %.4s", kMonthNames[month - 1], day, date);
}

int InitRpt(RptContext** out) {
  *out = new (std::nothrow) RptContext;
  if (*out == nullptr) {
    ShowFailure(ERR_ALLOC, "InitRpt");
    return 0;
  }
  RptContext& c = **out;
  const std::string name = RptLineFile(TempFolder, nextFileNumber++);
  std::snprintf(c.tempName, sizeof c.tempName, "%s", name.c_str());
  FormatRptDateText(TodayDate, c.dateText, sizeof c.dateText);
  c.lineWidth = kRptPortraitWidth;
  c.firstLabel = 1;
  return 1;
}

// The page and font heights go to zero here, so they must be set again before OpenRpt, which takes
// its line height, footer height and free space from them. The stream, tempName and madeTemp stay,
// so FreeRpt can still close and remove the file.
void ResetRpt(RptContext* c) {
  if (c == nullptr) return;
  c->lineCount = 0;
  c->footerCount = c->headerCount = c->noteCount = c->titleCount = 0;
  std::memset(c->footerLines, 0, sizeof c->footerLines);
  std::memset(c->headerLines, 0, sizeof c->headerLines);
  c->pageStarts.clear();
  c->pageCount = 0;
  c->pageNumber = 0;
  c->repeatTitle = 0;
  std::memset(c->noteLines, 0, sizeof c->noteLines);
  std::memset(c->titleLines, 0, sizeof c->titleLines);
  c->footerHeight = c->headerHeight = c->noteHeight = c->titleHeight = c->lineHeight = 0;
  for (float& h : c->fontHeight) h = 0;
  c->originX = c->originY = c->rightOffset = c->bottomOffset = 0;
  c->pageHeight = c->usableWidth = 0;
}

int OpenRpt(RptContext* c) {
  // A stream left open by an earlier build is closed first, since its pointer is overwritten
  // below.
  if (c->file != nullptr) CloseRptFile(c);
  // Made new (the temp folder's file of an earlier run replaced), never a
  // file someone put under its name: the lines are the books' figures.
  std::string why;
  c->file = MakeNewStream(c->tempName, &why);
  if (c->file == nullptr) {
    char text[300];
    FormatErrorText(text, sizeof text, ERR_OPEN, c->tempName);
    errno = 0;  // the words say the failed call's error
    DispMessage((std::string(text) + ": " + why).c_str(), MSG_FATAL);
    return 0;
  }
  c->madeTemp = true;
  c->lineCount = 0;
  c->pageCount = 1;
  c->pageNumber = 1;
  c->lineHeight = c->fontHeight[RPT_FONT_BODY];
  c->footerHeight = 2 * c->fontHeight[RPT_FONT_FOOTER];
  if (c->titleLines[0][0] == '\0') SetRptTitle(c, "Untitled Report", 0);
  if (c->titleLines[1][0] == '\0') {
    char subtitle[64];
    std::snprintf(subtitle, sizeof subtitle, "Fiscal Year %s", CurrentFiscalYear);
    SetRptSubtitle(c, subtitle);
  }
  c->pageStarts.assign(1, 0);
  c->remaining = c->pageHeight;
  return 1;
}

int WriteRptLine(RptContext* c, const char* text) {
  ++c->lineCount;
  if (c->file == nullptr) return 0;
  char record[kRptRecordSize] = {};
  // A longer line is cut to the record rather than spilling into the next.
  const std::size_t n = strnlen(text ? text : "", kRptMaxLineText);
  // A null text writes a blank record, and this test keeps memcpy from being handed that null.
  // With n at most 254, the line feed lands at index 254 at the latest and byte 255 stays zero.
  if (n > 0) std::memcpy(record, text, n);
  record[n] = '\n';
  if (std::fwrite(record, kRptRecordSize, 1, c->file) != 1) return 0;
  return 1;
}

int ReadRptLine(RptContext* c, char* buffer) {
  if (c->file == nullptr) return 0;
  return std::fread(buffer, kRptRecordSize, 1, c->file) == 1 ? 1 : 0;
}

void CutRptRecord(char* buffer) {
  // The text ends at the record's line feed, else at its first zero.
  for (int i = 0; i < kRptRecordSize; ++i) {
    if (buffer[i] == '\n' || buffer[i] == '\0') {
      buffer[i] = '\0';
      return;
    }
  }
  buffer[kRptRecordSize - 1] = '\0';
}

int CloseRpt(RptContext* c) {
  if (c->file == nullptr) return 1;
  // Must come before fclose, because ending the page still writes to the stream.
  EndRptPage(c, 1);
  // Buffered records may reach the disk only now, so a full disk can first show up in this result.
  const int closed = std::fclose(c->file);
  c->file = nullptr;
  if (closed != 0) {
    DispMessage("Closing report device", MSG_FATAL);
    return 0;
  }
  return 1;
}

bool OpenRptForReading(RptContext* c) {
  // A stream already open is kept at its present position; SeekRptPage is what brings it to a
  // known page.
  if (c->file != nullptr) return true;
  c->file = OpenRegularStream(c->tempName, std::numeric_limits<long long>::max(), nullptr);
  return c->file != nullptr;
}

bool SeekRptPage(RptContext* c, int page) {
  if (c->file == nullptr || page < 0 || page >= static_cast<int>(c->pageStarts.size())) return false;
  // With pageStarts[2] at 120, page 2 starts at byte 120 x 256 = 30720.
  return std::fseek(c->file, static_cast<long>(c->pageStarts[page]) * kRptRecordSize, SEEK_SET) == 0;
}

void CloseRptFile(RptContext* c) {
  if (c->file != nullptr) std::fclose(c->file);
  c->file = nullptr;
}

int FreeRpt(RptContext** context) {
  if (context == nullptr || *context == nullptr) return 1;
  RptContext* c = *context;
  // Closed before the removal, as Windows normally refuses to delete a file that is still open.
  CloseRptFile(c);
  // Only the report's own file goes: what stood under the name when it
  // could not be made is not the program's to remove.
  if (c->tempName[0] && c->madeTemp) RemoveTempFile(NameIn(c->tempName));
  delete c;
  *context = nullptr;
  return 1;
}

int GetRptPageCount(const RptContext* c) { return c->pageCount; }
int GetRptPageNumber(const RptContext* c) { return c->pageNumber; }
