/*
 * Checks how an attribute turns text, numbers and bytes into a value and back, and how the map
 * that owns attributes sorts, merges and archives them. The archive tests write through
 * gridtest::Store into a byte vector and read it through gridtest::Load, so they can count bytes,
 * build an archive by hand or cut one short. Whether a text counts as a number depends on a
 * library-wide formatting object, so tests that rely on it hold a ScopedNumberFormatting. Broken
 * archives end in an exception caught by pointer and released with Delete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "grid/GridFeatures.h"
#include "grid/GridTestUtil.h"
#include "grid/core/GXIndexMaps.h"
#include "grid/core/GXRange.h"
#include "grid/core/GXStyle.h"
#include "grid/core/GXUserAttribute.h"
#include "platform/base/Exceptions.h"

namespace {

// The texts taken as numbers here are those a number prints back unchanged. "3.140" would lose a
// zero, "007" its leading zeros and " 12" its blank, so they stay text.
TEST(GridUserAttribute, ClassifiesTexts) {
  gridtest::ScopedNumberFormatting numbers;
  // Text turns from short to long after eight characters: "abcdefgh" is short, "abcdefghi" is
  // long.
  struct Case {
    const char* text;
    BYTE kind;
  } cases[] = {
      {"", CGXUserAttribute::none},        {"3.14159", CGXUserAttribute::real}, {"12", CGXUserAttribute::real},
      {"3.140", CGXUserAttribute::shortText}, {"007", CGXUserAttribute::shortText}, {" 12", CGXUserAttribute::shortText},
      {"1e3", CGXUserAttribute::shortText}, {"12345678", CGXUserAttribute::real}, {"abcdefgh", CGXUserAttribute::shortText},
      {"abcdefghi", CGXUserAttribute::longText},
  };
  for (const auto& c : cases) {
    CGXUserAttribute a(c.text);
    EXPECT_EQ(a.GetKind(), c.kind) << c.text;
    EXPECT_EQ(a.GetValue(), CString(c.text)) << "text comes back whole: " << c.text;
  }
}

TEST(GridUserAttribute, WithoutNumberFormattingEveryTextIsText) {
  // Tests before this one in the same run may have started the library with
  // every feature on.
  CGXAbstractNumberFormattingImp*& numbers = GXGetAppData()->m_pNumberFormattingImp;
  // The pointer is shared by the whole run, so it is put back at the end. The checks in between
  // are EXPECT, which go on after a failure and so still reach the restore.
  CGXAbstractNumberFormattingImp* const before = std::exchange(numbers, nullptr);
  CGXUserAttribute a("12");
  EXPECT_EQ(a.GetKind(), CGXUserAttribute::shortText);
  EXPECT_EQ(a.GetLongValue(), 12);
  EXPECT_DOUBLE_EQ(CGXUserAttribute("2.5").GetDoubleValue(), 2.5);
  numbers = before;
}

TEST(GridUserAttribute, NumbersAndBytesAsText) {
  CGXUserAttribute a;
  // The value is above 2147483647; printed as a signed 32-bit number it would read -294967296.
  EXPECT_EQ(a.SetDWord(4000000000u).GetValue(), "4000000000");
  EXPECT_EQ(a.SetLong(-7).GetValue(), "-7");
  EXPECT_EQ(a.GetLongValue(), -7);
  EXPECT_EQ(a.SetDouble(0.5).GetValue(), "0.5");
  // The eight bytes read as two little-endian 32-bit words, 1 and 0xFF, each printed as eight hex
  // digits with the first word in front.
  const BYTE raw[8] = {1, 0, 0, 0, 0xFF, 0, 0, 0};
  EXPECT_EQ(a.SetBytes(raw).GetValue(), "00000001000000ff");
  // Two values are independent copies, so they can be compared.
  CGXUserAttribute x("first"), y("second");
  EXPECT_NE(x.GetValue(), y.GetValue());
}

TEST(GridUserAttribute, EqualityNeedsIdAndKind) {
  gridtest::ScopedNumberFormatting numbers;
  // "5" is held as a number, while "5.0" stays text because of its trailing zero.
  CGXUserAttribute a("5"), b("5"), c("5.0");
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(c)) << "a number and a text differ";
  b.m_nId = 9;
  EXPECT_FALSE(a.IsEqual(b));
  CGXEllipseUserAttribute e1(2), e2(2);
  e2.m_nId = 3;
  EXPECT_TRUE(e1.IsEqual(e2)) << "ellipse values compare numbers only";
}

TEST(GridUserAttribute, ArchiveFormsAndLoadedTextStaysText) {
  gridtest::ScopedNumberFormatting numbers;
  CGXUserAttribute number("42");
  auto bytes = gridtest::Store([&](CArchive& ar) { number.Serialize(ar); });
  // One byte for the kind and eight for the value, the size of a double.
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[0], CGXUserAttribute::real);
  CGXUserAttribute text("Hello, world");
  bytes = gridtest::Store([&](CArchive& ar) { text.Serialize(ar); });
  // Kind byte, length byte, then the 12 characters.
  ASSERT_EQ(bytes.size(), 1u + 1u + 12u);
  EXPECT_EQ(bytes[0], CGXUserAttribute::longText);
  EXPECT_EQ(bytes[1], 12);

  auto asText = gridtest::Store([](CArchive& ar) {
    // Written by hand, because constructing an attribute from "12" here would give a number.
    // Loading must keep the stored kind and not classify the text again.
    ar << static_cast<BYTE>(3);
    ar.WriteCString("12");
  });
  CGXUserAttribute back;
  gridtest::Load(asText, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.GetKind(), CGXUserAttribute::shortText);
  EXPECT_EQ(back.GetValue(), "12");
}

TEST(GridUserAttributeMap, KeepsIdsSortedAndOwned) {
  CGXUserAttributeMap m;
  // The map takes over the pointer and gives the attribute its id. Ids arrive out of order, and
  // the second 10 replaces the first, so four calls leave three entries.
  m.SetAttribute(30, new CGXUserAttribute("c"));
  m.SetAttribute(10, new CGXUserAttribute("a"));
  m.SetAttribute(20, new CGXUserAttribute("b"));
  m.SetAttribute(10, new CGXUserAttribute("A"));
  ASSERT_EQ(m.GetSize(), 3);
  EXPECT_EQ(m.At(0)->m_nId, 10);
  EXPECT_EQ(m.At(0)->GetValue(), "A");
  EXPECT_EQ(m.At(2)->m_nId, 30);
  EXPECT_EQ(m.Find(25), -1);
  m.Remove(20);
  EXPECT_EQ(m.Lookup(20), nullptr);
  EXPECT_EQ(m.GetSize(), 2);
}

TEST(GridUserAttributeMap, MergeModes) {
  auto make = [](std::initializer_list<std::pair<WORD, const char*>> items) {
    auto* m = new CGXUserAttributeMap;
    for (auto [id, text] : items) m->SetAttribute(id, new CGXUserAttribute(text));
    return m;
  };
  std::unique_ptr<CGXUserAttributeMap> other(make({{1, "new1"}, {3, "new3"}}));
  // The map starts as {1 old1, 2 old2} and the other holds {1 new1, 3 new3}. Mode 0 overwrites and
  // adds, 1 adds missing ids, 2 becomes a copy of the other, 3 removes the ids the other has.
  struct Case {
    int mode;
    std::vector<std::pair<WORD, const char*>> expect;
  } cases[] = {
      {0, {{1, "new1"}, {2, "old2"}, {3, "new3"}}},
      {1, {{1, "old1"}, {2, "old2"}, {3, "new3"}}},
      {2, {{1, "new1"}, {3, "new3"}}},
      {3, {{2, "old2"}}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CGXUserAttributeMap> m(make({{1, "old1"}, {2, "old2"}}));
    m->ChangeMap(*other, c.mode);
    // Must stop the test on a mismatch, since the loop below indexes the expected entries by the
    // map's size.
    ASSERT_EQ(m->GetSize(), static_cast<int>(c.expect.size())) << "mode " << c.mode;
    for (int i = 0; i < m->GetSize(); ++i) {
      EXPECT_EQ(m->At(i)->m_nId, c.expect[static_cast<std::size_t>(i)].first) << "mode " << c.mode;
      EXPECT_EQ(m->At(i)->GetValue(), c.expect[static_cast<std::size_t>(i)].second) << "mode " << c.mode;
    }
  }
}

TEST(GridUserAttributeMap, ArchiveRoundTrip) {
  CGXUserAttributeMap m;
  m.SetAttribute(52792, new CGXEllipseUserAttribute(2));
  m.SetAttribute(51022, new CGXUserAttribute("tip text"));
  auto bytes = gridtest::Store([&](CArchive& ar) { m.Serialize(ar); });
  CGXUserAttributeMap back;
  // Loading replaces the old content: this entry must be gone, or the size below would be 3.
  back.SetAttribute(1, new CGXUserAttribute("dropped on load"));
  gridtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.Lookup(51022)->GetValue(), "tip text");
  EXPECT_EQ(back.Lookup(52792)->GetDWordValue(), 2u);
  // The archive keeps the class of each object, so the ellipse does not come back as a plain
  // attribute.
  EXPECT_NE(dynamic_cast<const CGXEllipseUserAttribute*>(back.Lookup(52792)), nullptr);

  CGXUserAttributeMap bad;
  try {
    // A count of 65535 with a single byte behind it.
    gridtest::Load({0xFF, 0xFF, 0}, [&](CArchive& ar) { bad.Serialize(ar); });
    ADD_FAILURE() << "no exception";
  } catch (CException* e) {
    e->Delete();
  }
}

TEST(GridUserAttributeMap, AnArchivedAttributeListedTwiceIsRefused) {
  // The map owns its attributes: one attribute under two ids would be freed
  // twice.
  CGXUserAttribute shared("tip text");
  const auto bytes = gridtest::Store([&](CArchive& ar) {
    ar << static_cast<WORD>(2);
    ar.WriteObject(&shared);
    ar << static_cast<WORD>(51022);
    // The archive has this object already, so it writes a reference to it, and loading would give
    // the same pointer a second time.
    ar.WriteObject(&shared);
    ar << static_cast<WORD>(51023);
  });
  CGXUserAttributeMap back;
  try {
    gridtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ADD_FAILURE() << "the second reference was accepted";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
    e->Delete();
  }
}

TEST(GridArchives, ObjectArraysFreeAnObjectHeldTwiceOnce) {
  // Styles pasted from the clipboard come as an array that may name one
  // style in several places.
  CObArray styles;
  auto* style = new CGXStyle;
  styles.Add(style);
  styles.Add(new CGXStyle);
  styles.Add(style);
  // Three entries but two objects: the repeated pointer must be deleted once, and the array left
  // empty.
  GXDeletePtrArrayObjects(styles);
  EXPECT_EQ(styles.GetSize(), 0);
}

}  // namespace

namespace {

// Every prefix of a valid archive either loads or stops with an archive
// exception; nothing crashes or leaks (the sanitizer build would say).
TEST(GridArchives, TruncatedArchivesStopCleanly) {
  CGXUserAttributeMap map;
  map.SetAttribute(1, new CGXUserAttribute("a long text value"));
  map.SetAttribute(2, new CGXEllipseUserAttribute(1));
  map.SetAttribute(3, new CGXUserAttribute("12345678"));
  const auto mapBytes = gridtest::Store([&](CArchive& ar) { map.Serialize(ar); });
  CGXRangeList ranges;
  ranges.AddTail(new CGXRange(1, 2, 3, 4));
  ranges.AddTail(new CGXRange(5, 6, 7, 8));
  const auto rangeBytes = gridtest::Store([&](CArchive& ar) { ranges.Serialize(ar); });

  // Loads each prefix from zero bytes up to one byte short of the whole, and counts those that end
  // in an exception.
  auto loadPrefixes = [](const std::vector<BYTE>& bytes, auto load) {
    int failures = 0;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      try {
        gridtest::Load(prefix, load);
      } catch (CException* e) {
        ++failures;
        e->Delete();
      }
    }
    return failures;
  };
  // The count must equal the number of prefixes, so an archive missing just its last byte has to
  // throw as well.
  EXPECT_EQ(loadPrefixes(mapBytes, [](CArchive& ar) {
              CGXUserAttributeMap m;
              m.Serialize(ar);
            }),
            static_cast<int>(mapBytes.size()));
  EXPECT_EQ(loadPrefixes(rangeBytes, [](CArchive& ar) {
              CGXRangeList l;
              l.Serialize(ar);
            }),
            static_cast<int>(rangeBytes.size()));

  // A count the rest cannot hold stops before any range is read; what the
  // list held stays.
  CGXRangeList partial;
  partial.AddTail(new CGXRange(9, 9));
  std::vector<BYTE> cut(rangeBytes.begin(), rangeBytes.end() - 3);
  try {
    gridtest::Load(cut, [&](CArchive& ar) { partial.Serialize(ar); });
  } catch (CException* e) {
    e->Delete();
  }
  // Asserted before GetHead, which needs a list that is not empty.
  ASSERT_EQ(partial.GetCount(), 1);
  EXPECT_EQ(*partial.GetHead(), CGXRange(9, 9));
}

}  // namespace
