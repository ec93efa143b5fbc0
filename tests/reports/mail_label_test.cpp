// The mailing-label definitions: validation and the labels file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/MailLabel.h"
#include "support/FailingCalls.h"
#include "support/HandedFolder.h"
#include "support/UnusableFile.h"

namespace {

// Avery 5160: three across, ten down on a letter sheet.
MailLabelDef Avery5160(const char* name = "Avery 5160 - Address", int cls = kLabelClassUser) {
  CMailLabel l;
  l.SetName(name);
  MailLabelDef d;
  // Fields not set below keep what a new CMailLabel holds: kind 2, feed 1 and a page of 8.5 by 11,
  // as the record layout test checks.
  l.GetDefinition(&d);
  d.cls = cls;
  // The figures fill the sheet exactly, so a small change to one of them is enough to overrun it.
  // Across: margins of 2 x 0.1875, two pitches of 2.75 and the last label's 2.625 make 8.5. Down:
  // margins of 2 x 0.5, nine pitches of 1.0 and the last label's 1.0 make 11.
  d.labelWidth = 2.625f;
  d.labelHeight = 1.0f;
  d.across = 3;
  d.down = 10;
  d.topMargin = d.bottomMargin = 0.5f;
  d.leftMargin = d.rightMargin = 0.1875f;
  d.hPitch = 2.75f;
  d.vPitch = 1.0f;
  return d;
}

// Returns the text Validate gives for a definition, empty when it is sound. Each call also checks
// that the result and the text agree: success comes with no text, failure with some.
std::string Problem(const MailLabelDef& d) {
  CMailLabel l;
  l.SetDefinition(&d);
  CString error;
  const bool ok = l.Validate(error);
  EXPECT_EQ(ok, error.IsEmpty());
  return static_cast<const char*>(error);
}

// The tests write and size the labels file as raw MailLabelDef records, so a moved field would
// make existing files unreadable. vPitch at 108 is a four-byte float, which ends the record at the
// 112 bytes the size checks below count on.
TEST(MailLabel, RecordLayoutIsByteExact) {
  EXPECT_EQ(offsetof(MailLabelDef, kind), 48u);
  EXPECT_EQ(offsetof(MailLabelDef, feed), 56u);
  EXPECT_EQ(offsetof(MailLabelDef, across), 80u);
  EXPECT_EQ(offsetof(MailLabelDef, vPitch), 108u);
  CMailLabel l;
  // A fresh label already carries these defaults; Avery5160 relies on them for the fields it
  // leaves alone.
  EXPECT_EQ(l.Definition().kind, 2);
  EXPECT_EQ(l.Definition().cls, 1);
  EXPECT_EQ(l.Definition().feed, 1);
  EXPECT_FLOAT_EQ(l.Definition().pageWidth, 8.5f);
  EXPECT_FLOAT_EQ(l.Definition().pageHeight, 11.0f);
}

TEST(MailLabel, ValidationNamesTheFirstProblem) {
  struct Case {
    const char* what;
    void (*spoil)(MailLabelDef&);
    const char* expected;
  } cases[] = {
      {"sound", [](MailLabelDef&) {}, ""},
      {"no name", [](MailLabelDef& d) { d.name[0] = 0; }, "A label name must be provided"},
      {"no columns", [](MailLabelDef& d) { d.across = 0; }, "The 'Number Across' must be greater than zero"},
      {"negative margin", [](MailLabelDef& d) { d.topMargin = -0.1f; },
       "The 'Top Margin' must be greater than or equal to zero"},
      {"one column still needs a pitch", [](MailLabelDef& d) { d.across = 1, d.hPitch = 0; },
       "The 'Horizontal Pitch' must be greater than zero"},
      {"pitch equal to width", [](MailLabelDef& d) { d.hPitch = d.labelWidth; }, ""},
      {"pitch below width", [](MailLabelDef& d) { d.hPitch = 2.5f; },
       "Horizontal pitch must be greater than or equal to the label width"},
      {"pitch below height", [](MailLabelDef& d) { d.vPitch = 0.9f; },
       "Vertical pitch must be greater than or equal to the label height"},
      {"0.004 too tall passes", [](MailLabelDef& d) { d.bottomMargin += 0.004f; }, ""},
      {"0.006 too tall fails", [](MailLabelDef& d) { d.bottomMargin += 0.006f; },
       "Sum of vertical label measurements exceeds page height"},
      {"too wide", [](MailLabelDef& d) { d.rightMargin = 0.3f; },
       "Sum of horizontal label measurements exceeds page width"},
      {"a width that is no number", [](MailLabelDef& d) { d.labelWidth = std::nanf(""); },
       "The 'Width' is out of range (0 - 1000)"},
      {"an infinite pitch", [](MailLabelDef& d) { d.vPitch = INFINITY; },
       "The 'Vertical Pitch' is out of range (0 - 1000)"},
      {"a page that is no number", [](MailLabelDef& d) { d.pageHeight = std::nanf(""); },
       "The 'Page Height' is out of range (0 - 1000)"},
      {"a margin beyond any sheet", [](MailLabelDef& d) { d.leftMargin = 1e30f; },
       "The 'Left Margin' is out of range (0 - 1000)"},
      {"columns beyond any sheet", [](MailLabelDef& d) { d.across = 2000000000; },
       "The 'Number Across' is out of range (0 - 1000)"},
  };
  for (const Case& c : cases) {
    // A new definition for each case keeps one case's damage out of the next.
    MailLabelDef d = Avery5160();
    c.spoil(d);
    EXPECT_EQ(Problem(d), c.expected) << c.what;
  }
}

TEST(MailLabel, LabelNumberRange) {
  CMailLabel l;
  MailLabelDef d = Avery5160();
  l.SetDefinition(&d);
  // Three across and ten down make 30 labels, numbered from 1, so 0 and 31 are the nearest numbers
  // outside the range and 1 and 30 the outermost inside it.
  for (int n : {0, 31}) {
    CString error;
    EXPECT_FALSE(l.ValidateLabelNumber(n, error));
    EXPECT_STREQ(error, "Invalid label number (1-30).");
  }
  CString error;
  EXPECT_TRUE(l.ValidateLabelNumber(1, error));
  EXPECT_TRUE(l.ValidateLabelNumber(30, error));
}

// Gives each test a folder of its own and a store pointed at labels4.dat in it. The file does not
// exist until Install writes it or the store makes it, so a test can also start from no file at
// all.
class LabelStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-labels-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the pattern is a writable string and the
    // folder name is taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/labels4.dat";
    store.SetFileName(path.c_str());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(folder, ec);
  }
  // Writes records as the installation delivers them (predefined included).
  void Install(const std::vector<MailLabelDef>& defs, const char* tail = nullptr) {
    // Writes past the store, which refuses predefined records. Mode "wb" empties the file first,
    // so a second Install in one test starts over.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (const MailLabelDef& d : defs) std::fwrite(&d, sizeof d, 1, f);
    if (tail) std::fwrite(tail, 1, std::strlen(tail), f);
    std::fclose(f);
  }
  long Size() const {
    struct stat st;
    // -1 means there is no file, which keeps it apart from an empty file of size 0.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  }
  // The masks are bit sets, and 3 takes in both classes and both kinds. In the class mask 2 picks
  // the predefined records; in the kind mask 1 picks the cards.
  std::vector<std::string> Names(int classMask = 3, int kindMask = 3) {
    std::vector<std::string> names;
    EXPECT_TRUE(store.GetNames(classMask, kindMask, &names));
    return names;
  }

  std::string folder, path;
  CMailLabelDBase store;
};

