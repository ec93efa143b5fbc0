#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/GdiObject.h"
#include "platform/gfx/RegionData.h"

namespace {

// The region's pixels over a 10 x 6 area.
std::vector<std::string> Pixels(CRgn& r) {
  std::vector<std::string> rows;
  for (int y = 0; y < 6; ++y) {
    std::string row;
    for (int x = 0; x < 10; ++x) row += r.PtInRegion(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawRegion, CombinesRectangles) {
  struct Case { int mode; int kind; std::vector<std::string> rows; };
  // a = (1,1)-(6,4), b = (4,2)-(9,5)
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {"..........", "..........", "....##....", "....##....", "..........", ".........."}},
      {RGN_OR, COMPLEXREGION, {"..........", ".#####....", ".########.", ".########.", "....#####.", ".........."}},
      {RGN_XOR, COMPLEXREGION, {"..........", ".#####....", ".###..###.", ".###..###.", "....#####.", ".........."}},
      {RGN_DIFF, COMPLEXREGION, {"..........", ".#####....", ".###......", ".###......", "..........", ".........."}},
      {RGN_COPY, SIMPLEREGION, {"..........", ".#####....", ".#####....", ".#####....", "..........", ".........."}},
  };
  for (const Case& c : cases) {
    CRgn a, b, out;
    a.CreateRectRgn(1, 1, 6, 4);
    b.CreateRectRgn(4, 2, 9, 5);
    out.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(out.CombineRgn(&a, &b, c.mode), c.kind) << c.mode;
    EXPECT_EQ(Pixels(out), c.rows) << c.mode;
  }
}

TEST(DrawRegion, EqualityBoxOffsetAndEmpty) {
  // The same area built two ways compares equal.
  CRgn left, right, whole, joined;
  left.CreateRectRgn(0, 0, 3, 4);
  right.CreateRectRgn(3, 0, 7, 4);
  whole.CreateRectRgn(0, 0, 7, 4);
  joined.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(joined.CombineRgn(&left, &right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(joined.EqualRgn(&whole));
  EXPECT_FALSE(left.EqualRgn(&whole));

  CRect box;
  EXPECT_EQ(joined.OffsetRgn(2, 3), SIMPLEREGION);
  EXPECT_EQ(joined.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(2, 3, 9, 7));
  EXPECT_TRUE(joined.RectInRegion(CRect(8, 6, 20, 20)));
  EXPECT_FALSE(joined.RectInRegion(CRect(9, 7, 20, 20)));

  CRgn empty, inverted;
  empty.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);
  EXPECT_EQ(box, CRect(0, 0, 0, 0));
  inverted.CreateRectRgn(5, 5, 1, 1);  // corners in either order
  EXPECT_TRUE(inverted.PtInRegion(1, 1));
  EXPECT_FALSE(inverted.PtInRegion(5, 5));
  EXPECT_EQ(::CombineRgn(empty.m_hObject, nullptr, nullptr, RGN_AND), RGN_ERROR);
}

// Every combination answers the pixels of the operation in the one canonical
// form, whether it is found by the sweep or by a shortcut (an empty side, no
// overlap, a region inside the other's single rectangle, a rectangle inside
// one of the region's own).
TEST(DrawRegion, EveryCombinationIsExactAndCanonical) {
  auto region = [](std::initializer_list<RECT> rects) {
    RegionData r;
    for (const RECT& rect : rects) r = RegionData::Combine(r, RegionData(rect), RGN_OR);
    return r;
  };
  std::vector<RegionData> regions = {
      RegionData(),
      region({{1, 1, 6, 4}}),
      region({{2, 2, 4, 3}}),
      region({{0, 0, 12, 12}}),
      region({{7, 7, 11, 11}}),
      region({{1, 1, 6, 4}, {4, 2, 9, 5}}),
      region({{0, 0, 3, 3}, {8, 8, 12, 12}}),
      region({{1, 1, 5, 9}, {3, 6, 10, 8}}),
  };
  // A few more from a fixed pseudo-random sequence.
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < 12; ++i) {
    RegionData r;
    for (int k = next(3) + 1; k > 0; --k) {
      const int x = next(10), y = next(10);
      r = RegionData::Combine(r, RegionData(RECT{x, y, x + 1 + next(6), y + 1 + next(6)}), RGN_OR);
    }
    regions.push_back(r);
  }
  for (const RegionData& a : regions)
    for (const RegionData& b : regions)
      for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
        const RegionData out = RegionData::Combine(a, b, mode);
        for (int y = -1; y < 14; ++y)
          for (int x = -1; x < 14; ++x) {
            const bool inA = a.Contains(x, y), inB = b.Contains(x, y);
            const bool want = mode == RGN_AND ? inA && inB : mode == RGN_OR ? inA || inB
                              : mode == RGN_XOR ? inA != inB : inA && !inB;
            ASSERT_EQ(out.Contains(x, y), want) << "mode " << mode << " at " << x << "," << y;
          }
        // XOR with nothing always sweeps: it gives the canonical form.
        EXPECT_TRUE(out == RegionData::Combine(out, RegionData(), RGN_XOR)) << "mode " << mode;
      }
}

}  // namespace
