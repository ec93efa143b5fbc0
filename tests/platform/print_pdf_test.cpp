// Printer DCs on the PDF printer: pages, paper, text and the document
// calls' failures, checked with poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/GdiApi.h"
#include "platform/print/PrinterDc.h"
#include "platform/print/Printers.h"
#include "print_support.h"

namespace {

using printtest::Output;

namespace fs = std::filesystem;


class PrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("KESTROVA_NO_PRINTERS");
    dir_ = fs::temp_directory_path() / ("kestrova-print-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const char* name) const { return (dir_ / name).string(); }
  // A document begun on the "PDF file" printer, written to `out`.
  static void Begin(CDC& dc, const std::string& out, const char* title) {
    ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", nullptr, nullptr));
    DOCINFO info;
    info.lpszDocName = title;
    info.lpszOutput = out.c_str();
    ASSERT_GT(dc.StartDoc(&info), 0);
  }

  fs::path dir_;
};

TEST_F(PrintPdf, TwoPagesGiveTwoLetterPagesWithTheirText) {
  CDC dc;
  ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", nullptr, nullptr));
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 2550);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 3300);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2550);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 3300);
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 216);
  POINT size{};
  ASSERT_GT(dc.Escape(GETPHYSPAGESIZE, 0, nullptr, &size), 0);
  EXPECT_EQ(size.x, 2550);
  EXPECT_EQ(size.y, 3300);
  const int asked = GETPHYSPAGESIZE;
  EXPECT_GT(dc.Escape(QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr), 0);

  const std::string out = File("two.pdf");
  DOCINFO info;
  info.lpszDocName = "Ledger Report";
  info.lpszOutput = out.c_str();
  ASSERT_GT(dc.StartDoc(&info), 0);
  CFont font;
  font.CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  CFont* old = dc.SelectObject(&font);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(300, 300, page == 1 ? CString("Troop dues collected") : CString("Camp fees \xA7 paid"));
    dc.MoveTo(300, 400);
    dc.LineTo(2000, 400);
    dc.Rectangle(300, 500, 900, 800);
    ASSERT_GT(dc.EndPage(), 0);
  }
  dc.SelectObject(old);
  ASSERT_GT(dc.EndDoc(), 0);

  const std::string meta = Output("pdfinfo '" + out + "'");
  EXPECT_NE(meta.find("Pages:           2"), std::string::npos) << meta;
  EXPECT_NE(meta.find("612 x 792 pts"), std::string::npos) << meta;
  EXPECT_NE(meta.find("Ledger Report"), std::string::npos) << meta;
  const std::string page1 = Output("pdftotext -f 1 -l 1 '" + out + "' -");
  const std::string page2 = Output("pdftotext -f 2 -l 2 '" + out + "' -");
  EXPECT_NE(page1.find("Troop dues collected"), std::string::npos) << page1;
  EXPECT_NE(page2.find("Camp fees \xC2\xA7 paid"), std::string::npos) << page2;
}

TEST_F(PrintPdf, TheFileIsTheUsersAlone) {
  // Under the usual mask, a new file and one that was readable by all
  // before (printed over) are both left private.
  const mode_t mask = ::umask(022);
  const std::string fresh = File("fresh.pdf"), again = File("again.pdf");
  std::FILE* f = std::fopen(again.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ::chmod(again.c_str(), 0644);
  for (const std::string& out : {fresh, again}) {
    CDC dc;
    Begin(dc, out, "Member Report");
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, 100, CString("Dues owed"));
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << out;
  }
  ::umask(mask);
}

