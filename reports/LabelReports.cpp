/*
 * Builds the label reports in two stages: a Gather function, picked by report number, turns the
 * chosen records into a LabelList in memory, then BuildLabels writes that list through
 * WriteLabelFrame. The gatherers stop at the first failed read but keep what they have, so those
 * labels are still written before the failure is reported. The position on the sheet lives in two
 * integers of BuildLabels that WriteLabelFrame updates on each call, so labels must be written in
 * list order. OpenRpt has to succeed before anything is gathered or written.
 */
#include "reports/LabelReports.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Address.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "reports/FinReportSupport.h"
#include "reports/LabelNames.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/TableQueries.h"

namespace {

constexpr std::size_t kLabelLineChars = 34;

std::string Cut(const std::string& text) { return text.substr(0, kLabelLineChars); }

LabelText TextOf(const std::vector<std::string>& lines) {
  LabelText t;
  // Lines after the fifth are dropped, and a shorter list leaves the remaining lines empty.
  for (std::size_t i = 0; i < lines.size() && i < 5; ++i) t.lines[i] = Cut(lines[i]);
  return t;
}

struct Address {
  std::string a1, a2, city, state, zip;
  // Exact comparison of all five fields: a difference in case or spacing makes another address.
  bool operator==(const Address&) const = default;
};

// The result is cut at 255 characters. Arguments are taken by value, so char arrays arrive as
// pointers, as %s needs.
std::string F(const char* format, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

const char* ConditionName(char letter) {
  // The four initials differ, so the first letter is enough; an unknown letter gives an empty
  // text.
  for (const char* name : {"Excellent", "Good", "Fair", "Poor"})
    if (letter != '\0' && name[0] == letter) return name;
  return "";
}

}  // namespace

int WriteLabelFrame(RptContext* c, const MailLabelDef& sheet, const LabelText& text, int* firstSheet, int* index) {
  const double h = c->fontHeight[RPT_FONT_BODY] / 100.0;
  const int across = sheet.across > 0 ? sheet.across : 1;
  const int perSheet = across * (sheet.down > 0 ? sheet.down : 1);
  // Labels fill row by row: with 3 across, index 7 is row 2, column 1.
  const int row = *index / across, column = *index % across;
  const float inset = 0.0476f * sheet.labelWidth;
  // Counts up to the last line with text, so an empty line between two others keeps its place in
  // the centred block.
  int used = 0;
  for (int b = 0; b < 5; ++b)
    if (!text.lines[b].empty()) used = b + 1;
  // Centres the block in the height: a 1.0 label with three lines of 0.16 starts 0.26 down.
  const double yOffset = (sheet.labelHeight - used * h) / 2;
  const double x = column * static_cast<double>(sheet.hPitch) + inset;
  const double y = row * static_cast<double>(sheet.vPitch) + yOffset;
  const bool startsSheet = *index == 0;
  *index += 1;
  char error[320] = "";
  // The break waits for the first label of the next sheet, so a run that exactly fills a sheet
  // adds no empty page.
  if (startsSheet && !*firstSheet && !WriteRptPageBreak(c)) FormatErrorText(error, sizeof error, ERR_WRITE, "label frame");
  *firstSheet = 0;
  if (*index >= perSheet) *index = 0;
  if (!error[0]) {
    // Taking the inset and offset off again gives the label's own corner.
    const std::string frame = F("{+%f,%f}{*%f,%f:}", x - inset, y - yOffset, static_cast<double>(sheet.labelWidth),
                                static_cast<double>(sheet.labelHeight));
    if (!WriteRptLine(c, frame.c_str())) FormatErrorText(error, sizeof error, ERR_WRITE, "label frame");
  }
  for (int b = 0; b < 5 && !error[0]; ++b) {
    const std::string line = F("{+%.5f,%.5f}{%d}", x, y + (b + 1) * h, 35) + RptEscape(text.lines[b]) + " ";
    if (!WriteRptLine(c, line.c_str())) FormatErrorText(error, sizeof error, ERR_WRITE, "labels");
  }
  if (error[0]) {
    DispMessage(error, MSG_FATAL);
    return 0;
  }
  return 1;
}

namespace {

// The labels of one run in sheet order, and the item of the read that
// ended the list early (none when every record was read).
struct LabelList {
  std::vector<LabelText> labels;
  const char* readFailure = nullptr;
};

// Reports 150 to 152: the chosen kinds of member, one label per address
// unless duplicates are kept, and a blank label between the scouts and the
// adults when scouts are chosen.
LabelList GatherMemberLabels(int style, bool keepDuplicates) {
  LabelList out;
  bool blankPending = false;
  // Armed only if there are members of kind 0, so a run without them has no leading blank label.
  if (RptOptionD & 1) blankPending = !MembersOfKind(0).empty();
  const std::vector<int> members = MemberIndex(false);
  RptProgress progress(static_cast<int>(members.size()));
  Address previous;
  bool havePrevious = false;
  for (int row : members) {
    progress.Step();
    MemberRow m;
    if (!ReadReportMember(row, &m)) {
      out.readFailure = "R15x scout";
      break;
    }
    // Bit n of RptOptionD chooses type n: a value of 5 takes types 0 and 2. Members skipped here
    // leave the previous address untouched.
    if (m.status != 0 || m.type < 0 || m.type > 2 || (RptOptionD & (1 << m.type)) == 0) continue;
    const Address address{m.address1, m.address2, m.city, m.state, m.zip};
    // Only the last labelled address is compared, so equal addresses merge only when adjacent: A,
    // A, B, A gives three labels.
    if (!keepDuplicates && havePrevious && address == previous) continue;
    previous = address;
    havePrevious = true;
    // Placed before the first type 1 label that survives the duplicate check.
    if (blankPending && m.type == 1) {
      out.labels.emplace_back();
      blankPending = false;
    }
    std::vector<std::string> lines;
    BuildLabelNames(m, style, lines);
    out.labels.push_back(TextOf(lines));
  }
  return out;
}

// Report 153: the friends by name.
LabelList GatherFriendLabels() {
  LabelList out;
  const std::vector<int> order = RowsInOrder(KeyOrder::kFriendsByName);
  RptProgress progress(static_cast<int>(order.size()));
  for (int row : order) {
    progress.Step();
    // The status in the key is tested first, so deleted friends are never read.
    if (KeyAt<FriendKey>(row)->status == kStatusDeleted) continue;
    FriendRecord f;
    if (ReadRecord(FriendFile, f, row) != 1) {
      out.readFailure = "R15x friend";
      break;
    }
    std::vector<std::string> lines{F("%s %s", f.firstName, f.lastName)};
    if (f.address1[0]) lines.push_back(f.address1);
    if (f.address2[0]) lines.push_back(f.address2);
    char city[36];
    FormatCityLine(f.city, f.state, f.zip, 35, city);
    lines.push_back(city);
    out.labels.push_back(TextOf(lines));
  }
  return out;
}

// Reports 154 and 155: the typed address, as many times as asked.
LabelList GatherAddressLabels() {
  std::vector<std::string> lines;
  for (const auto& line : RptAddressLines) {
    // The field may be full with no terminator; the precision stops the copy at its size.
    char text[sizeof line + 1];
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(sizeof line), line);
    // Empty typed lines are left out, so the later ones move up.
    if (text[0]) lines.push_back(text);
  }
  LabelList out;
  RptProgress progress(RptOptionG);
  for (int i = 0; i < RptOptionG; ++i) {
    progress.Step();
    out.labels.push_back(TextOf(lines));
  }
  return out;
}

// Report 25: a label for each piece of each chosen equipment item.
LabelList GatherEquipmentLabels() {
  LabelList out;
  RptProgress progress(EquipCount);
  for (int i = 0; i < EquipCount && i < static_cast<int>(EquipList.size()); ++i) {
    progress.Step();
    EquipmentRecord e;
    if (ReadRecord(EquipFile, e, EquipList[static_cast<std::size_t>(i)]) != 1) {
      out.readFailure = "R25 equip";
      break;
    }
    const int q = e.quantity;
    char date[16] = "";
    FormatDate(e.purchaseDate, DF_YYYYMMDD, DF_MM_DD_YY, date);
    // A quantity of zero or less gives no label.
    for (int k = 1; k <= q; ++k) {
      std::string number = F("Inv Num..... %-6s", e.inventoryId[0] ? e.inventoryId : "???");
      // With a quantity of 3 the labels read (1 of 3) to (3 of 3).
      if (q > 1) number += F("    (%d of %d)", k, q);
      std::string value = "Curr Value.." + FormatRptAmount(e.currentValue, 7);
      if (q > 1) value += F("(all %d)", q);
      out.labels.push_back(TextOf({F("Descrip..... %-s", e.description), number,
                                   F("Condition... %-s", ConditionName(e.condition)),
                                   "Pur Price..." + FormatRptAmount(e.price, 7) + "(" + date + ")", value}));
    }
  }
  return out;
}

}  // namespace

