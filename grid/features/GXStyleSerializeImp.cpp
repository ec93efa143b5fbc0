/*
 * Reads and writes cell styles, with their fonts, interiors and borders, as binary archive
 * records. A style or font record carries a schema number and a mask of the attributes present;
 * the values have no tags, so reading and writing must step through the same fields in the same
 * order. SerializeStyle settles which styles map resolves base styles, then hands over to
 * WriteStyle or ReadStyle, which share SerializeInterior, while the font travels as an archive
 * object. Writing uses the current schema, and reading branches on the stored one.
 */
#include "grid/features/GXStyleSerializeImp.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "grid/core/GXAppData.h"
#include "grid/core/GXFont.h"
#include "grid/core/GXStyle.h"
#include "grid/core/GXStylesMap.h"
#include "grid/core/GXUserAttribute.h"
#include "grid/features/GXTextForms.h"
#include "platform/base/Exceptions.h"

namespace {

// Bits of the include word as archived (FloatCell and FloodCell trade
// places with the in-memory word).
enum : DWORD {
  // These values are part of the file format: changing one would make existing archives misread.
  // The fields do not follow each other in bit order, so WriteStyle and ReadStyle define the
  // sequence, not this list.
  kArHorz = 1u << 0, kArVert = 1u << 1, kArReadOnly = 1u << 2, kArControl = 1u << 3, kArInterior = 1u << 4,
  kArTextColor = 1u << 5, kArWrap = 1u << 6, kArAllowEnter = 1u << 7, kArBorders = 1u << 8, kArFont = 1u << 9,
  kArValue = 1u << 10, kArChoices = 1u << 11, kArVScroll = 1u << 12, kArMaxLength = 1u << 13,
  kArBaseStyle = 1u << 14, kArEnabled = 1u << 15, kArTriState = 1u << 16, kAr3dFrame = 1u << 17,
  kArAutoSize = 1u << 19, kArDataWord = 1u << 20, kArFloat = 1u << 21, kArFlood = 1u << 22, kArMerge = 1u << 23,
  kArFormat = 1u << 24, kArPlaces = 1u << 25,
  kArUserAttr = 1u << 18,
  kArMask = (1u << 26) - 1,
  // The user attributes' map object, not bit 18, decides on reading: a
  // damaged file's bit 18 without a map is dropped.
  kArReadMask = kArMask & ~kArUserAttr,
};

// The value starts at zero and comes back as a result, so a read can stand inside an expression or
// be skipped by a condition.
DWORD ReadDword(CArchive& ar) {
  DWORD v = 0;
  ar >> v;
  return v;
}
WORD ReadWord(CArchive& ar) {
  WORD v = 0;
  ar >> v;
  return v;
}
BYTE ReadByte(CArchive& ar) {
  BYTE v = 0;
  ar >> v;
  return v;
}

// The styles map the style's base-style names refer to: the caller's, or
// the one a document put on the archive for its styles.
const CGXStylesMap* MapOf(CArchive& ar, const CGXStylesMap* map) {
  // A map from the caller wins. The archive's document pointer may hold a styles map instead of a
  // document, hence the cast to CObject and the run-time class check before it is used as one.
  if (map != nullptr || ar.m_pDocument == nullptr) return map;
  CObject* object = reinterpret_cast<CObject*>(ar.m_pDocument);
  return object->IsKindOf(RUNTIME_CLASS(CGXStylesMap)) ? static_cast<const CGXStylesMap*>(object) : nullptr;
}

}  // namespace

// ------------------------------------------------------------------- font

