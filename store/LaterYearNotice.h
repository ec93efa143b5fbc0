// A change to the books of a year that a later year's openings were carried
// from. The later year was made with this year's closing figures as its
// openings, once: by a rollover here, or, for a year converted from the
// previous version's books, by that version's rollover before the
// conversion (the books keep no word of which). A change that moves what
// the later year opened with afterwards never reaches it. The treasurer is
// told so, with how to bring it in line, at every such change, whatever
// screen made it: the store tells it when it keeps an operation
// (store/StoreUndo.cpp), the integrity check once for its repairs, the
// unit's information when its carried lines change. A change that moves
// nothing the later year opened with tells nothing: a date mended within
// the year, a cleared mark, a report's choice of accounts or members, the
// account's record of how its checkbook runs.
#pragma once

#include <vector>

struct YearFileKind;

// Whether a write to a year's file of `kind` (null: a file the table of a
// year's files does not name) at `offset`, from the bytes `before` to
// `after` (shorter where the write adds to the file), moves what a
// rollover carries into the next year: a record of a file the rollover
// carries changed in a field its layout says the next year opens with
// (kCarriedFields, store/Records.h).
bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after);

// Whether a change of the open books now would be one to tell: they are
// the loaded year's (not a rollover's working copy, nor another year's
// books switched in) and a later year is listed.
bool LaterYearToTell();

// Called once a change that moved what a rollover carries (above) was
// made. Tells, each time, that the later year's openings do not include
// it; nothing when no later year is listed or the books open are not the
// loaded year's (a rollover working on its copy). While a
// LaterYearNoticeGathered lives, it is told once, as that ends.
void TellLaterYearOfChange();

// The changes of one act the treasurer took as one (the integrity check's
// repairs, each a change of its own): told once, as this ends, when any of
// them moved what the later year opened with.
class LaterYearNoticeGathered {
 public:
  LaterYearNoticeGathered();
  ~LaterYearNoticeGathered();
  LaterYearNoticeGathered(const LaterYearNoticeGathered&) = delete;
  LaterYearNoticeGathered& operator=(const LaterYearNoticeGathered&) = delete;

 private:
  bool outer_;
};
