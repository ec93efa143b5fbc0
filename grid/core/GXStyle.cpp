/*
 * Keeps the attributes of a cell in layers: a setter such as SetTextColor stores a value and turns
 * on its bit in include_, and ChangeStyle looks at those bits to merge, fill, copy or remove
 * attributes between two styles. LoadBaseStyle builds on that by filling the gaps of a style from
 * its chain of base styles. Colours pass through GXPackedColor, so a system colour stays an index
 * until it is drawn. Borders, font and user attributes live in separately allocated objects that
 * exist on demand, and Assign copies their contents instead of sharing them. Comparing, archiving
 * and profile access are handed to implementations registered in the application data.
 */
#include "grid/core/GXStyle.h"

#include <set>

#include "grid/core/GXAppData.h"
#include "grid/core/GXStylesMap.h"
#include "platform/window/Messages.h"

// ------------------------------------------------------------ packed colours

GXPackedColor GXPackedColor::FromColorRef(COLORREF color) {
  const DWORD top = color >> 24;
  GXPackedColor c;
  // A top byte in this range marks a system colour in the form Transfer produces. 0xF9 is 249, so
  // the index is 254 - 249 = 5, and the RGB part below it is dropped because the index alone
  // decides the colour.
  if (top >= 0x41 && top <= 0xFE) {
    c.mode = 3;
    c.value = 254 - top;
  } else {
    // For other top bytes the low two bits become the mode: 0x02112233 gives mode 2 and value
    // 0x112233.
    c.mode = static_cast<BYTE>(top & 3);
    c.value = color & 0xFFFFFFu;
  }
  return c;
}

COLORREF GXPackedColor::Drawing() const {
  // The index is looked up on each call, so a changed system colour shows at the next drawing
  // without touching the style.
  if (mode == 3) return GXGetSysColor(static_cast<int>(value)) & 0xFFFFFFu;
  return value | (static_cast<DWORD>(mode) << 24);
}

COLORREF GXPackedColor::Transfer() const {
  // Unlike Drawing, this form survives a trip through FromColorRef: index 8 puts 254 - 8 = 246 on
  // top, which is read back as index 8. The lower 24 bits carry the current RGB for callers that
  // ignore the top byte.
  if (mode == 3) return (GXGetSysColor(static_cast<int>(value)) & 0xFFFFFFu) | ((254u - value) << 24);
  return value | (static_cast<DWORD>(mode) << 24);
}

// ---------------------------------------------------------------- pen record

CGXStyleBorder& CGXStyleBorder::Set(UINT s, UINT w, COLORREF c) {
  // Masking keeps the style within 3 bits. Style 7 is the "not set" mark, so passing it here ends
  // up as a solid pen through SetInclude.
  style = s & 7;
  width = w & 0xFFFF;
  color = GXPackedColor::FromColorRef(c);
  return SetInclude(TRUE);
}

CGXStyleBorder& CGXStyleBorder::SetStyle(UINT s) {
  style = s & 7;
  return SetInclude(TRUE);
}

CGXStyleBorder& CGXStyleBorder::SetWidth(UINT w) {
  // On a pen that was not set, giving just a width also makes it solid, since SetInclude replaces
  // the "not set" mark.
  width = w & 0xFFFF;
  return SetInclude(TRUE);
}

CGXStyleBorder& CGXStyleBorder::SetColor(COLORREF c) {
  color = GXPackedColor::FromColorRef(c);
  return SetInclude(TRUE);
}

CGXStyleBorder& CGXStyleBorder::SetInclude(BOOL include) {
  if (!include) {
    // The style itself doubles as the flag, so switching a pen off forgets its style, while width
    // and colour stay. A dashed pen switched off and on again comes back solid.
    style = kNotSet;
  } else if (style == kNotSet) {
    style = PS_SOLID;
  }
  return *this;
}

LOGPEN CGXStyleBorder::GetLogPenCopy() const {
  LOGPEN pen{};
  pen.lopnStyle = style;
  pen.lopnWidth.x = static_cast<LONG>(width);
  pen.lopnWidth.y = 0;
  pen.lopnColor = GetColor();
  return pen;
}

const LOGPEN& CGXStyleBorder::GetLogPen() const {
  // One record serves all borders: two references taken in a row point to the same pen, the later
  // one. Use GetLogPenCopy to hold or compare pens.
  static LOGPEN shared;
  shared = GetLogPenCopy();
  return shared;
}

