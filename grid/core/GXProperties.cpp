/*
 * Fills in the default settings and keeps the tables of colours, tokens and user properties.
 * Copying, archiving and the profile are left to features found through the application data, and
 * page work goes to the print feature of a grid that shows this object. Each feature is looked up
 * at the time of the call, so its absence is a normal case: a copy or a load then leaves the
 * object as it was.
 */
#include "grid/core/GXProperties.h"

#include "grid/core/GXAppData.h"
#include "grid/core/GXFont.h"
#include "grid/core/GXGridCore.h"
#include "platform/base/Exceptions.h"
#include "platform/window/Messages.h"

IMPLEMENT_SERIAL(CGXProperties, CObject, 0)

namespace {

constexpr UINT kFrameNameIds[5] = {51006, 51007, 51008, 51009, 20059};

COLORREF SystemColor(int index) { return GXPackedColor{3, static_cast<DWORD>(index)}.Transfer(); }

}  // namespace

CGXProperties::CGXProperties() {
  for (int i = 0; i < 5; ++i) m_frameNames[i] = GXGetString(kFrameNameIds[i]);
  // A token is known by its position in this list, so the order matters; AddToken appends after
  // these six.
  for (const char* token : {"$F", "$A", "$P", "$N", "$D", "$R"}) tokens_.emplace_back(token);
  AddColorById(52232, SystemColor(COLOR_GRAYTEXT));
  AddColorById(52233, SystemColor(COLOR_ACTIVECAPTION));
  AddColorById(52234, RGB(255, 0, 0));
  AddColorById(52236, RGB(255, 0, 0));
  AddColorById(52235, SystemColor(COLOR_BTNFACE));

  const int dpiX = GXGetFontState().m_nLogPixelsX;
  // Integer arithmetic, multiplying before dividing: at 96 dots per inch the margins become 144,
  // 96, 144 and 96, and both distances 38 (384 / 10).
  m_nMargins[0] = dpiX * 3 / 2;
  m_nMargins[1] = dpiX;
  m_nMargins[2] = dpiX * 3 / 2;
  m_nMargins[3] = dpiX;
  m_nDistances[0] = m_nDistances[1] = dpiX * 4 / 10;

  footer_.StoreRowCount(10);
  footer_.StoreColCount(3);
  CGXStyle date("$D");
  // Cells count from 1, since row 0 and column 0 are headers. The raw token is stored here, not
  // its value.
  footer_.StoreStyleRowCol(1, 1, &date, 0, 0);
  CGXStyle pages("$P/$N");
  footer_.StoreStyleRowCol(1, 3, &pages, 0, 0);
  header_.StoreRowCount(10);
  header_.StoreColCount(3);
  CGXStyle title("$R");
  title.SetFont(CGXFont().SetBold(TRUE).SetSize(16));
  header_.StoreStyleRowCol(1, 2, &title, 0, 0);
}

// Does not run the default constructor's body: without the copy feature the new object has no
// colours, tokens or header cells, and its margins are 0.
CGXProperties::CGXProperties(const CGXProperties& other) : CObject() { *this = other; }

CGXProperties& CGXProperties::operator=(const CGXProperties& other) {
  if (&other == this) return *this;
  if (CGXAbstractGridParamCopyOperatorImp* imp = GXGetAppData()->m_pParamCopyOperatorImp) imp->CopyProperties(*this, other);
  return *this;
}

void CGXProperties::Serialize(CArchive& ar) {
  if (CGXAbstractGridDocSerializeImp* imp = GXGetAppData()->m_pDocSerializeImp) imp->SerializeProperties(*this, ar);
}

void CGXProperties::WriteProfile() {
  if (CGXAbstractGridProfileImp* imp = GXGetAppData()->m_pGridProfileImp) imp->WriteProperties(*this);
}

BOOL CGXProperties::ReadProfile() {
  CGXAbstractGridProfileImp* imp = GXGetAppData()->m_pGridProfileImp;
  return imp != nullptr ? imp->ReadProperties(*this) : FALSE;
}

// A name that is already present keeps its old colour and `color` is ignored; the caller gets the
// existing index. Names and values grow together, so one index serves both.
int CGXProperties::AddColor(LPCTSTR name, COLORREF color) {
  for (std::size_t i = 0; i < colorNames_.size(); ++i)
    if (colorNames_[i] == name) return static_cast<int>(i);
  colorNames_.emplace_back(name);
  colorValues_.push_back(GXPackedColor::FromColorRef(color));
  return static_cast<int>(colorNames_.size() - 1);
}

int CGXProperties::AddColorById(UINT stringId, COLORREF color) {
  CString name;
  // The fallback name, such as COLOR52232, keeps entries apart: two missing strings would
  // otherwise share the empty name, and AddColor would fold them into one.
  if (!GXLoadString(stringId, name) || name.IsEmpty()) name.Format("COLOR%u", stringId);
  return AddColor(name, color);
}