int BuildLabels(RptContext* c) {
  const MailLabelDef sheet = CurrentMailLabel.Definition();
  // firstLabel counts from 1 and the index from 0: 5 gives 4, and zero or less starts at the first
  // label.
  int index = c->firstLabel > 0 ? c->firstLabel - 1 : 0;
  int firstSheet = 1;
  if (!OpenRpt(c)) return 0;
  const int id = c->reportId;
  LabelList list;
  // The style passed on is 0, 1 or 2.
  if (id >= 150 && id <= 152) list = GatherMemberLabels(id - 150, RptOptionF == 'Y');
  else if (id == 153) list = GatherFriendLabels();
  else if (id == 154 || id == 155) list = GatherAddressLabels();
  else if (id == 25) list = GatherEquipmentLabels();
  RptFailure failure;
  for (const LabelText& t : list.labels)
    if (!WriteLabelFrame(c, sheet, t, &firstSheet, &index)) {
      failure.Stop();  // shown
      break;
    }
  // The labels read before a failed read are placed; then the failure.
  if (!failure.Failed() && list.readFailure) failure.Set(ERR_READ, list.readFailure);
  // Labels carry no footer: the file is closed as it stands.
  const int closed = c->file ? std::fclose(c->file) : 0;
  // Cleared because the stream is gone even when fclose fails.
  c->file = nullptr;
  // Buffered output may reach the disk only at the close, so a full disk can first show here.
  if (closed != 0) failure.SetText("Closing report device");
  return failure.Finish();
}

void InstallLabelReports() {
  RegisterRptBuilder(150, BuildLabels);
  RegisterRptBuilder(25, BuildLabels);
}
