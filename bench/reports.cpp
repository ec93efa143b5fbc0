// The report engine on a 100-page report: building it (pages per second),
// printing it to a PDF file, saving it as plain text, and building one
// preview page image (the work of a page switch).
//
// The print to PDF is held to the cost of cairo alone: beside each print a
// bare cairo drawing puts the same strings at the same places in the same
// fonts (the same rules too) into a PDF file of its own, the two taking
// turns so that both see the same machine. "per_cairo" is the median of
// the report's time over the bare drawing's, held to "goal_per_cairo".
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/GdiObject.h"
#include "platform/testing/Automation.h"
#include "reports/RptDriver.h"
#include "reports/RptFonts.h"
#include "reports/RptParser.h"
#include "reports/RptPaging.h"
#include "reports/RptPreviewSource.h"
#include "reports/RptRender.h"

namespace {

constexpr int kPages = 100;

struct Home {
  Home() {
    char tmpl[] = "/tmp/kestrova-bench-rpt-XXXXXX";
    path = ::mkdtemp(tmpl);
    std::snprintf(TempFolder, sizeof TempFolder, "%s", path.c_str());
    std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", path.c_str());
    std::snprintf(TodayDate, sizeof TodayDate, "20261211");
    automation::AlwaysAnswer("", "", 1);
  }
  ~Home() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};
Home& TheHome() {
  static Home home;
  return home;
}

// A builder's work: headings, then numbered rows with amounts, each group
// of lines asking for room.
RptContext* Build() {
  TheHome();
  RptContext* c = nullptr;
  InitRpt(&c);
  c->reportId = 18;
  PrepareRptBuild(c);
  SetRptTitle(c, "Account Register", 1);
  SetRptSubtitle(c, "Fiscal Year 2026");
  SetRptColumnHeaders(c, {"{8-}Date{2} {6-}Num{2} {30-}Payee{2} {12r-}Amount{2} {12r-}Balance"});
  OpenRpt(c);
  WriteRptBlock(c, RPT_BLOCK_TITLE);
  WriteRptBlock(c, RPT_BLOCK_HEADERS);
  for (int i = 0; c->pageCount <= kPages; ++i) {
    char line[256];
    std::snprintf(line, sizeof line, "{8}%02d/%02d/26{2} {6}%d{2} {30}Camp fees collected %d{2} {12r}%d.%02d {2} {12r}%d.%02d ",
                  1 + i % 12, 1 + i % 28, 1000 + i, i, i * 3, i % 100, i * 11, i % 100);
    NeedRptLines(c, 1);
    WriteRptText(c, line);
    if (c->pageCount == kPages && RptPageFull(c, 1)) break;
  }
  CloseRpt(c);
  return c;
}

void BM_Build100Pages(benchmark::State& state) {
  for (auto _ : state) {
    RptContext* c = Build();
    FreeRpt(&c);
  }
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["goal_real_time"] = 100;  // ms: a 100-page report built within a tenth of a second
}
BENCHMARK(BM_Build100Pages)->Unit(benchmark::kMillisecond);

// The PDF printer's resolution: device pixels per inch, and per logical
// unit of the report's mapping (a hundredth of an inch).
constexpr double kPrinterDpi = 300;
constexpr double kPxPerUnit = kPrinterDpi / 100;

// What one page of the report shows, in device pixels: text segments and
// rules, as the report's own parser reads them from the report file.
struct PageItem {
  int font = RPT_FONT_BODY;
  char align = 'l';
  double x = 0, bottom = 0;
  std::string text;
  int ruleType = -1;
  double ruleX = 0, ruleY = 0, ruleLength = 0;
};
using Pages = std::vector<std::vector<PageItem>>;

Pages ReadPages(RptContext* c) {
  Pages pages(1);
  CloseRptFile(c);
  if (!OpenRptForReading(c)) return {};
  RptParser parser(c, c->originX, c->originY, 100);
  char record[kRptRecordSize + 1];
  RptSegment s;
  while (ReadRptLine(c, record)) {
    record[kRptRecordSize] = '\0';
    CutRptRecord(record);
    parser.StartLine(record);
    while (parser.ParseRptLine(&s)) {
      if (s.pageBreak) {
        parser.font = RPT_FONT_BODY;
        parser.x = static_cast<float>(c->originX);
        parser.y = static_cast<float>(c->originY);
        if (!pages.back().empty()) pages.emplace_back();
        continue;
      }
      if (s.text.empty() && (s.ruleType < 0 || s.ruleType > 2)) continue;
      PageItem item;
      item.font = parser.font;
      item.align = s.align;
      item.x = static_cast<int>(s.textX) * kPxPerUnit;
      item.bottom = s.cell.bottom * kPxPerUnit;
      item.text = s.text;
      item.ruleType = s.ruleType < 3 ? s.ruleType : -1;  // the fourth kind shows in the preview only
      item.ruleX = static_cast<int>(s.ruleX) * kPxPerUnit;
      item.ruleY = static_cast<int>(s.ruleY) * kPxPerUnit;
      item.ruleLength = s.ruleLength * kPxPerUnit;
      pages.back().push_back(item);
    }
  }
  CloseRptFile(c);
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

// The report's fonts as cairo draws them: the same faces at the same sizes.
struct CairoFont {
  cairo_font_face_t* face = nullptr;
  double emX = 0, emY = 0, descent = 0;
};

std::vector<CairoFont> CairoFonts(RptContext* c) {
  std::vector<CairoFont> out(kRptFontCount);
  for (int i = 0; i < kRptFontCount; ++i) {
    LOGFONT lf;
    if (!c->fontMade[i] || !c->fonts[i].GetLogFont(&lf)) continue;
    const fonts::RealizedFont& f = fonts::Realize(lf, kPxPerUnit, kPxPerUnit);
    out[static_cast<std::size_t>(i)] = CairoFont{f.face, f.emX, f.emY, static_cast<double>(f.descent)};
  }
  return out;
}

// A bare cairo program's drawing of the pages: each string shown where the
// report shows it, rules stroked as lines of the report's pens' widths.
void DrawWithCairo(const Pages& pages, const std::vector<CairoFont>& fontsOf, const std::string& file) {
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 8.5 * 72, 11 * 72);
  for (const auto& page : pages) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 72 / kPrinterDpi, 72 / kPrinterDpi);
    cairo_set_source_rgb(cr, 0, 0, 0);
    int current = -1;
    for (const PageItem& item : page) {
      const CairoFont& f = fontsOf[static_cast<std::size_t>(item.font)];
      if (item.font != current && f.face) {
        cairo_set_font_face(cr, f.face);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, f.emX, f.emY);
        cairo_set_font_matrix(cr, &m);
        current = item.font;
      }
      double width = 0;
      if (!item.text.empty()) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, item.text.c_str(), &e);
        width = e.x_advance;
        const double left = item.align == 'r' ? item.x - width : item.align == 'c' ? item.x - width / 2 : item.x;
        cairo_move_to(cr, left, item.bottom - f.descent);
        cairo_show_text(cr, item.text.c_str());
      }
      if (item.ruleType >= 0) {
        double start = item.ruleX, length = item.ruleLength;
        if (!item.text.empty()) {
          cairo_text_extents_t e;
          cairo_text_extents(cr, (item.text + " ").c_str(), &e);
          start += e.x_advance;
          length -= e.x_advance;
        }
        if (length <= 0) continue;
        static const double dot[] = {3, 3};
        cairo_set_line_width(cr, item.ruleType == 0 ? 3 * kPxPerUnit : 1);
        cairo_set_dash(cr, dot, item.ruleType == 2 ? 2 : 0, 0);
        cairo_move_to(cr, start, item.ruleY + 0.5);
        cairo_line_to(cr, start + length, item.ruleY + 0.5);
        cairo_stroke(cr);
      }
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
  }
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

