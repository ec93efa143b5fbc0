/*
 * Turns the text of dialog templates into DlgTemplate records and finds them by id or name. A
 * lookup first makes sure that the embedded files whose headers carry that id or name have been
 * parsed, then searches one shared list. Parsing goes line by line: the reader cuts a line into
 * tokens, Parser::statement fills in the dialog being read, and the finished batch is merged into
 * the list under the rank of its source. The symbol table, the style table and the registry are
 * function-local statics, so each comes into being at its first use. Added templates must be
 * merged after the embedded files they override have been read, because the merge lets a file read
 * later replace them.
 */
#include "platform/dialogs/DlgTemplate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <list>
#include <map>
#include <mutex>

#include "platform/base/Codepage.h"
#include "platform/window/CtlDefs.h"
#include "platform/dialogs/DlgResourceText.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Messages.h"

namespace {

// Only A to Z change; other bytes, such as those of UTF-8 or Windows-1252 letters, pass through
// whatever the locale.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The whole word must be a number: "12x" is refused and *value is then left alone. Base 0 lets the
// prefix choose the radix, so "0x10" is 16 and "010" is 8. The copy into a string is needed
// because strtoll wants a terminating zero, which a view into a longer text does not have.
bool parseNumber(std::string_view s, long long* value) {
  if (s.empty()) return false;
  std::string str(s);
  char* end = nullptr;
  long long v = std::strtoll(str.c_str(), &end, 0);
  if (!end || *end) return false;
  *value = v;
  return true;
}

// ---- Symbols ---------------------------------------------------------------

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next word of `line` from `pos` on, after any blanks.
std::string_view nextWord(std::string_view line, size_t* pos) {
  while (*pos < line.size() && isBlank(line[*pos])) ++*pos;
  // At the end of the line start equals the size and the word comes out empty, which is how
  // splitDefine notices a missing name or value.
  const size_t start = *pos;
  while (*pos < line.size() && !isBlank(line[*pos])) ++*pos;
  return line.substr(start, *pos - start);
}

// A header's "#define NAME VALUE" line: its name and value words. Read
// once for every header line as the first dialog or menu is loaded, so
// without the cost of a formatted scan.
bool splitDefine(std::string_view line, std::string_view* name, std::string_view* value) {
  constexpr std::string_view kDefine = "#define";
  size_t pos = 0;
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  if (line.substr(pos, kDefine.size()) != kDefine) return false;
  pos += kDefine.size();
  *name = nextWord(line, &pos);
  *value = nextWord(line, &pos);
  // An include guard such as "#define NAME" has no value word and is refused here. Anything after
  // the value, such as a trailing comment, is not looked at.
  return !name->empty() && !value->empty();
}

std::map<std::string, int>& symbols() {
  // Built once, on the first lookup, from the standard ids and then every embedded header. A later
  // definition of a name overwrites an earlier one, the standard ids included.
  static std::map<std::string, int> table = [] {
    std::map<std::string, int> t = {{"IDOK", IDOK},         {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT},
                                    {"IDRETRY", IDRETRY},   {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},
                                    {"IDNO", IDNO},         {"IDCLOSE", IDCLOSE},   {"IDHELP", IDHELP},
                                    {"IDC_STATIC", IDC_STATIC}};
    for (const platform::EmbeddedText& e : platform::EmbeddedResourceTexts()) {
      if (!std::string_view(e.path).ends_with(".h")) continue;
      std::string_view text = e.text();
      size_t pos = 0;
      while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view name, value;
        long long v;
        // Values that are not one plain number, for example "(BASE+1)", are passed over, so such a
        // name stays unknown to LookupResourceSymbol.
        if (splitDefine(text.substr(pos, eol - pos), &name, &value) && parseNumber(value, &v))
          t[std::string(name)] = static_cast<int>(v);
        pos = eol + 1;
      }
    }
    return t;
  }();
  return table;
}

// ---- Style words -----------------------------------------------------------

