// Packing and unpacking between MemberRow and the 512-byte member record,
// whose first 320 bytes are laid out by member type.
#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "store/MemberStore.h"
#include "store/Records.h"

namespace {

// One text of the record: `width` bytes at `at`, a form field of `room`
// bytes; a read keeps at most `keep` characters (-1: as many as fit), for
// the fields the form reads back shorter than the record holds them.
struct TextField {
  int at;
  int width;
  char* (*field)(MemberRow&);
  int room;
  int keep;
};

template <auto Member>
constexpr TextField Text(int at, int width, int keep = -1) {
  return {at, width, [](MemberRow& f) -> char* { return f.*Member; },
          static_cast<int>(sizeof(std::declval<MemberRow&>().*Member)), keep};
}

// A 32-bit number of the record, with what a rollover makes of it
// (store/Records.h).
struct NumberField {
  int at;
  LONG MemberRow::*field;
  FieldRole role;
};

// The first 320 bytes, laid out by member type. A scout's layout also
// serves a record of an unknown type when it is written.
constexpr TextField kScoutTexts[] = {
    Text<&MemberRow::lastName>(0, 16),       Text<&MemberRow::firstName>(16, 12),
    Text<&MemberRow::address1>(28, 27),      Text<&MemberRow::address2>(56, 27),
    Text<&MemberRow::homePhone>(84, 14),     Text<&MemberRow::cellPhone>(98, 14),
    Text<&MemberRow::email>(112, 38),        Text<&MemberRow::dateJoined>(150, 9),
    Text<&MemberRow::subunit>(160, 30),      Text<&MemberRow::fatherLast>(190, 16),
    Text<&MemberRow::fatherFirst>(206, 12, 11), Text<&MemberRow::motherLast>(226, 16),
    Text<&MemberRow::motherFirst>(242, 12),  Text<&MemberRow::city>(254, 18),
    Text<&MemberRow::state>(272, 3),         Text<&MemberRow::zip>(275, 11),
};
constexpr TextField kAdultTexts[] = {
    Text<&MemberRow::lastName>(0, 16),       Text<&MemberRow::firstName>(16, 12, 11),
    Text<&MemberRow::address1>(34, 27),      Text<&MemberRow::address2>(62, 27),
    Text<&MemberRow::homePhone>(90, 14),     Text<&MemberRow::cellPhone>(104, 14),
    Text<&MemberRow::email>(118, 38),        Text<&MemberRow::dateJoined>(156, 9),
    Text<&MemberRow::spouse>(166, 12),       Text<&MemberRow::workPhone>(178, 14),
    Text<&MemberRow::workExt>(192, 5),       Text<&MemberRow::fax>(198, 14),
    Text<&MemberRow::city>(214, 18),         Text<&MemberRow::state>(232, 3),
    Text<&MemberRow::zip>(235, 11),
};
constexpr TextField kSubunitTexts[] = {
    Text<&MemberRow::dateJoined>(150, 9),
    Text<&MemberRow::subunit>(160, 30),
};
// An adult's record carries this 16-bit marker; the layout of its own type
// may require it.
constexpr int kAdultMarkerAt = 212;

// The last 192 bytes, the same for every type. The passbook's closing
// balance opens the next year, its count of the year's postings starts
// again there, and the report pickers' choice is the year's own.
constexpr NumberField kNumbers[] = {
    {320, &MemberRow::openingBalance, FieldRole::kHeld},
    {324, &MemberRow::currentBalance, FieldRole::kClosing},
    {328, &MemberRow::transCount, FieldRole::kAnew},
    {332, &MemberRow::passbook, FieldRole::kHeld},
    {340, &MemberRow::selected, FieldRole::kOwn},
};
constexpr int kTypeAt = 336;
constexpr int kStatusAt = 353;
constexpr TextField kDateLeftText = Text<&MemberRow::dateLeft>(344, 9);
constexpr TextField kCommonTexts[] = {
    kDateLeftText,
    Text<&MemberRow::remarks>(354, 158, 43),
};

// Reads the text of `width` bytes at `at` into a field of `room` bytes,
// keeping at most `keep` characters (-1: as many as fit).
void ReadText(const BYTE* b, int at, int width, char* field, int room, int keep) {
  char tmp[256];
  GetText(b + at, width, tmp);
  if (keep >= 0 && keep + 1 < room) room = keep + 1;
  CopyText(field, room, tmp);
}

template <size_t N>
void Get(const BYTE* b, int at, int width, char (&field)[N], int keep = -1) {
  ReadText(b, at, width, field, static_cast<int>(N), keep);
}

void ReadTexts(const BYTE* b, std::span<const TextField> texts, MemberRow* form) {
  for (const TextField& t : texts) ReadText(b, t.at, t.width, t.field(*form), t.room, t.keep);
}

void WriteTexts(BYTE* b, std::span<const TextField> texts, MemberRow* form) {
  for (const TextField& t : texts) PutText(b + t.at, t.width, t.field(*form));
}

// The layout a record is read in: `type` 0, 1 or 2 forces that layout, 4
// takes the record's own (an adult's only with its marker when
// `requireMarker`); -1 when there is none to take.
int LayoutOf(const BYTE* b, int type, int requireMarker) {
  const LONG own = GetI32(b + kTypeAt);
  if (type == 0 || (type == 4 && own == 0)) return 0;
  if (type == 1 || (type == 4 && own == 1 && (GetI16(b + kAdultMarkerAt) != 0 || requireMarker == 0))) return 1;
  if (type == 2 || (type == 4 && own == 2)) return 2;
  return -1;
}

// The texts of the record's head in `layout` (a scout's serves a record
// of an unknown type when it is written).
std::span<const TextField> HeadTexts(int layout) {
  if (layout == 1) return kAdultTexts;
  if (layout == 2) return kSubunitTexts;
  return kScoutTexts;
}

// The text `t` as reading it into its form field and writing that back
// leaves it: its characters up to the first zero byte, as many as both the
// record's width and the form's field keep, the rest of its width zeros.
// `out` holds zeros there. (Copied a byte at a time: the texts are short,
// and a call to the library's string functions per field would cost more.)
void RepackText(const BYTE* in, BYTE* out, const TextField& t) {
  int keep = std::min(t.width, t.room) - 1;
  if (t.keep >= 0) keep = std::min(keep, t.keep);
  const BYTE* from = in + t.at;
  BYTE* to = out + t.at;
  for (int i = 0; i < keep && from[i] != 0; ++i) to[i] = from[i];
}

// The text of `width` bytes at `at` (at most width - 1 characters, up to
// its first zero byte) into a key field, cut to fit it.
template <size_t N>
void KeyText(const BYTE* b, int at, int width, char (&field)[N]) {
  const size_t keep = std::min(static_cast<size_t>(width - 1), N - 1);
  size_t n = 0;
  while (n < keep && b[at + static_cast<int>(n)] != 0) ++n;
  std::memcpy(field, b + at, n);
  field[n] = 0;
}

}  // namespace

