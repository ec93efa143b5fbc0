// The predefined label stocks an installation's labels file starts with,
// and when a labels file gets them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/LabelStocks.h"

namespace {

// Pins down the table PredefinedLabelStocks returns and the rule by which SupplyLabelStocks writes
// it to a labels file. The first test compares the stocks field by field, in order; the second
// prepares a file in several states, makes the call and compares the bytes left on disk. Both lean
// on a labels file being the MailLabelDef records as they lie in memory, so a change to the
// struct's layout or to the order of the stocks changes the file.
TEST(LabelStocks, ThePredefinedStocksAreTheseWithTheDefaultLabelFirst) {
  struct Stock {
    const char* name;
    int kind;
    float width, height;
    int across, down;
    float top, bottom, left, right, hPitch, vPitch, radius;
  };
  // Each row fills the 8.5 by 11 page exactly. For the first, 0.1875 + 2 * 2.75 + 2.625 + 0.1875 =
  // 8.5 across, and 0.5 + 10 * 1.0 + 0.5 = 11 down.
  const Stock expected[] = {
      {"Avery 5160 - Address", kLabelKindLabel, 2.625f, 1.0f, 3, 10, 0.5f, 0.5f, 0.1875f, 0.1875f, 2.75f, 1.0f,
       0.0625f},
      {"Avery 5161 - Address", kLabelKindLabel, 4.0f, 1.0f, 2, 10, 0.5f, 0.5f, 0.15625f, 0.15625f, 4.1875f, 1.0f,
       0.0625f},
      {"Avery 5163 - Shipping", kLabelKindLabel, 4.0f, 2.0f, 2, 5, 0.5f, 0.5f, 0.15625f, 0.15625f, 4.1875f, 2.0f,
       0.0625f},
      {"Avery 5371 - Business Card", kLabelKindCard, 3.5f, 2.0f, 2, 5, 0.5f, 0.5f, 0.75f, 0.75f, 3.5f, 2.0f, 0.0f},
  };
  const std::vector<MailLabelDef> stocks = PredefinedLabelStocks();
  // Stops the test on a mismatch, since the loop would otherwise index past the end of expected.
  ASSERT_EQ(stocks.size(), std::size(expected));
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    const MailLabelDef& d = stocks[i];
    const Stock& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(d.name, e.name);
    // Nothing after the name's terminator.
    for (std::size_t c = std::strlen(d.name); c < sizeof d.name; ++c) EXPECT_EQ(d.name[c], '\0');
    EXPECT_EQ(d.kind, e.kind);
    EXPECT_EQ(d.cls, kLabelClassPredefined);
    EXPECT_EQ(d.feed, 1);
    EXPECT_EQ(d.pageWidth, 8.5f);
    EXPECT_EQ(d.pageHeight, 11.0f);
    // Exact comparison of floats holds here because the sizes are sums of powers of two, such as
    // 0.15625 = 5/32, and so are stored without rounding.
    EXPECT_EQ(d.labelWidth, e.width);
    EXPECT_EQ(d.labelHeight, e.height);
    EXPECT_EQ(d.across, e.across);
    EXPECT_EQ(d.down, e.down);
    EXPECT_EQ(d.topMargin, e.top);
    EXPECT_EQ(d.bottomMargin, e.bottom);
    EXPECT_EQ(d.leftMargin, e.left);
    EXPECT_EQ(d.rightMargin, e.right);
    EXPECT_EQ(d.hPitch, e.hPitch);
    EXPECT_EQ(d.vPitch, e.vPitch);
    EXPECT_EQ(d.cornerRadius, e.radius);
  }
}

TEST(LabelStocks, AFileWithoutARecordGetsTheStocksAndOneWithRecordsIsKept) {
  const std::vector<MailLabelDef> stocks = PredefinedLabelStocks();
  const std::string written(reinterpret_cast<const char*>(stocks.data()), stocks.size() * sizeof(MailLabelDef));
  const std::string userRecord = [] {
    MailLabelDef d{};
    std::strcpy(d.name, "*Mine");
    d.kind = kLabelKindLabel;
    d.cls = kLabelClassUser;
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
  }();
  const struct {
    const char* what;
    const char* before;  // null: no file
    std::size_t size;
    bool supplied;
  } cases[] = {
      {"missing", nullptr, 0, true},
      {"empty", "", 0, true},
      {"a part of a record", "abcdefgh", 8, true},
      {"a user's record", userRecord.data(), userRecord.size(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = dir / "labels4.dat";
    // The size is passed along because a record holds zero bytes. The temporary stream closes at
    // the end of the statement, so the bytes are on disk before the call.
    if (c.before) std::ofstream(path, std::ios::binary).write(c.before, static_cast<std::streamsize>(c.size));
    ASSERT_TRUE(SupplyLabelStocks(path));
    EXPECT_EQ(ReadBytes(path), c.supplied ? written : std::string(c.before, c.size));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    if (c.supplied) {
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
  }
  // A folder that cannot hold the file: false, nothing made.
  TempFolder dir;
  EXPECT_FALSE(SupplyLabelStocks(dir / "none/labels4.dat"));
}

}  // namespace
