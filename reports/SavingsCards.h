// Personal savings cards (33): one card per member and schedule with a box
// per due date, the boxes the member's payments cover marked; classic
// cards with 60 numbered boxes round the edge, or dated cards.
#pragma once

#include "reports/RptContext.h"

struct ScheduleRecord;

// Where a member's card boxes fall among the first `count` due dates of a
// schedule: the dates before the member joined, those from joining up to
// leaving (their amounts summed), and how many of those the member's
// credit covers in full, in date order.
struct CardPayments {
  int before = 0;
  int inRange = 0;
  int covered = 0;
  long long sum = 0;
};
CardPayments CountCardPayments(const ScheduleRecord& schedule, int count, const char* joined, const char* left,
                               long long credit);

int BuildSavingsCards(RptContext* context);
void InstallSavingsCards();