#define STYLE(x) {#x, static_cast<DWORD>(x)}
// The # operator takes the macro argument unexpanded, so the key is the style's spelling while the
// second use expands to its value. Lookups are therefore case-sensitive. The table does not tie a
// style to a control class: a BS_ word on an edit control is accepted and simply gives its bits.
const std::map<std::string, DWORD>& styleNames() {
  static const std::map<std::string, DWORD> table = {
      STYLE(WS_OVERLAPPED), STYLE(WS_POPUP), STYLE(WS_CHILD), STYLE(WS_MINIMIZE), STYLE(WS_VISIBLE),
      STYLE(WS_DISABLED), STYLE(WS_CLIPSIBLINGS), STYLE(WS_CLIPCHILDREN), STYLE(WS_MAXIMIZE), STYLE(WS_CAPTION),
      STYLE(WS_BORDER), STYLE(WS_DLGFRAME), STYLE(WS_VSCROLL), STYLE(WS_HSCROLL), STYLE(WS_SYSMENU),
      STYLE(WS_THICKFRAME), STYLE(WS_GROUP), STYLE(WS_TABSTOP), STYLE(WS_MINIMIZEBOX), STYLE(WS_MAXIMIZEBOX),
      STYLE(WS_SIZEBOX), STYLE(WS_OVERLAPPEDWINDOW), STYLE(WS_POPUPWINDOW),
      STYLE(WS_EX_DLGMODALFRAME), STYLE(WS_EX_NOPARENTNOTIFY), STYLE(WS_EX_TOPMOST), STYLE(WS_EX_TRANSPARENT),
      STYLE(WS_EX_TOOLWINDOW), STYLE(WS_EX_WINDOWEDGE), STYLE(WS_EX_CLIENTEDGE), STYLE(WS_EX_CONTEXTHELP),
      STYLE(WS_EX_RIGHT), STYLE(WS_EX_CONTROLPARENT), STYLE(WS_EX_STATICEDGE), STYLE(WS_EX_APPWINDOW),
      STYLE(DS_ABSALIGN), STYLE(DS_SYSMODAL), STYLE(DS_3DLOOK), STYLE(DS_FIXEDSYS), STYLE(DS_NOFAILCREATE),
      STYLE(DS_LOCALEDIT), STYLE(DS_SETFONT), STYLE(DS_MODALFRAME), STYLE(DS_NOIDLEMSG), STYLE(DS_SETFOREGROUND),
      STYLE(DS_CONTROL), STYLE(DS_CENTER), STYLE(DS_CENTERMOUSE), STYLE(DS_CONTEXTHELP),
      STYLE(ES_LEFT), STYLE(ES_CENTER), STYLE(ES_RIGHT), STYLE(ES_MULTILINE), STYLE(ES_UPPERCASE),
      STYLE(ES_LOWERCASE), STYLE(ES_PASSWORD), STYLE(ES_AUTOVSCROLL), STYLE(ES_AUTOHSCROLL), STYLE(ES_NOHIDESEL),
      STYLE(ES_OEMCONVERT), STYLE(ES_READONLY), STYLE(ES_WANTRETURN), STYLE(ES_NUMBER),
      STYLE(BS_PUSHBUTTON), STYLE(BS_DEFPUSHBUTTON), STYLE(BS_CHECKBOX), STYLE(BS_AUTOCHECKBOX),
      STYLE(BS_RADIOBUTTON), STYLE(BS_3STATE), STYLE(BS_AUTO3STATE), STYLE(BS_GROUPBOX), STYLE(BS_USERBUTTON),
      STYLE(BS_AUTORADIOBUTTON), STYLE(BS_OWNERDRAW), STYLE(BS_LEFTTEXT), STYLE(BS_RIGHTBUTTON), STYLE(BS_TEXT),
      STYLE(BS_ICON), STYLE(BS_BITMAP), STYLE(BS_LEFT), STYLE(BS_RIGHT), STYLE(BS_CENTER), STYLE(BS_TOP),
      STYLE(BS_BOTTOM), STYLE(BS_VCENTER), STYLE(BS_PUSHLIKE), STYLE(BS_MULTILINE), STYLE(BS_NOTIFY),
      STYLE(BS_FLAT),
      STYLE(SS_LEFT), STYLE(SS_CENTER), STYLE(SS_RIGHT), STYLE(SS_ICON), STYLE(SS_BLACKRECT), STYLE(SS_GRAYRECT),
      STYLE(SS_WHITERECT), STYLE(SS_BLACKFRAME), STYLE(SS_GRAYFRAME), STYLE(SS_WHITEFRAME), STYLE(SS_USERITEM),
      STYLE(SS_SIMPLE), STYLE(SS_LEFTNOWORDWRAP), STYLE(SS_OWNERDRAW), STYLE(SS_BITMAP), STYLE(SS_ETCHEDHORZ),
      STYLE(SS_ETCHEDVERT), STYLE(SS_ETCHEDFRAME), STYLE(SS_NOPREFIX), STYLE(SS_NOTIFY), STYLE(SS_CENTERIMAGE),
      STYLE(SS_RIGHTJUST), STYLE(SS_REALSIZEIMAGE), STYLE(SS_SUNKEN), STYLE(SS_ENDELLIPSIS), STYLE(SS_PATHELLIPSIS),
      STYLE(LBS_NOTIFY), STYLE(LBS_SORT), STYLE(LBS_NOREDRAW), STYLE(LBS_MULTIPLESEL), STYLE(LBS_OWNERDRAWFIXED),
      STYLE(LBS_OWNERDRAWVARIABLE), STYLE(LBS_HASSTRINGS), STYLE(LBS_USETABSTOPS), STYLE(LBS_NOINTEGRALHEIGHT),
      STYLE(LBS_MULTICOLUMN), STYLE(LBS_WANTKEYBOARDINPUT), STYLE(LBS_EXTENDEDSEL), STYLE(LBS_DISABLENOSCROLL),
      STYLE(LBS_NODATA), STYLE(LBS_NOSEL), STYLE(LBS_STANDARD),
      STYLE(CBS_SIMPLE), STYLE(CBS_DROPDOWN), STYLE(CBS_DROPDOWNLIST), STYLE(CBS_OWNERDRAWFIXED),
      STYLE(CBS_OWNERDRAWVARIABLE), STYLE(CBS_AUTOHSCROLL), STYLE(CBS_OEMCONVERT), STYLE(CBS_SORT),
      STYLE(CBS_HASSTRINGS), STYLE(CBS_NOINTEGRALHEIGHT), STYLE(CBS_DISABLENOSCROLL), STYLE(CBS_UPPERCASE),
      STYLE(CBS_LOWERCASE),
      STYLE(SBS_HORZ), STYLE(SBS_VERT), STYLE(SBS_TOPALIGN), STYLE(SBS_LEFTALIGN), STYLE(SBS_BOTTOMALIGN),
      STYLE(SBS_RIGHTALIGN), STYLE(SBS_SIZEBOX), STYLE(SBS_SIZEGRIP),
      STYLE(LVS_REPORT), STYLE(LVS_SINGLESEL), STYLE(LVS_SHOWSELALWAYS), STYLE(LVS_NOLABELWRAP),
      STYLE(LVS_NOCOLUMNHEADER), STYLE(LVS_NOSORTHEADER), STYLE(TCS_FOCUSONBUTTONDOWN), STYLE(TCS_FOCUSNEVER),
      STYLE(HDS_BUTTONS), STYLE(HDS_HIDDEN), STYLE(TVS_HASBUTTONS), STYLE(TVS_HASLINES), STYLE(TVS_LINESATROOT),
      STYLE(TVS_DISABLEDRAGDROP), STYLE(TVS_SHOWSELALWAYS), STYLE(MCS_NOTODAY), STYLE(MCS_NOTODAYCIRCLE),
      STYLE(UDS_WRAP), STYLE(UDS_SETBUDDYINT), STYLE(UDS_ALIGNRIGHT), STYLE(UDS_ALIGNLEFT), STYLE(UDS_AUTOBUDDY),
      STYLE(UDS_ARROWKEYS), STYLE(UDS_HORZ), STYLE(UDS_NOTHOUSANDS),
  };
  return table;
}
#undef STYLE

