// The member import's reading of the sibling program's folder: which file
// set the version file and the files present make, the older sets'
// subunits and assignments, and each set's scout and adult records.
#include <cerrno>
#include <cstdio>

#include "ExchangeTest.h"
#include "SiblingFiles.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "exchange/ImportFiles.h"

namespace {

using sibling::Folder;
using sibling::OlderRecord;
using sibling::Person;

// Each test writes the sibling program's files byte by byte into folder_, then hands them to the
// detection or reading functions. A message box the code should raise is queued beforehand as an
// expectation, so a test covers both the returned result and what the user is told.
class ImportFilesTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    // A fixed today keeps the results independent of the day the tests run.
    std::snprintf(TodayDate, sizeof TodayDate, "20260615");
    folder_ = Folder(home_ + "/sibling");
  }
  void TearDown() override {
    // What is still queued here is a message box that was expected and did not come. ADD_FAILURE
    // does not return, so all leftovers are listed and the base TearDown still runs.
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    ExchangeTest::TearDown();
  }
  // Every record of a file through a reader: the members it gave, with
  // the skipped ones as empty rows.
  template <class Reader>
  static std::vector<MemberRow> ReadAll(const std::string& path, Reader read) {
    std::vector<MemberRow> rows;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // The ASSERT macros return void and cannot be used in a function that returns rows, so a
    // failed open is recorded here and the next line leaves by hand.
    EXPECT_NE(f, nullptr) << path;
    if (f == nullptr) return rows;
    // One row serves all the records of the file. A reader that left a field unset would therefore
    // show the value of the record before it, which the empty fields expected after a full record
    // would catch.
    MemberRow row;
    for (int n = 0;; ++n) {
      // Reset to End for each record, so a reader that returns true without setting it stops the
      // loop instead of repeating the last answer.
      ImportRecord got = ImportRecord::End;
      // A failed read ends the loop just as the end of the file does, without a failure of its
      // own. Callers notice it by checking the number of rows.
      if (!read(f, n, &row, &got) || got == ImportRecord::End) break;
      // Skipped records keep their place, so rows[n] is record n of the file and the tests can
      // index by record number.
      rows.push_back(got == ImportRecord::Member ? row : MemberRow{});
    }
    std::fclose(f);
    return rows;
  }
  Folder folder_{""};
};

