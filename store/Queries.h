// Read-mostly services over the loaded fiscal year: lists of values, name
// display, schedule dates and participants, member reserves and shares,
// dues, equipment values and the return address.
#pragma once

#include <functional>

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Collections.h"
#include "platform/base/types.h"
#include "store/KeyTable.h"
#include "store/Records.h"

class BooksChange;

struct MemberRow;

// A list of values: texts of 32 bytes and ids; the list ends at its first
// empty text. Room for the largest table (400 entries) plus the end mark.
struct ListOfValues {
  std::vector<std::array<char, 32>> texts;
  std::vector<int> ids;
  int Count() const;
};

// Builds the list of the given type ("ACCOUNT", "IE-ACCT", "SCOUT", ...);
// on failure shows the message when `showErrors` is 1 and returns 0.
// The "WORKSHEET" type lists the titles of `worksheetFile` (may be null).
// The texts go to `textsOut` and the ids to `idsOut`; a null one is not
// wanted. A failed list leaves both empty.
int GetListOfValues(const char* type, int showErrors, std::vector<std::array<char, 32>>* textsOut,
                    std::vector<int>* idsOut, const char* worksheetFile = nullptr);
int GetListOfValues(const char* type, int showErrors, ListOfValues* out, const char* worksheetFile = nullptr);

// The mark of a member type in lists: '*' adult, 0xBB subunit, ' ' scout.
char MemberTypeMark(LONG type);
void FormatPersonName(const char* prefix, int withMark, const MemberKey& keyRow, const char* suffix, char* out,
                      size_t size);
template <size_t N>
void FormatPersonName(const char* prefix, int withMark, const MemberKey& keyRow, const char* suffix, char (&out)[N]) {
  FormatPersonName(prefix, withMark, keyRow, suffix, out, N);
}
void NextScheduleDate(char letter, int weekOfMonth, int* day, int* month, int* year);
// The participant writers, each in the change `change` it is handed: 1
// when done, 0 after a failure it has shown (the first record that cannot
// be read or written ends it). Adds `participant` at the first free row.
[[nodiscard]] int AddParticipant(BooksChange& change, ParticipantRecord participant);
// Joins the member to the dues schedule when exactly one live schedule is on
// the dues account.
[[nodiscard]] int AddParticipantToSchedules(BooksChange& change, int memberRow);
// Frees the participations of the schedule row (-1: any) and member row
// (-1: any).
[[nodiscard]] int DeleteParticipants(BooksChange& change, int scheduleRow, int memberRow);
// The day each live transaction counts on (store/DayCounted.h), by id
// (pointing into TransTable, or at the year's first or last day).
using TransactionDates = std::unordered_map<LONG, const char*>;
TransactionDates LiveTransactionDates();
int FindReserveRecord(int account, int memberRow, int* amountOut);
int SumMemberReserves(int account, int memberRow, int* initialOut, int* sharesOut, int* totalOut);
int SumSplitsForAcct(int account, int memberRow, const char* fromDate, const char* toDate, int* sumOut);
int GetParticipantDues(int scheduleRow, int startSlot, int memberRow, const char* date, int countPayments,
                       int paidToDate, const MemberRow* member, int* initialOwedOut, int* owedInOut,
                       int* initialPaidOut, int* paidInOut, int* foundOut);
// The books do not say which schedule a payment is for, so the payments to
// an account count once: with the first live schedule of that account, in
// table order, that the member takes part in. Sets *scheduleRowOut to it
// (-1 when there is none; the account's only live schedule, when it has
// one, whoever takes part); 0 after a failed read of the participant file
// (shown).
int PaymentScheduleOf(int account, int memberRow, int* scheduleRowOut);
// The same rule for a caller that has the participants at hand already:
// `takesPart(scheduleRow)` says whether the member takes part in a schedule.
int PaymentScheduleOf(int account, const std::function<bool(int)>& takesPart);
int GetEquipValueChange(const char* fromDate, const char* toDate, int* sumOut);
int GetEquipValueAt(const char* fromDate, const char* toDate, int* sumOut);
int GetEquipOriginalValue(const char* date, int* valueOut);
// The unit's return address: its name, address lines 1 and 2 and the city
// line (city, state and zip within 48 characters), each only when not empty.
void GetReturnAddress(CStringArray& lines);