// ---- Parsing ---------------------------------------------------------------

struct Parser : ResTextReader {

  // Style expression from tokens[i...]: words joined by "|" or blanks;
  // "NOT X" clears X. Stops at the word "exstyle".
  bool styles(const std::vector<ResToken>& t, size_t& i, DWORD* set, DWORD* cleared) {
    // Holds for the next style word only: in "NOT WS_VISIBLE | WS_BORDER" the first goes to
    // *cleared and the second to *set.
    bool negate = false;
    for (; i < t.size(); ++i) {
      const ResToken& tok = t[i];
      if (!tok.quoted && tok.text == "|") continue;
      // i stays on the "exstyle" token, so the caller can tell this stop from the end of the
      // statement, where i equals t.size().
      if (!tok.quoted && lower(tok.text) == "exstyle") return true;
      if (!tok.quoted && tok.text == "NOT") {
        negate = true;
        continue;
      }
      DWORD v = 0;
      long long n;
      if (tok.quoted) return fail("a style is not a string: \"" + tok.text + "\"");
      // Numbers are tried before names, so a style without a name in the table can be written as,
      // say, 0x0004.
      if (parseNumber(tok.text, &n)) v = static_cast<DWORD>(n);
      else if (!LookupStyleName(tok.text, &v)) return fail("unknown style " + tok.text);
      // The two masks are kept apart and the callers combine them as set & ~cleared, so a cleared
      // bit stays clear wherever its NOT stands in the expression.
      if (negate) *cleared |= v;
      else *set |= v;
      negate = false;
    }
    if (negate) return fail("NOT without a style");
    return true;
  }

