// Clipboard text pasted as the treasurer pastes it: into the application's
// grid (its cells by tabs and lines, from the clipboard and from a buffer),
// into a cell being edited of each kind that reads pasted text (a plain
// edit, the register's amount and date cells, a mask cell and a rich edit
// cell, which also takes the text as rich text), into a currency edit, and
// into a single-line and a multi-line edit. The input's first byte chooses
// where the rest is pasted, so that each input stays quick.
//
// Each paste checks that it reached its reader: the grid's text exchange
// stored at least one cell, each cell was being edited when the text came,
// the currency edit asked its format about the text.
#include <cstring>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "grid/GridFeatures.h"
#include "grid/core/GXAppData.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXCurrencyCell.h"
#include "grid/cells/GXMaskControl.h"
#include "grid/cells/GXRichEditCtrl.h"
#include "grid/controls/GXCurrencyEdit.h"
#include "platform/base/Kernel.h"
#include "platform/host/Keys.h"
#include "platform/testing/Automation.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "grid/core/GXGridWnd.h"
#include "registers/ZanthGrid.h"

namespace fuzz {

namespace {

// Puts `text` on the clipboard in each of `formats`.
void PutOnClipboard(HWND owner, const std::string& text, std::initializer_list<UINT> formats) {
  FuzzCheck(::OpenClipboard(owner), "the clipboard opens");
  ::EmptyClipboard();
  for (UINT format : formats) {
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!mem) continue;
    char* p = static_cast<char*>(::GlobalLock(mem));
    std::memcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(mem);
    ::SetClipboardData(format, mem);
  }
  ::CloseClipboard();
}

// A grid counting the cells the text exchange stores: the register's, and
// the library's own.
template <class Grid>
class CountingGrid : public Grid {
 public:
  BOOL PasteTextRowCol(ROWCOL row, ROWCOL col, const CString& text) override {
    ++stored;
    return Grid::PasteTextRowCol(row, col, text);
  }
  int stored = 0;
};

// The currency edit, counting the pasted texts its format was asked about.
class CountingCurrencyEdit : public CGXBCurrencyEdit {
 public:
  BOOL FilterPasteText(CString& text) override {
    ++filtered;
    return CGXBCurrencyEdit::FilterPasteText(text);
  }
  int filtered = 0;
};

enum Column : ROWCOL { kPlain = 1, kAmount, kDate, kMask, kRich, kCurrency, kColumns = kCurrency };

// Makes `grid` a window of a row of each kind of cell that reads text.
template <class Grid>
void MakeGrid(Grid& grid, bool registerCells) {
  FuzzCheck(grid.CreateEx(0, "GXWND", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 700, 300, nullptr, nullptr),
            "the grid window is made");
  grid.Initialize();
  grid.SetRowCount(12);
  grid.SetColCount(kColumns);
  const struct {
    ROWCOL col;
    CGXStyle style;
  } columns[] = {
      {kAmount, CGXStyle().SetControl(registerCells ? kGridDollarId : GX_IDS_CTRL_EDIT)},
      {kDate, CGXStyle().SetControl(registerCells ? kGridDateId : GX_IDS_CTRL_EDIT)},
      {kMask, CGXStyle().SetControl(GX_IDS_CTRL_MASKEDIT).SetUserAttribute(GX_IDS_UA_INPUTMASK, "(###) ###-####")},
      {kRich, CGXStyle().SetControl(GX_IDS_CTRL_RICHEDIT)},
      {kCurrency, CGXStyle().SetControl(GX_IDS_CTRL_CURRENCY)},
  };
  for (const auto& c : columns) grid.ApplyStyle(CGXRange().SetCols(c.col, c.col), c.style);
  grid.SetFocus();
  automation::PumpUntilIdle();
}

// The whole text over the cells of the library's grid, as Ctrl+V pastes it
// with no cell being edited.
void PasteIntoLibraryGrid(const std::string& text) {
  CountingGrid<CGXGridWnd> grid;
  MakeGrid(grid, false);
  PutOnClipboard(grid.m_hWnd, text, {CF_TEXT});
  grid.SetCurrentCell(2, 1);
  // A cell that refuses its text stops the paste there (and Paste says
  // so); the cells before it keep what they took.
  grid.Paste();
  FuzzCheck(grid.stored > 0, "the grid pastes the clipboard's text into its cells");
  grid.DestroyWindow();
}

// The whole text over the register grid's cells.
void PasteIntoRegisterGrid(const std::string& text) {
  CountingGrid<CZanthGrid> grid;
  MakeGrid(grid, true);
  grid.PasteTextFromBuffer(text.c_str(), CGXRange(2, 1));
  FuzzCheck(grid.stored > 0, "the grid's text exchange stores the pasted cells");
  grid.DestroyWindow();
}

// The text into a register grid's cell of column `col` being edited.
void PasteIntoCell(const std::string& text, ROWCOL col) {
  CountingGrid<CZanthGrid> grid;
  MakeGrid(grid, true);
  grid.SetCurrentCell(1, col);
  automation::PressKey(VK_END);
  automation::PumpUntilIdle();
  CGXControl* cell = grid.GetCurrentCellControl();
  FuzzCheck(cell != nullptr && cell->IsActive(), "the cell is being edited when the text comes");
  if (col == kRich) PutOnClipboard(grid.m_hWnd, text, {CF_TEXT, GXRichTextClipboardFormat()});
  else PutOnClipboard(grid.m_hWnd, text, {CF_TEXT});
  cell->Paste();
  automation::PumpUntilIdle();
  // Leaving the cell stores what it holds, or says why not.
  grid.SetCurrentCell(2, col);
  automation::PumpUntilIdle();
  grid.DestroyWindow();
}

void PasteIntoCurrencyEdit(const std::string& text) {
  HWND parent = ::CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr,
                                 nullptr);
  CountingCurrencyEdit edit;
  FuzzCheck(parent != nullptr &&
                edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 160, 32), CWnd::FromHandle(parent), 77),
            "the currency edit is made");
  edit.SetValue(1234.5);
  edit.SetFocus();
  PutOnClipboard(edit.m_hWnd, text, {CF_TEXT});
  edit.SendMessage(WM_PASTE);
  FuzzCheck(edit.filtered > 0 || !edit.IsCommandEnabled(CGXBCurrencyEdit::kPaste),
            "the currency edit reads a text its format takes");
  CString shown;
  edit.GetWindowText(shown);
  double value = 0;
  BOOL negative = FALSE;
  FuzzCheck(edit.GetFormatRef().ParseValue(shown, value, negative), "the currency edit shows an amount");
  edit.DestroyWindow();
  ::DestroyWindow(parent);
}

