// The member import given a file that is no roster of the sibling program:
// cut inside a record, empty, short, random bytes, another program's file,
// the other roster under this one's name, a record whose kind, names or
// date joined no member has. Each is refused with
// its reason, naming the file, before anything changes: the year's files
// stay byte for byte, no member is offered for deletion. And a disk nearly
// full is told once per import.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ImportTest.h"
#include "SiblingFiles.h"
#include "common/Dates.h"
#include "common/FileUtil.h"
#include "exchange/ImportMembers.h"
#include "exchange/SiblingProgram.h"
#include "reports/RptDriver.h"

namespace {

using sibling::Folder;
using sibling::OlderRecord;
using sibling::Person;

std::string Random(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

class ImportRefusalsTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    std::snprintf(TodayDate, sizeof TodayDate, "20080610");
  }
  // Every file of the year's folder, by name.
  std::map<std::string, std::string> YearFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(year_->folder()))
      if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadAll(entry.path().string());
    return files;
  }
  // The sibling folder of a current set: Anna and Ben as the year has them,
  // the new scout Dana, the adult Carl; `dana` changes her first.
  void Sound(const std::function<void(MemberRow&)>& dana = nullptr) {
    MemberRow lee = Person(0, "Lee", "Dana", "Hawks");
    if (dana) dana(lee);
    folder_.Current(true, "COMMON\r\n", {Local(fixture::kAnna), Local(fixture::kBen), lee},
                    {Local(fixture::kCarl)});
  }
  // An older troop set: the scout Dana of the Eagles, the adult Carl.
  void LayOlder() const {
    folder_.Write("lindaq.dat", "ZRD 4.0\n");
    folder_.Write("talvik.dat", Folder::UnitFile(true, {"Eagles"}));
    folder_.Write("quesno.dat", Folder::AssignmentFile(true, {0}));
    OlderRecord scout(1370), adult(1504);
    scout.Text(0, "Lee").Text(16, "Dana").Text(307, "080101");
    adult.Text(0, "Brown").Text(16, "Carl").Text(145, "070901");
    folder_.Write("fenmor.dat", Folder::Records({scout}));
    folder_.Write("wirrel.dat", Folder::Records({adult}));
  }
};