  // Takes literal numbers only; symbols are accepted for ids, through ParseResourceId, but not for
  // coordinates or font sizes.
  bool number(const ResToken& t, int* v) {
    long long n;
    if (t.quoted || !parseNumber(t.text, &n)) return fail("a number was expected, not " + t.text);
    *v = static_cast<int>(n);
    return true;
  }

  bool parse(std::string_view text, std::vector<DlgTemplate>* out) {
    DlgTemplate* cur = nullptr;
    // The lambda shares cur between statements, so it carries the open dialog from its "dialog"
    // line to its "end".
    if (!forEachStatement(text, [&](const std::vector<ResToken>& t) { return statement(t, cur, out); })) return false;
    // A dialog still open when the text runs out is an error, reported at the last line read.
    if (cur) return fail("\"end\" is missing for dialog " + (cur->name.empty() ? std::to_string(cur->id) : cur->name));
    return true;
  }

  // One statement; `cur` is the dialog being read, null between dialogs.
  bool statement(const std::vector<ResToken>& t, DlgTemplate*& cur, std::vector<DlgTemplate>* out) {
    std::string key = lower(t[0].text);
    if (t[0].quoted) return fail("a statement was expected, not a string");
    if (!cur) {
      if (key != "dialog") return fail("\"dialog\" was expected, not " + t[0].text);
      out->emplace_back();
      // cur points into the vector, which may move its elements when it grows. That is harmless
      // here because a dialog is appended only while cur is null, and no other dialog can start
      // before "end".
      cur = &out->back();
      ParseResourceHeader(t, &cur->id, &cur->name);
      if (cur->id == 0 && cur->name.empty()) return fail("a dialog needs an id or a name");
      // The style of a dialog without a "style" statement. Such a statement replaces this value as
      // a whole rather than adding to it, so it has to name the caption and frame bits it wants to
      // keep.
      cur->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      return true;
    }
    if (key == "end") {
      cur = nullptr;
    } else if (key == "caption") {
      if (t.size() != 2 || !t[1].quoted) return fail("caption \"text\" was expected");
      cur->caption = t[1].text;
    } else if (key == "rect") {
      if (t.size() != 5) return fail("rect x y width height was expected");
      if (!number(t[1], &cur->x) || !number(t[2], &cur->y) || !number(t[3], &cur->cx) || !number(t[4], &cur->cy))
        return false;
    } else if (key == "font") {
      if (t.size() != 3 || !t[2].quoted) return fail("font size \"face\" was expected");
      if (!number(t[1], &cur->pointSize)) return false;
      cur->face = t[2].text;
    } else if (key == "style" || key == "exstyle") {
      DWORD set = 0, cleared = 0;
      size_t i = 1;
      if (!styles(t, i, &set, &cleared)) return false;
      // styles() stops early only at the word "exstyle", which belongs in a control line; a
      // dialog's extended style is a statement of its own.
      if (i != t.size()) return fail("unexpected exstyle");
      (key == "style" ? cur->style : cur->exStyle) = set & ~cleared;
    } else if (key == "class") {
      if (t.size() != 2) return fail("class name was expected");
      cur->className = t[1].text;
    } else if (key == "control") {
      // Eight tokens are the keyword, class, id, text and four numbers; the styles, if there are
      // some, begin at index 8.
      if (t.size() < 8) return fail("control class id \"text\" x y width height [styles] was expected");
      DlgItemTemplate item;
      item.className = t[1].text;
      if (!ParseResourceId(t[2], &item.id)) return fail("unknown id " + t[2].text);
      if (!t[3].quoted) return fail("the control's text must be a quoted string");
      item.text = t[3].text;
      if (!number(t[4], &item.x) || !number(t[5], &item.y) || !number(t[6], &item.cx) || !number(t[7], &item.cy))
        return false;
      // The defaults go into the set mask before parsing, so "NOT WS_VISIBLE" takes WS_VISIBLE out
      // again and leaves WS_CHILD.
      DWORD set = WS_CHILD | WS_VISIBLE, cleared = 0;
      size_t i = 8;
      if (!styles(t, i, &set, &cleared)) return false;
      item.style = set & ~cleared;
      if (i < t.size()) {  // "exstyle ..."
        ++i;
        DWORD exSet = 0, exCleared = 0;
        if (!styles(t, i, &exSet, &exCleared)) return false;
        item.exStyle = exSet & ~exCleared;
      }
      // Reached only once the whole line has been accepted, so a dialog never holds a half-read
      // control.
      cur->items.push_back(std::move(item));
    } else {
      return fail("unknown statement " + t[0].text);
    }
    return true;
  }
};

