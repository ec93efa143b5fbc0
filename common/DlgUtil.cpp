/*
 * Checks what the user types into dialog fields and gives dialogs a few window helpers: the title,
 * the wait cursor, moving controls and heading fonts. ValidateField picks the check by the field's
 * kind and puts the field's name before the problem; ValidateDlgField also moves the focus to a
 * refused field, and the date-pair checks run it once for each date. A check stops at its first
 * problem. The waiting print set-up loader, the replaced cursor and the two heading fonts are kept
 * between calls.
 */
#include "common/DlgUtil.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/LoadedYear.h"
#include "common/OwnedFolder.h"
#include "common/PathField.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "common/UnitVocab.h"
#include "common/KeyValueLines.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

// Holds the defaults of its type until a loader has filled it, so EnsurePrintSetup comes before a
// read.
PrintSetupRecord ThePrintSetup;

namespace {

// Null when no look-up is waiting: before one is handed over, and again once EnsurePrintSetup has
// taken it.
PrintSetupLoader printSetupLoader = nullptr;

// A null `message` is allowed, for a caller that wants only the answer; longer words are cut to
// `size`.
void SetProblem(char* message, size_t size, const char* text) {
  if (message) std::snprintf(message, size, "%s", text);
}

// The exact length matters because atoi alone would take "5" or "5x" for a two-digit part. The
// cast keeps bytes above 0x7F from reaching isdigit as negative numbers.
bool IsDigits(const std::string& s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Null and empty text count as blank too.
bool IsBlankText(const char* text) {
  for (const char* p = text; p && *p; ++p)
    if (*p != ' ' && *p != '\t') return false;
  return true;
}

}  // namespace

void SetPrintSetupLoader(PrintSetupLoader loader) { printSetupLoader = loader; }

void EnsurePrintSetup() {
  // Taken first: the look-up may show a message whose loop comes back here.
  if (PrintSetupLoader loader = printSetupLoader) {
    printSetupLoader = nullptr;
    loader();
  }
}

// The characters are checked first, then the range, so atof meets only digits, points and a
// leading sign: "1e3" is refused at the "e". With bounds "0" and "10", "12.5" passes the first
// step and fails the second with "Value out of range (0 - 10)".
bool ValidateNumber(const char* text, int flags, const char* min, const char* max, char* message, size_t size) {
  const char* t = text ? text : "";
  int dots = 0;
  for (const char* p = t; *p; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) continue;
    // A sign counts only as the first character: "-5" passes, "5-" does not.
    if ((*p == '-' || *p == '+') && p == t) continue;
    if (*p == '.') {
      if (flags & VN_WHOLE) {
        SetProblem(message, size, "Value must be a whole number");
        return false;
      }
      // A second point falls through to the refusal below, as in "1.2.3".
      if (++dots == 1) continue;
    }
    SetProblem(message, size, "Invalid number");
    return false;
  }
  // The range is checked only when both bounds are given; a value equal to a bound passes.
  if (min && max && *min && *max) {
    double value = std::atof(t);
    if (value < std::atof(min) || value > std::atof(max)) {
      if (message) std::snprintf(message, size, "Value out of range (%s - %s)", min, max);
      return false;
    }
  }
  return true;
}

