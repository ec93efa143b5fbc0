/*
 * Reads date and time texts into broken-down values and writes such values back as text. In the
 * locale variant, both parse methods go through ParseText, which splits the text at the time
 * separator and reads the date fields in a given or looked-up order. Order and separators come
 * from one static cache, filled from the locale on first use and read again on refresh. The free
 * functions forward to the variant installed in the application data, so parsing and formatting
 * ask that variant for order and separators, not the object they run in. The OLE variant leaves
 * parsing to COleDateTime and reports no order or separator of its own.
 */
#include "grid/features/GXDateTimeImp.h"

#include <cctype>
#include <cstring>
#include <ctime>

#include "grid/core/GXAppData.h"
#include "platform/base/CTime.h"
#include "platform/base/Locale.h"

namespace {

// What the locale said when last read; shared by every grid.
struct LocaleCache {
  // 3 marks the cache as unread; a read stores 0 for day first, 1 for month first or 2 for year
  // first.
  int order = 3;
  TCHAR dateSeparator = '/';
  BOOL fourDigitYear = FALSE;
  // 0 marks the separator as unread; a read puts ':' here when the locale gives nothing.
  TCHAR timeSeparator = 0;
};
LocaleCache& Cache() {
  static LocaleCache cache;
  return cache;
}

bool EndsWithNoCase(const CString& text, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  if (text.GetLength() < n) return false;
  return text.Right(n).CompareNoCase(tail) == 0;
}

CString TrimLeading(const CString& text) {
  int i = 0;
  while (i < text.GetLength() && text[i] == ' ') ++i;
  return text.Mid(i);
}

// One number of a date: leading blanks and one separator dropped, then 1 to
// `most` digits; FALSE when there is none.
bool TakeNumber(const char*& p, int most, int& value, int& digits) {
  while (*p == ' ') ++p;
  // Skips one character that is not a digit, whichever it is; a second one in a row leaves no
  // digits to read, and the number fails.
  if (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  value = 0;
  digits = 0;
  // The limit lets fields stand without separators: "03122020" read day first gives 03, 12 and
  // 2020. The pointer is left behind the last digit taken, where the next field starts.
  while (digits < most && std::isdigit(static_cast<unsigned char>(*p))) {
    value = value * 10 + (*p++ - '0');
    ++digits;
  }
  return digits > 0;
}

// The day, month and year of a date text, each read by TakeNumber; FALSE
// when missing or out of range. A year of one or two digits from 1 to 99
// lies in the 1900s; one written 00 stays 0.
BOOL GXParseDay(const char*& p, int& day) {
  int digits = 0;
  return TakeNumber(p, 2, day, digits) && day >= 1 && day <= 31;
}
BOOL GXParseMonth(const char*& p, int& month) {
  int digits = 0;
  return TakeNumber(p, 2, month, digits) && month >= 1 && month <= 12;
}
BOOL GXParseYear(const char*& p, int& year) {
  int digits = 0;
  if (!TakeNumber(p, 4, year, digits)) return FALSE;
  // The digit count matters, not just the value: "99" becomes 1999, while "0099" stays 99.
  if (digits <= 2 && year >= 1 && year <= 99) year += 1900;
  return TRUE;
}

struct Parsed {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool hasDate = false, hasTime = false;
};

// The shared reading of a date-and-time text: full year, month 1-12.
BOOL ParseText(Parsed& out, LPCTSTR source, int order) {
  out = Parsed{};
  const CString text = source != nullptr ? CString(source) : CString();
  // Null or empty text is a success with neither date nor time, so callers hand out zeroed values.
  if (text.IsEmpty()) return TRUE;
  const TCHAR separator = GXGetTimeSeparator(FALSE);
  CString datePart, timePart;
  // The first time separator tells a time from a date, and the last blank before it is where the
  // date ends. "3/4/2020 5:30 PM" gives "3/4/2020" and "5:30 PM"; "5:30" has no such blank and is
  // all time; text without the separator is all date.
  const int sep = separator != 0 ? text.Find(separator) : -1;
  const int blank = sep > 0 ? text.Left(sep).ReverseFind(' ') : -1;
  if (blank >= 0) {
    datePart = text.Left(blank);
    timePart = text.Mid(blank + 1);
  } else if (sep >= 0) {
    timePart = text;
  } else {
    datePart = text;
  }
  datePart = TrimLeading(datePart);
  timePart = TrimLeading(timePart);

  if (!timePart.IsEmpty()) {
    out.hasTime = true;
    const int at = timePart.Find(separator);
    int hour = std::atoi(at >= 0 ? static_cast<LPCTSTR>(timePart.Left(at)) : static_cast<LPCTSTR>(timePart));
    const TCHAR last = timePart[timePart.GetLength() - 1];
    if (EndsWithNoCase(timePart, "PM") || last == 'P' || last == 'p') {
      // 5 PM becomes 17. 12 PM becomes 24 and is set back to 12, so noon stays noon; 13 PM gives
      // 25 and fails the range check below.
      hour += 12;
      if (hour == 24) hour = 12;
    } else if (EndsWithNoCase(timePart, "AM") || last == 'A' || last == 'a') {
      // 12 AM is midnight, hour 0; an hour above 12 contradicts the marker and fails.
      if (hour > 12) return FALSE;
      if (hour == 12) hour = 0;
    }
    if (hour < 0 || hour > 24) return FALSE;
    out.hour = hour;
    if (at >= 0) {
      CString rest = timePart.Mid(at + 1);
      // Minutes are the two characters after the separator, seconds the two after one more skipped
      // character: "30:15" gives 30 and 15. In "30 PM" the seconds are read from "PM", which atoi
      // turns into 0.
      out.minute = std::atoi(rest.Left(2));
      if (out.minute < 0 || out.minute >= 60) return FALSE;
      rest = rest.Mid(3);
      out.second = std::atoi(rest.Left(2));
      if (out.second < 0 || out.second >= 60) return FALSE;
    }
  }

  if (!datePart.IsEmpty()) {
    for (int i = 0; i < datePart.GetLength(); ++i)
      if (std::strchr("0123456789/-. ", datePart[i]) == nullptr) return FALSE;
    CString date = datePart;
    // Six bare digits are cut into pairs, so "031299" becomes "03/12/99". Without this, a
    // year-first order would take the first four digits as the year.
    if (date.GetLength() == 6 && date.SpanIncluding("0123456789").GetLength() == 6)
      date = date.Left(2) + "/" + date.Mid(2, 2) + "/" + date.Mid(4, 2);
    // The argument 3 asks for the installed variant's order. If that is 3 as well, the table
    // lookup below falls back to month first.
    if (order == 3) order = GXGetDateOrder(FALSE, nullptr, nullptr);
    static const char kFields[3][3] = {{'d', 'm', 'y'}, {'m', 'd', 'y'}, {'y', 'm', 'd'}};
    const char* fields = kFields[order >= 0 && order <= 2 ? order : 1];
    const char* p = date;
    int day = 0, month = 0, year = 0;
    for (int f = 0; f < 3; ++f) {
      const BOOL ok = fields[f] == 'y'   ? GXParseYear(p, year)
                      : fields[f] == 'm' ? GXParseMonth(p, month)
                                         : GXParseDay(p, day);
      if (!ok) return FALSE;
    }
    // Checked after the loop because the day may be read before the month and year it depends on.
    // Year 0 counts as a leap year, so 29 February 00 passes.
    if (day > GXDaysInMonth(month, year)) return FALSE;
    out.year = year;
    out.month = month;
    out.day = day;
    out.hasDate = true;
  }
  return TRUE;
}

}  // namespace

// 2000 is a leap year through the rule for 400; 1900 is not.
BOOL GXIsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int GXDaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 has 0 days, which also guards the table index.
  if (month < 1 || month > 12) return 0;
  return month == 2 && GXIsLeapYear(year) ? 29 : kDays[month - 1];
}

