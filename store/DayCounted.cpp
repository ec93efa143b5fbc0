#include "store/DayCounted.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "common/Dates.h"
#include "common/ShownAsTyped.h"

namespace {

// Eight digits and the text's end: a date the texts compare as days.
bool EightDigits(const char* date) {
  for (int i = 0; i < 8; ++i)
    if (date[i] < '0' || date[i] > '9') return false;
  return date[8] == '\0';
}

std::string Text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

const char* DayCounted(const char* date, const char* first, const char* last) {
  if (first == nullptr || last == nullptr || first[0] == '\0' || last[0] == '\0') return date;
  if (date != nullptr && EightDigits(date)) {
    if (std::strncmp(date, first, 8) < 0) return first;
    if (std::strncmp(date, last, 8) <= 0) return date;
  }
  return last;
}

const char* DayCounted(const char* date) { return DayCounted(date, FiscalStartDate, FiscalEndDate); }

std::string DayCountedInMonth(const char* date, int month) {
  const char* day = DayCounted(date);
  // What is returned is read as the day is, to its ninth byte at most.
  const auto shown = [](const char* d) { return d != nullptr ? Text(d, 9) : std::string(); };
  if (month < 0 || month > 11 || !IsCalendarDate(FiscalStartDate)) return shown(day);
  // The month as it lies in the loaded year: from its first month on, in
  // the year the fiscal year starts in, else in the next.
  const int year = std::atoi(std::string(FiscalStartDate, 4).c_str()) + (month < FiscalFirstMonth ? 1 : 0);
  if (year < 0 || year > 9999 || day == nullptr) return shown(day);
  char first[32], next[9], last[9];
  std::snprintf(first, sizeof first, "%04d%02d01", year, month + 1);
  AddToDate(first, 0, 1, 0, next);
  AddToDate(next, 0, 0, -1, last);
  return shown(DayCounted(day, first, last));
}

std::string OutsideDatesCountText() {
  return "each counts by date on the year's nearest day, and by month in the month it was posted to";
}

DatedOutsideYear::DatedOutsideYear(std::string first, std::string last)
    : first_(std::move(first)), last_(std::move(last)) {}

void DatedOutsideYear::Note(const TransactionRecord& t) {
  Note(t.status, t.account, Text(t.number, sizeof t.number), Text(t.date, sizeof t.date), Text(t.payee, sizeof t.payee));
}

void DatedOutsideYear::Note(const TransKey& k) {
  Note(k.status, k.account, Text(k.number, sizeof k.number), Text(k.date, sizeof k.date), Text(k.payee, sizeof k.payee));
}

void DatedOutsideYear::Note(char status, LONG account, const std::string& number, const std::string& date,
                            const std::string& payee) {
  if (status == kStatusDeleted) return;
  // Counted on its own day, it is given back as it was handed.
  if (DayCounted(date.c_str(), first_.c_str(), last_.c_str()) == date.c_str()) return;
  if (++count_ > 5) return;
  std::string words = number.empty() ? ShownAsTyped(payee)
                                     : "transaction " + ShownAsTyped(number) + (payee.empty() ? "" : " (" + payee + ")");
  words += ", account " + std::to_string(account) + ", ";
  if (date.empty()) words += "no date";
  else if (!IsCalendarDate(date.c_str())) words += ShownAsTyped(date);
  else words += FormatDateShort(date.c_str(), DF_YYYYMMDD);
  named_.push_back(words);
}

std::string DatedOutsideYear::Named() const {
  std::string text;
  for (const std::string& words : named_) text += (text.empty() ? "" : "; ") + words;
  if (count_ > 5) text += "; and " + std::to_string(count_ - 5) + " more";
  return text;
}
