/*
 * Checks files, memory buffers, exceptions and date values mostly by round trips: a value goes in
 * through one call and comes back through another, or is read independently from disk or from the
 * caller's own array. Exceptions travel as pointers, so a handler that catches one natively has to
 * release it with Delete(), while the CATCH macros do that themselves. The CTime test runs on a
 * fixture that pins the process time zone, since its expected text depends on local time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Afx.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"

namespace {

// Owns a uniquely named directory for one test and removes it with its contents on destruction.
// The pattern has to be a writable array because mkdtemp replaces the X's in place.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/kestrova-types-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  CString File(const char* name) const { return CString((path_ + "/" + name).c_str()); }

 private:
  std::string path_;
};

// Reads through a separate stream in binary mode, so the result is what reached the disk and not
// what CFile believes it wrote.
std::string Slurp(const CString& name) {
  std::ifstream in(static_cast<LPCTSTR>(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file is opened by its folder's owner; CFile works on the descriptor.
TEST(FileTest, ReadWriteSeekAndLengthOverADescriptor) {
  TempDir dir;
  CString name = dir.File("data.bin");
  // O_EXCL makes the open fail if the file already exists, so the lengths below start from zero.
  const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  {
    CFile f(fd);
    f.SetFilePath(name);
    f.Write("abcdef", 6);
    EXPECT_EQ(f.GetLength(), 6u);
    EXPECT_EQ(f.Seek(2, CFile::begin), 2);
    // The zeroed buffer supplies the terminator: Read stores only the four bytes from offset 2 to
    // the end, and EXPECT_STREQ needs a NUL after them.
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 4u);  // short read at the end
    EXPECT_STREQ(buf, "cdef");
    f.SetLength(3);
    EXPECT_EQ(f.SeekToEnd(), 3u);
    f.Flush();
    EXPECT_EQ(f.GetFileName(), "data.bin");
    EXPECT_EQ(f.GetFileTitle(), "data");
    f.Close();
  }
  EXPECT_EQ(Slurp(name), "abc");

  // A failure carries its cause and names the file.
  CFile closed;
  // Only the path is set, with no descriptor behind it, so the read fails while the message can
  // still name the file.
  closed.SetFilePath(name);
  try {
    char buf[4];
    closed.Read(buf, sizeof buf);
    ADD_FAILURE() << "read a file not open";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::invalidFile);
    char text[200];
    ASSERT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "data.bin"), nullptr) << text;
    e->Delete();
  }
}

TEST(MemFileTest, GrowingAndFixedBuffers) {
  CMemFile m(4);
  m.Write("hello world", 11);
  EXPECT_EQ(m.GetLength(), 11u);
  // Eleven bytes exist, so writing one at offset 20 leaves offsets 11 to 19 as the gap and gives a
  // length of 20 + 1 = 21. Byte 15 is a sample from that gap.
  m.Seek(20, CFile::begin);
  m.Write("!", 1);  // the gap is zero-filled
  EXPECT_EQ(m.GetLength(), 21u);
  EXPECT_EQ(m.GetData()[15], 0);
  // Detach passes ownership to the caller, who must free the block with delete[]; the memory file
  // is left empty.
  BYTE* taken = m.Detach();
  EXPECT_EQ(std::memcmp(taken, "hello", 5), 0);
  delete[] taken;
  EXPECT_EQ(m.GetLength(), 0u);

  BYTE fixed[4] = {'a', 'b', 'c', 'd'};
  // This form works directly on the caller's array and cannot grow it. After "xy" the position is
  // 2 with two bytes left, so a three-byte write throws and fixed[3] keeps its 'd'.
  CMemFile f(fixed, sizeof fixed);
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8), 4u);
  EXPECT_STREQ(buf, "abcd");
  f.SeekToBegin();
  f.Write("xy", 2);
  EXPECT_EQ(fixed[1], 'y');
  try {
    f.Write("123", 3);  // past the caller's buffer
    ADD_FAILURE() << "wrote past a fixed buffer";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  EXPECT_EQ(fixed[3], 'd');
  try {
    f.Seek(-1, CFile::begin);
    ADD_FAILURE() << "seeked before the start";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
}

TEST(ExceptionTest, CatchMacrosDeleteAndRethrow) {
  int caught = 0;
  // Handlers are tried in order, as with native catch clauses: the file handler does not match, so
  // the user handler runs. It makes no Delete() call because the macros free the exception when
  // the handler ends.
  TRY {
    AfxThrowUserException();
  }
  CATCH(CFileException, e) {
    (void)e;
    ADD_FAILURE() << "wrong handler";
  }
  AND_CATCH(CUserException, e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CUserException)));
    ++caught;
  }
  END_CATCH
  EXPECT_EQ(caught, 1);

  // THROW_LAST hands the same exception on; the outer handler frees it.
  CException* inner = nullptr;
  try {
    TRY {
      AfxThrowArchiveException(CArchiveException::badSchema);
    }
    CATCH_ALL(e) {
      // Keeping the pointer lets the outer handler prove by address that the rethrow passed on the
      // same object, not a copy.
      inner = e;
      THROW_LAST();
    }
    END_CATCH_ALL
  } catch (CArchiveException* e) {
    EXPECT_EQ(e, inner);
    EXPECT_EQ(e->m_cause, CArchiveException::badSchema);
    e->Delete();
  }
}

TEST(ExceptionTest, ReportErrorShowsTheMessage) {
  // The expectation goes in before ReportError opens its box, and its IDOK is the answer
  // ReportError returns.
  automation::ExpectMessageBox("", "unsupported version", IDOK);
  CArchiveException e(CArchiveException::badSchema, "grid.dat");
  EXPECT_EQ(e.ReportError(), IDOK);
  ASSERT_EQ(automation::ModalLog().size(), 1u);
  EXPECT_EQ(automation::ModalLog()[0].text, "grid.dat contained an unsupported version of an object.");
  CException* stays = new CMemoryException;
  stays->m_bAutoDelete = FALSE;
  stays->Delete();  // not freed: not a heap exception by its own account
  delete stays;
}

// Sets the zone to UTC for each test and puts the old one back afterwards. tzset() follows each
// change so that the C library picks up the new value.
class TimeTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The text is copied at once because setenv below may invalidate the pointer from getenv.
    if (tz) saved_ = tz;
    // Tells an unset TZ from an empty one, so TearDown knows whether to restore or to remove it.
    had_ = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(TimeTest, FormatCodes) {
  CTime t(2024, 3, 7, 13, 5, 9);
  struct Case {
    const char* format;
    const char* expected;
  };
  // For 7 March 2024, %j is 31 + 29 + 7 = 067. The year began on a Monday, so %W (weeks from
  // Monday) gives 10 while %U (weeks from Sunday) gives 09. A # drops leading zeros or, with %x,
  // selects the long form; an unknown code and a lone final % pass through unchanged.
  const Case cases[] = {
      {"%A, %B %d, %Y @ %H:%M", "Thursday, March 07, 2024 @ 13:05"},
      {"%a %b %#d %#H", "Thu Mar 7 13"},
      {"%I:%M:%S %p", "01:05:09 PM"},
      {"%j %y %m %w", "067 24 03 4"},
      {"%c", "03/07/24 13:05:09"},
      {"%x|%X", "03/07/24|13:05:09"},
      {"%#x", "Thursday, March 7, 2024"},
      {"100%% %q", "100% %q"},
      {"%U %W", "09 10"},
      {"tail %", "tail %"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(t.Format(c.format)), c.expected) << c.format;
  // Counts from Sunday as 1, so Thursday is 5 here but 4 under %w.
  EXPECT_EQ(t.GetDayOfWeek(), 5);
  EXPECT_EQ(t.GetYear(), 2024);
  CTime later = t + CTimeSpan(1, 2, 3, 4);
  EXPECT_EQ(later.GetDay(), 8);
  CTimeSpan span = later - t;
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetHours(), 2);
  // The total includes the whole day: 1440 minutes plus 2 hours 3 minutes, or 1563, with the 4
  // seconds dropped.
  EXPECT_EQ(span.GetTotalMinutes(), 24 * 60 + 123);
  EXPECT_EQ(std::string(span.Format("%D days %H:%M:%S")), "1 days 02:03:04");
}

TEST(OleDateTimeTest, ValuesAndParts) {
  COleDateTime epoch(1899, 12, 30, 0, 0, 0);
  EXPECT_EQ(static_cast<DATE>(epoch), 0.0);
  COleDateTime d(2000, 1, 1, 6, 0, 0);
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, so 06:00
  // adds 0.25.
  EXPECT_DOUBLE_EQ(static_cast<DATE>(d), 36526.25);
  // Before the epoch the time of day still counts forward.
  COleDateTime before(1899, 12, 29, 6, 0, 0);
  EXPECT_DOUBLE_EQ(static_cast<DATE>(before), -1.25);
  // The sign covers only the day part: -1.25 is one day back, then a quarter day forward, giving
  // 06:00 on the 29th and not 18:00 on the 28th.
  COleDateTime neg(-1.25);
  EXPECT_EQ(neg.GetDay(), 29);
  EXPECT_EQ(neg.GetHour(), 6);
  // Parts round to the nearest second.
  COleDateTime almost(36526.0 + 59.6 / 86400.0);
  EXPECT_EQ(almost.GetMinute(), 1);
  EXPECT_EQ(almost.GetSecond(), 0);
  EXPECT_EQ(COleDateTime(2024, 3, 7, 0, 0, 0).GetDayOfWeek(), 5);
  EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
  // The limits of the calendar.
  EXPECT_EQ(COleDateTime(-657434.0).GetYear(), 100);
  EXPECT_EQ(COleDateTime(2958465.0).GetYear(), 9999);
  // One day past 31 December 9999 is out of range, and the getters report that as -1.
  EXPECT_EQ(COleDateTime(2958466.0).GetYear(), -1);

  COleDateTime bad;
  // 2023 is not a leap year. SetDate returns nonzero for failure, and the object stays marked
  // invalid.
  EXPECT_EQ(bad.SetDate(2023, 2, 29), 1);
  EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(bad.GetYear(), -1);
  EXPECT_EQ(std::string(COleDateTime(2024, 3, 7, 13, 5, 0).Format("%x %X")), "03/07/24 13:05:00");
}

TEST(OleDateTimeTest, Parsing) {
  COleDateTime d;
  EXPECT_TRUE(d.ParseDateTime("3/7/24 1:05 PM"));
  EXPECT_EQ(d, COleDateTime(2024, 3, 7, 13, 5, 0));
  EXPECT_TRUE(d.ParseDateTime("2024-03-07"));
  EXPECT_EQ(d, COleDateTime(2024, 3, 7, 0, 0, 0));
  // Two-digit years are split between centuries: 51 becomes 1951, while 24 above became 2024.
  EXPECT_TRUE(d.ParseDateTime("12/31/51"));
  EXPECT_EQ(d.GetYear(), 1951);
  EXPECT_TRUE(d.ParseDateTime("17:30:05"));
  EXPECT_EQ(d.GetHour(), 17);
  // A string fails as a whole: an impossible day, an hour of 13 with PM, a date lacking its year
  // or trailing text each leave the status invalid, although d held a good value before the loop.
  for (const char* bad : {"", "2/30/2024", "13:00 PM", "3/7", "abc", "3/7/24 x"}) {
    EXPECT_FALSE(d.ParseDateTime(bad)) << bad;
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid) << bad;
  }
}

}  // namespace