// The embedded templates are read file by file when a dialog of a file is
// first asked for: reading them all costs the first dialog of a process
// about as much as the rest of its opening. Each file's dialog headers are
// found once, without reading the dialogs themselves.
struct EmbeddedDialogFile {
  // Points into the vector that EmbeddedResourceTexts() returns by reference, so that vector must
  // stay unchanged while the registry is in use.
  const platform::EmbeddedText* text;
  std::vector<int> ids;
  std::vector<std::string> names;
  // Set before the file is parsed, so a file with a broken template is reported once and not tried
  // again.
  bool read = false;
};

struct Registry {
  // A list, so that a template found stays where it is while others come.
  struct Entry {
    DlgTemplate t;
    size_t rank;  // the file it came from; added templates come after all
  };
  // Holds at most one template for each nonzero id and each nonempty name, as addAll keeps it; the
  // order is that of loading, not of the files.
  std::list<Entry> templates;
  std::vector<EmbeddedDialogFile> files;
  bool indexed = false;
};

// The largest size_t, which no file index reaches. As a plain number it would count as later than
// every file, so addAll excludes it by name when it looks for a later file.
constexpr size_t kAddedRank = static_cast<size_t>(-1);

Registry& registry() {
  static Registry r;
  return r;
}

// A template replaces one of the same id or name that came from an earlier
// file (or was added before); one from a later file keeps its place.
void addAll(std::vector<DlgTemplate>& parsed, size_t rank) {
  auto& list = registry().templates;
  for (DlgTemplate& t : parsed) {
    // Files are read on demand and so out of order. Say files 0 and 2 both define dialog 100, and
    // file 2 was read first for another dialog: when file 0 follows, the entry of rank 2 sets this
    // flag and the template of rank 0 is dropped, the result that reading them in order would
    // give.
    bool later = false;
    for (auto it = list.begin(); it != list.end();) {
      // Id 0 and an empty name mean "none" and match nothing. A template whose id matches one
      // entry and whose name matches another replaces both.
      const bool same = (t.id != 0 && it->t.id == t.id) || (!t.name.empty() && it->t.name == t.name);
      if (same && it->rank > rank && it->rank != kAddedRank) later = true;
      // Erasing frees the template, so a pointer FindDialogTemplate gave out for it is no longer
      // valid. Entries of equal rank are erased too: of two same dialogs in one file, the last one
      // stays.
      it = same && !later ? list.erase(it) : std::next(it);
    }
    if (!later) list.push_back({std::move(t), rank});
  }
}