TEST_F(LabelStoreTest, NoFileMakesAnEmptyOneAndTheDefaultIsNotFound) {
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_TRUE(Names().empty());
  CMailLabel label;
  label.SetName("Avery 5160 - Address");
  EXPECT_FALSE(store.Retrieve(label));
  EXPECT_STREQ(store.GetErrorText(), "Could not find default mailing label in CMailLabelDBase::Retrieve");
  // A failed Retrieve empties the label's name, so the caller is not left with the name it asked
  // for as if it had been found.
  EXPECT_STREQ(label.GetName(), "");
  // Size 0 rather than -1 shows that the store made the file.
  EXPECT_EQ(Size(), 0);
}

TEST_F(LabelStoreTest, RetrieveFindsTheNameInAnyCase) {
  // The wanted record comes second, so the search has to go on past one that does not match. The
  // label then carries the name as stored, not as asked for.
  Install({Avery5160("Other"), Avery5160("Avery 5160 - Address", kLabelClassPredefined)});
  CMailLabel label;
  label.SetName("AVERY 5160 - address");
  ASSERT_TRUE(store.Retrieve(label)) << store.GetErrorText().GetString();
  EXPECT_STREQ(label.GetName(), "Avery 5160 - Address");
  EXPECT_EQ(label.Definition().across, 3);
}

