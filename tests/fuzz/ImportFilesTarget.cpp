// The member import's readers of the sibling program's files: the version
// file, the older sets' unit and assignment files, and the scout and adult
// records of every set, each over any bytes; and the whole import of those
// records into a sound year, through the merge.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "exchange/ImportFiles.h"
#include "exchange/ImportMembers.h"
#include "exchange/SiblingProgram.h"
#include "platform/base/MessageBoxDefs.h"
#include "fuzz/FuzzTargets.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/TextCompare.h"

namespace fuzz {
namespace {

// Every text of a row ends within its field.
void CheckTexts(const MemberRow& row) {
  const auto ends = [](const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; };
  FuzzCheck(ends(row.lastName, sizeof row.lastName) && ends(row.firstName, sizeof row.firstName) &&
                ends(row.subunit, sizeof row.subunit) && ends(row.address1, sizeof row.address1) &&
                ends(row.address2, sizeof row.address2) && ends(row.city, sizeof row.city) &&
                ends(row.state, sizeof row.state) && ends(row.zip, sizeof row.zip) &&
                ends(row.dateJoined, sizeof row.dateJoined) && ends(row.fatherLast, sizeof row.fatherLast) &&
                ends(row.fatherFirst, sizeof row.fatherFirst) && ends(row.spouse, sizeof row.spouse),
            "an imported text ends within its field");
}

// A sound year, opened once; its files are laid down again before each
// import.
struct SoundYear {
  std::unique_ptr<fixture::FiscalYear> year;
  std::map<std::string, std::string> files;  // path -> bytes
};

SoundYear& Sound() {
  static SoundYear sound = [] {
    SoundYear s;
    s.year = std::make_unique<fixture::FiscalYear>(true, WorkFolder().c_str());
    CloseDataFiles();
    CloseReserveFile();
    CloseScheduleFiles();
    for (const auto& entry : std::filesystem::directory_iterator(s.year->folder())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      s.files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return s;
  }();
  return sound;
}

using Names = std::vector<std::pair<std::string, std::string>>;  // last, first

// What the readers found in a member file: the names of its members, and
// whether it is no roster (not whole, or a record that is no member).
struct ReadFile {
  Names names;
  bool noRoster = false;
};

// The year's files are byte for byte the sound year's.
bool YearAsItWas(const SoundYear& sound) {
  for (const auto& [path, bytes] : sound.files) {
    std::ifstream in(path, std::ios::binary);
    if (!in || std::string(std::istreambuf_iterator<char>(in), {}) != bytes) return false;
  }
  return true;
}

// The members the import took in: each name the readers gave is a live
// member of its kind, unless the import said it stopped or the table was
// full; a set of the other kind of unit is refused whole, and so is a file
// that is no roster, with the year's files as they were. And every member
// is whole: its key row is what its record reads back, and the counts are
// the table's.
void CheckMerged(bool fits, const ReadFile& scoutFile, const ReadFile& adultFile, int before) {
  const Names& scouts = scoutFile.names;
  const Names& adults = adultFile.names;
  bool shortOf = !fits, refused = false, noRoster = false;
  const std::string nothing = " Nothing was imported.";
  for (const automation::ModalInfo& box : automation::ModalLog()) {
    shortOf = shortOf || box.caption == "Fatal Error" || (box.caption == "Error" && (box.type & MB_ICONMASK) == MB_ICONSTOP) ||
              box.text.find("max #") != std::string::npos;
    refused = refused || box.text == "Incompatible import version.";
    noRoster = noRoster || (box.text.size() > nothing.size() &&
                            box.text.compare(box.text.size() - nothing.size(), nothing.size(), nothing) == 0);
  }
  FuzzCheck(fits != refused, "a set is refused exactly when it is of the other kind of unit");
  if (fits)
    FuzzCheck(noRoster == (scoutFile.noRoster || adultFile.noRoster), "a file is refused exactly when it is no roster");
  if (noRoster) {
    FuzzCheck(MemberTable.rowCount == before && YearAsItWas(Sound()), "a file refused changes nothing");
    return;
  }
  const auto live = [](int type, const std::pair<std::string, std::string>& name) {
    for (int r = 0; r < MemberTable.rowCount; ++r) {
      const MemberKey& k = MemberTable.keys[static_cast<std::size_t>(r)];
      if (k.status != kStatusDeleted && k.type == type && CompareNoCase(k.lastName, name.first.c_str()) == 0 &&
          CompareNoCase(k.firstName, name.second.c_str()) == 0)
        return true;
    }
    return false;
  };
  if (!shortOf) {
    for (const auto& name : scouts) FuzzCheck(live(0, name), "every scout read is merged into the year");
    for (const auto& name : adults) FuzzCheck(live(1, name), "every adult read is merged into the year");
  }
  int counts[3] = {};
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    MemberRecord rec;
    FuzzCheck(ReadRecord(MemberFile, rec, r) == 1, "every member row has its record");
    const MemberKey disk = KeyOfRecord(rec), &key = MemberTable.keys[static_cast<std::size_t>(r)];
    FuzzCheck(key.status == disk.status && key.type == disk.type &&
                  std::strncmp(key.lastName, disk.lastName, sizeof key.lastName) == 0,
              "a member's key row is what its record reads back");
    if (key.status != kStatusDeleted && key.type >= 0 && key.type <= 2) ++counts[key.type];
  }
  FuzzCheck(ScoutCount == counts[0] && AdultCount == counts[1] && SubunitCount == counts[2],
            "the member counts are the table's");
}

// The sibling folder's scouts and adults files through the whole import
// into the sound year.
void ImportIntoYear(bool troop, const std::string& tag, const std::string& scoutBytes, const std::string& adultBytes,
                    const ReadFile& scouts, const ReadFile& adults) {
  SoundYear& sound = Sound();
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(sound.year->folder(), ec))
    if (!sound.files.count(entry.path().string())) std::filesystem::remove_all(entry.path(), ec);
  for (const auto& [path, bytes] : sound.files)
    WriteWhole(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  FuzzCheck(sound.year->Reopen() == 1, "the sound year opens");
  // The year is the unit's kind the records are read as, so that a pack's
  // import runs whole too.
  UnitType = troop ? 0 : 1;
  const std::string folder = WorkFolder() + "/sibling";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto put = [&folder](const char* name, const std::string& bytes) {
    WriteWhole(folder + "/" + name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  const bool current = tag == kImportCommon || tag == kImportKva;
  put(troop ? "lindaq.dat" : "mervot.dat", current ? tag + "\r\n" : tag + "\n");
  if (current) {
    put(troop ? "szovk.dat" : "czovk.dat", scoutBytes);
    put(troop ? "lzovk.dat" : "azovk.dat", adultBytes);
  } else {
    std::string unit(troop ? 948 : 990, '\0'), assigned(troop ? 10000 : 12200, '\0');
    std::memcpy(&unit[troop ? 461 : 54], "Eagles", 6);
    put(troop ? "talvik.dat" : "gravin.dat", unit);
    put(troop ? "quesno.dat" : "holtup.dat", assigned);  // every scout in the first subunit
    put(troop ? "fenmor.dat" : "dopsen.dat", scoutBytes);
    put(troop ? "wirrel.dat" : "yarmes.dat", adultBytes);
  }
  std::snprintf(TempFolder, sizeof TempFolder, "%s", WorkFolder().c_str());
  automation::AlwaysAnswer("", "Import complete.", ANSWER_NO);
  const int before = MemberTable.rowCount;
  ImportMembers(folder.c_str(), 1);
  // The older sets are each one kind of unit's: a troop's tag in a pack's
  // folder, or the other way round, is refused before any member is read.
  const bool fits = current || tag == (troop ? kImportZrd : kImportXk);
  if (!fits) FuzzCheck(MemberTable.rowCount == before, "a refused set adds no member");
  CheckMerged(fits, scouts, adults, before);
}

}  // namespace

// The first byte chooses the unit's kind and which current files exist;
// the rest is the version file.
void ImportVersionFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string folder = WorkFolder() + "/version";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const bool troop = size == 0 || (data[0] & 1) == 0;
  if (size > 0 && (data[0] & 2)) {
    WriteWhole(folder + (troop ? "/szovk.dat" : "/czovk.dat"), nullptr, 0);
    WriteWhole(folder + (troop ? "/lzovk.dat" : "/azovk.dat"), nullptr, 0);
  }
  WriteWhole(folder + (troop ? "/lindaq.dat" : "/mervot.dat"), size ? data + 1 : data, size ? size - 1 : 0);
  ImportFileSet set;
  ReachedReader();
  if (DetectImportVersion(troop, folder.c_str(), &set))
    FuzzCheck(set.tag == kImportCommon || set.tag == kImportKva || set.tag == kImportZrd || set.tag == kImportXk,
              "a recognised set has one of the four tags");
}

// The first byte chooses troop or pack, and how the assignment file is
// laid out; then comes the unit file at its fixed size, and the rest is the
// assignment file: either the whole file, or the table alone at its place
// in a file of zeros, so that short inputs reach the table too.
void ImportSubunitFiles(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::uint8_t choice = size ? data[0] : 0;
  const bool troop = (choice & 1) == 0, tableOnly = (choice & 2) == 0;
  const std::size_t unitSize = troop ? 948 : 990, assignedSize = troop ? 10000 : 12200, at = troop ? 9200 : 11800;
  const std::uint8_t* rest = size ? data + 1 : data;
  const std::size_t left = size ? size - 1 : 0, unit = std::min(left, unitSize);
  const ImportFileSet set{troop ? kImportZrd : kImportXk, "", "", WorkFolder() + "/unit.dat",
                          WorkFolder() + "/assign.dat"};
  WriteWhole(set.unit, rest, unit);
  std::string assigned(reinterpret_cast<const char*>(rest + unit), left - unit);
  if (tableOnly) assigned.insert(0, at, '\0');
  WriteWhole(set.assignments, reinterpret_cast<const std::uint8_t*>(assigned.data()), assigned.size());
  ImportSubunitTable table;
  ReachedReader();
  const bool read = static_cast<bool>(ImportSubunits(troop, set, &table));
  for (const auto& name : table.names) FuzzCheck(std::memchr(name, '\0', sizeof name) != nullptr, "a name ends");
  if (unit < unitSize || assigned.size() < assignedSize) return;
  FuzzCheck(read, "whole unit and assignment files are read");
  for (int n = 0; n < kImportAssignments; ++n) {
    const auto* entry = reinterpret_cast<const std::uint8_t*>(assigned.data()) + at + 2 * static_cast<std::size_t>(n);
    FuzzCheck(table.assignments[n] == static_cast<std::int16_t>(entry[0] | entry[1] << 8),
              "each scout's subunit is the assignment table's entry");
  }
}

namespace {

// Every record of a member file through its reader, as the import reads
// it: the names of its members, and whether the file is no roster (empty,
// cut inside a record, a current file of another length than 200 records,
// or a record that is no member). The read of a record cut short fails:
// it never passes for the end of the file.
ReadFile ReadMemberFile(int kind, bool troop, const std::string& tag, const ImportSubunitTable& table,
                        const std::string& bytes) {
  ReadFile read;
  const std::size_t record = static_cast<std::size_t>(ImportRecordSize(kind, troop, tag));
  const bool cut = bytes.size() % record != 0;
  read.noRoster = bytes.empty() || cut || (IsCurrentSet(tag) && bytes.size() != record * kSiblingRecords);
  const std::string path = WorkFolder() + "/members.dat";
  WriteWhole(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return read;
  MemberRow row;
  ImportRecord got = ImportRecord::End;
  for (std::size_t n = 0;; ++n) {
    const Outcome outcome = kind == 0 ? ReadImportScout(troop, tag, f, static_cast<int>(n), table, &row, &got)
                                      : ReadImportAdult(troop, tag, f, static_cast<int>(n), &row, &got);
    if (!outcome) {
      FuzzCheck(cut && n == bytes.size() / record, "only the record cut short fails to read");
      break;
    }
    if (got == ImportRecord::End) {
      FuzzCheck(!cut && n == bytes.size() / record, "the file ends after its last whole record");
      break;
    }
    CheckTexts(row);
    if (got == ImportRecord::Member) read.names.emplace_back(row.lastName, row.firstName);
    if (got != ImportRecord::Member && got != ImportRecord::Skipped) read.noRoster = true;
  }
  std::fclose(f);
  return read;
}

}  // namespace

// The first byte chooses the set and the unit's kind, and whether the rest
// is the scouts and adults files as it is or laid out whole (padded with
// free records to the 200 of a current file, or to the next whole record of
// an older one); then both files are read and imported into a sound year.
void ImportMemberRecords(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  static const char* const kTags[] = {kImportCommon, kImportKva, kImportZrd, kImportXk};
  const int choice = size ? data[0] : 0;
  const std::string tag = kTags[choice & 3];
  const bool troop = (choice & 4) == 0, asGiven = (choice & 8) != 0, kindsAsGiven = (choice & 16) != 0;
  const std::string given(reinterpret_cast<const char*>(size ? data + 1 : data), size ? size - 1 : 0);
  const auto laidOut = [&](int kind) {
    std::string bytes = given;
    if (asGiven) return bytes;
    const std::size_t record = static_cast<std::size_t>(ImportRecordSize(kind, troop, tag));
    if (IsCurrentSet(tag)) {
      bytes.resize(record * kSiblingRecords, '\0');
      // Each record says its kind (the member type at 336, an adult's
      // marker at 212): unless kept as given, the file's own, so that one
      // input reaches the merge of both files.
      for (std::size_t at = 0; !kindsAsGiven && at < bytes.size(); at += record) {
        PutI32(reinterpret_cast<BYTE*>(&bytes[at + 336]), kind);
        if (kind == 1 && GetI16(reinterpret_cast<const BYTE*>(&bytes[at + 212])) == 0)
          PutI16(reinterpret_cast<BYTE*>(&bytes[at + 212]), 1);
      }
    } else
      bytes.resize(std::max<std::size_t>(1, (bytes.size() + record - 1) / record) * record, '\0');
    return bytes;
  };
  const std::string scoutBytes = laidOut(0), adultBytes = laidOut(1);
  ImportSubunitTable table;
  std::snprintf(table.names[0], sizeof table.names[0], "Eagles");
  for (int n = 0; n < kImportAssignments; ++n) table.assignments[n] = (n * 7) % 40 - 10;
  ReachedReader();
  const ReadFile scouts = ReadMemberFile(0, troop, tag, table, scoutBytes);
  const ReadFile adults = ReadMemberFile(1, troop, tag, table, adultBytes);
  ImportIntoYear(troop, tag, scoutBytes, adultBytes, scouts, adults);
}

}  // namespace fuzz
