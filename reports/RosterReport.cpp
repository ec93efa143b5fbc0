/*
 * Builds two paged member reports: a roster with addresses, phones and parents or spouse, and a
 * list of passbook balances with totals. The roster makes one pass over the member index, turning
 * each selected member into a block of lines that is kept on one page. The balances make one pass
 * per member type through BalancesWriter, which adds each printed member to its subunit, type and
 * overall sums. Both keep the first failure in a 320-character buffer, where a single blank means
 * that the message has been shown; the loops stop on it and the builder returns 0.
 */
#include "reports/RosterReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Address.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "platform/base/Collections.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/RecIO.h"
#include "store/ReserveAudit.h"
#include "store/SplitStore.h"
#include "store/TableQueries.h"
#include "store/TextCompare.h"

namespace {

// The result is cut at 511 characters, and the arguments must be plain C types that match the
// format.
std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Member data goes through here before it is put into a format, so that its characters are not
// read as report tags; null gives empty text.
std::string E(const char* data) { return RptEscape(data ? data : ""); }

// Entries of one kind: the present ones first, then the missing ones.
struct Entries {
  std::vector<std::string> items;
  int present = 0;
  void Add(const std::string& entry) {
    items.push_back(entry);
    ++present;
  }
  // Past the last entry the caller's filler is returned, which has the column's width, so the
  // columns to the right stay in line. Entries close up: with no street lines, the city is entry
  // 0.
  std::string At(int i, const std::string& missing) const {
    return i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : missing;
  }
};

// A member's block of roster lines.
std::vector<std::string> RosterBlock(const MemberRow& m, bool adult, bool extended, bool grouped) {
  // The widths are those of the address, phone and extended columns. The address and the 2 blanks
  // before it fill the header's first column: 2 + 42 = 44 for adults, 2 + 27 = 29 for scouts.
  const int w = adult ? 42 : 27, p = adult ? 25 : 17, e = adult ? 57 : 50;
  Entries address, phones, more;
  char city[256];
  FormatCityLine(m.city, m.state, m.zip, 256, city);
  for (const char* line : {m.address1, m.address2, static_cast<const char*>(city)})
    if (line[0]) address.Add(F("{%d}%s {2} ", w, E(line).c_str()));
  // The tags of each phone entry add up to p + 2, the width of the filler noPhone: for a scout 4 +
  // 13 + 2 = 19, for an adult 4 + 13 + 10 = 27. The work number reaches the same 27 with its
  // extension (2 + 6 + 2) or without (2 + 8).
  if (m.homePhone[0]) phones.Add(F("{4}(h) {13}%s {%d} ", E(m.homePhone).c_str(), p - 15));
  if (m.cellPhone[0]) phones.Add(F("{4}(c) {13}%s {%d} ", E(m.cellPhone).c_str(), p - 15));
  if (adult && m.workPhone[0])
    phones.Add(F("{4}(w) {13}%s {2} ", E(m.workPhone).c_str()) +
               (m.workExt[0] ? F("{6}x%s{2} ", E(m.workExt).c_str()) : std::string("{8} ")));
  if (adult && m.fax[0]) phones.Add(F("{4}(f) {13}%s {10} ", E(m.fax).c_str()));
  // The subunit is added only for scouts in an ungrouped roster, as a grouped one names it in the
  // heading. That makes at most three entries, one for each of the first three rows.
  if (extended) {
    if (m.email[0]) more.Add(F("{2} {8}EMail: {%d}%s ", e - 10, E(m.email).c_str()));
    if (m.remarks[0]) more.Add(F("{2} {8}Rmks: {%d}%s ", e - 10, E(m.remarks).c_str()));
    if (!adult && !grouped && m.subunit[0])
      more.Add(F("{2} {8}%s: {%d}%s ", SubunitNoun, e - 10, E(m.subunit).c_str()));
  }
  const std::string noAddress = F("{%d} ", w + 2), noPhone = F("{%d} ", p + 2),
                    noMore = extended ? F("{%d} ", e + 2) : std::string();
  auto a = [&](int i) { return address.At(i, noAddress); };
  auto ph = [&](int i) { return phones.At(i, noPhone); };
  auto x = [&](int i) { return more.At(i, noMore); };
  MemberKey key = KeyOf(m);
  const std::string name = E(MemberDisplayName(key, false).c_str());
  // Whether row n has anything to show. The name takes the address column of row 1, so address
  // line i stands on row i + 1: three address lines call for row 4 even with a single phone. The
  // fourth row has no extended column, hence the limit of 3. The counts only grow, so a wanted row
  // never follows an unwanted one.
  auto wanted = [&](int n) {
    return address.present >= n - 1 || phones.present >= n || (n <= 3 && more.present >= n);
  };
  std::vector<std::string> lines;
  if (!adult) {
    char mother[64] = "", father[64] = "";
    if (m.motherFirst[0] || m.motherLast[0]) std::snprintf(mother, sizeof mother, "%s %s", m.motherFirst, m.motherLast);
    if (m.fatherFirst[0] || m.fatherLast[0]) std::snprintf(father, sizeof father, "%s %s", m.fatherFirst, m.fatherLast);
    lines.push_back(F("{29}{F1}%s {F4}{2} %s {28}%s %s", name.c_str(), ph(0).c_str(), E(mother).c_str(), x(0).c_str()));
    // The father's name stands on the second row, so it calls for that row even when address,
    // phones and extended entries do not.
    if (wanted(2) || father[0])
      lines.push_back(F("{2} %s %s {28}%s %s", a(0).c_str(), ph(1).c_str(), E(father).c_str(), x(1).c_str()));
    if (wanted(3)) lines.push_back(F("{2} %s %s {28} %s", a(1).c_str(), ph(2).c_str(), x(2).c_str()));
    if (wanted(4)) lines.push_back(F("{2} %s %s {28} ", a(2).c_str(), ph(3).c_str()));
  } else {
    const std::string spouse = m.spouse[0] ? F(" (%s)", E(m.spouse).c_str()) : std::string();
    lines.push_back(F("{44}{F1}%s%s {F4}{2} {25}%s %s", name.c_str(), spouse.c_str(), ph(0).c_str(), x(0).c_str()));
    for (int n = 2; n <= 3; ++n)
      if (wanted(n)) lines.push_back(F("{2} %s %s %s", a(n - 2).c_str(), ph(n - 1).c_str(), x(n - 1).c_str()));
    if (wanted(4)) lines.push_back(F("{2} %s %s ", a(2).c_str(), ph(3).c_str()));
  }
  // The blank line that parts two members belongs to the block, so it is counted when room for the
  // block is asked for.
  lines.push_back(" ");
  return lines;
}

int WriteBlock(RptContext* c, const std::vector<std::string>& lines) {
  // The rows are copied to a fixed table: lines past the eighth are dropped and longer ones cut at
  // 255 characters. RosterBlock gives at most five, four rows and the blank one.
  char buffer[8][256];
  int n = 0;
  for (const std::string& l : lines)
    if (n < 8) std::snprintf(buffer[n++], 256, "%s", l.c_str());
  return WriteRptLines(c, buffer, n);
}

void Fail(char* error, ErrorTextIndex index, const char* item) {
  // The first failure wins. A caller can therefore report a general write error after Room or
  // Ended has failed, and the blank they left stays in place. The buffer must hold 320 characters.
  if (!error[0]) FormatErrorText(error, 320, index, item);
}

// Room for n lines, or the page ended; a failure has shown its message: the
// error becomes the blank text of a shown failure and the report stops.
bool Room(RptContext* c, int n, char* error) {
  if (NeedRptLines(c, n)) return true;
  std::snprintf(error, 2, " ");
  return false;
}
// Ends the page under the same convention as Room: on failure the error becomes a blank and the
// caller has only to stop.
bool Ended(RptContext* c, char* error) {
  if (EndRptPage(c, 0)) return true;
  std::snprintf(error, 2, " ");
  return false;
}

}  // namespace