TEST_F(LabelStoreTest, StoreReplacesInAnyCaseAppendsNewAndDeleteLeavesABlank) {
  Install({Avery5160("Mine")}, "partial");  // trailing bytes are no record
  CMailLabel label;
  MailLabelDef d = Avery5160("MINE");
  d.across = 2;
  label.SetDefinition(&d);
  ASSERT_TRUE(store.Store(label));
  // The file holds 112 + 7 bytes, which is one whole record. "MINE" matched "Mine" and took its
  // place, so the count stays at one.
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_EQ(Names(), std::vector<std::string>{"MINE"});

  d = Avery5160("Second");
  label.SetDefinition(&d);
  ASSERT_TRUE(store.Store(label));
  EXPECT_EQ(Size(), 2 * 112);  // appended over the partial tail

  // Delete blanks the record where it stands. Later records keep their numbers, and the blank one
  // no longer shows among the names.
  label.SetName("mine");
  ASSERT_TRUE(store.Delete(label));
  EXPECT_STREQ(label.GetName(), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"Second"});
  EXPECT_EQ(Size(), 2 * 112);  // never shrinks

  d = Avery5160("Third");
  label.SetDefinition(&d);
  ASSERT_TRUE(store.Store(label));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Second", "Third"}));  // the blank is not reused
}

TEST_F(LabelStoreTest, PredefinedDefinitionsAreNeverWritten) {
  Install({Avery5160("Stock", kLabelClassPredefined)});
  CMailLabel label;
  MailLabelDef d = Avery5160("Stock", kLabelClassPredefined);
  d.across = 1;
  label.SetDefinition(&d);
  // A write refused is a failed save, whatever the close after it says.
  EXPECT_FALSE(store.Store(label));
  EXPECT_STREQ(store.GetErrorText(), "Predefined labels may not be overwritten in CMailLabelDBase::Put");
  EXPECT_TRUE(store.Delete(label));
  // A user definition named like it in other letters is refused as well.
  MailLabelDef user = Avery5160("STOCK");
  user.across = 1;
  label.SetDefinition(&user);
  EXPECT_FALSE(store.Store(label));
  EXPECT_STREQ(store.GetErrorText(), "Predefined labels may not be overwritten in CMailLabelDBase::Put");
  // A fresh label is read back from the file: across is still 3, so neither the refused stores,
  // which carried 1, nor the Delete changed the record.
  CMailLabel back;
  back.SetName("Stock");
  ASSERT_TRUE(store.Retrieve(back));
  EXPECT_EQ(back.Definition().across, 3);

  // Put and Get work by record number, counted from 0, on a store opened first. The file has one
  // record: Put(0) meets the predefined one, Put(2) would leave a gap after it, and there is no
  // record 1 for Get to read.
  ASSERT_TRUE(store.Open());
  EXPECT_FALSE(store.Put(0, &d));
  EXPECT_STREQ(store.GetErrorText(), "Predefined labels may not be overwritten in CMailLabelDBase::Put");
  EXPECT_FALSE(store.Put(2, &d));
  EXPECT_STREQ(store.GetErrorText(), "Record number is out of range for CMailLabelDBase::Put");
  MailLabelDef out;
  EXPECT_FALSE(store.Get(1, &out));
  EXPECT_STREQ(store.GetErrorText(), "Record number is out of range for CMailLabelDBase::Get");
  // The close ends the run of operations: it keeps their failure.
  EXPECT_FALSE(store.Close());
  EXPECT_STREQ(store.GetErrorText(), "Record number is out of range for CMailLabelDBase::Get");
}

