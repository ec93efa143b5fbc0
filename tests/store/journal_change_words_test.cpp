// The change a journal carries, named as the register shows it: what the
// year's open says when it finishes a change, so that the treasurer knows
// what to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/JournalChangeWords.h"
#include "store/PostingJournal.h"
#include "store/Records.h"

namespace {

PostingJournalEntry Transaction(char status, LONG factor, int row, int amount = 4550) {
  TransactionRecord t;
  t.account = 101;
  t.factor = factor;
  t.amount = amount;
  t.status = status;
  SetText(t.date, "20080315");
  SetText(t.number, "1042");
  SetText(t.payee, "Camp fees");
  std::vector<unsigned char> bytes(kTransactionRecordSize);
  Pack(t, bytes.data());
  return PostingJournalEntry{"trans408.dat", static_cast<long long>(row) * kTransactionRecordSize, bytes};
}

TEST(JournalChangeWords, AChangeIsNamedAsTheRegisterShowsItElseByWhatItsRecordsHold) {
  const PostingJournalEntry acct{"acct408.dat", 0, std::vector<unsigned char>(kAccountRecordSize)};
  const PostingJournalEntry member{"scout408.dat", 0, std::vector<unsigned char>(kMemberRecordSize)};
  const struct {
    std::vector<PostingJournalEntry> entries;
    const char* words;
  } cases[] = {
      {{acct, Transaction(0, 1, 3)}, "a deposit on account 101 dated 03/15/08, number 1042, $45.50, \"Camp fees\""},
      {{Transaction(0, -1, 3), acct}, "a withdrawal on account 101 dated 03/15/08, number 1042, $45.50, \"Camp fees\""},
      {{Transaction(kStatusDeleted, -1, 3)}, "the deletion of a withdrawal on account 101"},
      // An edit that takes its transaction out and adds it anew is named by
      // what it adds.
      {{Transaction(kStatusDeleted, 1, 3), acct, Transaction(0, -1, 7, 5000)},
       "a withdrawal on account 101 dated 03/15/08, number 1042, $50.00"},
      {{acct, member, acct}, "a change of the accounts and the members"},
  };
  for (const auto& c : cases) {
    const std::string words = JournalChangeWords(c.entries);
    EXPECT_EQ(words.find(c.words), 0u) << words;
  }
}

}  // namespace