int BuildRosterReport(RptContext* c) {
  // The choices come from shared globals: RptOrder 'Y' groups by subunit, RptOptionH adds the
  // extended column, RptOptionG starts a page per group, and RptOptionD has one bit per member
  // type.
  const bool grouped = RptOrder == 'Y';
  const bool extended = RptOptionH != 0;
  SetRptTitle(c, F("%s Roster", UnitNoun).c_str(), RptOptionG);
  if (!OpenRpt(c)) return 0;
  char error[320] = "";
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) Fail(error, ERR_WRITE, "R8 details");
  const std::string more = extended ? F("{2} {%d-}Extended Information", 50) : std::string();
  const std::string scoutHeaders = "{29-}Scout/Address{2} {17-}Phones{2} {28-}Parents/Guardians" + more;
  const std::string adultHeaders = "{44-}Adult (Spouse) / Address{2} {25-}Phones" +
                                   (extended ? F("{2} {%d-}Extended Information", 57) : std::string());
  // Column headers are set once per type and a heading is written at each change of subunit, so
  // the layout relies on the index giving the scouts before the adults and, when grouped, each
  // subunit's members together.
  const std::vector<int> members = MemberIndex(grouped);
  bool scouts = false, adults = false, haveGroup = false;
  std::string group;
  int progress = 0;
  for (int row : members) {
    if (error[0]) break;
    // Counted before any member is skipped, so the position reaches the total however few are
    // printed.
    ReportProgress(nullptr, ++progress, static_cast<int>(members.size()));
    const MemberKey& k = *KeyAt<MemberKey>(row);
    // Bit 0 of RptOptionD selects type 0 and bit 1 type 1: with a value of 2, a scout gives 2 & 1
    // = 0 and is skipped, while an adult gives 2 & 2 and is printed.
    if (k.status != kStatusLive || k.type > 1 || (RptOptionD & (1 << k.type)) == 0) continue;
    MemberRow m;
    if (!ReadReportMember(row, &m)) {
      Fail(error, ERR_READ, "R8 scout");
      break;
    }
    bool ok = true;
    if (k.type == 0 && !scouts) {
      scouts = true;
      SetRptColumnHeaders(c, {scoutHeaders.c_str()});
      ok = WriteRptBlock(c, RPT_BLOCK_HEADERS) != 0;
    }
    if (k.type == 1 && !adults) {
      adults = true;
      SetRptColumnHeaders(c, {adultHeaders.c_str()});
      // With a page per group the adults' group change below starts their page.
      if (!(RptOptionG && grouped && scouts))
        ok = RptPageFull(c, 7) ? Room(c, 7, error) : WriteRptBlock(c, RPT_BLOCK_HEADERS) != 0;
    }
    // Built ahead of the group heading, because the heading needs the block's line count to choose
    // its page.
    const std::vector<std::string> block = RosterBlock(m, k.type == 1, extended, grouped);
    if (ok && grouped) {
      const std::string name = SubunitGroupName(m.subunit);
      // The flag tells "no group yet" from a group whose name is empty; without it, a first group
      // with an empty name would get no heading.
      if (!haveGroup || CompareNoCase(name.c_str(), group.c_str()) != 0) {
        if (RptOptionG && haveGroup)
          ok = Ended(c, error) && WriteRptBlock(c, RPT_BLOCK_TITLE) && WriteRptBlock(c, RPT_BLOCK_HEADERS);
        haveGroup = true;
        group = name;
        // A heading never ends a page: it goes on the page that has room
        // for it and its first member's whole block.
        if (ok && k.type == 0) ok = WriteSubunitHeader(c, group.c_str(), static_cast<int>(block.size())) != 0;
      }
    }
    // Room for the whole block, so that it never runs into the footer.
    if (ok) ok = Room(c, static_cast<int>(block.size()), error);
    // When Room has failed, the error already holds its blank and Fail leaves it alone, so no
    // second message appears.
    if (!ok || !WriteBlock(c, block)) Fail(error, ERR_WRITE, "R8 details");
  }
  CloseRpt(c);
  if (error[0]) {
    if (std::strcmp(error, " ") != 0) DispMessage(error, MSG_FATAL);
    return 0;
  }
  return 1;
}

