// Converters of schedules and participants. Version 1 had neither file: its
// one dues plan lived in the DUES lines of the unit file and the amounts
// owed in the member records.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "store/Records.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"

using wiz::OldI16;
using wiz::OldI32;
using wiz::Cleared;
using wiz::OldMoney;
using wiz::OldText;

namespace {

// Bounds both the slots filled from the version 1 dues lines and the slots read from each later
// record; the amount offsets further down rest on it.
constexpr int kDueDates = 60;

}  // namespace

// Version 1 gets a single schedule built from duesDates_ and duesAmounts_, so both must be filled
// before this call. Later versions are mapped record by record through ConvertRecords.
int CConversion::ConvertSchedules(int y) {
  const int version = oldVersion_;
  if (version == 1) {
    last_ = Outcome();
    const std::string newName = NewFilePath(y, kFileSched);
    // ConvertParticipants makes the same test, so without dues dates both new files are created
    // empty and no participant is left without a schedule.
    if (duesDates_.empty()) {
      CreateEmpty(newName);
      return Finish();
    }
    ScheduleRecord s = Cleared<ScheduleRecord>();
    s.account = 599;
    SetText(s.name, "Scout Dues");
    for (std::size_t i = 0; i < duesDates_.size() && i < kDueDates; ++i) {
      SetText(s.dueDates[i], duesDates_[i].c_str());
      s.amounts[i] = std::atol(duesAmounts_[i].c_str());
    }
    // The count passed is the excess over the table: 63 dates give 3, while 60 or fewer give zero
    // or less.
    NoteCut(y, "dues dates", static_cast<int>(duesDates_.size()) - kDueDates, std::to_string(kDueDates));
    BYTE bytes[kScheduleRecordSize];
    Pack(s, bytes);
    NewFile out;
    OwnedFolder alone;
    if (!out.Open(FolderOfNew(newName, &alone), NameIn(newName))) last_ = out.OpenFailure(wiz::kErrOpen);
    else if (!out.Write(bytes, sizeof bytes) || !out.Close()) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
    return Finish();
  }
  const bool v3 = version == 3;
  return ConvertRecords(y, kFileSched, OldScheduleRecord::Size(version), kScheduleRecordSize, [&](const BYTE* o, BYTE* out) {
    ScheduleRecord s = Cleared<ScheduleRecord>();
    SetText(s.name, OldText(o, 0, 26).c_str());
    s.account = OldI16(o, 26);
    s.status = static_cast<char>(o[28]);
    s.frequency = static_cast<char>(o[30]);
    // With a blank or zero frequency the first and second dates are not read and stay cleared.
    if (s.frequency != ' ' && s.frequency != 0) {
      SetText(s.firstDate, wiz::PrefixFiscalYear(OldText(o, 31, 5).c_str(), fiscalStartYear_, fiscalStartMonth_).c_str());
      SetText(s.secondDate, wiz::PrefixFiscalYear(OldText(o, 36, 5).c_str(), fiscalStartYear_, fiscalStartMonth_).c_str());
    }
    // Sixty dates from offset 41 end at 581 when 9 wide and at 461 when 7 wide; the amounts start
    // one byte after that.
    const int dateWidth = v3 ? 9 : 7, amounts = v3 ? 582 : 462;
    for (int i = 0; i < kDueDates; ++i) {
      std::string date = OldText(o, 41 + dateWidth * i, dateWidth);
      // An empty slot is skipped, not closed up, so later dates keep their index and stay paired
      // with their amounts. The amount of an empty slot is not carried over.
      if (date.empty()) continue;
      SetText(s.dueDates[i], v3 ? date.c_str() : wiz::ExpandOldDate(date.c_str()).c_str());
      s.amounts[i] = wiz::CheckedCents(OldI32(o, amounts + 4 * i));
    }
    Pack(s, out);
    return 1;
  });
}

int CConversion::ConvertParticipants(int y) {
  if (oldVersion_ != 1) {
    return ConvertRecords(y, kFilePart, OldParticipantRecord::kSize, kParticipantRecordSize, [](const BYTE* o, BYTE* out) {
      ParticipantRecord p = Cleared<ParticipantRecord>();
      // Both row numbers are copied unchanged, so they hold only while schedules and members keep
      // their old row order.
      p.scheduleRow = OldI16(o, 0);
      p.memberRow = OldI16(o, 2);
      p.initialOwed = wiz::CheckedCents(OldI32(o, 4));
      p.initialPaid = wiz::CheckedCents(OldI32(o, 8));
      Pack(p, out);
      return 1;
    });
  }
  last_ = Outcome();
  const std::string newName = NewFilePath(y, kFilePart);
  if (duesDates_.empty()) {
    CreateEmpty(newName);
    return Finish();
  }
  wiz::OldFile members;
  if (!ReadOldYearFile(y, kFileScout, OldMemberRecord::Size(1), &members)) return Finish();
  const std::string& memberName = members.path;
  NewFile out;
  // The result is dropped on purpose: it clears earlier bad amounts, so the check after the loop
  // counts only those of this file.
  wiz::TakeBadAmounts();
  // Dues dates exist at this point, so a member file that was not read is a failure, not an empty
  // result.
  if (members.found != wiz::OldFile::Found::kRead) {
    last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrOpen, memberName), ENOENT);
  } else if (OwnedFolder alone; !out.Open(FolderOfNew(newName, &alone), NameIn(newName))) {
    last_ = out.OpenFailure(wiz::kErrOpen);
  } else {
    constexpr std::size_t kSize = OldMemberRecord::Size(1);
    // Rows past the member limit were not converted.
    for (int row = 0; row < kCapMembers && Ok(); ++row) {
      const std::size_t at = static_cast<std::size_t>(row) * kSize;
      // A partial record at the end of the file is ignored.
      if (at + kSize > members.bytes.size()) break;
      const BYTE* rec = reinterpret_cast<const BYTE*>(members.bytes.data()) + at;
      std::string sub = OldText(rec, 28, 14);
      // The test for an empty subunit keeps members with a blank one from matching a blank
      // adultSubunit_.
      if (rec[42] == kStatusDeleted || (!sub.empty() && wiz::EqualNoCase(sub, adultSubunit_))) continue;
      ParticipantRecord p = Cleared<ParticipantRecord>();
      // This is the old row, counting skipped members too: if row 1 is deleted, the next
      // participant still points to row 2.
      p.memberRow = row;
      p.initialOwed = wiz::ToCents(wiz::OldFloat(rec, 212));
      BYTE bytes[kParticipantRecordSize];
      Pack(p, bytes);
      if (!out.Write(bytes, sizeof bytes)) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
    }
  }
  // An amount owed that is no number is damage of the member file, never
  // an amount of nothing owed.
  if (const int bad = wiz::TakeBadAmounts(); bad > 0 && Ok()) Fail(wiz::BadAmountsText(memberName, bad));
  CloseNew(out);
  return Finish();
}