TEST_F(PrintPdf, PaperAndOrientationComeFromTheDevMode) {
  printing::PrinterInfo pdf;
  ASSERT_TRUE(printing::FindPrinter("pdf FILE", &pdf));
  struct Case { short paper, orient; const char* size; int physW, physH; };
  const Case cases[] = {
      {DMPAPER_A4, DMORIENT_PORTRAIT, "595.2", 2480, 3507},
      {DMPAPER_LETTER, DMORIENT_LANDSCAPE, "792 x 612", 3300, 2550},
      {DMPAPER_LEGAL, DMORIENT_PORTRAIT, "612 x 1008", 2550, 4200},
  };
  // Settings from a damaged block stay within what a page can be.
  {
    DEVMODE dm = printing::DefaultDevMode(pdf);
    dm.dmPrintQuality = 30000;
    dm.dmYResolution = -4;
    dm.dmFields |= DM_PAPERWIDTH;
    dm.dmPaperWidth = -5;
    const PrinterPage page = printing::PageFor(pdf, dm);
    EXPECT_EQ(page.dpiX, 1200);
    EXPECT_EQ(page.dpiY, 1200);
    EXPECT_EQ(page.physWidth, 2159 * 1200 / 254);
  }
  for (const Case& c : cases) {
    DEVMODE dm = printing::DefaultDevMode(pdf);
    dm.dmPaperSize = c.paper;
    dm.dmOrientation = c.orient;
    const std::string out = File("paper.pdf");
    HDC dc = CreateDC("winspool", "PDF file", out.c_str(), &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physW) << c.paper;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physH) << c.paper;
    DOCINFO info;
    info.lpszDocName = "Paper";
    ASSERT_GT(StartDoc(dc, &info), 0);
    StartPage(dc);
    EndPage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_NE(Output("pdfinfo '" + out + "'").find(c.size), std::string::npos) << c.size;
  }
}

BOOL Refuse(HDC, int) { return FALSE; }

TEST_F(PrintPdf, FailedAndAbortedDocumentsLeaveNoFile) {
  CDC dc;
  ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", nullptr, nullptr));
  // The PDF printer needs a file to write.
  EXPECT_EQ(dc.StartDoc("No file"), SP_ERROR);
  EXPECT_NE(std::string(LastPrintError()).find("PDF file"), std::string::npos);
  EXPECT_LE(dc.StartPage(), 0);
  EXPECT_LE(dc.EndDoc(), 0);

  const std::string aborted = File("aborted.pdf");
  DOCINFO info;
  info.lpszDocName = "Aborted";
  info.lpszOutput = aborted.c_str();
  ASSERT_GT(dc.StartDoc(&info), 0);
  dc.StartPage();
  dc.TextOut(10, 10, CString("gone"));
  EXPECT_GT(dc.AbortDoc(), 0);
  EXPECT_FALSE(fs::exists(aborted));

  // The abort procedure says no after the first page.
  ASSERT_GT(dc.SetAbortProc(Refuse), 0);
  ASSERT_GT(dc.StartDoc(&info), 0);
  dc.StartPage();
  EXPECT_EQ(dc.EndPage(), SP_APPABORT);
  EXPECT_FALSE(fs::exists(aborted));

  // A file that cannot be written is refused at the start, naming the
  // file and the system's reason.
  const std::string bad = File("missing/folder/x.pdf");
  info.lpszOutput = bad.c_str();
  dc.SetAbortProc(nullptr);
  EXPECT_EQ(dc.StartDoc(&info), SP_ERROR);
  EXPECT_EQ(std::string(LastPrintError()), "Cannot write the file \"" + bad + "\": No such file or directory.");

  // A DC deleted in the middle of a document throws it away.
  info.lpszOutput = aborted.c_str();
  ASSERT_GT(dc.StartDoc(&info), 0);
  dc.StartPage();
  dc.DeleteDC();
  EXPECT_FALSE(fs::exists(aborted));
}

