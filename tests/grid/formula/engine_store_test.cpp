// The engine's cell store, references, escapes and error texts.
#include <algorithm>
#include <cstring>

#include "grid/formula/FormulaTestUtil.h"
#include "grid/core/GXStyle.h"
#include "grid/formula/GXErrorText.h"

TEST(FormulaSheetTable, FreedNumberIsReused) {
  int a = GXSheetCreate(), b = GXSheetCreate(), c = GXSheetCreate();
  EXPECT_EQ(b, a + 1);
  GXSheetDestroy(b);
  int d = GXSheetCreate();
  EXPECT_EQ(d, b);
  EXPECT_EQ(GXSheetGet(b + 100), nullptr);
  // The number in b now belongs to d, so b is left out to avoid destroying the same sheet twice.
  for (int n : {a, c, d}) GXSheetDestroy(n);
}

TEST_F(EngineSheet, SettersCheckTheSheetBounds) {
  // Rows run from 1 to 8388607 and columns from 0 to 4095; the cases stand on both sides of these
  // limits.
  struct Case {
    int row, col, ok;
  } cases[] = {{8388608, 0, 0}, {0, 0, 0}, {1, 4096, 0}, {1, -1, 0}, {8388607, 0, 1}, {1, 4095, 1}};
  for (const Case& c : cases) {
    int before = S()->cellCount;
    EXPECT_EQ(GXCellSetNumber(sheet_, c.row, c.col, 1), c.ok) << c.row << "," << c.col;
    EXPECT_EQ(GXCellSetText(sheet_, c.row, c.col, "x"), c.ok);
    EXPECT_EQ(GXCellSetFormula(sheet_, c.row, c.col, "=1+2"), c.ok);
    // The three setters address one position and replace each other's cell, so an accepted
    // position adds one cell, not three. Here ok serves as a number.
    EXPECT_EQ(S()->cellCount, before + c.ok);
  }
}

TEST_F(EngineSheet, ShortTextsStayInPlaceLongOnesAreCopied) {
  // Eight characters are the most that fit inside the cell; the ninth moves the text to separate
  // storage.
  Text("A1", "12345678");
  Text("A2", "123456789");
  EXPECT_EQ(Cell("A1")->ValueKind(), GX_VALUE_SHORT_TEXT);
  EXPECT_EQ(Cell("A1")->Text(), "12345678");
  EXPECT_EQ(Cell("A2")->ValueKind(), GX_VALUE_LONG_TEXT);
  EXPECT_EQ(Cell("A2")->Text(), "123456789");
  // Longer texts are cut to 511 characters and still accepted.
  Text("A3", std::string(600, 'x'));
  EXPECT_EQ(Cell("A3")->Text().size(), 511u);
  // The C++ literal holds a backslash and a t; the setter turns the escape into a tab.
  Text("A4", "a\\tb");
  EXPECT_EQ(Cell("A4")->Text(), "a\tb");
}

TEST_F(EngineSheet, FormulaKindsFollowTheirContents) {
  Formula("A1", "=5");
  EXPECT_EQ(Cell("A1")->Kind(), GX_KIND_NUMBER);  // a plain number formula is a number cell
  // Only a plain decimal number becomes a number cell here. The hexadecimal form, like the note in
  // A5, remains a formula with a constant result.
  Formula("A2", "=0x10");
  EXPECT_EQ(Cell("A2")->Kind(), GX_KIND_CONST_FORMULA);
  EXPECT_EQ(Value("A2"), "16");
  Formula("A3", "=1+2");
  EXPECT_EQ(Cell("A3")->Kind(), GX_KIND_CONST_FORMULA);
  EXPECT_EQ(Value("A3"), "3");  // computed when stored
  Formula("A4", "=A1*2");
  EXPECT_EQ(Cell("A4")->Kind(), GX_KIND_FORMULA);
  // Only A4, which refers to another cell, is counted among the formulas to recalculate.
  EXPECT_EQ(S()->formulas.count, 1);
  Formula("A5", "=5//note");
  EXPECT_EQ(Cell("A5")->Kind(), GX_KIND_CONST_FORMULA);
  // A failing compilation changes nothing.
  EXPECT_FALSE(GXCellSetFormula(sheet_, 1, 0, "=1+"));
  // Row 1 and column 0 of the failed call are A1, which must still hold its 5.
  EXPECT_EQ(Cell("A1")->value.number, 5);
}

