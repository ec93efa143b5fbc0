/*
 * Takes a typed address line apart into city, state code and zip, and puts the three together
 * again within a given width. Splitting works from the right end: first the zip, then a state code
 * or, failing that, a state name, and what is left is the city. Matching is done on an upper-case
 * copy of the same length as the typed text, so positions found in one hold in the other.
 * Formatting tries shorter and shorter forms until one fits.
 */
#include "common/Address.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/StrUtil.h"

// Order matters: the first 51 entries run parallel to StateCodes, while the rest are mapped by
// kTerritories in CodeOfName. A name added here needs its code added there at the same position.
const char* const StateNames[] = {
    "ALABAMA", "ALASKA", "ARIZONA", "ARKANSAS", "CALIFORNIA", "COLORADO", "CONNECTICUT", "DELAWARE",
    "DISTRICT OF COLUMBIA", "FLORIDA", "GEORGIA", "HAWAII", "IDAHO", "ILLINOIS", "INDIANA", "IOWA", "KANSAS",
    "KENTUCKY", "LOUISIANA", "MAINE", "MARYLAND", "MASSACHUSETTS", "MICHIGAN", "MINNESOTA", "MISSISSIPPI",
    "MISSOURI", "MONTANA", "NEBRASKA", "NEVADA", "NEW HAMPSHIRE", "NEW JERSEY", "NEW MEXICO", "NEW YORK",
    "NORTH CAROLINA", "NORTH DAKOTA", "OHIO", "OKLAHOMA", "OREGON", "PENNYSLVANIA", "RHODE ISLAND",
    "SOUTH CAROLINA", "SOUTH DAKOTA", "TENNESSEE", "TEXAS", "UTAH", "VERMONT", "VIRGINIA", "WASHINGTON",
    "WEST VIRGINIA", "WISCONSIN", "WYOMING", "AMERICON SAMOA", "PALAU", "PUERTA RICO",
    "U.S. MINOR OUTLYING ISLANDS", "VIRGIN ISLANDS OF THE U.S.", "FEDERATED STATES OF MICRONESIA", "GUAM",
    "MARSHALL ISLANDS", "NORTHERN MARIANA ISLANDS",
    // The correct spellings; the misspelled names above stay as aliases.
    "PENNSYLVANIA", "AMERICAN SAMOA", "PUERTO RICO"};

// The last nine codes are not in the order of the territory names, so an index from StateNames
// must go through CodeOfName.
const char* const StateCodes[] = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
    "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC",
    "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY",
    "AS", "FM", "GU", "MH", "MP", "PW", "PR", "UM", "VI"};

const int StateNameCount = static_cast<int>(sizeof StateNames / sizeof StateNames[0]);

namespace {

// Must equal the number of entries in StateCodes, since it bounds the search through them.
constexpr int kCodeCount = 60;

// The code each name stands for: the first 51 one to one, then the
// territories and the added correct spellings.
const char* CodeOfName(int index) {
  // Entry 0 belongs to name 51. PALAU is name 52 and gets PW from here, where StateCodes[52] would
  // give FM.
  static const char* const kTerritories[] = {"AS", "PW", "PR", "UM", "VI", "FM", "GU", "MH", "MP",
                                             "PA", "AS", "PR"};
  return index < 51 ? StateCodes[index] : kTerritories[index - 51];
}

// The word must follow a blank, so a line that is nothing but "IL" does not match and "MOBIL" does
// not end in a state. `at` is set only on a match.
bool EndsWithWord(const std::string& text, const char* word, std::size_t* at) {
  std::size_t n = std::strlen(word);
  if (text.size() < n + 1) return false;
  std::size_t start = text.size() - n;
  if (text[start - 1] != ' ' || text.compare(start, n, word) != 0) return false;
  *at = start;
  return true;
}

}  // namespace

