/*
 * Checks the wizard's choices before the one conversion job stores them, and turns the outcomes of
 * its steps into status page lines and a code for the installer. A setter clears last_, checks its
 * argument and assigns its members only once the checks pass, so a refusal leaves the earlier
 * choice in force and its reason in last_, where Finish can show it. AddStatus gathers lines and
 * collects bits in statusFlags_; GetResult reduces those bits to one, and WriteStatusFile turns
 * that one into the code, so it belongs after the last AddStatus. The hooks near the top let tests
 * make file calls fail.
 */
#include "wizard/Conversion.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/PathField.h"
#include "common/PathText.h"
#include "common/KeyValueLines.h"
#include "store/DayCounted.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "wizard/Routines.h"

namespace {

// A year's file as the store names it.
constexpr ConversionFileType PerYear(const char* path) { return {YearFileOfPath(path)->stem, kYearFileExtension, true}; }

}  // namespace

// Indexed by FileType, so the rows must stay in the order of that enum: a row moved here alone
// would give a converter another file's name. The last three files exist once per installation
// rather than once per year, and spell out their own extension.
const ConversionFileType ConversionFileTypeTable[kFileTypeCount] = {
    PerYear(AcctPath),     PerYear(BudgetPath),  PerYear(EquipPath),      PerYear(FriendPath),
    PerYear(MemberPath),   PerYear(ParticipantPath), PerYear(ReservePath), PerYear(SchedulePath),
    PerYear(SplitPath),    PerYear(SubAcctPath), PerYear(SupportPath),    PerYear(TransPath),
    PerYear(UnitPath),     {"config", ".sl", false}, {"udata", ".dat", false}, {"worksht", ".dat", false},
};