TEST_F(EngineSheet, ReplacingACellKeepsItsStyle) {
  Num("B2", 1);
  Cell("B2")->style = new CGXStyle;
  Cell("B2")->style->SetFormat(3);
  // Storing a text changes the kind of the cell, yet the style must carry over and the cell must
  // not be counted twice.
  Text("B2", "x");
  ASSERT_NE(Cell("B2")->style, nullptr);
  EXPECT_EQ(Cell("B2")->style->GetFormat(), 3u);
  EXPECT_EQ(S()->cellCount, 1);
}

TEST_F(EngineSheet, UsedRangeNarrowsAsEdgeCellsGo) {
  Num("B2", 1);
  Num("C5", 1);
  Num("D9", 1);
  GX_REF used;
  ASSERT_TRUE(GXSheetGetUsedRange(sheet_, used));
  EXPECT_STREQ(GXRefToText(used), "B2..D9");
  // With B2 gone, both its row and its column leave the range, which shrinks to the box around C5
  // and D9.
  GXCellRemove(sheet_, Cell("B2"));
  ASSERT_TRUE(GXSheetGetUsedRange(sheet_, used));
  EXPECT_STREQ(GXRefToText(used), "C5..D9");
  GXCellRemove(sheet_, Cell("C5"));
  GXCellRemove(sheet_, Cell("D9"));
  // An empty sheet has no used range, and the call reports that by returning false.
  EXPECT_FALSE(GXSheetGetUsedRange(sheet_, used));
}

TEST_F(EngineSheet, BlocksOpenAndCloseWithTheirCells) {
  for (int r = 1; r <= 32; ++r) GXCellSetNumber(sheet_, r, 0, r);
  EXPECT_EQ(S()->values.blocks, 1);
  // A block holds 32 cells, so the 33rd opens a second one.
  GXCellSetNumber(sheet_, 33, 0, 33);
  EXPECT_EQ(S()->values.blocks, 2);
  EXPECT_EQ(S()->values.count, 33);
  // Emptying the first block releases it, while row 33, in the second block, must keep its value.
  for (int r = 1; r <= 32; ++r) GXCellRemove(sheet_, GXCellFind(sheet_, r, 0));
  EXPECT_EQ(S()->values.blocks, 1);
  EXPECT_EQ(GXCellFind(sheet_, 33, 0)->value.number, 33);
}

TEST_F(EngineSheet, DeferredFreesKeepBlocksUntilTheEnd) {
  for (int r = 1; r <= 40; ++r) GXCellSetNumber(sheet_, r, 0, r);
  {
    // While this scope lives, emptied blocks are kept: 40 cells fill two blocks, and both are
    // still there after the last removal. Closing the scope releases them, though one empty block
    // may remain.
    GXDeferScope defer(sheet_);
    for (int r = 1; r <= 40; ++r) GXCellRemove(sheet_, GXCellFind(sheet_, r, 0));
    EXPECT_EQ(S()->values.blocks, 2);
  }
  EXPECT_LE(S()->values.blocks, 1);
  EXPECT_EQ(S()->values.count, 0);
}

TEST_F(EngineSheet, RangeIterationProbesOrScansWithTheSameCells) {
  for (int r = 1; r <= 20; ++r)
    for (int c = 0; c < 5; ++c) GXCellSetNumber(sheet_, r, c, r * 10 + c);
  // Reports which strategy the iterator chose and sorts the values, so that comparison does not
  // depend on the order in which cells are visited.
  auto collect = [&](const char* range, bool& probed) {
    GX_REF ref;
    GXParseRef(range, ref);
    GX_CELL_ITER it;
    GXCellIterInitRef(sheet_, ref, it, kGXPoolAll);
    probed = it.probe;
    std::vector<double> out;
    while (GX_CELL* c = GXCellIterNext(it)) out.push_back(c->value.number);
    std::sort(out.begin(), out.end());
    return out;
  };
  bool probed = false;
  EXPECT_EQ(collect("C4", probed), std::vector<double>{42});
  EXPECT_TRUE(probed);
  // The range covers 26 * 999 = 25974 positions for only 100 cells, so going through the stored
  // cells is cheaper than looking up each address.
  auto all = collect("A1..Z999", probed);
  EXPECT_FALSE(probed);
  EXPECT_EQ(all.size(), 100u);
  // Rows 2 and 3 with columns 1 and 2 give 2 * 10 + 1 = 21 up to 32.
  auto block = collect("B2..C3", probed);
  EXPECT_EQ(block, (std::vector<double>{21, 22, 31, 32}));
}