TEST_F(LabelStoreTest, ListsFilterByClassAndKindAndClearKeepsPredefined) {
  MailLabelDef card = Avery5160("Card");
  card.kind = kLabelKindCard;
  Install({Avery5160("Stock", kLabelClassPredefined), card, Avery5160("User")});
  EXPECT_EQ(Names(3, 1), std::vector<std::string>{"Card"});
  EXPECT_EQ(Names(3, 2), (std::vector<std::string>{"Stock", "User"}));
  EXPECT_EQ(Names(2, 3), std::vector<std::string>{"Stock"});
  ASSERT_TRUE(store.ClearUserDefinitions());
  EXPECT_EQ(Names(), std::vector<std::string>{"Stock"});
  // Clearing blanks the user records instead of removing them, so the count stays at three while
  // only one name is listed.
  EXPECT_EQ(store.GetCount(), 3);
}

TEST_F(LabelStoreTest, FindWithoutANameReadsNothing) {
  int n = -7;
  EXPECT_FALSE(store.Find("", &n));
  EXPECT_STREQ(store.GetErrorText(), "Invalid name was specified for CMailLabelDBase::Find");
  // Opening the store makes a missing file, so its absence shows that the empty name was refused
  // before the file was touched.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LabelStoreTest, AFileThatCannotBeOpenedForUpdateIsNeverTruncated) {
  Install({Avery5160()});
  const long size = Size();
  ::chmod(path.c_str(), 0400);
  if (::access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user whom modes do not stop";
  // Open makes a file when there is none. It must not take this refusal for a missing file, since
  // creating it anew would wipe the definitions.
  EXPECT_FALSE(store.Open());
  EXPECT_EQ(Size(), size);
  ::chmod(path.c_str(), 0600);
}

TEST_F(LabelStoreTest, AMadeFileIsPrivate) {
  EXPECT_TRUE(store.Open());
  EXPECT_TRUE(store.Close());
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions: read and write for
  // the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LabelStoreTest, AnUnopenableFileFailsWithItsText) {
  store.SetFileName((folder + "/missing/labels4.dat").c_str());
  EXPECT_FALSE(store.Open());
  const std::string words =
      "Could not open Mailing Label data file: " + folder + "/missing/labels4.dat: its folder " + folder +
      "/missing is not there";
  EXPECT_EQ(std::string(store.GetErrorText()), words);
  CMailLabel label;
  label.SetName("x");
  EXPECT_FALSE(store.Retrieve(label));
  EXPECT_EQ(std::string(store.GetErrorText()), words) << "the file kept the label from being found";
  // The count went back: a later open tries again.
  std::filesystem::create_directories(folder + "/missing");
  EXPECT_TRUE(store.Open());
  EXPECT_TRUE(store.Close());
}

// A labels file the user cannot use is refused naming the file, what
// stands in the way and whose it is: the default label is then not looked
// for, and nothing under the name changes.
TEST_F(LabelStoreTest, AFileTheUserCannotUseIsToldNamingWhatAndWhose) {
  for (const unusable::Way& way : unusable::Ways()) {
    SCOPED_TRACE(way.what);
    // The way before may have left a directory or a file under this name, so whatever is there
    // goes first.
    std::filesystem::remove_all(path);
    if (!unusable::Lay(way, path)) continue;
    // The attempt runs in a process of its own, which _exit can end without ending the test. It
    // answers by exit code: 2 when the user could not be taken on, 1 when the text was wrong, 0
    // when all was as wanted.
    const handed::Ran ran = handed::RunLimited([&] {
      if (!unusable::Become(way)) ::_exit(2);
      CMailLabel label;
      label.SetName("Avery 5160 - Address");
      const bool loaded = store.Retrieve(label);
      const std::string text = store.GetErrorText().str();
      const std::string want = "Could not open Mailing Label data file: " + path + ": " + way.words;
      // The text must begin with the wanted words; more may follow them.
      if (loaded || text.find(want) != 0) {
        std::fprintf(stderr, "told: %s\nwanted: %s\n", text.c_str(), want.c_str());
        ::_exit(1);
      }
    });
    EXPECT_EQ(ran.exitCode, 0);
    struct stat st {};
    // lstat looks at the entry itself and does not follow a link.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode) || st.st_size == 4) << "kept as it was";
  }
}

}  // namespace