// ParseDate splits the text by the format code, and a part left empty is skipped. The order
// counts: the year settles the leap year, that and the month settle the days, and the hour limits
// the minutes. For 2023, month 02 and day 29 the length stays 28, so the answer is "Invalid day
// (01-28)".
bool ValidateDateTimeField(const char* text, int code, const char* min, const char* max, char* message,
                           size_t size) {
  DatePart year4, yy, monthName, monAbbr, mm, ddd, dd, hhh, hh, mi, ss;
  ParseDate(text, code, &year4, &yy, &monthName, &monAbbr, &mm, &ddd, &dd, &hhh, &hh, &mi, &ss);
  auto fail = [&](const char* part, const char* rule) {
    if (message) std::snprintf(message, size, "Invalid %s (%s)", part, rule);
    return false;
  };
  int year = 1;  // no year: not a leap year
  if (*year4) {
    if (!IsDigits(year4, 4)) return fail("year", "0000-9999");
    year = std::atoi(year4);
  }
  if (*yy) {
    if (!IsDigits(yy, 2)) return fail("year", "00-99");
    // A four-digit year wins over a two-digit one.
    if (!*year4) year = ExpandYear(std::atoi(yy));
  }
  // Both day checks below need this. In a field without a year, 29 February is refused.
  bool leap = IsLeapYear(year);
  int month = 0;
  // A name matches only in the spellings of the two tables. Where several month parts are filled,
  // the last one read wins: the number over the abbreviation, the abbreviation over the full name.
  if (*monthName) {
    for (int m = 0; m < 12; ++m)
      if (!std::strcmp(monthName, MonthNames[m]) || !std::strcmp(monthName, MonthNamesUpper[m])) month = m + 1;
    if (!month) return fail("month", "JANUARY, etc");
  }
  if (*monAbbr) {
    // Kept apart from `month`, so that an unknown abbreviation is refused even when a full name
    // has already set the month.
    int found = 0;
    for (int m = 0; m < 12; ++m)
      if (!std::strcmp(monAbbr, MonthAbbrs[m]) || !std::strcmp(monAbbr, MonthAbbrsUpper[m])) found = m + 1;
    if (!found) return fail("month", "JAN, etc");
    month = found;
  }
  if (*mm) {
    int m = std::atoi(mm);
    if (!IsDigits(mm, 2) || m < 1 || m > 12) return fail("month", "01-12");
    month = m;
  }
  if (*ddd) {
    int d = std::atoi(ddd);
    if (!IsDigits(ddd, 3) || d < 1 || d > (leap ? 366 : 365)) return fail("day", leap ? "01-366" : "01-365");
  }
  if (*dd) {
    // Without a month the length of January is used, so a day standing alone may go up to 31.
    int length = MonthLengths[(month ? month : 1) - 1];
    if (month == 2 && leap) length = 29;
    int d = std::atoi(dd);
    if (!IsDigits(dd, 2) || d < 1 || d > length) {
      char rule[16];
      std::snprintf(rule, sizeof rule, "01-%d", length);
      return fail("day", rule);
    }
  }
  if (*hhh && !IsDigits(hhh, 3)) return fail("hour", "000-999");
  // Stays 0 without an hour part, so the rule for hour 24 below does not touch minutes standing
  // alone.
  int hour = 0;
  if (*hh) {
    hour = std::atoi(hh);
    if (!IsDigits(hh, 2) || hour > 24) return fail("hour", "00-24");
  }
  const char* parts[2] = {mi, ss};
  const char* names[2] = {"minute", "second"};
  for (int i = 0; i < 2; ++i) {
    if (!*parts[i]) continue;
    int v = std::atoi(parts[i]);
    if (!IsDigits(parts[i], 2) || v > 59) return fail(names[i], "00-59");
    // Hour 24 stands only for the end of the day: 24:00 passes, 24:01 does not.
    if (hour == 24 && v != 0) return fail(names[i], "must be 00 when hh is 24");
  }
  // Comes last, when each filled part is known to be well formed. Both bounds must be given, and a
  // date equal to one of them passes.
  if (min && max && *min && *max) {
    if (CompareDates(text, min, code) < 0 || CompareDates(text, max, code) > 0) {
      // Each bound shown with the parts the field holds.
      char lo[32], hi[32];
      FormatDate(min, code, ShownDateCode(code), lo);
      FormatDate(max, code, ShownDateCode(code), hi);
      if (message) std::snprintf(message, size, "Value out of range (%s - %s)", lo, hi);
      return false;
    }
  }
  return true;
}

