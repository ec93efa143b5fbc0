/*
 * Writes the top part of a member's statement as markup lines, in one of two layouts picked by the
 * address format. Both layouts share one HeadWriter, which passes lines to the report and holds
 * the text of a failure until Finish shows it. The envelope layout puts the two addresses and the
 * member's details at places measured from the paper's edge, moves below the fold and ends with
 * the title block. The plain layout writes the title block first and then a framed block whose
 * lines depend on the member's type.
 */
#include "reports/MemberHead.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Address.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/StrUtil.h"
#include "common/UnitVocab.h"
#include "platform/base/Collections.h"
#include "reports/LabelNames.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"

namespace {

// Text past 511 characters is cut. Strings must be passed as const char*, and a c_str() of a
// temporary is good here because the temporary lives until the whole calling expression ends.
std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string E(const char* data) { return RptEscape(data ? data : ""); }

// A failed write is only noted in error_ and the later steps still run, so the layout functions
// have no result to test. Nothing is shown until Finish, which must come last.
class HeadWriter {
 public:
  explicit HeadWriter(RptContext* c) : c_(c) {}
  // Writes the lines together; a failure names the step (a later one
  // replaces an earlier).
  void Write(const std::vector<std::string>& lines, const char* step) {
    if (lines.empty()) return;
    // The lines are copied to fixed rows for WriteRptLines: at most 16 lines, each cut at 255
    // characters. A caller with more lines has to split them over several calls.
    char buffer[16][256];
    int n = 0;
    for (const std::string& l : lines)
      if (n < 16) std::snprintf(buffer[n++], 256, "%s", l.c_str());
    if (!WriteRptLines(c_, buffer, n)) FormatErrorText(error_, ERR_WRITE, step);
  }
  void TitleBlock() {
    if (!WriteRptBlock(c_, RPT_BLOCK_TITLE)) FormatErrorText(error_, ERR_WRITE, "member report header");
  }
  // error_ starts as an empty string, so its first character tells whether a step failed; one
  // message is shown however many steps did.
  int Finish() {
    if (!error_[0]) return 1;
    DispMessage(error_, MSG_FATAL);
    return 0;
  }

 private:
  RptContext* c_;
  char error_[320] = "";
};

std::string Joined(const MemberRow& m) { return m.dateJoined[0] ? FormatDateLong(m.dateJoined, DF_YYYYMMDD) : ""; }
// The date a member left (a subunit's passbook closed); empty while the
// member is in the unit, and the head then has no line for it.
std::string Left(const MemberRow& m) { return m.dateLeft[0] ? FormatDateLong(m.dateLeft, DF_YYYYMMDD) : ""; }

std::string Names(const char* first, const char* last) { return F("%-s %-s", first, last); }

// The window envelope's frames and fold mark, and the unit's return
// address in the upper left window.
void EnvelopeReturnAddress(RptContext* c, HeadWriter& out) {
  // The places are wanted from the paper's edge, so each margin is taken off: with a left margin
  // of 0.5, an item at 0.7 gets an offset of 0.2. A margin wider than the item's place gives a
  // negative offset.
  const double L = c->leftMargin, T = c->topMargin;
  const double h0 = c->fontHeight[RPT_FONT_FOOTER] / 100.0;
  out.Write({F("{+%f,%f}{%d,%d-}", 0.7 - L, 0.7 - T, 34, 3), F("{+%f,%f}{%d,%d-}", 0.9 - L, 2.25 - T, 36, 4),
             F("{+%f,%f}{%d,%d-}", 4.5 - L, 0.7 - T, 35, 13), F("{+%f,%f}{%d.}", 0 - L, 3.667 - T, 94), " "},
            "mailing formats");
  std::vector<std::string> lines;
  for (int n = 1; n <= 5; ++n) {
    const char* text = RptAddressLines[n - 1];
    if (text[0]) lines.push_back(F("{F%d}{+%f,%f}%s", 0, 0.7 - L + 0.125, 0.7 - T + n * h0, E(text).c_str()));
  }
  out.Write(lines, "return address");
}

// The member's names and address in the mailing window; five lines take
// the smaller font, raised a little.
void EnvelopeMailingAddress(RptContext* c, const MemberRow& m, int format, HeadWriter& out) {
  const double L = c->leftMargin, T = c->topMargin;
  const double h4 = c->fontHeight[RPT_FONT_BODY] / 100.0;
  std::vector<std::string> names;
  BuildLabelNames(m, format, names);
  // The spacing stays at the body font's height even when five lines take the footer font, so the
  // fifth line lands at 2.25 - 0.1 + 5 * h4 from the paper's top.
  const int k = static_cast<int>(names.size());
  const int font = k == 5 ? RPT_FONT_FOOTER : RPT_FONT_BODY;
  const double raise = k == 5 ? 0.1 : 0.0;
  std::vector<std::string> lines;
  for (int i = 1; i <= k; ++i)
    lines.push_back(F("{F%d}{+%f,%f}%s", font, 0.9 - L + 0.125, 2.25 - T - raise + i * h4,
                      E(names[static_cast<std::size_t>(i - 1)].c_str()).c_str()));
  out.Write(lines, "mailing address");
}

// The member information in the upper right window, line n of the body
// font below its top; each kind of member has its own lines.
class InformationWindow {
 public:
  InformationWindow(RptContext* c, const MemberRow& m, HeadWriter& out)
      : m_(m), out_(out), x_(4.5 - c->leftMargin + 0.125), top_(0.7 - c->topMargin),
        h4_(c->fontHeight[RPT_FONT_BODY] / 100.0) {}

