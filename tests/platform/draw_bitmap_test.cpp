// Bitmaps: bits in both directions and BMP files from disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "draw_canvas.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stores the low byte first, as BMP fields need on any host. The vector must already reach at + 1,
// since nothing here grows it.
void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Low byte first again. A negative value arrives as its two's complement, so a height of -2 is
// stored as FE FF FF FF.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// A BMP file of 3 x 2 pixels: red green blue / white black red, written
// field by field with the given depth (palette files index those colours).
Bytes MakeBmp(int bpp, bool topDown) {
  const std::uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF0000};
  const std::uint32_t palette[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  const int w = 3, h = 2;
  const std::size_t paletteSize = bpp <= 8 ? (1u << bpp) * 4 : 0;
  // File rows are padded to 32 bits: three pixels take 4 bytes at 4 or 8 bits, and 12 bytes at 24
  // or 32 bits.
  const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
  const std::size_t off = 14 + 40 + paletteSize;
  // Starting from zeros matters: the compression and colour count fields stay 0, and the 4-bit
  // case ors into the pixel bytes.
  Bytes b(off + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(off));
  Put32(b, 14, 40);
  Put32(b, 18, w);
  // A negative height marks a file whose top row is stored first.
  Put32(b, 22, static_cast<std::uint32_t>(topDown ? -h : h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<unsigned>(bpp));
  // The second bound stops a 1-bit palette after its two entries. Entries hold blue, green, red
  // and a fourth byte left at 0.
  for (std::size_t i = 0; bpp <= 8 && i < 5 && i < (1u << bpp); ++i) {
    b[54 + i * 4] = palette[i] & 0xFF;
    b[54 + i * 4 + 1] = (palette[i] >> 8) & 0xFF;
    b[54 + i * 4 + 2] = (palette[i] >> 16) & 0xFF;
  }
  auto index = [&](std::uint32_t c) {
    for (int i = 0; i < 5; ++i)
      if (palette[i] == c) return i;
    return 0;
  };
  for (int y = 0; y < h; ++y) {
    // A bottom-up file stores the last row first, so picture row 0 lands one stride after off and
    // row 1 directly at off.
    const std::size_t row = off + stride * static_cast<std::size_t>(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = colours[y * w + x];
      // A depth of 1 matches no case and leaves the pixels at 0. The test that asks for it uses
      // just the header and palette.
      switch (bpp) {
        // Two pixels share a byte, the left one in the high half: red, green, blue have indices 0,
        // 1, 2 and give 0x01 0x20.
        case 4: b[row + x / 2] |= static_cast<unsigned char>(index(c) << ((x % 2) ? 0 : 4)); break;
        case 8: b[row + x] = static_cast<unsigned char>(index(c)); break;
        case 24:
        case 32: {
          const std::size_t at = row + static_cast<std::size_t>(x * bpp / 8);
          b[at] = c & 0xFF;
          b[at + 1] = (c >> 8) & 0xFF;
          b[at + 2] = (c >> 16) & 0xFF;
          break;
        }
      }
    }
  }
  return b;
}

std::string WriteTemp(const Bytes& b, const char* name) {
  const auto path = std::filesystem::temp_directory_path() / name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller opens the path. Empty input still creates an empty file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return path.string();
}

// Draws the bitmap through a memory DC onto a white canvas and returns it as legend characters, so
// a test compares what appears on screen rather than stored bits.
std::vector<std::string> Blit(CBitmap& bmp, int w, int h) {
  drawtest::Canvas cv(w, h);
  CDC mem;
  mem.CreateCompatibleDC(&cv.dc);
  CBitmap* old = mem.SelectObject(&bmp);
  cv.dc.BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
  // Takes the bitmap out again before mem is destroyed, because a bitmap can be selected into just
  // one memory DC at a time.
  mem.SelectObject(old);
  return cv.Rows();
}

TEST(DrawBitmap, ReadsBmpFilesOfEveryDepth) {
  struct Case { int bpp; bool topDown; };
  // Depth 1 is checked separately below, as two colours cannot hold this picture. Both row orders
  // are tried at 8 and 24 bits.
  const Case cases[] = {{4, false}, {8, false}, {8, true}, {24, false}, {24, true}, {32, false}};
  for (const Case& c : cases) {
    const std::string path = WriteTemp(MakeBmp(c.bpp, c.topDown), "kestrova_draw_test.bmp");
    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(path.c_str())) << c.bpp;
    BITMAP bm;
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // The expected rows are the same for both row orders, so a loader that ignored the sign of the
    // height would show them swapped.
    EXPECT_EQ(Blit(bmp, 3, 2), (std::vector<std::string>{"rgb", ".#r"})) << c.bpp << " " << c.topDown;
    std::filesystem::remove(path);
  }
  // A black-and-white file becomes a monochrome bitmap.
  Bytes mono(14 + 40 + 8 + 4, 0);
  mono[0] = 'B';
  mono[1] = 'M';
  Put32(mono, 10, 62);
  Put32(mono, 14, 40);
  Put32(mono, 18, 3);
  Put32(mono, 22, 1);
  Put16(mono, 26, 1);
  Put16(mono, 28, 1);
  mono[58] = mono[59] = mono[60] = 0xFF;  // palette: black, white
  // The leftmost pixel is the top bit, so 0x40 is 0100 0000 and sets the middle one of the three
  // pixels.
  mono[62] = 0x40;                        // 0 1 0
  const std::string path = WriteTemp(mono, "kestrova_draw_mono.bmp");
  CBitmap bmp;
  ASSERT_TRUE(bmp.LoadBitmap(path.c_str()));
  BITMAP bm;
  bmp.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  std::filesystem::remove(path);
}