TEST_F(ImportRefusalsTest, AFileThatIsNoRosterIsRefusedAndNothingChanges) {
  const std::string scouts = folder_.File("szovk.dat"), adults = folder_.File("lzovk.dat");
  const std::string sibling = SiblingProgramName;
  const std::string notOurs = " is not a member file of " + sibling + ": its record ";
  const std::string none = " Nothing was imported.";
  // A file of text lines, as a spreadsheet or another program writes one.
  std::string text;
  while (text.size() < 200 * 512) text += "\"Smith\",\"Anna\",\"12 Oak St\",\"Springfield\",\"IL\",\"62701\"\r\n";
  text.resize(200 * 512);
  const struct {
    const char* what;
    std::function<void()> lay;
    std::string file;
    std::string words;  // the box's text after the file's path
    bool whole;         // the words are the whole text, not its start
  } cases[] = {
      {"scouts cut 200 bytes into the third record",
       [this] {
         Sound();
         folder_.Write("szovk.dat", ReadAll(folder_.File("szovk.dat")).substr(0, 2 * 512 + 200));
       },
       scouts, " is damaged: it ends 200 bytes into a record, so it does not hold the whole roster." + none, true},
      {"scouts one byte short",
       [this] {
         Sound();
         folder_.Write("szovk.dat", ReadAll(folder_.File("szovk.dat")).substr(0, 200 * 512 - 1));
       },
       scouts, " is damaged: it ends 511 bytes into a record, so it does not hold the whole roster." + none, true},
      {"an empty scouts file",
       [this] {
         Sound();
         folder_.Write("szovk.dat", "");
       },
       scouts, " is empty: it holds no member, so it is not the roster." + none, true},
      {"three whole records",
       [this] {
         Sound();
         folder_.Write("szovk.dat", ReadAll(folder_.File("szovk.dat")).substr(0, 3 * 512));
       },
       scouts,
       " holds 3 records where a member file of " + sibling + " holds 200, so it is not that program's roster." + none,
       true},
      {"4,096 random bytes",
       [this] {
         Sound();
         folder_.Write("szovk.dat", Random(4096, 1));
       },
       scouts,
       " holds 8 records where a member file of " + sibling + " holds 200, so it is not that program's roster." + none,
       true},
      {"a whole file of random bytes",
       [this] {
         Sound();
         folder_.Write("szovk.dat", Random(200 * 512, 2));
       },
       scouts, notOurs, false},
      {"another program's text file",
       [this, &text] {
         Sound();
         folder_.Write("szovk.dat", text);
       },
       scouts, notOurs, false},
      {"a name holding a control character",
       [this] { Sound([](MemberRow& m) { m.lastName[1] = '\x01'; }); }, scouts,
       notOurs + "3 holds a name with control characters." + none, true},
      {"a father's name holding a line feed",
       [this] { Sound([](MemberRow& m) { std::snprintf(m.fatherLast, 16, "Lee\nx"); }); },
       scouts, notOurs + "3 holds a name with control characters." + none, true},
      {"a date joined that is no date",
       [this] { Sound([](MemberRow& m) { std::snprintf(m.dateJoined, 9, "20081301"); }); },
       scouts, notOurs + "3 holds a date joined that is no date." + none, true},
      {"a date joined of letters",
       [this] { Sound([](MemberRow& m) { std::snprintf(m.dateJoined, 9, "2008AB01"); }); },
       scouts, notOurs + "3 holds a date joined that is no date." + none, true},
      {"the adults file cut, the scouts sound",
       [this] {
         Sound();
         folder_.Write("lzovk.dat", ReadAll(folder_.File("lzovk.dat")).substr(0, 700));
       },
       adults, " is damaged: it ends 188 bytes into a record, so it does not hold the whole roster." + none, true},
      // Each roster under the other's name: each record says which kind
      // it is (the sibling's adults read as scouts would be clean ones,
      // with the tail of a date joined for their patrol).
      {"the adults file under the scouts file's name",
       [this] {
         Sound();
         folder_.Write("szovk.dat", ReadAll(folder_.File("lzovk.dat")));
       },
       scouts, " is not the scouts file of " + sibling + ": its record 1 is an adult, as in its adults file." + none,
       true},
      {"the scouts file under the adults file's name",
       [this] {
         // Scouts without a date joined or a patrol: nothing they hold
         // lands where an adult's date joined is.
         folder_.Current(true, "COMMON\r\n", {Local(fixture::kAnna), Local(fixture::kBen)},
                         {Person(0, "Lee", "Dana"), Person(0, "Fox", "Fay")});
       },
       adults, " is not the adults file of " + sibling + ": its record 1 is a scout, as in its scouts file." + none,
       true},
      {"a record of no member kind",
       [this] { Sound([](MemberRow& m) { m.type = 7; }); }, scouts,
       notOurs + "3 is neither a scout nor an adult." + none, true},
      {"the older adults file under the scouts file's name",
       [this] {
         LayOlder();
         folder_.Write("fenmor.dat", ReadAll(folder_.File("wirrel.dat")));
       },
       "fenmor.dat", " is not the scouts file of " + sibling + ": its length is whole records of its adults file." + none,
       true},
      {"the older scouts file under the adults file's name",
       [this] {
         LayOlder();
         folder_.Write("wirrel.dat", ReadAll(folder_.File("fenmor.dat")));
       },
       "wirrel.dat", " is not the adults file of " + sibling + ": its length is whole records of its scouts file." + none,
       true},
      {"an older set's date joined that is no date",
       [this] {
         folder_.Write("lindaq.dat", "ZRD 4.0\n");
         folder_.Write("talvik.dat", Folder::UnitFile(true, {"Eagles"}));
         folder_.Write("quesno.dat", Folder::AssignmentFile(true, {0}));
         OlderRecord scout(1370), adult(1504);
         scout.Text(0, "Lee").Text(16, "Dana").Text(307, "08x101");
         adult.Text(0, "Brown").Text(16, "Carl");
         folder_.Write("fenmor.dat", Folder::Records({scout}));
         folder_.Write("wirrel.dat", Folder::Records({adult}));
       },
       "fenmor.dat", notOurs + "1 holds a date joined that is no date." + none, true},
  };
  const std::map<std::string, std::string> before = YearFiles();
  const MemberKeyTable keys = MemberTable;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    c.lay();
    const std::string path = c.file.find('/') == std::string::npos ? folder_.File(c.file) : c.file;
    const auto boxes = Import();
    std::string shown;
    for (const auto& b : boxes) shown += b.text + "\n";
    EXPECT_EQ(boxes.size(), 1u) << shown;
    if (boxes.size() == 1) {
      EXPECT_EQ(boxes[0].caption, "Error");
      if (c.whole) {
        EXPECT_EQ(boxes[0].text, path + c.words);
      } else {
        EXPECT_EQ(boxes[0].text.rfind(path + c.words, 0), 0u) << boxes[0].text;
      }
    }
    EXPECT_TRUE(YearFiles() == before) << "the year's files are as they were";
    EXPECT_EQ(MemberTable.rowCount, keys.rowCount);
    for (int r = 0; r < keys.rowCount && r < MemberTable.rowCount; ++r)
      EXPECT_EQ(MemberTable.keys[static_cast<std::size_t>(r)].status, keys.keys[static_cast<std::size_t>(r)].status);
    // A year an import changed is laid down afresh for the next case.
    if (YearFiles() != before || MemberTable.rowCount != keys.rowCount) {
      year_.reset();
      year_ = std::make_unique<fixture::FiscalYear>();
    }
  }
}

