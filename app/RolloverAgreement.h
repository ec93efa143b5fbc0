// What the treasurer agreed to when the rollover's dialog asked before its
// run replaces what lies in the new year's folder, carried to the run: what
// the question said of a year's own books there, and the folder with what
// it held when asked. The run replaces only that folder holding that; when
// either differs it asks again, and the new answer holds for what it was
// given for in turn.
#pragma once

#include <string>

#include "store/BooksAsFound.h"

struct RolloverAgreement {
  // What the question said of a year's own books in the folder
  // (RolloverOwnBooksWords, app/YearRelisting.h); empty when it said
  // nothing of any.
  std::string words;
  // The folder, and what it held, when the question was asked (read just
  // before its words); none read when nothing was asked.
  BooksAsFound books;
  // The first month (a month count, store/FiscalYearMonths.h) the
  // treasurer agreed the new year starts in though it shares months with
  // the loaded year; -1 when none was asked.
  int sharedMonthsStart = -1;
};
