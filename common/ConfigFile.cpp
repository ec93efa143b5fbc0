#include "common/ConfigFile.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/ConfigSetting.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/KeyValueLines.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/StrUtil.h"
#include "common/TextFileMark.h"
#include "common/Version.h"
#include "platform/base/ControlCharacters.h"
#include "platform/base/Resources.h"

char CurrentFiscalYear[5] = "";
char FiscalYearYY[3] = "";
char ProgramFolder[MAX_PATH] = "";
char FaqFolder[MAX_PATH] = "";
int TraceLevel = 0;
FiscalYearNode* YearList = nullptr;
FiscalYearNode* CurrentYearNode = nullptr;
int YearCount = 0;
char ConfigFileName[MAX_PATH] = "";

namespace {

// The configuration read last named other folders than the program took.
bool foldersTakenAnew = false;

std::string DataMajor() {
  CString major = DataVersion.Format(2);
  return major.IsEmpty() ? std::string("4") : major.str();
}

// A configuration line's word loses a carriage return at either end.
std::string Trim(const std::string& s) { return TrimChars(s, kBlanksAndReturn, kBlanksAndReturn); }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void ShowFormatted(const char* format, const std::string& arg, int kind) {
  char text[600];
  std::snprintf(text, sizeof text, format, arg.c_str());
  DispMessage(text, kind);
}

void ShowTemplate(ErrorTextIndex index, const char* item) {
  char text[256];
  FormatErrorText(text, index, item);
  DispMessage(text, MSG_FATAL);
}

bool AllDigits(const std::string& text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

// A value the reader cannot take: named with its line and the file, and the
// start fails as it does for a missing value.
void RefuseValue(const char* what, const std::string& value, int lineNumber) {
  char text[700];
  std::snprintf(text, sizeof text, "Invalid %s '%.60s' on line %d of %s", what, value.c_str(), lineNumber,
                ConfigFileName);
  DispMessage(text, MSG_ERROR);
}

bool SetFiscalYear(const std::string& value) {
  if (value.size() != 4 || !AllDigits(value)) return false;
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", value.c_str());
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", CurrentFiscalYear + 2);
  return true;
}

bool AddDataFolder(const std::string& value) {
  std::string year, folder;
  if (!ReadDataFolder(value, &year, &folder)) return false;
  FiscalYearNode* node = FindYearNode(year.c_str(), 1, &YearList);
  if (!node) {
    DispMessage("Could not create data folder node", MSG_FATAL);
    return true;
  }
  if (folder.size() >= sizeof node->folder) {
    ShowFormatted("The data folder of fiscal year %s is too long", year, MSG_ERROR);
    folder.clear();
  }
  std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
  return true;
}

// False when the line's value was refused.
bool ApplyLine(const std::string& line, int lineNumber) {
  const ConfigSetting setting = ReadConfigSetting(line);
  const std::string& key = setting.key;
  if (!setting.valued) {
    ShowFormatted("Missing value for '%s'", key, MSG_ERROR);
    return true;
  }
  const std::string& value = setting.value;
  const std::string& upper = setting.name;
  if (upper == "FISCAL YEAR") {
    if (!SetFiscalYear(value)) {
      RefuseValue("fiscal year", value, lineNumber);
      return false;
    }
  } else if (upper == "PROGRAM FOLDER") {
    if (value.size() >= sizeof ProgramFolder) {
      DispMessage("The program folder is too long", MSG_ERROR);
      return true;
    }
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", value.c_str());
    // The question-and-answer files ship with the program, read-only.
    std::snprintf(FaqFolder, sizeof FaqFolder, "%s", ResourcePath("FAQ").c_str());
  } else if (upper == "DATA FOLDER") {
    // The configuration is never written with such a folder: it is never
    // taken from one either.
    if (HoldsControlCharacter(value)) {
      DispMessage(ControlCharacterRefusal("The data folder on line " + std::to_string(lineNumber) + " of " +
                                              ConfigFileName + ",",
                                          value)
                      .c_str(),
                  MSG_ERROR);
      return false;
    }
    if (!AddDataFolder(value)) {
      RefuseValue("data folder year", value, lineNumber);
      return false;
    }
  } else if (upper == "TRACE") {
    TraceLevel = std::atoi(value.c_str());
  } else if (upper == "VERSION") {
    // Accepted; the data version is the program's own.
  } else {
    ShowFormatted("Unknown option - %s", key, MSG_ERROR);
  }
  return true;
}

// A folder the configuration names, as the program takes it: a relative
// one lies under the program folder `programFolder`, never under whatever
// folder the program happened to be started in. None stays none.
std::string ConfiguredFolder(const std::string& text, const std::string& programFolder) {
  std::string folder = NormalizePath(text);
  if (folder.empty()) return folder;
  // As its line will read back: a blank the made path ends in (a separator
  // after it taken off) is no part of a value, so the folder taken is the
  // one the configuration written names again.
  for (std::string before; before != folder;) {
    before = folder;
    folder = Trim(AbsoluteFolder(folder[0] == '/' ? folder : JoinPath(programFolder, folder)));
  }
  return folder;
}

// The folders a configuration read names, taken where the program runs:
// the program folder is the one the configuration was read from (a program
// folder copied or moved elsewhere with its configuration as it was works
// in its own folder, never in the one it was copied from), a relative
// folder is taken under it, and a year folder the configuration lists
// under the program folder it names is taken under this one. Year folders
// listed elsewhere stay as listed. False, told, when a folder taken so
// does not fit.
bool TakeFoldersWhereTheProgramRuns() {
  std::string started = ConfigFileName;
  const std::size_t slash = started.find_last_of('/');
  started = AbsoluteFolder(slash == std::string::npos ? std::string(".") : started.substr(0, slash ? slash : 1));
  const std::string configured = ConfiguredFolder(ProgramFolder, started);
  foldersTakenAnew = started != ProgramFolder;
  if (started.size() >= sizeof ProgramFolder) {
    DispMessage("The program folder is too long", MSG_ERROR);
    return false;
  }
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", started.c_str());
  for (FiscalYearNode* n = YearList; n; n = n->next) {
    if (!n->folder[0]) continue;
    const std::string folder = ListedFolderWhereTheProgramRuns(n->folder, configured, started);
    if (folder == n->folder) continue;
    if (folder.size() >= sizeof n->folder) {
      ShowFormatted("The data folder of fiscal year %s is too long", n->year, MSG_ERROR);
      return false;
    }
    std::snprintf(n->folder, sizeof n->folder, "%s", folder.c_str());
    foldersTakenAnew = true;
  }
  return true;
}

int ReadConfig() {
  foldersTakenAnew = false;
  // Only a regular file, never through a link nor waiting on a pipe, and
  // no larger than any list of years: a refusal says why after the name.
  std::string why;
  std::FILE* f = OpenRegularStream(ConfigFileName, kConfigFileLimit, &why);
  if (!f) {
    if (errno != 0) ShowTemplate(ERR_OPEN, ConfigFileName);
    else DispMessage(("Failed open: " + std::string(ConfigFileName) + ": " + why).c_str(), MSG_FATAL);
    return 0;
  }
  FiscalYearYY[0] = CurrentFiscalYear[0] = ProgramFolder[0] = FaqFolder[0] = '\0';
  TraceLevel = 0;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    // The start must not go on with half a configuration.
    ShowTemplate(ERR_READ, ConfigFileName);
    return 0;
  }
  // Its folders are the disk's bytes, each taken as text; saved by a text
  // editor, it may begin with a mark no editor shows.
  if (const Outcome taken = TakePathFileText(&text); !taken) {
    DispMessage((std::string(ConfigFileName) + " cannot be read: " + taken.Text()).c_str(), MSG_ERROR);
    return 0;
  }
  // A line is one setting, whatever its length: a long line read in pieces
  // would make its tail a setting of its own.
  std::string line;
  int lineNumber = 0;
  bool refused = false;
  for (std::size_t at = 0; NextTextLine(text, &at, &line);) {
    ++lineNumber;
    line = Trim(line);
    if (!line.empty() && !ApplyLine(line, lineNumber)) refused = true;
  }
  if (refused) return 0;
  if (!CurrentFiscalYear[0]) {
    DispMessage("Unknown current fiscal year", MSG_ERROR);
    return 0;
  }
  if (!ProgramFolder[0]) {
    DispMessage("Unknown program folder", MSG_ERROR);
    return 0;
  }
  if (!TakeFoldersWhereTheProgramRuns()) return 0;
  if (!SortYearList()) {
    DispMessage("Unknown or missing data folders", MSG_ERROR);
    return 0;
  }
  if (!CurrentYearNode) {
    ShowFormatted("Unknown or missing data folder for fiscal year %s", CurrentFiscalYear, MSG_ERROR);
    return 0;
  }
  return 1;
}

int WriteConfig() {
  // A value holding a line break would write lines of its own (a folder
  // named "fy2025\nFiscal Year = 2027"): such a configuration is never
  // written.
  KeyValueText text(LineValues::kNames);
  text.Add("Fiscal Year\t= ", CurrentFiscalYear);
  text.Add("Program Folder  = ", ProgramFolder);
  for (FiscalYearNode* n = YearList; n; n = n->next) text.Add("Data Folder\t= ", std::string(n->year) + "/" + n->folder);
  text.Add("Version         = ", DataMajor());
  text.Add("Trace           = ", std::to_string(TraceLevel));
  if (const Outcome& refused = text.Refusal(); !refused) {
    DispMessage(("The configuration " + std::string(ConfigFileName) + " was not written: " + refused.Text()).c_str(),
                MSG_ERROR);
    return 0;
  }
  const std::string config = ConfigFileName;
  int failed = WriteFileWhole(OwnedFolder::Open(FolderHolding(config)), NameIn(config), text.Text().data(),
                              text.Text().size());
  if (failed) {
    // WriteFileWhole answers with the index of its template.
    ShowTemplate(failed == static_cast<int>(ERR_OPEN) ? ERR_OPEN : ERR_WRITE, ConfigFileName);
    return 0;
  }
  return 1;
}

}  // namespace