// First the text itself is checked, then it is rewritten to its normal form, then the disk is
// looked at. Nothing is created or overwritten here: a Yes only lets the check pass, and the
// caller does the work. A refusal after the rewriting leaves the normal form in `name`.
bool ValidatePath(char* name, int flags, char* message, size_t size) {
  if (!name) return false;
  // A path is written into files of a setting a line (the configuration,
  // the settings, the journals): one holding a line break would write lines
  // of its own, one with a blank at an end would read back as another. A
  // relative one is written as the folder it stands for.
  for (const std::string& path : {std::string(name), AbsoluteFolder(name)})
    if (const std::string why = LineValueRefusal("the path", path); !why.empty()) {
      SetProblem(message, size, why.c_str());
      return false;
    }
  // Letters (Windows-1252 letters included), digits and what the flags allow.
  std::string allowed;
  // The flags add up. VP_FILE alone admits no slash of either kind, so a file named with its
  // folder needs VP_FOLDER as well.
  if (flags & VP_FOLDER) allowed += ":\\/$%'-_@ ~`!().:+,;=[]";
  if (flags & VP_FILE) allowed += "$%'-_@ ~`!().:+,;=[]";
  if (flags & VP_COLON) allowed += ":";
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) || c >= 0x80 || allowed.find(*p) != std::string::npos) continue;
    // A "?" is what the program's own words and fields show for a
    // character of a name it cannot show: it is said what it stands for.
    SetProblem(message, size, *p == '?' ? QuestionMarkWords(name).c_str() : "Invalid characters found");
    return false;
  }
  std::string path = NormalizePath(name);
  // "/books/" and "/books" become the same text, while the root "/" keeps its slash.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  // The normal form is never longer: it goes back in place.
  std::memcpy(name, path.c_str(), path.size() + 1);

  // VP_FILE is asked first because a file's path may carry VP_FOLDER too.
  const char* kind = (flags & VP_FILE) ? "File" : (flags & VP_FOLDER) ? "Folder" : "Drive";
  // As the user names it (links followed); a look that cannot tell is no
  // path that exists.
  const Look look = LookAtPicked(path, (flags & VP_FILE) ? LookFor::kFile : LookFor::kFolder);
  // For a file, something there that is neither a plain file nor a folder still counts as
  // existing, so the overwrite rules apply to it. A folder is told apart by the words of the look,
  // which this text must match exactly.
  bool exists = look.There() || ((flags & VP_FILE) && look.answer == LookAnswer::kNotItsKind &&
                                 std::strcmp(look.what, "a folder where a file belongs") != 0);
  // Only Yes lets the check go on. After another answer the message holds the problem without the
  // question.
  auto ask = [&](const std::string& problem, const char* question) {
    if (AskQuestion((problem + question).c_str(), ANSWER_NO, 0) == ANSWER_YES) return true;
    SetProblem(message, size, problem.c_str());
    return false;
  };
  // Each names the folder or file it speaks of: the answer makes or
  // replaces that one.
  const auto named = [](const char* what, const char* state, const std::string& which) {
    return std::string(what) + " " + state + ":  \"" + which + "\"";
  };
  // The missing folder is told before the missing file. A Yes ends the check at once, since a file
  // in a missing folder cannot be there to overwrite, and a second question is spared. A bare name
  // or a file right under the root has no folder to look for.
  if ((flags & VP_FILE) && !exists) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !LookAtPicked(path.substr(0, slash), LookFor::kFolder).There()) {
      const std::string text = named("Folder", "does not exist", path.substr(0, slash));
      if (flags & VP_OFFER_CREATE) return ask(text, ".\n\nDo you wish to create it");
      SetProblem(message, size, text.c_str());
      return false;
    }
  }
  if ((flags & VP_MUST_EXIST) && !exists) {
    const std::string text = named(kind, "does not exist", path);
    if (flags & VP_OFFER_CREATE) {
      if (!ask(text, ".\n\nDo you wish to create it")) return false;
    } else {
      SetProblem(message, size, text.c_str());
      return false;
    }
  } else if ((flags & VP_ASK_OVERWRITE) && exists) {
    // With VP_MUST_NOT_EXIST set as well, this branch comes first and a Yes is enough.
    if (!ask(named(kind, "already exists", path), ".\n\nDo you wish to overwrite it")) return false;
  } else if ((flags & VP_MUST_NOT_EXIST) && exists) {
    SetProblem(message, size, named(kind, "already exists", path).c_str());
    return false;
  }
  return true;
}

