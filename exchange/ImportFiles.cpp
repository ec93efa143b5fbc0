#include "exchange/ImportFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/Address.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/StrUtil.h"
#include "exchange/SiblingProgram.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/Records.h"

namespace {

// The failure of a step of the import, shown at once.
Outcome ShownFailure(ErrorTextIndex index, const char* item, int kind = MSG_FATAL, int error = errno) {
  char text[128];
  FormatErrorText(text, index, item);
  Outcome failed = Outcome::Failed(text, error);
  failed.Show(kind);
  return failed;
}

}  // namespace

Outcome OpenFailure(const std::string& path, const char* item) {
  if (errno != 0) return ShownFailure(ERR_OPEN, item);
  Outcome refused = Outcome::Failed(path + " is not read", 0);
  refused.MarkShown();  // OpenImportFile told it
  return refused;
}

std::FILE* OpenImportFile(const std::string& path) {
  std::string why;
  std::FILE* f = OpenRegularStream(path, kImportFileLimit, &why);
  if (f == nullptr && errno == 0) {
    // Refused for what stands under the name: told naming it, and the
    // caller's failure follows with no error of its own.
    DispMessage((path + " is not read: " + why + ". Nothing was imported").c_str(), MSG_ERROR);
    errno = 0;
  }
  return f;
}