void indexEmbedded() {
  Registry& r = registry();
  if (r.indexed) return;
  r.indexed = true;
  for (const platform::EmbeddedText& e : platform::EmbeddedResourceTexts()) {
    if (!std::string_view(e.path).ends_with(".dlg")) continue;
    // Every .dlg file gets an entry, in table order, because its index in r.files serves as its
    // rank.
    EmbeddedDialogFile file{&e, {}, {}, false};
    const std::string_view text = e.text();
    std::vector<ResToken> tokens;
    for (size_t pos = 0; pos < text.size();) {
      size_t eol = text.find('\n', pos);
      if (eol == std::string_view::npos) eol = text.size();
      const std::string_view line = text.substr(pos, eol - pos);
      pos = eol + 1;
      const size_t first = line.find_first_not_of(" \t");
      // Seven characters are the six of "dialog" and the blank after it; the length is tested
      // first so that line[first + 6] exists. A word that only begins with "dialog" fails the test
      // for the blank.
      if (first == std::string_view::npos || line.size() - first < 7 || lower(std::string(line.substr(first, 6))) != "dialog" ||
          (line[first + 6] != ' ' && line[first + 6] != '\t'))
        continue;
      std::string problem;
      // No problem is reported from the index; a header that does not tokenize is left to the full
      // parse of its file.
      if (!TokenizeResourceLine(line, &tokens, &problem) || tokens.empty()) continue;
      int id = 0;
      std::string name;
      ParseResourceHeader(tokens, &id, &name);
      // A header can give both: "dialog IDD_QUESTION" yields the name and, through the symbol
      // table, the id. Both are recorded so that the file is found by either.
      if (id != 0) file.ids.push_back(id);
      if (!name.empty()) file.names.push_back(name);
    }
    r.files.push_back(std::move(file));
  }
}

// Reads the embedded files that hold a dialog of the id or the name.
void loadEmbeddedFor(int id, std::string_view name) {
  indexEmbedded();
  Registry& r = registry();
  // Goes on after a match, since several files may hold the same dialog and the last of them has
  // to win.
  for (size_t i = 0; i < r.files.size(); ++i) {
    EmbeddedDialogFile& f = r.files[i];
    if (f.read) continue;
    const bool holds = (id != 0 && std::find(f.ids.begin(), f.ids.end(), id) != f.ids.end()) ||
                       (!name.empty() && std::find(f.names.begin(), f.names.end(), name) != f.names.end());
    if (!holds) continue;
    f.read = true;
    std::vector<DlgTemplate> parsed;
    std::string error;
    // A failed parse hands over no templates at all, so one bad line leaves out every dialog of
    // that file; the other files are still read.
    if (!ParseDialogTemplates(f.text->text(), f.text->path, &parsed, &error)) {
      // A broken template is a build mistake: say so loudly, keep the rest.
      std::fprintf(stderr, "dialog templates: %s\n", error.c_str());
      continue;
    }
    addAll(parsed, i);
  }
}

}  // namespace

// Clears *out first, so one vector can serve many lines. A blank or comment line succeeds with no
// tokens. "A|B" gives three tokens even without blanks.
bool TokenizeResourceLine(std::string_view line, std::vector<ResToken>* out, std::string* problem) {
  out->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Only a "#" before the first token starts a comment; further along the line it is part of a
    // word.
    if (c == '#' && out->empty()) return true;  // a comment line
    if (c == '|') {
      out->push_back({"|", false});
      ++i;
      continue;
    }
    if (c == '"') {
      std::string utf8;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          // After a backslash, n, r and t become control characters and other characters stand for
          // themselves, which covers the escaped quote and the escaped backslash.
          d = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        utf8 += d;
      }
      if (!closed) {
        if (problem) *problem = "unterminated string";
        return false;
      }
      // Converted only when complete, because a UTF-8 character spans several bytes. Looking for
      // quotes and backslashes byte by byte is sound, as neither occurs inside a multi-byte
      // character. The quoted flag keeps a text such as "end" or "|" from being taken for syntax.
      out->push_back({Utf8ToCp1252(utf8), true});
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '|' &&
           line[i] != '"')
      ++i;
    out->push_back({std::string(line.substr(start, i - start)), false});
  }
  return true;
}

bool ParseResourceId(const ResToken& token, int* value) {
  if (token.quoted) return false;
  long long n;
  if (parseNumber(token.text, &n)) {
    *value = static_cast<int>(n);
    return true;
  }
  return LookupResourceSymbol(token.text, value);
}

