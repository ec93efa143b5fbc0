/*
 * Composes a cell's style, looks up the control that the style names, and keeps the style for
 * later requests. Get draws on the grid's cache or its own slots and sets the control on every
 * path.
 */
#include "grid/features/GXSpanRowCache.h"

#include "grid/cells/GXControl.h"
#include "grid/core/GXGridCore.h"

void GXComposeSpanStyle(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXStyle& style, CGXControl*& control) {
  grid->ComposeStyleRowCol(row, col, style);
  control = grid->GetRegisteredControl(style.GetControl());
  // While a cell is edited its text floats and merges as it is typed.
  if (control != nullptr) control->LoadEditedValue(row, col, style);
}

const CGXStyle& CGXSpanRowCache::Get(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXControl*& control,
                                     BOOL useGridStyles) {
  if (useGridStyles && !grid->IsCurrentCell(row, col)) {
    const CGXStyle& style = grid->GetCachedCellStyle(row, col);
    control = grid->GetRegisteredControl(style.GetControl());
    return style;
  }
  // The key is the column alone, so Release must come before another row is asked for, or that row
  // would get the old styles.
  auto& slot = slots_[col];
  if (slot == nullptr) {
    slot = std::make_unique<CGXStyle>();
    GXComposeSpanStyle(grid, row, col, *slot, control);
  } else {
    control = grid->GetRegisteredControl(slot->GetControl());
  }
  return *slot;
}
