#include "exchange/ImportRoster.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "common/ErrorText.h"
#include "common/Messages.h"
#include "exchange/SiblingProgram.h"

namespace {

std::string Sibling() {
  return SiblingProgramName && SiblingProgramName[0] ? SiblingProgramName : "the sibling program";
}

// Why the file is no roster, shown at once; no call failed.
Outcome Refused(const std::string& path, const std::string& why) {
  Outcome refused = Outcome::Failed(path + " " + why + " Nothing was imported.", 0);
  refused.Show(MSG_ERROR);
  return refused;
}

// A file of the other roster given under this one's name: taken for it,
// its members would be merged as the wrong kind, and every member of this
// kind offered for deletion. `why` says what tells it.
std::string OtherRoster(int kind, const std::string& why) {
  return std::string("is not the ") + (kind == 0 ? "scouts" : "adults") + " file of " + Sibling() + ": " + why;
}

// The record that says it is a member of the other kind.
std::string OtherKind(int kind, long long record) {
  return OtherRoster(kind, "its record " + std::to_string(record + 1) + " is " + (kind == 0 ? "an adult" : "a scout") +
                               ", as in its " + (kind == 0 ? "adults" : "scouts") + " file.");
}

Outcome ShownFailure(ErrorTextIndex index, const char* item, int error) {
  char text[128];
  FormatErrorText(text, index, item);
  Outcome failed = Outcome::Failed(text, error);
  failed.Show(MSG_FATAL);
  return failed;
}

// What the file's length says: the number of its records, or why it is no
// roster (its size known only for a plain file). The older sets' records of
// the two kinds differ in size: whole records of the other kind tell the
// other roster.
Outcome CountRecords(std::FILE* file, const std::string& path, const char* item, int kind, int recordSize,
                     int otherSize, bool current, long long* records) {
  struct stat st {};
  if (::fstat(fileno(file), &st) != 0) return ShownFailure(ERR_READ, item, errno);
  if (!S_ISREG(st.st_mode)) return Refused(path, "is not a member file of " + Sibling() + ": it is no plain file.");
  if (st.st_size == 0) return Refused(path, "is empty: it holds no member, so it is not the roster.");
  const long long cut = st.st_size % recordSize;
  if (cut != 0 && otherSize != recordSize && st.st_size % otherSize == 0)
    return Refused(path, OtherRoster(kind, std::string("its length is whole records of its ") +
                                               (kind == 0 ? "adults" : "scouts") + " file."));
  if (cut != 0)
    return Refused(path, "is damaged: it ends " + std::to_string(cut) +
                             " bytes into a record, so it does not hold the whole roster.");
  *records = st.st_size / recordSize;
  // The current files are written whole (a transfer too); a file of
  // another length was cut or is another program's.
  if (current && *records != kSiblingRecords)
    return Refused(path, "holds " + std::to_string(*records) + (*records == 1 ? " record" : " records") +
                             " where a member file of " + Sibling() + " holds " + std::to_string(kSiblingRecords) +
                             ", so it is not that program's roster.");
  if (*records > INT_MAX) return Refused(path, "is not a member file of " + Sibling() + ": it is far too long.");
  return Outcome();
}

Outcome ReadRecords(int kind, bool troop, const ImportFileSet& set, const ImportSubunitTable& table,
                    std::FILE* file, const std::string& path, const char* item, long long records,
                    std::vector<MemberRow>* members) {
  MemberRow row;
  for (long long n = 0; n < records; ++n) {
    ImportRecord got = ImportRecord::End;
    const int record = static_cast<int>(n);
    const Outcome read = kind == 0 ? ReadImportScout(troop, set.tag, file, record, table, &row, &got)
                                   : ReadImportAdult(troop, set.tag, file, record, &row, &got);
    if (!read) return read;
    const std::string notMembers = "is not a member file of " + Sibling() + ": its record " + std::to_string(n + 1);
    switch (got) {
      case ImportRecord::Member: members->push_back(row); break;
      case ImportRecord::Skipped: break;
      // The file got shorter since its length was taken.
      case ImportRecord::End: return ShownFailure(ERR_READ, item, 0);
      case ImportRecord::BadName: return Refused(path, notMembers + " holds a name with control characters.");
      case ImportRecord::BadDate: return Refused(path, notMembers + " holds a date joined that is no date.");
      case ImportRecord::NoKind: return Refused(path, notMembers + " is neither a scout nor an adult.");
      case ImportRecord::OtherKind: return Refused(path, OtherKind(kind, n));
    }
  }
  return Outcome();
}

}  // namespace

Outcome ReadImportRoster(int kind, bool troop, const ImportFileSet& set, const ImportSubunitTable& table,
                         std::vector<MemberRow>* members) {
  members->clear();
  const std::string& path = kind == 0 ? set.scouts : set.adults;
  const char* item = kind == 0 ? "import scout" : "import adult";
  std::FILE* file = OpenImportFile(path);
  if (file == nullptr) return OpenFailure(path, item);
  long long records = 0;
  Outcome read = CountRecords(file, path, item, kind, ImportRecordSize(kind, troop, set.tag),
                              ImportRecordSize(1 - kind, troop, set.tag), IsCurrentSet(set.tag), &records);
  if (read) read = ReadRecords(kind, troop, set, table, file, path, item, records, members);
  std::fclose(file);
  if (!read) members->clear();
  return read;
}
