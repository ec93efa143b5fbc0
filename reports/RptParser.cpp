#include "reports/RptParser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// An unsigned integer at `at` (held to 9999: no column or box is wider);
// `at` moves past it.
int ReadInt(const std::string& s, std::size_t& at) {
  long value = 0;
  while (at < s.size() && IsDigit(s[at])) {
    if (value < 1000) value = value * 10 + (s[at] - '0');
    ++at;
  }
  return static_cast<int>(value);
}

// A decimal number (digits and points) at `at`.
double ReadDecimal(const std::string& s, std::size_t& at) {
  const std::size_t start = at;
  while (at < s.size() && (IsDigit(s[at]) || s[at] == '.')) ++at;
  return std::atof(s.substr(start, at - start).c_str());
}

// A position of the absolute-position code, which may lie left of or above
// the text area (a margin wider than the distance from the paper's edge).
double ReadSignedDecimal(const std::string& s, std::size_t& at) {
  const bool negative = at < s.size() && s[at] == '-';
  if (negative) ++at;
  const double value = ReadDecimal(s, at);
  return negative ? -value : value;
}

// What a segment's groups set besides its text: the column width, a
// box's size in inches (after '*') and the lines a rule or box spans, and
// an absolute position in inches.
struct SegmentMarks {
  int width = -1;
  double boxWidth = -1, boxHeight = -1;
  int extra = 0;
  bool absolute = false;
  double ax = 0, ay = 0;
};

// One group, from after its '{' through its '}'; `cursor` moves past it.
// Rules and page breaks make the segment content; letters that are not
// mark-up are consumed and ignored.
void ReadGroup(const std::string& s, std::size_t& cursor, SegmentMarks& m, RptSegment* out, bool& content,
               int& font) {
  bool decimal = false;
  while (cursor < s.size()) {
    const char g = s[cursor];
    if (g == '}') {
      ++cursor;
      return;
    }
    if (IsDigit(g)) {
      if (decimal)
        m.boxWidth = ReadDecimal(s, cursor);
      else
        m.width = ReadInt(s, cursor);
      continue;
    }
    ++cursor;
    switch (g) {
      case '*':
        decimal = true;
        break;
      case ',':
        if (decimal)
          m.boxHeight = ReadDecimal(s, cursor);
        else
          m.extra = ReadInt(s, cursor);
        break;
      case '+':
        m.absolute = true;
        m.ax = ReadSignedDecimal(s, cursor);
        while (cursor < s.size() && s[cursor] != ',' && s[cursor] != '}') ++cursor;
        if (cursor < s.size() && s[cursor] == ',') {
          ++cursor;
          m.ay = ReadSignedDecimal(s, cursor);
        }
        while (cursor < s.size() && s[cursor] != '}') ++cursor;
        break;
      case '=':
        out->ruleType = 0, content = true;
        break;
      case '-':
        out->ruleType = 1, content = true;
        break;
      case '.':
        out->ruleType = 2, content = true;
        break;
      case ':':
        out->ruleType = 3, content = true;
        break;
      case 'F':
        if (cursor < s.size() && IsDigit(s[cursor])) {
          const int f = ReadInt(s, cursor);
          if (f < kRptFontCount) font = f;
        }
        break;
      case 'l':
      case 'c':
      case 'r':
        out->align = g;
        break;
      case 'f':
        out->pageBreak = 1, content = true;
        if (cursor < s.size() && s[cursor] == 'f') ++cursor;
        break;
      default:
        break;
    }
  }
}

// A box spans at most this many lines below its first and is at most this
// many device units wide: far beyond any page, so only damage reaches them.
constexpr int kMostBoxLines = 500;
constexpr double kMostBoxUnits = 1e6;

// A rule's or box's place and size: a box's height is in lines of the
// font, and a box far taller than any page is damage.
void PlaceRule(RptSegment* out, const SegmentMarks& m, int extra, int length, float x, float y, float fontHeight,
               const int* penWidth) {
  out->ruleX = x;
  out->ruleY = m.boxHeight >= 0 ? y : y - fontHeight / 2;
  out->ruleLength = length;
  extra = std::min(extra, kMostBoxLines);
  if (extra > 0) {
    out->boxHeight = static_cast<int>((extra + 1) * fontHeight);
    out->ruleLength += penWidth[out->ruleType];
    out->boxLines = extra + 1;
  }
}

}  // namespace

RptParser::RptParser(const RptContext* context, int originX, int originY, int scale)
    : c_(context), originX_(originX), originY_(originY), scale_(scale) {
  x = static_cast<float>(originX);
  y = static_cast<float>(originY);
}

void RptParser::StartLine(const char* line) {
  line_ = line ? line : "";
  cursor_ = 0;
  columnCount_ = 0;
  x = static_cast<float>(originX_);
}

// The marks live in the parser's steps; the group reader above fills them.
struct RptParser::Marks : SegmentMarks {};

float RptParser::FontHeight(int f) const { return f >= 0 && f < kRptFontCount ? c_->fontHeight[f] : 0.0f; }

