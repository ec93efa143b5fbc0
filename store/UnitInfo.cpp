#include "store/UnitInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/StrUtil.h"
#include "common/TextFileMark.h"
#include "common/UnitVocab.h"
#include "store/KeyTable.h"
#include "store/LaterYearNotice.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"
#include "store/YearChange.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

char UnitAddress1[27];
char UnitAddress2[27];
char UnitCity[18];
char UnitState[3];
char UnitZip[11];
char UnitName[64];
char UnitInfo1[32];
char UnitInfo2[32];
char UnitInfo3[32];
int FiscalLastMonth = 0;
int FiscalEndYear = 0;

namespace {

void Fill(char* out, int room, const std::string& value) {
  std::snprintf(out, static_cast<size_t>(room), "%s", value.c_str());
}

// The unit's values as the loaded year has them: a re-read that fails puts
// them back, so that nothing half read (a start month of -2) is ever saved.
struct UnitValues {
  char address1[sizeof UnitAddress1], address2[sizeof UnitAddress2], city[sizeof UnitCity], state[sizeof UnitState],
      zip[sizeof UnitZip], info1[sizeof UnitInfo1], info2[sizeof UnitInfo2], info3[sizeof UnitInfo3];
  char start[sizeof FiscalStartDate], end[sizeof FiscalEndDate];
  int firstMonth, startYear, lastMonth, endYear;

