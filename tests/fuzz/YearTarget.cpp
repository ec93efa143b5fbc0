// A whole fiscal year whose files were changed on disk: opened, checked
// with every repair accepted, read by the queries the registers and the
// reports ask and by one of the readers of whole record files (a report
// build or a register screen), posted to and the posting deleted again.
//
// The input's first byte chooses that reader; the rest is a list of
// changes to the files of a small sound year: a file byte (which file), a
// 16-bit offset, a length byte and that many bytes written there; a length
// of 0 cuts the file at the offset. One reader an input keeps each input
// quick, so that the fuzzer explores what the readers reach. Starting
// from sound files keeps most records readable, so the checks and postings
// run deep instead of stopping at the first bad header. The sound year
// itself must open and give every reader its answer before the first input,
// so that a target that no longer reaches the readers fails.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "common/ConfigFile.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "fuzz/FuzzTargets.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXAppData.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "reports/FinancialReports.h"
#include "reports/MemberStatements.h"
#include "reports/RptContext.h"
#include "reports/RptDriver.h"
#include "reports/RptOptions.h"
#include "reports/RptParams.h"
#include "reports/RptSelection.h"
#include "reports/ScheduleReports.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"

namespace fuzz {

namespace {

struct SoundYear {
  std::unique_ptr<fixture::FiscalYear> year;
  std::map<std::string, std::string> files;  // path -> bytes
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CloseYear() {
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
}

// What the readers found; the sound year's answers are checked.
struct Answers {
  int accounts = 0;         // entries of the account list
  int members = 0;          // entries of the member list
  int checkingEntries = 0;  // entries of account 101's register
  int checkingPayees = 0;   // payees of account 101
  int reports = 0;          // reports built whole
  int checkingRows = -1;    // rows of account 101's register screen (-1: it did not open)
};

// The questions the registers ask of every account's transactions, and the
// sums the reports and member screens ask per account and member.
void AskQueries(Answers& answers) {
  for (const char* type : {"ACCOUNT",  "IE-ACCT", "IER-ACCT", "AL-ACCT", "ALS-ACCT", "NR-ACCT",  "R-ACCT",
                           "ACCTTYPE", "ADULT",   "SCOUT",    "SUBUNIT", "MEMBER",   "PASSBOOK", "EQUIP",
                           "ECOND",    "ECAT1",   "ECAT2",    "FRIEND",  "SCHED",    "SCH-ACCT", "YEAR"}) {
    ListOfValues list;
    if (GetListOfValues(type, 1, &list) == 1) {
      if (std::string(type) == "ACCOUNT") answers.accounts = list.Count();
      if (std::string(type) == "MEMBER") answers.members = list.Count();
    }
  }
  LiveTransactionDates();
  const std::vector<int> byDate = TransRowsByDate();
  TransDateRanks();
  TransactionSlotFree();
  // Some transactions by id: the first rows in date order.
  std::vector<LONG> ids;
  for (std::size_t k = 0; k < byDate.size() && k < 8; ++k)
    ids.push_back(TransTable.keys[static_cast<std::size_t>(byDate[k])].id);
  ids.push_back(-1);
  for (LONG id : ids) LiveTransactionRow(id);
  // Bounded, so that a key table grown by the damage keeps the input quick.
  const int accounts = std::min(AcctTable.rowCount, 48);
  const int members = std::min(MemberTable.rowCount, 12);
  for (int row = 0; row < accounts; ++row) {
    const LONG account = AcctTable.keys[static_cast<std::size_t>(row)].number;
    const int entries = AccountEntryCount(account);
    AccountTransactionsByDate(account);
    for (LONG id : ids) AccountEntriesBefore(account, id);
    char number[9];
    LatestDigitNumber(account, number);
    const std::vector<std::string> payees = AccountPayees(account);
    if (!payees.empty()) LatestTransactionWithPayee(account, payees.front().c_str());
    if (account == 101) {
      answers.checkingEntries = entries;
      answers.checkingPayees = static_cast<int>(payees.size());
    }
    for (int member = 0; member < members; ++member) {
      int amount = 0, initial = 0, shares = 0, total = 0, schedule = -1;
      FindReserveRecord(static_cast<int>(account), member, &amount);
      SumMemberReserves(static_cast<int>(account), member, &initial, &shares, &total);
      SumSplitsForAcct(static_cast<int>(account), member, "20080101", "20081231", &total);
      PaymentScheduleOf(static_cast<int>(account), member, &schedule);
    }
  }
  int sum = 0;
  GetEquipValueChange("20080101", "20081231", &sum);
  GetEquipValueAt("20080101", "20081231", &sum);
  GetEquipOriginalValue("20081231", &sum);
  EquipmentRegisterFigures();
  CStringArray lines;
  GetReturnAddress(lines);
}

// Reports that read the year's record files whole: the financial statement
// (reserves, splits, shares), the member statements of every member
// (transaction details, dues payments, reserves) and the schedule list.
struct Report {
  int id;
  RptBuilder build;
};
constexpr Report kReports[] = {{2, BuildFinancialStatement},
                               {17, BuildMemberStatements},
                               {20, BuildMemberStatements},
                               {29, BuildMemberStatements},
                               {28, BuildScheduleListReport}};

// True when the report was built whole.
bool BuildReport(const Report& report) {
  std::snprintf(TempFolder, sizeof TempFolder, "%s", WorkFolder().c_str());
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (WorkFolder() + "/udata4.dat").c_str());
  RptContext* c = nullptr;
  if (!InitRpt(&c)) return false;
  bool built = false;
  c->reportId = report.id;
  if (AllocRptTables(report.id) == 1 && PrepareRptBuild(c)) {
    ClearRptActivity();
    RptOrder = report.id == 28 ? 'A' : 'N';
    RptTransOrder = 'D';
    RptOptionA = report.id == 2 ? 1 : 0;
    RptOptionB = 1;
    RptOptionC = RptOptionD = RptOptionG = RptOptionH = 0;
    RptOptionE = report.id == 28 ? 'Y' : 'N';
    RptOptionF = 'N';
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
    if (report.id == 2) SelectAcctsByClass(2);
    AcctCount = 0;
    for (int row = 0; row < AcctTable.rowCount && AcctCount < static_cast<int>(AcctList.size()); ++row)
      if (AcctTable.keys[static_cast<std::size_t>(row)].status != 2)
        AcctList[static_cast<std::size_t>(AcctCount++)] = AcctTable.keys[static_cast<std::size_t>(row)].number;
    built = report.build(c) == 1;
  }
  FreeRptTables();
  FreeRpt(&c);
  return built;
}

// The register screen of an account as the treasurer opens it; the rows
// its grid shows, or -1 when it did not open.
int OpenRegister(LONG number) {
  int pos = -1;
  AccountRecord account;
  if (FindAcctIndex(static_cast<int>(number), &pos) != 1 || pos < 0 ||
      ReadRecord(AcctFile, account, AcctTable.byNumber[static_cast<std::size_t>(pos)]) != 1)
    return -1;
  if (GXGetAppData()->m_pControlFactory == nullptr) GXInitLibrary(new CGXControlFactory);
  int rows = -1;
  automation::OnDialog(
      "Register",
      [&](HWND h) {
        if (auto* grid = dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(::GetDlgItem(h, IDC_TRG_GRID))))
          rows = static_cast<int>(grid->GetRowCount());
      },
      IDCANCEL);
  CTransGDlg dlg;
  dlg.m_account = account;
  dlg.DoModal();
  automation::ClearDialogRules();
  automation::ResetWindows();
  return rows;
}

// The readers of whole record files, one of which each input runs: the
// reports, and the register screens of the checking account and of the
// equipment account (which ends in the items' figures).
constexpr int kReaders = static_cast<int>(std::size(kReports)) + 2;

void RunReader(int reader, Answers& answers) {
  if (reader < static_cast<int>(std::size(kReports))) {
    if (BuildReport(kReports[reader])) ++answers.reports;
  } else if (reader == kReaders - 2) {
    answers.checkingRows = OpenRegister(101);
  } else {
    OpenRegister(399);
  }
}

SoundYear& Sound() {
  static SoundYear sound = [] {
    SoundYear s;
    s.year = std::make_unique<fixture::FiscalYear>(true, WorkFolder().c_str());
    CloseDataFiles();
    CloseReserveFile();
    CloseScheduleFiles();
    for (const auto& entry : std::filesystem::directory_iterator(s.year->folder()))
      if (entry.is_regular_file()) s.files[entry.path().string()] = ReadAll(entry.path().string());
    FuzzCheck(OpenDatabase(s.year->folder().c_str(), "08", 0) == 1, "the sound year opens");
    // Every reader reaches the sound year's records.
    Answers answers;
    AskQueries(answers);
    for (int reader = 0; reader < kReaders; ++reader) RunReader(reader, answers);
    FuzzCheck(answers.accounts >= 10 && answers.members == 4, "the sound year's lists hold its accounts and members");
    FuzzCheck(answers.checkingEntries > 2 && answers.checkingPayees > 0, "the sound year's register has entries");
    FuzzCheck(answers.reports == 5, "every report of the sound year is built");
    FuzzCheck(answers.checkingRows >= answers.checkingEntries, "the sound year's register screen shows its entries");
    CloseYear();
    return s;
  }();
  return sound;
}

}  // namespace

