/*
 * Holds the decisions behind the wizard's pages, apart from their windows. A page's Activate
 * copies what the job knows into plain fields for the window to show, and its Next checks the
 * answers, stores them in the job and, on some pages, enables or disables later pages in the flow.
 * The job is the only state the pages share, so Activate must run again on each visit to pick up
 * what other pages changed. The fiscal year page also keeps per-year lists of its own, and
 * StatusRows breaks the status lines to the width of a list.
 */
#include "wizard/WizardPages.h"

#include <algorithm>

#include "common/DlgUtil.h"
#include "wizard/Conversion.h"
#include "wizard/Routines.h"
#include "wizard/WizardFlow.h"

namespace {

// Shows why the job refused an answer; a No to creating a folder needs no
// further word.
bool Refused(const CConversion& job) {
  if (!job.WasCancelled()) wiz::DispMessage(job.GetErrorText(), wiz::kError);
  // Returning false lets a page report the refusal and stay in one statement.
  return false;
}

std::vector<std::string> Sorted(std::vector<std::string> items) {
  // Compares in upper case so that capitals do not split the list. Names differing only in case
  // count as equal and keep the job's order, as the sort is stable.
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return wiz::ToUpper(a) < wiz::ToUpper(b); });
  return items;
}

}  // namespace

void ModePage::Activate(const CConversion& job) {
  text = "Normally, this conversion program is passed parameters that indicate the type of database being "
         "converted and the new installation location.  At least one of these parameters is invalid or "
         "missing.\n\nWhat type of database is being converted and where is the new installation?";
  types.clear();
  for (int t = 0; t <= 3; ++t) {
    // A temporary job is set to each type just to obtain its product name, which leaves the real
    // job untouched. The loop order makes the position in the list equal to the type.
    CConversion words;
    words.SetAppType(t);
    types.push_back(words.GetProductName());
  }
  // A type above 3 has no entry in the list. With type 5, for one, selected becomes -1, and Next
  // insists on a choice.
  selected = job.GetAppType() <= 3 ? job.GetAppType() : -1;
  folder = job.GetInstallFolder();
}

bool ModePage::Next(CConversion& job, int selectedType, const std::string& folderText) const {
  if (selectedType < 0) {
    wiz::DispMessage("A database type must be selected", wiz::kError);
    return false;
  }
  if (folderText.empty()) {
    wiz::DispMessage("An installation folder must be supplied", wiz::kError);
    return false;
  }
  // The folder is tried only after the type was accepted. If the folder is then refused, the type
  // stays set in the job.
  if (!job.SetAppType(selectedType) || !job.SetInstallFolder(folderText)) return Refused(job);
  return true;
}

void WelcomePage::Activate(const CConversion& job) {
  const std::string product = job.GetProductName();
  text = "Welcome to the " + product + " Conversion Wizard.  The following screens will walk you through the "
         "process of converting your old " + product + " database to the new format.  When you complete each "
         "screen, press Next to continue.  If you want to change your answers, you can press Back to return "
         "to previous screens.";
}

void SourcePage::Activate(const CConversion& job) {
  const std::string product = job.GetProductName();
  text = "Before I can convert your database to the new format, you'll have to tell me where it is located on "
         "your computer.\n\nIn what folder is the previous version of " + product + " installed?";
  label = "Previous " + product + " Location:";
  folder = job.GetOldFolder();
  driveRoot = job.GetDriveRoot();
}

