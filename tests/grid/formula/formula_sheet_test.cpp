// The formula sheet as a grid data object: typed input, texts, styles,
// structural operations, names, undo payload, archive and copying.
#include <gtest/gtest.h>

#include <memory>

#include "grid/GridTestUtil.h"
#include "grid/core/GXStyle.h"
#include "grid/formula/GXCodeToText.h"
#include "grid/formula/GXFormulaSheet.h"
#include "grid/features/FeatureGrid.h"
#include "grid/formula/GXNames.h"
#include "platform/base/Exceptions.h"

namespace {

// A new CString is empty, so a fetch that writes nothing comes back as "". The fetch's own result
// is not checked here.
std::string Display(CGXFormulaSheet& sheet, ROWCOL row, ROWCOL col) {
  CString text;
  sheet.FetchDisplayText(row, col, text);
  return static_cast<LPCTSTR>(text);
}

// The text a user would edit, not the shown result: a formula keeps its "=" form and plain text
// gets a leading apostrophe, so "abc" is read back as "'abc".
std::string Edit(CGXFormulaSheet& sheet, ROWCOL row, ROWCOL col) {
  CString text;
  sheet.FetchEditText(row, col, text);
  return static_cast<LPCTSTR>(text);
}

// GetMessageText returning false means that no message is held. "<armed>" stands for that state,
// which keeps it apart from a message that is merely empty.
std::string Message(CGXFormulaSheet& sheet) {
  CString text;
  return sheet.GetMessageText(text) ? std::string(static_cast<LPCTSTR>(text)) : std::string("<armed>");
}

}  // namespace

TEST(FormulaSheet, TypedInput) {
  CGXFormulaSheet sheet;
  struct Case {
    const char* typed;
    const char* display;
    const char* edit;
  } cases[] = {
      {"12.5", "12.5", "12.5"},  {"'abc", "abc", "'abc"},  {"abc", "abc", "'abc"},
      {"=1/0", "Error!", "=1/0"}, {"=\"x\"&\"y\"", "xy", "=\"x\"&\"y\""},
  };
  ROWCOL row = 1;
  for (const Case& c : cases) {
    // "=1/0" is accepted too: it compiles, and the failed division is the cell's value rather than
    // a refusal of the input.
    EXPECT_TRUE(sheet.StoreInput(row, 2, c.typed)) << c.typed;
    EXPECT_EQ(Display(sheet, row, 2), c.display) << c.typed;
    EXPECT_EQ(Edit(sheet, row, 2), c.edit) << c.typed;
    ++row;
  }
  // A formula reading another cell: computed when stored.
  sheet.StoreInput(10, 1, "4");
  // With 4 in A10 the cell shows 8 at once, with no Recalculate call between storing and reading.
  EXPECT_TRUE(sheet.StoreInput(10, 2, "=A10*2"));
  EXPECT_EQ(Display(sheet, 10, 2), "8");
  EXPECT_EQ(Edit(sheet, 10, 2), "=A10*2");
  // An empty input leaves the cell without value: blank for formulas.
  sheet.StoreInput(10, 1, "");
  // The reader B10 is looked at only after this pass, because this time its operand changed after
  // the formula was stored. Multiplying the now empty A10 gives an error, not 0.
  sheet.Recalculate(TRUE);
  EXPECT_EQ(Display(sheet, 10, 2), "Error!");
}

