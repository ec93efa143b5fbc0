#include "registers/TransRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/Money.h"
#include "common/Question.h"
#include "registers/ItemSoldDlg.h"
#include "registers/ReservePart.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/KeyTable.h"
#include "store/LowestBalance.h"
#include "store/MemberReserves.h"
#include "store/Queries.h"
#include "store/TableQueries.h"
#include "store/TransQueries.h"
#include "store/PassbookColumn.h"
#include "store/ReserveQuestion.h"
#include "store/SplitStore.h"
#include "store/Xfer.h"

bool AllDigits(const char* text) { return text[0] && SkipChars(text, "0123456789") == nullptr; }

FiscalYearRange FiscalYearDates() { return {FiscalStartDate, FiscalEndDate}; }

void CountSplits(const TransactionDetail& d, int* splits, int* shares) {
  *splits = *shares = 0;
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    if (d.lines[i].account == 0 || !d.lines[i].split) continue;
    ++*splits;
    for (int m = 0; m < kMemberSlots; ++m)
      if (TakesPart(d.shares[i][m])) ++*shares;
  }
}

CString SplitRoomError(const TransactionDetail& work, const TransactionDetail& loaded) {
  int workSplits, workShares, loadedSplits, loadedShares;
  CountSplits(work, &workSplits, &workShares);
  CountSplits(loaded, &loadedSplits, &loadedShares);
  const FreeRecords free = FreeRecordCounts();
  CString message;
  if (workSplits - loadedSplits > free.passbookSplits)
    message.Format("Maximum number of passbook splits exceeded by %d", workSplits - loadedSplits - free.passbookSplits);
  else if (workShares - loadedShares > free.splitShares)
    message.Format("Maximum number of passbook split entries exceeded by %d",
                   workShares - loadedShares - free.splitShares);
  return message;
}

void PrepareSingleLine(TransactionDetail& W, const TransactionDetail* held) {
  const TransactionRecord& t = W.transaction;
  SupportLineRecord& l = W.lines[0];
  const LONG heldLine = l.line;
  l.id = t.id;
  l.line = 0;
  l.status = kStatusLive;
  l.amount = t.amount;
  // The reserve part was taken before (TakeReservePart, through
  // CheckBeforePosting); the line's remarks are its own, kept (the books
  // of earlier versions hold a single line with a remark of its own, which
  // the support account's register and its detail show).
  if (!l.reserveAccount) l.reserveAmount = 0;
  l.cleared = t.cleared;
  if (l.split) {
    const LONG key = LineKey(l.id, l.line);
    W.splits[0].factor = static_cast<LONG>(PassbookSplitFactor(t.account, t.factor));
    l.reserveAmount =
        SplitReservePart(l, W.splits[0], W.shares[0],
                         static_cast<LONG>(SumPassbookSplit(l.reserveAccount, &W.splits[0], W.shares[0])), held, heldLine);
    W.splits[0].lineKey = key;
    for (int m = 0; m < kMemberSlots; ++m) W.shares[0][m].lineKey = key;
  }
}

void ClearUnclaimedPassbookData(TransactionDetail& W) {
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (W.lines[i].account == 0 || !W.lines[i].split) {
      W.lines[i].split = 0;
      ResetSplitBuffers(&W.splits[i], W.shares[i]);
    }
}

bool IsEquipmentPurchase(const TransactionDetail& W, int registerAccount) {
  const bool single = !W.transaction.multiLine;
  return (registerAccount == kEquipmentAccount && W.transaction.factor == 1) ||
         (single && IsEquipmentPurchaseLine(W.lines[0]));
}

bool IsEquipmentPurchaseLine(const SupportLineRecord& line) {
  return line.account == kEquipmentAccount && line.factor == 1;
}