bool SourcePage::Next(CConversion& job, WizardFlow& flow, const std::string& folderText,
                      const std::string& driveText) {
  // An earlier read counts only if it succeeded, the job still has an old folder and both answers
  // are unchanged. The folder is compared without regard to case, the drive root exactly.
  const bool same = read_ && !job.GetOldFolder().empty() && wiz::EqualNoCase(folderText, readFolder_) &&
                    driveText == readDriveRoot_;
  if (same) return true;
  job.SetDriveRoot(driveText);
  // The three steps run in this order and stop at the first failure, whose error text Refused
  // shows. The drive root is set ahead of them so that it is in place when they read.
  if (!job.SetOldFolder(folderText) || !job.ReadOldConfig() || !job.ScanOldData()) {
    // Forgets any earlier success, so pressing Next again with the same folder reads again instead
    // of being taken as unchanged.
    read_ = false;
    return Refused(job);
  }
  read_ = true;
  readFolder_ = folderText;
  readDriveRoot_ = driveText;
  // Only now are the version and the sub-units known. Version 1 with at least one sub-unit brings
  // in the adult page; any other result takes it out.
  flow.EnablePage(kSlotAdult, job.GetOldVersion() == 1 && !job.GetSubunits().empty());
  return true;
}

void AdultPage::Activate(const CConversion& job) {
  const std::string word = job.GetSubunitWord(false), Word = job.GetSubunitWord(true);
  const std::string product = job.GetProductName();
  label = "Adult " + Word + ":";
  title = "Adult " + Word + " Selection";
  text = "In the first version of " + product + " there was no distinct capability to track adults.  Many "
         "users created a special 'adults-only' " + word + " to track adults separately from scouts.  With the "
         "later versions, adults and scouts are automatically tracked separately.\n\nIf you created an "
         "adult-only " + word + ", please select it from the provided list.";
  items = Sorted(job.GetSubunits());
  // The job's choice must match an item exactly, case included. When it is not in the list, -1
  // leaves the list without a selection.
  auto it = std::find(items.begin(), items.end(), job.GetAdultSubunit());
  selected = it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

bool AdultPage::Next(CConversion& job, WizardFlow& flow, const std::string& selectedText) const {
  if (selectedText.empty() || job.ChooseAdultSubunit(selectedText)) return true;
  // The source page may have been disabled at the start because the job came with an old folder.
  // Enabling it lets Back reach it, where the folder can be given again.
  flow.EnablePage(kSlotSource, true);
  return Refused(job);
}

void SubunitQuestionPage::Activate(const CConversion& job) {
  const std::string word = job.GetSubunitWord(false), product = job.GetProductName();
  title = job.GetSubunitWord(true) + " Question";
  text = "In the latest version of " + product + ", " + word + "s may have passbooks of their own.  This means "
         "they can carry balances and be involved in transactions.  To have this same capability in previous "
         "versions, some users created 'dummy' scouts (or adults) with the names of " + word + "s.\n\nDid you "
         "create " + word + "s as scouts or adults to track their finances?";
}

void SubunitQuestionPage::Next(CConversion& job, WizardFlow& flow, bool answerYes) {
  yes = answerYes;
  // A No discards the members marked before. After a Yes they stay, so the identification page can
  // show them selected until its own Next replaces them.
  if (!answerYes) job.SetSubunitMembers({});
  flow.EnablePage(kSlotIdentification, answerYes);
}

void IdentificationPage::Activate(const CConversion& job) {
  title = job.GetSubunitWord(true) + " Selection";
  text = "To my right is a list of all members in the old database.  Please select the ones that are actually " +
         job.GetSubunitWord(false) + "s for financial tracking.";
  items = Sorted(job.GetMembers());
  selected.clear();
  // Each marked name selects the first item that begins with it. With the items "Fox 1" and "Fox
  // 2", the mark "Fox" selects only "Fox 1", and a second mark "Fox" finds the same item and adds
  // nothing.
  for (const std::string& marked : job.GetSubunitMembers()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].compare(0, marked.size(), marked) == 0) {
        if (std::find(selected.begin(), selected.end(), static_cast<int>(i)) == selected.end())
          selected.push_back(static_cast<int>(i));
        break;
      }
    }
  }
}

void IdentificationPage::Next(CConversion& job, const std::vector<std::string>& selectedTexts) const {
  job.SetSubunitMembers(selectedTexts);
}