TEST(FormulaSheet, NotAvailableAndCompileErrors) {
  CGXFormulaSheet sheet;
  // Put there first so that the refused inputs below can be seen to leave the old value in place.
  sheet.StoreNumber(3, 3, 7);
  EXPECT_FALSE(sheet.StoreInput(3, 3, "#n/a"));
  EXPECT_EQ(Display(sheet, 3, 3), "7");  // unchanged
  EXPECT_EQ(Message(sheet), "Cell C3: ERROR: undefined function (Pos 4)");
  // Clears the message of the refused "#n/a", so that the next check can tell that a formula
  // without "=" adds none.
  sheet.ResetMessage();
  EXPECT_FALSE(sheet.StoreFormula(1, 1, "1+2"));  // no "=", no message
  EXPECT_EQ(Message(sheet), "<armed>");
  // A text longer than a cell keeps is refused with the reason, not cut.
  sheet.ResetMessage();
  // The apostrophe does not count towards the length: the second input is 513 characters as typed
  // but 512 as text, and is still refused. Together with the 511 characters accepted below, this
  // fixes the limit at exactly 511.
  for (const std::string& typed : {std::string(600, 'x'), "'" + std::string(512, 'y')}) {
    EXPECT_FALSE(sheet.StoreInput(3, 3, typed.c_str()));
    EXPECT_EQ(Display(sheet, 3, 3), "7");
    EXPECT_EQ(Message(sheet), "Cell C3: ERROR: resultant string too long");
  }
  EXPECT_TRUE(sheet.StoreInput(4, 3, std::string(511, 'z').c_str()));
  EXPECT_EQ(Display(sheet, 4, 3), std::string(511, 'z'));
  // Typed nesting far too deep is refused like any other formula error.
  std::string deep = "=" + std::string(20000, '(') + "1" + std::string(20000, ')');
  EXPECT_FALSE(sheet.StoreInput(3, 3, deep.c_str()));
  EXPECT_EQ(Display(sheet, 3, 3), "7");
  // Positions count from 0 at the "=", so position 200 is the 200th opening parenthesis: the
  // parser stops there and does not read the other 19,800.
  EXPECT_EQ(Message(sheet), "Cell C3: ERROR: token buffer overflow (Pos 200)");
}

TEST(FormulaSheet, EvaluationErrorMessage) {
  CGXFormulaSheet sheet;
  sheet.ResetMessage();
  sheet.StoreFormula(2, 3, "=1/0");
  EXPECT_EQ(Display(sheet, 2, 3), "Error!");
  EXPECT_EQ(Message(sheet), "Cell C2: ERROR:  divide by zero ");
  // A start value that EvalText could not produce itself shows that a failed evaluation leaves the
  // caller's string untouched.
  CString out = "kept";
  EXPECT_FALSE(sheet.EvalText(out, "=1+"));
  EXPECT_EQ(std::string(out), "kept");
  EXPECT_TRUE(sheet.EvalText(out, "=6*7"));
  EXPECT_EQ(std::string(out), "42");
}

TEST(FormulaSheet, CycleShowsUntilIterated) {
  CGXFormulaSheet sheet;
  // Row 1, column 2 is B1, so the formula reads its own cell, the shortest possible cycle.
  sheet.StoreFormula(1, 2, "=B1");
  sheet.Recalculate(FALSE);
  EXPECT_EQ(Display(sheet, 1, 2), "Cycle!");
  sheet.SetIterationCount(1);
  // Allowing one iteration is enough to end the "Cycle!" display, without another Recalculate
  // here. Which value appears instead is left open.
  EXPECT_NE(Display(sheet, 1, 2), "Cycle!");
}

TEST(FormulaSheet, CoordinatesAndBounds) {
  CGXFormulaSheet sheet;
  EXPECT_TRUE(sheet.StoreNumber(5, 1, 1));
  // The engine counts columns from 0 and the grid from 1, while row numbers are the same on both
  // sides: grid cell (5, 1) is engine cell (5, 0).
  GX_CELL* cell = GXCellFind(sheet.GetEngineSheet(), 5, 0);
  ASSERT_NE(cell, nullptr);  // grid column 1 is engine column A
  EXPECT_FALSE(sheet.StoreNumber(8388608, 1, 1));
  EXPECT_FALSE(sheet.StoreNumber(1, 4097, 1));
  // The last usable cell: row 8388607 is 2^23 - 1 and column 4096 is 2^12. One more in either
  // direction is refused above.
  EXPECT_TRUE(sheet.StoreNumber(8388607, 4096, 1));
  EXPECT_FALSE(sheet.StoreText(1, 4097, "x"));
}

