// RptOptions: the report option slots. One set exists for the whole
// program; a parameter dialog writes the slots it uses when it is accepted
// and the same report's builder reads them, so each report gives each slot
// its own meaning (a flag, a number or a letter). The report driver empties
// the two dates when it allocates a run's tables.
#pragma once

extern char RptFirstDate[9];   // yyyymmdd
extern char RptSecondDate[9];  // yyyymmdd (a range's end, or "As of")
extern char RptOrder;
extern char RptTransOrder;
extern char RptGroupBy;
extern int RptMonth;       // calendar month index
extern int RptFirstMonth;  // the fiscal first month, copied on OK
extern int RptOptionA, RptOptionB, RptOptionC, RptOptionD;
extern char RptOptionE, RptOptionF;
extern int RptOptionG, RptOptionH;
extern char RptIdFrom[12];
extern char RptIdTo[12];
extern char RptUserTitle[32];
extern char RptColumnHeads[10][9];
extern char RptAddressLines[5][35];