namespace {

std::string ShortDate(const std::string& yyyymmdd) {
  char text[16] = "";
  FormatDate(yyyymmdd.c_str(), DF_YYYYMMDD, DF_MM_DD_YY, text);
  return text;
}

std::string Dollars(long long cents) { return FormatDollars(static_cast<long>(cents), 0).GetString(); }

// The line of the question that stands for a sale's answer `itemSold`:
// the item it names, "No item" for each answer of no item (asked again
// since or not), the item no longer in these books; 0 (none) for a sale
// not named, or untied from its item since.
LONG LineOfAnswer(LONG itemSold) {
  if (IsNoItemAnswer(itemSold)) return kSaleOfNoItem;
  if (itemSold == kSaleOfItemGone || ItemSoldRow(itemSold) >= 0) return itemSold;
  return 0;
}

// The description of the item at equipment row `row`, in quotes.
std::string QuotedItem(int row) {
  if (row < 0 || row >= EquipTable.rowCount) return "the item";
  const EquipKey& k = EquipTable.keys[static_cast<size_t>(row)];
  return "\"" + std::string(k.description, strnlen(k.description, sizeof k.description)) + "\"";
}

// 399 where it stands lowest, as the questions tell it: "($10.00) on
// 02/12/09".
std::string LowText(const EquipmentBook::Low& low) { return Dollars(low.balance) + " on " + ShortDate(low.day); }

// Why the sale `sale` that held the answer `itemSold`, dated `date`, is
// asked again in `book` (as it is to be saved; `stored`: as it stands):
// empty for one never answered, and for an answer that stands (the
// treasurer asked to change it).
std::string WhyAskedAgain(const EquipmentBook& book, const EquipmentBook& stored, const EquipmentSettle::Posting& sale,
                          LONG itemSold, const char* date) {
  if (itemSold == kItemNotNamedYet || AnswerStands(book, sale, itemSold, date, &stored)) return "";
  // "No item" that leaves 399 below zero unasked, or below zero by it on a
  // day it was not when it was asked, or lower that day (what it leaves
  // 399 at follows the question).
  if (IsNoItemAnswer(itemSold) && NoItemLeaves(book, sale).balance < 0 &&
      (itemSold == kNoItemAskedAgain || ItemAnswerStands(itemSold, date, sale.id))) {
    if (itemSold != kNoItemBelowZero && itemSold != kNoItemWhileOneDatedAfterBelowZero)
      return "It was answered \"No item\", and 399 stands below zero by it now.";
    const std::optional<Lowering> lowered = NoItemTakenBelowZero(book, sale, stored);
    return lowered && lowered->fromAtOrAbove
               ? "It was answered \"No item\" while 399 stood below zero by it; it stands below zero by it now on "
                 "days it did not."
               : "It was answered \"No item\" while 399 stood below zero by it; it stands lower by it now.";
  }
  // Asked again since, for whichever reason the change that asked found
  // (the answer keeps none): its words claim none.
  if (itemSold == kNoItemAskedAgain)
    return "It was answered \"No item\", then left to be answered again, and has not been answered since.";
  // No item it could bring in dated after it any more.
  if (itemSold == kNoItemWhileOneDatedAfter ||
      itemSold == kNoItemWhileOneDatedAfterBelowZero ||
      (NoItemUnofferedRow(itemSold) >= 0 && !NamesLiveItem(ItemSoldCode(NoItemUnofferedRow(itemSold)))))
    return "It was answered \"No item\" while an item it could bring in was dated after it; what it could bring in "
           "has changed since.";
  if (const int row = NoItemUnofferedRow(itemSold); row >= 0)
    return "It was answered \"No item\" while " + QuotedItem(row) + ", the item it had named, was dated after it; " +
           QuotedItem(row) + " can be chosen now.";
  if (const int row = UntiedFromRow(itemSold); row >= 0)
    return "It names no item since " + QuotedItem(row) + ", the item it named, was dated after it.";
  if (NamesLiveItem(itemSold))
    return QuotedItem(ItemSoldRow(itemSold)) + ", the item it named, is dated after it.";
  return "It names no item since the item it named was deleted or dated after it.";
}

// The item a sale of `amount` dated `date` brings in, as the treasurer
// names it from `items` (the line of `current` chosen at first; `why`
// after the question when it is asked again; `noItem`, what "No item"
// leaves 399 at, told when below zero): its code, kSaleOfNoItem or
// kSaleOfItemGone in `chosen`. False when cancelled.
bool AskItemSold(const std::vector<ItemForSale>& items, const char* date, LONG amount, LONG current,
                 const std::string& why, const EquipmentBook::Low& noItem, LONG* chosen) {
  std::vector<ItemSoldChoice> choices;
  for (const ItemForSale& item : items) {
    // Two items of one description bought on one check differ in their
    // inventory number, their price or what they are held at.
    std::string text = item.description + "\t" + item.inventory + "\t" + ShortDate(item.purchased) + "\t" +
                       Dollars(item.price) + "\t";
    text += item.removed.empty() ? "held at " + Dollars(item.counts) : "removed " + ShortDate(item.removed);
    choices.push_back({text, ItemSoldCode(item.row)});
  }
  choices.push_back({"No item (399 goes down by the sale)", kSaleOfNoItem});
  choices.push_back({"An item no longer in these books (a gain; 399 stays)", kSaleOfItemGone});
  std::string question =
      "Which equipment item does the sale of " + Dollars(amount) + " on " + ShortDate(date) + " bring in?";
  if (!why.empty()) question += " " + why;
  if (noItem.balance < 0) question += " \"No item\" leaves 399 below zero: " + LowText(noItem) + ".";
  return AskItemSoldInList(question, choices, current, chosen);
}

// Whether a posting on `account` of side `factor` is a sale on 399: one
// that names the item it brings in.
bool SaleOn399(int account, int factor) { return account == kEquipmentAccount && factor == -1; }

}  // namespace