namespace {

// Both formats use the same widths, so totals stand under the members' amounts. A member's line
// takes its mark twice, after the reserved and after the available funds; the totals have a fixed
// blank there.
const char* const kBalanceLineFormat = "%s{1} {9r}%s{1} {9r}%s{1} {9r}%s{1} {9r}%s{1}%c{0} {9r}%s{1}%c";
const char* const kBalanceTotalsFormat = "%s{1} {9r}%s{1} {9r}%s{1} {9r}%s{1} {9r}%s{1} {0} {9r}%s{1} ";

// A passbook's figures over the report's dates: its opening and ending
// balances and its reserved funds at the end (cents).
struct PassbookFigures {
  // One passbook's figures arrive as int, but totals over many could pass the 21,474,836.47 that a
  // 32-bit count of cents can hold.
  long long opening = 0, ending = 0, reserved = 0;
  void Add(const PassbookFigures& f) {
    opening += f.opening;
    ending += f.ending;
    reserved += f.reserved;
  }
};

// Writes the balances type by type: WriteType once for each selected type, then WriteUnitTotals.
// The group and type sums start anew with each type, while unit_ runs through all of them. The
// caller checks `error` between the calls and shows it at the end.
class BalancesWriter {
 public:
  BalancesWriter(RptContext* c, int total) : c_(c), total_(total) {
    std::string ruleLine = "{27} ";
    // The choice of 3 or 5 amount columns is already known here, since reserves_ has its value
    // from its own initializer before the constructor's body runs.
    for (int i = 0; i < (reserves_ ? 5 : 3); ++i) ruleLine += "{1} {9-}";
    ruleLine_ = ruleLine;
  }

