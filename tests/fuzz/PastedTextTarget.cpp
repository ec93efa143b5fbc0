// Clipboard text pasted into a grid (its cells by tabs and lines) and into
// a single-line and a multi-line edit.
#include <cstring>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "grid/GridFeatures.h"
#include "grid/core/GXGridCore.h"
#include "platform/base/Kernel.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace fuzz {

namespace {

void PutOnClipboard(HWND owner, const std::string& text) {
  if (!::OpenClipboard(owner)) return;
  ::EmptyClipboard();
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (mem) {
    char* p = static_cast<char*>(::GlobalLock(mem));
    std::memcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_TEXT, mem);
  }
  ::CloseClipboard();
}

}  // namespace

void PastedText(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  // Clipboard text ends at its first null, as the clipboard hands it over.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::strlen(text.c_str()));

  GXInitLibrary();
  {
    CGXGridCore grid;
    grid.Initialize();
    grid.GetParam()->GetData()->StoreRowCount(20);
    grid.GetParam()->GetData()->StoreColCount(12);
    grid.PasteTextFromBuffer(text.c_str(), CGXRange(2, 3));
  }

  for (DWORD style : {static_cast<DWORD>(ES_AUTOHSCROLL), static_cast<DWORD>(ES_MULTILINE | ES_AUTOVSCROLL)}) {
    HWND edit = ::CreateWindowEx(0, "EDIT", "", WS_POPUP | WS_VISIBLE | style, 0, 0, 200, 80, nullptr, nullptr,
                                 nullptr, nullptr);
    if (!edit) continue;
    ::SendMessage(edit, EM_LIMITTEXT, 0, 0);
    PutOnClipboard(edit, text);
    ::SendMessage(edit, WM_PASTE, 0, 0);
    const LRESULT length = ::SendMessage(edit, WM_GETTEXTLENGTH, 0, 0);
    // A multi-line edit keeps its line breaks as CR LF, so a lone CR or LF
    // pasted takes two characters there.
    const std::size_t most = (style & ES_MULTILINE) ? 2 * text.size() : text.size() + 1;
    FuzzCheck(length >= 0 && static_cast<std::size_t>(length) <= most, "an edit holds no more than pasted");
    ::DestroyWindow(edit);
  }
}

}  // namespace fuzz
