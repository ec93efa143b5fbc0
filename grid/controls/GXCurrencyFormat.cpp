/*
 * Builds the display text of an amount and reads such text back into a magnitude and a negative
 * flag. The settings come from fixed values or from the user's locale. FormatValue rounds, sets
 * the decimal separator, groups and pads, then wraps the number in a sign pattern. ParseValue goes
 * the other way: it finds the span of the number first and then looks for sign marks around it.
 * The free functions count and locate digits, so that a caller can find a caret position again
 * after separators have moved.
 */
#include "grid/controls/GXCurrencyFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Locale.h"
#include "platform/gfx/SysColors.h"

namespace {

// The row number is the locale's LOCALE_ICURRENCY value, so the order of the rows is fixed. With
// "$", row 0 gives $1.10 and row 3 gives 1.10 $.
constexpr const char* kPositive[CGXBCurrencyFormat::kPositivePatterns][2] = {
    {"%s", ""}, {"", "%s"}, {"%s ", ""}, {"", " %s"}};
// Rows follow LOCALE_INEGCURR: row 0 gives ($1.10) and row 8 gives -1.10 $. Each row marks the
// sign with a minus or a pair of parentheses, the two marks ParseValue looks for.
constexpr const char* kNegative[CGXBCurrencyFormat::kNegativePatterns][2] = {
    {"(%s", ")"}, {"-%s", ""},  {"%s-", ""},   {"%s", "-"},   {"(", "%s)"}, {"-", "%s"},
    {"", "-%s"},  {"", "%s-"},  {"-", " %s"},  {"-%s ", ""},  {"", " %s-"}, {"%s ", "-"},
    {"%s -", ""}, {"", "- %s"}, {"(%s ", ")"}, {"(", " %s)"}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A pattern part with its "%s" replaced by the symbol.
CString Expand(const char* part, const CString& symbol) {
  CString out;
  for (const char* p = part; *p != '\0'; ++p) {
    // p[1] can be read because p[0] is not the terminator. The symbol is copied as it stands, so a
    // "%s" inside it is not expanded again.
    if (p[0] == '%' && p[1] == 's') {
      out += symbol;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

CString GXGetLocaleString(LCTYPE type, LPCTSTR defaultText) {
  // With a size of zero the call returns the length needed, terminator included.
  const int size = ::GetLocaleInfo(LOCALE_USER_DEFAULT, type, nullptr, 0);
  if (size <= 0) return defaultText;
  std::vector<char> buf(static_cast<size_t>(size) + 1, '\0');
  // An empty setting counts as missing, so a non-empty default guarantees a non-empty result.
  // ReadLocale relies on this when it takes [0] of a separator.
  if (::GetLocaleInfo(LOCALE_USER_DEFAULT, type, buf.data(), size) <= 0 || buf[0] == '\0') return defaultText;
  return CString(buf.data());
}

int GXGetLocaleInt(LCTYPE type, int defaultValue) {
  const CString text = GXGetLocaleString(type, "");
  return text.IsEmpty() ? defaultValue : std::atoi(text);
}

void GXInsertGrouping(CString& text, int integerEnd, const CString& grouping, char separator) {
  int group = 0;
  int second = 0;
  // A grouping without a positive first number leaves the text ungrouped. This also keeps zero
  // away from the modulo in GXInsertSeparators.
  if (std::sscanf(grouping, "%i;%i", &group, &second) < 1 || group <= 0) return;
  GXInsertSeparators(text, integerEnd, group, separator);
}

void GXInsertSeparators(CString& text, int integerEnd, int group, char separator) {
  integerEnd = std::clamp(integerEnd, 0, text.GetLength());
  CString out;
  for (int i = 0; i < integerEnd; ++i) {
    out += text[i];
    // For 1234567 with a group of 3, six digits follow the 1 and three follow the 4, giving
    // 1,234,567. Requiring more than zero stops a separator after the last digit.
    const int following = integerEnd - i - 1;
    if (following > 0 && following % group == 0) out += separator;
  }
  out += text.Mid(integerEnd);
  text = out;
}

void GXRemoveChar(CString& text, char ch) { text.Remove(ch); }

// Empty text passes, which lets ParseValue accept .50 with nothing before the separator.
BOOL GXIsAllDigits(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (!IsDigit(text[i])) return FALSE;
  return TRUE;
}

CString GXKeepDigits(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i)
    if (IsDigit(text[i])) out += text[i];
  return out;
}

int GXCountDigits(const CString& text) { return GXDigitsBefore(text, text.GetLength()); }

int GXDigitsBefore(const CString& text, int count) {
  count = std::min(count, text.GetLength());
  int digits = 0;
  for (int i = 0; i < count; ++i)
    if (IsDigit(text[i])) ++digits;
  return digits;
}

// Counterpart of GXDigitsBefore: in $1,234.00 one digit stands before position 3, and a count of 1
// leads back to position 3, whatever separators lie between.
int GXPositionOfDigit(const CString& text, int digits) {
  if (digits < 0) return -1;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) continue;
    if (digits-- == 0) return i;
  }
  return -1;
}

CGXBCurrencyFormat::CGXBCurrencyFormat(BOOL fromLocale) {
  m_clrSeparatorLine = ::GetSysColor(COLOR_BTNSHADOW);
  // This symbol and grouping remain when fromLocale is FALSE; otherwise ReadLocale replaces both.
  m_strSymbol = "$";
  m_strGrouping = "3;0";
  if (fromLocale) ReadLocale();
}

void CGXBCurrencyFormat::ReadLocale() {
  m_bLeadingZero = GXGetLocaleInt(LOCALE_ILZERO, 1) != 0;
  m_strSymbol = GXGetLocaleString(LOCALE_SCURRENCY, "$");
  m_strGrouping = GXGetLocaleString(LOCALE_SMONGROUPING, "3;0");
  m_cThousandsSep = GXGetLocaleString(LOCALE_SMONTHOUSANDSEP, ",")[0];
  m_cDecimalSep = GXGetLocaleString(LOCALE_SMONDECIMALSEP, ".")[0];
  m_nPositivePattern = GXGetLocaleInt(LOCALE_ICURRENCY, 0);
  m_nNegativePattern = GXGetLocaleInt(LOCALE_INEGCURR, 0);
  m_nFractionalDigits = GXGetLocaleInt(LOCALE_ICURRDIGITS, 2);
  // The locale's count of digits for plain numbers is no limit on the
  // integer part of an amount: a locale format takes any amount.
  m_nIntegerDigits = -1;
}

BOOL CGXBCurrencyFormat::SetPaddingChar(char ch) {
  // Padding sits next to the number, where another digit would be read back as part of the amount.
  // Leading zeros leave the value unchanged.
  if (IsDigit(ch) && ch != '0') return FALSE;
  m_cPaddingChar = ch;
  return TRUE;
}

void CGXBCurrencyFormat::GetPattern(BOOL negative, int index, const char*& prefix, const char*& suffix) {
  const int last = (negative ? kNegativePatterns : kPositivePatterns) - 1;
  index = std::clamp(index, 0, last);
  const char* const* row = negative ? kNegative[index] : kPositive[index];
  prefix = row[0];
  suffix = row[1];
}

int CGXBCurrencyFormat::IntegerDigitsOf(double magnitude) {
  magnitude = std::fabs(magnitude);
  // Negating the test makes NaN count as no digits too.
  if (!(magnitude >= 1)) return 0;
  char buf[400];
  // The floor comes first because %.0f rounds: 999.7 would print as 1000 and count four digits
  // instead of three.
  const int n = std::snprintf(buf, sizeof buf, "%.0f", std::floor(magnitude));
  return n > 0 ? std::min(n, static_cast<int>(sizeof buf) - 1) : 0;
}

void CGXBCurrencyFormat::FormatValue(double value, CString& text, BOOL negative) const {
  // The sign shown comes from the flag alone, which is how a negative zero gets its pattern.
  // Infinity and NaN are shown as zero.
  if (!std::isfinite(value)) value = 0;
  value = std::fabs(value);
  const char* prefix = nullptr;
  const char* suffix = nullptr;
  GetPattern(negative, negative ? m_nNegativePattern : m_nPositivePattern, prefix, suffix);

  const int places = std::clamp(m_nFractionalDigits, 0, 15);
  // Holds the largest double, with its 309 integer digits, plus the point and up to 15 decimals.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", places, value);
  CString number(buf);
  // Without a leading zero 0.50 shows as .50.
  if (value < 1 && !m_bLeadingZero && !number.IsEmpty() && number[0] == '0') {
    // The printed text is tested as well as the value: 0.996 at two places prints as 1.00 and has
    // to keep its first digit.
    number.SetAt(0, ' ');
    number.TrimLeft();
  }
  int point = number.ReverseFind('.');
  // One character replaces another, so the index of the point stays valid as the end of the
  // integer part.
  if (point >= 0) number.SetAt(point, m_cDecimalSep != 0 ? m_cDecimalSep : ' ');
  int integerEnd = point >= 0 ? point : number.GetLength();

  // Measured before grouping, so separators do not use up the width: a limit of 6 with 1234.50
  // leaves 2 to pad.
  const int pad = m_nIntegerDigits >= 0 ? m_nIntegerDigits - integerEnd : 0;
  auto addPadding = [&] {
    if (pad <= 0) return;
    number = CString(m_cPaddingChar, pad) + number;
    integerEnd += pad;
  };
  // Padding first lets separators fall inside it. For 12 with a width of 6 and "0" as padding,
  // this order gives 000,012, while padding after grouping gives 000012.
  if (m_bGroupPadding) addPadding();
  const int before = number.GetLength();
  if (m_cThousandsSep != 0) GXInsertGrouping(number, integerEnd, m_strGrouping, m_cThousandsSep);
  integerEnd += number.GetLength() - before;
  if (!m_bGroupPadding) addPadding();

  text = Expand(prefix, m_strSymbol) + number + Expand(suffix, m_strSymbol);
}

int CGXBCurrencyFormat::FindDecimalSeparator(const CString& text, char ch) const {
  if (ch == 0) ch = m_cDecimalSep;
  if (ch == 0) return -1;
  return text.ReverseFind(ch);
}

// Works backwards from the last digit and stops at the first character that cannot belong to the
// number. In $1,234.50 the bounds are 1 and 8. A separator after the last digit stays outside,
// while one before the first digit, as in .50, is included.
BOOL CGXBCurrencyFormat::FindNumberBounds(const CString& text, int& start, int& end) const {
  start = end = -1;
  for (int i = text.GetLength() - 1; i >= 0; --i) {
    if (IsDigit(text[i])) {
      end = i;
      break;
    }
  }
  if (end < 0) return FALSE;
  bool passedThousands = false;
  bool passedDecimal = false;
  start = end;
  for (int i = end - 1; i >= 0; --i) {
    const char c = text[i];
    if (IsDigit(c)) {
      start = i;
    } else if (m_cThousandsSep != 0 && c == m_cThousandsSep) {
      // From here on a decimal separator ends the number, because it cannot stand to the left of a
      // thousands separator.
      passedThousands = true;
      start = i;
    } else if (m_cDecimalSep != 0 && c == m_cDecimalSep && !passedThousands && !passedDecimal) {
      passedDecimal = true;
      start = i;
    } else {
      break;
    }
  }
  return TRUE;
}

BOOL CGXBCurrencyFormat::ParseValue(const CString& input, double& value, BOOL& negative) const {
  negative = FALSE;
  if (input.IsEmpty()) {
    // Empty text is a valid zero, but text of blanks alone fails below because it holds no digit.
    value = 0;
    return TRUE;
  }
  CString text = input;
  text.Trim();
  const bool open = text.Find('(') >= 0;
  const bool close = text.Find(')') >= 0;
  // One parenthesis without the other is refused rather than guessed at.
  if (open != close) return FALSE;
  if (open) negative = TRUE;
  int start = 0;
  int end = 0;
  if (!FindNumberBounds(text, start, end)) return FALSE;
  // The minus may stand on either side of the number, so the reading does not depend on which
  // pattern wrote the text.
  if (text.Left(start).Find('-') >= 0 || text.Mid(end + 1).Find('-') >= 0) negative = TRUE;
  const CString number = text.Mid(start, end - start + 1);
  // Searching inside the number alone keeps a separator character in the symbol from being taken
  // for the decimal one.
  const int point = FindDecimalSeparator(number);
  CString integer = point >= 0 ? number.Left(point) : number;
  const CString fraction = point >= 0 ? number.Mid(point + 1) : CString();
  if (m_cThousandsSep != 0) GXRemoveChar(integer, m_cThousandsSep);
  if (!GXIsAllDigits(integer) || !GXIsAllDigits(fraction)) return FALSE;
  // Rebuilt with a plain point for strtod, whatever separator the format uses. The bounds
  // guarantee at least one digit, so a lone point cannot occur.
  const std::string plain = std::string(static_cast<LPCTSTR>(integer)) + "." + static_cast<LPCTSTR>(fraction);
  value = std::strtod(plain.c_str(), nullptr);
  // An overflowing amount is refused after `value` has been written, so callers may use `value`
  // when the result is TRUE and not otherwise.
  if (!std::isfinite(value)) return FALSE;
  return TRUE;
}

// The copy constructor and assignment both go through this list. A new member has to be added here
// and in IsEqual, or copies lose it and SetFormat takes a changed format for the one it holds.
void CGXBCurrencyFormat::Assign(const CGXBCurrencyFormat& o) {
  m_bLeadingZero = o.m_bLeadingZero;
  m_bSeparatorLine = o.m_bSeparatorLine;
  m_bKeepTrailing = o.m_bKeepTrailing;
  m_bGroupPadding = o.m_bGroupPadding;
  m_strSymbol = o.m_strSymbol;
  m_strGrouping = o.m_strGrouping;
  m_cThousandsSep = o.m_cThousandsSep;
  m_cDecimalSep = o.m_cDecimalSep;
  m_cPaddingChar = o.m_cPaddingChar;
  m_clrBack = o.m_clrBack;
  m_clrNegative = o.m_clrNegative;
  m_clrPositive = o.m_clrPositive;
  m_clrSeparatorLine = o.m_clrSeparatorLine;
  m_dwColorFlags = o.m_dwColorFlags;
  m_nPositivePattern = o.m_nPositivePattern;
  m_nNegativePattern = o.m_nNegativePattern;
  m_nIntegerDigits = o.m_nIntegerDigits;
  m_nFractionalDigits = o.m_nFractionalDigits;
}

// Colours are compared even when their flag bit is clear, so two formats without a set colour can
// still differ.
BOOL CGXBCurrencyFormat::IsEqual(const CGXBCurrencyFormat& o) const {
  return m_bLeadingZero == o.m_bLeadingZero && m_bSeparatorLine == o.m_bSeparatorLine &&
         m_bKeepTrailing == o.m_bKeepTrailing && m_bGroupPadding == o.m_bGroupPadding &&
         m_strSymbol == o.m_strSymbol && m_strGrouping == o.m_strGrouping && m_cThousandsSep == o.m_cThousandsSep &&
         m_cDecimalSep == o.m_cDecimalSep && m_cPaddingChar == o.m_cPaddingChar && m_clrBack == o.m_clrBack &&
         m_clrNegative == o.m_clrNegative && m_clrPositive == o.m_clrPositive &&
         m_clrSeparatorLine == o.m_clrSeparatorLine && m_dwColorFlags == o.m_dwColorFlags &&
         m_nPositivePattern == o.m_nPositivePattern && m_nNegativePattern == o.m_nNegativePattern &&
         m_nIntegerDigits == o.m_nIntegerDigits && m_nFractionalDigits == o.m_nFractionalDigits;
}