bool NameItemsSold(TransactionDetail& W, int registerAccount, bool askAgain) {
  TransactionRecord& t = W.transaction;
  std::vector<ItemForSale> items;
  bool listed = false;
  // The books as they stand, which the sales as saved are judged against.
  EquipmentBook stored;
  bool read = false;
  // The item of the sale on `line` (-1: the transaction's own posting),
  // asked when it names none yet.
  auto name = [&](LONG& itemSold, bool sale, LONG amount, int line) {
    if (!sale) {
      itemSold = kItemNotNamedYet;
      return true;
    }
    if (!read && !ReadEquipmentBook(&stored)) return false;
    read = true;
    // The books as this save leaves them, the answers given so far in it
    // with them.
    const EquipmentBook book = BookToSave(stored, t, W.lines);
    const EquipmentSettle::Posting posting{t.id, line};
    if (!askAgain && AnswerStands(book, posting, itemSold, t.date, &stored)) return true;
    if (!listed && !ItemsASaleMayBringIn(t.date, t.id, &items)) return false;
    listed = true;
    LONG chosen = kItemNotNamedYet;
    // The answer the sale holds, when it is one of the list, is chosen at
    // first; the question says why a sale answered before is asked again,
    // and what "No item" leaves 399 at when that is below zero.
    if (!AskItemSold(items, t.date, amount, LineOfAnswer(itemSold),
                     WhyAskedAgain(book, stored, posting, itemSold, t.date), NoItemLeaves(book, posting), &chosen))
      return false;
    itemSold = AnswerForSale(itemSold, chosen, book, posting, t.date);
    // A removed item is brought in by one sale: another sale of this save
    // is not offered it.
    std::erase_if(items, [chosen](const ItemForSale& i) { return !i.removed.empty() && ItemSoldCode(i.row) == chosen; });
    return true;
  };
  if (!name(t.itemSold, SaleOn399(registerAccount, t.factor), t.amount, -1)) return false;
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    SupportLineRecord& l = W.lines[i];
    if (!name(l.itemSold, SaleOn399(l.account, l.factor), l.amount, i)) return false;
  }
  return true;
}