TEST(FormulaSheet, StyleInterface) {
  CGXFormulaSheet sheet;
  CGXStyle in;
  in.SetValue("=1+1");
  in.SetInterior(RGB(0, 0, 255));
  ASSERT_TRUE(sheet.StoreStyleRowCol(2, 2, &in, 1, 1));
  CGXStyle out;
  // The last argument picks the form of the value: 0 gives the result "2" and 1, as in the read
  // further down, gives the formula "=1+1". The value type differs with it, 1 here and 2 there.
  ASSERT_TRUE(sheet.GetStyleRowCol(2, 2, out, 1, 0));
  EXPECT_EQ(std::string(out.GetValue()), "2");
  EXPECT_EQ(out.GetValueType(), 1u);
  EXPECT_TRUE(out.GetIncludeInterior());
  CGXStyle edit;
  ASSERT_TRUE(sheet.GetStyleRowCol(2, 2, edit, 1, 1));
  EXPECT_EQ(std::string(edit.GetValue()), "=1+1");
  EXPECT_EQ(edit.GetValueType(), 2u);
  // Remove the value only: the cell stays for its style.
  CGXStyle value;
  value.SetValue("");
  sheet.StoreStyleRowCol(2, 2, &value, 3, 0);
  ASSERT_NE(sheet.FindCell(2, 2), nullptr);
  EXPECT_EQ(sheet.FindCell(2, 2)->ValueKind(), GX_VALUE_NONE);
  // Mode 2 with an empty style removes the cell; headers go to the base.
  CGXStyle none;
  sheet.StoreStyleRowCol(2, 2, &none, 2, 0);
  EXPECT_EQ(sheet.FindCell(2, 2), nullptr);
  CGXStyle header("Head");
  sheet.StoreStyleRowCol(0, 2, &header, 1, 0);
  // FindCell answers the same for row 0 as for row 1, so it cannot be used to look up a header.
  // The header's text is read back through GetStyleRowCol instead.
  EXPECT_EQ(sheet.FindCell(0, 2), sheet.FindCell(1, 2));
  CGXStyle back;
  EXPECT_TRUE(sheet.GetStyleRowCol(0, 2, back, 1, 0));
  EXPECT_EQ(std::string(back.GetValue()), "Head");
  // A position where nothing was stored is reported by FALSE, not by an empty style.
  EXPECT_FALSE(sheet.GetStyleRowCol(7, 7, back, 1, 0));
}

TEST(FormulaSheet, StructuralOperations) {
  CGXFormulaSheet sheet;
  sheet.StoreRowCount(10);
  sheet.StoreColCount(5);
  for (ROWCOL r = 1; r <= 6; ++r) sheet.StoreNumber(r, 1, static_cast<double>(r));
  // Column A holds its own row numbers, so at this point C1 is 3 + 5 = 8.
  sheet.StoreFormula(1, 3, "=A3+A5");
  sheet.StoreRemoveRows(3, 4);
  EXPECT_EQ(Display(sheet, 3, 1), "5");
  // The old A5 moved up two rows to A3, and its reference followed it. The reference to the
  // removed A3 keeps its address and now reads the value that moved in, hence 5 + 5 = 10.
  EXPECT_EQ(Edit(sheet, 1, 3), "=A3+A3");
  EXPECT_EQ(Display(sheet, 1, 3), "10");
  EXPECT_EQ(sheet.GetRowCount(), 8u);
  sheet.StoreInsertRows(2, 1);
  EXPECT_EQ(Display(sheet, 3, 1), "2");
  // The new row goes in before row 2, so the 5 moves from A3 to A4 and both references with it.
  // The formula itself is in row 1 and stays.
  EXPECT_EQ(Edit(sheet, 1, 3), "=A4+A4");
  sheet.StoreMoveCols(3, 3, 1);
  // Column C becomes column A and pushes the old A and B one to the right. The formula is
  // therefore found in A1, and its operand A4 has become B4.
  EXPECT_EQ(Edit(sheet, 1, 1), "=B4+B4");
}