float RptParser::TallestFont() const {
  const std::string& s = line_;
  float tallest = 0;
  // A "{{" is text, not a group.
  for (std::size_t i = s.find('{', cursor_); i != std::string::npos; i = s.find('{', i + 1)) {
    if (i + 1 < s.size() && s[i + 1] == '{') {
      ++i;
      continue;
    }
    if (std::size_t at = i + 2; at < s.size() && s[i + 1] == 'F' && IsDigit(s[at]))
      tallest = std::max(tallest, FontHeight(ReadInt(s, at)));
  }
  return tallest;
}

bool RptParser::ReadSegment(Marks& m, RptSegment* out) {
  const std::string& s = line_;
  bool content = false;
  std::string text;
  while (cursor_ < s.size()) {
    const char ch = s[cursor_];
    const bool literal = ch == '{' && cursor_ + 1 < s.size() && s[cursor_ + 1] == '{';
    if (ch != '{' || literal) {
      text += ch;
      content = true;
      cursor_ += literal ? 2 : 1;
      continue;
    }
    if (content) break;  // the next segment starts here
    ++cursor_;           // a group
    ReadGroup(s, cursor_, m, out, content, font);
  }
  std::size_t lead = 0;
  while (lead < text.size() && (text[lead] == ' ' || text[lead] == '\t')) ++lead;
  out->text = text.substr(lead);
  return content;
}

int RptParser::ColumnWidth(const Marks& m) const {
  if (m.width < 0) return 0;
  const float usable = c_->usableWidth > 0 ? c_->usableWidth : 1;
  const int lineWidth = c_->lineWidth > 0 ? c_->lineWidth : kRptPortraitWidth;
  return static_cast<int>(m.width * usable / lineWidth + 0.5f);
}

void RptParser::PlaceAcross(const Marks& m, RptSegment* out) {
  x = static_cast<float>(originX_ + columnOffset_);
  if (m.absolute) {
    // A damaged file may place a line anywhere: far off the page is kept
    // within what a coordinate can hold.
    const auto place = [this](double at) { return static_cast<int>(std::clamp(at * scale_, -1e9, 1e9)); };
    x = static_cast<float>(originX_ + place(m.ax));
    y = static_cast<float>(originY_ + place(m.ay));
  }
  out->cell.left = static_cast<int>(x);
  out->cell.right = out->cell.left;
  out->columnStart = columnCount_;
  if (m.width >= 0) {
    const float usable = c_->usableWidth > 0 ? c_->usableWidth : 1;
    const int lineWidth = c_->lineWidth > 0 ? c_->lineWidth : kRptPortraitWidth;
    columnCount_ += m.width;
    if (m.absolute) {
      // Plain text has no columns left of the text area.
      // A damaged file's place far off the page skips no more columns than
      // a coordinate can hold.
      const int across = static_cast<int>(std::clamp(m.ax * scale_ * lineWidth / usable, -1e6, 1e6));
      const int skipped = std::max(across, -out->columnStart);
      out->columnStart += skipped;
      columnCount_ += skipped;
    }
    columnOffset_ = static_cast<int>(columnCount_ * usable / lineWidth + 0.5f);
    out->cell.right = static_cast<int>(ColumnWidth(m) + x);
    const float edge = static_cast<float>(originX_ + columnOffset_);
    if (out->align == 'r') {
      x = edge;
      out->cell.right = static_cast<int>(x);
    } else if (out->align == 'c') {
      x += (edge - x) / 2;
    }
  }
  out->columnEnd = columnCount_;
  out->textX = x;
}

void RptParser::PlaceDown(bool content, const Marks& m, RptSegment* out) {
  if (content && lineStart_ && !m.absolute) y += tallest_ > 0 ? tallest_ : FontHeight(font);
  out->cell.bottom = static_cast<int>(y);
  out->cell.top = static_cast<int>(y - FontHeight(font));
}

void RptParser::PlaceRuleOrBox(const Marks& m, RptSegment* out) const {
  if (out->ruleType < 0) return;
  int length = ColumnWidth(m);
  int extra = m.extra;
  if (m.boxWidth >= 0 || m.boxHeight >= 0) {
    // Held in range before they become whole numbers: a size in inches
    // over a font height near 0 is beyond any int.
    length = static_cast<int>(std::min(std::max(m.boxWidth, 0.0) * scale_, kMostBoxUnits));
    const float h = FontHeight(font);
    extra = h > 0 ? static_cast<int>(std::min(std::max(m.boxHeight, 0.0) * scale_ / h - 1, double{kMostBoxLines})) : 0;
  }
  PlaceRule(out, m, extra, length, x, y, FontHeight(font), c_->penWidth);
}

int RptParser::ParseRptLine(RptSegment* out) {
  *out = RptSegment{};
  if (lineStart_) {
    columnOffset_ = 0;
    tallest_ = TallestFont();
  }
  Marks m;
  const bool content = ReadSegment(m, out);
  PlaceAcross(m, out);
  PlaceDown(content, m, out);
  PlaceRuleOrBox(m, out);
  lineStart_ = !content || out->pageBreak;
  return content ? 1 : 0;
}
