#include "wizard/Routines.h"


#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/Dates.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/PathField.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "platform/base/CString.h"
#include "common/KeyValueLines.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/Window.h"

namespace wiz {

namespace {

struct KindInfo {
  const char* caption;
  UINT type;
  int beep;  // -1 none, else the MessageBeep type
};

const KindInfo kKinds[5] = {
    {"Error", MB_OK | MB_ICONEXCLAMATION, static_cast<int>(MB_ICONEXCLAMATION)},
    {"Information", MB_OK | MB_ICONINFORMATION, -1},
    {"Prompt", MB_OKCANCEL | MB_ICONINFORMATION, -1},
    {"Information", MB_OK | MB_ICONINFORMATION, static_cast<int>(MB_ICONINFORMATION)},
    {"Fatal Error", MB_OK | MB_ICONSTOP, static_cast<int>(MB_ICONSTOP)},
};

const char* const kTemplates[18] = {
    "Unknown error: %s",
    "Number of %s exceeds List Values max",
    "The system now holds the maximum number of %ss",
    "Failed alloc: %s",
    "Failed create: %s",
    "Failed find: %s",
    "Failed flush: %s",
    "Failed open: %s",
    "Failed read: %s",
    "Failed parse: %s",
    "Could not find %s",
    "Failed seek: %s",
    "Failed write: %s",
    "Incompatible %s",
    "No %ss are defined yet",
    "Unmatched %s",
    "Invalid %s (item must be from the given list)",
    "This %s already exists",
};

// Whether a name (`expected`: a folder, or anything for a file's name) is
// there, links on its way followed (the treasurer's folders may lie on
// another drive): 1, 0 (nothing there, or no folder where one is asked
// for), -1 the look did not answer (errno set).
int There(const std::string& p, LookFor expected) {
  const Look look = LookAtPicked(p, expected);
  if (look.answer == LookAnswer::kCannotLook) {
    errno = look.error;
    return -1;
  }
  if (look.NotThere()) return 0;
  return expected == LookFor::kFolder && !look.There() ? 0 : 1;
}
int NameThere(const std::string& p) { return There(p, LookFor::kFile); }
int FolderThere(const std::string& p) { return There(p, LookFor::kFolder); }

}  // namespace

int DispMessage(const char* text, int kind) {
  const int savedErrno = errno;
  if (kind < 0 || kind > 4) kind = 0;
  std::string shown;
  const char* finalText = "An error occurred but could not be reported";
  try {
    shown = text ? text : "";
    if (shown.find('\n') == std::string::npos) shown += '.';
    if (kind == kPrompt) {
      shown += "\n\nSelect OK when ready.";
    } else if (kind == kFatal) {
      std::string err = std::strerror(savedErrno);
      if (!err.empty() && err.back() == '\n') err.pop_back();
      shown += "\n\n\"" + err + "\"";
    }
    finalText = shown.c_str();
  } catch (const std::bad_alloc&) {
  }
  if (kKinds[kind].beep >= 0) MessageBeep(static_cast<UINT>(kKinds[kind].beep));
  return MessageBox(GetActiveWindow(), finalText, kKinds[kind].caption, kKinds[kind].type) == IDOK ? 1 : 0;
}

int AskQuestion(const char* text, char def, int flag) {
  const std::string shown = QuestionText(text);
  UINT type = (flag ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION;
  if (def != 'Y') type |= MB_DEFBUTTON2;
  int answer = MessageBox(GetActiveWindow(), shown.c_str(), "Question", type);
  if (answer == IDYES) return 1;
  if (answer == IDNO) return 2;
  return 0;
}

std::string FormatErrorTextStr(int index, const char* item) {
  if (index < 0 || index > 17) index = 0;
  std::string t = kTemplates[index];
  std::size_t at = t.find("%s");
  t.replace(at, 2, item ? item : "???");
  return t;
}

std::string MakeFullPath(const std::string& path) {
  std::string full = NormalizePath(path);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

Outcome RefuseFolderThroughLink(const std::string& folder) {
  const Look look = OwnedFolder::Open(folder).Opened();
  if (look.answer != LookAnswer::kNotItsKind) return Outcome();
  return Outcome::Failed("The installation folder " + LookText(folder, look) +
                         ": the program never works on the books through a link. Choose the folder itself");
}

Outcome ValidatePath(std::string& path, int flags) {
  const char* kind = (flags & kPathFile) ? "File" : (flags & kPathFolder) ? "Folder" : "Drive";
  std::string allowed = "/";
  if (flags & kPathColon) allowed += ":";
  if (flags & kPathFolder) allowed += ":\\._-~ ";
  if (flags & kPathFile) allowed += "._- ";
  // Its name goes into the configuration, a setting a line, and must read
  // back as written: as typed, and as the full path it stands for (a
  // relative one, in the folder the wizard runs in).
  const auto unread = [flags](const std::string& name) {
    return LineValueRefusal(flags & kPathFile ? "The file name" : "The folder name", name);
  };
  if (const std::string why = unread(path); !why.empty()) return Outcome::Failed(why);
  for (unsigned char c : path) {
    if (std::isalnum(c) || c >= 0x80) continue;
    // A "?" is what the program's words and fields show for a character
    // of a name it cannot show: it is said what it stands for.
    if (c == '?') return Outcome::Failed(std::string(kind) + " name:  \"" + path + "\": " + QuestionMarkWords(path));
    if (allowed.find(static_cast<char>(c)) == std::string::npos)
      return Outcome::Failed(std::string("Invalid characters in ") + kind + " name:  \"" + path + "\"");
  }
  path = MakeFullPath(path);
  if (const std::string why = unread(path); !why.empty()) return Outcome::Failed(why);

  const bool isFile = (flags & kPathFile) != 0;
  // A refusal names the folder it speaks of.
  const auto missing = [](const std::string& kindWord, const std::string& name) {
    return kindWord + " does not exist:  \"" + name + "\"";
  };
  auto askCreate = [](const std::string& text) {
    if (AskQuestion((text + ".\n\nDo you wish to create it").c_str(), 'N', 0) == 1) return Outcome();
    return Outcome::Cancelled("Folder creation cancelled");
  };
  // A look that does not answer is told as such, never taken for a folder
  // that is not there (and offered to be made).
  const auto unknown = [](const std::string& kindWord, const std::string& name) {
    return Outcome::Failed(kindWord + " cannot be looked at:  \"" + name + "\"", errno);
  };
  if (isFile) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int there = FolderThere(folder);
    if (there < 0) return unknown("Folder", folder);
    if (there == 0) {
      if (!(flags & kPathAskCreate)) return Outcome::Failed(missing("Folder", folder));
      if (Outcome create = askCreate(missing("Folder", folder)); !create) return create;
    }
  }
  if (!(flags & (kPathMustExist | kPathAskOverwrite | kPathMustNotExist))) return Outcome();
  const int there = isFile ? NameThere(path) : FolderThere(path);
  if (there < 0) return unknown(kind, path);
  const bool exists = there == 1 && !(isFile && FolderThere(path) == 1);
  if (flags & kPathMustExist) {
    if (!exists) {
      const std::string text = missing(kind, path);
      if (!(flags & kPathAskCreate)) return Outcome::Failed(text);
      return askCreate(text);
    }
  } else if (flags & kPathAskOverwrite) {
    if (exists &&
        AskQuestion((std::string(kind) + " already exists.\n\nDo you wish to overwrite it").c_str(), 'N', 0) != 1)
      return Outcome::Cancelled("Overwrite cancelled");
  } else if ((flags & kPathMustNotExist) && exists) {
    return Outcome::Failed(std::string(kind) + " already exists");
  }
  return Outcome();
}

namespace {
int badAmounts = 0;
// A stored amount holds at most +-21,474,836.46: the integer's own extremes
// are what a damaged field reads as.
constexpr long kMaxCents = 2147483646L;
}  // namespace

long CheckedCents(long cents) {
  if (cents > kMaxCents || cents < -kMaxCents) {
    ++badAmounts;
    return 0;
  }
  return cents;
}

long ToCents(float dollars) {
  // Anything that is no number or beyond the stored range is damage, never
  // a value to wrap into one.
  constexpr double kMaxDollars = kMaxCents / 100.0;
  double d = dollars;
  if (!std::isfinite(d) || std::fabs(d) > kMaxDollars + 0.004) {
    ++badAmounts;
    return 0;
  }
  d += d > 0 ? 0.005 : -0.005;
  return static_cast<long>(d * 100.0);
}

void CountBadAmount() { ++badAmounts; }

std::string BadAmountsText(const std::string& file, int bad) {
  return file + " is damaged: " + std::to_string(bad) + " amounts are no number or beyond +-21,474,836.46";
}

int TakeBadAmounts() {
  const int n = badAmounts;
  badAmounts = 0;
  return n;
}

bool IsValidDate(const char* yyyymmdd) { return IsCalendarDate(yyyymmdd); }

std::string ExpandOldDate(const char* yymmdd) {
  if (!yymmdd || !*yymmdd) return std::string();
  char out[32] = {};
  FormatDate(yymmdd, DF_YYMMDD, DF_YYYYMMDD, out);
  return std::string(out).substr(0, 8);
}

int GetFiscalYearOfMonth(int monthIndex, int fiscalYear, int startMonth) {
  return monthIndex < startMonth ? fiscalYear + 1 : fiscalYear;
}

std::string PrefixFiscalYear(const char* mmdd, int fiscalYear, int startMonth) {
  int year = 0;
  if (mmdd && std::isdigit(static_cast<unsigned char>(mmdd[0])) &&
      std::isdigit(static_cast<unsigned char>(mmdd[1]))) {
    int month = (mmdd[0] - '0') * 10 + (mmdd[1] - '0');
    if (month >= 1 && month <= 12) year = GetFiscalYearOfMonth(month - 1, fiscalYear, startMonth);
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "%4.4d", year % 10000);
  return std::string(buf) + (mmdd ? mmdd : "");
}

std::string JoinMarkedName(int youth, const char* first, const char* last) {
  return std::string(youth == 0 ? "*" : " ") + (last ? last : "") + ", " + (first ? first : "");
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return CString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

std::string ToUpper(std::string text) {
  CString s(text.c_str());
  s.MakeUpper();
  return std::string(static_cast<const char*>(s));
}

std::string ToLower(std::string text) {
  CString s(text.c_str());
  s.MakeLower();
  return std::string(static_cast<const char*>(s));
}

std::string Trim(const std::string& text, bool leading, bool trailing) {
  return TrimChars(text, leading ? kBlanks : "", trailing ? kBlanks : "");
}

void SetApplicationName(const std::string& name) {
  // The framework keeps a pointer to the name: it must outlive every job.
  static std::string kept;
  CWinApp* app = AfxGetApp();
  if (!app) return;
  kept = name;
  app->m_pszAppName = kept.c_str();
}

}  // namespace wiz
