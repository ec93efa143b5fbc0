/*
 * Keeps fonts as small packed sets of optional attributes and shares the LOGFONT built from them.
 * A process-wide state holds the known faces, the display resolution and a map from a packed
 * 64-bit key to counted font data. A font names its face by index into that state, and fonts with
 * equal attributes reach the same map entry, built when first asked for. Changing a font gives up
 * its reference, so the next request looks up the entry of the new key. Archive and profile work
 * goes to feature objects when these are present.
 */
#include "grid/core/GXFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "grid/core/GXAppData.h"
#include "platform/gfx/GdiApi.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/GdiObject.h"
#include "platform/base/Kernel.h"
#include "platform/window/Painting.h"
#include "platform/window/Window.h"

// ---------------------------------------------------------------- face table

GXFontState::GXFontState() {
  HDC dc = ::GetDC(nullptr);
  if (dc != nullptr) {
    // Without a display the table stays empty and faces are added by name.
    FillFromDisplay();
    m_nLogPixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
    m_nLogPixelsX = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(nullptr, dc);
  }
  // 96 dots per inch stands in when there is no display or it reports nothing usable. SetLogFont
  // divides by the vertical value, so it must not stay zero.
  if (m_nLogPixelsY <= 0) m_nLogPixelsY = 96;
  if (m_nLogPixelsX <= 0) m_nLogPixelsX = 96;
  // "Arial" takes the first index when the display has it.
  FindOrAddFace("Arial", 0, 0);
  fontData.InitHashTable(1001);
}

void GXFontState::FillFromDisplay() {
  // The platform's scalable families are all outline fonts drawn in the
  // program's one single-byte character set, so every family yields its
  // plain face and one face-and-script entry for that set.
  constexpr UINT kTrueType = 4;
  constexpr BYTE kAnsiCharset = 0;
  constexpr std::size_t kMaxEntries = 256 * 256;
  const std::vector<std::string> families = fonts::ScalableFamilies();
  const char* script = ScriptName(kAnsiCharset);
  // Appends unsorted and without an index; FindOrAddFace gives an entry its index when the face is
  // first asked for. Names past the limit are dropped silently.
  auto add = [&](const CString& name, int baseNameLength, BOOL plain) {
    if (enumerated_.size() >= kMaxEntries) return;
    auto entry = std::make_unique<GXFaceEntry>();
    entry->name = name;
    entry->baseNameLength = baseNameLength;
    entry->charSet = kAnsiCharset;
    entry->fontType = kTrueType;
    entry->enumerated = TRUE;
    entry->plainFace = plain;
    enumerated_.push_back(std::move(entry));
  };
  const std::string* previous = nullptr;
  for (const std::string& family : families) {
    if (family.empty()) continue;
    if (previous == nullptr || *previous != family) add(CString(family.c_str()), 0, TRUE);
    previous = &family;
    CString scripted;
    // For the family "Arial" this adds "Arial (Western)" with a base name length of 5, which later
    // lets the script be cut off again. The plain entry carries 0, meaning the whole name is the
    // face.
    scripted.Format("%s (%s)", family.c_str(), script);
    add(scripted, static_cast<int>(family.size()), FALSE);
  }
  // Search does a binary search with strcmp, so the table must be in exactly this order before the
  // first lookup.
  std::sort(enumerated_.begin(), enumerated_.end(),
            [](const auto& a, const auto& b) { return std::strcmp(a->name, b->name) < 0; });
  // A family listed twice must not leave two entries of one name behind.
  enumerated_.erase(std::unique(enumerated_.begin(), enumerated_.end(),
                                [](const auto& a, const auto& b) { return std::strcmp(a->name, b->name) == 0; }),
                    enumerated_.end());
}

// The map holds plain pointers, so the data must be deleted here, whatever its reference counts
// say.
GXFontState::~GXFontState() {
  for (auto& [key, data] : fontData.Entries()) delete data;
  fontData.RemoveAll();
}