TEST(DrawBitmap, RefusesMalformedFiles) {
  // Each case damages a fresh copy of this file, a kind the depth test loads, so a refusal comes
  // from that one change.
  const Bytes good = MakeBmp(8, false);
  struct Case { const char* what; std::function<void(Bytes&)> spoil; };
  // The good file has 54 + 1024 + 8 = 1086 bytes. Cutting 3 leaves 1 byte of the last 4-byte row.
  // The height 0x80000000 has no positive counterpart in 32 bits, so it cannot simply be negated.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"magic", [](Bytes& b) { b[0] = 'X'; }},
      {"truncated pixels", [](Bytes& b) { b.resize(b.size() - 3); }},
      {"truncated header", [](Bytes& b) { b.resize(30); }},
      {"pixel offset beyond end", [](Bytes& b) { Put32(b, 10, 0x7FFFFFF0u); }},
      {"huge width", [](Bytes& b) { Put32(b, 18, 0x40000000u); }},
      {"zero height", [](Bytes& b) { Put32(b, 22, 0); }},
      {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
      {"odd depth", [](Bytes& b) { Put16(b, 28, 7); }},
      {"compressed", [](Bytes& b) { Put32(b, 30, 1); }},
      {"palette too long", [](Bytes& b) { Put32(b, 46, 100000); }},
      {"tiny header size", [](Bytes& b) { Put32(b, 14, 20); }},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.spoil(b);
    const std::string path = WriteTemp(b, "kestrova_draw_bad.bmp");
    CBitmap bmp;
    EXPECT_FALSE(bmp.LoadBitmap(path.c_str())) << c.what;
    std::filesystem::remove(path);
  }
  // Files too large to be a picture the program shows: a sound picture
  // padded far past its pixels, and a black-and-white one of more pixels
  // than any screen (both sparse, so cheap to make).
  struct Large { const char* what; Bytes head; std::uintmax_t size; };
  Bytes huge = MakeBmp(1, false);
  // Keeps the two headers and the 8 palette bytes, 14 + 40 + 8 = 62, and drops the small picture's
  // pixels.
  huge.resize(62);
  Put32(huge, 18, 9000);
  Put32(huge, 22, 9000);
  Put32(huge, 46, 2);
  // A row of 9000 one-bit pixels takes 1128 bytes, so the second file is long enough for its
  // header. What rules it out is its 81 million pixels.
  const Large large[] = {{"padded past the bound", good, 300u << 20},
                         {"too many pixels", huge, 62 + 9000u * 1128u}};
  for (const Large& c : large) {
    const std::string path = WriteTemp(c.head, "kestrova_draw_large.bmp");
    // Extends the file with zeros without writing them out, which keeps the 300 MB case quick.
    std::filesystem::resize_file(path, c.size);
    CBitmap bmp;
    EXPECT_FALSE(bmp.LoadBitmap(path.c_str())) << c.what;
    std::filesystem::remove(path);
  }
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap("/no/such/file.bmp"));
  EXPECT_FALSE(missing.LoadBitmap("no_such_resource"));
}

TEST(DrawBitmap, BitsRoundTrip) {
  // Monochrome rows padded to 16 bits; 1 is white.
  const BYTE monoBits[4] = {0xA0, 0x00, 0x50, 0x00};  // 1010 / 0101 of a 4 x 2 bitmap
  CBitmap mono;
  ASSERT_TRUE(mono.CreateBitmap(4, 2, 1, 1, monoBits));
  BITMAP bm;
  mono.GetBitmap(&bm);
  // Rows in memory are padded to 16 bits, unlike the 32 bits of a file, so 4 one-bit pixels take 2
  // bytes.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  BYTE out[4] = {};
  EXPECT_EQ(mono.GetBitmapBits(sizeof out, out), 4u);
  EXPECT_EQ(std::vector<BYTE>(out, out + 4), std::vector<BYTE>(monoBits, monoBits + 4));
  EXPECT_EQ(Blit(mono, 4, 2), (std::vector<std::string>{".#.#", "#.#."}));

  // 24 bits: blue, green, red bytes; rows padded to 16 bits.
  const BYTE colourBits[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE};  // 3 pixels + pad
  CBitmap colour;
  ASSERT_TRUE(colour.CreateBitmap(3, 1, 1, 24, nullptr));
  // One row is 3 x 3 bytes plus 1 of padding, so 10 bytes are a complete row and the last two of
  // the array are not offered.
  EXPECT_EQ(colour.SetBitmapBits(10, colourBits), 10u);
  colour.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidthBytes, 10);
  EXPECT_EQ(Blit(colour, 3, 1), (std::vector<std::string>{"rgb"}));
  BYTE back[10] = {};
  EXPECT_EQ(colour.GetBitmapBits(sizeof back, back), 10u);
  // Compares the 9 colour bytes and leaves out the padding byte, whose value is not part of the
  // picture.
  EXPECT_EQ(std::vector<BYTE>(back, back + 9), std::vector<BYTE>(colourBits, colourBits + 9));
  // Too few bytes for a row: nothing is read.
  EXPECT_EQ(colour.SetBitmapBits(5, colourBits), 0u);
  CBitmap bad;
  EXPECT_FALSE(bad.CreateBitmap(0, 5, 1, 1, nullptr));
  EXPECT_FALSE(bad.CreateBitmap(4, 4, 1, 7, nullptr));
}

}  // namespace