void CGXStyleSerializeImp::SerializeFont(CGXFont& font, CArchive& ar) {
  // In the mask, bits 0 to 2 say whether italic, underline and strikeout are set, and bits 3 to 5
  // hold their values. Italic on with underline explicitly off gives 1 + 8 + 2 = 11.
  if (ar.IsStoring()) {
    ar << kFontSchema;
    DWORD mask = 0;
    if (font.GetIncludeItalic()) mask |= 1u | (font.GetItalic() ? 8u : 0u);
    if (font.GetIncludeUnderline()) mask |= 2u | (font.GetUnderline() ? 16u : 0u);
    if (font.GetIncludeStrikeOut()) mask |= 4u | (font.GetStrikeOut() ? 32u : 0u);
    if (font.GetIncludeWeight()) mask |= 1u << 6;
    if (font.GetIncludeSize()) mask |= 1u << 7;
    if (font.GetIncludeOrientation()) mask |= 1u << 8;
    // A face index without an entry in the font state leaves bit 9 clear, so the reader expects no
    // name and stays in step.
    const GXFaceEntry* face = font.GetIncludeFaceName() ? GXGetFontState().EntryOfIndex(font.GetFaceIndex()) : nullptr;
    if (face != nullptr) mask |= 1u << 9;
    ar << mask;
    if (mask & (1u << 6)) ar << static_cast<WORD>(font.GetWeight());
    // Tenths of a point, cut to a whole number: 10.75 points are 43 quarters, and 430 / 4 gives
    // 107. The reader takes 107 * 0.4 = 42.8, rounds it to 43 and has 10.75 again.
    if (mask & (1u << 7)) ar << static_cast<WORD>(font.GetQuarterPoints() * 10 / 4);
    if (mask & (1u << 8)) ar << static_cast<WORD>(GXDegreesToTenths(font.GetOrientationDegrees()));
    if (face != nullptr) {
      ar.WriteCString(face->name.Left(kFaceNameMax));
      ar << face->pitchAndFamily << face->charSet;
    }
    return;
  }
  const WORD schema = ReadWord(ar);
  if (schema > kFontSchema) AfxThrowArchiveException(CArchiveException::badSchema);
  // Schemas 0 and 1 share the older layout, where the mask comes after the values.
  if (schema < 2) {
    ReadFontSchema1(font, ar);
    return;
  }
  const DWORD mask = ReadDword(ar);
  font.ReleaseFontData();
  // A clear include bit switches the attribute off explicitly, so a font that is read over does
  // not keep its former italic, underline or strikeout.
  if (mask & 1u) font.SetItalic((mask & 8u) != 0); else font.SetIncludeItalic(FALSE);
  if (mask & 2u) font.SetUnderline((mask & 16u) != 0); else font.SetIncludeUnderline(FALSE);
  if (mask & 4u) font.SetStrikeOut((mask & 32u) != 0); else font.SetIncludeStrikeOut(FALSE);
  if (mask & (1u << 6)) font.SetWeight(ReadWord(ar));
  // The tenths were cut from quarter points (10.75 is stored as 107): the
  // nearest quarter point gives the size back, where cutting again would
  // lose a quarter point on every odd size.
  if (mask & (1u << 7)) font.SetSize(std::round(ReadWord(ar) * 0.4) / 4);
  if (mask & (1u << 8)) font.SetOrientation(ReadWord(ar));
  if (mask & (1u << 9)) {
    const CString name = ar.ReadCString().Left(kFaceNameMax);
    const BYTE pitchAndFamily = ReadByte(ar);
    const BYTE charSet = ReadByte(ar);
    // A face index means something only to the font state of the running program. The name travels
    // instead and is looked up, or added, to get an index here.
    font.SetFaceIndex(GXGetFontState().FindOrAddFace(name, pitchAndFamily, charSet));
  }
}

// Reads the flat font record in which all values are present and a mask at the end tells which of
// them count. SetLogFont therefore takes everything first, and the attributes whose bits are clear
// are switched off after it. The bits differ from those of schema 2: here bit 0 is the weight, not
// italic.
void CGXStyleSerializeImp::ReadFontSchema1(CGXFont& font, CArchive& ar) {
  LOGFONT lf{};
  // The step through a 32-bit signed type keeps negative heights: 0xFFFFFFF4 becomes -12 even
  // where LONG is wider than 32 bits.
  lf.lfHeight = static_cast<LONG>(static_cast<std::int32_t>(ReadDword(ar)));
  lf.lfWeight = static_cast<LONG>(static_cast<std::int32_t>(ReadDword(ar)));
  lf.lfItalic = ReadByte(ar);
  lf.lfUnderline = ReadByte(ar);
  lf.lfPitchAndFamily = ReadByte(ar);
  // A face of 32 bytes or more would fill the name without its end.
  const CString face = ar.ReadCString().Left(kFaceNameMax);
  // The structure was zeroed above, so the last byte, which the copy leaves alone, ends the name.
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  const DWORD mask = ReadDword(ar);
  font.SetLogFont(lf);
  if (!(mask & 1u)) font.SetIncludeWeight(FALSE);
  if (!(mask & 2u)) font.SetIncludeItalic(FALSE);
  if (!(mask & 4u)) font.SetIncludeUnderline(FALSE);
  if (!(mask & 8u)) font.SetIncludeStrikeOut(FALSE);
  if (!(mask & 16u)) font.SetIncludeSize(FALSE);
  if (mask & 32u) {
    font.SetFaceName(face);
  } else {
    font.SetFaceIndex(CGXFont::kFaceNotSet);
  }
  // The orientation is in the record only when bit 6 is set; reading it regardless would eat into
  // the data that follows.
  font.SetOrientation((mask & 64u) ? static_cast<LONG>(static_cast<std::int32_t>(ReadDword(ar))) : 0);
}

