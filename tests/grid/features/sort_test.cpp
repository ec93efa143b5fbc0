/*
 * Checks sorting by a key column or key row: detection of the key type, order of equal keys,
 * limits of the sorted range, undo and double clicks on headers. Most tests load the keys into
 * column 1 and the row numbers into column 2, sort, and read the columns back as strings. Column 2
 * then shows which original row ended up where, so it reveals both the order of equal keys and
 * whether whole rows moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid/features/FeatureGrid.h"
#include "grid/features/GXGridSortImp.h"

namespace {

using gridtest::FeatureGridTest;

class Sorting : public FeatureGridTest {
 protected:
  void SetUp() override { MakeGrid(5, 3); }
  // Column 1 gets the keys, column 2 the rows' original positions.
  void Load(const std::vector<const char*>& keys) {
    // Builds a new grid for each load, with exactly one row per key, so no row with an empty key
    // joins the sort by accident.
    MakeGrid(static_cast<ROWCOL>(keys.size()), 3);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      grid->SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 1), keys[i]);
      grid->SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 2), std::to_string(i + 1).c_str());
    }
  }
  // Each value is followed by a blank, so an empty cell shows up as two blanks in a row, as in "-1
  // x  5 ".
  std::string Column(ROWCOL col) {
    std::string out;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r) out += std::string(Value(r, col)) + " ";
    return out;
  }
  // Appends one key. nRC is a column number when rows are sorted and a row number when columns are
  // sorted.
  static void Keys(CGXSortInfoArray& keys, DWORD type, DWORD order = CGXSortInfo::ascending, DWORD key = 1) {
    CGXSortInfo info;
    info.nRC = key, info.sortType = type, info.sortOrder = order;
    keys.Add(info);
  }
  DWORD SortColumn1(DWORD type, DWORD order = CGXSortInfo::ascending) {
    CGXSortInfoArray keys;
    Keys(keys, type, order);
    CGXRange table;
    table.SetTable();
    grid->SortRows(table, keys);
    // Read after the sort, because SortRows replaces autodetect in the caller's entry with the
    // type it found.
    return keys[0].sortType;
  }
};

TEST_F(Sorting, TypesAndDetection) {
  // As text "100" comes before "9", as a number after it. One value that is no number, such as
  // "5-3", makes the whole column alphanumeric, while the leading sign of "-5" is accepted. Dates
  // compare by year first: 3/4/2020 goes before 12/25/2020, although as text it would go after.
  const struct {
    std::vector<const char*> keys;
    DWORD type, detected;
    const char* sorted;
  } cases[] = {
      {{"10", "9", "100"}, CGXSortInfo::numeric, CGXSortInfo::numeric, "9 10 100 "},
      {{"10", "9", "100"}, CGXSortInfo::alphanumeric, CGXSortInfo::alphanumeric, "10 100 9 "},
      {{"10", "-5", "3"}, CGXSortInfo::autodetect, CGXSortInfo::numeric, "-5 3 10 "},
      {{"10", "5-3", "3"}, CGXSortInfo::autodetect, CGXSortInfo::alphanumeric, "10 3 5-3 "},
      {{"1,000", "20", "3.5"}, CGXSortInfo::autodetect, CGXSortInfo::numeric, "3.5 20 1,000 "},
      {{"12/25/2020", "1/2/2019", "3/4/2020"}, CGXSortInfo::autodetect, CGXSortInfo::date,
       "1/2/2019 3/4/2020 12/25/2020 "},
      {{"pear", "Apple", "fig"}, CGXSortInfo::autodetect, CGXSortInfo::alphanumeric, "Apple fig pear "},
      // A text the conversion rejects counts as 0, as an empty one does.
      {{"5", "x", "-1", ""}, CGXSortInfo::numeric, CGXSortInfo::numeric, "-1 x  5 "},
  };
  for (const auto& c : cases) {
    Load(c.keys);
    EXPECT_EQ(SortColumn1(c.type), c.detected) << c.sorted;
    EXPECT_EQ(Column(1), c.sorted);
  }
}

TEST_F(Sorting, StableInBothDirectionsAndLimitedToTheRange) {
  Load({"b", "a", "b", "a", "c"});
  SortColumn1(CGXSortInfo::alphanumeric);
  EXPECT_EQ(Column(1), "a a b b c ");
  // The two "a" keys came from rows 2 and 4 and the two "b" keys from rows 1 and 3, and each pair
  // keeps that order. Simply reversing this result for descending would give 5 3 1 4 2, not the 5
  // 1 3 2 4 expected below.
  EXPECT_EQ(Column(2), "2 4 1 3 5 ");
  Load({"b", "a", "b", "a", "c"});
  SortColumn1(CGXSortInfo::alphanumeric, CGXSortInfo::descending);
  EXPECT_EQ(Column(2), "5 1 3 2 4 ") << "equal keys keep their order descending too";

  Load({"d", "c", "b", "a", "e"});
  CGXSortInfoArray keys;
  Keys(keys, CGXSortInfo::alphanumeric);
  // Covers the first three cells of column 1 only. The "a" in row 4 would sort first but lies
  // outside, so it stays.
  grid->SortRows(CGXRange(1, 1, 3, 1), keys);
  EXPECT_EQ(Column(1), "b c d a e ") << "rows below the range stay";
  EXPECT_EQ(Column(2), "1 2 3 4 5 ") << "so do the cells beside a block";
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(Column(1), "d c b a e ");
}

// Enough rows for the sort to partition: a "NaN" key once let it run past
// its array.
TEST_F(Sorting, NotANumberGoesAfterEveryNumber) {
  std::vector<std::string> texts;
  // Every third key is "NaN", which makes 20 of them and 40 numbers. That is why the checks below
  // split at row 40, in both directions.
  for (int i = 0; i < 60; ++i) texts.push_back(i % 3 == 0 ? "NaN" : std::to_string((i * 37) % 50));
  // The pointers are taken only once `texts` is complete; adding strings later could move them and
  // leave these pointers dangling.
  std::vector<const char*> keys;
  for (const std::string& t : texts) keys.push_back(t.c_str());
  for (DWORD order : {CGXSortInfo::ascending, CGXSortInfo::descending}) {
    Load(keys);
    SortColumn1(CGXSortInfo::numeric, order);
    std::vector<double> numbers;
    for (ROWCOL r = 1; r <= 40; ++r) numbers.push_back(std::stod(std::string(Value(r, 1))));
    // A descending list is ascending when read backwards, so the same check serves both
    // directions.
    EXPECT_TRUE(order == CGXSortInfo::ascending ? std::is_sorted(numbers.begin(), numbers.end())
                                                : std::is_sorted(numbers.rbegin(), numbers.rend()))
        << Column(1);
    for (ROWCOL r = 41; r <= 60; ++r) EXPECT_EQ(std::string(Value(r, 1)), "NaN") << r;
  }
}

TEST_F(Sorting, OneStepOfUndoRestoresTheOrder) {
  Load({"30", "10", "20", "40"});
  const int undos = UndoCount();
  SortColumn1(CGXSortInfo::autodetect);
  EXPECT_EQ(Column(1), "10 20 30 40 ");
  // However many rows move, the sort counts as one step. Column 2 shows below that whole rows went
  // back, not just the keys.
  EXPECT_EQ(UndoCount(), undos + 1);
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(Column(1), "30 10 20 40 ");
  EXPECT_EQ(Column(2), "1 2 3 4 ");
  ASSERT_TRUE(grid->Redo());
  EXPECT_EQ(Column(1), "10 20 30 40 ");

  Load({"z"});
  const int single = UndoCount();
  SortColumn1(CGXSortInfo::alphanumeric);
  EXPECT_EQ(UndoCount(), single) << "one row: nothing sorted, nothing recorded";
}

TEST_F(Sorting, ColumnsSortByAKeyRow) {
  MakeGrid(2, 4);
  // Sorted, the keys come from columns 2, 4, 1 and 3, which is the "2413" expected in row 2.
  const char* keys[] = {"c", "a", "d", "b"};
  for (ROWCOL c = 1; c <= 4; ++c) {
    grid->SetValueRange(CGXRange(1, c), keys[c - 1]);
    grid->SetValueRange(CGXRange(2, c), std::to_string(c).c_str());
  }
  CGXSortInfoArray info;
  Keys(info, CGXSortInfo::autodetect, CGXSortInfo::ascending, 1);
  CGXRange table;
  table.SetTable();
  grid->SortCols(table, info);
  std::string row2;
  for (ROWCOL c = 1; c <= 4; ++c) row2 += std::string(Value(2, c));
  EXPECT_EQ(row2, "2413");

  // A block of row 1 alone, descending: row 2 stays.
  info[0].sortOrder = CGXSortInfo::descending;
  // Row 1 reads "abcd" by now and is turned round by itself, so the numbers in row 2 no longer
  // belong to the letters above them.
  grid->SortCols(CGXRange(1, 1, 1, 4), info);
  std::string row1, row2After;
  for (ROWCOL c = 1; c <= 4; ++c) row1 += std::string(Value(1, c)), row2After += std::string(Value(2, c));
  EXPECT_EQ(row1, "dcba");
  EXPECT_EQ(row2After, "2413");
}

TEST_F(Sorting, HeaderDoubleClicksSortAndReverse) {
  Load({"b", "c", "a"});
  grid->SetValueRange(CGXRange(1, 3), "y");
  grid->SetValueRange(CGXRange(2, 3), "x");
  grid->SetValueRange(CGXRange(3, 3), "z");
  EXPECT_FALSE(grid->OnLeftDblClkCell(0, 1, 0, CPoint(0, 0))) << "switched off by default";
  grid->GetParam()->m_bSortRowsByColHeader = TRUE;
  ASSERT_TRUE(grid->OnLeftDblClkCell(0, 1, 0, CPoint(0, 0)));
  EXPECT_EQ(Column(1), "a b c ");
  // The second double click on the same header reverses the order. The grid remembers the header,
  // so column 3 starts ascending again.
  ASSERT_TRUE(grid->OnLeftDblClkCell(0, 1, 0, CPoint(0, 0)));
  EXPECT_EQ(Column(1), "c b a ");
  ASSERT_TRUE(grid->OnLeftDblClkCell(0, 3, 0, CPoint(0, 0)));
  EXPECT_EQ(Column(3), "x y z ") << "a new header starts ascending";
  // Row 1 is an ordinary cell: the sort answers to row 0 only, even with the option on.
  EXPECT_FALSE(grid->OnLeftDblClkCell(1, 1, 0, CPoint(0, 0)));
}

TEST(SortNumber, LongAndRejectedTexts) {
  // A number of 600 digits is beyond the range of a double and counts as 0. The 600 zeros before
  // the 7 show that length alone is no reason to reject a text. Blanks around the number and
  // commas are accepted, a minus sign inside it is not.
  EXPECT_DOUBLE_EQ(GXSortNumber(CString(std::string(600, '1').c_str()) + ".5"), 0.0) << "overflow counts 0";
  EXPECT_DOUBLE_EQ(GXSortNumber(CString(std::string(600, '0').c_str()) + "7"), 7.0);
  EXPECT_DOUBLE_EQ(GXSortNumber(" 1,234.5 "), 1234.5);
  EXPECT_DOUBLE_EQ(GXSortNumber("1-2"), 0.0);
}

}  // namespace
