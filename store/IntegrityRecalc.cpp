// The recalculations of the integrity check and the index rebuild.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/Dates.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/Integrity.h"
#include "store/IntegrityPending.h"
#include "store/IntegrityUtil.h"
#include "store/KeyRows.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/RecordWrites.h"
#include "store/StoreUndo.h"
#include "store/StoreUtil.h"

using namespace integrity;

namespace {

// One asking recalculation's answers: Yes To All and No To All hold for the
// rest of it.
class AnswerMemory {
 public:
  // ANSWER_YES / YESTOALL (apply), ANSWER_NO / NOTOALL (keep), or
  // ANSWER_CANCEL.
  int Ask(const char* question) {
    if (last_ != ANSWER_YESTOALL && last_ != ANSWER_NOTOALL)
      last_ = AskQuestion(question, ANSWER_YES, ANSWER_CANCEL | ANSWER_YESTOALL | ANSWER_NOTOALL);
    return last_;
  }
  static bool Applies(int answer) { return answer == ANSWER_YES || answer == ANSWER_YESTOALL; }

 private:
  int last_ = ANSWER_YES;
};

std::string Dollars(long cents) { return static_cast<LPCTSTR>(FormatDollars(cents, 0)); }

// The failure of a recalculation, shown at its end.
struct Failure {
  bool failed = false;
  ErrorTextIndex index = ERR_UNKNOWN;
  const char* item = nullptr;
  bool cancelled = false;
  bool reported = false;  // a failure already shown by the step that met it
  void Set(ErrorTextIndex i, const char* it) {
    if (!failed) {
      failed = true;
      index = i;
      item = it;
    }
  }
  bool Any() const { return failed || cancelled || reported; }
  int Finish() const {
    if (cancelled) DispMessage("Re-calculation cancelled", MSG_INFORMATION);
    else if (index == ERR_UNMATCHED || index == ERR_PARSE)
      ShowStoreError(index, item, MSG_ERROR);
    else if (failed)
      ShowStoreError(index, item, MSG_FAILURE);
    return Any() ? 0 : 1;
  }
};

// A sale whose link names no live item would name whatever item takes that
// row next, and one naming an item bought after it names no item it could
// bring in: each is untied, to be asked about when next saved. The sales an
// untie left naming no item, not named since, are named at every check:
// each lowers 399 as a sale of no item until then. That reminder, which
// every exit shows, warns: the books hold what the treasurer left them.
void UntieAndNameUnsoundSales(Failure& failure) {
  std::vector<UntiedSale> untied;
  {
    // The sales untied are one repair, asked nothing: all of them on the
    // disk, or none (its failure told once, by the untie or by the
    // operation), before any is named.
    StoreUndo operation;
    if (!operation.Keep(UntieUnsoundSales(operation, &untied))) {
      failure.reported = true;
      untied.clear();
    }
  }
  for (const UntiedSale& u : untied)
    Notice("A sale on account 399 (" + DescribeSale(u.sale) + ") " +
           (u.why == UntiedSale::Why::kNoneAfter
                ? "was answered \"No item\" while an item it could bring in was dated after it, and no item is now: "
                  "what it could bring in changed since"
            : u.why == UntiedSale::Why::kBelowZero
                ? "was answered \"No item\", and 399 stands below zero by it, which was never asked"
                : std::string("named an equipment item ") +
                      (u.why == UntiedSale::Why::kBoughtAfter ? "bought after it" : "no longer in these books")) +
           ". It names none now. " + HowToNameASale());
  std::vector<EquipmentSettle::Posting> since;
  if (!failure.Any() && !SalesUntiedSince(&since)) failure.reported = true;
  std::erase_if(since, [&untied](const EquipmentSettle::Posting& s) {
    return std::any_of(untied.begin(), untied.end(),
                       [&s](const UntiedSale& u) { return u.sale.id == s.id && u.sale.line == s.line; });
  });
  if (!since.empty()) DispMessage(SalesUntiedSinceText(since).c_str(), MSG_WARNING);
}

}  // namespace