// An unknown character set gives an empty string, not null, so the result can go straight into a
// "%s" format.
const char* GXFontState::ScriptName(BYTE charSet) {
  switch (charSet) {
    case 0: return "Western";
    case 2: return "Symbol";
    case 128: return "Japanese";
    case 129: return "Hangul";
    case 134: return "CHINESE_GB2312";
    case 136: return "CHINESE_BIG5";
    case 161: return "Greek";
    case 162: return "Turkish";
    case 163: return "Vietnamese";
    case 177: return "Hebrew";
    case 178: return "Arabic";
    case 186: return "Baltic";
    case 204: return "Cyrillic";
    case 222: return "Thai";
    case 238: return "Central European";
    case 255: return "OEM/DOS";
    default: return "";
  }
}

namespace {

using Entries = std::vector<std::unique_ptr<GXFaceEntry>>;

// Needs entries sorted by strcmp. The match is exact and case-sensitive: "arial" does not find
// "Arial".
GXFaceEntry* Search(const Entries& entries, const char* name) {
  auto it = std::lower_bound(entries.begin(), entries.end(), name,
                             [](const std::unique_ptr<GXFaceEntry>& e, const char* n) { return std::strcmp(e->name, n) < 0; });
  return it != entries.end() && std::strcmp((*it)->name, name) == 0 ? it->get() : nullptr;
}

}  // namespace

// Looks among the display's faces first, then among those added by name, and adds the name if
// neither has it. The pitch, character set and base name length given count only for a new entry;
// a known one keeps its own. An empty name or a full table gives kFaceNotSet.
UINT GXFontState::FindOrAddFace(LPCTSTR name, BYTE pitchAndFamily, BYTE charSet, int baseNameLength) {
  if (name == nullptr || *name == '\0') return CGXFont::kFaceNotSet;
  GXFaceEntry* entry = Search(enumerated_, name);
  if (entry == nullptr) entry = Search(added_, name);
  if (entry == nullptr) {
    if (indexTable_.size() > 1022) return CGXFont::kFaceNotSet;
    auto fresh = std::make_unique<GXFaceEntry>();
    fresh->name = name;
    fresh->pitchAndFamily = pitchAndFamily;
    fresh->charSet = charSet;
    fresh->baseNameLength = baseNameLength;
    entry = fresh.get();
    added_.push_back(std::move(fresh));
    // Sorting moves only the owning pointers. The entries stay where they are in memory, so the
    // plain pointers in indexTable_ remain valid.
    std::sort(added_.begin(), added_.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a->name, b->name) < 0; });
  }
  // Indexes are handed out in order of first use and do not change afterwards. The limit keeps
  // them in 0..1022, which fits the 10 bits the font key has for a face.
  if (entry->index == CGXFont::kFaceNotSet && indexTable_.size() < 1023) {
    entry->index = static_cast<UINT>(indexTable_.size());
    indexTable_.push_back(entry);
  }
  return entry->index;
}

const GXFaceEntry* GXFontState::EntryOfIndex(UINT index) const {
  return index < indexTable_.size() ? indexTable_[index] : nullptr;
}

GXFontState& GXGetFontState() {
  // Built on first use. The constructor must call its own FindOrAddFace and not GXFindFaceIndex,
  // which would come back here while the object is still being built.
  static GXFontState state;
  return state;
}

UINT GXFindFaceIndex(LPCTSTR name) { return GXGetFontState().FindOrAddFace(name, 0, 0); }

// Gives the entry's full name, script suffix included, where CGXFont::GetFaceName cuts it off.
// Null for an index not in the table; otherwise the text belongs to the entry.
LPCTSTR GXGetFaceName(UINT index) {
  const GXFaceEntry* e = GXGetFontState().EntryOfIndex(index);
  return e ? static_cast<LPCTSTR>(e->name) : nullptr;
}

BYTE GXGetFaceCharset(UINT index) {
  const GXFaceEntry* e = GXGetFontState().EntryOfIndex(index);
  return e ? e->charSet : 0;
}

