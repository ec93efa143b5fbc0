/*
 * Formats version numbers, opens links and reminds the user when the program has grown old.
 * RemindIfOld asks IsReminderDue, which compares the program file's age and the time of the last
 * reminder with the expiry period; if both are old enough it asks the user, opens the patch link
 * on a yes and stores the time. The methods of CVersionNumber that can fail share error_: each
 * clears it on entry and returns whether it is still empty or, for IsReminderDue, whether a
 * reminder is due.
 */
#include "common/Version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <string>

#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/base/Kernel.h"
#include "platform/shell/ShellExecute.h"
#include "platform/window/Messages.h"

CVersionNumber ProgramVersion;
CVersionNumber DataVersion;

namespace {

ShellOpener shellOpener = nullptr;
std::string programFileOverride;
// 0 means the real clock, in seconds since the epoch.
long long clockOverride = 0;

long long Now() { return clockOverride ? clockOverride : static_cast<long long>(std::time(nullptr)); }

}  // namespace

void SetShellOpener(ShellOpener opener) { shellOpener = opener; }

int ShellOpen(const char* target) {
  if (!target || !*target) return 0;
  // The one way a document or a link reaches the desktop's opener: as its
  // argument, never run.
  return shellOpener ? shellOpener(target)
                     : static_cast<int>(shell::ShellResult(
                           ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL)));
}

int CWebLink::Open() {
  if (link_.IsEmpty()) return 0;
  return ShellOpen(link_);
}

// A refused value leaves the old one in place, here and in the other setters; the text in error_
// lasts only until the next call that clears it.
BOOL CVersionNumber::SetAppName(const char* name) {
  error_.Empty();
  if (!name || !*name) error_ = "Version Number:  The application name may not be blank";
  else appName_ = name;
  return error_.IsEmpty();
}

BOOL CVersionNumber::SetExpiryDays(int days) {
  error_.Empty();
  if (days <= 0) error_ = "Version Number:  The expiration period must be at least one day.";
  else expiryDays_ = days;
  return error_.IsEmpty();
}

BOOL CVersionNumber::SetPatchUrl(const char* link) {
  error_.Empty();
  if (!link || !*link) error_ = "Version Number:  The patch URL may not be blank";
  else patchLink_.SetLink(link);
  return error_.IsEmpty();
}

BOOL CVersionNumber::SetVendorName(const char* name) {
  error_.Empty();
  if (!name || !*name) error_ = "Version Number:  The vendor name may not be blank";
  else vendor_ = name;
  return error_.IsEmpty();
}

// Only the major number is required; a null minor is stored as empty.
BOOL CVersionNumber::SetVersion(const char* major, const char* minor) {
  error_.Empty();
  if (!major || !*major) {
    error_ = "Version Number:  The major version number may not be blank";
  } else {
    major_ = major;
    minor_ = minor ? minor : "";
  }
  return error_.IsEmpty();
}

BOOL CVersionNumber::SetWebSite(const char* link) {
  error_.Empty();
  if (!link || !*link) error_ = "Version Number:  The WebSite URL may not be blank";
  else webSite_.SetLink(link);
  return error_.IsEmpty();
}

// With name "Pellamy", major "3" and minor "2", flags 7 give "Pellamy 3.2" and flags 6 give "3.2".
// Flags 2 build "3.", which the trim turns into "3"; it also takes a full stop off the end of a
// name.
CString CVersionNumber::Format(int flags) const {
  CString text;
  if ((flags & 1) && !appName_.IsEmpty()) text += appName_ + " ";
  if ((flags & 2) && !major_.IsEmpty()) text += major_ + ".";
  if ((flags & 4) && !minor_.IsEmpty()) text += minor_;
  text.TrimRight(" .");
  return text;
}

CString GetProgramFilePath() {
  if (!programFileOverride.empty()) return programFileOverride;
  char path[PATH_MAX];
  if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) return "";
  return path;
}

void SetProgramFilePathForTest(const char* path) { programFileOverride = path ? path : ""; }
void SetReminderClockForTest(long long now) { clockOverride = now; }

BOOL CVersionNumber::IsReminderDue() {
  error_.Empty();
  CString path = GetProgramFilePath();
  // Looked at in its folder, through the folder's owner: the file itself,
  // whatever its names (a program may be installed under two).
  struct stat st {};
  // `st` starts zeroed, so the S_ISREG test below fails unless the look has filled it in.
  const std::string file = path.str();
  const Look look = file.empty()
                        ? Look{}
                        : OwnedFolder::OpenPicked(FolderHolding(file)).LookAt(NameIn(file), LookFor::kFile, &st);
  const bool looked = look.There() || (look.answer == LookAnswer::kNotItsKind && S_ISREG(st.st_mode));
  if (!looked) {
    error_ = "Unable to examine the program file " + path;
    return FALSE;
  }
  long long now = Now();
  // Whole days count: at an expiry of 30, a file 29 days and 23 hours old is not due.
  if ((now - static_cast<long long>(st.st_mtime)) / 86400 < expiryDays_) return FALSE;
  SettingsSection* patch = OpenSettingsSection(SettingsFileName, "PATCH");
  long long last = GetSettingInt(patch, 'A', 0);
  CloseSettingsSection(patch);
  // The last reminder must be as old as the period too: with 30 days, a file 45 days old and a
  // reminder 10 days ago give FALSE.
  return (now - last) / 86400 >= expiryDays_ && error_.IsEmpty();
}

BOOL CVersionNumber::RemindIfOld() {
  error_.Empty();
  // Nothing due returns TRUE, while a program file that could not be examined returns FALSE,
  // because IsReminderDue leaves its text in error_.
  if (!IsReminderDue()) return error_.IsEmpty();
  CString text;
  text.Format("Your version of %s (v%s) is over %d days old.\n\n", static_cast<LPCTSTR>(appName_),
              static_cast<LPCTSTR>(Format(6)), expiryDays_);
  text += "Periodically, " + vendor_ + " posts free program update\n";
  text += "patches on our web site (" + webSite_.GetLink() + "). \n\nWould you ";
  text += "like to check our web site to see if a newer\nversion of " + appName_ + " is available at this time";
  if (AskQuestion(text, ANSWER_YES, 0) == ANSWER_YES) {
    // An opener result of 32 or less is a failure, and so is the 0 an empty link gives.
    if (patchLink_.Open() <= 32) error_ = "Unable to start web browser";
  }
  // The time is stored after a no as well as after a yes, so the next reminder waits a full
  // period. A browser that did not start leaves the old time, and the question comes again.
  if (error_.IsEmpty()) {
    SettingsSection* patch = OpenSettingsSection(SettingsFileName, "PATCH");
    PutSettingInt(patch, 'A', static_cast<int>(Now()));
    CloseSettingsSection(patch);
  }
  return error_.IsEmpty();
}
