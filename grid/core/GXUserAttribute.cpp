/*
 * Holds typed values under 16-bit ids and the sorted map that owns them. Text passed to SetValue
 * becomes a double if it survives a round trip through GXTextToNumber, and otherwise stays text,
 * in place or on the heap by length. The getters convert from whichever kind is stored. The map
 * looks ids up by binary search, so its changing methods either keep the order or sort afterwards.
 * In an archive the map writes each id beside its object, because the attributes do not write
 * their own.
 */
#include "grid/core/GXUserAttribute.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "grid/core/GXAppData.h"
#include "grid/core/GXReadOwned.h"
#include "platform/framework/CWinApp.h"
#include "platform/base/Exceptions.h"

// Only text that would print back identically is accepted, so nothing typed is lost: "12.5" is a
// number, while "1.50" and "007" stay text. A whole number of 14 digits stays text too, as "%.13g"
// prints it with an exponent. On FALSE the output is not written.
BOOL GXTextToNumber(LPCTSTR text, double& number) {
  CGXAbstractNumberFormattingImp* imp = GXGetAppData()->m_pNumberFormattingImp;
  if (imp == nullptr || text == nullptr) return FALSE;
  double value = 0;
  if (!imp->TextToNumber(text, value, FALSE, FALSE)) return FALSE;
  char back[64];
  std::snprintf(back, sizeof back, "%.13g", value);
  if (std::strcmp(back, text) != 0) return FALSE;
  number = value;
  return TRUE;
}

// ------------------------------------------------------------- abstract value

IMPLEMENT_SERIAL(CGXAbstractUserAttribute, CObject, 0)

void CGXAbstractUserAttribute::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCString(GetValue());
  } else {
    SetValue(ar.ReadCString());
  }
}

// The base class stores no value: it ignores text and reads back empty, so derived classes supply
// both sides.
CGXAbstractUserAttribute& CGXAbstractUserAttribute::SetValue(LPCTSTR) { return *this; }
CString CGXAbstractUserAttribute::GetValue() const { return CString(); }
// The numeric getters parse the text, so text that does not begin with a number gives 0.
LONG CGXAbstractUserAttribute::GetLongValue() const { return std::atol(GetValue()); }
DWORD CGXAbstractUserAttribute::GetDWordValue() const { return static_cast<DWORD>(GetLongValue()); }
double CGXAbstractUserAttribute::GetDoubleValue() const { return std::atof(GetValue()); }

BOOL CGXAbstractUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const {
  return m_nId == other.m_nId && GetValue() == other.GetValue();
}

// ---------------------------------------------------------------- text/number

IMPLEMENT_SERIAL(CGXUserAttribute, CGXAbstractUserAttribute, 0)

CGXUserAttribute::CGXUserAttribute(const CGXUserAttribute& other) : CGXAbstractUserAttribute() {
  m_nId = other.m_nId;
  kind_ = other.kind_;
  if (kind_ == longText) {
    // The heap text must be duplicated, since each attribute deletes its own. The other kinds lie
    // wholly in the 8 value bytes.
    SetText(other.longText_, std::strlen(other.longText_));
  } else {
    std::memcpy(value_, other.value_, sizeof value_);
  }
}

// Leaves kind_ alone, so a caller must set a new kind before the value is read again.
void CGXUserAttribute::ReleaseText() {
  delete[] longText_;
  longText_ = nullptr;
}

// Stores text by length: 0 gives none, 1 to 8 bytes fit in place, and 9 or more go to the heap
// with a terminator. The argument must not point into the attribute's own heap text, which is
// released first.
void CGXUserAttribute::SetText(const char* text, std::size_t length) {
  ReleaseText();
  // The zeros end a text shorter than 8 bytes, which is how Text finds its length.
  std::memset(value_, 0, sizeof value_);
  if (length == 0) {
    kind_ = none;
  } else if (length > sizeof value_) {
    kind_ = longText;
    longText_ = new char[length + 1];
    std::memcpy(longText_, text, length);
    longText_[length] = '\0';
  } else {
    kind_ = shortText;
    std::memcpy(value_, text, length);
  }
}

CString CGXUserAttribute::Text() const {
  if (kind_ == longText) return CString(longText_);
  // Up to 8 bytes, not terminated when it fills them.
  const char* p = reinterpret_cast<const char*>(value_);
  return CString(p, static_cast<int>(strnlen(p, sizeof value_)));
}