MemberKey KeyOf(const MemberRow& f) {
  // The key row holds what the record will read back: an adult's record
  // has no subunit ("Adults"), a subunit's none of the person names.
  MemberKey k;
  if (f.type != 2) {
    CopyText(k.firstName, sizeof k.firstName, f.firstName);
    CopyText(k.lastName, sizeof k.lastName, f.lastName);
  }
  if (f.type == 1) CopyText(k.subunit, sizeof k.subunit, "Adults");
  else CopyText(k.subunit, 30, f.subunit);  // the record holds 29 characters
  k.type = f.type;
  k.status = f.status;
  k.passbook = f.passbook;
  k.selected = f.selected;
  return k;
}

namespace {

template <size_t N>
bool TextsDiffer(const TextField (&texts)[N], MemberRow& a, MemberRow& b) {
  for (const TextField& t : texts)
    if (std::strcmp(t.field(a), t.field(b)) != 0) return true;
  return false;
}

}  // namespace

bool MemberFieldsDiffer(const BYTE* a, const BYTE* b, FieldRoles roles) {
  MemberRecord x, y;
  std::memcpy(x.bytes, a, kMemberRecordSize);
  std::memcpy(y.bytes, b, kMemberRecordSize);
  // Every field but the numbers is held: the member, its kind and its
  // details open the next year as they stand.
  const bool held = (roles & RoleBit(FieldRole::kHeld)) != 0;
  const LONG typeX = GetI32(x.bytes + kTypeAt), typeY = GetI32(y.bytes + kTypeAt);
  // An adult's record carries its marker, which its key is read by; a
  // scout's holds text there.
  if (held && (typeX != typeY || x.bytes[kStatusAt] != y.bytes[kStatusAt] ||
               (typeX == 1 && GetI16(x.bytes + kAdultMarkerAt) != GetI16(y.bytes + kAdultMarkerAt))))
    return true;
  for (const NumberField& n : kNumbers)
    if ((roles & RoleBit(n.role)) != 0 && GetI32(x.bytes + n.at) != GetI32(y.bytes + n.at)) return true;
  if (!held) return false;
  // The texts as a read of the record's own layout gives them; a record of
  // no known type by its bytes.
  if (typeX < 0 || typeX > 2) return std::memcmp(x.bytes, y.bytes, kMemberRecordSize) != 0;
  MemberRow formX, formY;
  ConvertMemberRecord(&formX, static_cast<int>(typeX), 0, &x, 1);
  ConvertMemberRecord(&formY, static_cast<int>(typeY), 0, &y, 1);
  if (TextsDiffer(kCommonTexts, formX, formY)) return true;
  if (typeX == 0) return TextsDiffer(kScoutTexts, formX, formY);
  if (typeX == 1) return TextsDiffer(kAdultTexts, formX, formY);
  return TextsDiffer(kSubunitTexts, formX, formY);
}