// The bare drawing in a process of its own, as a separate program would
// run: in the report's process the two shared one heap, and each one's
// freeing at the heap's top shrank and regrew it under the other.
class BareCairo {
 public:
  BareCairo(const Pages& pages, const std::vector<CairoFont>& fontsOf, const std::string& file) {
    int ask[2], done[2];
    if (::pipe(ask) != 0) return;
    if (::pipe(done) != 0) {
      ::close(ask[0]);
      ::close(ask[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ask[1]);
      ::close(done[0]);
      char command;
      while (::read(ask[0], &command, 1) == 1) {
        DrawWithCairo(pages, fontsOf, file);
        if (::write(done[1], "k", 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(ask[0]);
    ::close(done[1]);
    ask_ = ask[1];
    done_ = done[0];
  }
  ~BareCairo() {
    if (ask_ >= 0) ::close(ask_);
    if (done_ >= 0) ::close(done_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  // Draws the pages once; false when the drawing process is gone.
  bool Draw() {
    char reply;
    return pid_ > 0 && ::write(ask_, "d", 1) == 1 && ::read(done_, &reply, 1) == 1;
  }

 private:
  pid_t pid_ = -1;
  int ask_ = -1, done_ = -1;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Print100PagesToPdf(benchmark::State& state) {
  RptContext* c = Build();
  const std::string pdf = TheHome().path + "/report.pdf";
  const std::string bare = TheHome().path + "/cairo.pdf";
  const Pages pages = ReadPages(c);
  // Each page's compressor is freed at the heap's top; whether the C
  // library then shrinks the heap, only to grow it again for the next page,
  // depends on what else lies there and differed between the two by luck.
  // Both keep their heap, so that the figure compares drawing.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  BareCairo cairo(pages, CairoFonts(c), bare);
  std::vector<double> ratios;
  double cairoSeconds = 0;
  for (auto _ : state) {
    double report = 0, alone = 0;
    // Turns: the report first on even rounds, cairo first on odd ones.
    for (int turn = 0; turn < 2; ++turn) {
      const auto start = std::chrono::steady_clock::now();
      if ((turn + ratios.size()) % 2 == 0) {
        CDC dc;
        dc.CreateDC(nullptr, "PDF file", pdf.c_str(), nullptr);
        std::snprintf(c->saveAsName, sizeof c->saveAsName, "%s", pdf.c_str());
        if (!PrintRpt(c, &dc, RptPrintRange{})) state.SkipWithError("printing failed");
        dc.DeleteDC();
        report = Seconds(start);
      } else {
        if (!cairo.Draw()) state.SkipWithError("the bare cairo drawing failed");
        alone = Seconds(start);
      }
    }
    state.SetIterationTime(report);
    cairoSeconds += alone;
    ratios.push_back(report / alone);
  }
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["per_cairo"] = ratios[ratios.size() / 2];
    state.counters["cairo_ms"] = cairoSeconds * 1000 / static_cast<double>(state.iterations());
  }
  state.counters["goal_per_cairo"] = 1.3;
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  FreeRpt(&c);
}
BENCHMARK(BM_Print100PagesToPdf)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Export100PagesAsText(benchmark::State& state) {
  RptContext* c = Build();
  std::snprintf(c->saveAsName, sizeof c->saveAsName, "%s/report.txt", TheHome().path.c_str());
  for (auto _ : state)
    if (!ExportRptText(c)) state.SkipWithError("export failed");
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  FreeRpt(&c);
  state.counters["goal_real_time"] = 100;  // ms: saved as text within a tenth of a second
}
BENCHMARK(BM_Export100PagesAsText)->Unit(benchmark::kMillisecond);

// One page image at 100% zoom (96 pixels per inch), as the preview renders
// the page that scrolls into its cache.
void BM_PreviewPageImage(benchmark::State& state) {
  RptContext* c = Build();
  const int ppi = 96;
  CreateRptFonts(c, ppi);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(static_cast<int>(9 * ppi), static_cast<int>(11.3 * ppi), 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  CRptPreviewSource source(c, 8.5f, 11.0f);
  int page = 0;
  for (auto _ : state) {
    dc.FillSolidRect(0, 0, 9 * ppi, static_cast<int>(11.3 * ppi), RGB(128, 128, 128));
    dc.FillSolidRect(24, 12, static_cast<int>(8.5 * ppi), 11 * ppi, RGB(255, 255, 255));
    source.DrawPage(&dc, page, 24, 12, ppi);
    page = (page + 1) % kPages;
  }
  dc.SelectObject(old);
  FreeRpt(&c);
  state.counters["goal_real_time"] = 16;  // ms: a page switch in the preview within one frame of the screen
}
BENCHMARK(BM_PreviewPageImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