int RecalcEquipmentBalances(RecordWritesNow& repairs, int total, int* position) {
  Failure failure;
  int acctRow = -1;
  for (int r = 0; r < AcctTable.rowCount && acctRow < 0; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusLive && k.number == kEquipmentAccount) acctRow = r;
  }
  AccountRecord acct;
  if (acctRow < 0)
    failure.Set(ERR_FIND, "equipment account");
  else if (ReadRecord(AcctFile, acct, acctRow) != 1)
    failure.Set(ERR_READ, "recalc equipment 1");

  if (!failure.Any()) {
    // The postings an item may be carried by, gathered at the first item
    // that names one: a year of no such item gathers none.
    std::unordered_set<LONG> lineKeys;
    // A purchase entered on account 399 itself records its item under line
    // 0 of its transaction, whichever slots its lines take.
    std::unordered_map<LONG, int> purchasesOn399;
    bool gathered = false;
    auto gather = [&] {
      gathered = true;
      for (int r = 0; r < SupportTable.rowCount; ++r) {
        const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
        if (k.status != kStatusDeleted) lineKeys.insert(LineKey(k.id, k.line));
      }
      for (int r = 0; r < TransTable.rowCount; ++r) {
        const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
        if (k.status != kStatusDeleted && k.account == kEquipmentAccount && k.id >= 0 && k.id <= kMaxTransId)
          purchasesOn399.emplace(LineKey(k.id, 0), r);
      }
    };
    auto carriedByTransaction = [&](LONG lineKey) {
      auto found = purchasesOn399.find(lineKey);
      if (found == purchasesOn399.end()) return false;
      TransactionRecord t;
      if (ReadRecord(TransFile, t, found->second) != 1) {
        failure.Set(ERR_READ, "recalc transaction");
        return false;
      }
      return t.factor == 1;
    };
    long long count = 0;
    for (int r = 0; r < EquipTable.rowCount && !failure.Any(); ++r) {
      if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
      ++count;
      EquipmentRecord item;
      if (ReadRecord(EquipFile, item, r) != 1) {
        failure.Set(ERR_READ, "recalc equipment 2");
        break;
      }
      if (item.lineKey != -1 && !gathered) gather();
      if (item.lineKey != -1 && !lineKeys.count(item.lineKey) && !carriedByTransaction(item.lineKey)) {
        if (failure.Any()) break;
        item.lineKey = -1;
        if (!WriteRecord(repairs, EquipFile, item, r)) {
          failure.Set(ERR_WRITE, "recalc equipment");
          break;
        }
        char text[96];
        std::snprintf(text, sizeof text, "Dangling equipment item '%s' has been manually entered", item.description);
        Notice(text);
      }
    }
    if (!failure.Any()) UntieAndNameUnsoundSales(failure);
    // Account 399 is what its rule makes of the items and the sales; its
    // opening balance is the old year's closing one and stays. The account
    // recalculation asks before it lets the balance change.
    EquipmentBook book;
    if (!failure.Any() && !ReadEquipmentBook(&book)) failure.reported = true;
    const long long current = failure.Any() ? 0 : book.BalanceNow();
    if (!failure.Any() && !FitsLong(current)) failure.Set(ERR_PARSE, "equipment values (beyond the amount range)");
    if (!failure.Any())
      Pending().NoteEquipment(PendingEquipment{acctRow, static_cast<LONG>(current),
                                               static_cast<LONG>(count)});
  }
  Advance(total, position);
  return failure.Finish();
}

// The live rows that post to each account, in row order.
void GatherPostingRows(std::unordered_map<LONG, std::vector<int>>& transRows,
                       std::unordered_map<LONG, std::vector<int>>& lineRows,
                       std::unordered_map<LONG, std::vector<int>>& reserveRows) {
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted) transRows[k.account].push_back(r);
  }
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted) continue;
    lineRows[k.account].push_back(r);
    reserveRows[k.reserveAccount].push_back(r);
  }
}

// A write of the recalculation that failed: told at its end, unless the
// change it belonged to was refused and told so already.
void WriteFailed(Failure& failure, const char* item) {
  if (RecordWriteRefusalTold()) failure.reported = true;
  else failure.Set(ERR_WRITE, item);
}

