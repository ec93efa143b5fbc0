// A change to the books of a year that a later year's openings were carried
// from. The later year was made with this year's closing figures as its
// openings, once: by a rollover here, or, for a year converted from the
// previous version's books, by that version's rollover before the
// conversion (the books keep no word of which). A change that moves a
// closing figure afterwards never reaches those openings. The treasurer is
// told so, with how to bring them in line, after the first such change of
// a run, whatever screen made it: the store tells it when it keeps an
// operation (store/StoreUndo.cpp). A change that moves no figure the later
// year carried (a date mended within the year, a cleared mark, the
// account's record of how its checkbook runs) tells nothing.
#pragma once

#include <vector>

struct YearFileKind;

// Whether a write to a year's file of `kind` (null: a file the table of a
// year's files does not name) at `offset`, from the bytes `before` to
// `after`, moves what a rollover carries into the next year: a record of a
// file the rollover carries changed, but in what every rollover makes
// anew (an account's count of postings and its year's checkbook decision).
bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after);

// Called once a store operation that moved what a rollover carries (above)
// was kept. Tells, once per run for the loaded year and the year after it
// in the list, that the later year's openings do not include the change;
// nothing when no later year is listed or the books open are not the
// loaded year's (a rollover working on its copy).
void TellLaterYearOfChange();

namespace later_year_test {
// Forgets what was told, as a new run of the program starts.
void Reset();
}  // namespace later_year_test