void FiscalYearPage::Activate(const CConversion& job) {
  years_ = job.GetYears();
  folders_ = job.GetNewFolders();
  // years_, folders_, selection_ and inUse_ share one index, so the folder list is brought to the
  // number of years, with empty folders for those it lacks.
  folders_.resize(years_.size());
  // A year left unticked before lost its folder on the way out; it comes
  // back with its folder under the root, so that ticked it converts.
  for (std::size_t y = 0; y < years_.size(); ++y)
    if (folders_[y].empty()) folders_[y] = job.DefaultFolder(static_cast<int>(y));
  // Starting from "not in use" and "ticked", TickWhatIsLeft sees a change only for years whose
  // folder is in use, and so unticks just those. The folders must be filled in before it runs.
  inUse_.assign(years_.size(), 0);
  selection_.assign(years_.size(), 1);
  TickWhatIsLeft(job);
  rootEdit = job.GetRootFolder();
  text = "Here is a list of all available years for which there is data. Please select the ones you wish to "
         "convert and identify the folders in which to store the converted data.";
  position_ = 0;
  // The last position puts the final year in the first row: ten years give a maximum of 9, with
  // five hidden rows below. Six years or fewer give 0, which holds the position in place.
  rangeMax_ = ScrollEnabled() ? static_cast<int>(years_.size()) - 1 : 0;
}

std::vector<FiscalYearPage::Row> FiscalYearPage::Rows() const {
  std::vector<Row> rows(kRows);
  for (int i = 0; i < kRows; ++i) {
    // With eight years and position 4, rows 0 to 3 show the years at 4 to 7, and rows 4 and 5 keep
    // their defaults, which hide them.
    std::size_t y = static_cast<std::size_t>(position_ + i);
    if (y >= years_.size()) continue;
    rows[static_cast<std::size_t>(i)] = {true, years_[y] + ":", selection_[y] != 0, folders_[y], selection_[y] != 0};
  }
  return rows;
}

void FiscalYearPage::EditRow(int row, bool checked, const std::string& folder) {
  std::size_t y = static_cast<std::size_t>(position_ + row);
  // Ignores a row outside the six or past the last year, so no year is changed by a row that shows
  // none.
  if (row < 0 || row >= kRows || y >= years_.size()) return;
  selection_[y] = checked ? 1 : 0;
  folders_[y] = folder;
}

void FiscalYearPage::Scroll(int code, int thumb) {
  int p = position_;
  switch (code) {
    case kLineUp: p -= 1; break;
    case kLineDown: p += 1; break;
    case kPageUp: p -= kRows; break;
    case kPageDown: p += kRows; break;
    case kTop: p = 0; break;
    case kBottom: p = rangeMax_; break;
    case kThumb: p = thumb; break;
    default: break;
  }
  // Steps past either end stop there. With a maximum of 9, a page down from 7 would reach 13 and
  // becomes 9; a page up from 2 would reach -4 and becomes 0.
  position_ = std::clamp(p, 0, rangeMax_);
}

void FiscalYearPage::ResetFolders(CConversion& job) {
  // When the job refuses the root, the error is shown and the folders stay as they were. The ticks
  // are worked out again either way, and the list returns to its first year.
  if (job.SetRootFolder(rootEdit)) folders_ = job.GetNewFolders();
  else Refused(job);
  folders_.resize(years_.size());
  TickWhatIsLeft(job);
  position_ = 0;
}

void FiscalYearPage::TickWhatIsLeft(const CConversion& job) {
  // Every year is ticked but those whose folder holds the year's books,
  // whatever a configuration lists (a run again after a failed one converts
  // what that run left); a tick the user set stays until the year's state
  // in its folder changes.
  for (std::size_t y = 0; y < years_.size(); ++y) {
    const unsigned inUse = job.YearInUse(static_cast<int>(y), folders_[y]) ? 1 : 0;
    // Only a change of state moves the tick. A year going from in use to free is ticked again,
    // while one the user unticked in a free folder stays unticked, since its state is 0 both
    // times.
    if (inUse != inUse_[y]) selection_[y] = inUse ? 0 : 1;
    inUse_[y] = inUse;
  }
}