TEST(FormulaSheet, RangeNames) {
  CGXFormulaSheet sheet;
  sheet.StoreNumber(2, 2, 4);
  ASSERT_TRUE(sheet.SetRangeName("Total", CGXRange(2, 2), nullptr));
  CGXRange range;
  // Names are found without regard to case: "total" finds "Total".
  ASSERT_TRUE(sheet.GetRangeName("total", range));
  EXPECT_EQ(range.top, 2u);
  EXPECT_EQ(range.left, 2u);
  EXPECT_TRUE(sheet.StoreFormula(1, 1, "=Total*2"));
  EXPECT_EQ(Display(sheet, 1, 1), "Error!");  // a one-cell range in arithmetic
  CObject* undo = nullptr;
  // Deleting a name that a formula uses does not break the formula: the name is replaced by its
  // range, B2..B2. The undo object filled here is what lets the name be put back into that
  // formula.
  ASSERT_TRUE(sheet.DeleteRangeName("Total", undo, TRUE));
  EXPECT_EQ(Edit(sheet, 1, 1), "=B2..B2*2");
  ASSERT_NE(undo, nullptr);
  // Undoing the deletion brings the name and the formula back.
  sheet.SetRangeName("Total", CGXRange(2, 2), undo);
  EXPECT_EQ(Edit(sheet, 1, 1), "=Total*2");
  // The undo object stays with the caller: SetRangeName reads it but does not delete it.
  delete undo;
  EXPECT_FALSE(sheet.GetRangeName("Nope", range));
  // Names the engine refuses are reported as refused.
  for (const char* refused : {"9lives", "", "a b"}) {
    EXPECT_FALSE(sheet.SetRangeName(refused, CGXRange(2, 2), nullptr)) << refused;
    EXPECT_FALSE(sheet.GetRangeName(refused, range)) << refused;
  }
}

TEST(FormulaSheet, MoveCellsUndo) {
  CGXFormulaSheet sheet;
  sheet.StoreNumber(1, 1, 1);
  sheet.StoreNumber(3, 3, 30);
  // E5 reads C3, the cell about to be overwritten, so it shows whether the move and its undo reach
  // a reader outside the moved block: 30 + 1 = 31.
  sheet.StoreFormula(5, 5, "=C3+1");
  sheet.Recalculate(TRUE);
  EXPECT_EQ(Display(sheet, 5, 5), "31");
  // Storing a single cell leaves nothing to undo.
  EXPECT_EQ(sheet.TakeUndoInfo(), nullptr);
  sheet.SetUndoRecording(TRUE);
  CObject* noRecord = nullptr;
  sheet.StoreMoveCells(CGXRange(1, 1), 2, 2, noRecord, FALSE, 0);  // A1 onto B2, not recorded
  EXPECT_EQ(noRecord, nullptr);
  // Moves the cell back to A1, so that the recorded move below starts from the original layout.
  sheet.StoreMoveCells(CGXRange(2, 2), 1, 1, noRecord, FALSE, 0);
  EXPECT_EQ(noRecord, nullptr);
  EXPECT_EQ(sheet.TakeUndoInfo(), nullptr) << "the record flag, not the sheet's switch, decides";
  CObject* moved = nullptr;
  // The pointer goes in null, and with the record flag TRUE the call creates the info object and
  // hands it to the caller.
  sheet.StoreMoveCells(CGXRange(1, 1), 3, 3, moved, TRUE, 0);  // A1 onto C3
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(moved);
  ASSERT_NE(info, nullptr) << "the caller's info is made and filled";
  EXPECT_EQ(Display(sheet, 3, 3), "1");
  // The reference to the overwritten cell keeps its address: E5 still names C3, which now holds
  // the 1 from A1.
  EXPECT_EQ(Edit(sheet, 5, 5), "=C3+1");
  // Moving back with the info restores the overwritten C3.
  sheet.StoreMoveCells(CGXRange(3, 3), 1, 1, moved, TRUE, 0);
  // The second move keeps using the caller's object instead of replacing it, so the single delete
  // below is enough.
  ASSERT_EQ(moved, info);
  delete info;
  // TakeUndoInfo hands over ownership, so whatever the sheet still holds has to be deleted here.
  // Deleting null is allowed if it holds nothing.
  delete sheet.TakeUndoInfo();
  sheet.SetUndoRecording(FALSE);
  EXPECT_EQ(Display(sheet, 1, 1), "1");
  EXPECT_EQ(Display(sheet, 3, 3), "30");
  sheet.Recalculate(FALSE);
  EXPECT_EQ(Display(sheet, 5, 5), "31");
}

