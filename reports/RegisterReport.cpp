/*
 * Prints two register reports: one lists postings account by account, the other is an empty ruled
 * page to fill in by hand. For the first, the builder opens the report, has ExportRegister write
 * the chosen accounts to a temporary tab-delimited file, and PrintRegisterExport reads that file
 * back line by line. The selection comes from the shared Rpt globals, which must be set before a
 * builder runs. Failures travel as text in `error`, where kShown marks one whose message is
 * already out, so that the builder stays silent but still returns 0.
 */
#include "reports/RegisterReport.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/DelimitedValue.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/RegularFile.h"
#include "common/StrUtil.h"
#include "common/TempFolder.h"
#include "reports/RegisterExport.h"
#include "reports/RptDriver.h"
#include "reports/RptMarkup.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AccountStore.h"
#include "store/TableQueries.h"

namespace {

// The register export a report prints, made in the temp folder.
constexpr const char* kExportTemp = "export.tmp";

// The reader's limits: fields of up to 47 characters in lines of up to 511.
constexpr std::size_t kFieldWidth = 47;
constexpr std::size_t kLineWidth = 511;
// The error text of a failure its own function has shown already.
const char* const kShown = " ";

// The values are positions in an export line, so their order must match the order in which
// WriteRegisterExportRow puts the fields; a field added there in the middle shifts the ones after
// it here.
enum Field { kAcctId, kName, kNum, kDate, kDescription, kWithdrawal, kDeposit, kBalance, kCleared, kSplit,
             kRemarks, kSupptId, kSupptName, kResId };

// The fields of one export line, read by the rule the export wrote them
// with, cut to the reader's width; empty fields read as " ". The last
// field (ResName) is not printed.
std::vector<std::string> ExportLineFields(const std::string& line) {
  std::vector<std::string> fields = DelimitedValues(line, '\t');
  // A short line is padded to 14 fields, so indexing with any Field value stays in bounds; the
  // fifteenth field is dropped.
  fields.resize(kRegisterExportFields - 1);
  for (std::string& field : fields) {
    // The cut comes before the escaping, so the 47 characters are counted in the value itself and
    // not in what the escaping adds.
    if (field.size() > kFieldWidth) field.resize(kFieldWidth);
    field = field.empty() ? " " : RptEscape(field);
  }
  return fields;
}

// The arguments go straight to snprintf, so they must match the format: C strings and ints, not
// std::string. Text beyond 511 characters is cut.
std::string Formatted(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The template with an account's amount labels written over its "-" and
// "+" marks (each label takes the mark and the blanks after it).
std::string LabelledTemplate(const char* tmpl, int account) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", tmpl);
  // Only the first '-' and the first '+' are looked for, so no tag ahead of them in the template
  // may hold either sign, as "{8-}" does. Both offsets are measured in `tmpl`, so the second label
  // lands in its column only while the first leaves the text's length unchanged.
  const char* minus = std::strchr(tmpl, '-');
  const char* plus = std::strchr(tmpl, '+');
  char label[16];
  GetAmountColumnLabel(account, -1, 1, label);
  if (minus) InsertString(label, static_cast<int>(minus - tmpl), text);
  GetAmountColumnLabel(account, 1, 1, label);
  if (plus) InsertString(label, static_cast<int>(plus - tmpl), text);
  return text;
}

// The chosen accounts in the report's order (by name or by number).
std::vector<int> AccountsInReportOrder() {
  std::vector<int> chosen;
  // The outer loop runs over the sorted rows and the inner one over the selection, so the result
  // takes the order of the rows and not the order in which accounts were chosen.
  for (int row : ListedRows(RptOrder == 'A' ? KeyOrder::kAccountsByName : KeyOrder::kAccountsByNumber)) {
    const AcctKey& k = *KeyAt<AcctKey>(row);
    // Both the count and the vector's size bound the loop, as the two globals are set apart from
    // each other.
    for (int i = 0; i < AcctCount && i < static_cast<int>(AcctList.size()); ++i)
      if (AcctList[static_cast<std::size_t>(i)] == k.number) {
        // Stopping at the first match keeps an account listed twice in AcctList from being
        // exported twice.
        chosen.push_back(k.number);
        break;
      }
  }
  return chosen;
}

std::string ErrorText(ErrorTextIndex index, const char* item) {
  char text[320];
  FormatErrorText(text, index, item);
  return text;
}

}  // namespace