bool FiscalYearPage::Next(CConversion& job) {
  // A year left out keeps its folder only when that holds its books, which
  // the run lists in the configuration.
  for (std::size_t y = 0; y < years_.size(); ++y)
    if (!selection_[y] && !inUse_[y]) folders_[y].clear();
  // The selection goes to the job before the folders, and a refusal of the folders keeps the page
  // open.
  job.SetYearSelection(selection_);
  if (!job.SetNewFolders(folders_)) return Refused(job);
  return true;
}

std::string FiscalYearPage::BrowseTitle(int row) const {
  // A negative row stands for the root folder; the window passes -1 for it. A row past the last
  // year gets an empty title.
  if (row < 0) return "Root Folder";
  std::size_t y = static_cast<std::size_t>(position_ + row);
  return y < years_.size() ? years_[y] + " Data Folder" : std::string();
}

void StartPage::Activate(const CConversion&) {
  text = "I now have all the information I need to run the conversion.  If you want to review your parameters, "
         "select Back.\n\nIf you're ready to convert the database, select Next to "
         "start the process.";
}

bool StartPage::Next(CConversion& job) const {
  SetWaitCursor(1);
  // The outcome is not returned here: the job keeps it, and StatusPage::Activate reads it from
  // there.
  job.ConvertAll();
  SetWaitCursor(0);
  // The run has shown its failure already and went through every year: a
  // damaged year is an error of that year on the status page, and running
  // again from here would only meet the same damage.
  return true;
}

void StatusPage::Activate(const CConversion& job) {
  const std::string head = "Here are the results of the database conversion.  ";
  const std::string advice = "Please try the conversion again and be sure to review your conversion parameters "
                             "carefully.  If it fails again, contact Brindlex Software, Inc. for help.";
  switch (job.GetResult()) {
    case kStatusCancelled: text = "Since you cancelled the conversion, there are no results to report."; break;
    case kStatusSuccessful:
      text = head + "As you can see, all selected years converted properly, so it's ready for use.\n\nHappy Scouting!";
      break;
    case kStatusError: text = head + "As you can see, some of the conversion failed.  " + advice; break;
    // Any result other than the three named above is reported as a serious problem.
    default: text = head + "There were some serious problems.  " + advice; break;
  }
  lines = job.GetStatusLines();
}

std::vector<std::string> StatusRows(const std::vector<std::string>& lines, int room,
                                    const std::function<int(const std::string&)>& width) {
  // Where a line goes on: under its words, past the name and its tab.
  const std::string goesOn = "\t\t";
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::string rest = line;
    std::string lead;  // "" for a line's first row, goesOn after
    while (width(lead + rest) > room) {
      // The longest part that fits, ended at a blank where one is.
      std::size_t fits = 0;
      while (fits < rest.size() && width(lead + rest.substr(0, fits + 1)) <= room) ++fits;
      // (A blank at the first place would leave the row empty; a row holds
      // a character at least.)
      const std::size_t blank = rest.rfind(' ', fits);
      // Without a usable blank the word itself is cut. Taking at least one character makes each
      // pass shorten the rest, so the loop ends even when nothing fits.
      const std::size_t cut = blank != std::string::npos && blank > 0 ? blank : std::max<std::size_t>(fits, 1);
      rows.push_back(lead + rest.substr(0, cut));
      // Blanks and tabs at the break are dropped, so the next row begins with a word right at its
      // tab stop.
      const std::size_t next = rest.find_first_not_of(" \t", cut);
      rest = next == std::string::npos ? std::string() : rest.substr(next);
      lead = goesOn;
      if (rest.empty()) break;
    }
    // An empty status line still gets its empty row. A line that ended in nothing but blanks after
    // a break gets no further row.
    if (!rest.empty() || lead.empty()) rows.push_back(lead + rest);
  }
  return rows;
}