// A document thrown away takes only its own file, in the folder it was
// written in: whatever took its name since, or took its folder's place,
// stays.
TEST_F(PrintPdf, AThrownAwayDocumentRemovesOnlyItsOwnFile) {
  const struct {
    const char* what;
    std::function<void(const fs::path& folder)> swap;
    const char* left;  // where the document made is then, relative to the test's folder
  } cases[] = {
      {"another file under its name",
       [](const fs::path& folder) {
         std::ofstream(folder / "other") << "someone else's";
         fs::rename(folder / "other", folder / "doc.pdf");
       },
       ""},
      {"its folder moved and another put in its place",
       [](const fs::path& folder) {
         fs::rename(folder, folder.string() + ".old");
         fs::create_directories(folder);
         std::ofstream(folder / "doc.pdf") << "someone else's";
       },
       "sub.old/doc.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "sub");
    fs::remove_all(dir_ / "sub.old");
    fs::create_directories(dir_ / "sub");
    const std::string out = (dir_ / "sub/doc.pdf").string();
    CDC dc;
    Begin(dc, out, "Thrown away");
    dc.StartPage();
    c.swap(dir_ / "sub");
    EXPECT_GT(dc.AbortDoc(), 0);
    std::ifstream kept(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's");
    if (*c.left) {
      EXPECT_FALSE(fs::exists(dir_ / c.left)) << "the document's own file goes";
    }
  }
}

TEST_F(PrintPdf, ADocumentWhoseWritesFailIsReportedAndLeavesNoFile) {
  // A full disk, as a file size limit: the writes fail at the start, or
  // after one or two blocks of the about 12 kB the document takes.
  ::signal(SIGXFSZ, SIG_IGN);
  for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{8192}}) {
    SCOPED_TRACE(limit);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", nullptr, nullptr));
    const std::string out = File("cut.pdf");
    DOCINFO info;
    info.lpszDocName = "Cut";
    info.lpszOutput = out.c_str();
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    int started = dc.StartDoc(&info), paged = 0, ended = 0;
    if (started > 0) {
      CFont font;
      font.CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
      CFont* was = dc.SelectObject(&font);
      for (int page = 1; page <= 2; ++page) {
        dc.StartPage();
        dc.TextOut(300, 300, CString("Troop dues collected, page ") + (page == 1 ? "one" : "two"));
        dc.Rectangle(300, 500, 900, 800);
        paged = dc.EndPage();
        if (paged <= 0) break;
      }
      dc.SelectObject(was);
      if (paged > 0) ended = dc.EndDoc();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(started > 0 && paged > 0 && ended > 0) << "the document was reported printed";
    EXPECT_NE(std::string(LastPrintError()).find(out), std::string::npos) << LastPrintError();
    EXPECT_NE(std::string(LastPrintError()).find("File too large"), std::string::npos) << LastPrintError();
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(PrintPdf, BitmapsAndStyledLinesReachThePage) {
  CDC dc;
  const std::string out = File("pictures.pdf");
  ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", out.c_str(), nullptr));
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateBitmap(4, 4, 1, 32, nullptr));
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 4, 4, RGB(200, 0, 0));
  ASSERT_GT(dc.StartDoc("Pictures"), 0);
  dc.StartPage();
  EXPECT_TRUE(dc.StretchBlt(100, 100, 400, 400, &mem, 0, 0, 4, 4, SRCCOPY));
  CPen dash(PS_DASH, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&dash);
  dc.MoveTo(100, 600);
  dc.LineTo(1000, 600);
  dc.SelectObject(oldPen);
  dc.EndPage();
  ASSERT_GT(dc.EndDoc(), 0);
  mem.SelectObject(oldBmp);
  const std::string images = Output("pdfimages -list '" + out + "'");
  // One colour image at the device resolution, the stretched size.
  EXPECT_NE(images.find("image     400   400  rgb"), std::string::npos) << images;
  // The page shows red where the bitmap went (pdftoppm's plain PPM at
  // 30 dpi: the square covers 10..50 pixels).
  const std::string ppm = Output("pdftoppm -r 30 -f 1 -l 1 -x 30 -y 30 -W 1 -H 1 '" + out + "'");
  ASSERT_GE(ppm.size(), 3u);
  EXPECT_NEAR(static_cast<unsigned char>(ppm[ppm.size() - 3]), 200, 3);
  EXPECT_LT(static_cast<unsigned char>(ppm[ppm.size() - 2]), 4);
  // The dashed rule at device resolution: dark in dashes, light between.
  const std::string row = Output("pdftoppm -gray -r 300 -f 1 -l 1 -x 100 -y 600 -W 900 -H 1 '" + out + "'");
  ASSERT_GE(row.size(), 900u);
  int dark = 0;
  for (std::size_t i = row.size() - 900; i < row.size(); ++i) dark += static_cast<unsigned char>(row[i]) < 128;
  EXPECT_GT(dark, 900 * 6 / 10);
  EXPECT_LT(dark, 900 * 9 / 10);
}

TEST_F(PrintPdf, WidePenLinesStayLinesOnThePage) {
  CDC dc;
  const std::string out = File("rule.pdf");
  ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", out.c_str(), nullptr));
  ASSERT_GT(dc.StartDoc("Rule"), 0);
  dc.StartPage();
  CPen wide(PS_SOLID, 9, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&wide);
  dc.MoveTo(300, 600);
  dc.LineTo(1500, 600);
  dc.SelectObject(oldPen);
  dc.EndPage();
  ASSERT_GT(dc.EndDoc(), 0);
  // A path, not a picture of one.
  const std::string images = Output("pdfimages -list '" + out + "'");
  EXPECT_EQ(images.find("image"), images.rfind("image")) << images;
  EXPECT_EQ(images.find("stencil"), std::string::npos) << images;
  // Nine device pixels thick around the line's pixel row, from end to end
  // with its round caps (at the device resolution).
  auto dark = [&](int x, int y, int w, int h) {
    const std::string gray = Output("pdftoppm -gray -r 300 -f 1 -l 1 -x " + std::to_string(x) + " -y " +
                                    std::to_string(y) + " -W " + std::to_string(w) + " -H " + std::to_string(h) +
                                    " '" + out + "'");
    int n = 0;
    for (std::size_t i = gray.size() - static_cast<std::size_t>(w * h); i < gray.size(); ++i)
      n += static_cast<unsigned char>(gray[i]) < 128;
    return n;
  };
  EXPECT_EQ(dark(300, 597, 1201, 7), 1201 * 7);
  EXPECT_EQ(dark(300, 590, 1201, 5) + dark(300, 607, 1201, 5), 0);
  EXPECT_GT(dark(296, 600, 4, 1), 2);
  EXPECT_EQ(dark(290, 600, 4, 1), 0);
}

// Text printed at the font's own advances against the same text with its
// advances given (the whole device pixels that measuring gives), in words
// of one to three letters and figures in no order: every word starts where
// measuring put it, to half a device pixel, and far more words follow the
// one before by the font's own advances, which the page then need not
// state (with whole pixels only those whose rounding the page ignores do).
TEST_F(PrintPdf, TextFollowsTheFontsOwnAdvancesWithinHalfAPixel) {
  const std::string own = File("own.pdf"), given = File("given.pdf");
  LOGFONT lf{};
  lf.lfHeight = -42;
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "Arial");
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> words;
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int line = 0; line < 20; ++line) {
    std::string text;
    words.emplace_back();
    for (int w = 0; w < 16; ++w) {
      std::string word;
      for (unsigned i = 0, n = 1 + next(3); i < n; ++i) {
        const unsigned pick = next(36);
        word += pick < 26 ? static_cast<char>('a' + pick) : static_cast<char>('0' + pick - 26);
      }
      words.back().push_back(word);
      text += word + " ";
    }
    lines.push_back(text);
  }
  for (const std::string& out : {own, given}) {
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, "PDF file", out.c_str(), nullptr));
    ASSERT_GT(dc.StartDoc("Advances"), 0);
    dc.StartPage();
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    int widths[256] = {};
    ASSERT_TRUE(dc.GetCharWidth(0, 255, widths));
    for (std::size_t line = 0; line < lines.size(); ++line) {
      const std::string& text = lines[line];
      const int n = static_cast<int>(text.size());
      const int y = 150 + static_cast<int>(line) * 60;
      if (out == own) {
        dc.TextOut(150, y, text.c_str(), n);
      } else {
        std::vector<int> dx;
        for (char c : text) dx.push_back(widths[static_cast<unsigned char>(c)]);
        dc.ExtTextOut(150, y, 0, nullptr, text.c_str(), static_cast<UINT>(n), dx.data());
      }
    }
    dc.SelectObject(old);
    dc.EndPage();
    ASSERT_GT(dc.EndDoc(), 0);
  }
  auto starts = [](const std::string& pdf) {
    const std::string html = Output("pdftotext -bbox '" + pdf + "' -");
    std::vector<double> out;
    for (std::size_t at = html.find("xMin=\""); at != std::string::npos; at = html.find("xMin=\"", at + 1))
      out.push_back(std::atof(html.c_str() + at + 6));
    return out;
  };
  const std::vector<double> ownStarts = starts(own), givenStarts = starts(given);
  ASSERT_EQ(ownStarts.size(), 20u * 16);
  ASSERT_EQ(givenStarts.size(), ownStarts.size());
  // Half a device pixel is 0.12 points; the page's own rounding of glyph
  // positions adds a little.
  for (std::size_t i = 0; i < ownStarts.size(); ++i) EXPECT_NEAR(ownStarts[i], givenStarts[i], 0.15) << i;
  const fonts::RealizedFont& f = fonts::Realize(lf, 1, 1);
  int ownFollow = 0, givenFollow = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t k = 0; k + 1 < 16; ++k) {
      const std::size_t i = line * 16 + k;
      double step = f.exactAdvance[static_cast<unsigned char>(' ')];
      for (char c : words[line][k]) step += f.exactAdvance[static_cast<unsigned char>(c)];
      step *= 72.0 / 300;
      ownFollow += std::fabs(ownStarts[i + 1] - ownStarts[i] - step) < 0.02;
      givenFollow += std::fabs(givenStarts[i + 1] - givenStarts[i] - step) < 0.02;
    }
  }
  EXPECT_GT(ownFollow, givenFollow * 4 / 3) << givenFollow;
}