  // Rows on the body font's grid: 1 to 3 hold the name and dates, 4 the subunit, 6 and 7 the
  // parents, 8 to 10 the phones, and the email starts at 12. Each line has a fixed row, so a block
  // that grows would print over the next one.
  void Scout() const {
    out_.Write({FirstLine(), JoinedLine(), LeftLine()}, kInfo);
    out_.Write({F("{+%f,%f}{%s}{8}%s: {%s} {30}%s ", x_, y(4), "F1", SubunitNoun, "F4", E(m_.subunit).c_str()), " "},
               kInfo);
    std::vector<std::string> block{
        F("{+%f,%f}{%s}{8}Parents:{%s} {30}%s ", x_, y(6), "F1", "F4",
          E(Names(m_.fatherFirst, m_.fatherLast).c_str()).c_str()),
        F("{+%f,%f}{8} {30}%s ", x_, y(7), E(Names(m_.motherFirst, m_.motherLast).c_str()).c_str())};
    for (const std::string& p : Phones(8)) block.push_back(p);
    block.push_back(" ");
    out_.Write(block, kInfo);
    out_.Write(Email(), kInfo);
  }
  void Adult() const {
    out_.Write({FirstLine(), JoinedLine(), LeftLine()}, kInfo);
    out_.Write({F("{+%f,%f}{%s}{8}Spouse: {%s}{30}%s ", x_, y(4), "F1", "F4", E(m_.spouse).c_str()), " "}, kInfo);
    // Phones(6) takes rows 6 to 8, so work and fax follow on 9 and 10 and the email can keep row
    // 12 as for a scout.
    std::vector<std::string> block = Phones(6);
    std::string work = F("{+%f,%f}{%s}{2} {6}Work:{%s} {14}%s ", x_, y(9), "F1", "F4", E(m_.workPhone).c_str());
    if (m_.workExt[0]) work += F("{5}x%s ", E(m_.workExt).c_str());
    block.push_back(work);
    block.push_back(F("{+%f,%f}{%s}{2} {6}Fax:{%s} {30}%s ", x_, y(10), "F1", "F4", E(m_.fax).c_str()));
    block.push_back(" ");
    out_.Write(block, kInfo);
    out_.Write(Email(), kInfo);
  }
  void Subunit() const {
    std::vector<std::string> block{FirstLine(), " ", F("{+%f,%f}{%s}{16}Passbook Opened:{%s} ", x_, y(3), "F1", "F4"),
                                   F("{+%f,%f}{2} {30}%s ", x_, y(4), Joined(m_).c_str())};
    if (!Left(m_).empty()) {
      block.push_back(F("{+%f,%f}{%s}{16}Passbook Closed:{%s} ", x_, y(5), "F1", "F4"));
      block.push_back(F("{+%f,%f}{2} {30}%s ", x_, y(6), Left(m_).c_str()));
    }
    out_.Write(block, kInfo);
  }

