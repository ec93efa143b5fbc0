#include "app/RolloverDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "common/DialogHelp.h"
#include "app/NewYearHolds.h"
#include "app/Rollover.h"
#include "app/RolloverLosses.h"
#include "app/YearRelisting.h"
#include "common/UnitIcon.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/FolderDialog.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/StrUtil.h"
#include "platform/controls/CtlScrollBar.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace {

constexpr int kFirstYear = 1980;

int CurrentYear() { return std::atoi(CurrentFiscalYear); }

// `path` without the slashes at its end (a lone "/" stays).
std::string WithoutEndSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder `path` names, with its last name as the folder above lists it
// when only the case differs (a year folder made elsewhere as "FY2009"):
// the folder above opened as its owner, no link on its way, and listed
// once. A listing that does not answer leaves `path` as given.
std::string FolderAsListed(const std::string& path) {
  const std::string whole = WithoutEndSlashes(path);
  const std::string name = NameIn(whole);
  if (name.empty() || name == "." || name == "..") return path;
  const std::string above = FolderHolding(whole);
  std::vector<OwnedFolder::Entry> entries;
  if (OwnedFolder::Open(above).List(&entries).answer != LookAnswer::kFolder) return path;
  const std::string listed = YearFolder::NameAsListed(entries, name);
  return listed == name ? path : JoinPath(above, listed);
}

void ReplaceFirst(std::string& text, size_t from, const std::string& what, const std::string& with) {
  const size_t at = text.find(what, from);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The rollover's options as the dialog's fields give them, the first
// month's abbreviation kept with them.
class ChosenOptions {
 public:
  explicit ChosenOptions(const RolloverFields& f) {
    std::snprintf(abbr_, sizeof abbr_, "%.3s", f.firstMonth);
    options_ = RolloverOptions{abbr_,
                               std::strlen(f.firstMonth) > 4 ? std::atoi(f.firstMonth + 4) : 0,
                               f.keepAllAccounts,
                               f.budgetMode == '1' ? 0 : f.budgetMode == '2' ? 1 : 2,
                               f.keepAllFriends ? 0 : std::atoi(f.years),
                               f.year};
  }
  ChosenOptions(const ChosenOptions&) = delete;
  ChosenOptions& operator=(const ChosenOptions&) = delete;
  const RolloverOptions& Options() const { return options_; }

 private:
  char abbr_[4] = "";
  RolloverOptions options_{};
};

// The question before a year is replaced (a listed year, or one whose books
// lie in the chosen folder): what of its books the rollover the dialog
// holds loses, when they can be read, and what a year's own books there
// are to the relisting (`ownBooks`, RolloverOwnBooksWords).
std::string OverwriteQuestion(const char* year, const YearBooks& books, const RolloverFields& fields,
                              const std::string& ownBooks = std::string()) {
  const std::string name = std::string("FY") + (year + 2);
  std::string text = name + " already exists.";
  const ChosenOptions chosen(fields);
  const std::string lost = RolloverLossesText(LossesOfReplacing(books, chosen.Options()), name,
                                              std::string("FY") + FiscalYearYY);
  if (!lost.empty()) text += "  " + lost;
  if (!ownBooks.empty()) text += "\n\n" + ownBooks;
  return text + "\n\nDo you wish to overwrite it";
}

}  // namespace

void DefaultRolloverFolder(const char* folder, const char* newYear, char* out, size_t size) {
  std::string path = folder ? folder : "";
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) {
    const std::string last = path.substr(slash);
    if (last.find(CurrentFiscalYear) != std::string::npos) {
      ReplaceFirst(path, slash, CurrentFiscalYear, newYear);
    } else if (last.find(FiscalYearYY) != std::string::npos) {
      ReplaceFirst(path, slash, FiscalYearYY, std::string(newYear).substr(2));
    } else {
      char yearFolder[MAX_PATH];
      GetYearFolder(0, ProgramFolder, newYear, yearFolder);
      path = yearFolder;
    }
  }
  // A year folder made elsewhere may differ in case ("FY2009").
  std::snprintf(out, size, "%s", FolderAsListed(path).c_str());
}

namespace {

// The rollover's budget mode (0 keep, 1 from the actual figures, 2 none)
// for the dialog's choice.
int BudgetModeOf(const RolloverFields& f) { return ChosenOptions(f).Options().budgetMode; }

}  // namespace

