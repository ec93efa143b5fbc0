/*
 * Writes one set of records, picked by a letter, to a delimited text file with one line per
 * record. ExportData calls WriteExportFile and then shows its error or offers a report. For the
 * register, WriteExportFile hands everything to ExportRegister; for the other sets it opens an
 * ExportFile, writes the optional row of names and goes through the key table row by row, with
 * Passes choosing the rows and ExportRow reading and writing them. Errors travel as strings, empty
 * meaning success, and the first one ends the loop and removes the file.
 */
#include "exchange/ExportData.h"

#include <cerrno>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/DelimitedValue.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "platform/base/OwnFile.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Money.h"
#include "common/PhoneTypes.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "exchange/ChosenFolder.h"
#include "reports/RegisterExport.h"
#include "reports/RptDriver.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"

namespace {

constexpr const char* kReadFailed = "Reading data for export";
constexpr const char* kWriteFailed = "Writing export data";

// Field names of the first row; the scouts' subunit column is named by the
// unit's own subunit word.
const char* const kScoutNames[] = {"LastName", "FirstName", nullptr,    "Address1",  "Address2", "City",
                                   "State",    "Zip",       "HomePhone", "CellPhone", "Email",    "JoinDate",
                                   "QuitDate", "DadFName",  "DadLName", "MomFName",  "MomLName", "OpenBal",
                                   "CurBal",   "TransCount", "Remarks"};
// The names stand in the order in which WriteMember writes an adult's fields; a column added or
// moved here must change there too, or the headings no longer fit the values. The other lists are
// tied to their writers in the same way.
const char* const kAdultNames[] = {"LastName",  "FirstName", "Address1",  "Address2", "City",     "State",   "Zip",
                                   "Spouse",    "HomePhone", "WorkPhone", "WorkExt",  "CellPhone", "Fax",    "Email",
                                   "JoinDate",  "QuitDate",  "OpenBal",   "CurBal",   "TransCount", "Remarks"};
// Has columns for four phones of three fields each and four years of two, matching the loops in
// WriteFriend.
const char* const kFriendNames[] = {
    "LastName",   "FirstName", "Address1",  "Address2",   "City",      "State",     "Zip",
    "Remarks",    "PhoneType1", "PhoneNum1", "PhoneExt1", "PhoneType2", "PhoneNum2", "PhoneExt2",
    "PhoneType3", "PhoneNum3", "PhoneExt3", "PhoneType4", "PhoneNum4",  "PhoneExt4", "Year1",
    "Year1Amt",   "Year2",     "Year2Amt",  "Year3",      "Year3Amt",  "Year4",     "Year4Amt"};
const char* const kEquipNames[] = {"InvID",       "Description", "Quantity", "Condition", "PurchaseDate", "RemovalDate",
                                   "Price",       "OpenValue",   "ReplCost", "CurrValue", "YearAdded",    "Remarks"};
// The twelve budget columns are always written, also for an account without a budget row.
const char* const kAcctNames[] = {"AcctID",    "Name",      "OpenBal",   "CurrBal",   "TransCount", "AcctType",
                                  "JanBudget", "FebBudget", "MarBudget", "AprBudget", "MayBudget",  "JunBudget",
                                  "JulBudget", "AugBudget", "SepBudget", "OctBudget", "NovBudget",  "DecBudget"};

template <std::size_t N>
std::vector<std::string> Names(const char* const (&names)[N]) {
  std::vector<std::string> out;
  // The null entry in kScoutNames becomes the current SubunitNoun, such as "Patrol" or "Den", so
  // the heading follows the unit type at the time of the export.
  for (const char* n : names) out.emplace_back(n ? n : SubunitNoun);
  return out;
}

// One line, field by field; written at once.
class Line {
 public:
  Line(char delimiter, const char* qualifier) : delimiter_(delimiter), qualifier_(qualifier) {}
  // Text asks DelimitedValue for qualified output; Bare, Number, Money and Date do not. Each
  // returns the line, so that calls can be chained in column order.
  Line& Text(const char* value) { return Put(value, true); }
  Line& Bare(const char* value) { return Put(value, false); }
  Line& Number(long value) { return Put(std::to_string(value).c_str(), false); }
  Line& Money(long cents) { return Put(FormatCents(cents), false); }
  Line& Date(const char* stored) {
    char out[32] = "";
    // An empty stored date still goes through Put as an empty field; leaving it out would shift
    // the later columns.
    if (stored[0] != '\0') FormatDate(stored, DF_YYYYMMDD, DF_MM_DD_YY, out);
    return Put(out, false);
  }
  // The friends' line ends in a blank instead of a delimiter.
  void Write(std::FILE* f, bool trailingBlank = false) {
    if (trailingBlank) text_ += ' ';
    text_ += "\r\n";
    // The result is not looked at here: a failed write sets the stream's error flag, which the
    // callers test with ferror.
    std::fwrite(text_.data(), 1, text_.size(), f);
  }

