// Converter of members and sub-units: the kind of every old member comes
// from the user's answers (adults-only sub-unit, members that stood for
// sub-units); sub-units of the unit file that no member stood for are
// appended.
#include <algorithm>
#include <cstring>

#include "common/Address.h"
#include "common/StrUtil.h"
#include "store/MemberStore.h"
#include "store/Records.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"

using wiz::OldFloat;
using wiz::OldI16;
using wiz::OldI32;
using wiz::OldText;

namespace {

// Field offsets of the old member records of versions 1 and 2.
struct OldMemberLayout {
  int size;
  int subunit, subunitWidth, address1, address2, phone, joined, quit, text1, text1Width, text2, text3, opening,
      current, count, remarks;
};
const OldMemberLayout kV1 = {216, 28, 14, 44, 71, 98, 111, 118, 125, 19, -1, 144, 160, 164, 168, 170};
const OldMemberLayout kV2 = {224, 28, 24, 56, 83, 110, 123, 130, 137, 13, 150, 156, 172, 176, 180, 182};

// City, state and zip from address line 2 when it holds text, else line 1;
// the line they came from is emptied.
void SplitAddress(MemberRow& m) {
  char* source = m.address2[0] ? m.address2 : m.address1;
  char city[32] = {}, state[3] = {}, zip[11] = {};
  SplitCityStateZip(source, city, state, zip);
  SetText(m.city, city);
  SetText(m.state, state);
  SetText(m.zip, zip);
}

// Who an old member is: the name and whether a youth (not an adult).
struct OldMemberName {
  std::string first, last;
  bool youth = true;
};

// Version 1 kept no member type: an adult is a member of the adults-only
// sub-unit.
OldMemberName ReadOldMemberName(const BYTE* o, int version, const std::string& adultSubunit) {
  OldMemberName who;
  if (version == 3) {
    who.last = OldText(o, 0, 16);
    who.first = OldText(o, 16, 12);
    who.youth = OldI16(o, 330) != 0;
    return who;
  }
  who.first = OldText(o, 0, 12);
  who.last = OldText(o, 12, 16);
  if (version == 2) {
    who.youth = OldI16(o, 52) != 0;
  } else {
    const std::string sub = OldText(o, kV1.subunit, kV1.subunitWidth);
    who.youth = !(!adultSubunit.empty() && !sub.empty() && sub == adultSubunit);
  }
  return who;
}

// A version 3 record keeps its first 320 bytes (a sub-unit only its
// patrol-leader field and its name); the tail moves to the new offsets.
void MapVersion3Member(const BYTE* o, BYTE* out, int kind, bool youth, const std::string& subunitName) {
  if (kind != 2) {
    std::memcpy(out, o, 320);
  } else {
    PutText(out + 150, 9, OldText(o, youth ? 150 : 156, 9).c_str());
    PutText(out + 160, 30, subunitName.c_str());
  }
  PutI32(out + 320, wiz::CheckedCents(OldI32(o, 320)));
  PutI32(out + 324, wiz::CheckedCents(OldI32(o, 324)));
  PutI32(out + 328, OldI16(o, 328));
  PutI32(out + 332, 1);
  PutI32(out + 336, kind);
  PutI32(out + 340, 0);
  PutText(out + 344, 9, OldText(o, 332, 9).c_str());
  out[353] = o[OldMemberRecord::StatusOffset(3)];
  PutText(out + 354, 158, OldText(o, 342, 170).c_str());
}

// The member of a version 1 or 2 record of layout `L` as the new record
// form holds it: a sub-unit by its name only, a person with the fields the
// old layout had.
MemberRow OldMemberRow(const BYTE* o, int version, const OldMemberLayout& L, int kind, const OldMemberName& who,
                       const std::string& subunitName) {
  MemberRow m;
  std::memset(&m, 0, sizeof m);
  m.type = kind;
  m.status = static_cast<char>(o[OldMemberRecord::StatusOffset(version)]);
  SetText(m.dateJoined, wiz::ExpandOldDate(OldText(o, L.joined, 7).c_str()).c_str());
  if (kind == 2) {
    SetText(m.subunit, subunitName.c_str());
  } else {
    SetText(m.firstName, who.first.c_str());
    SetText(m.lastName, who.last.c_str());
    SetText(m.address1, OldText(o, L.address1, 27).c_str());
    SetText(m.address2, OldText(o, L.address2, 27).c_str());
    SplitAddress(m);
    SetText(m.homePhone, OldText(o, L.phone, 13).c_str());
    const std::string text1 = OldText(o, L.text1, L.text1Width), text3 = OldText(o, L.text3, 16);
    if (kind == 0) {
      SetText(m.subunit, OldText(o, L.subunit, L.subunitWidth).c_str());
      SetText(m.fatherLast, text3.c_str());
      SetText(m.fatherFirst, text1.substr(0, 11).c_str());
    } else if (version == 2) {
      SetText(m.spouse, text3.c_str());
      SetText(m.workPhone, text1.c_str());
      SetText(m.workExt, OldText(o, L.text2, 6).c_str());
    }
  }
  m.openingBalance = version == 1 ? wiz::ToCents(OldFloat(o, L.opening)) : wiz::CheckedCents(OldI32(o, L.opening));
  m.currentBalance = version == 1 ? wiz::ToCents(OldFloat(o, L.current)) : wiz::CheckedCents(OldI32(o, L.current));
  m.transCount = OldI16(o, L.count);
  m.passbook = 1;
  SetText(m.dateLeft, wiz::ExpandOldDate(OldText(o, L.quit, 7).c_str()).c_str());
  SetText(m.remarks, OldText(o, L.remarks, 42).c_str());
  return m;
}

}  // namespace