bool AskAgainItemsSold(int registerAccount, TransactionDetail& loaded, TransactionDetail& work) {
  // The stored transaction, read anew: its answers may have changed since
  // the screen loaded it (a deletion untied a sale).
  const LONG id = loaded.transaction.id;
  auto stored = std::make_unique<TransactionDetail>();
  auto read = [&] {
    const int row = LiveTransactionRow(id);
    return row >= 0 &&
           XferTransaction(0, registerAccount, row, 0, &stored->transaction, stored->lines, stored->splits,
                           stored->shares) != 0;
  };
  if (!read() || !SellsOn399(*stored, registerAccount)) return false;
  if (!NameItemsSold(*stored, registerAccount, true)) return false;
  if (!XferTransaction(1, registerAccount, LiveTransactionRow(id), 0, &stored->transaction, stored->lines,
                       stored->splits, stored->shares))
    return false;
  // What the store wrote is what the screen holds as loaded; edits not
  // saved yet keep the answers given, which their save asks about again
  // only when they no longer stand.
  if (!read()) return false;
  loaded = *stored;
  work.transaction.itemSold = stored->transaction.itemSold;
  for (int i = 0; i < kLinesPerTransaction; ++i) work.lines[i].itemSold = stored->lines[i].itemSold;
  return true;
}

bool SellsOn399(const TransactionDetail& W, int registerAccount) {
  if (SaleOn399(registerAccount, W.transaction.factor)) return true;
  for (const SupportLineRecord& l : W.lines)
    if (SaleOn399(l.account, l.factor)) return true;
  return false;
}

bool AskDiscardPassbookSplit(TransactionDetail& work) {
  if (AskQuestion("Do you really want to discard the passbook split", ANSWER_NO, 0) != ANSWER_YES) return false;
  work.lines[0].split = 0;
  ResetSplitBuffers(&work.splits[0], work.shares[0]);
  return true;
}

void FollowTransactionSide(TransactionDetail& W, char registerClass) {
  const int factor = W.transaction.factor;
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    SupportLineRecord& l = W.lines[i];
    if (l.account != 0) {
      l.factor = static_cast<LONG>(SignedAmountByType(registerClass, factor, l.account));
      if (l.split) W.splits[i].factor = static_cast<LONG>(PassbookSplitFactor(W.transaction.account, factor));
    }
    if (l.reserveAccount != 0) l.reserveFactor = static_cast<LONG>(SignByAcctLetter(registerClass, factor));
  }
}

void DiscardSupportLines(TransactionDetail& W) {
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    ResetSupportLine(i, &W.lines[i]);
    ResetSplitBuffers(&W.splits[i], W.shares[i]);
  }
  W.transaction.multiLine = 0;
}

int SettleSupportLines(TransactionDetail& W, bool* multi) {
  int used = 0, first = -1;
  bool remarks = false;
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    if (W.lines[i].account == 0) continue;
    ++used;
    if (first < 0) first = i;
    if (W.lines[i].remarks[0]) remarks = true;
  }
  *multi = used > 1 || (used == 1 && remarks);
  if (!*multi && first > 0) {
    W.lines[0] = W.lines[first];
    W.lines[0].line = 0;
    W.splits[0] = W.splits[first];
    std::memcpy(W.shares[0], W.shares[first], sizeof(ShareArray));
    W.lines[first].account = 0;
    W.lines[first].split = 0;
    ResetSplitBuffers(&W.splits[first], W.shares[first]);
  }
  return used;
}

bool ReserveAllowed(int supportAccount) {
  const char letter = GetAcctClass(supportAccount);
  return letter == 'I' || letter == 'E';
}

bool ReserveIsTheSupport(SupportLineRecord& l, int registerAccount, int factor) {
  if (registerAccount != kReserveAllocationAccount) return false;
  l.reserveAccount = l.account;
  l.reserveFactor = static_cast<LONG>(SignByAcctLetter(GetAcctClass(kReserveAllocationAccount), factor));
  return true;
}

bool PassbookSplitAllowed(int supportAccount) {
  const char letter = GetAcctClass(supportAccount);
  return letter == 'I' || letter == 'E' || letter == 'R';
}