int XferRollover(int save, RolloverFields& f, std::vector<FreedReserve>* freed) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "ROVER");
  if (!save) {
    char year[16];
    std::snprintf(year, sizeof year, "%d", CurrentYear() + 1);
    CopyText(f.year, sizeof f.year, year);
    const int month = FiscalFirstMonth >= 0 && FiscalFirstMonth < 12 ? FiscalFirstMonth : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", MonthAbbrs[month], FiscalStartYear + 1);
    CopyText(f.firstMonth, sizeof f.firstMonth, text);
    DefaultRolloverFolder(CurrentYearNode ? CurrentYearNode->folder : "", f.year, f.folder, sizeof f.folder);
    char value[8];
    GetSettingText(s, 'A', "Y", value);
    f.keepAllAccounts = value[0] == 'Y';
    GetSettingText(s, 'B', "2", value);
    f.budgetMode = value[0] == '1' || value[0] == '3' ? value[0] : '2';
    GetSettingText(s, 'C', "Y", value);
    f.keepAllFriends = value[0] == 'Y';
    GetSettingText(s, 'D', "3", value);
    std::snprintf(f.years, sizeof f.years, "%c", value[0] ? value[0] : '3');
    CloseSettingsSection(s);
    return 1;
  }
  PutSettingText(s, 'A', f.keepAllAccounts ? "Y" : "N");
  const char mode[2] = {f.budgetMode, 0};
  PutSettingText(s, 'B', mode);
  PutSettingText(s, 'C', f.keepAllFriends ? "Y" : "N");
  PutSettingText(s, 'D', f.years);
  CloseSettingsSection(s);
  const ChosenOptions chosen(f);
  const RolloverOptions& o = chosen.Options();
  return DoRollover(f.folder, o.firstMonth, o.firstMonthYear, std::atoi(f.year), o.keepAll, o.budgetMode,
                    o.friendYears, &f.agreed, freed);
}

CRolloverDlg::CRolloverDlg(CWnd* parent) : CDialog(IDD_ROLLOVER, parent) {}

void CRolloverDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_RO_YEAR, m_strYear);
  DDX_Text(pDX, IDC_RO_MONTH, m_strMonth);
  // The folder shown as words show it (a name the program cannot show
  // with "?"), taken as the folder it was filled with while it shows it so.
  if (pDX->m_bSaveAndValidate) m_strFolder = m_folderField.Taken(static_cast<const char*>(Text(IDC_RO_FOLDER))).c_str();
  else m_folderField.Fill(this, IDC_RO_FOLDER, static_cast<const char*>(m_strFolder));
  DDX_Check(pDX, IDC_RO_KEEP_ACCOUNTS, m_fields.keepAllAccounts);
  DDX_Text(pDX, IDC_RO_YEARS, m_strYears);
}

CString CRolloverDlg::Text(int id) const {
  char text[300] = "";
  if (CWnd* w = GetDlgItem(id)) w->GetWindowText(text, sizeof text);
  return CString(text);
}

BOOL CRolloverDlg::OnInitDialog() {
  const int budgetRadio = m_fields.budgetMode == '2'   ? IDC_RO_BUDGET_ACTUAL
                          : m_fields.budgetMode == '3' ? IDC_RO_BUDGET_EXCLUDE
                                                       : IDC_RO_BUDGET_OLD;
  CheckRadioButton(IDC_RO_BUDGET_OLD, IDC_RO_BUDGET_EXCLUDE, budgetRadio);
  CheckRadioButton(IDC_RO_FRIENDS_ALL, IDC_RO_FRIENDS_EXCLUDE,
                   m_fields.keepAllFriends ? IDC_RO_FRIENDS_ALL : IDC_RO_FRIENDS_EXCLUDE);
  ShowUnitIcon(this, IDC_SHELL_ICON);
  if (CWnd* title = GetDlgItem(IDC_SHELL_TITLE)) SetBoldFont(title->GetSafeHwnd());
  const struct {
    int id, limit;
  } limits[] = {{IDC_RO_YEAR, 4}, {IDC_RO_MONTH, 8}, {IDC_RO_FOLDER, 259}, {IDC_RO_YEARS, 1}};
  for (const auto& l : limits)
    if (CWnd* edit = GetDlgItem(l.id)) edit->SendMessage(EM_LIMITTEXT, l.limit, 0);
  m_yearMax = CurrentYear() + 10;
  const int month = MonthAbbrIndex(m_fields.firstMonth);
  const struct {
    int id, low, high, pos;
  } spins[] = {{IDC_RO_YEAR_SPIN, kFirstYear, m_yearMax, std::atoi(m_fields.year)},
               {IDC_RO_MONTH_SPIN, 1, 120, 49 + (month < 0 ? 0 : month)},
               {IDC_RO_YEARS_SPIN, 1, 3, std::atoi(m_fields.years)}};
  for (const auto& s : spins) {
    if (CWnd* bar = GetDlgItem(s.id)) {
      ::SetScrollRange(bar->GetSafeHwnd(), SB_CTL, s.low, s.high, FALSE);
      ::SetScrollPos(bar->GetSafeHwnd(), SB_CTL, s.pos, FALSE);
    }
  }
  m_strYear = m_fields.year;
  m_strMonth = m_fields.firstMonth;
  m_strFolder = m_fields.folder;
  m_strYears = m_fields.years;
  m_bChanged = 0;
  CDialog::OnInitDialog();
  CenterWindow();
  EnableYears();
  if (m_browse.SubclassDlgItem(IDC_RO_BROWSE, this)) m_browse.SetBitmaps(325, 0, 0);
  return TRUE;
}

