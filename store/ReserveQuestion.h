// The one question about the members' reserves that every change of them
// asks before it is made. The store asks it below every screen and every
// other caller, inside the operations that change a reserve and before
// they write anything: the save of a transaction, new or over the stored
// one (AddTransaction, ModifyTransaction), its deletion
// (DeleteTransaction), a reserve's close-out (AutoCloseReserves, a
// transaction's save), and the save of a reserve account's opening
// reserves (AddAcct, ModifyAcct), and the integrity check's removal of an
// opening reserve the books count. The screens ask it earlier in an edit
// too, at the save of one of its lines, the deletion of one of them and
// the save of the whole, so as to return to the passbook split asked
// about; the answers they were given stay with the edit
// (TransactionDetail::reservesAllowed) and are handed to the store with
// the save, which asks only about figures not answered so. Each member's
// reserve the change takes below zero on some day, where it stood at or
// above zero or lower than it stood that day (judged by date:
// ReservesTakenBelowZero and OpeningReservesTakenBelowZero,
// store/MemberReserves.h), is asked about naming the member, the reserve,
// the amounts, and where and from when until when it would stand lowest.
// No changes nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "store/MemberReserves.h"
#include "store/Records.h"
#include "store/SplitStore.h"

struct TransactionDetail;

// What is done to the transaction, for the words of the question.
enum class ReserveChange {
  kSave,        // the transaction, or one of its lines, saved
  kDeleteLine,  // one of its lines deleted on the screen
  kDelete,      // the transaction deleted
  kCloseOut,    // a reserve's close-out posted
  kOpening,     // a reserve account's opening reserves saved
  kRemoved,     // an opening reserve of an account without a passbook split removed by the integrity check
};

// How the store asks about a transaction it is to save: what the change
// is, for the words, and the answers the treasurer gave about it earlier
// in the edit (TransactionDetail::reservesAllowed; null: none), which
// stand for the same figures.
struct ReserveAnswers {
  ReserveChange change = ReserveChange::kSave;
  const std::vector<ReserveTaken>* given = nullptr;
};

// A reserve a screen filled in for line `line` of the transaction it saves
// (the one last saved with the line's support account `support`), which
// nobody chose for that line: a question about a share it takes below zero
// says so, and how to take nothing from it (the blank of `field`, the
// screen's name for where the line's reserve is chosen).
struct ProposedReserve {
  int line = -1;
  int account = 0;
  int support = 0;
  const char* field = "";
};

// The question about `taken`, made by `change`: what the share takes, or
// what the transaction gave the reserve and gives it now, and on which
// day; what the reserve holds; where it would stand lowest, from which day
// until which; and, where the reserve is `proposed` for the line, that it
// was filled in and how to take nothing from it. Without the "?".
std::string ReserveQuestion(const ReserveTaken& taken, ReserveChange change,
                            const ProposedReserve* proposed = nullptr);

// What asking about the members' reserves came to: each one the change
// takes below zero answered Yes (or none to ask about); one answered No;
// or the reserves could not be read (a failure shown, the books' folder
// refused), when nothing was asked: no answer stands for it, and the change
// is not made.
enum class ReservesAsked { kAllowed, kDeclined, kNotRead };

// Asks about each member's reserve that `work`, saved in place of the
// stored transaction `storedId` (-1: none), or the deletion of that
// transaction (`work` null, `change` kDelete), takes below zero. An answer
// given for the same figures earlier in the edit (`work->reservesAllowed`)
// stands. kAllowed when each is answered Yes (kept in
// `work->reservesAllowed`); kDeclined on No, `line` (may be null) getting
// the line whose passbook split moves the reserve refused, for the screen
// to return to; kNotRead after a failure (shown), when a screen returns to
// nothing. A reserve the screen only `proposed` (may be null) is named so
// in the questions about it.
ReservesAsked AskReservesTakenBelowZero(TransactionDetail* work, LONG storedId, ReserveChange change, int* line,
                                        const ProposedReserve* proposed = nullptr);

// The store's ask before it saves `work` (its arrays as it is to write
// them) in place of the stored transaction as the store has just read it,
// `stored` (null: none), as `answers` says; both are judged where they lie.
// True when each reserve it takes below zero is answered Yes, now or in
// `answers`; false on No or after a failure (shown).
bool AskReservesOfSave(const TransactionArrays& work, const TransactionArrays* stored, const ReserveAnswers& answers);

// Asks about the reserve of the member at `memberRow` in the reserve
// account `account`, whose opening reserve the integrity check is to
// remove (the account keeps no passbook split), when that takes it below
// zero. True when it may go (answered Yes, or not below zero); false on
// No or after a failure (shown).
bool AskOpeningReserveRemoved(int account, int memberRow);

// Asks about each member's reserve in the reserve account `account` that
// its opening reserves saved as `shares` for the members at `memberRows`
// (`count`; none: its passbook split discarded) take below zero. True
// when each is answered Yes; false on No or after a failure (shown).
bool AskOpeningReservesTakenBelowZero(int account, const int* memberRows, int count, const int* shares);