BOOL CGXStyleBorder::MakeLineBrush(CGXStyleInterior& out, const CGXStyleInterior& lineBrush, BOOL horizontal,
                                   BOOL monochrome) const {
  // A null pen draws no line of its own, so the caller's line brush is passed on unchanged.
  if (style == PS_NULL) {
    out = lineBrush;
    return TRUE;
  }
  // Dash, dot, dash-dot and dash-dot-dot (1 to 4) have patterns. For other styles FALSE is
  // returned and out is left untouched.
  if (style < 1 || style > 4) return FALSE;
  // out must be a different object from lineBrush, because the style and colours of lineBrush are
  // still read after out has changed.
  out = lineBrush;
  // Horizontal lines use patterns 33 to 36 and vertical ones 37 to 40, so a dotted vertical line
  // (style 2) takes 38. All of them lie below 41, where GetLogBrushCopy turns to a hollow brush.
  out.SetPattern(horizontal ? 32 + style : 36 + style);
  if (monochrome) {
    out.back = GXPackedColor::FromColorRef(RGB(255, 255, 255));
    out.fill = GXPackedColor::FromColorRef(RGB(0, 0, 0));
  } else {
    out.fill = color;
    // The gaps between the dashes show what the line brush would have painted there: its fill if
    // it is solid, otherwise its background colour.
    out.back = lineBrush.brushStyle != BS_SOLID ? lineBrush.back : lineBrush.fill;
  }
  return TRUE;
}

// -------------------------------------------------------------- brush record

CGXStyleInterior& CGXStyleInterior::SetDefault() {
  brushStyle = BS_SOLID;
  hatch = 0;
  fill = GXPackedColor::FromColorRef(RGB(0, 0, 0));
  back = GXPackedColor::FromColorRef(RGB(255, 255, 255));
  // 63 stands for no pattern: it is beyond the last bitmap, so switching to BS_PATTERN without
  // choosing an index gives a hollow brush.
  pattern = 63;
  return *this;
}

CGXStyleInterior& CGXStyleInterior::Set(UINT s, COLORREF c, UINT h) {
  // Two bits hold solid, hollow, hatched and pattern (0 to 3). The mask keeps the style from
  // spilling over when Word2 packs it.
  brushStyle = s & 3;
  fill = GXPackedColor::FromColorRef(c);
  hatch = h & 7;
  back = GXPackedColor::FromColorRef(RGB(255, 255, 255));
  pattern = 63;
  return *this;
}

CGXStyleInterior& CGXStyleInterior::SetStyle(UINT s) {
  brushStyle = s & 3;
  return *this;
}

CGXStyleInterior& CGXStyleInterior::SetColor(COLORREF c) {
  fill = GXPackedColor::FromColorRef(c);
  return *this;
}

CGXStyleInterior& CGXStyleInterior::SetBackColor(COLORREF c) {
  back = GXPackedColor::FromColorRef(c);
  return *this;
}

CGXStyleInterior& CGXStyleInterior::SetPattern(UINT index) {
  // Choosing an index also switches the brush to BS_PATTERN, as the index has no effect in the
  // other styles.
  pattern = index & 63;
  brushStyle = BS_PATTERN;
  return *this;
}

LOGBRUSH CGXStyleInterior::GetLogBrushCopy() const {
  LOGBRUSH lb{};
  lb.lbStyle = brushStyle;
  lb.lbHatch = hatch;
  lb.lbColor = GetColor();
  if (brushStyle == BS_PATTERN) {
    // Patterns exist for 0 to 40. From 41 up to the 6-bit limit of 63 there is no bitmap to pass,
    // so the brush becomes hollow.
    if (pattern >= 41) {
      lb.lbStyle = BS_HOLLOW;
      lb.lbHatch = 0;
    } else {
      // For a pattern brush Windows expects the bitmap handle in lbHatch, so it replaces the hatch
      // index stored above.
      lb.lbHatch = reinterpret_cast<std::uintptr_t>(GXGetPatternBitmapHandle(static_cast<int>(pattern)));
    }
  }
  return lb;
}

const LOGBRUSH& CGXStyleInterior::GetLogBrush() const {
  // Shared by all interiors in the same way as the pen record of GetLogPen.
  static LOGBRUSH shared;
  shared = GetLogBrushCopy();
  return shared;
}