void CRolloverDlg::EnableYears() {
  const BOOL enable = IsDlgButtonChecked(IDC_RO_FRIENDS_ALL) != BST_CHECKED;
  for (int id : {IDC_RO_YEARS_LABEL, IDC_RO_YEARS})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CRolloverDlg::NormaliseFirstMonth() {
  CString text = Text(IDC_RO_MONTH);
  char message[128];
  if (ValidateDateTimeField(text, DF_MON_YYYY, nullptr, nullptr, message)) return;
  for (int code : {DF_MM_YY_SPLIT, DF_MM_DD_YY_SPLIT, DF_MMDDYY}) {
    if (!ValidateDateTimeField(text, code, nullptr, nullptr, message)) continue;
    char converted[32];
    FormatDate(text, code, DF_MON_YYYY, converted);
    CapitalizeWords(converted);
    SetDlgItemText(IDC_RO_MONTH, converted);
    return;
  }
}

void CRolloverDlg::FirstMonthFollowsYear(const CString& before) {
  const int year = std::atoi(Text(IDC_RO_YEAR));
  if (year < kFirstYear || year > m_yearMax) return;
  // The folder follows as well while it is the one proposed for the year
  // before: one the treasurer chose stays.
  if (CurrentYearNode) {
    char was[sizeof m_fields.folder], now[sizeof m_fields.folder];
    DefaultRolloverFolder(CurrentYearNode->folder, before, was, sizeof was);
    DefaultRolloverFolder(CurrentYearNode->folder, Text(IDC_RO_YEAR), now, sizeof now);
    const std::string shown = m_folderField.Taken(static_cast<const char*>(Text(IDC_RO_FOLDER)));
    if (shown == was || SameFolderPath(shown, was)) {
      m_folderField.Fill(this, IDC_RO_FOLDER, std::string(now));
      m_strFolder = now;
    }
  }
  int month = MonthAbbrIndex(Text(IDC_RO_MONTH));
  if (month < 0) month = FiscalFirstMonth >= 0 && FiscalFirstMonth < 12 ? FiscalFirstMonth : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%s %d", MonthAbbrs[month], year - (CurrentYear() - FiscalStartYear));
  SetDlgItemText(IDC_RO_MONTH, text);
}

void CRolloverDlg::Browse() {
  CFolderDialog dlg(TRUE, nullptr, nullptr, CFolderDialog::kFlags, nullptr, this);
  const std::string start = m_folderField.Taken(static_cast<const char*>(Text(IDC_RO_FOLDER)));
  dlg.Prepare(start.c_str());
  if (dlg.DoModal() != IDOK) return;
  m_folderField.Fill(this, IDC_RO_FOLDER, std::string(dlg.GetFolder()));
  m_bChanged = 1;
}

BOOL CRolloverDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_ROLLOVER))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == EN_CHANGE) m_bChanged = 1;
  if (code == BN_CLICKED) {
    if (id == IDC_RO_BROWSE) {
      Browse();
      return TRUE;
    }
    if (id != IDOK && id != IDCANCEL) m_bChanged = 1;
    if (id == IDC_RO_FRIENDS_ALL || id == IDC_RO_FRIENDS_EXCLUDE) EnableYears();
  }
  if (id == IDC_RO_MONTH && code == EN_KILLFOCUS) NormaliseFirstMonth();
  // A year typed in this visit of its field takes the first month with it;
  // the focus passing through changes nothing.
  if (id == IDC_RO_YEAR && code == EN_SETFOCUS) m_yearAtFocus = Text(IDC_RO_YEAR);
  if (id == IDC_RO_YEAR && code == EN_KILLFOCUS && Text(IDC_RO_YEAR) != m_yearAtFocus) {
    FirstMonthFollowsYear(m_yearAtFocus);
    m_yearAtFocus = Text(IDC_RO_YEAR);
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CRolloverDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  m_bChanged = 1;
  const int step = code == SB_LINEUP ? 1 : code == SB_LINEDOWN ? -1 : 0;
  const int id = bar ? bar->GetDlgCtrlID() : 0;
  if (step == 0 || id == 0) {
    CDialog::OnVScroll(code, pos, bar);
    return;
  }
  char text[32];
  if (id == IDC_RO_YEAR_SPIN || id == IDC_RO_YEARS_SPIN) {
    const int editId = id == IDC_RO_YEAR_SPIN ? IDC_RO_YEAR : IDC_RO_YEARS;
    const int low = id == IDC_RO_YEAR_SPIN ? kFirstYear : 1;
    const int high = id == IDC_RO_YEAR_SPIN ? m_yearMax : 3;
    const CString before = Text(editId);
    const int value = std::atoi(before) + step;
    if (value >= low && value <= high) {
      std::snprintf(text, sizeof text, "%d", value);
      SetDlgItemText(editId, text);
      if (id == IDC_RO_YEAR_SPIN) FirstMonthFollowsYear(before);
    }
  } else if (id == IDC_RO_MONTH_SPIN) {
    const CString now = Text(IDC_RO_MONTH);
    int month, year;
    if (now.GetLength() == 8) {
      month = MonthAbbrIndex(now);
      if (month < 0) month = 0;
      year = std::atoi(static_cast<const char*>(now) + 4);
    } else {
      month = (TodayDate[4] - '0') * 10 + (TodayDate[5] - '0') - 1;
      year = std::atoi(std::string(TodayDate, 4).c_str());
      if (month < 0 || month > 11) month = 0;
    }
    month += step;
    if (month > 11) {
      month = 0;
      ++year;
    } else if (month < 0) {
      month = 11;
      --year;
    }
    std::snprintf(text, sizeof text, "%s %d", MonthAbbrs[month], year);
    SetDlgItemText(IDC_RO_MONTH, text);
  }
}

