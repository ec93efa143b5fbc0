// The undo and redo commands: each records how to bring a grid back to the
// state it had before one change, and replays that by calling the same grid
// operation with the recorded values (which records the opposite command).
// Only the command factory makes them; the parameter object's lists own them.
#pragma once

#include <deque>
#include <memory>

#include "grid/core/GXCommand.h"
#include "grid/core/GXRange.h"
#include "grid/core/GXStyle.h"
#include "platform/Afx.h"
#include "platform/base/CString.h"

class CGXGridCore;
class CGXStylesMap;
class CGXProperties;

// What every command of the factory keeps: the current cell when it was
// filed, and a name for the Undo and Redo menu texts.
class CGXRecordedCommand : public CGXCommand {
 public:
  // The display name of the kind; " " when its text is missing.
  virtual CString GetName() const = 0;

  ROWCOL m_nRow = 0, m_nCol = 0;
  BOOL m_bHasCurrentCell = FALSE;
};

// Several commands replayed as one (a transaction), newest first.
class CGXBlockCmd : public CGXRecordedCommand {
 public:
  explicit CGXBlockCmd(LPCTSTR name);
  ~CGXBlockCmd() override;
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  void AddCommand(CGXCommand* command) override { commands_.push_front(command); }
  CString GetName() const override { return name_; }
  BOOL IsEmpty() const { return commands_.empty(); }
  std::size_t GetCount() const { return commands_.size(); }

 private:
  CString name_;
  std::deque<CGXCommand*> commands_;
};

// The previous heights of rows from..to (an array of new[], owned).
class CGXSetRowHeightCmd : public CGXRecordedCommand {
 public:
  CGXSetRowHeightCmd(ROWCOL from, ROWCOL to, int* heights) : from_(from), to_(to), heights_(heights) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL from_, to_;
  std::unique_ptr<int[]> heights_;
};

// The previous widths of columns from..to (an array of new[], owned).
class CGXSetColWidthCmd : public CGXRecordedCommand {
 public:
  CGXSetColWidthCmd(ROWCOL from, ROWCOL to, int* widths) : from_(from), to_(to), widths_(widths) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL from_, to_;
  std::unique_ptr<int[]> widths_;
};

// The previous hidden states of rows from..to.
class CGXHideRowsCmd : public CGXRecordedCommand {
 public:
  CGXHideRowsCmd(ROWCOL from, ROWCOL to, BOOL* states) : from_(from), to_(to), states_(states) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL from_, to_;
  std::unique_ptr<BOOL[]> states_;
};

// The previous hidden states of columns from..to.
class CGXHideColsCmd : public CGXRecordedCommand {
 public:
  CGXHideColsCmd(ROWCOL from, ROWCOL to, BOOL* states) : from_(from), to_(to), states_(states) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL from_, to_;
  std::unique_ptr<BOOL[]> states_;
};

class CGXSetDefaultRowHeightCmd : public CGXRecordedCommand {
 public:
  explicit CGXSetDefaultRowHeightCmd(int height) : height_(height) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  int height_;
};

class CGXSetDefaultColWidthCmd : public CGXRecordedCommand {
 public:
  explicit CGXSetDefaultColWidthCmd(int width) : width_(width) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  int width_;
};

// Undoes a move of rows: moves first..last (where they went) to `dest`
// (where they came from).
class CGXMoveRowsCmd : public CGXRecordedCommand {
 public:
  CGXMoveRowsCmd(ROWCOL first, ROWCOL last, ROWCOL dest) : first_(first), last_(last), dest_(dest) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL first_, last_, dest_;
};

class CGXMoveColsCmd : public CGXRecordedCommand {
 public:
  CGXMoveColsCmd(ROWCOL first, ROWCOL last, ROWCOL dest) : first_(first), last_(last), dest_(dest) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL first_, last_, dest_;
};

// Undoes an insertion: removes the rows again.
class CGXRemoveRowsCmd : public CGXRecordedCommand {
 public:
  CGXRemoveRowsCmd(ROWCOL from, ROWCOL to) : from_(from), to_(to) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL from_, to_;
};

// Undoes an insertion: removes the columns again.
class CGXRemoveColsCmd : public CGXRecordedCommand {
 public:
  CGXRemoveColsCmd(ROWCOL from, ROWCOL to) : from_(from), to_(to) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL from_, to_;
};