namespace {

// The older records' layouts: where each field starts, and how many of its
// characters count (0: up to its terminator).
struct OlderField {
  int at;
  int keep;
};
struct OlderScoutLayout {
  int size;
  OlderField last, first, address1, address2, altAddress1, altAddress2, phone, joined, fatherLast, fatherFirst;
};
constexpr OlderScoutLayout kTroopScout{1370, {0, 0},   {16, 0},  {28, 0},  {55, 0},  {82, 0},
                                       {109, 0},     {136, 0}, {307, 6}, {325, 15}, {341, 11}};
constexpr OlderScoutLayout kPackScout{1024, {0, 0},   {16, 0},  {28, 0},  {55, 0},  {82, 0},
                                      {109, 0},     {136, 0}, {217, 6}, {262, 15}, {278, 11}};
struct OlderAdultLayout {
  int size;
  OlderField last, first, spouse, address1, address2, homePhone, workPhone, workExt, joined;
};
constexpr OlderAdultLayout kTroopAdult{1504,    {0, 0},   {16, 11}, {33, 0},  {45, 0},
                                       {72, 0}, {99, 0},  {120, 0}, {133, 0}, {145, 6}};
// The older pack set keeps no spouse.
constexpr OlderAdultLayout kPackAdult{1388,    {0, 0},   {16, 11}, {-1, 0},  {33, 0},
                                      {60, 0}, {96, 0},  {109, 0}, {122, 0}, {134, 6}};

// A text of the record, up to its terminator (never past the record's
// end) or `keep` characters, cut to the field that takes it.
template <size_t N>
void Take(const std::vector<unsigned char>& record, OlderField f, char (&out)[N]) {
  std::memset(out, 0, N);
  if (f.at < 0 || static_cast<size_t>(f.at) >= record.size()) return;
  size_t limit = record.size() - static_cast<size_t>(f.at);
  if (f.keep > 0) limit = std::min(limit, static_cast<size_t>(f.keep));
  limit = std::min(limit, N - 1);
  for (size_t i = 0; i < limit && record[static_cast<size_t>(f.at) + i] != 0; ++i)
    out[i] = static_cast<char>(record[static_cast<size_t>(f.at) + i]);
}

template <size_t N>
void Set(char (&out)[N], const char* text) {
  std::memset(out, 0, N);
  std::memcpy(out, text, strnlen(text, N - 1));
}

// YYMMDD into the stored date. An empty field stays empty: a matched
// member keeps its own date (dues are counted from it), and only a new
// member gets today's date.
void JoinDate(const std::vector<unsigned char>& record, OlderField f, char (&out)[9]) {
  char shortDate[7];
  Take(record, f, shortDate);
  if (shortDate[0] == '\0')
    out[0] = '\0';
  else
    FormatDate(shortDate, DF_YYMMDD, DF_YYYYMMDD, out, sizeof out);
}

// City, state and zip out of the last address line that holds anything,
// when that line ends in a zip. A line without one is a street ("12 Oak
// Ct" would give the state CT): it stays, and the city, state and zip stay
// empty, so a matched member keeps its own.
void SplitAddress(MemberRow* row) {
  char* line = row->address2[0] ? row->address2 : row->address1;
  char copy[sizeof row->address1];
  std::snprintf(copy, sizeof copy, "%s", line);
  SplitCityStateZip(copy, row->city, row->state, row->zip);
  if (row->zip[0] == '\0') {
    row->city[0] = row->state[0] = '\0';
    return;
  }
  line[0] = '\0';
}

// Imported members bring no money and no history: those belong to the
// books kept here.
void ClearBooks(MemberRow* row) {
  row->status = 0;
  row->openingBalance = row->currentBalance = row->transCount = 0;
}

// A version file that cannot be used: the file looked for and the folder
// it was looked for in, so that the treasurer can choose the sibling
// program's own data folder. The system's reason (`error`) is shown after
// the text; `why` says what was wrong when no call failed. The import goes
// on being offered: an "Error", not the end of the program.
Outcome VersionFailure(ErrorTextIndex index, const char* name, const std::string& folder, int error, const char* why) {
  char head[128];
  FormatErrorText(head, index, "import version");
  std::string text = std::string(head) + " file " + name + " in " + (folder.empty() ? "." : folder);
  if (why) text += std::string(" (") + why + ")";
  text += ".";
  if (SiblingProgramName && SiblingProgramName[0])
    text += std::string(" Choose the ") + SiblingProgramName + " data folder.";
  Outcome failed = Outcome::Failed(text, error);
  failed.Show(MSG_FAILURE);
  return failed;
}

// A folder File > Transfer wrote: the sibling's member files without its
// version file, which the transfer does not write. Told as that, so that
// the treasurer looks for the sibling program's own data folder rather
// than for a fault of the files.
Outcome TransferFolderRefused(const char* name, const std::string& folder, const SiblingMemberFiles& files) {
  char head[128];
  FormatErrorText(head, ERR_OPEN, "import version");
  const std::string sibling = SiblingProgramName && SiblingProgramName[0] ? std::string(SiblingProgramName)
                                                                          : std::string("sibling program's");
  const std::string text = std::string(head) + " file " + name + " in " + (folder.empty() ? "." : folder) +
                           ": it is missing. The folder holds the member files a Transfer writes (" + files.scouts +
                           " and " + files.adults + "), not the " + sibling + " data folder, which keeps " + name +
                           " beside them. Choose the " + sibling + " data folder.";
  Outcome failed = Outcome::Failed(text, ENOENT);
  failed.Show(MSG_ERROR);
  return failed;
}

// Whether both member files of the current sets stand in the folder
// (`both`). Anything under a name counts (its open tells what is wrong
// with it); a look that did not answer is no "not there": it is told, and
// the import goes no further.
Outcome BothMemberFiles(const ImportFileSet& set, bool* both) {
  *both = true;
  for (const std::string* path : {&set.scouts, &set.adults}) {
    const Look look = LookAtPicked(*path, LookFor::kFile);
    if (look.answer == LookAnswer::kCannotLook) {
      Outcome failed = Outcome::Failed(LookText(*path, look) + "; " + LookMend(look), look.error);
      failed.Show(MSG_FAILURE);
      return failed;
    }
    if (look.NotThere()) *both = false;
  }
  return Outcome();
}

// A record read's code (1 read, 0 failed, else the end of the file) as the
// outcome, `got` an ended file or a record to look into.
Outcome RecordRead(int code, const char* item, ImportRecord* got) {
  *got = code == 1 ? ImportRecord::Member : ImportRecord::End;
  return code == 0 ? ShownFailure(ERR_READ, item) : Outcome();
}

// A free record, skipped.
Outcome Skipped(ImportRecord* got) {
  *got = ImportRecord::Skipped;
  return Outcome();
}

// A name of the sibling's holds no control character. A tab is let
// through: a name pasted here may hold one, and a transfer carries it over
// as it is.
bool PlainName(const char* text) {
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

// The subunit counts when the record names it (the current sets); the
// older sets name theirs in the unit file, read on its own.
bool PlainNames(const MemberRow& row, bool ownSubunit) {
  for (const char* name : {row.lastName, row.firstName, row.fatherFirst, row.fatherLast, row.motherFirst,
                           row.motherLast, row.spouse})
    if (!PlainName(name)) return false;
  return !ownSubunit || PlainName(row.subunit);
}

// A member read whole, unless its names or its date joined (`joined`, as
// the record holds it) say the record is no member.
Outcome Checked(const MemberRow& row, bool ownSubunit, bool joined, const Outcome& read, ImportRecord* got) {
  if (!PlainNames(row, ownSubunit)) *got = ImportRecord::BadName;
  else if (!joined) *got = ImportRecord::BadDate;
  return read;
}

// The older sets' YYMMDD date joined: empty, or a date of the calendar.
bool OlderJoinDate(const std::vector<unsigned char>& record, OlderField f) {
  char shortDate[7];
  Take(record, f, shortDate);
  if (shortDate[0] == '\0') return true;
  for (int i = 0; i < 6; ++i)
    if (shortDate[i] < '0' || shortDate[i] > '9') return false;
  char date[9];
  FormatDate(shortDate, DF_YYMMDD, DF_YYYYMMDD, date, sizeof date);
  return IsCalendarDate(date);
}

// Which kind of member a record of the current sets is: 0 a scout, 1 an
// adult, -1 none. The head tells it in every roster the import takes: the
// transfer zeroes each record's tail, its type word among it, and keeps the
// head, where an adult carries its marker; the sibling's own records and
// an earlier version's carry the marker there too. A tail that holds a type
// must agree: zero (a scout's, or a tail left empty) or the head's kind.
// Any other (a subunit's, an adult's without the marker, a value of no
// type) is no member's.
int RecordKind(const MemberRecord& bytes) {
  const int head = CarriesAdultMarker(bytes) ? 1 : 0;
  const LONG tail = RecordTypeWord(bytes);
  return tail == 0 || tail == head ? head : -1;
}

// A record of the current sets, in the layout of `kind` (0 scout, 1
// adult): a free place is skipped, and a member is taken only when the
// record itself says it is one of that kind. A file of the other kind
// would otherwise pass for this one, each field read out of another's
// place.
Outcome ReadCurrent(int kind, const std::string& tag, std::FILE* file, int record, const char* item, MemberRow* row,
                    ImportRecord* got) {
  MemberRecord bytes;
  const Outcome read = RecordRead(ReadRecord(file, bytes, record), item, got);
  if (!read || *got == ImportRecord::End) return read;
  ConvertMemberRecord(row, kind, 0, &bytes, 1);
  if (row->lastName[0] == '\0') return Skipped(got);
  const int own = RecordKind(bytes);
  if (own != kind) {
    *got = own < 0 ? ImportRecord::NoKind : ImportRecord::OtherKind;
    std::memset(row, 0, sizeof *row);
    return read;
  }
  row->type = kind;
  ClearBooks(row);
  if (tag == kImportKva) SplitAddress(row);
  return Checked(*row, true, row->dateJoined[0] == '\0' || IsCalendarDate(row->dateJoined), read, got);
}

Outcome ReadOlder(std::FILE* file, int size, int record, const char* item, std::vector<unsigned char>& bytes,
                  ImportRecord* got) {
  bytes.assign(static_cast<size_t>(size), 0);
  return RecordRead(RecIO(file, bytes.data(), size, 0, record), item, got);
}

}  // namespace

bool IsCurrentSet(const std::string& tag) { return tag == kImportCommon || tag == kImportKva; }

int ImportRecordSize(int kind, bool troop, const std::string& tag) {
  if (IsCurrentSet(tag)) return kSiblingRecordSize;
  if (kind == 0) return troop ? kTroopScout.size : kPackScout.size;
  return troop ? kTroopAdult.size : kPackAdult.size;
}

ImportSubunitTable::ImportSubunitTable() { std::fill(std::begin(assignments), std::end(assignments), -1); }

Outcome DetectImportVersion(bool troop, const char* folder, ImportFileSet* set) {
  const std::string base = folder ? folder : "";
  const SiblingMemberFiles files = SiblingMemberFiles::Of(troop);
  set->scouts = JoinPath(base, files.scouts);
  set->adults = JoinPath(base, files.adults);
  set->unit.clear();
  set->assignments.clear();
  const char* versionName = troop ? "lindaq.dat" : "mervot.dat";
  const std::string version = JoinPath(base, versionName);
  std::string why;
  std::FILE* in = OpenRegularStream(version, kImportFileLimit, &why);
  if (in == nullptr) {
    const int openError = errno;
    if (openError == ENOENT) {
      bool both = false;
      if (const Outcome looked = BothMemberFiles(*set, &both); !looked) return looked;
      if (both) return TransferFolderRefused(versionName, base, files);
    }
    return VersionFailure(ERR_OPEN, versionName, base, openError, openError == 0 ? why.c_str() : nullptr);
  }
  char tag[16] = "";
  errno = 0;
  const bool read = std::fgets(tag, sizeof tag, in) != nullptr;
  const int readError = std::ferror(in) ? errno : 0;
  std::fclose(in);
  if (!read) return VersionFailure(ERR_READ, versionName, base, readError, readError ? nullptr : "it holds no line");
  // The line end goes first, so that blanks before it are trimmed too.
  tag[std::strcspn(tag, "\r\n")] = '\0';
  TrimString(tag, 3);
  bool both = false;
  if (const Outcome looked = BothMemberFiles(*set, &both); !looked) return looked;
  if (both) {
    set->tag = std::strcmp(tag, kImportKva) == 0 ? kImportKva : kImportCommon;
    return Outcome();
  }
  if (troop && std::strcmp(tag, kImportZrd) == 0) {
    *set = {kImportZrd, JoinPath(base, "fenmor.dat"), JoinPath(base, "wirrel.dat"), JoinPath(base, "talvik.dat"),
            JoinPath(base, "quesno.dat")};
    return Outcome();
  }
  if (!troop && std::strcmp(tag, kImportXk) == 0) {
    *set = {kImportXk, JoinPath(base, "dopsen.dat"), JoinPath(base, "yarmes.dat"), JoinPath(base, "gravin.dat"),
            JoinPath(base, "holtup.dat")};
    return Outcome();
  }
  return ShownFailure(ERR_INCOMPATIBLE, "import version", MSG_ERROR, 0);  // no call failed
}

Outcome ImportSubunits(bool troop, const ImportFileSet& set, ImportSubunitTable* table) {
  *table = ImportSubunitTable();
  if (IsCurrentSet(set.tag)) return Outcome();
  std::FILE* unit = OpenImportFile(set.unit);
  if (unit == nullptr) return OpenFailure(set.unit, "import subunits");
  const size_t unitSize = troop ? 948 : 990;
  std::vector<unsigned char> bytes(unitSize);
  const bool unitRead = std::fread(bytes.data(), 1, unitSize, unit) == unitSize;
  std::fclose(unit);
  if (!unitRead) return ShownFailure(ERR_READ, "import subunits");
  const int count = troop ? 17 : kImportSubunitNames, first = troop ? 461 : 54;
  for (int n = 0; n < count; ++n) {
    char name[15] = {};
    Take(bytes, {first + 14 * n, 14}, name);
    if (name[0] == '\0') continue;
    if (troop)
      Set(table->names[n], name);
    else
      Set(table->names[n], ("Den " + std::to_string(n) + " - " + name).c_str());
  }
  std::FILE* assigned = OpenImportFile(set.assignments);
  if (assigned == nullptr) return OpenFailure(set.assignments, "import s2s");
  const size_t assignedSize = troop ? 10000 : 12200, at = troop ? 9200 : 11800;
  bytes.assign(assignedSize, 0);
  const bool assignedRead = std::fread(bytes.data(), 1, assignedSize, assigned) == assignedSize;
  std::fclose(assigned);
  if (!assignedRead) return ShownFailure(ERR_READ, "import subunits");
  for (int n = 0; n < kImportAssignments; ++n)
    table->assignments[n] = GetI16(bytes.data() + at + 2 * static_cast<size_t>(n));
  return Outcome();
}

Outcome ReadImportScout(bool troop, const std::string& tag, std::FILE* file, int record,
                        const ImportSubunitTable& table, MemberRow* row, ImportRecord* got) {
  std::memset(row, 0, sizeof *row);
  if (IsCurrentSet(tag)) return ReadCurrent(0, tag, file, record, "import scout", row, got);
  const OlderScoutLayout& l = troop ? kTroopScout : kPackScout;
  std::vector<unsigned char> bytes;
  const Outcome read = ReadOlder(file, l.size, record, "import scout", bytes, got);
  if (!read || *got == ImportRecord::End) return read;
  if (bytes[0] == 0) return Skipped(got);
  const bool joined = OlderJoinDate(bytes, l.joined);
  Take(bytes, l.last, row->lastName);
  Take(bytes, l.first, row->firstName);
  const bool alternate = bytes[static_cast<size_t>(l.altAddress1.at)] != 0;
  Take(bytes, alternate ? l.altAddress1 : l.address1, row->address1);
  Take(bytes, alternate ? l.altAddress2 : l.address2, row->address2);
  Take(bytes, l.phone, row->homePhone);
  JoinDate(bytes, l.joined, row->dateJoined);
  Take(bytes, l.fatherLast, row->fatherLast);
  Take(bytes, l.fatherFirst, row->fatherFirst);
  // A record beyond the assignments, or an entry naming no slot, leaves
  // the scout without a subunit.
  const int subunit = record >= 0 && record < kImportAssignments ? table.assignments[record] : -1;
  if (subunit >= 0 && subunit < kImportSubunitNames) Set(row->subunit, table.names[subunit]);
  row->type = 0;
  ClearBooks(row);
  SplitAddress(row);
  return Checked(*row, false, joined, read, got);
}

Outcome ReadImportAdult(bool troop, const std::string& tag, std::FILE* file, int record, MemberRow* row,
                        ImportRecord* got) {
  std::memset(row, 0, sizeof *row);
  if (IsCurrentSet(tag)) return ReadCurrent(1, tag, file, record, "import adult", row, got);
  const OlderAdultLayout& l = troop ? kTroopAdult : kPackAdult;
  std::vector<unsigned char> bytes;
  const Outcome read = ReadOlder(file, l.size, record, "import adult", bytes, got);
  if (!read || *got == ImportRecord::End) return read;
  if (bytes[0] == 0) return Skipped(got);
  const bool joined = OlderJoinDate(bytes, l.joined);
  Take(bytes, l.last, row->lastName);
  Take(bytes, l.first, row->firstName);
  Take(bytes, l.spouse, row->spouse);
  Take(bytes, l.address1, row->address1);
  Take(bytes, l.address2, row->address2);
  Take(bytes, l.homePhone, row->homePhone);
  Take(bytes, l.workPhone, row->workPhone);
  Take(bytes, l.workExt, row->workExt);
  JoinDate(bytes, l.joined, row->dateJoined);
  Set(row->subunit, "Adults");
  row->type = 1;
  ClearBooks(row);
  SplitAddress(row);
  return Checked(*row, false, joined, read, got);
}
