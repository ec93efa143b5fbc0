// Global memory blocks, MulDiv, the byte-string functions and memory made
// ready for writing.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/base/CFile.h"
#include "platform/base/Kernel.h"
#include "platform/base/Pages.h"

namespace {

// Checks the basic kernel calls mostly through tables of inputs and expected answers: scaled
// division, byte strings, global memory blocks, the file kept in such a block, the program's path
// and the preparing of pages. The tests that make blocks note the number of live blocks at the
// start and compare it at the end, so a block left behind shows up as a failure. The page test
// needs support from both the headers and the running kernel and is skipped without it.
TEST(GapKernel, MulDivRoundsHalfAwayFromZeroAndFailsAsMinusOne) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // 10 * 3 / 4 is 7.5 and gives 8; -7.5 gives -8. 65536 * 65536 does not fit in 32 bits, so the
  // product must be held in a wider type. A denominator of 0 gives -1, and so does a result
  // outside int, such as INT_MIN * -1, which is one more than INT_MAX. Since -1 can also be a true
  // result, it does not prove a failure by itself.
  const Case cases[] = {
      {10, 3, 4, 8},    {-10, 3, 4, -8},  {10, -3, 4, -8},          {10, 3, -4, -8},
      {-10, -3, -4, -8}, {5, 1, 2, 3},    {-5, 1, 2, -3},           {8, 96, 72, 11},
      {-8, 96, 72, -11}, {7, 1, 3, 2},    {0, 5, 7, 0},             {1, 1, 0, -1},
      {INT_MAX, 2, 2, INT_MAX},           {INT_MAX, 2, 1, -1},      {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1},               {65536, 65536, 65536, 65536},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(GapKernel, ByteStringComparisons) {
  struct Case {
    const char* a;
    const char* b;
    int cmp, cmpi;
  };
  // cmp goes by unsigned byte value: "ABC" is below "abc" as 0x41 is below 0x61, and "Z" is below
  // byte E0. cmpi folds case first, for C9 and E9 as well. Null equals the empty string. Digits
  // are compared one by one, so "item10" comes before "item9".
  const Case cases[] = {
      {"abc", "abc", 0, 0},   {"ABC", "abc", -1, 0},       {"a", "B", 1, -1},      {"ab", "a", 1, 1},
      {"", "a", -1, -1},      {nullptr, "", 0, 0},         {"\xC9t\xE9", "\xE9T\xC9", -1, 0},
      {"Z", "\xE0", -1, -1},  {"item10", "item9", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << (c.a ? c.a : "(null)") << " | " << c.b;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << (c.a ? c.a : "(null)") << " | " << c.b;
  }
}

TEST(GapKernel, ByteStringCopiesAndFormatting) {
  char buf[2048];
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("caf\xE9"), 4);
  EXPECT_STREQ(lstrcpy(buf, "ab"), "ab");
  EXPECT_STREQ(lstrcat(buf, "cd"), "abcd");
  struct CopyCase {
    const char* src;
    int max;
    const char* expected;
  };
  // max counts the terminating zero: 4 leaves three characters and 1 leaves none. A null source
  // gives an empty string.
  const CopyCase copies[] = {{"abcdef", 4, "abc"}, {"ab", 9, "ab"}, {"abc", 1, ""}, {nullptr, 5, ""}};
  for (const auto& c : copies) EXPECT_STREQ(lstrcpyn(buf, c.src, c.max), c.expected) << c.max;

  struct FormatCase {
    std::string text;
    int length;
  };
  // Each lambda returns a copy of buf at once, because the next one writes over it.
  const FormatCase formats[] = {
      {[&] { wsprintf(buf, "Grid Styles %08x", 0xABCDu); return std::string(buf); }(), 20},
      {[&] { wsprintf(buf, "UA%lu", 42ul); return std::string(buf); }(), 4},
      {[&] { wsprintf(buf, "%s=%d", "Zoom", -100); return std::string(buf); }(), 9},
  };
  EXPECT_EQ(formats[0].text, "Grid Styles 0000abcd");
  EXPECT_EQ(formats[1].text, "UA42");
  EXPECT_EQ(formats[2].text, "Zoom=-100");
  for (const auto& f : formats) EXPECT_EQ(static_cast<int>(f.text.size()), f.length);
  std::string longText(1500, 'x');
  // buf holds 2048 bytes, so the cut from 1500 characters to 1023 comes from the function and not
  // from the buffer.
  EXPECT_EQ(wsprintf(buf, "%s", longText.c_str()), 1023);  // the classic 1024-byte limit
  EXPECT_EQ(std::strlen(buf), 1023u);
}

TEST(GapKernel, GlobalBlocksLockGrowAndFree) {
  std::size_t before = GlobalBlockCount();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 8);
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(GlobalSize(mem), 8u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(mem));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // Seven characters and the terminating zero fill the 8 bytes exactly.
  std::memcpy(bytes, "1234567", 8);
  EXPECT_EQ(GlobalHandle(bytes), mem);
  EXPECT_EQ(static_cast<BYTE*>(GlobalLock(mem)), bytes);
  // Two locks are now held, and the flags carry that count.
  EXPECT_EQ(GlobalFlags(mem), 2u);
  EXPECT_TRUE(GlobalUnlock(mem));   // still locked once
  EXPECT_FALSE(GlobalUnlock(mem));  // now unlocked
  EXPECT_FALSE(GlobalUnlock(mem));  // was not locked

  // The handle stays the same but the address may change, so the block is locked again before it
  // is read. The old bytes are kept and the added ones are zero.
  ASSERT_EQ(GlobalReAlloc(mem, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
  bytes = static_cast<BYTE*>(GlobalLock(mem));
  EXPECT_STREQ(reinterpret_cast<char*>(bytes), "1234567");
  EXPECT_EQ(bytes[4095], 0);
  GlobalUnlock(mem);
  EXPECT_EQ(GlobalSize(mem), 4096u);

  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  EXPECT_NE(GlobalLock(empty), nullptr);  // a block of 0 bytes still locks
  GlobalUnlock(empty);

  // Null means success; on failure the handle itself comes back, as the second call shows.
  EXPECT_EQ(GlobalFree(mem), nullptr);
  EXPECT_EQ(GlobalFree(mem), mem);  // not a live block any more
  EXPECT_EQ(GlobalLock(mem), nullptr);
  EXPECT_EQ(GlobalSize(mem), 0u);
  EXPECT_EQ(GlobalFree(empty), nullptr);
  EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GapKernel, SharedFileTradesItsContentsAsBlocks) {
  std::size_t before = GlobalBlockCount();
  CSharedFile out;
  out.Write("style bytes", 11);
  // Detach hands the block to the caller and leaves the file empty, so the test must free it.
  HGLOBAL mem = out.Detach();
  EXPECT_EQ(out.GetLength(), 0u);
  ASSERT_EQ(GlobalSize(mem), 11u);

  CSharedFile in;
  in.SetHandle(mem, FALSE);
  char buf[16] = {};
  // The read asks for 16 bytes and gets the 11 there are. buf starts zeroed, which ends the
  // string, as no zero was written to the file.
  EXPECT_EQ(in.Read(buf, sizeof buf), 11u);
  EXPECT_STREQ(buf, "style bytes");
  EXPECT_EQ(GlobalFree(mem), nullptr);  // SetHandle left the block to its owner

  HGLOBAL none = CSharedFile().Detach();
  EXPECT_EQ(GlobalSize(none), 0u);
  GlobalFree(none);
  EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GapKernel, ModuleFileNameIsTheRunningProgramCutToTheBuffer) {
  char full[PATH_MAX] = {};
  const DWORD length = GetModuleFileNameA(nullptr, full, sizeof full);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::strlen(full), length);
  EXPECT_NE(std::string(full).find("platform_tests"), std::string::npos);
  char cut[5];
  // Five bytes hold four characters and the zero, and the answer counts only the four.
  EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), 4u);
  EXPECT_EQ(std::string(cut), std::string(full, 4));
  int other = 0;
  EXPECT_EQ(GetModuleFileNameA(&other, full, sizeof full), 0u);
}