int GXGetDateOrder(BOOL refresh, BOOL* fourDigitYear, TCHAR* separator) {
  CGXAbstractDateTimeImp* imp = GXGetAppData()->m_pDateTimeImp;
  // Without a variant the out values are not written, so a caller must set them beforehand, as
  // FormatTimestamp does.
  return imp != nullptr ? imp->GetDateOrder(refresh, fourDigitYear, separator) : 3;
}

TCHAR GXGetTimeSeparator(BOOL refresh) {
  CGXAbstractDateTimeImp* imp = GXGetAppData()->m_pDateTimeImp;
  return imp != nullptr ? imp->GetTimeSeparator(refresh) : ':';
}

// -------------------------------------------------------------- no OLE

CString CGXNoOleDateTimeImp::ReadLocale(DWORD setting) {
  char buffer[129] = {};
  // The buffer is one longer than the size passed and starts zeroed, so the text stays terminated.
  // A failed call gives an empty text, for which the callers have defaults.
  if (::GetLocaleInfo(LOCALE_USER_DEFAULT, setting, buffer, 128) == 0) return CString();
  return CString(buffer);
}

void CGXNoOleDateTimeImp::RefreshLocale() {
  // Goes through the installed variant; TRUE makes it read again even when the cache is filled.
  GXGetDateOrder(TRUE, nullptr, nullptr);
  GXGetTimeSeparator(TRUE);
}