MemberKey KeyOfRecord(const MemberRecord& record) { return KeyOfRecordBytes(record.bytes); }

MemberKey KeyOfRecordBytes(const BYTE* b) {
  const LONG own = GetI32(b + 336);
  int layout = -1;
  if (own == 0) layout = 0;
  else if (own == 1 && GetI16(b + 212) != 0) layout = 1;
  else if (own == 2) layout = 2;
  MemberKey k;
  if (layout < 0) return k;
  // The texts go straight from the bytes into the key, cut as reading
  // them into the form and copying that into the key would cut them.
  if (layout != 2) {
    KeyText(b, 0, 16, k.lastName);
    KeyText(b, 16, 12, k.firstName);
  }
  if (layout == 1) CopyText(k.subunit, sizeof k.subunit, "Adults");
  else KeyText(b, 160, 30, k.subunit);
  k.type = layout;
  k.status = static_cast<char>(b[353]);
  k.passbook = GetI32(b + 332);
  k.selected = GetI32(b + 340);
  return k;
}

bool CarriesAdultMarker(const MemberRecord& record) { return GetI16(record.bytes + kAdultMarkerAt) == 1; }

LONG RecordTypeWord(const MemberRecord& record) { return GetI32(record.bytes + kTypeAt); }

void ConvertMemberRecord(MemberRow* form, int type, int requireMarker, MemberRecord* record, int direction) {
  BYTE* b = record->bytes;
  if (direction == 1) {
    std::memset(form, 0, sizeof *form);
    const int layout = LayoutOf(b, type, requireMarker);
    if (layout < 0) return;
    form->type = layout;
    form->status = static_cast<char>(b[kStatusAt]);
    for (const NumberField& n : kNumbers) form->*n.field = GetI32(b + n.at);
    ReadTexts(b, kCommonTexts, form);
    ReadTexts(b, HeadTexts(layout), form);
    if (layout == 1) CopyText(form->subunit, sizeof form->subunit, "Adults");
  } else if (direction == 0) {
    std::memset(b, 0, kMemberRecordSize);
    WriteTexts(b, HeadTexts(form->type), form);
    if (form->type == 1) PutI16(b + kAdultMarkerAt, 1);
    for (const NumberField& n : kNumbers) PutI32(b + n.at, form->*n.field);
    PutI32(b + kTypeAt, form->type);
    b[kStatusAt] = static_cast<BYTE>(form->status);
    WriteTexts(b, kCommonTexts, form);
  }
}

void RepackMemberRecord(const BYTE* in, BYTE* out) {
  // What writing back a form read in its own layout makes: the form of a
  // record of no known type is empty, and so is what it writes.
  std::memset(out, 0, kMemberRecordSize);
  const int layout = LayoutOf(in, 4, 0);
  if (layout < 0) return;
  for (const TextField& t : HeadTexts(layout)) RepackText(in, out, t);
  if (layout == 1) PutI16(out + kAdultMarkerAt, 1);
  for (const NumberField& n : kNumbers) std::memcpy(out + n.at, in + n.at, 4);
  PutI32(out + kTypeAt, layout);
  out[kStatusAt] = in[kStatusAt];
  for (const TextField& t : kCommonTexts) RepackText(in, out, t);
}

LONG MemberRecordNumber(const BYTE* record, LONG MemberRow::*field) {
  for (const NumberField& n : kNumbers)
    if (n.field == field) return GetI32(record + n.at);
  return 0;
}

void PutMemberRecordNumber(BYTE* record, LONG MemberRow::*field, LONG value) {
  for (const NumberField& n : kNumbers)
    if (n.field == field) PutI32(record + n.at, value);
}

char MemberRecordStatus(const BYTE* record) { return static_cast<char>(record[kStatusAt]); }

void MarkMemberRecordActive(BYTE* record) {
  record[kStatusAt] = 0;
  std::memset(record + kDateLeftText.at, 0, static_cast<size_t>(kDateLeftText.width));
}