 private:
  static constexpr const char* kInfo = "Member Information";
  double y(int n) const { return top_ + n * h4_; }
  std::string FirstLine() const {
    return F("{+%f,%f}{%s}{8}%s: {30}%s {%s}", x_, y(1), "F1", MemberTypeWords(m_.type),
             E(MemberDisplayName(KeyOf(m_), false).c_str()).c_str(), "F4");
  }
  std::string JoinedLine() const {
    return F("{+%f,%f}{%s}{8}Joined:{%s} {30}%s ", x_, y(2), "F1", "F4", Joined(m_).c_str());
  }
  // The line below Joined is free: a member who left has the date there.
  std::string LeftLine() const {
    return Left(m_).empty() ? " " : F("{+%f,%f}{%s}{8}Left:{%s} {30}%s ", x_, y(3), "F1", "F4", Left(m_).c_str());
  }
  std::vector<std::string> Phones(int at) const {
    return {F("{+%f,%f}{%s}{8}Phones:{%s} ", x_, y(at), "F1", "F4"),
            F("{+%f,%f}{%s}{2} {6}Home:{%s} {30}%s ", x_, y(at + 1), "F1", "F4", E(m_.homePhone).c_str()),
            F("{+%f,%f}{%s}{2} {6}Cell:{%s} {30}%s ", x_, y(at + 2), "F1", "F4", E(m_.cellPhone).c_str())};
  }
  std::vector<std::string> Email() const {
    CStringArray pieces;
    // The first wrapped piece shares row 12 with the heading and the next ones go on rows 13, 14
    // and so on. Without an email, pieces stays empty and the heading is written with nothing
    // after it.
    if (m_.email[0]) WrapTextToLines(m_.email, 28, pieces);
    std::vector<std::string> block{F("{+%f,%f}{%s}{8}Email:{%s}{30}%s ", x_, y(12), "F1", "F4",
                                     pieces.GetSize() > 0 ? E(pieces[0]).c_str() : "")};
    for (int i = 1; i < pieces.GetSize(); ++i)
      block.push_back(F("{+%f,%f}{8} {30}%s ", x_, y(12 + i), E(pieces[i]).c_str()));
    return block;
  }