DWORD CGXStyleInterior::Word1() const {
  // From the low end: hatch in bits 0-2, fill mode in 3-4, back mode in 5-6 and the fill value in
  // 7-30. Together with Word2 this covers every field, so a new field must be packed too or
  // differing brushes would get the same key.
  return (hatch & 7) | (static_cast<DWORD>(fill.mode & 3) << 3) | (static_cast<DWORD>(back.mode & 3) << 5) |
         ((fill.value & 0xFFFFFFu) << 7);
}

DWORD CGXStyleInterior::Word2() const {
  // Back value in bits 0-23, pattern in 24-29, brush style in 30-31. The default interior (white
  // back, pattern 63, solid) gives 0x3FFFFFFF.
  return (back.value & 0xFFFFFFu) | ((pattern & 63) << 24) | ((brushStyle & 3) << 30);
}

// --------------------------------------------------------------------- style

IMPLEMENT_SERIAL(CGXStyle, CObject, 0)

CGXStyle::CGXStyle(const CGXStyle& other) : CObject() { Assign(other); }

// During destruction the virtual call resolves to this class's Free, so an override in a derived
// class is not run from here.
CGXStyle::~CGXStyle() { Free(); }

// Numbers and flags such as the maximum length or the alignment keep their old contents; with
// include_ at 0 they no longer count.
void CGXStyle::Free() {
  borders_.reset();
  font_.reset();
  dataWord_ = 0;
  value_.Empty();
  choices_.Empty();
  if (include_ != 0) {
    include_ = 0;
    ReleaseUserAttributes();
  }
}

void CGXStyle::ReleaseUserAttributes() { userAttrs_.reset(); }

CGXStyle* CGXStyle::Clone() const { return new CGXStyle(*this); }

CGXStyle& CGXStyle::SetInclude(Attr a, BOOL on) {
  if (on) {
    include_ |= 1u << a;
  } else {
    include_ &= ~(1u << a);
    // The value is the one attribute whose contents go with its flag. The others stay stored, so
    // turning their flag on again brings the old setting back.
    if (a == kValue) value_.Empty();
  }
  return *this;
}

DWORD CGXStyle::ConvertIncludeBits() const {
  // The mask form swaps FloodCell and FloatCell.
  DWORD mask = include_ & ((1u << kAttrCount) - 1) & ~((1u << kFloodCell) | (1u << kFloatCell));
  // In include_ FloodCell is bit 21 and FloatCell bit 22. A style with just FloodCell set holds
  // 0x200000 and returns 0x400000.
  if (GetInclude(kFloodCell)) mask |= 1u << 22;
  if (GetInclude(kFloatCell)) mask |= 1u << 21;
  return mask;
}

// Reverses ConvertIncludeBits. It moves flags alone: clearing the value flag this way does not
// empty the text as SetInclude does.
CGXStyle& CGXStyle::SetIncludeMask(DWORD mask) {
  if (mask == 0) {
    include_ = 0;
    return *this;
  }
  DWORD flags = mask & ((1u << kAttrCount) - 1) & ~((1u << 21) | (1u << 22));
  if (mask & (1u << 22)) flags |= 1u << kFloodCell;
  if (mask & (1u << 21)) flags |= 1u << kFloatCell;
  // Bits above the known attributes are kept from include_ and ignored in the mask; a zero mask,
  // handled above, clears those as well.
  include_ = (include_ & ~((1u << kAttrCount) - 1)) | flags;
  return *this;
}

// ------------------------------------------------------------------- setters

CGXStyle& CGXStyle::SetHorizontalAlignment(UINT dt) {
  // The whole argument is compared, so DT_CENTER combined with other DT_ flags falls back to left.
  // Pass the alignment flag alone.
  horzAlign_ = dt == DT_CENTER ? 1 : dt == DT_RIGHT ? 2 : 0;
  return SetInclude(kHorzAlign, TRUE);
}

CGXStyle& CGXStyle::SetVerticalAlignment(UINT dt) {
  // Stored as 0 to 2 like the horizontal alignment, and turned back into DT_ flags by the getter.
  vertAlign_ = dt == DT_VCENTER ? 1 : dt == DT_BOTTOM ? 2 : 0;
  return SetInclude(kVertAlign, TRUE);
}