  void Take() {
    std::memcpy(address1, UnitAddress1, sizeof address1);
    std::memcpy(address2, UnitAddress2, sizeof address2);
    std::memcpy(city, UnitCity, sizeof city);
    std::memcpy(state, UnitState, sizeof state);
    std::memcpy(zip, UnitZip, sizeof zip);
    std::memcpy(info1, UnitInfo1, sizeof info1);
    std::memcpy(info2, UnitInfo2, sizeof info2);
    std::memcpy(info3, UnitInfo3, sizeof info3);
    std::memcpy(start, FiscalStartDate, sizeof start);
    std::memcpy(end, FiscalEndDate, sizeof end);
    firstMonth = FiscalFirstMonth;
    startYear = FiscalStartYear;
    lastMonth = FiscalLastMonth;
    endYear = FiscalEndYear;
  }
  void PutBack() const {
    std::memcpy(UnitAddress1, address1, sizeof address1);
    std::memcpy(UnitAddress2, address2, sizeof address2);
    std::memcpy(UnitCity, city, sizeof city);
    std::memcpy(UnitState, state, sizeof state);
    std::memcpy(UnitZip, zip, sizeof zip);
    std::memcpy(UnitInfo1, info1, sizeof info1);
    std::memcpy(UnitInfo2, info2, sizeof info2);
    std::memcpy(UnitInfo3, info3, sizeof info3);
    std::memcpy(FiscalStartDate, start, sizeof start);
    std::memcpy(FiscalEndDate, end, sizeof end);
    FiscalFirstMonth = firstMonth;
    FiscalStartYear = startYear;
    FiscalLastMonth = lastMonth;
    FiscalEndYear = endYear;
  }
};

bool ValidFiscalStart(int firstMonth, int startYear) {
  // The year ends within the dates' four-digit years: a January start in
  // its own year, any other in the next.
  const int endYear = firstMonth == 0 ? startYear : startYear + 1;
  return firstMonth >= 0 && firstMonth <= 11 && startYear >= 0 && endYear <= 9999;
}

// One "key = value" line of the unit file taken into `lines`. False when
// its value is refused (a fiscal date that is not six digits).
bool TakeUnitSetting(const std::string& key, const std::string& value, int* addresses, UnitFileLines* lines) {
  auto is = [&key](const char* k) { return CompareNoCase(key.c_str(), k) == 0; };
  if (is("Address")) {
    if (*addresses == 0) lines->address1 = value;
    else if (*addresses == 1) lines->address2 = value;
    ++*addresses;
  } else if (is("City")) {
    lines->city = value;
  } else if (is("State")) {
    lines->state = value;
  } else if (is("Zip")) {
    lines->zip = value;
  } else if (is("Info1")) {
    lines->info1 = value;
  } else if (is("Info2")) {
    lines->info2 = value;
  } else if (is("Info3")) {
    lines->info3 = value;
  } else if (is("Fiscal Date")) {
    // A month past December is taken as read here, and refused with the
    // year's dates (FiscalYearDatesOf).
    int month = 0, start = 0, end = 0;
    if (!FiscalDateOf(value, &month, &start, &end)) return false;
    lines->dated = true;
    lines->firstMonth = month;
    lines->startYear = start;
    lines->endYear = end;
  }
  return true;
}

// The year's first and last days from the month and year read; 0, said,
// when they make no date.
int SetFiscalYearDates() {
  char start[9], end[9];
  if (!FiscalYearDatesOf(FiscalFirstMonth, FiscalStartYear, start, end)) {
    char text[256];
    std::snprintf(text, sizeof text, "Invalid fiscal year start: %4.4d%2.2d01", FiscalStartYear, FiscalFirstMonth + 1);
    DispMessage(text, MSG_ERROR);
    FiscalStartDate[0] = FiscalEndDate[0] = 0;
    return 0;
  }
  std::memcpy(FiscalStartDate, start, 9);
  std::memcpy(FiscalEndDate, end, 9);
  SetMonthMacros(FiscalFirstMonth);
  return 1;
}

// The unit file opened to read in the year's folder as held (never by its
// path), only as a regular file within what the unit's lines ever take: a
// pipe or a device in its place would hold the open for ever, a huge file
// fill the memory. Null, with `why` (errno 0) for a refusal or errno set.
FILE* OpenUnitFile(std::string* why) {
  const OwnedFolder* folder = &BooksFolderHeld();
  if (!folder->IsOpen()) {
    errno = ENOENT;
    return nullptr;
  }
  // Anything but a regular file is refused by its look, before any open.
  struct stat st {};
  const int fd = folder->OpenToRead(NameIn(UnitPath), why, &st);
  if (fd < 0) {
    // A failed call keeps its errno and says it itself; a refusal (errno
    // 0) keeps its words.
    if (errno != 0) why->clear();
    return nullptr;
  }
  const long long most = YearFileMostBytes(*YearFileOfPath(UnitPath));
  if (st.st_size > most) {
    *why = "it is larger than " + std::to_string(most) + " bytes";
    ::close(fd);
    errno = 0;
    return nullptr;
  }
  // A stream that cannot be made has closed the file and says why.
  FILE* f = StreamOfFile(fd, "rb", why);
  if (f == nullptr) errno = 0;
  return f;
}

int ReadUnitInfo() {
  std::string why;
  FILE* f = OpenUnitFile(&why);
  // A buffer of its own: the stream asks the system nothing more of the
  // file it opened and looked at.
  char buffer[4096];
  if (f != nullptr) std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  if (f == nullptr) {
    // A refusal (errno 0) says why after the file's name.
    char text[MAX_PATH + 160];
    const int error = errno;
    FormatErrorText(text, ERR_OPEN, UnitPath);
    errno = error;
    DispMessage(errno != 0 ? text : (std::string(text) + ": " + why).c_str(), MSG_FAILURE);
    return 0;
  }
  UnitFileLines lines;
  const bool read = ReadUnitFileLines(f, &lines);
  std::fclose(f);
  FiscalStartDate[0] = FiscalEndDate[0] = 0;
  // A file without information lines must not inherit those of the year
  // loaded before (the next save would write them into this year).
  Fill(UnitAddress1, sizeof UnitAddress1, lines.address1);
  Fill(UnitAddress2, sizeof UnitAddress2, lines.address2);
  Fill(UnitCity, sizeof UnitCity, lines.city);
  Fill(UnitState, sizeof UnitState, lines.state);
  Fill(UnitZip, sizeof UnitZip, lines.zip);
  Fill(UnitInfo1, sizeof UnitInfo1, lines.info1);
  Fill(UnitInfo2, sizeof UnitInfo2, lines.info2);
  Fill(UnitInfo3, sizeof UnitInfo3, lines.info3);
  FiscalFirstMonth = lines.firstMonth;
  FiscalStartYear = lines.startYear;
  if (lines.dated) {
    FiscalEndYear = lines.endYear;
    FiscalLastMonth = FiscalFirstMonth == 0 ? 11 : FiscalFirstMonth - 1;
  }
  if (!read) {
    ShowStoreError(ERR_READ, UnitPath, MSG_FAILURE);
    return 0;
  }
  if (!lines.unreadable.empty()) {
    DispMessage((std::string(UnitPath) + " cannot be read: " + lines.unreadable).c_str(), MSG_ERROR);
    return 0;
  }
  char text[MAX_PATH + 160];
  if (lines.badLine != 0) {
    std::snprintf(text, sizeof text, "Invalid fiscal year start: %s (line %d of %s)", lines.badValue.c_str(),
                  lines.badLine, UnitPath);
    DispMessage(text, MSG_ERROR);
    return 0;
  }
  // No start read is said as such, never as a date made of unset values.
  if (!lines.dated) {
    std::snprintf(text, sizeof text, "Invalid fiscal year start: %s gives none (it has no \"Fiscal Date\" line)",
                  UnitPath);
    DispMessage(text, MSG_ERROR);
    return 0;
  }
  return SetFiscalYearDates();
}

// Writes `text` whole as the file `name` of the year's folder, a write of
// `change` (OwnedFolder::WriteWhole: a temporary file beside it, synced,
// put in its place), which looks before the temporary is made and again
// after its flush, before it takes the name. ERR_UNKNOWN when written;
// else, errno set and the old file as it was, ERR_OPEN when the temporary
// could not be made, ERR_WRITE when a later step failed (or the change was
// refused: told by it).
ErrorTextIndex WriteWholeIn(YearChange& change, const std::string& name, const std::string& text) {
  const OwnedFolder* folder = change.Writable();
  if (folder == nullptr) {
    errno = ENOENT;
    return ERR_OPEN;
  }
  bool made = false;
  if (!folder->WriteWhole(name, text.data(), text.size(), &made, [&] { return static_cast<bool>(change.Look()); }))
    return made ? ERR_WRITE : ERR_OPEN;
  change.Made();
  return ERR_UNKNOWN;
}

// The unit's lines a rollover carries into the next year as they stand,
// with the room of the global a read fills with each: all but the fiscal
// year's start, which every rollover sets for the year it makes.
struct CarriedLine {
  std::string UnitFileLines::*line;
  char* global;
  int room;
};
const CarriedLine kCarriedLines[] = {
    {&UnitFileLines::address1, UnitAddress1, sizeof UnitAddress1},
    {&UnitFileLines::address2, UnitAddress2, sizeof UnitAddress2},
    {&UnitFileLines::city, UnitCity, sizeof UnitCity},
    {&UnitFileLines::state, UnitState, sizeof UnitState},
    {&UnitFileLines::zip, UnitZip, sizeof UnitZip},
    {&UnitFileLines::info1, UnitInfo1, sizeof UnitInfo1},
    {&UnitFileLines::info2, UnitInfo2, sizeof UnitInfo2},
    {&UnitFileLines::info3, UnitInfo3, sizeof UnitInfo3},
};

// Whether writing the unit's values now moves what a later year opened
// with: a carried line differs from the file's (a file that cannot be
// read is taken as moved).
bool UnitWriteMovesCarriedLines() {
  UnitFileLines old, now;
  if (!ReadUnitFileIn(BooksFolderHeld(), NameIn(UnitPath), &old, nullptr)) return true;
  for (const CarriedLine& c : kCarriedLines) now.*c.line = c.global;
  return UnitCarriedLinesDiffer(old, now);
}

int WriteUnitInfo() {
  // A start that is no month and year (a read that failed) is never
  // written: the year would no longer open.
  if (!ValidFiscalStart(FiscalFirstMonth, FiscalStartYear)) {
    char text[MAX_PATH + 96];
    std::snprintf(text, sizeof text, "Invalid fiscal year start: %d %d; %s was not written", FiscalFirstMonth,
                  FiscalStartYear, UnitPath);
    DispMessage(text, MSG_ERROR);
    return 0;
  }
  std::string text;
  char line[128];
  auto add = [&](const char* fmt, const char* value) {
    std::snprintf(line, sizeof line, fmt, value);
    text += line;
  };
  add("Address     = %s\r\n", UnitAddress1);
  add("Address     = %s\r\n", UnitAddress2);
  add("City        = %s\r\n", UnitCity);
  add("State       = %s\r\n", UnitState);
  add("Zip         = %s\r\n", UnitZip);
  add("Info1       = %s\r\n", UnitInfo1);
  add("Info2       = %s\r\n", UnitInfo2);
  add("Info3       = %s\r\n", UnitInfo3);
  std::snprintf(line, sizeof line, "Fiscal Date = %2.2d%4.4d\r\n", FiscalFirstMonth, FiscalStartYear);
  text += line;
  const bool tell = LaterYearToTell() && UnitWriteMovesCarriedLines();
  // Only into the year's folder the program holds, and only while its path
  // still leads there: a folder moved or replaced since takes nothing (the
  // change tells so itself).
  YearChange change;
  // Written whole through a temporary file: a crash leaves the old or the
  // new file, never half of one.
  if (const ErrorTextIndex failed = WriteWholeIn(change, NameIn(UnitPath), TextFileBytes(text)); failed != ERR_UNKNOWN) {
    if (!change.Refused()) ShowStoreError(failed, UnitPath, MSG_FAILURE);
    return 0;
  }
  // The unit's address and information lines are details the later year
  // holds as they stood.
  if (tell) {
    CarriedChange change;
    change.details = true;
    TellLaterYearOfChange(change);
  }
  return 1;
}

}  // namespace

