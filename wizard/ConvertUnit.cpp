// Converter of the unit file: key and value lines copied into the new year
// folder, the keys of older versions dropped, the old address rewritten,
// and what later converters of the year need left in the job.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/Address.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "store/BooksYear.h"
#include "store/FiscalYearMonths.h"
#include "store/Records.h"
#include "store/UnitInfo.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"

// The address lines of an older unit file, as many as it had.
struct OldUnitAddress {
  std::vector<std::string> slots;
  int cut = 0;  // lines and characters that do not fit
};

namespace {

bool Has(const std::string& key, const char* part) { return key.find(part) != std::string::npos; }

constexpr int kAddressSlots = 3;
constexpr std::size_t kAddressWidth = 26;

// The new file holds two address lines of 26 characters and the city,
// state and zip of the old last line; the lines that do not fit are
// counted. Empty when the old file had no address.
std::string NewAddressText(OldUnitAddress& address) {
  std::vector<std::string>& slots = address.slots;
  if (static_cast<int>(slots.size()) > kAddressSlots) {
    // The last line holds city, state and zip: the lines before it that
    // do not fit go.
    address.cut += static_cast<int>(slots.size()) - kAddressSlots;
    std::string last = slots.back();
    slots.resize(kAddressSlots);
    slots.back() = last;
  }
  if (slots.empty()) return std::string();
  char lineBuf[32], city[32] = {}, state[3] = {}, zip[11] = {};
  CopyText(lineBuf, 28, slots.back().c_str());
  SplitCityStateZip(lineBuf, city, state, zip);
  slots.back() = lineBuf;
  slots.resize(kAddressSlots);
  return "ADDRESS = " + slots[0] + "\nADDRESS = " + slots[1] + "\nCITY = " + city + "\nSTATE = " + state +
         "\nZIP = " + zip + "\n";
}

}  // namespace

bool CConversion::TakeOlderUnitLine(const std::string& key, const std::string& value, OldUnitAddress& address) {
  if (Has(key, "UNIT TYPE") || Has(key, "UNIT NUMBER") || Has(key, "CONFIGURATION")) return true;
  if (Has(key, "ADDRESS")) {
    if (value.empty()) return true;
    if (value.size() > kAddressWidth) ++address.cut;
    address.slots.push_back(value.substr(0, kAddressWidth));
    return true;
  }
  if (Has(key, "SUBUNIT")) {
    if (adultSubunit_.empty() || !wiz::EqualNoCase(adultSubunit_, value)) oldSubunits_.push_back(value);
    return true;
  }
  if (Has(key, "DUES")) {
    if (!value.empty()) {
      duesDates_.push_back(wiz::ExpandOldDate(value.substr(0, 6).c_str()));
      float dollars = value.size() > 7 ? std::strtof(value.c_str() + 7, nullptr) : 0.0f;
      duesAmounts_.push_back(std::to_string(wiz::ToCents(dollars)));
    }
    return true;
  }
  return false;
}

bool CConversion::TakeFiscalDate(const std::string& value) {
  fiscalStartMonth_ = std::atoi(value.substr(0, 2).c_str());
  fiscalStartYear_ = value.size() > 2 ? std::atoi(value.substr(2, 4).c_str()) : 0;
  return value.size() == 6 && value.find_first_not_of("0123456789") == std::string::npos && fiscalStartMonth_ >= 0 &&
         fiscalStartMonth_ <= 11 && fiscalStartYear_ >= 1900;
}