  // The members of one type, with their subunits' and the type's totals.
  void WriteType(int type, const std::vector<int>& members) {
    // Set before any page is turned, so that the headers written below carry this type's word and
    // not the last one's.
    SetHeaders(type);
    bool ok;
    // Without a page per group, a type goes on below the last one if 4 lines are free. With it,
    // the first type needs only its headers, as the builder has written the title, and a later
    // type gets a new page with both.
    if (!RptOptionG)
      ok = RptPageFull(c_, 4) ? Room(c_, 4, error) : WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else if (typesDone_ == 0)
      ok = WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else
      ok = Ended(c_, error) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
    ++typesDone_;
    if (!ok) {
      Fail(error, ERR_WRITE, "R10 summary");
      return;
    }
    // haveGroup_ is cleared as well, so the first member never counts as belonging to the last
    // subunit of the type before.
    sums_ = group_ = PassbookFigures();
    haveGroup_ = false;
    written_ = 0;
    for (int row : members) {
      // progress_ runs on over the types: with two types and 40 members, the second pass goes from
      // 41 to 80 of 80.
      ReportProgress(nullptr, ++progress_, total_ > 0 ? total_ : 1);
      const MemberKey& k = *KeyAt<MemberKey>(row);
      // The key alone decides this, so no record is read for a member who is passed over.
      if (k.status == kStatusDeleted || k.passbook == 0 || k.type != type) continue;
      if (!WriteMember(row, k, type)) break;
    }
    // WriteMember sets the error whenever it returns false, so a pass that broke off ends here and
    // prints no totals that lack members.
    if (error[0]) return;
    // StartGroup writes a subunit's totals only when the next one begins, so the last subunit's
    // are written here, unless the type printed no member at all.
    if (grouped_ && type == 0 && written_ > 0 && !WriteGroupTotals()) {
      std::snprintf(error, sizeof error, " ");
      return;
    }
    // The rule, the totals and the blank line stay on one page.
    if (!Room(c_, 3, error)) return;
    const std::string line = TotalsLine(F("{27r}%5s Totals:", MemberTypeWords(type)).c_str(), sums_);
    if (!WriteRptLines(c_, {ruleLine_.c_str(), line.c_str(), " "})) Fail(error, ERR_WRITE, "R10 member total");
  }

  // The totals of every passbook, under more than one type.
  void WriteUnitTotals(int types) {
    // With a single type the overall totals would only repeat that type's.
    if (error[0] || types <= 1 || !Room(c_, 2, error)) return;
    const std::string line = TotalsLine("{27r}Passbook Totals:", unit_);
    if (!WriteRptLines(c_, {ruleLine_.c_str(), line.c_str()})) Fail(error, ERR_WRITE, "R10 unit total");
  }

