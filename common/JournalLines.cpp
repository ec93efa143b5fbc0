#include "common/JournalLines.h"

#include <cstring>

#include "platform/base/ControlCharacters.h"

namespace {

// The keys the line after key number `next` may have: the next one, and
// past each optional or repeating one, the one after it.
std::vector<std::size_t> Candidates(const std::vector<JournalLine>& order, std::size_t next) {
  std::vector<std::size_t> at;
  for (std::size_t i = next; i < order.size(); ++i) {
    at.push_back(i);
    if (!order[i].optional && !order[i].repeats) break;
  }
  return at;
}

// Whether `line` (its line end taken off; `whole` false: cut somewhere) is
// a line the writer writes next; `next` then moves on past its key.
bool LineFits(const std::string& line, bool whole, const std::vector<JournalLine>& order, std::size_t* next) {
  for (const std::size_t i : Candidates(order, *next)) {
    const std::string head = std::string(order[i].key) + " = ";
    if (!whole && line.size() <= head.size()) {
      if (head.compare(0, line.size(), line) == 0) return true;
      continue;
    }
    if (line.compare(0, head.size(), head) != 0) continue;
    std::string value = line.substr(head.size());
    // A line cut after its return ended its value.
    bool valueWhole = whole;
    if (!whole && !value.empty() && value.back() == '\r') {
      value.pop_back();
      valueWhole = true;
    }
    if (!order[i].fits(value, valueWhole)) return false;
    *next = order[i].repeats ? i : i + 1;
    return true;
  }
  return false;
}

}  // namespace

bool JournalCutBeforeEnd(const std::string& text, const std::vector<JournalLine>& order) {
  // Zeros after the bytes written, and nothing after them.
  const std::string::size_type zero = text.find('\0');
  if (zero != std::string::npos && text.find_first_not_of('\0', zero) != std::string::npos) return false;
  const std::string written = text.substr(0, zero);
  std::size_t next = 0;
  for (std::string::size_type at = 0;;) {
    const std::string::size_type end = written.find('\n', at);
    if (end == std::string::npos) return LineFits(written.substr(at), false, order, &next);
    // Whole lines end as the writer ends them; the last key whole is the end.
    if (end == at || written[end - 1] != '\r') return false;
    if (!LineFits(written.substr(at, end - 1 - at), true, order, &next) || next >= order.size()) return false;
    at = end + 1;
  }
}

bool FitsOneOf(const std::string& value, bool whole, const char* const* names, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (whole ? value == names[i] : std::strncmp(names[i], value.c_str(), value.size()) == 0 &&
                                        value.size() <= std::strlen(names[i]))
      return true;
  return false;
}

bool FitsDigits(const std::string& value, bool whole, std::size_t count) {
  for (const char c : value)
    if (c < '0' || c > '9') return false;
  return whole ? value.size() == count : value.size() <= count;
}

bool FitsText(const std::string& value, bool /*whole*/) { return !HoldsControlCharacter(value); }

bool FitsPlainName(const std::string& value, bool whole) {
  if (!FitsText(value, whole) || value.find('/') != std::string::npos) return false;
  return !whole || (!value.empty() && value != "." && value != "..");
}

bool FitsOperationId(const std::string& value, bool whole) {
  for (const char c : value)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return value.size() <= 64 && (!whole || value.size() >= 8);
}