// A clean save first shows which calls a save makes. Then each of the seven is made to fail with
// each of three errors, 21 runs in all, and every run must end with either the old file whole or
// the new one whole.
TEST_F(LabelStoreTest, AStoreFailingAtAnyCallLeavesTheDefinitionsAsTheyWere) {
  Install({Avery5160("Stock", kLabelClassPredefined), Avery5160("Mine")});
  const auto bytes = [&] {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char b[4096];
      for (std::size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
      std::fclose(f);
    }
    return s;
  };
  const std::string before = bytes();
  CMailLabel label;
  MailLabelDef d = Avery5160("Mine");
  d.across = 2;
  label.SetDefinition(&d);
  FailingCalls calls;
  ASSERT_TRUE(store.Store(label)) << store.GetErrorText().GetString();
  const std::string after = bytes();
  // If the save changed nothing, the old and new contents could not be told apart in the runs
  // below.
  ASSERT_NE(after, before);
  const int count = calls.Count();
  const std::vector<std::string> steps = calls.Log();
  // Written aside, renamed, and the folder (held while the file is open)
  // synced.
  ASSERT_EQ(count, 7) << ::testing::PrintToString(calls.Log());
  int told = 0, whole = 0;
  for (const int error : {EIO, ENOSPC, EROFS}) {
    for (int n = 0; n < count; ++n) {
      SCOPED_TRACE(std::to_string(error) + " at " + steps[n]);
      // An earlier round may have saved the new definition, so each one starts again from the old
      // records. The reset comes after this, so that n counts from the first call of the save.
      Install({Avery5160("Stock", kLabelClassPredefined), Avery5160("Mine")});
      calls.Reset();
      // Only EROFS passes true here: a read-only folder goes on refusing the later calls as well,
      // so the rename fails too.
      calls.Fail(n, error, error == EROFS);
      if (store.Store(label)) {
        // Only the link that keeps the old file failed.
        EXPECT_EQ(bytes(), after);
        ++whole;
      } else {
        // rfind from position 0 tests only the start of the text, so the reason may follow the
        // prefix.
        EXPECT_EQ(std::string(store.GetErrorText().GetString()).rfind("Write failed in CMailLabelDBase::Put: ", 0), 0u);
        EXPECT_EQ(bytes(), before);
        ++told;
      }
      // Only labels4.dat may remain in the folder: neither the file written aside nor the link to
      // the old one is left behind.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{}), 1);
    }
  }
  // One run each for EIO and ENOSPC, which leaves 19 of the 21 to be told as failures.
  EXPECT_EQ(whole, 2);  // only the link that keeps the old file failed (not read-only: the rename fails too)
  std::printf("saving label definitions: %d failed calls, %d told, %d saved whole\n", 3 * count, told, whole);
}