// `flags` is read by kind: option bits for text, numbers and paths, but the format code for a
// date. A blank optional field passes with no further check, as does a kind without a case. For
// the name "amount" and the text "12a" the message becomes "Amount:  Invalid number".
bool ValidateField(const char* name, char* text, int required, int kind, int flags, const char* min,
                   const char* max, char* message, size_t size) {
  // As large as the advised message room, so a long path is not cut here before the name is put in
  // front.
  char problem[kFieldMessageRoom] = "";
  bool ok = true;
  if (!text || IsBlankText(text)) {
    if (required) {
      std::snprintf(problem, sizeof problem, "A value must be supplied");
      ok = false;
    }
  } else {
    switch (kind) {
      case FIELD_TEXT:
        if (flags & VF_UPPER) UpperCase(text);
        break;
      case FIELD_NUMBER:
        ok = ValidateNumber(text, flags, min, max, problem);
        break;
      case FIELD_DATE:
        ok = ValidateDateTimeField(text, flags, min, max, problem);
        break;
      case FIELD_PATH:
        // Paths keep their case.
        ok = ValidatePath(text, flags, problem);
        break;
      default:
        break;
    }
  }
  // On success `message` is left as it was, so a caller that shows it regardless must empty it
  // first.
  if (!ok && message) {
    std::string text;
    if (name && *name) {
      text = name;
      text[0] = Cp1252ToUpper(text[0]);
      text += ":  ";
    }
    std::string what = problem;
    if (!what.empty()) what[0] = Cp1252ToUpper(what[0]);
    text += what;
    std::snprintf(message, size, "%s", text.c_str());
  }
  return ok;
}

bool ValidateDlgField(const char* name, char* text, int required, int kind, int flags, const char* min,
                      const char* max, HWND focus, char* message, size_t size) {
  bool ok = ValidateField(name, text, required, kind, flags, min, max, message, size);
  if (!ok) SetFocusHwnd(focus);
  return ok;
}

// The first date, once accepted, is the lower bound of the second: after 20240310, 20240301 is
// refused and the same day passes. Both are copied because the validator takes text it may
// rewrite.
bool ValidateDatePair(const char* first, const char* second, HWND focus1, HWND focus2, char* message, size_t size) {
  char a[32], b[32];
  std::snprintf(a, sizeof a, "%s", first ? first : "");
  std::snprintf(b, sizeof b, "%s", second ? second : "");
  if (!ValidateDlgField("First Date", a, 1, FIELD_DATE, DF_YYYYMMDD, FiscalStartDate, FiscalEndDate, focus1, message,
                        size))
    return false;
  return ValidateDlgField("Second Date", b, 1, FIELD_DATE, DF_YYYYMMDD, a, FiscalEndDate, focus2, message, size);
}

// The message is set on success too, and is then empty.
bool ValidateDatePairStr(const CString& first, const CString& second, HWND focus1, HWND focus2, CString& message) {
  char text[256] = "";
  bool ok = ValidateDatePair(first, second, focus1, focus2, text);
  message = text;
  return ok;
}

void SetFocusHwnd(HWND hwnd) {
  if (hwnd) ::SetFocus(hwnd);
}

CString MainTitleText() {
  CString title;
  if (!YearLoaded()) {
    title.Format("%s - no fiscal year loaded", ProgramTitle);
    return title;
  }
  // The year is named "FY" and its last two digits wherever it is shown.
  const std::size_t length = std::strlen(CurrentFiscalYear);
  title.Format("%s %s- FY%s", ProgramTitle, "", CurrentFiscalYear + (length >= 4 ? length - 2 : 0));
  return title;
}