void CRolloverDlg::Refuse(const char* message, int focusId) {
  if (message && *message) DispMessage(message, MSG_WARNING);
  if (CWnd* w = GetDlgItem(focusId)) SetFocusHwnd(w->GetSafeHwnd());
}

HWND CRolloverDlg::Item(int id) { return GetDlgItem(id) ? GetDlgItem(id)->GetSafeHwnd() : nullptr; }

bool CRolloverDlg::CheckYear(char (&year)[16]) {
  char message[320], low[16], high[32], field[300];
  std::snprintf(low, sizeof low, "%d", kFirstYear);
  std::snprintf(high, sizeof high, "%d", m_yearMax);
  CopyText(field, sizeof field, m_strYear);
  if (!ValidateDlgField("Fiscal Year", field, 1, FIELD_NUMBER, VN_WHOLE, low, high, Item(IDC_RO_YEAR), message)) {
    Refuse(message, IDC_RO_YEAR);
    return false;
  }
  std::snprintf(year, sizeof year, "%d", std::atoi(field));
  m_listedAsked.clear();
  m_listedAsFound = BooksAsFound();
  if (const FiscalYearNode* existing = FindYearNode(year, 0, &YearList)) {
    if (std::strcmp(year, CurrentFiscalYear) == 0) {
      Refuse("You may not rollover to the current year", IDC_RO_YEAR);
      return false;
    }
    // The answer holds for that folder holding what it holds now.
    m_listedAsked = existing->folder;
    const YearFolder folder(existing->folder, existing->year + 2);
    const YearBooks books(folder);
    m_listedAsFound = books.AsFound();
    if (AskQuestion(OverwriteQuestion(existing->year, books, m_fields).c_str(), ANSWER_NO, 0) != ANSWER_YES) {
      std::snprintf(message, sizeof message, "FY%s already exists.", year + 2);
      Refuse(message, IDC_RO_YEAR);
      return false;
    }
  }
  return true;
}