bool KeepOrDiscardForAccount(SupportLineRecord& line, SplitRecord& split, SubAccountRecord* shares, int account,
                             int registerAccount) {
  const bool dropSplit = line.split && !PassbookSplitAllowed(account);
  // In the reserve allocation register the reserve is the support account
  // itself, and follows it.
  const bool dropReserve =
      line.reserveAccount != 0 && registerAccount != kReserveAllocationAccount && !ReserveAllowed(account);
  if (dropSplit && AskQuestion("Do you really want to discard the passbook split", ANSWER_NO, 0) != ANSWER_YES)
    return false;
  if (dropReserve && AskQuestion("Do you really want to discard the reserve account", ANSWER_NO, 0) != ANSWER_YES)
    return false;
  if (dropSplit) {
    line.split = 0;
    ResetSplitBuffers(&split, shares);
  }
  if (dropReserve) line.reserveAccount = line.reserveFactor = line.reserveAmount = 0;
  return true;
}

bool TakeSupportAccount(SupportLineRecord& line, SplitRecord& split, SubAccountRecord* shares, int account,
                        int registerAccount, char registerClass, int factor, int remembered, bool* proposed,
                        SupportTakenAs as) {
  if (as == SupportTakenAs::kAsShown) {
    *proposed = false;
    remembered = 0;
  }
  SupportLineRecord next = line;
  if (*proposed) next.reserveAccount = next.reserveFactor = next.reserveAmount = 0;
  if (!KeepOrDiscardForAccount(next, split, shares, account, registerAccount)) return false;
  next.account = account;
  next.factor = static_cast<LONG>(SignedAmountByType(registerClass, factor, account));
  bool proposal = false;
  if (!ReserveIsTheSupport(next, registerAccount, factor) && next.reserveAccount == 0 && remembered != 0 &&
      ReserveAllowed(account)) {
    ChooseReserve(next, remembered, registerClass, factor, next.amount);
    proposal = true;
  }
  line = next;
  *proposed = proposal;
  return true;
}

std::unique_ptr<TransactionDetail> AsPosted(const TransactionDetail& work, const TransactionDetail* held) {
  auto posted = std::make_unique<TransactionDetail>(work);
  if (!posted->transaction.multiLine) PrepareSingleLine(*posted, held);
  ClearUnclaimedPassbookData(*posted);
  return posted;
}

std::unique_ptr<TransactionDetail> WithLine(const TransactionDetail& detail, const SupportLineRecord& line,
                                            const SplitRecord& split, const SubAccountRecord* shares, int slot) {
  auto with = std::make_unique<TransactionDetail>(detail);
  with->lines[slot] = line;
  with->splits[slot] = split;
  std::memcpy(with->shares[slot], shares, sizeof(ShareArray));
  return with;
}

int SupportLineSlot(const TransactionDetail& detail, int lineNumber) {
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (lineNumber < 0 ? detail.lines[i].account == 0 : detail.lines[i].line == lineNumber) return i;
  return -1;
}

void ChooseReserve(SupportLineRecord& l, int reserveAccount, char registerClass, int factor, LONG amount) {
  l.reserveAccount = reserveAccount;
  l.reserveFactor = reserveAccount ? static_cast<LONG>(SignByAcctLetter(registerClass, factor)) : 0;
  l.reserveAmount = reserveAccount ? amount : 0;
}

void TakeLineReserve(SupportLineRecord& line, int registerAccount, char registerClass, int factor,
                     int reserveAccount) {
  if (registerAccount == kReserveAllocationAccount) {
    line.reserveAccount = line.account;
    line.reserveFactor = line.factor;
    line.reserveAmount = line.amount;
  } else if (reserveAccount != 0) {
    line.reserveAccount = reserveAccount;
    line.reserveFactor = static_cast<LONG>(SignByAcctLetter(registerClass, factor));
    line.reserveAmount = line.amount;
  } else {
    line.reserveAccount = line.reserveFactor = line.reserveAmount = 0;
  }
}

void FinishLineSplit(SupportLineRecord& line, SplitRecord& split, SubAccountRecord* shares,
                     const TransactionRecord& t, const TransactionDetail* held, LONG heldLine) {
  if (!line.split) {
    ResetSplitBuffers(&split, shares);
    return;
  }
  const LONG key = LineKey(line.id, line.line);
  split.factor = static_cast<LONG>(PassbookSplitFactor(t.account, t.factor));
  line.reserveAmount = SplitReservePart(
      line, split, shares, static_cast<LONG>(SumPassbookSplit(line.reserveAccount, &split, shares)), held, heldLine);
  split.lineKey = key;
  for (int i = 0; i < kMemberSlots; ++i) shares[i].lineKey = key;
}

