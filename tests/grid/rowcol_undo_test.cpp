/*
 * Changes rows and columns and then replays the recorded commands to see that the grid returns to
 * what it was. The grid asks its command factory for a command object whenever a change is to be
 * recorded, and for removals it first has the factory collect the styles that are about to go. The
 * commands own those sizes and styles and hand them back to the grid when executed in undo or redo
 * mode. A test takes a command from the head of the undo or redo list, executes it and compares
 * row counts, sizes and values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "grid/GridWindowTest.h"
#include "grid/MiniCommandFactory.h"

namespace {

// Deleting a CObArray leaves the objects it points to alive, so they go first. Null is accepted
// because a command may be made without any collected styles.
void DeleteArray(CObArray* array) {
  if (array == nullptr) return;
  GXDeletePtrArrayObjects(*array);
  delete array;
}

// Puts back removed rows or columns. It owns the size array and both style arrays: Execute only
// lends them to the grid, and the destructor frees them afterwards, so the grid must not keep or
// delete them.
class InsertCommand : public CGXCommand {
 public:
  InsertCommand(BOOL rows, ROWCOL at, ROWCOL count, int* sizes, CObArray* cells, CObArray* bases, ROWCOL cross)
      : rows_(rows), at_(at), count_(count), sizes_(sizes), cells_(cells), bases_(bases), cross_(cross) {}
  ~InsertCommand() override {
    delete[] sizes_;
    DeleteArray(cells_);
    DeleteArray(bases_);
  }
  BOOL Execute(CGXGridCore* grid, int mode) override {
    return rows_ ? grid->InsertRows(at_, count_, sizes_, cells_, bases_, cross_, 0, mode)
                 : grid->InsertCols(at_, count_, sizes_, cells_, bases_, cross_, 0, mode);
  }

 private:
  BOOL rows_;
  ROWCOL at_, count_;
  int* sizes_;
  CObArray *cells_, *bases_;
  ROWCOL cross_;
};

// Serves rows and columns alike, chosen by rows_. Both ends of the range count: 3 to 5 takes three
// rows.
class RemoveRowsCmd : public CGXCommand {
 public:
  RemoveRowsCmd(BOOL rows, ROWCOL from, ROWCOL to) : rows_(rows), from_(from), to_(to) {}
  BOOL Execute(CGXGridCore* grid, int mode) override {
    return rows_ ? grid->RemoveRows(from_, to_, 0, mode) : grid->RemoveCols(from_, to_, 0, mode);
  }

 private:
  BOOL rows_;
  ROWCOL from_, to_;
};

// Sets a range of row heights or column widths back from an owned array. The single size passed
// beside the array is 0, as the sizes come from the array, starting with the entry for from_.
class SizesCommand : public CGXCommand {
 public:
  SizesCommand(BOOL rows, ROWCOL from, ROWCOL to, int* sizes) : rows_(rows), from_(from), to_(to), sizes_(sizes) {}
  ~SizesCommand() override { delete[] sizes_; }
  BOOL Execute(CGXGridCore* grid, int mode) override {
    return rows_ ? grid->SetRowHeight(from_, to_, 0, sizes_, 0, mode) : grid->SetColWidth(from_, to_, 0, sizes_, 0, mode);
  }

 private:
  BOOL rows_;
  ROWCOL from_, to_;
  int* sizes_;
};

// The row and column commands on top of the least factory.
class RowColFactory : public gridtest::MiniFactory {
 public:
  CGXCommand* CreateSetRowHeightCmd(ROWCOL from, ROWCOL to, int* old) override {
    return new SizesCommand(TRUE, from, to, old);
  }
  CGXCommand* CreateSetColWidthCmd(ROWCOL from, ROWCOL to, int* old) override {
    return new SizesCommand(FALSE, from, to, old);
  }
  CGXCommand* CreateRemoveRowsCmd(ROWCOL from, ROWCOL to) override { return new RemoveRowsCmd(TRUE, from, to); }
  CGXCommand* CreateRemoveColsCmd(ROWCOL from, ROWCOL to) override { return new RemoveRowsCmd(FALSE, from, to); }
  CGXCommand* CreateInsertRowsCmd(ROWCOL at, ROWCOL count, int* sizes, CObArray* cells, CObArray* bases,
                                  ROWCOL cross) override {
    return new InsertCommand(TRUE, at, count, sizes, cells, bases, cross);
  }
  CGXCommand* CreateInsertColsCmd(ROWCOL at, ROWCOL count, int* sizes, CObArray* cells, CObArray* bases,
                                  ROWCOL cross) override {
    return new InsertCommand(FALSE, at, count, sizes, cells, bases, cross);
  }
  // Reaching this is a test failure, but the outputs are still set to null, so the caller gets no
  // stray pointers along with the TRUE.
  BOOL CollectRemovedCols(CGXGridCore*, ROWCOL, ROWCOL, CObArray*& cells, CObArray*& bases) override {
    ADD_FAILURE() << "only rows are removed here";
    cells = bases = nullptr;
    return TRUE;
  }
  // The refusal comes before anything is allocated, so it leaves the outputs untouched and nothing
  // to free. Otherwise the cells are collected from column 0, which takes in the row header and
  // the rows' base styles.
  BOOL CollectRemovedRows(CGXGridCore* grid, ROWCOL from, ROWCOL to, CObArray*& cells, CObArray*& bases) override {
    if (refuse) return FALSE;
    cells = grid->CollectRangeStyles(CGXRange(from, 0, to, grid->GetColCount()), 0, nullptr);
    bases = new CObArray;
    for (ROWCOL r = from; r <= to; ++r) {
      auto* base = new CGXStyle;
      // A row without a base style still gets a null entry, so that entry i keeps standing for row
      // from + i. When rows 3 to 5 go, entry 1 belongs to row 4.
      if (!grid->FetchCellStyle(r, 0, *base, 2, -1)) {
        delete base;
        base = nullptr;
      }
      bases->Add(base);
    }
    return TRUE;
  }
  bool refuse = false;
};

class RowColUndo : public gridtest::GridWindowTest<CGXGridCore> {
 protected:
  void SetUp() override {
    MakeGrid(400, 300, 20, 5);
    UseFixedCharacter();
    factory = new RowColFactory;
    grid->m_pCommandFactory = factory;
    grid->AddAutoDelete(factory);
  }
  // The command leaves the list before it runs, so the list no longer refers to it when it is
  // freed here, whether or not it succeeds. An empty list gives FALSE. The cast is unchecked, so
  // the list must hold nothing but CGXCommand objects.
  BOOL Replay(CObList& list, int mode) {
    if (list.IsEmpty()) return FALSE;
    std::unique_ptr<CGXCommand> command(static_cast<CGXCommand*>(list.RemoveHead()));
    return command->Execute(grid.get(), mode);
  }
  CString Value(ROWCOL r, ROWCOL c) { return grid->GetCellValue(r, c); }
  // A plain pointer kept only to switch refuse on; the fixture never deletes the factory, having
  // handed it to the grid's auto-delete list.
  RowColFactory* factory = nullptr;
};

TEST_F(RowColUndo, UndoingARemovalBringsTheRowsBackWithSizesStylesAndBaseStyles) {
  grid->SetRowHeight(4, 0, 30, nullptr, 0, CGXGridCore::kNoUndo);
  grid->SetValueRange(CGXRange(4, 2), "x", 0, 0);
  CGXStyle base;
  base.SetInteriorColor(RGB(1, 2, 3));
  // Column 0 of a row holds the row's base style; it is stored straight into the data.
  data()->StoreStyleRowCol(4, 0, &base, 0, -1);
  grid->SetValueRange(CGXRange(6, 1), "after", 0, 0);
  // Emptied so that the count of 1 below stands for the removal alone.
  grid->GetParam()->EmptyUndoList();

  ASSERT_TRUE(grid->RemoveRows(3, 5, 0));
  EXPECT_EQ(grid->GetRowCount(), 17u);
  // Three rows went from above it, so the text of row 6 is now in row 3.
  EXPECT_EQ(Value(3, 1), "after");
  ASSERT_EQ(grid->GetParam()->GetUndoList().GetCount(), 1);

  ASSERT_TRUE(Replay(grid->GetParam()->GetUndoList(), CGXGridCore::kAsUndo));
  EXPECT_EQ(grid->GetRowCount(), 20u);
  EXPECT_EQ(grid->GetRowHeight(4), 30);
  EXPECT_EQ(Value(4, 2), "x");
  EXPECT_EQ(Value(6, 1), "after");
  CGXStyle restored;
  ASSERT_TRUE(grid->FetchCellStyle(4, 0, restored, 2, -1));
  EXPECT_EQ(restored.GetInterior().GetColor(), RGB(1, 2, 3));

  // The redo removes them again.
  ASSERT_TRUE(Replay(grid->GetParam()->GetRedoList(), CGXGridCore::kAsRedo));
  EXPECT_EQ(grid->GetRowCount(), 17u);
  EXPECT_EQ(Value(3, 1), "after");
}

TEST_F(RowColUndo, InsertionsAndSizesAreUndone) {
  ASSERT_TRUE(grid->InsertRows(2, 3));
  EXPECT_EQ(grid->GetRowCount(), 23u);
  // Undoing the insertion runs a removal, which calls CollectRemovedRows; refuse must therefore
  // still be false here.
  ASSERT_TRUE(Replay(grid->GetParam()->GetUndoList(), CGXGridCore::kAsUndo));
  EXPECT_EQ(grid->GetRowCount(), 20u);

  int widths[] = {50, 60};
  ASSERT_TRUE(grid->SetColWidth(2, 3, 0, widths));
  ASSERT_TRUE(Replay(grid->GetParam()->GetUndoList(), CGXGridCore::kAsUndo));
  EXPECT_EQ(grid->GetColWidth(2), 80);
  EXPECT_EQ(grid->GetColWidth(3), 80);

  // A refused collection stops the removal before anything changes.
  factory->refuse = true;
  EXPECT_FALSE(grid->RemoveRows(1, 2));
  EXPECT_EQ(grid->GetRowCount(), 20u);
  // Recording nothing needs no collection.
  EXPECT_TRUE(grid->RemoveRows(1, 2, 0, CGXGridCore::kNoUndo));
  EXPECT_EQ(grid->GetRowCount(), 18u);
}

}  // namespace