// Memory about to be written is made present at once, its contents
// unchanged, and only the pages wholly inside it: a page it shares with
// its neighbours at either end is left alone.
TEST(GapKernel, MemoryMadeReadyForWritingIsPresentWithinItsWholePagesOnly) {
#ifndef MADV_POPULATE_WRITE
  GTEST_SKIP() << "no way to make pages ready here";
#else
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), pages = 8;
  // Private anonymous memory has no page present until it is touched, so what is present later
  // comes from the calls below.
  void* map = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  // The last page tells whether this kernel can make pages ready at all.
  auto* base = static_cast<unsigned char*>(map);
  // The header may know the flag while the running kernel does not, hence the trial. It makes page
  // 7 present, so that page cannot be used in the check.
  if (::madvise(base + (pages - 1) * page, page, MADV_POPULATE_WRITE) != 0) {
    ::munmap(map, pages * page);
    GTEST_SKIP() << "the kernel cannot make pages ready";
  }
  // The range runs from byte 100 of page 0 to 100 bytes before the end of page 6, so only pages 1
  // to 5 lie wholly inside it.
  platform::PreparePagesForWriting(base + 100, (pages - 1) * page - 200);
  unsigned char present[pages] = {};
  ASSERT_EQ(::mincore(map, pages * page, present), 0);
  // The lowest bit tells whether a page is present: 0 is expected for pages 0 and 6, and 1 for
  // pages 1 to 5. The loop stops before page 7, which the trial touched.
  for (std::size_t i = 0; i + 1 < pages; ++i) EXPECT_EQ(present[i] & 1, i == 0 || i == pages - 2 ? 0 : 1) << i;
  // This comes after mincore because reading a page makes it present too.
  for (std::size_t i = 0; i < pages * page; i += 997) EXPECT_EQ(base[i], 0) << i;
  ::munmap(map, pages * page);
#endif
}

}  // namespace
