// The rules the transaction form and the register grid share when they
// check and save a transaction, and that their support-line dialogs share
// when they save a line: the signs that follow the transaction's side, the
// checks before posting, when a transaction needs several support lines,
// which reserve a line moves, room for new passbook splits and their
// entries, the single support line made from the transaction, and no
// passbook data left on a line whose flag does not claim it. Both screens
// call these, so that what one posts the other posts too.
#pragma once

#include <memory>

#include "store/ReserveQuestion.h"
#include "store/TransStore.h"

// A number made of digits only (and not empty).
bool AllDigits(const char* text);

// The loaded fiscal year's first and last dates (yyyymmdd): both screens
// take a transaction's date only between them.
struct FiscalYearRange {
  const char* start;
  const char* end;
};
FiscalYearRange FiscalYearDates();
// Passbook splits, and member shares taking part in them, of the lines
// that carry a split.
void CountSplits(const TransactionDetail& d, int* splits, int* shares);
// The message when the working transaction adds more splits or entries
// than the store has room for; empty when it fits.
CString SplitRoomError(const TransactionDetail& work, const TransactionDetail& loaded);
// A transaction with one support line: line 0 takes the transaction's id,
// amount and cleared mark, and its passbook split its key and factor; its
// reserve part is the split's (SplitReservePart against `held`, the
// transaction as the books hold it, null for a new one), or as
// CheckBeforePosting took it (TakeReservePart, registers/ReservePart.h);
// its remarks stay its own.
void PrepareSingleLine(TransactionDetail& work, const TransactionDetail* held);
// Clears the split and shares of every line that is unused or unflagged.
void ClearUnclaimedPassbookData(TransactionDetail& work);
// Asks before line 0's passbook split is dropped; on Yes the split and its
// shares go with the flag, so nothing stale is posted later. True when
// dropped.
bool AskDiscardPassbookSplit(TransactionDetail& work);
// Whether a transaction is an equipment purchase (account 399 bought).
bool IsEquipmentPurchase(const TransactionDetail& work, int registerAccount);
// Whether a support line buys equipment (account 399 on the buying side).
bool IsEquipmentPurchaseLine(const SupportLineRecord& line);

// Names the equipment item each sale on account 399 in `work` brings in (a
// posting with factor -1: the transaction's own in the 399 register, or a
// line). A sale that names no item it could bring in on its date (none
// yet, untied since, or an item bought after it) is asked about in one question
// whatever the items: a list of the items it could sell on its date
// (bought on or before it, held or removed with no sale naming them, and
// not bought by this transaction), then "no item" (399 goes down by the
// sale) and "an item no longer in these books" (a gain; 399 stays). A
// posting that is no sale names none. With `askAgain` (the treasurer asked
// to change what the sales bring in) every sale is asked, whatever it
// names. A sale answered before is asked with its answer chosen at first
// ("No item" for a "No item" answer asked again), and the question says
// why when the answer no longer stands. False when the treasurer cancels,
// or after a failure (shown).
bool NameItemsSold(TransactionDetail& work, int registerAccount, bool askAgain = false);
// The treasurer's "Item Sold..." on the stored transaction `loaded` (as a
// screen loaded it) in the register of `registerAccount`: every sale on
// 399 of it is asked about at once, the answer it holds chosen at first,
// and the answers given are saved to it straight away, nothing else of it
// changed: the question is about the sale as stored, and a save that
// waited for the screen's own would ask about a sale the treasurer may
// leave unsaved, or save edits not meant with it. `loaded` becomes the
// transaction as stored, and `work` (the screen's copy being edited)
// takes the answers. False when cancelled, when the transaction no longer
// sells on 399, or after a failure (shown).
bool AskAgainItemsSold(int registerAccount, TransactionDetail& loaded, TransactionDetail& work);
// Whether `work` holds a sale on account 399 that NameItemsSold names, in
// the register of `registerAccount`.
bool SellsOn399(const TransactionDetail& work, int registerAccount);

// Every line's factor, its passbook split's factor and its reserve factor
// follow the transaction's side (its factor) in a register of class
// `registerClass`. Lines may have been made while the transaction stood on
// the other side (split before the amount was typed): a screen runs this
// when it posts, so no line moves the books the wrong way.
void FollowTransactionSide(TransactionDetail& work, char registerClass);

// Discarding the multiple-account entries takes every line, line 0 too:
// its reserve and passbook split belong to the entries discarded, and a
// screen showing one account shows neither, so it would post them unseen.
void DiscardSupportLines(TransactionDetail& work);