TEST(FormulaSheet, ApplyingUndoRecomputesReaders) {
  CGXFormulaSheet sheet;
  sheet.StoreNumber(1, 1, 5);
  sheet.StoreFormula(1, 2, "=A1*2");
  sheet.SetUndoRecording(TRUE);
  CGXUndoEngineCellsInfo info;
  // The clone is taken before the 9 is stored, so the undo info carries the old 5.
  GX_CELL* saved = GXCellClone(sheet.FindCell(1, 1));
  info.first = saved;
  sheet.StoreNumber(1, 1, 9);
  sheet.Recalculate(TRUE);
  EXPECT_EQ(Display(sheet, 1, 2), "18");
  ASSERT_TRUE(sheet.ApplyUndoInfo(&info, FALSE, FALSE));
  // B1 goes from 18 back to 10 with only Recalculate(FALSE), so applying the info must leave the
  // readers of the restored cell due for computing.
  sheet.Recalculate(FALSE);
  EXPECT_EQ(Display(sheet, 1, 1), "5");
  EXPECT_EQ(Display(sheet, 1, 2), "10");
  CGXStyle other;
  // An object of another class is refused by the return value, not treated as undo data.
  EXPECT_FALSE(sheet.ApplyUndoInfo(&other, FALSE, FALSE));
}

TEST(FormulaSheet, ArchiveRoundTrip) {
  CGXFormulaSheet sheet;
  sheet.StoreNumber(1, 1, 2.5);
  sheet.StoreText(1, 2, "abc");
  sheet.StoreText(1, 3, "a text of thirty characters...");
  sheet.StoreFormula(2, 1, "=A1*2");
  sheet.StoreFormula(2, 2, "=1+2");
  sheet.StoreFormula(2, 3, "=1/0");
  sheet.SetRangeName("Pair", CGXRange(1, 1, 1, 2), nullptr);
  // The spaces around ".." must survive the archive: names may contain dots, and without the
  // spaces the text would not read back as the same operator.
  sheet.StoreFormula(2, 4, "=Pair .. C9");
  sheet.SetIterationCount(7);
  sheet.SetBlankZero(TRUE);
  sheet.Recalculate(TRUE);
  std::vector<BYTE> bytes = gridtest::Store([&](CArchive& ar) { sheet.Serialize(ar); });
  ASSERT_GE(bytes.size(), 2u);
  // The archive opens with its schema number, 1, as two bytes with the low byte first. The refusal
  // check below relies on this layout when it turns the first byte into 2.
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);

  CGXFormulaSheet back;
  gridtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(Display(back, 1, 1), "2.5");
  EXPECT_EQ(Display(back, 1, 2), "abc");
  EXPECT_EQ(Display(back, 1, 3), "a text of thirty characters...");
  EXPECT_EQ(Edit(back, 2, 1), "=A1*2");
  // The loaded results are read with no Recalculate in between, so they have to be right as soon
  // as Serialize returns.
  EXPECT_EQ(Display(back, 2, 1), "5");
  EXPECT_EQ(Display(back, 2, 2), "3");
  EXPECT_EQ(Display(back, 2, 3), "Error!");
  EXPECT_EQ(Edit(back, 2, 4), "=Pair .. C9");
  EXPECT_EQ(back.GetIterationCount(), 7);
  EXPECT_TRUE(back.GetBlankZero());
  // The mask covers bits 15 to 22 only. Other flag bits may differ between the stored and the
  // loaded cell.
  EXPECT_EQ(back.FindCell(2, 1)->flags & 0x7F8000u, sheet.FindCell(2, 1)->flags & 0x7F8000u);
  CGXRange range;
  EXPECT_TRUE(back.GetRangeName("Pair", range));

  // A newer schema is refused.
  std::vector<BYTE> newer = bytes;
  newer[0] = 2;
  CGXFormulaSheet refused;
  try {
    gridtest::Load(newer, [&](CArchive& ar) { refused.Serialize(ar); });
    ADD_FAILURE() << "schema 2 accepted";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
    // MFC exceptions are thrown as pointers, and the handler that ends one has to release it
    // through Delete.
    e->Delete();
  }
}