TEST_F(EngineSheet, OptionsRefuseValuesOutsideTheirDomain) {
  EXPECT_TRUE(GXSheetSetIterationCount(sheet_, 100));
  // 100 is the largest count allowed, and a refused value leaves the earlier setting in place.
  EXPECT_FALSE(GXSheetSetIterationCount(sheet_, 101));
  EXPECT_EQ(GXSheetGetIterationCount(sheet_), 100);
  EXPECT_FALSE(GXSheetSetManual(sheet_, 2));
  EXPECT_FALSE(GXSheetSetBlankZero(sheet_, -1));
  EXPECT_TRUE(GXSheetSetComputeNow(sheet_, 1));
  EXPECT_EQ(GXSheetGetComputeNow(sheet_), 1);
}

TEST_F(EngineSheet, StoreValueCopyAndClone) {
  Formula("A1", "=\"a long text value\"");
  GX_CELL* a = Cell("A1");
  EXPECT_EQ(a->Text(), "a long text value");
  a->style = new CGXStyle;
  // The clone belongs to no sheet, so it must be freed by hand. Style and long text are copies of
  // its own, which is why clearing and freeing it leaves A1 intact.
  GX_CELL* clone = GXCellClone(a);
  EXPECT_FALSE(clone->IsLinked());
  EXPECT_NE(clone->style, a->style);
  EXPECT_NE(clone->value.longText, a->value.longText);
  EXPECT_EQ(clone->Text(), a->Text());
  EXPECT_EQ(GXCodeToText(sheet_, clone->code), "=\"a long text value\"");
  GX_VALUE none;
  GXCellStoreValue(clone, none);
  EXPECT_EQ(clone->ValueKind(), GX_VALUE_NONE);
  GXCellFree(clone);
  EXPECT_EQ(a->Text(), "a long text value");
}

TEST(FormulaRefs, ParseAndText) {
  struct Case {
    const char* in;
    const char* out;  // null: rejected
  } cases[] = {
      {"A1", "A1"},         {"B5..A1", "A1..B5"},     {"B5:A1", "A1..B5"},   {"B5.A1", "A1..B5"},
      {"B5:.A1", "A1..B5"}, {"$A1", "$A1"},           {"A$1", "A$1"},         {"$A$1..B$2", "$A$1..B$2"},
      {"b$2..$A1", "$A1..B$2"}, {"FAN1", "FAN1"},     {"FAO1", nullptr},      {"A0", nullptr},
      {"A8388608", nullptr}, {"A8388607", "A8388607"}, {"A1.", nullptr},      {"A1..", nullptr},
      {"A1...B2", nullptr},  {"1A", nullptr},          {"A1x", nullptr},       {"AA10", "AA10"},
  };
  // Corners are ordered by row and column separately, and a $ travels with its own coordinate: in
  // "b$2..$A1" the absolute column A moves to the first corner and the absolute row 2 to the
  // second, giving "$A1..B$2".
  for (const Case& c : cases) {
    GX_REF ref;
    int ok = GXParseRef(c.in, ref);
    EXPECT_EQ(ok, c.out != nullptr) << c.in;
    if (ok && c.out) {
      EXPECT_STREQ(GXRefToText(ref), c.out) << c.in;
    }
  }
  GX_REF one;
  GXParseRef("C3", one);
  EXPECT_TRUE(one.IsOneCell());
  EXPECT_EQ(one.Row2(), 3);
  EXPECT_EQ(one.Col2(), 2);
}

TEST(FormulaRefs, ColumnLetters) {
  struct Case {
    int col;
    const char* letters;
  } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {4095, "FAN"}};
  // Letters count from 1 with no zero digit: FAN is 6 * 676 + 1 * 26 + 14 - 1 = 4095.
  for (const Case& c : cases) {
    EXPECT_STREQ(GXColumnToLetters(c.col), c.letters);
    EXPECT_EQ(GXLettersToColumn(c.letters), c.col);
  }
  EXPECT_EQ(GXColumnToLetters(4096), nullptr);
  // Lower case is accepted; this fails because the column would be 4096, one past the last.
  EXPECT_EQ(GXLettersToColumn("fao"), -1);
  EXPECT_EQ(GXLettersToColumn("zzz"), -1);
  // Reading stops at the first character that is not a letter, so "ab" gives 26 + 2 - 1 = 27.
  EXPECT_EQ(GXLettersToColumn("ab12"), 27);
}