UINT CGXStyle::GetHorizontalAlignment() const { return horzAlign_ == 1 ? DT_CENTER : horzAlign_ == 2 ? DT_RIGHT : DT_LEFT; }
UINT CGXStyle::GetVerticalAlignment() const { return vertAlign_ == 1 ? DT_VCENTER : vertAlign_ == 2 ? DT_BOTTOM : DT_TOP; }

// Just the lowest bit is stored, so callers must pass 0 or 1: a BOOL of 2 would be stored as
// FALSE.
#define GX_FLAG_SETTER(Name, member, A) \
  CGXStyle& CGXStyle::Set##Name(BOOL on) { \
    member = on & 1; \
    return SetInclude(A, TRUE); \
  }
GX_FLAG_SETTER(ReadOnly, readOnly_, kReadOnly)
GX_FLAG_SETTER(WrapText, wrapText_, kWrapText)
GX_FLAG_SETTER(AllowEnter, allowEnter_, kAllowEnter)
GX_FLAG_SETTER(VerticalScrollbar, vertScroll_, kVertScroll)
GX_FLAG_SETTER(Enabled, enabled_, kEnabled)
GX_FLAG_SETTER(TriState, triState_, kTriState)
GX_FLAG_SETTER(AutoSize, autoSize_, kAutoSize)
GX_FLAG_SETTER(FloodCell, floodCell_, kFloodCell)
GX_FLAG_SETTER(FloatCell, floatCell_, kFloatCell)
#undef GX_FLAG_SETTER

CGXStyle& CGXStyle::SetControl(WORD id) {
  controlId_ = id;
  return SetInclude(kControl, TRUE);
}

CGXStyle& CGXStyle::SetInterior(const CGXStyleInterior& interior) {
  interior_ = interior;
  return SetInclude(kInterior, TRUE);
}

CGXStyle& CGXStyle::SetInteriorColor(COLORREF color) {
  // Hatch, pattern and back colour stay as they were; the solid style keeps them from showing.
  interior_.fill = GXPackedColor::FromColorRef(color);
  interior_.brushStyle = BS_SOLID;
  return SetInclude(kInterior, TRUE);
}

CGXStyle& CGXStyle::SetTextColor(COLORREF color) {
  textColor_ = GXPackedColor::FromColorRef(color);
  return SetInclude(kTextColor, TRUE);
}

CGXStyle& CGXStyle::SetValue(LPCTSTR text) {
  value_ = text != nullptr ? text : "";
  // New text starts with type 0, so a caller that wants another type must set it after this call,
  // as SetValueNumber and TakeScalar do.
  valueType_ = 0;
  return SetInclude(kValue, TRUE);
}

CGXStyle& CGXStyle::SetValueNumber(DWORD number) {
  CString text;
  text.Format("%lu", static_cast<unsigned long>(number));
  SetValue(text);
  valueType_ = 1;
  return *this;
}

CGXStyle& CGXStyle::SetChoiceList(const CString& list) {
  choices_ = list;
  return SetInclude(kChoiceList, TRUE);
}

CGXStyle& CGXStyle::SetMaxLength(WORD n) {
  maxLength_ = n;
  return SetInclude(kMaxLength, TRUE);
}

CGXStyle& CGXStyle::SetBaseStyle(UINT id) {
  // Ids are cut to 8 bits: 300 would be stored as 44.
  baseStyle_ = id & 0xFF;
  return SetInclude(kBaseStyle, TRUE);
}

CGXStyle& CGXStyle::SetDraw3dFrame(UINT code) {
  draw3d_ = code & 3;
  return SetInclude(kDraw3dFrame, TRUE);
}

CGXStyle& CGXStyle::SetDataWord(DWORD word) {
  dataWord_ = word;
  return SetInclude(kDataWord, TRUE);
}

CGXStyle& CGXStyle::SetMergeCell(UINT mode) {
  mergeCell_ = mode & 7;
  return SetInclude(kMergeCell, TRUE);
}

CGXStyle& CGXStyle::SetFormat(UINT code) {
  format_ = code & 31;
  return SetInclude(kFormat, TRUE);
}

CGXStyle& CGXStyle::SetPlaces(UINT places) {
  places_ = places & 15;
  return SetInclude(kPlaces, TRUE);
}

void CGXStyle::EnsureBorders() {
  // The new array holds four pens that are not set, so allocating it does not by itself give the
  // cell a border.
  if (!borders_) borders_ = std::make_unique<std::array<CGXStyleBorder, 4>>();
}