// Drops the fraction and the sign: 10.3 points become 41 quarters, and so do -10.3. The cap of
// 1023 (255.75 points) is the most that the key's 10 size bits hold.
UINT GXPointsToQuarterPoints(double points) {
  const double q = std::fabs(std::trunc(points * 4));
  return q > 1023 ? 1023u : static_cast<UINT>(q);
}

double GXQuarterPointsToPoints(UINT quarterPoints) { return quarterPoints * 0.25; }

UINT GXTenthsToDegrees(LONG tenths) {
  // Every angle lands in 0..3599 tenths before it becomes whole degrees.
  long long t = tenths % 3600;
  // The remainder keeps the sign of a negative angle: -900 becomes 2700 and so 270 degrees. Parts
  // of a degree are dropped, 455 giving 45.
  if (t < 0) t += 3600;
  return static_cast<UINT>(t / 10);
}

// ---------------------------------------------------------------------- font

IMPLEMENT_SERIAL(CGXFont, CObject, 0)

CGXFont::CGXFont(const CGXFont& other) : CObject() { *this = other; }

// Packs the attributes from the lowest bit up into 41 bits, the face at bits 31 to 40. Each value
// is cut to its width, so one that outgrew its field would make different fonts share data. The
// italic, underline and strike-out values count even while their set flags are off, so fonts that
// look alike can have different keys.
std::uint64_t CGXFont::Key() const {
  std::uint64_t k = 0;
  int shift = 0;
  auto put = [&](std::uint64_t v, int bits) {
    k |= (v & ((1ull << bits) - 1)) << shift;
    shift += bits;
  };
  put(italicSet_, 1);
  put(underlineSet_, 1);
  put(strikeSet_, 1);
  put(weight_, 4);
  put(size_, 10);
  put(italic_, 1);
  put(underline_, 1);
  put(strike_, 1);
  put(orientation_, 9);
  put(0, 2);
  put(face_, 10);
  return k;
}

CGXFont& CGXFont::operator=(const CGXFont& other) {
  // With equal keys nothing changes, and a reference already held stays good.
  if (&other == this || Key() == other.Key()) return *this;
  ReleaseFontData();
  italicSet_ = other.italicSet_;
  underlineSet_ = other.underlineSet_;
  strikeSet_ = other.strikeSet_;
  weight_ = other.weight_;
  size_ = other.size_;
  italic_ = other.italic_;
  underline_ = other.underline_;
  strike_ = other.strike_;
  orientation_ = other.orientation_;
  face_ = other.face_;
  // A copy takes a reference of its own, and only if the source holds one; otherwise the data
  // waits until it is asked for.
  if (other.holds_) GetFontData();
  return *this;
}

// Finds the data by the key remembered when the reference was taken, not by the current
// attributes, so it also works after these have changed. The last holder removes the map entry
// before deleting the data.
void CGXFont::ReleaseFontData() const {
  if (!holds_) return;
  holds_ = FALSE;
  auto& map = GXGetFontState().fontData;
  const GXByte8Key key{static_cast<DWORD>(heldKey_), static_cast<DWORD>(heldKey_ >> 32)};
  GXFontData* data = nullptr;
  if (!map.Lookup(key, data) || data == nullptr) return;
  if (--data->refCount <= 0) {
    map.RemoveKey(key);
    delete data;
  }
}