// Writes the account's repair: the pending reserve amounts of its lines
// (`reserveRows`, those of a reserve account; with the unit shares they
// follow from) and, when `changed`, the account record. Several records
// are one store operation, whole or not made, opened once the treasurer
// has answered; `notices` (what was reset) are shown once it is on the
// disk. A repair not made is told once, as the recalculation's failure or
// by the operation that failed to make it, and the undo leaves the key
// tables as the disk holds them. False when not made.
bool WriteAccountRepair(BooksChange& repairs, const AccountRecord& acct, int a, bool changed,
                        const std::vector<int>& reserveRows, std::vector<std::string> notices, Failure& failure) {
  const bool pending = std::any_of(reserveRows.begin(), reserveRows.end(),
                                   [](int r) { return Pending().Reserve(r) != nullptr; });
  if (!pending) {
    // One record: a change of its own, flushed before its notice.
    if (changed && !WriteRecord(repairs, AcctFile, acct, a)) {
      WriteFailed(failure, "recalc account");
      return false;
    }
    for (const std::string& notice : notices) Notice(notice);
    return true;
  }
  PendingWritten written;
  bool kept = false;
  bool toldByOperation = false;
  {
    StoreUndo operation;
    bool ok = true;
    for (int r : reserveRows)
      if (ok && !Pending().Write(operation, r, &written)) ok = false;
    if (ok && changed && !WriteRecord(operation, AcctFile, acct, a)) {
      WriteFailed(failure, "recalc account");
      ok = false;
    } else if (written.Failed()) {
      if (written.error == ERR_WRITE) WriteFailed(failure, written.item);
      else failure.Set(written.error, written.item);
    }
    kept = operation.Keep(ok) != 0;
    // The journal or the records' flush failed: the operation undoes the
    // repair and tells it as its scope ends.
    toldByOperation = ok && !kept;
  }
  if (toldByOperation) failure.reported = true;
  if (!kept) return false;
  for (const std::string& notice : written.notices) DispMessage(notice.c_str(), MSG_INFORMATION);
  for (const std::string& notice : notices) Notice(notice);
  return true;
}

// What the pending repairs of the passbook splits of the reserve account
// `account`'s lines (`lines`) would change, a paragraph each, each naming
// the split, its share and the reserve's move as it stands and as the
// split would make it; empty when none waits.
std::string SplitRepairsWords(int account, const std::vector<int>& lines) {
  std::string words;
  const std::string unit = std::string(UnitNoun ? UnitNoun : "Unit") + "'s Share";
  for (int r : lines) {
    const PendingReserve* reserve = Pending().Reserve(r);
    if (reserve == nullptr) continue;
    const PendingUnitShare* share = reserve->splitRow >= 0 ? Pending().UnitShare(reserve->splitRow) : nullptr;
    const std::string now = Dollars(static_cast<long>(Posted(reserve->factor, reserve->was)));
    const std::string then = Dollars(static_cast<long>(Posted(reserve->factor, reserve->reserveAmount)));
    const std::string reserveAccount = "reserve " + std::to_string(account);
    if (!words.empty()) words += "\n\n";
    if (share != nullptr)
      words += reserve->line + ", keeps a " + unit + " of " + Dollars(share->was) + ", though its amount of " +
               Dollars(share->amount) + " less the members' shares of " + Dollars(static_cast<long>(share->members)) +
               " leaves " + Dollars(share->unitShare) + ": its line moves " + reserveAccount + " by " + now +
               ", and with the " + unit + " set to " + Dollars(share->unitShare) + " would move it by " + then + ".";
    else
      words += reserve->line + ": its line moves " + reserveAccount + " by " + now + ", where its " + unit + " of " +
               Dollars(reserve->unitShare) + " and its members' shares say " + then + ".";
  }
  return words;
}