// After the support lines were edited: a transaction needs several lines
// when more than one line has an account, or when its only line has
// remarks of its own (one account shown in a row has no room for them).
// A single line is moved into slot 0. Returns the number of used lines;
// `multi` gets whether the transaction is multi-line.
int SettleSupportLines(TransactionDetail& work, bool* multi);

// Whether a support account may carry a reserve (income and expense only).
bool ReserveAllowed(int supportAccount);
// In the reserve allocation register the support account is itself the
// reserve it moves: line `l` takes it (with its sign) and true is
// returned; elsewhere nothing changes and false is returned.
bool ReserveIsTheSupport(SupportLineRecord& l, int registerAccount, int factor);
// Whether a line on `supportAccount` may be split among passbooks (income,
// expense and reserve accounts).
bool PassbookSplitAllowed(int supportAccount);
// A support line's account changed to `account` in a screen of register
// `registerAccount`: the line keeps its reserve and its passbook split when
// the new account allows them, and the treasurer is asked before either is
// discarded ("Do you really want to discard the passbook split", then
// "... the reserve account"). On Yes they go (the split with its shares);
// on No nothing changes and false is returned: the screen shows the line's
// account again. The account itself is the caller's to take.
bool KeepOrDiscardForAccount(SupportLineRecord& line, SplitRecord& split, SubAccountRecord* shares, int account,
                             int registerAccount);
// A support line (of a register of `registerAccount`, class
// `registerClass`, the transaction on side `factor`) takes the account
// `account` the treasurer chose: a reserve the screen only proposed
// (`*proposed`) goes with the account it was proposed for; what the line
// holds besides is kept or discarded as KeepOrDiscardForAccount says; the
// line's sign follows the account; in the reserve allocation register the
// account is its own reserve; and a line left without a reserve is
// proposed `remembered` (the reserve last saved with this very account, 0
// for none) when the account allows one. `*proposed` then tells whether the
// line's reserve is a proposal. False, and nothing changed, when the
// treasurer keeps what the account does not allow: the screen shows the
// line's account again.
//
// A proposal fills the reserve as the treasurer moves on from the support
// account's cell or field to another (`as` kMovingOn; in a grid, another
// cell of the row, or another row before the question about saving the
// row, which shows it), where it shows before anything saves it. Taken any
// other way (`as` kAsShown: a save with the keys still in the cell or
// field, the field left for the button that saves) the screen stands as it
// shows: the reserve shown stands as the treasurer's, and none is proposed
// that nobody has seen.
enum class SupportTakenAs { kMovingOn, kAsShown };
bool TakeSupportAccount(SupportLineRecord& line, SplitRecord& split, SubAccountRecord* shares, int account,
                        int registerAccount, char registerClass, int factor, int remembered, bool* proposed,
                        SupportTakenAs as);
// The slot of `detail` a support-line dialog saves the line numbered
// `lineNumber` into: its own, or for a new line (-1) the first free one;
// -1 when there is none.
int SupportLineSlot(const TransactionDetail& detail, int lineNumber);
// The transaction `work` as its single line is posted (the line carrying
// the transaction's amount) with no line keeping a split its flag does not
// claim: what the members' reserves are judged by before a save. `held` is
// the transaction as the books hold it (null for a new one).
std::unique_ptr<TransactionDetail> AsPosted(const TransactionDetail& work, const TransactionDetail* held);
// The transaction `detail` with `line`, its passbook `split` and `shares`
// in slot `slot`, as a support-line dialog saves the line into it.
std::unique_ptr<TransactionDetail> WithLine(const TransactionDetail& detail, const SupportLineRecord& line,
                                            const SplitRecord& split, const SubAccountRecord* shares, int slot);
// A reserve chosen for line 0: it moves by the transaction's amount with
// the sign of the register's side; no reserve (0) moves nothing. The save
// takes the line's part again (TakeReservePart, registers/ReservePart.h),
// which keeps a part the books hold on that very reserve.
void ChooseReserve(SupportLineRecord& l, int reserveAccount, char registerClass, int factor, LONG amount);
// The reserve of a support line saved by a support-line dialog: in the
// reserve allocation register the line's own account with the line's sign
// and amount; elsewhere the chosen reserve (0 for none) by the line's
// amount with the sign of the register's side. The dialog then takes the
// line's part (TakeReservePart, registers/ReservePart.h), which keeps a
// part the books hold on that very reserve.
void TakeLineReserve(SupportLineRecord& line, int registerAccount, char registerClass, int factor,
                     int reserveAccount);