// Returns the shared data for the current attributes, creating and filling it if needed. However
// often it is called, a font counts as one holder. This relies on every change of an attribute
// releasing the reference, or holds_ would stand for the data of an older key.
GXFontData& CGXFont::GetFontData() const {
  auto& state = GXGetFontState();
  const std::uint64_t k = Key();
  GXFontData*& slot = state.fontData[GXByte8Key{static_cast<DWORD>(k), static_cast<DWORD>(k >> 32)}];
  if (slot == nullptr) slot = new GXFontData;
  GXFontData& data = *slot;
  if (!holds_) {
    ++data.refCount;
    holds_ = TRUE;
    heldKey_ = k;
  }
  if (!data.built) {
    LOGFONT& lf = data.logFont;
    lf = LOGFONT{};
    // Attributes that are not set keep the zero of the cleared LOGFONT.
    if (italicSet_) lf.lfItalic = static_cast<BYTE>(italic_);
    if (underlineSet_) lf.lfUnderline = static_cast<BYTE>(underline_);
    if (strikeSet_) lf.lfStrikeOut = static_cast<BYTE>(strike_);
    // A size is in quarter points, 288 to the inch. At 96 dots per inch 10 points are 40 quarters,
    // and 40 * 96 / 288 rounds to 13, giving -13. The minus sign asks GDI for character height
    // instead of cell height.
    if (size_ != 0) lf.lfHeight = -MulDiv(static_cast<int>(size_), state.m_nLogPixelsY, 288);
    if (weight_ != kWeightNotSet) lf.lfWeight = GXCodeToWeight(weight_);
    if (orientation_ != kOrientationNotSet) lf.lfEscapement = lf.lfOrientation = GXDegreesToTenths(orientation_);
    if (const GXFaceEntry* e = state.EntryOfIndex(face_)) {
      // For a face with a script only the base name is copied; the script travels in lfCharSet.
      // Longer names are cut to leave room for the terminator.
      const int n = e->baseNameLength > 0 ? e->baseNameLength : e->name.GetLength();
      const int copy = std::min<int>(n, LF_FACESIZE - 1);
      std::memcpy(lf.lfFaceName, static_cast<LPCTSTR>(e->name), static_cast<std::size_t>(copy));
      lf.lfFaceName[copy] = '\0';
      lf.lfPitchAndFamily = static_cast<BYTE>(e->pitchAndFamily | (orientation_ != kOrientationNotSet && orientation_ > 0 ? 4 : 0));
      lf.lfCharSet = e->charSet;
    }
    data.built = TRUE;
  }
  return data;
}

// The reference points into shared data that goes away with its last holder. Copy it before
// changing or destroying the font.
const LOGFONT& CGXFont::GetLogFont() const { return GetFontData().logFont; }

LOGFONT CGXFont::GetZoomedLogFont(int zoomPercent) const {
  // Works on a copy, since other fonts may share the original. The division drops the fraction:
  // -13 at 150 percent gives -19.
  LOGFONT lf = GetLogFont();
  lf.lfHeight = lf.lfHeight * zoomPercent / 100;
  return lf;
}

CGXFont& CGXFont::SetLogFont(const LOGFONT& lf) {
  ReleaseFontData();
  auto& state = GXGetFontState();
  // One character longer than the field, so the name is terminated even if lfFaceName is full.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  // Other character sets get a table entry of their own, such as "Arial (Greek)", because a font
  // stores only the face index and no character set.
  if (lf.lfCharSet != ANSI_CHARSET && lf.lfCharSet != DEFAULT_CHARSET) {
    CString name;
    name.Format("%s (%s)", face, GXFontState::ScriptName(lf.lfCharSet));
    face_ = state.FindOrAddFace(name, lf.lfPitchAndFamily, lf.lfCharSet, static_cast<int>(std::strlen(face)));
  } else {
    face_ = GXFindFaceIndex(face);
  }
  if (lf.lfHeight == 0) {
    size_ = 0;
  } else {
    // The magnitude of the most negative height does not fit an int; any
    // height this tall is capped at the largest size anyway.
    const long long height = std::llabs(static_cast<long long>(lf.lfHeight));
    const int pixels = static_cast<int>(std::min<long long>(height, 0x7FFFFFFF));
    // The reverse of the conversion in GetFontData: 11 pixels at 96 dots per inch make 33
    // quarters, or 8.25 points. MulDiv answers -1 on overflow, which the next line turns into the
    // largest size.
    const int quarters = MulDiv(pixels, 288, state.m_nLogPixelsY);
    size_ = static_cast<UINT>(quarters < 0 ? 1023 : std::min(quarters, 1023));
  }
  weight_ = GXWeightToCode(lf.lfWeight) & 15;
  orientation_ = GXTenthsToDegrees(lf.lfEscapement);
  // These setters also mark the attributes as set, so a font taken from a LOGFONT states all
  // three, even when they are off.
  SetStrikeOut(lf.lfStrikeOut);
  SetUnderline(lf.lfUnderline);
  SetItalic(lf.lfItalic);
  return *this;
}