// The return value tells only whether the file could be opened; a caller must look at `error` as
// well, since a report that broke off halfway also returns 1.
int PrintRegisterExport(RptContext* c, const char* path, int lineCount, std::string& error) {
  const bool twoLine = RptOptionH != 0;
  const char* tmpl = twoLine ? "{8}Number{1} {8}Date{1} {24}Description/Remarks{1} {8}-     {1} {8}+     {1} "
                               "{1}C{1} {3}S/R{1} {2}P{1} {8}Balance"
                             : "{8}Number{1} {8}Date{1} {24}Description{1} {8}-     {1} {8}+     {1} "
                               "{1}C{1} {3}Sup{1} {2}P{1} {8}Balance";
  const char* rule = "{8-}{1} {8-}{1} {24-}{1} {8-}{1} {8-}{1} {1-}{1} {3-}{1} {2-}{1} {8-}";
  std::FILE* in = OpenRegularStream(path, std::numeric_limits<long long>::max(), nullptr);
  if (in == nullptr) return 0;
  std::string line, previous;
  bool first = true;
  int progress = 0;
  while (error.empty() && ReadTextLine(in, line)) {
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    const std::vector<std::string> f = ExportLineFields(line);
    // The export writes an account's lines together, so comparing with the previous line's number
    // is enough to find a new account.
    if (first || f[kAcctId] != previous) {
      previous = f[kAcctId];
      const std::string head = Formatted("{%d=}%s  %s", c->lineWidth, f[kAcctId].c_str(), f[kName].c_str());
      const std::string labelled = LabelledTemplate(tmpl, std::atoi(f[kAcctId].c_str()));
      SetRptColumnHeaders(c, {head.c_str(), " ", labelled.c_str(), rule});
      bool ok = true;
      // A further account starts a new page when RptOptionG asks for it or when fewer than the 7
      // lines asked for are left; otherwise two blank lines set it apart from the one before.
      if (!first && (RptOptionG || RptPageFull(c, 7))) {
        if (!EndRptPage(c, 0)) {
          error = kShown;
          // Leaving by break rather than return lets the file be closed below.
          break;
        }
      } else if (!first) {
        ok = WriteRptLines(c, {" ", " "}) != 0;
      }
      if (!ok || !WriteRptBlock(c, RPT_BLOCK_HEADERS)) {
        error = ErrorText(ERR_WRITE, "headers");
        break;
      }
      first = false;
    }
    // The printed order is not the file's order: the balance comes last, and the support account
    // stands between the cleared and split marks. The tags must keep the widths of the template
    // and the rule above.
    const std::string posting =
        Formatted("{8}%s{1} {8}%s {1} {24}%s {1} {8r}%s{1} {8r}%s{1} {1}%s{1} {3}%s {1} {2}%s{1} {8r}%s",
                  f[kNum].c_str(), f[kDate].c_str(), f[kDescription].c_str(), f[kWithdrawal].c_str(),
                  f[kDeposit].c_str(), f[kCleared].c_str(), f[kSupptId].c_str(), f[kSplit].c_str(),
                  f[kBalance].c_str());
    // With two lines per posting, the posting, its remarks and the blank line are kept on one
    // page.
    if (!NeedRptLines(c, twoLine ? 3 : 1)) {
      error = kShown;
      break;
    }
    int ok;
    if (twoLine) {
      // The reserve account stands under the support account of the line above, which is why that
      // column is headed "S/R".
      const std::string remarks = Formatted("{18} {24}%s {21} {3}%s ", f[kRemarks].c_str(), f[kResId].c_str());
      ok = WriteRptLines(c, {posting.c_str(), remarks.c_str(), " "});
    } else {
      ok = WriteRptText(c, posting.c_str());
    }
    if (!ok) error = ErrorText(ERR_WRITE, "primary transaction");
    ++progress;
    // The total stays ahead of the position: with a lineCount of 10, the ninth line reports 9 of
    // 10 and the tenth 10 of 11.
    ReportProgress(nullptr, progress, lineCount > progress ? lineCount : progress + 1);
  }
  std::fclose(in);
  return 1;
}