CGXStyle& CGXStyle::SetBorder(int side, const CGXStyleBorder& border) {
  EnsureBorders();
  if (side == kAllSides) {
    borders_->fill(border);
  } else if (side >= 0 && side < 4) {
    (*borders_)[static_cast<std::size_t>(side)] = border;
  }
  return SetInclude(kBorders, TRUE);
}

// Takes exactly four pens in the order top, left, bottom, right; null removes the borders and
// their flag.
CGXStyle& CGXStyle::SetBorders(const CGXStyleBorder* four) {
  if (four == nullptr) {
    borders_.reset();
    return SetInclude(kBorders, FALSE);
  }
  EnsureBorders();
  for (std::size_t i = 0; i < 4; ++i) (*borders_)[i] = four[i];
  return SetInclude(kBorders, TRUE);
}

CGXStyle& CGXStyle::SetIncludeBorder(int side, BOOL on) {
  EnsureBorders();
  if (side == kAllSides) {
    for (auto& b : *borders_) b.SetInclude(on);
    return SetInclude(kBorders, on);
  }
  if (side >= 0 && side < 4) (*borders_)[static_cast<std::size_t>(side)].SetInclude(on);
  BOOL any = FALSE;
  for (const auto& b : *borders_) any = any || b.GetInclude();
  // The kBorders flag follows the sides: with top and left set, switching off top leaves it on,
  // and switching off left as well clears it.
  return SetInclude(kBorders, any);
}

BOOL CGXStyle::HasBorder(int side) const {
  // The style's flag, the array and the side's own pen must all agree, because kBorders can be on
  // while a single side is not set.
  return GetInclude(kBorders) && borders_ && side >= 0 && side < 4 &&
         (*borders_)[static_cast<std::size_t>(side)].GetInclude();
}

const CGXStyleBorder& CGXStyle::GetBorders(int side) const {
  static const CGXStyleBorder none;
  // The kBorders flag is not looked at here, so ask HasBorder first whether the pen counts. A
  // missing pen gives a shared one that is not set, which keeps the reference valid.
  if (!borders_ || side < 0 || side >= 4) return none;
  return (*borders_)[static_cast<std::size_t>(side)];
}

CGXStyle& CGXStyle::SetFont(const CGXFont& font, int mode) {
  // Mode 3 is the removing mode, as in ChangeStyle, so a style without a set font has nothing to
  // change and must not gain one.
  if (mode == 3) {
    if (GetInclude(kFont) && font_) font_->ChangeFont(font, 3);
    return *this;
  }
  if (font_) {
    // A font already held is changed under the given mode instead of being replaced; without one
    // the new font is copied whole.
    font_->ChangeFont(font, mode);
  } else {
    font_ = std::make_unique<CGXFont>(font);
  }
  return SetInclude(kFont, TRUE);
}

const CGXFont& CGXStyle::GetFont() const {
  static const CGXFont none;
  return font_ ? *font_ : none;
}

// Creates an empty font on demand but leaves the kFont flag alone, so a caller that fills it in
// must also set the flag.
CGXFont& CGXStyle::GetFontRef() {
  if (!font_) font_ = std::make_unique<CGXFont>();
  return *font_;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, CGXAbstractUserAttribute* attribute) {
  if (!userAttrs_) userAttrs_ = std::make_unique<CGXUserAttributeMap>();
  userAttrs_->SetAttribute(id, attribute);
  return SetInclude(kUserAttr, TRUE);
}

CGXStyle& CGXStyle::SetUserAttributeText(WORD id, LPCTSTR text) {
  // No pointer to the new attribute is kept here, so its lifetime rests with the map.
  return SetUserAttribute(id, new CGXUserAttribute(text));
}

CGXStyle& CGXStyle::SetUserAttributes(const CGXUserAttributeMap* map) {
  if (map == nullptr || map->IsEmpty()) {
    userAttrs_.reset();
    return SetInclude(kUserAttr, FALSE);
  }
  // The style's own map can be passed in through GetUserAttributeMap; changing a map from itself
  // is avoided.
  if (map == userAttrs_.get()) return SetInclude(kUserAttr, TRUE);
  if (!userAttrs_) userAttrs_ = std::make_unique<CGXUserAttributeMap>();
  userAttrs_->ChangeMap(*map, 2);
  return SetInclude(kUserAttr, TRUE);
}

