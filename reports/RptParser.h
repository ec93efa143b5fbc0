// The mark-up parser: turns a report line, one segment per call, into text,
// positions and drawing requests for the renderer that calls it (printer,
// preview, plain text). Positions are device units of the scale given.
#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "reports/RptContext.h"

struct RptSegment {
  std::string text;  // leading blanks and tabs removed
  char align = 'l';  // 'l', 'c' or 'r'
  int ruleType = -1;  // RptRuleType
  float ruleX = 0, ruleY = 0;
  int ruleLength = 0;
  int boxHeight = 0;  // height of a box below the rule, 0 for a plain rule
  int boxLines = 0;   // text lines a box spans (plain text)
  int pageBreak = 0;
  float textX = 0;      // the text's reference point (left, centre or right)
  RECT cell{};          // the text's column cell
  int columnStart = 0;  // characters of the line before this segment
  int columnEnd = 0;    // and after it
};

class RptParser {
 public:
  RptParser(const RptContext* context, int originX, int originY, int scale);
  // Starts a line: x back at the origin, no columns used. The text is
  // copied; y and the font carry over from the previous line.
  void StartLine(const char* line);
  // The next segment: 1 when it has content (text, a rule or a page
  // break), 0 when the line has none left (a last call that may still
  // have moved the position or changed the font).
  int ParseRptLine(RptSegment* out);

  float x = 0;
  float y = 0;
  int font = 4;

 private:
  struct Marks;  // what a segment's groups set besides its text
  // The line's height: its tallest font, or none named.
  float TallestFont() const;
  // Reads the segment's text and groups up to the next segment's text;
  // whether it has content.
  bool ReadSegment(Marks& m, RptSegment* out);
  // The segment's place across the line: its column cell and text point.
  void PlaceAcross(const Marks& m, RptSegment* out);
  // The line's move down at its first segment, and the cell's top and bottom.
  void PlaceDown(bool content, const Marks& m, RptSegment* out);
  // A rule's or box's size from the column or the box's inches.
  void PlaceRuleOrBox(const Marks& m, RptSegment* out) const;
  // A column's width in device units; 0 for a segment without one.
  int ColumnWidth(const Marks& m) const;
  float FontHeight(int f) const;

  const RptContext* c_;
  int originX_, originY_, scale_;
  std::string line_;
  std::size_t cursor_ = 0;
  int columnCount_ = 0;
  bool lineStart_ = true;
  int columnOffset_ = 0;
  float tallest_ = 0;
};