COLORREF CGXProperties::GetColor(int index) const {
  // A bad index gives 0, which cannot be told from black.
  if (index < 0 || index >= GetColorCount()) return 0;
  return colorValues_[static_cast<std::size_t>(index)].Drawing();
}

LPCTSTR CGXProperties::GetColorName(int index) const {
  if (index < 0 || index >= GetColorCount()) return nullptr;
  // Points into the stored string, so it must not be kept across a change to the colour list.
  return colorNames_[static_cast<std::size_t>(index)];
}

int CGXProperties::AddToken(LPCTSTR text) {
  tokens_.emplace_back(text);
  return static_cast<int>(tokens_.size() - 1);
}

void CGXProperties::SetUserProperty(WORD id, const CGXStyle& style) {
  auto it = userProperties_.find(id);
  if (it != userProperties_.end()) {
    // The clone is made before the old style is freed, so `style` may be the stored one itself.
    // The name stays as first loaded.
    it->second.style.reset(style.Clone());
    return;
  }
  UserProperty& p = userProperties_[id];
  p.id = id;
  if (!GXLoadString(id, p.name)) p.name.Format("USERPROP%u", static_cast<unsigned>(id));
  p.style.reset(style.Clone());
}

void CGXProperties::ChangeUserProperty(WORD id, const CGXStyle& style) {
  auto it = userProperties_.find(id);
  // Unlike SetUserProperty, this never creates an entry: an unknown id throws.
  if (it == userProperties_.end()) AfxThrowResourceException();
  it->second.style->ChangeStyle(style, 0);
}

const CGXStyle& CGXProperties::GetUserProperty(WORD id) const {
  auto it = userProperties_.find(id);
  // Unknown ids share one empty style, so callers need no null test.
  return it == userProperties_.end() ? empty_ : *it->second.style;
}

void CGXProperties::AddDefaultUserProperties() {
  CString choices;
  for (int i = 0; i < 5; ++i) {
    // Newlines stand only between the names, so the list gets no empty last choice.
    if (i > 0) choices += "\n";
    choices += m_frameNames[i];
  }
  CGXStyle frame;
  frame.SetControl(52529).SetChoiceList(choices).SetValue(m_frameNames[0]);
  SetUserProperty(51005, frame);
}

void CGXProperties::RemoveAll() {
  // Names and values must be cleared together to keep their indexes matched. Tokens, header and
  // footer stay.
  colorNames_.clear();
  colorValues_.clear();
  userProperties_.clear();
}

CGXGridCore* CGXProperties::GetPrintGrid() const { return GXLookupAppEntry(this); }

CGXAbstractGridPrintImp* CGXProperties::PrintFeature() const {
  CGXGridCore* grid = GetPrintGrid();
  return grid != nullptr ? grid->m_pPrintImp : nullptr;
}

void CGXProperties::PrintHeaderFooter(CDC* dc, void* info, CDocument* document, CGXGridParam* param) {
  if (CGXAbstractGridPrintImp* imp = PrintFeature()) imp->PrintHeaderFooter(*this, dc, info, document, param);
}

int CGXProperties::CalcHeaderFooterHeight(CDC* dc, CGXData* headerOrFooter, CGXStylesMap* map) {
  CGXAbstractGridPrintImp* imp = PrintFeature();
  return imp != nullptr ? imp->CalcHeaderFooterHeight(*this, dc, headerOrFooter, map) : 0;
}

void CGXProperties::DrawHeaderFooter(CDC* dc, void* info, const RECT& rect, CGXData* headerOrFooter,
                                     CGXStylesMap* map) {
  if (CGXAbstractGridPrintImp* imp = PrintFeature()) imp->DrawHeaderFooter(*this, dc, info, rect, headerOrFooter, map);
}

CString CGXProperties::SubstTokenText(LPCTSTR text) {
  CGXAbstractGridPrintImp* imp = PrintFeature();
  return imp != nullptr ? imp->SubstTokens(*this, text) : CString();
}

CString CGXProperties::GetTokenValue(int token, CString& rest) {
  CGXAbstractGridPrintImp* imp = PrintFeature();
  return imp != nullptr ? imp->GetTokenValue(*this, token, rest) : CString();
}

CString CGXProperties::GetTokenArgs(CString& rest) {
  CGXAbstractGridPrintImp* imp = PrintFeature();
  return imp != nullptr ? imp->GetTokenArgs(*this, rest) : CString();
}

CString CGXProperties::GetPrintText(int index) const {
  // Bounded by the values themselves, not by tokens_, as the two lists are filled separately and
  // may differ in length.
  if (index < 0 || static_cast<std::size_t>(index) >= m_tokenValues.size()) return CString();
  return m_tokenValues[static_cast<std::size_t>(index)];
}
