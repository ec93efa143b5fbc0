/*
 * Joins a name and a word into one title without repeating a word the name already ends with; the
 * one-argument form supplies SubunitNoun.
 */
#include "common/SubunitTitle.h"

#include <cctype>

#include "common/UnitVocab.h"

std::string SubunitTitle(const char* name, const char* word) {
  const std::string n = name != nullptr ? name : "";
  const std::string w = word != nullptr ? word : "";
  if (w.empty()) return n;
  // Trailing blanks of the stored name do not count.
  std::size_t end = n.find_last_not_of(' ');
  if (end == std::string::npos) return w;
  const std::string trimmed = n.substr(0, end + 1);
  if (trimmed.size() >= w.size()) {
    const std::size_t at = trimmed.size() - w.size();
    bool same = true;
    for (std::size_t i = 0; i < w.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(trimmed[at + i])) == std::tolower(static_cast<unsigned char>(w[i]));
    // The blank before the match proves a whole word: in "Golden", "Den" matches at 3 but follows
    // an 'l', so the word is still added.
    if (same && (at == 0 || trimmed[at - 1] == ' ')) return trimmed;
  }
  return trimmed + " " + w;
}

std::string SubunitTitle(const char* name) { return SubunitTitle(name, SubunitNoun); }
