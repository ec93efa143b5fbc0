// What the treasurer agreed to when the rollover's dialog asked before its
// run makes the new year beside the years listed (from a year it does not
// follow, in months or a folder another year has) or replaces what lies in
// the new year's folder, carried to the run: what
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
  // The new year the treasurer agreed is made from the loaded one though
  // it does not follow it (a listed year between them skipped, or a year
  // before it); 0 when none was asked.
  int notFollowingAgreed = 0;
  // The folder of another listed year the treasurer agreed the new year's
  // files go into beside its own; empty when none was asked.
  std::string besideFolder;
};
