// A change to the books of a year that a later year was rolled over from.
// The rollover carries the closing balances into the later year's openings
// once; a change made afterwards never reaches them. The treasurer is told
// so, with how to bring them in line, after the first such change of a run,
// whatever screen made it: the store tells it when it keeps an operation
// (store/StoreUndo.cpp).
#pragma once

// Called once a store operation that changed records the rollover carries
// (anything but the transactions and their lines, splits and shares) was
// kept. Tells, once per run for the loaded year and the year after it in
// the list, that the later year's openings do not include the change;
// nothing when no later year is listed or the books open are not the
// loaded year's (a rollover working on its copy).
void TellLaterYearOfChange();

namespace later_year_test {
// Forgets what was told, as a new run of the program starts.
void Reset();
}  // namespace later_year_test