// Sums of about a hundred cells pass 511 characters; they come back as the
// same formulas with the same values.
TEST(FormulaSheet, ArchiveKeepsFormulasOverFiveHundredElevenCharacters) {
  CGXFormulaSheet sheet;
  std::string sum = "=A1000", lead = "=2";
  // The two formulas have 100 operands and 99 operators, 199 items, just inside the parser's limit
  // of 200. "sum" adds 100 cells holding 1 and gives 100; "lead" adds 99 of them to the literal 2
  // and gives 101. The texts are 600 and 596 characters long.
  for (int row = 1000; row <= 1099; ++row) {
    sheet.StoreNumber(static_cast<ROWCOL>(row), 1, 1);
    if (row > 1000) sum += "+A" + std::to_string(row);
    if (row < 1099) lead += "+A" + std::to_string(row);
  }
  ASSERT_GT(sum.size(), 511u);
  ASSERT_GT(lead.size(), 511u);
  ASSERT_TRUE(sheet.StoreFormula(1, 1, sum.c_str()));
  ASSERT_TRUE(sheet.StoreFormula(1, 2, lead.c_str()));
  sheet.Recalculate(TRUE);
  ASSERT_EQ(Display(sheet, 1, 1), "100");
  ASSERT_EQ(Display(sheet, 1, 2), "101");
  std::vector<BYTE> bytes = gridtest::Store([&](CArchive& ar) { sheet.Serialize(ar); });
  CGXFormulaSheet back;
  gridtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  // Compares the text in full, since a formula cut at 511 characters could still compile and
  // merely give a smaller sum.
  EXPECT_EQ(Edit(back, 1, 1), sum);
  EXPECT_EQ(Edit(back, 1, 2), lead);
  back.Recalculate(TRUE);
  EXPECT_EQ(Display(back, 1, 1), "100");
  EXPECT_EQ(Display(back, 1, 2), "101");
}

TEST(FormulaSheet, ArchivedCellStyleReferredToTwiceIsRefused) {
  gridtest::FeatureLibrary library;  // styles archive their contents
  CGXFormulaSheet sheet;
  CGXStyle blue;
  blue.SetValue("1").SetInterior(RGB(0, 0, 255));
  ASSERT_TRUE(sheet.StoreStyleRowCol(1, 1, &blue, 1, 1));
  ASSERT_TRUE(sheet.StoreStyleRowCol(1, 2, &blue, 1, 1));
  GX_CELL* second = sheet.FindCell(1, 2);
  ASSERT_TRUE(second != nullptr && second->style != nullptr);
  // One style written for both cells: the second cell's is a reference back
  // to the first's.
  CGXStyle* own = second->style;
  second->style = sheet.FindCell(1, 1)->style;
  const std::vector<BYTE> shared = gridtest::Store([&](CArchive& ar) { sheet.Serialize(ar); });
  second->style = own;

  CGXFormulaSheet back;
  try {
    gridtest::Load(shared, [&](CArchive& ar) { back.Serialize(ar); });
    ADD_FAILURE() << "a style shared by two cells was accepted";
  } catch (CArchiveException* e) {
    // The load fails as a bad index when the second cell's style turns out to be a reference back
    // to an object already read, which would leave two cells holding one style.
    EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
    e->Delete();
  }

  // Each cell keeps a style of its own otherwise.
  const std::vector<BYTE> bytes = gridtest::Store([&](CArchive& ar) { sheet.Serialize(ar); });
  CGXFormulaSheet copy;
  gridtest::Load(bytes, [&](CArchive& ar) { copy.Serialize(ar); });
  CGXStyle out;
  for (ROWCOL col : {1u, 2u}) {
    ASSERT_TRUE(copy.GetStyleRowCol(1, col, out, 1, 0));
    EXPECT_TRUE(out.GetIncludeInterior()) << col;
  }
}