int CConversion::ConvertUnit(int y) {
  last_ = Outcome();
  duesDates_.clear();
  duesAmounts_.clear();
  oldSubunits_.clear();
  OldUnitAddress address;
  const bool older = oldVersion_ == 1 || oldVersion_ == 2;
  const std::string newName = NewFilePath(y, kFileUnit);
  wiz::OldFile old = wiz::ReadOldFile(OldFilePath(y, kFileUnit), kMostOldTextBytes);
  const std::string& oldName = old.path;
  NewFile out;
  bool fiscalDate = false;
  wiz::TakeBadAmounts();
  std::vector<std::string> lines;
  const Outcome read =
      old.found == wiz::OldFile::Found::kRead ? wiz::TextLines(old.bytes, OldUnitFile::kLineChars, &lines) : Outcome();
  if (old.found == wiz::OldFile::Found::kRefused) {
    last_ = old.refusal;
  } else if (old.found == wiz::OldFile::Found::kMissing) {
    last_ = Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrOpen, oldName), ENOENT);
  } else if (!read) {
    Fail(oldName + " cannot be read: " + read.Text());
  } else if (OwnedFolder alone; !out.Open(FolderOfNew(newName, &alone), NameIn(newName))) {
    last_ = out.OpenFailure(wiz::kErrOpen);
  } else {
    std::string key, value;
    for (std::string line : lines) {
      if (!Ok()) break;
      line = wiz::TrimLineEnd(line);
      if (wiz::SplitKeyValue(line, key, value)) {
        value = wiz::Trim(value, true, true);
        key = wiz::ToUpper(key);
      } else {
        key.clear();
      }
      if (Has(key, "UNIT NUMBER") && !value.empty()) unitNumber_ = value;
      if (older ? TakeOlderUnitLine(key, value, address) : Has(key, "SUBUNIT")) {
        if (!older) oldSubunits_.push_back(value);
        continue;
      }
      if (Has(key, "FISCAL DATE")) fiscalDate = TakeFiscalDate(value);
      if (!key.empty() && !out.WriteText(key + " = " + value + "\n"))
        Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
    }
    // Without the start of its year the year's schedules have no dates and
    // the converted year would not open.
    if (Ok() && !fiscalDate) Fail(oldName + " is damaged: it has no valid \"FISCAL DATE\" line");
    // A first month the year's number cannot start in would be refused by
    // every open of the converted year: the rule they judge by is the one.
    const std::string& number = years_[static_cast<std::size_t>(y)];
    const int year = number.size() == 4 ? std::atoi(number.c_str()) : ExpandYear(std::atoi(number.c_str()));
    if (const std::string refused = MonthsFiscalYearMayRun(year).StartRefusal(fiscalStartMonth_, fiscalStartYear_);
        Ok() && fiscalDate && !refused.empty())
      Fail(oldName + " dates its books otherwise than fiscal year " + std::to_string(year) + ": " + refused +
           ". Give its \"FISCAL DATE\" line the month and year the year starts in (MMYYYY, 00 for January) and "
           "convert again");
    if (const int bad = wiz::TakeBadAmounts(); bad > 0 && Ok())
      Fail(oldName + " is damaged: " + std::to_string(bad) + " dues amounts are no number or out of range");
    const std::string addressText = older ? NewAddressText(address) : std::string();
    if (Ok() && !addressText.empty() && !out.WriteText(addressText))
      Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
  }
  CloseNew(out);
  NoteCut(y, "address lines", address.cut, "3 lines of 26 characters");
  return Finish();
}

int CConversion::JudgeMonthsBeside(int y) {
  // The months the unit file written dates, judged with the year's
  // transactions beside the years this run converted before it, as every
  // open of the converted year will judge them beside the years listed: a
  // year whose unit file dates months another converted year runs, where
  // none of its transactions lies, would not open as converted.
  const std::string& number = years_[static_cast<std::size_t>(y)];
  const int year = number.size() == 4 ? std::atoi(number.c_str()) : ExpandYear(std::atoi(number.c_str()));
  UnitFileLines unit;
  unit.dated = true;
  unit.firstMonth = fiscalStartMonth_;
  unit.startYear = fiscalStartYear_;
  unit.endYear = fiscalStartMonth_ == 0 ? fiscalStartYear_ : fiscalStartYear_ + 1;
  std::vector<std::string> dates;
  for (const auto& [id, date] : yearTransDates_)
    if (IsCalendarDate(date.c_str())) dates.push_back(date);
  BooksYear found;
  found.unitFile = NameIn(NewFilePath(y, kFileUnit));
  JudgeBooksYear(year, unit, dates, &found, convertedBeside_);
  if (found.verdict != BooksVerdict::kAsDated) {
    Fail(BooksYearText(found, "FY" + number + "'s old books", std::to_string(year)) + ". Give the old unit file's "
         "\"FISCAL DATE\" line the month and year the year starts in (MMYYYY, 00 for January) and convert again");
    return 0;
  }
  convertedBeside_.push_back(ListedYearMonths{year, newFolders_[static_cast<std::size_t>(y)],
                                              MonthCount(fiscalStartYear_, fiscalStartMonth_)});
  return 1;
}