BOOL CGXStyle::HasUserAttribute(WORD id) const { return userAttrs_ && userAttrs_->Lookup(id) != nullptr; }

const CGXAbstractUserAttribute& CGXStyle::GetUserAttribute(WORD id) const {
  // Returned for an id that is not there, so callers get a valid reference. HasUserAttribute tells
  // a missing attribute from an empty one.
  static const CGXUserAttribute empty;
  if (userAttrs_) {
    if (const CGXAbstractUserAttribute* a = userAttrs_->Lookup(id)) return *a;
  }
  return empty;
}

// --------------------------------------------------------- whole-style work

CGXStyle& CGXStyle::Assign(const CGXStyle& o) {
  // Without this, assigning a style with no flags to itself would run Free on it.
  if (&o == this) return *this;
  // A source without flags has nothing that counts, so the target is emptied and the stored
  // numbers are not copied.
  if (!o.HasAnyInclude()) {
    Free();
    return *this;
  }
  include_ = o.include_;
  interior_ = o.interior_;
  maxLength_ = o.maxLength_;
  controlId_ = o.controlId_;
  dataWord_ = o.dataWord_;
  draw3d_ = o.draw3d_;
  readOnly_ = o.readOnly_;
  vertScroll_ = o.vertScroll_;
  wrapText_ = o.wrapText_;
  allowEnter_ = o.allowEnter_;
  enabled_ = o.enabled_;
  triState_ = o.triState_;
  autoSize_ = o.autoSize_;
  floodCell_ = o.floodCell_;
  floatCell_ = o.floatCell_;
  mergeCell_ = o.mergeCell_;
  horzAlign_ = o.horzAlign_;
  vertAlign_ = o.vertAlign_;
  valueType_ = o.valueType_;
  textColor_ = o.textColor_;
  baseStyle_ = o.baseStyle_;
  format_ = o.format_;
  places_ = o.places_;
  value_ = o.GetInclude(kValue) ? o.value_ : CString();
  choices_ = o.GetInclude(kChoiceList) ? o.choices_ : CString();
  // Contents whose flag is clear are not carried over, here as with the value, choice list,
  // borders and font.
  SetUserAttributes(o.GetInclude(kUserAttr) ? o.userAttrs_.get() : nullptr);
  // SetUserAttributes sets or clears kUserAttr by the map it gets, so the flags are copied again
  // to match the source exactly.
  include_ = o.include_;
  if (o.GetInclude(kBorders) && o.borders_) {
    EnsureBorders();
    *borders_ = *o.borders_;
  } else {
    borders_.reset();
  }
  if (o.GetInclude(kFont) && o.font_) {
    if (font_) {
      font_->ChangeFont(*o.font_, 2);
    } else {
      font_ = std::make_unique<CGXFont>(*o.font_);
    }
  } else {
    font_.reset();
  }
  return *this;
}

// Goes through the setters, so the flag is turned on together with the value.
void CGXStyle::TakeScalar(const CGXStyle& o, Attr a) {
  switch (a) {
    case kHorzAlign: SetHorizontalAlignment(o.GetHorizontalAlignment()); break;
    case kVertAlign: SetVerticalAlignment(o.GetVerticalAlignment()); break;
    case kReadOnly: SetReadOnly(o.readOnly_); break;
    case kFloatCell: SetFloatCell(o.floatCell_); break;
    case kFloodCell: SetFloodCell(o.floodCell_); break;
    case kMergeCell: SetMergeCell(o.mergeCell_); break;
    case kDraw3dFrame: SetDraw3dFrame(o.draw3d_); break;
    case kMaxLength: SetMaxLength(o.maxLength_); break;
    case kVertScroll: SetVerticalScrollbar(o.vertScroll_); break;
    // The transfer form keeps a system colour as an index; the drawing form would freeze it at
    // today's RGB.
    case kTextColor: SetTextColor(o.ResolveTextColor()); break;
    case kWrapText: SetWrapText(o.wrapText_); break;
    case kAutoSize: SetAutoSize(o.autoSize_); break;
    case kAllowEnter: SetAllowEnter(o.allowEnter_); break;
    case kEnabled: SetEnabled(o.enabled_); break;
    case kTriState: SetTriState(o.triState_); break;
    case kControl: SetControl(o.controlId_); break;
    case kInterior: SetInterior(o.interior_); break;
    case kValue:
      SetValue(o.value_);
      // SetValue has just reset the type to 0, so it is copied afterwards.
      valueType_ = o.valueType_;
      break;
    case kFormat: SetFormat(o.format_); break;
    case kPlaces: SetPlaces(o.places_); break;
    case kBaseStyle: SetBaseStyle(o.baseStyle_); break;
    case kChoiceList: SetChoiceList(o.choices_); break;
    case kDataWord: SetDataWord(o.dataWord_); break;
    // Borders, font and user attributes are merged part by part in ChangeStyle itself.
    default: break;
  }
}