// Null counts as empty text and gives kind none. With number formatting installed, "42" is stored
// as a real and not as a signed number.
CGXAbstractUserAttribute& CGXUserAttribute::SetValue(LPCTSTR text) {
  ReleaseText();
  const char* t = text != nullptr ? text : "";
  double number = 0;
  if (*t != '\0' && GXTextToNumber(t, number)) {
    SetDouble(number);
  } else {
    SetText(t, std::strlen(t));
  }
  return *this;
}

CGXUserAttribute& CGXUserAttribute::SetDWord(DWORD value) {
  ReleaseText();
  // Only 4 of the 8 bytes carry the value; clearing the rest keeps old data out of the archive.
  std::memset(value_, 0, sizeof value_);
  kind_ = unsignedNumber;
  std::memcpy(value_, &value, sizeof value);
  return *this;
}

CGXUserAttribute& CGXUserAttribute::SetLong(LONG value) {
  SetDWord(static_cast<DWORD>(value));
  // Must follow SetDWord, which marks the value unsigned. The bits are the same: -1 reads as
  // 4294967295 under the unsigned kind.
  kind_ = signedNumber;
  return *this;
}

CGXUserAttribute& CGXUserAttribute::SetDouble(double value) {
  ReleaseText();
  kind_ = real;
  std::memcpy(value_, &value, sizeof value);
  return *this;
}

CGXUserAttribute& CGXUserAttribute::SetBytes(const BYTE (&value)[8]) {
  ReleaseText();
  kind_ = bytes;
  std::memcpy(value_, value, sizeof value_);
  return *this;
}

namespace {

// Copying the bytes avoids reading a byte array through a pointer to another type, which need not
// be aligned.
DWORD Word(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

double Real(const BYTE* p) {
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// Text form of the value, also used for the profile. The real format matches the one in
// GXTextToNumber, so text that was taken as a number comes back unchanged.
CString CGXUserAttribute::GetValue() const {
  char buf[64];
  switch (kind_) {
    case none:
      return CString();
    case unsignedNumber:
      std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(Word(value_)));
      return buf;
    case signedNumber:
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(static_cast<LONG>(Word(value_))));
      return buf;
    case shortText:
    case longText:
      return Text();
    case real:
      std::snprintf(buf, sizeof buf, "%.13g", Real(value_));
      return buf;
    case bytes:
      // Two words of 8 hex digits, each in the machine's byte order: on a little-endian machine
      // bytes 01 02 03 04 print as "04030201".
      std::snprintf(buf, sizeof buf, "%08x%08x", static_cast<unsigned>(Word(value_)),
                    static_cast<unsigned>(Word(value_ + 4)));
      return buf;
    default:
      // For a kind byte outside the enum, which Serialize keeps as it was read.
      return "Value?";
  }
}

LONG CGXUserAttribute::GetLongValue() const {
  switch (kind_) {
    case unsignedNumber:
    case signedNumber:
      return static_cast<LONG>(Word(value_));
    case shortText:
    case longText:
      return std::atol(Text());
    case real:
      // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
      return static_cast<LONG>(Real(value_));
    default:
      return 0;
  }
}

double CGXUserAttribute::GetDoubleValue() const {
  switch (kind_) {
    case unsignedNumber:
      // Widened without a sign, so 4294967295 stays positive here although GetLongValue gives -1
      // for it.
      return Word(value_);
    case signedNumber:
      return static_cast<LONG>(Word(value_));
    case shortText:
    case longText:
      return std::atof(Text());
    case real:
      return Real(value_);
    default:
      return 0;
  }
}

BOOL CGXUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const {
  const auto* o = dynamic_cast<const CGXUserAttribute*>(&other);
  // Kinds must match as well: a signed 5 and a real 5 differ, though both print "5".
  if (o == nullptr || m_nId != o->m_nId || kind_ != o->kind_) return FALSE;
  switch (kind_) {
    case unsignedNumber:
    case signedNumber:
      return Word(value_) == Word(o->value_);
    case shortText:
    case longText:
      return Text() == o->Text();
    case real:
      return Real(value_) == Real(o->value_);
    case bytes:
      return std::memcmp(value_, o->value_, sizeof value_) == 0;
    default:
      return TRUE;
  }
}

namespace {

// The 8 value bytes of a number go to the archive one byte at a time, so
// that the stored form does not depend on how the value is laid out.
void GXWriteRawBytes(CArchive& ar, const BYTE* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ar << bytes[i];
}

void GXReadRawBytes(CArchive& ar, BYTE* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) ar >> bytes[i];
}

}  // namespace