TEST(FormulaSheet, ArchivedFormulaThatNoLongerCompilesBecomesText) {
  CGXFormulaSheet sheet;
  sheet.StoreFormula(1, 1, "=B1+1");
  std::vector<BYTE> bytes = gridtest::Store([&](CArchive& ar) { sheet.Serialize(ar); });
  // Rewrite the stored formula text "=B1+1" as "=F(1)".
  std::string data(bytes.begin(), bytes.end());
  size_t at = data.find("=B1+1");
  ASSERT_NE(at, std::string::npos);
  // The replacement is also five characters long, so the lengths and offsets in the rest of the
  // archive stay valid. No function F is known here, so the text no longer compiles.
  data.replace(at, 5, "=F(1)");
  CGXFormulaSheet back;
  gridtest::Load(std::vector<BYTE>(data.begin(), data.end()), [&](CArchive& ar) { back.Serialize(ar); });
  ASSERT_NE(back.FindCell(1, 1), nullptr);
  EXPECT_EQ(back.FindCell(1, 1)->Kind(), GX_KIND_TEXT);
  EXPECT_EQ(Display(back, 1, 1), "=F(1)");
}

TEST(FormulaSheet, AssignCopiesSheetsAndConvertsPlainData) {
  CGXFormulaSheet source;
  source.StoreNumber(2, 2, 4);
  source.SetRangeName("Total", CGXRange(2, 2), nullptr);
  source.StoreFormula(3, 3, "=Total .. B2");
  source.SetComputeNow(TRUE);
  CGXFormulaSheet copy;
  // The cast selects the assignment of the base class, as code that knows the sheet only as
  // CGXData would. Cells, names and settings still have to arrive.
  static_cast<CGXData&>(copy) = source;
  EXPECT_EQ(Display(copy, 2, 2), "4");
  EXPECT_EQ(Edit(copy, 3, 3), "=Total .. B2");
  EXPECT_TRUE(copy.GetComputeNow());
  GX_REF ref;
  ASSERT_NE(GXFindName(copy.GetEngineSheet(), "Total", &ref), nullptr);
  // The copy's formula follows the copy's own name.
  GX_CELL* cell = copy.FindCell(3, 3);
  // Compares addresses, not spelling: an item still pointing at the source's name would be left
  // dangling once the source is destroyed. Item 0 is the left operand of "..", the name itself.
  EXPECT_EQ(cell->code->items[0].name, GXFindName(copy.GetEngineSheet(), "Total", nullptr));

  CGXData plain;
  CGXStyle five("5");
  five.SetInterior(RGB(255, 0, 0));
  plain.StoreStyleRowCol(2, 2, &five, 1, 0);
  CGXStyle header("Row");
  plain.StoreStyleRowCol(2, 0, &header, 1, 0);
  CGXFormulaSheet converted;
  static_cast<CGXData&>(converted) = plain;
  GX_CELL* b2 = converted.FindCell(2, 2);
  ASSERT_NE(b2, nullptr);
  // Plain data holds "5" as text; the conversion treats it like typed input and stores a number.
  EXPECT_EQ(b2->ValueKind(), GX_VALUE_NUMBER);
  EXPECT_EQ(b2->value.number, 5);
  ASSERT_NE(b2->style, nullptr);
  EXPECT_TRUE(b2->style->GetIncludeInterior());
  ASSERT_NE(converted.Cells().RowAt(2), nullptr);
  // Only the header in column 0 stays in the base cell storage. The style of (2, 2) went to the
  // engine cell, so the row is one entry long instead of three.
  EXPECT_EQ(converted.Cells().RowAt(2)->GetSize(), 1);
  EXPECT_NE(converted.Cells().RowAt(2)->StyleAt(0), nullptr);
}

TEST(FormulaSheet, ArchivesFindTheClassByName) {
  CRuntimeClass* cls = CRuntimeClass::FromName("CGXFormulaSheet");
  ASSERT_EQ(cls, GXRegisterFormulaSheetClass());
  // The runtime class has schema 0, while the sheet writes a version number of its own, 1, at the
  // start of its data.
  EXPECT_EQ(cls->m_wSchema, 0u);
  // CreateObject returns a new object that the caller owns.
  std::unique_ptr<CObject> made(cls->CreateObject());
  EXPECT_NE(dynamic_cast<CGXFormulaSheet*>(made.get()), nullptr);
}