TEST_F(PrintPdf, PrinterTextMetricsMatchTheScreensAtTheSameHeight) {
  CDC printer, screen;
  ASSERT_TRUE(printer.CreateDC(nullptr, "PDF file", nullptr, nullptr));
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  CFont a, b;
  a.CreateFont(-42, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  b.CreateFont(-42, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  printer.SelectObject(&a);
  screen.SelectObject(&b);
  TEXTMETRIC tp{}, ts{};
  ASSERT_TRUE(printer.GetTextMetrics(&tp));
  ASSERT_TRUE(screen.GetTextMetrics(&ts));
  EXPECT_EQ(tp.tmHeight, ts.tmHeight);
  EXPECT_EQ(tp.tmAveCharWidth, ts.tmAveCharWidth);
  EXPECT_EQ(printer.GetTextExtent(CString("1,234.56")), screen.GetTextExtent(CString("1,234.56")));
}

TEST_F(PrintPdf, TheSwitchHidesEveryPrinter) {
  setenv("KESTROVA_NO_PRINTERS", "1", 1);
  EXPECT_TRUE(printing::ListPrinters().empty());
  printing::PrinterInfo p;
  EXPECT_FALSE(printing::DefaultPrinter(&p));
  EXPECT_EQ(CreateDC(nullptr, "PDF file", nullptr, nullptr), nullptr);
  unsetenv("KESTROVA_NO_PRINTERS");
  ASSERT_TRUE(printing::DefaultPrinter(&p));
  EXPECT_FALSE(printing::ListPrinters().empty());
}

TEST_F(PrintPdf, WithoutACupsServerThePdfPrinterIsTheLetterDefault) {
  cupsSetServer((dir_ / "no-cups.sock").c_str());
  printing::PrinterInfo def;
  ASSERT_TRUE(printing::DefaultPrinter(&def));
  EXPECT_EQ(def.name, "PDF file");
  EXPECT_EQ(printing::ListPrinters().size(), 1u);
  const DEVMODE dm = printing::DefaultDevMode(def);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
  // A job for a queue that cannot be reached fails with a message.
  std::string error;
  EXPECT_FALSE(printing::SubmitJob("Troop_Laser", File("none.pdf"), "Dues", 2, true, &error));
  EXPECT_NE(error.find("Troop_Laser"), std::string::npos) << error;
  cupsSetServer(nullptr);
}

// A document printed to a PDF file asks the printing service nothing: a
// CUPS server that listens here (and hangs up at once) is never called,
// though a list of the printers calls it.
TEST_F(PrintPdf, PrintingToAFileAsksCupsNothing) {
  const std::string socketPath = File("cups.sock");
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(server, 8), 0);
  cupsSetServer(socketPath.c_str());
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  std::thread answer([&] {
    while (!stop) {
      const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        ::close(client);
        ++calls;
      } else {
        ::usleep(2000);
      }
    }
  });
  printing::PrinterInfo pdf;
  EXPECT_TRUE(printing::FindPrinter("pdf file", &pdf));
  EXPECT_TRUE(pdf.pdf);
  {
    // Checked without leaving early: the listener is stopped below.
    CDC dc;
    DOCINFO info;
    info.lpszDocName = "Dues";
    const std::string out = File("dues.pdf");
    info.lpszOutput = out.c_str();
    EXPECT_TRUE(dc.CreateDC(nullptr, "PDF file", nullptr, nullptr) && dc.StartDoc(&info) > 0 &&
                dc.StartPage() > 0 && dc.EndPage() > 0 && dc.EndDoc() > 0);
    EXPECT_TRUE(fs::exists(out));
  }
  EXPECT_EQ(calls, 0);
  // Hidden printers hide it still.
  setenv("KESTROVA_NO_PRINTERS", "1", 1);
  EXPECT_FALSE(printing::FindPrinter("PDF file", &pdf));
  unsetenv("KESTROVA_NO_PRINTERS");
  printing::ListPrinters();
  EXPECT_GT(calls, 0);  // the probe sees a call when there is one
  stop = true;
  answer.join();
  ::close(server);
  cupsSetServer(nullptr);
}