int ReReadUnitInfo() {
  UnitValues before;
  before.Take();
  const int ok = ReadUnitInfo();
  if (!ok) before.PutBack();
  return ok;
}

int ReadWriteUnitInfo(int mode) {
  if (mode == 0) return ReadUnitInfo();
  if (mode == 1) return WriteUnitInfo();
  return 0;
}

bool FiscalDateOf(const std::string& value, int* firstMonth, int* startYear, int* endYear) {
  bool sixDigits = value.size() == 6;
  for (char c : value) sixDigits = sixDigits && std::isdigit(static_cast<unsigned char>(c));
  if (!sixDigits) return false;
  *firstMonth = std::atoi(value.substr(0, 2).c_str());
  *startYear = std::atoi(value.substr(2, 4).c_str());
  *endYear = *firstMonth == 0 ? *startYear : *startYear + 1;
  return true;
}

bool ReadUnitFileLines(std::FILE* f, UnitFileLines* lines) {
  *lines = UnitFileLines{};
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  if (std::ferror(f) != 0) return false;
  // Saved by a text editor, it may begin with a mark no editor shows.
  if (const Outcome taken = TakeTextFileMark(&text); !taken) {
    lines->unreadable = taken.Text();
    return true;
  }
  int addresses = 0;
  int lineNumber = 0;
  // A line is one setting, whatever its length: a long address read in
  // pieces would make its tail a setting of its own.
  std::string line;
  for (std::size_t at = 0; NextTextLine(text, &at, &line);) {
    ++lineNumber;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    line = TrimBlanks(line);
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = TrimBlanks(line.substr(0, eq));
    const std::string value = TrimBlanks(line.substr(eq + 1));
    if (!TakeUnitSetting(key, value, &addresses, lines)) {
      lines->badValue = value.substr(0, 60);
      lines->badLine = lineNumber;
    }
  }
  return true;
}

