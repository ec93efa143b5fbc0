// Questions the record and transaction screens ask about the loaded year's
// accounts, members and free records, answered from the key tables, so
// that no screen walks a table or its indexes itself.
#pragma once

#include <vector>

#include "store/KeyTable.h"

// A record's place in one of its table's orders (its index) and its row.
struct IndexPlace {
  int pos = -1;
  int row = -1;
};
// The records of a table in the order of one of its indexes, deleted ones
// left out; an index entry outside the table is skipped. The management
// lists show these, each row standing for its place.
std::vector<IndexPlace> AccountsByNumber();
std::vector<IndexPlace> EquipmentByDescription();
std::vector<IndexPlace> SchedulesByName();
// How many accounts are in use.
int LiveAccountCount();
// The row of the account at `pos` of the number order; -1 when `pos` or
// its entry lies outside the index or the table.
int AccountRowAt(int pos);
// The key of the account at `pos` of the number order; nullptr where
// AccountRowAt gives -1.
const AcctKey* AccountKeyAt(int pos);
// The key of account `number`; nullptr when there is none.
const AcctKey* AccountKeyOf(int number);
// How many rows the account table has, free and deleted ones included.
int AccountRowCount();

// The member at `row` has the live status (neither marked nor deleted).
bool MemberLive(int row);
// The key of the member at `row`; nullptr outside the table.
const MemberKey* MemberKeyAt(int row);
// The members who hold a passbook (scouts, adults and subunits), by type
// and name, deleted ones left out; only rows a split share can stand for.
std::vector<int> PassbookHolderRows();

// The free records each table has left for new ones.
struct FreeRecords {
  int accounts = 0;
  int transactions = 0;
  int supportLines = 0;
  int passbookSplits = 0;
  int splitShares = 0;
  int equipment = 0;
  int schedules = 0;
};
FreeRecords FreeRecordCounts();
