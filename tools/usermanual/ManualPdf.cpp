#include "tools/usermanual/ManualPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "common/OwnedFolder.h"
#include "platform/base/Codepage.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/DcImpl.h"
#include "platform/gfx/GdiObject.h"
#include "tools/usermanual/ManualTopics.h"

namespace manual {

namespace {

// The page, in device units of a printer at 720 dots per inch: ten to a
// point, so that text is placed to a tenth of a point and the PDF's own
// coordinates are the units divided by ten.
constexpr int kDpi = 720;
constexpr int kPerPoint = kDpi / 72;
constexpr int kPageWidth = 8 * kDpi + kDpi / 2, kPageHeight = 11 * kDpi;
constexpr int kMargin = kDpi, kTop = kDpi * 3 / 4, kBottom = kPageHeight - kDpi * 3 / 4;
constexpr int kTextWidth = kPageWidth - 2 * kMargin;

enum Style { kBody, kBold, kTitle, kSubtitle, kChapter, kSection, kSub, kFooter, kStyles };

struct StyleOf {
  int points10;  // tenths of a point
  bool bold;
  int leading;   // the line's height, in tenths of a point
};
constexpr StyleOf kStyleOf[kStyles] = {
    {105, false, 140}, {105, true, 140}, {280, true, 340}, {130, false, 180},
    {200, true, 260},  {140, true, 190}, {110, true, 150}, {85, false, 110},
};

// What a page holds once laid out: text at its top-left corner, rules,
// the named destinations that lead to a place on it, and the areas that
// lead to a destination.
struct Run {
  Style style;
  int x, y;
  std::string text;
};
struct Mark {
  std::string name;
  int y;
};
struct Link {
  std::string dest;
  RECT area;
};
struct Page {
  std::vector<Run> runs;
  std::vector<RECT> rules;
  std::vector<Mark> marks;
  std::vector<Link> links;
};

// A word as it is set: the pieces between two blanks, each in its style
// ("[OK]." is "OK" in bold and "." after it, with no blank between).
struct Bit {
  std::string text;
  Style style;
};
using Word = std::vector<Bit>;

class Layout {
 public:
  Layout() {
    PrinterPage page;
    page.dpiX = page.dpiY = kDpi;
    page.physWidth = page.horzRes = kPageWidth;
    page.physHeight = page.vertRes = kPageHeight;
    dc_.Attach(CreatePrinterSurfaceDC(page));
    for (int s = 0; s < kStyles; ++s) {
      fonts_[s] = std::make_unique<CFont>();
      fonts_[s]->CreateFont(-kStyleOf[s].points10 * kPerPoint / 10, 0, 0, 0, kStyleOf[s].bold ? FW_BOLD : FW_NORMAL,
                            0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    }
  }
  ~Layout() { DeleteSurfaceDC(dc_.Detach()); }

  CDC& Dc() { return dc_; }
  CFont* Font(Style s) { return fonts_[s].get(); }
  int Width(Style s, const std::string& text) {
    dc_.SelectObject(Font(s));
    return dc_.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
  }
  static int Leading(Style s) { return kStyleOf[s].leading * kPerPoint / 10; }

  std::vector<Page> pages;
  int y = 0;

  Page& Current() { return pages.back(); }
  void NewPage() {
    pages.emplace_back();
    y = kTop;
  }
  // Room for `height` more on this page, else a new one.
  void Need(int height) {
    if (pages.empty() || y + height > kBottom) NewPage();
  }
  void Space(int points) {
    if (y > kTop) y += points * kPerPoint;
  }
  // `words` set from `left` to the right margin, a line at a time, each line
  // kept whole on a page; a first line may begin with `lead` at `leadX`.
  void Flow(const std::vector<Word>& words, int left, Style leading) {
    const int right = kMargin + kTextWidth;
    std::vector<Run> line;
    int x = left;
    auto emit = [&] {
      Need(Leading(leading));
      for (Run& r : line) {
        r.y = y;
        Current().runs.push_back(r);
      }
      y += Leading(leading);
      line.clear();
      x = left;
    };
    for (const Word& w : words) {
      int width = 0;
      for (const Bit& p : w) width += Width(p.style, p.text);
      const int space = line.empty() ? 0 : Width(w.front().style, " ");
      if (!line.empty() && x + space + width > right) emit();
      if (!line.empty()) x += Width(w.front().style, " ");
      for (const Bit& p : w) {
        line.push_back(Run{p.style, x, 0, p.text});
        x += Width(p.style, p.text);
      }
    }
    if (!line.empty()) emit();
  }

 private:
  CDC dc_;
  std::unique_ptr<CFont> fonts_[kStyles];
};

// The words of `text`, set in `style`, its captions in bold when
// `captions` says so (tools/usermanual/ManualSource.h).
std::vector<Word> WordsOf(const std::string& text, Style style, bool captions = false) {
  std::vector<Word> words;
  Word word;
  const auto add = [&](const std::string& piece, Style s) {
    for (std::size_t at = 0; at <= piece.size();) {
      const std::size_t blank = std::min(piece.find(' ', at), piece.size());
      if (blank > at) word.push_back(Bit{piece.substr(at, blank - at), s});
      if (blank == piece.size()) break;
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      at = blank + 1;
    }
  };
  if (captions)
    for (const Piece& p : PiecesOf(text)) add(p.text, p.caption ? kBold : style);
  else add(text, style);
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

void LayBlocks(Layout& layout, const std::vector<Block>& blocks) {
  for (const Block& block : blocks) {
    switch (block.kind) {
      case Block::Kind::kSubHeading:
        layout.Space(6);
        // A heading is kept with two lines of what it heads.
        layout.Need(Layout::Leading(kSub) + 2 * Layout::Leading(kBody));
        layout.Flow(WordsOf(block.text, kSub), kMargin, kSub);
        layout.Space(2);
        break;
      case Block::Kind::kParagraph:
        layout.Flow(WordsOf(block.text, kBody, true), kMargin, kBody);
        layout.Space(6);
        break;
      case Block::Kind::kBullet: {
        const int indent = kMargin + 16 * kPerPoint;
        layout.Need(Layout::Leading(kBody));
        layout.Current().runs.push_back(Run{kBody, kMargin + 5 * kPerPoint, layout.y, "\x95"});
        std::vector<Word> words = WordsOf(block.term, kBold);
        for (Word& w : WordsOf(block.text, kBody, true)) words.push_back(w);
        layout.Flow(words, indent, kBody);
        layout.Space(3);
        break;
      }
    }
  }
}

std::string Number(std::size_t n) { return std::to_string(n); }

// The PDF's bytes as cairo writes them.
cairo_status_t Take(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

double Points(int units) { return static_cast<double>(units) / kPerPoint; }

// Every section's topics, by chapter and section; false with `problem`
// when a topic is not the program's or two sections answer one: each topic
// leads to one place.
bool TopicsOfSource(const Source& source, std::vector<std::vector<std::vector<std::string>>>* topics,
                    std::string* problem) {
  std::map<std::string, std::string> answeredBy;
  topics->assign(source.chapters.size(), {});
  for (std::size_t c = 0; c < source.chapters.size(); ++c)
    for (const Section& section : source.chapters[c].sections) {
      std::vector<std::string> names;
      if (!TopicsOfSection(section, &names, problem)) return false;
      for (const std::string& name : names)
        if (const auto [at, added] = answeredBy.emplace(name, section.title); !added) {
          *problem = section.origin + ": \"" + section.title + "\" answers the topic " + name + " that \"" +
                     at->second + "\" answers too";
          return false;
        }
      (*topics)[c].push_back(names);
    }
  return true;
}

// A line of the contents: a chapter's or a section's title, leading to it.
struct Entry {
  std::size_t page;
  int y;
  Style style;
  int x;
  std::string title, dest;
};

// The manual laid out: its pages, the contents' lines, and the page (from
// 1) of every named destination.
struct LaidOut {
  std::vector<Entry> entries;
  std::map<std::string, std::size_t> pageOf;
};

// The first page: the title, then the contents, one line per chapter and
// section; their page numbers are known once the chapters are laid out.
void LayContents(const Source& source, Layout& layout, LaidOut* out) {
  layout.NewPage();
  layout.Flow(WordsOf("Kestrova User Manual", kTitle), kMargin, kTitle);
  layout.Flow(WordsOf("Bookkeeping for the treasurer of a scouting unit", kSubtitle), kMargin, kSubtitle);
  layout.Space(10);
  layout.Flow(WordsOf("F1 in any window of the program, and its Help button, open this manual at the section about "
                      "that window. Each entry below leads to its section; so does the outline your PDF viewer "
                      "shows beside the pages.",
                      kBody),
              kMargin, kBody);
  layout.Space(10);
  layout.Flow(WordsOf("Contents", kChapter), kMargin, kChapter);
  for (std::size_t c = 0; c < source.chapters.size(); ++c) {
    layout.Space(4);
    layout.Need(Layout::Leading(kBold) * 2);
    out->entries.push_back(Entry{layout.pages.size() - 1, layout.y, kBold, kMargin,
                                 Number(c + 1) + "  " + source.chapters[c].title, "chapter-" + Number(c + 1)});
    layout.y += Layout::Leading(kBold);
    for (std::size_t s = 0; s < source.chapters[c].sections.size(); ++s) {
      layout.Need(Layout::Leading(kBody));
      out->entries.push_back(Entry{layout.pages.size() - 1, layout.y, kBody, kMargin + 18 * kPerPoint,
                                   source.chapters[c].sections[s].title,
                                   "section-" + Number(c + 1) + "-" + Number(s + 1)});
      layout.y += Layout::Leading(kBody);
    }
  }
}

// The chapters, each from a new page; every section's place, under the
// names its entry and its topics lead to.
void LayChapters(const Source& source, const std::vector<std::vector<std::vector<std::string>>>& topics, Layout& layout,
                 LaidOut* out) {
  auto mark = [&](const std::string& name, int y) {
    layout.Current().marks.push_back(Mark{name, y});
    out->pageOf[name] = layout.pages.size();
  };
  for (std::size_t c = 0; c < source.chapters.size(); ++c) {
    const Chapter& chapter = source.chapters[c];
    layout.NewPage();
    mark("chapter-" + Number(c + 1), layout.y);
    layout.Flow(WordsOf(Number(c + 1) + "  " + chapter.title, kChapter), kMargin, kChapter);
    layout.Current().rules.push_back(RECT{kMargin, layout.y, kMargin + kTextWidth, layout.y + kPerPoint});
    layout.Space(12);
    LayBlocks(layout, chapter.intro);
    for (std::size_t s = 0; s < chapter.sections.size(); ++s) {
      const Section& section = chapter.sections[s];
      layout.Space(10);
      layout.Need(Layout::Leading(kSection) + 3 * Layout::Leading(kBody));
      // The destination stands a little above the heading, so that a viewer
      // opened at it shows the heading whole.
      const int at = std::max(kTop, layout.y - 4 * kPerPoint);
      mark("section-" + Number(c + 1) + "-" + Number(s + 1), at);
      for (const std::string& topic : topics[c][s]) mark(topic, at);
      layout.Flow(WordsOf(section.title, kSection), kMargin, kSection);
      layout.Space(3);
      LayBlocks(layout, section.blocks);
    }
  }
}

// One page drawn: its text and rules, the contents' lines on it with their
// page numbers and the areas that lead to their places, its footer, and
// the named destinations on it.
void DrawPage(Layout& layout, const LaidOut& laid, std::size_t p, cairo_t* tags) {
  CDC& dc = layout.Dc();
  const Page& page = layout.pages[p];
  for (const Run& run : page.runs) {
    dc.SelectObject(layout.Font(run.style));
    dc.TextOut(run.x, run.y, run.text.c_str(), static_cast<int>(run.text.size()));
  }
  for (const RECT& rule : page.rules) dc.FillSolidRect(&rule, RGB(0, 0, 0));
  for (const Entry& entry : laid.entries) {
    if (entry.page != p) continue;
    const std::string number = Number(laid.pageOf.at(entry.dest));
    dc.SelectObject(layout.Font(entry.style));
    dc.TextOut(entry.x, entry.y, entry.title.c_str(), static_cast<int>(entry.title.size()));
    const int right = kMargin + kTextWidth;
    dc.TextOut(right - layout.Width(entry.style, number), entry.y, number.c_str(), static_cast<int>(number.size()));
    char area[160];
    std::snprintf(area, sizeof area, "dest='%s' rect=[%.1f %.1f %.1f %.1f]", entry.dest.c_str(), Points(entry.x),
                  Points(entry.y), Points(right - entry.x), Points(Layout::Leading(entry.style)));
    cairo_tag_begin(tags, CAIRO_TAG_LINK, area);
    cairo_tag_end(tags, CAIRO_TAG_LINK);
  }
  const std::string footer = "Kestrova User Manual  -  page " + Number(p + 1);
  dc.SelectObject(layout.Font(kFooter));
  dc.TextOut((kPageWidth - layout.Width(kFooter, footer)) / 2, kBottom + 20 * kPerPoint, footer.c_str(),
             static_cast<int>(footer.size()));
  for (const Mark& m : page.marks) {
    char dest[160];
    std::snprintf(dest, sizeof dest, "name='%s' x=0 y=%.1f", m.name.c_str(), Points(m.y));
    cairo_tag_begin(tags, CAIRO_TAG_DEST, dest);
    cairo_tag_end(tags, CAIRO_TAG_DEST);
  }
}

// The outline a viewer shows beside the pages: the chapters and, under
// each, its sections.
void AddOutline(const Source& source, cairo_surface_t* surface) {
  for (std::size_t c = 0; c < source.chapters.size(); ++c) {
    const std::string chapterDest = "dest='chapter-" + Number(c + 1) + "'";
    const int parent = cairo_pdf_surface_add_outline(
        surface, CAIRO_PDF_OUTLINE_ROOT, Cp1252ToUtf8(source.chapters[c].title).c_str(), chapterDest.c_str(),
        static_cast<cairo_pdf_outline_flags_t>(0));
    for (std::size_t s = 0; s < source.chapters[c].sections.size(); ++s) {
      const std::string dest = "dest='section-" + Number(c + 1) + "-" + Number(s + 1) + "'";
      cairo_pdf_surface_add_outline(surface, parent, Cp1252ToUtf8(source.chapters[c].sections[s].title).c_str(),
                                    dest.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
    }
  }
}

// The laid-out manual drawn on a PDF surface through the printer drawing,
// its bytes in `bytes`; false with `problem` when cairo could not make it.
bool DrawManual(const Source& source, Layout& layout, const LaidOut& laid, std::string* bytes, std::string* problem) {
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Take, bytes, Points(kPageWidth), Points(kPageHeight));
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Kestrova User Manual");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Kestrova");
  SetPrinterSurface(layout.Dc().GetSafeHdc(), surface);
  cairo_t* tags = cairo_create(surface);
  layout.Dc().SetBkMode(TRANSPARENT);
  layout.Dc().SetTextColor(RGB(0, 0, 0));
  for (std::size_t p = 0; p < layout.pages.size(); ++p) {
    DrawPage(layout, laid, p, tags);
    cairo_show_page(tags);
  }
  AddOutline(source, surface);
  cairo_destroy(tags);
  SetPrinterSurface(layout.Dc().GetSafeHdc(), nullptr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *problem = std::string("the PDF could not be made: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace

bool WriteWhole(const std::string& path, const std::string& bytes, std::string* problem) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const OwnedFolder owner = OwnedFolder::Open(folder);
  if (!owner.IsOpen() || !owner.WriteWhole(name, bytes.data(), bytes.size())) {
    *problem = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteManualPdf(const Source& source, const std::string& path, ManualLayout* made, std::string* problem) {
  std::vector<std::vector<std::vector<std::string>>> topics;
  if (!TopicsOfSource(source, &topics, problem)) return false;
  Layout layout;
  LaidOut laid;
  LayContents(source, layout, &laid);
  LayChapters(source, topics, layout, &laid);
  std::string bytes;
  if (!DrawManual(source, layout, laid, &bytes, problem) || !WriteWhole(path, bytes, problem)) return false;
  if (made) {
    made->bytes = bytes;
    made->topics.clear();
    for (std::size_t c = 0; c < source.chapters.size(); ++c)
      for (std::size_t s = 0; s < source.chapters[c].sections.size(); ++s)
        for (const std::string& topic : topics[c][s])
          made->topics.push_back({topic, source.chapters[c].sections[s].title, static_cast<int>(laid.pageOf[topic])});
  }
  return true;
}

}  // namespace manual