void ParseResourceHeader(const std::vector<ResToken>& tokens, int* id, std::string* name) {
  // Starts at 1 to skip the keyword. *id and *name are not reset, so callers pass 0 and an empty
  // string. With "dialog IDD_X 7001" the word sets the name and perhaps an id from the table, then
  // 7001 replaces that id; with "dialog 7001 IDD_X" the id is already known and the table is not
  // asked.
  for (size_t i = 1; i < tokens.size(); ++i) {
    long long n;
    if (parseNumber(tokens[i].text, &n)) {
      *id = static_cast<int>(n);
    } else {
      *name = tokens[i].text;
      int v;
      if (*id == 0 && LookupResourceSymbol(tokens[i].text, &v)) *id = v;
    }
  }
}

bool ResTextReader::fail(const std::string& problem) {
  error = origin + ":" + std::to_string(line) + ": " + problem;
  return false;
}

bool ResTextReader::forEachStatement(std::string_view text,
                                     const std::function<bool(const std::vector<ResToken>&)>& statement) {
  size_t pos = 0;
  for (;;) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    // Counted before the line is read, so that fail() names the right line. The count is not
    // reset, so a reader serves one text.
    ++line;
    std::vector<ResToken> t;
    std::string problem;
    // With a final newline pos reaches text.size(), where substr still gives a valid empty view;
    // the test of eol below then ends the loop.
    if (!TokenizeResourceLine(text.substr(pos, eol - pos), &t, &problem)) return fail(problem);
    if (!t.empty() && !statement(t)) return false;
    if (eol == text.size()) return true;
    pos = eol + 1;
  }
}

bool LookupResourceSymbol(std::string_view name, int* value) {
  auto& t = symbols();
  auto it = t.find(std::string(name));
  // Searched with find rather than [], which would insert an unknown name with the value 0.
  if (it == t.end()) return false;
  *value = it->second;
  return true;
}

bool LookupStyleName(std::string_view name, DWORD* value) {
  auto& t = styleNames();
  auto it = t.find(std::string(name));
  if (it == t.end()) return false;
  *value = it->second;
  return true;
}

bool ParseDialogTemplates(std::string_view text, const std::string& origin, std::vector<DlgTemplate>* out,
                          std::string* error) {
  Parser p;
  p.origin = origin;
  // Parsed into a local vector so that *out is untouched on failure; on success the dialogs are
  // appended to what it already holds.
  std::vector<DlgTemplate> parsed;
  if (!p.parse(text, &parsed)) {
    if (error) *error = p.error;
    return false;
  }
  for (DlgTemplate& t : parsed) out->push_back(std::move(t));
  return true;
}

bool AddDialogTemplates(std::string_view text, const std::string& origin, std::string* error) {
  std::vector<DlgTemplate> parsed;
  // The whole text is parsed before the registry is touched, so a malformed text changes nothing.
  if (!ParseDialogTemplates(text, origin, &parsed, error)) return false;
  // The shipped templates these replace are read first, so that they stay
  // replaced.
  for (const DlgTemplate& t : parsed) loadEmbeddedFor(t.id, t.name);
  // With this rank no entry counts as later, so each parsed template replaces whatever has its id
  // or name, earlier additions included.
  addAll(parsed, kAddedRank);
  return true;
}

const DlgTemplate* FindDialogTemplate(LPCSTR idOrName) {
  if (!idOrName) return nullptr;
  auto& list = registry().templates;
  auto byId = [&](long long id) -> const DlgTemplate* {
    // Loading comes before the search: a file that has not been read yet has nothing in the list.
    // The lambda's reference to the list stays good while addAll changes it.
    loadEmbeddedFor(static_cast<int>(id), {});
    for (const Registry::Entry& e : list)
      if (e.t.id == id) return &e.t;
    return nullptr;
  };
  // Must come before the argument is used as a string: a MAKEINTRESOURCE value is a small number
  // in a pointer's place, not an address that can be read.
  if (IS_INTRESOURCE(idOrName)) return byId(static_cast<int>(reinterpret_cast<std::uintptr_t>(idOrName)));
  std::string_view name = idOrName;
  loadEmbeddedFor(0, name);
  for (const Registry::Entry& e : list)
    if (e.t.name == name) return &e.t;
  // "#315" names a template by number.
  if (name.size() > 1 && name[0] == '#') {
    long long n;
    // Reached only when no template has the text itself as its name. "#315" becomes id 315, and so
    // does "#0x13B", since parseNumber accepts hex.
    if (parseNumber(name.substr(1), &n)) return byId(n);
  }
  return nullptr;
}
