/*
 * Checks the cell style object and the map that names and stores styles. A style keeps an include
 * flag for each attribute, and merging goes by these flags: ChangeStyle with 1 fills what is
 * unset, with 0 overrides, and with 3 removes what the other style has set. LoadBaseStyle uses the
 * map to follow base style ids and fill a style from them. The map tests start with the standard
 * styles already created, and the ids they expect for new styles count on from those.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/core/GXStylesMap.h"
#include "platform/window/Messages.h"
#include "platform/gfx/SysColors.h"

namespace {

TEST(GridStyle, PackedColourModes) {
  // The top byte of the colour selects the mode. For system colours the index is 0xFE minus that
  // byte: 0xF9 gives 5, and 0xF6, used below, gives 8; the lower bytes are ignored. A top byte of
  // 0xFF keeps the low 16 bits, 0x01 gives a palette index, and 0x40 is dropped, leaving a plain
  // RGB value.
  struct Case {
    COLORREF in;
    BYTE mode;
    DWORD value;
  } cases[] = {
      {0xF9123456u, 3, 5}, {0x01000010u, 1, 16}, {0xFF00ABCDu, 3, 0xABCD}, {0x40123456u, 0, 0x123456}, {0x00FF00FFu, 0, 0xFF00FF},
  };
  for (const auto& c : cases) {
    const GXPackedColor p = GXPackedColor::FromColorRef(c.in);
    EXPECT_EQ(p.mode, c.mode) << std::hex << c.in;
    EXPECT_EQ(p.value, c.value) << std::hex << c.in;
  }
  CGXStyle s;
  s.SetTextColor(0xF6000000u);  // window text, index 8
  EXPECT_EQ(s.GetTextColorRGB(), GetSysColor(COLOR_WINDOWTEXT));
  // The resolved form carries the RGB value together with the top byte 0xF6. Set into another
  // style, it is read as index 8 again, so the copy still refers to the system colour and not to a
  // fixed one.
  EXPECT_EQ(s.ResolveTextColor(), GetSysColor(COLOR_WINDOWTEXT) | 0xF6000000u);
  CGXStyle copy;
  copy.SetTextColor(s.ResolveTextColor());
  EXPECT_EQ(copy.GetTextColorRGB(), s.GetTextColorRGB()) << "the transfer form sets into another style unchanged";
}

TEST(GridStyle, IncludeMaskSwapsFloodAndFloat) {
  CGXStyle s;
  s.SetFloatCell(TRUE);
  EXPECT_EQ(s.ConvertIncludeBits(), 0x200000u);
  CGXStyle t;
  t.SetFloodCell(TRUE);
  EXPECT_EQ(t.ConvertIncludeBits(), 0x400000u);
  CGXStyle u;
  // The mask uses the same bit layout that ConvertIncludeBits returns, so 0x200000 must come back
  // as the float flag and not as flood.
  u.SetIncludeMask(0x200000u | 0x1u);
  EXPECT_TRUE(u.GetIncludeFloatCell());
  EXPECT_TRUE(u.GetIncludeHorizontalAlignment());
  EXPECT_FALSE(u.GetIncludeFloodCell());
  u.SetIncludeMask(0);
  EXPECT_FALSE(u.HasAnyInclude());
}

TEST(GridStyle, SettersClampAndFlags) {
  CGXStyle s;
  // Numbers that are too large keep their low bits rather than stopping at the limit: 258 is 256 +
  // 2 and leaves 2, 17 is 16 + 1 and leaves 1, 9 is 8 + 1 and leaves 1. The vertical alignment 3
  // is none of the DT_ values for top, centre or bottom and becomes DT_TOP.
  s.SetBaseStyle(258).SetHorizontalAlignment(DT_RIGHT).SetVerticalAlignment(3).SetPlaces(17).SetMergeCell(9);
  EXPECT_EQ(s.GetBaseStyle(), 2u);
  EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<UINT>(DT_RIGHT));
  EXPECT_EQ(s.GetVerticalAlignment(), static_cast<UINT>(DT_TOP));
  EXPECT_EQ(s.GetPlaces(), 1u);
  EXPECT_EQ(s.GetMergeCell(), 1u);
  s.SetValueNumber(42);
  EXPECT_EQ(s.GetValue(), "42");
  EXPECT_EQ(s.GetValueType(), 1u);
  s.SetIncludeValue(FALSE);
  EXPECT_TRUE(s.GetValue().IsEmpty()) << "clearing the Value flag empties the text";
  // Reading an attribute that was never set gives an empty one and must not add it, which the flag
  // checked next would show.
  EXPECT_TRUE(s.GetUserAttribute(51022).GetValue().IsEmpty());
  EXPECT_FALSE(s.GetIncludeUserAttributes());
}

TEST(GridStyle, BorderSidesKeepTheBordersFlag) {
  CGXStyle s;
  s.SetBorder(CGXStyle::kTop, CGXStyleBorder(PS_DOT, 1, RGB(255, 0, 0)));
  EXPECT_TRUE(s.HasBorder(CGXStyle::kTop));
  EXPECT_FALSE(s.HasBorder(CGXStyle::kLeft));
  // The top was the only side set, so the flag for borders as a whole goes with it.
  s.SetIncludeBorder(CGXStyle::kTop, FALSE);
  EXPECT_FALSE(s.GetIncludeBorders()) << "no side left set";
  s.SetIncludeBorder(CGXStyle::kAllSides, TRUE);
  EXPECT_TRUE(s.HasBorder(CGXStyle::kRight));
  EXPECT_EQ(s.GetBorders(CGXStyle::kRight).style, static_cast<UINT>(PS_SOLID)) << "marking set turns 'not set' into solid";
  EXPECT_EQ(s.GetBorders(CGXStyle::kTop).style, static_cast<UINT>(PS_SOLID)) << "an unset side forgets its dots";
}

// The style merged in the tests below. Their expectations depend on these values: control 1,
// attribute 10, a bold font, and left and top borders that differ in width and pattern.
CGXStyle Source() {
  CGXStyle s;
  s.SetControl(1).SetValue("src").SetReadOnly(TRUE).SetInteriorColor(RGB(1, 2, 3)).SetUserAttributeText(10, "a");
  s.SetBorder(CGXStyle::kLeft, CGXStyleBorder(PS_SOLID, 2, RGB(0, 0, 255)));
  s.SetBorder(CGXStyle::kTop, CGXStyleBorder(PS_DASH, 1, RGB(0, 255, 0)));
  s.SetFont(CGXFont().SetBold(TRUE));
  return s;
}

TEST(GridStyle, MergeFillKeepsWhatIsSet) {
  CGXStyle t;
  // The control, the top side and attribute 10 are set on both styles. Borders and user attributes
  // are merged piece by piece, so having one side set doesn't keep the left one from being filled
  // in.
  t.SetControl(52512).SetBorder(CGXStyle::kTop, CGXStyleBorder(PS_DOT, 1, 0)).SetUserAttributeText(10, "mine");
  t.ChangeStyle(Source(), 1);
  EXPECT_EQ(t.GetControl(), 52512);
  EXPECT_EQ(t.GetValue(), "src");
  EXPECT_TRUE(t.GetReadOnly());
  EXPECT_EQ(t.GetBorders(CGXStyle::kTop).style, static_cast<UINT>(PS_DOT)) << "a side set here survives";
  EXPECT_EQ(t.GetBorders(CGXStyle::kLeft).width, 2u) << "an unset side is filled";
  EXPECT_EQ(t.GetUserAttribute(10).GetValue(), "mine");
  EXPECT_EQ(t.GetFont().GetWeight(), 700);
}

TEST(GridStyle, MergeOverrideIntoEmptyIsAssignment) {
  CGXStyle t;
  t.ChangeStyle(Source(), 0);
  const CGXStyle src = Source();
  EXPECT_EQ(t.ConvertIncludeBits(), src.ConvertIncludeBits());
  EXPECT_EQ(t.GetValue(), "src");
  // A style with values of its own shows the other half of overriding: what the source has set
  // replaces them.
  CGXStyle u;
  u.SetControl(5).SetValue("old");
  u.ChangeStyle(src, 0);
  EXPECT_EQ(u.GetControl(), 1);
  EXPECT_EQ(u.GetValue(), "src");
}

TEST(GridStyle, MergeRemoveClearsFlagsSidesFontAndAttributes) {
  CGXStyle t = Source();
  t.SetBorder(CGXStyle::kBottom, CGXStyleBorder(PS_SOLID, 1, 0));
  t.SetFont(CGXFont().SetSize(10));
  t.SetUserAttributeText(11, "b");
  CGXStyle remove;
  // Only what is marked as set counts here, not the values. SetBold(FALSE) still marks the weight
  // and so removes a bold one, and a left border of width 1 removes the one of width 2.
  remove.SetValue("x").SetBorder(CGXStyle::kLeft, CGXStyleBorder(PS_SOLID, 1, 0)).SetFont(CGXFont().SetBold(FALSE));
  remove.SetUserAttributeText(10, "");
  t.ChangeStyle(remove, 3);
  EXPECT_FALSE(t.GetIncludeValue());
  EXPECT_TRUE(t.GetValue().IsEmpty());
  EXPECT_FALSE(t.HasBorder(CGXStyle::kLeft));
  EXPECT_TRUE(t.HasBorder(CGXStyle::kBottom));
  EXPECT_FALSE(t.GetFont().GetIncludeWeight());
  EXPECT_TRUE(t.GetFont().GetIncludeSize());
  EXPECT_FALSE(t.HasUserAttribute(10));
  EXPECT_TRUE(t.HasUserAttribute(11));
  EXPECT_EQ(t.GetControl(), 1) << "untouched attributes stay";
}

TEST(GridStyle, CopyIsDeep) {
  auto* a = new CGXStyle(Source());
  CGXStyle b(*a);
  // The original goes before the copy is read, so a font, border or attribute list shared by
  // pointer would no longer be there.
  delete a;
  EXPECT_EQ(b.GetUserAttribute(10).GetValue(), "a");
  EXPECT_EQ(b.GetFont().GetWeight(), 700);
  EXPECT_TRUE(b.HasBorder(CGXStyle::kLeft));
  b = CGXStyle();
  EXPECT_FALSE(b.HasAnyInclude());
  EXPECT_FALSE(b.GetIncludeFont());
}

TEST(GridStyle, LineBrushPatterns) {
  CGXStyleInterior line(RGB(10, 20, 30));
  CGXStyleInterior out;
  CGXStyleBorder dot(PS_DOT, 1, RGB(200, 0, 0));
  // A dotted line needs a pattern brush: the border's colour becomes the foreground and the line's
  // colour the background. With the last two arguments exchanged, the pattern is 38 instead of 34
  // and the foreground is black.
  ASSERT_TRUE(dot.MakeLineBrush(out, line, TRUE, FALSE));
  EXPECT_EQ(out.pattern, 34u);
  EXPECT_EQ(out.brushStyle, static_cast<UINT>(BS_PATTERN));
  EXPECT_EQ(out.GetColor(), RGB(200, 0, 0));
  EXPECT_EQ(out.GetBackColor(), RGB(10, 20, 30));
  ASSERT_TRUE(dot.MakeLineBrush(out, line, FALSE, TRUE));
  EXPECT_EQ(out.pattern, 38u);
  EXPECT_EQ(out.GetColor(), RGB(0, 0, 0));
  // A solid border needs no pattern, and the result is FALSE. PS_NULL succeeds and hands back the
  // line's interior unchanged.
  EXPECT_FALSE(CGXStyleBorder(PS_SOLID, 1, 0).MakeLineBrush(out, line, TRUE, FALSE));
  EXPECT_TRUE(CGXStyleBorder(PS_NULL, 1, 0).MakeLineBrush(out, line, TRUE, FALSE));
  EXPECT_EQ(out, line);
  // SetPattern changes out itself, so the comparison with line has to come first.
  EXPECT_NE(out.SetPattern(34).GetLogBrush().lbHatch, 0u);
  EXPECT_EQ(out.SetPattern(41).GetLogBrushCopy().lbStyle, static_cast<UINT>(BS_HOLLOW));
}

class GridStylesMapTest : public ::testing::Test {
 protected:
  void SetUp() override { map.CreateStandardStyles(); }
  CGXStylesMap map;
};

TEST_F(GridStylesMapTest, StandardStylesTakeTheFirstIds) {
  EXPECT_EQ(map.m_wStyleStandard, 0);
  EXPECT_EQ(map.m_wStyleColHeader, 1);
  EXPECT_EQ(map.m_wStyleRowHeader, 2);
  const CGXStyle* standard = nullptr;
  ASSERT_TRUE(map.LookupEntry(0, standard));
  EXPECT_EQ(standard->GetControl(), 52512);
  // Font sizes are kept in quarter points, so 32 is an 8-point font.
  EXPECT_EQ(standard->GetFont().GetQuarterPoints(), 32u);
  EXPECT_EQ(standard->GetPlaces(), 13u);
  EXPECT_EQ(map.FindIdByName("Column Header"), 1);
  // An unknown name gives 0, which is also the id of the standard style, so the result alone
  // doesn't tell whether a name exists.
  EXPECT_EQ(map.FindIdByName("Nowhere"), 0);
  // Starts at a value the call can't leave by chance, to show that an unknown id sets it to 0.
  UINT res = 99;
  EXPECT_EQ(map.GetStyleEntry(77, res), nullptr);
  EXPECT_EQ(res, 0u);
  EXPECT_STREQ(map.GetStyleEntry(2, res), "Row Header");
  EXPECT_EQ(res, 52769u);
}

TEST_F(GridStylesMapTest, RegisteringANameAgainReplacesItsStyle) {
  CGXStyle a;
  a.SetValue("a");
  const WORD id = map.RegisterStyleByName("Amount", a, FALSE);
  EXPECT_EQ(id, 3);
  CGXStyle b;
  b.SetValue("b");
  // The id stays the same, so styles that refer to it as their base get the new contents. No id is
  // used up either: the next registration gets 4.
  EXPECT_EQ(map.RegisterStyleByName("Amount", b, FALSE), id);
  const CGXStyle* got = nullptr;
  ASSERT_TRUE(map.LookupEntry(id, got));
  EXPECT_EQ(got->GetValue(), "b");
  EXPECT_EQ(map.RegisterStyle(60001, a, FALSE), 4) << "an unknown string id is named UA%u";
  EXPECT_EQ(map.FindIdByName("UA60001"), 4);
}

TEST_F(GridStylesMapTest, BaseStyleChainsFillInOrderAndStopOnCycles) {
  CGXStyle a;
  a.SetValue("from A").SetInteriorColor(RGB(1, 1, 1));
  const WORD idA = map.RegisterStyleByName("A", a, FALSE);
  CGXStyle b;
  b.SetBaseStyle(idA).SetInteriorColor(RGB(2, 2, 2));
  const WORD idB = map.RegisterStyleByName("B", b, FALSE);
  CGXStyle* storedA = nullptr;
  ASSERT_TRUE(map.LookupEntry(idA, storedA));
  // LookupEntry gives a pointer to the stored style, so this changes the map itself and completes
  // the chain from B over A to the standard style.
  storedA->SetBaseStyle(map.m_wStyleStandard);

  CGXStyle cell;
  cell.SetBaseStyle(idB);
  cell.LoadBaseStyle(map);
  EXPECT_EQ(cell.GetInterior().GetColor(), RGB(2, 2, 2)) << "the nearest base style wins";
  EXPECT_EQ(cell.GetValue(), "from A");
  EXPECT_EQ(cell.GetControl(), 52512) << "the standard style fills the rest";

  // The chain now runs in a circle and no longer reaches the standard style. Each style in it is
  // still used, so A's value arrives, but nothing supplies a control.
  storedA->SetBaseStyle(idB);  // A <- B <- A
  CGXStyle looped;
  looped.SetBaseStyle(idB);
  looped.LoadBaseStyle(map);
  EXPECT_EQ(looped.GetValue(), "from A");
  EXPECT_FALSE(looped.GetIncludeControl());
}

TEST_F(GridStylesMapTest, UserAttributesAndControlsRegisterOnce) {
  CGXStyle editor;
  editor.SetControl(52512);
  map.AddUserAttribute(51022, &editor);
  CGXStyle other;
  other.SetControl(1);
  // The second registration of the same id is ignored, so the first editor style remains.
  map.AddUserAttribute(51022, &other);
  ASSERT_EQ(map.GetUserAttributeMap().size(), 1u);
  EXPECT_EQ(map.GetUserAttributeMap().at(51022).style->GetControl(), 52512);
  EXPECT_EQ(map.GetUserAttributeMap().at(51022).name, "Tooltip-Text");
  bool thrown = false;
  try {
    map.AddUserAttribute(60123);
  } catch (CException* e) {
    thrown = true;
    // MFC exceptions are thrown as pointers, and the handler that ends one has to delete it.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  // The failed call must leave no partial entry behind.
  EXPECT_EQ(map.GetUserAttributeMap().size(), 1u);
  map.AddControl(52520);
  EXPECT_STREQ(map.GetControlName(52520), "Header");
}

TEST_F(GridStylesMapTest, IterationVisitsEveryName) {
  std::vector<CString> names;
  // GetNextStyle moves pos on and sets it to null with the last entry, so the loop needs no step
  // of its own.
  for (POSITION pos = map.GetFirstStylePosition(); pos != nullptr;) {
    WORD id;
    CString name;
    UINT res;
    const CGXStyle* style;
    map.GetNextStyle(pos, id, name, res, style);
    EXPECT_NE(style, nullptr);
    names.push_back(name);
  }
  EXPECT_EQ(names.size(), 3u);
}

}  // namespace