// Puts the recalculated balance and count in the account record as the
// user answers, with the pending reserve amounts of its lines and, for
// account 399, the figures its rule makes. False when the
// recalculation stops here.
bool ResetAccount(BooksChange& repairs, AccountRecord& acct, int a, LONG newBalance, long long count,
                  const std::vector<int>& reserveRows, const PendingEquipment* items, AnswerMemory& answers,
                  Failure& failure) {
  // The reserve amounts the validation found wrong change with the balance
  // they go with, or not at all.
  static const std::vector<int> none;
  const std::vector<int>& lines = GetAcctClass(acct.number) == 'R' ? reserveRows : none;
  bool changed = false;
  std::vector<std::string> notices;
  // A split whose figures disagree is one the books hold so, as the
  // previous version may have counted it: its reserve moves only on a Yes
  // to a question that names the split, its share and both figures.
  const std::string splits = SplitRepairsWords(acct.number, lines);
  if (newBalance != acct.currentBalance || !splits.empty()) {
    char reset[160];
    if (newBalance != acct.currentBalance)
      std::snprintf(reset, sizeof reset, "Reset account %d/%s from %s to %s", acct.number, acct.name,
                    Dollars(acct.currentBalance).c_str(), Dollars(newBalance).c_str());
    else
      std::snprintf(reset, sizeof reset, "Reset the split, account %d/%s staying at %s", acct.number, acct.name,
                    Dollars(acct.currentBalance).c_str());
    const std::string question =
        splits.empty() ? std::string(reset)
                       : splits + "\n\nYes sets the split and its line so, with the account; No keeps them as the "
                                  "books count them now, and the check asks again when it next runs.\n\n" + reset;
    // A reset of 399 changes net worth, and a split's reset moves a
    // reserve: only a Yes to its own question does either, whatever an
    // earlier answer said for all.
    int answer = items || !splits.empty() ? AskQuestion(question.c_str(), ANSWER_NO, ANSWER_CANCEL)
                                          : answers.Ask(question.c_str());
    if (answer == ANSWER_CANCEL) {
      failure.cancelled = true;
      return false;
    }
    // Declined, the lines' reserve amounts stay with the balance.
    if (!AnswerMemory::Applies(answer)) return true;
    if (newBalance != acct.currentBalance || count != acct.usageCount) {
      acct.currentBalance = newBalance;
      acct.usageCount = static_cast<LONG>(count);
      changed = true;
    }
  } else if (count != acct.usageCount) {
    char text[160];
    std::snprintf(text, sizeof text, "Account %d/%s 'usage' flag reset from %d to %lld", acct.number, acct.name,
                  acct.usageCount, count);
    acct.usageCount = static_cast<LONG>(count);
    changed = true;
    notices.push_back(text);
  }
  return WriteAccountRepair(repairs, acct, a, changed, lines, std::move(notices), failure);
}