  char error[320] = "";

 private:
  void SetHeaders(int type) {
    std::string head1 = "{27} {1} {9}Opening{1} {9}Income /{1} {9}Ending";
    std::string head2 = "{27}???????? {1} {9}Balance{1} {9}(Expense){1} {9}Balance";
    std::string rules = "{27-}";
    if (reserves_) {
      head1 += "{1} {9}Reserved{1} {9}Available";
      head2 += "{1} {9}Funds{1} {9}Funds";
    }
    for (int i = 0; i < (reserves_ ? 5 : 3); ++i) rules += "{1} {9-}";
    // The word replaces as many of the eight '?' as it has letters and the rest are erased: a
    // five-letter word leaves three to remove. A word longer than eight replaces them all and
    // lengthens the text.
    const std::size_t q = head2.find('?');
    const std::string word = MemberTypeWords(type);
    head2.replace(q, std::min<std::size_t>(word.size(), 8), word);
    head2.erase(std::remove(head2.begin(), head2.end(), '?'), head2.end());
    SetRptColumnHeaders(c_, {head1.c_str(), head2.c_str(), rules.c_str()});
  }

  // The five amount fields of a line (the last two only with reserves).
  void Fields(const PassbookFigures& f, std::string out[5]) const {
    // Income and available funds are derived, not stored: opening 100.00, ending 130.00 and
    // reserved 50.00 give an income of 30.00 and 80.00 available. Without reserve accounts the
    // last two texts are empty, but they are still passed, as the line formats take all five.
    out[0] = FormatRptAmount(f.opening, 9);
    out[1] = FormatRptAmount(f.ending - f.opening, 9);
    out[2] = FormatRptAmount(f.ending, 9);
    out[3] = reserves_ ? FormatRptAmount(f.reserved, 9) : std::string();
    out[4] = reserves_ ? FormatRptAmount(f.ending - f.reserved, 9) : std::string();
  }
  std::string TotalsLine(const char* label, const PassbookFigures& t) const {
    std::string f[5];
    Fields(t, f);
    return F(kBalanceTotalsFormat, label, f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str());
  }
  bool WriteGroupTotals() {
    // The order is that of the stored figures, not of the printed columns. A count of 2 leaves the
    // reserved sum out, and 27, 1 and 9 are the widths of the name, the gap and the amounts in the
    // line formats.
    long long group[3] = {group_.opening, group_.ending, group_.reserved};
    return WriteSubunitTotals(c_, 27, 1, 9, group, reserves_ ? 3 : 2, kBalanceTotalsFormat) != 0;
  }

  // One member's line; false when the report stops.
  bool WriteMember(int row, const MemberKey& k, int type) {
    MemberRow m;
    if (!ReadReportMember(row, &m)) {
      Fail(error, ERR_READ, "R10 data");
      return false;
    }
    // A member not active on the last day of the range is left out of the list and of every total;
    // true lets the pass go on.
    if (!MemberActiveOn(m, RptSecondDate)) return true;
    int opening = 0, ending = 0, reserved = 0;
    if (!SumPassbook(row, -1, RptFirstDate, RptSecondDate, &opening, &ending, &reserved)) {
      std::snprintf(error, sizeof error, " ");  // shown by the store
      return false;
    }
    const PassbookFigures figures{opening, ending, reserved};
    // This must come before the sums are added to: it prints and clears the former subunit's
    // group_, which would otherwise take in this member.
    if (grouped_ && !StartGroup(SubunitGroupName(m.subunit), type)) return false;
    if (!Room(c_, 3, error)) return false;
    for (PassbookFigures* s : {&group_, &sums_, &unit_}) s->Add(figures);
    char mark = ' ';
    // A member the audit finds negative gets a '*' at both reserve columns, and the footnotes are
    // set on the report. Four lines are passed each time, empty where there are fewer notes; notes
    // past the fourth are not taken.
    if (reserves_ && audit_.IsNegative(row)) {
      mark = '*';
      CStringArray notes;
      GetReserveFootnotes(0, &notes);
      char lines[4][256];
      for (int i = 0; i < 4; ++i)
        std::snprintf(lines[i], 256, "%s", i < notes.GetSize() ? static_cast<const char*>(notes[i]) : "");
      SetRptNotes(c_, lines, 4);
    }
    std::string f[5];
    Fields(figures, f);
    const std::string name = "{27}" + RptEscape(MemberDisplayName(k, false));
    const std::string line = F(kBalanceLineFormat, name.c_str(), f[0].c_str(), f[1].c_str(), f[2].c_str(),
                               f[3].c_str(), mark, f[4].c_str(), mark);
    if (!WriteRptText(c_, line.c_str())) {
      Fail(error, ERR_WRITE, "R10 summary");
      return false;
    }
    // Counts only lines that were written, as WriteType decides by it whether a last subunit's
    // totals are due.
    ++written_;
    return true;
  }