// Undoes a removal: the rows come back with their heights, their cells'
// styles (colCount to a row) and their own styles; all owned.
class CGXInsertRowsCmd : public CGXRecordedCommand {
 public:
  CGXInsertRowsCmd(ROWCOL row, ROWCOL count, int* heights, CObArray* cellStyles, CObArray* rowStyles,
                   ROWCOL colCount)
      : row_(row), count_(count), heights_(heights), cellStyles_(cellStyles), rowStyles_(rowStyles),
        colCount_(colCount) {}
  ~CGXInsertRowsCmd() override;
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL row_, count_;
  std::unique_ptr<int[]> heights_;
  CObArray* cellStyles_;
  CObArray* rowStyles_;
  ROWCOL colCount_;
};

// Undoes a removal of columns, as the row kind does for rows.
class CGXInsertColsCmd : public CGXRecordedCommand {
 public:
  CGXInsertColsCmd(ROWCOL col, ROWCOL count, int* widths, CObArray* cellStyles, CObArray* colStyles,
                   ROWCOL rowCount)
      : col_(col), count_(count), widths_(widths), cellStyles_(cellStyles), colStyles_(colStyles),
        rowCount_(rowCount) {}
  ~CGXInsertColsCmd() override;
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL col_, count_;
  std::unique_ptr<int[]> widths_;
  CObArray* cellStyles_;
  CObArray* colStyles_;
  ROWCOL rowCount_;
};

class CGXSetCoveredCellsCmd : public CGXRecordedCommand {
 public:
  CGXSetCoveredCellsCmd(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right)
      : top_(top), left_(left), bottom_(bottom), right_(right) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL top_, left_, bottom_, right_;
};

// The previous styles of a range's cells (null: the cell had none).
class CGXSetStyleRangeCmd : public CGXRecordedCommand {
 public:
  CGXSetStyleRangeCmd(const CGXRange& range, int storeKind, CObArray* styles)
      : range_(range), storeKind_(storeKind), styles_(styles) {}
  ~CGXSetStyleRangeCmd() override;
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  CGXRange range_;
  int storeKind_;
  CObArray* styles_;
};

class CGXSetFrozenRowsCmd : public CGXRecordedCommand {
 public:
  CGXSetFrozenRowsCmd(ROWCOL frozen, ROWCOL header) : frozen_(frozen), header_(header) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL frozen_, header_;
};

class CGXSetFrozenColsCmd : public CGXRecordedCommand {
 public:
  CGXSetFrozenColsCmd(ROWCOL frozen, ROWCOL header) : frozen_(frozen), header_(header) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  ROWCOL frozen_, header_;
};

class CGXChangeStylesMapCmd : public CGXRecordedCommand {
 public:
  explicit CGXChangeStylesMapCmd(const CGXStylesMap& map);
  ~CGXChangeStylesMapCmd() override;
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  std::unique_ptr<CGXStylesMap> map_;
};

class CGXChangePropertiesCmd : public CGXRecordedCommand {
 public:
  explicit CGXChangePropertiesCmd(const CGXProperties& properties);
  ~CGXChangePropertiesCmd() override;
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  std::unique_ptr<CGXProperties> properties_;
};

class CGXChangeBaseStyleCmd : public CGXRecordedCommand {
 public:
  CGXChangeBaseStyleCmd(WORD id, const CGXStyle& style, LPCTSTR name)
      : id_(id), style_(style.Clone()), name_(name != nullptr ? name : "") {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override { return name_; }

 private:
  WORD id_;
  std::unique_ptr<CGXStyle> style_;
  CString name_;
};

// Sets a range name again (or, without a range, deletes it).
class CGXSetRangeNameCmd : public CGXRecordedCommand {
 public:
  CGXSetRangeNameCmd(LPCTSTR name, BOOL hasRange, const CGXRange& range)
      : name_(name != nullptr ? name : ""), hasRange_(hasRange), range_(range) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  CString name_;
  BOOL hasRange_;
  CGXRange range_;
};

// Puts back a deleted range name with what the data object kept of it.
class CGXDeleteRangeNameCmd : public CGXRecordedCommand {
 public:
  CGXDeleteRangeNameCmd(LPCTSTR name, const CGXRange& range, CObject* object)
      : name_(name != nullptr ? name : ""), range_(range), object_(object) {}
  BOOL Execute(CGXGridCore* grid, int commandMode) override;
  CString GetName() const override;

 private:
  CString name_;
  CGXRange range_;
  std::unique_ptr<CObject> object_;
};