CGXFont& CGXFont::SetDefault() {
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Arial");
  lf.lfPitchAndFamily = 34;
  // On double-byte systems the stock font replaces the whole structure, face and character set
  // included. Height, weight, italic and underline are therefore fixed only afterwards.
  if (::GetSystemMetrics(SM_DBCSENABLED)) {
    HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
    if (stock == nullptr) stock = ::GetStockObject(SYSTEM_FONT);
    if (stock != nullptr) ::GetObject(stock, sizeof lf, &lf);
  }
  lf.lfHeight = -11;
  lf.lfWeight = 400;
  lf.lfItalic = 0;
  lf.lfUnderline = 0;
  return SetLogFont(lf);
}

CGXFont& CGXFont::Reset() {
  // The assignment returns early if the font already equals a default one and would then keep its
  // reference, so that is given up first.
  ReleaseFontData();
  *this = CGXFont();
  return *this;
}

CGXFont& CGXFont::SetSize(double points) {
  ReleaseFontData();
  size_ = GXPointsToQuarterPoints(points);
  return *this;
}

CGXFont& CGXFont::SetIncludeSize(BOOL include) {
  ReleaseFontData();
  // Zero means no size, so including cannot bring one back; only SetSize can.
  if (!include) size_ = 0;
  return *this;
}

CGXFont& CGXFont::SetWeight(LONG weight) {
  ReleaseFontData();
  weight_ = GXWeightToCode(weight) & 15;
  return *this;
}

CGXFont& CGXFont::SetIncludeWeight(BOOL include) {
  ReleaseFontData();
  if (!include) weight_ = kWeightNotSet;
  return *this;
}

CGXFont& CGXFont::SetItalic(BOOL v) {
  ReleaseFontData();
  // Reduced to 0 or 1 because the key keeps one bit: a plain 2 would be stored as 0. Setting FALSE
  // is a stated "not italic", which differs from leaving the attribute unset.
  italic_ = v ? TRUE : FALSE;
  italicSet_ = TRUE;
  return *this;
}
CGXFont& CGXFont::SetUnderline(BOOL v) {
  ReleaseFontData();
  underline_ = v ? TRUE : FALSE;
  underlineSet_ = TRUE;
  return *this;
}
CGXFont& CGXFont::SetStrikeOut(BOOL v) {
  ReleaseFontData();
  strike_ = v ? TRUE : FALSE;
  strikeSet_ = TRUE;
  return *this;
}
CGXFont& CGXFont::SetIncludeItalic(BOOL v) {
  ReleaseFontData();
  // The value itself stays, so including the attribute again restores what was last set.
  italicSet_ = v ? TRUE : FALSE;
  return *this;
}
CGXFont& CGXFont::SetIncludeUnderline(BOOL v) {
  ReleaseFontData();
  underlineSet_ = v ? TRUE : FALSE;
  return *this;
}
CGXFont& CGXFont::SetIncludeStrikeOut(BOOL v) {
  ReleaseFontData();
  strikeSet_ = v ? TRUE : FALSE;
  return *this;
}

CGXFont& CGXFont::SetOrientation(LONG tenths) {
  ReleaseFontData();
  orientation_ = GXTenthsToDegrees(tenths);
  return *this;
}

CGXFont& CGXFont::SetFaceIndex(UINT index) {
  ReleaseFontData();
  // Kept to the 10 bits of the key. An index without a table entry is accepted, but gives an empty
  // face name.
  face_ = index & 1023;
  return *this;
}