// A saved support line with a passbook split: the split's factor follows
// the transaction's side, its reserve amount is what the split reserves
// (SplitReservePart, registers/ReservePart.h, against the line numbered
// `heldLine` of `held`, the transaction as the books hold it; -1 for a new
// line), and the split and shares get the line's key. Without a split the
// line carries none.
void FinishLineSplit(SupportLineRecord& line, SplitRecord& split, SubAccountRecord* shares,
                     const TransactionRecord& transaction, const TransactionDetail* held, LONG heldLine);

// Which field a refused posting concerns, for the screen to put the focus
// on; kSplit: the treasurer kept a passbook split from being saved as it
// stands (the message is empty, the question having said it all), and
// the screen returns to that split (`line`'s); kReserve: the same, where
// the reserve the split takes from is one the screen only proposed, and
// the screen goes to where that reserve is chosen.
enum class PostingField { kNone, kNumber, kAmount, kSupport, kRemarks, kSplit, kReserve };
struct PostingProblem {
  CString message;
  PostingField field = PostingField::kNone;
  int line = 0;
  // Told already (a failure shown, the books' folder refused): the save
  // stops, with nothing more shown and nothing opened after it.
  bool told = false;
};
// The checks a transaction passes before it is posted, in this order: a
// single line takes the transaction's amount and its reserve part
// (TakeReservePart, registers/ReservePart.h, against the line as `loaded`
// holds it; Cancel refuses, told, kAmount); the
// support lines of a multi-line transaction add up to its amount; an
// equipment purchase has remarks (`remarksName` is the screen's name of
// the field); a number typed anew is not in use in the loaded year (asks
// for the next free number, which then replaces the transaction's; No
// refuses it), nor in another year the checkbook runs on through
// (CheckNumberInUse; asks the same naming that year, and No keeps the
// number typed); a new
// purchase finds room for its equipment item; the passbook splits and
// entries added find room; and no member's reserve is left below zero
// unasked (AskReservesTakenBelowZero, store/ReserveQuestion.h, against the
// transaction as stored, a reserve the screen only `proposed` named so; No
// refuses, kSplit, or kReserve for the proposed one; reserves that could
// not be read refuse, told already (`told`), kNone; the answers are kept in
// `work.reservesAllowed`, which the screens hand to the store's save so
// that it asks nothing again). True when all pass; otherwise `problem`
// gets the first refusal.
bool CheckBeforePosting(TransactionDetail& work, const TransactionDetail& loaded, int registerAccount, bool isNew,
                        const char* remarksName, PostingProblem* problem, const ProposedReserve* proposed = nullptr);
// A support-line dialog's save of `line`, its passbook `split` and `shares`
// into slot `slot` of `detail`: the question about the members' reserves
// (AskReservesTakenBelowZero, store/ReserveQuestion.h) over the
// transaction with the line in place (its answers kept in `detail`), a
// reserve the dialog only `proposed` for the line named so. On No
// (kDeclined) the dialog returns to the passbook split, or to where the
// line's reserve is chosen when the question was about the one proposed
// (`*aboutProposed`).
ReservesAsked AskLineReservesTakenBelowZero(TransactionDetail& detail, const SupportLineRecord& line,
                                            const SplitRecord& split, const SubAccountRecord* shares, int slot,
                                            const ProposedReserve* proposed = nullptr,
                                            bool* aboutProposed = nullptr);
// The reserve a screen proposed for line `slot` (`proposed`: the screen's
// own mark that the line's reserve is no choice of the treasurer's), as the
// questions about the members' reserves name it, `field` naming where the
// screen chooses it; none (line -1) when the line holds no proposal.
ProposedReserve ProposedReserveOf(const SupportLineRecord& line, int slot, bool proposed, const char* field);
// A support-line dialog's deletion of the line in slot `slot` of `detail`
// is asked first about the members' reserves the transaction without the
// line leaves below zero, as a save is (the answers kept in `detail`).
// True when it may go; false on No or after a failure (shown).
bool AskSupportSlotDeletion(TransactionDetail& detail, int slot);
// Frees slot `slot` of `detail`: it keeps no passbook data for the next
// line to inherit.
void FreeSupportSlot(TransactionDetail& detail, int slot);
// The checks a support line passes before a support-line dialog saves it
// into `detail`: a purchase line has remarks, the lines find room in the
// store beside the `loadedLines` it held, and a new purchase line finds
// room for its equipment item.
bool CheckLineBeforeSaving(const TransactionDetail& detail, const SupportLineRecord& line, bool isNew,
                           int loadedLines, const char* remarksName, PostingProblem* problem);
