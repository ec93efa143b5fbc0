// The income/expense comparisons (11): what each chosen passbook received
// from or paid into each chosen account over a date range, beside the
// unit's actual activity in those accounts and the difference.
#pragma once

#include <string>
#include <vector>

#include "reports/FinReportSupport.h"
#include "reports/RptContext.h"

// One member's figures over the chosen accounts: the change of the passbook
// in an income or expense account (as it came, not yet shown negated), the
// reserve at the end of the range in a reserve account with '*' where it is
// below 0, and whether any balance or reserve is there at all.
struct MemberComparison {
  std::vector<long long> values;
  std::string markers;
  bool active = false;
};
// False when the store could not sum a passbook (the store has shown why).
bool GatherMemberComparison(int memberRow, const std::vector<int>& accounts, const char* first, const char* last,
                            MemberComparison* out);
// The unit's activity in each account after `dayBefore` through `last`
// (an expense shown negated) and the accounts' names; a missing account
// sets `lookup` and counts as 0. False when the store could not sum.
bool GatherComparisonActuals(const std::vector<int>& accounts, const char* dayBefore, const char* last,
                             std::vector<long long>* actuals, std::vector<std::string>* names, RptFailure* lookup);

int BuildIncExpComparisonsReport(RptContext* context);
void InstallComparisonsReport();