int CConversion::FindSubunitFor(int youth, const std::string& last, const std::string& first, std::string& name) {
  std::string display = wiz::JoinMarkedName(youth, first.c_str(), last.c_str());
  name.clear();
  int kind = youth ? 0 : 1;
  bool marked = std::any_of(subunitMembers_.begin(), subunitMembers_.end(),
                            [&](const std::string& s) { return wiz::EqualNoCase(s, display); });
  if (!marked) return kind;
  for (auto it = oldSubunits_.begin(); it != oldSubunits_.end(); ++it) {
    if (wiz::EqualNoCase(*it, last) || wiz::EqualNoCase(*it, first)) {
      name = *it;
      oldSubunits_.erase(it);
      return 2;
    }
  }
  name = display;
  return 2;
}

int CConversion::MapMember(const BYTE* o, BYTE* out, MemberCounts& counts) {
  if (++counts.read > kCapMembers) return 0;
  ++counts.written;
  const OldMemberName who = ReadOldMemberName(o, oldVersion_, adultSubunit_);
  std::string name;
  int kind = FindSubunitFor(who.youth, who.last, who.first, name);
  if (kind == 2) ++counts.subunits;
  if (oldVersion_ == 3) {
    MapVersion3Member(o, out, kind, who.youth, name);
    return 1;
  }
  const OldMemberLayout& L = oldVersion_ == 1 ? kV1 : kV2;
  const std::string sub = OldText(o, L.subunit, L.subunitWidth);
  if (oldVersion_ == 1 && kind == 0 && !adultSubunit_.empty() && !sub.empty() && wiz::EqualNoCase(sub, adultSubunit_))
    kind = 1;
  if (kind == 2) {
    auto it = std::find(oldSubunits_.begin(), oldSubunits_.end(), name);
    if (it != oldSubunits_.end()) oldSubunits_.erase(it);
  }
  MemberRow m = OldMemberRow(o, oldVersion_, L, kind, who, name);
  MemberRecord rec;
  ConvertMemberRecord(&m, 0, 0, &rec, 0);
  std::memcpy(out, rec.bytes, kMemberRecordSize);
  return 1;
}

void CConversion::AppendUnclaimedSubunits(NewFile& out, MemberCounts& counts) {
  for (const std::string& name : oldSubunits_) {
    if (!Ok()) break;
    if (counts.subunits >= kCapSubunits || counts.written >= kCapMembers) {
      ++counts.unplaced;
      continue;
    }
    BYTE rec[kMemberRecordSize] = {};
    PutText(rec + 160, 30, name.c_str());
    PutI32(rec + 336, 2);
    if (!out.Write(rec, sizeof rec)) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, out.Name()));
    ++counts.subunits;
    ++counts.written;
  }
}

int CConversion::ConvertMembers(int y) {
  last_ = Outcome();
  // Without its member file a year would convert as a unit without members,
  // its passbooks and participants pointing at nobody.
  const int size = OldMemberRecord::Size(oldVersion_);
  wiz::OldFile old;
  if (size > 0 && !ReadOldYearFile(y, kFileScout, size, &old)) return Finish();
  if (size > 0 && old.found == wiz::OldFile::Found::kMissing) {
    Fail(wiz::FormatErrorTextStr(wiz::kErrOpen, old.path));
    return Finish();
  }
  MemberCounts counts;
  const int ok = ConvertRecords(
      y, kFileScout, old, size, kMemberRecordSize,
      [&](const BYTE* o, BYTE* out) { return MapMember(o, out, counts); },
      [&](NewFile& out) { AppendUnclaimedSubunits(out, counts); });
  NoteCut(y, "members", counts.read - kCapMembers, std::to_string(kCapMembers));
  NoteCut(y, "sub-units", counts.unplaced,
          counts.written >= kCapMembers ? std::to_string(kCapMembers) + " members" : std::to_string(kCapSubunits));
  return ok;
}