void FiscalYear(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  SoundYear& sound = Sound();
  std::map<std::string, std::string> files = sound.files;
  const int reader = size ? data[0] % kReaders : 0;
  std::size_t at = size ? 1 : 0;
  while (at + 4 <= size) {
    auto file = std::next(files.begin(), data[at] % files.size());
    std::string& bytes = file->second;
    std::size_t offset = (data[at + 1] | (data[at + 2] << 8)) % (bytes.size() + 64);
    std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
    at += 4;
    if (length == 0) {
      bytes.resize(std::min(offset, bytes.size()));
      continue;
    }
    if (bytes.size() < offset + length) bytes.resize(offset + length, '\0');
    std::copy(data + at, data + at + length, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    at += length;
  }
  for (const auto& [path, bytes] : files)
    WriteWhole(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

  if (OpenDatabase(sound.year->folder().c_str(), "08", 0) == 1) {
    ReachedReader();
    CheckDataIntegrity(0);
    Answers answers;
    AskQueries(answers);
    RunReader(reader, answers);
    TransactionDetail detail;
    fixture::StartTransaction(detail, NextTransId, 5, "20080601", 1, 1234, "F1", "Fuzz");
    detail.lines[0].account = 520;
    detail.lines[0].amount = 1234;
    detail.lines[0].factor = 1;
    // Either may be refused in books the fuzzer made (told): only that each
    // ends, whole or not made, counts.
    if (AddTransaction(&detail.transaction, detail.lines, detail.splits, detail.shares) == 1)
      static_cast<void>(DeleteTransaction(detail.transaction.id, 0));
  }
  CloseYear();
}

}  // namespace fuzz