int RecalcAccountBalances(RecordWritesNow& repairs, int total, int* position) {
  Failure failure;
  AnswerMemory answers;
  // The live rows that post to each account, in row order: transactions by
  // their primary account, support lines by their support account and by
  // their reserve account. The recalculation writes account records only,
  // so these hold throughout.
  std::unordered_map<LONG, std::vector<int>> transRows, lineRows, reserveRows;
  GatherPostingRows(transRows, lineRows, reserveRows);
  const std::vector<int> none;
  auto rowsOf = [&none](const std::unordered_map<LONG, std::vector<int>>& rows, LONG number) -> const std::vector<int>& {
    auto found = rows.find(number);
    return found == rows.end() ? none : found->second;
  };
  for (int a = 0; a < AcctTable.rowCount && !failure.Any(); ++a) {
    if (AcctTable.keys[static_cast<size_t>(a)].status == kStatusDeleted) {
      Advance(total, position);
      continue;
    }
    AccountRecord acct;
    if (ReadRecord(AcctFile, acct, a) != 1) {
      failure.Set(ERR_READ, "recalc account");
      break;
    }
    const bool equipment = acct.number == kEquipmentAccount;
    const char letter = GetAcctClass(acct.number);
    // Account 399 is its rule's figure, as the equipment recalculation
    // found it: its purchase postings are its items, its sales are in it.
    const PendingEquipment* items = equipment ? Pending().Equipment(a) : nullptr;
    AmountSum balance(items ? items->current : equipment ? acct.currentBalance : acct.openingBalance);
    long long count = items ? items->count : equipment ? acct.usageCount : 0;
    for (int r : rowsOf(transRows, acct.number)) {
      TransactionRecord t;
      if (ReadRecord(TransFile, t, r) != 1) {
        failure.Set(ERR_READ, "recalc transaction");
        break;
      }
      // On 399 the rule's figure holds the sales; each counts one use.
      if (equipment && t.factor != -1) continue;
      if (!equipment) balance += Posted(t.factor, t.amount);
      ++count;
    }
    for (int r : rowsOf(letter == 'R' ? reserveRows : lineRows, acct.number)) {
      if (failure.Any()) break;
      SupportLineRecord line;
      if (ReadRecord(SupportFile, line, r) != 1) {
        failure.Set(ERR_READ, "recalc support");
        break;
      }
      if (letter == 'R') {
        const PendingReserve* pending = Pending().Reserve(r);
        balance += Posted(line.reserveFactor, pending ? pending->reserveAmount : line.reserveAmount);
      } else {
        if (equipment && line.factor != -1) continue;
        if (!equipment) balance += Posted(line.factor, line.amount);
      }
      ++count;
    }
    if (failure.Any()) break;
    if (!balance.Fits()) {
      failure.Set(ERR_PARSE, "account balance (beyond the amount range)");
      break;
    }
    if (!ResetAccount(repairs, acct, a, balance.Value(), count, rowsOf(reserveRows, acct.number), items, answers,
                      failure))
      break;
    Advance(total, position);
  }
  return failure.Finish();
}

// Each member's count of shares and the change they make to the balance,
// from the split lines' shares (reserve shares change no balance).
void SumMemberShares(int total, int* position, std::vector<LONG>& usage, std::vector<AmountSum>& change,
                     Failure& failure) {
  const int members = MemberTable.rowCount;
  // The support lines of every line key, deleted lines included: the
  // first row of a key gives its account.
  const KeyRows lineRows(SupportTable.rowCount, [](int r, LONG* key) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    *key = LineKey(k.id, k.line);
    // The wrapped key of an id beyond kMaxTransId may equal a real line's.
    return k.id <= kMaxTransId;
  });
  const std::shared_ptr<const KeyRows> sharesByKey = RowsByKey(SubAcctTable);

  for (int s = 0; s < SplitTable.rowCount && !failure.Any(); ++s) {
    const LONG key = SplitTable.keys[static_cast<size_t>(s)];
    if (key != -1) {
      SplitRecord split;
      if (ReadRecord(SplitFile, split, s) != 1) {
        failure.Set(ERR_READ, "recalc split");
        break;
      }
      const std::span<const int> lines = lineRows.Rows(key);
      if (lines.empty()) {
        failure.Set(ERR_UNMATCHED, "recalc split");
        break;
      }
      const LONG account = SupportTable.keys[static_cast<size_t>(lines.front())].account;
      const bool reserve = GetAcctClass(account) == 'R';
      for (int r : sharesByKey->Rows(key)) {
        SubAccountRecord share;
        if (ReadRecord(SubAcctFile, share, r) != 1) {
          failure.Set(ERR_READ, "recalc sub-account");
          break;
        }
        if (share.memberRow < 0 || share.memberRow >= members) continue;
        ++usage[static_cast<size_t>(share.memberRow)];
        if (!reserve)
          change[static_cast<size_t>(share.memberRow)].AddTimes(
              SignedAmount(account, -1, split.factor, share.cash, share.accountAmount), split.factor);
      }
    }
    Advance(total, position);
  }
}

