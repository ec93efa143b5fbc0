/*
 * Builds the names of a year's files from the table kYearFiles, and recognises files by name,
 * stream or size limit. The name checks build the expected name with YearFileName and compare it
 * ignoring case, so a change to the naming pattern reaches them all. Capacities and stream handles
 * are read at each call, so the answers follow their current values.
 */
#include "store/YearFiles.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "store/AcctGroup.h"
#include "store/DataFiles.h"

// With major "5" and year "26", the stem "ag" and suffix "_g" give "ag526_g.dat".
std::string YearFileName(const YearFileKind& kind, const std::string& major, const std::string& yy) {
  return std::string(kind.stem) + major + yy + kind.suffix + kYearFileExtension;
}

long long YearFileMostBytes(const YearFileKind& kind) {
  if (kind.recordSize == 0) return 64 * 1024;  // the unit's nine lines of settings
  long long records = 0;
  // Compared as pointers, not as text: a row is known by which path buffer it points to. The
  // account groups' rows have no path and are told by record size, so those two sizes must differ.
  const char* path = kind.path;
  if (path == AcctPath || path == BudgetPath) records = AcctCapacity;
  else if (path == EquipPath) records = EquipCapacity;
  else if (path == FriendPath) records = FriendCapacity;
  else if (path == MemberPath) records = MemberCapacity;
  else if (path == SplitPath) records = SplitCapacity;
  else if (path == SubAcctPath) records = SubAcctCapacity;
  else if (path == TransPath) records = TransCapacity;
  else if (path == SupportPath) records = SupportCapacity;
  else if (path == SchedulePath) records = kScheduleCapacity;
  else if (path == ParticipantPath) records = static_cast<long long>(kScheduleCapacity) * MemberCapacity;
  else if (path == ReservePath) records = static_cast<long long>(AcctCapacity) * MemberCapacity;
  else if (kind.recordSize == kAcctGroupRecordSize) records = kAcctGroupMostGroups;
  else if (kind.recordSize == kAcctGroupLinkRecordSize) records = kAcctGroupMostLinks;
  return records * kind.recordSize;  // a file not named here holds nothing: a test finds it
}

std::string YearFileName(const YearFileKind& kind, const std::string& yy) {
  return YearFileName(kind, DataFormatMajor(), yy);
}

std::vector<std::string> YearFileNames(const std::string& yy) {
  std::vector<std::string> names;
  for (const YearFileKind& kind : kYearFiles) names.push_back(YearFileName(kind, yy));
  return names;
}

// A null stream is turned away first, or it would match a row whose handle is null at the moment.
const YearFileKind* YearFileOfStream(const FILE* file) {
  if (file == nullptr) return nullptr;
  for (const YearFileKind& kind : kYearFiles)
    if (kind.handle && *kind.handle == file) return &kind;
  return nullptr;
}

const YearFileKind* YearFileOfName(const std::string& name) {
  // "<stem><major><yy><suffix>.dat": the year's two digits may be any.
  for (const YearFileKind& kind : kYearFiles) {
    const std::string named = YearFileName(kind, "00");
    // The index of the first year digit: with major "5", "ag500_g.dat" has 11 characters, less 2
    // for "_g", 4 for ".dat" and 2 for the year, gives 3.
    const std::size_t digits = named.size() - std::strlen(kind.suffix) - std::strlen(kYearFileExtension) - 2;
    // The length is compared first, which keeps both digit lookups within the name.
    if (name.size() != named.size() || !std::isdigit(static_cast<unsigned char>(name[digits])) ||
        !std::isdigit(static_cast<unsigned char>(name[digits + 1])))
      continue;
    // The parts before and after the digits are compared separately; the suffix tells the two "ag"
    // files apart.
    if (strncasecmp(name.c_str(), named.c_str(), digits) == 0 &&
        strcasecmp(name.c_str() + digits + 2, named.c_str() + digits + 2) == 0)
      return &kind;
  }
  return nullptr;
}

bool IsKeptOpenStream(const FILE* file) {
  const YearFileKind* kind = YearFileOfStream(file);
  return kind && kind->closedWithYear;
}

bool IsYearFileName(const std::string& name, const std::string& yy) {
  for (const YearFileKind& kind : kYearFiles)
    if (strcasecmp(name.c_str(), YearFileName(kind, yy).c_str()) == 0) return true;
  return false;
}

std::vector<std::string> BackupCopyNames() {
  std::vector<std::string> names;
  for (const char* stem : {"cnfg", "udata", "unitset", "manifest"})
    names.push_back(stem + std::string(DataFormatMajor()) + ".bu");
  return names;
}

// A backup copy's name carries no year, so it passes whatever `yy` is.
bool IsDeletionFileName(const std::string& name, const std::string& yy) {
  for (const std::string& copy : BackupCopyNames())
    if (strcasecmp(name.c_str(), copy.c_str()) == 0) return true;
  return IsYearFileName(name, yy);
}

bool IsOtherYearsAccountsName(const std::string& name, const std::string& yy) {
  // The name of any year's accounts' file: "XX" stands for the two digits.
  const std::string some = YearFileName(kAccountsFile, "XX");
  const std::string::size_type at = some.find("XX");
  if (name.size() != some.size() || strncasecmp(name.c_str(), some.c_str(), at) != 0 ||
      strcasecmp(name.c_str() + at + 2, some.c_str() + at + 2) != 0)
    return false;
  const char a = name[at], b = name[at + 1];
  // With major "5" and `yy` "26", "acct525.dat" is another year's, while "acct526.dat" and
  // "acct5XX.dat" are not.
  return a >= '0' && a <= '9' && b >= '0' && b <= '9' && name.compare(at, 2, yy) != 0;
}

// Finds the row with a suffix but no path, so another such row placed earlier in the table would
// change the answer.
const char* AcctGroupStem() {
  for (const YearFileKind& kind : kYearFiles)
    if (!kind.path && *kind.suffix) return kind.stem;
  return "";
}