int CGXNoOleDateTimeImp::GetDateOrder(BOOL refresh, BOOL* fourDigitYear, TCHAR* separator) {
  LocaleCache& c = Cache();
  if (c.order == 3 || refresh) {
    CString pattern = ReadLocale(LOCALE_SSHORTDATE).Left(128);
    // Month first is the default, kept for an empty pattern or one starting with another letter.
    // As the order is then no longer 3, the locale is not read again without a refresh.
    c.order = 1;
    c.fourDigitYear = FALSE;
    c.dateSeparator = 0;
    if (!pattern.IsEmpty()) {
      // Upper case lets one set of comparisons do: "dd.MM.yyyy" gives order 0, a four-digit year
      // and '.' as separator.
      pattern.MakeUpper();
      if (pattern[0] == 'D') c.order = 0;
      if (pattern[0] == 'Y') c.order = 2;
      c.fourDigitYear = pattern.Find("YYYY") >= 0;
      for (int i = 0; i < pattern.GetLength(); ++i) {
        if (pattern[i] == ' ' || !std::isalpha(static_cast<unsigned char>(pattern[i]))) {
          c.dateSeparator = pattern[i];
          break;
        }
      }
    }
  }
  if (fourDigitYear != nullptr) *fourDigitYear = c.fourDigitYear;
  if (separator != nullptr) *separator = c.dateSeparator;
  return c.order;
}

TCHAR CGXNoOleDateTimeImp::GetTimeSeparator(BOOL refresh) {
  LocaleCache& c = Cache();
  if (c.timeSeparator == 0 || refresh) {
    const CString text = ReadLocale(LOCALE_STIME);
    c.timeSeparator = text.IsEmpty() ? ':' : text[0];
  }
  return c.timeSeparator;
}

BOOL CGXNoOleDateTimeImp::ParseTm(struct tm& out, LPCTSTR text, int order) {
  out = {};
  Parsed p;
  if (!ParseText(p, text, order)) return FALSE;
  out.tm_hour = p.hour;
  out.tm_min = p.minute;
  out.tm_sec = p.second;
  if (p.hasDate) {
    out.tm_mday = p.day;
    out.tm_mon = p.month - 1;
    // The tm year counts from 1900: 1999 gives 99. A year 0 to 37 is taken as 2000 to 2037, so a
    // year typed as 00 gives 100, that is 2000.
    out.tm_year = p.year >= 1900 ? p.year - 1900 : p.year <= 37 ? p.year + 100 : p.year;
  } else if (p.hasTime) {
    // A time alone is a time of 1 January 1970.
    out.tm_year = 70;
    out.tm_mday = 1;
  }
  return TRUE;
}

BOOL CGXNoOleDateTimeImp::ParseTimestamp(GXTimestamp& out, LPCTSTR text, int order) {
  out = {};
  Parsed p;
  if (!ParseText(p, text, order)) return FALSE;
  out.hour = static_cast<short>(p.hour);
  out.minute = static_cast<short>(p.minute);
  out.second = static_cast<short>(p.second);
  if (p.hasDate) {
    out.year = static_cast<short>(p.year);
    out.month = static_cast<short>(p.month);
    out.day = static_cast<short>(p.day);
  } else if (p.hasTime) {
    out.year = 70;
    // The month stays 0, which FormatTimestamp takes as having no date, so a time alone is written
    // back as a time alone.
    out.day = 1;
  }
  return TRUE;
}

