// Resizing rows and columns by dragging the boundary at their bottom
// (right) edge, and resetting or revealing them by double-clicking it.
#pragma once

#include <memory>

#include "grid/core/GXDragLineWnd.h"
#include "grid/core/GXGridFeatures.h"
#include "platform/Afx.h"

class CGXGridUserResizeCellsImp : public CGXAbstractGridUserResizeCellsImp {
 public:
  ~CGXGridUserResizeCellsImp() override;
  // kind 1 a row height, 2 a column width.
  BOOL BeginTracking(CGXGridCore* grid, ROWCOL row, ROWCOL col, int kind) override;
  void MoveTracking(CGXGridCore* grid, UINT keyFlags, CPoint point, ROWCOL row, ROWCOL col) override;
  void CancelTracking(CGXGridCore* grid) override;
  void EndTracking(CGXGridCore* grid, UINT keyFlags, CPoint point, ROWCOL row, ROWCOL col) override;
  BOOL OnDoubleClick(CGXGridCore* grid, int hit, ROWCOL row, ROWCOL col) override;

  BOOL IsTracking() const { return tracking_; }

 private:
  // The size the point gives, raised to the minimum.
  int SizeAt(CGXGridCore* grid, CPoint point) const;
  void StoreTemporarily(CGXGridCore* grid, int size);
  void RestoreStart(CGXGridCore* grid);
  void Apply(CGXGridCore* grid, int size);
  // The tracking line at a position along the resized axis.
  CRect LineAt(int position) const;
  static void InvertLine(CGXGridCore* grid, const CRect& line);
  void EndFeedback(CGXGridCore* grid);
  // The header cell, or the headers from it to the grid's right (bottom).
  void InvalidateHeaders(CGXGridCore* grid, bool headerCellOnly);

  BOOL tracking_ = FALSE, moved_ = FALSE, live_ = FALSE;
  // Feedback modes taken from the option word when tracking starts.
  BOOL immediate_ = FALSE, lineWindow_ = FALSE, inverted_ = FALSE, headerRedraw_ = FALSE;
  int lineFrom_ = 0, lineTo_ = 0;
  CRect initialLine_, currentLine_;
  std::unique_ptr<CGXDragLineWnd> lineWnd_;
  BOOL rows_ = FALSE;
  ROWCOL index_ = 0;
  int startSize_ = 0, startEdge_ = 0, lastSize_ = 0;
  BOOL hadStoredSize_ = FALSE, wasHidden_ = FALSE;
  LONG storedValue_ = 0;
};