// Three things decide the outcome: troop or pack, the tag in the version file, and whether the
// current member files are there. With them, a tag selects KVA 1.0 or else falls to COMMON;
// without them, a troop passes only with ZRD 4.0 and a pack only with XK 2.0.
TEST_F(ImportFilesTest, TheVersionFileAndTheFilesPresentChooseTheSet) {
  const struct {
    const char* what;
    bool troop;
    // Null and an empty text are different cases: null removes the file, while an empty text
    // leaves a file without a line, which fails at the read and not at the open.
    const char* version;  // null: no version file
    bool current;         // both current member files present
    const char* tag;      // null: refused with `message`
    const char* message;
    // A version file that cannot be used: named with its folder, then why
    // when no system call said it.
    const char* why = nullptr;
  } cases[] = {
      {"current files win over an older tag", true, "ZRD 4.0\r\n", true, "COMMON", nullptr},
      {"any other tag reads the current files", false, "Anything\n", true, "COMMON", nullptr},
      {"the address-line generation, blanks and CR cut", true, "  KVA 1.0  \r\n", true, "KVA 1.0", nullptr},
      {"older troop set", true, "ZRD 4.0\n", false, "ZRD 4.0", nullptr},
      {"older pack set", false, "XK 2.0", false, "XK 2.0", nullptr},
      {"a pack with the troop tag", false, "ZRD 4.0\n", false, nullptr, "Incompatible import version"},
      {"a troop with the pack tag", true, "XK 2.0\n", false, nullptr, "Incompatible import version"},
      {"the current tag without its files", true, "KVA 1.0\n", false, nullptr, "Incompatible import version"},
      {"no version file", true, nullptr, false, nullptr, "Failed open: import version", ""},
      {"an empty version file", false, "", true, nullptr, "Failed read: import version", "it holds no line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is built anew for each case, since a member file left from the case before would
    // change which set is chosen.
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    // Current needs some text even when the case has no version file. The branch below then
    // settles that file: written with the case's text, or removed, which is no error if it is not
    // there.
    if (c.current) folder_.Current(c.troop, c.version ? c.version : "", {}, {});
    if (c.version)
      folder_.Write(c.troop ? "lindaq.dat" : "mervot.dat", c.version);
    else
      std::filesystem::remove(folder_.File(c.troop ? "lindaq.dat" : "mervot.dat"));
    // The file that cannot be used is named with the folder looked in.
    std::string message = c.message ? c.message : "";
    // A null why leaves the message as it stands, and an empty one adds just the file and folder.
    // For the empty pack file the whole reads "Failed read: import version file mervot.dat in
    // <folder> (it holds no line)."
    if (c.why)
      message += std::string(" file ") + (c.troop ? "lindaq.dat" : "mervot.dat") + " in " + folder_.Path() +
                 (c.why[0] ? std::string(" (") + c.why + ")" : "") + ".";
    // Queued before the call, because the box is raised and answered while DetectImportVersion
    // runs.
    if (c.message) automation::ExpectMessageBox("", message, IDOK);
    ImportFileSet set;
    const Outcome result = DetectImportVersion(c.troop, folder_.Path().c_str(), &set);
    EXPECT_EQ(static_cast<bool>(result), c.tag != nullptr);
    EXPECT_EQ(result.Shown(), c.tag == nullptr);  // a refusal is told at once
    if (c.tag) {
      EXPECT_EQ(set.tag, c.tag);
    }
    // Checked inside the loop so that a box that did not come is reported under its own case.
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
  // With or without the closing separator the folder names the same files.
  std::filesystem::remove_all(folder_.Path());
  std::filesystem::create_directories(folder_.Path());
  folder_.Write("lindaq.dat", "ZRD 4.0\n");
  ImportFileSet bare, closed;
  ASSERT_TRUE(DetectImportVersion(true, folder_.Path().c_str(), &bare));
  ASSERT_TRUE(DetectImportVersion(true, (folder_.Path() + "/").c_str(), &closed));
  EXPECT_EQ(bare.scouts, folder_.File("fenmor.dat"));
  // The paths are compared whole, so a separator doubled for the closed form would fail here.
  EXPECT_EQ(closed.scouts, bare.scouts);
  EXPECT_EQ(closed.assignments, folder_.File("quesno.dat"));
}

// The member files' looks choose the set: one that does not answer is
// told, never taken for a file not there (the older set, or a folder the
// transfer wrote, chosen for it).
TEST_F(ImportFilesTest, AMemberFileWhoseLookDoesNotAnswerIsTold) {
  const struct {
    const char* what;
    const char* version;  // null: no version file
    const char* unlooked;
  } cases[] = {
      {"with the version file", "ZRD 4.0\n", "lzovk.dat"},
      {"without it", nullptr, "szovk.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    // Both member files are really there; the hook below makes the look at one of them fail. In
    // the first case the version file holds a valid older troop tag, so taking that file for
    // absent would quietly choose the older set.
    folder_.Current(true, c.version ? c.version : "", {}, {});
    if (!c.version) std::filesystem::remove(folder_.File("lindaq.dat"));
    const std::string unlooked = folder_.File(c.unlooked);
    // EIO is an error other than "no such file", and 0 lets the looks at other paths go on as
    // usual.
    SetLookFailureHook([&](const std::string& looked) { return looked == unlooked ? EIO : 0; });
    automation::ExpectMessageBox("", unlooked + " cannot be looked at", IDOK);
    ImportFileSet set;
    const Outcome result = DetectImportVersion(true, folder_.Path().c_str(), &set);
    // The hook holds a reference to this pass's unlooked string, so it has to be taken out before
    // the string goes, and before another test looks at a file.
    SetLookFailureHook(nullptr);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Shown());
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

// The older files are joined by position: record n of the scouts file takes entry n of the
// assignment file, and that entry is an index into the names of the unit file. ImportSubunits
// builds the table first, and ReadImportScout looks the patrol up in it.
TEST_F(ImportFilesTest, OlderTroopScoutsWithTheirPatrols) {
  // The empty name in the middle shows that slots keep their numbers: Hawks stays in slot 2 and
  // does not move up to 1.
  folder_.Write("talvik.dat", Folder::UnitFile(true, {"Eagles", "", "Hawks"}));
  // Record 0 in patrol 2, record 1 in none, record 2 names a slot beyond the
  // names, the rest in patrol 0; record 3 is free.
  std::vector<int> entries(200, 0);
  // The entries start as 0, which is a real patrol, so having none has to be written as -1.
  entries[0] = 2;
  entries[1] = -1;
  entries[2] = 30;
  folder_.Write("quesno.dat", Folder::AssignmentFile(true, entries));
  OlderRecord full(1370);
  // The texts go to fixed offsets of the record. This scout fills both pairs of address lines, at
  // 28 and 55 and at 82 and 109, to show which pair is taken.
  full.Text(0, "Walker").Text(16, "Timothy").Text(28, "1 Old Road").Text(55, "Oldtown, OH 44101");
  full.Text(82, "22 Elm Street").Text(109, "Springfield, IL 62701").Text(136, "555-0101");
  // The father's last name has the 16 bytes from 325 to 341, room for 15 characters and a closing
  // null, and is given 24. The first name is written after it, so it stands whole at 341 however
  // far the longer name reached.
  full.Text(307, "070901").Text(325, "Walkerstonebridge-Smythe").Text(341, "Christopher");
  // With just the first pair of address lines filled, the reader has to fall back to it.
  OlderRecord plain(1370);
  plain.Text(0, "Young").Text(16, "Uma").Text(28, "5 Pine Court").Text(55, "Dayton, OH 45402");
  OlderRecord beyond(1370);
  beyond.Text(0, "Zane").Text(16, "Vic");
  // Record 200 lies beyond the 200 assignments: no patrol either.
  std::vector<OlderRecord> records = {full, plain, beyond};
  // The blank records fill places 3 to 199, so the one added next is record 200, the first without
  // an entry.
  records.resize(200, OlderRecord(1370));
  OlderRecord last(1370);
  last.Text(0, "Last").Text(16, "Lee");
  records.push_back(last);
  folder_.Write("fenmor.dat", Folder::Records(records));

  // The set is put together by hand, so this test does not depend on the detection. The adults
  // path stays empty because no adults are read here.
  ImportFileSet set{kImportZrd, folder_.File("fenmor.dat"), "", folder_.File("talvik.dat"), folder_.File("quesno.dat")};
  ImportSubunitTable table;
  ASSERT_TRUE(ImportSubunits(true, set, &table));
  EXPECT_STREQ(table.names[2], "Hawks");
  const auto rows = ReadAll(set.scouts, [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
    return ReadImportScout(true, set.tag, f, n, table, r, got);
  });
  // An ASSERT, since rows[200] is read below and a shorter result would be indexed past its end.
  ASSERT_EQ(rows.size(), 201u);
  const MemberRow& t = rows[0];
  EXPECT_STREQ(t.lastName, "Walker");
  EXPECT_STREQ(t.address1, "22 Elm Street");  // the second pair of lines wins
  // The line "Springfield, IL 62701" went into city, state and zip, so nothing of it may remain as
  // a second address line.
  EXPECT_STREQ(t.address2, "");
  EXPECT_STREQ(t.city, "Springfield");
  EXPECT_STREQ(t.state, "IL");
  EXPECT_STREQ(t.zip, "62701");
  EXPECT_STREQ(t.homePhone, "555-0101");
  EXPECT_STREQ(t.dateJoined, "20070901");
  EXPECT_STREQ(t.fatherLast, "Walkerstonebrid");  // 15 characters
  EXPECT_STREQ(t.fatherFirst, "Christopher");
  EXPECT_STREQ(t.subunit, "Hawks");
  EXPECT_EQ(t.type, 0);
  EXPECT_STREQ(rows[1].address1, "5 Pine Court");
  EXPECT_STREQ(rows[1].city, "Dayton");
  EXPECT_STREQ(rows[1].dateJoined, "");  // no date: the merge decides
  EXPECT_STREQ(rows[1].subunit, "");
  EXPECT_STREQ(rows[2].lastName, "Zane");
  EXPECT_STREQ(rows[2].subunit, "");
  EXPECT_STREQ(rows[3].lastName, "");  // a free record is skipped
  EXPECT_STREQ(rows[200].lastName, "Last");
  EXPECT_STREQ(rows[200].subunit, "");
}

TEST_F(ImportFilesTest, OlderPackDensCountFromZeroAndItsAdultsHaveNoSpouse) {
  folder_.Write("gravin.dat", Folder::UnitFile(false, {"Wolves", "Bears"}));
  folder_.Write("holtup.dat", Folder::AssignmentFile(false, {0, 1}));
  OlderRecord cub(1024);
  cub.Text(0, "Cub").Text(16, "Carl").Text(28, "3 Den Way").Text(55, "Akron, OH 44301").Text(217, "990310");
  cub.Text(262, "Cubfather").Text(278, "Frank");
  folder_.Write("dopsen.dat", Folder::Records({cub}));
  OlderRecord leader(1388);
  // A pack leader's address starts at 33, where a troop leader's record has the spouse. Read with
  // the troop layout, "9 Lodge St" would turn up as the spouse, which the check for an empty
  // spouse catches.
  leader.Text(0, "Akela").Text(16, "Alexandrinas").Text(33, "9 Lodge St").Text(60, "Kent, OH 44240");
  leader.Text(96, "555-0111").Text(109, "555-0199").Text(122, "12").Text(134, "010203");
  folder_.Write("yarmes.dat", Folder::Records({leader}));

  ImportFileSet set{kImportXk, folder_.File("dopsen.dat"), folder_.File("yarmes.dat"), folder_.File("gravin.dat"),
                    folder_.File("holtup.dat")};
  ImportSubunitTable table;
  ASSERT_TRUE(ImportSubunits(false, set, &table));
  // The label is made while the table is built: the unit file holds just "Wolves", and the den
  // number is the slot counted from zero. Troop names such as "Hawks" get no such prefix.
  EXPECT_STREQ(table.names[0], "Den 0 - Wolves");
  EXPECT_STREQ(table.names[1], "Den 1 - Bears");
  const auto cubs = ReadAll(set.scouts, [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
    return ReadImportScout(false, set.tag, f, n, table, r, got);
  });
  ASSERT_EQ(cubs.size(), 1u);
  EXPECT_STREQ(cubs[0].subunit, "Den 0 - Wolves");
  EXPECT_STREQ(cubs[0].dateJoined, "19990310");
  EXPECT_STREQ(cubs[0].fatherLast, "Cubfather");
  const auto adults = ReadAll(set.adults, [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
    return ReadImportAdult(false, set.tag, f, n, r, got);
  });
  ASSERT_EQ(adults.size(), 1u);
  const MemberRow& a = adults[0];
  // The 12 letters fit in the 17 bytes between offsets 16 and 33, so the cut to 11 comes from the
  // member row's side.
  EXPECT_STREQ(a.firstName, "Alexandrina");  // 11 characters
  EXPECT_STREQ(a.spouse, "");
  EXPECT_STREQ(a.address1, "9 Lodge St");
  EXPECT_STREQ(a.city, "Kent");
  EXPECT_STREQ(a.homePhone, "555-0111");
  EXPECT_STREQ(a.workPhone, "555-0199");
  EXPECT_STREQ(a.workExt, "12");
  EXPECT_STREQ(a.dateJoined, "20010203");
  // Adults have no entry in the assignment file and their reader takes no table; it sets this
  // subunit and the type itself.
  EXPECT_STREQ(a.subunit, "Adults");
  EXPECT_EQ(a.type, 1);
}

TEST_F(ImportFilesTest, OlderTroopAdults) {
  OlderRecord leader(1504);
  leader.Text(0, "Baden").Text(16, "Robert").Text(33, "Olave").Text(45, "1 Gilwell Park").Text(72, "Chingford, NY 10001");
  leader.Text(99, "555-0001").Text(120, "555-0002").Text(133, "7").Text(145, "570801");
  // The blank second record is a free place: it is skipped but still counted, which gives two
  // rows.
  folder_.Write("wirrel.dat", Folder::Records({leader, OlderRecord(1504)}));
  const auto adults = ReadAll(folder_.File("wirrel.dat"), [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
    return ReadImportAdult(true, kImportZrd, f, n, r, got);
  });
  ASSERT_EQ(adults.size(), 2u);
  EXPECT_STREQ(adults[0].spouse, "Olave");
  EXPECT_STREQ(adults[0].city, "Chingford");
  EXPECT_STREQ(adults[0].state, "NY");
  EXPECT_STREQ(adults[0].workExt, "7");
  // The files hold two-digit years and the century depends on the year: 57 gives 1957 here and 99
  // gives 1999 above, while 01 and 07 give 2001 and 2007.
  EXPECT_STREQ(adults[0].dateJoined, "19570801");
  EXPECT_STREQ(adults[1].lastName, "");
}

TEST_F(ImportFilesTest, CurrentFilesSplitTheCityLineOnlyForTheAddressLineGeneration) {
  MemberRow scout = Person(0, "North", "Nell", "Owls");
  std::strcpy(scout.address1, "7 Oak Ave");
  std::strcpy(scout.address2, "Salem, OR 97301");
  scout.currentBalance = 5000;  // the other program's money stays there
  MemberRow adult = Person(1, "Oak", "Otto");
  // The adult's city line stands in address1, so the split must find it there as well as in
  // address2.
  std::strcpy(adult.address1, "Portland, OR 97201");
  folder_.Current(true, "", {scout, Person(0, "", "Nameless")}, {adult});
  // The same files are read under both tags, so any difference in the rows comes from the tag
  // alone.
  for (const char* tag : {kImportCommon, kImportKva}) {
    SCOPED_TRACE(tag);
    const bool kva = std::string(tag) == kImportKva;
    const auto scouts = ReadAll(folder_.File("szovk.dat"), [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
      // An empty table will do, because a current record carries its subunit by name.
      return ReadImportScout(true, tag, f, n, ImportSubunitTable(), r, got);
    });
    ASSERT_EQ(scouts.size(), 200u);  // the free places too
    EXPECT_STREQ(scouts[0].subunit, "Owls");
    EXPECT_STREQ(scouts[0].address2, kva ? "" : "Salem, OR 97301");
    EXPECT_STREQ(scouts[0].city, kva ? "Salem" : "");
    EXPECT_EQ(scouts[0].currentBalance, 0);
    EXPECT_STREQ(scouts[1].firstName, "");  // no last name: skipped
    const auto adults = ReadAll(folder_.File("lzovk.dat"), [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
      return ReadImportAdult(true, tag, f, n, r, got);
    });
    ASSERT_EQ(adults.size(), 200u);
    EXPECT_STREQ(adults[0].zip, kva ? "97201" : "");
  }
}

// Only a line that ends in a zip is a city line: a street line without one
// ("12 Oak Ct") is no city "12 Oak" in the state CT.
TEST_F(ImportFilesTest, OnlyALineEndingInAZipGivesCityStateAndZip) {
  // The zip is taken from the end of the line first, then a state, and what is left is the city.
  // "Boise Idaho 83702-1234" gives Boise, ID from the full state name, and "Riverton 44101" has a
  // city but no state. "Riverton OH" has no zip and is not split.
  const struct {
    const char* line;
    const char* city;
    const char* state;
    const char* zip;
  } cases[] = {
      {"12 Oak Ct", "", "", ""},
      {"Riverton OH", "", "", ""},
      {"Springfield, IL 62701", "Springfield", "IL", "62701"},
      {"Boise Idaho 83702-1234", "Boise", "ID", "83702-1234"},
      {"Riverton 44101", "Riverton", "", "44101"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MemberRow scout = Person(0, "North", "Nell");
    std::strcpy(scout.address1, "7 Elm St");
    std::strcpy(scout.address2, c.line);
    folder_.Current(true, "", {scout}, {});
    const auto scouts = ReadAll(folder_.File("szovk.dat"), [&](std::FILE* f, int n, MemberRow* r, ImportRecord* got) {
      return ReadImportScout(true, kImportKva, f, n, ImportSubunitTable(), r, got);
    });
    ASSERT_EQ(scouts.size(), 200u);
    EXPECT_STREQ(scouts[0].city, c.city);
    EXPECT_STREQ(scouts[0].state, c.state);
    EXPECT_STREQ(scouts[0].zip, c.zip);
    EXPECT_STREQ(scouts[0].address2, c.zip[0] ? "" : c.line);  // a street line stays
    EXPECT_STREQ(scouts[0].address1, "7 Elm St");
  }
}

// Each case has one thing wrong, so the message expected can come from that file alone.
TEST_F(ImportFilesTest, MissingOrShortSubunitFilesEndTheImport) {
  const struct {
    const char* what;
    bool unit, shortUnit, assignments;
    const char* message;
  } cases[] = {{"no unit file", false, false, true, "Failed open: import subunits"},
               {"a short unit file", true, true, true, "Failed read: import subunits"},
               {"no assignment file", true, false, false, "Failed open: import s2s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    // The short case cuts the unit file to its first 500 bytes, so it opens but cannot be read in
    // full.
    if (c.unit) folder_.Write("talvik.dat", Folder::UnitFile(true, {"Eagles"}).substr(0, c.shortUnit ? 500 : 948));
    if (c.assignments) folder_.Write("quesno.dat", Folder::AssignmentFile(true, {}));
    ImportFileSet set{kImportZrd, "", "", folder_.File("talvik.dat"), folder_.File("quesno.dat")};
    // The loop does not check for leftovers; a box that did not come stays queued and is reported
    // by TearDown.
    automation::ExpectMessageBox("Fatal Error", c.message, IDOK);
    ImportSubunitTable table;
    EXPECT_FALSE(ImportSubunits(true, set, &table));
  }
}

}  // namespace
