/*
 * Holds the option slots, which start empty, zero or at a default letter. A date slot of 9 fits
 * eight digits and the terminator.
 */
#include "reports/RptOptions.h"

char RptFirstDate[9] = "";
char RptSecondDate[9] = "";
char RptOrder = 'A';
char RptTransOrder = 'D';
char RptGroupBy = 'N';
int RptMonth = 0;
int RptFirstMonth = 0;
int RptOptionA = 0, RptOptionB = 0, RptOptionC = 0, RptOptionD = 0;
char RptOptionE = 'N', RptOptionF = 'N';
int RptOptionG = 0, RptOptionH = 0;
char RptIdFrom[12] = "";
char RptIdTo[12] = "";
char RptUserTitle[32] = "";
char RptColumnHeads[10][9] = {};
char RptAddressLines[5][35] = {};