void SplitCityStateZip(char* line, char* city, size_t citySize, char (&state)[3], char (&zip)[11]) {
  if (city && citySize > 0) city[0] = '\0';
  state[0] = '\0';
  zip[0] = '\0';
  if (!line || !city || citySize == 0) return;

  std::string typed = TrimBlanks(line);
  std::string work = typed;
  // Commas become blanks one for one, never removed, to keep the offsets equal to those in
  // `typed`.
  for (char& c : work) c = (c == ',') ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  std::size_t cut = work.size();
  bool found = false;
  std::size_t runStart = work.size();
  while (runStart > 0 && (std::isdigit(static_cast<unsigned char>(work[runStart - 1])) || work[runStart - 1] == '-'))
    --runStart;
  std::size_t runLen = work.size() - runStart;
  bool hasDash = work.find('-', runStart) != std::string::npos;
  // Ten characters count only with a dash, as in "62701-1234"; ten bare digits are left alone. Ten
  // is also the most that `zip` holds beside its terminator.
  if ((runLen >= 5 && runLen <= 9) || (runLen == 10 && hasDash)) {
    std::snprintf(zip, sizeof zip, "%s", typed.substr(runStart).c_str());
    cut = runStart;
    found = true;
  }

  std::string rest = work.substr(0, cut);
  std::size_t restEnd = rest.find_last_not_of(" \t");
  rest.resize(restEnd == std::string::npos ? 0 : restEnd + 1);
  std::size_t at = 0;
  bool haveState = false;
  for (int i = 0; i < kCodeCount && !haveState; ++i) {
    if (EndsWithWord(rest, StateCodes[i], &at)) {
      std::snprintf(state, sizeof state, "%s", StateCodes[i]);
      haveState = true;
    }
  }
  if (!haveState) {
    // The longest name that ends the line wins, so "WEST VIRGINIA" is not
    // taken for "VIRGINIA".
    int best = -1;
    std::size_t bestAt = 0;
    for (int i = 0; i < StateNameCount; ++i) {
      std::size_t where = 0;
      // All matches end at the same place, so the smaller start is the longer name.
      if (EndsWithWord(rest, StateNames[i], &where) && (best < 0 || where < bestAt)) {
        best = i;
        bestAt = where;
      }
    }
    if (best >= 0) {
      std::snprintf(state, sizeof state, "%s", CodeOfName(best));
      at = bestAt;
      haveState = true;
    }
  }
  if (haveState) {
    // The city now ends where the state begins. In "Springfield, IL 62701" the zip starts at 16
    // and the state at 13, which leaves "Springfield, " to be trimmed.
    cut = at;
    found = true;
  }
  if (!found) return;

  // Cut from the typed text, not the upper-case copy, so the city keeps its own capitals.
  std::string cityText = typed.substr(0, cut);
  for (char& c : cityText)
    if (c == ',') c = ' ';
  cityText = TrimBlanks(cityText);
  std::snprintf(city, citySize, "%s", cityText.c_str());
  line[0] = '\0';
}

// Tries the full line, then the zip cut to five characters, then a blank in place of the comma,
// and only then shortens the city. Null texts count as empty.
void FormatCityLine(const char* cityText, const char* stateText, const char* zipText, int width, char* out) {
  if (!out) return;
  out[0] = '\0';
  if (width < 1) return;
  std::string city = cityText ? cityText : "";
  std::string state = stateText ? stateText : "";
  std::string zip = zipText ? zipText : "";
  std::size_t room = static_cast<std::size_t>(width - 1);
  bool both = !city.empty() && !state.empty();
  std::string zipSep = (!zip.empty() && (!city.empty() || !state.empty())) ? " " : "";
  auto compose = [&](const std::string& sep, const std::string& z) {
    return city + (both ? sep : "") + state + zipSep + z;
  };
  std::string zip5 = zip.size() > 5 ? zip.substr(0, 5) : zip;
  std::string text = compose(", ", zip);
  if (text.size() > room && zip.size() > 5) text = compose(", ", zip5);
  if (text.size() > room) text = compose(" ", zip5);
  if (text.size() > room) {
    std::size_t others = state.size() + zipSep.size() + zip5.size() + (both ? 1 : 0);
    // The city is shortened only if 8 characters of it can stay; otherwise it stands alone. With
    // "IL" and "62701" the other parts take 9, so width 18 gives "Springfi IL 62701" and width 17
    // gives just "Springfield". Comparing before subtracting also keeps the unsigned difference
    // from wrapping.
    if (room >= others + 8) {
      text = city.substr(0, room - others) + (both ? " " : "") + state + zipSep + zip5;
    } else {
      text = city.substr(0, room);
    }
  }
  std::snprintf(out, static_cast<std::size_t>(width), "%s", text.c_str());
}