void PasteIntoEdits(const std::string& text) {
  for (DWORD style : {static_cast<DWORD>(ES_AUTOHSCROLL), static_cast<DWORD>(ES_MULTILINE | ES_AUTOVSCROLL)}) {
    HWND edit = ::CreateWindowEx(0, "EDIT", "", WS_POPUP | WS_VISIBLE | style, 0, 0, 200, 80, nullptr, nullptr, nullptr,
                                 nullptr);
    FuzzCheck(edit != nullptr, "the edit is made");
    ::SendMessage(edit, EM_LIMITTEXT, 0, 0);
    PutOnClipboard(edit, text, {CF_TEXT});
    ::SendMessage(edit, WM_PASTE, 0, 0);
    const LRESULT length = ::SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
    // A multi-line edit keeps its line breaks as CR LF, so a lone CR or LF
    // pasted takes two characters there.
    const std::size_t most = (style & ES_MULTILINE) ? 2 * text.size() : text.size() + 1;
    FuzzCheck(length >= 0 && static_cast<std::size_t>(length) <= most, "an edit holds no more than pasted");
    ::DestroyWindow(edit);
  }
}

}  // namespace

void PastedText(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const ROWCOL receiver = size ? data[0] % (kColumns + 4) : 0;
  // Clipboard text ends at its first null, as the clipboard hands it over.
  std::string text(reinterpret_cast<const char*>(size ? data + 1 : data), size ? size - 1 : 0);
  text.resize(std::strlen(text.c_str()));

  // As the program starts the library: with the cell types and the grid
  // features, the text exchange among them.
  if (GXGetAppData()->m_pControlFactory == nullptr) GXInitLibrary(new CGXControlFactory);
  ReachedReader();
  if (receiver == 0) PasteIntoLibraryGrid(text);
  else if (receiver == 1) PasteIntoRegisterGrid(text);
  else if (receiver <= kColumns + 1) PasteIntoCell(text, receiver - 1);
  else if (receiver == kColumns + 2) PasteIntoCurrencyEdit(text);
  else PasteIntoEdits(text);
  automation::ResetWindows();
}

}  // namespace fuzz