namespace {

// Both hooks start empty, and an empty hook fails nothing.
WriteFaultHook writeFault;
FileCallHook fileCallFault;

struct Words {
  const char* unit;
  const char* subunit;
};
// Indexed by application type, 0 to 6. Row 5 also serves as the fallback for a type outside that
// range.
const Words kWords[7] = {{"Troop", "patrol"}, {"Pack", "den"},   {"Crew", "patrol"}, {"Team", "squad"},
                         {"Troop", "patrol"}, {"Scout", "group"}, {"Scout", "group"}};

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { writeFault = std::move(hook); }
bool WriteFaults(const std::string& path) { return writeFault && writeFault(path); }
void SetFileCallHook(FileCallHook hook) { fileCallFault = std::move(hook); }
// A write or replacement asks both hooks, any other call only the second. When the write hook
// already answers true, the second is not asked. errno is set after both have run, so nothing a
// hook does can overwrite it before the caller reads it.
bool CallFails(FileCall call, const std::string& path) {
  const bool fails = ((call == FileCall::kWrite || call == FileCall::kReplace) && WriteFaults(path)) ||
                     (fileCallFault && fileCallFault(call, path));
  // As a full disk would: its words go with the failure.
  if (fails) errno = ENOSPC;
  return fails;
}

// Built on the first call, so its construction does not depend on the order in which other static
// objects are initialised.
CConversion& TheConversion() {
  static CConversion job;
  return job;
}

CConversion::CConversion() = default;

// Assigning a fresh object puts every member back to its initialiser, so a new member needs a
// sound default in the class but no line here.
void CConversion::Reset() { *this = CConversion(); }

// Marking the failure as shown keeps a second call from opening another box; that call still
// returns 0, because last_ stays failed until something clears it.
int CConversion::Finish() {
  if (Ok()) return 1;
  if (!last_.Shown()) wiz::DispMessage(last_.TextWithReason(), wiz::kError);
  last_.MarkShown();
  return 0;
}

int CConversion::SetAppType(int type) {
  last_ = Outcome();
  if (type < 0 || type > 6) {
    Fail("Invalid application type - " + std::to_string(type));
    return 0;
  }
  appType_ = type;
  // GetProductName reads appType_, so this must follow the assignment above.
  wiz::SetApplicationName(GetProductName() + " Conversion");
  return 1;
}

int CConversion::SetOldFolder(const std::string& folder) {
  last_ = Outcome();
  if (folder.empty()) {
    Fail("A value must be supplied for the previous installation folder");
    return 0;
  }
  // Its name reaches the settings the conversion writes, a setting a line.
  if (const std::string why = LineValueRefusal("The previous installation folder", folder); !why.empty()) {
    Fail(why);
    return 0;
  }
  // The treasurer's pick: links on its way followed. Older installations
  // may name it in another case: its name as the folder above lists it.
  std::string path = folder;
  // An empty name, "." or ".." has no entry of its own to look up. When the folder above cannot be
  // listed, the path stays as given and the look below decides.
  if (const std::string name = NameIn(path); !name.empty() && name != "." && name != "..") {
    std::vector<OwnedFolder::Entry> entries;
    if (OwnedFolder::OpenPicked(FolderHolding(path)).List(&entries).answer == LookAnswer::kFolder)
      if (const std::string listed = YearFolder::NameAsListed(entries, name); listed != name)
        path = JoinPath(FolderHolding(path), listed);
  }
  // Three answers are told apart: not there, there but not usable or not answering, and a folder.
  // Only a look that failed as a call passes its error number on; otherwise 0 is given, so no
  // system reason is added.
  if (const Look look = LookAtPicked(path, LookFor::kFolder); look.NotThere()) {
    // Named; a "?" in it is said what it stands for, never made a name.
    std::string text = "The previous installation folder does not exist:  \"" + path + "\"";
    if (path.find('?') != std::string::npos) text += ". " + QuestionMarkWords(path);
    Fail(text);
    return 0;
  } else if (!look.There()) {
    last_ = Outcome::Failed("The previous installation folder " + LookText(path, look),
                            look.answer == LookAnswer::kCannotLook ? look.error : 0);
    return 0;
  }
  // SetRootFolder makes the same comparison from its side, so the clash is found whichever of the
  // two is called last. An empty root means none was chosen yet.
  if (!rootFolder_.empty() && wiz::EqualNoCase(path, rootFolder_)) {
    Fail("The previous installation folder may not be the same as the new installation folder");
    return 0;
  }
  oldFolder_ = path;
  return 1;
}

int CConversion::SetInstallFolder(const std::string& folder) {
  last_ = Outcome();
  if (folder.empty()) {
    Fail("A value must be supplied for the installation folder");
    return 0;
  }
  std::string path = folder;
  // A folder that does not exist yet is offered for creation, as the root
  // folder is: the run makes it.
  if (const Outcome valid = wiz::ValidatePath(path, wiz::kPathFolder | wiz::kPathMustExist | wiz::kPathAskCreate);
      !valid) {
    last_ = valid;
    return 0;
  }
  if (const Outcome linked = wiz::RefuseFolderThroughLink(path); !linked) {
    last_ = linked;
    return 0;
  }
  // The root starts out as the installation folder. A later SetRootFolder moves the root alone and
  // leaves installFolder_ as it is.
  installFolder_ = path;
  rootFolder_ = path;
  return 1;
}

int CConversion::SetRootFolder(const std::string& folder) {
  last_ = Outcome();
  if (folder.empty()) {
    Fail("A value must be supplied for the root folder");
    return 0;
  }
  std::string path = folder;
  if (const Outcome valid = wiz::ValidatePath(path, wiz::kPathFolder | wiz::kPathMustExist | wiz::kPathAskCreate);
      !valid) {
    last_ = valid;
    return 0;
  }
  if (const Outcome linked = wiz::RefuseFolderThroughLink(path); !linked) {
    last_ = linked;
    return 0;
  }
  if (!oldFolder_.empty() && wiz::EqualNoCase(path, oldFolder_)) {
    Fail("The destination folder may not be the same as the previous installation's folder");
    return 0;
  }
  rootFolder_ = path;
  // The default year folders lie under the root, so they are worked out only after rootFolder_
  // holds the new path.
  MakeDefaultFolders();
  return 1;
}

// All or nothing: the checks run on a copy, and one refused folder leaves the whole earlier list
// in place. An empty entry is skipped but keeps its position, so the later entries do not shift.
int CConversion::SetNewFolders(const std::vector<std::string>& folders) {
  last_ = Outcome();
  std::vector<std::string> checked = folders;
  for (std::string& f : checked) {
    if (f.empty()) continue;
    // Kept so that the message quotes the folder as it was given, whatever the check does to f.
    const std::string original = f;
    if (const Outcome valid = wiz::ValidatePath(f, wiz::kPathFolder); !valid) {
      last_ = valid.As(valid.Text() + ": \"" + original + "\"");
      return 0;
    }
  }
  newFolders_ = checked;
  return 1;
}

int CConversion::SetOldVersion(int version) {
  last_ = Outcome();
  if (version == 0) {
    Fail("Old version cannot be set to \"unknown\"");
    return 0;
  }
  if (version == newVersion_) {
    Fail("Old version cannot be the same as the new version");
    return 0;
  }
  oldVersion_ = version;
  return 1;
}

// Adds bits and never takes one away, so the flags build up over the run until Reset: 2 followed
// by 16 gives 18. The limit 31 is all five bits together; 0 is accepted and changes nothing.
int CConversion::SetStatus(int value) {
  last_ = Outcome();
  if (value < 0 || value > 31) {
    Fail("Invalid status:  " + std::to_string(value));
    return 0;
  }
  statusFlags_ |= value;
  return 1;
}

std::string CConversion::GetUnitWord() const { return kWords[appType_ >= 0 && appType_ <= 6 ? appType_ : 5].unit; }

std::string CConversion::GetSubunitWord(bool capital) const {
  std::string w = kWords[appType_ >= 0 && appType_ <= 6 ? appType_ : 5].subunit;
  // The arithmetic holds only for a lower-case first letter, which every subunit word in kWords
  // has: 'p' becomes 'P'.
  if (capital && !w.empty()) w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

std::string CConversion::GetProductName() const { return GetUnitWord() + "Tallyo"; }

int CConversion::GetMainUnitType() const {
  // The main program knows troop, pack, crew, team, girl troop (0-4) and
  // heritage troop (5); the wizard's "other unit" maps onto the last, and a
  // missing type onto the troop.
  if (appType_ >= 0 && appType_ <= 4) return appType_;
  // Type 5, which appType_ holds until SetAppType is called, gives 0 here, while 6 gives 5.
  return appType_ == 6 ? 5 : 0;
}

void CConversion::AddStatus(const std::string& name, int value, const std::string& why) {
  // The step's own message stays the last error.
  const Outcome stepOutcome = last_;
  // SetStatus clears last_, hence the copy taken above. When it refuses the value, its own refusal
  // stays in last_ instead of the step's outcome.
  if (SetStatus(value)) last_ = stepOutcome;
  static const char* const kWordsByBit[] = {"Cancelled", "Successful", "Error", "Failed", "Skipped"};
  std::string line = name + ":\t";
  if (name.size() < 8) line += '\t';
  if (value == 0) line += "Unknown";
  // The word appears only for a value of exactly one bit: 4 gives "Error", while 6 matches no bit
  // and leaves the line without a word.
  for (int bit = 0; bit < 5; ++bit)
    if (value == (1 << bit)) line += kWordsByBit[bit];
  if (!why.empty()) line += " (" + why + ")";
  statusLines_.push_back(line);
}

// Skipped steps do not count, so a run that only skipped (16) has no flags left and is cancelled,
// as is one with the cancelled bit beside others. An error with no success (4) is a failure; with
// a success beside it (2 + 4 = 6) the result is an error.
int CConversion::GetResult() const {
  int flags = statusFlags_ & ~kStatusSkipped;
  if (flags == 0 || (flags & kStatusCancelled)) return kStatusCancelled;
  if ((flags & kStatusFailed) || flags == kStatusError) return kStatusFailed;
  if (flags == kStatusSuccessful) return kStatusSuccessful;
  return kStatusError;
}

// Each way out stores its outcome in `written`, which is mutable so that this const method can
// keep it for StatusFileWritten. Without a name there is nothing to write, and that counts as
// done.
Outcome StatusFile::Write(int code) const {
  if (name.empty()) return written = Outcome();
  // Written whole beside its name and renamed over it: never through a
  // link or into a FIFO someone put under the name the installer chose.
  const std::string line = std::to_string(code) + "\n";
  const std::string folderName = FolderHolding(name);
  const OwnedFolder folder = OwnedFolder::OpenPicked(folderName);
  if (!folder.IsOpen()) {
    const Look& look = folder.Opened();
    if (look.NotThere())
      return written = Outcome::Failed("The status file " + name + " could not be written in " + folderName, ENOENT);
    const std::string why = LookText(folderName, look);
    return written = Outcome::Failed("The status file " + name + " could not be written: " +
                                         (why.empty() ? folderName + " cannot be opened" : why),
                                     look.error);
  }
  // FailedCall takes the errno of the call that just failed, so nothing that could change errno
  // belongs between the two.
  if (!folder.WriteWhole(NameIn(name), line.data(), line.size()))
    return written = Outcome::FailedCall("The status file " + name + " could not be written");
  return written = Outcome();
}

Outcome CConversion::WriteStatusFile() const {
  // The code is the base-2 logarithm of the result, less one.
  int code = -1;
  // GetResult returns a single bit, and each halving down to 1 adds one to the code: 1 gives -1, 2
  // gives 0, 4 gives 1, and 8 passes through 4 and 2 to give 2.
  for (int r = GetResult(); r > 1; r >>= 1) ++code;
  return statusFile_.Write(code);
}

// "1998" gives "98"; a year of fewer than two characters comes back whole. The index must be a
// valid one into years_, as it is not checked here.
std::string CConversion::YearYY(int yearIndex) const {
  const std::string& y = years_[static_cast<std::size_t>(yearIndex)];
  return y.size() >= 2 ? y.substr(y.size() - 2) : y;
}

// With anything to report, fiscalStartMonth_ must already be 0 to 11, since it indexes the month
// names; its starting value of -1 would not do.
void CConversion::NoteDatedOutside(int yearIndex, const DatedOutsideYear& outside) {
  if (outside.Count() <= 0) return;
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The last month is the one before the first, a year on: a start of 9 in 1998 gives (9 + 11) %
  // 12 = 8, so "Oct 1998 to Sep 1999". A January start ends in December of the same year.
  const int first = fiscalStartMonth_, last = (fiscalStartMonth_ + 11) % 12;
  const std::string months = std::string(kMonths[first]) + " " + std::to_string(fiscalStartYear_) + " to " +
                             kMonths[last] + " " + std::to_string(first == 0 ? fiscalStartYear_ : fiscalStartYear_ + 1);
  // The books' own fault, converted as it is: no day is guessed for them.
  // A line each, short enough for the status page to show whole.
  AddStatusNote(years_[static_cast<std::size_t>(yearIndex)] + " dates:\t" + std::to_string(outside.Count()) +
                " outside the fiscal year, " + months + ":");
  for (const std::string& each : outside.Each()) AddStatusNote("\t\t" + each);
  // Each() may name fewer dates than Count() counted: 12 counted and 10 named adds "and 2 more".
  if (outside.Count() > static_cast<int>(outside.Each().size()))
    AddStatusNote("\t\tand " + std::to_string(outside.Count() - static_cast<int>(outside.Each().size())) + " more");
  // How they count, in the words every place that names them uses, in
  // lines as short as the ones above.
  std::string words = OutsideDatesCountText() + ", until its date is mended in the register.";
  words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  constexpr std::size_t kLine = 44;
  while (!words.empty()) {
    // Breaks at the last blank at or before position 44, so a line holds at most 44 characters.
    std::size_t cut = words.size() <= kLine ? words.size() : words.rfind(' ', kLine);
    // A stretch with no blank to break at is cut hard at the limit. The cut is then at least 1, so
    // every pass shortens the text and the loop ends.
    if (cut == std::string::npos || cut == 0) cut = std::min(words.size(), kLine);
    AddStatusNote("\t\t" + words.substr(0, cut));
    // The blank at the break is dropped, so the next line does not begin with it.
    words.erase(0, cut < words.size() && words[cut] == ' ' ? cut + 1 : cut);
  }
}

// Nothing is noted when nothing was cut. For year "1998", `what` "members", a count of 3 and the
// limit "325", the line reads "1998 members:", a tab, then "3 cut at the limit of 325".
void CConversion::NoteCut(int yearIndex, const char* what, int count, const std::string& limit) {
  if (count <= 0) return;
  AddStatusNote(years_[static_cast<std::size_t>(yearIndex)] + " " + what + ":\t" + std::to_string(count) +
                " cut at the limit of " + limit);
}
