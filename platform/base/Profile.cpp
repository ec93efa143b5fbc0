/*
 * Holds named text values in one table of sections that the writing call fills and the two reading
 * calls search. Sections and lines keep the order in which they were added, and a search walks
 * them from the front. FindSection and FindLine give pointers into the vectors, so a pointer holds
 * only until something is added to its vector or erased from it.
 */
#include "platform/base/Profile.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"

namespace {

struct Line {
  std::string name;
  std::string value;
};
struct Section {
  std::string name;
  std::vector<Line> lines;
};
struct Ini {
  std::vector<Section> sections;
};

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && lstrcmpi(a.c_str(), b) == 0;
}

Ini& Store() {
  static Ini ini;
  return ini;
}

Section* FindSection(Ini& ini, const char* name) {
  for (auto& section : ini.sections)
    if (SameName(section.name, name)) return &section;
  return nullptr;
}

Line* FindLine(Section& section, const char* name) {
  for (auto& line : section.lines)
    if (SameName(line.name, name)) return &line;
  return nullptr;
}

// Copies the names one after another, each with its zero byte, and stops two bytes short of the
// end so that both closing zeros fit. With "ab" and "c" and a maxCount of 5 the buffer gets "ab"
// and three zero bytes, and the result is 3.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD maxCount) {
  if (!buffer || maxCount == 0) return 0;
  if (maxCount == 1) {
    buffer[0] = 0;
    return 0;
  }
  DWORD pos = 0;
  for (const auto& item : items) {
    for (char ch : item) {
      if (pos + 2 >= maxCount) {
        buffer[pos] = 0;
        buffer[pos + 1] = 0;
        return maxCount - 2;
      }
      buffer[pos++] = ch;
    }
    if (pos + 2 >= maxCount) {
      buffer[pos] = 0;
      buffer[pos + 1] = 0;
      return maxCount - 2;
    }
    buffer[pos++] = 0;
  }
  buffer[pos] = 0;
  return pos;
}

DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD maxCount) {
  if (!buffer || maxCount == 0) return 0;
  DWORD n = static_cast<DWORD>(value.size() < maxCount - 1 ? value.size() : maxCount - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return n;
}

std::string Unquote(const std::string& v) {
  // One outer pair is taken off at most, and a lone quote character stays as it is.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

DWORD GetProfileString(LPCSTR section, LPCSTR name, LPCSTR defaultValue, LPSTR buffer, DWORD maxCount) {
  Ini& ini = Store();
  std::vector<std::string> items;
  if (!section) {
    for (const auto& s : ini.sections) items.push_back(s.name);
    return CopyList(items, buffer, maxCount);
  }
  Section* s = FindSection(ini, section);
  if (!name) {
    if (s)
      for (const auto& line : s->lines) items.push_back(line.name);
    return CopyList(items, buffer, maxCount);
  }
  if (Line* line = s ? FindLine(*s, name) : nullptr) return CopyValue(Unquote(line->value), buffer, maxCount);
  std::string fallback = defaultValue ? defaultValue : "";
  // For a default of blanks only, or an empty one, the search gives npos; adding 1 wraps it to 0
  // and the whole string is erased.
  fallback.erase(fallback.find_last_not_of(' ') + 1);
  return CopyValue(fallback, buffer, maxCount);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR name, LPCSTR value) {
  if (!section) return name || value ? FALSE : TRUE;
  Ini& ini = Store();
  Section* s = FindSection(ini, section);
  if (!name) {
    if (s) ini.sections.erase(ini.sections.begin() + (s - ini.sections.data()));
    return TRUE;
  }
  if (!value) {
    if (Line* line = s ? FindLine(*s, name) : nullptr) s->lines.erase(s->lines.begin() + (line - s->lines.data()));
    return TRUE;
  }
  if (!s) {
    ini.sections.push_back({Trim(section), {}});
    // Taken after the push_back, which may move the whole vector.
    s = &ini.sections.back();
  }
  if (Line* line = FindLine(*s, name)) line->value = value;
  else s->lines.push_back({Trim(name), value});
  return TRUE;
}

UINT GetProfileInt(LPCSTR section, LPCSTR name, int defaultValue) {
  char buffer[64];
  Section* s = section ? FindSection(Store(), section) : nullptr;
  Line* line = s && name ? FindLine(*s, name) : nullptr;
  // The default stands in for a missing line only: a value that is there but starts with no digit
  // gives 0.
  if (!line) return static_cast<UINT>(defaultValue);
  CopyValue(Unquote(line->value), buffer, sizeof buffer);
  const char* p = buffer;
  bool negative = *p == '-';
  if (negative) ++p;
  unsigned long long v = 0;
  // Keeps the low 32 bits at each digit, so 4294967297 gives 1 and a long number cannot overflow.
  for (; *p >= '0' && *p <= '9'; ++p) v = (v * 10 + static_cast<unsigned>(*p - '0')) & 0xFFFFFFFFULL;
  UINT u = static_cast<UINT>(v);
  // A negative value comes back as its unsigned 32-bit form: "-5" gives 4294967291.
  return negative ? 0u - u : u;
}
