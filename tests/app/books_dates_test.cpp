// The dates a year's records hold against the months their unit file
// dates them in: live transactions and live schedules (their range and
// each due date) only, whole records only, both ends of the months within.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BooksDates.h"
#include "store/Records.h"

namespace {

template <class Rec>
std::string Bytes(const std::vector<Rec>& records) {
  std::string bytes;
  for (const Rec& rec : records) {
    BYTE buffer[RecordSize<Rec>::value];
    Pack(rec, buffer);
    bytes.append(reinterpret_cast<const char*>(buffer), sizeof buffer);
  }
  return bytes;
}

TransactionRecord Transaction(const char* date, char status = 0) {
  TransactionRecord t;
  SetText(t.number, "1001");
  SetText(t.payee, "Camp store");
  SetText(t.date, date);
  t.status = status;
  return t;
}

ScheduleRecord Schedule(const char* first, const char* second, std::vector<const char*> dues, char status = 0) {
  ScheduleRecord s;
  SetText(s.name, "Dues");
  SetText(s.firstDate, first);
  SetText(s.secondDate, second);
  for (std::size_t i = 0; i < dues.size(); ++i) SetText(s.dueDates[i], dues[i]);
  s.status = status;
  return s;
}

TEST(BooksDates, OnlyLiveRecordsDatedOutsideTheMonthsCount) {
  const struct {
    const char* what;
    std::vector<TransactionRecord> transactions;
    std::vector<ScheduleRecord> schedules;
    std::string cut;  // bytes of a record cut short after the transactions
    int dated, outside;
    const char* first;
    const char* record;
  } rows[] = {
      {"none", {}, {}, "", 0, 0, "", ""},
      {"both ends of the months",
       {Transaction("20250101"), Transaction("20251231")},
       {Schedule("20250101", "20251231", {"20250201"})},
       "", 5, 0, "", ""},
      {"a day before and a day after",
       {Transaction("20241231"), Transaction("20250615"), Transaction("20260101")},
       {},
       "", 3, 2, "20241231", "transaction 1001 (Camp store)"},
      {"a deleted transaction and a deleted schedule are not the books'",
       {Transaction("20260301", kStatusDeleted)},
       {Schedule("20260101", "20261231", {"20260201"}, kStatusDeleted)},
       "", 0, 0, "", ""},
      {"a schedule's due date, the list ending at the first empty one",
       {Transaction("20250301")},
       {Schedule("20250101", "20251231", {"20250201", "20260201", "", "20990101"})},
       "", 5, 1, "20260201", "schedule Dues, a due date,"},
      {"no calendar date is the integrity check's",
       {Transaction("2026XX01"), Transaction("20260230"), Transaction("")},
       {Schedule("", "", {})},
       "", 0, 0, "", ""},
      {"a record cut short is none", {Transaction("20250301")}, {}, std::string(40, '\0') + "20260101", 1, 0, "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const RecordsDated found =
        RecordsDatedWithin(Bytes(r.transactions) + r.cut, Bytes(r.schedules), "20250101", "20251231");
    EXPECT_EQ(found.dated, r.dated);
    EXPECT_EQ(found.outside, r.outside);
    EXPECT_EQ(found.first, r.first);
    EXPECT_EQ(found.record, r.record);
  }
}

}  // namespace