  // The last subunit's totals, a new page when asked, and the scouts'
  // subunit heading, when the member's subunit differs from the last one's.
  bool StartGroup(const std::string& name, int type) {
    if (haveGroup_ && CompareNoCase(name.c_str(), current_.c_str()) == 0) return true;
    bool ok = true;
    // Only type 0 has subunit totals and headings; for the other types a change of subunit just
    // clears the sum and, for type 1 with RptOptionG, turns the page.
    if (type == 0 && haveGroup_) ok = WriteGroupTotals();
    group_ = PassbookFigures();
    if (ok && RptOptionG && haveGroup_ && type != 2)
      ok = Ended(c_, error) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
    if (ok && type == 0) ok = WriteSubunitHeader(c_, name.c_str(), 3) != 0;
    haveGroup_ = true;
    current_ = name;
    // A failure in any of the steps above ends as the blank text, so the builder returns 0 without
    // a message of its own.
    if (!ok) std::snprintf(error, sizeof error, " ");
    return ok;
  }

  RptContext* c_;
  CResAudit audit_;
  // The grouping and the number of columns are fixed when the writer is made, so all headers,
  // lines and totals of one report agree.
  const bool grouped_ = RptOrder == 'Y';
  const bool reserves_ = HasReserveAccounts() != 0;
  std::string ruleLine_;
  PassbookFigures unit_, sums_, group_;
  bool haveGroup_ = false;
  std::string current_;
  int written_ = 0, progress_ = 0, typesDone_ = 0;
  const int total_;
};

}  // namespace

int BuildPassbookBalancesReport(RptContext* c) {
  SetRptTitle(c, "Passbook Balances", RptOptionG);
  SetRptSubtitle(c, F("%s - %s", FormatDateLong(RptFirstDate, DF_YYYYMMDD), FormatDateLong(RptSecondDate, DF_YYYYMMDD))
                        .c_str());
  const std::vector<int> members = MemberIndex(RptOrder == 'Y');
  int types = 0;
  // Counts the selected types among bits 0 to 2: a RptOptionD of 5 selects types 0 and 2 and gives
  // 2.
  for (int t = 0; t <= 2; ++t) types += (RptOptionD >> t) & 1;
  // Each type makes its own pass over the whole index, so the progress total is the product of the
  // two.
  BalancesWriter writer(c, types * static_cast<int>(members.size()));
  if (!OpenRpt(c)) return 0;
  // The title is tried first, so if it fails the reserve file is not opened, and only the report
  // has to be closed.
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !OpenReserveFile()) {
    CloseRpt(c);
    return 0;
  }
  for (int type = 0; type <= 2 && !writer.error[0]; ++type)
    if ((RptOptionD & (1 << type)) != 0) writer.WriteType(type, members);
  writer.WriteUnitTotals(types);
  CloseRpt(c);
  // Once the reserve file is open there is no return before this line, so it is closed after a
  // failure too.
  CloseReserveFile();
  if (writer.error[0] && std::strcmp(writer.error, " ") != 0) DispMessage(writer.error, MSG_FATAL);
  return writer.error[0] ? 0 : 1;
}

// The numbers are the ones the report driver looks these builders up by; the "R8" and "R10" in the
// error texts follow them.
void InstallRosterReports() {
  RegisterRptBuilder(8, BuildRosterReport);
  RegisterRptBuilder(10, BuildPassbookBalancesReport);
}