// Mode 0 lets other override, 1 fills in what is not set here, 2 copies, and 3 removes what other
// sets. Say this style has red text and no value, and other has blue text and the value "x": mode
// 0 gives blue and "x", mode 1 red and "x", mode 3 leaves the text colour not set.
CGXStyle& CGXStyle::ChangeStyle(const CGXStyle& other, int mode) {
  if (&other == this) return *this;
  static constexpr Attr kRemoveOrder[] = {kHorzAlign, kVertAlign, kReadOnly, kFloatCell, kFloodCell, kMergeCell,
                                         kDraw3dFrame, kMaxLength, kVertScroll, kTextColor, kWrapText, kAutoSize,
                                         kAllowEnter, kEnabled, kTriState, kControl, kInterior, kBorders, kFont,
                                         kValue, kBaseStyle, kChoiceList, kUserAttr, kDataWord, kFormat, kPlaces};
  if (mode == 3) {
    if (!other.HasAnyInclude()) return *this;
    // Removal goes by the flags of other; its values need not equal the ones here.
    for (Attr a : kRemoveOrder) {
      if (!other.GetInclude(a)) continue;
      switch (a) {
        case kBorders:
          if (GetInclude(kBorders) && other.borders_) {
            // Sides go one by one, so sides that other does not set survive; SetIncludeBorder
            // clears kBorders with the last one.
            for (int side = 0; side < 4; ++side)
              if ((*other.borders_)[static_cast<std::size_t>(side)].GetInclude()) SetIncludeBorder(side, FALSE);
          }
          break;
        case kFont:
          if (GetInclude(kFont) && font_ && other.font_) font_->ChangeFont(*other.font_, 3);
          break;
        case kUserAttr:
          if (userAttrs_ && other.userAttrs_ && !other.userAttrs_->IsEmpty()) userAttrs_->ChangeMap(*other.userAttrs_, 3);
          break;
        default:
          SetInclude(a, FALSE);
          break;
      }
    }
    return *this;
  }
  // Tested before the empty source below, because in mode 2 an empty source has to clear this
  // style. With nothing set here, modes 0 and 1 come to a copy too.
  if (mode == 2 || !HasAnyInclude()) return Assign(other);
  if (!other.HasAnyInclude()) return *this;

  const bool all = mode == 0;
  auto take = [&](Attr a) {
    if (other.GetInclude(a) && (all || !GetInclude(a))) TakeScalar(other, a);
  };
  for (Attr a : {kHorzAlign, kVertAlign, kReadOnly, kFloatCell, kFloodCell, kMergeCell, kDraw3dFrame, kMaxLength,
                 kVertScroll, kTextColor, kWrapText, kAutoSize, kAllowEnter, kEnabled, kTriState, kControl, kInterior})
    take(a);

  if (other.GetInclude(kBorders) && other.borders_) {
    for (int side = 0; side < 4; ++side) {
      const CGXStyleBorder& b = (*other.borders_)[static_cast<std::size_t>(side)];
      if (!b.GetInclude()) continue;
      // Each side counts as an attribute of its own: in mode 1, with top set here and top and left
      // in other, just left is taken.
      if (all || !GetInclude(kBorders) || !borders_ || !(*borders_)[static_cast<std::size_t>(side)].GetInclude())
        SetBorder(side, b);
    }
  }

  if (other.GetInclude(kFont) && other.font_) {
    if (GetInclude(kFont) && font_) {
      font_->ChangeFont(*other.font_, mode);
    } else {
      // Also replaces a font left over from before whose flag is clear, so its old settings do not
      // mix in.
      font_ = std::make_unique<CGXFont>(*other.font_);
      SetInclude(kFont, TRUE);
    }
  }

  for (Attr a : {kValue, kFormat, kPlaces, kBaseStyle, kChoiceList}) take(a);

  // Here the presence of attributes in the map decides, not the kUserAttr flag of other.
  if (other.userAttrs_ && !other.userAttrs_->IsEmpty()) {
    if (!userAttrs_) userAttrs_ = std::make_unique<CGXUserAttributeMap>();
    userAttrs_->ChangeMap(*other.userAttrs_, mode);
    SetInclude(kUserAttr, TRUE);
  }
  take(kDataWord);
  return *this;
}