namespace {

bool Refuse(PostingProblem* problem, const char* message, PostingField field) {
  problem->message = message;
  problem->field = field;
  return false;
}

// Remarks a purchase needs: the equipment item is described by them, which
// the refusal says where it asks for them.
bool RemarksGiven(const char* remarks, const char* remarksName, PostingProblem* problem) {
  char text[64], msg[512] = "";
  std::snprintf(text, sizeof text, "%s", remarks);
  if (ValidateField(remarksName, text, 1, FIELD_TEXT, 0, nullptr, nullptr, msg)) return true;
  std::snprintf(msg, sizeof msg,
                "%s:  Name the equipment item this purchase brings in. A purchase on account 399 makes an item of "
                "the equipment, named by its %s (their first 20 characters), which Edit > Equipment lists.",
                remarksName, remarksName);
  return Refuse(problem, msg, PostingField::kRemarks);
}

}  // namespace

ProposedReserve ProposedReserveOf(const SupportLineRecord& line, int slot, bool proposed, const char* field) {
  if (!proposed || line.reserveAccount == 0) return ProposedReserve{};
  return ProposedReserve{slot, static_cast<int>(line.reserveAccount), static_cast<int>(line.account), field};
}

bool CheckBeforePosting(TransactionDetail& W, const TransactionDetail& loaded, int registerAccount, bool isNew,
                        const char* remarksName, PostingProblem* problem, const ProposedReserve* proposed) {
  TransactionRecord& t = W.transaction;
  // A single line carries the transaction's amount, and its reserve part
  // is kept as the books hold it unless the treasurer changed what it
  // rests on; where the amount changed, the treasurer says (Cancel goes
  // back to the amount).
  if (!t.multiLine) {
    SupportLineRecord& l = W.lines[0];
    l.amount = t.amount;
    if (!TakeReservePart(l, isNew ? nullptr : HeldLine(loaded, l.line), W)) {
      problem->told = true;
      return Refuse(problem, "", PostingField::kAmount);
    }
  }
  // Split lines are posted only when they add up to the transaction: the
  // splits were left (or their total carried back) for another amount.
  if (t.multiLine) {
    long long lines = 0;
    for (const SupportLineRecord& l : W.lines)
      if (l.account != 0) lines += l.amount;
    if (lines != t.amount) return Refuse(problem, "Support accounts are out of balance", PostingField::kAmount);
  }
  if (IsEquipmentPurchase(W, registerAccount) && !RemarksGiven(t.remarks, remarksName, problem)) return false;
  // The number is checked against the account it is saved on (the store's
  // one rule of when). One the year's own books hold is a duplicate: the
  // treasurer takes the next free number or is refused. One only another
  // year of the running checkbook used is asked about naming that year, and
  // No keeps it: it may be this year's check all the same (a book begun
  // again, checks typed as they clear the bank).
  const CheckNumberUse use = NumberInUseOnSave(t, isNew ? nullptr : &loaded.transaction);
  if (use.used) {
    const std::string question = use.year.empty()
                                     ? std::string("Num:  Transaction number is already used.\n\n")
                                     : "Num:  Transaction number is already used in FY" + use.year + ".\n\n";
    if (AskQuestion((question + "Do you want to find the next available number").c_str(), ANSWER_YES, 0) !=
        ANSWER_YES) {
      if (use.year.empty()) return Refuse(problem, "Num:  Duplicate transaction number", PostingField::kNumber);
    } else if (!NextFreeCheckNumber(t.account, t.number, isNew ? -1 : loaded.transaction.id)) {
      return Refuse(problem, "Num:  Remaining transaction numbers have been used", PostingField::kNumber);
    }
  }
  char msg[256] = "";
  // A new purchase brings an equipment item, which needs a free slot.
  if (isNew && FreeRecordCounts().equipment <= 0 && IsEquipmentPurchase(W, registerAccount)) {
    FormatErrorText(msg, ERR_TABLE_FULL, "equipment item");
    return Refuse(problem, msg, PostingField::kSupport);
  }
  // Passbook splits and their entries beyond what the loaded transaction
  // already holds need free slots too.
  const CString room = SplitRoomError(W, loaded);
  if (!room.IsEmpty()) return Refuse(problem, room, PostingField::kNone);
  // What the shares take of the members' reserves, judged as the
  // transaction is to be posted: its single line carries its amount, and
  // no line keeps a split its flag does not claim.
  const auto posted = AsPosted(W, isNew ? nullptr : &loaded);
  switch (AskReservesTakenBelowZero(posted.get(), isNew ? -1 : loaded.transaction.id, ReserveChange::kSave,
                                    &problem->line, proposed)) {
    case ReservesAsked::kAllowed: break;
    case ReservesAsked::kDeclined:
      return Refuse(problem, "",
                    proposed != nullptr && proposed->line >= 0 && problem->line == proposed->line
                        ? PostingField::kReserve
                        : PostingField::kSplit);
    // Nothing was asked: no answer to go back to the split with.
    case ReservesAsked::kNotRead: problem->told = true; return Refuse(problem, "", PostingField::kNone);
  }
  W.reservesAllowed = posted->reservesAllowed;
  return true;
}