ConfigSetting ReadConfigSetting(const std::string& text) {
  ConfigSetting setting;
  const std::string line = Trim(text);
  const std::size_t eq = line.find('=');
  setting.key = Trim(line.substr(0, eq));
  setting.name = Upper(setting.key);
  setting.valued = eq != std::string::npos && eq + 1 < line.size();
  if (setting.valued) setting.value = Trim(line.substr(eq + 1));
  return setting;
}

bool ReadDataFolder(const std::string& value, std::string* year, std::string* folder) {
  std::size_t digits = 0;
  while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) ++digits;
  if ((digits != 2 && digits != 4) || (digits < value.size() && value[digits] != '/')) return false;
  *year = value.substr(0, digits);
  if (digits == 2) *year = std::to_string(ExpandYear(std::atoi(year->c_str())));
  *folder = digits + 1 < value.size() ? value.substr(digits + 1) : "";
  return true;
}

std::string ListedFolderWhereTheProgramRuns(const std::string& listed, const std::string& configured,
                                            const std::string& programFolder) {
  const std::string started = AbsoluteFolder(programFolder);
  return TakenUnder(ConfiguredFolder(listed, started), ConfiguredFolder(configured, started), started);
}

void InitConfigFileName() {
  std::string name = "config" + DataMajor() + ".sl";
  // Taken whole once, at the start: the program folder named in the
  // environment is where it is now, whatever folder the program later
  // works in.
  JoinPath(ConfigFileName, sizeof ConfigFileName, AbsoluteFolder(DefaultProgramFolder()).c_str(), name.c_str());
}