TEST(FormulaRefs, MakeIntersectEqual) {
  GX_REF a, b;
  // The flag is given for the first corner's column, 3. Ordering makes that the second corner, and
  // the flag moves along, so the $ ends up on D.
  EXPECT_TRUE(GXRefMake(a, 5, 3, 1, 1, kGXRefAbsCol1));
  EXPECT_STREQ(GXRefToText(a), "B1..$D5");
  // With the one-cell flag the second corner is ignored; its row 0 would otherwise be out of
  // range.
  EXPECT_TRUE(GXRefMake(b, 5, 3, 0, 0, kGXRefOneCell | kGXRefAbsRow1));
  EXPECT_STREQ(GXRefToText(b), "D$5");
  EXPECT_TRUE(GXRefIntersects(a, b));
  EXPECT_FALSE(GXRefEqual(a, b));
  GX_REF c;
  GXRefMake(c, 1, 1, 5, 3, 0);
  EXPECT_TRUE(GXRefEqual(a, c));  // flags are not compared
  GX_REF d;
  // A6 lies below rows 1 to 5 and left of columns B to D.
  GXRefMake(d, 6, 0, 6, 0, 0);
  EXPECT_FALSE(GXRefIntersects(a, d));
  EXPECT_FALSE(GXRefMake(d, 0, 0, 0, 0, kGXRefOneCell));
}

TEST(FormulaTexts, Unescape) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {{"\\t", "\t"},   {"\\101", "A"},    {"\\x41", "A"},     {"\\x0A", "\n"}, {"\\q", "q"},
               {"\\xg", "xg"},  {"\\\"", "\""},    {"ab\\", "ab"},     {"\\1015", "A5"}, {"\\a\\b\\f\\v\\r", "\a\b\f\v\r"},
               {"\\\\", "\\"},  {"\\0", std::string(1, '\0')}};
  // An octal escape takes at most three digits, so "\1015" is "A" followed by 5. A backslash
  // before an unknown letter, or at the end of the text, is simply dropped.
  for (const Case& c : cases) EXPECT_EQ(GXUnescapeText(c.in), c.out) << c.in;
  EXPECT_EQ(GXUnescapeText(std::string(600, 'y')).size(), 511u);
}

TEST(FormulaTexts, EscapeIsTheInverse) {
  EXPECT_EQ(GXEscapeText("a\t\"b", true), "a\\t\\\"b");
  EXPECT_EQ(GXEscapeText("\"", false), "\"");
  // Three digits are needed because a digit follows: "\15" would be read back as a single
  // character. Before any other character the short form suffices, as in the next check. The input
  // is built from two strings since C++ would read "\x015" as one escape.
  EXPECT_EQ(GXEscapeText(std::string("\x01") + "5", true), "\\0015");
  EXPECT_EQ(GXEscapeText("\x01x", true), "\\1x");
  EXPECT_EQ(GXEscapeText("\x1fx", true), "\\37x");
  EXPECT_EQ(GXEscapeText("\x7f", true), "\\177");
  EXPECT_EQ(GXEscapeText("\xe9\\", true), "\xe9\\\\");
  // Every byte value is followed by 7, an octal digit, which is the case where a shortened escape
  // would swallow the next character.
  for (int c = 0; c < 256; ++c) {
    std::string s = std::string(1, static_cast<char>(c)) + "7z";
    EXPECT_EQ(GXUnescapeText(GXEscapeText(s, true)), s) << c;
  }
}

TEST(FormulaTexts, ErrorTexts) {
  EXPECT_STREQ(GXErrorText(227), "undefined function");
  // 381 is the last number with a text; numbers outside the table get the fallback, whereas 1 lies
  // inside it with an empty text.
  EXPECT_STREQ(GXErrorText(382), "unknown error");
  EXPECT_STREQ(GXErrorText(-1), "unknown error");
  EXPECT_STREQ(GXErrorText(1), "");
  EXPECT_STREQ(GXErrorText(70), "divide by zero");
  EXPECT_STREQ(GXErrorText(6), "illegal range reference");
  EXPECT_STREQ(GXErrorText(7), "illegal cell address reference");
  EXPECT_STREQ(GXErrorText(253), "expected to find \"=\" here");
  EXPECT_STREQ(GXErrorText(355), "ending line with a \\");
  EXPECT_STREQ(GXErrorText(381), "precompiled regular expression is invalid");
}