bool FiscalYearDatesOf(int firstMonth, int startYear, char (&start)[9], char (&end)[9]) {
  start[0] = end[0] = 0;
  if (!ValidFiscalStart(firstMonth, startYear)) return false;
  char text[32];
  std::snprintf(text, sizeof text, "%4.4d%2.2d01", startYear, firstMonth + 1);
  // A valid start date reads back unchanged through the date engine.
  char check[32];
  FormatDate(text, DF_YYYYMMDD, DF_YYYYMMDD, check);
  if (std::strlen(text) != 8 || std::strcmp(text, check) != 0) return false;
  std::memcpy(start, text, 9);
  // Twelve months on, one day back (a January start: its own year's last
  // day, which the next year's first may not be written for).
  if (firstMonth == 0) {
    char last[16];  // the year is four digits (checked above)
    std::snprintf(last, sizeof last, "%4.4d1231", startYear);
    std::memcpy(end, last, 9);
  } else {
    char next[32];  // room for any two ints, though the year is four digits
    std::snprintf(next, sizeof next, "%4.4d%2.2d01", startYear + 1, firstMonth + 1);
    AddToDate(next, 0, 0, -1, end);
  }
  return true;
}

bool ReadUnitFileIn(const OwnedFolder& folder, const std::string& name, UnitFileLines* lines, std::string* why) {
  *lines = UnitFileLines{};
  std::string text, reason;
  if (!ReadRegularFile(folder, name, YearFileMostBytes(*YearFileOfPath(UnitPath)), &text, &reason)) {
    if (why) *why = reason;
    return false;
  }
  return UnitFileLinesOf(text, lines, why);
}

bool UnitFileLinesOf(std::string text, UnitFileLines* lines, std::string* why) {
  *lines = UnitFileLines{};
  // An empty file has no lines to read.
  if (text.empty()) return true;
  std::FILE* f = ::fmemopen(text.data(), text.size(), "r");
  if (f == nullptr) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  const bool read = ReadUnitFileLines(f, lines);
  std::fclose(f);
  if (!read && why) *why = "a read failed";
  return read;
}

bool UnitCarriedLinesDiffer(const UnitFileLines& a, const UnitFileLines& b) {
  for (const CarriedLine& c : kCarriedLines) {
    char x[64], y[64];
    Fill(x, c.room, a.*c.line);
    Fill(y, c.room, b.*c.line);
    if (std::strcmp(x, y) != 0) return true;
  }
  return false;
}

bool GivesFiscalYear(const UnitFileLines& lines) {
  char start[9], end[9];
  return lines.dated && lines.badLine == 0 && FiscalYearDatesOf(lines.firstMonth, lines.startYear, start, end);
}
