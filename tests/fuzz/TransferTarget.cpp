// The transfer to the sibling program over member files it left behind: the
// existing files are read for the warning about their contents, then
// overwritten with the year's active members and padded to their fixed
// length.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/Question.h"
#include "common/UnitVocab.h"
#include "exchange/Transfer.h"
#include "fuzz/FuzzTargets.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"

namespace fuzz {

namespace {

// What the transfer must find in an existing file: one of its first two
// whole records holds a byte other than zero.
bool HoldsData(const std::string& bytes) {
  for (std::size_t record = 0; record < 2 && (record + 1) * kSiblingRecordSize <= bytes.size(); ++record)
    for (std::size_t at = record * kSiblingRecordSize; at < (record + 1) * kSiblingRecordSize; ++at)
      if (bytes[at] != '\0') return true;
  return false;
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

// The first byte chooses the unit's kind and which of the two files exist;
// the next two the scouts file's share of the rest, which the adults file
// takes the remainder of.
void SiblingTransferFiles(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  // The transfer only reads the year; it is opened again in case another
  // target of the same run opened its own.
  static const std::unique_ptr<fixture::FiscalYear> year = std::make_unique<fixture::FiscalYear>(true,
                                                                                                 WorkFolder().c_str());
  FuzzCheck(year->Reopen() == 1, "the year opens");
  const std::uint8_t choice = size ? data[0] : 0;
  struct KeptUnitType {
    int kept = UnitType;
    ~KeptUnitType() { UnitType = kept; }
  } keptUnitType;
  UnitType = choice & 1 ? 1 : 0;
  const std::size_t head = std::min<std::size_t>(size, 3);
  const std::size_t left = size - head;
  const std::size_t scoutShare = size >= 3 ? (data[1] | data[2] << 8) % (left + 1) : 0;
  const std::string scoutsBytes(reinterpret_cast<const char*>(data + head), scoutShare);
  const std::string adultsBytes(reinterpret_cast<const char*>(data + head + scoutShare), left - scoutShare);
  const bool scoutsExist = choice & 2, adultsExist = choice & 4;

  const std::string folder = WorkFolder() + "/sibling";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string scouts = SiblingScoutsFile(folder.c_str()), adults = SiblingAdultsFile(folder.c_str());
  if (scoutsExist) WriteWhole(scouts, data + head, scoutsBytes.size());
  if (adultsExist) WriteWhole(adults, data + head + scoutShare, adultsBytes.size());
  // The fourth bit answers the warning No, so that both ways from it run.
  const bool overwrite = (choice & 8) == 0;
  automation::AlwaysAnswer("", "The destination data files might not be empty", overwrite ? ANSWER_YES : ANSWER_NO);
  ReachedReader();
  WriteMemberTransferFiles(folder.c_str());

  bool warned = false, done = false;
  for (const automation::ModalInfo& box : automation::ModalLog()) {
    warned = warned || box.text.find("might not be empty") != std::string::npos;
    done = done || box.text.rfind("Data transfer complete", 0) == 0;
  }
  const bool holds = (scoutsExist && HoldsData(scoutsBytes)) || (adultsExist && HoldsData(adultsBytes));
  FuzzCheck(warned == holds, "the files left behind are read: the warning comes exactly when they hold data");
  FuzzCheck(done == (!holds || overwrite), "the transfer runs unless the warning is declined");
  if (!done) return;
  for (const std::string& path : {scouts, adults}) {
    const std::string bytes = ReadWhole(path);
    FuzzCheck(bytes.size() == static_cast<std::size_t>(kSiblingRecords) * kSiblingRecordSize,
              "a transferred file holds exactly its records");
    for (std::size_t at = 0; at < bytes.size(); at += kSiblingRecordSize)
      for (std::size_t b = 320; b < kSiblingRecordSize; ++b)
        FuzzCheck(bytes[at + b] == '\0', "no balance, status or remark goes across, nor stays from before");
  }
}

}  // namespace fuzz
