// A change to the books of a year that a later year's openings were carried
// from. The later year was made with this year's closing figures as its
// openings, once: by a rollover here, or, for a year converted from the
// previous version's books, by that version's rollover before the
// conversion (the books keep no word of which). A change that moves what
// the later year opened with afterwards never reaches it. The treasurer is
// told so, with how to bring it in line, at every such change, whatever
// screen made it: what the later year opened with is compared before and
// after each change, below every screen, where the change is made on the
// disk: a store operation's commit (store/StoreUndo.cpp), a record written
// on its own (store/RecordWrites.cpp: the integrity check's repairs, told
// once for all of them), the unit's information when its carried lines
// change. What it opened with is the carried fields of the carried files'
// records, as their layouts mark them (kCarriedFields, store/Records.h),
// and the figures the rollover works out from the year's members' shares,
// which no carried record holds (SharesCarried below: a reserve allocation
// of 0.00 moves a member's reserve and no balance); the equipment's are
// told by the store operation that moves them. A change that moves nothing
// the later year opened with tells nothing: a date mended within the year,
// a cleared mark, a report's choice of accounts or members, the account's
// record of how its checkbook runs, a budget the later year did not keep.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "store/Records.h"

struct YearFileKind;

// Whether a write to a year's file of `kind` (null: a file the table of a
// year's files does not name) at `offset`, from the bytes `before` to
// `after` (shorter where the write adds to the file), moves what a
// rollover carries into the next year: a record of a file the rollover
// carries changed in a field its layout says the next year opens with
// (kCarriedFields, store/Records.h), or in a budget the later year kept as
// this year held it (kChosen: a later year whose budgets were made from
// the actual figures, or that holds none, opened with none of this year's
// budgets).
bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after);

// A write laid over a year's file as the disk holds it: `bytes` at
// `offset` of the file of `kind`.
struct LaidWrite {
  const YearFileKind* kind;
  long long offset;
  const std::vector<unsigned char>* bytes;
};

// Whether a write to a year's file of `kind` may move the figures the
// members' shares carry (below): the transactions, their lines, their
// splits and the shares themselves, which the next year starts without.
bool FeedsSharesCarried(const YearFileKind* kind);

// What the loaded year's members' shares carry into the next year, which
// no carried record holds: by ('R', reserve account, member row) what the
// year's shares moved of the member's reserve there (its opening is a
// carried record), and by ('P', account, member row) what the member paid
// on an account a live schedule runs on (what the participant still owes
// there opens the next year), for each live member (one who left takes
// nothing into it). Each live transaction counts (the rollover
// counts each on a day of its year), each live line of it with a split,
// by the one rule the rollover counts by (store/CarriedShares.h). Read from
// the files as the disk holds them with `laid` laid over them in order; a
// file that cannot be read counts as empty.
using SharesCarried = std::map<std::tuple<char, LONG, LONG>, long long>;
SharesCarried SharesCarriedNow(const std::vector<LaidWrite>& laid = {});
// Whether the writes `laid` move those figures: the files read once, as
// the disk holds them, and the figures compared before and after them.
bool SharesCarriedMoveBy(const std::vector<LaidWrite>& laid);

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

// The words that tell, after fiscal year `year` (four digits) was restored
// from a backup, that the year listed after it opened with its closing
// figures as they stood then, which the restored books may not close
// with: a restore replaces the books whole, and what they close with is
// not compared. Empty when no later year is listed. (A restore of a year
// that was not listed replaced no books the list knew: not told.)
std::string RestoredBeforeALaterYearWords(const char* year);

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