// The archive form is the kind byte, then a string for the text kinds or 8 raw bytes for the
// others, kind none included.
void CGXUserAttribute::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kind_;
    if (kind_ == shortText || kind_ == longText) {
      ar.WriteCString(Text());
    } else {
      GXWriteRawBytes(ar, value_, sizeof value_);
    }
    return;
  }
  BYTE kind = 0;
  ar >> kind;
  if (kind == shortText || kind == longText) {
    // A loaded text is classified by its length only, never as a number.
    const CString text = ar.ReadCString();
    SetText(text, static_cast<std::size_t>(text.GetLength()));
    // SetText turned the empty text into none; this keeps it a text, so that storing it again
    // writes a string and not raw bytes.
    if (text.IsEmpty()) kind_ = shortText;
  } else {
    // Read into a local buffer first, so a read that throws leaves the old value whole.
    BYTE raw[8];
    GXReadRawBytes(ar, raw, sizeof raw);
    ReleaseText();
    kind_ = kind;
    std::memcpy(value_, raw, sizeof value_);
  }
}

// ------------------------------------------------------------------ ellipses

IMPLEMENT_SERIAL(CGXEllipseUserAttribute, CGXAbstractUserAttribute, 0)

void CGXEllipseUserAttribute::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The number travels as 16 bits, so values from 0 to 65535 come back unchanged.
    ar << static_cast<WORD>(number_);
  } else {
    WORD n = 0;
    ar >> n;
    number_ = n;
  }
}

// Compares number and type but, unlike the other attributes, not the id.
BOOL CGXEllipseUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const {
  return other.GetDWordValue() == number_ && dynamic_cast<const CGXEllipseUserAttribute*>(&other) != nullptr;
}

// ----------------------------------------------------------------------- map

IMPLEMENT_SERIAL(CGXUserAttributeMap, CObArray, 0)

int CGXUserAttributeMap::Find(WORD id) const {
  int lo = 0, hi = GetSize() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const WORD at = At(mid)->m_nId;
    if (at == id) return mid;
    if (at < id) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

const CGXAbstractUserAttribute* CGXUserAttributeMap::Lookup(WORD id) const {
  const int i = Find(id);
  return i < 0 ? nullptr : At(i);
}

// Takes ownership of value, which must come from new and must not already be in the map, because a
// holder of the same id is deleted. Replacing in place keeps the order; a new id is appended and
// sorted in.
void CGXUserAttributeMap::SetAttribute(WORD id, CGXAbstractUserAttribute* value) {
  value->m_nId = id;
  const int i = Find(id);
  if (i >= 0) {
    delete At(i);
    SetAt(i, value);
    return;
  }
  Add(value);
  Sort();
}

void CGXUserAttributeMap::SetAttributeCopy(WORD id, const CGXAbstractUserAttribute& value) {
  // The clone is made before the old holder is deleted, so value may be the very attribute stored
  // here. A type without Clone changes nothing.
  if (CGXAbstractUserAttribute* clone = value.Clone()) SetAttribute(id, clone);
}

void CGXUserAttributeMap::Remove(WORD id) {
  const int i = Find(id);
  if (i < 0) return;
  delete At(i);
  RemoveAt(i);
}

void CGXUserAttributeMap::DeleteAll() {
  for (int i = 0; i < GetSize(); ++i) delete At(i);
  // The base array holds plain pointers, so the objects are deleted before the slots are dropped.
  RemoveAll();
}

void CGXUserAttributeMap::Sort() {
  // A map of one attribute, or one whose attributes came in order, is left
  // as it is: a style composed for each cell drawn merges its attributes.
  bool sorted = true;
  for (int i = 1; i < GetSize() && sorted; ++i) sorted = At(i - 1)->m_nId <= At(i)->m_nId;
  if (sorted) return;
  std::vector<CGXAbstractUserAttribute*> v;
  v.reserve(static_cast<std::size_t>(GetSize()));
  for (int i = 0; i < GetSize(); ++i) v.push_back(At(i));
  std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->m_nId < b->m_nId; });
  for (int i = 0; i < GetSize(); ++i) SetAt(i, v[static_cast<std::size_t>(i)]);
}