void SetMainTitle(int hint) {
  // Hint 12 holds bit 8 and renews the title; hint 4 does not.
  if (hint != 0 && !(hint & 8)) return;
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->SetWindowText(MainTitleText());
}

// Calls are not counted: one "off" ends any number of "on". It acts only while the wait cursor
// still shows, so a cursor set by other code in the meantime stays.
void SetWaitCursor(int on) {
  static HCURSOR replaced = nullptr;
  HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
  if (on) {
    HCURSOR previous = ::SetCursor(wait);
    // A second "on" keeps the cursor the first one replaced.
    if (previous != wait) replaced = previous;
  } else if (::GetCursor() == wait) {
    ::SetCursor(replaced);
  }
}

void MoveControlBy(CWnd* wnd, int dx, int dy, BOOL move) {
  if (!wnd || !wnd->GetSafeHwnd()) return;
  RECT r;
  wnd->GetWindowRect(&r);
  CWnd* parent = (wnd->GetStyle() & WS_CHILD) ? wnd->GetParent() : nullptr;
  // MoveWindow takes a child's place in its parent's client coordinates, but GetWindowRect gives
  // the screen's. A window without a parent keeps screen coordinates.
  if (parent) parent->ScreenToClient(&r);
  if (move) {
    OffsetRect(&r, dx, dy);
  } else {
    r.right += dx;
    r.bottom += dy;
  }
  wnd->MoveWindow(&r, FALSE);
}

namespace {

// The heading fonts: made once, from the first control's own font, and kept
// for the whole run.
HFONT MakeHeadingFont(HWND hwnd, double scale, int weight) {
  // A control that was never given a font answers null, so the stock font serves as the pattern.
  HFONT own = reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0));
  if (!own) own = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  LOGFONT lf{};
  if (!own || ::GetObject(own, sizeof lf, &lf) == 0) return nullptr;
  // The height may be negative (a character height) and keeps its sign: -12 times 1.75 gives -21.
  // Weight 0 keeps the font's own.
  lf.lfHeight = static_cast<LONG>(lf.lfHeight * scale);
  if (weight) lf.lfWeight = weight;
  lf.lfQuality = PROOF_QUALITY;
  auto* font = new CFont;  // never freed: the font outlives every dialog
  if (!font->CreateFontIndirect(&lf)) {
    delete font;
    return nullptr;
  }
  return *font;
}

// The heading grows downwards to the font's full height where the
// template made it shorter: its descenders would be cut off otherwise.
void GiveFont(HWND hwnd, HFONT& shared, double scale, int weight) {
  if (!hwnd || !::IsWindow(hwnd)) return;
  // A failed attempt leaves `shared` null, so the next call tries again. Once made, the font is
  // used for later controls whatever their own size.
  if (!shared) shared = MakeHeadingFont(hwnd, scale, weight);
  if (!shared) return;
  ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(shared), TRUE);
  TEXTMETRIC tm{};
  {
    // The block gives the device context back before the window is resized, and the old font is
    // selected again before that.
    CClientDC dc(CWnd::FromHandle(hwnd));
    CFont* old = dc.SelectObject(CFont::FromHandle(shared));
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
  }
  RECT client, outer;
  // Only the missing height is added, so the border stays: a client height of 16 in a window of
  // 20, with a font of 28, gives 20 + 28 - 16 = 32.
  if (!::GetClientRect(hwnd, &client) || client.bottom >= tm.tmHeight) return;
  ::GetWindowRect(hwnd, &outer);
  ::SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + tm.tmHeight - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// This and SetBoldFont each keep a font of their own, so the two sizes never mix.
void SetLargeFont(HWND hwnd) {
  static HFONT large = nullptr;
  GiveFont(hwnd, large, 1.75, 0);
}

void SetBoldFont(HWND hwnd) {
  static HFONT bold = nullptr;
  GiveFont(hwnd, bold, 2.1, 600);
}