 private:
  Line& Put(const char* value, bool qualified) {
    // The delimiter goes before each field but the first, so fields "a", "" and "b" with a comma
    // and no qualifier give a,,b and nothing trails the last one.
    if (!first_) text_ += delimiter_;
    first_ = false;
    text_ += ExportValue(value, qualified);
    return *this;
  }
  std::string ExportValue(const char* value, bool qualified) const;

  char delimiter_;
  const char* qualifier_;
  bool first_ = true;
  std::string text_;
};

std::string Line::ExportValue(const char* value, bool qualified) const {
  return DelimitedValue(value, qualified, delimiter_, qualifier_);
}

std::string ErrorText(ErrorTextIndex index, const char* item) {
  char text[320];
  FormatErrorText(text, index, item);
  return text;
}

// The file an export writes: its folder is made with its parents when
// missing, and the file is opened in it for the user alone.
class ExportFile {
 public:
  // A failure leaves file_ null and error_ filled. When the folder fails, name_ has not been set
  // yet, so Discard removes nothing.
  explicit ExportFile(const char* path) {
    const std::string file = path;
    if (!MakeChosenFolder(FolderHolding(file), "export", error_, &folder_)) return;
    // Only a regular file of the user's own, never through a link put under
    // the name chosen (platform/base/OwnFile.h).
    std::string why;
    name_ = NameIn(file);
    file_ = OpenOwnStreamIn(folder_.Descriptor(), name_, "wb", &why);
    if (file_ == nullptr) {
      // With errno at 0 there is no system error to go by, so the path and the reason given in
      // `why` are added.
      error_ = ErrorText(ERR_OPEN, "export file") + (errno == 0 ? " (" + file + ": " + why + ")" : "");
      name_.clear();  // what stands there is not the program's to remove
    }
  }
  ~ExportFile() { Close(); }
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // Null when the file could not be made; Error() then says why.
  std::FILE* Handle() const { return file_; }
  const std::string& Error() const { return error_; }
  // False when the last buffered lines could not be written.
  bool Close() {
    // A second call reports success, which lets Discard and the destructor close again after
    // WriteExportFile has done so.
    if (file_ == nullptr) return true;
    // fclose writes out what is still buffered, so a full disk may show only here.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }
  // Removes the file made, through the folder it was made in: a file cut
  // short by a failure is not the export.
  void Discard() {
    Close();
    if (!name_.empty()) (void)folder_.RemovePlain(name_);
  }

 private:
  OwnedFolder folder_;  // the folder chosen, held from its look to the file's last byte
  std::string name_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

// Type 0 is a scout and any other type is written as an adult. The branches put each kind's own
// fields at the places its list of names gives them.
void WriteMember(Line& line, const MemberRow& m) {
  line.Text(m.lastName).Text(m.firstName);
  if (m.type == 0) line.Text(m.subunit);
  line.Text(m.address1).Text(m.address2).Text(m.city).Text(m.state).Text(m.zip);
  if (m.type != 0) line.Text(m.spouse);
  line.Text(m.homePhone);
  if (m.type != 0) line.Text(m.workPhone).Text(m.workExt);
  line.Text(m.cellPhone);
  if (m.type != 0) line.Text(m.fax);
  line.Text(m.email).Date(m.dateJoined).Date(m.dateLeft);
  if (m.type == 0) line.Text(m.fatherFirst).Text(m.fatherLast).Text(m.motherFirst).Text(m.motherLast);
  line.Money(m.openingBalance).Money(m.currentBalance).Number(m.transCount).Text(m.remarks);
}

void WriteFriend(Line& line, const FriendRecord& r) {
  line.Text(r.lastName).Text(r.firstName).Text(r.address1).Text(r.address2).Text(r.city).Text(r.state).Text(r.zip);
  line.Text(r.remarks);
  for (const PhoneEntry& p : r.phones) {
    // A type code outside 10 to 80 is not looked up and gives an empty type, while the number and
    // extension are still written.
    const bool known = p.type >= 10 && p.type <= 80;
    const CString type = known ? PhoneTypeList.GetNameByCode(p.type) : CString();
    line.Text(type).Text(p.number).Text(p.extension);
  }
  for (int i = 0; i < 4; ++i) line.Bare(r.yearLabels[i]).Money(r.yearAmounts[i]);
}

void WriteEquipment(Line& line, EquipmentRecord& r) {
  // A line break inside the remarks would split the record over two lines. The blanks go into the
  // caller's record in memory, and a CR LF pair becomes two of them.
  for (char& ch : r.remarks)
    if (ch == '\r' || ch == '\n') ch = ' ';
  // Makes a string of the single character; a zero character gives an empty field.
  const char condition[2] = {r.condition, '\0'};
  line.Text(r.inventoryId).Text(r.description).Number(r.quantity).Text(condition).Date(r.purchaseDate);
  line.Date(r.dateRemoved).Money(r.price).Money(r.openingValue).Money(r.replacementCost).Money(r.currentValue);
  line.Number(ExpandYear(r.fiscalYear)).Text(r.remarks);
}

struct DataSet {
  const char* progress;
  // Counts all rows of the key table, including those Passes turns away, so the progress runs over
  // the whole table.
  int rows;
};

// Scouts and adults share MemberTable; Passes tells them apart. A letter not listed is taken as
// accounts, here and in the other switches but the one in ExportFormatReportId.
DataSet SetOf(char letter) {
  switch (letter) {
    case 'S': return {"Exporting Scouts...", MemberTable.rowCount};
    case 'D': return {"Exporting Adults...", MemberTable.rowCount};
    case 'F': return {"Exporting Friends...", FriendTable.rowCount};
    case 'E': return {"Exporting Equipment...", EquipTable.rowCount};
    default: return {"Exporting Accounts...", AcctTable.rowCount};
  }
}

// Judges by the key table alone, so a row that is not exported costs no record read. Only rows
// with status 0 pass.
bool Passes(char letter, int row) {
  const std::size_t r = static_cast<std::size_t>(row);
  switch (letter) {
    case 'S': return MemberTable.keys[r].type == 0 && MemberTable.keys[r].status == 0;
    case 'D': return MemberTable.keys[r].type == 1 && MemberTable.keys[r].status == 0;
    case 'F': return FriendTable.keys[r].status == 0;
    case 'E': return EquipTable.keys[r].status == 0;
    default: return AcctTable.keys[r].status == 0;
  }
}

// Reads and writes one record's line; the error text on failure.
std::string ExportRow(std::FILE* f, char letter, int row, char delimiter, const char* qualifier) {
  // A new Line for each record starts empty, without a leading delimiter.
  Line line(delimiter, qualifier);
  switch (letter) {
    case 'S':
    case 'D': {
      MemberRow m{};
      if (ReadMemberRecord(MemberFile, &m, 4, 0, row) != 1) return kReadFailed;
      WriteMember(line, m);
      line.Write(f);
      break;
    }
    case 'F': {
      FriendRecord r;
      if (ReadRecord(FriendFile, r, row) != 1) return kReadFailed;
      WriteFriend(line, r);
      line.Write(f, true);
      break;
    }
    case 'E': {
      EquipmentRecord r;
      if (ReadRecord(EquipFile, r, row) != 1) return kReadFailed;
      WriteEquipment(line, r);
      line.Write(f);
      break;
    }
    default: {
      AccountRecord a;
      if (ReadRecord(AcctFile, a, row) != 1) return kReadFailed;
      BudgetRecord b;
      // A budgetRow of -1 means the account has no budget record, so none is read and that is no
      // failure.
      if (a.budgetRow != -1 && ReadRecord(BudgetFile, b, a.budgetRow) != 1) return kReadFailed;
      char type[16] = "";
      GetAcctClassName(a.number, type);
      line.Number(a.number).Text(a.name).Money(a.openingBalance).Money(a.currentBalance).Number(a.usageCount);
      line.Text(type);
      // Without a budget record a zero amount goes out for each month, which keeps the columns in
      // step with the names.
      for (LONG amount : b.months) line.Money(a.budgetRow != -1 ? amount : 0);
      line.Write(f);
      break;
    }
  }
  // The error flag stays set once a write has failed, so this also catches an earlier failure that
  // came to light late.
  return std::ferror(f) ? kWriteFailed : "";
}

std::vector<std::string> NamesOf(char letter) {
  switch (letter) {
    case 'S': return Names(kScoutNames);
    case 'D': return Names(kAdultNames);
    case 'F': return Names(kFriendNames);
    case 'E': return Names(kEquipNames);
    default: return Names(kAcctNames);
  }
}

}  // namespace

// Gives 0 for an unknown letter, where the switches above fall back to accounts.
int ExportFormatReportId(char setLetter) {
  switch (setLetter) {
    case 'S': return 260;
    case 'D': return 261;
    case 'F': return 262;
    case 'E': return 263;
    case 'A': return 264;
    case 'R': return 265;
    default: return 0;
  }
}

// Returns an empty string on success and the text to show otherwise. `accounts` is used for the
// register alone.
std::string WriteExportFile(char letter, const std::vector<int>& accounts, char delimiter, const char* qualifier,
                            int namesRow, const char* path) {
  // A null qualifier is treated as an empty one.
  const char* q = qualifier ? qualifier : "";
  if (letter == 'R') {
    // The register export opens and writes the file itself.
    const RegisterExportFile file{.path = path,
                                  .accounts = accounts,
                                  .delimiter = delimiter,
                                  .qualifier = q,
                                  .namesRow = namesRow,
                                  .startDate = FiscalStartDate,
                                  .endDate = FiscalEndDate};
    // A result of 0 from ExportRegister is told as no records exported.
    if (ExportRegister(file) == 0)
      return "No register records exported";
    return "";
  }
  ExportFile file(path);
  std::string error = file.Error();
  // When the file could not be opened, the whole block is skipped and the text from ExportFile is
  // returned.
  if (std::FILE* f = file.Handle()) {
    const DataSet set = SetOf(letter);
    ReportProgress("", 0, 100);
    // Stays true until the last row has been reported. With 3 rows, a read that fails on the
    // second reports 2 of 3 and leaves it true; a failure on the third has already reached the
    // total.
    bool progressOpen = true;
    if (namesRow) {
      Line line(delimiter, q);
      for (const std::string& name : NamesOf(letter)) line.Text(name.c_str());
      line.Write(f);
      if (std::ferror(f)) error = kWriteFailed;
    }
    for (int row = 0; row < set.rows && error.empty(); ++row) {
      if (Passes(letter, row)) error = ExportRow(f, letter, row, delimiter, q);
      // Reported for skipped rows too, and after a failed one, before the loop's condition sees
      // the error.
      ReportProgress(set.progress, row + 1, set.rows);
      if (row + 1 == set.rows) progressOpen = false;
    }
    // An empty set or an early stop never reaches the total.
    if (progressOpen) ReportProgress(set.progress, 1, 1);
    // Close stands first in the condition so that it runs even after an error; the earlier error
    // text is then kept.
    if (!file.Close() && error.empty()) error = kWriteFailed;
    // A file cut short by a failure is not the export: none is left to be
    // taken for it.
    if (!error.empty()) file.Discard();
  }
  return error;
}

void ExportData(char letter, const std::vector<int>& accounts, char delimiter, const char* qualifier, int namesRow,
                const char* path) {
  // The report is offered only after an export without an error; a failure shows its message and
  // ends here.
  const std::string error = WriteExportFile(letter, accounts, delimiter, qualifier, namesRow, path);
  if (!error.empty()) {
    DispMessage(error.c_str(), MSG_FATAL);
    return;
  }
  if (AskQuestion("Export complete.\n\nDo you wish to generate a report", ANSWER_YES, 0) == ANSWER_YES)
    ReportDriver(ExportFormatReportId(letter), nullptr);
}