int ReadWriteConfig(int mode) { return mode == 0 ? ReadConfig() : WriteConfig(); }

bool ConfigFoldersTakenAnew() { return foldersTakenAnew; }

FiscalYearNode* FindYearNode(const char* year, int create, FiscalYearNode** head) {
  if (!head || !year) return nullptr;
  FiscalYearNode** link = head;
  for (FiscalYearNode* n = *head; n; n = n->next) {
    if (std::strcmp(n->year, year) == 0) return n;
    link = &n->next;
  }
  if (!create) return nullptr;
  FiscalYearNode* node = new (std::nothrow) FiscalYearNode{};
  if (!node) return nullptr;
  std::snprintf(node->year, sizeof node->year, "%s", year);
  *link = node;
  return node;
}

int SortYearList() {
  for (FiscalYearNode* a = YearList; a; a = a->next) {
    for (FiscalYearNode* b = a->next; b; b = b->next) {
      if (std::strcmp(a->year, b->year) > 0) {
        std::swap(a->year, b->year);
        std::swap(a->folder, b->folder);
      }
    }
  }
  bool ok = YearList != nullptr;
  int count = 0;
  for (FiscalYearNode* n = YearList; n; n = n->next) {
    ++count;
    if (!n->year[0] || !n->folder[0]) ok = false;
  }
  CurrentYearNode = nullptr;
  if (ok)
    for (FiscalYearNode* n = YearList; n; n = n->next)
      if (std::strcmp(n->year, CurrentFiscalYear) == 0) CurrentYearNode = n;
  YearCount = count;
  return ok ? 1 : 0;
}