void CGXNoOleDateTimeImp::FormatTimestamp(CString& out, const GXTimestamp& v) {
  out.Empty();
  const bool showDate = v.month != 0;
  // Midnight counts as no time: a date at 00:00:00 is written as the date alone.
  const bool showTime = v.hour != 0 || v.minute != 0 || v.second != 0;
  CString date, time;
  if (showDate) {
    BOOL four = FALSE;
    TCHAR sep = '/';
    const int order = GXGetDateOrder(FALSE, &four, &sep);
    const int year = four ? v.year : v.year % 100;
    // The four-digit field must stand where the year is passed: first for order 2, last otherwise.
    // 7 March 1999, month first with '/', gives "03/07/1999", or "03/07/99" with two digits.
    const char* format = four ? (order == 2 ? "%04d%c%02d%c%02d" : "%02d%c%02d%c%04d") : "%02d%c%02d%c%02d";
    if (order == 0) {
      date.Format(format, v.day, sep, v.month, sep, year);
    } else if (order == 1) {
      date.Format(format, v.month, sep, v.day, sep, year);
    } else if (order == 2) {
      date.Format(format, year, sep, v.month, sep, v.day);
    }
  }
  if (showTime) {
    const TCHAR sep = GXGetTimeSeparator(FALSE);
    time.Format("%02d%c%02d%c%02d", v.hour, sep, v.minute, sep, v.second);
  }
  if (showDate && showTime) {
    out = date + " " + time;
  } else if (showTime) {
    out = time;
  } else {
    out = date;
  }
}

void CGXNoOleDateTimeImp::FormatTime(CString& out, const CTime& value) {
  std::tm parts{};
  value.GetLocalTm(&parts);
  // The time is left out when the local time is exactly midnight.
  out = value.Format(parts.tm_hour != 0 || parts.tm_min != 0 || parts.tm_sec != 0 ? "%c" : "%x");
}

// ------------------------------------------------------------------ OLE

int CGXOleDateTimeImp::GetDateOrder(BOOL, BOOL*, TCHAR*) { return 3; }
TCHAR CGXOleDateTimeImp::GetTimeSeparator(BOOL) { return 0; }

BOOL CGXOleDateTimeImp::ParseTimestamp(GXTimestamp& out, LPCTSTR text, int) {
  out = {};
  COleDateTime date;
  // Unlike the locale variant, null text fails here. The order argument is ignored.
  if (text == nullptr || !date.ParseDateTime(text) || date.GetStatus() != COleDateTime::valid) return FALSE;
  out.year = static_cast<short>(date.GetYear());
  out.month = static_cast<short>(date.GetMonth());
  out.day = static_cast<short>(date.GetDay());
  out.hour = static_cast<short>(date.GetHour());
  out.minute = static_cast<short>(date.GetMinute());
  out.second = static_cast<short>(date.GetSecond());
  return TRUE;
}

BOOL CGXOleDateTimeImp::ParseTm(struct tm& out, LPCTSTR text, int order) {
  out = {};
  GXTimestamp stamp;
  if (!ParseTimestamp(stamp, text, order)) return FALSE;
  // Undoes the calendar counting for tm: years from 1900, months from 0.
  out.tm_year = stamp.year - 1900;
  out.tm_mon = stamp.month - 1;
  out.tm_mday = stamp.day;
  out.tm_hour = stamp.hour;
  out.tm_min = stamp.minute;
  out.tm_sec = stamp.second;
  return TRUE;
}

void CGXOleDateTimeImp::FormatTimestamp(CString& out, const GXTimestamp& v) {
  // A time without a date is a time of the OLE date's day zero.
  COleDateTime date;
  if (v.month == 0) {
    date.SetTime(v.hour, v.minute, v.second);
  } else {
    date.SetDateTime(v.year, v.month, v.day, v.hour, v.minute, v.second);
  }
  // Parts that form no valid date or time give an empty text.
  if (date.GetStatus() != COleDateTime::valid) {
    out.Empty();
    return;
  }
  // Picks date alone when the time is zero, date and time when there is a month, and time alone
  // otherwise.
  out = date.Format(v.hour == 0 && v.minute == 0 && v.second == 0 ? "%x" : v.month != 0 ? "%c" : "%X");
}

void CGXOleDateTimeImp::FormatTime(CString& out, const CTime& value) {
  std::tm parts{};
  value.GetLocalTm(&parts);
  out = value.Format(parts.tm_hour != 0 || parts.tm_min != 0 || parts.tm_sec != 0 ? "%c" : "%x");
}