// --------------------------------------------------------------- interior

void CGXStyleSerializeImp::SerializeInterior(CGXStyleInterior& interior, CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(interior.brushStyle) << static_cast<DWORD>(interior.fill.Transfer())
       << static_cast<DWORD>(interior.hatch) << static_cast<DWORD>(interior.pattern)
       << static_cast<DWORD>(interior.back.Transfer());
    return;
  }
  // Each initializer is finished before the next one starts, so the five reads happen in file
  // order. As arguments of one call they would have no fixed order.
  const DWORD style = ReadDword(ar), fill = ReadDword(ar), hatch = ReadDword(ar), pattern = ReadDword(ar);
  const DWORD back = ReadDword(ar);
  // The masks hold stored numbers within 0 to 3, 0 to 7 and 0 to 63, whatever the archive
  // contains.
  interior.brushStyle = style & 3;
  interior.fill = GXPackedColor::FromColorRef(fill);
  interior.hatch = hatch & 7;
  interior.pattern = pattern & 63;
  if (interior.brushStyle == 3) {
    // The test uses the number as stored, not the masked one: 70 would be folded to 6 and could
    // pass for a different, existing pattern. A valid pattern also determines the hatch, replacing
    // the one just read.
    if (pattern < static_cast<DWORD>(GXGetPatternCount())) {
      interior.hatch = GXPatternHatch(pattern);
    } else {
      interior.brushStyle = 1;  // no such pattern: hollow
    }
  }
  interior.back = GXPackedColor::FromColorRef(back);
}

// ----------------------------------------------------------------- border

void CGXStyleSerializeImp::SerializeBorder(CGXStyleBorder& border, CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(border.style) << static_cast<WORD>(border.width)
       << static_cast<WORD>(border.GetInclude() ? 1 : 0) << static_cast<DWORD>(border.color.Transfer());
    return;
  }
  const DWORD style = ReadDword(ar);
  const WORD width = ReadWord(ar);
  const WORD set = ReadWord(ar);
  const DWORD color = ReadDword(ar);
  // Whether the border is set travels as a word of its own; in memory the same fact is the style
  // value kNotSet. Width and colour are taken over in either case.
  border.style = set == 0 ? CGXStyleBorder::kNotSet : (style & 7);
  border.width = width;
  border.color = GXPackedColor::FromColorRef(color);
}

// ------------------------------------------------------------------ style

void CGXStyleSerializeImp::SerializeStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* map) {
  // Resolved once for both directions, so a nested call that passes no map still finds the one on
  // the archive.
  map = MapOf(ar, map);
  if (ar.IsStoring()) {
    WriteStyle(style, ar, map);
  } else {
    ReadStyle(style, ar, map);
  }
}