TEST_F(PrintPdf, DevNamesBlocksRoundTripAndBrokenOnesAreRefused) {
  printing::PrinterInfo pdf;
  ASSERT_TRUE(printing::FindPrinter("PDF file", &pdf));
  HGLOBAL names = printing::NewDevNamesBlock(pdf, "/tmp/out.pdf");
  std::string driver, device, output;
  ASSERT_TRUE(printing::ReadDevNames(names, &driver, &device, &output));
  EXPECT_EQ(driver, "winspool");
  EXPECT_EQ(device, "PDF file");
  EXPECT_EQ(output, "/tmp/out.pdf");
  // An offset past the end, and a name without its terminating zero.
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
  const SIZE_T size = GlobalSize(names);
  dn->wOutputOffset = static_cast<WORD>(size + 4);
  EXPECT_FALSE(printing::ReadDevNames(names, &driver, &device, &output));
  dn->wOutputOffset = static_cast<WORD>(size - 1);
  static_cast<char*>(GlobalLock(names))[size - 1] = 'x';
  EXPECT_FALSE(printing::ReadDevNames(names, &driver, &device, &output));
  GlobalUnlock(names);
  GlobalUnlock(names);
  GlobalFree(names);
  EXPECT_FALSE(printing::ReadDevNames(nullptr, &driver, &device, &output));
}

}  // namespace