// The folder typed, checked as a field (made where the treasurer agrees)
// and taken as its absolute path into the fields; empty, told, where it
// cannot be the new year's folder.
std::string CRolloverDlg::TakeFolderField() {
  char message[kFieldMessageRoom], field[kPathTextRoom];
  CopyText(field, sizeof field, m_strFolder);
  // Whether anything stood under the name before the field's check (which
  // may make the folder), as the treasurer sees it: the folder above opened
  // as picked (its links followed), the name looked at in it.
  const std::string typed = WithoutEndSlashes(field);
  const bool existed =
      !OwnedFolder::OpenPicked(FolderHolding(typed)).LookAt(NameIn(typed), LookFor::kFolder).NotThere();
  if (!ValidateDlgField("Fiscal Year Folder", field, 1, FIELD_PATH, VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE,
                        nullptr, nullptr, Item(IDC_RO_FOLDER), message)) {
    // A No to creating the folder needs no further word.
    const bool declined = !existed && std::strstr(message, "does not exist") != nullptr && field[0];
    Refuse(declined ? "" : message, IDC_RO_FOLDER);
    return std::string();
  }
  // A relative folder would follow the working folder of the moment: the
  // year is recorded under its absolute folder.
  RolloverFields& f = m_fields;
  const std::string absolute = AbsoluteFolder(field);
  if (absolute.size() >= sizeof f.folder) {
    Refuse("Fiscal Year Folder:  The folder's name is too long", IDC_RO_FOLDER);
    return std::string();
  }
  m_strFolder = absolute.c_str();
  m_folderField.Fill(this, IDC_RO_FOLDER, absolute);
  CopyText(f.folder, sizeof f.folder, absolute.c_str());
  if (SameFolderPath(absolute, ProgramFolder)) {
    Refuse("You may not use the program's folder as a data folder", IDC_RO_FOLDER);
    return std::string();
  }
  // The copy into the loaded year's own folder would write over the files
  // it reads.
  if (IsLoadedYearFolder(absolute.c_str())) {
    Refuse(kLoadedYearFolderRefusal, IDC_RO_FOLDER);
    return std::string();
  }
  return absolute;
}

bool CRolloverDlg::CheckFolder(const char* year, RolloverAgreement* beside) {
  const std::string absolute = TakeFolderField();
  if (absolute.empty()) return false;
  // Another listed year's folder is taken only as the treasurer agrees.
  if (!NewYearFolderTaken(year, absolute, beside)) {
    Refuse(nullptr, IDC_RO_FOLDER);
    return false;
  }
  RolloverFields& f = m_fields;
  // Books of the year in the chosen folder that the list does not name
  // there (a year another program folder made or finished there, or one
  // an operation left half done) are replaced only when the treasurer
  // says so, as a listed year is.
  const FiscalYearNode* listed = FindYearNode(year, 0, &YearList);
  // A folder that cannot be looked at, or is reached through a link, is
  // never taken for one free of the year: the rollover refuses it.
  std::vector<std::string> books;
  const Look look = YearFolder(absolute, year + 2).RecordFiles(&books);
  if (!look.NotThere() && look.answer != LookAnswer::kFolder) {
    Refuse(("Fiscal Year Folder:  " + LookText(absolute, look) + ". " + LookMendSentence(look)).c_str(), IDC_RO_FOLDER);
    return false;
  }
  const bool there = !books.empty() || HalfDoneOperationLeft(absolute, year + 2);
  // What is agreed to is the folder holding what it holds as the question
  // (or none) is asked: the run replaces nothing else unasked.
  const YearFolder chosen(absolute, year + 2);
  const YearBooks chosenBooks(chosen);
  f.agreed = RolloverAgreement{};
  f.agreed.books = chosenBooks.AsFound();
  if (!there) return true;
  if (listed && SameFolderPath(listed->folder, absolute)) {
    // Asked about with the year (CheckYear).
    f.agreed.books = SameFolderPath(m_listedAsked, absolute) ? m_listedAsFound : BooksAsFound();
    return true;
  }
  // A year's own books there are named as such, with whether the rollover
  // offers to list them where they lie or why not: the treasurer agrees to
  // their replacement knowing it.
  bool refuses = false;
  const std::string ownBooks = RolloverOwnBooksWords(year, absolute, &refuses);
  if (refuses) {
    Refuse(("The rollover into fiscal year " + std::string(year) + " cannot replace what lies in " + absolute + ". " +
            ownBooks)
               .c_str(),
           IDC_RO_FOLDER);
    return false;
  }
  if (AskQuestion(OverwriteQuestion(year, chosenBooks, f, ownBooks).c_str(), ANSWER_NO, 0) != ANSWER_YES) {
    Refuse(("FY" + std::string(year + 2) + " already exists.").c_str(), IDC_RO_FOLDER);
    return false;
  }
  f.agreed.words = ownBooks;
  return true;
}