ReservesAsked AskLineReservesTakenBelowZero(TransactionDetail& detail, const SupportLineRecord& line,
                                            const SplitRecord& split, const SubAccountRecord* shares, int slot,
                                            const ProposedReserve* proposed, bool* aboutProposed) {
  const auto saved = WithLine(detail, line, split, shares, slot);
  // An id of no stored transaction (a transaction not saved yet) is taken
  // as none.
  int refused = -1;
  const ReservesAsked asked =
      AskReservesTakenBelowZero(saved.get(), saved->transaction.id, ReserveChange::kSave, &refused, proposed);
  if (aboutProposed != nullptr)
    *aboutProposed = asked == ReservesAsked::kDeclined && proposed != nullptr && proposed->line >= 0 &&
                     refused == proposed->line;
  if (asked == ReservesAsked::kAllowed) detail.reservesAllowed = saved->reservesAllowed;
  return asked;
}

void FreeSupportSlot(TransactionDetail& detail, int slot) {
  detail.lines[slot].account = 0;
  detail.lines[slot].split = 0;
  ResetSplitBuffers(&detail.splits[slot], detail.shares[slot]);
}

bool AskSupportSlotDeletion(TransactionDetail& detail, int slot) {
  auto left = std::make_unique<TransactionDetail>(detail);
  FreeSupportSlot(*left, slot);
  if (AskReservesTakenBelowZero(left.get(), left->transaction.id, ReserveChange::kDeleteLine, nullptr) !=
      ReservesAsked::kAllowed)
    return false;
  detail.reservesAllowed = left->reservesAllowed;
  return true;
}

bool CheckLineBeforeSaving(const TransactionDetail& detail, const SupportLineRecord& line, bool isNew,
                           int loadedLines, const char* remarksName, PostingProblem* problem) {
  if (IsEquipmentPurchaseLine(line) && !RemarksGiven(line.remarks, remarksName, problem)) return false;
  int used = isNew ? 1 : 0;
  for (const SupportLineRecord& l : detail.lines)
    if (l.account != 0) ++used;
  char msg[256] = "";
  const int excess = used - loadedLines - FreeRecordCounts().supportLines;
  if (excess > 0) {
    std::snprintf(msg, sizeof msg, "Maximum number of support accounts exceeded by %d", excess);
    return Refuse(problem, msg, PostingField::kNone);
  }
  // A new purchase line brings an equipment item, which needs a free slot.
  if (isNew && IsEquipmentPurchaseLine(line) && FreeRecordCounts().equipment <= 0) {
    FormatErrorText(msg, ERR_TABLE_FULL, "equipment item");
    return Refuse(problem, msg, PostingField::kSupport);
  }
  return true;
}