int RecalcMemberBalances(RecordWritesNow& repairs, int total, int* position) {
  Failure failure;
  const int members = MemberTable.rowCount;
  std::vector<LONG> usage(static_cast<size_t>(members), 0);
  std::vector<AmountSum> change(static_cast<size_t>(members));

  SumMemberShares(total, position, usage, change, failure);

  AnswerMemory answers;
  for (int m = 0; m < members && !failure.Any(); ++m) {
    if (MemberTable.keys[static_cast<size_t>(m)].status == kStatusDeleted) {
      Advance(total, position);
      continue;
    }
    MemberRow member;
    if (ReadMemberRecord(MemberFile, &member, 4, 0, m) != 1) {
      failure.Set(ERR_READ, "recalc member");
      break;
    }
    AmountSum wide(member.openingBalance);
    wide += change[static_cast<size_t>(m)];
    if (!wide.Fits()) {
      failure.Set(ERR_PARSE, "member balance (beyond the amount range)");
      break;
    }
    const LONG balance = wide.Value();
    const LONG count = usage[static_cast<size_t>(m)];
    bool changed = false;
    if (balance != member.currentBalance) {
      char question[160];
      std::snprintf(question, sizeof question, "Reset %s %s from %s to %s", member.firstName, member.lastName,
                    Dollars(member.currentBalance).c_str(), Dollars(balance).c_str());
      int answer = answers.Ask(question);
      if (answer == ANSWER_CANCEL) {
        failure.cancelled = true;
        break;
      }
      if (AnswerMemory::Applies(answer)) {
        member.currentBalance = balance;
        member.transCount = count;
        changed = true;
      }
    } else if (count != member.transCount) {
      char text[160];
      std::snprintf(text, sizeof text, "%s %s's 'usage' reset from %d to %d", member.firstName, member.lastName,
                    member.transCount, count);
      member.transCount = count;
      changed = true;
      Notice(text);
    }
    // A member who still holds money has not left.
    if (member.currentBalance != 0 && member.status == kStatusMarked) {
      member.status = kStatusLive;
      std::memset(member.dateLeft, 0, sizeof member.dateLeft);
      changed = true;
    }
    if (changed && !WriteMemberRecord(repairs, MemberFile, &member, m)) {
      failure.Set(ERR_WRITE, "recalc member");
      break;
    }
    // The table follows the record once it is written.
    if (changed) MemberTable.keys[static_cast<size_t>(m)].status = member.status;
    Advance(total, position);
  }
  return failure.Finish();
}

int RecalcFriendContributions(RecordWritesNow& repairs, int total, int* position) {
  Failure failure;
  AnswerMemory answers;
  for (int f = 0; f < FriendTable.rowCount && !failure.Any(); ++f) {
    if (FriendTable.keys[static_cast<size_t>(f)].status != kStatusDeleted) {
      FriendRecord rec;
      if (ReadRecord(FriendFile, rec, f) != 1) {
        failure.Set(ERR_READ, "recalc friend");
        break;
      }
      long long wide = 0;
      for (LONG amount : rec.yearAmounts) wide += amount;
      if (!FitsLong(wide)) {
        failure.Set(ERR_PARSE, "friend contribution (beyond the amount range)");
        break;
      }
      const LONG sum = static_cast<LONG>(wide);
      if (sum != rec.total) {
        char question[160];
        std::snprintf(question, sizeof question, "Reset %s %s's total contribution from %s to %s", rec.firstName,
                      rec.lastName, Dollars(rec.total).c_str(), Dollars(sum).c_str());
        int answer = answers.Ask(question);
        if (answer == ANSWER_CANCEL) {
          failure.cancelled = true;
          break;
        }
        if (AnswerMemory::Applies(answer)) {
          rec.total = sum;
          if (!WriteRecord(repairs, FriendFile, rec, f)) {
            failure.Set(ERR_WRITE, "recalc friend");
            break;
          }
          FriendTable.keys[static_cast<size_t>(f)].total = sum;
        }
      }
    }
    Advance(total, position);
  }
  return failure.Finish();
}

void RebuildIndexes(int total, int* position) {
  Advance(total, position);
  SortAccounts();
  UpdateNextAcctNumbers();
  Advance(total, position);
  SortEquipment();
  Advance(total, position);
  SortFriends();
  Advance(total, position);
  SortSchedules();
  Advance(total, position);
  SortMembers();
  Advance(total, position);
  SortSupportLines();
  Advance(total, position);
  SortTransactions();
}
