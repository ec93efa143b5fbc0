// The lines of a year's journal and the names of the records of outcomes,
// at their edges: only a journal cut while first written is taken for
// never acted on; one with a line it does not write whole (a three-digit
// year, a short name, a second name) is refused; only a record name with a
// two-digit year and a whole operation's name is one.
#include <gtest/gtest.h>

#include <string>

#include "store/YearOperation.h"

namespace {

// The journal of a rollover of 2008 moving two files in.
std::string TwoNames() {
  YearOperation op;
  op.operation = YearOperationKind::kRollover;
  op.state = YearOperationState::kMove;
  op.year = "2008";
  op.work = ".rollover-x";
  op.names = {"acct408.dat", "trans408.dat"};
  op.id = "abcdefgh12345678";
  return FormatYearOperation(op);
}

std::string Cut(const std::string& text, const std::string& before) { return text.substr(0, text.find(before)); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(YearRecordLines, OnlyAJournalCutWhileFirstWrittenIsNeverActedOn) {
  const std::string whole = TwoNames();
  const struct {
    const char* row;
    std::string text;
    bool cutShort;
    bool actedOn;
  } rows[] = {
      {"whole", whole, false, true},
      {"cut after its first Name line", Cut(whole, "Name = trans"), true, false},
      {"cut inside its second Name line", Cut(whole, "408.dat\r\nEnd"), true, false},
      {"cut before its end", Cut(whole, "End = 1"), true, false},
      {"its two Name lines, the second not one it writes",
       Cut(Replaced(whole, "Name = trans408.dat", "Name = ../trans408.dat"), "End"), false, false},
      {"a Work line after its Name lines", Cut(Replaced(whole, "Work = .rollover-x\r\n", "") , "End") +
                                               "Work = .rollover-x\r\n", false, false},
      {"a three-digit year, its line ended", Cut(Replaced(whole, "Year = 2008", "Year = 208"), "End"), false, false},
      {"a three-digit year, whole", Replaced(whole, "Year = 2008", "Year = 208"), false, false},
      {"its year's line cut inside", Cut(whole, "08\r\nId"), true, false},
      {"a short name, its line ended", Cut(Replaced(whole, "abcdefgh12345678", "abc"), "Work"), false, false},
      {"a short name, whole", Replaced(whole, "abcdefgh12345678", "abc"), false, false},
      {"its name's line cut inside", Cut(whole, "12345678\r\n"), true, false},
      {"two names", Replaced(whole, "Id = abcdefgh12345678\r\n", "Id = abcdefgh12345678\r\nId = zyxwvuts87654321\r\n"),
       false, false},
      {"two names, cut", Cut(Replaced(whole, "Id = abcdefgh12345678\r\n",
                                      "Id = abcdefgh12345678\r\nId = zyxwvuts87654321\r\n"),
                             "Work"),
       false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(YearOperationCutShort(r.text), r.cutShort) << r.text;
    YearOperation op;
    const bool read = ParseYearOperation(r.text, &op) && CheckYearOperation(op, "08");
    EXPECT_EQ(read, r.actedOn) << r.text;
  }
}

TEST(YearRecordLines, ARecordOfAnOutcomeIsNamedByATwoDigitYearAndAWholeName) {
  const struct {
    std::string name;
    bool record;
    const char* id;
  } rows[] = {
      {YearOperationOutcomeName("08", "abcdefgh12345678"), true, "abcdefgh12345678"},
      {YearOperationOutcomeName("08", "abcdefgh"), true, "abcdefgh"},
      {YearOperationOutcomeName("08", "abcdefg"), false, ""},   // a short name
      {YearOperationOutcomeName("208", "abcdefgh"), false, ""},  // a three-digit year
      {YearOperationOutcomeName("8", "abcdefgh"), false, ""},
      {YearOperationOutcomeName("08", "abcdefgh.ijklmnop"), false, ""},  // two names
      {YearOperationOutcomeName("08", "ABCDEFGH"), false, ""},
      {YearOperationName("08"), false, ""},
  };
  for (const auto& r : rows) {
    std::string id;
    EXPECT_EQ(IsYearOperationOutcomeName(r.name, &id), r.record) << r.name;
    if (r.record) {
      EXPECT_EQ(id, r.id) << r.name;
    }
  }
}

}  // namespace
