// The roster File > Transfer writes, read back by File > Import. The
// transfer zeroes each record's tail, the kind word among it, and keeps the
// head, where an adult carries its marker: the import reads the kind from
// there, so the transfer's own files come back whole with "Import Adults"
// on and off, and neither file passes for the other. The sibling program's
// full records and an earlier version's files read the same way.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImportTest.h"
#include "SiblingFiles.h"
#include "common/Dates.h"
#include "exchange/SiblingProgram.h"
#include "exchange/Transfer.h"
#include "support/WrittenApart.h"

namespace {

using sibling::Folder;

class ImportTransferredTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    std::snprintf(TodayDate, sizeof TodayDate, "20080610");
    Members();
  }
  // The fixture's members with fields that lie where the other kind's
  // layout keeps something else: Anna's father's first name runs over an
  // adult's marker, Carl's spouse lies where a scout's patrol is.
  static void Members() {
    Change(fixture::kAnna, [](MemberRow& m) { std::snprintf(m.fatherFirst, sizeof m.fatherFirst, "Bartholomew"); });
    Change(fixture::kCarl, [](MemberRow& m) {
      std::snprintf(m.spouse, sizeof m.spouse, "Dora");
      std::snprintf(m.workPhone, sizeof m.workPhone, "555-0101");
      std::snprintf(m.homePhone, sizeof m.homePhone, "555-0102");
    });
  }
  // The year laid down afresh, after an import that changed it.
  void FreshYear() {
    year_.reset();
    year_ = std::make_unique<fixture::FiscalYear>();
    Members();
  }
  static void Change(int row, const std::function<void(MemberRow&)>& change) {
    MemberRow m = Local(row);
    change(m);
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &m, row));
  }
  // File > Transfer into the sibling folder, which holds the sibling
  // program's version file.
  void Transfer() {
    automation::ExpectMessageBox("Information", "Data transfer complete", IDOK);
    WriteMemberTransferFiles(folder_.Path().c_str());
    EXPECT_TRUE(automation::PendingExpectations().empty());
    folder_.Write("lindaq.dat", "COMMON\r\n");
  }
  // The year's members as the sibling program keeps them: whole records.
  void Full(const char* version) const {
    folder_.Current(true, version, {Local(fixture::kAnna), Local(fixture::kBen)}, {Local(fixture::kCarl)});
  }
  // Each record's head only, its tail zero, as an earlier version of the
  // sibling program keeps them (the generation with the city in the
  // address).
  void Earlier() const {
    Full("KVA 1.0\r\n");
    for (const char* name : {"szovk.dat", "lzovk.dat"}) {
      std::string bytes = ReadAll(folder_.File(name));
      for (std::size_t at = 0; at < bytes.size(); at += 512) std::memset(&bytes[at + 320], 0, 192);
      folder_.Write(name, bytes);
    }
  }
};