// Writes the current schema. Each line here has its counterpart in ReadStyle at the same place,
// and a change to one side alone shifts everything behind it.
void CGXStyleSerializeImp::WriteStyle(const CGXStyle& style, CArchive& ar, const CGXStylesMap* map) {
  const DWORD bits = style.ConvertIncludeBits() & kArMask;
  ar << kStyleSchema << bits;
  if (bits & kArHorz) ar << static_cast<DWORD>(style.GetHorizontalAlignment());
  if (bits & kArVert) ar << static_cast<DWORD>(style.GetVerticalAlignment());
  if (bits & kArReadOnly) ar << static_cast<BYTE>(style.GetReadOnly() ? 1 : 0);
  if (bits & kArControl) ar << static_cast<DWORD>(style.GetControl());
  if (bits & kArInterior) {
    // SerializeInterior serves both directions and so takes a non-const reference; a copy keeps
    // the style untouched.
    CGXStyleInterior interior = style.GetInterior();
    SerializeInterior(interior, ar);
  }
  // A system text colour travels as the colour it is now.
  if (bits & kArTextColor) ar << static_cast<DWORD>(style.GetTextColorRGB());
  if (bits & kArWrap) ar << static_cast<BYTE>(style.GetWrapText() ? 1 : 0);
  if (bits & kArAllowEnter) ar << static_cast<BYTE>(style.GetAllowEnter() ? 1 : 0);
  if (bits & kArFont) ar.WriteObject(&style.GetFont());
  if (bits & kArValue) ar.WriteCString(style.GetValue());
  if (bits & kArChoices) ar.WriteCString(style.GetChoiceList());
  if (bits & kArVScroll) ar << static_cast<BYTE>(style.GetVerticalScrollbar() ? 1 : 0);
  if (bits & kArMaxLength) ar << static_cast<WORD>(style.GetMaxLength());
  if (bits & kArEnabled) ar << static_cast<BYTE>(style.GetEnabled() ? 1 : 0);
  if (bits & kArTriState) ar << static_cast<BYTE>(style.GetTriState() ? 1 : 0);
  if (bits & kAr3dFrame) ar << static_cast<BYTE>(style.GetDraw3dFrame());
  if (bits & kArAutoSize) ar << static_cast<BYTE>(style.GetAutoSize() ? 1 : 0);
  // This word is written even when no borders are set, because the reader goes by it and not by
  // the include bit.
  ar << static_cast<WORD>((bits & kArBorders) ? 1 : 0);
  if (bits & kArBorders) {
    for (int side = 0; side < 4; ++side) {
      const CGXStyleBorder& border = style.GetBorders(side);
      if (style.HasBorder(side)) {
        ar << static_cast<WORD>(1);
        ar.WriteCString(border.GetDescription());
      } else {
        ar << static_cast<WORD>(0);
      }
    }
  }
  if (bits & kArBaseStyle) {
    UINT resourceId = 0;
    // A base style's number belongs to its map, so a resource id or a name is stored instead.
    // There are three forms: a nonzero id alone, zero with a name, or zero with an empty name when
    // the map or the entry is not there.
    LPCTSTR name = map != nullptr ? map->GetStyleEntry(static_cast<WORD>(style.GetBaseStyle()), resourceId) : nullptr;
    if (name == nullptr) resourceId = 0;
    ar << static_cast<DWORD>(resourceId);
    if (resourceId == 0) ar.WriteCString(name != nullptr ? CString(name) : CString());
  }
  // Without included attributes a null object is written, since the reader expects an object here
  // from schema 5 on.
  const CGXUserAttributeMap* attributes = style.GetInclude(CGXStyle::kUserAttr) ? style.GetUserAttributeMap() : nullptr;
  ar.WriteObject(attributes);
  // The reader ties this tail to the schema: the three cell flags need 2, the data word 3, format
  // and value type 4. A field added here needs a higher schema number and a matching test.
  if (bits & kArFloat) ar << static_cast<BYTE>(style.GetFloatCell() ? 1 : 0);
  if (bits & kArFlood) ar << static_cast<BYTE>(style.GetFloodCell() ? 1 : 0);
  if (bits & kArMerge) ar << static_cast<BYTE>(style.GetMergeCell());
  if (bits & kArDataWord) ar << static_cast<DWORD>(style.GetDataWord());
  if (bits & kArFormat) ar << static_cast<BYTE>(style.GetFormat());
  if (bits & kArPlaces) ar << static_cast<BYTE>(style.GetPlaces());
  if (bits & kArValue) ar << static_cast<BYTE>(style.GetValueType());
}