  const MemberRow& m_;
  HeadWriter& out_;
  const double x_, top_, h4_;
};

void EnvelopeHead(RptContext* c, const MemberRow& m, int format, HeadWriter& out) {
  EnvelopeReturnAddress(c, out);
  EnvelopeMailingAddress(c, m, format, out);
  const InformationWindow info(c, m, out);
  // Types 0 and 1 have their own lines; any other value is taken as a subunit. PlainHead divides
  // the types the same way.
  if (m.type == 0)
    info.Scout();
  else if (m.type == 1)
    info.Adult();
  else
    info.Subunit();
  // The statement goes on below the fold line.
  out.Write({F("{+%f,%f}", 0 - c->leftMargin, 3.667 - c->topMargin), " "}, "Member Information");
  out.TitleBlock();
}

void PlainHead(RptContext* c, const MemberRow& m, HeadWriter& out) {
  out.TitleBlock();
  std::vector<std::string> rows;
  char city[64];
  FormatCityLine(m.city, m.state, m.zip, 64, city);
  // Blank address lines are dropped so that the filled ones move up. With address1 and a city but
  // no address2, rows ends as the street, the city and an empty string.
  for (const char* line : {m.address1, m.address2, static_cast<const char*>(city)})
    if (line[0]) rows.push_back(E(line));
  // The lines below read rows[0] to rows[2], so there must be three entries whatever was dropped.
  rows.resize(3);
  const std::string name = E(MemberDisplayName(KeyOf(m), false).c_str());
  std::vector<std::string> lines;
  if (m.type == 0) {
    std::string father = Names(m.fatherFirst, m.fatherLast), mother = Names(m.motherFirst, m.motherLast);
    // The names are cut before they are escaped: cutting afterwards could split an escape and
    // would count its extra characters.
    father.resize(std::min<std::size_t>(father.size(), 26));
    mother.resize(std::min<std::size_t>(mother.size(), 26));
    // The second number matches the detail lines that follow: five, or six when the Left line is
    // added below. The two must change together; the blank lines at the end are not counted.
    lines = {F("{%d,%d=}", c->lineWidth, Left(m).empty() ? 5 : 6),
             F("{%s}{1} {8}Scout:{%s}{31}%s {%s}{6}Phone{4}(h):{%s}{25}%s", "F1", "F4", name.c_str(), "F1", "F4",
               E(m.homePhone).c_str()),
             F("{%s}{1} {8}%s: {%s}{31}%s {6} {%s}{4}(c):{%s}{25}%s", "F1", SubunitNoun, "F4", E(m.subunit).c_str(),
               "F1", "F4", E(m.cellPhone).c_str()),
             F("{%s}{1} {8}Address:{%s}{31}%s {%s}{10}Parents:{%s}{25}%s", "F1", "F4", rows[0].c_str(), "F1", "F4",
               E(father.c_str()).c_str()),
             F("{9} {31}%s {%s}{10} {%s}{25}%s", rows[1].c_str(), "F1", "F4", E(mother.c_str()).c_str()),
             F("{9} {31}%s {%s}{10}Joined:{%s}{25}%s", rows[2].c_str(), "F1", "F4", Joined(m).c_str())};
    if (!Left(m).empty()) lines.push_back(F("{9} {31} {%s}{10}Left:{%s}{25}%s", "F1", "F4", Left(m).c_str()));
  } else if (m.type == 1) {
    const std::string work = F("%s %c%s", m.workPhone, m.workExt[0] ? 'x' : ' ', m.workExt);
    lines = {F("{%d,%d=}", c->lineWidth, Left(m).empty() ? 5 : 6),
             F("{%s}{1} {8}Adult:{%s}{31}%s {%s}{6}Phone{4}(h):{%s}{25}%s", "F1", "F4", name.c_str(), "F1", "F4",
               E(m.homePhone).c_str()),
             F("{%s}{1} {8}Spouse:{%s}{31}%s {6} {%s}{4}(w):{%s}{25}%s", "F1", "F4", E(m.spouse).c_str(), "F1", "F4",
               E(work.c_str()).c_str()),
             F("{%s}{1} {8}Address:{%s}{31}%s {6} {%s}{4}(c):{%s}{25}%s", "F1", "F4", rows[0].c_str(), "F1", "F4",
               E(m.cellPhone).c_str()),
             F("{9} {31}%s {6} {%s}{4}(f):{%s}{25}%s", rows[1].c_str(), "F1", "F4", E(m.fax).c_str()),
             F("{9} {31}%s {%s}{10}Joined:{%s}{25}%s", rows[2].c_str(), "F1", "F4", Joined(m).c_str())};
    if (!Left(m).empty()) lines.push_back(F("{9} {31} {%s}{10}Left:{%s}{25}%s", "F1", "F4", Left(m).c_str()));
  } else {
    lines = {F("{%d,%d=}", c->lineWidth, Left(m).empty() ? 2 : 3),
             F("{%s}{1} {16}%s: {%s}{31}%s ", "F1", SubunitNoun, "F4", E(m.subunit).c_str()),
             F("{%s}{1} {16}Passbook Opened:{%s}{25}%s", "F1", "F4", Joined(m).c_str())};
    if (!Left(m).empty()) lines.push_back(F("{%s}{1} {16}Passbook Closed:{%s}{25}%s", "F1", "F4", Left(m).c_str()));
  }
  lines.push_back(" ");
  lines.push_back(" ");
  out.Write(lines, "Member Information");
}

}  // namespace

// Formats 0, 1 and 2 choose the envelope layout and are passed on to BuildLabelNames; any other
// value, a negative one included, gives the plain block. The result covers the whole head, since
// failures are gathered in out.
int WriteMemberAddressBlock(RptContext* c, const MemberRow& m, int format) {
  HeadWriter out(c);
  if (format >= 0 && format <= 2)
    EnvelopeHead(c, m, format, out);
  else
    PlainHead(c, m, out);
  return out.Finish();
}