int BuildAccountRegisterReport(RptContext* c) {
  SetRptTitle(c, "Account Register", 0);
  char subtitle[96];
  std::snprintf(subtitle, sizeof subtitle, "%s - %s", FormatDateLong(RptFirstDate, DF_YYYYMMDD),
                FormatDateLong(RptSecondDate, DF_YYYYMMDD));
  SetRptSubtitle(c, subtitle);
  std::string error;
  const std::string path = JoinPath(TempFolder, kExportTemp);
  // Nothing has been exported yet, so this early return leaves no file behind.
  if (!OpenRpt(c)) return 0;
  bool opened = true;
  bool made = false;
  if (WriteRptBlock(c, RPT_BLOCK_TITLE)) {
    // The file holds the members' money: it is made new, private to the
    // user, and removed whatever happens below.
    const int written = ExportRegister({.path = path.c_str(),
                                        .accounts = AccountsInReportOrder(),
                                        .order = RptTransOrder,
                                        .idleAccounts = RptOptionA,
                                        .startDate = RptFirstDate,
                                        .endDate = RptSecondDate,
                                        .madeNew = true,
                                        .made = &made});
    if (!PrintRegisterExport(c, path.c_str(), written, error) && error.empty())
      error = ErrorText(ERR_READ, "register export");
    // An empty selection gives a file with no lines, which is read without an error; the message
    // then keeps the report from being blank.
    if (error.empty() && written == 0 &&
        !WriteRptLines(c, {" ", "{63}*** No accounts were found which matched report parameters ***"}))
      error = ErrorText(ERR_WRITE, "no accounts message");
  } else {
    opened = false;
  }
  CloseRpt(c);
  // `made` stays false when the export could not create the file, so nothing is removed that this
  // run did not make.
  if (made) RemoveTempFile(kExportTemp);
  if (!error.empty() && error != kShown) DispMessage(error.c_str(), MSG_FATAL);
  return opened && error.empty() ? 1 : 0;
}

int BuildTransactionRegisterForm(RptContext* c) {
  SetRptTitle(c, RptUserTitle, 0);
  // The form has room for one account, so only the first chosen one is used; 0 stands for none and
  // leaves the plain "(-)" and "(+)" headings.
  const int account = AcctCount > 0 && !AcctList.empty() ? AcctList[0] : 0;
  std::string accountLine;
  char minus[16] = "(-)", plus[16] = "(+)";
  if (const AcctKey* k = account != 0 ? AccountKeyOf(account) : nullptr) {
    // The number is padded with zeros to three digits: account 7 prints as 007.
    accountLine = Formatted("{%d-}%3.3d %s", c->lineWidth, account, RptEscape(k->name).c_str());
    GetAmountColumnLabel(account, -1, 1, minus);
    GetAmountColumnLabel(account, 1, 1, plus);
  }
  // The widths 4, 9, 23, 8, 8 and 15 are repeated in the ruled rows below and must be changed
  // together with them.
  const std::string columns =
      Formatted("{4}Num{2} {9}Date{2} {23}Description{2} {8}%s{2} {8}%s{2} {15}Remarks", minus, plus);
  if (accountLine.empty())
    SetRptColumnHeaders(c, {columns.c_str()});
  else
    SetRptColumnHeaders(c, {accountLine.c_str(), " ", columns.c_str()});

  if (!OpenRpt(c)) return 0;
  bool ok = WriteRptBlock(c, RPT_BLOCK_TITLE) && WriteRptBlock(c, RPT_BLOCK_HEADERS);
  // Ruled rows down to the footer: the form is always one page.
  while (ok && !RptPageFull(c, 2))
    ok = WriteRptLines(c, {" ", "{4-}{2} {9-}{2} {23-}{2} {8-}{2} {8-}{2} {15-}"}) != 0;
  CloseRpt(c);
  if (!ok) {
    DispMessage(ErrorText(ERR_WRITE, "Transaction register form").c_str(), MSG_FATAL);
    return 0;
  }
  return 1;
}

bool AccountRegisterReportReady() { return FindRptBuilder(31) != nullptr && FindRptLauncher(31) != nullptr; }

void PrintAccountRegister(int account, char display) {
  // The dialog reads these two slots as the caller's preset.
  RptOptionB = account;
  // AccountsInReportOrder reads this same slot as the sort order, where only 'A' selects by name;
  // a '1' or '2' still in it would sort by number.
  RptOrder = display;
  ReportDriver(31, nullptr);
}

// The number 31 is also used by AccountRegisterReportReady and PrintAccountRegister and must agree
// with them.
void InstallRegisterReports() {
  RegisterRptBuilder(23, BuildTransactionRegisterForm);
  RegisterRptBuilder(31, BuildAccountRegisterReport);
}