// A name pasted with a tab, or with letters beyond ASCII, is a name: a
// transfer carries it to the sibling program and the import takes it back.
TEST_F(ImportRefusalsTest, TabsAndAccentedLettersInANameAreNoControlCharacters) {
  Sound([](MemberRow& m) { std::snprintf(m.firstName, sizeof m.firstName, "Da\tna \xEB"); });
  const auto boxes = Import();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text.find("Import complete."), 0u) << boxes.back().text;
  bool added = false;
  for (int r = 0; r < MemberTable.rowCount; ++r)
    added = added || std::string(MemberTable.keys[static_cast<std::size_t>(r)].firstName) == "Da\tna \xEB";
  EXPECT_TRUE(added);
}

// A member the sibling keeps no date joined for is still a member of the
// file's kind: the kind is what the record says, not what its dates do. A
// local member the roster does not bring is offered for deletion with the
// reason.
TEST_F(ImportRefusalsTest, MembersWithoutADateJoinedImportAndTheDeletionQuestionSaysWhy) {
  MemberRow anna = Local(fixture::kAnna);
  anna.dateJoined[0] = '\0';
  folder_.Current(true, "COMMON\r\n", {anna, Person(0, "Lee", "Dana"), Person(0, "Fox", "Fay")},
                  {Person(1, "Ode", "Olga")});
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& info) {
    shown.push_back(info.text);
    return info.text.find("Confirm delete") == 0 ? ANSWER_NO : info.text.find("Import") == 0 ? ANSWER_NO : IDOK;
  });
  ImportMembers(folder_.Path().c_str(), 1);
  automation::ClearResponder();
  const std::vector<std::string> expected = {
      "Confirm delete of:  \"Jones, Ben\", a scout not in the imported roster?",
      "Confirm delete of:  \"Brown, Carl\", an adult not in the imported roster?",
      "Import complete.\n\nDo you wish to generate a report?"};
  EXPECT_EQ(shown, expected);
  int dana = -1, fay = -1, olga = -1;
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    const MemberKey& k = MemberTable.keys[static_cast<std::size_t>(r)];
    if (k.status != 0) continue;
    const std::string first = k.firstName;
    if (first == "Dana") dana = r;
    if (first == "Fay") fay = r;
    if (first == "Olga") olga = r;
  }
  ASSERT_GE(dana, 0);
  ASSERT_GE(fay, 0);
  ASSERT_GE(olga, 0);
  EXPECT_EQ(MemberTable.keys[static_cast<std::size_t>(dana)].type, 0);
  EXPECT_EQ(MemberTable.keys[static_cast<std::size_t>(fay)].type, 0);
  EXPECT_EQ(MemberTable.keys[static_cast<std::size_t>(olga)].type, 1);
  EXPECT_STREQ(Local(fixture::kAnna).dateJoined, "20070901") << "an empty date clears none";
  EXPECT_EQ(MemberTable.keys[fixture::kBen].status, 0);
  EXPECT_EQ(MemberTable.keys[fixture::kCarl].status, 0);
}

// Each new member is written by an operation of its own, and each asks for
// the free space: a nearly full disk is told once for the whole import.
TEST_F(ImportRefusalsTest, ANearlyFullDiskIsToldOncePerImport) {
  folder_.Current(true, "COMMON\r\n",
                  {Local(fixture::kAnna), Local(fixture::kBen), Person(0, "Lee", "Dana", "Hawks"),
                   Person(0, "Eng", "Eli", "Hawks"), Person(0, "Fox", "Fay", "Owls")},
                  {Local(fixture::kCarl), Person(1, "Ode", "Olga")});
  SetFreeSpaceQuery([](const char*, unsigned long long* free) {
    *free = 9000;
    return true;
  });
  const auto boxes = Import();
  SetFreeSpaceQuery(nullptr);
  int low = 0;
  for (const auto& b : boxes) low += b.text.find("You're low on disk space") == 0;
  EXPECT_EQ(low, 1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text.find("Import complete."), 0u) << boxes.back().text;
  // The next import tells it again.
  folder_.Current(true, "COMMON\r\n", {Local(fixture::kAnna), Person(0, "Gray", "Gus")}, {});
  SetFreeSpaceQuery([](const char*, unsigned long long* free) {
    *free = 9000;
    return true;
  });
  automation::SetResponder([&low](const automation::ModalInfo& info) {
    low += info.text.find("You're low on disk space") == 0;
    return info.text.find("Confirm delete") == 0 ? ANSWER_NOTOALL : info.text.find("Import") == 0 ? ANSWER_NO : IDOK;
  });
  ImportMembers(folder_.Path().c_str(), 0);
  automation::ClearResponder();
  SetFreeSpaceQuery(nullptr);
  EXPECT_EQ(low, 2);
}

}  // namespace
