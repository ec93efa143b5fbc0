/*
 * Holds the date range for reports, kept as yyyymmdd text and converted from and to the caller's
 * format on the way in and out. Getters and setters go through EnsureLoaded, which reads the
 * settings while instance_ is -1. Stored dates count only when the stamp saved with them equals
 * instance_; otherwise the defaults taken from the fiscal year and today's date stand.
 */
#include "reports/RptDates.h"

#include <cstdio>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "store/KeyTable.h"
#include "store/OpenYear.h"

CRptDates RptDates;

namespace {

CString Convert(const CString& date, int fromCode, int toCode) {
  char out[32];
  FormatDate(date, fromCode, toCode, out);
  return CString(out);
}

}  // namespace

void InstallReportDatesReset() {
  SetFiscalYearOpenedHook([] { RptDates.ResetToDefaults(); });
}

CRptDates::CRptDates() = default;
CRptDates::~CRptDates() = default;

void CRptDates::EnsureLoaded() {
  if (instance_ != -1) return;
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "INSTANCE");
  // Set before Load, which compares it with the stamp in RPTDATE.
  instance_ = GetSettingInt(s, 'A', 0);
  CloseSettingsSection(s);
  Load();
}

void CRptDates::Load() {
  first_ = FiscalStartDate;
  second_ = CompareWithFiscalYear() == 0 ? TodayDate : FiscalEndDate;
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "RPTDATE");
  if (GetSettingInt(s, 'A', 0) == instance_) {
    char text[256];
    GetSettingText(s, 'B', first_, text);
    first_ = text;
    GetSettingText(s, 'C', second_, text);
    second_ = text;
  }
  CloseSettingsSection(s);
}

bool CRptDates::Save() {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "RPTDATE");
  bool ok = s != nullptr;
  // The Put call stands left of "&& ok" so that it still runs after an earlier one has failed.
  ok = PutSettingInt(s, 'A', instance_) && ok;
  ok = PutSettingText(s, 'B', first_) && ok;
  ok = PutSettingText(s, 'C', second_) && ok;
  return CloseSettingsSection(s) && ok;
}

void CRptDates::GetDates(CString& first, CString& second, int code) {
  EnsureLoaded();
  first = Convert(first_, DF_YYYYMMDD, code);
  second = Convert(second_, DF_YYYYMMDD, code);
}

CString CRptDates::GetFirstDate(int code) {
  EnsureLoaded();
  return Convert(first_, DF_YYYYMMDD, code);
}

CString CRptDates::GetSecondDate(int code) {
  EnsureLoaded();
  return Convert(second_, DF_YYYYMMDD, code);
}

void CRptDates::GetSecondDateInto(CString& out, int code) { out = GetSecondDate(code); }

void CRptDates::SetDates(const char* first, const char* second, int code) {
  EnsureLoaded();
  StoreDate(first, code, first_);
  StoreDate(second, code, second_);
  Save();
}

void CRptDates::SetSecondDate(const char* second, int code) {
  EnsureLoaded();
  StoreDate(second, code, second_);
  Save();
}

void CRptDates::StoreDate(const char* text, int code, CString& target) {
  if (code == DF_MON) target = MonthEndDate(text);
  else target = Convert(text, code, DF_YYYYMMDD);
}

// An unknown name yields an empty string. For February (m = 1) the leap-year test decides the day:
// 2028 gives 20280229, 2027 gives 20270228.
CString CRptDates::MonthEndDate(const char* name) {
  for (int m = 0; m < 12; ++m) {
    if (CompareNoCase(name, MonthAbbrsUpper[m]) != 0) continue;
    int year = GetFiscalYearOfMonth(m);
    int day = (m == 1 && IsLeapYear(year)) ? 29 : MonthLengths[m];
    char out[40];
    std::snprintf(out, sizeof out, "%4.4d%2.2d%2.2d", year, m + 1, day);
    return CString(out);
  }
  return CString();
}

// Saving under the stamp -1 makes the stored dates fail the match when EnsureLoaded loads again
// with the INSTANCE value, as long as that value is not -1 itself. That second Load therefore ends
// with fresh defaults, even if the first one picked up dates from an earlier reset.
bool CRptDates::ResetToDefaults() {
  instance_ = -1;
  Load();
  const bool saved = Save();
  EnsureLoaded();
  return saved;
}
