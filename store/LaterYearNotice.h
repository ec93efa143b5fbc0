// A change to the books of a year that a later year's openings were carried
// from. The later year was made with this year's closing figures as its
// openings, once: by a rollover here, or, for a year converted from the
// previous version's books, by that version's rollover before the
// conversion (the books keep no word of which). A change that moves what
// the later year opened with afterwards never reaches it. The treasurer is
// told so at every such change, whatever screen made it, with every figure
// the later year now holds otherwise than this year closes with, by how
// much, and how to bring them in line. Whether a change moved anything is
// judged before and after it, below every screen, where the change is made
// on the disk: a store operation's commit (store/StoreUndo.cpp), a record
// written on its own (store/RecordWrites.cpp: the integrity check's
// repairs, told once for all of them), the unit's information when its
// carried lines change. What it opened with is the carried fields of the
// carried files' records, as their layouts mark them (kCarriedFields,
// store/Records.h), and the figures the rollover works out from the year's
// members' shares, which no carried record holds (SharesCarried below: a
// reserve allocation of 0.00 moves a member's reserve and no balance); the
// equipment's are told by the store operation that moves them. What is
// named is then read from one comparison of both years' figures
// (store/CarriedFigures.h), which File > New's overwrite question and the
// restore's words read too. A change that moves nothing the later year
// opened with tells nothing (a date mended within the year, a cleared
// mark, a report's choice of accounts or members, the account's record of
// how its checkbook runs), nor one after which nothing differs (a budget
// the later year did not keep, a change taken back).
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/Outcome.h"
#include "store/CarriedFigures.h"
#include "store/Records.h"

struct FiscalYearNode;
struct YearFileKind;

// Whether a write to a year's file of `kind` (null: a file the table of a
// year's files does not name) at `offset`, from the bytes `before` to
// `after` (shorter where the write adds to the file), moves what a
// rollover carries into the next year: a record of a file the rollover
// carries changed in a field its layout says the next year opens with
// (kCarriedFields, store/Records.h), or in a budget (kChosen: the later
// year holds it as this year held it only where the rollover kept the
// budgets, which the comparison tells when the change is told).
//
// `change`, when given, gathers what the write moved beyond the figures
// compared (store/CarriedFigures.h): details the later year holds as the
// year held them (a name, an address, a schedule), and the accounts whose
// budget moved.
struct CarriedChange {
  bool details = false;
  std::set<LONG> budgets;
  void Add(const CarriedChange& other);
};
bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after, CarriedChange* change = nullptr);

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
// carried record), for each live member (one who left takes nothing into
// it), and by ('P', account, member row) what a participant paid on an
// account a live schedule runs on, for each participation the next year
// holds with its dues (ParticipationCarried, store/CarriedFigures.h: a
// payment of anyone else opens nothing there). Each live transaction counts (the rollover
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
// made, `change` what it moved beyond the figures. Compares what the later
// year opened with against what the loaded year now closes with
// (store/CarriedFigures.h) and tells, each time, every figure that differs
// (the budgets only those the change moved: a later year's own budgets
// are its own), and the details the change moved, with how to bring them
// in line; where the later year's books cannot be read, that they could
// not be compared, and why. Nothing when nothing differs (the change
// brought them in line, or moved nothing the later year opened with), no
// later year is listed, or the books open are not the loaded year's (a
// rollover working on its copy). While a LaterYearNoticeGathered lives,
// it is told once, as that ends.
void TellLaterYearOfChange(const CarriedChange& change = CarriedChange());

// What the books open as the loaded ones, fiscal year `year` (four
// digits), close with against what the year listed after it opened with
// (store/CarriedFigures.h; every budget compared, the rollover's choices
// not known): `later` null when no year is listed after it; `compared`
// failed, saying why, when either side could not be worked out.
struct LaterYearComparison {
  bool made = false;  // CompareOpenBooksWithYearAfter ran
  const FiscalYearNode* later = nullptr;
  Outcome compared;
  std::vector<FigureDifference> differences;
};
LaterYearComparison CompareOpenBooksWithYearAfter(const char* year);

// The words that tell, after fiscal year `year` (four digits) was restored
// from a backup, what the year listed after it opened with otherwise than
// the restored books close with (`comparison`, made of them before they
// were put in place): every figure named, as the notice names them, or,
// where the comparison could not be made, that it was not and why. Empty
// when no later year is listed or nothing differs. (A restore of a year
// that was not listed replaced no books the list knew: not told.)
std::string RestoredBeforeALaterYearWords(const char* year, const LaterYearComparison& comparison);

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