CString CGXFont::GetFaceName() const {
  const GXFaceEntry* e = GXGetFontState().EntryOfIndex(face_);
  if (e == nullptr) return CString();
  return e->baseNameLength > 0 ? e->name.Left(e->baseNameLength) : e->name;
}

// Merges another font into this one. Mode 3 unsets whatever the other font has set, whatever the
// values; mode 2 copies it whole, unset attributes too; mode 0 takes over what it has set; any
// other mode only fills gaps. If this font has a weight but no size and the other has both, mode 0
// takes both and mode 1 only the size.
CGXFont& CGXFont::ChangeFont(const CGXFont& other, int mode) {
  const std::uint64_t before = Key();
  if (mode == 3) {
    if (other.GetIncludeWeight()) weight_ = kWeightNotSet;
    if (other.italicSet_) italicSet_ = FALSE;
    if (other.underlineSet_) underlineSet_ = FALSE;
    if (other.strikeSet_) strikeSet_ = FALSE;
    if (other.GetIncludeSize()) size_ = 0;
    if (other.GetIncludeOrientation()) orientation_ = kOrientationNotSet;
    if (other.GetIncludeFaceName()) face_ = kFaceNotSet;
  } else if (mode == 2) {
    // The key is still the old one here, so the reference is released right.
    *this = other;
    return *this;
  } else {
    const bool all = mode == 0;
    if (other.GetIncludeWeight() && (all || !GetIncludeWeight())) weight_ = other.weight_;
    if (other.italicSet_ && (all || !italicSet_)) {
      italic_ = other.italic_;
      italicSet_ = TRUE;
    }
    if (other.underlineSet_ && (all || !underlineSet_)) {
      underline_ = other.underline_;
      underlineSet_ = TRUE;
    }
    if (other.strikeSet_ && (all || !strikeSet_)) {
      strike_ = other.strike_;
      strikeSet_ = TRUE;
    }
    if (other.GetIncludeSize() && (all || !GetIncludeSize())) size_ = other.size_;
    if (other.GetIncludeOrientation() && (all || !GetIncludeOrientation())) orientation_ = other.orientation_;
    if (other.GetIncludeFaceName() && (all || !GetIncludeFaceName())) face_ = other.face_;
  }
  // The attributes were changed with the reference still held. It is given up only if the key
  // really differs, and ReleaseFontData still finds the old data by the remembered key.
  if (holds_ && Key() != before) ReleaseFontData();
  return *this;
}

// TRUE if everything set in the argument has the same value here; a font with nothing set is thus
// a subset of any font. The three flags need their own set test, since an unset one may still hold
// a matching value.
BOOL CGXFont::IsSubSet(const CGXFont& o) const {
  if (o.GetIncludeWeight() && weight_ != o.weight_) return FALSE;
  if (o.italicSet_ && (!italicSet_ || italic_ != o.italic_)) return FALSE;
  if (o.underlineSet_ && (!underlineSet_ || underline_ != o.underline_)) return FALSE;
  if (o.strikeSet_ && (!strikeSet_ || strike_ != o.strike_)) return FALSE;
  if (o.GetIncludeSize() && size_ != o.size_) return FALSE;
  if (o.GetIncludeOrientation() && orientation_ != o.orientation_) return FALSE;
  if (o.GetIncludeFaceName() && face_ != o.face_) return FALSE;
  return TRUE;
}

void CGXFont::Serialize(CArchive& ar) {
  // Without the feature object nothing is read or written, and the font stays as it is.
  if (CGXAbstractStyleSerializeImp* imp = GXGetAppData()->m_pStyleSerializeImp) imp->SerializeFont(*this, ar);
}

CGXFont* GXReadFont(CArchive& ar) { return static_cast<CGXFont*>(ar.ReadObject(RUNTIME_CLASS(CGXFont))); }

void GXWriteFontProfile(const CGXFont& font, LPCTSTR section, LPCTSTR key) {
  if (CGXAbstractGridProfileImp* imp = GXGetAppData()->m_pGridProfileImp) imp->WriteFont(font, section, key);
}
