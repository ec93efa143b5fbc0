/*
 * Keeps the state that the grids of a program share: windows, grids registered by key, the control
 * factory, texts and system colours. GXInitLibrary fills it in a fixed order, from the factory and
 * the texts through the window classes to the colours and the factory's application features.
 * GXTerminate deletes the factory and then runs the pending deleters. The shared objects are
 * function statics made on first use, so their getters work before GXInitLibrary, but the texts
 * are loaded by that call.
 */
#include "grid/core/GXAppData.h"

#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXFindReplaceState.h"
#include "grid/core/GXGridWnd.h"
#include "grid/core/GXLibraryBitmaps.h"
#include "grid/formula/GXFormulaSheet.h"
#include "platform/gfx/GdiObject.h"

#include <algorithm>

#include "platform/framework/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Messages.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/Window.h"

// After GXTerminate the factory pointer is null, so the delete here does nothing.
CGXAppData::~CGXAppData() {
  DeleteAutoDeleteObjects();
  delete m_pControlFactory;
}

void CGXAppData::AddWindowOnce(HWND window) {
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void CGXAppData::RemoveWindow(HWND window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void CGXAppData::DeleteAutoDeleteObjects() {
  // Deleting may register more objects; take the list first.
  auto pending = std::move(autoDelete_);
  // Both lists are emptied before the first deleter runs. What a deleter registers therefore stays
  // for the next call and does not disturb the loop below.
  autoDelete_.clear();
  autoDeleteObjects_.clear();
  for (auto& del : pending) del();
}

// Registration order matters, since LookupFirstGrid returns the front of the list. There is no
// check for duplicates: a grid registered twice under a key is listed twice.
void CGXAppData::RegisterGrid(const void* key, CGXGridCore* grid) { registry_[key].push_back(grid); }

// Removes the grid under every key, duplicates included. If it was first under a key, the next one
// registered there becomes the one found.
void CGXAppData::UnregisterGrid(CGXGridCore* grid) {
  for (auto it = registry_.begin(); it != registry_.end();) {
    auto& grids = it->second;
    grids.erase(std::remove(grids.begin(), grids.end(), grid), grids.end());
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns. Keys
    // without grids are dropped.
    it = grids.empty() ? registry_.erase(it) : std::next(it);
  }
}

CGXGridCore* CGXAppData::LookupFirstGrid(const void* key) const {
  auto it = registry_.find(key);
  return it == registry_.end() || it->second.empty() ? nullptr : it->second.front();
}

CGXAppData* GXGetAppData() {
  static CGXAppData data;
  return &data;
}

CGXGridCore* GXLookupAppEntry(const void* key) { return GXGetAppData()->LookupFirstGrid(key); }

namespace {

// One built-in text, used when the resources have none for its id.
struct LibraryText {
  UINT id;
  const char* text;
};

// The library's own string table.
constexpr LibraryText kTexts[] = {
    {20059, "No Border."},
    {20060, "No Edit\nFixed Year\nFixed Month\nFixed Day\nFixed Hour\nFixed Minute\nFixed Second"},
    {20061, "No Validation\t0\nTime\t1\nDate\t2\nDate and Time\t3\n"},
    {20062, "Time\t0\nShortDate\t1\nLongDate\t2\nCustom\t3\nDateTime\t4\n"},
    {20064, "($1)\n-$1\n$-1\n$1-\n(1$)\n-1$\n1-$\n1$-\n-1 $\n-$ 1\n$ 1-\n"},
    {20065, "$1\n1$\n$ 1\n1 $\n(1$)\n"},
    {20075, "Processing..."},
    {20076, "Done."},
    {20077, "Press ESC to cancel"},
    {20081, "Do you want to abort the operation?"},
    {20082, "Operation is too large for the undo buffer. Do you want to continue?"},
    {20124, "Enter"},
    {20125, "Error "},
    {20126, "No ellipse\nDotted....\nPound###"},
    {20128, "Dao bitmap control"},
    {20130, "Checkbox with modify state"},
    {20131, "3D Checkbox with modify state"},
    {20132, "Dao object preview control"},
    {20134, "The binary data is not valid."},
    {20136, "Radio Buttons, 3d-Effect and active state"},
    {20137, "Radio Buttons, with active state"},
    {20139, "Redoing %1 ..."},
    {20140, "Undoing %1 ..."},
    {20141, "Generating undo information ..."},
    {20142, "Storing cells ...."},
    {20143, "Restoring cells ..."},
    {20144, "Cells."},
    {20145, "Removing rows ..."},
    {20146, "Removing columns ..."},
    {20147, "Copying text format ..."},
    {20148, "Copying internal format ..."},
    {20150, "Cut Data."},
    {20151, "Cutting data ..."},
    {20152, "Pasting data from clipboard..."},
    {20154, "Paste."},
    {20155, "Replacing values ..."},
    {20156, "Replace All"},
    {20157, "Searching values ..."},
    {20162, "Move Rows"},
    {20163, "Move Columns"},
    {20164, "Insert Rows"},
    {20165, "Insert Columns"},
    {20168, "Freeze Columns"},
    {20169, "Freeze Rows"},
    {20172, "Resizing Rows"},
    {20173, "Resizing Columns"},
    {20174, "Current Cell"},
    {20175, "Clipboard size is different from selected range"},
    {20178, "Copy"},
    {20179, "Move"},
    {20180, "Clear Cells"},
    {20203, "The copy operation failed"},
    {20204, "The cut operation failed"},
    {20205, "Quorvel Grid Insert Object"},
    {20206, "You have already spawned a viewer. Please use this for editing"},
    {20207, "Failed to invoke insert object dialog."},
    {51005, "Current Cell."},
    {51006, "Invert Thin."},
    {51007, "Invert Thick."},
    {51008, "Thin Border."},
    {51009, "Thick Border."},
    {51011, "Valid: Min. Value"},
    {51012, "Valid: Max. Value"},
    {51013, "Valid: Warning Msg"},
    {51014, "SpinBound: Min. Value"},
    {51015, "SpinBound: Max. Value"},
    {51016, "SpinBound: Wrap Value"},
    {51019, "Checkbox: Checked Value"},
    {51020, "Checkbox: Unchecked Value"},
    {51021, "SpinEdit: start value"},
    {51022, "Tooltip-Text"},
    {51023, "Maskedit: Input Mask"},
    {51024, "Maskedit: Prompt Char"},
    {51025, "Progress: Lower Bound"},
    {51026, "Progress: Upper Bound"},
    {51027, "Progress: Caption"},
    {51028, "TabList: Key Column"},
    {51029, "TabList: Text Column"},
    {51030, "TabList: Show all columns"},
    {51031, "TabList: Display Column Titles"},
    {51032, "TabList: Column Widths"},
    {51033, "TabList: Sort Columns"},
    {51034, "DateTime: Non editable fields"},
    {51035, "DateTime: Minimum allowed date"},
    {51036, "DateTime: Maximum allowed date"},
    {51037, "DateTime: Validation mode"},
    {51038, "DateTime: Date format type"},
    {51039, "DateTime: Custom date format "},
    {51044, "DateTime: Fast Input"},
    {51045, "Currency: Separators"},
    {51046, "Currency: Attributes"},
    {51047, "Currency: Positive Format"},
    {51048, "Currency: Negative Format"},
    {51049, "Currency: Number of decimals"},
    {51050, "Currency: Number of fractional digits "},
    {51051, "Currency: Enable calculator button"},
    {51054, "Currency: Monetary Symbol. "},
    {51055, "TabList: Unique choicelist id"},
    {51057, "RadioButton: Alignment"},
    {52232, "Grid Lines"},
    {52233, "Fixed Lines"},
    {52234, "Tracking Line"},
    {52235, "Background"},
    {52236, "Dragging Line"},
    {52512, "Edit Control"},
    {52513, "Static Text"},
    {52514, "Pushbutton"},
    {52515, "Radio Buttons"},
    {52516, "Checkbox, 1/0"},
    {52517, "ComboBox, no text-fit"},
    {52518, "Hotspot Edit"},
    {52519, "Spin Edit"},
    {52520, "Header"},
    {52521, "Edit Control, Scrollbar"},
    {52522, "Listbox"},
    {52523, "Checkbox, 3d-Effect"},
    {52524, "Radio Buttons, 3d-Effect"},
    {52525, "ComboBox, zero-based"},
    {52526, "ComboBox, one-based"},
    {52527, "ComboBox, text-fit"},
    {52528, "MFC ComboBox"},
    {52529, "MFC DropDownList"},
    {52530, "Arrow Header"},
    {52531, "Combo, disp.choice, 1-base"},
    {52532, "Combo, disp.choice, 0-base"},
    {52533, "Row Header"},
    {52534, "Rich Edit"},
    {52535, "Masked Edit"},
    {52536, "Progressbar"},
    {52537, "Password Edit"},
    {52538, "Colorwell"},
    {52539, "Tabbed MFC ComboBox"},
    {52540, "Tabbed MFC DropDownList"},
    {52541, "Tabbed ComboBox"},
    {52542, "Dropdown CheckListBox"},
    {52543, "Date Time Control with popup calendar"},
    {52544, "Date time control without calendar"},
    {52545, "Currency control"},
    {52568, "RadioButton: Text Alignment"},
    {52569, "Pushbutton face color"},
    {52570, "RTL Reading Value"},
    {52571, "Force DateTime input as number"},
    {52768, "Standard"},
    {52769, "Row Header"},
    {52770, "Column Header"},
    {52792, "Type of ellipses that will be drawn"},
    {52794, "Dao bitmap user attribute"},
    {52801, "The ID for the external ole viewer"},
};

}  // namespace

// The resources come first, so a program can replace or translate a text by defining a string with
// the same id. An empty resource string counts as missing and falls through to the table. When
// neither has the id, text is emptied and the result is FALSE, so no old content survives.
BOOL GXLoadString(UINT id, CString& text) {
  if (text.LoadString(id) && !text.IsEmpty()) return TRUE;
  for (const auto& t : kTexts) {
    if (t.id == id) {
      text = t.text;
      return TRUE;
    }
  }
  text.Empty();
  return FALSE;
}

// An unknown id gives an empty string; callers that must tell the difference use GXLoadString.
CString GXGetString(UINT id) {
  CString text;
  GXLoadString(id, text);
  return text;
}

CGXSysColorCache::~CGXSysColorCache() {
  if (dropArrow_ != nullptr) ::DeleteObject(dropArrow_);
  if (dimmedDropArrow_ != nullptr) ::DeleteObject(dimmedDropArrow_);
}

// Loads the picture on first use and keeps it. The cache owns the handle: callers must not delete
// it, nor keep it across Refresh, which deletes it. A failed load returns null and is tried again
// on the next call.
HBITMAP CGXSysColorCache::GetDropArrowBitmap() {
  if (dropArrow_ == nullptr) {
    CBitmap arrow;
    // Detach hands the bitmap over to the cache; otherwise the local CBitmap would delete it on
    // leaving this block.
    if (GXLoadResourceBitmap(arrow, 20028)) dropArrow_ = static_cast<HBITMAP>(arrow.Detach());
  }
  return dropArrow_;
}

HBITMAP CGXSysColorCache::GetDimmedDropArrowBitmap() {
  if (dimmedDropArrow_ == nullptr) {
    CBitmap arrow;
    if (GXLoadResourceBitmap(arrow, 20211)) dimmedDropArrow_ = static_cast<HBITMAP>(arrow.Detach());
  }
  return dimmedDropArrow_;
}

void CGXSysColorCache::Refresh() {
  // The array is filled first because the named colours below are copies of its entries; both
  // change only when Refresh runs again.
  for (int i = 0; i < 24; ++i) colors_[i] = ::GetSysColor(i);
  clrBtnFace = colors_[COLOR_BTNFACE];
  clrBtnShadow = colors_[COLOR_BTNSHADOW];
  clrBtnHilite = colors_[COLOR_BTNHIGHLIGHT];
  clrWindowFrame = colors_[COLOR_WINDOWFRAME];
  clr3DLight = colors_[COLOR_3DLIGHT];
  clr3DDkShadow = colors_[COLOR_3DDKSHADOW];
  clrWindowText = colors_[COLOR_WINDOWTEXT];
  clrWindow = colors_[COLOR_WINDOW];
  clrHighlight = colors_[COLOR_HIGHLIGHT];
  clrHighlightText = colors_[COLOR_HIGHLIGHTTEXT];
  if (hcurArrow == nullptr) hcurArrow = ::LoadCursor(nullptr, IDC_ARROW);
  // The picture follows the colours: it is made again when next asked for.
  if (dropArrow_ != nullptr) ::DeleteObject(dropArrow_);
  dropArrow_ = nullptr;
  if (dimmedDropArrow_ != nullptr) ::DeleteObject(dimmedDropArrow_);
  dimmedDropArrow_ = nullptr;
}

COLORREF CGXSysColorCache::GetColor(int index) const {
  // Indexes 0 to 23 come from the cache and may lag behind the system until the next Refresh.
  // Others are asked for directly, such as COLOR_INFOBK, which is 24.
  return index >= 0 && index < 24 ? colors_[index] : ::GetSysColor(index);
}

CGXSysColorCache& GXGetSysColorCache() {
  static CGXSysColorCache cache;
  return cache;
}

namespace {

// The position here is the slot in m_texts, so the order must not change: the ninth id, 20162,
// fills m_texts[8] with "Move Rows" unless a resource overrides it. Slot 30 is not listed, as
// GXInitLibrary sets it to a class name.
constexpr UINT kLibraryTextIds[30] = {20139, 20140, 20141, 20142, 20143, 20144, 20145, 20146, 20162, 20163,
                                      20164, 20165, 20147, 20148, 20150, 20180, 20151, 20152, 20154, 20155,
                                      20156, 20157, 20172, 20173, 20169, 20168, 20174, 20175, 20178, 20179};

// Registers a class under `name` unless one of that name exists.
void RegisterOnce(LPCTSTR name, const WNDCLASS& wc) {
  WNDCLASS existing{};
  // An existing class is kept as it is, which lets GXInitLibrary run again without registering
  // twice.
  if (::GetClassInfo(AfxGetInstanceHandle(), name, &existing)) return;
  WNDCLASS copy = wc;
  copy.lpszClassName = name;
  copy.hInstance = AfxGetInstanceHandle();
  ::RegisterClass(&copy);
}

// A copy of a system control class under a library name.
void RegisterCopy(LPCTSTR name, LPCTSTR source) {
  WNDCLASS wc{};
  // The copy keeps the system's window procedure, so the new class behaves like the original. If
  // the source class is not found, nothing is registered and no error is reported.
  if (!::GetClassInfo(nullptr, source, &wc)) return;
  wc.style |= CS_GLOBALCLASS;
  RegisterOnce(name, wc);
}

void RegisterNew(LPCTSTR name, UINT style) {
  WNDCLASS wc{};
  wc.style = style;
  // These classes bring no behaviour of their own; messages get default handling unless a window
  // is subclassed.
  wc.lpfnWndProc = ::DefWindowProc;
  RegisterOnce(name, wc);
}

}  // namespace

GXLongOperationTexts& GXGetLongOperationTexts() {
  static GXLongOperationTexts texts;
  return texts;
}

// Takes ownership of controlFactory, which may be null or of another class; the steps that need a
// CGXControlFactory are then skipped. A repeated call replaces the factory and loads the texts
// again.
void GXInitLibrary(CObject* controlFactory) {
  CGXAppData* app = GXGetAppData();
  CString format;
  // The handle's low 32 bits become part of the name, so a handle of 0x400000 gives "Grid Styles
  // 00400000". Programs share the format only if these bits agree.
  format.Format("Grid Styles %08x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(AfxGetInstanceHandle())));
  app->m_uiStylesClipboardFormat = ::RegisterClipboardFormat(format);

  // Passing the current factory again must not delete it, as it would then be used after its
  // deletion.
  if (app->m_pControlFactory != controlFactory) {
    delete app->m_pControlFactory;
    app->m_pControlFactory = controlFactory;
  }

  // The platform reports itself as a version 4 system of the NT line.
  app->m_wPlatformVersion = 0x0400;
  app->m_bNotNT = FALSE;
  app->m_bVersion4 = TRUE;
  app->m_bBelowVersion4 = FALSE;
  app->m_b16BitBased = FALSE;

  for (int i = 0; i < 30; ++i) app->m_texts[i] = GXGetString(kLibraryTextIds[i]);
  GXLongOperationTexts& texts = GXGetLongOperationTexts();
  texts.abortQuestion = GXGetString(20081);
  texts.processing = GXGetString(20075);
  texts.done = GXGetString(20076);
  texts.pressEscape = GXGetString(20077);

  // The slot after the 30 texts holds the class name that the next line registers.
  app->m_texts[30] = "GXDragLine";
  RegisterNew(app->m_texts[30], CS_SAVEBITS);
  RegisterCopy("GXEDIT", "edit");
  RegisterCopy("GXLISTBOX", "listbox");
  RegisterCopy("GXCOMBOBOX", "combobox");
  RegisterNew("GXWND", 0x400B);
  RegisterNew("GXNDBLCLKSWND", 0x4003);
  RegisterNew("GxMdiFrame", 0x4008);
  // Dialog templates name grids by this class; a factory may register more.
  GXRegisterGridWndClass(AfxGetInstanceHandle());
  if (auto* factory = dynamic_cast<CGXControlFactory*>(app->m_pControlFactory))
    factory->RegisterWndClasses(AfxGetInstanceHandle());

  // A grid archive may name the formula sheet as its data object; its class
  // must be known by name when the archive is read.
  GXRegisterFormulaSheetClass();

  // Also drops any arrow pictures made before, so they are loaded again on demand.
  GXGetSysColorCache().Refresh();
  // The application-wide features come last, once the texts they show and
  // the classes they use are there.
  if (auto* factory = dynamic_cast<CGXControlFactory*>(app->m_pControlFactory)) factory->EnableAppFeatures();
  GXNotifyDateTimeImp();
  app->m_bInitDone = TRUE;
}

// Ignores its arguments. Each call makes a new factory, and the previous one is deleted in
// GXInitLibrary.
void GXInit(DWORD, void*, void*) { GXInitLibrary(new CGXControlFactory); }

void GXNotifyDateTimeImp() {
  // Does nothing until a date-time implementation has been set.
  if (CGXAbstractDateTimeImp* imp = GXGetAppData()->m_pDateTimeImp) imp->RefreshLocale();
}

// The pointer is cleared before the deleters run, so they find no factory rather than a deleted
// one. The texts and window classes stay as they are.
void GXTerminate() {
  CGXAppData* app = GXGetAppData();
  delete app->m_pControlFactory;
  app->m_pControlFactory = nullptr;
  app->DeleteAutoDeleteObjects();
}

CWnd* GXGetMainWnd() {
  if (CWnd* main = AfxGetMainWnd()) return main;
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetMainWnd() : nullptr;
}

// Looks at the direct parent only, comparing class names without regard to case. Unless
// acceptHidden is set, the result is also null when the parent or any window above it is
// minimized; the test is for minimized windows, not invisible ones.
HWND GXGetParentOfClass(HWND window, LPCTSTR className, BOOL acceptHidden) {
  HWND parent = ::GetParent(window);
  if (parent == nullptr) return nullptr;
  char name[64] = {};
  ::GetClassName(parent, name, sizeof name);
  if (CString(name).CompareNoCase(className) != 0) return nullptr;
  if (!acceptHidden) {
    for (HWND w = parent; w != nullptr; w = ::GetParent(w))
      if (::IsIconic(w)) return nullptr;
  }
  return parent;
}

// Joins a double-byte character that arrives as two messages. With pending set, ch is the second
// byte: out gets leadByte and ch, pending is cleared and the result is TRUE. Otherwise out gets
// the single byte and the result is FALSE. This function does not recognise lead bytes, so the
// caller stores leadByte and sets pending before the second call.
BOOL GXAssembleDbcsChar(UINT ch, CString& out, BOOL& pending, char& leadByte) {
  if (pending) {
    pending = FALSE;
    // The length is given explicitly because the array has no terminating zero.
    const char two[2] = {leadByte, static_cast<char>(ch)};
    out = CString(two, 2);
    return TRUE;
  }
  const char one[1] = {static_cast<char>(ch)};
  out = CString(one, 1);
  return FALSE;
}

GXFindReplaceState& GXGetFindReplaceState() {
  static GXFindReplaceState state;
  return state;
}