CGXStyle& CGXStyle::LoadBaseStyle(const CGXStylesMap& map) {
  // A chain that comes back to a style already visited ends the walk.
  std::set<UINT> visited;
  const CGXStyle* reached = this;
  // Walks from the nearest base outwards. With base 3, which itself has base 1, style 3 fills gaps
  // first and then 1, so the nearer style wins.
  while (reached->GetInclude(kBaseStyle)) {
    const UINT id = reached->baseStyle_;
    // With 3 based on 1 and 1 based on 3, the second visit to 3 stops here; otherwise the loop
    // would not end.
    if (!visited.insert(id).second) break;
    const CGXStyle* base = nullptr;
    // An id without an entry ends the walk and keeps what was gathered so far.
    if (!map.LookupEntry(static_cast<WORD>(id), base) || base == nullptr) break;
    // Mode 1 leaves this style's own base id in place, which is why reached, not this, leads on to
    // the next base.
    ChangeStyle(*base, 1);
    reached = base;
  }
  return *this;
}

// Turns on every attribute except borders, base style and user attributes, so a style filled from
// it in mode 1 has no other gaps.
CGXStyle& CGXStyle::SetDefaultStyle() {
  Free();
  SetHorizontalAlignment(DT_LEFT);
  SetVerticalAlignment(DT_TOP);
  SetReadOnly(FALSE);
  SetControl(52512);
  // Passed as index 5 with 249 on top, so the interior stores the system colour itself and follows
  // later changes to it.
  SetInterior(CGXStyleInterior(GXPackedColor{3, COLOR_WINDOW}.Transfer()));
  SetTextColor(GXPackedColor{3, COLOR_WINDOWTEXT}.Transfer());
  SetWrapText(TRUE);
  SetAllowEnter(FALSE);
  SetFont(CGXFont().SetDefault(), 0);
  SetValue("");
  SetChoiceList(CString());
  SetVerticalScrollbar(FALSE);
  SetMaxLength(0);
  SetEnabled(TRUE);
  SetTriState(FALSE);
  SetDraw3dFrame(0);
  SetAutoSize(FALSE);
  SetDataWord(0);
  SetFloodCell(TRUE);
  SetFloatCell(TRUE);
  SetMergeCell(0);
  SetFormat(0);
  SetPlaces(13);
  return *this;
}

BOOL CGXStyle::IsSubSet(const CGXStyle& other) const {
  CGXAbstractStyleCompareSubsetImp* imp = GXGetAppData()->m_pStyleCompareSubsetImp;
  // Without a registered implementation the answer is FALSE, even for equal styles.
  return imp != nullptr && imp->ContainsStyle(*this, other);
}

void CGXStyle::Serialize(CArchive& ar) { SerializeEx(ar, nullptr); }

void CGXStyle::SerializeEx(CArchive& ar, const CGXStylesMap* map) {
  // Without an implementation nothing is read or written and no error is raised, so it must be
  // registered before styles are archived.
  if (CGXAbstractStyleSerializeImp* imp = GXGetAppData()->m_pStyleSerializeImp) imp->SerializeStyle(*this, ar, map);
}

void CGXStyle::WriteProfile(LPCTSTR section, const CGXStylesMap* map) const {
  if (CGXAbstractGridProfileImp* imp = GXGetAppData()->m_pGridProfileImp) imp->WriteStyle(*this, section, map);
}

BOOL CGXStyle::ReadProfile(LPCTSTR section, const CGXStylesMap* map) {
  CGXAbstractGridProfileImp* imp = GXGetAppData()->m_pGridProfileImp;
  // FALSE also covers the case that no profile implementation is registered; the style is then
  // unchanged.
  return imp != nullptr ? imp->ReadStyle(*this, section, map) : FALSE;
}

// The cast relies on ReadObject being given the expected class. The result is null where no object
// was stored.
CGXStyle* GXReadStyle(CArchive& ar) { return static_cast<CGXStyle*>(ar.ReadObject(RUNTIME_CLASS(CGXStyle))); }