// Each way the sibling folder is laid: the transfer's own files, the
// sibling's full records, an earlier version's heads; then the files as
// they are, swapped, or one under the other's name, imported with "Import
// Adults" on and off. A roster taken as it is changes nothing (the year's
// own members come back) and asks nothing; a file under the other's name is
// refused before anything changes, and no scout is offered for deletion.
TEST_F(ImportTransferredTest, EachRecordIsOfTheKindItsHeadSays) {
  const std::string sibling = SiblingProgramName;
  const std::string scouts = folder_.File("szovk.dat"), adults = folder_.File("lzovk.dat");
  const std::string adultsAsScouts = scouts + " is not the scouts file of " + sibling +
                                     ": its record 1 is an adult, as in its adults file. Nothing was imported.";
  const std::string scoutsAsAdults = adults + " is not the adults file of " + sibling +
                                     ": its record 1 is a scout, as in its scouts file. Nothing was imported.";
  const struct {
    const char* what;
    std::function<void()> lay;
  } layouts[] = {
      {"the transfer's files", [this] { Transfer(); }},
      {"the sibling's full records", [this] { Full("COMMON\r\n"); }},
      {"an earlier version's heads", [this] { Earlier(); }},
  };
  const struct {
    const char* what;
    int importAdults;
    const char* scoutsFrom;  // the file laid under each name
    const char* adultsFrom;
    std::string refusal;  // empty: taken
  } cases[] = {
      {"as laid, adults on", 1, "szovk.dat", "lzovk.dat", ""},
      {"as laid, adults off", 0, "szovk.dat", "lzovk.dat", ""},
      {"swapped, adults on", 1, "lzovk.dat", "szovk.dat", adultsAsScouts},
      {"swapped, adults off", 0, "lzovk.dat", "szovk.dat", adultsAsScouts},
      {"the adults as the scouts, adults on", 1, "lzovk.dat", "lzovk.dat", adultsAsScouts},
      {"the adults as the scouts, adults off", 0, "lzovk.dat", "lzovk.dat", adultsAsScouts},
      {"the scouts as the adults, adults on", 1, "szovk.dat", "szovk.dat", scoutsAsAdults},
  };
  const std::string members = ReadAll(MemberPath);
  for (const auto& layout : layouts) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(layout.what) + ", " + c.what);
      std::filesystem::remove(scouts);
      std::filesystem::remove(adults);
      layout.lay();
      const std::string laid[] = {ReadAll(folder_.File(c.scoutsFrom)), ReadAll(folder_.File(c.adultsFrom))};
      folder_.Write("szovk.dat", laid[0]);
      folder_.Write("lzovk.dat", laid[1]);
      const auto boxes = Import(c.importAdults);
      std::vector<std::string> shown;
      for (const auto& b : boxes) shown.push_back(b.text);
      EXPECT_EQ(shown, c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
      EXPECT_TRUE(ReadAll(MemberPath) == members) << "the year's members are as they were";
      EXPECT_EQ(MemberTable.rowCount, 4);
      if (ReadAll(MemberPath) != members) FreshYear();
    }
  }
}

// The transfer's folder as it is, without the sibling program's version
// file: refused as a folder a Transfer wrote, naming the file missing, and
// the program goes on ("Error", not "Fatal Error"). Nothing is imported.
TEST_F(ImportTransferredTest, AFolderTheTransferWroteIsToldForWhatItIs) {
  automation::ExpectMessageBox("Information", "Data transfer complete", IDOK);
  WriteMemberTransferFiles(folder_.Path().c_str());
  std::filesystem::remove(folder_.File("lindaq.dat"));
  const std::string members = ReadAll(MemberPath);
  const auto boxes = Import(1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  const std::string sibling = SiblingProgramName;
  EXPECT_EQ(boxes[0].text, "Failed open: import version file lindaq.dat in " + folder_.Path() +
                               ": it is missing. The folder holds the member files a Transfer writes (szovk.dat and "
                               "lzovk.dat), not the " +
                               sibling +
                               " data folder, which keeps lindaq.dat beside them. "
                               "Choose the " +
                               sibling + " data folder.");
  EXPECT_TRUE(ReadAll(MemberPath) == members);
}

// An earlier version's adult, its city in its address and nothing in its
// tail, is added as an adult, in the adults' layout.
TEST_F(ImportTransferredTest, AnEarlierVersionsNewAdultIsAddedAsAnAdult) {
  MemberRow olga = sibling::Person(1, "Ode", "Olga");
  std::snprintf(olga.spouse, sizeof olga.spouse, "Otto");
  std::snprintf(olga.address1, sizeof olga.address1, "Portland, OR 97201");
  folder_.Current(true, "KVA 1.0\r\n", {Local(fixture::kAnna), Local(fixture::kBen)},
                  {Local(fixture::kCarl), olga});
  std::string bytes = ReadAll(folder_.File("lzovk.dat"));
  for (std::size_t at = 0; at < bytes.size(); at += 512) std::memset(&bytes[at + 320], 0, 192);
  folder_.Write("lzovk.dat", bytes);
  const auto boxes = Import(1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Import complete.\n\nDo you wish to generate a report?");
  ASSERT_EQ(MemberTable.rowCount, 5);
  const MemberRow added = Local(4);
  EXPECT_EQ(added.type, 1);
  EXPECT_STREQ(added.lastName, "Ode");
  EXPECT_STREQ(added.spouse, "Otto");
  EXPECT_STREQ(added.city, "Portland");
  EXPECT_STREQ(added.zip, "97201");
}

}  // namespace