void FreeYearList() {
  while (YearList) {
    FiscalYearNode* next = YearList->next;
    delete YearList;
    YearList = next;
  }
  CurrentYearNode = nullptr;
  YearCount = 0;
}

int RemoveYearNode(const char* year) {
  for (FiscalYearNode** link = &YearList; *link; link = &(*link)->next) {
    FiscalYearNode* n = *link;
    if (year && std::strcmp(n->year, year) == 0) {
      *link = n->next;
      if (CurrentYearNode == n) CurrentYearNode = nullptr;
      delete n;
      --YearCount;
      return 1;
    }
  }
  return 0;
}

const FiscalYearNode* PreviousYearNode() {
  const int current = std::atoi(CurrentFiscalYear);
  const FiscalYearNode* previous = nullptr;
  int best = 0;
  for (const FiscalYearNode* n = YearList; n; n = n->next) {
    const int y = std::atoi(n->year);
    if (y < current && y > best) {
      best = y;
      previous = n;
    }
  }
  return previous;
}

const FiscalYearNode* NextYearNode() {
  const int current = std::atoi(CurrentFiscalYear);
  const FiscalYearNode* next = nullptr;
  int best = 0;
  for (const FiscalYearNode* n = YearList; n; n = n->next) {
    const int y = std::atoi(n->year);
    if (y > current && (next == nullptr || y < best)) {
      best = y;
      next = n;
    }
  }
  return next;
}

int ExpandYear(int yy) { return yy > 50 ? 1900 + yy : 2000 + yy; }

void GetYearFolder(int whole, const char* root, const char* year, char* out, size_t size) {
  if (!out || size == 0) return;
  if (whole) {
    std::snprintf(out, size, "%s", root ? root : "");
    return;
  }
  std::string name = "fy";
  for (const char* p = year ? year : ""; *p; ++p) name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  std::string folder = JoinPath(root ? root : "", name);
  // A year folder that older data wrote as "FY2004" is that folder: only a
  // name not there is looked for in another case, among the names the
  // folder holding it lists, and only a folder (never a link) is taken.
  const OwnedFolder holding = OwnedFolder::Open(root && *root ? root : ".");
  std::vector<OwnedFolder::Entry> entries;
  if (holding.IsOpen() && holding.LookAt(name, LookFor::kFolder).NotThere() &&
      holding.List(&entries).answer == LookAnswer::kFolder)
    for (const OwnedFolder::Entry& e : entries)
      if (strcasecmp(e.name.c_str(), name.c_str()) == 0 &&
          holding.LookAt(e.name, LookFor::kFolder).answer == LookAnswer::kFolder) {
        folder = JoinPath(root ? root : "", e.name);
        break;
      }
  if (folder.size() >= size) folder.clear();
  std::memcpy(out, folder.c_str(), folder.size() + 1);
}

int CompareWithFiscalYear() {
  if (std::strcmp(TodayDate, FiscalStartDate) < 0) return -1;
  if (std::strcmp(TodayDate, FiscalEndDate) > 0) return 1;
  return 0;
}