void CRolloverDlg::OnOK() {
  // Enter with the keys still in a year typed: the first month follows it
  // first, as leaving the field does.
  if (::GetFocus() == Item(IDC_RO_YEAR) && Text(IDC_RO_YEAR) != m_yearAtFocus) {
    FirstMonthFollowsYear(m_yearAtFocus);
    m_yearAtFocus = Text(IDC_RO_YEAR);
  }
  if (!UpdateData(TRUE)) return;
  RolloverFields& f = m_fields;
  CopyText(f.year, sizeof f.year, m_strYear);
  CopyText(f.firstMonth, sizeof f.firstMonth, m_strMonth);
  CopyText(f.folder, sizeof f.folder, m_strFolder);
  f.budgetMode = IsDlgButtonChecked(IDC_RO_BUDGET_OLD) == BST_CHECKED      ? '1'
                 : IsDlgButtonChecked(IDC_RO_BUDGET_ACTUAL) == BST_CHECKED ? '2'
                                                                           : '3';
  f.keepAllFriends = IsDlgButtonChecked(IDC_RO_FRIENDS_ALL) == BST_CHECKED;
  CopyText(f.years, sizeof f.years, m_strYears);

  char year[16], message[320], field[300];
  if (!CheckYear(year)) return;
  // Refused, or asked of, as the rollover's own check would, before the
  // folder's questions; what was agreed to goes with the folder's.
  RolloverAgreement beside;
  if (!NewYearFollowsLoaded(std::atoi(year), &beside)) {
    Refuse(nullptr, IDC_RO_YEAR);
    return;
  }
  // The field's form alone: the months the new year may start in are the
  // one range its open takes, which the rollover's check names.
  CopyText(field, sizeof field, m_strMonth);
  if (!ValidateDlgField("First Month", field, 1, FIELD_DATE, DF_MON_YYYY, nullptr, nullptr, Item(IDC_RO_MONTH),
                        message)) {
    Refuse(message, IDC_RO_MONTH);
    return;
  }
  {
    const ChosenOptions chosen(f);
    if (!NewYearMonthsTaken(std::atoi(year), chosen.Options().firstMonth, chosen.Options().firstMonthYear,
                            &beside)) {
      Refuse(nullptr, IDC_RO_MONTH);
      return;
    }
  }
  if (!CheckFolder(year, &beside)) return;
  f.agreed.sharedMonthsStart = beside.sharedMonthsStart;
  f.agreed.notFollowingAgreed = beside.notFollowingAgreed;
  f.agreed.besideFolder = beside.besideFolder;
  if (!f.keepAllFriends) {
    CopyText(field, sizeof field, m_strYears);
    if (!ValidateDlgField("Years", field, 1, FIELD_NUMBER, VN_WHOLE, "1", "3", Item(IDC_RO_YEARS), message)) {
      Refuse(message, IDC_RO_YEARS);
      return;
    }
  }
  EndDialog(IDOK);
}

void CRolloverDlg::OnCancel() {
  if (m_bChanged && AskCancelProcess("rollover") != ANSWER_YES) return;
  EndDialog(IDCANCEL);
}

namespace {

void RunRollover() {
  CRolloverDlg dlg;
  XferRollover(0, dlg.m_fields);
  if (dlg.DoModal() != IDOK) return;
  const std::string old = CurrentFiscalYear;
  std::vector<FreedReserve> freed;
  if (XferRollover(1, dlg.m_fields, &freed) != 1) return;
  // The rollover ends saying what the new year holds, read from it as it
  // opened, and what became of the reserves it holds for no member.
  const std::string holds = NewYearHoldsText(old.c_str(), BudgetModeOf(dlg.m_fields), &freed);
  if (!holds.empty()) DispMessage(holds.c_str(), MSG_INFORMATION);
}

}  // namespace

void InstallFiscalYearCommands() { RegisterCommand(ID_FILE_ROLLOVER, RunRollover); }