// Merges other by mode: 0 overwrites and adds, 2 replaces everything, 3 removes the ids found in
// other, and other modes add only missing ids. With ids 5, 9 here and 9, 12 in other, mode 0 gives
// 5, 9, 12 with the other's 9, mode 1 the same ids with our own 9, mode 2 gives 9, 12 and mode 3
// leaves 5.
void CGXUserAttributeMap::ChangeMap(const CGXUserAttributeMap& other, int mode) {
  // Modes 2 and 3 would otherwise delete the entries they are reading.
  if (&other == this) return;
  if (mode == 3) {
    for (int i = 0; i < other.GetSize(); ++i) Remove(other.At(i)->m_nId);
    return;
  }
  if (mode == 2) DeleteAll();
  // New entries wait here, since appending them at once would break the order that Find needs.
  // They are then sorted in together.
  std::vector<CGXAbstractUserAttribute*> added;
  for (int i = 0; i < other.GetSize(); ++i) {
    const CGXAbstractUserAttribute* src = other.At(i);
    const int here = Find(src->m_nId);
    if (here >= 0 && mode != 0 && mode != 2) continue;
    CGXAbstractUserAttribute* clone = src->Clone();
    if (clone == nullptr) continue;
    // Clone need not carry the id; the ellipse attribute's does not.
    clone->m_nId = src->m_nId;
    if (here >= 0) {
      delete At(here);
      SetAt(here, clone);
    } else {
      added.push_back(clone);
    }
  }
  if (added.empty()) return;
  for (auto* a : added) Add(a);
  Sort();
}

void CGXUserAttributeMap::WriteProfile(LPCTSTR section) const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int i = 0; i < GetSize(); ++i) {
    CString key;
    // One key for each id, so attribute 51022 is written under "UA51022".
    key.Format("UA%lu", static_cast<unsigned long>(At(i)->m_nId));
    app->WriteProfileString(section, key, At(i)->GetValue());
  }
}

void CGXUserAttributeMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count is stored in 16 bits, so a larger map is refused before anything is written.
    if (GetSize() > 0xFFFF) AfxThrowArchiveException(CArchiveException::genericException);
    ar << static_cast<WORD>(GetSize());
    for (int i = 0; i < GetSize(); ++i) {
      ar << static_cast<const CObject*>(At(i));
      ar << static_cast<WORD>(At(i)->m_nId);
    }
    return;
  }
  DeleteAll();
  WORD count = 0;
  ar >> count;
  // Each entry takes at least a class reference and its id.
  const std::int64_t available = ar.BytesAvailable();
  // Stops a damaged count before the loop: 1000 entries need at least 4000 bytes. A negative
  // number of available bytes skips the test.
  if (available >= 0 && static_cast<std::int64_t>(count) * 4 > available)
    AfxThrowArchiveException(CArchiveException::endOfFile);
  for (WORD i = 0; i < count; ++i) {
    CObject* object = GXReadOwnedObject(ar, RUNTIME_CLASS(CGXAbstractUserAttribute));
    auto* value = static_cast<CGXAbstractUserAttribute*>(object);
    WORD id = 0;
    // Until Add the object belongs to this function alone, so it must be deleted if reading the id
    // throws.
    try {
      ar >> id;
    } catch (...) {
      delete value;
      throw;
    }
    // Skipped only after its id has been read, so the next entry starts at the right place.
    if (value == nullptr) continue;
    value->m_nId = id;
    Add(value);
  }
}

CGXUserAttributeMap* GXReadUserAttributeMap(CArchive& ar) {
  return static_cast<CGXUserAttributeMap*>(ar.ReadObject(RUNTIME_CLASS(CGXUserAttributeMap)));
}

CGXAbstractUserAttribute* GXReadAbstractUserAttribute(CArchive& ar) {
  return static_cast<CGXAbstractUserAttribute*>(ar.ReadObject(RUNTIME_CLASS(CGXAbstractUserAttribute)));
}
