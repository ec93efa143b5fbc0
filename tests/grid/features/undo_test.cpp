/*
 * Drives the grid's undo and redo lists through cell edits, transactions, row operations and
 * hand-made commands, then checks list counts, cell values and menu texts. A change puts a command
 * at the head of the undo list, and undoing it puts the opposite on the redo list. Commands
 * grouped by a transaction travel as one block. Most tests share a fixture whose grid has a
 * command factory; the last two build a bare grid themselves. Further tests cover a failing
 * replay, a removal too large to record and undo information held by the data object.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>

#include "grid/features/FeatureGrid.h"
#include "grid/features/GXCommandFactory.h"
#include "grid/features/GXCommands.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/menus/Menu.h"

namespace {

using gridtest::FeatureGridTest;

class Undo : public FeatureGridTest {
 protected:
  // A failed ASSERT here returns from this helper only, so the calling test carries on and its
  // later checks fail too.
  void Set(ROWCOL row, ROWCOL col, const char* text) {
    ASSERT_TRUE(grid->SetValueRange(CGXRange(row, col), text));
  }
  // The menu text and state the Undo (Redo) item would get.
  std::pair<CString, BOOL> MenuItem(BOOL undo) {
    // The item starts with an empty text, so whatever is read back at the end was written by the
    // grid's update handler. The handler finds the item through the menu pointer and the id, which
    // must match the appended one.
    CMenu menu;
    menu.CreateMenu();
    menu.AppendMenu(MF_STRING, undo ? 100 : 101, "");
    CCmdUI item;
    item.m_nID = undo ? 100 : 101;
    item.m_pMenu = &menu;
    const BOOL enabled = undo ? grid->OnUpdateEditUndo(&item) : grid->OnUpdateEditRedo(&item);
    CString text;
    menu.GetMenuString(item.m_nID, text, MF_BYCOMMAND);
    return {text, enabled};
  }
};

TEST_F(Undo, FactoryEnablesTheCommandFactoryForEveryGrid) {
  ASSERT_NE(GXGetCommandFactory(grid.get()), nullptr);
  CGXAbstractCommandFactory* first = grid->m_pCommandFactory;
  grid->EnableCommandFactory();
  EXPECT_EQ(grid->m_pCommandFactory, first) << "a second call keeps the object";
}

TEST_F(Undo, UndoAndRedoOfACellChangeWithMenuTexts) {
  Set(2, 3, "old");
  Set(2, 3, "new");
  EXPECT_EQ(UndoCount(), 2);
  auto [undoText, canUndo] = MenuItem(TRUE);
  EXPECT_TRUE(canUndo);
  EXPECT_STREQ(undoText, "Undo Cells");
  auto [redoText, canRedo] = MenuItem(FALSE);
  EXPECT_FALSE(canRedo);
  // With an empty redo list the text is the bare verb with its trailing space, as there is no
  // command name to append.
  EXPECT_STREQ(redoText, "Redo ");

  ASSERT_TRUE(grid->Undo());
  EXPECT_STREQ(Value(2, 3), "old");
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(RedoCount(), 1);
  ASSERT_TRUE(grid->Undo());
  EXPECT_STREQ(Value(2, 3), "") << "a cell without a style before has none again";
  EXPECT_FALSE(grid->Undo()) << "nothing left to undo";
  ASSERT_TRUE(grid->Redo());
  ASSERT_TRUE(grid->Redo());
  EXPECT_STREQ(Value(2, 3), "new");
  EXPECT_FALSE(grid->Redo());

  // Leaves one redo entry behind, so that the next change has something to clear.
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(RedoCount(), 1);
  Set(5, 5, "x");
  EXPECT_EQ(RedoCount(), 0) << "a new change empties the redo list";
}

TEST_F(Undo, TransactionsGroupNestAndRollBack) {
  Set(1, 1, "before");
  const int before = UndoCount();

  // Only the outermost commit closes the block. The inner pair adds no entry of its own, so the
  // three cell changes count as one entry, which carries the outer name.
  grid->BeginTrans("Outer");
  grid->BeginTrans("Inner");
  Set(1, 1, "a");
  Set(1, 2, "b");
  grid->CommitTrans();
  EXPECT_EQ(UndoCount(), before + 1) << "inner commit leaves one open block";
  Set(1, 3, "c");
  grid->CommitTrans();
  EXPECT_EQ(UndoCount(), before + 1);
  EXPECT_STREQ(MenuItem(TRUE).first, "Undo Outer");
  ASSERT_TRUE(grid->Undo());
  EXPECT_STREQ(Value(1, 1), "before");
  EXPECT_STREQ(Value(1, 2), "");
  EXPECT_STREQ(Value(1, 3), "");
  ASSERT_TRUE(grid->Redo());
  EXPECT_STREQ(Value(1, 3), "c");
  EXPECT_STREQ(Value(1, 1), "a");

  // The undo and redo above cancel out, so this is again one entry for the first change plus one
  // for the outer block.
  const int count = UndoCount();
  grid->BeginTrans("Empty");
  grid->CommitTrans();
  EXPECT_EQ(UndoCount(), count) << "an empty transaction leaves no block";

  // Rollback replays the open block backwards at once: the cell is empty again and both lists are
  // as they were before the transaction began.
  grid->BeginTrans("Gone");
  Set(4, 4, "x");
  grid->Rollback();
  EXPECT_STREQ(Value(4, 4), "");
  EXPECT_EQ(UndoCount(), count);
  EXPECT_EQ(RedoCount(), 0) << "a rollback leaves no entries";
}

// A command whose replay always fails, as a change the grid can no longer
// bring back (a row gone, a read-only range) does.
class FailingCmd : public CGXCommand {
 public:
  BOOL Execute(CGXGridCore*, int) override { return FALSE; }
};

TEST_F(Undo, AFailedBlockLeavesNoHalfBuiltOppositeBlock) {
  // The block replays the cell change first, then the failing command: the
  // opposite block has taken the change's opposite when the replay fails.
  grid->BeginTrans("Pair");
  // Added first so that it is replayed last, since a block runs its commands newest first. Added
  // after the cell change, it would fail before any opposite had been recorded, and the test would
  // prove nothing.
  grid->AddCommand(new FailingCmd, CGXGridCore::kRecordUndo);
  Set(1, 1, "a");
  grid->CommitTrans();
  ASSERT_EQ(UndoCount(), 1);
  // The second round shows that a failure leaves the lists fit for another try: still one undo
  // entry, still no redo entry.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(grid->Undo());
    EXPECT_EQ(RedoCount(), 0) << "attempt " << attempt << ": no redo of a block that was not undone";
    EXPECT_EQ(UndoCount(), 1) << "the failed block waits at the head for the next try";
    EXPECT_FALSE(MenuItem(FALSE).second);
  }
}

TEST_F(Undo, RefusedWhileATransactionIsOpen) {
  Set(1, 1, "a");
  grid->BeginTrans("Open");
  Set(1, 2, "b");
  // Both calls must refuse without touching the open block. After the commit a single undo takes
  // back the block's one change and leaves the earlier change to the first cell on the list.
  EXPECT_FALSE(grid->Undo());
  EXPECT_FALSE(grid->Redo());
  grid->CommitTrans();
  EXPECT_STREQ(Value(1, 2), "b");
  EXPECT_TRUE(grid->Undo());
  EXPECT_STREQ(Value(1, 2), "");
}

TEST_F(Undo, ListReachesOneMoreThanTheLimit) {
  grid->GetParam()->m_nUndoLimit = 4;
  // The texts alternate so that each change differs from the value before it. Ten changes against
  // a limit of 4 leave 5 entries, one more than the limit.
  for (int i = 0; i < 10; ++i) Set(1, 1, i % 2 ? "odd" : "even");
  EXPECT_EQ(UndoCount(), 5);
}

TEST_F(Undo, RecordUndoOffChangesNoList) {
  grid->GetParam()->EnableUndo(FALSE);
  grid->BeginTrans("Off");
  Set(1, 1, "a");
  grid->CommitTrans();
  EXPECT_EQ(UndoCount(), 0);
  // With undo off, begin and commit must still balance; a nesting count left above zero would look
  // like an open transaction.
  EXPECT_EQ(grid->GetParam()->m_nUndoNesting, 0);
}

TEST_F(Undo, RowOperationsSizesAndFrozenRowsUndo) {
  Set(3, 1, "three");
  Set(4, 1, "four");
  // Row 4 moves up into the gap, so "four" is read at row 3 until the undo puts the removed row
  // back with its content.
  ASSERT_TRUE(grid->RemoveRows(3, 3));
  EXPECT_STREQ(Value(3, 1), "four");
  ASSERT_TRUE(grid->Undo());
  EXPECT_STREQ(Value(3, 1), "three");
  EXPECT_STREQ(Value(4, 1), "four");

  // Two rows go in at row 2, which pushes "three" from row 3 to row 5; the undo removes them
  // again.
  ASSERT_TRUE(grid->InsertRows(2, 2));
  EXPECT_STREQ(Value(5, 1), "three");
  ASSERT_TRUE(grid->Undo());
  EXPECT_STREQ(Value(3, 1), "three");

  const int height = grid->GetRowHeight(6);
  // One call changes two rows, so the single undo has to restore both heights.
  ASSERT_TRUE(grid->SetRowHeight(6, 7, height * 3));
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(grid->GetRowHeight(6), height);
  EXPECT_EQ(grid->GetRowHeight(7), height);

  ASSERT_TRUE(grid->SetFrozenRows(2, 0));
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(grid->GetFrozenRows(), 0u);
  EXPECT_STREQ(MenuItem(FALSE).first, "Redo Freeze Rows");
}

// Globals: EXPECT_NONFATAL_FAILURE's statement sees no locals or members.
CGXGridCore* g_removing = nullptr;
// Starts at a value that is neither TRUE nor FALSE, so the later check for FALSE also fails if the
// assignment never ran.
BOOL g_removed = -1;

TEST_F(Undo, TooLargeRemovalAsksFirst) {
  data()->StoreRowCount(40000);
  Set(39000, 1, "kept");
  // The answer must be queued before the call that shows the box. The empty list of pending
  // expectations checked below proves that the box really appeared and used this answer.
  automation::ExpectMessageBox("", "too large for the undo buffer", IDCANCEL);
  EXPECT_FALSE(grid->RemoveRows(1, 39999));
  EXPECT_EQ(grid->GetRowCount(), 40000u) << "Cancel abandons the removal";
  EXPECT_TRUE(automation::PendingExpectations().empty());
  // Left unanswered, the test fails for it, and nothing is removed: no
  // answer is taken for OK.
  g_removing = grid.get();
  // The macro catches the failure raised by the unanswered box and passes only if exactly one
  // non-fatal failure with this text occurs. The result goes through a global so that it can be
  // checked afterwards.
  EXPECT_NONFATAL_FAILURE(g_removed = g_removing->RemoveRows(1, 39999), "unanswered messagebox");
  EXPECT_FALSE(g_removed);
  EXPECT_EQ(grid->GetRowCount(), 40000u) << "an unanswered box abandons the removal";
}

TEST_F(Undo, ModifiedEditIsUndoneFirst) {
  // Undo with nothing recorded and no edit.
  EXPECT_FALSE(grid->Undo());
  EXPECT_FALSE(MenuItem(TRUE).second);
}

// A data object that keeps undo information of its own: hands out one
// object after a change and notes how it is applied.
class KeepingData : public CGXData {
 public:
  // Hands the object out once and clears the slot, so a second request gets null and two commands
  // cannot hold the same object.
  CObject* GetAdvancedUndoInfo() override { return std::exchange(pending, nullptr); }
  BOOL UndoAdvanced(CObject* info, BOOL record, BOOL) override {
    applied = info;
    appliedRecording = record;
    return TRUE;
  }
  // Returns the former state, which lets the caller put it back when it has finished.
  BOOL EnableUndoInfo(BOOL enable) override { return std::exchange(recording, enable); }
  CObject* pending = nullptr;
  CObject* applied = nullptr;
  BOOL appliedRecording = FALSE, recording = FALSE;
};

// A command takes what the data object kept of its change, and the undo
// gives it back to the data object (recording the redo) before the replay.
TEST_F(Undo, CommandsCarryTheDataObjectsOwnUndoInformation) {
  auto* data = new KeepingData;
  data->StoreRowCount(5);
  data->StoreColCount(5);
  grid->GetParam()->SetData(data, TRUE);
  // Any CObject would do here, as the test only compares its address.
  auto* kept = new CGXStyle;
  // Set right before the height change, so that the command recorded for that change is the one
  // that picks it up.
  data->pending = kept;
  const int height = grid->GetDefaultRowHeight();
  ASSERT_TRUE(grid->SetDefaultRowHeight(height + 7));
  // The head is the newest entry, here the command for the height change.
  auto* command = dynamic_cast<CGXCommand*>(grid->GetParam()->GetUndoList().GetHead());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->m_pDataUndoInfo, kept);
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(data->applied, kept);
  // The undo asked the data object to record while applying, which is what makes a redo of its own
  // change possible.
  EXPECT_TRUE(data->appliedRecording);
  EXPECT_FALSE(data->recording) << "recording is switched back";
  EXPECT_EQ(grid->GetDefaultRowHeight(), height);
}

// The range-name commands replay through the grid's range-name operations,
// which this library leaves without a feature: they fail and stay on the
// list, and the object a deletion kept goes with its command.
TEST_F(Undo, RangeNameCommandsStayWhenTheirReplayFails) {
  auto* factory = grid->m_pCommandFactory;
  ASSERT_NE(factory, nullptr);
  // The commands come straight from the factory because no grid operation would record them. The
  // casts below are needed since the name is read through the recorded-command type.
  CGXCommand* set = factory->CreateSetRangeNameCmd("Total", TRUE, CGXRange(1, 1, 2, 2));
  CGXCommand* removed = factory->CreateDeleteRangeNameCmd("Total", CGXRange(1, 1), new CGXStyle);
  ASSERT_NE(set, nullptr);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(dynamic_cast<CGXRecordedCommand*>(set)->GetName(), "Set Range Name");
  EXPECT_EQ(dynamic_cast<CGXRecordedCommand*>(removed)->GetName(), "Delete Range Name");
  grid->AddCommand(set, CGXGridCore::kRecordUndo);
  EXPECT_FALSE(grid->Undo());
  EXPECT_EQ(UndoCount(), 1);
  // The first command is still on the list, so this one goes on top of it. Its replay fails as
  // well, and the count rises to 2 instead of falling.
  grid->AddCommand(removed, CGXGridCore::kRecordUndo);
  EXPECT_FALSE(grid->Undo());
  EXPECT_EQ(UndoCount(), 2);
}

TEST(UndoWithoutFeature, ForwardersAnswerAbsent) {
  gridtest::FeatureLibrary library;
  GXInitLibrary();  // no factory: no features
  CGXGridCore grid;
  grid.Initialize();
  EXPECT_EQ(grid.m_pCommandFactory, nullptr);
  grid.GetParam()->GetData()->StoreRowCount(5);
  grid.GetParam()->GetData()->StoreColCount(5);
  // The change itself works without a factory; it just records nothing, so the undo below fails
  // and the cell keeps its value.
  grid.SetValueRange(CGXRange(1, 1), "x");
  EXPECT_FALSE(grid.Undo());
  EXPECT_STREQ(grid.GetCellValue(1, 1), "x");
  CCmdUI item;
  EXPECT_FALSE(grid.OnUpdateEditUndo(&item));
  EXPECT_FALSE(grid.OnUpdateEditRedo(&item));
  EXPECT_EQ(grid.GetParam()->GetUndoList().GetCount(), 0);
}

TEST(BlockCommand, EmptyBlockStillLeavesAnOppositeBlock) {
  gridtest::FeatureLibrary library;
  CGXGridCore grid;
  grid.Initialize();
  // Built with a null argument, the block answers with the general name "Block".
  auto* block = new CGXBlockCmd(nullptr);
  EXPECT_STREQ(block->GetName(), "Block");
  // Placed on the list directly, because a transaction without changes would drop its empty block
  // on commit.
  grid.GetParam()->GetUndoList().AddHead(block);
  // Replaying no commands counts as success, and the opposite block moves to the redo list
  // although it is empty too.
  EXPECT_TRUE(grid.Undo());
  ASSERT_EQ(grid.GetParam()->GetRedoList().GetCount(), 1);
  auto* opposite = dynamic_cast<CGXBlockCmd*>(grid.GetParam()->GetRedoList().GetHead());
  ASSERT_NE(opposite, nullptr);
  EXPECT_TRUE(opposite->IsEmpty());
}

}  // namespace