void CGXStyleSerializeImp::ReadStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* map) {
  const WORD schema = ReadWord(ar);
  if (schema > kStyleSchema) AfxThrowArchiveException(CArchiveException::badSchema);
  const DWORD bits = ReadDword(ar) & kArReadMask;
  style.SetIncludeMask(bits);
  if (bits & kArHorz) style.SetHorizontalAlignment(ReadDword(ar));
  if (bits & kArVert) style.SetVerticalAlignment(ReadDword(ar));
  if (bits & kArReadOnly) style.SetReadOnly(ReadByte(ar) != 0);
  if (bits & kArControl) style.SetControl(static_cast<WORD>(ReadDword(ar) & 0xFFFF));
  if (bits & kArInterior) {
    CGXStyleInterior interior;
    SerializeInterior(interior, ar);
    style.SetInterior(interior);
  }
  if (bits & kArTextColor) style.SetTextColor(ReadDword(ar));
  if (bits & kArWrap) style.SetWrapText(ReadByte(ar) != 0);
  if (bits & kArAllowEnter) style.SetAllowEnter(ReadByte(ar) != 0);
  if (bits & kArFont) {
    // The style keeps a copy of the font.
    const CArchive::ReadCopy read = ar.ReadObjectToCopy(RUNTIME_CLASS(CGXFont));
    if (auto* font = read.As<CGXFont>()) {
      // Assigning through the reference bypasses the setters, so the include flag is set by hand.
      // If no font came back, the flag is cleared and the style does not claim one.
      style.GetFontRef() = *font;
      style.SetInclude(CGXStyle::kFont, TRUE);
    } else {
      style.SetInclude(CGXStyle::kFont, FALSE);
    }
  }
  if (bits & kArValue) style.SetValue(ar.ReadCString());
  if (bits & kArChoices) style.SetChoiceList(ar.ReadCString());
  if (bits & kArVScroll) style.SetVerticalScrollbar(ReadByte(ar) != 0);
  if (bits & kArMaxLength) style.SetMaxLength(ReadWord(ar));
  if (bits & kArEnabled) style.SetEnabled(ReadByte(ar) != 0);
  if (bits & kArTriState) style.SetTriState(ReadByte(ar) != 0);
  if (bits & kAr3dFrame) style.SetDraw3dFrame(ReadByte(ar));
  if (bits & kArAutoSize) style.SetAutoSize(ReadByte(ar) != 0);
  if (ReadWord(ar) == 1) {
    for (int side = 0; side < 4; ++side) {
      // A side marked 0 has no description behind it and keeps what the style had.
      if (ReadWord(ar) != 1) continue;
      CGXStyleBorder border;
      border.SetDescription(ar.ReadCString());
      style.SetBorder(side, border);
    }
  }
  if (bits & kArBaseStyle) {
    const DWORD resourceId = ReadDword(ar);
    WORD id = 0;
    if (resourceId != 0) {
      if (map != nullptr) id = map->FindIdByResourceId(resourceId);
    } else {
      const CString name = ar.ReadCString();
      if (map != nullptr && !name.IsEmpty()) id = map->FindIdByName(name);
    }
    // Without a map the id or name has still been read, which keeps the next field in place, but
    // the base style is left alone.
    if (map != nullptr) style.SetBaseStyle(id);
  }
  if (schema >= 5) {
    // The style takes a copy of the map.
    const CArchive::ReadCopy read = ar.ReadObjectToCopy(RUNTIME_CLASS(CGXUserAttributeMap));
    style.SetUserAttributes(read.As<CGXUserAttributeMap>());
  } else if (CGXAbstractSerializeQVX5CompatibleImp* older = GXGetAppData()->m_pSerializeQVX5Imp) {
    older->SerializeUserAttributes(style, ar);
  } else {
    // Without the helper the length of the older attribute record is unknown, so nothing after it
    // could be read correctly.
    AfxThrowArchiveException(CArchiveException::badSchema);
  }
  if (schema >= 2) {
    if (bits & kArFloat) style.SetFloatCell(ReadByte(ar) != 0);
    if (bits & kArFlood) style.SetFloodCell(ReadByte(ar) != 0);
    if (bits & kArMerge) style.SetMergeCell(ReadByte(ar) & 7);
  }
  if (schema >= 3 && (bits & kArDataWord)) style.SetDataWord(ReadDword(ar));
  if (schema == 6) {
    if (bits & kArFormat) style.SetFormat(ReadByte(ar) & 31);
    if (bits & kArPlaces) style.SetPlaces(ReadByte(ar) & 15);
  } else if (schema >= 4 && (bits & kArFormat)) {
    // Schemas 4 and 5 kept the places with the format.
    style.SetFormat(ReadByte(ar) & 31);
    // The places byte follows the format even when the places bit is clear; testing that bit here
    // would lose step in these schemas.
    style.SetPlaces(ReadByte(ar) & 15);
  }
  if (schema >= 4 && (bits & kArValue)) style.SetValueType(ReadByte(ar) & 7);
}
